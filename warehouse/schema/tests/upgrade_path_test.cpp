// The whole upgrade path on SQLite: a warehouse holding only its base tables is carried from
// version -1 through every written step, and its tables then match the version-435 description
// (as far as the steps are written: every column the description dates at or below the last
// written step is there with its type, nullability and default).

#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_tables.h"

#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <map>

namespace {

using warehouse_test::Exec;
using warehouse_test::Scalar;

struct SqliteColumn {
  QString name;
  QString type;
  bool notNull = false;
  QString defaultValue;
  bool primaryKey = false;
};

QString ExpectedSqliteType(const TWarehouseColumn& c) {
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
      return QStringLiteral("DATETIME TEXT");
    case TWarehouseColumnKind::Xml:
      return QStringLiteral("TEXT");
    case TWarehouseColumnKind::UniqueIdentifier:
      return QStringLiteral("TEXT(40)");
    case TWarehouseColumnKind::VarBinary:
      return QStringLiteral("BLOB");
  }
  return QString();
}

class UpgradePath : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("up")) + QStringLiteral("/EngineWarehouse.mdb");
    module_ = new TEngineWarehouseDataModule(dt_Access, JetConnectionString(file));
    module_->SetUpgradeSteps(&WrittenUpgradeSteps());
    module_->EngineWarehouseConnection().Open();
    Exec(*module_, QStringLiteral("PRAGMA synchronous=OFF"));
    module_->CreateNewWarehouse();
    log_ = new warehouse_test::LogCapture;
    module_->CheckDatabaseConfiguration();
  }
  static void TearDownTestSuite() {
    delete log_;
    delete module_;
  }

  static std::vector<SqliteColumn> Columns(const QString& table) {
    std::vector<SqliteColumn> result;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
    while (q.next())
      result.push_back({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0, q.value(4).toString(),
                        q.value(5).toInt() != 0});
    return result;
  }

  // The description's columns of a table that exist once the written steps have run.
  static std::vector<const TWarehouseColumn*> Expected(const TWarehouseTable& table) {
    std::vector<const TWarehouseColumn*> result;
    for (const auto* c : table.ColumnsFor(dt_Access)) {
      int version = c->Version;
      // Version 26 runs only for a warehouse found there; on the path from -1 the column comes
      // with the probe of version 392.
      if (QLatin1String(table.Name) == QLatin1String("Ledgers") &&
          QLatin1String(c->Name) == QLatin1String("InvoiceNumberForAutoDocument"))
        version = 392;
      if (version == BaseColumnVersion || version <= LastWrittenUpgradeStep()) result.push_back(c);
    }
    return result;
  }

  static TEngineWarehouseDataModule* module_;
  static warehouse_test::LogCapture* log_;
};

TEngineWarehouseDataModule* UpgradePath::module_ = nullptr;
warehouse_test::LogCapture* UpgradePath::log_ = nullptr;

TEST_F(UpgradePath, EndsAtTheTargetVersionWithoutAFailedStep) {
  EXPECT_EQ(module_->GetDatabaseVersion(), 435);
  EXPECT_EQ(log_->Count(QStringLiteral("!! DATABASE UPGRADE FAILED !!")), 0);
  // The pass of version 25 ends at 27: the step of 26 does not run on this road.
  EXPECT_EQ(log_->Count(QStringLiteral("DB Version 26")), 0);
  EXPECT_EQ(log_->Count(QStringLiteral("Commit transaction 26")), 1);
  EXPECT_EQ(Scalar(*module_, QStringLiteral("SELECT COUNT(*) FROM \"Database State\"")).toInt(), 1);
}

// Every column the description dates up to the last written step is there, with the type,
// nullability and default the direct creation gives it; the columns keep the description's
// relative order.
TEST_F(UpgradePath, TablesMatchTheDescription) {
  const bool complete = LastWrittenUpgradeStep() >= 434;
  for (const auto& table : WarehouseTables()) {
    if (!table.ExistsOn(dt_Access)) continue;
    const auto expected = Expected(table);
    const auto actual = Columns(QLatin1String(table.Name));
    if (expected.empty()) {
      if (complete) {
        EXPECT_TRUE(actual.empty()) << table.Name;
      }
      continue;
    }
    ASSERT_FALSE(actual.empty()) << table.Name << " is missing";
    int lastPosition = -1;
    for (const TWarehouseColumn* c : expected) {
      const std::string where = std::string(table.Name) + "." + c->Name;
      int position = -1;
      for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i].name == QLatin1String(c->Name)) position = static_cast<int>(i);
      if (position < 0) {
        ADD_FAILURE() << where << " is missing";
        continue;
      }
      // Later steps re-create some key columns and retype others, so order, type and
      // nullability are compared once every step is written.
      if (!complete) continue;
      EXPECT_GT(position, lastPosition) << where << " out of order";
      lastPosition = position;
      const SqliteColumn& a = actual[static_cast<size_t>(position)];
      EXPECT_EQ(a.type.toStdString(), ExpectedSqliteType(*c).toStdString()) << where;
      if (!a.primaryKey) {
        EXPECT_EQ(a.notNull, !c->Nullable) << where;
      }
      QString def = c->Default ? QLatin1String(c->Default) : QString();
      if (ParseWarehouseColumnType(QLatin1String(c->Type)).Kind == TWarehouseColumnKind::Float) def.clear();
      EXPECT_EQ(a.defaultValue.toStdString(), def.toStdString()) << where;
    }
    if (complete) {
      EXPECT_EQ(actual.size(), expected.size()) << table.Name;
    }
  }
}

}  // namespace
