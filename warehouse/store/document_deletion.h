#pragma once
// Removing stored data: one reporting document with every row that belongs to it and its
// delete-log entry (refused while a filed return covers it), the copies that a newly stored
// document replaces, all documents of one company, whole groups of tables when the warehouse is
// emptied, and the cache of base returns.

#include "foundation/reporting_types.h"

#include <QString>

class TEngineWarehouseDataModule;
class TReportingDocument;
class TWarehouseQuery;

class TDocumentDeletion {
 public:
  explicit TDocumentDeletion(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // What became of a deletion: rows removed; nothing removed (refused, or nothing found); or a
  // failure part-way, which leaves rolling back to the owner of the transaction.
  enum class TOutcome { Removed, NotRemoved, Failed };

  // Deletes the document with its rows, or (for a document without invoice data) the error-log
  // rows of the invoice number, and writes the delete-log row; true when rows were removed.
  // Refused with "Unable to delete this document. Period already closed for <code>." while a
  // filed return covers it. Joins a transaction the caller has open and then leaves commit and
  // rollback to the caller; otherwise everything is one transaction of its own.
  // A failure gives false (TOutcome::Failed) with "Error removing document id: <ID>" and the
  // failure's message in statusMessage.
  bool DeleteDocument(int DocID, const QString& DeleteReason, const QString& Initials, QString& statusMessage,
                      const QString& InvoiceNrToDelete);
  TOutcome DeleteDocumentWithOutcome(int DocID, const QString& DeleteReason, const QString& Initials,
                                     QString& statusMessage, const QString& InvoiceNrToDelete);
  // The same deletion for a decision that rests on it (a delete task, the replacement of a stored
  // copy): Removed or NotRemoved (refused, or nothing found, with statusMessage saying why); a
  // failure raises as it came, its kind kept (Exception::Kind), and what the deletion wrote goes with
  // the transaction. RemovedID, when given, is the ID of what it deletes (-1 for the error-log rows
  // of a document without invoice data).
  TOutcome RemoveDocument(int DocID, const QString& DeleteReason, const QString& Initials, QString& statusMessage,
                          const QString& InvoiceNrToDelete, int* RemovedID = nullptr);
  // Deletes the document's rows in every table that keeps rows of a stored document (not its
  // attachments, which its UUID ties to a later delivery of the same document), and the
  // error-log rows of the invoice number of that reporter code. True when the document or at
  // least one error row was deleted.
  bool DeleteDocumentDetails(int DocumentID, TWarehouseQuery& DataSetSelect, TWarehouseQuery& DataSet,
                             const QString& InvoiceNr, const QString& ReporterCode);
  // True when the document has ledger rows (it deletes nothing); false also when the question
  // fails.
  bool DeleteDocumentPartOfLedger(int DocID);
  // Empties the document tables (edbtAll), the history tables (edbtAll, edbtHistory) and, with
  // clearCompanyData, the company tables (else, for edbtAll, the companies that are no
  // reporters), in one transaction. Tables this warehouse does not have are passed over; any
  // other failure rolls everything back and raises.
  void ClearAllData(TEmptyDatabaseRemovalTypes RemovalType, TEmptyDatabaseTypes EmptyType, bool clearCompanyData);
  // Deletes every document of the company with all its rows, its error-log rows and its
  // documents' attachments, in one transaction; a failure rolls everything back and raises.
  void ClearAllDataForSelectedCompany(int CompanyID);
  bool ClearBaseReturnCache();

  // Removes the copies the document replaces (its ReplacedCopies), inside the transaction in
  // which the store has just written the document. A copy that may not or need not be removed
  // is logged and kept; a failure raises as it came (its kind kept), so that the store rolls the
  // whole document back.
  void RemoveReplacedCopies(TReportingDocument& Document);

 private:
  TEngineWarehouseDataModule& Module;
};
