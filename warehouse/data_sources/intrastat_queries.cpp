/*
 * Builds and runs the SQL that sums stored Intrastat lines per reporting type (1 dispatches, 2
 * arrivals, 3 corrections) and turns the rows into line objects with their invoices. GetIntrastat
 * drives it: for each type it opens a grouped statement, drops rows that match an ignore filter,
 * merges neighbouring rows that agree in their keys and then attaches invoice numbers and values.
 * The invoices come from delimited strings when the SQL Server extensions are installed, from a
 * detail statement read in step with the grouped one for types 1 and 2, or from a separate query
 * per line for type 3. The column list, filter and sort order are therefore shared rules: a change
 * to one statement usually has to be made in its counterpart and in the row comparison as well.
 */
#include "warehouse/data_sources/intrastat_queries.h"

#include "foundation/currency.h"
#include "foundation/reporting_settings.h"
#include "foundation/transaction_types.h"
#include "intrastat/lines/intrastat_line.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/data_sources/query_columns.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/reporting/generic_queries.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <optional>

using namespace master_data;

namespace {

// The columns of the grouped statement that are not summed, in the order they are selected.
QStringList KeyColumns(int ReportingType, const QString& T) {
  // The Intrastat code has to stay first: GetIntrastatSQL writes it itself ahead of the sums and
  // appends the rest with mid(1). The complete list also forms the GROUP BY, and because the
  // filter stands in HAVING, a plain column tested there must be grouped too. That is why columns
  // such as ItemType and the transaction date are listed.
  QStringList c{QStringLiteral("[Intrastat Lines].[Intrastat Code]"),
                QStringLiteral("Intrastat.[Reporting Type]"),
                T + QStringLiteral(".[Transaction Date]"),
                QStringLiteral("Intrastat.[Country Arrival]"),
                QStringLiteral("[Intrastat Lines].Unit1"),
                QStringLiteral("[Intrastat Lines].Unit2"),
                QStringLiteral("[Intrastat Lines].[Delivery Condition]"),
                QStringLiteral("Intrastat.[Transaction Type]"),
                QStringLiteral("Intrastat.[Country Dispatch]"),
                QStringLiteral("[Intrastat Lines].[Mode Of Transport]"),
                QStringLiteral("[Intrastat Lines].[Additional Description]"),
                QStringLiteral("Intrastat.[AdditionalTransactionType]"),
                QStringLiteral("[Intrastat Lines].[Country Origin]"),
                QStringLiteral("Intrastat.Country"),
                QStringLiteral("[Intrastat Lines].ItemType"),
                QStringLiteral("[Invoice Properties].[Extra Currency]"),
                QStringLiteral("[Invoice Properties].Currency"),
                QStringLiteral("[Intrastat Lines].NationalityTransportVehicle")};
  // Type 3 passes this test and the next one, so a correction statement selects and groups by the
  // places and VAT numbers of both directions, while types 1 and 2 get only their own.
  if (ReportingType == 1 || ReportingType == 3)
    c << QStringLiteral("Intrastat.[VAT Number Customer]") << QStringLiteral("[Intrastat Lines].[Region Dispatch]")
      << QStringLiteral("[Intrastat Lines].[Harbour Dispatch]");
  if (ReportingType == 2 || ReportingType == 3)
    c << QStringLiteral("Intrastat.[VAT Number Supplier]") << QStringLiteral("[Intrastat Lines].[Region Arrival]")
      << QStringLiteral("[Intrastat Lines].[Harbour Arrival]");
  return c;
}

// Sort order shared by the grouped and the detail statement. GetIntrastat compares a grouped row
// only with the line it made or extended last, so this order also decides which rows can merge.
// Columns that IsSameIntrastatLine does not compare, such as the transaction date and user ID,
// come at the end, which keeps rows differing only in those next to each other.
QString OrderBy(int ReportingType, const QString& T) {
  QString order = QStringLiteral(
      "ORDER BY [Intrastat Lines].[Intrastat Code], Intrastat.[Country Arrival], [Intrastat Lines].Unit1, [Intrastat "
      "Lines].Unit2, [Intrastat Lines].[Delivery Condition], Intrastat.[Transaction Type], Intrastat.[Country "
      "Dispatch], [Intrastat Lines].[Mode Of Transport], [Intrastat Lines].[Additional Description], [Intrastat "
      "Lines].[Country Origin], Intrastat.Country, ");
  if (ReportingType == 1)
    order = u' ' + order +
            QStringLiteral("Intrastat.[VAT Number Customer], [Intrastat Lines].[Region Dispatch], [Intrastat "
                           "Lines].[Harbour Dispatch], ");
  else if (ReportingType == 2)
    order = u' ' + order +
            QStringLiteral("Intrastat.[VAT Number Supplier], [Intrastat Lines].[Region Arrival], [Intrastat "
                           "Lines].[Harbour Arrival], ");
  order += QStringLiteral("[Invoice Properties].[Extra Currency], [Invoice Properties].Currency");
  // The grouped rows and the detail rows must come in the same order, so that each grouped row
  // takes exactly its own detail rows: the remaining grouping columns close the order.
  order += QStringLiteral(", Intrastat.[AdditionalTransactionType], [Intrastat Lines].NationalityTransportVehicle, ") +
           T + QStringLiteral(".[Transaction Date], Documents.[User ID]");
  return order;
}

using query_columns::CountryOf;
using query_columns::Integer;
using query_columns::Number;
using query_columns::Text;

// Used both when a description is stored in a line and when a new row is compared with it. With
// "a;b" stored as "ab", a comparison against the raw column would fail and the rows would never
// merge.
QString WithoutSemicolons(QString Text) { return Text.remove(u';'); }

// The values of a detail row in the line's currency: the first set when the line's currency is
// the declaring country's, the second when its extra currency is, else none.
void DetailValues(const TIntrastatQueryRow& Line, TDateTime StartDate, TWarehouseQuery& q, double& Commercial,
                  double& Statistical) {
  // The currency is looked up for the start of the period, so all invoices of one run are valued
  // against the same date. Example: for a country whose currency is the euro, an invoice in
  // dollars with euro as extra currency takes the "Value 2" columns, and one in euro takes the
  // plain ones.
  const TCurrency national = GetCountryCurrency(Line.ParentLine->Country, StartDate);
  if (Line.Currency == national) {
    Commercial = Number(q, "Commercial Value");
    Statistical = Number(q, "Statistical Value");
  } else if (Line.ExtraCurrency == national) {
    Commercial = Number(q, "Commercial Value 2");
    Statistical = Number(q, "Statistical Value 2");
  } else {
    // An invoice with neither currency matching is still listed by the callers, with zero amounts;
    // no conversion takes place here.
    Commercial = 0;
    Statistical = 0;
  }
}

// Compares the three columns that KeyColumns adds for dispatches. A further dispatch column in the
// grouping needs a comparison here, or rows that differ in it would be summed together.
bool SameDispatch(const TIntrastatQueryRow& Line, TWarehouseQuery& q) {
  return Line.RegionDispatch == Text(q, "Region Dispatch") && Line.HarbourDispatch == Text(q, "Harbour Dispatch") &&
         Line.ParentLine->VATNumberCustomer == Text(q, "VAT Number Customer");
}
// The arrival counterpart, with the supplier's VAT number in place of the customer's.
bool SameArrival(const TIntrastatQueryRow& Line, TWarehouseQuery& q) {
  return Line.HarbourArrival == Text(q, "Harbour Arrival") &&
         Line.ParentLine->VATNumberSupplier == Text(q, "VAT Number Supplier") &&
         Line.RegionArrival == Text(q, "Region Arrival");
}

// Decides whether the current grouped row belongs to the given line. The grouping is finer than
// this test: transaction date, user ID and additional transaction type are not compared, so the
// same goods grouped under two dates become one line that keeps the header values of the first
// row. A null line, as at the start of each type, never matches and so forces a new line.
bool IsSameIntrastatLine(TWarehouseQuery& q, int ReportingType, const TIntrastatQueryRow* Line) {
  if (!Line) return false;
  const TIntrastatQueryHeader& h = *Line->ParentLine;
  if (Line->IntrastatCode != Text(q, "Intrastat Code") || h.TransactionType != Integer(q, "Transaction Type") ||
      h.Country != CountryOf(q, "Country") || h.CountryArrival != CountryOf(q, "Country Arrival") ||
      h.CountryDispatch != CountryOf(q, "Country Dispatch") ||
      Line->FAdditionalDescription != WithoutSemicolons(Text(q, "Additional Description")) ||
      Line->Unit1 != Text(q, "Unit1") || Line->Unit2 != Text(q, "Unit2") ||
      Line->ExtraCurrency != CodeToCurrency(Text(q, "Extra Currency")) ||
      Line->Currency != CodeToCurrency(Text(q, "Currency")) || Line->ModeOfTransport != Integer(q, "Mode Of Transport") ||
      Line->DeliveryCondition != Text(q, "Delivery Condition") || Line->CountryOrigin != CountryOf(q, "Country Origin") ||
      Line->NationalityTransportVehicle != CountryOf(q, "NationalityTransportVehicle"))
    return false;
  if (ReportingType == 1) return SameDispatch(*Line, q);
  if (ReportingType == 2) return SameArrival(*Line, q);
  // In a type 3 run the stored reporting type of the line picks the comparison, since correction
  // transactions may be stored under type 1 or 2. A line stored as type 3 reaches the final
  // return, so each such row remains a line of its own.
  if (h.ReportingType == 1) return SameDispatch(*Line, q);
  if (h.ReportingType == 2) return SameArrival(*Line, q);
  return false;
}

// Creates the line for the first row of a group; later matching rows reach it through MergeRow
// only. A fresh row must already have its ParentLine header, because the key columns and VAT
// numbers are written through that pointer.
std::unique_ptr<TIntrastatQueryRow> NewLine(TWarehouseQuery& q, int ReportingType, bool Delimited) {
  auto line = std::make_unique<TIntrastatQueryRow>();
  line->UseDelimitedStringForDetails = Delimited;
  TIntrastatQueries::ReadKeyColumns(q, *line);
  TIntrastatQueries::ReadPlaceColumns(q, ReportingType, *line);
  TIntrastatQueries::SetAmounts(*line, TIntrastatQueries::ReadAmounts(q, "SumOf"));
  TIntrastatQueryHeader& h = *line->ParentLine;
  h.AdditionalTransactionType = Text(q, "AdditionalTransactionType");
  line->NationalityTransportVehicle = CountryOf(q, "NationalityTransportVehicle");
  // FindField is used so that a result without this column can still be read. A missing column, or
  // a value other than 1, gives goods.
  const TADOField item = q.FindField(QStringLiteral("ItemType"));
  line->ItemType = item.IsValid() && item.AsInteger() == 1 ? itit_Service : itit_Good;
  if (ReportingType == 1)
    h.VATNumberCustomer = Text(q, "VAT Number Customer");
  else if (ReportingType == 2)
    h.VATNumberSupplier = Text(q, "VAT Number Supplier");
  return line;
}

// Adds only the quantities and values; keys, countries and VAT numbers keep what NewLine read.
// Amounts go through ReadAmounts first, so a missing statistical value is replaced per row before
// adding. Rows with commercial 100 and statistical 0, then commercial 50 and statistical 45, give
// a statistical total of 100 + 45 = 145, whereas replacing after the addition would give 45.
void MergeRow(TIntrastatQueryRow& Line, TWarehouseQuery& q) {
  const TIntrastatQueries::TRowAmounts row = TIntrastatQueries::ReadAmounts(q, "SumOf");
  Line.Quantity1 += row.Quantity1;
  Line.Quantity2 += row.Quantity2;
  Line.CommercialValue += row.CommercialValue;
  Line.CommercialValue2 += row.CommercialValue2;
  Line.StatisticalValue += row.StatisticalValue;
  Line.StatisticalValue2 += row.StatisticalValue2;
}

}  // namespace

// The prefix is put directly before the column name and must match the aliases of the statement:
// "SumOf" with "Commercial Value" reads the column "SumOfCommercial Value", with the inner space
// kept.
TIntrastatQueries::TRowAmounts TIntrastatQueries::ReadAmounts(const TWarehouseQuery& q, const char* Prefix) {
  const auto number = [&](const char* Column) {
    return q.FieldByName(QLatin1String(Prefix) + QLatin1String(Column)).AsFloat();
  };
  // A statistical value of 0, or the commercial value of the same currency.
  const auto statistical = [](double Statistical, double Commercial) {
    return Statistical == 0 ? Commercial : Statistical;
  };
  TRowAmounts a;
  a.Quantity1 = number("Quantity1");
  a.Quantity2 = number("Quantity2");
  a.CommercialValue = number("Commercial Value");
  a.CommercialValue2 = number("Commercial Value 2");
  // The commercial values have to be read before this point, as they serve as the replacement.
  // Each currency falls back on its own commercial value, so the first and second sets never mix.
  a.StatisticalValue = statistical(number("Statistical Value"), a.CommercialValue);
  a.StatisticalValue2 = statistical(number("Statistical Value 2"), a.CommercialValue2);
  return a;
}

// Overwrites the amounts, which suits a new line; MergeRow is the variant that adds to them.
void TIntrastatQueries::SetAmounts(TIntrastatQueryRow& Line, const TRowAmounts& Amounts) {
  Line.Quantity1 = Amounts.Quantity1;
  Line.Quantity2 = Amounts.Quantity2;
  Line.CommercialValue = Amounts.CommercialValue;
  Line.CommercialValue2 = Amounts.CommercialValue2;
  Line.StatisticalValue = Amounts.StatisticalValue;
  Line.StatisticalValue2 = Amounts.StatisticalValue2;
}

// Fills the fields that have the same meaning for every reporting type. Nearly all of them are
// compared again in IsSameIntrastatLine with the same conversions, so a conversion changed here
// must change there too, otherwise equal rows no longer match.
void TIntrastatQueries::ReadKeyColumns(const TWarehouseQuery& q, TIntrastatQueryRow& Line) {
  TIntrastatQueryHeader& h = *Line.ParentLine;
  h.Country = CountryOf(q, "Country");
  h.ReportingType = Integer(q, "Reporting Type");
  h.TransactionType = Integer(q, "Transaction Type");
  h.CountryDispatch = CountryOf(q, "Country Dispatch");
  h.CountryArrival = CountryOf(q, "Country Arrival");
  Line.IntrastatCode = Text(q, "Intrastat Code");
  Line.FAdditionalDescription = WithoutSemicolons(Text(q, "Additional Description"));
  Line.Unit1 = Text(q, "Unit1");
  Line.Unit2 = Text(q, "Unit2");
  Line.Currency = CodeToCurrency(Text(q, "Currency"));
  Line.ExtraCurrency = CodeToCurrency(Text(q, "Extra Currency"));
  Line.ModeOfTransport = Integer(q, "Mode Of Transport");
  Line.DeliveryCondition = Text(q, "Delivery Condition");
  Line.CountryOrigin = CountryOf(q, "Country Origin");
}

// Reads just the place columns that KeyColumns selects for type 1 or 2 and leaves the opposite
// direction's fields untouched. Any other type changes nothing.
void TIntrastatQueries::ReadPlaceColumns(const TWarehouseQuery& q, int ReportingType, TIntrastatQueryRow& Line) {
  if (ReportingType == 1) {
    Line.RegionDispatch = Text(q, "Region Dispatch");
    Line.HarbourDispatch = Text(q, "Harbour Dispatch");
  } else if (ReportingType == 2) {
    Line.RegionArrival = Text(q, "Region Arrival");
    Line.HarbourArrival = Text(q, "Harbour Arrival");
  }
}

// Chooses between the two shapes of the grouped statement. GetIntrastatSQL asks here which columns
// to select and GetIntrastat asks again which ones to read, so both must receive the same answer:
// the delimited shape has no CountOfInvoiceNumber, and the other has no delimited columns. The
// setting is looked up only on SQL Server.
bool TIntrastatQueries::SqlServerExtensionsInstalled() const {
  return Module.GetDatabaseType() == dt_SqlServer &&
         ReadGlobalReportingSetting(rsPelmosqlserverextensionsAssemblyInstalled) == QLatin1String("1");
}

// Returns the operator together with the value, to be placed directly after a bracketed column. An
// empty text, or one consisting of just two single or two double quotes, becomes " is NULL",
// because an equality never matches a NULL column in SQL.
QString TIntrastatQueries::SQLEqualsOrIsNull(const QString& Value) {
  if (Value.isEmpty() || Value == QStringLiteral("''") || Value == QStringLiteral("\"\"")) return QStringLiteral(" is NULL");
  // The value is always quoted in the dt_Access form, whichever database is connected;
  // GetIntrastatSQL passes the finished statement through FormatQuery with the actual database
  // type.
  return u'=' + TQueryField::FormatQueryStringValue(Value, dt_Access);
}

// Splits the transaction types between the runs. Were 7 and 8 the correction types, type 3 would
// get "=7 OR =8" and types 1 and 2 "<>7 AND <>8". A correction transaction stored under type 1 is
// thus left out of the dispatches and picked up by the type 3 run, so a run over all types does
// not count it twice.
QString TIntrastatQueries::CorrectionTransactionsSQL(int ReportingType) {
  QStringList parts;
  for (int t = 0; t < kTransactionTypeCount; ++t)
    if (IsCorrectionTransactionType(static_cast<TTransactionType>(t)))
      parts << (ReportingType == 3 ? QStringLiteral("((Intrastat.[Transaction Type])=%1)")
                                   : QStringLiteral("((Intrastat.[Transaction Type])<>%1)"))
                   .arg(t);
  // Without correction types there is nothing to put in brackets, and "()" would be invalid SQL.
  // The empty result also tells GetIntrastatSQL to choose its simpler conditions.
  if (parts.isEmpty()) return QString();
  return u'(' + parts.join(ReportingType == 3 ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + QStringLiteral(") ");
}

// Builds the part of the filter that is common to all types, starting with " AND" so that it can
// follow another condition.
QString TIntrastatQueries::Conditions(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate,
                                      const TIntrastatLine* IntrastatLine, const QString& InvoiceID) {
  const TDatabaseType db = Module.GetDatabaseType();
  // An invoice ID replaces every other condition here: period, users and line are no longer
  // tested. The text is turned into a number, and one that is not an integer becomes 0.
  if (!InvoiceID.isEmpty())
    return QStringLiteral(" AND (([Invoice Properties].ID)=") + Int(InvoiceID.trimmed().toInt()) + QStringLiteral(") ");
  const QString T = TGenericQueries::GetIntrastatDocumentsTable(ReportingType);
  QString sql = QStringLiteral(" AND ((") + T + QStringLiteral(".[Transaction Date])>=") + DateLiteral(StartDate, db) +
                QStringLiteral(") And ((") + T + QStringLiteral(".[Transaction Date])<=") + DateLiteral(EndDate, db) +
                (ReportingType == 3 ? QStringLiteral(")") : QStringLiteral(") "));
  // The IN list takes its user IDs from the company combinations, so rows of several users may
  // come back. The ignore filters, by contrast, are compared with the requested UserID alone.
  sql += QStringLiteral(" AND ((Documents.[User ID]) IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
         QStringLiteral("))");
  if (IntrastatLine) {
    const TIntrastatLine& l = *IntrastatLine;
    auto piece = [&](const char* Column, const QString& Value) {
      sql += QStringLiteral(" AND (([Intrastat Lines].[") + QLatin1String(Column) + QStringLiteral("])") +
             SQLEqualsOrIsNull(Value) + u')';
    };
    piece("Intrastat Code", l.GetIntrastatCode());
    piece("Additional Description", l.GetAdditionDescription());
    piece("Unit1", l.Unit1);
    piece("Unit2", l.Unit2);
    // The line object counts modes of transport one lower than the database does: 2 in the object
    // looks for 3 in the column.
    sql += QStringLiteral(" AND (([Intrastat Lines].[Mode Of Transport])=") + Int(l.ModeOfTransport + 1) + u')';
    piece("Delivery Condition",
          GetTermsOfDeliveryCode(static_cast<TDeliveryConditions>(l.DeliveryConditions), laNoCountry, StartDate));
    sql += QStringLiteral(" AND (([Intrastat Lines].[Country Origin])=") +
           Plain(CountryToReportingCode(l.CountryOrigin), db) + u')';
    // A return line has a single region and harbour whose direction follows from the type. For
    // type 3 the direction is open, so no place condition is added.
    if (ReportingType == 1) {
      piece("Region Dispatch", l.Region);
      piece("Harbour Dispatch", l.Harbour);
    } else if (ReportingType == 2) {
      piece("Region Arrival", l.Region);
      piece("Harbour Arrival", l.Harbour);
    }
  }
  return sql;
}

// Produces either the grouped statement or, with Detail, the matching list of single invoice rows.
// For types 1 and 2 both are built from the same typeConditions, FROM clause and order.
// GetIntrastat relies on this: the count in a grouped row tells it how many detail rows to take,
// so a condition added to only one of the two would shift the invoices to the wrong lines.
QString TIntrastatQueries::GetIntrastatSQL(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate,
                                           bool Detail, const TIntrastatLine* IntrastatLine, const QString& InvoiceID,
                                           TCountry Country) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString T = TGenericQueries::GetIntrastatDocumentsTable(ReportingType);
  const QString from = TGenericQueries::GetIntrastatFromSQL(ReportingType);
  const QString list = CorrectionTransactionsSQL(ReportingType);
  const QString conditions = Conditions(ReportingType, UserID, StartDate, EndDate, IntrastatLine, InvoiceID);
  const QString transactionType =
      IntrastatLine ? QStringLiteral("AND ((Intrastat.[Transaction Type])=") +
                          Int(static_cast<int>(IntrastatLine->GetTransactionType())) + u')'
                    : QString();
  // Only item type 0 is read here; the service lines for Italy are added separately by
  // AddItalianServiceLines.
  const QString itemType = QStringLiteral(" AND (([Intrastat Lines].ItemType)=0) ");
  // The conditions of types 1 and 2 (without "HAVING (" and its ")").
  QString typeConditions;
  if (ReportingType != 3) {
    typeConditions = QStringLiteral("((Intrastat.[Reporting Type])=") + Int(ReportingType) + QStringLiteral(") ");
    if (ReportingType == 1 || list.isEmpty()) typeConditions += transactionType;
    if (Country != laNoCountry)
      typeConditions += QStringLiteral("AND ((Intrastat.[Country])=") + Unicode(CountryToReportingCode(Country), db) + u')';
    typeConditions += conditions;
    if (!list.isEmpty()) typeConditions += QStringLiteral(" AND (") + list + QStringLiteral(") ");
    typeConditions += itemType;
  }
  if (Detail) {
    // Corrections have no detail statement. GetIntrastat takes the empty text as the sign not to
    // open one and calls AddCorrectionInvoices instead.
    if (ReportingType == 3) return QString();
    return TQuery::FormatQuery(
        QStringLiteral("SELECT [Invoice Properties].[Invoice Number], [Intrastat Lines].[Commercial Value], [Intrastat "
                       "Lines].[Statistical Value], [Invoice Properties].ID AS [InvoiceIDNumber], [Intrastat "
                       "Lines].[Commercial Value 2], [Intrastat Lines].[Statistical Value 2] ") +
            from + QStringLiteral("WHERE ") + typeConditions + OrderBy(ReportingType, T),
        db);
  }
  QString sql = QStringLiteral("SELECT ");
  if (SqlServerExtensionsInstalled())
    sql += QStringLiteral(
        "dbo.FormDelimitedString([Invoice Properties].[Invoice Number]) AS [InvoiceNumbersDelimited], "
        "dbo.FormDelimitedString([Invoice Properties].[ID]) AS [InvoiceNumberIDsDelimited], "
        "dbo.FormDelimitedString([Intrastat Lines].[Commercial Value]) AS [CommercialValuesDelimited], "
        "dbo.FormDelimitedString([Intrastat Lines].[Statistical Value]) AS [StatisticalValuesDelimited], ");
  else
    sql += QStringLiteral("Count([Invoice Properties].[Invoice Number]) AS [CountOfInvoiceNumber], ");
  // The same key list is used for the select list and the GROUP BY, which keeps the two in
  // agreement as SQL demands of columns that are not aggregated.
  const QStringList keys = KeyColumns(ReportingType, T);
  sql += QStringLiteral(
             "[Intrastat Lines].[Intrastat Code], Sum([Intrastat Lines].Quantity1) AS SumOfQuantity1, Sum([Intrastat "
             "Lines].Quantity2) AS SumOfQuantity2, Sum([Intrastat Lines].[Commercial Value]) AS [SumOfCommercial "
             "Value], Sum([Intrastat Lines].[Statistical Value]) AS [SumOfStatistical Value], Sum([Intrastat "
             "Lines].[Commercial Value 2]) AS [SumOfCommercial Value 2], Sum([Intrastat Lines].[Statistical Value 2]) "
             "AS [SumOfStatistical Value 2], ") +
         keys.mid(1).join(QStringLiteral(", ")) + u' ';
  sql += from + QStringLiteral("GROUP BY ");
  // The invoice condition stands in HAVING, so the ID has to be grouped as well. It is added only
  // when an invoice is asked for, since otherwise it would split the sums by invoice.
  if (!InvoiceID.isEmpty()) sql += QStringLiteral("[Invoice Properties].ID, ");
  // The user ID is grouped but not selected: the HAVING and ORDER BY clauses both refer to it.
  sql += keys.join(QStringLiteral(", ")) + QStringLiteral(", Documents.[User ID] ");
  if (ReportingType != 3) {
    sql += QStringLiteral("HAVING (") + typeConditions + QStringLiteral(" ) ");
  } else {
    // The correction rows of type 3 or of a correction transaction type, goods only: the two
    // alternatives are bracketed together before the goods condition applies to both.
    QString own = QStringLiteral("((Intrastat.[Reporting Type])=3) ");
    if (list.isEmpty()) own += transactionType;
    if (Country != laNoCountry)
      own += QStringLiteral("AND ((Intrastat.[Country])=") + Plain(CountryToReportingCode(Country), db) + u')';
    own += conditions;
    if (list.isEmpty())
      sql += QStringLiteral("HAVING ((") + own + u')' + itemType + QStringLiteral(") ");
    else
      sql += QStringLiteral("HAVING (((") + own + QStringLiteral(") OR (") + list + conditions + QStringLiteral("))") +
             itemType + QStringLiteral(") ");
  }
  sql += OrderBy(ReportingType, T);
  return TQuery::FormatQuery(sql, db);
}

// Reads the filters IntrastatFilter1 to IntrastatFilterN, where N is a setting of its own. A count
// of 0 gives an empty list, while an empty or non-numeric count raises EConvertError; GetIntrastat
// calls this before its first query, so no line has been added by then.
QStringList TIntrastatQueries::GetIntrastatIgnoreList() {
  const QString count = ReadGlobalReportingSetting(rsNrofintrastatfilters).trimmed();
  bool ok = false;
  const int n = count.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(count));
  QStringList list;
  for (int i = 1; i <= n; ++i) {
    const QString name = QStringLiteral("IntrastatFilter") + QString::number(i);
    list << (GlobalReportingSettings() ? GlobalReportingSettings()->GetReportingSetting(name, QString()) : QString());
  }
  return list;
}

// Each filter reads "company|type|delivery condition|country", with the type counted from 0.
// "12|0|EXW" thus drops the rows of company 12 with reporting type 1 and delivery condition EXW,
// in any letter case and for any country, as the missing fourth piece leaves the country open. A
// missing third piece is compared as empty and matches only rows without a delivery condition.
bool TIntrastatQueries::IgnoreThisIntrastatLine(const QStringList& IgnoreList, int UserID, int ReportingType,
                                                const QString& DeliveryCondition, TCountry aCountry) {
  for (const QString& filter : IgnoreList) {
    QStringList pieces = filter.split(u'|');
    for (QString& p : pieces) p = p.trimmed();
    bool ok = false;
    int company = pieces.size() > 0 ? pieces[0].toInt(&ok) : -1;
    // An unreadable company or type becomes -1 instead of raising, so a damaged or empty filter
    // matches no row with ordinary positive numbers.
    if (!ok) company = -1;
    int type = -1;
    if (pieces.size() > 1) {
      type = pieces[1].toInt(&ok);
      type = ok ? type + 1 : -1;
    }
    const QString condition = pieces.size() > 2 ? pieces[2] : QString();
    const TCountry country = pieces.size() > 3 ? CodeToCountry(pieces[3], laNoCountry) : laNoCountry;
    if (company == UserID && type == ReportingType &&
        condition.compare(DeliveryCondition, Qt::CaseInsensitive) == 0 &&
        (country == laNoCountry || country == aCountry))
      return true;
  }
  return false;
}

// Looks up the invoices behind one correction line by using the line's own key values as the
// filter. It reads the entire period at once, which is why GetIntrastat calls it only when a line
// is new: a second call after a merge would add the same invoices again.
void TIntrastatQueries::AddCorrectionInvoices(TIntrastatQueryRow& Line, int ReportingType, int UserID,
                                              TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const TIntrastatQueryHeader& h = *Line.ParentLine;
  const QString T = TGenericQueries::GetIntrastatDocumentsTable(3);
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  auto text = [&](const QString& v) { return Plain(v, db); };
  auto country = [&](TCountry c) { return Plain(CountryToReportingCode(c), db); };
  QString sql = QStringLiteral(
                    "SELECT [Invoice Properties].[Invoice Number], [Invoice Properties].ID AS InvoiceIDNumber, "
                    "[Intrastat Lines].[Commercial Value], [Intrastat Lines].[Commercial Value 2], [Intrastat "
                    "Lines].[Statistical Value], [Intrastat Lines].[Statistical Value 2] ") +
                TGenericQueries::GetIntrastatFromSQL(3) + QStringLiteral(" WHERE ((([Intrastat Lines].[Intrastat Code])=") +
                text(Line.IntrastatCode) + QStringLiteral(")  AND ((Intrastat.[Country Arrival])=") +
                country(h.CountryArrival) + QStringLiteral(")  AND (([Intrastat Lines].Unit1)=") + text(Line.Unit1) +
                QStringLiteral(")  AND (([Intrastat Lines].[Delivery Condition])=") + text(Line.DeliveryCondition) +
                QStringLiteral(")  AND ((Intrastat.[Transaction Type])=") + Int(h.TransactionType) +
                QStringLiteral(")  AND ((Intrastat.[Country Dispatch])=") + country(h.CountryDispatch) +
                QStringLiteral(")  AND (([Intrastat Lines].[Mode Of Transport])=") + Int(Line.ModeOfTransport) +
                QStringLiteral(")  AND (([Intrastat Lines].[Country Origin])=") + country(Line.CountryOrigin) +
                QStringLiteral(")  AND ((Intrastat.Country)=") + country(h.Country) +
                QStringLiteral(") AND (([Invoice Properties].Currency)=") + text(CurrencyToCode(Line.Currency)) + u')';
  // From here on, a value that is empty in the line adds no condition. Comparing with an empty
  // text would rule out rows whose column is NULL.
  if (!Line.FAdditionalDescription.isEmpty())
    sql += QStringLiteral(" AND (([Intrastat Lines].[Additional Description]) =") + text(Line.FAdditionalDescription) + u')';
  if (!Line.Unit2.isEmpty()) sql += QStringLiteral(" AND (([Intrastat Lines].Unit2) =") + text(Line.Unit2) + u')';
  if (Line.ExtraCurrency != cuNoCurrency)
    sql += QStringLiteral(" AND (([Invoice Properties].[Extra Currency]) =") + text(CurrencyToCode(Line.ExtraCurrency)) + u')';
  auto optional = [&](const char* Column, const QString& Value) {
    if (!Value.isEmpty()) sql += QStringLiteral(" AND ((") + QLatin1String(Column) + QStringLiteral(")=") + text(Value) + u')';
  };
  optional("[Intrastat Lines].[Region Dispatch]", Line.RegionDispatch);
  optional("[Intrastat Lines].[Harbour Dispatch]", Line.HarbourDispatch);
  optional("[Intrastat].[VAT Number Customer]", h.VATNumberCustomer);
  optional("[Intrastat Lines].[Region Arrival]", Line.RegionArrival);
  optional("[Intrastat Lines].[Harbour Arrival]", Line.HarbourArrival);
  optional("[Intrastat].[VAT Number Supplier]", h.VATNumberSupplier);
  // Accepts a row in two ways: it has the requested reporting type and a date in the period, or it
  // has transaction type 7, 8 or 9 and a document date in the period. These numbers are fixed in
  // the text, whereas CorrectionTransactionsSQL asks IsCorrectionTransactionType, so a change to
  // that function does not reach this statement.
  sql += QStringLiteral(")  AND (((((Intrastat.[Reporting Type])=") + Int(ReportingType) + QStringLiteral(")  AND ((") + T +
         QStringLiteral(".[Transaction Date])>=") + DateLiteral(StartDate, db) + QStringLiteral(") And ((") + T +
         QStringLiteral(".[Transaction Date])<=") + DateLiteral(EndDate, db) +
         QStringLiteral(") AND ((Documents.[User ID]) IN (") + users +
         QStringLiteral("))) OR ((((Intrastat.[Transaction Type])=7) OR ((Intrastat.[Transaction Type])=8) OR "
                        "((Intrastat.[Transaction Type])=9))  AND ((Documents.[Transaction Date])>=") +
         DateLiteral(StartDate, db) + QStringLiteral(") And ((Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
         QStringLiteral(") AND ((Documents.[User ID]) IN (") + users + QStringLiteral("))))) ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(sql);
  QString previous;
  TInvoiceLineValues* current = nullptr;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString number = Text(q, "Invoice Number");
    // Consecutive rows with the same invoice number share one entry and their values add up: 100
    // and 50 give 150. The null test makes the first row open an entry even when its number is
    // empty and so equals the initial previous value.
    if (!current || number != previous) {
      Line.AddInvoiceNr(number);
      Line.AddInvoiceIdNr(Text(q, "InvoiceIDNumber"));
      auto values = std::make_unique<TInvoiceLineValues>();
      // The plain pointer is taken before ownership moves into the line, because this row and the
      // following ones still write to the object.
      current = values.get();
      Line.AddInvoiceLine(std::move(values));
      previous = number;
    }
    current->InvoiceNumber = number;
    current->InvoiceNumberID = Text(q, "InvoiceIDNumber");
    double commercial = 0;
    double statistical = 0;
    DetailValues(Line, StartDate, q, commercial, statistical);
    current->CommercialValue += commercial;
    current->StatisticalValue += statistical;
  }
}

// Appends one service line per matching row of the quarterly sales listing, without merging.
// Listing types are counted from 0, so reporting type 1 reads listing type 0 and type 2 reads
// listing type 1.
void TIntrastatQueries::AddItalianServiceLines(int ReportingType, int UserID, TDateTime StartDate, TDateTime EndDate,
                                               TIntrastatQueryRowList& IntrastatLines) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("  SELECT [Quarterly Sales Listing].Amount, [Invoice Properties].Currency, [Invoice Properties].[VAT "
                     "Number Used By Customer], [Invoice Properties].[VAT Number Used By Supplier], [Invoice "
                     "Properties].[Invoice Number], [Invoice Properties].[Invoice Date], [Invoice Lines].ServiceCode "
                     "FROM [Quarterly Sales Listing] INNER JOIN ((Documents INNER JOIN [Invoice Properties] ON "
                     "Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN [Invoice Lines] ON [Invoice "
                     "Properties].ID = [Invoice Lines].[Invoice properties ID]) ON ([Invoice Lines].ID = [Quarterly "
                     "Sales Listing].ProducedByInvoiceLineID) AND ([Quarterly Sales Listing].[Document ID] = "
                     "Documents.ID) WHERE ((([Quarterly Sales Listing].ListingType)=") +
      Int(ReportingType - 1) +
      QStringLiteral(") AND (([Quarterly Sales Listing].ListingLineType) IN (3, 4)) AND ((Documents.[Transaction Date])>=") +
      DateLiteral(StartDate, db) + QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND      (([Quarterly Sales Listing].Country)=") + Unicode(CountryToReportingCode(laIT), db) +
      QStringLiteral(") AND      ((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral("))) "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto line = std::make_unique<TIntrastatQueryRow>();
    TIntrastatQueryHeader& h = *line->ParentLine;
    h.Country = laIT;
    h.ReportingType = ReportingType;
    h.TransactionType = 0;
    // A service has no route, transport or origin, so these fields are set explicitly to their
    // "none" values. The invoice number and date go directly into the line, as each line stands
    // for a single listing row.
    h.CountryDispatch = laNoCountry;
    h.CountryArrival = laNoCountry;
    h.VATNumberCustomer = Text(q, "VAT Number Used By Customer");
    h.VATNumberSupplier = Text(q, "VAT Number Used By Supplier");
    line->CommercialValue = Number(q, "Amount");
    line->Currency = CodeToCurrency(Text(q, "Currency"));
    line->ExtraCurrency = cuNoCurrency;
    line->ServiceCode = Text(q, "ServiceCode");
    line->ItemType = itit_Service;
    line->ModeOfTransport = -1;
    line->CountryOrigin = laNoCountry;
    line->NationalityTransportVehicle = laNoCountry;
    line->InvoiceNr = Text(q, "Invoice Number");
    line->InvoiceDate = q.FieldByName(QStringLiteral("Invoice Date")).AsDateTime();
    IntrastatLines.push_back(std::move(line));
  }
}

// Appends to the list and leaves what it already holds in place. Service lines for Italy follow
// the goods lines of their type.
void TIntrastatQueries::GetIntrastat(int UserID, TDateTime StartDate, TDateTime EndDate,
                                     TIntrastatQueryRowList& IntrastatLines, bool ShowInvoiceNrs,
                                     const TIntrastatLine* IntrastatLine, const QString& InvoiceID,
                                     int SpecificReturnType, ICalculationProgress* Progress, TCountry Country) {
  if (Progress) Progress->SetBarPosition(0);
  const QStringList ignore = GetIntrastatIgnoreList();
  const bool delimited = SqlServerExtensionsInstalled();
  // SpecificReturnType counts from 0 and a negative value means all types: -1 runs types 1 to 3, 0
  // runs only type 1, and 2 runs only type 3.
  const int first = SpecificReturnType < 0 ? 1 : SpecificReturnType + 1;
  const int last = SpecificReturnType < 0 ? 3 : SpecificReturnType + 1;
  for (int type = first; type <= last; ++type) {
    const QString grouped = GetIntrastatSQL(type, UserID, StartDate, EndDate, false, IntrastatLine, InvoiceID, Country);
    const QString detailText =
        delimited ? QString() : GetIntrastatSQL(type, UserID, StartDate, EndDate, true, IntrastatLine, InvoiceID, Country);
    TPooledQuery groupedRead(Module);
    TWarehouseQuery& q = groupedRead.OpenAsWritten(grouped);
    // The detail rows are read while the grouped query is still open, so they need a query of
    // their own. It is created only when invoices are wanted and have to be read row by row.
    std::optional<TPooledQuery> detailRead;
    TWarehouseQuery* detail = nullptr;
    if (ShowInvoiceNrs && !delimited && !detailText.isEmpty()) {
      detailRead.emplace(Module);
      detail = &detailRead->OpenAsWritten(detailText);
      detail->First();
    }
    if (Progress) Progress->SetBarMaximum(q.RecordCount());
    // Rows merge into the line made or extended last within one reporting type only: a
    // correction never joins the last line of dispatches or arrivals.
    TIntrastatQueryRow* current = nullptr;
    int rowNumber = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      if (Progress) Progress->SetBarPosition(++rowNumber);
      // The count column is missing from the delimited statement, hence the fixed 0 there.
      const int count = delimited ? 0 : Integer(q, "CountOfInvoiceNumber");
      // The filter is tested with the row's stored reporting type, not with the type of the run,
      // so a correction stored as a dispatch is subject to the dispatch filters.
      if (IgnoreThisIntrastatLine(ignore, UserID, Integer(q, "Reporting Type"), Text(q, "Delivery Condition"),
                                  CountryOf(q, "Country"))) {
        // A dropped row must still use up its detail rows. If it stands for 2 invoices and they
        // were not skipped, the next line would receive those 2 and every later line would be
        // shifted as well.
        if (detail)
          for (int i = 0; i < count && !detail->Eof(); ++i) detail->Next();
        continue;
      }
      bool isNew = false;
      if (IsSameIntrastatLine(q, type, current)) {
        MergeRow(*current, q);
      } else {
        IntrastatLines.push_back(NewLine(q, type, delimited));
        // Points to the row object itself, not to its place in the list, so it remains valid when
        // the list grows.
        current = IntrastatLines.back().get();
        isNew = true;
      }
      if (!ShowInvoiceNrs) continue;
      if (delimited) {
        // An exception while taking over the delimited details does not end the run; the line
        // stays in the list with its sums.
        try {
          current->AddInvoiceDetails(Text(q, "InvoiceNumbersDelimited"), Text(q, "InvoiceNumberIDsDelimited"),
                                     Text(q, "CommercialValuesDelimited"), Text(q, "StatisticalValuesDelimited"));
        } catch (const Exception&) {
        }
      } else if (type != 3 && detail) {
        // Takes exactly as many detail rows as the grouped row counted, leaving the cursor at the
        // first invoice of the next row. This runs for merged rows too, so their invoices are
        // added to the existing line.
        for (int i = 0; i < count && !detail->Eof(); ++i, detail->Next()) {
          current->AddInvoiceNr(Text(*detail, "Invoice Number"));
          current->AddInvoiceIdNr(Text(*detail, "InvoiceIDNumber"));
          auto values = std::make_unique<TInvoiceLineValues>();
          values->InvoiceNumber = Text(*detail, "Invoice Number");
          values->InvoiceNumberID = Text(*detail, "InvoiceIDNumber");
          DetailValues(*current, StartDate, *detail, values->CommercialValue, values->StatisticalValue);
          current->AddInvoiceLine(std::move(values));
        }
      } else if (type == 3 && isNew) {
        AddCorrectionInvoices(*current, type, UserID, StartDate, EndDate);
      }
    }
    // Requires Italy to be requested by name: a run without a country adds no service lines. Type
    // 3 is excluded, so the listing is read for dispatches and arrivals only.
    if (Country == laIT && type != 3) AddItalianServiceLines(type, UserID, StartDate, EndDate, IntrastatLines);
  }
}
