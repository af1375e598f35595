#include "warehouse/schema/sqlserver_reconciliation.h"

#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <utility>
#include <vector>

namespace {

// The companies of @UserID: its divisions and itself.
const char* const kCompanySet =
    "DECLARE @Users TABLE (UserID int PRIMARY KEY)\n"
    "INSERT INTO @Users (UserID) SELECT DISTINCT DivID FROM CompanyCombinations WITH (NOLOCK) WHERE CompID = @UserID AND "
    "DivID <> @UserID\n"
    "INSERT INTO @Users (UserID) VALUES (@UserID)\n";

QString Fill(QString text, const std::vector<std::pair<const char*, QString>>& values) {
  for (const auto& [key, value] : values) text.replace(QLatin1String(key), value);
  return text;
}

// The procedure of one kind of goods return. %R% is the return table, %L% its lines, %K% the
// lines' key column, %N% the name of the return in the work table's columns, %P% the parameter
// that chooses the returns, %F% the condition on the return row i, %SETUP% statements that
// prepare that condition, %VATDATE4% the dates of the VAT document in result set 4.
QString ReconciliationProcedure(const char* name, const char* returns, const char* lines, const char* key,
                                const char* kind, const char* parameter, const QString& setup, const char* filter,
                                const char* vatDates4) {
  const QString text = QStringLiteral(
      "CREATE PROCEDURE [dbo].[%NAME%] @StartDate datetime, @EndDate datetime, @FiscalYear int, @UserID int, "
      "@BoxName1 varchar(2), @BoxName2 varchar(2), %P%, @Country char(2)\n"
      "AS\n"
      "BEGIN\n"
      "SET NOCOUNT ON\n"
      "%USERS%"
      "%SETUP%"
      "DECLARE @FiscalYearStart datetime, @FiscalYearEnd datetime\n"
      "SET @FiscalYearStart = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '0101', 112)\n"
      "SET @FiscalYearEnd = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '1231', 112)\n"
      "-- VAT documents: the lines that produced a row of the boxes\n"
      "DECLARE @VATDocuments TABLE (InvoiceNumber nvarchar(255), InvoiceAmountExclVAT float, Currency nvarchar(3))\n"
      "INSERT INTO @VATDocuments (InvoiceNumber, InvoiceAmountExclVAT, Currency)\n"
      "SELECT ip.[Invoice Number], SUM(il.[Value Excl VAT]), ip.Currency\n"
      "FROM Documents d WITH (NOLOCK)\n"
      "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID\n"
      "INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID\n"
      "WHERE d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= "
      "@EndDate\n"
      "AND EXISTS (SELECT 1 FROM [VAT Returns] vr WITH (NOLOCK) WHERE vr.ProducedByInvoiceLineID = il.ID AND vr.[Box Name] "
      "IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country)\n"
      "GROUP BY ip.[Invoice Number], d.ID, ip.Currency\n"
      "-- %N% documents\n"
      "DECLARE @%N%Documents TABLE (%N%InvoiceNumber nvarchar(255), TotalExclVAT float, Currency nvarchar(3))\n"
      "INSERT INTO @%N%Documents (%N%InvoiceNumber, TotalExclVAT, Currency)\n"
      "SELECT ip.[Invoice Number], SUM(l.[Commercial Value]), ip.Currency\n"
      "FROM %R% i WITH (NOLOCK)\n"
      "INNER JOIN %L% l WITH (NOLOCK) ON l.%K% = i.ID\n"
      "INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID]\n"
      "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID\n"
      "WHERE %F% AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND "
      "d.[Transaction Date] <= @EndDate\n"
      "GROUP BY ip.[Invoice Number], ip.Currency\n"
      "-- 1: in the VAT return, not in %N%\n"
      "SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency FROM @VATDocuments v\n"
      "WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYear = @FiscalYear AND "
      "r.UserID IN (SELECT UserID FROM @Users) AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber "
      "COLLATE SQL_Latin1_General_CP1_CI_AS AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN (SELECT "
      "ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM %R% i WITH (NOLOCK) INNER JOIN Documents d WITH "
      "(NOLOCK) ON d.ID = i.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID "
      "WHERE %F% AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd))\n"
      "-- 2 and 3: in both; the %N% document in the period, then outside it but in the fiscal year\n"
      "%BOTH_VAT_SAME%"
      "%BOTH_VAT_OTHER%"
      "-- 4: in %N%, not in the VAT return\n"
      "SELECT s.%N%InvoiceNumber, s.TotalExclVAT, s.Currency FROM @%N%Documents s\n"
      "WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYearLogistical = @FiscalYear "
      "AND r.UserID IN (SELECT UserID FROM @Users) AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = "
      "s.%N%InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN "
      "(SELECT ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM [VAT Returns] vr WITH (NOLOCK) INNER JOIN "
      "Documents d WITH (NOLOCK) ON d.ID = vr.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON "
      "ip.[Document ID] = d.ID WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = "
      "@Country AND %VATDATE4%))\n"
      "-- 5 and 6: in both; the VAT document in the period, then outside it but in the fiscal year\n"
      "%BOTH_GOODS_SAME%"
      "%BOTH_GOODS_OTHER%"
      "END");

  const QString bothVat = QStringLiteral(
      "SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number] AS %N%InvoiceNumber, "
      "SUM(l.[Commercial Value]) AS TotalExclVAT, ip.Currency AS %N%Currency%MONTHYEAR%\n"
      "FROM @VATDocuments v\n"
      "INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = "
      "v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.UserID IN (SELECT UserID FROM @Users) AND r.FiscalYear = "
      "@FiscalYear\n"
      "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = "
      "r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS\n"
      "INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]\n"
      "INNER JOIN %R% i WITH (NOLOCK) ON i.[Document ID] = d.ID\n"
      "INNER JOIN %L% l WITH (NOLOCK) ON l.%K% = i.ID\n"
      "WHERE %F% AND d.[User ID] IN (SELECT UserID FROM @Users) AND %DATES%\n"
      "GROUP BY v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number], ip.Currency%MONTHYEARGROUP%\n");
  const QString bothGoods = QStringLiteral(
      "SELECT s.%N%InvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number] AS InvoiceNumber, SUM(il.[Value Excl VAT]) "
      "AS InvoiceAmountExclVAT, ip.Currency AS InvoiceCurrency%MONTHYEAR%\n"
      "FROM @%N%Documents s\n"
      "INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = "
      "s.%N%InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.FiscalYearLogistical = @FiscalYear AND r.UserID IN "
      "(SELECT UserID FROM @Users)\n"
      "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = "
      "r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS\n"
      "INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]\n"
      "INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID\n"
      "INNER JOIN [VAT Returns] vr WITH (NOLOCK) ON vr.ProducedByInvoiceLineID = il.ID AND vr.[Document ID] = d.ID\n"
      "WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[User ID] IN "
      "(SELECT UserID FROM @Users) AND %DATES%\n"
      "GROUP BY s.%N%InvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number], ip.Currency%MONTHYEARGROUP%\n");
  const QString inPeriod = QStringLiteral("d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate");
  const QString otherPeriod = QStringLiteral(
      "(d.[Transaction Date] < @StartDate OR d.[Transaction Date] > @EndDate) AND d.[Transaction Date] >= @FiscalYearStart "
      "AND d.[Transaction Date] <= @FiscalYearEnd");
  const QString monthYear =
      QStringLiteral(", MONTH(d.[Transaction Date]) AS TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear");
  const QString monthYearGroup = QStringLiteral(", MONTH(d.[Transaction Date]), YEAR(d.[Transaction Date])");
  const auto variant = [&](const QString& form, const QString& dates, bool withMonth) {
    return Fill(form, {{"%DATES%", dates},
                       {"%MONTHYEARGROUP%", withMonth ? monthYearGroup : QString()},
                       {"%MONTHYEAR%", withMonth ? monthYear : QString()}});
  };
  return Fill(text, {{"%BOTH_VAT_SAME%", variant(bothVat, inPeriod, false)},
                     {"%BOTH_VAT_OTHER%", variant(bothVat, otherPeriod, true)},
                     {"%BOTH_GOODS_SAME%", variant(bothGoods, inPeriod, false)},
                     {"%BOTH_GOODS_OTHER%", variant(bothGoods, otherPeriod, true)},
                     {"%NAME%", QLatin1String(name)},
                     {"%USERS%", QLatin1String(kCompanySet)},
                     {"%SETUP%", setup},
                     {"%VATDATE4%", QLatin1String(vatDates4)},
                     {"%P%", QLatin1String(parameter)},
                     {"%F%", QLatin1String(filter)},
                     {"%R%", QLatin1String(returns)},
                     {"%L%", QLatin1String(lines)},
                     {"%K%", QLatin1String(key)},
                     {"%N%", QLatin1String(kind)}});
}

void CreateRoutine(TADOQuery& Query, const QString& Text) {
  UpgradeExecute(Query, QStringLiteral("SET ANSI_NULLS ON"), true);
  UpgradeExecute(Query, QStringLiteral("SET QUOTED_IDENTIFIER ON"), true);
  UpgradeExecute(Query, Text, true);
}

}  // namespace

QString IntrastatReconciliationFunctionText() {
  return QStringLiteral(
      "CREATE FUNCTION dbo.IntrastatReconciliation (@StartDate datetime, @EndDate datetime, @UserID int, @BoxName1 "
      "varchar(15), @BoxName2 varchar(15), @ReportingType smallint, @Country char(2))\n"
      "RETURNS @DiffTable TABLE (VATReturnInvoiceNumber nvarchar(100), VATReturnAmountExclVAT float, "
      "IntrastatInvoiceNumber nvarchar(100), IntrastatStatisticalValue float)\n"
      "AS\n"
      "BEGIN\n") +
         QLatin1String(kCompanySet) +
         QStringLiteral(
             "SET @BoxName1 = REPLACE(ISNULL(@BoxName1, ''), ' ', '')\n"
             "SET @BoxName2 = REPLACE(ISNULL(@BoxName2, ''), ' ', '')\n"
             "IF (@BoxName1 = '') AND (@BoxName2 = '') RETURN\n"
             "IF @BoxName1 = '' SET @BoxName1 = @BoxName2\n"
             "IF @BoxName2 = '' SET @BoxName2 = @BoxName1\n"
             "DECLARE @VATSide TABLE (InvoiceNumber nvarchar(100), AmountExclVAT float)\n"
             "INSERT INTO @VATSide (InvoiceNumber, AmountExclVAT)\n"
             "SELECT ip.[Invoice Number], ip.[Total Value excl VAT]\n"
             "FROM [VAT Returns] vr WITH (NOLOCK)\n"
             "INNER JOIN Documents d WITH (NOLOCK) ON d.ID = vr.[Document ID]\n"
             "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID\n"
             "WHERE d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND "
             "d.[Transaction Date] <= @EndDate\n"
             "AND (vr.[Box Name] = @BoxName1 OR vr.[Box Name] = @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country\n"
             "DECLARE @IntrastatSide TABLE (InvoiceNumber nvarchar(100), StatisticalValue float)\n"
             "INSERT INTO @IntrastatSide (InvoiceNumber, StatisticalValue)\n"
             "SELECT ip.[Invoice Number], SUM(il.[Statistical Value])\n"
             "FROM Intrastat i WITH (NOLOCK)\n"
             "INNER JOIN [Intrastat Lines] il WITH (NOLOCK) ON il.[Intrastat ID] = i.ID\n"
             "INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID]\n"
             "INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID\n"
             "GROUP BY i.[Reporting Type], d.[Transaction Date], d.[User ID], ip.[Invoice Number], i.Country\n"
             "HAVING i.[Reporting Type] = @ReportingType AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= "
             "@EndDate AND d.[User ID] IN (SELECT UserID FROM @Users) AND i.Country = @Country\n"
             "INSERT INTO @DiffTable (VATReturnInvoiceNumber, VATReturnAmountExclVAT, IntrastatInvoiceNumber, "
             "IntrastatStatisticalValue)\n"
             "SELECT v.InvoiceNumber, v.AmountExclVAT, s.InvoiceNumber, s.StatisticalValue\n"
             "FROM @VATSide v FULL OUTER JOIN @IntrastatSide s ON s.InvoiceNumber = v.InvoiceNumber\n"
             "ORDER BY v.InvoiceNumber, s.InvoiceNumber\n"
             "RETURN\n"
             "END");
}

QString SAPIntrastatReconciliationProcedureText() {
  return ReconciliationProcedure("SAPIntrastatReconciliation", "Intrastat", "[Intrastat Lines]", "[Intrastat ID]",
                                 "Intrastat", "@ReportingType smallint", QString(),
                                 "i.[Reporting Type] = @ReportingType AND i.Country = @Country",
                                 "d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate");
}

QString SAPExtrastatReconciliationProcedureText() {
  return ReconciliationProcedure(
      "SAPExtrastatReconciliation", "Extrastat", "[Extrastat Lines]", "[Extrastat ID]", "Extrastat", "@Direction smallint",
      QStringLiteral("DECLARE @Directions TABLE (Direction int PRIMARY KEY)\n"
                     "IF @Direction = 1 INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 5 UNION ALL SELECT 7\n"
                     "ELSE IF @Direction = 2 INSERT INTO @Directions (Direction) SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 6\n"
                     "ELSE INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                     "SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7\n"),
      "i.Direction IN (SELECT Direction FROM @Directions) AND i.[Extrastat Country] = @Country",
      "d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd");
}

void CreateReconciliationVAT_Intrastat(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Module.GenericEngineWarehouseUpdate(), IntrastatReconciliationFunctionText());
}

void CreateSAPIntrastatReconciliation(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Query, SAPIntrastatReconciliationProcedureText());
}

void CreateSAPExtrastatReconciliation(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Query, SAPExtrastatReconciliationProcedureText());
}
