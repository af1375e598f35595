#pragma once
// What the reporting-document object asks of auto-fill: the classification of a document, its
// completion with the reporting lines, the schema check, the signs of credit notes, clearing
// documents, refund lines, and the document's UUID, transaction date and reporter code.
// Auto-fill is built above the store and the validation, which call these operations, so the
// program installs its implementation here at start-up (tests install their own).

#include "foundation/date_time.h"

#include <QString>

#include <memory>

class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;
class IXMLReportingDocument_RefundReturn;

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
  // Text := the document's ReporterID text; unchanged when it has none.
  virtual void GetXMLReporterID(TReportingDocument& Document, QString& Text) = 0;
};

// Installs the auto-fill (null removes it). The object is not owned.
void SetReportingDocumentAutoFill(IReportingDocumentAutoFill* AutoFill);
// The installed auto-fill; raises Exception "Auto-fill is not available" when none is.
IReportingDocumentAutoFill& ReportingDocumentAutoFill();
