#include "warehouse/reporting/intrastat_reconciliations.h"

#include "foundation/tests/fake_settings_warehouse.h"
#include "platform/exception.h"
#include "warehouse/reporting/tests/query_test_support.h"
#include "warehouse/schema/pooled_query.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

void ConfigureDatabaseType(TDatabaseType Type) {
  dovrin::test::WriteMachineInteger(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), QStringLiteral("Database type"), Type);
}

class IntrastatReconciliationsTest : public ::testing::Test {
 protected:
  void TearDown() override { ConfigureDatabaseType(dt_Access); }
  TVAT_Intrastat_DiffList vatOnly, intrastatOnly, both;
};

TEST_F(IntrastatReconciliationsTest, AnAccessInstallationAsksNothingEvenOnASqlServerConnection) {
  ResetWarehouseUnitState();
  ConfigureDatabaseType(dt_Access);
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TIntrastatReconciliations(module).GetIntrastatReconciliation(&vatOnly, &intrastatOnly, &both, 5, Day(2024, 1, 1),
                                                               Day(2024, 3, 31), 1, laBE, QStringLiteral("44"),
                                                               QStringLiteral("48"));
  EXPECT_TRUE(recorder.Statements.isEmpty());

  // Configured for SQL Server: the database's function is asked, its texts quoted.
  ConfigureDatabaseType(dt_SqlServer);
  TIntrastatReconciliations(module).GetIntrastatReconciliation(&vatOnly, &intrastatOnly, &both, 5, Day(2024, 1, 1),
                                                               Day(2024, 3, 31), 1, laBE, QStringLiteral("4'4"),
                                                               QStringLiteral("48"));
  ASSERT_EQ(1, recorder.Statements.size());
  EXPECT_TRUE(recorder.Statements[0].startsWith(QStringLiteral("SELECT * FROM dbo.IntrastatReconciliation (")));
  EXPECT_TRUE(recorder.Statements[0].endsWith(QStringLiteral(", 5, '4''4', '48', 1, 'BE')"))) << recorder.Statements[0].toStdString();
  // Without a list nothing is asked.
  TIntrastatReconciliations(module).GetIntrastatReconciliation(&vatOnly, nullptr, &both, 5, 0, 0, 1, laBE, {}, {});
  EXPECT_EQ(1, recorder.Statements.size());
  ResetWarehouseUnitState();
}

TEST_F(IntrastatReconciliationsTest, OtherDatabasesAreRefusedWithTheConfiguredTypesNumber) {
  query_test::Warehouse w;
  ConfigureDatabaseType(dt_Oracle);
  try {
    TIntrastatReconciliations(*w.m).GetIntrastatReconciliation(&vatOnly, &intrastatOnly, &both, 1, 0, 0, 1, laBE, {}, {});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(QStringLiteral("Reconciliation queries are not yet implemented for this database type (%1)")
                  .arg(static_cast<int>(dt_Oracle)),
              e.Message());
  }
  const struct {
    bool Extrastat;
    const char* Message;
  } cases[] = {{false, "GenerateSAPReconciliation not implemented for the current database type"},
               {true, "GenerateSAPExtrastatReconciliation not implemented for the current database type"}};
  for (const auto& c : cases) {
    TIntrastatReconciliations recon(*w.m);
    try {
      if (c.Extrastat)
        recon.GenerateSAPExtrastatReconciliation(0, 0, 1, {}, {}, 1, laBE, {});
      else
        recon.GenerateSAPIntrastatReconciliation(0, 0, 1, {}, {}, 1, laBE, {});
      FAIL() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(QString::fromLatin1(c.Message), e.Message());
    }
  }
}

TEST_F(IntrastatReconciliationsTest, SAPReconciliationsCallTheirProcedureAndEscapeThePage) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TIntrastatReconciliations recon(module);
  const QString page = recon.GenerateSAPExtrastatReconciliation(Day(2024, 4, 1), Day(2024, 6, 30), 7,
                                                                QStringLiteral("O'Box"), QStringLiteral("B2"), 5,
                                                                laBE, QStringLiteral("Smith & <Sons>"));
  recon.GenerateSAPIntrastatReconciliation(Day(2024, 4, 1), Day(2024, 6, 30), 7, QStringLiteral("B1"),
                                           QStringLiteral("B2"), 2, laBE, QStringLiteral("X"));
  ASSERT_EQ(2, recorder.Statements.size());
  EXPECT_EQ(QStringLiteral("EXEC [dbo].[SAPExtrastatReconciliation] @StartDate = N'2024/04/01', @EndDate = "
                           "N'2024/06/30', @FiscalYear = 2024, @UserID = 7, @BoxName1 = N'O''Box', @BoxName2 = N'B2', "
                           "@Direction = 5, @Country = N'") +
                CountryToCode(laBE) + u'\'',
            recorder.Statements[0]);
  EXPECT_TRUE(recorder.Statements[1].contains(QStringLiteral("[dbo].[SAPIntrastatReconciliation]")));
  EXPECT_TRUE(recorder.Statements[1].contains(QStringLiteral("@ReportingType = 2")));
  EXPECT_TRUE(page.contains(QStringLiteral("Smith &amp; &lt;Sons&gt;")));
  EXPECT_FALSE(page.contains(QStringLiteral("<Sons>")));
  EXPECT_TRUE(page.contains(QStringLiteral("2024-04-01"))) << page.toStdString();
  ResetWarehouseUnitState();
}

}  // namespace
