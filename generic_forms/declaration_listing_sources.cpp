// EC-listing, local and reverse-charge listing, Intrastat and Extrastat boxes of a generic form
// declaration: which line a box shows, which field of it, which lines it counts or sums, and the
// page flags it sets for the drawing of the form.

#include "foundation/date_time.h"
#include "foundation/language.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/value_formatting.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "listings/ec_listing/listing_type_text.h"
#include "vat_numbers/vat_number_syntax.h"


#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Value is written only on success, so callers must test the result before using it. Blank text is
// refused before the conversion and does not count as zero.
bool ReadsAsNumber(const QString& Text, double& Value) {
  if (Text.trimmed().isEmpty()) return false;
  try {
    Value = StrToFloatLenient(Text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The value, when it reads as a number, as the magnitude in plain float text.
void MakeAbsolute(QString& Value) {
  double v = 0;
  if (ReadsAsNumber(Value, v)) Value = GeneralNumberText(std::fabs(v));
}

// A numeric field's text in the box's number format; a text that is no number stays as it is.
void FormatNumberField(const TFormXMLDataDetailsBox* Format, QString& Value) {
  double v = 0;
  // Blank text is passed to the formatter as well, so the box's format decides how an empty number
  // looks.
  if (Value.trimmed().isEmpty() || ReadsAsNumber(Value, v)) FormatNumberText(Format, Value, Value);
}

QString Amount(const TFormXMLDataDetailsBox* Format, double Value) {
  QString text;
  FormatNumber(Format, text, Value);
  return text;
}

// Empty items are kept because callers pick by position: "a||c" gives three items and "c" stays at
// index 2. An empty text gives one empty item.
QStringList TrimmedItems(const QString& Text) {
  QStringList items = Text.split(u'|');
  for (QString& item : items) item = item.trimmed();
  return items;
}

// The part after the first Marker, cut before the next "/".
QString PartAfter(const QString& Text, const QString& Marker) {
  // With "S=a|b/P=c|d" the marker "S=" gives "a|b" and "P=" gives "c|d". Without the marker the
  // whole text comes back.
  const qsizetype at = Text.indexOf(Marker);
  if (at < 0) return Text;
  const QString rest = Text.mid(at + Marker.size());
  const qsizetype slash = rest.indexOf(u'/');
  return slash < 0 ? rest : rest.left(slash);
}

bool IsNumericICListingField(TFormBoxICListingField f) {
  switch (f) {
    case fbICAmount: case fbICAmountReversedVAT: case fbICAmount2: case fbICAmountReversedVAT2: case fbICLineNumber:
    case fbICNrOfUniqueVATNumbers: case fbICAmount_NormalICAndICCorrections:
    case fbICAmount_TriangulationAndTriangulationCorrections: case fbICAmount_ServiceAndServiceCorrections:
    case fbICCorrectAmount: case fbICOriginalAmount: case fbICAmountOnlyForCorrections:
    case fbICAmountNegativeForOriginalLines:
      return true;
    default:
      // This test depends on the order of the enumeration: each field declared between these two
      // counts as numeric, including one added there later.
      return f >= fbICAmount_NormalIC && f <= fbICAmount_CorrectionServices;
  }
}

// Decides whether a line counts for the box. The line must pass the direction, the normal or
// correction choice and the line type; a correction line must also pass the choice for its stage.
// GetICListingBoxValue numbers only the lines accepted here, so StartLine and EndLine refer to
// matching lines, not to positions in the listing.
bool ICListingLineMatches(const TFormXMLDataDetailsBoxContentICListing& c, const TICListingLine& l) {
  if (!(IsAcquisitionListingType(l.ListingType) ? c.IncludePurchases : c.IncludeSales)) return false;
  const bool correction = l.CorrectionType == iclctCorrection;
  if (!(correction ? c.IncludeCorrections : c.IncludeNormalLines)) return false;
  switch (l.ListingLineType) {
    case iclltNone: case iclltNormal: if (!c.IncludeIC) return false; break;
    case iclltTriangulation: if (!c.IncludeTriangulations) return false; break;
    case iclltService: case iclltServiceReversed: if (!c.IncludeServices) return false; break;
    case iclltTransfers: if (!c.IncludeTransfers) return false; break;
    case iclltTransfersAfterExemptedImport: if (!c.IncludeTransfersAfterExemptedImport) return false; break;
    case iclltIncludeICGoodsAfterExemptedImport: if (!c.IncludeICGoodsAfterExemptedImport) return false; break;
    // This type has no switch of its own and is held back only by the tests before and after.
    case iclltTriangulationPurchaseEndCustomer: break;
  }
  if (!correction) return true;
  switch (l.CorrectionLineType) {
    case icllctCorrectionDelta: return c.IncludeDeltaSituation;
    case icllctCorrectionOriginal: return c.IncludeOriginalSituation;
    case icllctCorrectionOriginalPlus: return c.IncludeOriginalSituationPlus;
    // Every correction line type not named above follows the switch for the corrected situation.
    default: return c.IncludeCorrectedSituation;
  }
}

// The item of the box's "|" texts that names the line's type.
QString GetICListingLineTypeText(const TFormXMLDataDetailsBoxContentICListing& c, const TICListingLine& l) {
  const QString& parameter = c.Parameter;
  if (parameter.trimmed().isEmpty()) return QString();
  const TICListingLineType t = l.ListingLineType;
  if (!parameter.startsWith(u'_')) {
    const QStringList items = TrimmedItems(parameter);
    int k = 0;
    // The number of bars selects the layout of the texts, so adding or dropping an item changes
    // which type each position stands for.
    switch (parameter.count(u'|')) {
      // Three items: goods, triangulation, services. A reversed service falls back to the first
      // item here; the next layout has a place of its own for it.
      case 2: k = t == iclltTriangulation ? 1 : t == iclltService ? 2 : 0; break;
      case 3: k = t == iclltTriangulation ? 1 : t == iclltService ? 2 : t == iclltServiceReversed ? 3 : 0; break;
      case 4:
        k = t == iclltTriangulation                                    ? 1
            : (t == iclltService || t == iclltServiceReversed)          ? 2
            : (t == iclltTransfers || t == iclltTransfersAfterExemptedImport) ? 3
                                                                        : 0;
        break;
      case 7:
        // Eight items, four for the other listings followed by four for acquisitions. A
        // triangulation in an acquisition listing takes 1 + 4 = index 5.
        k = (t == iclltTriangulation ? 1 : t == iclltService ? 2 : t == iclltServiceReversed ? 3 : 0) +
            (IsAcquisitionListingType(l.ListingType) ? 4 : 0);
        break;
      case 11:
        // Twelve items in pairs, with the acquisition text second in each pair. A transfer in an
        // acquisition listing takes 6 + 1 = index 7.
        k = (t == iclltTriangulation                                 ? 2
             : (t == iclltService || t == iclltServiceReversed)       ? 4
             : t == iclltTransfers                                    ? 6
             : t == iclltTransfersAfterExemptedImport                 ? 8
             : t == iclltIncludeICGoodsAfterExemptedImport            ? 10
                                                                      : 0) +
            (IsAcquisitionListingType(l.ListingType) ? 1 : 0);
        break;
      default: k = t == iclltTriangulation ? 1 : 0; break;
    }
    // With a single item and no bar, a triangulation asks for index 1 and gets an empty text.
    return k < items.size() ? items[k] : QString();
  }
  // A leading underscore selects the other notation: the texts are first narrowed by markers and
  // then matched by position with the grouping key.
  QString texts = parameter.mid(1);
  // Both markers must be present before the text is split by direction, and a listing type that is
  // neither sales nor acquisition keeps the text whole.
  if (texts.contains(QLatin1String("S=")) && texts.contains(QLatin1String("P="))) {
    if (l.ListingType == icltSales) texts = PartAfter(texts, QStringLiteral("S="));
    else if (l.ListingType == icltAcquisition) texts = PartAfter(texts, QStringLiteral("P="));
  }
  // "O=x|y/C=u|v" gives "x|y" for an original line here and "u|v" for a corrected line in the next
  // step. Other lines keep the text uncut.
  if (texts.contains(QLatin1String("O=")) && l.CorrectionLineType == icllctCorrectionOriginal) {
    texts = PartAfter(texts, QStringLiteral("O="));
  }
  if (texts.contains(QLatin1String("C=")) && l.CorrectionLineType == icllctCorrectionCorrect) {
    texts = PartAfter(texts, QStringLiteral("C="));
  }
  const QStringList keys = TrimmedItems(SelectTextForListingType(c.ListingLineTypeGroupingKey, l.ListingType));
  const QStringList items = TrimmedItems(SelectTextForListingType(texts, l.ListingType));
  const QString ordinal = QString::number(static_cast<int>(t));
  for (int k = 0; k < keys.size(); ++k) {
    // The first key item that contains the type's number decides. With keys "01|2" and texts
    // "a|b", type 2 gives "b". A key item without a matching text gives an empty result.
    if (keys[k].contains(ordinal)) return k < items.size() ? items[k] : QString();
  }
  return QString();
}

// The period kind that the sixth character of a correction key names.
TVATNumberECListingFrequency CorrectionKeyPeriodKind(const QString& Key) {
  // A key that is too short or has another letter is treated as monthly. The letters are compared
  // in upper case only.
  if (Key.size() < 6) return vnecfMonthly;
  switch (Key[5].unicode()) {
    case u'B': return vnecfBiMonthly;
    case u'H': return vnecfHalfYear;
    case u'Q': return vnecfQuarterly;
    case u'Y': return vnecfYear;
    default: return vnecfMonthly;
  }
}

// The goods group shared by the normal, the correction and the combined goods amounts. A type
// added here moves all three totals.
bool IsICGoodsType(TICListingLineType t) {
  return t == iclltNormal || t == iclltTransfers || t == iclltTransfersAfterExemptedImport ||
         t == iclltIncludeICGoodsAfterExemptedImport;
}

// The Intrastat line field a single-line box shows: the current lines give the field itself; the
// classic lines the numbered text that holds it (empty for the fields they do not keep).
QString IntrastatFieldText(const IIntrastatLine& Line, TIntrastatField Field) {
  if (const auto* current = dynamic_cast<const TIntrastatLineRecord_New*>(&Line)) return current->GetFieldAsText(Field);
  switch (Field) {
    // The first argument is the classic line's own text number, not the value of the enumeration.
    // The numbering has gaps, for instance 8 and 13, so a new case cannot simply take the next
    // number.
    case ifiLineNumber: return Line.GetFieldAsText(1, nullptr);
    case ifsCommodityCode: return Line.GetFieldAsText(2, nullptr);
    case ifdSumOfQuantity1: return Line.GetFieldAsText(3, nullptr);
    case ifsUnit1: return Line.GetFieldAsText(4, nullptr);
    case ifdSumOfQuantity2: return Line.GetFieldAsText(5, nullptr);
    case ifsUnit2: return Line.GetFieldAsText(6, nullptr);
    case ifcPartnerCountry: return Line.GetFieldAsText(7, nullptr);
    case ifiTransactionType: return Line.GetFieldAsText(9, nullptr);
    case ifsRegion: return Line.GetFieldAsText(10, nullptr);
    case ifdSumOfCommercialValue: return Line.GetFieldAsText(11, nullptr);
    case ifdSumOfStatisticalValue: return Line.GetFieldAsText(12, nullptr);
    case ifiModeOfTransport: return Line.GetFieldAsText(14, nullptr);
    case ifsDeliveryCondition: return Line.GetFieldAsText(15, nullptr);
    case ifcCountryOrigin: return Line.GetFieldAsText(16, nullptr);
    case ifsHarbour: return Line.GetFieldAsText(17, nullptr);
    case ifsAdditionalDescription: return Line.GetFieldAsText(19, nullptr);
    case ifdSumOfCommercialValue2: return Line.GetFieldAsText(20, nullptr);
    case ifdSumOfStatisticalValue2: return Line.GetFieldAsText(21, nullptr);
    case ifsForeignCurrency: return Line.GetFieldAsText(22, nullptr);
    case ifsPartnerVATNumber: return Line.GetFieldAsText(23, nullptr);
    case ifcNationalityTransportVehicle: return Line.GetFieldAsText(25, nullptr);
    case ifsInvoices: return Line.GetFieldAsText(26, nullptr);
    // These last three fields have no text number and come from getters of their own.
    case ifsAdditionalTransactionType: return Line.GetAdditionalTransactionType();
    case ifsServiceCode: return Line.GetServiceCode();
    case ifsReportingCountry: return CountryToCode(Line.GetReportCountry());
    default: return QString();
  }
}

// Fields that cannot be added give 0, so a sum box set to a text field totals to 0 instead of
// failing.
double IntrastatSumValue(const IIntrastatLine& Line, TIntrastatField Field) {
  switch (Field) {
    case ifdSumOfQuantity1: return Line.GetQuantity1();
    case ifdSumOfQuantity2: return Line.GetQuantity2();
    case ifdSumOfStatisticalValue: return Line.GetStatisticalValue();
    case ifdSumOfStatisticalValue2: return Line.GetStatisticalValueForeignCurrenc();
    case ifdSumOfCommercialValue: return Line.GetCommercialValue();
    case ifdSumOfCommercialValue2: return Line.GetCommercialValueForeignCurrency();
    default: return 0;
  }
}

}  // namespace

// Without a loaded template the country is laNoCountry, and the listings are asked for that
// country's lines.
TCountry TGenericFormDeclaration::TemplateCountry() const {
  return FormXMLDetails ? FormXMLDetails->DeclarationCountry : laNoCountry;
}

// False when no template is loaded, which leaves Intrastat and Extrastat boxes empty.
bool TGenericFormDeclaration::TemplateHasType(TGenericFormDeclarationType Type) const {
  return FormXMLDetails && FormXMLDetails->DeclarationTypes.Contains(Type);
}

// Keeps VATNrCount sorted and without duplicates, as the binary search needs; adding to the list
// in any other way would break the count. " be123" and "BE123" count once. Inner spaces and
// punctuation are not removed, so "BE 123" is a separate entry. The box methods clear the list
// before they start, so the count belongs to one box.
void TGenericFormDeclaration::AddVATNumberToCount(const QString& VATNumber) {
  const QString number = VATNumber.trimmed().toUpper();
  const auto at = std::lower_bound(VATNrCount.begin(), VATNrCount.end(), number);
  if (at == VATNrCount.end() || *at != number) VATNrCount.insert(at, number);
}

// Rounds the EC-listing lines in place, so boxes that read these lines afterwards see the rounded
// amounts. It does nothing without a listing or a user.
void TGenericFormDeclaration::ApplyGeneralRounding() {
  if (!fICListing || !faUser) return;
  double step = 0;
  try {
    const TDomNode n = GenericXML.SelectSingleNode(QStringLiteral("./Declaration/@GeneralRounding"));
    if (!n.IsNull()) step = StrToFloatLenient(n.Text());
  } catch (const std::exception&) {
    // An unreadable step is treated like a missing one: no rounding takes place.
    step = 0;
  }
  // The rounding divides by the step, so zero must leave here.
  if (step == 0) return;
  // Whole multiples of the step, a half going to the even neighbour.
  auto round = [step](double& x) {
    // With step 10, 25 becomes 2.5 steps, then 2, giving 20, while 35 becomes 3.5, then 4, giving
    // 40. The half-to-even result relies on the default floating-point rounding mode.
    x = static_cast<double>(std::nearbyint(static_cast<long double>(x) / step) * static_cast<long double>(step));
  };
  for (int j = 1; j <= fICListing->GetNumberOfLines(faUser->Country()); ++j) {
    TICListingLine* l = fICListing->GetLine(faUser->Country(), j);
    // Each amount is rounded by itself, so a sum of rounded lines can differ from the rounded sum.
    for (double* x : {&l->Amount, &l->AmountReversed, &l->Amount2, &l->AmountReversed2, &l->AmountBeforeCorrection}) round(*x);
  }
}

// Gives the text of one field of one line. The field is taken from c->BoxType, which
// GetICListingBoxValue changes for a moment to obtain the grouping key. Fields that do not apply
// to the line give an empty text.
QString TGenericFormDeclaration::GetICListingLineValue(TFormXMLDataDetailsBoxContentICListing* c, const TICListingLine& l) {
  // Grouped amounts need both the key and the sum text; with one of them blank the line's own
  // amounts are used.
  const bool groupedSums =
      !c->ListingLineTypeGroupingKey.trimmed().isEmpty() && !c->ListingLineTypeGroupingSum.trimmed().isEmpty();
  // The argument chooses the amount: 0 for the ordinary one, 1 for the correct one and 2 for the
  // original one. A malformed sum text gives a finding for each line asked and counts as 0.
  auto grouped = [&](int n) {
    try {
      return l.CalculateSumForGroupingKey(c->ListingLineTypeGroupingSum.trimmed(), n);
    } catch (const EConvertError&) {
      AddFinding(QStringLiteral("Error: box %1: the grouping sum \"%2\" is no list of line types")
                     .arg(c->BoxID, c->ListingLineTypeGroupingSum));
      return 0.0;
    }
  };
  auto amount = [&](double v) { return Amount(c, v); };
  auto date = [&](TDateTime d) {
    QString text;
    // A date serial of 0 means that no date is set and gives an empty text.
    if (d != 0) FormatDateValue(c->Parameter, text, d);
    return text;
  };
  auto period = [&](TDateTime d) {
    return d == 0 ? QString() : FormatPeriodText(c->Parameter, CorrectionKeyPeriodKind(l.CorrectionKey), d);
  };
  const bool plain = l.CorrectionType == iclctNone;
  const bool correction = l.CorrectionType == iclctCorrection;
  const TICListingLineType t = l.ListingLineType;
  // A line of another kind gives an empty text, not a formatted zero, so the column stays blank
  // for it.
  auto when = [&](bool shown) { return shown ? amount(l.Amount) : QString(); };
  QString v;
  switch (c->BoxType) {
    case fbICCountry: v = l.VATNumber.left(2); break;
    case fbICVATNumber: v = NormalizeVATNumber(l.VATNumber, false); break;
    case fbICSupplierName: v = l.SupplierName; break;
    // Outside sales listings the other party is the supplier, so the supplier's name is shown.
    case fbICName: v = l.ListingType == icltSales ? l.Name : l.SupplierName; break;
    case fbICVATNumberNoCountry: v = NormalizeVATNumber(l.VATNumber, true); break;
    case fbICAmount: v = amount(groupedSums ? grouped(0) : l.Amount); break;
    case fbICAmountReversedVAT: v = amount(l.AmountReversed); break;
    case fbICAmount2: v = amount(l.Amount2); break;
    case fbICAmountReversedVAT2: v = amount(l.AmountReversed2); break;
    case fbICLineType: v = GetICListingLineTypeText(*c, l); break;
    // Both need the counters of the whole walk, which one line does not have. GetICListingBoxValue
    // fills them in.
    case fbICLineNumber: case fbICNrOfUniqueVATNumbers: break;
    case fbICCorrectionYear: case fbICCorrectionMonth: v = date(l.CorrectionDate); break;
    case fbICCorrectionTrimester:
      // Integer division: August gives (8 - 1) / 3 + 1 = 3.
      if (l.CorrectionDate != 0) v = QString::number((SerialToDate(l.CorrectionDate).month() - 1) / 3 + 1);
      break;
    case fbICCorrectionDateFormatted: v = period(l.CorrectionDate); break;
    case fbICCustomerName: v = l.Name; break;
    case fbICFullCountryName: v = GetCountryName(CodeToCountry(l.VATNumber.left(2))); break;
    case fbICAmount_NormalIC: v = when(plain && IsICGoodsType(t)); break;
    case fbICAmount_Triangulations: v = when(plain && t == iclltTriangulation); break;
    case fbICAmount_Services: v = when(plain && t == iclltService); break;
    case fbICAmount_Transfers: v = when(plain && t == iclltTransfers); break;
    case fbICAmount_TransferAfterExemptedImport: v = when(plain && t == iclltTransfersAfterExemptedImport); break;
    case fbICAmount_ICGoodsAfterExemptedImport: v = when(plain && t == iclltIncludeICGoodsAfterExemptedImport); break;
    case fbICAmount_ICGoodsAndTransfers: v = when(plain && (t == iclltNormal || t == iclltTransfers)); break;
    case fbICAmount_TransfersAfterExemptedImportAndICGoodsAfterExemptedImport:
      v = when(plain && (t == iclltTransfersAfterExemptedImport || t == iclltIncludeICGoodsAfterExemptedImport));
      break;
    case fbICAmount_CorrectionNormalIC: v = when(correction && IsICGoodsType(t)); break;
    case fbICAmount_CorrectionTriangulations: v = when(correction && t == iclltTriangulation); break;
    case fbICAmount_CorrectionServices: v = when(correction && t == iclltService); break;
    case fbICCurrency2: v = l.Currency2; break;
    case fbICFixedValue: v = c->Parameter; break;
    case fbICSupplierInvoiceNumber: v = l.SupplierInvoiceNumber; break;
    case fbICInvoiceDate: v = date(l.InvoiceDate); break;
    // The combined fields do not look at the correction type, so normal and correction lines both
    // show their amount.
    case fbICAmount_NormalICAndICCorrections: v = when(IsICGoodsType(t)); break;
    case fbICAmount_TriangulationAndTriangulationCorrections: v = when(t == iclltTriangulation); break;
    case fbICAmount_ServiceAndServiceCorrections: v = when(t == iclltService); break;
    case fbICAggregatedLinesCount: case fbICTotalAggregatedLinesCount: v = QString::number(l.AggregatedLinesCount); break;
    case fbICCorrectAmount: v = amount(groupedSums ? grouped(1) : l.GetCorrectAmount(t)); break;
    case fbICOriginalAmount: v = amount(groupedSums ? grouped(2) : l.GetOriginalAmount(t)); break;
    case fbICCorrectionType: v = QString::number(static_cast<int>(l.CorrectionLineType)); break;
    // Lines that are not the corrected situation pass a real 0 to the formatter, unlike the fields
    // that use an empty text.
    case fbICAmountOnlyForCorrections: v = amount(l.CorrectionLineType == icllctCorrectionCorrect ? l.Amount : 0); break;
    case fbICAmountNegativeForOriginalLines:
      // An original amount of 100 is shown as -100, so that original and corrected lines add up to
      // the difference.
      v = amount(l.CorrectionLineType == icllctCorrectionOriginal ? -l.Amount : l.Amount);
      break;
    // A line may have no correction period; the text then stays empty.
    case fbICCorrectionStartDatePeriodFormatted: if (l.CorrectionPeriod) v = period(l.CorrectionPeriod->GetStartDate()); break;
    case fbICCorrectionEndDatePeriodFormatted: if (l.CorrectionPeriod) v = period(l.CorrectionPeriod->GetEndDate()); break;
    case fbICCountryEL: {
      const QString code = l.VATNumber.left(2);
      // Greece may be held under its country code GR, while its VAT numbers carry the prefix EL.
      v = code == QLatin1String("GR") ? QStringLiteral("EL") : code;
      break;
    }
  }
  // Applies after the field was chosen and whatever field it is, so names and numbers of such a
  // line disappear together with its zero amount.
  if (c->EmptyOriginalPlusWhenZero && l.Amount == 0 && l.CorrectionLineType == icllctCorrectionOriginalPlus) v.clear();
  return v;
}

// Walks the listing once and counts matching lines in i. In sum or count mode it rewrites Value at
// each match, so the last match leaves the total. Otherwise it stops at the match whose number is
// StartLine and shows that line's field. OutOfLoop tells the drawing that the walk reached the end
// without stopping.
void TGenericFormDeclaration::GetICListingBoxValue(TFormXMLDataDetailsBoxContentICListing* c, bool& IsNumeric,
                                                   QString& Value) {
  OutOfLoop = false;
  Value.clear();
  IsNumeric = IsNumericICListingField(c->BoxType);
  c->IsNumeric = IsNumeric;
  const bool sums = c->OnlyShowSum || c->OnlyShowCount;
  // Covers a listing that has lines of which none match: the total is then 0 and not empty.
  if (IsNumeric && sums) Value = QStringLiteral("0");
  VATNrCount.clear();
  double sum = 0;
  int count = 0, aggregated = 0, groups = 0;
  std::unordered_set<QString> groupKeys;
  const bool grouping = c->GroupingType != grtNone;
  const bool groupedSums =
      !c->ListingLineTypeGroupingKey.trimmed().isEmpty() && !c->ListingLineTypeGroupingSum.trimmed().isEmpty();
  const TCountry country = TemplateCountry();
  // The grouping key and rounding settings must be the same here and in GetLine below, because j
  // counts within the line set they describe.
  const int n = fICListing ? fICListing->GetNumberOfLines(country, c->ListingLineTypeGroupingKey, c->RoundingType,
                                                          c->NumberOfDecimals)
                           : 0;
  if (n == 0 && sums) {
    Value = QStringLiteral("0");
    c->IsNumeric = true;
  }
  bool stopped = false;
  int i = 0;
  for (int j = 1; j <= n; ++j) {
    const TICListingLine& l =
        *fICListing->GetLine(country, j, c->ListingLineTypeGroupingKey, c->RoundingType, c->NumberOfDecimals);
    if (ICListingLineMatches(*c, l)) {
      ++i;
      if (grouping) {
        // The line's grouping text is obtained by setting the box to the GroupingBy field for one
        // call. The shown field must be restored on every way out, including an exception, or the
        // template box would keep the wrong field.
        const TFormBoxICListingField shown = c->BoxType;
        c->BoxType = c->GroupingBy;
        QString key;
        try {
          key = GetICListingLineValue(c, l).trimmed().toUpper();
        } catch (...) {
          c->BoxType = shown;
          throw;
        }
        c->BoxType = shown;
        // Only a key not met before raises the number: keys A, B, A give two groups.
        if (groupKeys.insert(key).second) {
          ++groups;
        }
      }
      // VAT numbers and groups are collected before the StartLine and EndLine test, which limits
      // only the sum, the line count and the aggregated count.
      AddVATNumberToCount(l.VATNumber);
      if (sums) {
        // EndLine -1 means no upper limit. With StartLine 3 and EndLine 5, matches 3, 4 and 5 are
        // added.
        if (c->StartLine <= i && (c->EndLine == -1 || i <= c->EndLine)) {
          switch (c->BoxType) {
            // Each line is rounded before it is added, so the total agrees with the rounded lines.
            // Rounding to nearest whole numbers, 0.4 and 0.4 give 0 and not 1.
            case fbICAmountReversedVAT: sum += RoundValue(l.AmountReversed, c->RoundingType, c->NumberOfDecimals); break;
            case fbICAmount2: sum += RoundValue(l.Amount2, c->RoundingType, c->NumberOfDecimals); break;
            case fbICAmountReversedVAT2: sum += RoundValue(l.AmountReversed2, c->RoundingType, c->NumberOfDecimals); break;
            default:
              if (groupedSums) {
                double part = 0;
                try {
                  // When the sum text is malformed, part keeps its 0 and the walk continues.
                  part = l.CalculateSumForGroupingKey(c->ListingLineTypeGroupingSum.trimmed(), 0);
                } catch (const EConvertError&) {
                  AddFinding(QStringLiteral("Error: box %1: the grouping sum \"%2\" is no list of line types")
                                 .arg(c->BoxID, c->ListingLineTypeGroupingSum));
                }
                // The part is formatted and read back, so what is added is the printed figure with
                // the box's rounding.
                sum += StrToFloatLenient(Amount(c, part));
              } else {
                sum += RoundValue(l.Amount, c->RoundingType, c->NumberOfDecimals);
              }
              break;
          }
          ++count;
          aggregated += l.AggregatedLinesCount;
        }
        if (c->OnlyShowSum) {
          FormatNumber(c, Value, sum);
        } else {
          // The field decides first: the aggregated count and the unique VAT numbers go before
          // grouping, and the plain line count is what remains.
          const int shown = c->BoxType == fbICTotalAggregatedLinesCount ? aggregated
                            : c->BoxType == fbICNrOfUniqueVATNumbers    ? static_cast<int>(VATNrCount.size())
                            : grouping                                  ? groups
                                                                        : count;
          FormatNumber(c, Value, shown);
        }
      }
    }
    if (!sums && c->StartLine == i) {
      LineValuesDrawn = true;
      // With grouping, the line number is the number of groups met so far, so lines that return to
      // a known group do not raise it.
      Value = c->BoxType == fbICLineNumber ? QString::number(grouping ? groups : i) : GetICListingLineValue(c, l);
      if (c->TriggersNewPage && i < n) DuplicatePage = 1;
      stopped = true;
      break;
    }
    // Past the last wanted match nothing more can be added, so the walk ends early and OutOfLoop
    // stays false.
    if (c->EndLine != -1 && i > c->EndLine) {
      stopped = true;
      break;
    }
  }
  if (!stopped) OutOfLoop = true;
  // The sign is dropped from the finished text. Lines of 100 and -130 therefore total -30 and show
  // 30, not 230.
  if (IsNumericICListingField(c->BoxType) && c->AbsoluteValue) MakeAbsolute(Value);
}

// Follows the same plan as the EC-listing box, with one walk over either the local or the
// reverse-charge listing. Matching lines are numbered in i, totals are rewritten at each match,
// and a single-line box returns as soon as its line is found.
void TGenericFormDeclaration::GetLocalListingBoxValue(TFormXMLDataDetailsBoxContentLocalListing* c, bool& IsNumeric,
                                                      QString& Value) {
  Value.clear();
  IsNumeric = c->BoxType == fbLLAmount || c->BoxType == fbLLAmountVAT;
  c->IsNumeric = IsNumeric;
  VATNrCount.clear();
  const bool sums = c->OnlyShowSum || c->OnlyShowCount;
  // The reverse-charge listing when the template names it and not the local listing.
  const bool reverse = TemplateHasType(gfdtLocalListingReverseCharge) && !TemplateHasType(gfdtLocalListing);
  const TCountry country = TemplateCountry();
  const int n = reverse ? (fLocalListingReverseCharge ? fLocalListingReverseCharge->GetNumberOfLines(country) : 0)
                        : (fLocalListing ? fLocalListing->GetNumberOfLines(country) : 0);
  if (n == 0 && sums) {
    Value = QStringLiteral("0");
    IsNumeric = true;
    c->IsNumeric = true;
    return;
  }
  // For these four the amount limit below applies to local listing lines; reverse-charge lines are
  // not tested against it.
  const bool spanish = country == laES || country == lrESGC || country == lrESAN || country == lrESNV;
  auto selected = [&](TLocalListingLineType type) {
    switch (type) {
      case locSales: return c->IncludeSales;
      case locPurchases: return c->IncludePurchases;
      // A combined line belongs to both directions, so either switch is enough.
      case locCombined: return c->IncludeSales || c->IncludePurchases;
    }
    return false;
  };
  auto lineTypeText = [&](TLocalListingLineType type) {
    const QStringList items = TrimmedItems(c->Parameter);
    // Only a text with exactly one bar has a separate item for purchases: "Sale|Purchase" gives
    // "Purchase". In every other case the first item is used.
    const int k = c->Parameter.count(u'|') == 1 && type == locPurchases ? 1 : 0;
    return k < items.size() ? items[k] : QString();
  };
  double sum = 0;
  int count = 0, i = 0;
  for (int j = 1; j <= n; ++j) {
    // Exactly one of the two pointers is used during the whole walk, decided by reverse. The
    // expressions below test local and otherwise read rc.
    const TLocalListingLine* local = reverse ? nullptr : fLocalListing->GetLine(country, j);
    const TReverseChargeListingLine* rc = reverse ? fLocalListingReverseCharge->GetLine(country, j) : nullptr;
    const TLocalListingLineType type = local ? local->ListingLineType : rc->ListingLineType;
    // The limit is strict: an amount equal to it is left out. Lines left out get no number, so
    // later lines move up.
    const bool matches = selected(type) && (!local || !spanish || local->AmountExclVAT > 3005.06);
    if (matches) {
      ++i;
      AddVATNumberToCount(local ? local->VATNumberCustomer : rc->VATNumber);
      if (sums) {
        if (c->StartLine <= i && (c->EndLine == -1 || i <= c->EndLine)) {
          // Every field except the VAT amount is summed as the taxable amount.
          sum += c->BoxType == fbLLAmountVAT ? (local ? local->AmountVAT : rc->VATReversed)
                                             : (local ? local->AmountExclVAT : rc->TaxableBasis);
          ++count;
        }
        if (c->OnlyShowSum) FormatNumber(c, Value, sum);
        else FormatNumber(c, Value, c->BoxType == fbLLNrOfUniqueVATNumbers ? static_cast<int>(VATNrCount.size()) : count);
      }
    }
    if (!sums && c->StartLine == i) {
      const QString vat = local ? local->VATNumberCustomer : rc->VATNumber;
      switch (c->BoxType) {
        // A local line has its country only as the prefix of the VAT number; a reverse-charge line
        // has a country field of its own.
        case fbLLCountry: Value = local ? vat.left(2) : CountryToCode(rc->Country); break;
        case fbLLVATNumber: Value = NormalizeVATNumber(vat, false); break;
        case fbLLAmount: Value = Amount(c, local ? local->AmountExclVAT : rc->TaxableBasis); break;
        case fbLLAmountVAT: Value = Amount(c, local ? local->AmountVAT : rc->VATReversed); break;
        case fbLLLineNumber: Value = QString::number(i); break;
        case fbLLFullCountryName: Value = GetCountryName(local ? CodeToCountry(vat.left(2)) : rc->Country); break;
        case fbLLFixedValue: Value = c->Parameter; break;
        case fbLLName: Value = local ? local->Name : rc->Name; break;
        case fbLLLineType: Value = lineTypeText(type); break;
        case fbLLPartnerCountry: Value = vat.left(2); break;
        // Reverse-charge lines give no postal code here.
        case fbLLPartnerZip: Value = local ? local->Zip : QString(); break;
        case fbLLNrOfUniqueVATNumbers: break;
      }
      if (c->TriggersNewPage && i < n) DuplicatePage = 1;
      return;
    }
    if (c->EndLine != -1 && i > c->EndLine) return;
  }
}

// Shows one line of the Intrastat return or a total over all its lines. In total mode StartLine
// and EndLine are not used. The result goes through FinishStatisticsBoxValue, which also records
// it for rules and formulas.
void TGenericFormDeclaration::GetIntrastatBoxValue(TFormXMLDataDetailsBoxContentIntrastat* c, bool& IsNumeric,
                                                   QString& Value) {
  Value.clear();
  const TExtrastatFieldType type = TIntrastatLineRecord_New::GetIntrastatFieldType(c->BoxType);
  IsNumeric = type == eftDouble || type == eftInteger;
  c->IsNumeric = IsNumeric;
  VATNrCount.clear();
  // The numeric flag is already set at this point, but the value stays empty and nothing is
  // recorded for the box.
  if (!TemplateHasType(gfdtIntrastatFull)) return;
  const TCountry country = TemplateCountry();
  // Without a user the sales return is read.
  const TIntrastatReportType returnType = faUser ? faUser->IntrastatType : it_Sales;
  const TIntrastatLineList* lines = fIntrastatReturn ? &fIntrastatReturn->Lines(country, returnType) : nullptr;
  const int n = lines ? static_cast<int>(lines->size()) : 0;
  bool found = false;
  if (c->OnlyShowSum || c->OnlyShowCount) {
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += IntrastatSumValue(*(*lines)[static_cast<std::size_t>(j)], c->BoxType);
    // A sum is written as plain number text and formatted later. The count is the number of lines
    // in the return, whatever field the box names.
    Value = c->OnlyShowSum ? GeneralNumberText(sum) : QString::number(n);
    found = n > 0;
  } else if (c->StartLine >= 1 && c->StartLine <= n) {
    // A line beyond the return leaves the box empty.
    Value = IntrastatFieldText(*(*lines)[static_cast<std::size_t>(c->StartLine - 1)], c->BoxType);
    found = true;
  }
  // Overrides the decimals set in the template box itself, so the change remains after this call.
  // It must come before the formatting in FinishStatisticsBoxValue.
  if (found && IsNumeric) c->NumberOfDecimals = 0;
  FinishStatisticsBoxValue(c, found && IsNumeric, Value);
}

// Last step of the statistics boxes, and its order matters: format, blank a zero, record the text,
// record the number, and only then drop the sign. Rules thus read the signed value while the form
// shows the absolute one: -12 is recorded as -12 and drawn as 12.
void TGenericFormDeclaration::FinishStatisticsBoxValue(TFormXMLDataDetailsLineBox* c, bool FormatAsNumber, QString& Value) {
  double number = 0;
  if (FormatAsNumber) {
    FormatNumberField(c, Value);
    // The test uses the formatted text, so 0.3 printed without decimals as 0 is blanked too. A
    // blanked box records an empty text and no number.
    if (ReadsAsNumber(Value, number) && number == 0 && !c->DrawWhenZero) Value.clear();
  }
  SetTextValue(c->BoxID, Value);
  // Text fields pass through here as well. A code made only of digits is recorded both as text and
  // as number, and GetRuleVariableValue returns the number unless text is forced.
  if (ReadsAsNumber(Value, number)) {
    SetFormulaValue(c->BoxID, number);
    if (c->AbsoluteValue) Value = GeneralNumberText(std::fabs(number));
  }
}

// Works like the Intrastat box on the Extrastat return, but leaves the template's number of
// decimals as it is.
void TGenericFormDeclaration::GetExtrastatBoxValue(TFormXMLDataDetailsBoxContentExtrastat* c, bool& IsNumeric,
                                                   QString& Value) {
  Value.clear();
  const TExtrastatFieldType type = TExtrastatLineRecord::GetExtrastatFieldType(c->BoxType);
  IsNumeric = type == eftDouble || type == eftInteger;
  c->IsNumeric = IsNumeric;
  VATNrCount.clear();
  if (!TemplateHasType(gfdtExtrastatFull)) return;
  const TCountry country = TemplateCountry();
  const TExtrastatReportType returnType = faUser ? faUser->ExtrastatType : et_Sales;
  const TExtrastatLineList* lines = fExtrastatReturn ? &fExtrastatReturn->Lines(country, returnType) : nullptr;
  const int n = lines ? static_cast<int>(lines->size()) : 0;
  bool found = false;
  int walked = 0;
  if (c->OnlyShowSum || c->OnlyShowCount) {
    double sum = 0;
    for (int j = 0; j < n; ++j) {
      switch (c->BoxType) {
        // Only these four fields are added; a sum box on another field gives 0.
        case efdSumOfCommercialValue: case efdSumOfQuantity1: case efdSumOfQuantity2: case efdSumOfCommercialValue2:
          sum += (*lines)[static_cast<std::size_t>(j)]->GetField(c->BoxType).toDouble();
          break;
        default: break;
      }
    }
    Value = c->OnlyShowSum ? GeneralNumberText(sum) : QString::number(n);
    found = n > 0;
    walked = n;
  } else if (c->StartLine >= 1 && c->StartLine <= n) {
    // StartLine counts from 1 and the list from 0. A StartLine beyond the return leaves the value
    // empty.
    Value = (*lines)[static_cast<std::size_t>(c->StartLine - 1)]->GetFieldAsText(c->BoxType);
    found = true;
  }
  // Runs also when no line was found, so the box then has an empty text recorded.
  FinishStatisticsBoxValue(c, found && IsNumeric, Value);
  if (c->TriggersNewPage && c->StartLine < walked) DuplicatePage = 1;
}
