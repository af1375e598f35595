/*
 * Loads reconciliation rows from a scratch warehouse into a session's temporary table and checks
 * what comes out page by page, as a whole and as totals. Helpers write documents with their
 * ledger, VAT and reconciliation rows, a selection says which of them to take, and NewTable ties
 * the temporary table to a module. Initialize does the loading and has to run before any count,
 * page or total is asked for. The tests cover ordering, the purchase layout, the fixed asset
 * filter and two modules sharing one database file.
 */
#include <gtest/gtest.h>

#include "foundation/delimited_text.h"
#include "sql/paging/reconciliation_temp_tables.h"
#include "tests/support/qt_printers.h"
#include "tests/support/warehouse_report_rows.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

using namespace dovrin::test;
using warehouse_test::NewWarehouseModule;

namespace {

// n sales documents of January, one reconciliation row each, whose invoice numbers run
// backwards (document i has "R-<n - i>"), so that only the load's ordering puts them in order.
// Every document puts 100 into box 01 (monthly) and 21 into the VAT box "a" (monthly).
void AddSalesDocuments(TEngineWarehouseDataModule& m, int n) {
  TADOConnection& c = m.EngineWarehouseConnection();
  // One transaction spans all the inserts, five helper calls for each document, and Commit at the
  // end makes them visible to the load together.
  TADOTransaction t(c);
  AddCompany(c, {});
  for (int i = 1; i <= n; ++i) {
    TReportDocumentRow d;
    d.ID = i;
    // Padding to five digits makes text order equal to number order. With n = 1234, document 1
    // gets R-01233 and document 1234 gets R-00000.
    d.InvoiceNumber = QStringLiteral("R-%1").arg(n - i, 5, 10, QLatin1Char('0'));
    AddDocument(c, d);
    AddLine(c, {i, i, 100, 21, 0, 0, false});
    AddVATReturn(c, {i, i, QStringLiteral("NL"), QStringLiteral("01"), 100, 0, 1, QStringLiteral("V21")});
    AddVATReturn(c, {i, i, QStringLiteral("NL"), QStringLiteral("a"), 21, 1, 1, QStringLiteral("V21")});
    TReportReconciliationRow r;
    r.DocumentID = i;
    r.PartnerName = QStringLiteral("Customer %1").arg(i);
    r.PartnerCountry = QStringLiteral("NL");
    r.PartnerVATNumber = QStringLiteral("NL%1B01").arg(i, 9, 10, QLatin1Char('0'));
    r.Total = 121;
    r.TaxableBasis = 100;
    r.VAT = 21;
    // The box cells and box totals are read from this XML, so its name, value and declaration type
    // must agree with the VAT return rows above; type 1 shows up as "(M)" in the labels.
    r.TaxableBasisBoxesXML = QStringLiteral("<Box Name=\"01\" Value=\"100.000000\" DeclarationType=\"1\"/>");
    r.VATBoxesXML = QStringLiteral("<Box Name=\"a\" Value=\"21.000000\" DeclarationType=\"1\"/>");
    AddReconciliation(c, r);
  }
  t.Commit();
}

// The period has to enclose the date that the document helper fills in by default, which the
// purchase test shows as 15-01-2013. User 1 and country NL must likewise match the rows the tests
// insert.
TReconciliationSelection JanuarySales(TReconciliationType type = recSales) {
  TReconciliationSelection s;
  s.UserIds = QStringLiteral("1");
  s.Country = laNL;
  s.ReconciliationType = type;
  s.TransactionStartDate = EncodeDate(2013, 1, 1);
  s.TransactionEndDate = EncodeDate(2013, 1, 31);
  s.ReporterCurrency = QStringLiteral("EUR");
  s.BoxTimeType = vrpttMonthly;
  return s;
}

// Registering the name lets the module remove the table when the session ends, which the last test
// checks. The table is not loaded yet; the caller runs Initialize, so rows can still be added
// before that.
std::shared_ptr<TReconciliationTempTableOnAccess> NewTable(TEngineWarehouseDataModule& m,
                                                           const TReconciliationSelection& s = JanuarySales()) {
  auto table = std::make_shared<TReconciliationTempTableOnAccess>(m.FindAvailableGenericQuery(), m.SessionID(), s);
  m.RegisterSessionTempTable(table->GetTableName());
  return table;
}

TEST(ReconciliationPaging, DocumentsComeInInvoiceOrderAndTheTotalsCoverTheWholeTable) {
  auto m = NewWarehouseModule();
  // Not a multiple of the page size, so the last page is a partial one: 500 + 500 + 234.
  const int n = 1234;
  AddSalesDocuments(*m, n);
  auto table = NewTable(*m);
  table->Initialize();
  ASSERT_EQ(table->GetRecordCount(), n);
  EXPECT_EQ(table->TaxableBasisBoxNames(), QStringList{QStringLiteral("01 (M)")});
  EXPECT_EQ(table->VATBoxNames(), QStringList{QStringLiteral("a (M)")});

  QStringList numbers;
  for (int page = 1; page <= 3; ++page) {
    QStringList lines;
    // Starts at a value that GetPage can't return, so the check below fails if the count is not
    // set.
    int count = -1;
    table->GetPage(page, 500, lines, u';', count);
    EXPECT_EQ(count, page < 3 ? 500 : 234);
    // Each page repeats the header, hence one line more than the count.
    ASSERT_EQ(lines.size(), count + 1);
    EXPECT_EQ(lines[0], QStringLiteral("\"Invoice Date\";\"Invoice Number\";Customer;\"Country Customer\";\"VAT Number "
                                       "Customer\";Total;\"Taxable Basis\";VAT;\"VAT Code Used\";\"Original "
                                       "Transaction Date\";\"Box 01 (M)\";\"Box a (M) VAT\""));
    for (int i = 1; i < lines.size(); ++i) {
      const QStringList cells = ReadDelimitedText(lines[i], u';');
      // Cell 1 is the invoice number, and cells 10 and 11 are the two box columns after the ten
      // fixed ones. A line with too few cells yields an empty string and a failed comparison, not
      // a crash.
      numbers << cells.value(1);
      EXPECT_EQ(cells.value(10), QStringLiteral("100.00"));
      EXPECT_EQ(cells.value(11), QStringLiteral("21.00"));
    }
  }
  ASSERT_EQ(numbers.size(), n);
  // The numbers of all three pages form one run from R-00000 to R-01233, so a row skipped or
  // repeated at a page border would show up here.
  for (int i = 0; i < n; ++i) EXPECT_EQ(numbers[i], QStringLiteral("R-%1").arg(i, 5, 10, QLatin1Char('0'))) << i;

  // After reading one page the totals line still covers every document.
  QStringList lines;
  int count = 0;
  table->GetPage(1, 10, lines, u';', count);
  QStringList totals;
  table->SummateAll(totals, u';');
  // 1234 documents at 121, 100 and 21 give 149314, 123400 and 25914. The box totals are the same
  // as the net and VAT totals because each document puts its whole amounts into one box of each
  // kind.
  EXPECT_EQ(totals, QStringList{QStringLiteral("\" \";\" \";\" \";\" \";\" \";149314.00;123400.00;25914.00;\" \";\" "
                                               "\";123400.00;25914.00")});
}

// A purchase line has one fixed column more, the supplier's own invoice number before Total, and
// this moves the amounts one cell to the right in the rows and in the totals alike. The row
// carries no box XML, so no box columns follow.
TEST(ReconciliationPaging, PurchasesCarryTheSuppliersInvoiceNumber) {
  auto m = NewWarehouseModule();
  TADOConnection& c = m->EngineWarehouseConnection();
  AddCompany(c, {});
  TReportDocumentRow d;
  d.InvoiceNumber = QStringLiteral("P-1");
  d.SupplierInvoiceNumber = QStringLiteral("S/77");
  AddDocument(c, d);
  TReportReconciliationRow r;
  // Ledger type 1 puts the row among the purchases; the sales tests leave the field at its
  // default.
  r.LedgerType = 1;
  r.PartnerName = QStringLiteral("Supplier");
  r.Total = 12.1;
  r.TaxableBasis = 10;
  r.VAT = 2.1;
  AddReconciliation(c, r);
  auto table = NewTable(*m, JanuarySales(recPurchases));
  table->Initialize();
  QStringList lines;
  table->ExtractAll(&lines, u';');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains(QStringLiteral(";\"Invoice Number Supplier\";Total;")));
  EXPECT_EQ(lines[1], QStringLiteral("15-01-2013;P-1;Supplier;\" \";\" \";S/77;12.10;10.00;2.10;V21;\" \""));
  QStringList totals;
  table->SummateAll(totals, u';');
  EXPECT_EQ(totals, QStringList{QStringLiteral("\" \";\" \";\" \";\" \";\" \";\" \";12.10;10.00;2.10;\" \";\" \"")});
}

TEST(ReconciliationPaging, FixedAssetLedgersKeepFixedAssetCodes) {
  auto m = NewWarehouseModule();
  TADOConnection& c = m->EngineWarehouseConnection();
  AddCompany(c, {});
  const QStringList codes = {QStringLiteral("GENERICI01"), QStringLiteral("generici"), QStringLiteral("GENERIC"),
                             QStringLiteral("GENERICXX"),  QStringLiteral("FA21"),     QStringLiteral("V21")};
  for (int i = 0; i < codes.size(); ++i) {
    TReportDocumentRow d;
    d.ID = i + 1;
    d.InvoiceNumber = codes[i];
    AddDocument(c, d);
    TReportReconciliationRow r;
    r.DocumentID = i + 1;
    r.ProducedByVATCode = codes[i];
    AddReconciliation(c, r);
  }
  // Builds and loads a new table on each call, so the second call takes in the combination
  // inserted between the two.
  const auto listed = [&] {
    auto table = NewTable(*m, JanuarySales(recSalesFixed));
    table->Initialize();
    QStringList lines;
    table->ExtractAll(&lines, u';');
    QStringList found;
    for (int i = 1; i < lines.size(); ++i) found << ReadDelimitedText(lines[i], u';').value(1);
    return found;
  };
  // The sort ignores case: by character code the capital G would put GENERICI01 first.
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("generici"), QStringLiteral("GENERICI01")}));  // invoice order
  // The combination marks FA21 as a fixed asset code for the selection's user and country, which
  // is enough to admit it. V21 has no such row and stays out.
  c.Execute(
      QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country, FixedAsset, MainVATCode, "
                     "MiniOneStopShop) VALUES (1, 1, 'FA21', 'NL', 1, 1, 0)"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("FA21"), QStringLiteral("generici"), QStringLiteral("GENERICI01")}));
}

TEST(ReconciliationPaging, ReconciliationTablesOfTwoModulesKeepApart) {
  QString file;
  auto a = NewWarehouseModule(&file);
  AddSalesDocuments(*a, 4);
  // Constructed directly on the first module's file, so that both sessions work in the same
  // database.
  auto b = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  auto tableA = NewTable(*a);
  TReconciliationSelection purchases = JanuarySales(recPurchases);
  auto tableB = NewTable(*b, purchases);
  // Both tables exist side by side before either is counted. If the sessions shared a table name,
  // the four sales and the empty purchase selection would mix.
  tableA->Initialize();
  tableB->Initialize();
  EXPECT_EQ(tableA->GetRecordCount(), 4);
  EXPECT_EQ(tableB->GetRecordCount(), 0);
  // The name is fetched while its module is still alive, because the check after the reset needs
  // it.
  const QString nameA = tableA->GetTableName();
  a.reset();
  EXPECT_FALSE(warehouse_test::TableExists(*b, nameA));
  // Ending the first session must leave the second one's table in place and readable.
  EXPECT_EQ(tableB->GetRecordCount(), 0);
}

}  // namespace
