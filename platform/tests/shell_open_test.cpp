// Files and addresses handed to the desktop's opener: what it is given, and what its absence gives.
#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <optional>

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

}  // namespace
