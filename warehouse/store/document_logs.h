#pragma once
// The warehouse's change, delete and transaction logs: every change of a document value with
// its old and new value, one row per removed document with the reason and who removed it, and
// time-stamped progress lines of multi-step operations; with the two report queries over the
// change and delete logs.

#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "foundation/warehouse_rows.h"
#include "platform/ado.h"

#include <QString>

#include <memory>

class TEngineWarehouseDataModule;
class TWarehouseQuery;

class TDocumentLogs {
 public:
  explicit TDocumentLogs(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Writes one change-log row; false when the statement failed (nothing else is reported), but for
  // a failure of resources (Exception::ResourceFailure), which passes on.
  bool StoreChangement(const QString& DocumentName, const QString& InvoiceNumber, const QString& Tag,
                       const QString& OldValue, const QString& NewValue, bool UserChange, const QString& UserName,
                       const QString& aReporterID, TDateTime aTransactionDate);
  // One user change-log row per change recorded in the error record, in order; stops at the
  // first row that fails. True for a record without changes.
  bool InsertErrorChangeLog(const TErrorLogObject& aError, const QString& reporterName);

  // Writes one delete-log row with the columns the schema version has; a failure is logged and
  // raised again.
  void AddDeleteLogItem(const TDeleteLog& aDeleteLog);
  void AddDeleteLogItem(const QString& InvoiceNumber, TDateTime InvoiceDate, int SupID, int CustID,
                        const QString& DeleteReason, const QString& Initials, const QString& ReporterID,
                        const QString& DocumentName, TDateTime TransDate, const QString& aUUID);
  // The delete-log row of that ID (owned by the caller), null when there is none.
  std::unique_ptr<TDeleteLog> GetDeleteLogItemFromID(int ID);
  // Copies the current row of a "SELECT *" on DeleteLog, by column position.
  void AddDataSetFieldsToTDeleteLogObject(TADOQuery& dataSetToUse, TDeleteLog& DeleteLo);

  // The statements of the delete-log and the change-log report over a period, for one company
  // (with its divisions when asked) or for all (-1), set on a free pooled query that is handed
  // to the caller unopened; the caller opens, reads and closes it. The end date stands for the
  // start of that day. The change-log report lists only changes made by users.
  TWarehouseQuery* GetDeleteLogList(TDateTime StartDate, TDateTime EndDate, int UserID, bool IncludeAllDivisions);
  TWarehouseQuery* GetChangeLogList(TDateTime StartDate, TDateTime EndDate, int UserID, bool IncludeAllDivisions);

  // Appends one line to the transaction log.
  void SaveTransactionLogItem(TDateTime LogDateTime, const QString& LogMessage);
  void SaveTransactionLogItem(TDateTime LogDateTime, const QString& LogMessage, const QString& InvoiceNumber);

 private:
  TEngineWarehouseDataModule& Module;
};
