// The whole upgrade path on SQLite: a warehouse holding only its base tables is carried from
// version -1 through every written step, and its tables then match the version-435 description
// (as far as the steps are written: every column the description dates at or below the last
// written step is there with its type, nullability and default).

#include "warehouse/schema/embedded_setup_tables.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_tables.h"

#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

using warehouse_test::ExpectedSqliteType;

using warehouse_test::Exec;
using warehouse_test::Scalar;

struct SqliteColumn {
  QString name;
  QString type;
  bool notNull = false;
  QString defaultValue;
  bool primaryKey = false;
};

// Where the upgraded SQLite warehouse differs from the direct creation, as the steps make it:
// - the float columns of Invoice Lines that version 76 retypes on Access allow nulls afterwards
//   (the statements set only the type);
// - the IDs of Extrastat and ReportingCombinations that the Access checks of versions 1 and 3
//   make the key by ALTER COLUMN lose their default 0;
// - Database State.ReportingSettingsVersion carries as its default the settings version that
//   version 270 found;
// - Ledgers.InvoiceNumberForAutoDocument comes with version 392 on the path through version 25,
//   so it stands after VATCodeExtraDescription.
struct Allowance {
  const char* table;
  const char* column;
  enum { Nullability, Default, Order } what;
};
const Allowance kAllowances[] = {
    {"Invoice Lines", "Value Excl VAT", Allowance::Nullability},
    {"Invoice Lines", "Value Taxable Basis", Allowance::Nullability},
    {"Invoice Lines", "Value VAT", Allowance::Nullability},
    {"Invoice Lines", "Value Deductible VAT", Allowance::Nullability},
    {"Invoice Lines", "Value Non Deductible VAT", Allowance::Nullability},
    {"Invoice Lines", "Applied VAT Rate", Allowance::Nullability},
    {"Extrastat", "ID", Allowance::Default},
    {"ReportingCombinations", "ID", Allowance::Default},
    {"Database State", "ReportingSettingsVersion", Allowance::Default},
    {"Ledgers", "VATCodeExtraDescription", Allowance::Order},
};

bool Allowed(const char* table, const char* column, decltype(Allowance::what) what) {
  for (const auto& a : kAllowances)
    if (a.what == what && qstrcmp(a.table, table) == 0 && qstrcmp(a.column, column) == 0) return true;
  return false;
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
      if (!Allowed(table.Name, c->Name, Allowance::Order)) {
        EXPECT_GT(position, lastPosition) << where << " out of order";
      }
      lastPosition = position;
      const SqliteColumn& a = actual[static_cast<size_t>(position)];
      EXPECT_EQ(a.type.toStdString(), ExpectedSqliteType(*c).toStdString()) << where;
      if (!a.primaryKey && !Allowed(table.Name, c->Name, Allowance::Nullability)) {
        EXPECT_EQ(a.notNull, !c->Nullable) << where;
      }
      QString def = c->Default ? QLatin1String(c->Default) : QString();
      if (ParseWarehouseColumnType(QLatin1String(c->Type)).Kind == TWarehouseColumnKind::Float) def.clear();
      if (!Allowed(table.Name, c->Name, Allowance::Default)) {
        EXPECT_EQ(a.defaultValue.toStdString(), def.toStdString()) << where;
      }
    }
    if (complete) {
      EXPECT_EQ(actual.size(), expected.size()) << table.Name;
    }
  }
}

// No table is left over that the steps retire (the old delete log, exchange rates, attached
// documents, the first Reconciliation), and none is missing: those of the description and those
// that the embedded warehouse gets from its set-up beside the steps.
TEST_F(UpgradePath, HoldsExactlyTheTablesOfTheDescription) {
  if (LastWrittenUpgradeStep() < 434) GTEST_SKIP() << "steps written up to " << LastWrittenUpgradeStep();
  QStringList expected, actual;
  for (const auto& table : WarehouseTables())
    if (table.ExistsOn(dt_Access)) expected << QString::fromLatin1(table.Name).toLower();
  for (const auto& table : EmbeddedSetUpTables()) expected << QString::fromLatin1(table.Name).toLower();
  QSqlQuery q(module_->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")));
  while (q.next()) actual << q.value(0).toString().toLower();
  expected.sort();
  actual.sort();
  EXPECT_EQ(actual, expected);
}

TEST_F(UpgradePath, IndexesOfAccessExist) {
  if (LastWrittenUpgradeStep() < 434) GTEST_SKIP() << "steps written up to " << LastWrittenUpgradeStep();
  for (const auto& table : WarehouseTables()) {
    QStringList names;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(QLatin1String(table.Name))));
    while (q.next()) names << q.value(1).toString();
    for (const auto* ix : table.IndexesFor(dt_Access)) {
      if (ix->Kind == TWarehouseIndexKind::PrimaryKey) continue;
      EXPECT_TRUE(names.contains(QLatin1String(ix->Name), Qt::CaseInsensitive)) << table.Name << " " << ix->Name;
    }
  }
}

// The fixed rows: the four roles, the functions granted to them, the history rows of the last
// two versions and the settings row of version 192, as the direct creation writes them.
TEST_F(UpgradePath, FirstRowsMatchTheDirectCreation) {
  const auto rows = [](const QString& sql) {
    QStringList result;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
      QStringList fields;
      for (int i = 0; i < q.record().count(); ++i) fields << q.value(i).toString();
      result << fields.join(u'|');
    }
    return result;
  };
  EXPECT_EQ(rows(QStringLiteral("SELECT ID, Role FROM UserRoles ORDER BY ID")),
            (QStringList{QStringLiteral("0|SystemAdministrators"), QStringLiteral("1|ReportingAdministrators"),
                         QStringLiteral("2|ReportingUsers"), QStringLiteral("3|ReportingReaders")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT uDbVersion FROM DatabaseUpdateHistory ORDER BY ID")),
            (QStringList{QStringLiteral("434"), QStringLiteral("435")}));
  // The settings row of version 192, and the record that a new warehouse holds no invoice numbers
  // of earlier versions to trim.
  EXPECT_EQ(rows(QStringLiteral("SELECT ReportingSettingsName, ReportingSettingsValue FROM ReportingSettings")),
            (QStringList{QStringLiteral("Update_IntrastatCodes_2011|1"), QStringLiteral("InvoiceNumbersTrimmed|1")}));

  // The grants of the direct creation, from a second warehouse made that way.
  ResetWarehouseUnitState();
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("direct")) + QStringLiteral("/EngineWarehouse.mdb");
  TEngineWarehouseDataModule direct(dt_Access, JetConnectionString(file));
  static const TUpgradeStepTable none;
  direct.SetUpgradeSteps(&none);
  direct.CheckDatabaseConfiguration();
  direct.EngineWarehouseConnection().Open();
  QStringList directGrants;
  QSqlQuery q(direct.EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT RoleID, FunctionName FROM UserRoleFunctions ORDER BY RoleID, FunctionName")));
  while (q.next()) directGrants << q.value(0).toString() + u'|' + q.value(1).toString();
  EXPECT_EQ(rows(QStringLiteral("SELECT RoleID, FunctionName FROM UserRoleFunctions ORDER BY RoleID, FunctionName")),
            directGrants);
  EXPECT_GT(directGrants.size(), 60);
}

}  // namespace
