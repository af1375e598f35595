// The program's start-up and shut-down, run as the real executable (offscreen, unattended).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "foundation/instance_name.h"
#include "platform/registry.h"
#include "tests/support/test_environment.h"

namespace {

struct TProgramRun {
  int exitCode = -1;
  QString errors;
  QStringList log;  // the texts of the application log, time stamps removed
  QString logFileName;
};

void SetEngineSetting(const QString& name, const QString& value) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  registry.WriteString(name, value);
}

// A program folder with only the executable in it: no ERiC library beside it.
QString BareProgramFolder() {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("bare"));
  EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin"),
                          folder + QStringLiteral("/dovrin")));
  return folder;
}

// Starts the dovrin of programFolder from another working directory, with its log going to a
// fresh folder, and waits for its end.
TProgramRun RunDovrin(const QString& programFolder = QCoreApplication::applicationDirPath()) {
  const QString logFolder = dovrin::test::NewTempFolder(QStringLiteral("log"));
  SetEngineSetting(QStringLiteral("Log File Directory Talvik"), logFolder + QLatin1Char('/'));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("ERIC_LOG_HOME"), logFolder);
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(dovrin::test::NewTempFolder(QStringLiteral("start")));
  process.start(programFolder + QStringLiteral("/dovrin"), {});
  TProgramRun run;
  if (!process.waitForFinished(30000)) {
    process.kill();
    ADD_FAILURE() << "dovrin did not end";
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.errors = QString::fromLocal8Bit(process.readAllStandardError());
  QStringList files;
  for (const QString& name : QDir(logFolder).entryList(QDir::Files))
    if (name.startsWith(QStringLiteral("Log dovrin (")) && !name.endsWith(QStringLiteral("-EXCEPT-.txt")))
      files << name;
  if (files.size() != 1) {
    ADD_FAILURE() << "expected one log file in " << logFolder.toStdString() << ", found " << files.size() << ": "
                  << run.errors.toStdString();
    return run;
  }
  run.logFileName = files.first();
  QFile file(logFolder + QLatin1Char('/') + run.logFileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d - \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "));
  for (QString line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    line.remove(stamp);
    run.log << line;
  }
  return run;
}

qsizetype IndexOf(const QStringList& lines, const QString& text, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  return -1;
}

TEST(ProgramTest, NormalRunLogsItsStepsInOrder) {
  const TProgramRun run = RunDovrin();
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_GE(run.log.size(), 5);
  EXPECT_TRUE(run.log[0].startsWith(QStringLiteral(" - - - - -  "))) << run.log[0].toStdString();
  EXPECT_EQ(run.log[1], QStringLiteral("CoInitialize"));
  EXPECT_EQ(run.log[2], QStringLiteral("Creating ReportingSettings"));
  EXPECT_EQ(run.log[run.log.size() - 2], QStringLiteral("CoUninitialize"));
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  EXPECT_EQ(IndexOf(run.log, QStringLiteral("Error loading \"libericapi.so\"")), -1)
      << "started elsewhere, the program still finds the library beside it";
}

TEST(ProgramTest, SecondCopyLogsUnderTheNumberedInstanceName) {
  MakeInstanceNameUnique();  // this test program holds the first name, as a running copy would
  const QString first = InstanceName();
  const TProgramRun run = RunDovrin();
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(run.logFileName.startsWith(QStringLiteral("Log dovrin (") + first + QStringLiteral("(2)) ")))
      << run.logFileName.toStdString();
  ReleaseInstanceName();
}

TEST(ProgramTest, MissingEricLibraryClosesTheWindowAndEndsNormally) {
  const TProgramRun run = RunDovrin(BareProgramFolder());
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_GE(IndexOf(run.log, QStringLiteral("Error loading \"libericapi.so\"")), 0);
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
}

TEST(ProgramTest, UnreachableWarehouseEndsBeforeAnyWindow) {
  // A warehouse file below a plain file can be neither opened nor created.
  const QString blocker = dovrin::test::NewTempFolder(QStringLiteral("blocked")) + QStringLiteral("/file");
  QFile plain(blocker);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Quenlo\\Zarn Assistant"), true));
    registry.WriteInteger(QStringLiteral("Database type"), 0);  // an Access warehouse, configured
  }
  SetEngineSetting(QStringLiteral("EngineWarehouse Connection String"),
                   QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + blocker +
                       QStringLiteral("/EngineWarehouse.mdb"));
  // Without an ERiC library beside it a window, once shown, would log the health-check line.
  const TProgramRun run = RunDovrin(BareProgramFolder());
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey(QStringLiteral("\\Software\\Quenlo\\Zarn Assistant"), true);
    registry.DeleteValue(QStringLiteral("Database type"));
    registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true);
    registry.DeleteValue(QStringLiteral("EngineWarehouse Connection String"));
  }
  EXPECT_NE(run.exitCode, 0);
  EXPECT_FALSE(run.errors.trimmed().isEmpty()) << "the error's message is shown";
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("CoUninitialize"));
  EXPECT_EQ(IndexOf(run.log, QStringLiteral("Ready")), -1);
  for (const QString& line : run.log) EXPECT_FALSE(line.startsWith(QStringLiteral("Error loading"))) << "no window";
}

}  // namespace
