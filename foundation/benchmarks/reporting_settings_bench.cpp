// One million reads of reporting settings by key from a loaded store: the time per read.

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "tests/support/test_environment.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadSettingByKey(benchmark::State& state) {
  auto table = dovrin::test::InstallFakeSettingsWarehouse();
  table->State = 15;
  // Half the keys have a row in the table; the others read their default once and then stay in
  // memory, as in a running program.
  for (int i = 0; i < ReportingSettingCount; i += 2)
    table->Put(GetReportingSettingStorageName(static_cast<TReportingSetting>(i)), QString::number(i));
  TReportingSettings settings;
  for (int i = 0; i < ReportingSettingCount; ++i) settings.GetReportingSetting(static_cast<TReportingSetting>(i));

  int key = 0;
  for (auto _ : state) {
    // The secrets are opened on every read; leave them out of the plain read's figure.
    if (key == rsProxyPassword || key == rsVorlundPassword || key == rsExternalDBQueryConnectionString) key++;
    benchmark::DoNotOptimize(settings.GetReportingSetting(static_cast<TReportingSetting>(key)));
    if (++key == ReportingSettingCount) key = 0;
  }
  // The reported time per iteration is the time of one read.
}
BENCHMARK(BM_ReadSettingByKey)->Iterations(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
