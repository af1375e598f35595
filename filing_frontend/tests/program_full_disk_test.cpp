// The program on a full disk: its settings and its warehouse keep what they held, and whoever
// started it learns what could not be written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Run(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

// The warehouse as a run leaves it that ended before it could fold its write-ahead log: the log
// holds a committed megabyte that the file has no room for yet, and the log file is longer than
// what it holds (as a log is after an earlier, larger transaction), so that the next run's own
// writes fit into it on a full disk.
void LeaveUnfoldedLog(const QString& warehouse, const QString& into) {
  const QString work = dovrin::test::NewTempFolder(QStringLiteral("warehouse")) + QStringLiteral("/w.mdb");
  ASSERT_TRUE(QFile::copy(warehouse, work));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unfolded"));
    db.setDatabaseName(work);
    ASSERT_TRUE(db.open());
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0", "CREATE TABLE FullDiskRows (b BLOB)",
                            "INSERT INTO FullDiskRows VALUES (zeroblob(4000000))", "PRAGMA wal_checkpoint(PASSIVE)",
                            "DELETE FROM FullDiskRows", "VACUUM", "PRAGMA wal_checkpoint(PASSIVE)",
                            "INSERT INTO FullDiskRows VALUES (zeroblob(1000000))"})
      Run(db, QString::fromLatin1(sql));
    // Copied while the connection is open, the three files are what a killed run leaves.
    for (const char* suffix : {"", "-wal", "-shm"})
      ASSERT_TRUE(QFile::copy(work + QLatin1String(suffix), into + QLatin1String(suffix))) << suffix;
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("unfolded"));
}

qint64 StoredRowBytes(const QString& warehouse) {
  qint64 bytes = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after"));
    db.setDatabaseName(warehouse);
    if (db.open()) {
      QSqlQuery query(QStringLiteral("SELECT length(b) FROM FullDiskRows"), db);
      if (query.next()) bytes = query.value(0).toLongLong();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("after"));
  return bytes;
}

QStringList LogLines(const QString& folder) {
  for (const QString& name : QDir(folder).entryList({QStringLiteral("Log dovrin (*")}, QDir::Files))
    if (!name.endsWith(QStringLiteral("-EXCEPT-.txt")))
      return QString::fromLocal8Bit(ReadAll(folder + u'/' + name)).split(u'\n', Qt::SkipEmptyParts);
  return {};
}

// Started and ended with its data and registry folders on a full RAM disk: the machine hive, which
// every start writes when a key is missing, keeps its bytes, and the warehouse's write-ahead log,
// which cannot be folded into the file, stays beside it with every row. Both are said on standard
// error, the fold also in the log (on another disk); the exit code is that of the run.
TEST(ProgramOnAFullDisk, KeepsTheSettingsAndTheLogBesideTheWarehouseAndSaysSo) {
  const QString disk = dovrin::test::NewTempFolder(QStringLiteral("disk"));
  const QString logFolder = dovrin::test::NewTempFolder(QStringLiteral("state"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("DOVRIN_REGISTRY_DIR"), disk + QStringLiteral("/registry"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), disk + QStringLiteral("/config"));
  environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), disk + QStringLiteral("/data"));
  environment.insert(QStringLiteral("XDG_STATE_HOME"), logFolder);
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin");

  // A first run on an ordinary disk makes the warehouse and the hives.
  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(program, {});
  ASSERT_TRUE(dovrin::test::WaitForEnd(first));
  ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

  const QString hive = disk + QStringLiteral("/registry/HKEY_LOCAL_MACHINE.json");
  QJsonObject top = QJsonDocument::fromJson(ReadAll(hive)).object();
  QJsonObject keys = top.value(QStringLiteral("keys")).toObject();
  ASSERT_TRUE(keys.contains(QStringLiteral("software\\quenlo\\zarn assistant\\settings")));
  keys.remove(QStringLiteral("software\\quenlo\\zarn assistant\\settings"));
  top.insert(QStringLiteral("keys"), keys);
  const QByteArray hiveBytes = QJsonDocument(top).toJson();
  {
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(hiveBytes);
  }
  const QString warehouse = disk + QStringLiteral("/data/EngineWarehouse.mdb");
  const QString unfolded = dovrin::test::NewTempFolder(QStringLiteral("unfolded")) + QStringLiteral("/EngineWarehouse.mdb");
  ASSERT_NO_FATAL_FAILURE(LeaveUnfoldedLog(warehouse, unfolded));
  for (const char* suffix : {"", "-wal", "-shm"}) {
    QFile::remove(warehouse + QLatin1String(suffix));
    ASSERT_TRUE(QFile::copy(unfolded + QLatin1String(suffix), warehouse + QLatin1String(suffix)));
  }
  QDir(logFolder + QStringLiteral("/dovrin")).removeRecursively();

  const dovrin::test::TFullDiskRun run = dovrin::test::RunOnFullDisk(disk, {program}, environment);
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();

  EXPECT_EQ(QString::fromUtf8(ReadAll(hive)), QString::fromUtf8(hiveBytes));
  EXPECT_TRUE(run.errors.contains(QStringLiteral("Error: The settings file \"%1\" cannot be written: ").arg(hive)))
      << run.errors.toStdString();

  const QString notFolded = QStringLiteral("Error: The write-ahead log cannot be folded into the database file \"%1\": ")
                                .arg(QFileInfo(warehouse).canonicalFilePath());
  EXPECT_TRUE(run.errors.contains(notFolded)) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains(QStringLiteral("The log stays beside the file as \"EngineWarehouse.mdb-wal\"")))
      << run.errors.toStdString();
  const QStringList log = LogLines(logFolder + QStringLiteral("/dovrin"));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.contains(notFolded); }))
      << log.join(u'\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(warehouse + QStringLiteral("-wal")));
  // Together with its log the file holds every row.
  EXPECT_EQ(StoredRowBytes(warehouse), 1000000);
}

}  // namespace
