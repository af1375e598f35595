#include "warehouse/reporting/sap_number_reconciliation.h"

#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

class SAPNumberReconciliationTest : public ::testing::Test {
 protected:
  SAPNumberReconciliationTest() : recon(*w.m) {
    company = w.AddCompany(QStringLiteral("C1"), QStringLiteral("<Müller & Söhne> \"GmbH\""), QStringLiteral("DE"));
    // The Intrastat document of the purchase order and the FI invoices it refers to.
    w.AddInvoice(company, Day(2024, 3, 5), {{QStringLiteral("Invoice Number"), QStringLiteral("PO-1")},
                                            {QStringLiteral("Total Value excl VAT"), 500.0},
                                            {QStringLiteral("Total Value"), 595.0}});
    const int fiBE = w.AddInvoice(company, Day(2024, 3, 20), {{QStringLiteral("Invoice Number"), QStringLiteral("FI-9")},
                                                              {QStringLiteral("Total Value excl VAT"), 500.0}});
    w.AddBox(fiBE, QStringLiteral("BE"), QStringLiteral("82"), 500, 0);
    const int fiNL = w.AddInvoice(company, Day(2024, 3, 21), {{QStringLiteral("Invoice Number"), QStringLiteral("FI-7")}});
    w.AddBox(fiNL, QStringLiteral("NL"), QStringLiteral("1a"), 77, 0);  // boxes of another country only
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
  const QString html = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2024, laBE,
                                                                  QString(), QString());
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;Müller &amp; Söhne&gt;"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("<Müller")));
  EXPECT_EQ(2, html.count(QStringLiteral(">PO-1<")));  // the details and the Intrastat side
  EXPECT_TRUE(html.contains(QStringLiteral(">FI-9<")));
  EXPECT_FALSE(html.contains(QStringLiteral(">FI-7<")));  // its boxes are in the Netherlands
  EXPECT_FALSE(html.contains(QStringLiteral(">FI-5<")));
  EXPECT_TRUE(html.contains(QStringLiteral(">2024-03-05<")));  // ISO dates
  EXPECT_TRUE(html.contains(QStringLiteral(">2024-03-20<")));

  // Named boxes: only invoices with a taxable-basis row in one of them.
  const QString other = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2024, laBE,
                                                                   QStringLiteral("88"), QString());
  EXPECT_FALSE(other.contains(QStringLiteral(">FI-9<")));
  // Another fiscal year lists neither side.
  const QString year = recon.GenerateSAPReconciliationForPONumber(company, QStringLiteral("PO-1"), 2023, laBE,
                                                                  QString(), QString());
  EXPECT_FALSE(year.contains(QStringLiteral(">FI-9<")));
  EXPECT_EQ(1, year.count(QStringLiteral(">PO-1<")));
  EXPECT_FALSE(year.contains(QStringLiteral(">2024-03-05<")));
}

TEST_F(SAPNumberReconciliationTest, FINumberPageListsTheLinkedIntrastatDocuments) {
  const QString html = recon.GenerateSAPReconciliationForFINumber(company, QStringLiteral("FI-9"), 2024, laBE,
                                                                  QStringLiteral("82"), QStringLiteral("83"));
  EXPECT_TRUE(html.contains(QStringLiteral(">PO-1<"))) << html.toStdString();
  EXPECT_EQ(2, html.count(QStringLiteral(">FI-9<")));  // the details and the invoice side
  const QString nl = recon.GenerateSAPReconciliationForFINumber(company, QStringLiteral("FI-7"), 2024, laBE,
                                                                QString(), QString());
  EXPECT_TRUE(nl.contains(QStringLiteral(">PO-1<")));
  EXPECT_EQ(1, nl.count(QStringLiteral(">FI-7<")));  // only the details: its boxes are in the Netherlands
}

}  // namespace
