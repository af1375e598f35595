// Files and addresses handed to the desktop's opener: what it is given, and what its absence gives.
#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <vector>

#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

using dovrin::test::WaitFor;

TEST(ShellOpen, HandsTheOpenerTheFileOrTheAddressWithItsParameters) {
  const QString bin = dovrin::test::NewTempFolder(QStringLiteral("openerbin"));
  const QString got = bin + QStringLiteral("/got");
  ASSERT_TRUE(dovrin::test::WriteExecutableFile(
      bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + got.toLocal8Bit() + ".part'\nmv '" +
                                             got.toLocal8Bit() + ".part' '" + got.toLocal8Bit() + "'\n"));
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("files")) + QStringLiteral("/Bericht März.pdf");
  {
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString target;
    QString parameters;
    QString given;  // what the opener gets as its argument; empty: it is not started
    int result;
  };
  const Case cases[] = {
      {file, QStringLiteral("ignored=1"), file, SE_SUCCESS},
      {QStringLiteral("mailto:support@example.org?subject=Hilfe"), QStringLiteral("body=Text"),
       QStringLiteral("mailto:support@example.org?subject=Hilfe&body=Text"), SE_SUCCESS},
      {QStringLiteral("https://example.org/send"), QString(), QStringLiteral("https://example.org/send"), SE_SUCCESS},
      {file + QStringLiteral(".missing"), QString(), QString(), SE_ERR_FNF},
  };
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ':' + path);
  for (const Case& c : cases) {
    QFile::remove(got);
    std::optional<QString> failure;
    EXPECT_EQ(ShellOpen(c.target, c.parameters, false, QString(), [&failure](const QString& reason) { failure = reason; }),
              c.result)
        << c.target.toStdString();
    if (c.given.isEmpty()) {
      EXPECT_TRUE(WaitFor([&] { return failure.has_value(); })) << c.target.toStdString();
      EXPECT_FALSE(QFileInfo::exists(got)) << c.target.toStdString();
      continue;
    }
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(got); })) << c.target.toStdString();
    QFile given(got);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(given.readAll()), c.given);
    EXPECT_FALSE(failure.has_value()) << c.target.toStdString() << ": " << failure->toStdString();
  }
  // Without the opener nothing can open it.
  qputenv("PATH", QFile::encodeName(dovrin::test::NewTempFolder(QStringLiteral("emptybin"))));
  EXPECT_EQ(ShellOpen(file, QString(), false), SE_ERR_NOASSOC);
  qputenv("PATH", path);
}

// For a caller that answers failures by the shell's result: the opener's end is such a failure
// where it says that no program opens this kind of file (its exit code 3, as for a missing
// opener) or that the file does not exist (2), told once ShellOpenReporting has returned; its
// other ends count as opened. Failures found before the opener runs are told before the return.
TEST(ShellOpen, ReportingTellsTheFailuresTheShellReports) {
  const QString bin = dovrin::test::NewTempFolder(QStringLiteral("reportingbin"));
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("reporting")) + QStringLiteral("/Erklärung.xlsx");
  {
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* name;
    QByteArray script;  // the opener's end
    std::vector<int> told;
  };
  const Case cases[] = {
      {"opened", "exit 0", {}},
      {"a syntax error", "exit 1", {}},
      {"the file is gone", "exit 2", {SE_ERR_FNF}},
      {"no program for the file", "exit 3", {SE_ERR_NOASSOC}},
      {"the program failed", "exit 4", {}},
      {"killed", "kill -KILL $$", {}},
  };
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ':' + path);
  QObject& application = *QCoreApplication::instance();
  for (const Case& c : cases) {
    ASSERT_TRUE(dovrin::test::WriteExecutableFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\n" + c.script + "\n"));
    std::vector<int> told;
    bool returned = false;
    std::vector<QPointer<QObject>> earlier;
    for (QObject* child : application.children()) earlier.emplace_back(child);
    EXPECT_EQ(ShellOpenReporting(file, QString(), false,
                                 [&](int result) {
                                   EXPECT_TRUE(returned) << c.name;
                                   told.push_back(result);
                                 }),
              SE_SUCCESS)
        << c.name;
    returned = true;
    // The opener's watcher goes once it has told the end.
    ASSERT_TRUE(WaitFor([&] {
      const QObjectList now = application.children();
      return std::all_of(now.begin(), now.end(), [&](QObject* child) {
        return std::find(earlier.begin(), earlier.end(), child) != earlier.end();
      });
    })) << c.name;
    EXPECT_EQ(told, c.told) << c.name;
  }
  struct Before {
    const char* name;
    QString file;
    QByteArray path;
    int result;
  };
  const Before before[] = {
      {"no file", file + QStringLiteral(".missing"), bin.toLocal8Bit(), SE_ERR_FNF},
      {"no opener", file, QFile::encodeName(dovrin::test::NewTempFolder(QStringLiteral("noopener"))), SE_ERR_NOASSOC},
  };
  for (const Before& b : before) {
    qputenv("PATH", b.path);
    std::vector<int> told;
    EXPECT_EQ(ShellOpenReporting(b.file, QString(), false, [&](int result) { told.push_back(result); }), b.result)
        << b.name;
    EXPECT_EQ(told, std::vector<int>{b.result}) << b.name;
  }
  qputenv("PATH", path);
}

}  // namespace
