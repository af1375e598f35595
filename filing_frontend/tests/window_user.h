#pragma once
// The user of a test child that runs the whole program: once the window is shown and its message
// loop runs (the window lets events run while it shows its first lines, before the loop runs), the
// user acts once on it.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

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

// The user's input as the window system hands it on: queued, and delivered to the widget when the
// program next lets its events run (the window does that for every line it logs).
inline void QueueClick(QWidget* widget) {
  const QPointF at = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(at);
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Selects the whole text of a field (Ctrl+A) and types Text over it.
inline void QueueTyping(QWidget* field, const QString& text) {
  QCoreApplication::postEvent(field,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
  QCoreApplication::postEvent(
      field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
  QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text));
  QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text));
}

// Acts once, as soon as the window's log shows a line that holds Text: the user who acts while the
// window is at that point of a run.
inline void WhenTheLogShows(TFormMain& window, const QString& text, std::function<void()> act) {
  auto* document = window.RichEditLog->document();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(document, &QTextDocument::contentsChanged, document,
                                 [document, text, act = std::move(act), connection] {
                                   if (!document->lastBlock().text().contains(text)) return;
                                   const std::function<void()> once = act;
                                   QObject::disconnect(*connection);
                                   once();
                                 });
}

}  // namespace dovrin::test
