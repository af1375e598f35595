/*
 * Builds per-session temporary tables for paging through VAT-box details and reconciliation
 * documents, and derives the permanent Reconciliation rows from the stored VAT-return rows. The
 * two paging methods fill a selection, pick the table class for the connected database, register
 * its name where needed and initialize it. The filling runs in batches: FillReconciliationTable
 * repeats FillBatch, which finds documents without rows and writes each one in its own
 * transaction. A document counts as done as soon as it has any Reconciliation row, so its rows
 * must be stored together or not at all. The revision export stands apart and only reads.
 */
#include "warehouse/reporting/reconciliation_tables.h"

#include "foundation/log.h"
#include "foundation/reporting_settings_catalogue.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/paging/fixed_asset_codes_query.h"
#include "sql/paging/reconciliation_temp_tables.h"
#include "sql/paging/vat_box_details_temp_tables.h"
#include "sql/query.h"
#include "sql/reports/reconciliation_revision_export.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/store/generic_tax_codes.h"
#include "warehouse/store/reporting_combination_queries.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/reconciliation_rows.h"
#include "warehouse/store/store_support.h"

#include <map>
#include <set>

using namespace master_data;

namespace {

// Upper limit of documents per batch in FillReconciliationTable; a smaller MaxDocuments is done in
// one batch.
constexpr int kBatchSize = 1000;
// Zero-based position from which a matched VAT-code combination is moved to the head of its list;
// matches at positions 0 to 19 stay where they are.
constexpr int kMoveToFrontAfter = 20;

// A null log is allowed and drops the text, so the filling can run without one.
void ToDataLog(TLog* Log, const QString& Text) {
  if (Log) Log->AddText(Text, DataLog);
}

[[noreturn]] void NoPaging() { throw Exception(QStringLiteral("No paging implemented for the current database type")); }

// Copies the arguments into the selection that both the paged and the global VAT-box table use, so
// the two pick the same rows. Four dates, three integers and four flags follow one another, and
// the compiler does not notice two of the same type being swapped; keep the order equal in the
// callers.
TVATBoxDetailsSelection BoxSelection(const QString& Users, TCountry Country, const QString& BoxName,
                                     TDateTime StartDate, TDateTime EndDate, TDateTime CorrectionStartDate,
                                     TDateTime CorrectionEndDate, int BoxTypeSelected, int BoxTimeTypeSelected,
                                     int IsCorrection, bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes,
                                     bool CheckForClearanceDocuments, bool IncludeFutureCorrections) {
  TVATBoxDetailsSelection s;
  s.UsersSQL = Users;
  s.Country = Country;
  s.BoxName = BoxName;
  s.StartDate = StartDate;
  s.EndDate = EndDate;
  s.CorrectionStartDate = CorrectionStartDate;
  s.CorrectionEndDate = CorrectionEndDate;
  s.BoxTypeSelected = BoxTypeSelected;
  s.BoxTimeTypeSelected = BoxTimeTypeSelected;
  s.IsCorrection = IsCorrection;
  s.ExcludeCorrectionDocuments = ExcludeCorrectionDocuments;
  s.ExcludeRegularVATBoxes = ExcludeRegularVATBoxes;
  s.CheckForClearanceDocuments = CheckForClearanceDocuments;
  s.IncludeFutureCorrections = IncludeFutureCorrections;
  return s;
}

}  // namespace

IDataPagingPtr TReconciliationTables::CreateVATBoxDetailsTempTable(
    int UserID, TCountry Country, const QString& BoxName, TDateTime StartDate, TDateTime EndDate,
    TDateTime CorrectionStartDate, TDateTime CorrectionEndDate, int BoxTypeSelected, int BoxTimeTypeSelected,
    int IsCorrection, bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes, bool CheckForClearanceDocuments,
    bool IncludeFutureCorrections) {
  const TDatabaseType db = Module.GetDatabaseType();
  // Raised before a query is taken or a table name is registered, so nothing is left behind on
  // MySQL.
  if (db == dt_MySQL) NoPaging();
  const TVATBoxDetailsSelection s =
      BoxSelection(TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), Country, BoxName, StartDate, EndDate,
                   CorrectionStartDate, CorrectionEndDate, BoxTypeSelected, BoxTimeTypeSelected, IsCorrection,
                   ExcludeCorrectionDocuments, ExcludeRegularVATBoxes, CheckForClearanceDocuments,
                   IncludeFutureCorrections);
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  std::shared_ptr<TVATBoxDetailsTempTableBase> table;
  // SQL Server tables are not registered with the module here, those of the other systems are.
  // Registration comes before Initialize, so the module already knows the name if building the
  // table fails halfway.
  switch (db) {
    case dt_SqlServer:
      // Only the exact text "1" selects the first class; any other stored value, an empty one
      // included, leads to the second.
      if (StoreSetting(rsPelmosqlserverextensionsAssemblyInstalled) == QLatin1String("1"))
        table = std::make_shared<TVATBoxDetailsTempTableOnSqlServer2005>(q, Module.SessionID(), s);
      else
        table = std::make_shared<TVATBoxDetailsTempTableOnSqlServer>(q, Module.SessionID(), s);
      break;
    // The braces are needed: without them the jump to the later cases would cross the
    // initialization of the local variable, which C++ does not allow. Oracle registers
    // DBTempTableName through its own method, not GetTableName as the others do.
    case dt_Oracle: {
      auto oracle = std::make_shared<TVATBoxDetailsTempTableOnOracle>(q, Module.SessionID(), s);
      Module.RegisterOracleTempTable(oracle->DBTempTableName());
      table = oracle;
      break;
    }
    case dt_DB2:
      table = std::make_shared<TVATBoxDetailsTempTableOnDB2>(q, Module.SessionID(), s);
      Module.RegisterSessionTempTable(table->GetTableName());
      break;
    // Every type not named above ends here and is treated as Access, so a new database type needs
    // its own case.
    default:
      table = std::make_shared<TVATBoxDetailsTempTableOnAccess>(q, Module.SessionID(), s);
      Module.RegisterSessionTempTable(table->GetTableName());
      break;
  }
  table->Initialize();
  return table;
}

// Works without a table object to return: the static call gets the query, the selection and a
// fixed name. The name depends on the company alone and not on the session, for example
// "##VATBoxDetails_42" for company 42, so another connection can work it out from the company
// number.
void TReconciliationTables::CreateVATBoxDetailsSQLTempDBTable(
    int UserID, TCountry Country, const QString& BoxName, TDateTime StartDate, TDateTime EndDate,
    TDateTime CorrectionStartDate, TDateTime CorrectionEndDate, int BoxTypeSelected, int BoxTimeTypeSelected,
    int IsCorrection, bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes, bool CheckForClearanceDocuments,
    bool IncludeFutureCorrections) {
  if (Module.GetDatabaseType() != dt_SqlServer) return;
  TVATBoxDetailsTempTableOnSqlServer::CreateWithTableName(
      Module.FindAvailableGenericQuery(),
      BoxSelection(TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), Country, BoxName, StartDate, EndDate,
                   CorrectionStartDate, CorrectionEndDate, BoxTypeSelected, BoxTimeTypeSelected, IsCorrection,
                   ExcludeCorrectionDocuments, ExcludeRegularVATBoxes, CheckForClearanceDocuments,
                   IncludeFutureCorrections),
      QStringLiteral("##VATBoxDetails_") + QString::number(UserID));
}

// Follows the same steps as CreateVATBoxDetailsTempTable with another selection and family of
// classes; SQL Server has a single class here, so no setting is consulted.
IDataPagingPtr TReconciliationTables::CreateReconciliationTempTable(int UserID, TReconciliationType ReconciliationType,
                                                                    TDateTime StartDate, TDateTime EndDate,
                                                                    TCountry LedgerCountry, TCurrency Currency,
                                                                    TVATReturnDisplayType DisplayType,
                                                                    TVATReturnPeriodTimeType BoxTimeType) {
  const TDatabaseType db = Module.GetDatabaseType();
  if (db == dt_MySQL) NoPaging();
  TReconciliationSelection s;
  s.UserIds = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  s.Country = LedgerCountry;
  s.ReconciliationType = ReconciliationType;
  s.TransactionStartDate = StartDate;
  s.TransactionEndDate = EndDate;
  s.ReporterCurrency = CurrencyToCode(Currency);
  s.DisplayType = DisplayType;
  s.BoxTimeType = BoxTimeType;
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  std::shared_ptr<TReconciliationTempTableBase> table;
  switch (db) {
    case dt_SqlServer:
      table = std::make_shared<TReconciliationTempTableOnSqlServer>(q, Module.SessionID(), s);
      break;
    case dt_Oracle: {
      auto oracle = std::make_shared<TReconciliationTempTableOnOracle>(q, Module.SessionID(), s);
      Module.RegisterOracleTempTable(oracle->DBTempTableName());
      table = oracle;
      break;
    }
    case dt_DB2:
      table = std::make_shared<TReconciliationTempTableOnDB2>(q, Module.SessionID(), s);
      Module.RegisterSessionTempTable(table->GetTableName());
      break;
    default:
      table = std::make_shared<TReconciliationTempTableOnAccess>(q, Module.SessionID(), s);
      Module.RegisterSessionTempTable(table->GetTableName());
      break;
  }
  table->Initialize();
  return table;
}

// The first batch always runs; the loop then decides on more. With MaxDocuments 2500 the batches
// take up to 1000, 1000 and 500 documents. A negative value meets neither condition of the loop
// and stops after the first batch.
void TReconciliationTables::FillReconciliationTable(TLog* Log, int MaxDocuments) {
  const bool server = Module.GetDatabaseType() == dt_SqlServer;
  if (server) {
    // The index supports the lookups by document and invoice line during the run and is dropped at
    // the end. It is an aid only: when creating it fails, for instance because it exists already,
    // the exception is swallowed and the filling goes on without it.
    try {
      TPooledQuery(Module).Execute(QStringLiteral(
          "CREATE NONCLUSTERED INDEX [IX_DocumentIDProducedByInvoiceLineID] ON [dbo].[VAT Returns]([Document ID] ASC, "
          "[ProducedByInvoiceLineID] ASC) on [primary]"));
    } catch (const Exception&) {
    }
  }
  int rows = 0;
  if (MaxDocuments >= 1 && MaxDocuments < kBatchSize) {
    FillBatch(Log, MaxDocuments, rows);
  } else {
    int taken = FillBatch(Log, kBatchSize, rows);
    int total = taken;
    // Documents that wrote no row are found again by the next search, so a run without a limit
    // cannot rely on the number taken and also needs rows greater than 0 to end. With a limit,
    // total grows with each batch and ends the loop even if nothing was written.
    while (taken > 0 && ((MaxDocuments > 0 && total < MaxDocuments) || (MaxDocuments == 0 && rows > 0))) {
      ToDataLog(Log, QStringLiteral("Progress: ") + QString::number(total) + QStringLiteral(" documents"));
      // Called between batches, when no document transaction of FillBatch is open.
      ProcessPendingMessages();
      // The last batch is cut to what is left of the limit: 2500 with 2000 taken gives 500.
      const int size = MaxDocuments > 0 && MaxDocuments - total < kBatchSize ? MaxDocuments - total : kBatchSize;
      taken = FillBatch(Log, size, rows);
      total += taken;
    }
  }
  if (server) {
    try {
      TPooledQuery(Module).Execute(QStringLiteral("DROP INDEX [VAT Returns].[IX_DocumentIDProducedByInvoiceLineID]"));
    } catch (const Exception&) {
    }
  }
  ToDataLog(Log, QStringLiteral("Done"));
}

// The row count is discarded, and the result also counts documents that failed or wrote nothing.
// Unlike in FillReconciliationTable, 0 or less means one batch of all the documents found.
int TReconciliationTables::FillReconciliationTableBatch(TLog* Log, int MaxDocuments) {
  int rows = 0;
  return FillBatch(Log, MaxDocuments, rows);
}

// Collects the document IDs first, then handles each document by invoice line and by VAT-return
// country, writing one row per pair. An exception costs only the document it occurs in; the loop
// goes on with the next one. RowsWritten covers committed rows only, while the result counts the
// documents taken up.
int TReconciliationTables::FillBatch(TLog* Log, int MaxDocuments, int& RowsWritten) {
  RowsWritten = 0;
  const TDatabaseType db = Module.GetDatabaseType();
  ToDataLog(Log, QStringLiteral("Searching documents"));
  std::vector<int> documents;
  {
    // The order is descending, so a limited batch takes the highest document IDs first. VAT-return
    // rows without a producing invoice line do not qualify a document. The block ends the pooled
    // query before the documents are handled.
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral(
        "select distinct [Document ID] from [VAT Returns] where (0 = (select count(ID) from reconciliation where "
        "DocumentID = [VAT Returns].[Document ID])) AND (ProducedByInvoiceLineID is not null) ORDER BY [Document ID] desc"));
    for (q.First(); !q.Eof(); q.Next()) documents.push_back(q.Fields(0).AsInteger());
  }
  ToDataLog(Log, QStringLiteral("Documents found: ") + QString::number(documents.size()));
  // The whole list is read and logged before it is cut, so the logged number is what is still
  // open, not the size of the batch.
  if (MaxDocuments > 0 && static_cast<int>(documents.size()) > MaxDocuments) documents.resize(MaxDocuments);
  const int count = static_cast<int>(documents.size());

  TCompanyCombinationStore companies(Module);
  TCompanyRecordStore records(Module);
  TReportingCombinationQueries lists(Module);
  // Keeps the combinations per top company for this batch, so documents of the same hierarchy
  // share one reading. The lists are reordered in place further down, and the next batch starts
  // with an empty map.
  std::map<int, TReportingCombinationList> combinationsOfTop;
  for (int n = 1; n <= count; ++n) {
    const int document = documents[n - 1];
    if (count > 10 && n % 10 == 0)
      ToDataLog(Log, QStringLiteral("........") + QString::number(n) + QStringLiteral(" / ") + QString::number(count));
    // Declared outside the try block so that the handler can log it; it stays -1 when the failure
    // comes before the company of a line is known.
    int top = -1;
    try {
      std::vector<int> lines;
      {
        TPooledQuery read(Module);
        TWarehouseQuery& q = read.Open(
            QStringLiteral("select distinct ProducedByInvoiceLineID from [VAT Returns] where [Document ID] = ") + Int(document));
        for (q.First(); !q.Eof(); q.Next()) lines.push_back(q.Fields(0).AsInteger());
      }
      // Since one stored row already takes a document out of the search, a partly written document
      // would never be completed; the transaction prevents that. It is declared inside the try
      // block, so an exception destroys it, uncommitted, before the handler runs.
      TWarehouseTransaction transaction(Module);
      int written = 0;
      for (const int line : lines) {
        int user = -1;
        TDateTime transactionDate = 0;
        {
          TPooledQuery read(Module);
          TWarehouseQuery& q = read.Open(
              QStringLiteral(
                  "SELECT TOP 1 Documents.[User ID], Documents.[Transaction Date], Documents.ID FROM (Documents INNER "
                  "JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [Invoice "
                  "Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice properties ID] WHERE ([Invoice Lines].ID=") +
              Int(line) + QStringLiteral(")"));
          // Skips a VAT-return row whose invoice line is not found with its document; the other
          // lines still count.
          if (q.IsEmpty()) continue;
          q.First();
          user = q.Fields(0).AsInteger();
          transactionDate = q.Fields(1).AsDateTime();
        }
        // The top company of the hierarchy; a cycle in the company combinations ends the climb.
        top = user;
        // Every company visited is remembered, and a failed insert ends the loop. With 5 under 8
        // and 8 under 5, a start at 5 moves top to 8, then finds 5 already seen and stops at 8; a
        // start at 8 stops at 5. A parent of 0 or less ends the climb as well.
        std::set<int> seen{top};
        for (int parent = companies.GetParentUserIDFromDatabase(top); parent > 0 && seen.insert(parent).second;
             parent = companies.GetParentUserIDFromDatabase(top))
          top = parent;
        auto cached = combinationsOfTop.find(top);
        // Read once per top company: its own combinations, else those under -100, else those under
        // -101. A list that stays empty is stored too, so the three readings are not repeated for
        // the next line. The country is matched later, in the search.
        if (cached == combinationsOfTop.end()) {
          TReportingCombinationList list;
          lists.GetReportingCombinations(top, &list, laNoCountry);
          if (list.empty()) lists.GetReportingCombinations(-100, &list, laNoCountry);
          if (list.empty()) lists.GetReportingCombinations(-101, &list, laNoCountry);
          cached = combinationsOfTop.emplace(top, std::move(list)).first;
        }
        // A reference, not a copy, so that moving an entry to the front is kept for later lines.
        // Adding to a std::map does not invalidate it.
        TReportingCombinationList& combinations = cached->second;

        QStringList countries;
        {
          TPooledQuery read(Module);
          TWarehouseQuery& q = read.Open(
              QStringLiteral("Select Distinct Country From [VAT Returns] Where [ProducedByInvoiceLineID]=") + Int(line) +
              QStringLiteral(";"));
          for (q.First(); !q.Eof(); q.Next()) countries << q.Fields(0).AsString();
        }
        for (const QString& country : countries) {
          // Collects the box elements of this line and country as two strings: box type 0 goes to
          // the taxable-basis boxes, any other type to the VAT boxes.
          QString basisBoxes, vatBoxes;
          {
            TPooledQuery read(Module);
            TWarehouseQuery& q = read.Open(QStringLiteral("Select * from [VAT Returns] Where (Country = ") + Plain(country, db) +
                                           QStringLiteral(") and ([ProducedByInvoiceLineID]=") + Int(line) + QStringLiteral(")"));
            for (q.First(); !q.Eof(); q.Next()) {
              // The declaration type may be null and is then passed on as an empty string. The
              // brackets around the choice of string below matter: without them the += would
              // belong to the second alternative only, and the basis boxes would stay empty.
              const TADOField declaration = q.FieldByName(QStringLiteral("DeclarationType"));
              const QString box = ReconciliationBoxElement(q.FieldByName(QStringLiteral("Box Name")).AsString(),
                                                           q.FieldByName(QStringLiteral("Box Value")).AsFloat(),
                                                           declaration.IsNull() ? QString() : declaration.AsString());
              (q.FieldByName(QStringLiteral("Box Type")).AsInteger() == 0 ? basisBoxes : vatBoxes) += box;
            }
          }
          // The fields are read by position: 8 to 12 are the first set of amounts, 13 to 17 the
          // second in the same order. The invoice date is selected twice, at 7 and 18; taking out
          // the second would move the document type away from 19.
          TPooledQuery read(Module);
          TWarehouseQuery& q = read.Open(
              QStringLiteral(
                  "Select [Invoice Lines].LineVATCode, [Invoice Properties].[Supplier ID], [Invoice Properties].[Customer "
                  "ID], [Invoice Properties].[VAT Number Used By Supplier], [Invoice Properties].[VAT Number Used By "
                  "Customer], [Invoice Properties].Currency, [Invoice Properties].[Extra Currency], [Invoice "
                  "Properties].[Invoice Date], [Invoice Lines].[Value Excl VAT], [Invoice Lines].[Value VAT], [Invoice "
                  "Lines].[Value Deductible VAT], [Invoice Lines].[Value Non Deductible VAT], [Invoice Lines].[VATReversed], "
                  "[Invoice Lines].[Value Excl VAT 2], [Invoice Lines].[Value VAT 2], [Invoice Lines].[Value Deductible VAT "
                  "2], [Invoice Lines].[Value Non Deductible VAT 2], [Invoice Lines].[VATReversed2], [Invoice "
                  "Properties].[Invoice Date], [Invoice Properties].[DocumentType] FROM [Invoice Lines] INNER JOIN [Invoice "
                  "Properties] ON [Invoice Lines].[Invoice properties ID] = [Invoice Properties].ID Where ([Invoice Lines].ID = ") +
              Int(line) + QStringLiteral(") "));
          if (q.IsEmpty()) continue;
          q.First();
          const QString code = q.Fields(0).AsString();
          const TDateTime invoiceDate = q.Fields(7).AsDateTime();
          const TCountry returnCountry = CodeToCountry(country, laNoCountry);
          int found = -1;
          // Takes the first combination of the country whose code matches. A company's own
          // combinations, with a user ID from 1, are compared with the code as stored on the line;
          // the shared ones with its generic code at the invoice date, and -100 uses another
          // conversion than the rest.
          for (int i = 0; i < static_cast<int>(combinations.size()) && found < 0; ++i) {
            const TReportingCombination& c = *combinations[i];
            if (c.Country() != returnCountry) continue;
            const QString compared =
                c.UserID() >= 1 ? code
                                : TGenericTaxCodes::ConvertToGenericTaxCode(c.UserID() == -100 ? QStringLiteral("CODA OCS") : QStringLiteral("JDE"),
                                                          code, invoiceDate);
            if (c.VATCode() == compared) found = i;
          }
          int ledgerType = 0;
          if (found >= 0) {
            // Must be read before the move below, after which the index points to another entry.
            ledgerType = combinations[found]->VATCodeFlow() == 2 ? 0 : 1;
            if (found >= kMoveToFrontAfter) {
              // Brings codes found late to the front, as they are likely to recur: a match at
              // position 25 goes to 0, and the entries at 0 to 24 move up to 1 to 25. The pointer
              // is moved out first because erase would otherwise destroy the record. Only a first
              // match is moved, so entries with equal country, code and user ID keep their order.
              auto moved = std::move(combinations[found]);
              combinations.erase(combinations.begin() + found);
              combinations.insert(combinations.begin(), std::move(moved));
            }
          } else {
            // Without a matching combination the document type decides: 0 and 2 give ledger type
            // 0, the others 1.
            const int documentType = q.Fields(19).AsInteger();
            ledgerType = documentType == 0 || documentType == 2 ? 0 : 1;
          }
          const auto supplier = records.GetCompany(q.Fields(1).AsInteger());
          const auto customer = records.GetCompany(q.Fields(2).AsInteger());
          // Uses the first amounts when the invoice currency is the country's currency on the
          // transaction date, otherwise the second amounts with the extra currency. For a euro
          // country, an invoice in EUR is read from field 8 and one in USD from field 13. The date
          // matters because a country's currency can change.
          const bool first = CodeToCurrency(q.Fields(5).AsString()) == GetCountryCurrency(returnCountry, transactionDate);
          const int o = first ? 8 : 13;  // the first amount of the set
          TInsertQuery insert(QStringLiteral("Reconciliation"), db);
          insert.AddIntegerField(QStringLiteral("DocumentID"), document);
          insert.AddStringField(QStringLiteral("Country"), country);
          insert.AddStringField(QStringLiteral("ProducedByVATCode"), code);
          insert.AddIntegerField(QStringLiteral("LedgerType"), ledgerType);
          insert.AddUnicodeStringField(QStringLiteral("SupplierName"), supplier->Name);
          insert.AddUnicodeStringField(QStringLiteral("SupplierCountry"), supplier->Country);
          insert.AddUnicodeStringField(QStringLiteral("SupplierVATNumber"), q.Fields(3).AsString());
          insert.AddUnicodeStringField(QStringLiteral("CustomerName"), customer->Name);
          insert.AddUnicodeStringField(QStringLiteral("CustomerCountry"), customer->Country);
          insert.AddUnicodeStringField(QStringLiteral("CustomerVATNumber"), q.Fields(4).AsString());
          insert.AddStringField(QStringLiteral("Currency"), q.Fields(first ? 5 : 6).AsString());
          // The total is computed, not stored: a basis of 100 and VAT of 21 give 121. All amounts
          // use the offset o, so they come from the same set as the currency written above.
          insert.AddDoubleField(QStringLiteral("Total"), q.Fields(o).AsFloat() + q.Fields(o + 1).AsFloat(), 4);
          insert.AddDoubleField(QStringLiteral("TaxableBasis"), q.Fields(o).AsFloat(), 4);
          insert.AddDoubleField(QStringLiteral("VAT"), q.Fields(o + 1).AsFloat(), 4);
          insert.AddDoubleField(QStringLiteral("DeductibleVAT"), q.Fields(o + 2).AsFloat(), 4);
          insert.AddDoubleField(QStringLiteral("NonDeductibleVAT"), q.Fields(o + 3).AsFloat(), 4);
          insert.AddDoubleField(QStringLiteral("ReversedVAT"), q.Fields(o + 4).AsFloat(), 4);
          insert.AddUnicodeStringField(QStringLiteral("TaxableBasisBoxesXML"), basisBoxes);
          insert.AddUnicodeStringField(QStringLiteral("VATBoxesXML"), vatBoxes);
          ExecuteOnUpdateQuery(Module, insert.GetQueryText());
          ++written;
        }
      }
      // The rows are counted only after the commit. If the document is rolled back, they must not
      // keep a run without a limit going.
      transaction.Commit();
      RowsWritten += written;
    } catch (const Exception& e) {
      // The user ID shown is the top company reached for the last line handled, not necessarily
      // the company of the document.
      ToDataLog(Log, QStringLiteral("Exception on User ID = ") + QString::number(top) + QStringLiteral(" / Document ID = ") +
                       QString::number(document));
      ToDataLog(Log, e.Message());
      ToDataLog(Log, QStringLiteral("Document rolled back"));
    }
  }
  // The progress in the loop is logged before its document is handled; this closing entry follows
  // once all are done.
  if (count > 10) ToDataLog(Log, QStringLiteral("........") + QString::number(count) + QStringLiteral(" / ") + QString::number(count));
  return count;
}

// Reads the fixed-asset codes of the country first and writes them as literals into the main
// statement, which also accepts codes by their eighth character.
void TReconciliationTables::ExportReconciliationToRevision(QStringList& ExportData, int UserID, TDateTime StartDate,
                                                           TDateTime EndDate, TCountry LedgerCountry, TCurrency) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  QStringList codes;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(GetAllFixedAssetsQuery(users, LedgerCountry));
    for (q.First(); !q.Eof(); q.Next()) codes << Plain(q.Fields(0).AsString(), db);
  }
  // SQL does not accept an empty IN list, so an empty literal takes its place when the country has
  // no such codes.
  const QString list = codes.isEmpty() ? QStringLiteral("''") : codes.join(QStringLiteral(", "));
  QStringList lines;
  TPooledQuery read(Module);
  // The RIGHT JOIN keeps invoice lines whose supplier is not in Companies, with a null name. The
  // length test precedes the look at the eighth character: "ABCDEFGI" and "abcdefgi" qualify,
  // "ABCDEFG" is too short.
  TWarehouseQuery& q = read.Open(
      QStringLiteral(
          "SELECT [Invoice Properties].[Invoice Date], [Invoice Properties].[Invoice Number], [Invoice "
          "Properties].SupplierInvoiceNumber, Companies.Name as SupplierName, [Invoice Lines].Description, [Invoice "
          "Lines].[Value Taxable Basis], [Invoice Lines].[Applied VAT Rate], [Invoice Lines].[Value VAT], [Invoice "
          "Lines].VATReversed, [Invoice Lines].[Value Deductible VAT], [Invoice Lines].[Value Non Deductible VAT], "
          "[Invoice Lines].AccountNumber  FROM Companies RIGHT JOIN ([Invoice Lines] INNER JOIN ([Invoice Properties] "
          "INNER JOIN Documents ON [Invoice Properties].[Document ID] = Documents.ID) ON [Invoice Lines].[Invoice "
          "properties ID] = [Invoice Properties].ID) ON Companies.ID = [Invoice Properties].[Supplier ID] WHERE "
          "(((Documents.[User ID]) In (") +
      users + QStringLiteral(")) AND ((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
      QStringLiteral(" And (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((Documents.ReportingDocumentType) In (1,3)) AND ") + QStringLiteral("((([Invoice Lines].LineVATCode) In (") +
      list +
      QStringLiteral(")) or ((Len([Invoice Lines].LineVATCode)>=8) and (upper(substring([Invoice Lines].LineVATCode, 8,1))='I')))") +
      QStringLiteral(") ") + QStringLiteral("ORDER BY [Invoice Properties].[Invoice Number];"));
  // The export fills a local list that is appended only when it is complete, so ExportData is
  // unchanged if reading raises. The pooled query has to stay alive until here because q is still
  // being read.
  TReconciliationToRevisionExport().ExportToRevision(lines, q);
  ExportData << lines;
}
