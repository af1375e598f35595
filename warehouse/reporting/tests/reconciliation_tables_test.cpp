/*
 * Checks how invoice lines and their VAT-return boxes become rows of the Reconciliation table, and
 * what is exported and paged for reconciliation. A test stores a document with Invoice, ties boxes
 * to it by document and line ID, runs the fill and reads the rows back with plain SQL. Progress
 * and failures are reported through the log, which the fixture connects to a view that keeps the
 * lines for comparison. Boxes have to be stored before the fill, since a document that has been
 * reconciled is not taken up a second time.
 */
#include "warehouse/reporting/reconciliation_tables.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

// Collects what the log writes, so that a test can look for exact messages.
class Lines : public ILogView {
 public:
  void Clear() override { lines.clear(); }
  // Whatever stands before the first double blank is cut off together with the two blanks, so
  // "prefix  Done" is kept as "Done". A line without a double blank is kept whole. The colour is
  // ignored.
  void AppendLine(const QString& line, const TLogColor&) override {
    const int at = line.indexOf(QStringLiteral("  "));
    lines << (at < 0 ? line : line.mid(at + 2));
  }
  QStringList lines;
};

// Every test starts with an empty Reconciliation table and its own log. tables works on the module
// of w, so w has to be declared before it.
class ReconciliationTablesTest : public ::testing::Test {
 protected:
  ReconciliationTablesTest() : tables(*w.m) {
    log.SetLogLines(&view);
    // The name contains characters that are special in XML. It must reach the table unchanged,
    // whereas box names are escaped because they are written into XML.
    company = w.AddCompany(QStringLiteral("C"), QStringLiteral("Company & Co <BV>"), QStringLiteral("NL"));
    customer = w.AddCompany(QStringLiteral("K"), QStringLiteral("Klant"), QStringLiteral("BE"), 0);
    // The same code is set up for two countries with different flows. That lets one line end up
    // with ledger type 0 for NL and 1 for BE.
    w.AddCombination(1, company, QStringLiteral("V21"), QStringLiteral("NL"), {{QStringLiteral("VATCodeFlow"), 2}});
    w.AddCombination(2, company, QStringLiteral("V21"), QStringLiteral("BE"), {{QStringLiteral("VATCodeFlow"), 1}});
  }

  // A sales invoice of the company in EUR (extra currency USD) with one line; its line ID.
  int Invoice(int user, const QString& currency, int* documentID, const QString& code = QStringLiteral("V21")) {
    int pid = 0;
    *documentID = w.AddInvoice(user, Day(2024, 2, 1),
                               {{QStringLiteral("Supplier ID"), user}, {QStringLiteral("Customer ID"), customer},
                                {QStringLiteral("Currency"), currency}, {QStringLiteral("Extra Currency"), QStringLiteral("EUR")},
                                {QStringLiteral("VAT Number Used By Supplier"), QStringLiteral("NL001B01")},
                                {QStringLiteral("VAT Number Used By Customer"), QStringLiteral("BE0123")}},
                               &pid);
    // The extra currency is EUR whatever currency the caller passes. The plain amounts and the
    // second ones differ on purpose, 100 and 21 against 90 and 18.9, so a test can see which set
    // was used. The returned line ID is what AddBox needs.
    return w.AddLine(pid, {{QStringLiteral("LineVATCode"), code},
                           {QStringLiteral("Value Excl VAT"), 100.0},
                           {QStringLiteral("Value VAT"), 21.0},
                           {QStringLiteral("Value Excl VAT 2"), 90.0},
                           {QStringLiteral("Value VAT 2"), 18.9},
                           {QStringLiteral("Value Deductible VAT 2"), 5.0}});
  }

  query_test::Warehouse w;
  TReconciliationTables tables;
  TLog log;
  Lines view;
  int company = 0, customer = 0;
};

// The first document has boxes in two countries and gives two rows, the second has one country and
// gives one, three in all.
TEST_F(ReconciliationTablesTest, EachCountryOfALineGetsItsOwnRowWithItsOwnBoxes) {
  int document = 0;
  const int line = Invoice(company, QStringLiteral("EUR"), &document);
  w.AddBox(document, QStringLiteral("NL"), QStringLiteral("1a"), 100, 0, line, 1);
  // Box type 1 goes to the VAT boxes, type 0 to the taxable basis boxes. The "<" in the name
  // checks the escaping, and the null declaration type must come out as an empty attribute.
  w.AddBox(document, QStringLiteral("NL"), QStringLiteral("1a<"), 21, 1, line, QVariant());
  w.AddBox(document, QStringLiteral("BE"), QStringLiteral("03"), 100, 0, line, 2);
  int usd = 0;
  const int usdLine = Invoice(company, QStringLiteral("USD"), &usd);
  w.AddBox(usd, QStringLiteral("NL"), QStringLiteral("1a"), 90, 0, usdLine, 1);

  tables.FillReconciliationTable(&log, 0);
  EXPECT_EQ(3, w.Count(QStringLiteral("Reconciliation")));
  const QString nl = QStringLiteral("DocumentID = %1 AND Country = 'NL'").arg(document);
  EXPECT_EQ(QStringLiteral("<Box Name=\"1a\" Value=\"100.000000\" DeclarationType=\"1\"/>"),
            w.Scalar(QStringLiteral("SELECT TaxableBasisBoxesXML FROM Reconciliation WHERE ") + nl).toString());
  EXPECT_EQ(QStringLiteral("<Box Name=\"1a&lt;\" Value=\"21.000000\" DeclarationType=\"\"/>"),
            w.Scalar(QStringLiteral("SELECT VATBoxesXML FROM Reconciliation WHERE ") + nl).toString());
  EXPECT_EQ(0, w.Scalar(QStringLiteral("SELECT LedgerType FROM Reconciliation WHERE ") + nl).toInt());
  EXPECT_EQ(QStringLiteral("Company & Co <BV>|Klant|BE0123"),
            w.Scalar(QStringLiteral("SELECT SupplierName || '|' || CustomerName || '|' || CustomerVATNumber FROM Reconciliation WHERE ") + nl)
                .toString());
  const QString be = QStringLiteral("DocumentID = %1 AND Country = 'BE'").arg(document);
  EXPECT_EQ(QStringLiteral("<Box Name=\"03\" Value=\"100.000000\" DeclarationType=\"2\"/>"),
            w.Scalar(QStringLiteral("SELECT TaxableBasisBoxesXML FROM Reconciliation WHERE ") + be).toString());
  // BE has only a box of type 0, so its VAT boxes stay empty; the VAT box of NL must not leak into
  // this row.
  EXPECT_TRUE(w.Scalar(QStringLiteral("SELECT VATBoxesXML FROM Reconciliation WHERE ") + be).toString().isEmpty());
  EXPECT_EQ(1, w.Scalar(QStringLiteral("SELECT LedgerType FROM Reconciliation WHERE ") + be).toInt());
  // A line in another currency is written with the extra currency and the second amounts.
  const QString second = QStringLiteral("DocumentID = %1").arg(usd);
  EXPECT_EQ(QStringLiteral("EUR"), w.Scalar(QStringLiteral("SELECT Currency FROM Reconciliation WHERE ") + second).toString());
  // 90 + 18.9 from the second amounts; the plain ones would have given 121.
  EXPECT_DOUBLE_EQ(108.9, w.Scalar(QStringLiteral("SELECT Total FROM Reconciliation WHERE ") + second).toDouble());
  EXPECT_DOUBLE_EQ(5, w.Scalar(QStringLiteral("SELECT DeductibleVAT FROM Reconciliation WHERE ") + second).toDouble());
  EXPECT_TRUE(view.lines.contains(QStringLiteral("Documents found: 2")));
  EXPECT_TRUE(view.lines.contains(QStringLiteral("Done")));

  // Documents already reconciled are not taken up again.
  EXPECT_EQ(0, tables.FillReconciliationTableBatch(&log, 0));
}

// One document fails and one succeeds in the same run. The failure must leave no partial rows and
// must not keep the other document from being written.
TEST_F(ReconciliationTablesTest, AFailingDocumentIsRolledBackWholeAndTheRunEnds) {
  int document = 0;
  const int line = Invoice(company, QStringLiteral("EUR"), &document);
  w.AddBox(document, QStringLiteral("NL"), QStringLiteral("1a"), 100, 0, line, 1);
  w.AddBox(document, QStringLiteral("BE"), QStringLiteral("03"), 100, 0, line, 2);
  int good = 0;
  const int goodLine = Invoice(company, QStringLiteral("EUR"), &good);
  w.AddBox(good, QStringLiteral("NL"), QStringLiteral("1a"), 100, 0, goodLine, 1);
  // The database refuses the document's second row.
  w.Run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Reconciliation WHEN NEW.DocumentID = %1 AND "
                       "NEW.Country = 'BE' BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(document));

  // The exception has to stay inside the run and appear in the log only. The failing document
  // remains open, so a loop that repeats batches until none is left would never end here.
  tables.FillReconciliationTable(&log, 0);
  // The trigger refuses only the BE row, so a count of 0 shows that the NL row was not kept
  // either.
  EXPECT_EQ(0, w.Count(QStringLiteral("Reconciliation"), QStringLiteral("DocumentID = %1").arg(document)));
  EXPECT_EQ(1, w.Count(QStringLiteral("Reconciliation"), QStringLiteral("DocumentID = %1").arg(good)));
  EXPECT_TRUE(view.lines.contains(QStringLiteral("Exception on User ID = %1 / Document ID = %2").arg(company).arg(document)));
  EXPECT_TRUE(view.lines.contains(QStringLiteral("Document rolled back")));
  EXPECT_EQ(1, tables.FillReconciliationTableBatch(&log, 0));  // still open for a later run
}

// Two ways lead into the export: a set-up marked as fixed asset, or the code itself, for which no
// set-up exists here. The third invoice fits neither and must be missing. No fill is run before
// the export.
TEST_F(ReconciliationTablesTest, RevisionExportListsFixedAssetAndGenericInvestmentLines) {
  w.AddCombination(4, company, QStringLiteral("FA21"), QStringLiteral("NL"), {{QStringLiteral("FixedAsset"), 1}});
  int a = 0, b = 0, c = 0;
  Invoice(company, QStringLiteral("EUR"), &a, QStringLiteral("FA21"));
  Invoice(company, QStringLiteral("EUR"), &b, QStringLiteral("NLP2100I01"));  // eighth character "I"
  Invoice(company, QStringLiteral("EUR"), &c, QStringLiteral("V21"));
  // AddInvoice stores reporting-document type 1. Changing b to 3 shows that such a document is
  // exported as well.
  w.Run(QStringLiteral("UPDATE Documents SET ReportingDocumentType = 3 WHERE ID = ?"), {b});
  // The export has to append: the existing entry stays first, one further line follows, then one
  // line for each of the two documents.
  QStringList lines{QStringLiteral("kept")};
  tables.ExportReconciliationToRevision(lines, company, Day(2024, 1, 1), Day(2024, 12, 31), laNL, cuEUR);
  ASSERT_EQ(4, lines.size()) << lines.join(u'\n').toStdString();
  EXPECT_EQ(QStringLiteral("kept"), lines[0]);
  EXPECT_TRUE(lines[2].contains(QStringLiteral("INV-%1").arg(a)));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("INV-%1").arg(b)));
}

// The paging is built over filled rows, so the fill has to come first. The invoice of 1 February
// lies within the requested quarter and gives the single record.
TEST_F(ReconciliationTablesTest, TheReconciliationTableIsBuiltForTheConnectionsDatabase) {
  int document = 0;
  const int line = Invoice(company, QStringLiteral("EUR"), &document);
  w.AddBox(document, QStringLiteral("NL"), QStringLiteral("1a"), 100, 0, line, 1);
  tables.FillReconciliationTable(&log, 0);
  const IDataPagingPtr paging = tables.CreateReconciliationTempTable(company, recSales, Day(2024, 1, 1), Day(2024, 3, 31),
                                                                     laNL, cuEUR, vrdShowAll, vrpttMonthly);
  // A fatal check, because the next line dereferences the pointer.
  ASSERT_TRUE(paging);
  EXPECT_EQ(1, paging->GetRecordCount());

  // Constructing the module stands outside the expectation, so it must succeed even with a server
  // that does not exist. Only the creation of the table may throw.
  TEngineWarehouseDataModule mysql(dt_MySQL, QStringLiteral("Server=nowhere"));
  EXPECT_THROW(TReconciliationTables(mysql).CreateReconciliationTempTable(company, recSales, 0, 0, laNL, cuEUR, vrdShowAll,
                                                                          vrpttMonthly),
               Exception);
}

}  // namespace
