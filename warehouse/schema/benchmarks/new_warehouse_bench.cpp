// Creating a new embedded warehouse at schema version 435 on SQLite: the configuration check on
// a missing file creates the file, every table, key, index and first row in one transaction.

#include "platform/numeric_locale.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "tests/support/test_environment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

static void BM_NewWarehouseTo435(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("bench")) + QStringLiteral("/w%1.mdb").arg(n++);
    state.ResumeTiming();
    TEngineWarehouseDataModule module(dt_Access, JetConnectionString(file));
    module.CheckDatabaseConfiguration();
    if (StartDatabaseVersion != 435) state.SkipWithError("warehouse not at version 435");
  }
}
BENCHMARK(BM_NewWarehouseTo435)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  dovrin::test::SetUpTestEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
