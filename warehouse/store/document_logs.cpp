/*
 * Builds and runs the SQL for three warehouse tables, Changes Log, DeleteLog and TransactionLog,
 * through the data module held by reference. Writers clip most free text to a fixed length, let
 * TInsertQuery format it for the current database type and execute the statement at once. Failure
 * is treated differently per log: a change row turns most failures into false, while delete and
 * transaction rows let them reach the caller. Delete rows are read back by column position, so the
 * reader must stay in step with the table's column order. The two report methods run nothing
 * themselves and only hand back a prepared query.
 */
#include "warehouse/store/document_logs.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

#include <cmath>

// The row is stamped with the current time, not with the transaction date, and GetChangeLogList
// selects its period by that stamp. The transaction date is a column of its own.
bool TDocumentLogs::StoreChangement(const QString& DocumentName, const QString& InvoiceNumber, const QString& Tag,
                                    const QString& OldValue, const QString& NewValue, bool UserChange,
                                    const QString& UserName, const QString& aReporterID,
                                    TDateTime aTransactionDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  TInsertQuery insert(QStringLiteral("Changes Log"), db);
  // Clipping keeps the end that tells rows apart: the tail of document and tag names, the head of
  // numbers and values. A tag of 120 characters loses its first 20, an old value of 300 its last
  // 50.
  insert.AddUnicodeStringField(QStringLiteral("Document Name"), RightText(DocumentName, Module.GetMaxDocumentNameLength()));
  insert.AddDateTimeField(QStringLiteral("Date"), Now());
  insert.AddUnicodeStringField(QStringLiteral("Invoice Number"), LeftText(InvoiceNumber, 254));
  insert.AddUnicodeStringField(QStringLiteral("Tag Name"), RightText(Tag, 100));
  insert.AddUnicodeStringField(QStringLiteral("Old Value"), LeftText(OldValue, 250));
  insert.AddUnicodeStringField(QStringLiteral("New Value"), LeftText(NewValue, 250));
  // GetChangeLogList selects rows where this is not 0, so a change stored with UserChange false
  // stays in the table but does not show in that report.
  insert.AddIntegerField(QStringLiteral("User Change"), UserChange ? 1 : 0);
  insert.AddStringField(QStringLiteral("ReporterName"), LeftText(UserName, 50));
  insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
  insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
  insert.AddUnicodeStringField(QStringLiteral("Owner"), RowOwner());
  insert.AddUnicodeStringField(QStringLiteral("ReporterID"), LeftText(aReporterID, 250));
  // A date the dialect cannot write is left out.
  if (std::isfinite(aTransactionDate)) insert.AddDateField(QStringLiteral("TransactionDate"), aTransactionDate);
  // Only producing the text and running it are guarded; an exception raised while the fields are
  // added above goes straight to the caller.
  try {
    Module.ExecuteQuery(insert.GetQueryText());
    return true;
  } catch (const Exception& e) {
    // The warehouse could not write it (another copy's lock, no room, a full disk): the work that
    // writes it is undone rather than kept without it.
    PassOnResourceFailure(e);
    return false;
  }
}

// Each change is a statement of its own and nothing here undoes earlier ones. With three changes
// where the second fails, the first has been executed, the third is not tried and the result is
// false.
bool TDocumentLogs::InsertErrorChangeLog(const TErrorLogObject& aError, const QString& reporterName) {
  bool result = true;
  // The tag list sets the number of rows. The other two lists are read at the same index through
  // value(), so they must run parallel to it.
  const int n = static_cast<int>(aError.ChangedTags().size());
  for (int i = 0; i < n; ++i) {
    const QString tag = aError.ChangedTags().value(i);
    const QString original = aError.OriginalValues().value(i);
    const QString value = aError.NewValues().value(i);
    result = StoreChangement(aError.DocumentName, aError.InvoiceNumber, tag, original, value, true, reporterName,
                             aError.ReporterID, aError.TransactionDate);
    if (!result) break;
  }
  return result;
}

// The item's ID is not written, so it may be left at -1. Producing the statement lies inside the
// try as well, so a failure there is logged with the invoice number just like a failed insert.
void TDocumentLogs::AddDeleteLogItem(const TDeleteLog& aDeleteLog) {
  try {
    const TDatabaseType db = Module.GetDatabaseType();
    // These thresholds have twins in AddDataSetFieldsToTDeleteLogObject, positions 9 to 14, and a
    // change to one side needs the other. At version 405, for example, DocumentName (404) is
    // written, but TransactionDate (406) and UUID (430) are not.
    const int version = StartDatabaseVersion;
    TInsertQuery insert(QStringLiteral("DeleteLog"), db);
    insert.AddDateTimeField(QStringLiteral("DeletionDate"), aDeleteLog.DeletionDate);
    insert.AddUnicodeStringField(QStringLiteral("InvoiceNr"), LeftText(aDeleteLog.InvoiceNr, 250));
    insert.AddDateField(QStringLiteral("InvoiceDate"), aDeleteLog.InvoiceDate);
    insert.AddIntegerField(QStringLiteral("SupplierID"), aDeleteLog.SupplierID);
    insert.AddIntegerField(QStringLiteral("CustomerID"), aDeleteLog.CustomerID);
    insert.AddUnicodeStringField(QStringLiteral("Reason"), LeftText(aDeleteLog.Reason, 250));
    insert.AddUnicodeStringField(QStringLiteral("Initials"), LeftText(aDeleteLog.Initials, 250));
    insert.AddUnicodeStringField(QStringLiteral("ReporterID"), LeftText(aDeleteLog.ReporterID, 250));
    if (version >= 240) insert.AddIntegerField(QStringLiteral("ProcessedP"), static_cast<int>(aDeleteLog.ProcessedProgram));
    if (version >= 241) insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), LeftText(aDeleteLog.ProcessedVersion, 25));
    if (version >= 348) insert.AddUnicodeStringField(QStringLiteral("Owner"), RightText(aDeleteLog.Owner, 255));
    if (version >= 404) insert.AddUnicodeStringField(QStringLiteral("DocumentName"), RightText(aDeleteLog.DocumentName, 255));
    if (version >= 406) insert.AddDateField(QStringLiteral("TransactionDate"), aDeleteLog.TransactionDate);
    if (version >= 430) insert.AddUnicodeStringField(QStringLiteral("UUID"), aDeleteLog.UUID());
    Module.ExecuteQuery(insert.GetQueryText());
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("EXCEPTION: Logging to delete log failed for invoice ") + aDeleteLog.InvoiceNr +
               QStringLiteral(". ") + e.Message());
    throw;
  }
}

// Program, version and owner are not parameters and are not set here, so the row gets whatever a
// new TDeleteLog holds for them. A caller that needs other values fills an item itself and uses
// the other overload.
void TDocumentLogs::AddDeleteLogItem(const QString& InvoiceNumber, TDateTime InvoiceDate, int SupID, int CustID,
                                     const QString& DeleteReason, const QString& Initials, const QString& ReporterID,
                                     const QString& DocumentName, TDateTime TransDate, const QString& aUUID) {
  TDeleteLog item;
  item.ID = -1;
  item.DeletionDate = Now();
  item.InvoiceNr = InvoiceNumber;
  item.InvoiceDate = InvoiceDate;
  item.SupplierID = SupID;
  item.CustomerID = CustID;
  item.Reason = DeleteReason;
  item.Initials = Initials;
  item.ReporterID = ReporterID;
  item.DocumentName = DocumentName;
  item.TransactionDate = TransDate;
  item.SetUUID(aUUID);
  AddDeleteLogItem(item);
}

std::unique_ptr<TDeleteLog> TDocumentLogs::GetDeleteLogItemFromID(int ID) {
  // SELECT * is needed because the row is copied by column position; a list of named columns would
  // shift the fields.
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT * FROM [DeleteLog] WHERE ID = ") +
                                                         TQueryField::FormatQueryIntegerValue(ID, Module.GetDatabaseType()));
  std::unique_ptr<TDeleteLog> result;
  try {
    if (!q->IsEmpty()) {
      result = std::make_unique<TDeleteLog>();
      AddDataSetFieldsToTDeleteLogObject(*q, *result);
    }
  } catch (...) {
    // The query is the module's and not deleted here, so it has to be closed on the failing path
    // too before the exception goes on.
    q->Close();
    throw;
  }
  q->Close();
  return result;
}

// The first nine columns must exist and be readable; an exception from one of them leaves the
// method with the object partly filled.
void TDocumentLogs::AddDataSetFieldsToTDeleteLogObject(TADOQuery& dataSetToUse, TDeleteLog& DeleteLo) {
  DeleteLo.ID = dataSetToUse.Fields(0).AsInteger();
  DeleteLo.DeletionDate = dataSetToUse.Fields(1).AsDateTime();
  DeleteLo.InvoiceNr = dataSetToUse.Fields(2).AsString();
  DeleteLo.InvoiceDate = dataSetToUse.Fields(3).AsDateTime();
  DeleteLo.SupplierID = dataSetToUse.Fields(4).AsInteger();
  DeleteLo.CustomerID = dataSetToUse.Fields(5).AsInteger();
  DeleteLo.Reason = dataSetToUse.Fields(6).AsString();
  DeleteLo.Initials = dataSetToUse.Fields(7).AsString();
  DeleteLo.ReporterID = dataSetToUse.Fields(8).AsString();
  const int version = StartDatabaseVersion;
  // A later column that cannot be read keeps its default.
  auto optional = [&](int position, int fromVersion, auto assign) {
    // Both tests are needed, since the version number alone does not prove that the opened row has
    // the column. With 12 fields (positions 0 to 11) at version 404, position 12 is skipped and
    // DocumentName keeps its default.
    if (version < fromVersion || position >= dataSetToUse.FieldCount()) return;
    try {
      assign(dataSetToUse.Fields(position));
    } catch (const Exception&) {
    }
  };
  optional(9, 240, [&](const TADOField& f) { DeleteLo.ProcessedProgram = static_cast<TProgramType>(f.AsInteger()); });
  optional(10, 241, [&](const TADOField& f) { DeleteLo.ProcessedVersion = f.AsString(); });
  optional(11, 348, [&](const TADOField& f) { DeleteLo.Owner = f.AsString(); });
  optional(12, 404, [&](const TADOField& f) { DeleteLo.DocumentName = f.AsString(); });
  optional(13, 406, [&](const TADOField& f) { DeleteLo.TransactionDate = f.AsDateTime(); });
  optional(14, 430, [&](const TADOField& f) { DeleteLo.SetUUID(f.AsString()); });
}

namespace {

// The query is closed before its text is replaced, and returned in that state, so no rows are
// fetched until the caller opens it.
TWarehouseQuery* UnopenedQuery(TEngineWarehouseDataModule& Module, const QString& Statement) {
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(TQuery::FormatQuery(Statement, Module.GetDatabaseType()));
  return q;
}

}  // namespace

// The period applies to the invoice date, not the deletion date: an invoice dated 15 January and
// deleted in March belongs to the January report. The left join keeps rows whose reporter code
// matches no company.
TWarehouseQuery* TDocumentLogs::GetDeleteLogList(TDateTime StartDate, TDateTime EndDate, int UserID,
                                                 bool IncludeAllDivisions) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString statement =
      QStringLiteral("SELECT [DeletionDate] AS [Date Of Deletion], [InvoiceNr] AS [Document Number], [InvoiceDate] AS "
                     "[Invoice Date], Reason AS [Reason Of Deletion], Initials AS [Deleted By], [TransactionDate] AS "
                     "[Transaction Date], [DocumentName] AS [Parent Filename] FROM [DeleteLog] LEFT JOIN Companies ON "
                     "[DeleteLog].ReporterID = Companies.Code WHERE ( ((([DeleteLog].[InvoiceDate])>=") +
      TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") AND ") +
      QStringLiteral(" (([DeleteLog].[InvoiceDate])<=") + TQueryField::FormatQueryDateValue(EndDate, db) +
      QStringLiteral(")) ");
  if (UserID != -1) {
    if (IncludeAllDivisions) {
      statement += QStringLiteral(" AND (([DeleteLog].[ReporterID]) IN (") +
                   TCompanyCombinationStore(Module).GetExtraUserCodesSQL(UserID) + QStringLiteral("))");
    } else {
      statement += QStringLiteral(" AND ([DeleteLog].[ReporterID] = ") +
                   TQueryField::FormatQueryUnicodeStringValue(TCompanyRecordStore(Module).GetCompany(UserID)->Code, db) +
                   QStringLiteral(")");
    }
  }
  // This closes the parenthesis opened right after WHERE, so further conditions have to be
  // appended before this point.
  statement += QStringLiteral(") ORDER BY [DeleteLog].[InvoiceDate] ");
  return UnopenedQuery(Module, statement);
}

// Here the period applies to the moment the change was logged, which has a time of day. With 31
// March as the end date, a change made at 14:00 that day is left out.
TWarehouseQuery* TDocumentLogs::GetChangeLogList(TDateTime StartDate, TDateTime EndDate, int UserID,
                                                 bool IncludeAllDivisions) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString codes;
  if (UserID != -1) {
    codes = IncludeAllDivisions ? TCompanyCombinationStore(Module).GetExtraUserCodesSQL(UserID)
                                : TQueryField::FormatQueryStringValue(TCompanyRecordStore(Module).GetCompany(UserID)->Code, db);
  }
  QString statement =
      QStringLiteral("SELECT [Changes Log].[Tag Name], [Changes Log].[Old Value], [Changes Log].[New Value], [Changes "
                     "Log].Date, [Changes Log].[Document Name], [Changes Log].ReporterName AS [Reporter Name], [Changes "
                     "Log].Owner AS [Machine Name]") +
      QStringLiteral(" ") + QStringLiteral("FROM [Changes Log]") + QStringLiteral(" ") +
      QStringLiteral("WHERE [Changes Log].Date >= ") + TQueryField::FormatQueryDateValue(StartDate, db) +
      QStringLiteral(" AND [Changes Log].Date <= ") + TQueryField::FormatQueryDateValue(EndDate, db);
  // One code and a list of codes share the same IN form; codes stays empty for -1, and the report
  // then covers every reporter.
  if (!codes.isEmpty()) statement += QStringLiteral(" AND [Changes Log].ReporterID IN (") + codes + QStringLiteral(")");
  statement += QStringLiteral(" AND [Changes Log].[User Change] <> 0") + QStringLiteral(" ") +
               QStringLiteral("ORDER BY [Changes Log].Date") + QStringLiteral(";");
  return UnopenedQuery(Module, statement);
}

void TDocumentLogs::SaveTransactionLogItem(TDateTime LogDateTime, const QString& LogMessage) {
  SaveTransactionLogItem(LogDateTime, LogMessage, QString());
}

void TDocumentLogs::SaveTransactionLogItem(TDateTime LogDateTime, const QString& LogMessage,
                                           const QString& InvoiceNumber) {
  TInsertQuery insert(QStringLiteral("TransactionLog"), Module.GetDatabaseType());
  // The time is stored as a plain number of days rather than a date value, with the time of day in
  // the fraction: .5 is noon.
  insert.AddDoubleField(QStringLiteral("LogDate"), LogDateTime, 10);
  insert.AddUnicodeStringField(QStringLiteral("Message"), LogMessage);
  // Without an invoice number the column is left out of the insert instead of being written as
  // empty text; the two-argument overload relies on this.
  if (!InvoiceNumber.isEmpty()) insert.AddUnicodeStringField(QStringLiteral("InvoiceNumber"), InvoiceNumber);
  ExecutePooled(Module, insert.GetQueryText());
}
