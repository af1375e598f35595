#include "foundation/reporting_types.h"

#include <iterator>

namespace {
QString Wrap(const QString& text, bool inParentheses) {
  return inParentheses ? QStringLiteral("(") + text + QStringLiteral(")") : text;
}
}  // namespace

QString SAPFilesCheckTypeToPrefix(TSAPFilesCheckType type) {
  return type == sfcIntrastat ? QStringLiteral("intrarep") : QStringLiteral("vatrep");
}

QString VATReturnBoxTypeToStr(int boxType, bool inParentheses) {
  QString text;
  switch (boxType) {
    case btTaxableBasis: text = QStringLiteral("Taxable Basis"); break;
    case btVAT: text = QStringLiteral("VAT"); break;
    default: text = QStringLiteral("Unknown Type"); break;
  }
  return Wrap(text, inParentheses);
}

QString VATReturnPeriodTimeTypeToStr(TVATReturnPeriodTimeType timeType, bool longText, bool inParentheses) {
  struct Texts { const char* longText; const char* shortText; };
  static constexpr Texts kTexts[] = {
      {"No Period", "No Period"}, {"Monthly", "M"},  {"Quarterly", "Q"},
      {"Yearly", "Y"},             {"Yearly 2", "Y2"}, {"Yearly (Dynamic)", "Y(D)"},
      {"Yearly 2 (Dynamic)", "Y2(D)"}, {"No Filing", "No Filing"}, {"Bi-Monthly", "B"}};
  const int index = static_cast<int>(timeType);
  if (index < 0 || index >= static_cast<int>(std::size(kTexts))) return Wrap(QString(), inParentheses);
  return Wrap(QString::fromLatin1(longText ? kTexts[index].longText : kTexts[index].shortText), inParentheses);
}

TVATReturnPeriodTimeType StrToVATReturnPeriodTimeType(const QString& text) {
  const QString upper = text.toUpper();
  struct Suffix { const char* text; TVATReturnPeriodTimeType type; };
  static constexpr Suffix kSuffixes[] = {{"(M)", vrpttMonthly},          {"(Q)", vrpttQuarterly},
                                         {"(Y)", vrpttYearly},           {"(Y2)", vrpttYearly2},
                                         {"Y(D)", vrpttYearlyDynamic},   {"Y2(D)", vrpttYearlyDynamic2},
                                         {"(B)", vrpttBiMonthly}};
  for (const Suffix& s : kSuffixes)
    if (upper.contains(QLatin1String(s.text))) return s.type;
  return vrpttMonthly;
}

QString ICListingTypeToStr(int listingType) {
  static const char* const kNames[] = {"EC Sales Listing",
                                       "EC Acquisition Listing",
                                       "EC Combined Listing",
                                       "EC Sales Goods Listing",
                                       "EC Acquisition Goods Listing",
                                       "EC Combined Goods Listing",
                                       "EC Sales Services Listing",
                                       "EC Acquisition Services Listing",
                                       "EC Combined Services Listing"};
  if (listingType < 0 || listingType >= static_cast<int>(std::size(kNames))) return QStringLiteral("EC Listing");
  return QString::fromLatin1(kNames[listingType]);
}

QString ICListingLineTypeToStr(int lineType) {
  switch (lineType) {
    case iclltNormal: return QStringLiteral("EC Goods");
    case iclltTriangulation: return QStringLiteral("Triangulation");
    case iclltService: return QStringLiteral("EC Services - art. 196");
    case iclltServiceReversed: return QStringLiteral("Services - art. 194");
    case iclltTransfers: return QStringLiteral("Transfers");
    case iclltTransfersAfterExemptedImport: return QStringLiteral("Transfers after exempted import");
    case iclltIncludeICGoodsAfterExemptedImport: return QStringLiteral("EC goods after exempted import");
    case iclltTriangulationPurchaseEndCustomer: return QStringLiteral("Triangulation purchase end customer");
    default: return QStringLiteral("No");
  }
}

QString ICListingLineCorrectionTypeToStr(int correctionType) {
  switch (correctionType) {
    case icllctCorrectionDelta: return QStringLiteral("Delta");
    case icllctCorrectionOriginal: return QStringLiteral("Original");
    case icllctCorrectionCorrect: return QStringLiteral("Correct");
    case icllctCorrectionOriginalPlus: return QStringLiteral("Original+");
    default: return QStringLiteral("Normal");
  }
}

bool IsICListingPerInvoice(TCountry country, TICListingType listingType) {
  static constexpr TCountry kPerInvoiceCountries[] = {laLV};
  for (TCountry c : kPerInvoiceCountries)
    if (c == country) return listingType == icltAcquisition;
  return false;
}

TReportingStatus AggregateReportingStatus(TReportingStatus current, TReportingStatus next) {
  switch (current) {
    case rsOverdue: return rsOverdue;
    case rsReadyToBeMade: return next == rsOverdue ? rsOverdue : rsReadyToBeMade;
    case rsMade: return (next == rsMade || next == rsNotNeeded) ? rsMade : next;
    case rsTooEarly:
      return (next == rsOverdue || next == rsReadyToBeMade || next == rsBeforeClosingDay) ? next : rsTooEarly;
    case rsBeforeClosingDay: return (next == rsOverdue || next == rsReadyToBeMade) ? next : rsBeforeClosingDay;
    case rsNotNeeded: return next;
  }
  return next;
}

int FrSalesRegimeToCode(int regime) {
  switch (regime) {
    case 1: return 21;
    case 2: return 25;
    case 3: return 26;
    case 4: return 29;
    case 5: return 31;
    default: return 0;
  }
}

int FrPurchasesRegimeToCode(int regime) {
  switch (regime) {
    case 1: return 11;
    case 2: return 19;
    default: return 0;
  }
}
