#include "filing_frontend/kept_threads.h"

#include <malloc.h>
#include <pthread.h>

#include <QLatin1String>
#include <QMessageLogContext>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

void* RunLeanThread(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return nullptr;
}

// What the watch took: the reason of the first thread Qt could not start.
QString g_notStarted;
QtMessageHandler g_beforeWatch = nullptr;
void (*g_ending)(const QString& reason) = nullptr;

// Qt says "QThread::start: Thread creation error (<the system's reason>)", or "QThread::start:
// Thread stack size error (...)" where the stack it was given cannot be set.
constexpr QLatin1String kQtThreadStart("QThread::start: Thread ");

void WatchThreadStarts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith(kQtThreadStart)) {
    g_beforeWatch(type, context, message);
    return;
  }
  if (!g_notStarted.isEmpty()) return;
  const qsizetype open = message.lastIndexOf(QLatin1Char('('));
  g_notStarted = open >= 0 && message.endsWith(QLatin1Char(')'))
                      ? message.mid(open + 1, message.size() - open - 2)
                      : message;
  if (g_ending) g_ending(g_notStarted);
}

}  // namespace

void AllocateOnOneHeap() { ::mallopt(M_ARENA_MAX, 1); }

int StartLeanThread(void (*body)()) {
  pthread_attr_t attributes;
  if (const int error = ::pthread_attr_init(&attributes)) return error;
  int error = ::pthread_attr_setstacksize(&attributes, std::max<std::size_t>(kLeanThreadStack, PTHREAD_STACK_MIN));
  if (!error) error = ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (!error) error = ::pthread_create(&thread, &attributes, RunLeanThread, reinterpret_cast<void*>(body));
  ::pthread_attr_destroy(&attributes);
  return error;
}

QString KeepPoolThreads(QThreadPool& pool) {
  pool.setStackSize(static_cast<uint>(kDrawingThreadStack));
  pool.setExpiryTimeout(-1);
  // Each piece holds its thread until every piece has been handed out, so that the pool makes a
  // thread for each; then all of them go on to wait for work.
  struct TGate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
  };
  const TThreadStartWatch watch;
  QString notMade;
  try {
    const auto gate = std::make_shared<TGate>();
    try {
      for (int i = 0, count = pool.maxThreadCount(); i < count && notMade.isEmpty(); ++i) {
        pool.start([gate] {
          std::unique_lock<std::mutex> held(gate->lock);
          gate->opened.wait(held, [&] { return gate->open; });
        });
        notMade = watch.NotStarted();
      }
    } catch (const std::bad_alloc&) {
      notMade = QString::fromLocal8Bit(std::strerror(ENOMEM));
    }
    {
      const std::lock_guard<std::mutex> held(gate->lock);
      gate->open = true;
    }
    gate->opened.notify_all();
  } catch (const std::bad_alloc&) {
    notMade = QString::fromLocal8Bit(std::strerror(ENOMEM));
  }
  return notMade;
}

TThreadStartWatch::TThreadStartWatch(void (*ending)(const QString& reason)) {
  g_notStarted.clear();
  g_ending = ending;
  g_beforeWatch = qInstallMessageHandler(WatchThreadStarts);
  before_ = g_beforeWatch;
}

TThreadStartWatch::~TThreadStartWatch() {
  qInstallMessageHandler(before_);
  g_ending = nullptr;
}

QString TThreadStartWatch::NotStarted() const { return g_notStarted; }

QString ThreadsNotMadeMessage(const QString& reason) {
  return QStringLiteral("Memory allocation failed : making the program's threads (") + reason + QLatin1Char(')');
}
