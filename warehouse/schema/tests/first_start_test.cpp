// The first start of the embedded warehouse as separate processes: it commits its tables and their
// upgrade to 435 in few transactions; killed at any point of its creation, the next start completes
// the warehouse to 435; copies started together on a new warehouse create it once and all start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

struct TChildRun {
  bool killed = false;
  int exitCode = -1;
  QStringList lines;  // what the child printed

  QString Value(const QString& key) const {
    for (const QString& line : lines)
      if (line.startsWith(key + QStringLiteral(": "))) return line.mid(key.size() + 2);
    return QString();
  }
};

QString ChildProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_warehouse_first_start"); }

std::unique_ptr<QProcess> StartChild(const QString& file, qint64 killAt) {
  auto process = std::make_unique<QProcess>();
  QStringList arguments{file};
  if (killAt > 0) arguments << QString::number(killAt);
  process->start(ChildProgram(), arguments);
  return process;
}

TChildRun Finish(QProcess& process) {
  TChildRun run;
  if (!dovrin::test::WaitForEnd(process)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << "the first start did not end within a minute";
    return run;
  }
  run.killed = process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return run;
}

TChildRun RunChild(const QString& file, qint64 killAt = 0) {
  const auto process = StartChild(file, killAt);
  return Finish(*process);
}

// The tables, indexes and triggers of an SQLite file with their texts, and its stored version.
struct TStoredWarehouse {
  QStringList objects;
  int version = -2;
};

TStoredWarehouse Read(const QString& file) {
  TStoredWarehouse stored;
  const QString name = QUuid::createUuid().toString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
      while (q.next()) stored.objects << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
      if (q.exec(QStringLiteral("SELECT Version FROM [Database State]")) && q.next()) stored.version = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return stored;
}

QString NewWarehouseFile() {
  return dovrin::test::NewTempFolder(QStringLiteral("first")) + QStringLiteral("/EngineWarehouse.mdb");
}

// One creation that nothing interrupts: the warehouse every other run must end with.
struct TReference {
  TStoredWarehouse warehouse;
  qint64 statements = 0;
  qint64 commits = 0;
};

const TReference& Reference() {
  static const TReference reference = [] {
    TReference r;
    const QString file = NewWarehouseFile();
    const TChildRun run = RunChild(file);
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(run.Value(QStringLiteral("version")), QStringLiteral("435"));
    r.statements = run.Value(QStringLiteral("statements")).toLongLong();
    r.commits = run.Value(QStringLiteral("commits")).toLongLong();
    r.warehouse = Read(file);
    return r;
  }();
  return reference;
}

// Every commit waits for the disk: the base tables are one transaction, their upgrade through every
// version with the program's own tables and indexes another, not one per version; the third commit
// is the file's switch to its write-ahead log between them.
TEST(FirstStart, CommitsTheWarehouseInFewTransactions) {
  const TReference& reference = Reference();
  ASSERT_EQ(reference.warehouse.version, 435);
  EXPECT_EQ(reference.commits, 3);
}

TEST(FirstStart, KilledAtAnyPointTheNextStartCompletesTheWarehouse) {
  const TReference& reference = Reference();
  ASSERT_GT(reference.statements, 100);
  ASSERT_EQ(reference.warehouse.version, 435);
  const qint64 n = reference.statements;
  // The very first statements (the file is still empty or holds an open transaction of the base
  // tables), points spread over the upgrade passes, and the last statements of the run.
  const std::vector<qint64> points = {1, 2, 3, 5, 9, n / 50, n / 10, n / 4, n / 2, 3 * n / 4, 9 * n / 10, n - 2, n};
  // A few kills run at the same time, each on a warehouse of its own, then their next starts.
  constexpr std::size_t kAtOnce = 4;
  for (std::size_t first = 0; first < points.size(); first += kAtOnce) {
    const std::size_t end = std::min(points.size(), first + kAtOnce);
    std::vector<QString> files;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (std::size_t i = first; i < end; ++i) {
      files.push_back(NewWarehouseFile());
      processes.push_back(StartChild(files.back(), points[i]));
    }
    for (std::size_t i = first; i < end; ++i) {
      const TChildRun killed = Finish(*processes[i - first]);
      EXPECT_TRUE(killed.killed) << "statement " << points[i] << ": " << killed.lines.join(u'\n').toStdString();
      EXPECT_TRUE(QFileInfo::exists(files[i - first]));
    }
    processes.clear();
    for (const QString& file : files) processes.push_back(StartChild(file, 0));
    for (std::size_t i = first; i < end; ++i) {
      SCOPED_TRACE("killed at statement " + std::to_string(points[i]) + " of " + std::to_string(n));
      const TChildRun next = Finish(*processes[i - first]);
      EXPECT_EQ(next.exitCode, 0) << next.lines.join(u'\n').toStdString();
      EXPECT_EQ(next.Value(QStringLiteral("version")), QStringLiteral("435"));
      const TStoredWarehouse stored = Read(files[i - first]);
      EXPECT_EQ(stored.version, 435);
      EXPECT_EQ(stored.objects, reference.warehouse.objects);
    }
  }
}

TEST(FirstStart, CopiesStartedTogetherCreateTheWarehouseOnce) {
  const QString file = NewWarehouseFile();
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(StartChild(file, 0));
  int created = 0;
  for (const auto& copy : copies) {
    const TChildRun run = Finish(*copy);
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(run.Value(QStringLiteral("version")), QStringLiteral("435"));
    created += run.Value(QStringLiteral("created")) == QLatin1String("yes") ? 1 : 0;
  }
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(Read(file).objects, Reference().warehouse.objects);
}

}  // namespace
