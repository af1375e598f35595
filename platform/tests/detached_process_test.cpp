// A program started apart from this process: how its end is told, and that it runs on without
// its watcher.
#include "platform/detached_process.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <optional>
#include <utility>

#include "tests/support/loader_reason.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

using dovrin::test::WaitFor;

TEST(DetachedProcess, TellsHowTheProgramEnded) {
  struct Case {
    const char* script;
    int code;
    bool normalExit;
  };
  const Case cases[] = {
      {"exit 0", 0, true},
      {"exit 3", 3, true},
      {"kill -TERM $$", SIGTERM, false},
  };
  for (const Case& c : cases) {
    QString error;
    std::optional<std::pair<int, bool>> end;
    QPointer<TDetachedProcess> process =
        TDetachedProcess::Start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)},
                                QString(), nullptr, [&end](int code, bool normal) { end.emplace(code, normal); }, error);
    ASSERT_TRUE(process) << error.toStdString();
    EXPECT_TRUE(WaitFor([&] { return end.has_value() && !process; })) << c.script << ": told, then gone";
    ASSERT_TRUE(end.has_value()) << c.script;
    EXPECT_EQ(end->first, c.code) << c.script;
    EXPECT_EQ(end->second, c.normalExit) << c.script;
  }
}

// The program runs in the folder given, in a session of its own (a terminal's Ctrl+C or hang-up
// does not reach it), its standard channels on the null device, and on after its watcher is gone.
TEST(DetachedProcess, RunsApartAndOnWithoutItsWatcher) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("detached"));
  QString error;
  auto* process = TDetachedProcess::Start(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QStringLiteral("pwd > here.part; mv here.part here; exec sleep 60")},
                                          folder, nullptr, nullptr, error);
  ASSERT_TRUE(process) << error.toStdString();
  const pid_t pid = static_cast<pid_t>(process->ProcessId());
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(folder + QStringLiteral("/here")); }));
  QFile here(folder + QStringLiteral("/here"));
  ASSERT_TRUE(here.open(QIODevice::ReadOnly));
  EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(here.readAll().trimmed())).canonicalFilePath(),
            QFileInfo(folder).canonicalFilePath());
  EXPECT_EQ(::getsid(pid), pid);
  for (const char* channel : {"0", "1", "2"})
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(QLatin1String(channel))),
              QStringLiteral("/dev/null"))
        << channel;
  delete process;
  QCoreApplication::processEvents();
  EXPECT_EQ(::kill(pid, 0), 0) << "the program runs on";
  ::kill(pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
}

TEST(DetachedProcess, ProgramThatCannotBeStartedGivesTheReason) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("nostart"));
  const QString plain = folder + QStringLiteral("/plain");
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
  }
  const std::pair<QString, QString> cases[] = {
      {folder + QStringLiteral("/missing"), dovrin::test::SystemErrorText(ENOENT)},
      {plain, dovrin::test::SystemErrorText(EACCES)},
  };
  for (const auto& [program, reason] : cases) {
    QString error;
    EXPECT_EQ(TDetachedProcess::Start(program, {}, QString(), nullptr, nullptr, error), nullptr)
        << program.toStdString();
    EXPECT_EQ(error, reason) << program.toStdString();
  }
  QString error;
  EXPECT_EQ(TDetachedProcess::Start(QStringLiteral("/bin/sh"), {}, folder + QStringLiteral("/no-folder"), nullptr,
                                    nullptr, error),
            nullptr);
  EXPECT_EQ(error, dovrin::test::SystemErrorText(ENOENT));
}

}  // namespace
