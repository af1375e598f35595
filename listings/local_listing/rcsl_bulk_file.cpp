#include "listings/local_listing/rcsl_bulk_file.h"

#include "foundation/additional_data.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"

#include <algorithm>
#include <array>

namespace {

struct TCustomer {
  QString Number;
  std::array<double, 13> Amounts{};
};

QString WithoutGB(const QString& vatNumber) { return vatNumber.mid(2); }

}  // namespace

void AppendRCSLBulkFile(const QStringList* AdditionalData, const std::vector<TRCSLBulkLine>& Lines,
                        QStringList& FixedFormatData) {
  QString declarant = AdditionalDataValue(AdditionalData, QStringLiteral("EditVATNumber"));
  if (declarant.startsWith(QLatin1String("GB"))) declarant = WithoutGB(declarant);
  const TDateTime start = StrToFloatLenient(AdditionalDataValue(AdditionalData, QStringLiteral("DateTimePickerStartDate")));
  const TDateTime end = StrToFloatLenient(AdditionalDataValue(AdditionalData, QStringLiteral("DateTimePickerEndDate")));
  int year = 0, firstMonth = 0, lastMonth = 0, day = 0;
  DecodeDate(start, year, firstMonth, day);
  DecodeDate(end, year, lastMonth, day);
  std::vector<int> months;
  for (int m = firstMonth;; m = m % 12 + 1) {
    months.push_back(m);
    if (m == lastMonth || months.size() == 12) break;
  }

  std::vector<TCustomer> customers;
  for (const TRCSLBulkLine& line : Lines) {
    if (!line.VATNumber.startsWith(QLatin1String("GB"))) continue;
    if (std::find(months.begin(), months.end(), line.Month) == months.end()) {
      throw Exception(QStringLiteral("The line of customer %1 has no month of the period (%2).")
                          .arg(line.VATNumber).arg(line.Month));
    }
    const QString number = WithoutGB(line.VATNumber);
    auto it = std::find_if(customers.begin(), customers.end(), [&](const TCustomer& c) { return c.Number == number; });
    if (it == customers.end()) {
      customers.push_back({number, {}});
      it = customers.end() - 1;
    }
    it->Amounts[line.Month] += line.Amount;
  }

  FixedFormatData << QStringLiteral("HMRC_VAT_RCSL_BULK_SUBMISSION_FILE");
  FixedFormatData << declarant + QLatin1Char(',') + FormatDateTime(QStringLiteral("ddmmyyyy"), start) +
                         QLatin1Char(',') + FormatDateTime(QStringLiteral("ddmmyyyy"), end);
  for (const TCustomer& customer : customers) {
    QString line = customer.Number;
    for (int m : months) line += QLatin1Char(',') + FormatFixed(customer.Amounts[m], 0);
    FixedFormatData << line;
  }
}
