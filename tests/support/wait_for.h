#pragma once
// Waits of the tests for what comes in its own time: a condition, a child process, a line from
// it. No wait holds the time that what it waits for takes: each waits until it comes, and only
// takes a wait of kHangSeconds for a hang, far beyond what any machine, however busy, takes over
// what these tests wait for, and within the test command's limit on each test (600 s), so that
// the test still says what it waited for and cleans up after itself.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QProcess>
#include <QThread>

namespace dovrin::test {

constexpr int kHangSeconds = 300;
constexpr int kHangMilliseconds = kHangSeconds * 1000;

// Lets the test program's events run (deferred deletions too) until the condition holds, for
// tests of windows and of processes that report through the event loop. True as soon as the
// condition held once (it is not asked again: what another process does may hold for a moment
// only); false where it did not hold before the wait was taken for a hang.
template <typename Condition>
bool WaitFor(Condition condition) {
  const QDeadlineTimer hang(kHangMilliseconds);
  while (!condition()) {
    if (hang.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Looks at the condition every `milliseconds` until it holds, without running events, for what
// other processes or threads bring about. True as soon as it held once; false where it did not
// hold before the wait was taken for a hang.
template <typename Condition>
bool LookUntil(Condition condition, int milliseconds = 10) {
  const QDeadlineTimer hang(kHangMilliseconds);
  while (!condition()) {
    if (hang.hasExpired()) return false;
    QThread::msleep(static_cast<unsigned long>(milliseconds));
  }
  return true;
}

// Waits for the process to end. True where it has ended, also where it had ended before the call
// (while events ran), which QProcess::waitForFinished reports as false; false where it still runs
// after the wait was taken for a hang.
inline bool WaitForEnd(QProcess& process) {
  return process.state() == QProcess::NotRunning || process.waitForFinished(kHangMilliseconds) ||
         process.state() == QProcess::NotRunning;
}

}  // namespace dovrin::test
