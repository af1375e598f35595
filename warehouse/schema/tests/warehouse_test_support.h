#pragma once
// Shared pieces of the warehouse tests: a fresh warehouse file made by the real schema code,
// plain SQL on its connection, a view that collects the lines of the application log, the
// expected SQLite column types of the description, the comparison with golden scripts, and a
// version-435 warehouse made in a database of a server.

#include "foundation/log.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "platform/ado.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_ddl.h"
#include "warehouse/schema/warehouse_seed_data.h"
#include "warehouse/schema/warehouse_tables.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace warehouse_test {

// Collects the log lines (without their time stamps) while it is attached.
class LogCapture : public ILogView {
 public:
  LogCapture() {
    LogMessage(QStringLiteral("log capture attached"));
    if (ApplicationLog()) ApplicationLog()->SetLogLines(this);
  }
  ~LogCapture() override {
    if (ApplicationLog()) ApplicationLog()->SetLogLines(nullptr);
  }
  void Clear() override { lines.clear(); }
  void AppendLine(const QString& line, const TLogColor&) override {
    const int at = line.indexOf(QStringLiteral("  "));
    lines << (at < 0 ? line : line.mid(at + 2));
  }
  int Count(const QString& text) const { return static_cast<int>(lines.count(text)); }
  int CountStartingWith(const QString& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.startsWith(text) ? 1 : 0;
    return n;
  }
  QStringList lines;
};

// A module on a new warehouse file (created at version 435 by the configuration check).
// Compares a generated script with its reviewed golden file line by line; with
// DOVRIN_UPDATE_GOLDEN set the file is written instead and the test is skipped.
inline void ExpectMatchesGoldenFile(const QString& path, const QString& actual) {
  if (qEnvironmentVariableIsSet("DOVRIN_UPDATE_GOLDEN")) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(actual.toUtf8());
    GTEST_SKIP() << "golden file written: " << path.toStdString();
  }
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
  const QStringList expected = QString::fromUtf8(in.readAll()).split(u'\n');
  const QStringList got = actual.split(u'\n');
  for (int i = 0; i < std::min(expected.size(), got.size()); ++i)
    ASSERT_EQ(expected[i].toStdString(), got[i].toStdString()) << path.toStdString() << " line " << i + 1;
  EXPECT_EQ(expected.size(), got.size());
}

// The declared SQLite type that an Access column of the description becomes.
inline QString ExpectedSqliteType(const TWarehouseColumn& c) {
  const auto t = ParseWarehouseColumnType(QLatin1String(c.Type));
  switch (t.Kind) {
    case TWarehouseColumnKind::Integer:
    case TWarehouseColumnKind::Byte:
    case TWarehouseColumnKind::AutoIncrement:
      return QStringLiteral("INTEGER");
    case TWarehouseColumnKind::VarChar:
      return QStringLiteral("TEXT(%1)").arg(t.Length);
    case TWarehouseColumnKind::NVarChar:
      return (t.Length == -1 || t.Length > 255) ? QStringLiteral("TEXT") : QStringLiteral("TEXT(%1)").arg(t.Length);
    case TWarehouseColumnKind::Float:
      return QStringLiteral("REAL");
    case TWarehouseColumnKind::Decimal:
      return QStringLiteral("NUMERIC(%1,%2)").arg(t.Length).arg(t.Scale);
    case TWarehouseColumnKind::DateTime:
      return QStringLiteral("DATETIME REAL");
    case TWarehouseColumnKind::Xml:
      return QStringLiteral("TEXT");
    case TWarehouseColumnKind::UniqueIdentifier:
      return QStringLiteral("TEXT(40)");
    case TWarehouseColumnKind::VarBinary:
      return QStringLiteral("BLOB");
  }
  return QString();
}

// No upgrade steps: a new file is then created straight from the version-435 description (the
// upgrade path from the base tables has tests of its own).
inline const TUpgradeStepTable& NoUpgradeSteps() {
  static const TUpgradeStepTable none;
  return none;
}

inline std::unique_ptr<TEngineWarehouseDataModule> NewWarehouseModule(QString* fileName = nullptr) {
  ResetWarehouseUnitState();
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("wh")) + QStringLiteral("/EngineWarehouse.mdb");
  auto module = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  module->SetUpgradeSteps(&NoUpgradeSteps());
  module->CheckDatabaseConfiguration();
  if (fileName) *fileName = file;
  return module;
}

// Runs plain SQLite SQL on the module's connection, bypassing the dialect layer.
inline QVariant Scalar(TEngineWarehouseDataModule& m, const QString& sql) {
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  if (!q.exec(sql) || !q.next()) return QVariant();
  return q.value(0);
}
inline bool Exec(TEngineWarehouseDataModule& m, const QString& sql) {
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  return q.exec(sql);
}
inline bool TableExists(TEngineWarehouseDataModule& m, const QString& table) {
  return Scalar(m, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='%1'").arg(table)).toInt() == 1;
}

// Makes a warehouse at version 435 in an empty database of a server of that type: the tables of
// the Access layout written for it, and the rows of a new warehouse. A module on it finds nothing
// to upgrade. Raises Exception for a statement that the server refuses.
inline void CreateServerWarehouse(TDatabaseType DatabaseType, const QString& ConnectionString) {
  TADOConnection connection(ConnectionString);
  for (const QString& s : WarehouseCreateStatementsInLayout(DatabaseType, dt_Access) + WarehouseSeedStatements(DatabaseType))
    connection.Execute(s);
}

}  // namespace warehouse_test
