/*
 * Builds SQL Server batches that set what sellers recorded against what buyers recorded for pairs
 * of VAT numbers, and turns the rows into report objects. The string constants and helper
 * functions at the top supply SQL fragments; the batch methods join them into one text that
 * declares variables, fills a temp table of reporting VAT numbers, selects and drops the table.
 * The Generate and Get methods send such a text through ReadPairs or ReadDetails, which append to
 * the caller's list. Fragments refer to each other by alias, variable and temp table name, so a
 * rename in one must be followed in the others. GetCurrenciesForReconciliation and
 * GetIntercompanyICData stand apart with plain queries of their own.
 */
#include "warehouse/reporting/intercompany_reconciliations.h"

#include "foundation/country.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace master_data;

namespace {

// The amount of an invoice line in the requested currency, and the currency the invoice counts
// in: the requested one when it is the first or the extra currency, else the third.
const QString kAmount = QStringLiteral(
    "CASE WHEN IP.Currency = @Currency THEN IL.[Value Excl VAT] WHEN IP.[Extra Currency] = @Currency THEN "
    "IL.[Value Excl VAT 2] ELSE IL.[Value Excl VAT 3] END");
// Goes together with kAmount: queries that take the amount also demand that this expression equals
// @Currency, which removes the invoices for which kAmount fell through to its ELSE without a
// match. With currencies USD, GBP and EUR on an invoice, @Currency = GBP gives the second value
// and GBP. @Currency = SEK gives the third value but EUR here, so the row is dropped. Change the
// two CASE expressions together.
const QString kCurrency = QStringLiteral(
    "CASE WHEN IP.Currency = @Currency OR IP.[Extra Currency] = @Currency THEN @Currency ELSE IP.Currency3 END");
// The pair batches and the detail batches use temp tables with different names. A batch must
// therefore combine this filter with FillDistinctReporters, and kInDetailReporters with
// FillDetailReporters.
const QString kInReporters = QStringLiteral(" IN (SELECT VATNumber FROM #DistinctReporterVATNumbers)");
const QString kInDetailReporters = QStringLiteral(" IN (SELECT VATNumber FROM #ReporterVATNumbers)");

// Opens a batch. T-SQL variables live only within their batch, so everything that uses them has to
// be sent in the same text, after this part. With Details set, the two VAT number variables are
// declared as well but get no value here; the detail batches append the SET statements themselves.
// CurrencyCode has to fit in three characters.
QString Declarations(const QString& CurrencyCode, TDateTime StartDate, TDateTime EndDate, bool Details) {
  const QString text = Details ? QStringLiteral("varchar(3)") : QStringLiteral("NVARCHAR(3)");
  const QString date = Details ? QStringLiteral("datetime") : QStringLiteral("DATETIME");
  return QStringLiteral("DECLARE @Currency ") + text + QStringLiteral("; DECLARE @StartDate ") + date +
         QStringLiteral("; DECLARE @EndDate ") + date + QStringLiteral("; ") +
         (Details ? QStringLiteral("DECLARE @VATNumberSupplier varchar(50); DECLARE @VATNumberCustomer varchar(50); ")
                  : QString()) +
         QStringLiteral("SET @Currency = ") + Unicode(CurrencyCode, dt_SqlServer) + QStringLiteral("; ") +
         QStringLiteral("SET @StartDate = ") + DateLiteral(StartDate, dt_SqlServer) + QStringLiteral("; ") +
         QStringLiteral("SET @EndDate = ") + DateLiteral(EndDate, dt_SqlServer) + QStringLiteral("; ");
}

// The reporting VAT numbers, per number the code and name of its newest VAT-number row.
QString FillDistinctReporters() {
  // Taking MAX(ID) per number leaves one row per VAT number, so the two joins in PairPart can't
  // multiply invoice lines and inflate the sums. If rows 5 and 9 both carry the same number, row 9
  // supplies the code and name. The table is dropped first if it exists, because a temp table
  // lives as long as its session and one may remain from a batch that stopped before its final
  // DROP.
  return QStringLiteral(
      "IF OBJECT_ID('tempdb..#DistinctReporterVATNumbers') IS NOT NULL DROP TABLE #DistinctReporterVATNumbers; "
      "SELECT VN.[VAT Number] AS VATNumber, C.Code, C.Name INTO #DistinctReporterVATNumbers FROM [VAT Numbers] VN "
      "INNER JOIN Companies C ON VN.[Company ID] = C.ID WHERE VN.ID IN (SELECT MAX(V2.ID) FROM [VAT Numbers] V2 "
      "INNER JOIN Companies C2 ON V2.[Company ID] = C2.ID WHERE C2.ReporterType = 1 GROUP BY V2.[VAT Number]); ");
}

// The detail reports only test membership, so this table holds the bare numbers without company
// code or name. It follows the same drop-then-create order as the pair version.
QString FillDetailReporters() {
  return QStringLiteral(
      "IF OBJECT_ID('tempdb..#ReporterVATNumbers') IS NOT NULL DROP TABLE #ReporterVATNumbers; "
      "SELECT DISTINCT VN.[VAT Number] AS VATNumber INTO #ReporterVATNumbers FROM [VAT Numbers] VN INNER JOIN "
      "Companies C ON VN.[Company ID] = C.ID WHERE C.ReporterType = 1; ");
}

// One side of a pair report: the rows of From, the seller's and the buyer's VAT number.
QString PairPart(const QString& From, const QString& Seller, const QString& Buyer, const QString& Condition) {
  // Seller and Buyer are SQL expressions, not values: each is pasted into the select list, a join,
  // the WHERE and the GROUP BY, and has to be valid against the aliases in From, which must offer
  // D, IP and IL. Both dates are inclusive. Since both numbers must occur in the temp table, RS
  // and RP find their row. Lines of 100, 50 and -30 for one pair become a single row of 120.
  return QStringLiteral("SELECT RS.Code AS CompanyCodeSales, RS.Name AS CompanyNameSales, ") + Seller +
         QStringLiteral(" AS VATNumberSales, RP.Code AS CompanyCodePurchase, RP.Name AS CompanyNamePurchase, ") + Buyer +
         QStringLiteral(" AS VATNumberPurchase, ") + kCurrency + QStringLiteral(" AS Currency, SUM(") + kAmount +
         QStringLiteral(") AS Amount ") + From + QStringLiteral(" LEFT JOIN #DistinctReporterVATNumbers RS ON RS.VATNumber = ") +
         Seller + QStringLiteral(" LEFT JOIN #DistinctReporterVATNumbers RP ON RP.VATNumber = ") + Buyer +
         QStringLiteral(" WHERE ") + Condition + QStringLiteral(" AND (D.[Transaction Date] >= @StartDate) AND (D.[Transaction Date] <= @EndDate) AND (") +
         Seller + kInReporters + QStringLiteral(") AND (") + Buyer + kInReporters + QStringLiteral(") AND (") + kCurrency +
         QStringLiteral(" = @Currency) GROUP BY RS.Code, RS.Name, ") + Seller + QStringLiteral(", RP.Code, RP.Name, ") + Buyer +
         QStringLiteral(", ") + kCurrency;
}

// Puts the two sides next to each other. The full outer join keeps a pair that only one side
// recorded, which is what a reconciliation has to show: sales of 1000 from A to B without a
// matching purchase still yield a row, with AmountPurchase and CurrencyPurchase null. Hint follows
// the ORDER BY because OPTION has to be the last clause of a statement.
QString PairSelect(const QString& Sales, const QString& Purchase, const QString& Hint) {
  // Takes an identifying column from whichever side has it, under its plain name. QString::arg
  // replaces every %1, so one argument fills all three places.
  auto either = [](const char* column) {
    const QString c = QString::fromLatin1(column);
    return QStringLiteral("ISNULL(TB_Sales.%1, TB_Purchase.%1) AS %1").arg(c);
  };
  // ReadPairs reads this select list by position, 0 to 9. Adding, removing or moving a column here
  // means changing the indexes there.
  return QStringLiteral("SELECT ") + either("CompanyCodeSales") + QStringLiteral(", ") + either("CompanyNameSales") +
         QStringLiteral(", ") + either("VATNumberSales") + QStringLiteral(", ") + either("CompanyCodePurchase") +
         QStringLiteral(", ") + either("CompanyNamePurchase") + QStringLiteral(", ") + either("VATNumberPurchase") +
         QStringLiteral(
             ", TB_Sales.Amount AS AmountSales, TB_Sales.Currency AS CurrencySales, TB_Purchase.Amount AS "
             "AmountPurchase, TB_Purchase.Currency AS CurrencyPurchase FROM (") +
         Sales + QStringLiteral(") TB_Sales FULL OUTER JOIN (") + Purchase +
         QStringLiteral(
             ") TB_Purchase ON (TB_Sales.VATNumberPurchase = TB_Purchase.VATNumberPurchase) AND (TB_Sales.VATNumberSales "
             "= TB_Purchase.VATNumberSales) AND (TB_Sales.Currency = TB_Purchase.Currency) ORDER BY VATNumberSales, "
             "VATNumberPurchase") +
         Hint + QStringLiteral("; ");
}

// Joins a listing row to the one invoice line that produced it, so amounts come from the invoice
// line and not from the listing. Listing rows without such a line drop out through the inner join.
const QString kListingFrom = QStringLiteral(
    "FROM [Quarterly Sales Listing] QSL INNER JOIN Documents D ON QSL.[Document ID] = D.ID INNER JOIN [Invoice "
    "Properties] IP ON IP.[Document ID] = D.ID INNER JOIN [Invoice Lines] IL ON IL.ID = QSL.ProducedByInvoiceLineID");
// Reaches the lines through their invoice, so all lines of a document take part, whether or not
// they led to a listing row.
const QString kInvoiceFrom = QStringLiteral(
    "FROM Documents D INNER JOIN [Invoice Properties] IP ON IP.[Document ID] = D.ID INNER JOIN [Invoice Lines] IL ON "
    "IL.[Invoice properties ID] = IP.ID");

// Called before a pair batch is built or sent, so on another database type the caller gets the
// given message and its report list stays as it was.
void RequireSqlServer(const TEngineWarehouseDataModule& Module, const QString& Message) {
  if (Module.GetDatabaseType() != dt_SqlServer) throw Exception(Message);
}

}  // namespace

// Pairs listing rows of type 0 with those of type 1. A listing row holds only the other party's
// VAT number; the number of the declaring company is looked up by company ID and by the country of
// the listing.
QString TIntercompanyReconciliations::ECReconciliationBatch(TDateTime StartDate, TDateTime EndDate,
                                                            TCurrency Currency) const {
  const QString sales = PairPart(
      kListingFrom + QStringLiteral(" INNER JOIN [VAT Numbers] VS ON (VS.[Company ID] = IP.[Supplier ID]) AND (VS.Country = QSL.Country)"),
      QStringLiteral("VS.[VAT Number]"), QStringLiteral("QSL.[VAT Number Customer]"), QStringLiteral("(QSL.ListingType = 0)"));
  // The roles of the columns turn round on this side: the listing's customer column now holds the
  // seller, and the buyer is the looked-up number. For a sale from DE to FR, the type 0 row has
  // country DE and the French number, while the type 1 row has country FR and the German number.
  // Passing them in this order makes both sides come out as German seller, French buyer, so the
  // join in PairSelect can match them.
  const QString purchase = PairPart(
      kListingFrom + QStringLiteral(" INNER JOIN [VAT Numbers] VB ON (VB.[Company ID] = IP.[Customer ID]) AND (VB.Country = QSL.Country)"),
      QStringLiteral("QSL.[VAT Number Customer]"), QStringLiteral("VB.[VAT Number]"), QStringLiteral("(QSL.ListingType = 1)"));
  // The order is fixed: the temp table must be filled before the select reads it and dropped
  // after. TCurrency is turned into its code here, whereas the detail batches receive the code
  // itself.
  return Declarations(CurrencyToCode(Currency), StartDate, EndDate, false) + FillDistinctReporters() +
         PairSelect(sales, purchase, QString()) + QStringLiteral("DROP TABLE #DistinctReporterVATNumbers; ");
}

// Works on invoices instead of listing rows. Both VAT numbers are stored on the invoice itself, so
// the two sides use the same seller and buyer expressions and differ only in document type: 0 and
// 2 for sales, 1 and 3 for purchases. ReadDetails splits its totals along the same line.
QString TIntercompanyReconciliations::IntercompanyReconciliationBatch(TDateTime StartDate, TDateTime EndDate,
                                                                      TCurrency Currency) const {
  const QString seller = QStringLiteral("IP.[VAT Number Used By Supplier]");
  const QString buyer = QStringLiteral("IP.[VAT Number Used By Customer]");
  const QString sales = PairPart(kInvoiceFrom, seller, buyer,
                                 QStringLiteral("(D.ReportingDocumentType = 1) AND (IP.DocumentType IN (0, 2))"));
  const QString purchase = PairPart(kInvoiceFrom, seller, buyer,
                                    QStringLiteral("(D.ReportingDocumentType = 1) AND (IP.DocumentType IN (1, 3))"));
  // OPTION(RECOMPILE) makes SQL Server plan the select with the actual values of the date and
  // currency variables instead of general estimates. It affects the plan, not the result.
  return Declarations(CurrencyToCode(Currency), StartDate, EndDate, false) + FillDistinctReporters() +
         PairSelect(sales, purchase, QStringLiteral(" OPTION(RECOMPILE)")) +
         QStringLiteral("DROP TABLE #DistinctReporterVATNumbers; ");
}

// Lists the rows behind one pair of the EC report, with the same joins and filters as
// ECReconciliationBatch but without grouping. An invoice with three listed lines therefore gives
// three rows. VATNumberFrom is the seller and VATNumberTo the buyer, as in TInterCompanyReconLine.
QString TIntercompanyReconciliations::ECReconciliationDetailsBatch(const QString& VATNumberFrom,
                                                                   const QString& VATNumberTo, const QString& Currency,
                                                                   TDateTime StartDate, TDateTime EndDate) const {
  // Writes one half of the union. own is the looked-up number of the declaring company, compared
  // with ownVariable; the number in the listing is compared with otherVariable. Both must also be
  // reporting numbers.
  auto side = [&](int type, const QString& join, const QString& own, const QString& ownVariable,
                  const QString& otherVariable, const QString& supplierInvoice) {
    return QStringLiteral("SELECT IP.[Invoice Number] AS InvoiceNumber, ") + kAmount +
           QStringLiteral(" AS Amount, D.[Transaction Date] AS TransactionDate, IP.[Invoice Date] AS InvoiceDate, ") +
           supplierInvoice + QStringLiteral(" AS SupplierInvoiceNumber, QSL.ListingType AS ListingType ") + kListingFrom +
           join + QStringLiteral(" WHERE (QSL.ListingType = ") + Int(type) + QStringLiteral(") AND (") + own +
           QStringLiteral(" = ") + ownVariable + QStringLiteral(") AND (QSL.[VAT Number Customer] = ") + otherVariable +
           QStringLiteral(") AND (") + own + kInDetailReporters +
           QStringLiteral(") AND (QSL.[VAT Number Customer]") + kInDetailReporters +
           QStringLiteral(") AND (D.[Transaction Date] >= @StartDate) AND (D.[Transaction Date] <= @EndDate) AND (") +
           kCurrency + QStringLiteral(" = @Currency)");
  };
  const QString sales =
      side(0, QStringLiteral(" INNER JOIN [VAT Numbers] VS ON (VS.[Company ID] = IP.[Supplier ID]) AND (VS.Country = QSL.Country)"),
           QStringLiteral("VS.[VAT Number]"), QStringLiteral("@VATNumberSupplier"), QStringLiteral("@VATNumberCustomer"),
           QStringLiteral("''"));
  // The variables trade places here because the declaring company is now the buyer: its own number
  // must equal the customer variable, and the listing's number the supplier variable.
  const QString purchase =
      side(1, QStringLiteral(" INNER JOIN [VAT Numbers] VB ON (VB.[Company ID] = IP.[Customer ID]) AND (VB.Country = QSL.Country)"),
           QStringLiteral("VB.[VAT Number]"), QStringLiteral("@VATNumberCustomer"), QStringLiteral("@VATNumberSupplier"),
           QStringLiteral("IP.SupplierInvoiceNumber"));
  // The SET statements have to come after the declarations and before the select. UNION ALL rather
  // than UNION matters: two lines with equal invoice number, dates and amount are separate
  // amounts, and UNION would merge them and lower the total. The ORDER BY covers the whole union
  // and puts type 0 before type 1.
  return Declarations(Currency, StartDate, EndDate, true) + QStringLiteral("SET @VATNumberSupplier = ") +
         Unicode(VATNumberFrom, dt_SqlServer) + QStringLiteral("; SET @VATNumberCustomer = ") +
         Unicode(VATNumberTo, dt_SqlServer) + QStringLiteral("; ") + FillDetailReporters() + sales +
         QStringLiteral(" UNION ALL ") + purchase + QStringLiteral(" ORDER BY ListingType; DROP TABLE #ReporterVATNumbers;");
}

// Lists the invoices behind one pair of the intercompany report. Unlike the EC details it adds up
// the lines, so an invoice with lines of 100, 50 and 25 becomes one row of 175.
QString TIntercompanyReconciliations::IntercompanyReconciliationDetailsBatch(const QString& VATNumberFrom,
                                                                             const QString& VATNumberTo,
                                                                             const QString& Currency,
                                                                             TDateTime StartDate,
                                                                             TDateTime EndDate) const {
  // types is pasted into an IN list. extraGroup exists because a selected column that isn't
  // aggregated must be in the GROUP BY: the purchase half selects a real supplier invoice number
  // and adds it, while the sales half selects a constant, which needs no grouping. Both halves
  // must keep the same columns in the same order for the union.
  auto side = [&](const QString& types, const QString& supplierInvoice, const QString& extraGroup) {
    return QStringLiteral("SELECT IP.[Invoice Number] AS InvoiceNumber, SUM(") + kAmount +
           QStringLiteral(
               ") AS Amount, D.[Transaction Date] AS TransactionDate, IP.[Invoice Date] AS InvoiceDate, IP.DocumentType "
               "AS DocumentType, D.[User ID] AS CompanyID, ") +
           supplierInvoice + QStringLiteral(" AS SupplierInvoiceNumber ") + kInvoiceFrom +
           QStringLiteral(" WHERE (D.ReportingDocumentType = 1) AND (IP.DocumentType IN (") + types +
           QStringLiteral(
               ")) AND (IP.[VAT Number Used By Supplier] = @VATNumberSupplier) AND (IP.[VAT Number Used By Customer] = "
               "@VATNumberCustomer) AND (IP.[VAT Number Used By Supplier]") +
           kInDetailReporters + QStringLiteral(") AND (IP.[VAT Number Used By Customer]") + kInDetailReporters +
           QStringLiteral(") AND (") + kCurrency +
           QStringLiteral(
               " = @Currency) AND (D.[Transaction Date] >= @StartDate) AND (D.[Transaction Date] <= @EndDate) GROUP BY "
               "IP.[Invoice Number], D.[Transaction Date], IP.[Invoice Date], IP.DocumentType, D.[User ID]") +
           extraGroup;
  };
  // Sorting by DocumentType mixes the two sides: types come as 0, 1, 2, 3, so sales and purchases
  // alternate rather than forming two blocks.
  return Declarations(Currency, StartDate, EndDate, true) + QStringLiteral("SET @VATNumberSupplier = ") +
         Unicode(VATNumberFrom, dt_SqlServer) + QStringLiteral("; SET @VATNumberCustomer = ") +
         Unicode(VATNumberTo, dt_SqlServer) + QStringLiteral("; ") + FillDetailReporters() +
         side(QStringLiteral("0, 2"), QStringLiteral("''"), QString()) + QStringLiteral(" UNION ALL ") +
         side(QStringLiteral("1, 3"), QStringLiteral("IP.SupplierInvoiceNumber"), QStringLiteral(", IP.SupplierInvoiceNumber")) +
         QStringLiteral(" ORDER BY DocumentType OPTION(RECOMPILE); DROP TABLE #ReporterVATNumbers;");
}

// Runs a pair batch and appends one object per row, without clearing aReport. The query is held by
// the local TPooledQuery, so the reference q must not be used beyond this method.
void TIntercompanyReconciliations::ReadPairs(const QString& Batch, TInterCompanyReconLines& aReport) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.OpenAsWritten(Batch);
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TInterCompanyReconLine>();
    // The sales side of the batch becomes From and the purchase side To. The indexes follow the
    // select list in PairSelect.
    line->CompanyCodeFrom = q.Fields(0).AsString();
    line->CompanyNameFrom = q.Fields(1).AsString();
    line->VATNumberFrom = q.Fields(2).AsString();
    line->CompanyCodeTo = q.Fields(3).AsString();
    line->CompanyNameTo = q.Fields(4).AsString();
    line->VATNumberTo = q.Fields(5).AsString();
    line->AmountFrom = q.Fields(6).AsFloat();
    line->AmountFromCurrency = CodeToCurrency(q.Fields(7).AsString());
    line->AmountTo = q.Fields(8).AsFloat();
    line->AmountToCurrency = CodeToCurrency(q.Fields(9).AsString());
    aReport.push_back(std::move(line));
  }
}

void TIntercompanyReconciliations::GenerateECReconciliation(TInterCompanyReconLines& aReport, TDateTime StartDate,
                                                            TDateTime EndDate, TCurrency Currency) {
  RequireSqlServer(Module, QStringLiteral("The EC reconciliation report not implemented for the current database type"));
  ReadPairs(ECReconciliationBatch(StartDate, EndDate, Currency), aReport);
}

void TIntercompanyReconciliations::GenerateIntercompanyReconciliation(TInterCompanyReconLines& aReport,
                                                                      TDateTime StartDate, TDateTime EndDate,
                                                                      TCurrency Currency) {
  RequireSqlServer(Module, QStringLiteral(
                               "The intercompany reconciliation report is not implemented for the current database type"));
  ReadPairs(IntercompanyReconciliationBatch(StartDate, EndDate, Currency), aReport);
}

// Several countries can share a currency, so codes are compared before they are added: DE, FR and
// SE at a date when the first two use the euro give EUR and SEK. The check also covers codes that
// the caller had already put in the list.
void TIntercompanyReconciliations::GetCurrenciesForReconciliation(QStringList& Currencies,
                                                                  TDateTime StartDateTransactions) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral(
      "SELECT \tDistinct(Country) FROM \t[VAT Numbers] WHERE \t[Company ID] \tIN ( \t\tSELECT \t\t\tID \t\tFROM "
      "\t\t\tCompanies \t\tWHERE \t\t\tReporterType = 1 \t) "));
  for (q.First(); !q.Eof(); q.Next()) {
    const QString code =
        CurrencyToCode(GetCountryCurrency(CodeToCountry(q.Fields(0).AsString(), laNoCountry), StartDateTransactions));
    if (!Currencies.contains(code)) Currencies << code;
  }
}

// Reads either detail batch; Intercompany has to tell which one, as their columns differ. Rows are
// appended to List, but the totals start from zero, so they cover only the rows of this call and
// not entries that List already held.
void TIntercompanyReconciliations::ReadDetails(const QString& Batch, bool Intercompany,
                                               TInterCompanyReconDetailsList& List, double& TotalSales,
                                               double& TotalPurchase) {
  TotalSales = 0;
  TotalPurchase = 0;
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.OpenAsWritten(Batch);
  for (q.First(); !q.Eof(); q.Next()) {
    auto details = std::make_unique<TInterCompanyReconDetails>();
    details->InvoiceNumber = q.FieldByName(QStringLiteral("InvoiceNumber")).AsString();
    details->ValueExclVAT = q.FieldByName(QStringLiteral("Amount")).AsFloat();
    details->TransactionDate = q.FieldByName(QStringLiteral("TransactionDate")).AsDateTime();
    details->InvoiceDate = q.FieldByName(QStringLiteral("InvoiceDate")).AsDateTime();
    details->SupplierInvoiceNumber = q.FieldByName(QStringLiteral("SupplierInvoiceNumber")).AsString();
    // The EC batch has no DocumentType or CompanyID column, so CompanyID keeps its default of 0
    // there. Both kinds of type land in ListingType, which steers the total below: rows of type 0
    // with 100, type 2 with -20 and type 1 with 80 give sales of 80 and purchases of 80.
    if (Intercompany) {
      details->ListingType = q.FieldByName(QStringLiteral("DocumentType")).AsInteger();
      details->CompanyID = q.FieldByName(QStringLiteral("CompanyID")).AsInteger();
    } else {
      details->ListingType = q.FieldByName(QStringLiteral("ListingType")).AsInteger();
    }
    (details->ListingType == 0 || details->ListingType == 2 ? TotalSales : TotalPurchase) += details->ValueExclVAT;
    // Must stay after the totals, since the move leaves details empty.
    List.push_back(std::move(details));
  }
}

void TIntercompanyReconciliations::GetECReconciliationDetails(TInterCompanyReconDetailsList& ReconDetailsList,
                                                              const QString& VATNumberFrom, const QString& VATNumberTo,
                                                              const QString& Currency, TDateTime StartDate,
                                                              TDateTime EndDate, double& TotalSales,
                                                              double& TotalPurchase) {
  ReadDetails(ECReconciliationDetailsBatch(VATNumberFrom, VATNumberTo, Currency, StartDate, EndDate), false,
              ReconDetailsList, TotalSales, TotalPurchase);
}

void TIntercompanyReconciliations::GetIntercompanyReconciliationDetails(
    TInterCompanyReconDetailsList& ReconDetailsList, const QString& VATNumberFrom, const QString& VATNumberTo,
    const QString& Currency, TDateTime StartDate, TDateTime EndDate, double& TotalSales, double& TotalPurchase) {
  ReadDetails(IntercompanyReconciliationDetailsBatch(VATNumberFrom, VATNumberTo, Currency, StartDate, EndDate), true,
              ReconDetailsList, TotalSales, TotalPurchase);
}

// Sums the amounts stored in the listing itself, not those of the invoice lines, and applies no
// currency filter. Only the customer number is limited to reporting companies. The dates are
// written for the database type in use, unlike in the batches above, which are fixed to SQL
// Server.
TWarehouseQuery* TIntercompanyReconciliations::GetIntercompanyICData(int DataKind, TDateTime StartDate,
                                                                     TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  // The sum has no alias, so the result is best read by position: 0 country, 1 customer VAT
  // number, 2 amount. DataKind is compared with ListingType as it is.
  q->SetSQL(TQuery::FormatQuery(
      QStringLiteral(
          "SELECT     [Quarterly Sales Listing].Country, [Quarterly Sales Listing].[VAT Number Customer], "
          "Sum([Quarterly Sales Listing].Amount) FROM         [Quarterly Sales Listing] Inner Join [Documents] on "
          "[Quarterly Sales Listing].[Document ID] = Documents.ID WHERE     (Documents.[Transaction Date] >= ") +
          DateLiteral(StartDate, db) + QStringLiteral(") and (Documents.[Transaction Date] <= ") +
          DateLiteral(EndDate, db) + QStringLiteral(") and (ListingType = ") + Int(DataKind) +
          QStringLiteral(
              ") and ([Quarterly Sales Listing].[VAT Number Customer] IN (SELECT [VAT Numbers].[VAT Number] FROM [VAT "
              "Numbers] INNER JOIN Companies ON [VAT Numbers].[Company ID] = Companies.ID WHERE Companies.ReporterType = "
              "1)) Group By [VAT Number Customer], Country Order By [Quarterly Sales Listing].Country, [Quarterly Sales "
              "Listing].[VAT Number Customer];"),
      db));
  return q;
}
