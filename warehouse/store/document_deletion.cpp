#include "warehouse/store/document_deletion.h"

#include "foundation/date_time.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/period_locks.h"
#include "warehouse/store/store_support.h"

#include <QRegularExpression>

namespace {

QString Int(int Value) { return QString::number(Value); }

const char* const kDocumentTables[] = {
    "Archive", "Attachments", "BaseReturnCache", "BaseReturnCacheFields", "BookingInformation", "Changes Log",
    "CountriesOnHold", "Customer Listing", "DeleteLog", "Documents", "DocumentsOnHold", "EngineTransactionLog",
    "Error Log", "ExtraReport", "Extrastat", "Extrastat Lines", "Inbox", "Intrastat", "Intrastat Lines",
    "IntrastatToVATReference", "Invoice Filenames Register", "Invoice Lines", "Invoice Properties", "Ledgers",
    "ParentFiles", "Quarterly Sales Listing", "RefundListing", "Reconciliation", "ReverseChargeListing", "SAPFeedback",
    "TransactionLog", "VAT Returns", "ClearingDocuments",
    // The MOSS rows of the documents go with them.
    "MossReturn"};
const char* const kHistoryTables[] = {"ExtrastatHistory",      "ExtrastatHistoryLines",     "ICListingHistory",
                                      "ICListingHistoryLines", "IntrastatHistory",          "IntrastatHistoryLines",
                                      "LocalListingHistory",   "LocalListingHistoryLines",  "RefundListingHistory",
                                      "RefundListingHistoryLines", "VATReturnHistory"};
const char* const kCompanyTables[] = {
    "Companies",         "CompanyCombinations",   "ExchangeRates",      "ReportingCombinations",
    "ReportingCombinationsHistory", "ReportingSettings", "ReportingSettingsHistory", "UserAuthorization",
    "UserAuthorizedCompanies", "VAT Numbers", "VATNumberDueDates", "VATNumbersRefundProperties"};

// The rows of a stored document outside Documents: table, the column that names the document
// (or its invoice header), whether that column holds the invoice header's ID, and the schema
// version from which the table keeps such rows. Child rows of lines and returns come first.
struct TDocumentRows {
  const char* Table;
  const char* Column;
  bool ByInvoiceHeader;
  int FromVersion;
};
const TDocumentRows kDocumentRows[] = {
    {"BookingInformation", "InvPropID", true, 393},
    {"Invoice Lines", "Invoice properties ID", true, 0},
    {"Invoice Properties", "Document ID", false, 0},
    {"Intrastat", "Document ID", false, 0},
    {"Extrastat", "Document ID", false, 0},
    {"Ledgers", "Document ID", false, 0},
    {"Customer Listing", "Document ID", false, 0},
    {"VAT Returns", "Document ID", false, 0},
    {"RefundListing", "DocumentID", false, 0},
    {"Quarterly Sales Listing", "Document ID", false, 0},
    {"ExtraReport", "DocumentID", false, 0},
    {"ReverseChargeListing", "DocumentID", false, 149},
    {"MossReturn", "DocumentID", false, 419},
    {"Reconciliation", "DocumentID", false, 0},
};

bool KeepsRows(const TDocumentRows& Rows) { return StartDatabaseVersion < 0 || StartDatabaseVersion >= Rows.FromVersion; }

}  // namespace

bool TDocumentDeletion::DeleteDocument(int DocID, const QString& DeleteReason, const QString& Initials,
                                       QString& statusMessage, const QString& InvoiceNrToDelete) {
  return DeleteDocumentWithOutcome(DocID, DeleteReason, Initials, statusMessage, InvoiceNrToDelete) ==
         TOutcome::Removed;
}

TDocumentDeletion::TOutcome TDocumentDeletion::DeleteDocumentWithOutcome(int DocID, const QString& DeleteReason,
                                                                        const QString& Initials,
                                                                        QString& statusMessage,
                                                                        const QString& InvoiceNrToDelete) {
  statusMessage.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool connected = connection.Connected();
  if (!connected) connection.Open();
  int documentID = DocID;
  TOutcome outcome = TOutcome::NotRemoved;
  try {
    // The document leaves its period in one step with the look at it: a copy of the program that
    // closes the period at the same moment does so before or after, never in between.
    TWarehouseLocks locks;
    if (!connection.InTransaction()) AddStoredDocumentPeriod(locks, Module, DocID);
    TWarehouseTransaction transaction(Module, locks);
    QString country;
    const bool closed = TCollectionDocuments(Module).IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, DocID, country);
    if (closed) statusMessage = QStringLiteral("Unable to delete this document. Period already closed for ") + country + u'.';
    QString invoiceNumber = InvoiceNrToDelete;
    TDateTime invoiceDate = 0, transactionDate = 0;
    int supplier = -1, customer = -1;
    QString uuid = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    QString reporter;
    bool found = false;
    // A document of a closed period stays.
    if (!closed) {
      TPooledQuery select(Module);
      TWarehouseQuery& q = select.Open(
          QStringLiteral("SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice "
                         "Properties].[Supplier ID], [Invoice Properties].[Customer ID], Companies.Code AS CompCode, "
                         "Documents.[Transaction Date], Documents.UUID FROM (Documents INNER JOIN [Invoice Properties] ON "
                         "Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN Companies ON Documents.[User ID] = "
                         "Companies.ID WHERE (((Documents.ID)=") +
          Int(DocID) + QStringLiteral("))"));
      if (!q.IsEmpty()) {
        invoiceNumber = q.Fields(0).AsString();
        statusMessage = QStringLiteral("Invoice ") + invoiceNumber + QStringLiteral(" found for document id: ") + Int(DocID);
        invoiceDate = q.Fields(1).AsDateTime();
        supplier = q.Fields(2).AsInteger();
        customer = q.Fields(3).AsInteger();
        reporter = q.Fields(4).AsString();
        transactionDate = q.Fields(5).AsDateTime();
        uuid = q.Fields(6).AsString();
        found = true;
      } else {
        statusMessage = QStringLiteral("No invoice data found for document id: ") + Int(DocID) +
                        QStringLiteral(" with invoice nr: ") + InvoiceNrToDelete;
        TWarehouseQuery& e = select.Open(
            QStringLiteral("SELECT [Transaction Date], [Reporter ID], UUID FROM [Error Log] WHERE [Invoice Number] = ") +
            TQueryField::FormatQueryUnicodeStringValue(InvoiceNrToDelete, db));
        if (!e.IsEmpty() && !InvoiceNrToDelete.isEmpty()) {
          documentID = -1;
          transactionDate = invoiceDate = e.Fields(0).AsDateTime();
          reporter = e.Fields(1).AsString();
          uuid = e.Fields(2).AsString();
          statusMessage = QStringLiteral("Invoice ") + invoiceNumber + QStringLiteral(" found in error log.");
          found = true;
        }
      }
      select.Query().Close();
      if (found) {
        const QString parentFile =
            documentID == -1 ? QString() : TCollectionDocuments(Module).GetParentFileNameFromDocumentID(documentID);
        TWarehouseQuery& rows = *Module.FindAvailableGenericQuery();
        if (DeleteDocumentDetails(documentID, rows, Module.GenericEngineWarehouseUpdate(), invoiceNumber, reporter)) {
          TDocumentLogs(Module).AddDeleteLogItem(
              QString(invoiceNumber).remove(QStringLiteral("<ManualCorrection>"), Qt::CaseInsensitive), invoiceDate,
              supplier, customer, DeleteReason, Initials, reporter, parentFile, transactionDate, uuid);
          statusMessage = QStringLiteral("Invoice ") + invoiceNumber + QStringLiteral(" found and removed (DocID: ") +
                          Int(documentID) + QStringLiteral(").");
          outcome = TOutcome::Removed;
        }
      }
    }
    if (outcome == TOutcome::Removed) transaction.Commit();
  } catch (const Exception& e) {
    statusMessage = QStringLiteral("Error removing document id: ") + Int(documentID) + QStringLiteral("\r\nException: ") +
                    e.Message();
    outcome = TOutcome::Failed;
  }
  if (!connected) connection.Close();
  return outcome;
}

bool TDocumentDeletion::DeleteDocumentDetails(int DocumentID, TWarehouseQuery& DataSetSelect, TWarehouseQuery& DataSet,
                                              const QString& InvoiceNr, const QString& ReporterCode) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString id = Int(DocumentID);
  bool result = false;
  auto run = [&](TWarehouseQuery& query, const QString& statement) {
    query.Close();
    query.SetSQL(TQuery::FormatQuery(statement, db));
    Module.ReattachQueryConnection(&query);
    try {
      const int rows = query.ExecSQL();
      query.Close();
      return rows;
    } catch (...) {
      query.Close();
      throw;
    }
  };
  // Deletes the rows of a table whose key lies in the IDs the selection gives.
  auto deleteEach = [&](const QString& selection, const QString& deletion) {
    DataSetSelect.Close();
    DataSetSelect.SetSQL(TQuery::FormatQuery(selection, db));
    Module.ReattachQueryConnection(&DataSetSelect);
    std::vector<int> ids;
    try {
      DataSetSelect.Open();
      for (DataSetSelect.First(); !DataSetSelect.Eof(); DataSetSelect.Next()) ids.push_back(DataSetSelect.Fields(0).AsInteger());
      DataSetSelect.Close();
    } catch (...) {
      DataSetSelect.Close();
      throw;
    }
    for (const int each : ids)
      if (each != -1) run(DataSet, deletion.arg(each));
  };
  if (DocumentID != -1) {
    deleteEach(QStringLiteral("SELECT Intrastat.ID FROM Intrastat WHERE (((Intrastat.[Document ID])=") + id +
                   QStringLiteral("))"),
               QStringLiteral("DELETE FROM [Intrastat Lines] WHERE ((([Intrastat Lines].[Intrastat ID])=%1))"));
    deleteEach(QStringLiteral("SELECT [Invoice Lines].ID FROM ([Invoice Properties] INNER JOIN [Invoice Lines] ON "
                              "[Invoice Properties].ID = [Invoice Lines].[Invoice properties ID]) INNER JOIN [Intrastat "
                              "Lines] ON [Invoice Lines].ID = [Intrastat Lines].[Invoice Line ID] WHERE ((([Invoice "
                              "Properties].[Document ID])=") +
                   id + QStringLiteral("))"),
               QStringLiteral("DELETE FROM [Intrastat Lines] WHERE ((([Intrastat Lines].[Invoice Line ID])=%1))"));
    deleteEach(QStringLiteral("SELECT Extrastat.ID FROM Extrastat WHERE (((Extrastat.[Document ID])=") + id +
                   QStringLiteral("))"),
               QStringLiteral("DELETE FROM [Extrastat Lines] WHERE ((([Extrastat Lines].[Extrastat ID])=%1))"));
    TWarehouseQuery& fixed = Module.GenericEngineWarehouseUpdate();
    const QString headers = QStringLiteral("(SELECT ID FROM [Invoice Properties] WHERE [Document ID] = ") + id + u')';
    for (const TDocumentRows& rows : kDocumentRows) {
      if (!KeepsRows(rows)) continue;
      const QString table = QString::fromLatin1(rows.Table);
      run(fixed, QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE ([") + QString::fromLatin1(rows.Column) +
                     (rows.ByInvoiceHeader ? QStringLiteral("] IN ") + headers : QStringLiteral("] = ") + id) +
                     QStringLiteral(")"));
    }
    run(fixed, QStringLiteral("DELETE FROM Documents WHERE ((Documents.ID)=") + id + QStringLiteral(");"));
    result = true;
  }
  if (!InvoiceNr.isEmpty()) {
    // Only the error rows of this reporter: another company may use the same invoice number.
    const QString reporter =
        ReporterCode.isEmpty()
            ? QStringLiteral("(([Reporter ID] IS NULL) OR ([Reporter ID] = ''))")
            : QStringLiteral("([Reporter ID] = ") + TQueryField::FormatQueryUnicodeStringValue(ReporterCode, db) + u')';
    if (run(Module.GenericEngineWarehouseUpdate(),
            QStringLiteral("DELETE FROM [Error Log] WHERE ([Invoice Number] = ") +
                TQueryField::FormatQueryUnicodeStringValue(InvoiceNr, db) + QStringLiteral(") AND ") + reporter) > 0)
      result = true;
  }
  return result;
}

bool TDocumentDeletion::DeleteDocumentPartOfLedger(int DocID) {
  try {
    TWarehouseQuery& q = *Module.GetGenericQueryByIndex(1);
    q.Close();
    q.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT Ledgers.ID FROM Ledgers WHERE (((Ledgers.[Document ID]) = ") +
                                     Int(DocID) + QStringLiteral("))"),
                                 Module.GetDatabaseType()));
    Module.ReattachQueryConnection(&q);
    q.Open();
    const bool any = !q.IsEmpty();
    q.Close();
    return any;
  } catch (const Exception&) {
    Module.GetGenericQueryByIndex(1)->Close();
    return false;
  }
}

void TDocumentDeletion::ClearAllData(TEmptyDatabaseRemovalTypes RemovalType, TEmptyDatabaseTypes EmptyType,
                                     bool clearCompanyData) {
  const TDatabaseType db = Module.GetDatabaseType();
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool connected = connection.Connected();
  if (!connected) connection.Open();
  const QString head =
      db != dt_Access && RemovalType == edbrtTruncate ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ");
  auto empty = [&](const char* name) {
    const QString table = QString::fromLatin1(name);
    if (table == QLatin1String("CompanyCombinations")) {
      TCompanyCombinationStore(Module).DeleteCompanyCombinations();
      return;
    }
    if (!TableExists(Module, table)) return;
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(head + u'[' + table + u']', db));
  };
  try {
    TWarehouseTransaction transaction(Module);
    if (EmptyType == edbtAll)
      for (const char* table : kDocumentTables) empty(table);
    if (EmptyType == edbtAll || EmptyType == edbtHistory)
      for (const char* table : kHistoryTables) empty(table);
    if (clearCompanyData) {
      NoteReportingCombinationsChanged();
      for (const char* table : kCompanyTables) empty(table);
    } else if (EmptyType == edbtAll) {
      TCompanyRecordStore(Module).DeleteNonReporterCompanies();
    }
    transaction.Commit();
  } catch (const Exception& e) {
    if (!connected) connection.Close();
    TCompanyRecordStore(Module).ForgetCachedCompanies();
    throw Exception(QStringLiteral("The warehouse could not be emptied, nothing was removed: ") + e.Message());
  }
  TCompanyRecordStore(Module).ForgetCachedCompanies();
  if (!connected) connection.Close();
}

void TDocumentDeletion::ClearAllDataForSelectedCompany(int CompanyID) {
  const TDatabaseType db = Module.GetDatabaseType();
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool connected = connection.Connected();
  if (!connected) connection.Open();
  const QString company = Int(CompanyID);
  const QString documents = QStringLiteral("(SELECT ID FROM [Documents] WHERE [User ID] = ") + company + u')';
  const QString headers = QStringLiteral("(SELECT ID FROM [Invoice Properties] WHERE [Document ID] IN ") + documents + u')';
  auto run = [&](const QString& statement) { ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(statement, db)); };
  try {
    TWarehouseTransaction transaction(Module);
    // The rows that hang on other rows of the documents go first, the documents last.
    run(QStringLiteral("DELETE FROM [Attachments] WHERE ([UUID] IN (SELECT UUID FROM [Documents] WHERE [User ID] = ") +
        company + QStringLiteral(" AND UUID IS NOT NULL)) OR ([OldRefID] IN ") + documents + u')');
    run(QStringLiteral("DELETE FROM [Intrastat Lines] WHERE ([Intrastat ID] IN (SELECT ID FROM [Intrastat] WHERE "
                       "[Document ID] IN ") +
        documents + QStringLiteral(")) OR ([Invoice Line ID] IN (SELECT ID FROM [Invoice Lines] WHERE [Invoice "
                                   "properties ID] IN ") +
        headers + QStringLiteral("))"));
    run(QStringLiteral("DELETE FROM [Extrastat Lines] WHERE [Extrastat ID] IN (SELECT ID FROM [Extrastat] WHERE "
                       "[Document ID] IN ") +
        documents + u')');
    for (const TDocumentRows& rows : kDocumentRows) {
      if (!KeepsRows(rows)) continue;
      run(QStringLiteral("DELETE FROM [") + QString::fromLatin1(rows.Table) + QStringLiteral("] WHERE [") +
          QString::fromLatin1(rows.Column) + QStringLiteral("] IN ") + (rows.ByInvoiceHeader ? headers : documents));
    }
    run(QStringLiteral("DELETE FROM [Documents] WHERE [User ID] = ") + company);
    // The error log keeps the company's code.
    run(QStringLiteral("DELETE FROM [Error Log] WHERE [Reporter ID] IN (SELECT Code FROM [Companies] WHERE ID = ") +
        company + u')');
    transaction.Commit();
  } catch (const Exception& e) {
    if (!connected) connection.Close();
    throw Exception(QStringLiteral("The data of the company could not be removed, nothing was removed: ") + e.Message());
  }
  if (!connected) connection.Close();
}

bool TDocumentDeletion::ClearBaseReturnCache() {
  TPooledQuery run(Module);
  run.Execute(QStringLiteral("DELETE FROM BaseReturnCacheFields"));
  run.Execute(QStringLiteral("DELETE FROM BaseReturnCache"));
  return true;
}

void TDocumentDeletion::RemoveReplacedCopies(TReportingDocument& Document) {
  for (const TReplacedCopy& copy : Document.ReplacedCopies) {
    if (copy.Kind == TReplacedCopy::StoredDocument) {
      QString status;
      const TOutcome outcome = DeleteDocumentWithOutcome(copy.ID, copy.Reason, QStringLiteral("Zarn Sentrix/SXCL"),
                                                         status, copy.InvoiceNumber);
      if (outcome == TOutcome::Failed)
        throw Exception(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber + QStringLiteral(" NOT removed.") +
                        status);
      LogMessage(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber +
                 (outcome == TOutcome::Removed ? QStringLiteral(" removed.") : QStringLiteral(" NOT removed.") + status));
      continue;
    }
    TErrorLog errors(Module);
    const std::unique_ptr<TErrorLogObject> entry = errors.GetErrorFromID(copy.ID);
    if (!entry) {
      LogMessage(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber +
                 QStringLiteral(" NOT removed: the error log no longer holds it."));
      continue;
    }
    if (!errors.DeleteErrorLogEntry(*entry, false))
      throw Exception(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber +
                      QStringLiteral(" NOT removed from the error log."));
    TDeleteLog log = copy.DeleteLog;
    log.DeletionDate = Now();
    TDocumentLogs(Module).AddDeleteLogItem(log);
    LogMessage(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber + QStringLiteral(" removed."));
  }
  Document.ReplacedCopies.clear();
}
