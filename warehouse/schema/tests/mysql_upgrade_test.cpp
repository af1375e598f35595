// The upgrade steps' MySQL forms against a real server: a MySQL warehouse of the family's oldest
// layout is carried from version -1 as far as MySQL warehouses go, to version 40, whose step
// refuses the system and rolls back; and the schema-change operations of the later steps.

#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_tables.h"

#include "platform/ado.h"
#include "platform/exception.h"
#include "sql/query_field.h"
#include "tests/support/server_database.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a MySQL warehouse of the oldest layout holds besides the base tables: the checks of
// version 1 create these tables and the XML column of the error log on the other systems only.
const char* const kOldestMySQLTables[] = {
    "CREATE TABLE Extrastat_Lines (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, Extrastat_ID int DEFAULT 0, "
    "Extrastat_Code varchar(20), Additional_Description varchar(200), Quantity1 decimal DEFAULT 0, Unit1 varchar(50), "
    "Quantity2 decimal DEFAULT 0, Unit2 varchar(50), Commercial_Value decimal DEFAULT 0, Statistical_Value decimal "
    "DEFAULT 0, Commercial_Value_2 decimal DEFAULT 0, Statistical_Value_2 decimal DEFAULT 0, Region_Dispatch "
    "varchar(50), Harbour_Dispatch varchar(100), Region_Arrival varchar(50), Harbour_Arrival varchar(100), "
    "Mode_Of_Transport int DEFAULT 0, Delivery_Condition varchar(3), Country_Origin varchar(2), "
    "Nationality_Transport_Means varchar(2))",
    "CREATE TABLE Inbox (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, Document_Name varchar(100) NOT NULL, XML LONGBLOB "
    "NOT NULL)",
    "CREATE TABLE Invoice_Lines (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, Invoice_properties_ID int NOT NULL, "
    "Description varchar(255) NOT NULL, Value_Excl_VAT FLOAT NOT NULL, Value_Excl_VAT_2 FLOAT NULL, "
    "Value_Taxable_Basis FLOAT NOT NULL, Value_Taxable_Basis_2 FLOAT NULL, Value_VAT FLOAT NOT NULL, Value_VAT_2 FLOAT "
    "NULL, Value_Deductible_VAT FLOAT NOT NULL, Value_Deductible_VAT_2 FLOAT NULL, Value_Non_Deductible_VAT FLOAT NOT "
    "NULL, Value_Non_Deductible_VAT_2 FLOAT NULL, Applied_VAT_Rate FLOAT NOT NULL, Applied_VAT_Code varchar(1), "
    "Country_Applied_VAT_Rate varchar(2), Exemption_Reason varchar(255))",
    "CREATE TABLE ParentFiles (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, Filename varchar(127), Insertion_date "
    "decimal(20,8) DEFAULT 0)",
    "ALTER TABLE Error_Log ADD XML LONGBLOB",
};

class MySQLUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    DOVRIN_REQUIRE_SERVER_DATABASE(server_);
    TADOConnection c(server_.ConnectionString());
    for (const QString& s : UpgradeBaseTableStatements(dt_MySQL)) c.Execute(s);
    for (const char* s : kOldestMySQLTables) c.Execute(QString::fromLatin1(s));
    // Invoice numbers for the conversion of version 25.
    c.Execute(QStringLiteral("INSERT INTO Invoice_Properties (Document_ID, Invoice_Number) VALUES (1, 'INV-7/08'), "
                             "(2, 'ABC')"));
  }

  // Checks the warehouse in a run of its own; the message of the step that stopped it.
  QString Check() {
    ResetWarehouseUnitState();
    TEngineWarehouseDataModule module(dt_MySQL, server_.ConnectionString());
    try {
      module.CheckDatabaseConfiguration();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  QVariant Scalar(const QString& sql) {
    TADOConnection c(server_.ConnectionString());
    TADOQuery q(&c);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
  }

  dovrin::test::ServerDatabase server_{"DOVRIN_MYSQL_TEST"};
};

TEST_F(MySQLUpgrade, TheStepsCarryTheOldestLayoutToVersion40) {
  warehouse_test::LogCapture log;
  const QString refusal = QStringLiteral("Adding primary key to the table Ledgers is not yet implemented for this database type: 3");
  EXPECT_EQ(Check(), refusal);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Version FROM Database_State")).toInt(), 40);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Database_State")).toInt(), 1);
  EXPECT_EQ(log.Count(QStringLiteral("Transaction 39 committed")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("RollBack transaction 40 with message: ") + refusal), 1);
  EXPECT_EQ(log.Count(QStringLiteral("!! DATABASE UPGRADE FAILED !!")), 1);

  // Every column that the tables hold by version 39 is there (the path through version 25
  // skips the step of version 26).
  TADOConnection c(server_.ConnectionString());
  for (const TWarehouseTable& table : WarehouseTables()) {
    QStringList have;
    for (const TADOColumn& column : c.TableColumns(TQueryField::FormatQueryTableName(QString::fromLatin1(table.Name), dt_MySQL)))
      have << column.Name.toUpper();
    for (const TWarehouseColumn& column : table.Columns) {
      if (!(column.Dialects & wdAccess) || column.Version >= 40 || column.Version == 26) continue;
      const QString name = TQueryField::FormatQueryFieldName(QString::fromLatin1(column.Name), dt_MySQL).toUpper();
      EXPECT_TRUE(have.contains(name)) << table.Name << "." << column.Name << " (version " << column.Version << ")";
    }
  }

  // The data the steps migrate: the sort numbers of version 25 (the digits in their order, -1
  // for none) and the version row of version 0.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SortInvoiceNumber FROM Invoice_Properties WHERE Document_ID = 1")).toLongLong(), 708);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SortInvoiceNumber FROM Invoice_Properties WHERE Document_ID = 2")).toLongLong(), -1);

  // The next start stops at the same step again and changes nothing.
  EXPECT_EQ(Check(), refusal);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Version FROM Database_State")).toInt(), 40);
}

// The operations the later steps share, in their MySQL forms.
TEST_F(MySQLUpgrade, TheSchemaChangeOperationsRunOnMySQL) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_MySQL, server_.ConnectionString());
  module.EngineWarehouseConnection().Open();
  module.ExecuteQuery(QStringLiteral("CREATE TABLE KeyTest (ID int NOT NULL, Name varchar(50))"));
  TSchemaChangeOperations ops(module);
  TADOQuery& q = *module.FindAvailableGenericQuery();
  warehouse_test::LogCapture log;
  auto columns = [&](const char* table) {
    QStringList names;
    for (const TADOColumn& c : module.EngineWarehouseConnection().TableColumns(QLatin1String(table))) names << c.Name;
    return names;
  };
  auto indexes = [&](const char* table) {
    QStringList names;
    TADOQuery read(&module.EngineWarehouseConnection());
    read.SetSQL(QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                               "DATABASE() AND TABLE_NAME = '%1' ORDER BY INDEX_NAME")
                    .arg(QLatin1String(table)));
    read.Open();
    for (; !read.Eof(); read.Next()) names << read.Fields(0).AsString();
    return names;
  };

  EXPECT_FALSE(ops.ColumnExists(QStringLiteral("Inbox"), QStringLiteral("Locked"), q));
  ops.AddIntegerColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), 0, true, q);
  ops.AddIntegerColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), 0, true, q);  // there: left alone
  EXPECT_TRUE(ops.ColumnExists(QStringLiteral("Inbox"), QStringLiteral("Locked"), q));
  ops.RenameColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), QStringLiteral("Status"), q);
  EXPECT_EQ(columns("Inbox"), (QStringList{"ID", "Document_Name", "XML", "Status"}));
  ops.AlterNVarCharColumn(QStringLiteral("Inbox"), QStringLiteral("Document Name"), 255, true, q);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA "
                                  "= DATABASE() AND TABLE_NAME = 'Inbox' AND COLUMN_NAME = 'Document_Name'"))
                .toInt(),
            255);
  ops.DropColumn(QStringLiteral("Inbox"), QStringLiteral("Status"), q);
  EXPECT_EQ(columns("Inbox"), (QStringList{"ID", "Document_Name", "XML"}));

  ops.CreateIndex(QStringLiteral("ParentFiles"), QStringLiteral("Filename"), q);
  EXPECT_EQ(indexes("ParentFiles"), (QStringList{"IX_Filename", "PRIMARY"}));
  ops.DropIndex(QStringLiteral("ParentFiles"), QStringLiteral("IX_Filename"), q);
  EXPECT_EQ(indexes("ParentFiles"), QStringList{"PRIMARY"});
  ops.SetPrimaryKey(QStringLiteral("KeyTest"), QStringLiteral("ID"), q);
  EXPECT_EQ(indexes("KeyTest"), QStringList{"PRIMARY"});
  ops.DropPrimaryKey(QStringLiteral("KeyTest"), TSchemaChangeOperations::PrimaryKeyName(QStringLiteral("KeyTest"), QStringLiteral("ID")), q);
  EXPECT_TRUE(indexes("KeyTest").isEmpty());
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("SQL ERROR")), 0) << log.lines.join(u'\n').toStdString();
}

}  // namespace
