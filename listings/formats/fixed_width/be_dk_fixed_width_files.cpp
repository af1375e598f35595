// The Danish and Belgian fixed-width listing files, the entry point of the fixed formats and the
// country helpers of their records.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "listings/dialog_values.h"
#include "listings/formats/fixed_width/declarant_company.h"
#include "listings/formats/fixed_width/ec_listing_fixed_format.h"
#include "listings/formats/fixed_width/fi_tagged_file.h"
#include "listings/listing_file.h"
#include "platform/exception.h"

#include <QStringBuilder>

#include <cmath>

namespace {

QString Left(const QString& text, int width) { return TReturnsFormattingUtils::SetStringLength(text, QLatin1Char(' '), width, false); }
QString Right(const QString& text, QChar filler, int width) {
  return TReturnsFormattingUtils::SetStringLength(text, filler, width, true);
}
QString Blanks(int count) {
  static const QString blanks(128, QLatin1Char(' '));
  return blanks.left(count);
}

// The records of the Danish file are 80 characters long; from 2010 its line records hold 89.
constexpr int kDanishRecordLength = 80;
constexpr int kDanishLineRecordLength2010 = 89;

void AppendDanishFile(TECListing& listing, const TDialogValues& values, QStringList& records) {
  const TDateTime endDate = values.Date(QStringLiteral("DateTimePickerEndDate"));
  int year = 0, month = 0, day = 0;
  DecodeDate(endDate, year, month, day);
  const bool layout2010 = year > 2009;
  auto add = [&](const QString& record) { records << Left(record, kDanishRecordLength); };
  const QString declarant = Left(TDKReturns::FormatVATNumber(values.Value(QStringLiteral("EditVATNumber"))), 8);
  const QString end = FormatDateTime(QStringLiteral("yymmdd"), endDate);
  add(QStringLiteral("00") + declarant + Left(QStringLiteral("LISTE"), 9));
  add(QStringLiteral("0100001"));
  auto lineStart = [&](int number, const QString& vatNumber) {
    return QStringLiteral("02") + Right(QString::number(number), QLatin1Char('0'), 10) + end + declarant +
           Left(vatNumber.left(2).toUpper(), 2) + Left(vatNumber.mid(2), 12);
  };
  double total = 0;
  int count = 0;
  if (layout2010) {
    const QString key = QStringLiteral("1,2,3,5,6,7");
    const int grouped = listing.GetNumberOfLines(laDK, key, rtNormal, 2);
    for (int i = 1; i <= grouped; ++i) {
      const TICListingLine* line = listing.GetLine(laDK, i, key, rtNormal, 2);
      if (!IsSalesListingType(line->ListingType)) continue;
      const QString record =
          lineStart(++count, line->VATNumber) +
          TDKReturns::FormatQuarterSalesDouble(line->CalculateSumForGroupingKey(QStringLiteral("1+5+6+7"), 0), 16) +
          QLatin1Char('0') + TDKReturns::FormatQuarterSalesDouble(line->CalculateSumForGroupingKey(QStringLiteral("2"), 0), 16) +
          TDKReturns::FormatQuarterSalesDouble(line->CalculateSumForGroupingKey(QStringLiteral("3"), 0), 16);
      records << Left(record, kDanishLineRecordLength2010);
      total += line->Amount;
    }
  } else {
    const QString zero = TDKReturns::FormatQuarterSalesDouble(0, 16);
    const int lines = listing.GetNumberOfLines(laDK);
    for (int i = 1; i <= lines; ++i) {
      const TICListingLine* line = listing.GetLine(laDK, i);
      const double amount = line->CorrectionType == iclctCorrection ? -line->Amount : line->Amount;
      const QString signedAmount = TDKReturns::FormatQuarterSalesDouble(amount, 16);
      const bool triangulation = line->ListingLineType == iclltTriangulation;
      add(lineStart(i, line->VATNumber) + (triangulation ? zero : signedAmount) + QLatin1Char('0') +
          (triangulation ? signedAmount : zero));
      total += amount;
      ++count;
    }
  }
  add(QStringLiteral("10") + Right(QString::number(count), QLatin1Char('0'), 9) + TDKReturns::FormatQuarterSalesDouble(total, 16));
}

void AppendBelgianFile(TECListing& listing, QStringList& records) {
  const TDeclarantCompany declarant = TDeclarantCompany::Load(listing.UserID());
  const TCompanies& company = declarant.Company();
  const QString identity = Left(company.Name, 32) + Left(company.Address, 24) + Left(company.ZIP + QLatin1Char(' ') + company.City, 28);
  records << QStringLiteral("555555") + identity + Blanks(28) + Right(QStringLiteral("1"), QLatin1Char(' '), 6) + Blanks(4);
  QString number = declarant.VATNumber(laBE);
  number.remove(QStringLiteral("BE"));
  records << QStringLiteral("000000") + identity + QStringLiteral("BE") + Left(number, 10) + Blanks(16) +
                 TBEReturns::FormatPeriodField(listing.StartDate()) + QLatin1Char('E') + Blanks(4);
  const int count = listing.GetNumberOfLines(laBE);
  double total = 0;
  for (int i = 1; i <= count; ++i) {
    const TICListingLine* line = listing.GetLine(laBE, i);
    if (line->VATNumber.size() < 3) {
      throw Exception(QStringLiteral("Could not create EC Sales Listing. No vat number found for customer ") + line->Name);
    }
    const bool correction = line->CorrectionType == iclctCorrection;
    const double value = correction ? -std::fabs(line->Amount) : std::fabs(line->Amount);
    records << (Right(QString::number(i), QLatin1Char(' '), 6) % Blanks(84) % line->VATNumber.left(2).toUpper() %
                Left(line->VATNumber.mid(2), 12) %
                QLatin1Char(line->ListingLineType == iclltTriangulation ? 'T' : ' ') %
                TBEReturns::FormatQuarterSalesDouble(value, 13) %
                (correction ? TBEReturns::FormatPeriodField(line->CorrectionDate) : Blanks(5)) % Blanks(5));
    // The trailer's total is the sum of the amounts the records carry, so that the two agree.
    total += value;
  }
  records << QStringLiteral("999999") + Blanks(84) + QStringLiteral("BE") + Left(number, 10) + Blanks(3) +
                 TBEReturns::FormatQuarterSalesDouble(total, 13) + Right(QString::number(count), QLatin1Char(' '), 6) +
                 Blanks(4);
}

}  // namespace

QString TBEReturns::FormatPeriodField(TDateTime ADate) {
  int y = 0, m = 0, d = 0;
  DecodeDate(ADate, y, m, d);
  return QString::number((m - 1) / 3 + 1) + QString::number(y).rightJustified(4, QLatin1Char('0'));
}

QString TBEReturns::FormatQuarterSalesDouble(double Value, int StringLength) {
  const QString digits = WholeNumberText(std::fabs(std::nearbyint(Value * 100)));
  if (Value < 0) return QLatin1Char('-') + Right(digits, QLatin1Char(' '), StringLength - 1);
  return Right(digits, QLatin1Char(' '), StringLength);
}

QString TDKReturns::FormatQuarterSalesDouble(double Value, int StringLength) {
  const QString digits = WholeNumberText(std::fabs(std::nearbyint(Value)));
  return Right(digits, QLatin1Char('0'), StringLength - 1) + (Value < 0 ? QLatin1Char('-') : QLatin1Char('+'));
}

QString TDKReturns::FormatVATNumber(const QString& VATNumber) {
  QString number = VATNumber;
  RemoveChar(number, QLatin1Char(' '));
  RemoveChar(number, QLatin1Char('.'));
  number.remove(QStringLiteral("DK"));
  return number;
}

void GetInFixedFormat(TECListing& Listing, TCountry Country, const QStringList* AdditionalData,
                      QStringList& FixedFormatData) {
  const TDialogValues values(AdditionalData);
  switch (Country) {
    case laDK: AppendDanishFile(Listing, values, FixedFormatData); break;
    case laBE: AppendBelgianFile(Listing, FixedFormatData); break;
    case laFI: AppendFinnishFile(Listing, values, FixedFormatData); break;
    default: break;
  }
}

QByteArray FixedFormatFileBytes(TCountry Country, const QStringList& FixedFormatData) {
  if (Country == laFI) return TNationalFileEncoder::ForCodePage(kLatin1CodePage).Encode(FixedFormatData.join(QString()));
  return TNationalFileEncoder(Country).EncodeLines(FixedFormatData);
}
