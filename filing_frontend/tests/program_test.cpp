// The program's start-up and shut-down, run as the real executable (offscreen, unattended), and
// its body in this process where a start-up error must reach the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filing_frontend/frontend_environment.h"
#include "filing_frontend/main_window.h"
#include "filing_frontend/program.h"
#include "foundation/dialogs/dialogs_user_interface.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/instance_name.h"
#include "foundation/reporting_settings_persistence.h"
#include "foundation/system_utils.h"
#include "platform/ado.h"
#include "platform/registry.h"
#include "tests/support/loader_reason.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "tests/support/without_proc.h"
#include "tests/support/xmllint_verdict.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module_factory.h"
#include "warehouse/schema/warehouse_ddl.h"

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

// A copy of the program folder with what the program reads there, whose machine hive names
// logFolder as the log folder.
QString ProgramFolderNamingTheLogFolder(const QString& logFolder) {
  const QString folder = BareProgramFolder();
  const QString built = QCoreApplication::applicationDirPath();
  for (const char* name : {"TaalStrShared.Txt", "ReportingDocument.xsd"})
    EXPECT_TRUE(QFile::copy(built + QLatin1Char('/') + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name)));
  QFile::link(built + QStringLiteral("/dll"), folder + QStringLiteral("/dll"));
  EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/settings")));
  QFile hive(folder + QStringLiteral("/settings/HKEY_LOCAL_MACHINE.json"));
  EXPECT_TRUE(hive.open(QIODevice::WriteOnly));
  hive.write(R"({"keys": {"software\\quenlo\\sentrix\\settings": {"name": "SOFTWARE\\Quenlo\\Sentrix\\Settings",
        "values": {"log file directory talvik": {"name": "Log File Directory Talvik", "type": "string", "data": ")" +
             logFolder.toUtf8() + R"(/"}}}}})");
  return folder;
}

// How a copy of dovrin is started for a test.
struct TProgramStart {
  QString programFolder = QCoreApplication::applicationDirPath();
  // Empty: the copy gets a registry, configuration and user folder of its own, so that it runs on
  // the defaults; its log is then looked for in its user folder.
  QString logFolder;
  QString dataFolder;  // the embedded warehouse's folder; empty: the test program's
  // With no log folder: the copy reads the machine hive in its program folder's "settings", as an
  // installed program does (no DOVRIN_REGISTRY_DIR).
  bool programFolderHive = false;
  // The executable in the program folder: dovrin, or a test child that runs the program with a user.
  QString executable = QStringLiteral("dovrin");
  // False: nothing closes the window at once (the test child's user does).
  bool unattended = true;
  // Variables set for the copy besides (an empty value removes the variable).
  std::vector<std::pair<QString, QString>> environment;
};

// A copy of dovrin under way: started from another working directory, unattended and offscreen.
struct TRunningProgram {
  std::unique_ptr<QProcess> process;
  QString logFolder;
  QString executable;  // whose name the log file carries
};

TRunningProgram StartDovrin(const TProgramStart& start = TProgramStart()) {
  TRunningProgram running;
  running.executable = start.executable;
  running.process = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (start.unattended) environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  if (start.logFolder.isEmpty()) {
    const QString user = dovrin::test::NewTempFolder(QStringLiteral("user"));
    for (const char* name : {"DOVRIN_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
      const QString folder = user + QLatin1Char('/') + QString::fromLatin1(name);
      QDir().mkpath(folder);
      environment.insert(QString::fromLatin1(name), folder);
    }
    running.logFolder = user + QStringLiteral("/XDG_STATE_HOME/dovrin");
    if (start.programFolderHive) environment.remove(QStringLiteral("DOVRIN_REGISTRY_DIR"));
  } else {
    SetEngineSetting(QStringLiteral("Log File Directory Talvik"), start.logFolder + QLatin1Char('/'));
    environment.insert(QStringLiteral("ERIC_LOG_HOME"), start.logFolder);
    running.logFolder = start.logFolder;
  }
  if (!start.dataFolder.isEmpty()) environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), start.dataFolder);
  for (const auto& [name, value] : start.environment) {
    if (value.isEmpty())
      environment.remove(name);
    else
      environment.insert(name, value);
  }
  running.process->setProcessEnvironment(environment);
  // As from a desktop, whatever this test program was started with: the signals that end a run
  // have their default handling.
  running.process->setChildProcessModifier([] {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::signal(signal, SIG_DFL);
  });
  running.process->setWorkingDirectory(dovrin::test::NewTempFolder(QStringLiteral("start")));
  running.process->start(start.programFolder + QLatin1Char('/') + start.executable, {});
  return running;
}

// The names of the copy's application logs in its log folder.
QStringList LogFileNames(const TRunningProgram& running) {
  QStringList files;
  for (const QString& name : QDir(running.logFolder).entryList(QDir::Files))
    if (name.startsWith(QStringLiteral("Log ") + running.executable + QStringLiteral(" (")) &&
        !name.endsWith(QStringLiteral("-EXCEPT-.txt")))
      files << name;
  return files;
}

// The texts of an application log, time stamps removed.
QStringList LogLines(const QString& fileName) {
  QStringList lines;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d - \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "));
  for (QString line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    line.remove(stamp);
    lines << line;
  }
  return lines;
}

// True once the application log of a copy under way has a line that starts with text.
bool LogHasLine(const TRunningProgram& running, const QString& text) {
  for (const QString& name : LogFileNames(running))
    for (const QString& line : LogLines(running.logFolder + QLatin1Char('/') + name))
      if (line.startsWith(text)) return true;
  return false;
}

// True while a signal sent to the process waits to be handed to it (the kernel's pending sets in
// /proc: the process's shared one and its main thread's own).
bool SignalPending(pid_t pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("ShdPnd:") || line.startsWith("SigPnd:")) {
      bool ok = false;
      const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
      if (ok && (mask & (1ULL << (signal - 1)))) return true;
    }
  return false;
}

// The names of the threads of a running process that do not hold the signal back (their masks in
// /proc; a thread that waits for the signal has it let through while it waits).
QStringList ThreadsTakingSignal(pid_t pid, int signal) {
  QStringList threads;
  for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
    if (!status.open(QIODevice::ReadOnly)) continue;
    QByteArray name;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Name:")) name = line.mid(5).trimmed();
      if (!line.startsWith("SigBlk:")) continue;
      bool ok = false;
      const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
      if (ok && !(mask & (1ULL << (signal - 1)))) threads << QString::fromLocal8Bit(name);
    }
  }
  return threads;
}

// The id of a thread of a running process whose name is Name; 0 while it has none.
pid_t ThreadNamed(pid_t pid, const QByteArray& Name) {
  for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == Name) return task.toInt();
  }
  return 0;
}

// Waits for the copy's end and reads its application log.
TProgramRun FinishDovrin(TRunningProgram& running) {
  QProcess& process = *running.process;
  TProgramRun run;
  if (!dovrin::test::WaitForEnd(process)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << "dovrin did not end";
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.errors = QString::fromLocal8Bit(process.readAllStandardError());
  const QStringList files = LogFileNames(running);
  if (files.size() != 1) {
    ADD_FAILURE() << "expected one log file in " << running.logFolder.toStdString() << ", found " << files.size()
                  << ": " << run.errors.toStdString();
    return run;
  }
  run.logFileName = files.first();
  run.log = LogLines(running.logFolder + QLatin1Char('/') + run.logFileName);
  return run;
}

// Starts dovrin with its log in a fresh folder and waits for its end.
TProgramRun RunDovrin(const QString& programFolder = QCoreApplication::applicationDirPath()) {
  TProgramStart start;
  start.programFolder = programFolder;
  start.logFolder = dovrin::test::NewTempFolder(QStringLiteral("log"));
  TRunningProgram running = StartDovrin(start);
  return FinishDovrin(running);
}

qsizetype IndexOf(const QStringList& lines, const QString& text, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  return -1;
}

// The lines of a run's log that name the signal it ended on.
QStringList EndSignalLines(const TProgramRun& run) {
  QStringList lines;
  for (const QString& line : run.log)
    if (line.startsWith(QStringLiteral("The program ends on the signal "))) lines << line;
  return lines;
}

QString EndSignalLine(int signal) {
  return QStringLiteral("The program ends on the signal SIG") + QString::fromLatin1(sigabbrev_np(signal));
}

// A copy whose window waits for its user, on the embedded warehouse in the folder Data, with its
// log in a new folder.
TRunningProgram StartWaitingCopy(const QString& data, const QString& logHint) {
  TProgramStart start;
  start.unattended = false;
  start.logFolder = dovrin::test::NewTempFolder(logHint);
  start.dataFolder = data;
  return StartDovrin(start);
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
  for (const QString& line : run.log)
    EXPECT_FALSE(line.startsWith(QStringLiteral("Error loading"))) << "started elsewhere, the program still finds "
                                                                      "the library beside it: " << line.toStdString();
  for (const QString& line : run.log)
    EXPECT_FALSE(line.contains(QStringLiteral("ReportingDocument.xsd"))) << "the schema beside it loads";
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

// Without a usable ERiC library the window says why and closes; the run ends in order, and its exit
// code and standard error tell whoever started it.
TEST(ProgramTest, UnusableEricLibraryEndsWithItsReasonAndANonZeroExitCode) {
  const QString initialising = BareProgramFolder();
  QFile::link(QStringLiteral(DOVRIN_ERIC_INITIALISING_DIR "/dll"), initialising + QStringLiteral("/dll"));
  const QString bare = BareProgramFolder();
  const std::pair<QString, QString> cases[] = {
      {bare, QStringLiteral("Error loading \"libericapi.so\": the library cannot be loaded (%1)")
                 .arg(dovrin::test::LoaderReason(QFileInfo(bare).canonicalFilePath() +
                                                 QStringLiteral("/dll/libericapi.so")))},
      {initialising, QStringLiteral("(libericapi.so) This ERiC release needs \"EricInitialisiere\" before any other "
                                    "call and parameter records that begin with a version field; this program speaks "
                                    "the interface without them")},
  };
  for (const auto& [folder, line] : cases) {
    const TProgramRun run = RunDovrin(folder);
    EXPECT_EQ(run.exitCode, kEricLibraryUnusable) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(line)) << run.errors.toStdString();
    EXPECT_GE(IndexOf(run.log, line), 0) << run.log.join(u'\n').toStdString();
    // Nor is the reporting-document schema there: the start says so, naming the file.
    EXPECT_GE(IndexOf(run.log, QStringLiteral("Error: The reporting-document schema \"%1/ReportingDocument.xsd\" does not exist")
                                   .arg(QFileInfo(folder).canonicalFilePath())),
              0)
        << run.log.join(u'\n').toStdString();
    ASSERT_FALSE(run.log.isEmpty());
    EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  }
}

// A display number that no X server of this computer holds.
QString UnusedDisplay() {
  for (int n = 99;; ++n)
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
        !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
      return QStringLiteral(":%1").arg(n);
}

// A display that does not answer: the program says how to start it without one and ends with 1,
// rather than abort with the platform's advice to reinstall it.
TEST(ProgramTest, DisplayThatDoesNotAnswerEndsWithTheWaysToStartWithoutOne) {
  TProgramStart start;
  start.unattended = false;
  const QString display = UnusedDisplay();
  start.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QString()},
                       {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                       {QStringLiteral("DISPLAY"), display}};
  TRunningProgram running = StartDovrin(start);
  ASSERT_TRUE(dovrin::test::WaitForEnd(*running.process));
  EXPECT_EQ(running.process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.process->exitCode(), 1);
  const QString errors = QString::fromLocal8Bit(running.process->readAllStandardError());
  const QString program = start.programFolder + QStringLiteral("/dovrin");
  EXPECT_TRUE(errors.contains(QStringLiteral("There is no display to show the window on: the display %1 does not "
                                             "answer.\nStart it on a virtual display:  xvfb-run -a %2\nor without any "
                                             "window system:  QT_QPA_PLATFORM=offscreen %2\n")
                                  .arg(display, program)))
      << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("Reinstalling"))) << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("Could not load the Qt platform plugin"))) << errors.toStdString();
}

// The installation names an Access warehouse at that file, for as long as the object lives.
class ConfiguredAccessWarehouse {
 public:
  explicit ConfiguredAccessWarehouse(const QString& file) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey(QStringLiteral("\\Software\\Quenlo\\Zarn Assistant"), true);
    registry.WriteInteger(QStringLiteral("Database type"), 0);
    SetEngineSetting(QStringLiteral("EngineWarehouse Connection String"),
                     QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
  }
  ~ConfiguredAccessWarehouse() {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey(QStringLiteral("\\Software\\Quenlo\\Zarn Assistant"), true);
    registry.DeleteValue(QStringLiteral("Database type"));
    registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true);
    registry.DeleteValue(QStringLiteral("EngineWarehouse Connection String"));
  }
};

TEST(ProgramTest, UnreachableWarehouseEndsBeforeAnyWindow) {
  // A warehouse file below a plain file can be neither opened nor created.
  const QString blocker = dovrin::test::NewTempFolder(QStringLiteral("blocked")) + QStringLiteral("/file");
  QFile plain(blocker);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TProgramRun run;
  {
    ConfiguredAccessWarehouse warehouse(blocker + QStringLiteral("/EngineWarehouse.mdb"));
    // Without an ERiC library beside it a window, once shown, would log the health-check line.
    run = RunDovrin(BareProgramFolder());
  }
  EXPECT_NE(run.exitCode, 0);
  EXPECT_FALSE(run.errors.trimmed().isEmpty()) << "the error's message is shown";
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("CoUninitialize"));
  EXPECT_EQ(IndexOf(run.log, QStringLiteral("Ready")), -1);
  for (const QString& line : run.log) EXPECT_FALSE(line.startsWith(QStringLiteral("Error loading"))) << "no window";
}

// Two copies started together on a new warehouse: one creates it, the other waits for it, and both
// start normally.
TEST(ProgramTest, TwoCopiesStartedTogetherOnANewWarehouseBothStart) {
  TProgramStart start;
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("newdata"));
  TRunningProgram first = StartDovrin(start);
  TRunningProgram second = StartDovrin(start);
  int created = 0;
  for (TRunningProgram* copy : {&first, &second}) {
    const TProgramRun run = FinishDovrin(*copy);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_FALSE(run.log.isEmpty());
    EXPECT_EQ(run.log.last(), QStringLiteral("Ready")) << run.log.join(u'\n').toStdString();
    for (const QString& line : run.log)
      created += line.startsWith(QStringLiteral("Creating a new warehouse: ")) ? 1 : 0;
  }
  EXPECT_EQ(created, 1) << "the warehouse is created once";
  EXPECT_TRUE(QFile::exists(start.dataFolder + QStringLiteral("/EngineWarehouse.mdb")));
}

// A first start with the data folder pointed at a folder other users may read: every file it
// leaves there, whatever its name (the warehouse, its lock, its journals), is the user's own.
TEST(ProgramTest, AFirstStartInAnOpenDataFolderLeavesOnlyPrivateFiles) {
  const mode_t previous = ::umask(022);
  TProgramStart start;
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("opendata"));
  ASSERT_EQ(::chmod(QFile::encodeName(start.dataFolder).constData(), 0755), 0);
  TRunningProgram running = StartDovrin(start);
  const TProgramRun run = FinishDovrin(running);
  ::umask(previous);
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(QFile::exists(start.dataFolder + QStringLiteral("/EngineWarehouse.mdb")));
  QDirIterator files(start.dataFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  int count = 0;
  while (files.hasNext()) {
    const QString file = files.next();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    ++count;
  }
  EXPECT_GE(count, 1);
}

// The number of rows of every table of an SQLite file, opened where it lies.
std::map<QString, int> RowsPerTable(const QString& file) {
  std::map<QString, int> rows;
  const QString name = QStringLiteral("rows-") + file;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open()) << file.toStdString();
    QStringList tables;
    QSqlQuery list(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), db);
    while (list.next()) tables << list.value(0).toString();
    for (const QString& table : tables) {
      QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table), db);
      rows[table] = count.next() ? count.value(0).toInt() : -1;
    }
  }
  QSqlDatabase::removeDatabase(name);
  return rows;
}

// After a normal end the warehouse file alone holds everything the run wrote: nothing waits in a
// write-ahead log beside it, so a copy of the file alone holds the rows that the whole folder does.
TEST(ProgramTest, AfterANormalEndTheWarehouseFileAloneHoldsEveryRow) {
  TProgramStart start;
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("enddata"));
  TRunningProgram running = StartDovrin(start);
  const TProgramRun run = FinishDovrin(running);
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  const QString file = start.dataFolder + QStringLiteral("/EngineWarehouse.mdb");
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
  const QString whole = dovrin::test::NewTempFolder(QStringLiteral("whole"));
  for (const QString& name : QDir(start.dataFolder).entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(start.dataFolder + QLatin1Char('/') + name, whole + QLatin1Char('/') + name));
  const QString alone = dovrin::test::NewTempFolder(QStringLiteral("alone")) + QStringLiteral("/EngineWarehouse.mdb");
  ASSERT_TRUE(QFile::copy(file, alone));
  const std::map<QString, int> rows = RowsPerTable(whole + QStringLiteral("/EngineWarehouse.mdb"));
  EXPECT_GT(rows.count(QStringLiteral("ReportingSettings")) ? rows.at(QStringLiteral("ReportingSettings")) : 0, 1)
      << "a first start writes the settings";
  EXPECT_EQ(RowsPerTable(alone), rows);
}

// A logout, a kill or Ctrl+C ends the program as closing its window does, whether the signal comes
// once the window is up or while the start still waits for the warehouse, and whether it is sent to
// the program or to one of its threads alone (by tgkill, as raise sends it: the main thread, or
// another of the threads that live as long as the program): the window's values are remembered,
// the warehouse's log is folded into its file, the run logs "Ready" and exits with 0.
TEST(ProgramTest, AnEndSignalEndsTheRunAsClosingTheWindowDoes) {
  enum TSentTo { Program, MainThread, OtherThread };
  struct Case {
    int signal;
    bool duringTheStart;
    TSentTo sentTo = Program;
  };
  const Case cases[] = {{SIGTERM, false},
                        {SIGHUP, false},
                        {SIGINT, false},
                        {SIGTERM, true},
                        {SIGTERM, false, MainThread},
                        {SIGHUP, false, MainThread},
                        {SIGINT, false, MainThread},
                        {SIGTERM, true, MainThread},
                        {SIGTERM, false, OtherThread},
                        {SIGHUP, false, OtherThread},
                        {SIGINT, false, OtherThread}};
  for (const Case& c : cases) {
    const char* const sentTo[] = {"", " to the main thread", " to another thread"};
    const QString name = QString::fromLatin1(sigabbrev_np(c.signal)) + QString::fromLatin1(sentTo[c.sentTo]) +
                         (c.duringTheStart ? " during the start" : "");
    // Left in clear by an earlier version: the window's end stores it protected.
    WriteRememberedValue(QString::fromLatin1(RememberedPin), QStringLiteral("4711"));
    TProgramStart start;
    start.unattended = false;
    start.logFolder = dovrin::test::NewTempFolder(QStringLiteral("signallog"));
    start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("signaldata"));
    const QString file = start.dataFolder + QStringLiteral("/EngineWarehouse.mdb");
    // Holding the warehouse's lock, as a copy that creates it does, keeps the start waiting.
    const int lock =
        c.duringTheStart ? ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                         : -1;
    if (c.duringTheStart) {
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    TRunningProgram running = StartDovrin(start);
    const QString signalledAt = c.duringTheStart ? QStringLiteral("Another copy is creating or upgrading the warehouse")
                                                 : QStringLiteral("ERiC library = ");
    const pid_t pid = static_cast<pid_t>(running.process->processId());
    pid_t thread = 0;
    const bool reached = dovrin::test::WaitFor([&] {
      if (!LogHasLine(running, signalledAt)) return false;
      thread = c.sentTo == MainThread ? pid : ThreadNamed(pid, "thread signals");
      return c.sentTo == Program || thread > 0;
    });
    if (reached) {
      if (c.sentTo == Program)
        ::kill(pid, c.signal);
      else
        ::tgkill(pid, thread, c.signal);
    }
    if (lock >= 0) ::close(lock);
    const TProgramRun run = FinishDovrin(running);
    ASSERT_TRUE(reached) << name.toStdString() << ": " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << name.toStdString() << ": " << run.errors.toStdString();
    ASSERT_FALSE(run.log.isEmpty()) << name.toStdString();
    EXPECT_GE(IndexOf(run.log, QStringLiteral("The program ends on the signal SIG") + sigabbrev_np(c.signal)), 0)
        << name.toStdString() << ": " << run.log.join(u'\n').toStdString();
    EXPECT_EQ(run.log.last(), QStringLiteral("Ready")) << name.toStdString();
    const QString storedPin = ReadRememberedValue(QString::fromLatin1(RememberedPin));
    EXPECT_TRUE(IsPinProtected(storedPin)) << name.toStdString() << ": " << storedPin.toStdString();
    EXPECT_EQ(UnprotectPin(storedPin), QStringLiteral("4711")) << name.toStdString();
    EXPECT_TRUE(QFile::exists(file)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal"))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm"))) << name.toStdString();
  }
}

// A logout (SIGHUP, then SIGTERM), a kill or Ctrl+C while the box of a failed start is open, or
// before the box opens, ends the box as closing it does: the run then ends as a failed start ends,
// with exit code 1, and its log has one line for the signal, which names the first one sent.
TEST(ProgramTest, AnEndSignalClosesTheBoxOfAFailedStart) {
  struct Case {
    std::vector<int> sent;
    bool beforeTheBox;  // sent while the start still waits for the warehouse
    bool apart;         // each signal noted before the next is sent
  };
  const Case cases[] = {{{SIGHUP, SIGTERM}, false, false},
                        {{SIGTERM}, false, false},
                        {{SIGINT}, false, false},
                        {{SIGHUP, SIGTERM}, true, false},
                        {{SIGHUP, SIGTERM}, true, true},
                        {{SIGTERM, SIGHUP}, true, true}};
  for (const Case& c : cases) {
    QString name;
    for (const int signal : c.sent) name += QString::fromLatin1(sigabbrev_np(signal)) + QLatin1Char(' ');
    name += c.beforeTheBox ? "before the box" : "at the box";
    if (c.apart) name += " apart";
    TProgramStart start;
    start.unattended = false;
    start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("boxdata"));
    const QString file = start.dataFolder + QStringLiteral("/EngineWarehouse.mdb");
    const QByteArray garbage = QByteArray("This is a letter, not a database.\n").repeated(200);
    {
      QFile warehouse(file);
      ASSERT_TRUE(warehouse.open(QIODevice::WriteOnly));
      warehouse.write(garbage);
    }
    // Holding the warehouse's lock, as a copy that creates it does, keeps the start waiting.
    const int lock = c.beforeTheBox
                         ? ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                         : -1;
    if (c.beforeTheBox) {
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    TRunningProgram running = StartDovrin(start);
    const pid_t pid = static_cast<pid_t>(running.process->processId());
    // The failed start logs this line just before its box opens.
    const QString signalledAt = c.beforeTheBox ? QStringLiteral("Another copy is creating or upgrading the warehouse")
                                               : QStringLiteral("CoUninitialize");
    const bool reached = dovrin::test::WaitFor([&] { return LogHasLine(running, signalledAt); });
    bool noted = true;
    if (reached)
      for (const int signal : c.sent) {
        ::kill(pid, signal);
        // A signal caught is no longer pending; the waiting start notes it and goes on waiting.
        if (c.apart) noted = noted && dovrin::test::WaitFor([&] { return !SignalPending(pid, signal); });
      }
    if (lock >= 0) ::close(lock);
    const TProgramRun run = FinishDovrin(running);
    ASSERT_TRUE(reached) << name.toStdString() << ": " << run.errors.toStdString();
    EXPECT_TRUE(noted) << name.toStdString();
    EXPECT_EQ(run.exitCode, 1) << name.toStdString() << ": " << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("cannot be read as a database"))) << name.toStdString();
    const QStringList lines = EndSignalLines(run);
    ASSERT_EQ(lines.size(), 1) << name.toStdString() << ": " << run.log.join(u'\n').toStdString();
    EXPECT_EQ(lines.front(), EndSignalLine(c.sent.front())) << name.toStdString();
    EXPECT_EQ(IndexOf(run.log, QStringLiteral("Ready")), -1) << name.toStdString();
    QFile warehouse(file);
    ASSERT_TRUE(warehouse.open(QIODevice::ReadOnly));
    EXPECT_EQ(warehouse.readAll(), garbage) << name.toStdString();
  }
}

// A logout sends SIGHUP and at once SIGTERM while the window waits for the user: every time, the
// log names the first of them, once, and the run ends as closing the window does. Only one thread
// of the program, its own for them, takes the end signals: two threads could take one each at the
// same moment, and note the later first.
TEST(ProgramTest, ALogoutsTwoSignalsAreNamedByTheFirstEveryTime) {
  constexpr int kRuns = 30;
  const QString data = dovrin::test::NewTempFolder(QStringLiteral("logoutdata"));
  for (int i = 0; i < kRuns; ++i) {
    TRunningProgram running = StartWaitingCopy(data, QStringLiteral("logoutlog"));
    const pid_t pid = static_cast<pid_t>(running.process->processId());
    const bool reached = dovrin::test::WaitFor([&] { return LogHasLine(running, QStringLiteral("ERiC library = ")); });
    if (reached && i == 0) {
      for (const int signal : {SIGHUP, SIGTERM, SIGINT})
        EXPECT_EQ(ThreadsTakingSignal(pid, signal), QStringList{QStringLiteral("end signals")}) << sigabbrev_np(signal);
    }
    if (reached) {
      ::kill(pid, SIGHUP);
      ::kill(pid, SIGTERM);
    }
    const TProgramRun run = FinishDovrin(running);
    ASSERT_TRUE(reached) << "run " << i << ": " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << "run " << i << ": " << run.errors.toStdString();
    EXPECT_EQ(EndSignalLines(run), QStringList{EndSignalLine(SIGHUP)}) << "run " << i;
    ASSERT_FALSE(run.log.isEmpty());
    EXPECT_EQ(run.log.last(), QStringLiteral("Ready")) << "run " << i;
  }
}

// Whether a running process holds the file at path open (its descriptors in /proc).
bool HoldsOpen(pid_t pid, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                 .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (fd.symLinkTarget() == canonical) return true;
  return false;
}

// What the window read from outside never holds the program: a FIFO that no process writes to
// (it reads as an empty document) and a terminal are refused at once, and a pipe whose writer holds
// it open without writing is read until an end signal comes, which stops the read and then ends
// the program as closing the window does (exit 0). Nothing is sent.
TEST(ProgramTest, TheWindowWaitsOnNothingItReadsFromOutside) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("outside"));
  const QString lonely = folder + QStringLiteral("/lonely.xml");
  const QString held = folder + QStringLiteral("/held.xml");
  for (const QString& pipe : {lonely, held}) ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // Open for writing (and reading, so that the open does not wait for a reader) and never written.
  const int writer = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0) << strerror(errno);
  const dovrin::test::TPseudoTerminal terminal;
  TProgramStart start;
  start.executable = QStringLiteral("dovrin_read_outside");
  start.unattended = false;
  start.logFolder = dovrin::test::NewTempFolder(QStringLiteral("outsidelog"));
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("outsidedata"));
  // Without a terminal on this system (said above) its case is left out.
  QStringList submitted{lonely, terminal.Path(), held};
  submitted.removeAll(QString());
  start.environment = {{QStringLiteral("DOVRIN_SUBMIT"), submitted.join(u'\n')}};
  TRunningProgram running = StartDovrin(start);
  const pid_t pid = static_cast<pid_t>(running.process->processId());
  QString said;
  const bool reading = dovrin::test::WaitFor([&] {
    said += QString::fromUtf8(running.process->readAllStandardOutput());
    return said.contains(QStringLiteral("submitting ") + held) && HoldsOpen(pid, held);
  });
  if (reading) ::kill(pid, SIGTERM);
  const TProgramRun run = FinishDovrin(running);
  said += QString::fromUtf8(running.process->readAllStandardOutput());
  ::close(writer);
  ASSERT_TRUE(reading) << said.toStdString() << run.errors.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(EndSignalLines(run), QStringList{EndSignalLine(SIGTERM)});
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  // What the window's log showed after each submission.
  const auto shownFor = [&said](const QString& path) {
    const qsizetype from = said.indexOf(QStringLiteral("submitting ") + path + u'\n');
    const qsizetype to = from < 0 ? -1 : said.indexOf(QStringLiteral("\nsubmitted\n"), from);
    return to < 0 ? QString() : said.mid(from, to - from);
  };
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {lonely, dovrin::test::XmllintVerdict(QByteArray()).FirstError},
      {terminal.Path(), QStringLiteral("The file is a terminal; a document is not read from a terminal.")},
      {held, QStringLiteral("The read was stopped before the document's end: the program ends.")},
  };
  for (const auto& c : cases) {
    if (c.path.isEmpty()) continue;
    const QString shown = shownFor(c.path);
    EXPECT_TRUE(shown.contains(QStringLiteral("Document not accepted: ") + c.reason)) << said.toStdString();
    EXPECT_TRUE(shown.trimmed().endsWith(QStringLiteral("* END *  not OK"))) << shown.toStdString();
  }
  EXPECT_TRUE(said.contains(QStringLiteral("waiting"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Document loaded"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Validiere"))) << said.toStdString();
}

// The bytes a thread of a running process has handed to write(2) so far (its "wchar" in /proc);
// -1 where it cannot be read.
qlonglong BytesWrittenBy(pid_t pid, pid_t thread) {
  QFile io(QStringLiteral("/proc/%1/task/%2/io").arg(pid).arg(thread));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// A signal sent to one thread alone and one sent to the program: the first of them is named,
// whichever way each was sent. One sent to a thread is found at once when one sent to the program
// comes after it; one sent to the program is noted as it comes (its thread has written it into
// the program's pipe) before the signal to a thread is sent.
TEST(ProgramTest, OfASignalToOneThreadAndOneToTheProgramTheFirstIsNamed) {
  enum TSentTo { Program, MainThread, OtherThread };
  struct TSent {
    int signal;
    TSentTo to;
  };
  struct Case {
    TSent first;
    TSent second;
  };
  const Case cases[] = {{{SIGTERM, MainThread}, {SIGHUP, Program}},
                        {{SIGTERM, OtherThread}, {SIGHUP, Program}},
                        {{SIGINT, MainThread}, {SIGHUP, Program}},
                        {{SIGHUP, Program}, {SIGTERM, MainThread}},
                        {{SIGTERM, Program}, {SIGHUP, OtherThread}}};
  const char* const to[] = {"the program", "the main thread", "another thread"};
  const QString data = dovrin::test::NewTempFolder(QStringLiteral("mixeddata"));
  for (const Case& c : cases) {
    const std::string name = std::string(sigabbrev_np(c.first.signal)) + " to " + to[c.first.to] + ", then " +
                             sigabbrev_np(c.second.signal) + " to " + to[c.second.to];
    TRunningProgram running = StartWaitingCopy(data, QStringLiteral("mixedlog"));
    const pid_t pid = static_cast<pid_t>(running.process->processId());
    pid_t other = 0;
    pid_t endSignals = 0;
    const bool reached = dovrin::test::WaitFor([&] {
      other = ThreadNamed(pid, "thread signals");
      endSignals = ThreadNamed(pid, "end signals");
      return other > 0 && endSignals > 0 && LogHasLine(running, QStringLiteral("ERiC library = "));
    });
    bool noted = reached;
    const TSent both[] = {c.first, c.second};
    for (const TSent& sent : both) {
      if (!noted) break;
      const bool second = &sent == &both[1];
      const pid_t thread = sent.to == MainThread ? pid : other;
      const qlonglong written = BytesWrittenBy(pid, endSignals);
      if (sent.to == Program) {
        ::kill(pid, sent.signal);
        // Noted: its thread has written it into the pipe (or the thread is gone: the program
        // ends, which it does only on a signal noted).
        noted = written >= 0 && dovrin::test::WaitFor([&] {
                  const qlonglong now = BytesWrittenBy(pid, endSignals);
                  return now > written || now < 0;
                });
      } else {
        // Sent: the thread holds it pending until the program looks for it, which may be at once
        // (a look to see it pending would race the program's own), and what is sent after it
        // comes after it. The second may find the program already ending on the first.
        noted = ::tgkill(pid, thread, sent.signal) == 0 || second;
      }
    }
    const TProgramRun run = FinishDovrin(running);
    ASSERT_TRUE(reached) << name << ": " << run.errors.toStdString();
    EXPECT_TRUE(noted) << name;
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.errors.toStdString();
    EXPECT_EQ(EndSignalLines(run), QStringList{EndSignalLine(c.first.signal)}) << name;
  }
}

// The files and folders below a folder (a folder's name ends in "/"), each with its bytes.
std::map<QString, QByteArray> EntriesBelow(const QString& folder) {
  std::map<QString, QByteArray> entries;
  for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QFileInfo entry = it.nextFileInfo();
    const QString name = QDir(folder).relativeFilePath(entry.filePath());
    if (entry.isDir() && !entry.isSymLink()) {
      entries[name + QLatin1Char('/')];
    } else {
      QFile file(entry.filePath());
      entries[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
    }
  }
  return entries;
}

std::string Names(const std::map<QString, QByteArray>& entries) {
  std::string names;
  for (const auto& [name, bytes] : entries) names += name.toStdString() + " (" + std::to_string(bytes.size()) + ") ";
  return names;
}

// A submission killed on its way (as ERiC writes its print) leaves the print's temporary files in
// the print's folder. The next submission removes them, and nothing else: not the temporary files
// of a copy that runs at the same moment as the same instance (started with another runtime
// folder, whose lock files name the copies), not the user's own files beside the print file.
// What an earlier version left there (its empty temporary file, and the stand-in's beside it) goes
// too. Each submission that is not killed writes the print file whole.
TEST(ProgramTest, WhatAKilledSubmissionLeftInThePrintsFolderIsRemovedByTheNext) {
  const QString state = dovrin::test::NewTempFolder(QStringLiteral("printstate"));
  const QString data = dovrin::test::NewTempFolder(QStringLiteral("printdata"));
  const QString folder = state + QStringLiteral("/dovrin/") + GetComputerHostName();
  const QString held = dovrin::test::NewTempFolder(QStringLiteral("held")) + QStringLiteral("/held");
  const auto start = [&](const QString& hold) {
    TProgramStart copy;
    copy.executable = QStringLiteral("dovrin_submit");
    copy.unattended = false;
    copy.dataFolder = data;
    copy.environment = {{QStringLiteral("XDG_STATE_HOME"), state},
                        {QStringLiteral("XDG_RUNTIME_DIR"), dovrin::test::NewTempFolder(QStringLiteral("runtime"))},
                        {QStringLiteral("DOVRIN_HOLD_PRINT"), hold}};
    return StartDovrin(copy);
  };
  const auto finish = [](TRunningProgram& copy) {
    if (!dovrin::test::WaitForEnd(*copy.process)) {
      copy.process->kill();
      copy.process->waitForFinished();
      return -2;
    }
    return copy.process->exitStatus() == QProcess::NormalExit ? copy.process->exitCode() : -1;
  };
  const auto print = [&] {
    QFile file(folder + QStringLiteral("/ericprint.pdf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };

  // Killed as ERiC syncs its print.
  TRunningProgram killed = start(held);
  const bool holds = dovrin::test::WaitFor([&] { return QFileInfo::exists(held); });
  const std::map<QString, QByteArray> left = EntriesBelow(folder);
  ::kill(static_cast<pid_t>(killed.process->processId()), SIGKILL);
  finish(killed);
  ASSERT_TRUE(holds) << killed.process->readAllStandardError().toStdString();
  // ERiC was given a name that ends in ".pdf", in a folder of its own below the folder of the
  // print's temporary files, and wrote its own temporary file beside it.
  static const QRegularExpression given(QStringLiteral("^ericprint\\.pdf\\.tmp/[A-Za-z0-9]{6}/ericprint\\.pdf$"));
  EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const auto& entry) { return given.match(entry.first).hasMatch(); }))
      << Names(left);
  for (const auto& [name, bytes] : left)
    EXPECT_TRUE(name.startsWith(QStringLiteral("ericprint.pdf.tmp/"))) << Names(left);

  // Beside them: the user's own files, and what an earlier version left.
  const std::map<QString, QByteArray> users = {
      {QStringLiteral("ericprint.pdf.backup"), "%PDF-1.4 the user's copy\n"},
      {QStringLiteral("ericprint.pdf.backup.before"), "%PDF-1.4 the user's older copy\n"},
      {QStringLiteral("ericprint.backup.pdf"), "%PDF-1.4 another copy\n"},
      {QStringLiteral("Steuer 2024/"), QByteArray()},
      {QStringLiteral("Steuer 2024/ericprint.pdf"), "%PDF-1.4 filed away\n"}};
  const std::map<QString, QByteArray> earlierVersion = {
      {QStringLiteral("ericprint.pdf.Xk3p9Q"), QByteArray()},
      {QStringLiteral("ericprint.pdf.Xk3p9Q.a7LmZ2"), "%PDF-1.4 half a print"}};
  for (const auto& entries : {users, earlierVersion})
    for (const auto& [name, bytes] : entries) {
      if (name.endsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + name));
        continue;
      }
      QFile file(folder + QLatin1Char('/') + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }

  // While a copy holds its print half-way, another submits as the same instance.
  const QString heldAgain = held + QStringLiteral("-again");
  TRunningProgram holding = start(heldAgain);
  const bool holdsAgain = dovrin::test::WaitFor([&] { return QFileInfo::exists(heldAgain); });
  std::map<QString, QByteArray> holdingsFiles;
  for (const auto& [name, bytes] : EntriesBelow(folder))
    if (!left.count(name) && !users.count(name) && !earlierVersion.count(name)) holdingsFiles[name] = bytes;
  TRunningProgram meanwhile = start(QString());
  const int meanwhileExit = finish(meanwhile);
  const QByteArray meanwhilePrint = print();
  const std::map<QString, QByteArray> whileHeld = EntriesBelow(folder);
  ::kill(static_cast<pid_t>(holding.process->processId()), SIGKILL);
  finish(holding);
  ASSERT_TRUE(holdsAgain);
  EXPECT_EQ(meanwhileExit, 0);
  EXPECT_TRUE(meanwhilePrint.contains("Transferticket LOKAL-")) << meanwhilePrint.size() << " bytes";
  EXPECT_FALSE(holdingsFiles.empty());
  for (const auto& [name, bytes] : holdingsFiles) {
    const auto found = whileHeld.find(name);
    EXPECT_TRUE(found != whileHeld.end() && found->second == bytes)
        << "the running copy's " << name.toStdString() << ": " << Names(whileHeld);
  }

  // The next submission, with no other copy at work.
  TRunningProgram next = start(QString());
  EXPECT_EQ(finish(next), 0);
  std::map<QString, QByteArray> expected = users;
  expected[QStringLiteral("ericprint.pdf")] = print();
  EXPECT_TRUE(EntriesBelow(folder) == expected) << Names(EntriesBelow(folder));
  EXPECT_TRUE(print().contains("Transferticket LOKAL-"));
  EXPECT_NE(print(), meanwhilePrint);
}

// The user closes the window while the print file's opener still runs (an opener that waits for
// its viewer, as xdg-open does on a plain desktop): the program ends normally, leaves the opener
// running and logs no failure for it. The opener does not inherit the program's held-back end
// signals: a logout ends it as any program.
TEST(ProgramTest, WindowClosedWhileTheOpenerRunsEndsCleanlyAndLeavesTheOpenerRunning) {
  const QString bin = dovrin::test::NewTempFolder(QStringLiteral("openerbin"));
  const QString started = bin + QStringLiteral("/started");
  // The signals it holds back (bash keeps the mask it is started with), its process id, then it
  // stays as long as a viewer would.
  ASSERT_TRUE(dovrin::test::WriteExecutableFile(bin + QStringLiteral("/xdg-open"),
                                                "#!/bin/bash\ngrep '^SigBlk:' /proc/$$/status > '" + started.toLocal8Bit() +
                                                    ".mask'\necho $$ > '" + started.toLocal8Bit() + ".part'\nmv '" +
                                                    started.toLocal8Bit() + ".part' '" + started.toLocal8Bit() +
                                                    "'\nexec sleep 120\n"));
  TProgramStart start;
  start.executable = QStringLiteral("dovrin_view_and_close");
  start.unattended = false;
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("viewdata"));
  start.environment = {{QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH")},
                       {QStringLiteral("DOVRIN_OPENER_STARTED"), started}};
  TRunningProgram running = StartDovrin(start);
  const TProgramRun run = FinishDovrin(running);
  QFile pidFile(started);
  const bool openerStarted = pidFile.open(QIODevice::ReadOnly);
  const pid_t opener = openerStarted ? pidFile.readAll().trimmed().toInt() : 0;
  const bool openerRuns = opener > 0 && ::kill(opener, 0) == 0;
  if (opener > 0) ::kill(opener, SIGKILL);
  ASSERT_TRUE(openerStarted) << run.errors.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains(QStringLiteral("QProcess"))) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains(QStringLiteral("no print file"))) << run.errors.toStdString();
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready")) << run.log.join(u'\n').toStdString();
  EXPECT_GE(IndexOf(run.log, QStringLiteral("* END *  OK")), 0) << run.log.join(u'\n').toStdString();
  for (const QString& line : run.log) EXPECT_FALSE(line.startsWith(QStringLiteral("Cannot open"))) << line.toStdString();
  EXPECT_TRUE(openerRuns) << "the program's end does not stop the opener";
  EXPECT_FALSE(QFile::exists(start.dataFolder + QStringLiteral("/EngineWarehouse.mdb-wal")));
  QFile maskFile(started + QStringLiteral(".mask"));
  ASSERT_TRUE(maskFile.open(QIODevice::ReadOnly));
  bool read = false;
  const qulonglong held = maskFile.readAll().mid(7).trimmed().toULongLong(&read, 16);
  ASSERT_TRUE(read);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) EXPECT_EQ(held & (1ULL << (signal - 1)), 0u) << sigabbrev_np(signal);
}

// Where /proc is not mounted the program finds its folder, with the ERiC library, the files beside
// it and the machine hive of its settings (which names the log folder here), from the name it was
// started by: its full name, a name relative to the working folder (which it leaves for its own)
// or a name found on the PATH.
TEST(ProgramTest, StartsWhereProcIsNotMounted) {
  // Deeper than the program folder: the relative name leads elsewhere from there.
  const QString working = dovrin::test::NewTempFolder(QStringLiteral("start")) + QStringLiteral("/in/here");
  ASSERT_TRUE(QDir().mkpath(working));
  const QString data = dovrin::test::NewTempFolder(QStringLiteral("noprocdata"));
  struct Case {
    const char* name;
    bool relative;
    bool onThePath;
  };
  for (const Case& c : {Case{"by its full name", false, false}, Case{"by a name relative to the working folder", true, false},
                        Case{"by its name on the PATH", false, true}}) {
    const QString logFolder = dovrin::test::NewTempFolder(QStringLiteral("noproclog"));
    const QString folder = QFileInfo(ProgramFolderNamingTheLogFolder(logFolder)).canonicalFilePath();
    const QString program = folder + QStringLiteral("/dovrin");
    const QString startedAs = c.onThePath ? QStringLiteral("dovrin")
                              : c.relative ? QDir(working).relativeFilePath(program)
                                           : program;
    const QString user = dovrin::test::NewTempFolder(QStringLiteral("noprocuser"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DOVRIN_REGISTRY_DIR"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"})
      environment.insert(QString::fromLatin1(name), user + QLatin1Char('/') + QString::fromLatin1(name));
    environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), data);
    if (c.onThePath)
      environment.insert(QStringLiteral("PATH"), folder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    const dovrin::test::TFullDiskRun run = dovrin::test::RunWithoutProc(
        {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$2\""), QStringLiteral("sh"),
         working, startedAs},
        environment);
    if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors.toStdString();
    TRunningProgram ran;
    ran.logFolder = logFolder;
    ran.executable = QStringLiteral("dovrin");
    const QStringList files = LogFileNames(ran);
    ASSERT_EQ(files.size(), 1) << c.name << ": " << run.errors.toStdString();
    const QStringList log = LogLines(logFolder + QLatin1Char('/') + files.first());
    ASSERT_FALSE(log.isEmpty()) << c.name;
    // The program's version is read from its own file.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ - - - - -  .*  V\\d+\\.\\d+\\.\\d+\\.\\d+  -  ")).match(log.first()).hasMatch())
        << c.name << ": " << log.first().toStdString();
    const QString library = QStringLiteral("ERiC library = ") + folder + QStringLiteral("/dll/libericapi.so - ");
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.startsWith(library); }))
        << c.name << ": " << log.join(u'\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("Ready")) << c.name;
  }
}

// An installed program run by an ordinary user: its folder gets nothing written into it, and the
// log goes to the user's own folder, readable by the user only.
TEST(ProgramTest, ReadOnlyProgramFolderStaysUntouched) {
  const QString folder = BareProgramFolder();
  QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/dll"), folder + QStringLiteral("/dll"));
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
  TProgramStart start;
  start.programFolder = folder;
  TRunningProgram running = StartDovrin(start);
  const TProgramRun run = FinishDovrin(running);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("dll"), QStringLiteral("dovrin")}));
  const QFileInfo logFolder(running.logFolder);
  EXPECT_EQ(logFolder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  EXPECT_EQ(QFileInfo(running.logFolder + QLatin1Char('/') + run.logFileName).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            0);
}

// A copy of the program folder that the user may write to is left as it was: its machine hive is
// read (it names the log folder here) and never written, nor is anything put beside it.
TEST(ProgramTest, WritableProgramFolderIsLeftAsItWas) {
  const QString logFolder = dovrin::test::NewTempFolder(QStringLiteral("hivelog"));
  const QString folder = ProgramFolderNamingTheLogFolder(logFolder);
  // Every file and folder with its size, time and contents.
  const auto listing = [&folder] {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo info(it.next());
      QString entry = info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                      info.lastModified().toString(Qt::ISODateWithMs);
      QFile file(info.filePath());
      if (info.isFile() && !info.isSymLink() && file.open(QIODevice::ReadOnly))
        entry += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
      entries << entry;
    }
    entries.sort();
    return entries;
  };
  const QStringList before = listing();

  TProgramStart start;
  start.programFolder = folder;
  start.programFolderHive = true;
  TRunningProgram running = StartDovrin(start);
  running.logFolder = logFolder;
  const TProgramRun run = FinishDovrin(running);
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_FALSE(run.log.isEmpty()) << "the log is in the folder the program folder's hive names";
  EXPECT_EQ(run.log.last(), QStringLiteral("Ready"));
  EXPECT_EQ(listing(), before);
}

// A warehouse file that is not a database: the message names the file and what to do, and the
// file stays as it was.
TEST(ProgramTest, WarehouseFileThatIsNotADatabaseIsNamedWithTheWayOut) {
  TProgramStart start;
  start.dataFolder = dovrin::test::NewTempFolder(QStringLiteral("garbage"));
  const QString file = start.dataFolder + QStringLiteral("/EngineWarehouse.mdb");
  const QByteArray garbage = QByteArray("This is a letter, not a database.\n").repeated(200);
  {
    QFile warehouse(file);
    ASSERT_TRUE(warehouse.open(QIODevice::WriteOnly));
    warehouse.write(garbage);
  }
  TRunningProgram running = StartDovrin(start);
  const TProgramRun run = FinishDovrin(running);
  EXPECT_EQ(run.exitCode, 1);
  const QString message = QStringLiteral("The warehouse file ") + file +
                          QStringLiteral(" cannot be read as a database (file is not a database). Move the file away, "
                                         "and the next start creates a new, empty warehouse in its place");
  EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
  // The application log has it too, before the run's last line.
  const qsizetype logged =
      std::find_if(run.log.begin(), run.log.end(), [&](const QString& line) { return line.startsWith(message); }) -
      run.log.begin();
  EXPECT_LT(logged, run.log.size()) << run.log.join(u'\n').toStdString();
  ASSERT_FALSE(run.log.isEmpty());
  EXPECT_EQ(run.log.last(), QStringLiteral("CoUninitialize"));
  QFile warehouse(file);
  ASSERT_TRUE(warehouse.open(QIODevice::ReadOnly));
  EXPECT_EQ(warehouse.readAll(), garbage);
}

// A warehouse file whose upgrade fails part-way, after the busy screen was shown, as a damaged
// warehouse does: it holds the base tables at version 12 and already the table that the step of
// version 12 makes.
QString DamagedWarehouseFile() {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("damaged")) + QStringLiteral("/EngineWarehouse.mdb");
  TADOConnection connection(JetConnectionString(file));
  for (const QString& statement : WarehouseBaseTableStatements(dt_Access)) connection.Execute(statement);
  connection.Execute(QStringLiteral("CREATE TABLE [Database State] (Version int)"));
  connection.Execute(QStringLiteral("INSERT INTO [Database State] (Version) VALUES (12)"));
  connection.Execute(QStringLiteral("CREATE TABLE CompanyCombinations (ID int)"));
  return file;
}

// Runs the program body on a damaged warehouse, as a start without the unattended switch does.
int RunBodyOnADamagedWarehouse() {
  qunsetenv("DOVRIN_EXIT_AFTER_START");
  ConfiguredAccessWarehouse warehouse(DamagedWarehouseFile());
  InstallWarehouseDataModuleFactory();
  const int result = RunProgramBody();
  FreeGlobalWarehouseDataModule();
  SetWarehouseDataModuleFactory(nullptr);
  return result;
}

TEST(ProgramBodyTest, FailedStartShowsItsErrorToTheUser) {
  dovrin::test::ScriptedUserInterface ui;
  EXPECT_EQ(RunBodyOnADamagedWarehouse(), 1);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].DlgType, mtError);
  EXPECT_TRUE(ui.Dialogs[0].Text.contains(QStringLiteral("table \"CompanyCombinations\" already exists")))
      << ui.Dialogs[0].Text.toStdString();
}

// What the real message box of the failed start showed while it ran.
struct TShownBox {
  QString text;
  bool visibleWhileRunning = false;
};
TShownBox g_shownBox;

TEST(ProgramBodyTest, FailedStartKeepsItsMessageBoxOnScreenUntilAnswered) {
  TDialogsUserInterface ui(QStringLiteral("Zarn Dovrin DE"));
  SetUserInterface(&ui);
  QApplication::setQuitOnLastWindowClosed(true);  // as the program runs
  g_shownBox = TShownBox();
  SetMessageDialogHook([](TMessageDialogForm& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) g_shownBox.text += label->text();
    // Answered a moment later, once the dialog runs: it must still be there.
    QTimer::singleShot(100, &dialog, [&dialog] {
      g_shownBox.visibleWhileRunning = dialog.isVisible();
      dialog.DefaultDialogButton()->click();
    });
  });
  const int result = RunBodyOnADamagedWarehouse();
  SetMessageDialogHook(nullptr);
  SetUserInterface(nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(g_shownBox.text.contains(QStringLiteral("table \"CompanyCombinations\" already exists")))
      << g_shownBox.text.toStdString();
  EXPECT_TRUE(g_shownBox.visibleWhileRunning);
}

}  // namespace
