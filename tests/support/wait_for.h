#pragma once
// Lets the test program's events run (deferred deletions too) until a condition holds or the
// seconds have passed, for tests of windows and of processes that report through the event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace dovrin::test {

// True when the condition held before the time ran out.
template <typename Condition>
bool WaitFor(Condition condition, int seconds = 20) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < seconds * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return condition();
}

}  // namespace dovrin::test
