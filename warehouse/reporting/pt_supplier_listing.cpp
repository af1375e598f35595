/*
 * Turns one grouped SQL statement into line objects that the caller's list owns. The database does
 * the filtering, summing and ordering, and the loop only copies fields by position, so the column
 * order of the SELECT and the indexes in the loop must change together. The database type is read
 * first because the helpers that write the dates and the country code into the statement need it.
 */
#include "warehouse/reporting/pt_supplier_listing.h"

#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

void TPTSupplierListing::GetPTSupplierListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                              TPTSupplierListingLines* Listing) {
  if (!Listing) return;
  const TDatabaseType db = Module.GetDatabaseType();
  // Grouping by Documents.ID keeps two documents apart even when they share a date, clearing
  // number, supplier number and box. Both ends of the period are included.
  const QString statement =
      QStringLiteral(
          "SELECT Documents.ID, [Documents].[Transaction Date], [Documents].[ClearingDocumentNumber], [Invoice "
          "Properties].[VAT Number Used By Supplier], SUM([Invoice Lines].[Value Taxable Basis]) as TaxableBasis, "
          "SUM([Invoice Lines].[Value Deductible VAT]) as DeductibleVAT, [VAT Returns].[Box Name] FROM [Invoice Lines] "
          "INNER JOIN ([VAT Returns] INNER JOIN ([Invoice Properties] INNER JOIN Documents ON [Invoice "
          "Properties].[Document ID] = Documents.ID) ON [VAT Returns].[Document ID] = Documents.ID) ON [Invoice "
          "Lines].[Invoice properties ID] = [Invoice Properties].ID WHERE ((Documents.[Transaction Date] >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND (Documents.[Transaction Date] <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND (Documents.[User ID] IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND (([VAT Returns].[Box Name]) in ('20', '21', '22', '23', '24')) AND ([VAT Returns].Country = ") +
      Plain(QStringLiteral("PT"), db) +
      QStringLiteral(
          ")) GROUP BY Documents.ID, [Documents].[Transaction Date], [Documents].[ClearingDocumentNumber], [Invoice "
          "Properties].[VAT Number Used By Supplier], [VAT Returns].[Box Name] ORDER BY "
          "Documents.ClearingDocumentNumber, [VAT Returns].[Box Name]");
  // The pooled query must live as long as q, which is only a reference obtained from it.
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TPTSupplierListingLine>();
    // Column 0, the document ID, serves the grouping and is not copied, so the reading starts at
    // index 1.
    line->InvoiceDate = q.Fields(1).AsDateTime();
    line->DocumentNumber = q.Fields(2).AsString();
    line->VATNumber = q.Fields(3).AsString();
    line->TaxableBasis = q.Fields(4).AsFloat();
    line->DeductibleVAT = q.Fields(5).AsFloat();
    line->BoxName = q.Fields(6).AsString();
    Listing->push_back(std::move(line));
  }
}
