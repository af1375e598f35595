// A log file on a disk that fills up keeps whole lines, and a log that cannot be written says so,
// with the file (or the folder that cannot be made) and the system's reason, once on standard
// error and in the log view, also in a view attached after it was said; its failure file is not
// left behind empty.
#include "foundation/log.h"

#include "foundation/instance_name.h"
#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

class RecordingView : public ILogView {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(const QString& line, const TLogColor&) override { lines << line; }
  QStringList lines;
};

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The lines of the view that say something of the log file itself.
QStringList Problems(const RecordingView& view) {
  QStringList problems;
  for (const QString& line : view.lines)
    if (line.contains(QStringLiteral("  Error: The log ")))
      problems << line.mid(line.indexOf(QStringLiteral("Error: ")));
  return problems;
}

constexpr int kLines = 400;

QString Line(int i) {
  return QStringLiteral("line %1 of a log on a disk that fills up").arg(i, 4, 10, QLatin1Char('0'));
}

// Run on the full disk: lines go into a log file that has room for some of them (the rest of its
// last page), and those that find no room are left out whole.
TEST(LogOnAFullDisk, TheFileKeepsWholeLinesAndTheProblemIsSaidOnce) {
  const QString disk = qEnvironmentVariable("DOVRIN_TEST_FULL_DISK");
  if (!disk.isEmpty()) {
    TLog log;
    log.setSaveFilename(disk, QStringLiteral("Log A.txt"));
    RecordingView view;
    log.SetLogLines(&view);
    for (int i = 0; i < kLines; ++i) log.AddText(Line(i), AppLog);
    const QString file = LogFileName();
    EXPECT_EQ(Problems(view), QStringList{QStringLiteral("Error: The log file \"%1\" cannot be written: %2")
                                              .arg(file, QString::fromLocal8Bit(std::strerror(ENOSPC)))});
    // A view attached later shows it as well.
    RecordingView later;
    log.SetLogLines(&later);
    EXPECT_EQ(Problems(later), Problems(view));
    return;
  }
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("logdisk"));
  const QString file = folder + QStringLiteral("/Log A (%1) %2.txt").arg(InstanceName(), Today());
  {
    // A log that the day's earlier run began: a header and a line, in a page with room left.
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("earlier run\n");
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DOVRIN_TEST_FULL_DISK"), folder);
  const dovrin::test::TFullDiskRun run = dovrin::test::RunOnFullDisk(
      folder,
      {QCoreApplication::applicationFilePath(),
       QStringLiteral("--gtest_filter=LogOnAFullDisk.TheFileKeepsWholeLinesAndTheProblemIsSaidOnce")},
      environment);
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
  EXPECT_EQ(run.errors.count(QStringLiteral("Error: The log file \"%1\" cannot be written: ").arg(file)), 1)
      << run.errors.toStdString();
  // Every line in the file is whole, and they are the first lines in their order.
  QFile log(file);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray bytes = log.readAll();
  ASSERT_TRUE(bytes.endsWith('\n'));
  QStringList lines = QString::fromLocal8Bit(bytes).split(u'\n');
  lines.removeLast();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("earlier run"));
  EXPECT_TRUE(lines.takeFirst().startsWith(QStringLiteral(" - - - - -  ")));
  EXPECT_LT(lines.size(), kLines) << "the disk filled up";
  static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d - \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "));
  for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(QString(lines[i]).remove(stamp), Line(i)) << i;
  // A failure file that found no room for its line is not left behind empty.
  const QFileInfo failures(LogFailureFileName(file));
  EXPECT_TRUE(!failures.exists() || failures.size() > 0);
}

// A log folder that cannot be made (its parent may not be written) is said with the folder and
// the reason; the lines still reach the view, and nothing is written into the working folder.
TEST(LogFolderThatCannotBeMade, IsSaidWithTheFolderAndTheReason) {
  FreeApplicationLog();
  const QString parent = dovrin::test::NewTempFolder(QStringLiteral("logparent"));
  const QString working = dovrin::test::NewTempFolder(QStringLiteral("working"));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(working));
  ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 0555), 0);
  RecordingView view;
  {
    const dovrin::test::TFilePermissionsApply permissions;
    TLog log;
    log.SetLogLines(&view);
    log.setSaveFilename(parent + QStringLiteral("/logs"), QStringLiteral("Log B.txt"));
    log.AddText(QStringLiteral("shown"), AppLog);
  }
  ::chmod(QFile::encodeName(parent).constData(), 0700);
  QDir::setCurrent(before);
  EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ(Problems(view), QStringList{QStringLiteral("Error: The log folder \"%1/logs\" cannot be made: %2")
                                            .arg(parent, QString::fromLocal8Bit(std::strerror(EACCES)))});
  EXPECT_TRUE(view.lines.last().endsWith(QStringLiteral("  shown")));
  EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/logs")));
}

}  // namespace
