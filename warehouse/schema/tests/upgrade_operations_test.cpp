// The schema-change operations: what each sends per system, which failures are only logged, and
// on SQLite the probe that decides whether a column is added.

#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "platform/exception.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using warehouse_test::Exec;
using warehouse_test::LogCapture;

QStringList Sent(TDatabaseType dt, const std::function<void(TSchemaChangeOperations&, TADOQuery&)>& call) {
  TEngineWarehouseDataModule module(dt, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TSchemaChangeOperations ops(module);
  TUpgradeStatementRecorder recorder;
  call(ops, *module.FindAvailableGenericQuery());
  return recorder.Statements;
}

TEST(SchemaChangeOperations, StatementsPerSystem) {
  struct Case {
    TDatabaseType dt;
    std::function<void(TSchemaChangeOperations&, TADOQuery&)> call;
    QStringList expected;
  } cases[] = {
      {dt_Access, [](auto& o, auto& q) { o.DropPrimaryKey(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("PK_QuarterlySalesListing"), q); },
       {QStringLiteral("DROP INDEX PrimaryKey ON [Quarterly Sales Listing]"),
        QStringLiteral("DROP INDEX PK_QuarterlySalesListing ON [Quarterly Sales Listing]")}},
      {dt_SqlServer, [](auto& o, auto& q) { o.DropPrimaryKey(QStringLiteral("Customer Listing"), QStringLiteral("PK_CustomerListing"), q); },
       {QStringLiteral("ALTER TABLE [Customer Listing] DROP CONSTRAINT PK_CustomerListing")}},
      {dt_MySQL, [](auto& o, auto& q) { o.DropPrimaryKey(QStringLiteral("Intrastat"), QStringLiteral("PK_Intrastat"), q); },
       {QStringLiteral("ALTER TABLE Intrastat DROP PRIMARY KEY")}},
      {dt_Access, [](auto& o, auto& q) { o.SetPrimaryKey(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("ID"), q); },
       {QStringLiteral("ALTER TABLE [Quarterly Sales Listing] ADD CONSTRAINT [PK_QuarterlySalesListing_ID] PRIMARY KEY ([ID])")}},
      {dt_Oracle, [](auto& o, auto& q) { o.SetPrimaryKey(QStringLiteral("Companies"), QStringLiteral("ID"), q); },
       {QStringLiteral("ALTER TABLE Companies  ADD CONSTRAINT PK_Companies_ID PRIMARY KEY (ID)")}},
      {dt_SqlServer, [](auto& o, auto& q) { o.DropIndex(QStringLiteral("Customer Listing"), QStringLiteral("IX_DocID_Customer_Listing"), q); },
       {QStringLiteral("DROP INDEX [Customer Listing].IX_DocID_Customer_Listing")}},
      {dt_MySQL, [](auto& o, auto& q) { o.DropIndex(QStringLiteral("Intrastat"), QStringLiteral("IX_ID_DocumentID"), q); },
       {QStringLiteral("ALTER TABLE Intrastat DROP INDEX IX_ID_DocumentID")}},
      {dt_SqlServer, [](auto& o, auto& q) { o.RenameColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), QStringLiteral("Status"), q); },
       {QStringLiteral("EXEC sp_rename 'dbo.Inbox.Locked', 'Status', 'COLUMN'")}},
      {dt_DB2, [](auto& o, auto& q) { o.RenameColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), QStringLiteral("Status"), q); },
       {QStringLiteral("ALTER TABLE Inbox RENAME COLUMN Locked to Status")}},
      {dt_Access, [](auto& o, auto& q) { o.CreateIndex(QStringLiteral("ParentFiles"), QStringLiteral("Filename"), q); },
       {QStringLiteral("CREATE INDEX [IX_Filename] ON [ParentFiles] ([Filename])")}},
      {dt_SqlServer, [](auto& o, auto& q) { o.CreateIndex(QStringLiteral("ParentFiles"), QStringLiteral("Filename"), q); },
       {QStringLiteral("CREATE NONCLUSTERED INDEX [IX_Filename] ON [dbo].[ParentFiles] ([Filename])")}},
      {dt_Access, [](auto& o, auto& q) { o.CreateNonClusteredIndex(QStringLiteral("X"), QStringLiteral("Companies"), QStringLiteral("Code"), q); },
       {}},
      {dt_SqlServer, [](auto& o, auto& q) {
         o.CopyColumnValues(QStringLiteral("Intrastat"), QStringLiteral("ID"), QStringLiteral("Orig_ID"),
                            QStringLiteral("Intrastat Lines"), QStringLiteral("Intrastat ID"), q);
       },
       {QStringLiteral("UPDATE b    SET b.[Intrastat ID] = a.ID   FROM [Intrastat Lines] b   JOIN Intrastat a on "
                       "b.[Intrastat ID] = a.Orig_ID")}},
      {dt_Oracle, [](auto& o, auto& q) { EXPECT_TRUE(o.GetCollation(QStringLiteral("Companies"), QStringLiteral("Code"), q).isEmpty()); },
       {}},
  };
  int n = 0;
  for (const auto& c : cases) EXPECT_EQ(Sent(c.dt, c.call), c.expected) << "case " << n++;
}

TEST(SchemaChangeOperations, PrimaryKeyNamesLoseTheirBlanks) {
  EXPECT_EQ(TSchemaChangeOperations::PrimaryKeyName(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("ID")),
            QStringLiteral("PK_QuarterlySalesListing_ID"));
  EXPECT_EQ(TSchemaChangeOperations::PrimaryKeyName(QStringLiteral("Invoice\u00A0Lines"), QStringLiteral("ID")),
            QStringLiteral("PK_InvoiceLines_ID"));
}

class OperationsOnSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("ops")) + QStringLiteral("/EngineWarehouse.mdb");
    module = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
    module->EngineWarehouseConnection().Open();
    ASSERT_TRUE(Exec(*module, QStringLiteral("CREATE TABLE \"Error Log\" (ID INTEGER, \"Error Path\" TEXT)")));
  }
  std::unique_ptr<TEngineWarehouseDataModule> module;
};

// SQLite would read a quoted name that is no column as a text, so the probe asks the catalogue.
TEST_F(OperationsOnSqlite, ProbeFindsOnlyColumnsThatExist) {
  TSchemaChangeOperations ops(*module);
  TADOQuery& q = *module->FindAvailableGenericQuery();
  LogCapture log;
  EXPECT_TRUE(ops.ColumnExists(QStringLiteral("Error Log"), QStringLiteral("Error Path"), q));
  EXPECT_EQ(log.Count(QStringLiteral("SQL WARNING: Database column [Error Path] already exists in table [Error Log]")), 1);
  EXPECT_FALSE(ops.ColumnExists(QStringLiteral("Error Log"), QStringLiteral("Reporter ID"), q));
  EXPECT_FALSE(ops.ColumnExists(QStringLiteral("No Such Table"), QStringLiteral("ID"), q));
}

TEST_F(OperationsOnSqlite, AddsAColumnOnlyWhenMissing) {
  TSchemaChangeOperations ops(*module);
  TADOQuery& q = *module->FindAvailableGenericQuery();
  ops.AddIntegerColumn(QStringLiteral("Error Log"), QStringLiteral("ProcessedP"), 0, true, q);
  ops.AddIntegerColumn(QStringLiteral("Error Log"), QStringLiteral("ProcessedP"), 0, true, q);  // only the warning
  ops.AddNVarCharColumn(QStringLiteral("Error Log"), QStringLiteral("Error Path"), 250, true, q);
  EXPECT_EQ(warehouse_test::Scalar(*module, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Error Log')")).toInt(), 3);
  // A table that is not there makes the ALTER fail, and that failure reaches the step.
  EXPECT_THROW(ops.AddIntegerColumn(QStringLiteral("No Such Table"), QStringLiteral("X"), true, q), Exception);
}

TEST_F(OperationsOnSqlite, LoggedFailuresLetTheStepGoOn) {
  TSchemaChangeOperations ops(*module);
  TADOQuery& q = *module->FindAvailableGenericQuery();
  LogCapture log;
  EXPECT_NO_THROW(ops.DropIndex(QStringLiteral("Error Log"), QStringLiteral("IX_None"), q));
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("SQL ERROR: DROP INDEX failed on table [Error Log], index IX_None")), 1);
  EXPECT_NO_THROW(ops.AlterNVarCharColumn(QStringLiteral("Error Log"), QStringLiteral("Missing"), 50, true, q));
  EXPECT_THROW(ops.DropColumn(QStringLiteral("Error Log"), QStringLiteral("Missing"), q), Exception);
}

}  // namespace
