/*
 * Checks the reconciliation reports between companies in two ways. The currency list and the EC
 * listing totals are read from a small warehouse that each test fills itself, always with one
 * outsider company whose data must stay out. The pair reports refuse that database, so for them a
 * module of the SQL Server type is set up and a recorder keeps the batches, whose text is then
 * checked.
 */
#include "warehouse/reporting/intercompany_reconciliations.h"

#include "platform/exception.h"
#include "warehouse/reporting/tests/query_test_support.h"
#include "warehouse/schema/pooled_query.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

// A's numbers in DE and FR both lead to EUR, which is already in the list and must not be added
// again. B's GB number adds GBP. The outsider's SE number would add the Swedish currency if its
// company were not skipped.
TEST(IntercompanyReconciliations, CurrenciesOfTheReportingCompaniesCountries) {
  query_test::Warehouse w;
  const int a = w.AddCompany(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("DE"));
  const int b = w.AddCompany(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("GB"));
  const int outsider = w.AddCompany(QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("SE"), 0);
  w.AddVATNumber(a, QStringLiteral("DE"), QStringLiteral("DE1"));
  w.AddVATNumber(a, QStringLiteral("FR"), QStringLiteral("FR1"));
  w.AddVATNumber(b, QStringLiteral("GB"), QStringLiteral("GB1"));
  w.AddVATNumber(outsider, QStringLiteral("SE"), QStringLiteral("SE1"));
  QStringList currencies{QStringLiteral("EUR")};
  TIntercompanyReconciliations(*w.m).GetCurrenciesForReconciliation(currencies, Day(2024, 1, 1));
  // Sorted because the order in which currencies are added is not part of what is tested.
  currencies.sort();
  EXPECT_EQ(QStringList({QStringLiteral("EUR"), QStringLiteral("GBP")}), currencies);
}

TEST(IntercompanyReconciliations, ECListingTotalsTowardsReportingCompanies) {
  query_test::Warehouse w;
  const int a = w.AddCompany(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("DE"));
  const int b = w.AddCompany(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("FR"));
  const int outsider = w.AddCompany(QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("SE"), 0);
  w.AddVATNumber(b, QStringLiteral("FR"), QStringLiteral("FR1"));
  w.AddVATNumber(outsider, QStringLiteral("SE"), QStringLiteral("SE1"));
  // Stores one listing row under a new invoice of A. The period is judged by the date of that
  // invoice, as the listing row gets no date of its own.
  auto listed = [&](TDateTime date, const QString& customer, double amount, int type) {
    const int document = w.AddInvoice(a, date);
    w.Insert(QStringLiteral("Quarterly Sales Listing"), {{QStringLiteral("Document ID"), document},
                                                         {QStringLiteral("Country"), QStringLiteral("DE")},
                                                         {QStringLiteral("VAT Number Customer"), customer},
                                                         {QStringLiteral("Amount"), amount},
                                                         {QStringLiteral("ListingType"), type}});
  };
  // Only the first two rows count, 100 + 50 = 150. The other three each miss on one point, and
  // their amounts differ, so a row let in by mistake shows as another total, such as 157 or 161,
  // or as a second record.
  listed(Day(2024, 1, 5), QStringLiteral("FR1"), 100, 0);
  listed(Day(2024, 2, 5), QStringLiteral("FR1"), 50, 0);
  listed(Day(2024, 2, 6), QStringLiteral("FR1"), 7, 1);   // an acquisition
  listed(Day(2024, 2, 7), QStringLiteral("SE1"), 9, 0);   // not a reporting company
  listed(Day(2024, 4, 1), QStringLiteral("FR1"), 11, 0);  // after the period
  TWarehouseQuery* q = TIntercompanyReconciliations(*w.m).GetIntercompanyICData(0, Day(2024, 1, 1), Day(2024, 3, 31));
  ASSERT_TRUE(q);
  q->Open();
  // Both counted rows have the same country and customer number and must be added up into one
  // record.
  ASSERT_EQ(1, q->RecordCount());
  EXPECT_EQ(QStringLiteral("DE"), q->Fields(0).AsString());
  EXPECT_EQ(QStringLiteral("FR1"), q->Fields(1).AsString());
  EXPECT_DOUBLE_EQ(150, q->Fields(2).AsFloat());
  q->Close();
}

TEST(IntercompanyReconciliations, PairReportsRunOnSqlServerOnly) {
  query_test::Warehouse w;
  TIntercompanyReconciliations recon(*w.m);
  TInterCompanyReconLines lines;
  try {
    recon.GenerateECReconciliation(lines, Day(2024, 1, 1), Day(2024, 3, 31), cuEUR);
    // FAIL leaves the test at once, so the second report is tried only when the first was refused.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(QStringLiteral("The EC reconciliation report not implemented for the current database type"), e.Message());
  }
  try {
    recon.GenerateIntercompanyReconciliation(lines, Day(2024, 1, 1), Day(2024, 3, 31), cuEUR);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(QStringLiteral("The intercompany reconciliation report is not implemented for the current database type"),
              e.Message());
  }
}

TEST(IntercompanyReconciliations, TheBatchesQuoteEveryValue) {
  // The state reset here and again at the end is shared beyond this test, so nothing recorded or
  // set here may reach another one.
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  // Has to exist before the first report is called, or that batch would be missing from
  // Statements.
  TWarehouseStatementRecorder recorder;
  TIntercompanyReconciliations recon(module);
  TInterCompanyReconLines lines;
  recon.GenerateECReconciliation(lines, Day(2024, 1, 1), Day(2024, 3, 31), cuGBP);
  recon.GenerateIntercompanyReconciliation(lines, Day(2024, 1, 1), Day(2024, 3, 31), cuEUR);
  TInterCompanyReconDetailsList details;
  // Started at -1 so that the zeros expected below prove that the call sets both totals even when
  // no rows come back.
  double sales = -1, purchases = -1;
  recon.GetIntercompanyReconciliationDetails(details, QStringLiteral("NL1'; DROP TABLE Documents; --"),
                                             QStringLiteral("BE2"), QStringLiteral("EUR"), Day(2024, 1, 1),
                                             Day(2024, 3, 31), sales, purchases);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(details.empty());
  EXPECT_EQ(0, sales);
  EXPECT_EQ(0, purchases);
  // One batch for each of the three calls, in the order of the calls; the indexes below rely on
  // it.
  ASSERT_EQ(3, recorder.Statements.size());
  // The values are set once at the head of the batch. Dates are written as yyyymmdd, which SQL
  // Server reads the same way under every language setting.
  EXPECT_TRUE(recorder.Statements[0].startsWith(QStringLiteral(
      "DECLARE @Currency NVARCHAR(3); DECLARE @StartDate DATETIME; DECLARE @EndDate DATETIME; SET @Currency = N'GBP'; "
      "SET @StartDate = '20240101'; SET @EndDate = '20240331'; ")));
  EXPECT_TRUE(recorder.Statements[0].contains(QStringLiteral("FULL OUTER JOIN")));
  // A temporary table lives as long as its connection, so the batch drops it at the end; otherwise
  // a second run on that connection would find it still there.
  EXPECT_TRUE(recorder.Statements[0].endsWith(QStringLiteral("DROP TABLE #DistinctReporterVATNumbers; ")));
  EXPECT_TRUE(recorder.Statements[1].contains(QStringLiteral("OPTION(RECOMPILE)")));
  // The quote inside the number is doubled, so the DROP TABLE text stays within the literal.
  EXPECT_TRUE(recorder.Statements[2].contains(QStringLiteral("SET @VATNumberSupplier = N'NL1''; DROP TABLE Documents; --';")));
  ResetWarehouseUnitState();
}

}  // namespace
