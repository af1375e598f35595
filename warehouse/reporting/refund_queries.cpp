/*
 * Reads stored refund rows back as TRefundDocument objects with their TRefundLine children, and
 * lists the countries claimed from. GetRefundData and GetRefundForDocument each put their own
 * WHERE and ORDER BY behind the shared SELECT and FROM texts and hand the statement to
 * ReadDocuments, which turns the flat joined rows into documents and lines. That grouping looks at
 * neighbouring rows, so the sort order decides how rows are gathered. GetRefundCountries runs a
 * separate statement. Apart from the module reference, no state is kept between calls.
 */
#include "warehouse/reporting/refund_queries.h"

#include "foundation/currency.h"
#include "refunds/refund_model.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

QString TRefundQueries::GetRefundSelectQuery() {
  // RefundListing.* has to stay first: ReadDocuments takes the document ID from the second column
  // by position, while the other values are read by column name.
  return QStringLiteral(
      "SELECT RefundListing.*, Attachments.AttachmentName, Attachments.AttachmentDescription, "
      "Documents.ProcessingDate, Documents.ParentDocumentID, Documents.[Transaction Date] ");
}

QString TRefundQueries::GetRefundFromQuery() const {
  // The RIGHT JOIN keeps a refund row that has no attachment, whereas the INNER JOIN drops one
  // without a stored document. An attachment matches on OldRefID alone, or on UUID together with
  // AttachmentType 0; the type test does not apply to the OldRefID match.
  return QStringLiteral(
             "FROM Attachments RIGHT JOIN (RefundListing INNER JOIN Documents ON RefundListing.DocumentID = "
             "Documents.ID) ON ((Attachments.OldRefID = Documents.ID) OR ((Attachments.UUID = Documents.UUID) AND "
             "(Attachments.AttachmentType = ") +
         TQueryField::FormatQueryIntegerValue(0, Module.GetDatabaseType()) + QStringLiteral("))) ");
}

void TRefundQueries::AddDataSetFieldsToTRefundDocument(const TADOQuery& q, TRefundDocument& d) {
  auto text = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
  d.DocumentID = q.FieldByName(QStringLiteral("DocumentID")).AsInteger();
  d.ParentFileID = q.FieldByName(QStringLiteral("ParentDocumentID")).AsInteger();
  d.RefundCountry = CodeToCountry(text("RefundCountry"), laNoCountry);
  d.RefundingCountry = CodeToCountry(text("RefundingCountry"), laNoCountry);
  d.SupplierInvoiceNumber = text("SupplierInvoiceNumber");
  d.SupplierCode = text("SupplierCode");
  d.SupplierName = text("SupplierName");
  d.SupplierAddress = text("SupplierAddress");
  d.SupplierAddress_POBox = text("SupplierAddress_POBox");
  d.SupplierVATNumber = text("SupplierVATNumber");
  d.SupplierVATNumberIssuedBy = text("SupplierVATNumberIssuedBy");
  // A tax number counts only for a supplier without a VAT number.
  if (d.SupplierVATNumber.isEmpty()) {
    // With a VAT number present, both tax fields keep what the document already held, which for
    // ReadDocuments is the state of a new TRefundDocument.
    d.SupplierTaxNumber = text("SupplierTaxNumber");
    d.SupplierTaxNumberCountry = text("SupplierTAXNumberIssuedBy");
  }
  d.SupplierCountry = CodeToCountry(text("SupplierCountry"), laNoCountry);
  d.SupplierAddress_Nr = text("SupplierAddress_Nr");
  d.SupplierAddress_Zip = text("SupplierAddress_Zip");
  d.SupplierAddress_City = text("SupplierAddress_City");
  d.InvoiceDate = q.FieldByName(QStringLiteral("InvoiceDate")).AsDateTime();
  d.TransactionDate = q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime();
  d.InvoiceNumber = text("InvoiceNumber");
  // The stored integer is cast straight to the enum, so renumbering TRefundType would change the
  // meaning of existing rows.
  d.RefundDocumentType = static_cast<TRefundType>(q.FieldByName(QStringLiteral("RefundDocumentType")).AsInteger());
  d.Currency = CodeToCurrency(text("Currency"));
  // ReadDocuments calls this for the first row of a document only, so with several attachments the
  // document shows the one on that row.
  d.DocumentFileName = text("AttachmentName");
  d.DocumentDescription = text("AttachmentDescription");
}

void TRefundQueries::AddDataSetFieldsToRefundListingLine(const TADOQuery& q, TRefundLine& l) {
  auto text = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
  auto number = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsFloat(); };
  l.ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
  l.TaxableBasis = number("TaxableBasis");
  l.VAT = number("VAT");
  l.VATAmount = number("VATAmount");
  l.DeductibleVAT = number("VATDeductible");
  l.PercentageDeductibleVAT = number("DeductionRate");
  l.NatureOfItem = text("NatureOfItem");
  l.VATCode = text("VATCode");
  l.Description = text("Description");
  l.DescriptionLanguage = text("DescriptionLanguage");
  l.ImportDocumentNumber = text("ImportDocumentNumber");
  l.ImportReferenceInformation = text("ImportReferenceInformation");
  l.ProRata = number("ProRata");
  // The line keeps the country as the stored text code, unlike the document, which converts the
  // same column to a TCountry.
  l.RefundingCountry = text("RefundingCountry");
  // Taken from this line's own row, so lines of one document can name different attachments.
  l.AttachmentFileName = text("AttachmentName");
  l.AttachmentDescription = text("AttachmentDescription");
  l.FileCreationDate = q.FieldByName(QStringLiteral("ProcessingDate")).AsDateTime();
}

// Appends to List without clearing it, which is left to the callers. A new document starts
// whenever the ID differs from that of the previous row: IDs 7, 7, 9 give two documents with two
// lines and one line, but 7, 9, 7 would give three. The statement must therefore bring the rows of
// a document together.
void TRefundQueries::ReadDocuments(const QString& Statement, TRefundDocumentList& List) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(Statement);
  int lastDocumentID = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    // Fields counts from zero, so this is the second column of RefundListing.*.
    const int documentID = q.Fields(1).AsInteger();
    // The empty test makes the first row open a document whatever its ID is, so List.back() below
    // has an element to work on.
    if (List.empty() || documentID != lastDocumentID) {
      auto document = std::make_unique<TRefundDocument>();
      AddDataSetFieldsToTRefundDocument(q, *document);
      List.push_back(std::move(document));
      lastDocumentID = documentID;
    }
    auto line = std::make_unique<TRefundLine>();
    AddDataSetFieldsToRefundListingLine(q, *line);
    List.back()->AddLine(std::move(line));
  }
}

void TRefundQueries::GetRefundData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry RefundCountry,
                                   TCountry RefundReturnCountry, TRefundDocumentList& resultObjectList) {
  resultObjectList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  // Both dates are inclusive. The company condition takes the ID list from GetExtraUserIDsSQL, so
  // documents of the divisions come along. DocumentID comes last in the sort to keep documents of
  // the same supplier and invoice date apart; without it their rows could alternate and be split
  // into extra documents.
  ReadDocuments(GetRefundSelectQuery() + QStringLiteral(" ") + GetRefundFromQuery() +
                    QStringLiteral("WHERE (((RefundListing.RefundCountry)=") +
                    Plain(CountryToReportingCode(RefundCountry), db) +
                    QStringLiteral(") AND ((RefundListing.RefundingCountry)=") +
                    Plain(CountryToReportingCode(RefundReturnCountry), db) +
                    QStringLiteral(") AND ((Documents.[User ID]) In (") +
                    TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
                    QStringLiteral(")) AND ((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
                    QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
                    QStringLiteral(")) ") +
                    QStringLiteral(" ORDER BY RefundListing.SupplierName, RefundListing.InvoiceDate, RefundListing.DocumentID"),
                resultObjectList);
}

void TRefundQueries::GetRefundForDocument(int DocID, TRefundDocumentList* ReportingDocuments) {
  // A null list returns before any query runs.
  if (!ReportingDocuments) return;
  ReportingDocuments->clear();
  // The document ID is the sole condition, with no test on company, country or date. As the rows
  // share one ID, the list ends up with one document, or stays empty when there are no rows.
  ReadDocuments(GetRefundSelectQuery() + QStringLiteral(" ") + GetRefundFromQuery() +
                    QStringLiteral(" WHERE (RefundListing.DocumentID = ") + Int(DocID) + QStringLiteral(") ") +
                    QStringLiteral(" ORDER BY RefundListing.DocumentID "),
                *ReportingDocuments);
}

void TRefundQueries::GetRefundCountries(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry RefundCountry,
                                        TCountryCollection& CountryList) {
  CountryList.Clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  // Uses the same company, date and RefundCountry conditions as GetRefundData, but needs no
  // attachments and so joins just the two tables.
  TWarehouseQuery& q = read.Open(
      QStringLiteral(
          "SELECT DISTINCT RefundListing.RefundingCountry FROM RefundListing INNER JOIN Documents ON "
          "RefundListing.DocumentID = Documents.ID WHERE (((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND ((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
      QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((RefundListing.RefundCountry)=") + Plain(CountryToReportingCode(RefundCountry), db) +
      QStringLiteral(")) GROUP BY RefundListing.RefundingCountry"));
  for (q.First(); !q.Eof(); q.Next()) {
    const TCountry country = CodeToCountry(q.Fields(0).AsString(), laNoCountry);
    // DISTINCT works on the stored codes. The check in the collection also covers different codes
    // that convert to the same country.
    if (country != RefundCountry) CountryList.AddIfNotContains(country);
  }
}
