// A new embedded warehouse on SQLite created straight from the version-435 description: its
// tables match the description column by column, and its keys and indexes are there.

#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_tables.h"

#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

using warehouse_test::ExpectedSqliteType;

struct SqliteColumn {
  QString type;
  bool notNull = false;
  QString defaultValue;
  bool primaryKey = false;
};

class NewWarehouse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResetWarehouseUnitState();
    file_ = new QString(dovrin::test::NewTempFolder(QStringLiteral("wh")) + QStringLiteral("/sub/EngineWarehouse.mdb"));
    module_ = new TEngineWarehouseDataModule(dt_Access, JetConnectionString(*file_));
    // Straight from the description: the upgrade path from the base tables is compared with
    // this creation by the upgrade tests.
    static const TUpgradeStepTable none;
    module_->SetUpgradeSteps(&none);
    module_->CheckDatabaseConfiguration();
    module_->EngineWarehouseConnection().Open();
  }
  static void TearDownTestSuite() {
    delete module_;
    delete file_;
  }

  static std::vector<std::pair<QString, SqliteColumn>> Columns(const QString& table) {
    std::vector<std::pair<QString, SqliteColumn>> result;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
    while (q.next()) {
      SqliteColumn c;
      c.type = q.value(2).toString();
      c.notNull = q.value(3).toInt() != 0;
      c.defaultValue = q.value(4).toString();
      c.primaryKey = q.value(5).toInt() != 0;
      result.emplace_back(q.value(1).toString(), c);
    }
    return result;
  }

  static QStringList IndexNames(const QString& table) {
    QStringList result;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table)));
    while (q.next()) result << q.value(1).toString();
    return result;
  }

  static QString* file_;
  static TEngineWarehouseDataModule* module_;
};

QString* NewWarehouse::file_ = nullptr;
TEngineWarehouseDataModule* NewWarehouse::module_ = nullptr;

TEST_F(NewWarehouse, FileIsCreatedAtVersion435) {
  EXPECT_TRUE(QFileInfo::exists(*file_));
  EXPECT_EQ(StartDatabaseVersion, 435);
  EXPECT_EQ(module_->GetDatabaseVersion(), 435);
}

// Every table of the description, column by column: name, position, type, nullability and
// default; and no column that the description lacks.
TEST_F(NewWarehouse, TablesMatchTheDescriptionColumnByColumn) {
  for (const auto& table : WarehouseTables()) {
    const auto actual = Columns(QLatin1String(table.Name));
    if (!table.ExistsOn(dt_Access)) {
      EXPECT_TRUE(actual.empty()) << table.Name << " exists on SQLite";
      continue;
    }
    const auto expected = table.ColumnsFor(dt_Access);
    ASSERT_EQ(actual.size(), expected.size()) << table.Name;
    for (size_t i = 0; i < expected.size(); ++i) {
      const TWarehouseColumn& c = *expected[i];
      const auto& [name, a] = actual[i];
      const std::string where = std::string(table.Name) + "." + c.Name;
      EXPECT_EQ(name.toStdString(), c.Name) << table.Name << " column " << i;
      EXPECT_EQ(a.type.toStdString(), ExpectedSqliteType(c).toStdString()) << where;
      const bool autoinc = ParseWarehouseColumnType(QLatin1String(c.Type)).Kind == TWarehouseColumnKind::AutoIncrement;
      if (!a.primaryKey) {
        EXPECT_EQ(a.notNull, !c.Nullable) << where;
      }
      if (autoinc) {
        EXPECT_TRUE(a.primaryKey) << where;
      }
      QString def = c.Default ? QLatin1String(c.Default) : QString();
      // Float columns carry no default in a new warehouse (the builders write none for them).
      if (ParseWarehouseColumnType(QLatin1String(c.Type)).Kind == TWarehouseColumnKind::Float) def.clear();
      EXPECT_EQ(a.defaultValue.toStdString(), def.toStdString()) << where;
    }
  }
}

TEST_F(NewWarehouse, IndexesOfAccessExist) {
  for (const auto& table : WarehouseTables()) {
    const QStringList names = IndexNames(QLatin1String(table.Name));
    for (const auto* ix : table.IndexesFor(dt_Access)) {
      if (ix->Kind == TWarehouseIndexKind::PrimaryKey) {
        for (const auto& [name, c] : Columns(QLatin1String(table.Name)))
          if (name == QLatin1String(ix->Columns)) {
            EXPECT_TRUE(c.primaryKey) << table.Name << " key " << ix->Columns;
          }
        continue;
      }
      EXPECT_TRUE(names.contains(QLatin1String(ix->Name), Qt::CaseInsensitive)) << table.Name << " " << ix->Name;
    }
  }
}

// A few rows read straight from the column tables, to catch a slip in the description itself.
TEST_F(NewWarehouse, SpotChecksOfTheColumnTables) {
  struct Row {
    const char* table;
    const char* column;
    const char* type;
    bool notNull;
    const char* defaultValue;
  } rows[] = {
      {"Invoice Properties", "OriginalDocumentType", "INTEGER", true, "-1"},
      {"Invoice Lines", "Invoice properties ID", "INTEGER", true, ""},
      {"Error Log", "CountryUsedByReporter", "TEXT(2)", true, "''"},
      {"ParentFiles", "Insertion date", "NUMERIC(20,8)", false, "0"},
      {"LogMessages", "Message", "TEXT", true, ""},
      {"Database State", "ReportingStateCounter", "INTEGER", true, "0"},
      {"ReportingCombinations", "IntrastatIncoming", "INTEGER", false, ""},
      {"MossReturn", "TypeOfService", "TEXT", true, "''"},
      {"VATNumberCheckHistory", "ViesDate", "DATETIME REAL", true, ""},
      {"Attachments", "AttachmentData", "BLOB", true, ""},
  };
  for (const auto& r : rows) {
    bool found = false;
    for (const auto& [name, c] : Columns(QLatin1String(r.table))) {
      if (name != QLatin1String(r.column)) continue;
      found = true;
      EXPECT_EQ(c.type.toStdString(), r.type) << r.table << "." << r.column;
      EXPECT_EQ(c.notNull, r.notNull) << r.table << "." << r.column;
      EXPECT_EQ(c.defaultValue.toStdString(), r.defaultValue) << r.table << "." << r.column;
    }
    EXPECT_TRUE(found) << r.table << "." << r.column;
  }
  // The columns that Access leaves in other places than the server systems.
  const auto inbox = Columns(QStringLiteral("Inbox"));
  EXPECT_EQ(inbox.back().first, QStringLiteral("Status"));
  const auto ic = Columns(QStringLiteral("ICListingHistoryLines"));
  EXPECT_EQ(ic.back().first, QStringLiteral("ListingLineType"));
}

TEST_F(NewWarehouse, FirstRowsAreThere) {
  QSqlQuery q(module_->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, Role FROM UserRoles ORDER BY ID")));
  QStringList roles;
  while (q.next()) roles << q.value(1).toString();
  EXPECT_EQ(roles, (QStringList{QStringLiteral("SystemAdministrators"), QStringLiteral("ReportingAdministrators"),
                                QStringLiteral("ReportingUsers"), QStringLiteral("ReportingReaders")}));
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT uDbVersion FROM DatabaseUpdateHistory")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 435);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM UserRoleFunctions WHERE RoleID = 0")));
  ASSERT_TRUE(q.next());
  EXPECT_GT(q.value(0).toInt(), 30);
}

}  // namespace
