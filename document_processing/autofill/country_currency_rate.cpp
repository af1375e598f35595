/*
 * Looks for a line's factor in a fixed order: equal currencies, the line's own value sets, the
 * fetched exchange rate, and last a recorded finding. The position of a currency among the
 * document's InvoiceValues serves as the index of the value elements in the line, so both must be
 * in the same order. A factor of 0 means between these functions that the line gave none.
 */
#include "document_processing/autofill/country_currency_rate.h"

#include "foundation/error_codes.h"
#include "foundation/number_utils.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/validation/document_places.h"
#include "document_processing/validation/error_recording.h"

#include <cmath>
#include <vector>

namespace {

// The present flag tells an element holding 0 from an index past the last element; both return 0.
double NthValue(const TDomNode& line, const QString& name, std::size_t index, bool& present) {
  const std::vector<TDomNode> values = line.SelectNodes(QStringLiteral("./") + name);
  present = index < values.size();
  return present ? StrToFloatLenient(values[index].Text()) : 0;
}

// The line's own factor between its first value set and set k: the base amounts' ratio, the VAT
// amounts' ratio for a line without base, 1 for a line without either; 0 when the line has no
// set k.
double RatioOfSets(const TDomNode& line, std::size_t k) {
  bool present = false;
  const double value = NthValue(line, QStringLiteral("ValueExclVAT"), k, present);
  if (!present) return 0;
  const double first = NthValue(line, QStringLiteral("ValueExclVAT"), 0, present);
  // A base of 100 in the first set and 110 in set k gives 1.1. A zero in set k over a nonzero
  // first base gives 0, which the caller treats like a missing set.
  if (first != 0) return value / first;
  bool vatPresent = false, firstVatPresent = false;
  const double vat = NthValue(line, QStringLiteral("ValueVAT"), k, vatPresent);
  const double firstVat = NthValue(line, QStringLiteral("ValueVAT"), 0, firstVatPresent);
  return vatPresent && firstVatPresent && firstVat != 0 && vat != 0 ? vat / firstVat : 1;
}

}  // namespace

bool CheckCountryCurrencyRate(const TCountryCurrencyRateLine& Line, TCountry Country, double& Rate, QString& Message) {
  Rate = 1;
  const TCurrency cc = GetCountryCurrency(Country, Line.TransactionDate);
  if (cc == Line.FirstCurrency) return true;
  const QString path = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues/Currency");
  QStringList currencies;
  for (const TDomNode& code : Line.Places ? Line.Places->FindAll(path) : Line.XMLDoc.SelectNodes(path))
    currencies << code.Text();
  if (currencies.size() > 1) {
    Rate = 0;
    for (int k = 1; k < currencies.size(); ++k) {
      if (CodeToCurrency(currencies[k]) != cc) continue;
      Rate = RatioOfSets(Line.Line, static_cast<std::size_t>(k));
      // A first base below 0.1 in size, or none at all, settles for 0.1; with a larger one Rate
      // stays 0 and the exchange rate is fetched.
      if (Rate == 0) {
        bool present = false;
        if (std::abs(NthValue(Line.Line, QStringLiteral("ValueExclVAT"), 0, present)) < 0.1) Rate = 0.1;
      }
      break;
    }
    if (Rate != 0) return true;
  }
  if (FetchExchangeRate(*Line.Document, Line.Log, Line.DataModule, Line.FirstCurrency, cc, Line.ExchangeRateDate, Rate,
                        QString()))
    return true;
  Message = QStringLiteral("Second currency must be ") + CurrencyToCode(cc) +
            QStringLiteral(", according the AutoFillReporting procedure");
  AddError(*Line.Document, Line.Log, etCURRENCY, QString(), currencies.size() > 1 ? currencies[1] : QString(),
           QStringLiteral("Invoice Line %1: ").arg(Line.LineNumber) + Message, etError, Message);
  return false;
}
