#pragma once
// Storing a reporting document: after the checks that refuse a document without UUID, with an
// invoice number too long or of an unknown reporter, the parties are stored as companies, and in
// one database transaction the periods are checked (a period already filed refuses the
// document) and all rows of the document are written, or none. A document claimed from the
// database inbox leaves the inbox in that same transaction. A refusal or failure is recorded in
// the error log and raised as EDocumentNotStored: a refusal that the warehouse's contents decide
// (a double found only now, a closed period) in the transaction that decided it, under its locks
// (outcome_transaction.h), the others after it. A store that another program's lock or a want of
// memory ends (UndoesTheDecision) is undone and records nothing: the failure passes on as it came,
// and the document comes again. A document that the warehouse could not store for another cause
// outside the document (a full disk, an I/O error, a file it may not write: TFailureKind::Resource)
// gets an error-log row of its own kind, which does not make the same document a double when it
// comes again: the same UUID, or for a document that came without one, the same delivered text,
// whose UUID (TReportingDocument::DeliveredTextUUID) the row and its XML keep; where that row
// cannot be written for a cause outside it, the failure passes on and nothing is written.

#include "foundation/date_time.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "warehouse/store/database_inbox.h"

#include <QString>

#include <memory>

class TOutcomeTransaction;
class TEngineWarehouseDataModule;
class TWarehouseLocks;
class TReportingDocument;
class TStoredDocumentRows;

// The short message (column SubType) of the error-log row of a document that the warehouse could
// not store for a cause outside the document; the row's message is the database's.
inline constexpr char kNotStoredByTheWarehouse[] = "The warehouse could not store the document";

class TDocumentStore {
 public:
  explicit TDocumentStore(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Stores the document; true when it was committed. A null document gives false and does
  // nothing. Every refusal and failure raises EDocumentNotStored ("Document Not Stored: " and
  // the reason: the database's own where the cause lies outside the document) after its error-log
  // row is written, but for a failure that undoes the store (another program's lock, too little
  // memory), which passes on as it came; with UpdateDBStructure the schema check runs
  // first and its failure passes on unchanged. AllowDoubleInvoiceNumber and CompanyID are not
  // consulted. What the validation found in the warehouse (TReportingDocument::WarehouseFindings:
  // the invoice's copies, the documents of its supplier invoice number) is asked again in the
  // transaction that writes the rows, unless nothing was committed to the warehouse file since;
  // where another copy of the program has stored the invoice since, the document takes the
  // outcome that the settings give a double: refused (EDocumentNotStored, with the validation's
  // finding recorded as the validation records it, in a transaction that asks it once more),
  // stored with a warning, stored in place of the older copies, or left (false: neither stored
  // nor failed); where it has stored the supplier's invoice number, the document is refused as
  // the validation refuses it, the same way.
  bool StoreReportingDocument(TReportingDocument* Document, bool AllowDoubleInvoiceNumber, int CompanyID,
                              TDateTime ProcessingDate, bool UpdateDBStructure);
  // Stores a document that was claimed from the database inbox, as StoreReportingDocument does,
  // and removes its queue row in the transaction that writes its rows: a copy that ends at any
  // moment leaves the document either stored and out of the queue, or not stored and its row
  // still claimed. A row that is no longer claimed under that owner refuses the document, and
  // nothing of it is kept. The row of a refused document leaves the queue in the transaction that
  // writes the rows of its refusal; that of a document left unstored (false), or not stored for a
  // cause outside it (Exception::ResourceFailure), stays claimed for the caller to end.
  bool StoreInboxDocument(TReportingDocument* Document, const TDBInboxClaim& Claim, TDateTime ProcessingDate);

  // The code trimmed and upper-cased, with GR, GREZ and GRAT written EL.
  static QString NormalizeCountryCode(const QString& Code);
  // The text of the first child element of that name; empty when there is none.
  static QString GetChildNodeText(const std::shared_ptr<IXMLNode>& Node, const QString& Name);

 private:
  bool Store(TReportingDocument* Document, TDateTime ProcessingDate, bool UpdateDBStructure, const TDBInboxClaim* Claim);
  void StoreParties(TStoredDocumentRows& Rows);
  // Why the document may not be stored into a closed period (the first of its lists whose period
  // a filed return covers); empty where none is closed.
  QString ClosedPeriodRefusal(TStoredDocumentRows& Rows);
  // The locks of what the document's transaction decides on besides its findings' identities: the
  // periods that the document writes into and that the copies it replaces leave. None on the
  // embedded warehouse.
  TWarehouseLocks LocksOf(const TStoredDocumentRows& Rows);
  // False where the document is left unstored by the outcome of a double invoice number found
  // only now (neither stored nor failed).
  bool WriteDocumentRows(TStoredDocumentRows& Rows, TDateTime ProcessingDate, const TDBInboxClaim* Claim);
  void WriteCheckedDocumentRows(TStoredDocumentRows& Rows, TDateTime ProcessingDate, const TDBInboxClaim* Claim,
                                TOutcomeTransaction& Transaction);
  void WriteDocumentsRow(TStoredDocumentRows& Rows, TDateTime ProcessingDate);
  // Writes the error-log row of the failure; OutsideTheDocument gives it the short message
  // kNotStoredByTheWarehouse and a document that came without a UUID its delivered text's UUID.
  // The row of a refusal (not OutsideTheDocument) takes the claimed inbox row out with it where
  // Claim names one, or is not kept where that row is no longer the claim's.
  void RecordFailure(TStoredDocumentRows& Rows, const QString& Message, bool OutsideTheDocument, QString& ShortMessage,
                     const TDBInboxClaim* Claim);

  TEngineWarehouseDataModule& Module;
};
