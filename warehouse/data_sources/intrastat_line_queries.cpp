/*
 * Reads Intrastat lines for a period, for one document, as totals or as invoice details, and turns
 * negative lines positive. For the period return, GetIntrastatNewSQL writes the statement, and
 * GetIntrastat_New reads its columns back by the same field names and adjusts them per country and
 * report type. With invoice numbers on, each line carries pairs of invoice number and document ID.
 * GetIntrastatLineDetails and ConvertRedIntrastatLines start from text of such pairs:
 * PairConditions turns it into SQL conditions and Parts splits long lists. The other reads rely on
 * the static helpers of TIntrastatQueries.
 */
#include "warehouse/data_sources/intrastat_line_queries.h"

#include "foundation/currency.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"
#include "intrastat/lines/intrastat_line.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/data_sources/intrastat_queries.h"
#include "warehouse/data_sources/query_columns.h"
#include "warehouse/data_sources/stat_line_statements.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <set>

namespace {

// Gives an empty string while no settings exist, so a test against "1" then counts as switched
// off.
QString Setting(TReportingSetting Setting) {
  return GlobalReportingSettings() ? GlobalReportingSettings()->GetReportingSetting(Setting) : QString();
}

QString FieldName(int Field) { return TIntrastatLineRecord_New::GetIntrastatFieldName(Field); }

using query_columns::CountryOf;
using query_columns::Integer;
using query_columns::Number;
using query_columns::Text;

// The detail rows of invoice lines with their invoice and Intrastat header.
const QString kLineDetailsFrom = QStringLiteral(
    "FROM [Intrastat Lines] INNER JOIN Intrastat ON [Intrastat Lines].[Intrastat ID] = Intrastat.ID INNER JOIN "
    "[Invoice Properties] ON Intrastat.[Document ID] = [Invoice Properties].[Document ID]");

}  // namespace

// Writes one statement, or a batch with temporary tables when invoice numbers are wanted. The
// field lists depend on report type and country, so the set of result columns varies from call to
// call.
QString TIntrastatLineQueries::GetIntrastatNewSQL(int UserID, TCountry Country, bool ShowInvoiceNumbers,
                                                  TIntrastatReportType IntrastatReportType, TDateTime StartDate,
                                                  TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const bool balanced = Setting(rsBalanceCorrections) == QLatin1String("1");
  QString transactions;
  QString reportingTypes;
  // Sales and purchases differ only in the reporting type, 1 or 2, while corrections take both.
  // Balancing changes the transaction list on both sides: sales and purchases use list 2 instead
  // of 0, and the correction return gives up its own list 1, so a correction is not reported
  // twice.
  switch (IntrastatReportType) {
    case it_Sales:
    case it_Purchase:
      transactions = TIntrastatLineRecord_New::GetTransactionsAsSQLString(balanced ? 2 : 0);
      reportingTypes = IntrastatReportType == it_Sales ? QStringLiteral("1") : QStringLiteral("2");
      break;
    case it_Correction:
      // Corrections balanced into sales and purchases leave the correction return empty.
      transactions = balanced ? QStringLiteral("-1") : TIntrastatLineRecord_New::GetTransactionsAsSQLString(1);
      reportingTypes = QStringLiteral("1, 2");
      break;
    default:
      throw Exception(QStringLiteral("Intrastattype not supported"));
  }
  const QString dispatch = QStringLiteral("1");
  auto sql = [&](int Field) { return TIntrastatLineRecord_New::IntrastatFieldToSQL(Field, dispatch); };
  auto field = [](int f) { return static_cast<TIntrastatField>(f); };

  QString S = QStringLiteral("SELECT ");
  // Both currencies are grouped whether or not they are selected, so amounts in different
  // currencies are not summed into one row.
  QString G = QStringLiteral("GROUP BY [Invoice Properties].[Extra Currency], [Invoice Properties].[Currency], ");
  QString O = QStringLiteral("ORDER BY ");
  QString match;
  // One pass fills all the clauses. GROUP BY repeats the field's expression, while ORDER BY and
  // the match use its alias, so a field that is grouped or ordered must also be selected. ISNULL
  // lets two empty values match, which a plain comparison of NULLs would not.
  for (int f = 0; f < kIntrastatFieldCount; ++f) {
    if (TIntrastatLineRecord_New::IsSelectField(field(f), IntrastatReportType, Country))
      S += sql(f) + QStringLiteral(" AS [") + FieldName(f) + QStringLiteral("], ");
    if (TIntrastatLineRecord_New::IsGroupByField(field(f), IntrastatReportType, Country)) {
      G += sql(f) + QStringLiteral(", ");
      match += QStringLiteral("ISNULL(A.[") + FieldName(f) + QStringLiteral("], '') = ISNULL(B.[") + FieldName(f) +
               QStringLiteral("], '') AND ");
    }
    if (TIntrastatLineRecord_New::IsOrderByField(field(f), IntrastatReportType, Country))
      O += u'[' + FieldName(f) + QStringLiteral("], ");
  }
  S = WithoutLast(S, 2);
  G = WithoutLast(G, 2);
  // Drops the last comma and space. This counts on at least one ordered field; with none, the cut
  // would fall into the keyword itself and leave "ORDER B".
  O = WithoutLast(O, 2);
  const QString F = QStringLiteral(
      "FROM   Documents     INNER JOIN     [Invoice Properties]     ON     Documents.ID = [Invoice "
      "Properties].[Document ID]       INNER JOIN       Intrastat       ON       Documents.ID = Intrastat.[Document "
      "ID]         INNER JOIN         [Intrastat Lines]         ON         Intrastat.ID = [Intrastat "
      "Lines].[Intrastat ID]           INNER JOIN           [Companies]           ON           Documents.[User ID] = "
      "[Companies].ID");
  // The company and period part comes first and must end ready for another condition, because the
  // country test is attached to it directly.
  const QString W =
      StatLineCompanyPeriodWhere(TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), StartDate, EndDate, db) +
      QStringLiteral("  ( ") + QStringLiteral("    Intrastat.Country = ") +
      TQueryField::FormatQueryStringValue(CountryToCode(Country), db) + QStringLiteral("  ) ") +
      QStringLiteral("  AND ") + QStringLiteral("  ( ") + QStringLiteral("    Intrastat.[Reporting Type] IN (") +
      reportingTypes + QStringLiteral(") ") + QStringLiteral("  )") + QStringLiteral("  AND ") +
      QStringLiteral("  ( ") + QStringLiteral("    Intrastat.[Transaction Type] IN (") + transactions +
      QStringLiteral(") ") + QStringLiteral("  )");
  if (!ShowInvoiceNumbers) return S + u' ' + F + u' ' + W + u' ' + G + u' ' + O + u';';

  const QString invoices = FieldName(ifsInvoices);
  // The first table holds the lines, the second the same lines split by invoice and document, so
  // equal invoice numbers of two documents stay apart. The last SELECT joins them into quoted
  // pairs: invoice A1 of document 7 and A2 of document 9 give "A1=7", "A2=9" once STUFF has
  // removed the leading comma and space.
  return S + QStringLiteral(" INTO #IntrastatLines ") + F + u' ' + W + u' ' + G + u' ' + O + QStringLiteral("; ") + S +
         QStringLiteral(" , ") + sql(ifsInvoices) + QStringLiteral(" AS [") + invoices +
         QStringLiteral("] , Documents.ID INTO #IntrastatLinesInvoice ") + F + u' ' + W + u' ' + G +
         QStringLiteral(" , ") + sql(ifsInvoices) + QStringLiteral(" , Documents.ID; ") +
         QStringLiteral("SELECT  *, STUFF((SELECT ', \"' + CAST(B.[") + invoices +
         QStringLiteral(
             "] AS VARCHAR(MAX)) + '=' + CAST(B.ID AS VARCHAR(MAX)) + '\"' FROM #IntrastatLinesInvoice B "
             "WHERE ") +
         WithoutLast(match, 4) + QStringLiteral(" FOR XML PATH('')), 1, 2, '') AS ") + invoices +
         QStringLiteral(" FROM  #IntrastatLines A; DROP TABLE  #IntrastatLines; DROP TABLE  #IntrastatLinesInvoice;");
}

// Appends to the list without clearing it. The values come from the row, but some fields are
// overruled by country and report type before their column is looked at, and missing statistical
// values are filled in at the end.
void TIntrastatLineQueries::GetIntrastat_New(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                             TIntrastatReportType IntrastatReportType,
                                             TIntrastatLineList& IntrastatLines, bool ShowInvoiceNumbers,
                                             ICalculationProgress* Progress) {
  if (Progress) Progress->SetBarPosition(0);
  const QString statement =
      GetIntrastatNewSQL(UserID, Country, ShowInvoiceNumbers, IntrastatReportType, StartDate, EndDate);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.OpenAsWritten(statement);
  if (Progress) Progress->SetBarMaximum(q.RecordCount());
  // Only for these two countries are the VAT number fields read from the database. For the others
  // the partner number becomes "N/A", as does the supplier's number except on sales and the
  // customer's except on purchases; a correction therefore loses all three.
  const bool partnerNumbers = Country == laIT || Country == laFR;
  const QString notApplicable = QStringLiteral("N/A");
  for (q.First(); !q.Eof(); q.Next()) {
    if (Progress) Progress->SetBarPosition(q.RecNo());
    auto line = std::make_unique<TIntrastatLineRecord_New>();
    line->SetPeriod(StartDate);
    for (int f = 0; f < kIntrastatFieldCount; ++f) {
      const auto field = static_cast<TIntrastatField>(f);
      // Polish sales lines get an empty country of origin, whatever the row holds.
      if (field == ifcCountryOrigin && Country == laPL && IntrastatReportType == it_Sales) {
        line->SetField(field, QString());
      } else if (!partnerNumbers &&
                 (field == ifsPartnerVATNumber || (field == ifsVATNumberSupplier && IntrastatReportType != it_Sales) ||
                  (field == ifsVATNumberCustomer && IntrastatReportType != it_Purchase))) {
        line->SetField(field, notApplicable);
      } else if (field == ifsInvoices) {
        // Without invoice numbers the field is left alone, since the statement then has no invoice
        // column and FieldByName would be asked for a name that is not there.
        if (!ShowInvoiceNumbers) continue;
        // The pairs have to be stored first: the plain invoice list set on the next line is
        // derived from them.
        line->SetListOfInvoiceNrDocIDPairs(q.FieldByName(FieldName(f)).AsString());
        line->SetField(field, line->GetListOfInvoicesFromInvoiceNrDocIDPairs());
      } else {
        // A field the report type does not select has no column and stays empty.
        const TADOField column = q.FindField(FieldName(f));
        if (column.IsValid())
          line->SetField(field, StatFieldValue(column, TIntrastatLineRecord_New::GetIntrastatFieldType(f)));
      }
    }
    // Runs after all fields are read, as it compares two of them. A statistical value of 0 takes
    // over the commercial value, so 0 beside 250 becomes 250. A value that was not selected also
    // reads as 0 and is filled the same way. The second pair of amounts is treated on its own.
    if (line->GetField(ifdSumOfStatisticalValue).toDouble() == 0)
      line->SetField(ifdSumOfStatisticalValue, line->GetField(ifdSumOfCommercialValue));
    if (line->GetField(ifdSumOfStatisticalValue2).toDouble() == 0)
      line->SetField(ifdSumOfStatisticalValue2, line->GetField(ifdSumOfCommercialValue2));
    IntrastatLines.push_back(std::move(line));
  }
}

// Replaces the list with one row per stored line of the document, ordered by country.
void TIntrastatLineQueries::GetIntrastatForDocument(int DocID, TIntrastatQueryRowList& IntrastatLines) {
  IntrastatLines.clear();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Intrastat Lines].*, Intrastat.*, [Invoice Properties].Currency, [Invoice "
                     "Properties].[Extra Currency] FROM (Intrastat INNER JOIN [Intrastat Lines] ON Intrastat.ID = "
                     "[Intrastat Lines].[Intrastat ID]) INNER JOIN [Invoice Properties] ON Intrastat.[Document ID] = "
                     "[Invoice Properties].[Document ID] WHERE (((Intrastat.[Document ID])=") +
      QString::number(DocID) + QStringLiteral(")) ORDER BY Intrastat.Country "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TIntrastatQueryRow>();
    TIntrastatQueryHeader& h = *line->ParentLine;
    // Keep this call first: the next one is given h.ReportingType, which no other line here fills.
    TIntrastatQueries::ReadKeyColumns(q, *line);
    TIntrastatQueries::ReadPlaceColumns(q, h.ReportingType, *line);
    TIntrastatQueries::SetAmounts(*line, TIntrastatQueries::ReadAmounts(q, ""));
    h.VATNumberSupplier = Text(q, "VAT Number Supplier");
    h.VATNumberCustomer = Text(q, "VAT Number Customer");
    h.FiscalNumber = Text(q, "Fiscal Number");
    line->DataReferenceDocument = Text(q, "DataReferenceDocument");
    line->DataReferenceDocumentLine = Text(q, "DataReferenceDocumentLine");
    IntrastatLines.push_back(std::move(line));
  }
}

// Appends one row per group of document, delivery condition and transaction type, so a document
// with two delivery conditions gives at least two rows. That split is needed because the ignore
// list is applied by delivery condition. Both ends of the period are included.
void TIntrastatLineQueries::GetIntrastatTotals(int UserID, TDateTime StartDate, TDateTime EndDate,
                                               TIntrastatQueryRowList& IntrastatLines, TCountry Country,
                                               int SpecificReturnType) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The caller counts return types from 0, the database from 1. For type 3 the corrections widen
  // the reporting type test with OR, for the others they narrow it with AND: 0 gives reporting
  // type 1 AND the corrections condition.
  const int type = SpecificReturnType + 1;
  const QString corrections = TIntrastatQueries::CorrectionTransactionsSQL(type);
  QString typeCondition = QStringLiteral("(((Intrastat.[Reporting Type])=") + QString::number(type) + u')';
  if (!corrections.isEmpty())
    typeCondition += (type == 3 ? QStringLiteral(" OR (") : QStringLiteral(" AND (")) + corrections + u')';
  // This outer bracket keeps the OR inside the type test. Without it, correction lines of other
  // companies, countries or periods would be let in.
  typeCondition += u')';
  const QString statement =
      QStringLiteral(
          "SELECT Intrastat.[Document ID], Documents.[User ID], Intrastat.[Reporting Type], Intrastat.Country, "
          "[Invoice "
          "Properties].[Invoice Number], [Invoice Properties].Currency, [Invoice Properties].[Extra Currency], "
          "[Intrastat Lines].[Delivery Condition], Intrastat.[Transaction Type], SUM([Intrastat Lines].[Commercial "
          "Value]) AS SumCommercialValue, SUM([Intrastat Lines].[Commercial Value 2]) AS SumCommercialValue2 FROM "
          "((Documents INNER JOIN Intrastat ON Documents.ID = Intrastat.[Document ID]) INNER JOIN [Invoice Properties] "
          "ON Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [Intrastat Lines] ON Intrastat.ID = "
          "[Intrastat Lines].[Intrastat ID] WHERE (((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral("))") +
      QStringLiteral(" AND ((Intrastat.Country)=") +
      TQueryField::FormatQueryUnicodeStringValue(CountryToReportingCode(Country), db) + QStringLiteral(")") +
      QStringLiteral(" AND ") + typeCondition + QStringLiteral(")") +
      QStringLiteral(" AND ((Documents.[Transaction Date])>=") + TQueryField::FormatQueryDateValue(StartDate, db) +
      QStringLiteral(") AND ((Documents.[Transaction Date])<=") + TQueryField::FormatQueryDateValue(EndDate, db) +
      QStringLiteral(
          ")  GROUP BY Intrastat.[Document ID], Documents.[User ID], Intrastat.[Reporting Type], Intrastat.Country, "
          "[Invoice Properties].[Invoice Number], [Invoice Properties].Currency, [Invoice Properties].[Extra "
          "Currency], [Intrastat Lines].[Delivery Condition], Intrastat.[Reporting Type], Intrastat.[Transaction "
          "Type] ");
  const QStringList ignore = TIntrastatQueries::GetIntrastatIgnoreList();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    const TCountry country = CountryOf(q, "Country");
    // The ignore list is applied here row by row, not in the SQL, so a skipped row has still been
    // read.
    if (TIntrastatQueries::IgnoreThisIntrastatLine(ignore, UserID, Integer(q, "Reporting Type"),
                                                   Text(q, "Delivery Condition"), country))
      continue;
    auto line = std::make_unique<TIntrastatQueryRow>();
    line->ParentLine->Country = country;
    line->ParentLine->TransactionType = Integer(q, "Transaction Type");
    line->InvoiceNr = Text(q, "Invoice Number");
    // The amount is wanted in the country's own currency as of the start of the period.
    const TCurrency national = GetCountryCurrency(country, StartDate);
    const QString extra = Text(q, "Extra Currency");
    // Takes the sum whose currency is the national one: an invoice in EUR with SEK as extra
    // currency, for a country that uses SEK, gives SumCommercialValue2. If neither currency fits,
    // the row is still added and keeps its initial amount.
    if (CodeToCurrency(Text(q, "Currency")) == national)
      line->CommercialValue = Number(q, "SumCommercialValue");
    else if ((extra.isEmpty() ? cuNoCurrency : CodeToCurrency(extra)) == national)
      line->CommercialValue = Number(q, "SumCommercialValue2");
    IntrastatLines.push_back(std::move(line));
  }
}

// Reuses the grouped statement so that the details follow the same filters as the line they
// explain. The found values are added to the line's own list, which is not emptied first.
void TIntrastatLineQueries::GetIntrastatInvoiceDetails(TIntrastatLine& IntrastatLine, int ReportingType, int UserID,
                                                       TDateTime StartDate, TDateTime EndDate) {
  const QString grouped = TIntrastatQueries(Module).GetIntrastatSQL(ReportingType, UserID, StartDate, EndDate, false,
                                                                    &IntrastatLine, QString(), laNoCountry);
  // The three searches run one after the other and are case-sensitive, so the grouped statement
  // must write these words in capitals and in this order. If one is missing, the method returns
  // quietly and the line stays as it was.
  const qsizetype from = grouped.indexOf(QLatin1String(" FROM"));
  const qsizetype group = grouped.indexOf(QLatin1String("GROUP"), from);
  const qsizetype having = grouped.indexOf(QLatin1String("HAVING"), group);
  if (from < 0 || group < 0 || having < 0) return;
  // Drops the grouping and turns the HAVING conditions into a WHERE: "... FROM t GROUP BY a HAVING
  // x = 1" becomes "... FROM t WHERE x = 1". The 6 is the length of HAVING. Those conditions may
  // hold no aggregate, which WHERE does not accept.
  const QString statement = QStringLiteral(
                                "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].[ID], [Intrastat "
                                "Lines].[Commercial Value], [Intrastat Lines].[Statistical Value] ") +
                            grouped.mid(from, group - from) + QStringLiteral("WHERE ") + grouped.mid(having + 6);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    auto values = std::make_unique<TInvoiceLineValues>();
    values->InvoiceNumber = Text(q, "Invoice Number");
    values->InvoiceNumberID = Text(q, "ID");
    values->CommercialValue = StrToFloatLenient(Text(q, "Commercial Value"));
    values->StatisticalValue = StrToFloatLenient(Text(q, "Statistical Value"));
    IntrastatLine.ListOfInvoiceValues.push_back(std::move(values));
  }
}

// Gives one bracketed condition per pair, in the order of the pairs. A single malformed pair
// throws and so rejects the whole list before any statement has run.
QStringList TIntrastatLineQueries::PairConditions(const QString& InvoiceNrDocumentIDPairs) const {
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList conditions;
  for (const QString& pair : TIntrastatLineRecord_New::ReadInvoiceNrDocIDPairs(InvoiceNrDocumentIDPairs)) {
    // Splits at the last equals sign because an invoice number may contain one itself: "A=1=25" is
    // invoice "A=1" of document 25.
    const qsizetype at = pair.lastIndexOf(u'=');
    bool ok = false;
    // Without an equals sign ok stays false, so that case ends in the same exception as a document
    // ID that is not a number.
    const int documentID = at < 0 ? 0 : pair.mid(at + 1).trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("The invoice pair \"%1\" names no document").arg(pair));
    // Both halves are tested together, since the same invoice number can occur in several
    // documents.
    conditions << QStringLiteral("((Intrastat.[Document ID] = ") + QString::number(documentID) +
                      QStringLiteral(") AND ([Invoice Properties].[Invoice Number] = ") +
                      TQueryField::FormatQueryStringValue(pair.left(at), db) + QStringLiteral("))");
  }
  return conditions;
}

namespace {

// On the embedded warehouse a long list of pairs is read in parts of this many: SQLite compiles
// a statement in a time that grows with the square of the values in it, and parts of one size
// share one compiled statement.
constexpr qsizetype kPairsPerStatement = 100;

// Needs at least one condition, or a bare WHERE would remain; both callers return early on an
// empty list.
QString WhereAny(const QStringList& conditions) { return QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" OR ")); }

// The conditions in the parts that are run one after the other: all in one on a server database
// and for a short list.
std::vector<QStringList> Parts(const QStringList& conditions, TDatabaseType db) {
  // Exactly 100 conditions still form one part.
  if (db != dt_Access || conditions.size() <= kPairsPerStatement) return {conditions};
  std::vector<QStringList> parts;
  // 250 conditions become parts of 100, 100 and 50, as mid stops at the end of the list.
  for (qsizetype from = 0; from < conditions.size(); from += kPairsPerStatement)
    parts.push_back(conditions.mid(from, kPairsPerStatement));
  return parts;
}

}  // namespace

// Fills the list with delimited text rows, each with its document ID, sorted by invoice number. A
// malformed pair throws to the caller, with the list already cleared.
void TIntrastatLineQueries::GetIntrastatLineDetails(const QString& InvoiceNrDocumentIDPairs, QChar Delimiter,
                                                    TIntrastatLineDetailList& IntrastatLineDetails) {
  IntrastatLineDetails.clear();
  const QStringList conditions = PairConditions(InvoiceNrDocumentIDPairs);
  // No pairs means no output at all, not even the heading row.
  if (conditions.isEmpty()) return;
  const std::vector<QStringList> parts = Parts(conditions, Module.GetDatabaseType());
  QString where;
  if (parts.size() == 1) {
    where = WhereAny(conditions);
  } else {
    // Whether a row meets a pair depends on its invoice alone (the join gives its Intrastat
    // header the invoice's document). So the invoices that the parts find, read in one
    // statement, give the rows of one statement of all pairs, each once, in its order.
    std::set<qint64> invoices;
    // The set removes invoices that more than one part has found.
    for (const QStringList& part : parts) {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral("SELECT\t[Invoice Properties].ID ") + kLineDetailsFrom + u' ' +
                                     WhereAny(part) + u';');
      for (q.First(); !q.Eof(); q.Next()) invoices.insert(q.FieldByName(QStringLiteral("ID")).AsLargeInt());
    }
    // When the parts find no invoice, the condition becomes IN (NULL), which no row meets, so the
    // statement stays complete and returns nothing.
    QStringList ids;
    for (const qint64 id : invoices) ids << QString::number(id);
    where = QStringLiteral("WHERE [Invoice Properties].ID IN (") +
            (ids.isEmpty() ? QStringLiteral("NULL") : ids.join(u',')) + u')';
  }
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT\t[Invoice Properties].[Invoice Number], [Intrastat Lines].[Commercial Value], [Intrastat "
                     "Lines].[Statistical Value], [Invoice Properties].[Document ID]  ") +
      kLineDetailsFrom + u' ' + where + QStringLiteral(" ORDER BY [Invoice Properties].[Invoice Number];"));
  // The first entry is a heading with document ID 0, so callers must not treat it as an invoice.
  // It is added once the read has opened, and is there even if no row follows.
  IntrastatLineDetails.push_back({QStringLiteral("Invoice Number") + Delimiter + QStringLiteral("Commercial Value") +
                                      Delimiter + QStringLiteral("Statistical Value"),
                                  0});
  // The amounts are passed on as text in the form in which the column gives them, without rounding
  // or conversion.
  for (q.First(); !q.Eof(); q.Next())
    IntrastatLineDetails.push_back(
        {Text(q, "Invoice Number") + Delimiter + Text(q, "Commercial Value") + Delimiter + Text(q, "Statistical Value"),
         Integer(q, "Document ID")});
}

// The country and the last argument are not used. An empty list counts as success. A malformed
// pair or a database error raised as Exception does not reach the caller: it is logged and the
// result is false.
bool TIntrastatLineQueries::ConvertRedIntrastatLines(const QString& InvoiceNrDocumentIDPairs, TCountry, int) {
  try {
    const QStringList conditions = PairConditions(InvoiceNrDocumentIDPairs);
    if (conditions.isEmpty()) return true;
    // One transaction on every database, also for a list run in parts: a negative line turns
    // positive in the first part that names it, so a later part leaves it as it is. The lines
    // keep their Intrastat codes, which a conversion must not lose.
    TWarehouseTransaction transaction(Module);
    for (const QStringList& part : Parts(conditions, Module.GetDatabaseType())) {
      // The sign of the commercial value alone decides, and then all six amounts change sign
      // together. A line with commercial value -50 and quantity -2 becomes 50 and 2, while one
      // with 50 and -2 is left alone. Running the conversion again does not turn converted lines
      // back.
      TPooledQuery(Module).Execute(
          QStringLiteral("UPDATE [Intrastat Lines] SET [Commercial Value] = -1 * [Commercial Value], [Commercial Value "
                         "2] = -1 * [Commercial Value 2], Quantity1 = -1 * Quantity1, Quantity2 = -1 * Quantity2, "
                         "[Statistical Value] = -1 * [Statistical Value], [Statistical Value 2] = -1 * [Statistical "
                         "Value 2] WHERE [Intrastat Lines].ID IN (SELECT [Intrastat Lines].ID ") +
          kLineDetailsFrom + u' ' + WhereAny(part) + QStringLiteral(") AND [Intrastat Lines].[Commercial Value] < 0"));
    }
    // Reached only when all parts have gone through, because an exception in any of them jumps
    // past it.
    transaction.Commit();
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Exception error raised in Procedure MakeAllNegativeIntrastatLinesPositive, with "
                              "message : ") +
               e.Message());
    return false;
  }
}
