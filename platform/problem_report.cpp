/*
 * Prints and flushes each problem before offering it to an atomically swappable sink.
 */
#include "platform/problem_report.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<TPlatformProblemSink> gSink{nullptr};
// Per thread, so other threads' reports still reach the sink meanwhile.
thread_local bool tReporting = false;
}  // namespace

void SetPlatformProblemSink(TPlatformProblemSink Sink) { gSink.store(Sink); }

void ReportPlatformProblem(const QString& Text) {
  std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
  std::fflush(stderr);
  const TPlatformProblemSink sink = gSink.load();
  if (!sink || tReporting) return;
  tReporting = true;
  // An escaping exception would leave the flag set and silence this thread's later reports.
  try {
    sink(Text);
  } catch (...) {
  }
  tReporting = false;
}
