/*
 * Loads documents together with their box rows or ledger rows, for a company with its divisions
 * and a period. The queries return one flat row per box or ledger, and the loops fold neighbouring
 * rows of the same document into one entry that owns its records, which is why they are ordered by
 * document ID. The box method runs one shared reader three times with different conditions and may
 * then add empty entries for countries without rows. Results go into lists owned by the caller;
 * only the ledger look-up for a single document clears its list first.
 */
#include "warehouse/reporting/documents_with_reporting_lines.h"

#include "foundation/listing_queries.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QStringList>

using namespace master_data;

namespace {

// Ends in WHERE, so a condition must follow directly, and after it kBoxRowsGroup. The inner joins
// leave out documents that lack an invoice row or a box row. Rows that agree in every grouped
// column are added up in BoxValueSum, and each plain column selected here must also be listed in
// the grouping.
const QString kBoxRowsSelect = QStringLiteral(
    "SELECT Documents.ID AS DocID, Documents.[User ID], Documents.[Transaction Date], [VAT Returns].Country, "
    "[VAT Returns].[Box Name], Sum([VAT Returns].[Box Value]) AS BoxValueSum, [VAT Returns].[Box Type], "
    "[VAT Returns].DeclarationType AS DecType, [Invoice Properties].[Invoice Date] FROM (Documents INNER JOIN "
    "[Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [VAT Returns] ON "
    "Documents.ID = [VAT Returns].[Document ID] WHERE ");
// The box rows of one document arrive together, so that they form one entry.
const QString kBoxRowsGroup = QStringLiteral(
    "GROUP BY Documents.ID, Documents.[User ID], Documents.[Transaction Date], [VAT Returns].Country, "
    "[VAT Returns].[Box Name], [VAT Returns].[Box Type], [VAT Returns].DeclarationType, "
    "[Invoice Properties].[Invoice Date] ORDER BY Documents.ID");

}  // namespace

// Fills the first three lists from box rows and the last one from the company's VAT numbers.
// Entries are appended, so lists that already hold entries keep them.
void TDocumentsWithReportingLines::GetDocumentsAndVATReturns(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                             TDocumentVATReturnsList* ReportingDocuments,
                                                             TDocumentVATReturnsList* ReportingDocumentsWithCor,
                                                             TDocumentVATReturnsList* CorrectionDocuments,
                                                             TDocumentVATReturnsList* NihilReturn,
                                                             IListingProgress* Progress, int selectedPeriod) {
  // All four lists are required: if one is null, nothing is read and the others stay as they were.
  // Progress alone may be null.
  if (!ReportingDocuments || !ReportingDocumentsWithCor || !CorrectionDocuments || !NihilReturn) return;
  const TDatabaseType db = Module.GetDatabaseType();
  if (Progress) Progress->SetBarPosition(0);
  const QString companies = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  const QString start = DateLiteral(StartDate, db), end = DateLiteral(EndDate, db);
  // Only 1 to 4 filter on the declaration type; any other value, such as 0, takes all types and
  // also allows the nihil entries further down.
  const bool byDeclaration = selectedPeriod >= 1 && selectedPeriod <= 4;
  // The text that closes the last date condition, with the declaration-type filter when one applies.
  auto closing = [&](const QString& NullClose) {
    // The leading bracket closes the date condition that the caller left open. Period 0 adds only
    // that bracket, and period 2 gives ") AND ((DeclarationType = 2) ) ". Period 1 also accepts
    // rows without a declaration type, so NullClose has to supply the last bracket itself.
    if (!byDeclaration) return QStringLiteral(") ");
    return QStringLiteral(") AND ((DeclarationType = ") + Int(selectedPeriod) + QStringLiteral(") ") +
           (selectedPeriod == 1 ? NullClose : QStringLiteral(") "));
  };
  // Stops inside the last date condition on purpose. Whatever is appended must begin with the
  // closing bracket, as closing() and the invoice date condition both do.
  const QString head = QStringLiteral("(Documents.[User ID] IN (") + companies +
                       QStringLiteral(")) AND (Documents.[Transaction Date] >=") + start +
                       QStringLiteral(") AND (Documents.[Transaction Date] <=") + end;
  const QString nullClose = QStringLiteral("OR (DeclarationType IS NULL)) ");
  auto column = [&](const char* name) { return TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db); };

  // Runs one statement and appends its documents to the list. With corrections set, the records
  // are of the derived type that also carries the year and month being corrected.
  auto read = [&](const QString& conditions, TDocumentVATReturnsList& list, bool corrections) {
    TPooledQuery pooled(Module);
    TWarehouseQuery& q = pooled.Open(kBoxRowsSelect + conditions + kBoxRowsGroup);
    // The maximum is set anew for each statement, so the bar runs through its range once per list.
    if (Progress) Progress->SetBarMaximum(q.RecordCount());
    int previous = 0;
    bool first = true;
    for (q.First(); !q.Eof(); q.Next()) {
      if (Progress) Progress->SetBarPosition(q.RecNo());
      const int id = q.FieldByName(column("DocID")).AsInteger();
      const TCountry country = CodeToCountry(q.FieldByName(column("Country")).AsString(), laNoCountry);
      // A new entry starts when the ID changes: IDs 7, 7, 9 give two entries, the first with two
      // records. The flag forces an entry for the first row even if its ID is 0, so list.back()
      // below is never an entry that was in the list before this read.
      if (first || id != previous) {
        auto entry = std::make_unique<TDocumentVATReturns>();
        entry->DocumentID = id;
        // The entry takes the country of the document's first row. Later rows may have another
        // country, so each record carries its own.
        entry->Country = country;
        list.push_back(std::move(entry));
        previous = id;
        first = false;
      }
      std::unique_ptr<TVATReturnRecord> record;
      if (corrections) {
        auto correction = std::make_unique<TVATReturnCorrectionRecord>();
        int year = 0, month = 0, day = 0;
        // The invoice date tells which month is corrected: an invoice of 15 November 2023 gives
        // year 2023 and month 11. The day is decoded but not kept.
        DecodeDate(q.FieldByName(column("Invoice Date")).AsDateTime(), year, month, day);
        correction->CorYear = year;
        correction->CorMonth = month;
        record = std::move(correction);
      } else {
        record = std::make_unique<TVATReturnRecord>();
      }
      record->BoxName = q.FieldByName(column("Box Name")).AsString();
      record->BoxValue = q.FieldByName(column("BoxValueSum")).AsFloat();
      record->BoxType = static_cast<TVATReturnBoxType>(q.FieldByName(column("Box Type")).AsInteger());
      record->Country = country;
      record->BoxTimeType = static_cast<TVATReturnPeriodTimeType>(q.FieldByName(column("DecType")).AsInteger());
      list.back()->VATReturns.push_back(std::move(record));
    }
  };

  read(head + closing(nullClose), *ReportingDocuments, false);
  // The same documents narrowed to invoices dated inside the period as well, so every row read
  // here was also read for the first list.
  read(head + QStringLiteral(") AND ([Invoice Properties].[Invoice Date] >=") + start +
           QStringLiteral(") AND ([Invoice Properties].[Invoice Date] <=") + end + closing(nullClose),
       *ReportingDocumentsWithCor, false);
  if (Progress) Progress->SetPanelText(QStringLiteral(" Retrieve corrections from database..."));
  // Corrections are box rows for CZ whose transaction date lies in the period but whose invoice
  // date is before its start. The second list demands an invoice date on or after the start, so no
  // row can be in both.
  read(QStringLiteral("(((Documents.[User ID]) IN (") + companies + QStringLiteral(")) AND [VAT Returns].Country = ") +
           Unicode(QStringLiteral("CZ"), db) + QStringLiteral(" AND ((Documents.[Transaction Date])>=") + start +
           QStringLiteral(") AND ((Documents.[Transaction Date])<=") + end +
           QStringLiteral(") ) AND ([Invoice Properties].[Invoice Date] <") + start +
           closing(QStringLiteral("OR (DeclarationType IS NULL) ) ")),
       *CorrectionDocuments, true);

  // Nihil entries are made only when no declaration type is selected and the company is a
  // reporter. The three lists above are complete by then.
  if (byDeclaration || !TCompanyStore(Module).CompanyIsReporter(UserID)) return;
  QStringList countries;
  {
    // The block ends this query before the next one is opened. It collects each country that has
    // box rows in the period, for the company and its divisions.
    TPooledQuery pooled(Module);
    TWarehouseQuery& q = pooled.Open(
        QStringLiteral(
            "SELECT [VAT Returns].Country AS CTR FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
            "[Invoice Properties].[Document ID]) INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document ID] "
            "WHERE (Documents.[User ID] IN (") +
        companies + QStringLiteral(")) AND (Documents.[Transaction Date] >=") + start +
        QStringLiteral(") AND (Documents.[Transaction Date] <=") + end + QStringLiteral(") GROUP BY [VAT Returns].Country "));
    for (q.First(); !q.Eof(); q.Next()) countries << q.FieldByName(column("CTR")).AsString();
  }
  const QString quoted = TCompanyCombinationStore::ConvertStringArrayToSQLStatement(countries, db);
  // Standard SQL has no empty NOT IN list, so empty text ends the method here and NihilReturn gets
  // no entries.
  if (quoted.isEmpty()) return;
  TPooledQuery pooled(Module);
  // Finds the countries where the company has a VAT number but no box rows in the period. Unlike
  // the queries above, it looks at the company itself only, not at its divisions.
  TWarehouseQuery& q = pooled.Open(QStringLiteral("SELECT [VAT Numbers].Country AS CTR FROM [VAT Numbers] WHERE (([VAT Numbers].[Company ID]) = ") +
                                   Int(UserID) + QStringLiteral(" ) AND [VAT Numbers].Country NOT IN (") + quoted +
                                   QStringLiteral(") "));
  QString previous;
  bool first = true;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString code = q.FieldByName(column("CTR")).AsString();
    const TCountry country = CodeToCountry(code, laNoCountry);
    // Neighbouring rows with the same code share one entry: NL, NL, DE give two entries, with two
    // records and one.
    if (first || code != previous) {
      auto entry = std::make_unique<TDocumentVATReturns>();
      // No stored document stands behind a nihil entry, and -1 marks that. Its records get a type,
      // a country and a period type, while box name and value are left as constructed.
      entry->DocumentID = -1;
      entry->Country = country;
      NihilReturn->push_back(std::move(entry));
      previous = code;
      first = false;
    }
    auto record = std::make_unique<TVATReturnRecord>();
    record->BoxType = btVAT;
    record->Country = country;
    record->BoxTimeType = vrpttNoPeriod;
    NihilReturn->back()->VATReturns.push_back(std::move(record));
  }
}

// Companies is joined twice, once for the supplier's name and once for the customer's; a document
// without either company row is not returned. LedgerType is compared with the stored column as it
// is, so it uses the stored numbering and not the enum ordinal. Entries are added to the list
// without clearing it.
void TDocumentsWithReportingLines::GetDocumentsAndLedgers(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                          int LedgerType, TDocumentLedgersList* ReportingDocuments) {
  if (!ReportingDocuments) return;
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral(
          "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], Companies.Name AS "
          "SupplierName, Companies_1.Name AS CustomerName, [Invoice Properties].[Total Value], [Invoice "
          "Properties].[Total Value excl VAT], [Invoice Properties].Currency, Ledgers.[Document ID], Ledgers.Country, "
          "Ledgers.[Ledger Type], Ledgers.[Document Number], Ledgers.[ECommerce Country], Ledgers.SequenceNumberToUse "
          "FROM (Documents INNER JOIN ((Companies INNER JOIN [Invoice Properties] ON Companies.ID = [Invoice "
          "Properties].[Supplier ID]) INNER JOIN Companies AS Companies_1 ON [Invoice Properties].[Customer ID] = "
          "Companies_1.ID) ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN Ledgers ON Documents.ID = "
          "Ledgers.[Document ID] WHERE (((Ledgers.[Ledger Type])=") +
      Int(LedgerType) + QStringLiteral(")  AND ((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND ((Documents.[Transaction Date])>=") +
      DateLiteral(StartDate, db) + QStringLiteral(") And ((Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
      QStringLiteral(")) ORDER BY Ledgers.[Document ID]");
  auto column = [&](const char* name) { return TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db); };
  TPooledQuery pooled(Module);
  TWarehouseQuery& q = pooled.Open(statement);
  int previous = 0;
  bool first = true;
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.FieldByName(column("Document ID")).AsInteger();
    const TCountry country = CodeToCountry(q.FieldByName(column("Country")).AsString(), laNoCountry);
    // The invoice data is read only from the first row of each document; further rows add just a
    // ledger record to the entry. This relies on the ordering by document ID in the statement.
    if (first || id != previous) {
      auto entry = std::make_unique<TDocumentLedgers>();
      entry->DocumentID = id;
      entry->Country = country;
      TInvoiceProperties& p = entry->InvoiceProperties;
      p.InvoiceNumber = q.FieldByName(column("Invoice Number")).AsString();
      p.InvoiceDate = q.FieldByName(column("Invoice Date")).AsDateTime();
      p.Supplier = q.FieldByName(column("SupplierName")).AsString();
      p.Customer = q.FieldByName(column("CustomerName")).AsString();
      p.Total = q.FieldByName(column("Total Value")).AsFloat();
      p.TotalExcl = q.FieldByName(column("Total Value excl VAT")).AsFloat();
      p.Currency = CodeToCurrency(q.FieldByName(column("Currency")).AsString());
      ReportingDocuments->push_back(std::move(entry));
      previous = id;
      first = false;
    }
    auto ledger = std::make_unique<TLedgerRecord>();
    ledger->DocumentID = id;
    ledger->Country = country;
    // Stored ledger types count from 1 and the enum from 0, so a stored 1 becomes ordinal 0.
    ledger->LedgerType = static_cast<TLedgerReportType>(q.FieldByName(column("Ledger Type")).AsInteger() - 1);
    const QString sequence = q.FieldByName(column("SequenceNumberToUse")).AsString();
    // A sequence number takes precedence over the document number: sequence "15" with number
    // "2024-3" gives "15", and an empty sequence gives "2024-3".
    ledger->DocumentNumber = !sequence.isEmpty() ? sequence : q.FieldByName(column("Document Number")).AsString();
    ledger->ECommerceCountry = CodeToCountry(q.FieldByName(column("ECommerce Country")).AsString(), laNoCountry);
    ReportingDocuments->back()->Ledgers.push_back(std::move(ledger));
  }
}

// Lists which ledgers a document appears in, one record for each pair of country and ledger type
// however many rows are stored. The list is emptied before the query, so a document without
// ledgers leaves it empty.
void TDocumentsWithReportingLines::GetLedgersForDocument(int DocID, TLedgerRecords* ReportingDocuments) {
  if (!ReportingDocuments) return;
  ReportingDocuments->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery pooled(Module);
  TWarehouseQuery& q = pooled.Open(QStringLiteral("SELECT Ledgers.Country, Ledgers.[Ledger Type] FROM Ledgers WHERE (((Ledgers.[Document ID])= ") +
                                   Int(DocID) + QStringLiteral(")) GROUP BY Ledgers.Country, Ledgers.[Ledger Type] "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto ledger = std::make_unique<TLedgerRecord>();
    ledger->DocumentID = DocID;
    // The rows are grouped without their own numbers, so the document ID stands in as text:
    // document 42 gets "42". This differs from GetDocumentsAndLedgers, which gives the stored
    // number.
    ledger->DocumentNumber = QString::number(DocID);
    ledger->Country = CodeToCountry(q.FieldByName(TQueryField::FormatDataSetFieldName(QStringLiteral("Country"), db)).AsString(), laNoCountry);
    ledger->LedgerType =
        static_cast<TLedgerReportType>(q.FieldByName(TQueryField::FormatDataSetFieldName(QStringLiteral("Ledger Type"), db)).AsInteger() - 1);
    ReportingDocuments->push_back(std::move(ledger));
  }
}
