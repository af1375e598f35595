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

#include <map>
#include <optional>
#include <vector>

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

// What the column that ties a stored document's row to the document holds: the document's ID, or
// the ID of one of its invoice headers, invoice lines, Intrastat or Extrastat returns.
enum class TLink { Document, InvoiceHeader, InvoiceLine, IntrastatReturn, ExtrastatReturn };

// The rows of a stored document outside Documents: table, the column that ties them to the
// document and what it holds, whether the table numbers its rows by an ID column (Keyed), what
// its IDs are where they are the IDs of a link (the invoice headers are the document's Invoice
// Properties rows), and the schema version from which the table keeps such rows. Rows that hang on
// other rows of the document come first.
struct TDocumentRows {
  const char* Table;
  const char* Column;
  TLink Link;
  bool Keyed;
  std::optional<TLink> KeysAre;
  int FromVersion;
};
const TDocumentRows kDocumentRows[] = {
    {"Intrastat Lines", "Intrastat ID", TLink::IntrastatReturn, true, std::nullopt, 0},
    {"Intrastat Lines", "Invoice Line ID", TLink::InvoiceLine, true, std::nullopt, 0},
    {"Extrastat Lines", "Extrastat ID", TLink::ExtrastatReturn, true, std::nullopt, 0},
    {"BookingInformation", "InvPropID", TLink::InvoiceHeader, true, std::nullopt, 393},
    {"Invoice Lines", "Invoice properties ID", TLink::InvoiceHeader, true, TLink::InvoiceLine, 0},
    {"Invoice Properties", "Document ID", TLink::Document, true, TLink::InvoiceHeader, 0},
    {"Intrastat", "Document ID", TLink::Document, true, TLink::IntrastatReturn, 0},
    {"Extrastat", "Document ID", TLink::Document, true, TLink::ExtrastatReturn, 0},
    {"Ledgers", "Document ID", TLink::Document, true, std::nullopt, 0},
    {"Customer Listing", "Document ID", TLink::Document, false, std::nullopt, 0},
    {"VAT Returns", "Document ID", TLink::Document, true, std::nullopt, 0},
    {"RefundListing", "DocumentID", TLink::Document, true, std::nullopt, 0},
    {"Quarterly Sales Listing", "Document ID", TLink::Document, true, std::nullopt, 0},
    {"ExtraReport", "DocumentID", TLink::Document, true, std::nullopt, 0},
    {"ReverseChargeListing", "DocumentID", TLink::Document, true, std::nullopt, 149},
    {"MossReturn", "DocumentID", TLink::Document, true, std::nullopt, 419},
    {"Reconciliation", "DocumentID", TLink::Document, true, std::nullopt, 0},
};

// At most this many IDs go into one statement's list.
constexpr std::size_t kIDsPerStatement = 500;

// The IDs as a list for IN (...), from First, at most kIDsPerStatement of them.
QString IDList(const std::vector<int>& IDs, std::size_t First) {
  QStringList list;
  for (std::size_t i = First; i < IDs.size() && i < First + kIDsPerStatement; ++i) list << Int(IDs[i]);
  return list.join(QStringLiteral(", "));
}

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
  int documentID = DocID;
  try {
    return RemoveDocument(DocID, DeleteReason, Initials, statusMessage, InvoiceNrToDelete, &documentID);
  } catch (const Exception& e) {
    statusMessage = QStringLiteral("Error removing document id: ") + Int(documentID) + QStringLiteral("\r\nException: ") +
                    e.Message();
    return TOutcome::Failed;
  }
}

TDocumentDeletion::TOutcome TDocumentDeletion::RemoveDocument(int DocID, const QString& DeleteReason,
                                                             const QString& Initials, QString& statusMessage,
                                                             const QString& InvoiceNrToDelete, int* RemovedID) {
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
          if (RemovedID) *RemovedID = -1;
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
  } catch (...) {
    // What the deletion wrote goes with its transaction (its own, or its caller's, which the
    // failure reaches as it came).
    if (!connected) connection.Close();
    throw;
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
  // The first column of a selection's rows.
  auto read = [&](const QString& selection) {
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
    return ids;
  };
  if (DocumentID != -1) {
    // The rows are found by plain reads, which take no locks, and deleted by their IDs: a server
    // then locks the rows it deletes and no others, where a deletion by a column without an index
    // would lock every row of the table it passes, so that copies removing different documents at
    // the same moment would wait for each other or end in a deadlock.
    std::map<TLink, std::vector<int>> links;
    links[TLink::Document] = {DocumentID};
    links[TLink::InvoiceHeader] = read(QStringLiteral("SELECT ID FROM [Invoice Properties] WHERE [Document ID] = ") + id);
    links[TLink::IntrastatReturn] = read(QStringLiteral("SELECT ID FROM Intrastat WHERE [Document ID] = ") + id);
    links[TLink::ExtrastatReturn] = read(QStringLiteral("SELECT ID FROM Extrastat WHERE [Document ID] = ") + id);
    for (std::size_t i = 0; i < links[TLink::InvoiceHeader].size(); i += kIDsPerStatement) {
      const std::vector<int> lines = read(QStringLiteral("SELECT ID FROM [Invoice Lines] WHERE [Invoice properties ID] IN (") +
                                          IDList(links[TLink::InvoiceHeader], i) + u')');
      links[TLink::InvoiceLine].insert(links[TLink::InvoiceLine].end(), lines.begin(), lines.end());
    }
    TWarehouseQuery& fixed = Module.GenericEngineWarehouseUpdate();
    for (const TDocumentRows& rows : kDocumentRows) {
      if (!KeepsRows(rows)) continue;
      const std::vector<int>& owners = links[rows.Link];
      const QString table = u'[' + QString::fromLatin1(rows.Table) + u']';
      const QString column = u'[' + QString::fromLatin1(rows.Column) + u']';
      for (std::size_t i = 0; i < owners.size(); i += kIDsPerStatement) {
        const QString owned = column + QStringLiteral(" IN (") + IDList(owners, i) + u')';
        if (!rows.Keyed) {
          if (!read(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + owned).empty())
            run(fixed, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + owned);
          continue;
        }
        const std::vector<int> keys = rows.KeysAre && owners.size() <= kIDsPerStatement
                                          ? links[*rows.KeysAre]
                                          : read(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ") + owned);
        // The column's condition stays beside the IDs: an ID names one row of its own table only
        // where the table keeps its IDs apart.
        for (std::size_t k = 0; k < keys.size(); k += kIDsPerStatement)
          run(DataSet, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE (ID IN (") + IDList(keys, k) +
                         QStringLiteral(")) AND (") + owned + u')');
      }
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
      // The Intrastat and Extrastat lines went above.
      if (!KeepsRows(rows) || (rows.Link != TLink::Document && rows.Link != TLink::InvoiceHeader)) continue;
      run(QStringLiteral("DELETE FROM [") + QString::fromLatin1(rows.Table) + QStringLiteral("] WHERE [") +
          QString::fromLatin1(rows.Column) + QStringLiteral("] IN ") + (rows.Link == TLink::InvoiceHeader ? headers : documents));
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
      // A failure reaches the store as it came, so that its kind decides what becomes of the
      // document (a lock that another copy held undoes the store, and the document comes again).
      TOutcome outcome = TOutcome::NotRemoved;
      try {
        outcome = RemoveDocument(copy.ID, copy.Reason, QStringLiteral("Zarn Sentrix/SXCL"), status, copy.InvoiceNumber);
      } catch (const Exception& e) {
        LogMessage(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber + QStringLiteral(" NOT removed: ") +
                   e.Message());
        throw;
      }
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
    errors.RemoveErrorLogEntry(*entry, false);
    TDeleteLog log = copy.DeleteLog;
    log.DeletionDate = Now();
    TDocumentLogs(Module).AddDeleteLogItem(log);
    LogMessage(QStringLiteral("Double invoiceNumber ") + copy.InvoiceNumber + QStringLiteral(" removed."));
  }
  Document.ReplacedCopies.clear();
}
