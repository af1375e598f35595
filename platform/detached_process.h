#pragma once
// A program started apart from this process, as the desktop starts one: in a session of its own,
// with its standard channels on the null device. This process never stops it: it runs on when its
// watcher goes and when this process ends. While the watcher lives, it reports how the program
// ended.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSocketNotifier;
class QTimer;

// The watcher: an object of its parent's tree, so that it goes with it at the latest.
class TDetachedProcess : public QObject {
 public:
  // Told once the program has ended: it exited with exitCode (normalExit), or was ended by the
  // signal numbered exitCode (normalExit false). The watcher deletes itself afterwards.
  using TFinished = std::function<void(int exitCode, bool normalExit)>;

  // Starts program (a file name with its folder) with the arguments, in workingFolder when that is
  // not empty. Returns its watcher, owned by parent; nullptr, with the reason in error, when the
  // program cannot be started.
  static TDetachedProcess* Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                 QObject* parent, TFinished finished, QString& error);
  // Ends the watching; the program runs on.
  ~TDetachedProcess() override;
  TDetachedProcess(const TDetachedProcess&) = delete;
  TDetachedProcess& operator=(const TDetachedProcess&) = delete;

  qint64 ProcessId() const { return fPid; }

 private:
  TDetachedProcess(qint64 pid, QObject* parent, TFinished finished);
  // Collects the program's end when it has come.
  void CollectEnd();

  qint64 fPid = 0;
  TFinished fFinished;
  int fPidFd = -1;  // readable once the program has ended; -1: looked at by fPoll instead
  QSocketNotifier* fNotifier = nullptr;
  QTimer* fPoll = nullptr;
  bool fEnded = false;
};
