// The readers of the box contents: the number format every content carries and the attributes of
// each content kind.

#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "generic_forms/form_data_details.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "intrastat/returns/extrastat_line_record.h"
#include "platform/exception.h"

#include <cmath>

namespace {

// The attributes of one content element, read by the rules every content shares.
class TAttributes {
 public:
  explicit TAttributes(const TDomNode& e) : e_(e) {}
  bool Has(const char* name) const { return e_.HasAttribute(QLatin1String(name)); }
  QString Raw(const char* name) const { return e_.GetAttribute(QLatin1String(name)); }
  QString Text(const char* name) const { return DelphiTrim(Raw(name)); }
  void Str(const char* name, QString& field) const {
    if (Has(name)) field = Text(name);
  }
  void Flag(const char* name, bool& field) const {
    if (Has(name)) field = Text(name).toUpper() == QLatin1String("TRUE");
  }
  // A trimmed decimal integer; a text that is no integer gives Fallback.
  void Int(const char* name, int& field, int fallback = 0) const {
    if (!Has(name)) return;
    int v = 0;
    field = TryStrToInt(Text(name), v) ? v : fallback;
  }
  // A trimmed decimal integer; a text that is no integer raises the conversion error.
  void StrictInt(const char* name, int& field) const {
    if (!Has(name)) return;
    const QString t = Text(name);
    int v = 0;
    if (!TryStrToInt(t, v)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    field = v;
  }
  template <typename E>
  void Enum(const char* name, const char* prefix, const QStringList& names, E& field, bool upper = false) const {
    if (!Has(name)) return;
    const QString t = upper ? Text(name).toUpper() : Text(name);
    const int i = LookupValueName(names, QLatin1String(prefix) + t);
    if (i >= 0) field = static_cast<E>(i);
  }
  double Number(const char* name, double fallback) const {
    try {
      return StrToFloatLenient(Text(name));
    } catch (const EConvertError&) {
      return fallback;
    }
  }

 private:
  TDomNode e_;
};

void ReadBoxNumberFormat(const TDomNode& e, TFormXMLDataDetailsBox& b) {
  const TAttributes a(e);
  b.ResetProperties();
  QString id = e.HasAttribute(QStringLiteral("ID")) ? e.GetAttribute(QStringLiteral("ID"))
                                                     : e.ParentNode().GetAttribute(QStringLiteral("ID"));
  b.BoxID = TFormXMLDataDetails::NormalizeBoxID(DelphiTrim(id));
  a.StrictInt("NumberOfDecimals", b.NumberOfDecimals);
  a.Enum("RoundingType", "rt", RoundingTypeNames(), b.RoundingType, true);
  a.Flag("HideDecimalSeparator", b.HideDecimalSeparator);
  a.Flag("RemoveTrailingZeros", b.RemoveTrailingZeros);
  if (a.Has("DecimalSeparator")) {
    const QString s = a.Text("DecimalSeparator").toUpper();
    if (!s.isEmpty()) b.DecimalSeparatorToUse = s[0];
  }
  a.Enum("AllowedSigns", "as", AllowedSignsNames(), b.AllowSigns, true);
  a.Flag("AbsoluteValue", b.AbsoluteValue);
  a.Flag("DrawWhenZero", b.DrawWhenZero);
  a.Flag("NegativeValuesBetweenBrackets", b.NegativeValuesBetweenBrackets);
  a.StrictInt("FormatNegativeValues", b.FormatNegativeValues);
  if (a.Has("DivideBy")) {
    b.DivideBy = a.Number("DivideBy", 1.0);
    // A divisor of 0 cannot divide: the box is written undivided.
    if (b.DivideBy == 0 || !std::isfinite(b.DivideBy)) b.DivideBy = 1.0;
  }
  if (a.Has("RoundTo")) {
    b.RoundTo = a.Number("RoundTo", 0);
    if (!std::isfinite(b.RoundTo)) b.RoundTo = 0;
  }
  a.Flag("RepeatingBox", b.RepeatingBox);
  a.Int("RepeatLevel", b.RepeatLevel);
  b.RepeatCount = 1;
  a.Flag("ThousandsSeparator", b.ThousandsSeparator);
  if (a.Has("ThousandsSeparatorSymbol")) b.ThousandsSeparatorSymbol = a.Raw("ThousandsSeparatorSymbol");
  a.Enum("Align", "at", AlignTypeNames(), b.Align, true);
  a.Flag("ShowPlusSign", b.ShowPlusSign);
}

void ReadLineRange(const TDomNode& e, TFormXMLDataDetailsLineBox& b) {
  const TAttributes a(e);
  a.Int("StartLine", b.StartLine);
  if (a.Has("EndLine")) {
    const QString t = a.Text("EndLine");
    int v = 0;
    b.EndLine = t.toUpper() == QLatin1String("MAX") ? -1 : (TryStrToInt(t, v) ? v : 0);
  }
}

// Splits the drop-down list: entries separated by ";", an entry in double quotes may hold ";",
// a doubled quote inside stands for one; blanks inside entries are kept.
QStringList ReadDropDownValues(const QString& text) {
  QString marked = DelphiTrim(text);
  marked.replace(QLatin1Char(' '), QStringLiteral("[SPATIE]"));
  QStringList entries;
  QString current;
  int i = 0;
  const int n = marked.size();
  bool pending = true;
  while (i < n) {
    const QChar c = marked[i];
    if (c == QLatin1Char('"') && current.isEmpty()) {
      ++i;
      while (i < n) {
        if (marked[i] == QLatin1Char('"')) {
          if (i + 1 < n && marked[i + 1] == QLatin1Char('"')) {
            current += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        current += marked[i++];
      }
      continue;
    }
    if (c == QLatin1Char(';') || c.unicode() < 32) {
      entries.append(current);
      current.clear();
      pending = c == QLatin1Char(';');
      ++i;
      continue;
    }
    current += c;
    pending = true;
    ++i;
  }
  if (pending) entries.append(current);
  for (QString& e : entries) e.replace(QStringLiteral("[SPATIE]"), QStringLiteral(" "));
  if (entries.size() == 1 && entries[0].isEmpty() && DelphiTrim(text).isEmpty()) entries.clear();
  return entries;
}

int TableIndex(const QString& text, std::initializer_list<const char*> entries, int fallback) {
  int i = 0;
  for (const char* e : entries) {
    if (text == QLatin1String(e)) return i;
    ++i;
  }
  return fallback;
}

}  // namespace

std::unique_ptr<TFormXMLDataDetailsBox> TFormXMLDataDetails::ReadContent(TFormBoxContentType Kind, const TDomNode& e) {
  const TAttributes a(e);
  const TGenericFormOutputType ot = DeclarationOutputType;
  switch (Kind) {
    case fbtDatabase: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentDatabase>(ot);
      ReadBoxNumberFormat(e, *c);
      if (a.Has("FieldName")) {
        c->FieldName = a.Text("FieldName");
        const int i = LookupValueName(FixedFieldNames(), QStringLiteral("fbdbf") + c->FieldName);
        c->FieldType = i < 0 ? fbdbfUnknown : static_cast<TFormBoxFixedField>(i);
      }
      a.Str("Param_Parameter", c->Param_Parameter);
      a.Str("Param_DateFormat", c->Param_DateFormat);
      if (a.Has("Param_DateFormatWithSeparatorInBrackets")) {
        const QString t = a.Text("Param_DateFormatWithSeparatorInBrackets");
        const int open = t.indexOf(QLatin1Char('('));
        if (open >= 0) {
          c->Param_StartAndEndDateFormat = DelphiTrim(t.left(open));
          QString sep = DelphiTrim(t.mid(open));
          RemoveChar(sep, QLatin1Char('('));
          RemoveChar(sep, QLatin1Char(')'));
          c->StartAndEndDateSeparator = sep;
        }
      }
      a.Str("Param_SpecificPageNumbersToCount", c->Param_SpecificPageNumbersToCount);
      return c;
    }
    case fbtUser: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentUser>(ot);
      ReadBoxNumberFormat(e, *c);
      a.Str("Question", c->Question);
      a.Enum("FieldType", "fbft", ContentFieldTypeNames(), c->FieldType);
      a.Str("PrivatComment", c->PrivatComment);
      a.Str("Parameter", c->Parameter);
      a.Str("PublicComment", c->PublicComment);
      a.Int("OrderNumber", c->OrderNumber, -1);
      a.Str("GroupName", c->GroupName);
      if (a.Has("DropDownValues")) c->DropDownValues = ReadDropDownValues(a.Raw("DropDownValues"));
      if (a.Has("CacheField") && a.Text("CacheField").toUpper() == QLatin1String("FALSE")) c->CacheField = false;
      return c;
    }
    case fbtFixed: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentFixed>(ot);
      ReadBoxNumberFormat(e, *c);
      a.Str("FieldName", c->FieldName);
      a.Str("Text", c->FieldValue);
      a.Flag("Counter", c->FlagCounter);
      a.Flag("ReferenceBox", c->ReferenceBox);
      if (c->ReferenceBox) hasReferenceBoxes_ = true;
      return c;
    }
    case fbtVATBox: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentVATReturn>(ot);
      ReadBoxNumberFormat(e, *c);
      if (a.Has("BoxName")) c->SetBoxName(a.Text("BoxName"));
      a.Enum("BoxType", "vt", VATBoxTypeNames(), c->BoxType);
      a.Flag("ContainsVATToPay", c->ContainsVATToPay);
      a.Flag("ContainsVATToReceive", c->ContainsVATToReceive);
      a.Str("LabelForSeperateDisplay", c->LabelForSeperateDisplay);
      a.Flag("TransferToNextPeriod", c->TransferToNextPeriod);
      if (a.Has("TransferToNextPeriodBoxFrequency")) {
        c->TransferToNextPeriodBoxFrequency = TableIndex(a.Text("TransferToNextPeriodBoxFrequency"),
                                                         {"Month", "Quarter", "Year", "Year2", ""}, 4);
      }
      a.Str("TransferToNextPeriodBoxName", c->TransferToNextPeriodBoxName);
      if (a.Has("TransferToNextPeriodBoxType")) {
        c->TransferToNextPeriodBoxType = TableIndex(a.Text("TransferToNextPeriodBoxType"), {"Taxable Basis", "VAT"}, 1);
      }
      if (a.Has("TransferToNextPeriodMultiplicationFactor")) {
        c->TransferToNextPeriodMultiplicationFactor =
            TableIndex(a.Text("TransferToNextPeriodMultiplicationFactor"), {"1", "-1"}, 0);
      }
      a.Flag("UserDefined", c->UserDefined);
      a.Str("GroupName", c->GroupName);
      return c;
    }
    case fbtICBox: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentICListing>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      a.Enum("BoxType", "fbIC", ICListingFieldNames(), c->BoxType);
      a.Flag("IncludeSales", c->IncludeSales);
      a.Flag("IncludePurchases", c->IncludePurchases);
      if (!a.Has("IncludeSales") && !a.Has("IncludePurchases")) c->IncludeSales = true;
      a.Flag("IncludeNormal", c->IncludeNormalLines);
      a.Flag("IncludeCorrections", c->IncludeCorrections);
      if (a.Has("IncludeIC")) {
        a.Flag("IncludeIC", c->IncludeIC);
        c->IncludeTransfers = c->IncludeTransfersAfterExemptedImport = c->IncludeICGoodsAfterExemptedImport = c->IncludeIC;
      }
      a.Flag("IncludeTriangulations", c->IncludeTriangulations);
      a.Flag("IncludeServices", c->IncludeServices);
      a.Flag("IncludeTransfers", c->IncludeTransfers);
      a.Flag("IncludeTransfersAfterExemptedImport", c->IncludeTransfersAfterExemptedImport);
      a.Flag("IncludeICGoodsAfterExemptedImport", c->IncludeICGoodsAfterExemptedImport);
      a.Flag("IncludeOriginalSituation", c->IncludeOriginalSituation);
      a.Flag("IncludeOriginalSituationPlus", c->IncludeOriginalSituationPlus);
      a.Flag("IncludeCorrectedSituation", c->IncludeCorrectedSituation);
      a.Flag("IncludeDeltaSituation", c->IncludeDeltaSituation);
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Str("Parameter", c->Parameter);
      a.Flag("OnlyShowCount", c->OnlyShowCount);
      a.Flag("EmptyOriginalPlusWhenZero", c->EmptyOriginalPlusWhenZero);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      if (!a.Text("GroupingType").isEmpty()) a.Enum("GroupingType", "grt", GroupingTypeNames(), c->GroupingType);
      if (!a.Text("GroupingBy").isEmpty()) a.Enum("GroupingBy", "fbIC", ICListingFieldNames(), c->GroupingBy);
      if (a.Has("ListingLineTypeGroupingKey")) c->ListingLineTypeGroupingKey = a.Text("ListingLineTypeGroupingKey").toUpper();
      if (a.Has("ListingLineTypeGroupingSum")) c->ListingLineTypeGroupingSum = a.Text("ListingLineTypeGroupingSum").toUpper();
      a.Flag("IncludeServicesReversed", c->IncludeServices);
      for (const char* name : {"IncludeICCorrections", "IncludeTriangulationCorrections", "IncludeServicesCorrections",
                               "IncludeServicesReversedCorrections"}) {
        a.Flag(name, c->IncludeCorrections);
      }
      if (!c->IncludeNormalLines && !c->IncludeCorrections) c->IncludeNormalLines = true;
      return c;
    }
    case fbtLocalListing: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentLocalListing>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      a.Enum("BoxType", "fbLL", LocalListingFieldNames(), c->BoxType);
      a.Flag("IncludeSales", c->IncludeSales);
      a.Flag("IncludePurchases", c->IncludePurchases);
      if (!a.Has("IncludeSales") && !a.Has("IncludePurchases")) c->IncludeSales = true;
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Str("Parameter", c->Parameter);
      a.Flag("OnlyShowCount", c->OnlyShowCount);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      return c;
    }
    case fbtRefund: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentRefund>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      if (a.Has("BoxType")) {
        a.Enum("BoxType", "fbRef", RefundListingFieldNames(), c->BoxType);
        c->ShowProRataIf100Percent = c->BoxType == fbRefProRata;
      }
      a.Flag("IncludeInvoices", c->IncludeInvoices);
      a.Flag("IncludeImportDocuments", c->IncludeImportDocuments);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Str("Parameter", c->Parameter);
      a.Flag("OnlyShowCount", c->OnlyShowCount);
      a.Flag("ShowProRataIf100Percent", c->ShowProRataIf100Percent);
      return c;
    }
    case fbtOfficialLedger: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentOfficialLedger>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      a.Int("ColumnNumber", c->ColumnNumber);
      a.Str("ColumnID", c->ColumnID);
      if (a.Has("ColumnFieldsType")) {
        QString t = a.Raw("ColumnFieldsType");
        RemoveChar(t, QLatin1Char(' '));
        const int i = LookupValueName(ColumnFieldsTypeNames(), QStringLiteral("cft") + t);
        if (i >= 0) c->ColumnFieldsType = static_cast<TColumnFieldsType>(i);
      }
      a.Str("DateFormat", c->DateFormat);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      return c;
    }
    case fbtSQL: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentSQL>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      a.Str("Parameter", c->Param_DateFormat);
      a.Int("Datasource", c->Datasource);
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Flag("FieldTrigger", c->FieldTrigger);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      a.Str("FieldName", c->FieldName);
      return c;
    }
    case fbtExtrastat: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentExtrastat>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      if (a.Has("BoxType")) c->BoxType = TExtrastatLineRecord::GetExtrastatField(a.Text("BoxType"));
      a.Str("Parameter", c->Parameter);
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Flag("OnlyShowCount", c->OnlyShowCount);
      return c;
    }
    case fbtIntrastat: {
      auto c = std::make_unique<TFormXMLDataDetailsBoxContentIntrastat>(ot);
      ReadBoxNumberFormat(e, *c);
      ReadLineRange(e, *c);
      if (a.Has("BoxType")) c->BoxType = TIntrastatLineRecord_New::GetIntrastatField(a.Text("BoxType"));
      a.Flag("TriggersNewPage", c->TriggersNewPage);
      a.Str("Parameter", c->Parameter);
      a.Int("LinesToJumpOnPageTrigger", c->LinesToJumpOnPageTrigger);
      a.Flag("OnlyShowSum", c->OnlyShowSum);
      a.Flag("OnlyShowCount", c->OnlyShowCount);
      return c;
    }
    case fbtUnset:
      break;
  }
  return nullptr;
}
