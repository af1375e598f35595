#include "generic_forms/box_contents.h"

TFormXMLDataDetailsBox::TFormXMLDataDetailsBox(TGenericFormOutputType aOutputType) : DeclarationOutputType(aOutputType) {
  ResetProperties();
}

void TFormXMLDataDetailsBox::ResetProperties() {
  HideDecimalSeparator = false;
  NumberOfDecimals = 2;
  // The engine writes numbers with the C conventions: its decimal separator is "." for every
  // output type.
  DecimalSeparatorToUse = QLatin1Char('.');
  BoxID.clear();
  NegativeValuesBetweenBrackets = false;
  AbsoluteValue = false;
  DrawWhenZero = false;
  AllowSigns = asAll;
  DivideBy = 1.0;
  RoundingType = rtNormal;
  RepeatingBox = false;
  RepeatCount = 1;
  HasMoreLines = false;
  RepeatLevel = 0;
  RemoveTrailingZeros = false;
  RoundTo = 0;
  IsNumeric = false;
  ThousandsSeparator = false;
  ThousandsSeparatorSymbol = QStringLiteral(".");
  Align = atNotSet;
  ShowPlusSign = false;
  FormatNegativeValues = 0;
}

void TFormXMLDataDetailsBox::Assign(const TFormXMLDataDetailsBox& Source) {
  BoxID = Source.BoxID;
  HideDecimalSeparator = Source.HideDecimalSeparator;
  RemoveTrailingZeros = Source.RemoveTrailingZeros;
  DecimalSeparatorToUse = Source.DecimalSeparatorToUse;
  NumberOfDecimals = Source.NumberOfDecimals;
  RoundingType = Source.RoundingType;
  AbsoluteValue = Source.AbsoluteValue;
  DrawWhenZero = Source.DrawWhenZero;
  AllowSigns = Source.AllowSigns;
  NegativeValuesBetweenBrackets = Source.NegativeValuesBetweenBrackets;
  FormatNegativeValues = Source.FormatNegativeValues;
  DivideBy = Source.DivideBy;
  RoundTo = Source.RoundTo;
  RepeatingBox = Source.RepeatingBox;
  RepeatCount = Source.RepeatCount;
  HasMoreLines = Source.HasMoreLines;
  ThousandsSeparator = Source.ThousandsSeparator;
  ThousandsSeparatorSymbol = Source.ThousandsSeparatorSymbol;
  Align = Source.Align;
  ShowPlusSign = Source.ShowPlusSign;
}

void TFormXMLDataDetailsBoxContentDatabase::Assign(const TFormXMLDataDetailsBoxContentDatabase& Source) {
  FieldName = Source.FieldName;
  FieldType = Source.FieldType;
  Param_DateFormat = Source.Param_DateFormat;
  Param_StartAndEndDateFormat = Source.Param_StartAndEndDateFormat;
  StartAndEndDateSeparator = Source.StartAndEndDateSeparator;
  Param_Parameter = Source.Param_Parameter;
  Param_SpecificPageNumbersToCount = Source.Param_SpecificPageNumbersToCount;
}

QString TFormXMLDataDetailsBoxContentDatabase::GetFieldName2() const {
  if (!Param_Parameter.isEmpty() || !Param_DateFormat.isEmpty() || !Param_StartAndEndDateFormat.isEmpty()) {
    return FieldName + QStringLiteral("___") + BoxID;
  }
  return FieldName;
}

bool TFormXMLDataDetailsBoxContentDatabase::ShowFieldUnderDatabaseFieldsWhenSaving() const {
  const int t = FieldType;
  auto in = [t](TFormBoxFixedField a, TFormBoxFixedField b) { return t >= a && t <= b; };
  return !(in(fbdbfReturn_StartDate, fbdbfReturn_PeriodFormattedEndDate) ||
           in(fbdbfReturn_QuarterNumber, fbdbfReturn_Period_Dynamic_EndDate) ||
           in(fbdbfForm_PageNumber, fbdbfForm_TotalNumberOfDuplicatedPages) ||
           in(fbdbfReturn_CustomFunction1, fbdbfReturn_CustomFunction4) || in(fbdbfVATRate_Z, fbdbfVATRate_X));
}

void TFormXMLDataDetailsBoxContentUser::Assign(const TFormXMLDataDetailsBoxContentUser& Source) {
  Question = Source.Question;
  FieldType = Source.FieldType;
  Parameter = Source.Parameter;
  PrivatComment = Source.PrivatComment;
  PublicComment = Source.PublicComment;
  GroupName = Source.GroupName;
  OrderNumber = Source.OrderNumber;
  DropDownValues = Source.DropDownValues;
  CacheField = Source.CacheField;
}

void TFormXMLDataDetailsBoxContentFixed::Assign(const TFormXMLDataDetailsBoxContentFixed& Source) {
  FieldName = Source.FieldName;
  FieldValue = Source.FieldValue;
  FlagCounter = Source.FlagCounter;
  ReferenceBox = Source.ReferenceBox;
}

void TFormXMLDataDetailsBoxContentVATReturn::SetBoxName(const QString& Value) {
  boxName_ = Value;
  boxName_.remove(QLatin1Char(' '));
}

void TFormXMLDataDetailsBoxContentVATReturn::Assign(const TFormXMLDataDetailsBoxContentVATReturn& Source) {
  boxName_ = Source.boxName_;
  BoxType = Source.BoxType;
  UserDefined = Source.UserDefined;
  LabelForSeperateDisplay = Source.LabelForSeperateDisplay;
  ContainsVATToPay = Source.ContainsVATToPay;
  ContainsVATToReceive = Source.ContainsVATToReceive;
  TransferToNextPeriod = Source.TransferToNextPeriod;
  TransferToNextPeriodBoxName = Source.TransferToNextPeriodBoxName;
  TransferToNextPeriodBoxType = Source.TransferToNextPeriodBoxType;
  TransferToNextPeriodBoxFrequency = Source.TransferToNextPeriodBoxFrequency;
  TransferToNextPeriodMultiplicationFactor = Source.TransferToNextPeriodMultiplicationFactor;
  GroupName = Source.GroupName;
}

void TFormXMLDataDetailsBoxContentICListing::Assign(const TFormXMLDataDetailsBoxContentICListing& Source) {
  BoxType = Source.BoxType;
  StartLine = Source.StartLine;
  EndLine = Source.EndLine;
  IncludeSales = Source.IncludeSales;
  IncludePurchases = Source.IncludePurchases;
  IncludeNormalLines = Source.IncludeNormalLines;
  IncludeCorrections = Source.IncludeCorrections;
  IncludeIC = Source.IncludeIC;
  IncludeTriangulations = Source.IncludeTriangulations;
  IncludeServices = Source.IncludeServices;
  IncludeTransfers = Source.IncludeTransfers;
  IncludeTransfersAfterExemptedImport = Source.IncludeTransfersAfterExemptedImport;
  IncludeICGoodsAfterExemptedImport = Source.IncludeICGoodsAfterExemptedImport;
  IncludeOriginalSituation = Source.IncludeOriginalSituation;
  IncludeOriginalSituationPlus = Source.IncludeOriginalSituationPlus;
  IncludeCorrectedSituation = Source.IncludeCorrectedSituation;
  IncludeDeltaSituation = Source.IncludeDeltaSituation;
  TriggersNewPage = Source.TriggersNewPage;
  OnlyShowSum = Source.OnlyShowSum;
  Parameter = Source.Parameter;
  OnlyShowCount = Source.OnlyShowCount;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
  GroupingType = Source.GroupingType;
  GroupingBy = Source.GroupingBy;
  ListingLineTypeGroupingKey = Source.ListingLineTypeGroupingKey;
  ListingLineTypeGroupingSum = Source.ListingLineTypeGroupingSum;
  EmptyOriginalPlusWhenZero = Source.EmptyOriginalPlusWhenZero;
}

void TFormXMLDataDetailsBoxContentLocalListing::Assign(const TFormXMLDataDetailsBoxContentLocalListing& Source) {
  BoxType = Source.BoxType;
  StartLine = Source.StartLine;
  EndLine = Source.EndLine;
  IncludeSales = Source.IncludeSales;
  IncludePurchases = Source.IncludePurchases;
  TriggersNewPage = Source.TriggersNewPage;
  OnlyShowSum = Source.OnlyShowSum;
  Parameter = Source.Parameter;
  OnlyShowCount = Source.OnlyShowCount;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
}

TFormXMLDataDetailsBoxContentRefund::TFormXMLDataDetailsBoxContentRefund(TGenericFormOutputType aOutputType)
    : TFormXMLDataDetailsLineBox(aOutputType) {
  RepeatingBox = false;
}

void TFormXMLDataDetailsBoxContentRefund::Assign(const TFormXMLDataDetailsBoxContentRefund& Source) {
  BoxType = Source.BoxType;
  StartLine = Source.StartLine;
  EndLine = Source.EndLine;
  IncludeInvoices = Source.IncludeInvoices;
  IncludeImportDocuments = Source.IncludeImportDocuments;
  OnlyShowSum = Source.OnlyShowSum;
  TriggersNewPage = Source.TriggersNewPage;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
  OnlyShowCount = Source.OnlyShowCount;
  Parameter = Source.Parameter;
  ShowProRataIf100Percent = Source.ShowProRataIf100Percent;
}

void TFormXMLDataDetailsBoxContentOfficialLedger::Assign(const TFormXMLDataDetailsBoxContentOfficialLedger& Source) {
  ColumnNumber = Source.ColumnNumber;
  ColumnID = Source.ColumnID;
  ColumnFieldsType = Source.ColumnFieldsType;
  DateFormat = Source.DateFormat;
  OnlyShowSum = Source.OnlyShowSum;
  TriggersNewPage = Source.TriggersNewPage;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
}

void TFormXMLDataDetailsBoxContentSQL::Assign(const TFormXMLDataDetailsBoxContentSQL& Source) {
  Datasource = Source.Datasource;
  FieldName = Source.FieldName;
  Param_DateFormat = Source.Param_DateFormat;
  Param_StartAndEndDateFormat = Source.Param_StartAndEndDateFormat;
  StartAndEndDateSeparator = Source.StartAndEndDateSeparator;
  TriggersNewPage = Source.TriggersNewPage;
  FieldTrigger = Source.FieldTrigger;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
  LinesToJumpOnFieldTrigger = Source.LinesToJumpOnFieldTrigger;
}

void TFormXMLDataDetailsBoxContentExtrastat::Assign(const TFormXMLDataDetailsBoxContentExtrastat& Source) {
  BoxType = Source.BoxType;
  Parameter = Source.Parameter;
  OnlyShowCount = Source.OnlyShowCount;
  OnlyShowSum = Source.OnlyShowSum;
  TriggersNewPage = Source.TriggersNewPage;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
  OriginalStartLine = Source.OriginalStartLine;
  OriginalEndLine = Source.OriginalEndLine;
}

void TFormXMLDataDetailsBoxContentIntrastat::Assign(const TFormXMLDataDetailsBoxContentIntrastat& Source) {
  BoxType = Source.BoxType;
  Parameter = Source.Parameter;
  OnlyShowCount = Source.OnlyShowCount;
  OnlyShowSum = Source.OnlyShowSum;
  TriggersNewPage = Source.TriggersNewPage;
  LinesToJumpOnPageTrigger = Source.LinesToJumpOnPageTrigger;
  OriginalStartLine = Source.OriginalStartLine;
  OriginalEndLine = Source.OriginalEndLine;
}
