// The SQL Server reconciliation routines as text: what their readers rely on (names, parameters
// in order, result columns, six result sets in order), the company set, the choice of returns,
// and the statements by which the steps create them.

#include "warehouse/schema/sqlserver_reconciliation.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

int Count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }

// The SELECTs that return rows to the caller: those at the start of a line that do not feed an INSERT.
QStringList ResultSets(const QString& text) {
  QStringList sets;
  const QStringList lines = text.split(u'\n');
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].startsWith(QLatin1String("SELECT ")) && (i == 0 || !lines[i - 1].startsWith(QLatin1String("INSERT INTO"))))
      sets << lines[i];
  return sets;
}

TEST(ReconciliationRoutines, FunctionSignatureAndBoxNames) {
  const QString f = IntrastatReconciliationFunctionText();
  EXPECT_TRUE(f.startsWith(QLatin1String(
      "CREATE FUNCTION dbo.IntrastatReconciliation (@StartDate datetime, @EndDate datetime, @UserID int, @BoxName1 "
      "varchar(15), @BoxName2 varchar(15), @ReportingType smallint, @Country char(2))")));
  EXPECT_TRUE(f.contains(QLatin1String("RETURNS @DiffTable TABLE (VATReturnInvoiceNumber nvarchar(100), "
                                       "VATReturnAmountExclVAT float, IntrastatInvoiceNumber nvarchar(100), "
                                       "IntrastatStatisticalValue float)")));
  // Blank box names give nothing; one given name stands for both.
  const int blanks = static_cast<int>(f.indexOf(QLatin1String("IF (@BoxName1 = '') AND (@BoxName2 = '') RETURN")));
  const int one = static_cast<int>(f.indexOf(QLatin1String("IF @BoxName1 = '' SET @BoxName1 = @BoxName2")));
  EXPECT_GT(blanks, f.indexOf(QLatin1String("REPLACE(ISNULL(@BoxName2, ''), ' ', '')")));
  EXPECT_GT(one, blanks);
  EXPECT_TRUE(f.contains(QLatin1String("FULL OUTER JOIN @IntrastatSide s ON s.InvoiceNumber = v.InvoiceNumber")));
  EXPECT_TRUE(f.contains(QLatin1String("SELECT DISTINCT DivID FROM CompanyCombinations WITH (NOLOCK) WHERE CompID = @UserID")));
  EXPECT_TRUE(f.trimmed().endsWith(QLatin1String("END")));
}

TEST(ReconciliationRoutines, ProceduresReturnSixResultSetsInOrder) {
  struct Case {
    QString text;
    const char* head;
    const char* kind;
  } cases[] = {
      {SAPIntrastatReconciliationProcedureText(),
       "CREATE PROCEDURE [dbo].[SAPIntrastatReconciliation] @StartDate datetime, @EndDate datetime, @FiscalYear int, "
       "@UserID int, @BoxName1 varchar(2), @BoxName2 varchar(2), @ReportingType smallint, @Country char(2)",
       "Intrastat"},
      {SAPExtrastatReconciliationProcedureText(),
       "CREATE PROCEDURE [dbo].[SAPExtrastatReconciliation] @StartDate datetime, @EndDate datetime, @FiscalYear int, "
       "@UserID int, @BoxName1 varchar(2), @BoxName2 varchar(2), @Direction smallint, @Country char(2)",
       "Extrastat"},
  };
  for (const auto& c : cases) {
    const QString kind = QLatin1String(c.kind);
    EXPECT_TRUE(c.text.startsWith(QLatin1String(c.head))) << c.kind;
    EXPECT_TRUE(c.text.contains(QLatin1String("SET NOCOUNT ON"))) << c.kind;
    EXPECT_FALSE(c.text.contains(QRegularExpression(QStringLiteral("%[A-Z_0-9]+%")))) << c.kind << ": a placeholder is left";
    const QStringList sets = ResultSets(c.text);
    ASSERT_EQ(sets.size(), 6) << c.kind;
    EXPECT_TRUE(sets[0].startsWith(QLatin1String("SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency FROM")));
    EXPECT_TRUE(sets[1].startsWith(QLatin1String("SELECT v.InvoiceNumber")));
    EXPECT_FALSE(sets[1].contains(QLatin1String("TransactionMonth")));
    EXPECT_TRUE(sets[2].contains(QLatin1String("TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear")));
    EXPECT_TRUE(sets[3].startsWith(QStringLiteral("SELECT s.%1InvoiceNumber, s.TotalExclVAT, s.Currency FROM").arg(kind)));
    EXPECT_TRUE(sets[4].startsWith(QStringLiteral("SELECT s.%1InvoiceNumber").arg(kind)));
    EXPECT_TRUE(sets[5].contains(QLatin1String("TransactionMonth")));
    // Invoice numbers meet under one collation wherever two tables are compared.
    EXPECT_GE(Count(c.text, QStringLiteral("COLLATE SQL_Latin1_General_CP1_CI_AS")), 16) << c.kind;
    EXPECT_TRUE(c.text.trimmed().endsWith(QLatin1String("END")));
  }
  const QString extra = SAPExtrastatReconciliationProcedureText();
  EXPECT_TRUE(extra.contains(QLatin1String("IF @Direction = 1 INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 5 "
                                           "UNION ALL SELECT 7")));
  EXPECT_TRUE(extra.contains(QLatin1String("ELSE IF @Direction = 2 INSERT INTO @Directions (Direction) SELECT 2 UNION ALL "
                                           "SELECT 3 UNION ALL SELECT 6")));
  EXPECT_TRUE(extra.contains(QLatin1String("ELSE INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 2 UNION ALL "
                                           "SELECT 3 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7")));
  EXPECT_TRUE(extra.contains(QLatin1String("i.[Extrastat Country] = @Country")));
  // Result set 4: the VAT document of the Extrastat procedure lies in the fiscal year, that of
  // the Intrastat procedure in the period.
  const auto fourth = [](const QString& text) { return ResultSets(text)[3]; };
  const QString intra = SAPIntrastatReconciliationProcedureText();
  const QString intraFourth = intra.mid(intra.indexOf(fourth(intra)));
  const QString extraFourth = extra.mid(extra.indexOf(fourth(extra)));
  EXPECT_TRUE(intraFourth.section(u'\n', 1, 1).contains(QLatin1String("@Country AND d.[Transaction Date] >= @StartDate")));
  EXPECT_TRUE(extraFourth.section(u'\n', 1, 1).contains(QLatin1String("@Country AND d.[Transaction Date] >= @FiscalYearStart")));
}

QStringList Recorded(int version, TDatabaseType dt) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TUpgradeStatementRecorder recorder;
  const TUpgradeStepFunction* step = WrittenUpgradeSteps().Find(version, dt);
  if (step) {
    TUpgradeStepContext context{module, *module.FindAvailableGenericQuery(), dt};
    (*step)(context);
  }
  return recorder.Statements;
}

TEST(ReconciliationRoutines, StepsDropTheProceduresBeforeCreatingThem) {
  const QStringList s330 = Recorded(330, dt_SqlServer);
  ASSERT_EQ(s330.size(), 4);
  EXPECT_EQ(s330[0], QStringLiteral("IF (OBJECT_ID('SAPIntrastatReconciliation') IS NOT NULL)  DROP PROCEDURE "
                                    "SAPIntrastatReconciliation "));
  EXPECT_EQ(s330[1], QStringLiteral("SET ANSI_NULLS ON"));
  EXPECT_EQ(s330[2], QStringLiteral("SET QUOTED_IDENTIFIER ON"));
  EXPECT_EQ(s330[3], SAPIntrastatReconciliationProcedureText());
  const QStringList s331 = Recorded(331, dt_SqlServer);
  ASSERT_EQ(s331.size(), 4);
  EXPECT_EQ(s331[3], SAPExtrastatReconciliationProcedureText());
  EXPECT_TRUE(Recorded(330, dt_Oracle).isEmpty());
  EXPECT_TRUE(Recorded(331, dt_Access).isEmpty());
}

}  // namespace
