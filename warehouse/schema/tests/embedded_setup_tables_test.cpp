// The tables that no upgrade step creates on the embedded warehouse: a new warehouse has them with
// the columns their readers and writers name, a warehouse found without them gets them at start
// (and keeps those it has as they are), and a table that cannot be made stops the start by name
// without leaving any of the others behind.

#include "warehouse/schema/embedded_setup_tables.h"

#include "platform/exception.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace warehouse_test;

namespace {

QStringList ColumnNames(TEngineWarehouseDataModule& m, const QString& table) {
  QStringList names;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
  while (q.next()) names << q.value(1).toString();
  return names;
}

std::unique_ptr<TEngineWarehouseDataModule> Reopen(const QString& file) {
  ResetWarehouseUnitState();
  auto m = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  m->SetUpgradeSteps(&NoUpgradeSteps());
  return m;
}

// The columns as the statements of the collection deletion, the generic-data registration, the
// ERP ledger conversion and the listing history name them.
const struct {
  const char* table;
  QStringList columns;
} kNamedColumns[] = {
    {"GLLines", {"ID", "ParentDocumentID", "Recon_Status", "ZarnDocumentID", "ZarnErrorID"}},
    {"GLBalances", {"ParentDocumentID", "Recon_Status"}},
    {"DocumentsReconStatus", {"ID", "DocumentID", "GLLinesID", "Recon_Status"}},
    {"SAPBKPF",
     {"CoCd", "Pstng Date", "Rep  Date ", "DocumentNo", "Doc  Date ", "Year", "LCurr", "LCur2", "Crcy", "Doc  Type"}},
    {"SAPBSEG", {"CoCd", "DocumentNo", "Year", "VATRegistrationNumber", "Tx"}},
    {"SAPBSET",
     {"Tx", "LC tax base amount", "LC 2 tax base", "LC tax amount", "LC 2 tax amount", "CoCd", "DocumentNo", "Year",
      "D C"}},
    {"ReverseChargeListingHistoryLines",
     {"ID", "ReverseChargeListingHistoryID", "VATNumber", "TaxableBasis", "VATReversed"}},
};

const QStringList& Named(const char* table) {
  for (const auto& t : kNamedColumns)
    if (qstrcmp(t.table, table) == 0) return t.columns;
  throw Exception(QStringLiteral("no such table in the list"));
}

// The path through the upgrade steps is held to the same tables by the upgrade tests.
TEST(EmbeddedSetUpTables, ANewWarehouseHasThemWithTheColumnsTheCodeNames) {
  auto direct = NewWarehouseModule();
  direct->EngineWarehouseConnection().Open();
  for (const auto& t : kNamedColumns) EXPECT_EQ(ColumnNames(*direct, QLatin1String(t.table)), t.columns) << t.table;
  // The numbered tables number their rows.
  ASSERT_TRUE(Exec(*direct, QStringLiteral("INSERT INTO GLLines (ParentDocumentID) VALUES (7)")));
  ASSERT_TRUE(Exec(*direct, QStringLiteral("INSERT INTO GLLines (ParentDocumentID) VALUES (7)")));
  EXPECT_EQ(Scalar(*direct, QStringLiteral("SELECT MAX(ID) FROM GLLines")).toInt(), 2);
}

TEST(EmbeddedSetUpTables, AWarehouseWithoutThemGetsThemAtStartAndKeepsItsOwn) {
  QString file;
  {
    auto m = NewWarehouseModule(&file);
    m->EngineWarehouseConnection().Open();
    // An older warehouse: no GL lines and no tax items, and GL balances of a layout of its own.
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE GLLines")));
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE SAPBSET")));
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE GLBalances")));
    ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TABLE GLBalances (ParentDocumentID integer, Account text, Recon_Status text)")));
    ASSERT_TRUE(Exec(*m, QStringLiteral("INSERT INTO GLBalances VALUES (3, '400000', 'open')")));
  }
  auto m = Reopen(file);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_EQ(log.Count(QStringLiteral("Warehouse tables created that were missing: GLLines, SAPBSET")), 1);
  m->EngineWarehouseConnection().Open();
  EXPECT_EQ(ColumnNames(*m, QStringLiteral("GLLines")), Named("GLLines"));
  EXPECT_EQ(ColumnNames(*m, QStringLiteral("SAPBSET")), Named("SAPBSET"));
  EXPECT_EQ(ColumnNames(*m, QStringLiteral("GLBalances")),
            (QStringList{"ParentDocumentID", "Account", "Recon_Status"}));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT Account FROM GLBalances WHERE ParentDocumentID = 3")).toString(),
            QStringLiteral("400000"));

  // The next start finds nothing missing.
  auto again = Reopen(file);
  LogCapture quiet;
  again->CheckDatabaseConfiguration();
  EXPECT_EQ(quiet.CountStartingWith(QStringLiteral("Warehouse tables created")), 0);
}

TEST(EmbeddedSetUpTables, ATableThatCannotBeMadeStopsTheStartAndLeavesNoneOfTheOthers) {
  QString file;
  {
    auto m = NewWarehouseModule(&file);
    m->EngineWarehouseConnection().Open();
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE GLLines")));
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE SAPBSET")));
    // An index holds the name the tax items need.
    ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE INDEX SAPBSET ON Companies (Code)")));
  }
  auto m = Reopen(file);
  try {
    m->CheckDatabaseConfiguration();
    ADD_FAILURE() << "the start went on";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The warehouse table \"SAPBSET\" could not be created: ")))
        << e.Message().toStdString();
  }
  auto look = Reopen(file);
  look->EngineWarehouseConnection().Open();
  EXPECT_FALSE(TableExists(*look, QStringLiteral("GLLines")));
  EXPECT_FALSE(TableExists(*look, QStringLiteral("SAPBSET")));
}

}  // namespace
