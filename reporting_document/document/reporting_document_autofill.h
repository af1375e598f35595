#pragma once
// What the reporting-document object asks of auto-fill: the classification of a document, its
// completion with the reporting lines, the schema check, the signs of credit notes, clearing
// documents, refund lines, and the document's UUID, transaction date and reporter code.
// Auto-fill is built above the store and the validation, which call these operations, so the
// program installs its implementation here at start-up (tests install their own).

#include "foundation/currency.h"
#include "foundation/date_time.h"

#include <QString>

#include <memory>

class TLog;
class TDomDocument;
class TEngineWarehouseDataModule;
class TReportingDocument;
class IXMLNode;
class IXMLReportingDocument_RefundReturn;
class IXMLIntrastatDetail;
class IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails;

class IReportingDocumentAutoFill {
 public:
  virtual ~IReportingDocumentAutoFill() = default;

  // Sets the document's ReportingDocumentType from the bound document.
  virtual void DetermineDocumentType(TReportingDocument& Document) = 0;
  virtual void ProcessSAPClearingDocument(TReportingDocument& Document, TLog* Log,
                                          TEngineWarehouseDataModule* DataModuleToUse) = 0;
  // Completes a plain invoice document: 0 failed (findings recorded), 1 go on, 2 stop.
  virtual int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log,
                                TEngineWarehouseDataModule* DataModuleToUse) = 0;
  // Records the schema findings of the document through the error recording.
  virtual void SchemaValidation(TReportingDocument& Document, TLog* Log) = 0;
  // Raises an exception with the reason when the refund line is wrong.
  virtual void RefundValidation(TReportingDocument& Document, TLog* Log,
                                const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundReturn,
                                TEngineWarehouseDataModule* DataModuleToUse) = 0;
  virtual void ReverseSignsOfCreditDocument(TReportingDocument& Document) = 0;
  // The trimmed UUID of the document; empty when it has none.
  virtual QString GetZarnUUID(TReportingDocument& Document) = 0;
  // Gives a document without UUID (or with the all-zero one) a new one, in the bound document
  // and in its original text.
  virtual void CheckZarnUUID(TReportingDocument& Document) = 0;
  // The transaction date of the document: -1 for an empty text, 0 when it cannot be read.
  virtual TDateTime GetTransactionDate(TReportingDocument& Document) = 0;
  // Text := the document's ReporterID text; empty when it cannot be read.
  virtual void GetXMLReporterID(TReportingDocument& Document, QString& Text) = 0;
  // Sets Value at a "/"-separated path of the document's original text (a leading "." is
  // ignored, missing elements and attributes are made); the bound document is not changed.
  // False, with the text unchanged, when that fails.
  virtual bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value) = 0;
  // For the one detail given (the other is null): 0 when its non-zero amounts share one sign,
  // -1 when the quantities differ in sign, -2 when the values do, -3 when quantities and values
  // do.
  virtual int CheckDetailSigns(TReportingDocument& Document, const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
                               const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>&
                                   ExtrastatDetail) = 0;
  // Converts value set SetIndex (from 0) of XMLDoc into ToCurrency at the rate of ExchangeDate,
  // keeping the unconverted set as a last one when KeepOriginal; False when the set already
  // is in that currency, when no rate is found, or on failure.
  virtual bool ConvertValuesToCurrency(TReportingDocument& Document, TDomDocument& XMLDoc, int SetIndex,
                                       TCurrency ToCurrency, TDateTime ExchangeDate,
                                       TEngineWarehouseDataModule* DataModule, TLog* Log, bool KeepOriginal,
                                       const QString& NameSpace) = 0;
  // Moves value set SetIndex of XMLDoc to the front (or to the end); False when that fails.
  virtual bool MoveValueSet(TReportingDocument& Document, TDomDocument& XMLDoc, int SetIndex, bool ToEnd,
                            TLog* Log) = 0;

  // The reporter of a document that names none: when ReporterID is missing or empty, the
  // supplier (document types 0 and 2) or the customer (1 and 3) becomes ReporterData and
  // ReporterID in XMLDoc; true when it added them.
  virtual bool AddMissingReporterData(TReportingDocument& Document, TDomDocument& XMLDoc) = 0;
  // With division auto-creation on, creates the division company of an unknown reporter code
  // that holds the division separator; true when it created one.
  virtual bool AutoCreateDivision(TReportingDocument& Document, const QString& ReporterCode,
                                  TEngineWarehouseDataModule* DataModule, TDateTime Date, TLog* Log) = 0;
  // Stores the document's reporter data as a company of the warehouse.
  virtual void StoreReporterCompany(TReportingDocument& Document, const std::shared_ptr<IXMLNode>& ReporterData,
                                    TEngineWarehouseDataModule* DataModule, TDateTime Date, TLog* Log) = 0;
  // False for an empty number or equal codes; else whether the supplier's invoice number is
  // already stored in the calendar year of the invoice date.
  virtual bool IsDoubleSupplierInvoiceNumber(TReportingDocument& Document, const QString& ReporterCode,
                                             const QString& SupplierCode, const QString& SupplierInvoiceNumber,
                                             TDateTime InvoiceDate, TEngineWarehouseDataModule* DataModule) = 0;
};

// Installs the auto-fill (null removes it). The object is not owned.
void SetReportingDocumentAutoFill(IReportingDocumentAutoFill* AutoFill);
// The installed auto-fill; raises Exception "Auto-fill is not available" when none is.
IReportingDocumentAutoFill& ReportingDocumentAutoFill();
