/*
 * Checks refund claims read from a test warehouse: which documents a claimer gets for a period and
 * country pair, how listing rows become document lines, how attachments multiply them, and which
 * refund countries remain. The fixture links one division to the claimer and adds an unrelated
 * company, so results show whose documents count. Tests store a document first, since its returned
 * number or its UUID is what listing and attachment rows point to, then run a query that fills a
 * list or collection passed in.
 */
#include "warehouse/reporting/refund_queries.h"

#include "refunds/refund_model.h"
#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

class RefundQueriesTest : public ::testing::Test {
 protected:
  RefundQueriesTest() : queries(*w.m) {
    company = w.AddCompany(QStringLiteral("C"), QStringLiteral("Claimer NV"));
    division = w.AddCompany(QStringLiteral("D"), QStringLiteral("Division NV"));
    other = w.AddCompany(QStringLiteral("O"), QStringLiteral("Other NV"));
    w.AddDivision(company, division);
  }

  // Values are bound by position, so their order must follow the placeholders. The fixed 77 and 1
  // May 2024 are read back as ParentFileID and FileCreationDate.
  int Document(int user, TDateTime date, const QString& uuid = QString()) {
    return w.Run(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date], ParentDocumentID, ProcessingDate, UUID) "
                                "VALUES (?, ?, 77, ?, ?)"),
                 {user, date, Day(2024, 5, 1), uuid});
  }
  // The tax number TX-1 is written even when a VAT number is given; that lets the first test show
  // that the query drops it for such suppliers. The amounts 19 and 50 and the country BE are also
  // expected back unchanged.
  void Line(int document, const QString& supplier, double basis, const QString& refunding = QStringLiteral("DE"),
            const QString& vatNumber = QStringLiteral("DE123")) {
    w.Run(QStringLiteral("INSERT INTO RefundListing (DocumentID, RefundCountry, RefundingCountry, SupplierName, "
                         "SupplierVATNumber, SupplierTaxNumber, SupplierTAXNumberIssuedBy, SupplierCountry, InvoiceDate, "
                         "InvoiceNumber, Currency, TaxableBasis, VATDeductible, DeductionRate, NatureOfItem, RefundDocumentType) "
                         "VALUES (?, 'BE', ?, ?, ?, 'TX-1', 'DE', 'DE', ?, 'I-1', 'EUR', ?, 19, 50, '010000', 1)"),
          {document, refunding, supplier, vatNumber, Day(2024, 3, 1), basis});
  }

  // Members are constructed in declaration order, so w must stay above queries, which is built
  // from w.m.
  query_test::Warehouse w;
  TRefundQueries queries;
  int company = 0, division = 0, other = 0;
};

TEST_F(RefundQueriesTest, LinesOfOneInvoiceFormOneDocumentWithItsData) {
  // Stored for the division but expected in the claimer's result, through the link made in the
  // fixture.
  const int a = Document(division, Day(2024, 3, 10));
  Line(a, QStringLiteral("Alpha"), 100);
  Line(a, QStringLiteral("Alpha"), 50);
  const int b = Document(company, Day(2024, 3, 12));
  Line(b, QStringLiteral("Beta"), 10, QStringLiteral("DE"), QString());  // a supplier known by tax number only
  Line(Document(company, Day(2024, 4, 2)), QStringLiteral("Late"), 1);   // after the period
  Line(Document(other, Day(2024, 3, 2)), QStringLiteral("Other"), 1);    // another company
  Line(Document(company, Day(2024, 3, 2)), QStringLiteral("France"), 1, QStringLiteral("FR"));

  TRefundDocumentList documents;
  // The document's transaction date decides, not the invoice date: all the lines carry 1 March,
  // yet the document of 2 April is left out while those of 10 and 12 March are found.
  queries.GetRefundData(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, laDE, documents);
  ASSERT_EQ(2u, documents.size());
  const TRefundDocument& alpha = *documents[0];
  EXPECT_EQ(a, alpha.DocumentID);
  EXPECT_EQ(77, alpha.ParentFileID);
  EXPECT_EQ(QStringLiteral("Alpha"), alpha.SupplierName);
  ASSERT_EQ(2, alpha.LineCount());
  // Line numbers start at 1. The sum 100 + 50 = 150 holds whichever of the two lines comes first.
  EXPECT_DOUBLE_EQ(150, alpha.GetLine(1)->TaxableBasis + alpha.GetLine(2)->TaxableBasis);
  EXPECT_DOUBLE_EQ(19, alpha.GetLine(1)->DeductibleVAT);
  EXPECT_DOUBLE_EQ(50, alpha.GetLine(1)->PercentageDeductibleVAT);
  EXPECT_EQ(QStringLiteral("DE"), alpha.GetLine(1)->RefundingCountry);
  EXPECT_EQ(Day(2024, 5, 1), alpha.GetLine(1)->FileCreationDate);
  EXPECT_EQ(laDE, alpha.RefundingCountry);
  EXPECT_EQ(laBE, alpha.RefundCountry);
  EXPECT_EQ(cuEUR, alpha.Currency);
  EXPECT_EQ(rftInvoice, alpha.RefundDocumentType);
  EXPECT_EQ(Day(2024, 3, 10), alpha.TransactionDate);
  // A supplier with a VAT number has no tax number; one without keeps it.
  EXPECT_TRUE(alpha.SupplierTaxNumber.isEmpty());
  EXPECT_TRUE(alpha.SupplierTaxNumberCountry.isEmpty());
  EXPECT_EQ(QStringLiteral("TX-1"), documents[1]->SupplierTaxNumber);
  EXPECT_EQ(QStringLiteral("DE"), documents[1]->SupplierTaxNumberCountry);

  // The list still holds two documents here, so an empty result also proves that the query clears
  // what it is given.
  queries.GetRefundData(company, Day(2023, 1, 1), Day(2023, 12, 31), laBE, laDE, documents);
  EXPECT_TRUE(documents.empty());
}

// One listing row and two matching attachments give 1 x 2 = 2 lines, which differ in their
// attachment name. The third attachment shares the UUID but has type 1 and adds no line.
TEST_F(RefundQueriesTest, EachMatchingAttachmentRepeatsTheDocumentsLines) {
  const int a = Document(company, Day(2024, 3, 10), QStringLiteral("U-1"));
  Line(a, QStringLiteral("Alpha"), 100);
  auto attach = [&](const QVariantMap& columns) { w.Insert(QStringLiteral("Attachments"), columns); };
  // Its UUID differs from the document's U-1, so this row can match through OldRefID alone.
  attach({{QStringLiteral("OldRefID"), a}, {QStringLiteral("UUID"), QStringLiteral("U-old")}, {QStringLiteral("AttachmentType"), 3},
          {QStringLiteral("AttachmentName"), QStringLiteral("old.pdf")}});
  attach({{QStringLiteral("UUID"), QStringLiteral("U-1")}, {QStringLiteral("AttachmentType"), 0},
          {QStringLiteral("AttachmentName"), QStringLiteral("scan.pdf")}});
  attach({{QStringLiteral("UUID"), QStringLiteral("U-1")}, {QStringLiteral("AttachmentType"), 1},
          {QStringLiteral("AttachmentName"), QStringLiteral("not a scan.pdf")}});

  TRefundDocumentList documents;
  queries.GetRefundForDocument(a, &documents);
  ASSERT_EQ(1u, documents.size());
  ASSERT_EQ(2, documents[0]->LineCount());
  QStringList names{documents[0]->GetLine(1)->AttachmentFileName, documents[0]->GetLine(2)->AttachmentFileName};
  names.sort();
  EXPECT_EQ(QStringList({QStringLiteral("old.pdf"), QStringLiteral("scan.pdf")}), names);
  queries.GetRefundForDocument(a, nullptr);  // nothing to fill
}

TEST_F(RefundQueriesTest, RefundCountriesLeaveOutTheClaimingCountry) {
  const int a = Document(division, Day(2024, 3, 10));
  Line(a, QStringLiteral("A"), 1, QStringLiteral("DE"));
  Line(a, QStringLiteral("A"), 1, QStringLiteral("BE"));
  Line(a, QStringLiteral("A"), 1, QStringLiteral("FR"));
  Line(Document(other, Day(2024, 3, 10)), QStringLiteral("A"), 1, QStringLiteral("NL"));
  TCountryCollection countries;
  // Seeded to show that old content is removed: DE and FR make the expected count of 2, with IT
  // gone, BE left out as the claiming country and NL belonging to the unrelated company.
  countries.Add(laIT);
  queries.GetRefundCountries(company, Day(2024, 1, 1), Day(2024, 12, 31), laBE, countries);
  ASSERT_EQ(2, countries.Count());
  EXPECT_TRUE(countries.Contains(laDE, false));
  EXPECT_TRUE(countries.Contains(laFR, false));
  EXPECT_FALSE(countries.Contains(laBE, false));
}

}  // namespace
