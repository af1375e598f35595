// The program where it cannot write: a settings folder or a data folder that is read-only, a
// warehouse on a full disk, a full log folder, a data folder that becomes read-only before the
// end. Each file keeps its former bytes, and the run says which file and why on standard error
// and in the application log (where that can be written).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The folders of one user of the program, all below one folder: its registry, configuration,
// state (logs) and data.
struct TUserFolders {
  QString root = dovrin::test::NewTempFolder(QStringLiteral("user"));
  QString registry = root + QStringLiteral("/registry");
  QString state = root + QStringLiteral("/state");
  QString data = root + QStringLiteral("/data");
  QString warehouse = data + QStringLiteral("/EngineWarehouse.mdb");

  QProcessEnvironment Environment(bool unattended = true) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (unattended)
      environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
    else
      environment.remove(QStringLiteral("DOVRIN_EXIT_AFTER_START"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DOVRIN_REGISTRY_DIR"), registry);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
    environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), data);
    return environment;
  }
  QString LogFolder() const { return state + QStringLiteral("/dovrin"); }
  // The texts of the application log of the last run, time stamps removed.
  QStringList Log() const {
    for (const QString& name : QDir(LogFolder()).entryList({QStringLiteral("Log dovrin (*")}, QDir::Files)) {
      if (name.endsWith(QStringLiteral("-EXCEPT-.txt"))) continue;
      QStringList lines;
      const QString text = QString::fromLocal8Bit(ReadAll(LogFolder() + u'/' + name));
      for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf(QStringLiteral("  ")) + 2);
      return lines;
    }
    return {};
  }
  void ForgetLog() const { QDir(LogFolder()).removeRecursively(); }
};

QString Program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin"); }

// A run of Command (the program and its arguments) where everything may be written, reported as
// a run on a full disk is.
dovrin::test::TFullDiskRun RunHere(const QStringList& command, const QProcessEnvironment& environment) {
  dovrin::test::TFullDiskRun run;
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(command.first(), command.mid(1));
  if (!dovrin::test::WaitForEnd(process)) {
    process.kill();
    process.waitForFinished();
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// A first run on an ordinary disk, which makes the warehouse and the settings files.
void FirstRun(const TUserFolders& user) {
  const dovrin::test::TFullDiskRun first = RunHere({Program()}, user.Environment());
  ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
  user.ForgetLog();
}

bool Contains(const QStringList& lines, const QString& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
}

int Count(const QStringList& lines, const QString& text) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); }));
}

QStringList Lines(const QString& text) { return text.split(u'\n', Qt::SkipEmptyParts); }

// A start in a settings folder that may not be written: the machine-wide setting that every start
// writes where it is missing is not kept, the settings file keeps its bytes, and the run says so.
TEST(ProgramWhereItCannotWrite, AReadOnlySettingsFolderKeepsItsFilesAndSaysWhy) {
  const TUserFolders user;
  ASSERT_NO_FATAL_FAILURE(FirstRun(user));
  const QString hive = user.registry + QStringLiteral("/HKEY_LOCAL_MACHINE.json");
  QJsonObject top = QJsonDocument::fromJson(ReadAll(hive)).object();
  QJsonObject keys = top.value(QStringLiteral("keys")).toObject();
  ASSERT_TRUE(keys.contains(QStringLiteral("software\\quenlo\\zarn assistant\\settings")));
  keys.remove(QStringLiteral("software\\quenlo\\zarn assistant\\settings"));
  top.insert(QStringLiteral("keys"), keys);
  const QByteArray bytes = QJsonDocument(top).toJson();
  {
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  const dovrin::test::TFullDiskRun run =
      dovrin::test::RunWithReadOnly({user.registry}, {Program()}, user.Environment());
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(ReadAll(hive), bytes);
  const QString said = QStringLiteral("Error: The settings file \"%1\" cannot be written: its lock file \"%1.lock\" "
                                      "cannot be opened: %2; it keeps its former content")
                           .arg(hive, Reason(EROFS));
  EXPECT_TRUE(run.errors.contains(said)) << run.errors.toStdString();
  EXPECT_TRUE(Contains(user.Log(), said)) << user.Log().join(u'\n').toStdString();
}

// A start on a warehouse of the current version that cannot be read where it lies (its folder is
// read-only, or its disk is full, so that the write-ahead log's files cannot be made): the run
// ends naming the file and the system's reason, and does not take the file for a new one.
TEST(ProgramWhereItCannotWrite, AWarehouseThatCannotBeOpenedIsNamedWithTheReason) {
  const struct {
    const char* name;
    bool fullDisk;
    QString reason;
  } cases[] = {
      {"a read-only data folder", false,
       QStringLiteral("unable to open database file (database file \"%1\": ") + Reason(EROFS)},
      {"a full disk", true, QStringLiteral("disk I/O error (database file \"%1\": ") + Reason(ENOSPC)},
  };
  for (const auto& c : cases) {
    const TUserFolders user;
    ASSERT_NO_FATAL_FAILURE(FirstRun(user));
    ASSERT_FALSE(QFileInfo::exists(user.warehouse + QStringLiteral("-wal"))) << c.name;
    const QByteArray bytes = ReadAll(user.warehouse);
    const dovrin::test::TFullDiskRun run =
        c.fullDisk ? dovrin::test::RunOnFullDisk(user.data, {Program()}, user.Environment())
                   : dovrin::test::RunWithReadOnly({user.data}, {Program()}, user.Environment());
    if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors.toStdString();
    const QString reason = c.reason.arg(QFileInfo(user.warehouse).canonicalFilePath());
    EXPECT_TRUE(run.errors.contains(reason)) << c.name << ": " << run.errors.toStdString();
    const QStringList log = user.Log();
    EXPECT_TRUE(Contains(log, reason)) << c.name << ": " << log.join(u'\n').toStdString();
    EXPECT_FALSE(Contains(log, QStringLiteral("Database version @ start"))) << c.name;
    EXPECT_FALSE(Contains(log, QStringLiteral("DATABASE UPGRADE FAILED"))) << c.name;
    EXPECT_EQ(ReadAll(user.warehouse), bytes) << c.name;
  }
}

// The program with a user who writes what its window's log shows when it opens.
QString ShownLogProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_shown_log"); }

// A log that cannot be written (a full log folder, a log folder that cannot be made): the run goes
// on, and standard error and the window's log say once which file or folder and why. No failure
// file is left behind empty.
TEST(ProgramWhereItCannotWrite, ALogThatCannotBeWrittenIsSaidOnceAlsoInTheWindow) {
  struct Case {
    const char* name;
    bool fullDisk;  // else the state folder lies below a file, so that the log folder cannot be made
  };
  for (const Case c : {Case{"a full log folder", true}, Case{"a log folder that cannot be made", false}}) {
    const TUserFolders user;
    ASSERT_NO_FATAL_FAILURE(FirstRun(user));
    QProcessEnvironment environment = user.Environment(false);
    QString said;
    QString reason;
    dovrin::test::TFullDiskRun run;
    if (c.fullDisk) {
      ASSERT_TRUE(QDir().mkpath(user.LogFolder()));
      said = QStringLiteral("Error: The log file \"%1/Log dovrin_shown_log (").arg(user.LogFolder());
      reason = QStringLiteral(".txt\" cannot be written: ") + Reason(ENOSPC);
      run = dovrin::test::RunOnFullDisk(user.state, {ShownLogProgram()}, environment);
      if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
    } else {
      const QString file = user.root + QStringLiteral("/a-file");
      ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
      environment.insert(QStringLiteral("XDG_STATE_HOME"), file);
      said = QStringLiteral("Error: The log folder \"%1/dovrin\" cannot be made: ").arg(file);
      reason = said + Reason(ENOTDIR);
      QProcess process;
      process.setProcessEnvironment(environment);
      process.start(ShownLogProgram(), {});
      ASSERT_TRUE(dovrin::test::WaitForEnd(process)) << c.name;
      run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
      run.output = QString::fromUtf8(process.readAllStandardOutput());
      run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    }
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(said), 1) << c.name << ": " << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(reason)) << c.name << ": " << run.errors.toStdString();
    QStringList shown;
    for (const QString& line : run.output.split(u'\n'))
      if (line.contains(said)) shown << line;
    ASSERT_EQ(shown.size(), 1) << c.name << ": " << run.output.toStdString();
    EXPECT_TRUE(shown.front().contains(reason)) << c.name << ": " << shown.front().toStdString();
    for (const QFileInfo& failures : QDir(user.LogFolder()).entryInfoList({QStringLiteral("*-EXCEPT-.txt")}, QDir::Files))
      EXPECT_GT(failures.size(), 0) << c.name << ": " << failures.fileName().toStdString();
  }
}

// A data folder that becomes read-only while the program runs: at its end the write-ahead log is
// folded into the warehouse file, which holds every row then, but the log's files cannot be
// removed; the run says so with the folder and the reason.
TEST(ProgramWhereItCannotWrite, ADataFolderReadOnlyAtTheEndSaysWhyTheLogsFilesStay) {
  const TUserFolders user;
  ASSERT_NO_FATAL_FAILURE(FirstRun(user));
  QProcess running;
  running.setProcessEnvironment(user.Environment(false));
  running.setChildProcessModifier([] {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::signal(signal, SIG_DFL);
  });
  const QStringList applied = dovrin::test::WithFilePermissionsApplied();
  if (applied.isEmpty())
    running.start(Program(), {});
  else
    running.start(applied.first(), applied.mid(1) << Program());
  ASSERT_TRUE(running.waitForStarted(dovrin::test::kHangMilliseconds));
  // Once the window runs, the warehouse is open with its log beside it.
  const bool started = dovrin::test::WaitFor([&] { return Contains(user.Log(), QStringLiteral("ERiC library")); });
  ASSERT_EQ(::chmod(QFile::encodeName(user.data).constData(), 0555), 0);
  ::kill(static_cast<pid_t>(running.processId()), SIGTERM);
  const bool ended = dovrin::test::WaitForEnd(running);
  ::chmod(QFile::encodeName(user.data).constData(), 0700);
  if (!ended) running.kill();
  ASSERT_TRUE(started) << user.Log().join(u'\n').toStdString();
  ASSERT_TRUE(ended);
  const QString errors = QString::fromLocal8Bit(running.readAllStandardError());
  EXPECT_EQ(running.exitCode(), 0) << errors.toStdString();
  const QString canonical = QFileInfo(user.warehouse).canonicalFilePath();
  const QString said = QStringLiteral("Error: The write-ahead log files \"EngineWarehouse.mdb-wal\" and "
                                      "\"EngineWarehouse.mdb-shm\" stay beside the database file \"%1\": the folder "
                                      "\"%2\" cannot be written: %3. They hold nothing that the file lacks.")
                           .arg(canonical, QFileInfo(canonical).absolutePath(), Reason(EACCES));
  EXPECT_TRUE(errors.contains(said)) << errors.toStdString();
  EXPECT_TRUE(Contains(user.Log(), said)) << user.Log().join(u'\n').toStdString();
  EXPECT_EQ(QFileInfo(user.warehouse + QStringLiteral("-wal")).size(), 0);
}

// A first start where the warehouse cannot be made (its folder, or the folder it is to be made
// in, is read-only, or its disk is full): the run ends naming the file and the reason once, on
// standard error and in the log, without the database driver's summary run into them.
TEST(ProgramWhereItCannotWrite, AFirstStartWhereTheWarehouseCannotBeMadeNamesItAndTheReason) {
  enum TWhere { ReadOnlyDataFolder, ReadOnlyParentFolder, FullDataFolder };
  const struct {
    const char* name;
    TWhere where;
  } cases[] = {
      {"a read-only data folder", ReadOnlyDataFolder},
      {"a data folder to be made in a read-only folder", ReadOnlyParentFolder},
      {"a full data folder", FullDataFolder},
  };
  for (const auto& c : cases) {
    const TUserFolders user;
    QProcessEnvironment environment = user.Environment();
    const QString locked = user.root + QStringLiteral("/locked");
    QString data = user.data;
    if (c.where == ReadOnlyParentFolder) {
      data = locked + QStringLiteral("/data");
      environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), data);
    }
    ASSERT_TRUE(QDir().mkpath(c.where == ReadOnlyParentFolder ? locked : data)) << c.name;
    const QString file = data + QStringLiteral("/EngineWarehouse.mdb");
    dovrin::test::TFullDiskRun run;
    QString said;
    if (c.where == FullDataFolder) {
      run = dovrin::test::RunOnFullDisk(data, {Program()}, environment);
      said = QStringLiteral(": database or disk is full (database file \"%1\")")
                 .arg(QFileInfo(data).canonicalFilePath() + QStringLiteral("/EngineWarehouse.mdb"));
    } else {
      const QString readOnly = c.where == ReadOnlyParentFolder ? locked : data;
      run = dovrin::test::RunWithReadOnly({readOnly}, {Program()}, environment);
      said = QStringLiteral("The database cannot be opened: unable to open database file (database file \"%1\", "
                            "folder \"%2\": %3)")
                 .arg(file, readOnly, Reason(EROFS));
    }
    if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors.toStdString();
    EXPECT_EQ(Count(Lines(run.errors), said), 1) << c.name << ": " << run.errors.toStdString();
    EXPECT_TRUE(Contains(user.Log(), said)) << c.name << ": " << user.Log().join(u'\n').toStdString();
    for (const char* summary : {"Error opening database", "Unable to"})
      EXPECT_FALSE(run.errors.contains(QLatin1String(summary))) << c.name << ": " << run.errors.toStdString();
  }
}

// A warehouse file that may not be written, in a folder that may: the start reads it, and each
// run says once that the empty log's files stay beside it and hold nothing that the file lacks;
// the file keeps its bytes. Run twice, the second run finds the files the first one left.
TEST(ProgramWhereItCannotWrite, AReadOnlyWarehouseFileSaysOnceThatItsLogHoldsNothingNew) {
  const struct {
    const char* name;
    bool readOnlyFileSystem;  // else without write permission
    int error;
  } cases[] = {
      {"a file on a read-only file system", true, EROFS},
      {"a file without write permission", false, EACCES},
  };
  for (const auto& c : cases) {
    const TUserFolders user;
    ASSERT_NO_FATAL_FAILURE(FirstRun(user));
    const QByteArray bytes = ReadAll(user.warehouse);
    if (!c.readOnlyFileSystem) {
      ASSERT_EQ(::chmod(QFile::encodeName(user.warehouse).constData(), 0400), 0) << c.name;
    }
    const QString said = QStringLiteral("Error: The write-ahead log files \"EngineWarehouse.mdb-wal\" and "
                                        "\"EngineWarehouse.mdb-shm\" stay beside the database file \"%1\": the file "
                                        "cannot be written: %2. They hold nothing that the file lacks.")
                             .arg(QFileInfo(user.warehouse).canonicalFilePath(), Reason(c.error));
    for (int round = 1; round <= 2; ++round) {
      const dovrin::test::TFullDiskRun run =
          c.readOnlyFileSystem
              ? dovrin::test::RunWithReadOnly({user.warehouse}, {Program()}, user.Environment())
              : RunHere(dovrin::test::WithFilePermissionsApplied() << Program(), user.Environment());
      if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
      EXPECT_EQ(run.exitCode, 0) << c.name << ", run " << round << ": " << run.errors.toStdString();
      EXPECT_EQ(Count(Lines(run.errors), QStringLiteral("Error: The write-ahead log")), 1)
          << c.name << ", run " << round << ": " << run.errors.toStdString();
      EXPECT_TRUE(run.errors.contains(said)) << c.name << ", run " << round << ": " << run.errors.toStdString();
      EXPECT_EQ(Count(user.Log(), QStringLiteral("Error: The write-ahead log")), 1)
          << c.name << ", run " << round << ": " << user.Log().join(u'\n').toStdString();
      EXPECT_EQ(QFileInfo(user.warehouse + QStringLiteral("-wal")).size(), 0) << c.name;
      user.ForgetLog();
    }
    ::chmod(QFile::encodeName(user.warehouse).constData(), 0600);
    EXPECT_EQ(ReadAll(user.warehouse), bytes) << c.name;
  }
}

// A first start in a settings folder that may not be written, or on a full disk: every setting
// the start writes is refused, and each settings file is said once, with the reason.
TEST(ProgramWhereItCannotWrite, ASettingsFolderThatCannotBeWrittenIsSaidOncePerFile) {
  for (const bool fullDisk : {false, true}) {
    const char* name = fullDisk ? "a full settings folder" : "a read-only settings folder";
    const TUserFolders user;
    ASSERT_TRUE(QDir().mkpath(user.registry)) << name;
    ASSERT_TRUE(QDir().mkpath(user.root + QStringLiteral("/config"))) << name;
    const dovrin::test::TFullDiskRun run =
        fullDisk ? dovrin::test::RunOnFullDisk(user.registry, {Program()}, user.Environment())
                 : dovrin::test::RunWithReadOnly({user.registry, user.root + QStringLiteral("/config")}, {Program()},
                                                 user.Environment());
    if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.errors.toStdString();
    const QStringList log = user.Log();
    for (const char* hive : {"HKEY_LOCAL_MACHINE.json", "HKEY_CURRENT_USER.json"}) {
      const QString file = user.registry + u'/' + QLatin1String(hive);
      const QString said = QStringLiteral("Error: The settings file \"%1\" cannot be written: ").arg(file);
      const QString reason =
          fullDisk ? Reason(ENOSPC) : QStringLiteral("its lock file \"%1.lock\" cannot be opened: %2").arg(file, Reason(EROFS));
      EXPECT_EQ(Count(Lines(run.errors), said), 1) << name << ": " << run.errors.toStdString();
      EXPECT_TRUE(run.errors.contains(said + reason + QStringLiteral("; it keeps its former content")))
          << name << ": " << run.errors.toStdString();
      EXPECT_EQ(Count(log, said), 1) << name << ": " << log.join(u'\n').toStdString();
      EXPECT_FALSE(QFileInfo::exists(file)) << name;
    }
  }
}

// A settings file that cannot be read as one is said once in every run, with what the user can
// do, and keeps its bytes; moved aside, the next run makes the file anew and keeps its settings.
TEST(ProgramWhereItCannotWrite, ADamagedSettingsFileIsSaidOnceWithWhatToDo) {
  const TUserFolders user;
  ASSERT_NO_FATAL_FAILURE(FirstRun(user));
  const QByteArray damaged = "{ \"keys\": { \"software\": ";
  const QStringList hives = {user.registry + QStringLiteral("/HKEY_LOCAL_MACHINE.json"),
                             user.registry + QStringLiteral("/HKEY_CURRENT_USER.json")};
  for (const QString& hive : hives) {
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
  }
  for (int round = 1; round <= 2; ++round) {
    const dovrin::test::TFullDiskRun run = RunHere({Program()}, user.Environment());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const QString& hive : hives) {
      const QString said = QStringLiteral("Error: The settings file \"%1\" cannot be written: it cannot be read as a "
                                          "settings file (")
                               .arg(hive);
      EXPECT_EQ(Count(Lines(run.errors), said), 1) << "run " << round << ": " << run.errors.toStdString();
      EXPECT_EQ(Count(user.Log(), said), 1) << "run " << round << ": " << user.Log().join(u'\n').toStdString();
      EXPECT_EQ(ReadAll(hive), damaged) << hive.toStdString();
    }
    EXPECT_TRUE(run.errors.contains(QStringLiteral(
        "; it keeps its former content. Until it is repaired or moved aside, none of its settings are read and no "
        "setting is kept; a file moved aside is made anew with the next setting\n")))
        << run.errors.toStdString();
    user.ForgetLog();
  }
  // Done as the message says: the files moved aside keep their bytes, new ones keep the settings.
  for (const QString& hive : hives) ASSERT_TRUE(QFile::rename(hive, hive + QStringLiteral(".damaged")));
  const dovrin::test::TFullDiskRun run = RunHere({Program()}, user.Environment());
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains(QStringLiteral("Error: The settings file"))) << run.errors.toStdString();
  for (const QString& hive : hives) {
    EXPECT_EQ(ReadAll(hive + QStringLiteral(".damaged")), damaged) << hive.toStdString();
    const QJsonObject top = QJsonDocument::fromJson(ReadAll(hive)).object();
    EXPECT_FALSE(top.value(QStringLiteral("keys")).toObject().isEmpty()) << hive.toStdString();
  }
}

}  // namespace
