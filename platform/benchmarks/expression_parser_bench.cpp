// Evaluates one million parsed form formulas and prints evaluations and simple operations per
// second, against the same arithmetic written out in C++ as the bare baseline.

#include "platform/expression_parser.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEvaluations = 1000000;

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main() {
  // A box formula of a VAT return: basis and VAT boxes summed, netted and bounded.
  TCompiledExpression formula;
  formula.Compile(QStringLiteral("MAX(BAS_01+BAS_02+BAS_03-VAT_54*2/VAT_55,0)-ABS(VAT_59-VAT_64)"), true);
  const int operations = formula.OperationCount();
  std::vector<double> values(static_cast<std::size_t>(formula.Variables().size()));
  double checksum = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kEvaluations; ++i) {
    for (std::size_t v = 0; v < values.size(); ++v) values[v] = 1.0 + static_cast<double>((i + v) % 97);
    checksum += formula.Evaluate(values.data());
  }
  const double parsed = Seconds(start);

  double bare = 0;
  volatile double sink = 0;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kEvaluations; ++i) {
    double x[7];
    for (int v = 0; v < 7; ++v) x[v] = 1.0 + static_cast<double>((i + v) % 97);
    const double a = x[0] + x[1] + x[2] - x[3] * 2 / x[4];
    const double d = x[5] - x[6];
    bare += (a > 0 ? a : 0) - (d < 0 ? -d : d);
  }
  sink = bare;
  const double baseline = Seconds(start);

  std::printf("formula evaluations:   %d in %.3f s: %.0f evaluations/s, %.0f simple operations/s (%d per evaluation)\n",
              kEvaluations, parsed, kEvaluations / parsed, kEvaluations * operations / parsed, operations);
  std::printf("bare C++ baseline:     %d in %.3f s: %.0f evaluations/s\n", kEvaluations, baseline, kEvaluations / baseline);
  std::printf("ratio parsed / bare:   %.1f times the time (checksums %.0f / %.0f)\n", parsed / baseline, checksum,
              static_cast<double>(sink));
  return checksum == sink ? 0 : 1;
}
