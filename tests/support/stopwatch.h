#pragma once
// The wall-clock time of one run of a piece of work, for the figures that benchmarks print. No
// test holds a time: a busy machine moves it.

#include <chrono>

namespace dovrin::test {

template <typename F>
double SecondsOf(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace dovrin::test
