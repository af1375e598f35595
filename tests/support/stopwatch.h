#pragma once
// The wall-clock time of one run of a piece of work, for the benchmarks' printed figures and for
// tests that hold a time against a control measured in the same test.

#include <algorithm>
#include <chrono>

namespace dovrin::test {

template <typename F>
double SecondsOf(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time of the quickest run of the work, which runs again (twice at most) while it takes
// longer than `enough` seconds: a slower run may have met a busy machine.
template <typename F>
double QuickestSecondsOf(double enough, F&& work) {
  double seconds = SecondsOf(work);
  for (int run = 1; run < 3 && seconds > enough; ++run) seconds = std::min(seconds, SecondsOf(work));
  return seconds;
}

}  // namespace dovrin::test
