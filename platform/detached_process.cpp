#include "platform/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

extern char** environ;

namespace {

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The new process between fork and exec: it may only make calls that are safe in a copy of a
// process with several threads. Any failure goes to errorPipe as its errno.
[[noreturn]] void RunChild(const char* program, char* const* argv, const char* folder, int errorPipe) {
  ::setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A signal this process ignores would stay ignored in the program: it gets the default handling.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int s = 1; s < NSIG; ++s) ::sigaction(s, &standard, nullptr);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int channel = 0; channel < 3; ++channel) ::dup2(null, channel);
    if (null > 2) ::close(null);
  }
  int error = 0;
  if (*folder && ::chdir(folder) != 0) error = errno;
  if (!error) {
    ::execve(program, argv, environ);
    error = errno;
  }
  while (::write(errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

}  // namespace

TDetachedProcess* TDetachedProcess::Start(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder, QObject* parent, TFinished finished,
                                          QString& error) {
  // Everything the new process needs is made before it exists.
  std::vector<QByteArray> texts{QFile::encodeName(program)};
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const QByteArray folder = QFile::encodeName(workingFolder);

  // Closed by a successful exec; what comes through it is the reason the program did not start.
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    error = ErrorText(errno);
    return nullptr;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = ErrorText(errno);
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return nullptr;
  }
  if (pid == 0) {
    ::close(errorPipe[0]);
    RunChild(texts.front().constData(), argv.data(), folder.constData(), errorPipe[1]);
  }
  ::close(errorPipe[1]);
  int childError = 0;
  ssize_t got = 0;
  do {
    got = ::read(errorPipe[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  ::close(errorPipe[0]);
  if (got > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    error = ErrorText(childError);
    return nullptr;
  }
  return new TDetachedProcess(pid, parent, std::move(finished));
}

TDetachedProcess::TDetachedProcess(qint64 pid, QObject* parent, TFinished finished)
    : QObject(parent), fPid(pid), fFinished(std::move(finished)) {
  // A process descriptor turns readable when the program ends; a kernel without them is asked now
  // and then.
  fPidFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fPidFd >= 0) {
    fNotifier = new QSocketNotifier(fPidFd, QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TDetachedProcess::CollectEnd);
  } else {
    fPoll = new QTimer(this);
    fPoll->setInterval(250);
    connect(fPoll, &QTimer::timeout, this, &TDetachedProcess::CollectEnd);
    fPoll->start();
  }
}

TDetachedProcess::~TDetachedProcess() {
  // A program that has ended unseen is collected; one that runs is left as it is.
  if (!fEnded) {
    int status = 0;
    ::waitpid(static_cast<pid_t>(fPid), &status, WNOHANG);
  }
  delete fNotifier;
  if (fPidFd >= 0) ::close(fPidFd);
}

void TDetachedProcess::CollectEnd() {
  if (fEnded) return;
  int status = 0;
  pid_t collected = 0;
  do {
    collected = ::waitpid(static_cast<pid_t>(fPid), &status, WNOHANG);
  } while (collected < 0 && errno == EINTR);
  if (collected == 0) return;  // still running
  fEnded = true;
  if (fNotifier) fNotifier->setEnabled(false);
  if (fPoll) fPoll->stop();
  // Collected elsewhere (collected < 0), its end cannot be told.
  if (collected == static_cast<pid_t>(fPid) && fFinished) {
    if (WIFEXITED(status))
      fFinished(WEXITSTATUS(status), true);
    else
      fFinished(WIFSIGNALED(status) ? WTERMSIG(status) : -1, false);
  }
  deleteLater();
}
