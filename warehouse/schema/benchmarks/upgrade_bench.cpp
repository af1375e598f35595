// The full upgrade from version -1 to 435 of an SQLite warehouse that holds 100,000 invoice
// lines (10,000 documents with ten lines each), as a warehouse of the oldest layout brings them.

#include "platform/numeric_locale.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "tests/support/test_environment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A failing statement ends the whole program through qFatal, so no time is reported for a
// half-filled warehouse.
void Run(TEngineWarehouseDataModule& m, const QString& sql) {
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  if (!q.exec(sql)) qFatal("benchmark set-up failed: %s", qPrintable(sql));
}

// Documents, invoices and their lines, written in one transaction by SQLite itself.
void Fill(TEngineWarehouseDataModule& m, int documents, int linesPerDocument) {
  // The recursive query counts from 1 up to the number of documents and uses each number as a
  // document ID.
  Run(m, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO Documents (ID, \"User ID\", VATCode) SELECT i, 1, 'V1' FROM n")
             .arg(documents));
  // Each invoice takes its document's ID as its own, which keeps the link one to one. The total of
  // 100 equals ten lines of 10.
  Run(m, QStringLiteral("INSERT INTO \"Invoice Properties\" (ID, \"Document ID\", \"Invoice Number\", Currency, "
                        "\"Total Value excl VAT\") SELECT ID, ID, 'INV-' || ID, 'EUR', 100 FROM Documents"));
  // The unrestricted join pairs every invoice with every j: 10,000 invoices and j from 1 to 10
  // give 100,000 lines. VAT of 2.1 is 21 percent of 10.
  Run(m, QStringLiteral("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
                        "INSERT INTO \"Invoice Lines\" (\"Invoice properties ID\", Description, \"Value Excl VAT\", "
                        "\"Value Taxable Basis\", \"Value VAT\", \"Value Deductible VAT\", \"Value Non Deductible VAT\", "
                        "\"Applied VAT Rate\") SELECT p.ID, 'line ' || k.j, 10, 10, 2.1, 2.1, 0, 21 FROM "
                        "\"Invoice Properties\" p, k")
             .arg(linesPerDocument));
}

}  // namespace

static void BM_UpgradeWith100000InvoiceLines(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("bench")) + QStringLiteral("/w%1.mdb").arg(n++);
    auto module = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
    // The invoice lines table comes with the checks of version 1; the rows are there before 2.
    TUpgradeStepTable steps = WrittenUpgradeSteps();
    const TUpgradeStepFunction* own = WrittenUpgradeSteps().Find(1, dt_Access);
    const TUpgradeStepFunction first = own ? *own : TUpgradeStepFunction();
    // The written step must run first because it brings the table that Fill writes to. As the
    // filling happens inside step 1, its time is part of the measured upgrade.
    steps.Add(1, dt_Access, [first](TUpgradeStepContext& c) {
      first(c);
      Fill(c.Module, 10000, 10);
    });
    // Only the address of steps is passed, so steps must stay alive while the module upgrades;
    // module.reset() below ends the module first.
    module->SetUpgradeSteps(&steps);
    module->EngineWarehouseConnection().Open();
    module->CreateNewWarehouse();
    state.ResumeTiming();
    module->CheckDatabaseConfiguration();
    state.PauseTiming();
    if (StartDatabaseVersion != 435) state.SkipWithError("warehouse not at version 435");
    QSqlQuery q(module->EngineWarehouseConnection().Database());
    // The count shows that the upgrade kept every line; a fast run that lost rows is reported as
    // an error.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Invoice Lines\"")) || !q.next() || q.value(0).toInt() != 100000)
      state.SkipWithError("invoice lines lost");
    module.reset();
    // The timer must run again before the pass ends, since the library stops it there or at the
    // next PauseTiming.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UpgradeWith100000InvoiceLines)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Comes after the QCoreApplication constructor, which on Unix adopts the environment's locale
  // and with it possibly a decimal comma.
  KeepCNumericLocale();
  dovrin::test::SetUpTestEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
