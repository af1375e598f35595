// Single versions on the road from -1 to 435 on SQLite: the road through version 26, the grants
// of version 423 that follow a setting, and a step that fails and stays at its version.

#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "platform/exception.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

using warehouse_test::Exec;
using warehouse_test::LogCapture;
using warehouse_test::Scalar;

// A warehouse of base tables with its own copy of the program's steps, which a test changes.
struct Road {
  Road() : steps(WrittenUpgradeSteps()) {
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("road")) + QStringLiteral("/EngineWarehouse.mdb");
    module = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
    module->SetUpgradeSteps(&steps);
    module->EngineWarehouseConnection().Open();
    Exec(*module, QStringLiteral("PRAGMA synchronous=OFF"));
    module->CreateNewWarehouse();
  }
  // Runs Extra after the program's step of that version.
  void After(int version, std::function<void(TUpgradeStepContext&)> Extra) {
    const TUpgradeStepFunction* own = WrittenUpgradeSteps().Find(version, dt_Access);
    TUpgradeStepFunction step = own ? *own : TUpgradeStepFunction();
    steps.Add(version, dt_Access, [step, Extra](TUpgradeStepContext& c) {
      if (step) step(c);
      Extra(c);
    });
  }
  QStringList Grants(const QString& function) {
    QStringList roles;
    QSqlQuery q(module->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT RoleID FROM UserRoleFunctions WHERE FunctionName = '%1' ORDER BY RoleID").arg(function)));
    while (q.next()) roles << q.value(0).toString();
    return roles;
  }
  TUpgradeStepTable steps;
  std::unique_ptr<TEngineWarehouseDataModule> module;
};

// A warehouse found at version 26 runs that step; version 392 then finds the column there.
TEST(UpgradeVersions, TheRoadThroughVersion26AddsTheLedgerColumnEarly) {
  Road road;
  road.After(25, [](TUpgradeStepContext&) { StartDatabaseVersion = 25; });  // the pass of 25 ends at 26 here
  LogCapture log;
  road.module->CheckDatabaseConfiguration();
  EXPECT_EQ(road.module->GetDatabaseVersion(), 435);
  EXPECT_EQ(log.Count(QStringLiteral("DB Version 26")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("SQL WARNING: Database column InvoiceNumberForAutoDocument already exists in table Ledgers")),
            1);
  QStringList columns;
  QSqlQuery q(road.module->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('Ledgers')")));
  while (q.next()) columns << q.value(0).toString();
  EXPECT_LT(columns.indexOf(QStringLiteral("InvoiceNumberForAutoDocument")), columns.indexOf(QStringLiteral("VATCodeExtraDescription")));
}

TEST(UpgradeVersions, UpdateRightsFollowTheMinimumUserLevel) {
  struct Case {
    const char* level;
    QStringList roles;
  } cases[] = {{"3", {"0", "1", "2"}}, {"1", {"0"}}, {nullptr, {"0"}}};
  for (const auto& c : cases) {
    Road road;
    if (c.level)
      road.After(422, [level = QString::fromLatin1(c.level)](TUpgradeStepContext& ctx) {
        ASSERT_TRUE(Exec(ctx.Module, QStringLiteral("INSERT INTO ReportingSettings (ReportingSettingsName, ReportingSettingsValue) "
                                                    "VALUES ('Minimumuserlevelforupdates', '%1')")
                                         .arg(level)));
      });
    road.module->CheckDatabaseConfiguration();
    EXPECT_EQ(road.Grants(QStringLiteral("UserCanCheckForUpdates")), c.roles) << (c.level ? c.level : "no setting");
  }
}

// A level that is no number fails version 423: it is rolled back and the warehouse stays there.
TEST(UpgradeVersions, AFailingStepStaysAtItsVersion) {
  Road road;
  road.After(422, [](TUpgradeStepContext& ctx) {
    ASSERT_TRUE(Exec(ctx.Module, QStringLiteral("INSERT INTO ReportingSettings (ReportingSettingsName, ReportingSettingsValue) "
                                                "VALUES ('Minimumuserlevelforupdates', 'high')")));
  });
  LogCapture log;
  EXPECT_THROW(road.module->CheckDatabaseConfiguration(), Exception);
  road.module->EngineWarehouseConnection().Open();
  EXPECT_EQ(road.module->GetDatabaseVersion(), 423);
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("RollBack transaction 423 with message: ")), 1);
  EXPECT_TRUE(road.Grants(QStringLiteral("UserCanCheckForUpdates")).isEmpty());
}

// The ledger check writes nothing and reports each position where the ledger row without an
// invoice line and the invoice line belong to different documents.
TEST(UpgradeVersions, LedgerCheckReportsMismatchedPositions) {
  Road road;
  road.module->CheckDatabaseConfiguration();
  road.module->EngineWarehouseConnection().Open();
  for (const char* sql : {"INSERT INTO Ledgers (\"Document ID\") VALUES (1), (2), (4)",
                          "INSERT INTO \"Invoice Properties\" (ID, \"Document ID\") VALUES (10, 1), (11, 3), (12, 4)",
                          "INSERT INTO \"Invoice Lines\" (\"Invoice properties ID\", Description, \"Value Excl VAT\", "
                          "\"Value Taxable Basis\", \"Value VAT\", \"Value Deductible VAT\", \"Value Non Deductible VAT\", "
                          "\"Applied VAT Rate\") VALUES (10, 'a', 1, 1, 0, 0, 0, 0), (11, 'b', 1, 1, 0, 0, 0, 0), "
                          "(12, 'c', 1, 1, 0, 0, 0, 0)"})
    ASSERT_TRUE(Exec(*road.module, QString::fromUtf8(sql))) << sql;
  dovrin::test::ScriptedUserInterface ui;
  upgrade_named::CorrectMissingFieldInLedgerTabel(*road.module);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("nok"));
  EXPECT_EQ(Scalar(*road.module, QStringLiteral("SELECT COUNT(*) FROM Ledgers")).toInt(), 3);
}

}  // namespace
