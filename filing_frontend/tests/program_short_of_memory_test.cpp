// The program where memory is short: started under a bound on its address space (as `ulimit -v`
// sets it) or on its data (`ulimit -d`, `prlimit --data`), in fine steps around the least that its
// window needs, found first on this machine. Under every bound it either comes to wait on its
// user (its window, or the box of a failed start) and ends on SIGTERM with the exit code that
// closing gives, or ends by itself; it is never still running after a generous count of polls
// once SIGTERM was sent, also where its main thread has come to wait for good (a want of memory
// inside Qt's code can leave it so). The polls count, with a pause between them: no wait is held
// to a time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_environment.h"

extern char** environ;

namespace {

constexpr long long kMiB = 1024 * 1024;

// The polls of a run before the user gives up and ends it, with kPause between them: far more than
// a start or a submission takes on a busy machine.
constexpr useconds_t kPause = 20000;
constexpr int kPollsUntilItWaits = 6000;

struct TBound {
  int resource;  // RLIMIT_AS or RLIMIT_DATA
  long long bytes;
};

std::string Describe(const TBound& bound) {
  return std::string(bound.resource == RLIMIT_AS ? "address space " : "data ") + std::to_string(bound.bytes / 1024) +
         " KiB";
}

// How a run under a bound went.
struct TRun {
  bool waited = false;    // it came to wait on its user, and SIGTERM was sent
  bool hung = false;      // no run could be started
  int status = 0;         // its wait status
  bool window = false;    // its window came up (the log names the ERiC library)
  QString errors;         // standard error
  QStringList log;        // the application log's texts, time stamps removed

  bool Exited(int code) const { return !hung && WIFEXITED(status) && WEXITSTATUS(status) == code; }
  std::string HowItEnded() const {
    if (hung) return "no run could be started";
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    return "ended by signal " + std::to_string(WTERMSIG(status));
  }
};

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The application log of a run in the log folder, time stamps removed.
QStringList LogLines(const QString& folder) {
  QStringList lines;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("Log *")}, QDir::Files)) {
    if (name.endsWith(QStringLiteral("-EXCEPT-.txt"))) continue;
    for (const QString& line : QString::fromLocal8Bit(ReadAll(folder + u'/' + name)).split(u'\n', Qt::SkipEmptyParts))
      lines << line.mid(line.indexOf(QStringLiteral("  ")) + 2);
  }
  return lines;
}

bool HasLineStarting(const QStringList& lines, const QString& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(text); });
}

// The window logs the ERiC library as it comes up; a failed start logs "CoUninitialize" just before
// its box opens.
bool WaitsOnItsUser(const QStringList& log) {
  return HasLineStarting(log, QStringLiteral("ERiC library = ")) || HasLineStarting(log, QStringLiteral("CoUninitialize"));
}

// How the executable of a run acts and when SIGTERM is sent to it.
enum class TUser {
  Waits,  // the program itself: SIGTERM once it waits on its user (or once the polls for that are spent)
  Acts,   // a test child that acts as the user on its window and ends by itself: SIGTERM only after
          // the polls, or once a failed start's box waits (the user never sees the window then)
  Stuck,  // the test child whose main thread waits for good: SIGTERM once it does
};

// Runs the executable of the program folder for a user of its own on the warehouse in data, under
// the bound (none where bytes is 0).
TRun RunUnder(const TBound& bound, const QString& data, const QString& executable = QStringLiteral("dovrin"),
              TUser user = TUser::Waits) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("user"));
  const QString logFolder = folder + QStringLiteral("/state/dovrin");
  const QString stuck = folder + QStringLiteral("/stuck");
  const std::map<std::string, QString> own = {{"QT_QPA_PLATFORM", QStringLiteral("offscreen")},
                                              {"DOVRIN_REGISTRY_DIR", folder + QStringLiteral("/registry")},
                                              {"XDG_CONFIG_HOME", folder + QStringLiteral("/config")},
                                              {"XDG_STATE_HOME", folder + QStringLiteral("/state")},
                                              {"DOVRIN_DATA_DIR", data},
                                              {"DOVRIN_STUCK", stuck}};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (!own.count(name) && name != "DOVRIN_EXIT_AFTER_START") environment.push_back(text);
  }
  for (const auto& [name, value] : own) environment.push_back(name + '=' + value.toStdString());
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string program = (QCoreApplication::applicationDirPath() + u'/' + executable).toStdString();
  char* argv[] = {program.data(), nullptr};
  const std::string errorsFile = (folder + QStringLiteral("/stderr")).toStdString();
  const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);

  TRun run;
  const pid_t child = ::fork();
  if (child == 0) {
    // As from a desktop: the signals that end a run have their default handling.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::signal(signal, SIG_DFL);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(errors, 2);
    if (bound.bytes > 0) {
      const rlimit limit{static_cast<rlim_t>(bound.bytes), static_cast<rlim_t>(bound.bytes)};
      if (::setrlimit(bound.resource, &limit) != 0) ::_exit(126);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(errors);
  ::close(nothing);
  if (child < 0) {
    ADD_FAILURE() << "no child: " << std::strerror(errno);
    run.hung = true;
    return run;
  }
  const auto ended = [&] {
    pid_t got;
    while ((got = ::waitpid(child, &run.status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return got == child;
  };
  bool over = false;
  for (int poll = 0; poll < kPollsUntilItWaits && !(over = ended()); ++poll) {
    if (user == TUser::Waits && WaitsOnItsUser(LogLines(logFolder))) break;
    if (user == TUser::Acts) {
      const QStringList log = LogLines(logFolder);
      if (HasLineStarting(log, QStringLiteral("CoUninitialize")) && !HasLineStarting(log, QStringLiteral("ERiC library = ")))
        break;
    }
    if (user == TUser::Stuck && QFile::exists(stuck)) break;
    ::usleep(kPause);
  }
  if (!over) {
    // After the end signal the run must end: one that does not is a hang, which the test
    // runner's bound on the test ends (the program ends with the test).
    run.waited = true;
    ::kill(child, SIGTERM);
    while (::waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
    }
  }
  run.errors = QString::fromLocal8Bit(ReadAll(QString::fromStdString(errorsFile)));
  run.log = LogLines(logFolder);
  run.window = HasLineStarting(run.log, QStringLiteral("ERiC library = "));
  return run;
}

// The line on standard error of a run that SIGTERM ended at once, as it waited for good.
const QString kEndedAtOnce = QStringLiteral("The program ends on the signal SIGTERM at once: it waits for work");

// What every run under a bound must be: never still running after SIGTERM. A run that waited on its
// user ends as closing ends it: 0 after its window, 1 after the box of a failed start (also one
// that failed as its window was shown). A run that
// ended by itself said why, or was ended by a failure of its own (a library that found no room);
// an end signal's default action ends only a run that waits for good, which says so.
void ExpectAnOrderlyEnd(const TBound& bound, const TRun& run) {
  const std::string what = Describe(bound) + ": " + run.HowItEnded() + "\n" + run.errors.left(2000).toStdString();
  ASSERT_FALSE(run.hung) << what;
  if (WIFSIGNALED(run.status)) {
    if (WTERMSIG(run.status) == SIGTERM) {
      EXPECT_TRUE(run.errors.contains(kEndedAtOnce)) << what;
    }
    return;
  }
  if (run.waited) {
    // A start that failed also after its window came up (a want of memory as the window was shown)
    // ends as a failed start does, saying why.
    const bool ready = !run.log.isEmpty() && run.log.last() == QStringLiteral("Ready");
    EXPECT_TRUE(run.Exited(0) || (!ready && run.Exited(1) && !run.errors.trimmed().isEmpty()))
        << what << run.log.join(u'\n').right(1000).toStdString();
  } else {
    EXPECT_NE(WEXITSTATUS(run.status), 0) << what;
    EXPECT_FALSE(run.errors.trimmed().isEmpty()) << what;
  }
}

bool WindowFits(const TRun& run) { return run.window && run.Exited(0); }

// The warehouse that every run uses, made by a run without a bound: the runs under a bound start as
// a user's every start after the first.
const QString& Warehouse() {
  static const QString data = [] {
    const QString folder = dovrin::test::NewTempFolder(QStringLiteral("data"));
    const TRun first = RunUnder({RLIMIT_AS, 0}, folder);
    EXPECT_TRUE(WindowFits(first)) << first.HowItEnded() << "\n" << first.errors.toStdString();
    return folder;
  }();
  return data;
}

// The least bound (to a MiB) under which the window comes up and closes, between a bound that is
// too small for the program to load and one that leaves room enough; each run on the way must end
// in order. 0 where a run did not.
long long WindowsNeed(int resource, long long tooLittle, long long enough) {
  const TRun roomy = RunUnder({resource, enough}, Warehouse());
  ExpectAnOrderlyEnd({resource, enough}, roomy);
  if (!WindowFits(roomy)) {
    ADD_FAILURE() << Describe({resource, enough}) << ": the window does not come up: " << roomy.HowItEnded();
    return 0;
  }
  while (enough - tooLittle > kMiB) {
    const long long middle = (tooLittle + enough) / 2 / kMiB * kMiB;
    const TRun run = RunUnder({resource, middle}, Warehouse());
    ExpectAnOrderlyEnd({resource, middle}, run);
    if (::testing::Test::HasFailure()) return 0;
    (WindowFits(run) ? enough : tooLittle) = middle;
  }
  return enough;
}

// Every bound from half the window's need to a little above it, in steps.
void SweepAroundTheWindowsNeed(int resource, long long need, long long step) {
  for (long long bytes = need / 2 / step * step; bytes <= need + 8 * step; bytes += step) {
    const TRun run = RunUnder({resource, bytes}, Warehouse());
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrderlyEnd({resource, bytes}, run));
    if (::testing::Test::HasFailure()) return;
  }
}

long long AddressSpaceNeed() {
  static const long long need = WindowsNeed(RLIMIT_AS, 16 * kMiB, 4096 * kMiB);
  return need;
}

TEST(ProgramShortOfMemory, UnderEveryBoundOnItsAddressSpaceItShowsItsWindowOrEnds) {
  const long long need = AddressSpaceNeed();
  ASSERT_GT(need, 0);
  SweepAroundTheWindowsNeed(RLIMIT_AS, need, 2 * kMiB);
}

TEST(ProgramShortOfMemory, UnderEveryBoundOnItsDataItShowsItsWindowOrEnds) {
  const long long need = WindowsNeed(RLIMIT_DATA, kMiB, 1024 * kMiB);
  ASSERT_GT(need, 0);
  SweepAroundTheWindowsNeed(RLIMIT_DATA, need, kMiB / 2);
}

// The user submits the sample document where the window just fits: the submission runs to its end
// (sent, or refused with its reason where it finds no room) and the window closes.
TEST(ProgramShortOfMemory, TheSampleSubmissionWhereTheWindowJustFitsEnds) {
  const long long need = AddressSpaceNeed();
  ASSERT_GT(need, 0);
  const TBound bound{RLIMIT_AS, need};
  const TRun run = RunUnder(bound, Warehouse(), QStringLiteral("dovrin_submit"), TUser::Acts);
  const std::string what = Describe(bound) + ": " + run.HowItEnded() + "\n" + run.errors.left(2000).toStdString();
  ASSERT_FALSE(run.hung) << what;
  // Where the bound leaves a little less room this time, the start fails before the window.
  if (!run.window) return ExpectAnOrderlyEnd(bound, run);
  ASSERT_FALSE(run.waited) << what << ": the user's submission and close did not end the run";
  if (WIFSIGNALED(run.status)) return;  // a library that found no room ended it
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << what;
  EXPECT_TRUE(HasLineStarting(run.log, QStringLiteral("* END *  "))) << what << run.log.join(u'\n').right(3000).toStdString();
}

// A run whose main thread waits for good on work that no thread does: SIGTERM ends it at once, as
// it would end a program that does not take it, and standard error says why.
TEST(ProgramShortOfMemory, AnEndSignalEndsARunThatWaitsForGood) {
  const TRun run = RunUnder({RLIMIT_AS, 0}, Warehouse(), QStringLiteral("dovrin_stuck"), TUser::Stuck);
  ASSERT_FALSE(run.hung) << run.errors.toStdString();
  ASSERT_TRUE(run.waited) << run.HowItEnded() << "\n" << run.errors.toStdString();
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.HowItEnded();
  EXPECT_EQ(WTERMSIG(run.status), SIGTERM);
  EXPECT_TRUE(run.errors.contains(kEndedAtOnce)) << run.errors.toStdString();
}

}  // namespace
