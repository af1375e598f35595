/*
 * Builds and runs the SQL behind two VAT listings, the customer listing and the reverse-charge
 * listing, and turns the result rows into records for the caller's list. For either listing, a
 * summary method totals amounts per VAT number and a detail method repeats its filters to split
 * one VAT number into invoices. Other methods maintain the [Customer Listing] table: clear it for
 * a user and country, find the documents that qualify, then store a row per document, which is
 * also the order a rebuild needs. The methods that change the table report an Exception as false,
 * while the listing reads let it through to the caller. Between calls they share only Module,
 * through which the SQL runs.
 */
#include "warehouse/reporting/local_listing_queries.h"

#include "foundation/currency.h"
#include "foundation/number_text.h"
#include "foundation/reporting_settings.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/reporting/company_period_sql.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/reporting/generic_queries.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QDir>
#include <QFile>

using namespace master_data;

namespace {

// Shared FROM fragment for the customer listing reads. The inner joins tie a listing row to the
// invoice line that produced it, so amounts come from that line and a listing row without a
// matching line yields nothing. Its bracketing lets it stand directly after FROM or nested inside
// a further join.
const QString kCustomerListingJoins = QStringLiteral(
    "[Invoice Properties] INNER JOIN ((Documents INNER JOIN [Customer Listing] ON Documents.ID = [Customer "
    "Listing].[Document ID]) INNER JOIN [Invoice Lines] ON [Customer Listing].ProducedByInvoiceLineID = [Invoice "
    "Lines].ID) ON [Invoice Properties].[Document ID] = Documents.ID");

// A purchase row when the stored listing type is 1, else (also null or unreadable) a sales row.
TLocalListingLineType LineTypeOf(const TADOField& f) {
  // The value is read as text and must parse as a whole number: " 1 " counts as a purchase after
  // trimming, while "1.0" fails to parse and becomes a sales row.
  bool ok = false;
  const int v = f.IsValid() ? f.AsString().trimmed().toInt(&ok) : 0;
  return ok && v == 1 ? locPurchases : locSales;
}

// Listing rows are stored under the reporting code, so filters have to compare against that same
// code rather than another country notation.
QString CountryLiteral(TCountry Country, TDatabaseType db) { return Unicode(CountryToReportingCode(Country), db); }

}  // namespace

// Appends one record per group and leaves entries already in CustomerListing alone, so a caller
// that wants a fresh list must empty it first. Passing laNoCountry drops the country filter, and a
// line type other than locSales or locPurchases returns both types.
void TLocalListingQueries::GetDocumentsAndLocalListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                       TLocalListingRecordList& CustomerListing,
                                                       TCountry CustomerCountry, TLocalListingLineType ListingLineType) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The date column depends on the country. It is spliced in as an SQL expression, so the range
  // filter and the month and year columns must use this same value to refer to the same date.
  const QString D = LocalListingDateColumn(CustomerCountry);
  // The currency is fixed once, as it stands on StartDate, and applies to the whole period.
  const TCurrency L = GetCountryCurrency(CustomerCountry, StartDate);
  const bool gb = CustomerCountry == laGB;
  QString sql = QStringLiteral(
      "SELECT [Customer Listing].[VAT Number Customer], [Customer Listing].ListingType, SUM([Invoice Lines].[Value "
      "Excl VAT]) AS TotalValueExclVAT, SUM([Invoice Lines].[Value Excl VAT 2]) AS TotalValueExclVAT2, SUM([Invoice "
      "Lines].[Value VAT]) AS TotalValueVAT, SUM([Invoice Lines].[Value VAT 2]) AS TotalValueVAT2, [Invoice "
      "Properties].Currency, [Invoice Properties].[Extra Currency], Companies_Supplier.Name AS SupName, "
      "Companies_Customer.Name AS CustName, [Invoice Properties].[Supplier ID] AS SupID, [Invoice Properties].[Customer "
      "ID] AS CustID, Companies_Supplier.ZIP as ZipSupplier, Companies_Customer.ZIP AS ZipCustomer ");
  // GB records are split by month as well. A customer with invoices in January and February gives
  // two records for GB and one elsewhere, other grouped columns being equal.
  if (gb)
    sql += QStringLiteral(", Month(") + D + QStringLiteral(") AS TransactionDateMonth, Year(") + D +
           QStringLiteral(") AS TransactionDateYear ");
  // The right joins keep an invoice whose supplier or customer has no Companies row; its name and
  // ZIP then come back null instead of the amounts dropping out of the listing.
  sql += QStringLiteral(
             "FROM Companies AS Companies_Customer RIGHT JOIN (Companies AS Companies_Supplier RIGHT JOIN (") +
         kCustomerListingJoins +
         QStringLiteral(") ON Companies_Supplier.ID = [Invoice Properties].[Supplier ID]) ON Companies_Customer.ID = "
                        "[Invoice Properties].[Customer ID] ");
  // Documents of the user's combined companies count too, through the ID list from the combination
  // store. Both period limits are inclusive.
  sql += QStringLiteral("WHERE ((Documents.[User ID]) IN (") +
         TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND ((") + D +
         QStringLiteral(") >= ") + DateLiteral(StartDate, db) + QStringLiteral(") AND ((") + D + QStringLiteral(") <= ") +
         DateLiteral(EndDate, db) + QStringLiteral(") ");
  if (CustomerCountry != laNoCountry)
    sql += QStringLiteral(" AND ([Customer Listing].[Country] = ") + CountryLiteral(CustomerCountry, db) +
           QStringLiteral(") ");
  // A null ListingType counts as a sale here, matching LineTypeOf. Change one without the other
  // and rows would be filtered as one type and labelled as the other.
  if (ListingLineType == locSales)
    sql += QStringLiteral(" AND (([Customer Listing].[ListingType] = 0) OR ([Customer Listing].[ListingType] IS NULL)) ");
  else if (ListingLineType == locPurchases)
    sql += QStringLiteral(" AND ([Customer Listing].[ListingType] = 1) ");
  // Every selected column that is not a sum has to be repeated here. One VAT number can therefore
  // return several rows, for example one per supplier or per pair of currencies.
  sql += QStringLiteral(
      " GROUP BY [Customer Listing].[VAT Number Customer], [Customer Listing].[ListingType], [Invoice "
      "Properties].[Currency], [Invoice Properties].[Extra Currency], Companies_Supplier.Name, Companies_Customer.Name, "
      "[Invoice Properties].[Supplier ID], [Invoice Properties].[Customer ID], Companies_Supplier.ZIP, "
      "Companies_Customer.ZIP ");
  // Must mirror the two extra GB columns of the SELECT, because a selected expression that is
  // neither grouped nor aggregated is rejected.
  if (gb) sql += QStringLiteral(" , Month(") + D + QStringLiteral("), Year(") + D + QStringLiteral(") ");
  if (L != cuNoCurrency) {
    // Parenthesised: the two currencies are alternatives.
    const QString code = Unicode(CurrencyToCode(L), db);
    // HAVING can test the currencies because both are grouped columns. Groups with no amount in
    // the local currency are dropped here, so the loop below finds a match on one of the two
    // whenever L is set.
    sql += QStringLiteral(" HAVING (([Invoice Properties].[Currency] = ") + code +
           QStringLiteral(") OR ([Invoice Properties].[Extra Currency] = ") + code + QStringLiteral(")) ");
  }
  sql += QStringLiteral(" ORDER BY [Customer Listing].[VAT Number Customer]");
  // The query reference q comes from read, so read has to stay in scope until the loop has
  // finished.
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(sql);
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TLocalListingRecord>();
    // This is the requested country, not a value from the row, so a call with laNoCountry gives
    // records that carry laNoCountry.
    r->Country = CustomerCountry;
    r->VATNumberCustomer = q.FieldByName(QStringLiteral("VAT Number Customer")).AsString();
    const TCurrency currency = CodeToCurrency(q.FieldByName(QStringLiteral("Currency")).AsString());
    const TCurrency extra = CodeToCurrency(q.FieldByName(QStringLiteral("Extra Currency")).AsString());
    // An invoice can hold its amounts in two currencies, the "2" columns belonging to Extra
    // Currency. If only Extra Currency equals L, with TotalValueExclVAT2 100.00 and TotalValueVAT2
    // 21.00, the record gets 100.00 and 21.00 and a TotalValue of 121.00. Without a local currency
    // the main amounts are taken as they are.
    if (L == cuNoCurrency || currency == L) {
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("TotalValueExclVAT")).AsFloat();
      r->TotalVAT = q.FieldByName(QStringLiteral("TotalValueVAT")).AsFloat();
    } else if (extra == L) {
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("TotalValueExclVAT2")).AsFloat();
      r->TotalVAT = q.FieldByName(QStringLiteral("TotalValueVAT2")).AsFloat();
    }
    // Only the total is rounded; the two parts keep the value the database returned.
    r->TotalValue = RoundToDecimals(r->TotalValueExclVAT + r->TotalVAT, 2);
    r->ListingLineType = LineTypeOf(q.FindField(QStringLiteral("ListingType")));
    // The record names the other party to the invoice: the supplier for a purchase, the customer
    // for a sale. Name, ID and ZIP have to switch together.
    const bool purchase = r->ListingLineType == locPurchases;
    r->Name = q.FieldByName(purchase ? QStringLiteral("SupName") : QStringLiteral("CustName")).AsString();
    r->NameID = q.FieldByName(purchase ? QStringLiteral("SupID") : QStringLiteral("CustID")).AsInteger();
    r->ZIP = q.FieldByName(purchase ? QStringLiteral("ZipSupplier") : QStringLiteral("ZipCustomer")).AsString();
    if (gb) {
      r->TransactionDateMonth = q.FieldByName(QStringLiteral("TransactionDateMonth")).AsInteger();
      r->TransactionDateYear = q.FieldByName(QStringLiteral("TransactionDateYear")).AsInteger();
    }
    CustomerListing.push_back(std::move(r));
  }
}

// Breaks one VAT number of the summary into invoices. It uses the same date column, start-date
// currency and type filter as GetDocumentsAndLocalListing, and these have to change together or
// the details no longer add up to the summary. The country filter is unconditional here, and
// records are appended to LineDetails.
void TLocalListingQueries::GetLocalListingLineDetails(int UserID, TCountry Country, TDateTime StartDate,
                                                      TDateTime EndDate, const QString& VATNumberCustomer,
                                                      TLocalListingLineType ListingLineType,
                                                      TListingDetailRecordList& LineDetails) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString D = LocalListingDateColumn(Country);
  const TCurrency L = GetCountryCurrency(Country, StartDate);
  QString sql = QStringLiteral(
                    "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice "
                    "Properties].[Currency], [Invoice Properties].[Extra Currency], SUM([Invoice Lines].[Value Excl "
                    "VAT]) as TotalValueExclVAT, SUM([Invoice Lines].[Value VAT]) as TotalValueVAT, SUM([Invoice "
                    "Lines].[Value Excl VAT 2]) as TotalValueExclVAT2, SUM([Invoice Lines].[Value VAT 2]) as "
                    "TotalValueVAT2 FROM ") +
                kCustomerListingJoins + QStringLiteral(" WHERE ((Documents.[User ID]) IN (") +
                TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND ((") + D +
                QStringLiteral(") >= ") + DateLiteral(StartDate, db) + QStringLiteral(") AND ((") + D +
                QStringLiteral(") <= ") + DateLiteral(EndDate, db) +
                QStringLiteral(") AND ([Customer Listing].[Country] =") + CountryLiteral(Country, db) +
                QStringLiteral(") AND ([Customer Listing].[VAT Number Customer] = ") + Unicode(VATNumberCustomer, db) +
                QStringLiteral(") ");
  if (ListingLineType == locSales)
    sql += QStringLiteral(" AND (([Customer Listing].ListingType = 0) OR ([Customer Listing].ListingType IS NULL)) ");
  else if (ListingLineType == locPurchases)
    sql += QStringLiteral(" AND (([Customer Listing].ListingType = 1)) ");
  // Lines are summed per invoice, so lines of 10, 20 and 30 give one record of 60. Documents that
  // share number, date, type and both currencies also merge into one record, which is why
  // DocumentID is not filled in.
  sql += QStringLiteral(
      "GROUP BY [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Customer "
      "Listing].ListingType, [Invoice Properties].[Currency], [Invoice Properties].[Extra Currency] ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(sql);
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TLocalListingDetailRecord>();
    r->Country = Country;
    r->InvoiceNumber = q.FieldByName(QStringLiteral("Invoice Number")).AsString();
    r->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
    // Same choice of amount pair as in the summary. There is no HAVING clause here, so an invoice
    // with neither currency equal to L still yields a record, its amounts left as the new record
    // had them.
    if (CodeToCurrency(q.FieldByName(QStringLiteral("Currency")).AsString()) == L) {
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("TotalValueExclVAT")).AsFloat();
      r->TotalValueVAT = q.FieldByName(QStringLiteral("TotalValueVAT")).AsFloat();
    } else if (CodeToCurrency(q.FieldByName(QStringLiteral("Extra Currency")).AsString()) == L) {
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("TotalValueExclVAT2")).AsFloat();
      r->TotalValueVAT = q.FieldByName(QStringLiteral("TotalValueVAT2")).AsFloat();
    }
    // The column is not selected; the filter already guarantees that the row matches the requested
    // number.
    r->VATNumber = VATNumberCustomer;
    LineDetails.push_back(std::move(r));
  }
}

// Lists the listing rows of a single document, without user or period filter. Unlike the overload
// above it empties LineDetails first and does not group, so a document with three listed invoice
// lines gives three records. VAT amounts are not selected, so TotalValueVAT is left untouched.
void TLocalListingQueries::GetLocalListingLineDetails(int DocumentID, TListingDetailRecordList& LineDetails) {
  LineDetails.clear();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice "
                     "Properties].[Currency], [Invoice Properties].[Extra Currency], [Invoice Lines].[Value Excl VAT], "
                     "[Invoice Lines].[Value Excl VAT 2], [Customer Listing].[Country], [Customer Listing].[VAT Number "
                     "Customer] FROM ") +
      kCustomerListingJoins + QStringLiteral(" WHERE Documents.[ID] = ") + Int(DocumentID));
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TLocalListingDetailRecord>();
    r->DocumentID = DocumentID;
    r->InvoiceNumber = q.FieldByName(QStringLiteral("Invoice Number")).AsString();
    r->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
    r->Country = CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString(), laNoCountry);
    r->VATNumber = q.FieldByName(QStringLiteral("VAT Number Customer")).AsString();
    // With no period to go by, the currency follows from the row's own country and invoice date.
    // Both fields must therefore be filled before this call.
    const TCurrency local = GetCountryCurrency(r->Country, r->InvoiceDate);
    if (CodeToCurrency(q.FieldByName(QStringLiteral("Currency")).AsString()) == local)
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("Value Excl VAT")).AsFloat();
    else if (CodeToCurrency(q.FieldByName(QStringLiteral("Extra Currency")).AsString()) == local)
      r->TotalValueExclVAT = q.FieldByName(QStringLiteral("Value Excl VAT 2")).AsFloat();
    LineDetails.push_back(std::move(r));
  }
}

namespace {

// Gives the type filter as text that starts with AND, so it can only follow an existing condition.
// A null type counts as a sale, as in LineTypeOf, and for another line type the result is empty,
// which leaves both types in.
QString ReverseChargeTypeCondition(TLocalListingLineType ListingLineType) {
  if (ListingLineType == locSales)
    return QStringLiteral(
        " AND (((ReverseChargeListing.ListingType)=0) OR ((ReverseChargeListing.ListingType) IS NULL)) ");
  if (ListingLineType == locPurchases) return QStringLiteral(" AND ((ReverseChargeListing.ListingType)=1) ");
  return QString();
}

// The statement a country's base-return folder may hold for its reverse-charge listing; empty
// when there is none.
QString BaseQueryOverride(TCountry Country) {
  QString folder = GetBaseReturnsFolder();
  const QString path = QDir(folder).filePath(QStringLiteral("ReverseChargeListing/") + CountryToReportingCode(Country) +
                                             QStringLiteral("/BaseQuery.xml"));
  // A missing file, a document that does not load and an absent BaseQuery/Query node all give the
  // same empty text, so the caller quietly uses its built-in statement.
  if (!QFile::exists(path)) return QString();
  TDomDocument document;
  if (!document.Load(path)) return QString();
  const TDomNode node = document.SelectSingleNode(QStringLiteral("BaseQuery/Query"));
  return node.IsNull() ? QString() : node.Text();
}

}  // namespace

// Totals taxable basis and reversed VAT per VAT number, from the built-in statement or from the
// country's own one when BaseQueryOverride finds it. The period is tested on the transaction date
// for every country, unlike the customer listing, where the date column varies. Records are
// appended to the list.
void TLocalListingQueries::GetReverseChargeListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                   TReverseChargeListingRecordList& ReverseChargeListing,
                                                   TCountry Country, TLocalListingLineType ListingLineType) {
  const TDatabaseType db = Module.GetDatabaseType();
  const bool gb = Country == laGB;
  QString sql = QStringLiteral(
      "SELECT ReverseChargeListing.Country, ReverseChargeListing.VATNumberCustomer, ReverseChargeListing.ListingType, "
      "ReverseChargeListing.Currency, SUM(ReverseChargeListing.TaxableBasis) AS SumOfTaxableBasis, "
      "SUM(ReverseChargeListing.VATReversed) AS SumOfVATReversed, Companies_Supplier.Name AS SupName, "
      "Companies_Customer.Name AS CustName, [Invoice Properties].[Supplier ID] AS SupID, [Invoice Properties].[Customer "
      "ID] AS CustID ");
  if (gb)
    sql += QStringLiteral(", Month(Documents.[Transaction Date]) AS TransactionDateMonth, Year(Documents.[Transaction "
                          "Date]) AS TransactionDateYear ");
  // The WHERE opens one bracket more than the user filter needs. It stays open through the date,
  // country and type conditions and closes just before GROUP BY, so a new condition belongs inside
  // it. The left joins keep documents whose supplier or customer is not in Companies.
  sql += QStringLiteral(
             "FROM ((ReverseChargeListing INNER JOIN (Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
             "[Invoice Properties].[Document ID]) ON ReverseChargeListing.DocumentID = Documents.ID) LEFT JOIN Companies "
             "AS Companies_Supplier ON [Invoice Properties].[Supplier ID] = Companies_Supplier.ID) LEFT JOIN Companies "
             "AS Companies_Customer ON [Invoice Properties].[Customer ID] = Companies_Customer.ID WHERE (((Documents.[User "
             "ID]) IN (") +
         TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
         QStringLiteral(")) AND ((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
         QStringLiteral(") AND ((Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) +
         QStringLiteral(") AND ((ReverseChargeListing.Country)= ") + CountryLiteral(Country, db) + QStringLiteral(") ") +
         ReverseChargeTypeCondition(ListingLineType) +
         QStringLiteral(
             ") GROUP BY ReverseChargeListing.Country, ReverseChargeListing.VATNumberCustomer, "
             "ReverseChargeListing.ListingType, ReverseChargeListing.Currency, Companies_Supplier.Name, "
             "Companies_Customer.Name, [Invoice Properties].[Supplier ID], [Invoice Properties].[Customer ID] ");
  // Mirrors the GB month and year columns added to the SELECT above.
  if (gb) sql += QStringLiteral(" , Month(Documents.[Transaction Date]), Year(Documents.[Transaction Date]) ");
  sql += QStringLiteral("ORDER BY ReverseChargeListing.VATNumberCustomer");

  TPooledQuery read(Module);
  TWarehouseQuery* q = nullptr;
  QString own = BaseQueryOverride(Country);
  // The country's statement replaces the built-in one entirely; nothing from sql is merged into
  // it. Of the arguments it is given only the user and the period, so ListingLineType has no
  // effect on this path.
  if (!own.isEmpty()) {
    TGenericQueries generic(Module);
    TADOParameters parameters;
    // Both checks run before the text reaches the database. The first also fills the parameters,
    // which are then copied to the query.
    generic.CheckInjectionFields(own, UserID, StartDate, EndDate, parameters);
    TGenericQueries::CheckReadOnlyStatement(own);
    TWarehouseQuery& query = read.Query();
    // Clearing first keeps values from an earlier use of the query object out of this statement.
    // The values must be in place before Open, and the second Clear stops them from lingering on
    // the object afterwards.
    query.Parameters().Clear();
    for (const auto& [name, value] : parameters.Items()) query.Parameters().SetValue(name, value);
    q = &read.Open(own);
    query.Parameters().Clear();
  } else {
    q = &read.Open(sql);
  }
  // One loop reads both statements, so a country's own query has to return the same column names
  // as the built-in one, for GB including TransactionDateMonth and TransactionDateYear.
  for (q->First(); !q->Eof(); q->Next()) {
    auto r = std::make_unique<TReverseChargeListingRecord>();
    r->Country = Country;
    r->VATNumber = q->FieldByName(QStringLiteral("VATNumberCustomer")).AsString();
    r->ListingLineType = LineTypeOf(q->FindField(QStringLiteral("ListingType")));
    const bool purchase = r->ListingLineType == locPurchases;
    r->Name = q->FieldByName(purchase ? QStringLiteral("SupName") : QStringLiteral("CustName")).AsString();
    r->NameID = q->FieldByName(purchase ? QStringLiteral("SupID") : QStringLiteral("CustID")).AsInteger();
    r->TaxableBasis = q->FieldByName(QStringLiteral("SumOfTaxableBasis")).AsFloat();
    r->VATReversed = q->FieldByName(QStringLiteral("SumOfVATReversed")).AsFloat();
    if (gb) {
      r->TransactionDateMonth = q->FieldByName(QStringLiteral("TransactionDateMonth")).AsInteger();
      r->TransactionDateYear = q->FieldByName(QStringLiteral("TransactionDateYear")).AsInteger();
    }
    ReverseChargeListing.push_back(std::move(r));
  }
}

// Splits one VAT number of the reverse-charge listing into invoices, with the filters of the
// built-in summary statement. A country's own base query is not consulted here. Records are
// appended to LineDetails.
void TLocalListingQueries::GetReverseChargeListingLineDetails(int UserID, TCountry Country, TDateTime StartDate,
                                                              TDateTime EndDate, const QString& VATNumber,
                                                              TLocalListingLineType ListingLineType,
                                                              TListingDetailRecordList& LineDetails) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral(
          "SELECT ReverseChargeListing.Country, ReverseChargeListing.VATNumberCustomer, "
          "ReverseChargeListing.ListingType, ReverseChargeListing.Currency, SUM(ReverseChargeListing.TaxableBasis) AS "
          "SumOfTaxableBasis, SUM(ReverseChargeListing.VATReversed) AS SumOfVATReversed, [Invoice Properties].[Invoice "
          "Number], [Invoice Properties].[Invoice Date], [Invoice Properties].SupplierInvoiceNumber FROM "
          "(ReverseChargeListing INNER JOIN (Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
          "Properties].[Document ID]) ON ReverseChargeListing.DocumentID = Documents.ID) WHERE (((Documents.[User ID]) "
          "IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND ((Documents.[Transaction Date]) >= ") + DateLiteral(StartDate, db) +
      QStringLiteral(") AND ((Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((ReverseChargeListing.Country)= ") + CountryLiteral(Country, db) +
      QStringLiteral(") AND ((ReverseChargeListing.VATNumberCustomer)= ") + Unicode(VATNumber, db) +
      QStringLiteral(") ") + ReverseChargeTypeCondition(ListingLineType) +
      QStringLiteral(
          ") GROUP BY ReverseChargeListing.Country, ReverseChargeListing.VATNumberCustomer, "
          "ReverseChargeListing.ListingType, ReverseChargeListing.Currency, [Invoice Properties].[Invoice Number], "
          "[Invoice Properties].[Invoice Date], [Invoice Properties].SupplierInvoiceNumber ORDER BY "
          "ReverseChargeListing.VATNumberCustomer"));
  for (q.First(); !q.Eof(); q.Next()) {
    auto r = std::make_unique<TLocalListingDetailRecord>();
    r->Country = Country;
    r->InvoiceNumber = q.FieldByName(QStringLiteral("Invoice Number")).AsString();
    r->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
    r->SupplierInvoiceNumber = q.FieldByName(QStringLiteral("SupplierInvoiceNumber")).AsString();
    // The detail record is shared with the customer listing, so the taxable basis goes into the
    // value excluding VAT and the reversed VAT into the VAT field: a basis of 1000 with 210
    // reversed is stored as 1000 and 210.
    r->TotalValueExclVAT = q.FieldByName(QStringLiteral("SumOfTaxableBasis")).AsFloat();
    r->TotalValueVAT = q.FieldByName(QStringLiteral("SumOfVATReversed")).AsFloat();
    r->VATNumber = q.FieldByName(QStringLiteral("VATNumberCustomer")).AsString();
    LineDetails.push_back(std::move(r));
  }
}

// Replaces a customer's VAT number in the stored rows of one country, line type and period. The
// result tells only whether the statement ran: it is true as well when no row carried
// OldVATNumber.
bool TLocalListingQueries::UpdateLocalListingVATNumber(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                       const QString& OldVATNumber, const QString& VATNumber,
                                                       TCountry Country, TLocalListingLineType ListingLineType) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    // The enumerator's numeric value goes straight into the SQL, so it has to agree with the
    // stored ListingType, where 1 marks a purchase. Renumbering TLocalListingLineType would make
    // this update hit other rows.
    TPooledQuery(Module).Execute(
        QStringLiteral("UPDATE [Customer Listing] SET [Customer Listing].[VAT Number Customer] = ") +
        Unicode(VATNumber, db) + QStringLiteral(" WHERE ((([Customer Listing].[VAT Number Customer])= ") +
        Unicode(OldVATNumber, db) + QStringLiteral(")  AND (([Customer Listing].[Country]) = ") +
        CountryLiteral(Country, db) + QStringLiteral(")  AND (([Customer Listing].[ListingType]) = ") +
        Int(static_cast<int>(ListingLineType)) +
        QStringLiteral(")  AND (([Customer Listing].[Document ID]) in ( ") +
        CompanyDocumentsOfPeriodSQL(Module, UserID, StartDate, EndDate) + QStringLiteral(")))"));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Deletes the listing rows of one country for documents filed under exactly this UserID; combined
// companies are not included and no period applies. GetAndStoreCustomerListingData inserts without
// looking for an existing row, so a rebuild has to clear first or rows may repeat. True also
// covers the case where nothing was there to delete.
bool TLocalListingQueries::ClearCustomerListingsTable(int UserID, TCountry Country) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(QStringLiteral("DELETE FROM [Customer Listing] WHERE (Country = ") +
                                                         CountryLiteral(Country, db) +
                                                         QStringLiteral(") AND ([Document ID] IN (SELECT ID FROM "
                                                                        "Documents WHERE [User ID] = ") +
                                                         Int(UserID) + QStringLiteral("))"),
                                                     db));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Finds documents whose customer is established in the country and also has a VAT number there.
// The test of Companies.ID against UserID leaves out invoices where the user's own company is the
// customer. The join repeats a document for each matching VAT number, and the grouping reduces
// that to one ID. The result is in ascending order and empty when nothing qualifies.
std::vector<int> TLocalListingQueries::GetDocumentIDsWithCustomerListing(int UserID, TCountry Country) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString code = CountryLiteral(Country, db);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Documents.ID AS DocID FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
                     "[Invoice Properties].[Document ID]) INNER JOIN (Companies INNER JOIN [VAT Numbers] ON "
                     "Companies.ID = [VAT Numbers].[Company ID]) ON [Invoice Properties].[Customer ID] = Companies.ID "
                     "GROUP BY Documents.ID, Documents.[User ID], [VAT Numbers].Country, Companies.ID, Companies.Country "
                     "HAVING (((Documents.[User ID])=") +
      Int(UserID) + QStringLiteral(") AND (([VAT Numbers].Country)=") + code +
      QStringLiteral(") AND ((Companies.ID)<>") + Int(UserID) + QStringLiteral(") AND ((Companies.Country)=") + code +
      QStringLiteral(")) ORDER BY Documents.ID"));
  std::vector<int> ids;
  for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName(QStringLiteral("DocID")).AsInteger());
  return ids;
}

// Looks up the customer's VAT number for the country and stores a listing row for the document.
// False covers several outcomes alike: no number found, the customer being the reporter, a failed
// lookup or a failed insert.
bool TLocalListingQueries::GetAndStoreCustomerListingData(int DocID, const QString& ReporterVATNumber,
                                                          TCountry Country) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString vatNumber;
  try {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(
        QStringLiteral("SELECT [Invoice Properties].[Total Value excl VAT], [VAT Numbers].[VAT Number] FROM (Companies "
                       "INNER JOIN [Invoice Properties] ON Companies.ID = [Invoice Properties].[Customer ID]) INNER JOIN "
                       "[VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] WHERE ((([Invoice "
                       "Properties].[Document ID])=") +
        Int(DocID) + QStringLiteral(") AND (([VAT Numbers].Country)=") + CountryLiteral(Country, db) +
        QStringLiteral("))"));
    // Only the first row is used, even when the customer has more than one VAT number for the
    // country.
    if (!q.IsEmpty()) {
      q.First();
      vatNumber = q.FieldByName(QStringLiteral("VAT Number")).AsString().toUpper();
    }
  } catch (const Exception&) {
    // An empty number makes a failed lookup end in the same early return as a customer without a
    // VAT number.
    vatNumber.clear();
  }
  // The compact copy serves only the comparison. A customer number "ab 12 34" becomes "AB1234" and
  // equals a reporter given as "ab1234", so no row is written; a number of nothing but spaces
  // counts as empty.
  QString compact = vatNumber;
  RemoveChar(compact, u' ');
  RemoveChar(compact, QChar(0x00A0));
  QString reporter = ReporterVATNumber.toUpper();
  RemoveChar(reporter, u' ');
  if (compact.isEmpty() || compact == reporter) return false;
  try {
    // The version-435 table keeps no amount: the row names the document, country and customer.
    TInsertQuery insert(QStringLiteral("Customer Listing"), db);
    // ListingType is not set by this insert. Where the column is left null, the reads in this
    // class treat the row as a sale.
    insert.AddIntegerField(QStringLiteral("Document ID"), DocID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), CountryToReportingCode(Country));
    // The number is stored in upper case but with its spaces. The detail query and
    // UpdateLocalListingVATNumber compare against this stored text, so they need the number as
    // stored, not the compact form.
    insert.AddUnicodeStringField(QStringLiteral("VAT Number Customer"), vatNumber);
    ExecuteOnUpdateQuery(Module, insert.GetQueryText());
    return true;
  } catch (const Exception&) {
    return false;
  }
}
