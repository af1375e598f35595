#pragma once
// The threads of a run are made at its start and kept until it ends. Work handed to a thread that
// is to be made later, when memory may have run short, waits for good where the thread cannot be
// made: Qt's drawing hands the pieces of a large fill, an image's smooth scaling and its conversions
// to the threads of Qt's global pool and waits until every piece has run, and a pool thread that
// Qt could not start never runs its piece. So every thread the run keeps is made while the start
// has room, on a stack of the size it needs, and a start that finds no room for one of them says so
// and ends (ThreadsNotMadeMessage): the window never waits on a thread that was never made.

#include <QString>
#include <QtGlobal>

#include <cstddef>

class QThreadPool;

// The stack of a thread that needs little: no drawing, no parsing, no work of the engine (the
// threads that take the end signals).
inline constexpr std::size_t kLeanThreadStack = 128 * 1024;
// The stack of each thread of Qt's pool. Qt's drawing takes up to about 170 KiB of it (a fill
// of the widest pixel formats through a transformed texture); a smaller stack, of 128 KiB, overflows.
inline constexpr std::size_t kDrawingThreadStack = 1024 * 1024;

// First thing in the run, before any thread is made: every thread allocates on the program's one
// heap. Without this glibc's malloc gives each thread that allocates a heap of its own and reserves
// 64 MiB of address space for each, which under a bound on the address space takes the room the
// window needs (with the pool's threads made at the start, all at once).
void AllocateOnOneHeap();

// Starts a detached thread that runs body on a stack of kLeanThreadStack bytes. Returns 0, or the
// system's error that kept it from being made.
int StartLeanThread(void (*body)());

// Makes the pool's every thread (as many as its largest count), on stacks of kDrawingThreadStack
// bytes, and keeps them for the pool's life: none expires, so the pool never makes another one.
// Returns the reason where one could not be made (and the pool may then hold a piece of work that
// never runs: the run must end without waiting for the pool); empty where every one was made.
QString KeepPoolThreads(QThreadPool& pool);

// While it lives, Qt's reports of a thread that it could not start are taken here, not printed.
// Without Ending the first one's reason is kept for NotStarted; with it, Ending is called with the
// reason as Qt reports it, before Qt goes on (where Qt would wait for that thread, Ending must end
// the run). One at a time.
class TThreadStartWatch {
 public:
  explicit TThreadStartWatch(void (*ending)(const QString& reason) = nullptr);
  ~TThreadStartWatch();
  TThreadStartWatch(const TThreadStartWatch&) = delete;
  TThreadStartWatch& operator=(const TThreadStartWatch&) = delete;

  // The system's reason why the first thread could not be started; empty while every one was.
  QString NotStarted() const;

 private:
  QtMessageHandler before_;
};

// The message of a start that could not make a thread it needs, with the system's reason
// ("Resource temporarily unavailable").
QString ThreadsNotMadeMessage(const QString& reason);
