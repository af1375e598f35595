#pragma once
// The user of a test child that runs the whole program: once the window is shown and its message
// loop runs (the window lets events run while it shows its first lines, before the loop runs), the
// user acts once on it.

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <functional>

#include "filing_frontend/main_window.h"

namespace dovrin::test {

inline TFormMain* ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TFormMain*>(widget); window && window->isVisible()) return window;
  return nullptr;
}

// To be called as the application object is made (Q_COREAPP_STARTUP_FUNCTION).
inline void WhenTheWindowWaits(std::function<void(TFormMain&)> act) {
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
    TFormMain* window = ShownWindow();
    if (!window || QThread::currentThread()->loopLevel() == 0) return;
    timer->stop();
    act(*window);
    timer->deleteLater();
  });
  timer->start();
}

}  // namespace dovrin::test
