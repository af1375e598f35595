#pragma once
// Storing a reporting document: after the checks that refuse a document without UUID, with an
// invoice number too long, of an unknown reporter or of a period already filed, the parties are
// stored as companies and all rows of the document are written in one database transaction, or
// none. A refusal or failure is recorded in the error log and raised as EDocumentNotStored.

#include "foundation/date_time.h"
#include "reporting_document/binding/reporting_document_binding.h"

#include <QString>

#include <memory>

class TEngineWarehouseDataModule;
class TReportingDocument;
class TStoredDocumentRows;

class TDocumentStore {
 public:
  explicit TDocumentStore(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Stores the document; true when it was committed. A null document gives false and does
  // nothing. Every refusal and failure raises EDocumentNotStored ("Document Not Stored: " and
  // the reason) after its error-log row is written; with UpdateDBStructure the schema check runs
  // first and its failure passes on unchanged. AllowDoubleInvoiceNumber and CompanyID are not
  // consulted.
  bool StoreReportingDocument(TReportingDocument* Document, bool AllowDoubleInvoiceNumber, int CompanyID,
                              TDateTime ProcessingDate, bool UpdateDBStructure);

  // The code trimmed and upper-cased, with GR, GREZ and GRAT written EL.
  static QString NormalizeCountryCode(const QString& Code);
  // The text of the first child element of that name; empty when there is none.
  static QString GetChildNodeText(const std::shared_ptr<IXMLNode>& Node, const QString& Name);

 private:
  void StoreParties(TStoredDocumentRows& Rows);
  void CheckClosedPeriods(TStoredDocumentRows& Rows);
  void WriteDocumentRows(TStoredDocumentRows& Rows, TDateTime ProcessingDate);
  void WriteDocumentsRow(TStoredDocumentRows& Rows, TDateTime ProcessingDate);
  void RecordFailure(TStoredDocumentRows& Rows, const QString& Message, QString& ShortMessage);

  TEngineWarehouseDataModule& Module;
};
