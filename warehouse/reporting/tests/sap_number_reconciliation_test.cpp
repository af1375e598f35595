/*
 * Checks the pages and SQL statements that match Intrastat purchase orders with FI invoices, in
 * both directions. The fixture stores one order and two invoices and links the order to three FI
 * numbers, each chosen to pass or fail a different condition. Two tests generate whole pages from
 * those rows and look for cell texts; the last compares the statements as strings. A change to a
 * statement therefore shows up in the string test even when the pages still list the same
 * documents.
 */
#include "warehouse/reporting/sap_number_reconciliation.h"

#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

class SAPNumberReconciliationTest : public ::testing::Test {
 protected:
  // The module inside w is passed on at once, which works because w is declared before recon and
  // so is already constructed.
  SAPNumberReconciliationTest() : recon(*w.m) {
    // The name contains angle brackets, an ampersand, quotes and umlauts, so the page has to
    // escape it. The company's own country is DE while the pages are asked for BE, which shows
    // that the VAT country comes from the argument.
    company = w.AddCompany(QStringLiteral("C1"), QStringLiteral("<Müller & Söhne> \"GmbH\""), QStringLiteral("DE"));
    // The Intrastat document of the purchase order and the FI invoices it refers to.
    w.AddInvoice(company, Day(2024, 3, 5), {{QStringLiteral("Invoice Number"), QStringLiteral("PO-1")},
                                            {QStringLiteral("Total Value excl VAT"), 500.0},
                                            {QStringLiteral("Total Value"), 595.0}});
    const int fiBE = w.AddInvoice(company, Day(2024, 3, 20), {{QStringLiteral("Invoice Number"), QStringLiteral("FI-9")},
                                                              {QStringLiteral("Total Value excl VAT"), 500.0}});
    // Box type 0 is the one the invoice statements count, so this single row is what makes FI-9
    // show up for BE.
    w.AddBox(fiBE, QStringLiteral("BE"), QStringLiteral("82"), 500, 0);
    const int fiNL = w.AddInvoice(company, Day(2024, 3, 21), {{QStringLiteral("Invoice Number"), QStringLiteral("FI-7")}});
    w.AddBox(fiNL, QStringLiteral("NL"), QStringLiteral("1a"), 77, 0);  // boxes of another country only
    // Both fiscal year columns are filled because the two directions filter on different ones: a
    // search by order uses FiscalYearLogistical and a search by FI number uses FiscalYear.
    for (const char* fi : {"FI-9", "FI-7", "FI-5"})  // FI-5: no document stored
      w.Insert(QStringLiteral("IntrastatToVATReference"), {{QStringLiteral("IntrastatNumber"), QStringLiteral("PO-1")},
                                                           {QStringLiteral("VATNumber"), QString::fromLatin1(fi)},
                                                           {QStringLiteral("UserID"), company},
                                                           {QStringLiteral("FiscalYear"), 2024},
                                                           {QStringLiteral("FiscalYearLogistical"), 2024}});
  }

  query_test::Warehouse w;
  TSAPNumberReconciliation recon;
  int company = 0;
};

TEST_F(SAPNumberReconciliationTest, PurchaseOrderPageListsItsInvoicesInTheVATCountryWithEscapedTexts) {
  // With both box names empty, a type 0 box of the VAT country under any name is enough.
  const QString html = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2024, laBE,
                                                                  QString(), QString());
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;Müller &amp; Söhne&gt;"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("<Müller")));
  // The angle brackets in the searched text restrict the match to a number that fills an element
  // by itself, so a mention inside a longer text is not counted.
  EXPECT_EQ(2, html.count(QStringLiteral(">PO-1<")));  // the details and the Intrastat side
  EXPECT_TRUE(html.contains(QStringLiteral(">FI-9<")));
  // The subquery counts type 0 boxes for BE. FI-7 has one for NL only, so the count is 0 and the
  // condition 0 < 0 fails.
  EXPECT_FALSE(html.contains(QStringLiteral(">FI-7<")));  // its boxes are in the Netherlands
  // Its reference row finds no invoice, so the document date is NULL; comparing NULL with the
  // year's first day is not true, and the row drops out.
  EXPECT_FALSE(html.contains(QStringLiteral(">FI-5<")));
  EXPECT_TRUE(html.contains(QStringLiteral(">2024-03-05<")));  // ISO dates
  EXPECT_TRUE(html.contains(QStringLiteral(">2024-03-20<")));

  // Named boxes: only invoices with a taxable-basis row in one of them.
  const QString other = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2024, laBE,
                                                                   QStringLiteral("88"), QString());
  // FI-9 has a type 0 box for BE, but it is named 82, so asking for 88 brings its count to 0.
  EXPECT_FALSE(other.contains(QStringLiteral(">FI-9<")));
  // Another fiscal year lists neither side.
  const QString year = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2023, laBE,
                                                                  QString(), QString());
  EXPECT_FALSE(year.contains(QStringLiteral(">FI-9<")));
  // The remaining hit is the details part, which repeats the number asked for whether or not a
  // document is found.
  EXPECT_EQ(1, year.count(QStringLiteral(">PO-1<")));
  EXPECT_FALSE(year.contains(QStringLiteral(">2024-03-05<")));
}

TEST_F(SAPNumberReconciliationTest, FINumberPageListsTheLinkedIntrastatDocuments) {
  // The named boxes are alternatives: FI-9 has box 82 and none named 83, and is still listed.
  const QString html = recon.GenerateSAPReconciliationForFINumber(company, QStringLiteral("FI-9"), 2024, laBE,
                                                                  QStringLiteral("82"), QStringLiteral("83"));
  EXPECT_TRUE(html.contains(QStringLiteral(">PO-1<"))) << html.toStdString();
  EXPECT_EQ(2, html.count(QStringLiteral(">FI-9<")));  // the details and the invoice side
  const QString nl = recon.GenerateSAPReconciliationForFINumber(company, QStringLiteral("FI-7"), 2024, laBE,
                                                                QString(), QString());
  // The Intrastat side has no box condition, so the order is found through its reference although
  // FI-7 has no boxes for BE.
  EXPECT_TRUE(nl.contains(QStringLiteral(">PO-1<")));
  EXPECT_EQ(1, nl.count(QStringLiteral(">FI-7<")));  // only the details: its boxes are in the Netherlands
}

// The statements of both sides as the reviewed page runs them, to the letter: the company, the
// number, the fiscal year's first and last day, and the box condition of the VAT country.
TEST_F(SAPNumberReconciliationTest, StatementsOfBothSidesStayAsReviewed) {
  // The company ID 1 is written into the expected texts, so the fixture's company must stay the
  // first one added to the warehouse. Adjacent literals are joined without a separator, which
  // makes each space count, including the double one after "as". This side looks the order up
  // directly and does not use the reference table.
  EXPECT_EQ(QStringLiteral(
                "SELECT [Invoice Properties].[Invoice Number] as  [PO Number], Documents.[Transaction Date], "
                "[Invoice Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice "
                "Properties].[Total Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM Documents INNER "
                "JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] WHERE ([Invoice "
                "Properties].[Invoice Number] = 'PO-1') AND (Documents.[User ID] in (1)) AND (Documents.[Transaction "
                "Date] >= #2024-01-01#) AND (Documents.[Transaction Date] <= #2024-12-31#)"),
            recon.PONumberIntrastatStatement(company, QStringLiteral("PO-1"), 2024));
  // The search starts from the references of the order, and the right outer join keeps those
  // without an invoice until the WHERE clause is applied. The box test sits in a subquery instead
  // of a join, so an invoice with several matching boxes is not repeated for each of them. There
  // is no space before ORDER BY, and the comparison depends on that.
  EXPECT_EQ(QStringLiteral(
                "SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], [Invoice "
                "Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].[Total "
                "Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM [Invoice Properties] INNER JOIN "
                "Documents as Docs ON [Invoice Properties].[Document ID] = Docs.ID RIGHT OUTER JOIN "
                "IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
                "IntrastatToVATReference.VATNumber WHERE (IntrastatToVATReference.IntrastatNumber = 'PO-1') AND "
                "(Docs.[User ID] in (1) OR Docs.[User ID] IS NULL) AND (IntrastatToVATReference.UserID IN (1)) AND "
                "(IntrastatToVATReference.FiscalYearLogistical = 2024) AND (Docs.[Transaction Date] >= #2024-01-01#) "
                "AND (Docs.[Transaction Date] <= #2024-12-31#) AND (0 < (SELECT COUNT(ID) FROM [VAT Returns] WHERE "
                "([Document ID] = Docs.ID) AND (Country = 'BE') AND ([Box Type] = 0) ))ORDER BY [FI Number]"),
            recon.PONumberInvoiceStatement(company, QStringLiteral("PO-1"), 2024, laBE, QString(), QString()));
  // Two box names add one more condition inside the subquery. The OR has its own parentheses;
  // without them AND would bind first, and a box named 83 would count for another document,
  // country or type.
  EXPECT_EQ(QStringLiteral(
                "SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], [Invoice "
                "Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].[Total "
                "Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM [Invoice Properties] INNER JOIN "
                "Documents as Docs ON [Invoice Properties].[Document ID] = Docs.ID RIGHT OUTER JOIN "
                "IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
                "IntrastatToVATReference.VATNumber WHERE (IntrastatToVATReference.IntrastatNumber = 'PO-1') AND "
                "(Docs.[User ID] in (1) OR Docs.[User ID] IS NULL) AND (IntrastatToVATReference.UserID IN (1)) AND "
                "(IntrastatToVATReference.FiscalYearLogistical = 2024) AND (Docs.[Transaction Date] >= #2024-01-01#) "
                "AND (Docs.[Transaction Date] <= #2024-12-31#) AND (0 < (SELECT COUNT(ID) FROM [VAT Returns] WHERE "
                "([Document ID] = Docs.ID) AND (Country = 'BE') AND ([Box Type] = 0)  AND (([Box Name] = '82') OR "
                "([Box Name] = '83')) ))ORDER BY [FI Number]"),
            recon.PONumberInvoiceStatement(company, QStringLiteral("PO-1"), 2024, laBE, QStringLiteral("82"),
                                           QStringLiteral("83")));
  // Here the reference table is joined on the Intrastat number and filtered by the FI number, the
  // reverse of the search by order. The year is compared with FiscalYear, and the document date
  // must fall in the same calendar year.
  EXPECT_EQ(QStringLiteral(
                "SELECT [Invoice Properties].[Invoice Number] AS [PO Number], Documents.[Transaction Date], [Invoice "
                "Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].[Total "
                "Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM Documents INNER JOIN [Invoice "
                "Properties] ON Documents.ID = [Invoice Properties].[Document ID] INNER JOIN IntrastatToVATReference "
                "ON [Invoice Properties].[Invoice Number] = IntrastatToVATReference.IntrastatNumber WHERE "
                "(Documents.[User ID] IN (1)) AND (Documents.[Transaction Date] >= #2024-01-01#) AND "
                "(Documents.[Transaction Date] <= #2024-12-31#) AND (IntrastatToVATReference.VATNumber = 'FI-9') AND "
                "(IntrastatToVATReference.UserID IN (1)) AND (IntrastatToVATReference.FiscalYear = 2024)"),
            recon.FINumberIntrastatStatement(company, QStringLiteral("FI-9"), 2024));
  // The invoice is looked up by its own number without the reference table, so its side of the
  // page does not depend on a link to an order. An inner join suffices, as there are no unmatched
  // references to keep.
  EXPECT_EQ(QStringLiteral(
                "SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], [Invoice "
                "Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].[Total "
                "Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM Documents as Docs INNER JOIN [Invoice "
                "Properties] ON Docs.ID = [Invoice Properties].[Document ID] WHERE ([Invoice Properties].[Invoice "
                "Number] = 'FI-9') AND (Docs.[User ID] in (1)) AND (Docs.[Transaction Date] >= #2024-01-01#) AND "
                "(Docs.[Transaction Date] <= #2024-12-31#) AND (0 < (SELECT COUNT(ID) FROM [VAT Returns] WHERE "
                "([Document ID] = Docs.ID) AND (Country = 'BE') AND ([Box Type] = 0) ))"),
            recon.FINumberInvoiceStatement(company, QStringLiteral("FI-9"), 2024, laBE, QString(), QString()));
  // Naming one box still writes both comparisons, the second with an empty name. The condition is
  // left out when neither box is named, as in the statement before.
  EXPECT_EQ(
      QStringLiteral(
          "SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], [Invoice "
          "Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], [Invoice Properties].[Total "
          "Value excl VAT 2], [Invoice Properties].[Total Value 2] FROM Documents as Docs INNER JOIN [Invoice "
          "Properties] ON Docs.ID = [Invoice Properties].[Document ID] WHERE ([Invoice Properties].[Invoice "
          "Number] = 'FI-9') AND (Docs.[User ID] in (1)) AND (Docs.[Transaction Date] >= #2024-01-01#) AND "
          "(Docs.[Transaction Date] <= #2024-12-31#) AND (0 < (SELECT COUNT(ID) FROM [VAT Returns] WHERE "
          "([Document ID] = Docs.ID) AND (Country = 'BE') AND ([Box Type] = 0)  AND (([Box Name] = '82') OR "
          "([Box Name] = '')) ))"),
      recon.FINumberInvoiceStatement(company, QStringLiteral("FI-9"), 2024, laBE, QStringLiteral("82"), QString()));
}

}  // namespace
