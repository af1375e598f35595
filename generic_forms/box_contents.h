#pragma once
// The contents of the boxes of a generic-form template: where a box takes its value from, with
// the number format and the repetition state that every content shares. There is one class per
// content kind: database fields, user answers, fixed values and VAT-return boxes or formulas, and
// the line contents filled from listings, statistics, refunds, the official ledger and SQL data
// sources.

#include "generic_forms/generic_form_types.h"
#include "intrastat/lines/intrastat_field.h"
#include "intrastat/returns/extrastat_line_record.h"

#include <QChar>
#include <QString>
#include <QStringList>

// What every content holds: the box identifier and the number format.
class TFormXMLDataDetailsBox {
 public:
  explicit TFormXMLDataDetailsBox(TGenericFormOutputType aOutputType);
  virtual ~TFormXMLDataDetailsBox() = default;
  TFormXMLDataDetailsBox(const TFormXMLDataDetailsBox&) = delete;
  TFormXMLDataDetailsBox& operator=(const TFormXMLDataDetailsBox&) = delete;

  // Every field but the output type back to its default; the default decimal separator is "."
  // for XML output and the engine's separator otherwise.
  void ResetProperties();
  // Copies the number format and repetition state; not the output type, RepeatLevel or IsNumeric.
  void Assign(const TFormXMLDataDetailsBox& Source);

  TGenericFormOutputType DeclarationOutputType;
  bool HideDecimalSeparator = false;
  int NumberOfDecimals = 2;
  QChar DecimalSeparatorToUse = QLatin1Char('.');
  QString BoxID;
  bool NegativeValuesBetweenBrackets = false;
  bool AbsoluteValue = false;
  bool DrawWhenZero = false;
  TAllowedSigns AllowSigns = asAll;
  double DivideBy = 1.0;
  TRoundingTypes RoundingType = rtNormal;
  bool RepeatingBox = false;
  int RepeatCount = 1;
  bool HasMoreLines = false;
  int RepeatLevel = 0;
  bool RemoveTrailingZeros = false;
  double RoundTo = 0;
  bool IsNumeric = false;
  bool ThousandsSeparator = false;
  QString ThousandsSeparatorSymbol = QStringLiteral(".");
  TAlignType Align = atNotSet;
  bool ShowPlusSign = false;
  int FormatNegativeValues = 0;
};

class TFormXMLDataDetailsBoxContentDatabase : public TFormXMLDataDetailsBox {
 public:
  using TFormXMLDataDetailsBox::TFormXMLDataDetailsBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentDatabase& Source);
  // The data key: FieldName, or FieldName + "___" + BoxID when a parameter or date format is set.
  QString GetFieldName2() const;
  bool ShowFieldUnderDatabaseFieldsWhenSaving() const;

  QString FieldName;
  TFormBoxFixedField FieldType = fbdbfUnknown;
  QString Param_Parameter;
  QString Param_DateFormat;
  QString Param_StartAndEndDateFormat;
  QString StartAndEndDateSeparator;
  QString Param_SpecificPageNumbersToCount;
};

class TFormXMLDataDetailsBoxContentUser : public TFormXMLDataDetailsBox {
 public:
  using TFormXMLDataDetailsBox::TFormXMLDataDetailsBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentUser& Source);

  QString Question;
  TFormBoxContentFieldType FieldType = fbftText;
  QString PrivatComment;
  QString Parameter;
  QString PublicComment;
  int OrderNumber = -1;
  QString GroupName;
  QStringList DropDownValues;
  bool CacheField = true;
};

class TFormXMLDataDetailsBoxContentFixed : public TFormXMLDataDetailsBox {
 public:
  using TFormXMLDataDetailsBox::TFormXMLDataDetailsBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentFixed& Source);

  QString FieldName;
  QString FieldValue;
  bool FlagCounter = false;
  bool ReferenceBox = false;
};

// The base of the contents that show a line of a list: the line range, 1-based; -1 ends nowhere.
class TFormXMLDataDetailsLineBox : public TFormXMLDataDetailsBox {
 public:
  using TFormXMLDataDetailsBox::TFormXMLDataDetailsBox;
  int StartLine = 0;
  int EndLine = 0;
};

class TFormXMLDataDetailsBoxContentVATReturn : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentVATReturn& Source);
  const QString& BoxName() const { return boxName_; }
  // Stores the value with every blank removed.
  void SetBoxName(const QString& Value);

  TVATBoxType BoxType = vtVAT;
  bool ContainsVATToPay = false;
  bool ContainsVATToReceive = false;
  QString LabelForSeperateDisplay;
  bool OnlyShowCount = false;
  bool OnlyShowSum = false;
  bool TransferToNextPeriod = false;
  int TransferToNextPeriodBoxFrequency = 4;
  QString TransferToNextPeriodBoxName;
  int TransferToNextPeriodBoxType = 1;
  int TransferToNextPeriodMultiplicationFactor = 0;
  bool UserDefined = false;
  QString GroupName;

 private:
  QString boxName_;
};

class TFormXMLDataDetailsBoxContentICListing : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentICListing& Source);

  bool OnlyShowSum = false;
  bool IncludeCorrectedSituation = false;
  bool IncludeNormalLines = false;
  bool IncludeServices = false;
  bool IncludeDeltaSituation = false;
  bool IncludeIC = false;
  bool TriggersNewPage = false;
  bool IncludeOriginalSituation = false;
  bool IncludeTriangulations = false;
  bool IncludeCorrections = false;
  bool OnlyShowCount = false;
  bool EmptyOriginalPlusWhenZero = false;
  bool IncludePurchases = false;
  bool IncludeSales = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalEndLine = -1;
  int OriginalStartLine = -1;
  TFormBoxICListingField GroupingBy = fbICVATNumber;
  TFormBoxICListingField BoxType = fbICVATNumber;
  TGroupingType GroupingType = grtNone;
  QString Parameter;
  bool IncludeICGoodsAfterExemptedImport = false;
  bool IncludeTransfers = false;
  bool IncludeTransfersAfterExemptedImport = false;
  QString ListingLineTypeGroupingKey;
  QString ListingLineTypeGroupingSum;
  bool IncludeOriginalSituationPlus = false;
};

class TFormXMLDataDetailsBoxContentLocalListing : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentLocalListing& Source);

  bool TriggersNewPage = false;
  TFormBoxLocalListingField BoxType = fbLLVATNumber;
  bool OnlyShowSum = false;
  QString Parameter;
  bool OnlyShowCount = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalEndLine = -1;
  int OriginalStartLine = -1;
  bool IncludePurchases = false;
  bool IncludeSales = false;
};

class TFormXMLDataDetailsBoxContentRefund : public TFormXMLDataDetailsLineBox {
 public:
  explicit TFormXMLDataDetailsBoxContentRefund(TGenericFormOutputType aOutputType);
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentRefund& Source);

  bool IncludeInvoices = false;
  bool IncludeImportDocuments = false;
  bool OnlyShowSum = false;
  bool TriggersNewPage = false;
  bool OnlyShowCount = false;
  QString Parameter;
  TFormBoxRefundListingField BoxType = fbRefSupplierInvoiceNumber;
  bool ShowProRataIf100Percent = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalStartLine = -1;
  int OriginalEndLine = -1;
};

class TFormXMLDataDetailsBoxContentOfficialLedger : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentOfficialLedger& Source);

  int ColumnNumber = 0;
  QString ColumnID;
  TColumnFieldsType ColumnFieldsType = cftText;
  QString DateFormat;
  bool OnlyShowSum = false;
  bool TriggersNewPage = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalStartLine = -1;
  int OriginalEndLine = -1;
};

class TFormXMLDataDetailsBoxContentSQL : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentSQL& Source);

  QString Param_DateFormat;
  QString Param_StartAndEndDateFormat;
  QString StartAndEndDateSeparator;
  bool FieldTrigger = false;
  int Datasource = 0;
  QString FieldName;
  bool TriggersNewPage = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalStartLine = -1;
  int OriginalEndLine = -1;
  int LinesToJumpOnFieldTrigger = 0;
};

class TFormXMLDataDetailsBoxContentExtrastat : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentExtrastat& Source);

  TExtrastatField BoxType = efsCommodityCode;
  QString Parameter;
  bool TriggersNewPage = false;
  int LinesToJumpOnPageTrigger = 0;
  bool OnlyShowCount = false;
  bool OnlyShowSum = false;
  int OriginalStartLine = -1;
  int OriginalEndLine = -1;
};

class TFormXMLDataDetailsBoxContentIntrastat : public TFormXMLDataDetailsLineBox {
 public:
  using TFormXMLDataDetailsLineBox::TFormXMLDataDetailsLineBox;
  using TFormXMLDataDetailsBox::Assign;
  void Assign(const TFormXMLDataDetailsBoxContentIntrastat& Source);

  TIntrastatField BoxType = ifsReportingCountry;
  QString Parameter;
  bool OnlyShowCount = false;
  bool OnlyShowSum = false;
  bool TriggersNewPage = false;
  int LinesToJumpOnPageTrigger = 0;
  int OriginalStartLine = -1;
  int OriginalEndLine = -1;
};
