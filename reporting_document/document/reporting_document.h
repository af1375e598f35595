#pragma once
// One reporting document in memory: the bound XML document, the names of the file it came
// from, and the state that validation and auto-fill keep between their steps. A caller makes
// one object per document, loads it, has it validated and hands it to the warehouse store.
// The operations that belong to auto-fill run through the installed auto-fill
// (reporting_document_autofill.h).

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/warehouse_rows.h"
#include "platform/xml_dom.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "sql/lock_identity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TLog;
class TEngineWarehouseDataModule;
class TIntrastatItemBuffer;

// An older copy of the document's invoice that the store removes in the same transaction in
// which it writes the document, once the document's rows are written: a stored document, or an
// error-log entry with the delete-log row that records its removal.
struct TReplacedCopy {
  enum TKind { StoredDocument, ErrorLogEntry };
  TKind Kind = StoredDocument;
  int ID = -1;
  QString InvoiceNumber;
  QString Reason;
  TDeleteLog DeleteLog;
};

class TReportingDocument;

// A finding of the validation about what the warehouse holds (the copies of the document's
// invoice number, the documents of its supplier invoice number) on which the document's outcome
// rests: one that lets the document go on to its store, or one that refuses it (a double refused).
// Another copy of the program may change the warehouse between the validation and the writing of
// the outcome, so the finding is asked again inside the transaction that writes it (the
// document's rows, or the rows that record its refusal), which holds the lock of the finding's
// identity (see warehouse_locks.h) before it reads anything; where it no longer holds, that
// transaction rolls back and the finding is made anew, with the outcome it gives, before anything
// is written (warehouse/store/outcome_transaction.h).
class IWarehouseFinding {
 public:
  virtual ~IWarehouseFinding() = default;
  // The identity the finding's decision concerns ("invoice 4711"): transactions that share it
  // wait for each other.
  virtual TLockIdentity Identity() const = 0;
  // True while the warehouse is as the finding found it; asked inside the outcome's transaction.
  virtual bool StillHolds(TReportingDocument& Document, TEngineWarehouseDataModule& Module) = 0;
  // Finds anew, outside any transaction, listing the copies the document replaces (the document
  // then holds the new finding, or none): 1 the document may be stored, 0 it fails (Reason says
  // why), 2 it is neither stored nor failed. What the validation records for it is kept in the
  // new finding's KeptRows, for the store to write one step with it; a refusal that rests on what
  // the warehouse holds is such a finding (its Refusal says why).
  virtual int FindAnew(TReportingDocument& Document, TEngineWarehouseDataModule& Module, QString& Reason) = 0;
  // Why a store that joined its caller's transaction, which it cannot roll back, refuses the
  // document where the finding no longer holds.
  virtual QString ChangedSinceValidation(TReportingDocument& Document) const = 0;
  // Why the document is refused, for a finding that refuses it; empty for one that lets it go on.
  virtual QString Refusal() const { return QString(); }

  // The rows that record a finding made anew at the store (its error-log row, a warning), kept
  // until the store writes them in the transaction in which it asks the finding again.
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> KeptRows;
};

class TReportingDocument {
 public:
  TReportingDocument();
  ~TReportingDocument();
  TReportingDocument(const TReportingDocument&) = delete;
  TReportingDocument& operator=(const TReportingDocument&) = delete;

  // The bound document; null before any load.
  std::shared_ptr<IXMLReportingDocument> GetInterface() const { return FReportingInterface; }

  // Binds the file's document and keeps its names and its text. A missing file changes
  // nothing; a malformed one raises the parser's error and changes nothing.
  void LoadFromXMLFile(const QString& FileName, const QString& PossibleErrorPath);
  // Keeps the text and binds its document; an empty text keeps the former binding. A malformed
  // text raises the parser's error and leaves an empty "ReportingDocument" bound.
  void LoadFromXMLString(const QString& XMLString);
  // Binds a new empty document with one empty ReporterID element; the ID is not used.
  void LoadFromDatabase(int ID);
  // Binds the given document itself (no copy) and keeps its text.
  void LoadFromXMLInterface(const std::shared_ptr<IXMLReportingDocument>& XMLInterface);
  // Writes the bound document in the encoding its declaration names (UTF-8 when it names
  // none), every line ended by CR LF. Raises when the file cannot be written.
  void SaveToXMLFile(const QString& FileName) const;

  // The schema "ReportingDocument.xsd" of the program folder, loaded once and cached. A schema
  // that cannot be loaded raises the error of LoadReportingDocumentSchema and is not cached, so
  // that the next call looks for it again.
  const TDomDocument& XMLSchema();

  // The XML text with the text of the AdditionalDocumentReference of that ReferenceType set to
  // Value (the element is appended to InvoiceProperties when there is none); empty for a text
  // that does not parse or has no InvoiceProperties.
  static QString AddAdditionalDocumentReference(const QString& XML, const QString& ReferenceName,
                                                const QString& Value);

  // The number of InvoiceValues elements of InvoiceProperties (the document's value sets).
  int GetValueSetCount() const;

  // Operations of auto-fill, answered by the installed auto-fill.
  void DetermineDocumentType();
  void ProcessSAPClearingDocument(TLog* Log, TEngineWarehouseDataModule* DataModuleToUse);
  int AutoFillReporting(int CompanyID, TLog* Log, TEngineWarehouseDataModule* DataModuleToUse);
  void SchemaValidation(TLog* Log);
  void RefundValidation(TLog* Log, const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundReturn,
                        TEngineWarehouseDataModule* DataModuleToUse);
  void ReverseSignsOfCreditDocument();
  QString GetZarnUUID();
  // Gives the document a new UUID where it has none (or the all-zero one); the text it had until
  // then is kept as the text it was delivered with (see DeliveredTextUUID).
  void CheckZarnUUID();
  // For a document that came without a UUID and got a new one from CheckZarnUUID: the UUID that
  // the text it was delivered with names (name-based, so the same at every delivery of that
  // text); empty for a document that came with its own UUID.
  QString DeliveredTextUUID() const;
  // The UUID that DeliveredTextUUID gives a document delivered as that text without a UUID of its
  // own.
  static QString UUIDOfDeliveredText(const QString& Text);
  // Gives a document that got a new UUID from CheckZarnUUID the UUID of DeliveredTextUUID
  // instead, in the bound document and in OriginalXMLString; false (nothing changed) for a
  // document that came with its own.
  bool TakeDeliveredTextUUID();
  TDateTime GetTransactionDate();
  void GetXMLReporterID(QString& Text);
  bool SetValueInOriginalXML(const QString& Path, const QString& Value);
  int CheckDetailSigns(const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
                       const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& ExtrastatDetail);
  bool ConvertValuesToCurrency(TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency, TDateTime ExchangeDate,
                               TEngineWarehouseDataModule* DataModule, TLog* Log, bool KeepOriginal,
                               const QString& NameSpace);
  bool MoveValueSet(TDomDocument& XMLDoc, int SetIndex, bool ToEnd, TLog* Log);
  bool AddMissingReporterData(TDomDocument& XMLDoc);
  bool AutoCreateDivision(const QString& ReporterCode, TEngineWarehouseDataModule* DataModule, TDateTime Date,
                          TLog* Log);
  void StoreReporterCompany(const std::shared_ptr<IXMLNode>& ReporterData, TEngineWarehouseDataModule* DataModule,
                            TDateTime Date, TLog* Log);
  bool IsDoubleSupplierInvoiceNumber(const QString& ReporterCode, const QString& SupplierCode,
                                     const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                     TEngineWarehouseDataModule* DataModule);
  // A step of the validation that does nothing.
  void EmptyValidationStep(TLog*, TEngineWarehouseDataModule*) {}

  QString GetOriginalXML() const { return fOriginalXMLString; }
  TCountry GetCountryVATNumberUsed() const { return CountryVATNumberUsed; }

  const QString& OriginalXMLString() const { return fOriginalXMLString; }
  void SetOriginalXMLString(const QString& Value) { fOriginalXMLString = Value; }
  const QString& XMLFileName() const { return fXMLFileName; }
  void SetXMLFileName(const QString& Value) { fXMLFileName = Value; }
  const QString& XMLErrorFileName() const { return fXMLErrorFileName; }
  void SetXMLErrorFileName(const QString& Value) { fXMLErrorFileName = Value; }
  bool SearchForAlternatives() const { return fSearchForAlternatives; }
  void SetSearchForAlternatives(bool Value) { fSearchForAlternatives = Value; }
  int ParentFileID() const { return fParentFileID; }
  void SetParentFileID(int Value) { fParentFileID = Value; }
  const QString& ReporterName() const { return fReporterName; }
  void SetReporterName(const QString& Value) { fReporterName = Value; }
  int ReporterID() const { return fReporterID; }
  void SetReporterID(int Value) { fReporterID = Value; }
  TReportingDocumentType ReportingDocumentType() const { return fReportingDocumentType; }
  void SetReportingDocumentType(TReportingDocumentType Value) { fReportingDocumentType = Value; }
  bool DocumentMustBeCleared() const { return fDocumentMustBeCleared; }
  void SetDocumentMustBeCleared(bool Value) { fDocumentMustBeCleared = Value; }
  // The caller's cache of goods codes with their items (not owned); null when there is none.
  TIntrastatItemBuffer* IntrastatItemBuffer() const { return fIntrastatItemBuffer; }
  void SetIntrastatItemBuffer(TIntrastatItemBuffer* Buffer) { fIntrastatItemBuffer = Buffer; }

  // The warehouse data module of the validation run under way (not owned; null outside a
  // run): findings and field changes of the run are written through it.
  TEngineWarehouseDataModule* RunDataModule() const { return fRunDataModule; }
  void SetRunDataModule(TEngineWarehouseDataModule* DataModule) { fRunDataModule = DataModule; }

  // Binds the text again as LoadFromXMLString does, for a validation that runs once more from its
  // start: what validation and auto-fill kept of the former run (the state below, the findings,
  // the reporter's ID) is forgotten. The names, the inbox file and the caller's buffers stay.
  void LoadAgainForValidation(const QString& XMLString);

  // Replaces the bound document (auto-fill binds a completed document again).
  void SetInterface(const std::shared_ptr<IXMLReportingDocument>& Interface) { FReportingInterface = Interface; }

  // The state that validation and auto-fill keep between their steps.
  bool SAPIntrastat = false;
  // The DOM that auto-fill completed; where the binding took that DOM's tree itself, the two
  // hold the one tree.
  std::optional<TDomDocument> FActualDomDoc;
  bool ErrorsInValidation = false;
  QString LastCalculatedTransactionDate;
  QStringList _ExchangeRatesBuffer;
  QStringList _ExchangeDatesBuffer;
  TCountryCollection AllowAutoFillInCountries;
  bool PossibleTransferDocument = false;
  QString SupplierCode;
  QString CustomerCode;
  TCountry CountryVATNumberUsed = laBE;
  // The copies the validation found to be replaced by this document (removed when it is stored).
  std::vector<TReplacedCopy> ReplacedCopies;
  // What the double-invoice check found, for the outcome's transaction to ask again; null where it
  // did not count.
  std::shared_ptr<IWarehouseFinding> DoubleInvoiceFinding;
  // What the check of double supplier invoice numbers found, the same way.
  std::shared_ptr<IWarehouseFinding> DoubleSupplierInvoiceFinding;
  // The findings that there are, in the order the validation makes them.
  std::vector<std::shared_ptr<IWarehouseFinding>> WarehouseFindings() const;
  // The state of the warehouse file in which the findings were made (TADOConnection::
  // FileStateMark, taken before their reads); 0 where it cannot be told. A store whose transaction
  // finds the file in that same state needs not ask them again: nothing was committed since.
  quint64 FindingsFileState = 0;

 private:
  QString fOriginalXMLString;
  // The text before CheckZarnUUID gave the document a new UUID; null while it has its own.
  QString fTextWithoutUUID;
  std::shared_ptr<IXMLReportingDocument> FReportingInterface;
  std::optional<TDomDocument> FXMLSchema;
  QString fXMLFileName;
  QString fXMLErrorFileName;
  TIntrastatItemBuffer* fIntrastatItemBuffer = nullptr;
  bool fSearchForAlternatives = false;
  int fParentFileID = 0;
  QString fReporterName;
  int fReporterID = 0;
  TReportingDocumentType fReportingDocumentType = rdtUnknown;
  bool fDocumentMustBeCleared = false;
  TEngineWarehouseDataModule* fRunDataModule = nullptr;
};

// Parses an XML text and binds its root element "ReportingDocument"; a text that does not parse
// raises the parser's error (EDOMParseError), another root "Interface not supported".
std::shared_ptr<IXMLReportingDocument> ReportingDocumentFromXMLText(const QString& XMLString);
// Binds Dom's document as ReportingDocumentFromXMLText(Dom.Xml()) binds it, without the text
// where its tree reads back from the text as itself: the tree is then brought into the form the
// parse gives and bound in place, shared with Dom from then on.
std::shared_ptr<IXMLReportingDocument> ReportingDocumentFromDOM(TDomDocument& Dom);

// The reporting-document schema of the program folder: "ReportingDocument.xsd".
QString ReportingDocumentSchemaFileName();
// Loads the reporting-document schema into Schema. A file that is missing, cannot be read or
// holds no XML schema raises an Exception naming the file. Validation places the elements it
// adds by this schema, so it cannot go on without it.
void LoadReportingDocumentSchema(TDomDocument& Schema);
// Why the reporting-document schema cannot be loaded, naming the file; empty when it can.
QString ReportingDocumentSchemaProblem();
