#pragma once
// One national return or listing described by a generic-form template: the loaded template, the
// models its boxes draw on, the user's answers, the caches through which boxes see each other's
// values, the page counters of the page being drawn and the flags by which line boxes ask for a
// page to be repeated. It yields the value of every box; a drawing layer derived from it writes
// the output. Filling problems that the user must act on (a formula that cannot be computed, a
// circular reference, a template that did not load whole, a missing ledger cell) are kept as
// findings and reported by Validate.

#include "foundation/reporting_types.h"
#include "foundation/user_profile.h"
#include "generic_forms/form_data_details.h"
#include "generic_forms/form_details.h"
#include "intrastat/returns/extrastat_return.h"
#include "intrastat/returns/intrastat_return.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/local_listing/local_listing.h"
#include "listings/local_listing/reverse_charge_listing.h"
#include "platform/ado.h"
#include "platform/expression_parser.h"
#include "platform/xml_dom.h"
#include "vat_returns/engine/vat_return_box_values.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <unordered_map>

class TEngineWarehouseDataModule;
class TRefundListing;

// A box that needs its own value to be computed. The message names the boxes of the cycle.
class ECircularBoxReference : public Exception {
 public:
  using Exception::Exception;
};

struct TTextRec {
  QString FixedTextID;
  QString TxtFixedText;
  QString NewFixedText;
  int NumCounterValue = 0;
};

struct RecPageCounters {
  int PageNumber = 0;
  int Counter = 0;
};

// The buffered rows of one SQL data source: per column its type and its cell texts.
class TGenericSQLBuffer {
 public:
  std::unordered_map<QString, TFieldType> FieldTypes;  // keys upper-cased
  std::unordered_map<QString, QStringList> FieldList;
};

using TOnGenericFormDeclarationValidationErrors = std::function<void(const QStringList& ValidationErrors)>;

class TGenericFormDeclaration {
 public:
  explicit TGenericFormDeclaration(TActualUserProfile* aUser);
  virtual ~TGenericFormDeclaration();
  TGenericFormDeclaration(const TGenericFormDeclaration&) = delete;
  TGenericFormDeclaration& operator=(const TGenericFormDeclaration&) = delete;

  // The template. Writing the name of an existing file loads it; a missing file only stores the
  // name. A file that cannot be read raises "Error loading generic formxml file: ...".
  const QString& GenericXMLFormFileName() const { return fGenericXMLFormFileName; }
  void SetGenericXMLFormFileName(const QString& Value);

  // The user's answers, name=value lines; not owned.
  QStringList* GenericFormData() const { return fGenericFormData; }
  void SetGenericFormData(QStringList* Value) { fGenericFormData = Value; }

  // The models, not owned; writing one clears the others (the two box lists of a VAT return go
  // together). Writing the EC listing rounds its amounts to the template's general rounding.
  TVATReturnBoxValues* TaxBasisBoxes() const { return fTaxBasisBoxes; }
  void SetTaxBasisBoxes(TVATReturnBoxValues* Value);
  TVATReturnBoxValues* VATBoxes() const { return fVATBoxes; }
  void SetVATBoxes(TVATReturnBoxValues* Value);
  TRefundListing* RefundListing() const { return fRefundListing; }
  void SetRefundListing(TRefundListing* Value);
  TECListing* ICListing() const { return fICListing; }
  void SetICListing(TECListing* Value);
  TLocalListing* LocalListing() const { return fLocalListing; }
  void SetLocalListing(TLocalListing* Value);
  TReverseChargeListing* LocalListingReverseCharge() const { return fLocalListingReverseCharge; }
  void SetLocalListingReverseCharge(TReverseChargeListing* Value);
  TIntrastatReturn* IntrastatReturn() const { return fIntrastatReturn; }
  void SetIntrastatReturn(TIntrastatReturn* Value);
  TExtrastatReturn* ExtrastatReturn() const { return fExtrastatReturn; }
  void SetExtrastatReturn(TExtrastatReturn* Value);
  void SetOfficialLedgerXML(const QString& Value);

  TActualUserProfile* aUser() const { return faUser; }
  void SetaUser(TActualUserProfile* Value) { faUser = Value; }
  // The data module whose generic queries fill the SQL boxes: the user profile's own, when the
  // profile works on a warehouse; null otherwise.
  TEngineWarehouseDataModule* ProfileDataModule() const;
  void SetOnValidationErrors(TOnGenericFormDeclarationValidationErrors Value) { FOnValidationErrors = std::move(Value); }

  // Queries on the template (pages and boxes from 0).
  int PageCount() const;
  int BoxesOnPageCount(int pageNr) const;
  TFormXMLDataDetailsPageObject& GetPage(int pageNr) const;
  TFormXMLDataDetailsBoxObject* GetBox(int pageNr, int BoxNr) const;
  TFormXMLDetails* GetFormXMLDetails() const { return FormXMLDetails.get(); }
  TFormXMLDataDetails* GetFormXMLDataDetails() const { return FormXMLDataDetails.get(); }
  int GetNonReportingBoxesCount(TVATBoxType BoxType) const;
  QString GetNonReportingBoxName(TVATBoxType BoxType, int ItemIndex) const;
  int GetFieldCount(TFormBoxContentType FormFieldType) const;
  TFormXMLDataDetailsBoxContentDatabase* GetDatabaseBoxDetails(int index) const;
  TFormXMLDataDetailsBoxContentUser* GetUserBoxDetails(int index) const;
  TFormXMLDataDetailsBoxContentVATReturn* GetVATReturnBoxDetails(int index) const;
  QString GetHelpFile() const;
  bool IsManualProgrammed() const;
  QString Get_Default_Filename() const;
  QString Get_Default_SaveType(TPelmoSaveType aSaveType) const;
  const QStringList& Get_Available_Languages() const;
  bool Has_Reference_Boxes() const;
  TGenericFormOutputType GetDeclarationOutputType() const;

  virtual bool DrawDeclaration(const QString& SaveAsFilename);
  // Empties the formula, drawn and text caches.
  void ClearCache();
  // Runs the template's rules and the default rules; hands every finding to OnValidationErrors.
  void Validate();
  void Validate_Default_Rules();
  QString ReplaceSpecialTagsInValidationErrorMessage(const QString& aErrorMessage);
  bool AfterSave(const QString& aFileName);
  const QStringList& ValidationExceptions() const { return FValidationExceptionsList; }
  // Findings of the fillings since the template was loaded (each once).
  const QStringList& FillFindings() const { return fFillFindings; }

  static double RoundValue(double BoxValue, TRoundingTypes RoundingType, int NumberOfDecimals);

  // What the drawing layer and the value sources use.
  void GetBoxValue(TFormXMLDataDetailsBoxObject* Box, bool& IsNumeric, bool Raw, bool& DoNotDraw, QString& Value);
  void GetBoxContentValue(TFormXMLDataDetailsBoxObject* Box, bool& IsNumeric, bool Raw, QString& Value);
  void StoreVATBoxValue(TFormXMLDataDetailsBoxObject* Box, const QString& Value);
  void GetChoiceGroupBoxes(const QString& ChoiceGroup, std::vector<TFormXMLDataDetailsBoxObject*>* List) const;
  void GetContentLineRange(const TFormXMLDataDetailsBoxContent& Content, int& StartLine, int& EndLine) const;
  void SetContentLineRange(TFormXMLDataDetailsBoxContent& Content, int StartLine, int EndLine);
  void ChoiceLogicSetVariableValue(const QString& VariabelName, const QString& VariableValue);
  void ValidationSetVariableValue(const QString& VariabelName, const QString& VariableValue);
  void GetRuleVariableValue(const QString& VariabelName, QString& VariableValue, bool ForceText);
  void GetUserFieldValue(const QString& FieldName, QString& Value);
  void RunChoiceLogic(TFormXMLDataDetailsBoxObject* Box);
  TFormXMLDataDetailsBoxObject* FindBox(const QString& Name) const;

  // Caches.
  void SetFormulaValue(const QString& BoxID, double Value);
  void SetDrawnValue(const QString& BoxID, double Value);
  void SetTextValue(const QString& BoxID, const QString& Text);
  double GetFormulaValue(const QString& Name) const;
  bool HasFormulaValue(const QString& Name) const;
  double GetDrawnValue(const QString& BoxID) const;
  bool HasDrawnValue(const QString& BoxID) const;
  void GetTextValue(const QString& Name, QString& Text) const;
  bool HasTextValue(const QString& Name) const;
  void GetGenericFormDataValue(const QString& Name, QString& Value) const;
  int IndexOfGenericFormData(const QString& Name) const;

  // Value sources.
  void GetDatabaseBoxValue(TFormXMLDataDetailsBoxContentDatabase* Content, bool& IsNumeric, QString& Value, bool Raw);
  void GetUserBoxValue(TFormXMLDataDetailsBoxContentUser* Content, bool& IsNumeric, QString& Value, bool Raw);
  void GetFixedBoxValue(TFormXMLDataDetailsBoxContentFixed* Content, bool& IsNumeric, QString& Value);
  void GetVATReturnBoxValue(TFormXMLDataDetailsBoxContentVATReturn* Content, bool& IsNumeric, bool Raw, QString& Value);
  double GetBoxListValue(const QString& BoxName, bool IsVAT) const;
  void GetICListingBoxValue(TFormXMLDataDetailsBoxContentICListing* Content, bool& IsNumeric, QString& Value);
  void GetLocalListingBoxValue(TFormXMLDataDetailsBoxContentLocalListing* Content, bool& IsNumeric, QString& Value);
  void GetIntrastatBoxValue(TFormXMLDataDetailsBoxContentIntrastat* Content, bool& IsNumeric, QString& Value);
  void GetExtrastatBoxValue(TFormXMLDataDetailsBoxContentExtrastat* Content, bool& IsNumeric, QString& Value);
  // The end of an Intrastat or Extrastat box: a found numeric value in the box's number format (a
  // zero blanked unless drawn), kept in the text and formula caches, its magnitude when asked.
  void FinishStatisticsBoxValue(TFormXMLDataDetailsLineBox* Content, bool FormatAsNumber, QString& Value);
  void GetRefundBoxValue(TFormXMLDataDetailsBoxContentRefund* Content, bool& IsNumeric, QString& Value);
  void AddVATNumberToCount(const QString& VATNumber);
  void GetSQLBoxValue(TFormXMLDataDetailsBoxContentSQL* Content, bool& IsNumeric, QString& Value, bool Raw);
  void GetOfficialLedgerBoxValue(TFormXMLDataDetailsBoxContentOfficialLedger* Content, bool& IsNumeric, QString& Value,
                                 bool Raw);
  int GetLedgerRowCount() const;
  QString FormatPeriodText(const QString& Format, TVATNumberECListingFrequency PeriodKind, TDateTime Date) const;
  QString FormatReturnPeriod(const QString& Format, bool AtStart) const;
  QString FormatDynamicPeriodDate(const QString& Format, bool AtStart) const;

  // The page state that the drawing layer keeps.
  QString fLogicResultName;
  QString fLogicResultValue;
  QString fChoiceLogicResultValue;
  QString fSaveDeclarationAs;
  int TotalNumberOfPages = 0;
  int TotalNumberOfDuplicatedPages = 0;
  int CurrentPageNumber = 0;
  int SimulatedTotalNumberOfPages = 0;
  int SimulatedTotalNumberOfDuplicatedPages = 0;
  std::vector<RecPageCounters> ArrayOfPageCounters;
  std::vector<RecPageCounters> SimulatedArrayOfPageCounters;
  bool LineValuesDrawn = false;
  int DuplicatePage = 0;
  int TempLinesToJumpOnFieldTrigger = 0;
  std::vector<TFormXMLDataDetailsBoxObject*> DisplayedChoiceBoxes;
  bool OutOfLoop = false;
  int LastJumpLine = 0;
  bool Show_Extra_Info_Boxes = false;
  std::vector<TTextRec> ArrTextRec;
  QStringList VATNrCount;

 protected:
  void AddFinding(const QString& Finding);
  void ShowFormulaFailure(const QString& Message);

 private:
  void ClearSources();
  void BuildBoxIndex();
  std::shared_ptr<TCompiledExpression> CompiledFormula(const QString& Formula);
  QString CustomFunctionValue(TFormBoxFixedField FieldType);
  QString BoxValueText(const QString& Name, bool Raw);
  // The cell of a row of the ledger (the row's node, null where the row list has none), by its
  // column ID, else by its place in the row.
  QString LedgerCell(const TDomNode& RowNode, int Row, const QString& ColumnID, int Column);
  QString GetICListingLineValue(TFormXMLDataDetailsBoxContentICListing* Content, const TICListingLine& Line);
  void ApplyGeneralRounding();
  // The country whose listing and return lines the boxes show: the template's.
  TCountry TemplateCountry() const;
  bool TemplateHasType(TGenericFormDeclarationType Type) const;

  TActualUserProfile* faUser;
  QStringList* fGenericFormData = nullptr;
  std::unordered_map<QString, QString> fFormulaValuesCache;
  std::unordered_map<QString, QString> fTextValuesCache;
  std::unordered_map<QString, QString> fDrawnValuesCache;
  TVATReturnBoxValues* fTaxBasisBoxes = nullptr;
  TVATReturnBoxValues* fVATBoxes = nullptr;
  TECListing* fICListing = nullptr;
  TRefundListing* fRefundListing = nullptr;
  TLocalListing* fLocalListing = nullptr;
  TReverseChargeListing* fLocalListingReverseCharge = nullptr;
  TExtrastatReturn* fExtrastatReturn = nullptr;
  TIntrastatReturn* fIntrastatReturn = nullptr;
  std::unique_ptr<TDomDocument> XMLOfficialLedgerDomDocument;
  QStringList FValidationExceptionsList;
  QStringList fFillFindings;
  TOnGenericFormDeclarationValidationErrors FOnValidationErrors;
  std::map<int, std::unique_ptr<TGenericSQLBuffer>> GenericSQLBuffers;
  TDomDocument GenericXML;
  std::unique_ptr<TFormXMLDetails> FormXMLDetails;
  std::unique_ptr<TFormXMLDataDetails> FormXMLDataDetails;
  QString fGenericXMLFormFileName;
  // Boxes by upper-cased ID and by the name their content carries (first in template order).
  std::unordered_map<QString, TFormXMLDataDetailsBoxObject*> fBoxesByID;
  std::unordered_map<QString, TFormXMLDataDetailsBoxObject*> fBoxesByContentName;
  std::unordered_map<QString, std::shared_ptr<TCompiledExpression>> fFormulas;
  std::vector<TFormXMLDataDetailsBoxObject*> fEvaluating;
};
