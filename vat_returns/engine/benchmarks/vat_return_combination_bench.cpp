// Timings of the combination engine: the box-name walk of Belgium and France at two dates, and
// random box lookups over the four countries with tables.

#include <benchmark/benchmark.h>

#include <random>

#include "vat_returns/engine/vat_return_combination.h"

namespace {

void AllBoxNames(benchmark::State& state, TCountry country, TDateTime start, TDateTime end) {
  TVATReturnCombination combination;
  combination.Country = country;
  TBoxList basis, vat;
  for (auto _ : state) {
    combination.GetAllBoxNames(basis, vat, start, end, -1, -1, nullptr);
    benchmark::DoNotOptimize(basis.Count());
  }
}

void BM_AllBoxNamesBelgium(benchmark::State& state) {
  AllBoxNames(state, laBE, EncodeDate(2012, 1, 1), EncodeDate(2014, 6, 1));
}
void BM_AllBoxNamesFrance(benchmark::State& state) {
  AllBoxNames(state, laFR, EncodeDate(2011, 6, 1), EncodeDate(2014, 6, 1));
}
BENCHMARK(BM_AllBoxNamesBelgium)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllBoxNamesFrance)->Unit(benchmark::kMicrosecond);

// One million GetReturn calls with random country, combination ID and date; the time per
// iteration divided by one million is the time per call.
void BM_MillionRandomGetReturn(benchmark::State& state) {
  struct Query {
    TCountry Country;
    int CombinationID;
    TDateTime Date;
  };
  std::mt19937 random(7);
  const TCountry countries[] = {laBE, laDK, laNL, laFR};
  std::uniform_int_distribution<int> country(0, 3), id(0, 320), day(0, 365 * 12);
  std::vector<Query> queries(1000000);
  for (auto& q : queries) q = {countries[country(random)], id(random), EncodeDate(2005, 1, 1) + day(random)};
  TVATReturnCombination combination;
  TBoxList basis, vat;
  for (auto _ : state) {
    for (const auto& q : queries) {
      combination.Country = q.Country;
      combination.CombinationID = q.CombinationID;
      combination.GetReturn(basis, vat, q.Date, 0, nullptr);
      benchmark::DoNotOptimize(basis.Count() + vat.Count());
    }
  }
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * queries.size(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MillionRandomGetReturn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
