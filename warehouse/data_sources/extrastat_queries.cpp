/*
 * Builds the SQL for Extrastat lines, runs it and turns each row into a line record that the
 * caller's list then owns. For a period, GetExtrastat has GetExtrastatSQL write the statement and
 * reads the result back by the same field names that the statement gave its columns, so the two
 * must agree on the names and on which fields are selected. The read for one document stands
 * apart: it has a fixed statement and its own table from columns to fields. The data module is the
 * only state the methods share.
 */
#include "warehouse/data_sources/extrastat_queries.h"

#include "intrastat/returns/extrastat_line_record.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/data_sources/stat_line_statements.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// Gives the flow's direction codes as text for an IN list; the combined flow is the union of the
// other two. An unknown type throws while the statement is being built, before anything is sent to
// the database.
QString Directions(TExtrastatReportType Type) {
  switch (Type) {
    case et_Sales:
      return QStringLiteral("1, 5, 7");
    case et_Purchase:
      return QStringLiteral("2, 3, 6");
    case et_SalesPurchase:
      return QStringLiteral("1, 2, 3, 5, 6, 7");
  }
  throw Exception(QStringLiteral("Extrastattype not supported"));
}

// The name goes into the SQL as a column alias without brackets, so it has to be a plain
// identifier without spaces.
QString FieldName(int Field) { return TExtrastatLineRecord::GetExtrastatFieldName(Field); }

}  // namespace

QString TExtrastatQueries::GetExtrastatSQL(int UserID, TCountry Country, bool ShowInvoiceNumbers,
                                           TExtrastatReportType ExtrastatReportType, TDateTime StartDate,
                                           TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString directions = Directions(ExtrastatReportType);
  auto sql = [&](int Field) { return TExtrastatLineRecord::ExtrastatFieldToSQL(Field, directions); };

  QString S = QStringLiteral("SELECT ");
  // Selects the fields numbered below efsInvoices, so any field the plain statement should return
  // must come before it in the enumeration. Each entry ends in a comma and a space, which
  // WithoutLast then cuts off.
  for (int f = 0; f < efsInvoices; ++f) S += sql(f) + QStringLiteral(" AS ") + FieldName(f) + QStringLiteral(", ");
  S = WithoutLast(S, 2);
  // With inner joins throughout, a document gives rows only if it has invoice properties, an
  // Extrastat header with lines, and a known company.
  const QString F = QStringLiteral(
      "FROM   Documents     INNER JOIN     [Invoice Properties]     ON     Documents.ID = [Invoice "
      "Properties].[Document ID]       INNER JOIN       Extrastat       ON       Documents.ID = Extrastat.[Document "
      "ID]         INNER JOIN         [Extrastat Lines]         ON         Extrastat.ID = [Extrastat "
      "Lines].[Extrastat ID]           INNER JOIN           [Companies]           ON           Documents.[User ID] = "
      "[Companies].ID");
  // The condition on country follows the shared part directly, so StatLineCompanyPeriodWhere has
  // to open the WHERE clause and end ready for a further condition.
  const QString W =
      StatLineCompanyPeriodWhere(TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), StartDate, EndDate, db) +
      QStringLiteral("  ( ") + QStringLiteral("    Extrastat.[Extrastat Country] = ") +
      TQueryField::FormatQueryStringValue(CountryToCode(Country), db) + QStringLiteral("  ) ") +
      QStringLiteral("  AND ") + QStringLiteral("  ( ") + QStringLiteral("    Extrastat.Direction IN (") + directions +
      QStringLiteral(") ") + QStringLiteral("  )");
  QString G = QStringLiteral("GROUP BY ");
  QString match;
  for (int f = 0; f < kExtrastatFieldCount; ++f) {
    // Grouped fields also form the match between the two temporary tables. ISNULL is needed
    // because NULL = NULL is not true in SQL: without it, a line with an empty unit would find
    // none of its invoices.
    if (!TExtrastatLineRecord::IsGroupByField(static_cast<TExtrastatField>(f))) continue;
    G += sql(f) + QStringLiteral(", ");
    match += QStringLiteral("ISNULL(A.") + FieldName(f) + QStringLiteral(", '') = ISNULL(B.") + FieldName(f) +
             QStringLiteral(", '') AND ");
  }
  G = WithoutLast(G, 2);
  if (!ShowInvoiceNumbers) return S + u' ' + F + u' ' + W + u' ' + G + u';';

  const QString invoices = FieldName(efsInvoices);
  // The first table gets one row per line, the second one row per line and invoice. The last
  // SELECT strings the invoices together, and STUFF removes the leading separator: ", A1, A2"
  // becomes "A1, A2". Cutting four characters from the match drops its final "AND ".
  return S + QStringLiteral(" INTO #ExtrastatLines ") + F + u' ' + W + u' ' + G + QStringLiteral("; ") + S +
         QStringLiteral(" , ") + sql(efsInvoices) + QStringLiteral(" AS ") + invoices +
         QStringLiteral(" INTO #ExtrastatLinesInvoice ") + F + u' ' + W + u' ' + G + QStringLiteral(" , ") +
         sql(efsInvoices) + QStringLiteral("; ") + QStringLiteral("SELECT  *, STUFF((") +
         QStringLiteral("SELECT ', ' + CAST(") + invoices + QStringLiteral(" AS VARCHAR(MAX))") +
         QStringLiteral(" FROM #ExtrastatLinesInvoice B WHERE ") + WithoutLast(match, 4) +
         QStringLiteral(" FOR XML PATH('')") + QStringLiteral("), 1, 2, '') AS ") + invoices +
         QStringLiteral(" FROM  #ExtrastatLines A; DROP TABLE  #ExtrastatLines; DROP TABLE  #ExtrastatLinesInvoice;");
}

void TExtrastatQueries::GetExtrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                     TExtrastatReportType ExtrastatReportType, TExtrastatLineList& ExtrastatLines,
                                     bool ShowInvoiceNumbers, ICalculationProgress* Progress) {
  if (Progress) Progress->SetBarPosition(0);
  const QString statement =
      GetExtrastatSQL(UserID, Country, ShowInvoiceNumbers, ExtrastatReportType, StartDate, EndDate);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.OpenAsWritten(statement);
  if (Progress) Progress->SetBarMaximum(q.RecordCount());
  // Without invoice numbers the statement has no such column, so the loop must stop before
  // efsInvoices.
  const int fields = ShowInvoiceNumbers ? kExtrastatFieldCount : efsInvoices;
  for (q.First(); !q.Eof(); q.Next()) {
    if (Progress) Progress->SetBarPosition(q.RecNo());
    auto line = std::make_unique<TExtrastatLineRecord>();
    for (int f = 0; f < fields; ++f) {
      line->SetField(static_cast<TExtrastatField>(f),
                     StatFieldValue(q.FieldByName(FieldName(f)), TExtrastatLineRecord::GetExtrastatFieldType(f)));
    }
    ExtrastatLines.push_back(std::move(line));
  }
}

// A document without Extrastat data leaves the list empty, since the old content is dropped first.
void TExtrastatQueries::GetExtrastatForDocument(int DocID, TExtrastatLineList& ExtrastatLines) {
  ExtrastatLines.clear();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Extrastat Lines].*, Extrastat.*, [Invoice Properties].Currency, [Invoice "
                     "Properties].[Extra Currency] FROM (Extrastat INNER JOIN [Extrastat Lines] ON Extrastat.ID = "
                     "[Extrastat Lines].[Extrastat ID]) INNER JOIN [Invoice Properties] ON Extrastat.[Document ID] = "
                     "[Invoice Properties].[Document ID] WHERE (((Extrastat.[Document ID])=") +
      QString::number(DocID) + QStringLiteral(")) ORDER BY Extrastat.[Extrastat Country] "));
  // Ties each record field to its database column; Number decides between reading a float and
  // reading text. Fields not named here are left as a new record has them.
  static const struct {
    TExtrastatField Field;
    const char* Column;
    bool Number;
  } kColumns[] = {
      {efsReportingCountry, "Extrastat Country", false},
      {efsCommodityCode, "Extrastat Code", false},
      {efsShipFrom, "LineCountryDispatch", false},
      {efsShipTo, "LineCountryArrival", false},
      {efdSumOfQuantity1, "Quantity1", true},
      {efsUnit1, "Unit1", false},
      {efdSumOfQuantity2, "Quantity2", true},
      {efsUnit2, "Unit2", false},
      {efdSumOfCommercialValue, "Commercial Value", true},
      {efdSumOfCommercialValue2, "Commercial Value 2", true},
      {efsInvoiceCurrency, "Currency", false},
  };
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TExtrastatLineRecord>();
    for (const auto& c : kColumns) {
      const TADOField column = q.FieldByName(QLatin1String(c.Column));
      line->SetField(c.Field, c.Number ? QVariant(column.AsFloat()) : QVariant(column.AsString()));
    }
    ExtrastatLines.push_back(std::move(line));
  }
}
