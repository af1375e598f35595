#include "listings/ec_listing/ic_listing_line.h"

#include "foundation/date_format.h"
#include "foundation/date_utils.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "listings/country_line_lists.h"
#include "listings/listing_text.h"
#include "platform/exception.h"

#include <QStringList>

namespace {

constexpr int kRecordFieldCount = 52;

QString RecordAmount(double value) { return FormatFixed(value, 6); }
QString RecordDate(TDateTime value) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), value); }
QString RecordText(QString value) {
  for (QChar& c : value) {
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  return value;
}

// An ordinal outside the enumeration is refused: the line types index the amount arrays.
template <typename E>
E ReadOrdinal(const QString& text, int count) {
  const int value = StrToInt(text);
  if (value < 0 || value >= count) throw EConvertError(QStringLiteral("'%1' is not a valid ordinal").arg(text));
  return static_cast<E>(value);
}

TICListingLineType LineTypeOfPart(const QString& part) {
  const int number = StrToInt(part);
  if (number < 0 || number >= kICListingLineTypeCount) {
    throw EConvertError(QStringLiteral("'%1' is not a listing line type").arg(part));
  }
  return static_cast<TICListingLineType>(number);
}

}  // namespace

bool IsSalesListingType(TICListingType ListingType) {
  return ListingType == icltSales || ListingType == icltSalesGoods || ListingType == icltSalesServices;
}

bool IsAcquisitionListingType(TICListingType ListingType) {
  return ListingType == icltAcquisition || ListingType == icltAcquisitionGoods ||
         ListingType == icltAcquisitionServices;
}

// Periods never change once made, so lines share one period of day 0 and share the period of the
// line they are assigned from: a shared period behaves as a copy of it.
TICListingLine::TICListingLine() {
  static const TPeriodRef dayZero = TMonthlyPeriod::Create(0);
  CorrectionPeriod = dayZero;
}

TICListingLine::TICListingLine(TICListingType aListingType, TICListingLineType aListingLineType, bool aCorrection)
    : TICListingLine() {
  ListingType = aListingType;
  ListingLineType = aListingLineType;
  if (aCorrection) CorrectionType = iclctCorrection;
}

void TICListingLine::Assign(const TICListingLine& Source) {
  if (&Source == this) return;
  AmountBeforeCorrection = Source.AmountBeforeCorrection;
  Amount = Source.Amount;
  AmountReversed = Source.AmountReversed;
  AggregatedLinesCount = Source.AggregatedLinesCount;
  Name = Source.Name;
  SupplierName = Source.SupplierName;
  VATNumber = Source.VATNumber;
  CorrectionDate = Source.CorrectionDate;
  ListingLineType = Source.ListingLineType;
  ListingLineTypeBeforeChangeLineType = Source.ListingLineTypeBeforeChangeLineType;
  ListingType = Source.ListingType;
  if (CorrectionPeriod && Source.CorrectionPeriod) CorrectionPeriod = Source.CorrectionPeriod;
  IsCorrectionBeforeChangeLineType = Source.IsCorrectionBeforeChangeLineType;
  Amount2 = Source.Amount2;
  AmountReversed2 = Source.AmountReversed2;
  Currency = Source.Currency;
  Currency2 = Source.Currency2;
  SupplierInvoiceNumber = Source.SupplierInvoiceNumber;
  InvoiceDate = Source.InvoiceDate;
  InvoiceNumber = Source.InvoiceNumber;
  NameID = Source.NameID;
  SupplierID = Source.SupplierID;
  CorrectionType = Source.CorrectionType;
  CorrectionLineType = Source.CorrectionLineType;
  CorrectionKey = Source.CorrectionKey;
  OriginalAmounts = Source.OriginalAmounts;
  CorrectAmounts = Source.CorrectAmounts;
  ParentFileID = Source.ParentFileID;
}

void TICListingLine::Add(const TICListingLine& aLineToAdd, TRoundingTypes RoundingType, int NumberOfDecimals) {
  const double amount = RoundValue(aLineToAdd.Amount, RoundingType, NumberOfDecimals);
  Amount += amount;
  Amount2 += RoundValue(aLineToAdd.Amount2, RoundingType, NumberOfDecimals);
  AmountReversed += RoundValue(aLineToAdd.AmountReversed, RoundingType, NumberOfDecimals);
  AmountReversed2 += RoundValue(aLineToAdd.AmountReversed2, RoundingType, NumberOfDecimals);
  AggregatedLinesCount += aLineToAdd.AggregatedLinesCount;
  GroupedSumAmounts[aLineToAdd.ListingLineType] += amount;
}

void TICListingLine::ClearGroupedSumAmounts(TRoundingTypes RoundingType, int NumberOfDecimals) {
  GroupedSumAmounts.fill(0);
  GroupedSumAmounts[ListingLineType] = RoundValue(Amount, RoundingType, NumberOfDecimals);
}

double TICListingLine::GetGroupedSumAmount(TICListingLineType aType, int GroupedSumType) const {
  if (GroupedSumType == 0) return GroupedSumAmounts[aType];
  if (GroupedSumType == 1) return CorrectAmounts[aType];
  return OriginalAmounts[aType];
}

double TICListingLine::CalculateSumForGroupingKey(const QString& SumForGroupingKey, int GroupedSumType) const {
  QString key = SumForGroupingKey.trimmed();
  if (key.isEmpty()) key = QStringLiteral("1+2+3+4+5+6+7+8");
  double sum = 0;
  for (const QString& part : key.split(QLatin1Char('+'))) {
    sum += GetGroupedSumAmount(LineTypeOfPart(part.trimmed()), GroupedSumType);
  }
  return sum;
}

int TICListingLine::GetNumberOfFields(TCountry ACountry) const {
  return IsICListingPerInvoice(ACountry, ListingType) ? 11 : 9;
}

QString TICListingLine::GetFieldAsText(TCountry ACountry, int FieldNumber) const {
  const bool perInvoice = IsICListingPerInvoice(ACountry, ListingType);
  const QString company = IsSalesListingType(ListingType) ? Name : SupplierName;
  switch (FieldNumber) {
    case 1: return VATNumber;
    case 2: return FormatFixed(Amount, 2);
    case 3: return ICListingLineTypeToStr(ListingLineType);
    case 4:
      if (CorrectionType == iclctCorrection) {
        return QStringLiteral("%1 - %2").arg(QStringLiteral("True"), CorrectionPeriod ? CorrectionPeriod->ToString2() : QString());
      }
      return QStringLiteral("False");
    case 5: return IsSalesListingType(ListingType) ? QStringLiteral("Out") : QStringLiteral("In");
    case 6: return ICListingLineCorrectionTypeToStr(CorrectionLineType);
    case 7: return perInvoice ? InvoiceNumber : VATNumberCheckText(VATNumberCheck, true);
    case 8: return perInvoice ? SupplierInvoiceNumber : company;
    case 9: return perInvoice ? VATNumberCheckText(VATNumberCheck) : NameCheck;
    case 10: return company;
    case 11: return NameCheck;
    default: return QString();
  }
}

QString TICListingLine::GetFieldTitle(TCountry ACountry, int FieldNumber) const {
  const bool perInvoice = IsICListingPerInvoice(ACountry, ListingType);
  switch (FieldNumber) {
    case 1: return QStringLiteral("VAT Number");
    case 2: return QStringLiteral("Total Amount");
    case 3: return QStringLiteral("EC Type");
    case 4: return QStringLiteral("Correction");
    case 5: return QStringLiteral("In/Out");
    case 6: return QStringLiteral("Type");
    case 7: return perInvoice ? QStringLiteral("Invoice Numbers") : QStringLiteral("VAT Nr Check");
    case 8: return perInvoice ? QStringLiteral("Supplier Invoice Numbers") : QStringLiteral("Company");
    case 9: return perInvoice ? QStringLiteral("VAT Nr Check") : QStringLiteral("Company (Check)");
    case 10: return QStringLiteral("Company");
    case 11: return QStringLiteral("Company (Check)");
    default: return QString();
  }
}

QString TICListingLine::GetFieldTitles(TCountry ACountry) const {
  return JoinFieldTexts(GetNumberOfFields(ACountry), [&](int i) { return GetFieldTitle(ACountry, i); });
}

QString TICListingLine::AsText(TCountry ACountry) const {
  return JoinFieldTexts(GetNumberOfFields(ACountry), [&](int i) { return GetFieldAsText(ACountry, i); });
}

QString TICListingLine::WriteToText() const {
  QStringList f;
  f << RecordAmount(AmountBeforeCorrection) << RecordAmount(Amount) << RecordAmount(AmountReversed)
    << QString::number(AggregatedLinesCount) << RecordText(Name) << RecordText(SupplierName) << RecordText(VATNumber)
    << QString::number(VATNumberCheck) << RecordDate(CorrectionDate) << QString::number(ListingLineType)
    << QString::number(ListingLineTypeBeforeChangeLineType) << QString::number(ListingType)
    << QString::number(IsCorrectionBeforeChangeLineType ? 1 : 0) << RecordAmount(Amount2)
    << RecordAmount(AmountReversed2) << RecordText(Currency) << RecordText(Currency2)
    << RecordText(SupplierInvoiceNumber) << RecordDate(InvoiceDate) << RecordText(InvoiceNumber)
    << QString::number(NameID) << QString::number(SupplierID) << QString::number(CorrectionType)
    << QString::number(CorrectionLineType) << RecordText(CorrectionKey);
  for (int t = 0; t < kICListingLineTypeCount; ++t) {
    f << RecordAmount(GroupedSumAmounts[t]) << RecordAmount(OriginalAmounts[t]) << RecordAmount(CorrectAmounts[t]);
  }
  QString text;
  for (const QString& field : f) {
    text += field;
    text += QLatin1Char('\t');
  }
  return text;
}

void TICListingLine::ReadFromText(const QString& Text) {
  const QStringList f = Text.split(QLatin1Char('\t'));
  int i = 0;
  auto next = [&]() -> const QString& {
    if (i >= f.size() || i >= kRecordFieldCount) throw ListIndexError(i);
    return f[i++];
  };
  auto amount = [&] { return StrToFloatLenient(next()); };
  auto date = [&] { return ParseISOOrDottedDate(next()); };
  AmountBeforeCorrection = amount();
  Amount = amount();
  AmountReversed = amount();
  AggregatedLinesCount = StrToInt(next());
  Name = next();
  SupplierName = next();
  VATNumber = next();
  VATNumberCheck = ReadOrdinal<TVATNrCheckImages>(next(), viOnlyTechnical + 1);
  CorrectionDate = date();
  ListingLineType = ReadOrdinal<TICListingLineType>(next(), kICListingLineTypeCount);
  ListingLineTypeBeforeChangeLineType = ReadOrdinal<TICListingLineType>(next(), kICListingLineTypeCount);
  ListingType = ReadOrdinal<TICListingType>(next(), icltCombinedServices + 1);
  IsCorrectionBeforeChangeLineType = StrToInt(next()) != 0;
  Amount2 = amount();
  AmountReversed2 = amount();
  Currency = next();
  Currency2 = next();
  SupplierInvoiceNumber = next();
  InvoiceDate = date();
  InvoiceNumber = next();
  NameID = StrToInt(next());
  SupplierID = StrToInt(next());
  CorrectionType = ReadOrdinal<TICListingCorrectionType>(next(), iclctCorrection + 1);
  CorrectionLineType = ReadOrdinal<TICListingLineCorrectionType>(next(), icllctCorrectionOriginalPlus + 1);
  CorrectionKey = next();
  for (int t = 0; t < kICListingLineTypeCount; ++t) {
    GroupedSumAmounts[t] = amount();
    OriginalAmounts[t] = amount();
    CorrectAmounts[t] = amount();
  }
}
