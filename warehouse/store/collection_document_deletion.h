#pragma once
// Deleting a whole collection document with every stored document, error row, inbox row, held
// document, Intrastat reference and SAP feedback row that came from it, each removed document
// and error row leaving a delete-log entry; the general-ledger reconciliation rows that such a
// collection fed (SQL Server; on the embedded warehouse those of a generic-data file) reset or
// deleted after asking; and the table-by-table deletion of the stored documents that a condition
// selects.

#include "foundation/constants.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <functional>

class TEngineWarehouseDataModule;

class TCollectionDocumentDeletion {
 public:
  explicit TCollectionDocumentDeletion(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // '' when the collection and everything that came from it is deleted, else the reason. A
  // silent deletion neither checks filed periods nor writes delete-log entries and skips a
  // collection still being processed. The deletion is one transaction: a failure rolls it all
  // back and is reported by "Function TEngineWarehouseDataModule.DeleteCollectionDocument(<ID>)
  // failed.".
  QString DeleteCollectionDocument(int CollectionDocumentID, bool Silent);
  // Deletes the collection registered last, silently; the message says what was done.
  QString DeleteLastProcessedCollectionDocument();
  // Whether the reconciliation statements of GetDeleteAndUpdateQueryForGenericData are to run;
  // ResultString is the reason when the deletion must not go on.
  bool UseDeleteAndUpdateQueryForGenericDataTables(int CollectionDocumentID, const QString& CollectionDocumentName,
                                                   TDocType DocType, const QString& TableName,
                                                   TGenericDataUse& GenericDataUse, QString& ResultString, bool Silent);
  static QString GetDeleteAndUpdateQueryForGenericData(int CollectionDocumentID, TDocType DocType,
                                                       TGenericDataUse GenericDataUse);
  // 0 the tables do not exist (or no SQL Server), 1 rows with a reconciliation status, 2 none;
  // the balances check gives -1 for a collection that is no generic-data file. The embedded
  // warehouse answers for a generic-data file from its own tables, and 0 for any other type.
  int CheckForGLLinesRecordsWithReconStatus(int ParentDocumentID, TDocType DeletedDocumentType);
  int CheckForGLBalancesRecordsWithReconStatus(int ParentDocumentID, TDocType DeletedDocumentType);
  // Deletes the stored documents that the condition on Documents selects, with all their rows,
  // table by table. A table this warehouse does not have is passed over; any other failure
  // raises, leaving the rollback to the caller's transaction.
  void DeleteDocumentsFromDB(const QString& Condition);
  // One delete-log entry per document that the condition selects, with the reason, the initials
  // and the document name given (or that of its collection).
  void LogDeletedDocuments(const QString& Condition, const QString& Reason, const QString& Initials,
                           const std::function<QString(int DocumentID)>& DocumentName);
  // The initials of deletions made for the current user: the user's name, else the program's
  // display name, else ''.
  static QString DeletionInitials();

 private:
  // Runs the statement unless its table is missing from this warehouse.
  void Run(const QString& Table, const QString& HouseStyleStatement);

  TEngineWarehouseDataModule& Module;
};
