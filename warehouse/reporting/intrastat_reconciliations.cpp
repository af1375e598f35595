/*
 * Compares the invoices of a VAT return with those of an Intrastat or Extrastat return by running
 * comparison code stored in SQL Server and passing on what it answers. One path selects from a
 * table function and deals each row into one of three lists of the caller; the other runs a stored
 * procedure and hands its six result sets, in a fixed order, to an HTML formatter. Both send their
 * statement as finished text and read through a pooled query whose timeout and parameter setting
 * are changed for the read and put back afterwards.
 */
#include "warehouse/reporting/intrastat_reconciliations.h"

#include "foundation/engine_registry.h"
#include "platform/exception.h"
#include "sql/query_field.h"
#include "sql/reports/intrastat_reconciliation_html_reports.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// A pooled query set up for one reconciliation and given back to the pool as it was found.
class TReconciliationQuery {
 public:
  // The old settings are noted before the new ones are set, because the destructor writes them
  // back. Both users of this class pass false for ParamCheck: their statements carry each value as
  // a literal and have no parameters to bind.
  TReconciliationQuery(TEngineWarehouseDataModule& Module, int Timeout, bool ParamCheck) : fRead(Module) {
    TWarehouseQuery& q = fRead.Query();
    fTimeout = q.CommandTimeout();
    fParamCheck = q.ParamCheck();
    q.SetCommandTimeout(Timeout);
    q.SetParamCheck(ParamCheck);
  }
  // The body runs before the member fRead is destroyed, so the query is still held here while its
  // settings are restored, and its next user does not inherit a timeout of 60. The same happens
  // when reading raises halfway.
  ~TReconciliationQuery() {
    fRead.Query().SetCommandTimeout(fTimeout);
    fRead.Query().SetParamCheck(fParamCheck);
  }
  // The query returned belongs to fRead, so it may be used only as long as this object lives.
  TWarehouseQuery& Open(const QString& Statement) { return fRead.OpenAsWritten(Statement); }

 private:
  TPooledQuery fRead;
  int fTimeout = 30;
  bool fParamCheck = true;
};

// A date as the reconciliation procedures take it: "yyyy/mm/dd", whatever the user's locale.
QString ProcedureDate(TDateTime Date) {
  // The widths 4, 2 and 2 with a zero as fill turn 5 March 2024 into "2024/03/05".
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  return QStringLiteral("%1/%2/%3")
      .arg(y, 4, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(d, 2, 10, QLatin1Char('0'));
}

// The database type is fixed because the statement that uses this is built in a static function,
// which has no connection to ask. SAPReconciliation checks the connection before it sends that
// statement.
QString U(const QString& Text) { return TQueryField::FormatQueryUnicodeStringValue(Text, dt_SqlServer); }

}  // namespace

QString TIntrastatReconciliations::IntrastatReconciliationStatement(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                                    int ReportingType, TCountry Country,
                                                                    const QString& VATBox,
                                                                    const QString& VATBoxCorrection) const {
  const TDatabaseType db = Module.GetDatabaseType();
  // The function takes its arguments by position, so they must stay in this order: start, end,
  // company, box, correction box, reporting type, country. The country goes in as its reporting
  // code here, while the SAP procedures get the result of CountryToCode.
  return QStringLiteral("SELECT * FROM dbo.IntrastatReconciliation (") +
         TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryIntegerValue(UserID, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryStringValue(VATBox, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryStringValue(VATBoxCorrection, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryIntegerValue(ReportingType, db) + QStringLiteral(", ") +
         TQueryField::FormatQueryStringValue(CountryToReportingCode(Country), db) + QStringLiteral(")");
}

void TIntrastatReconciliations::GetIntrastatReconciliation(TVAT_Intrastat_DiffList* VATOnly,
                                                           TVAT_Intrastat_DiffList* IntrastatOnly,
                                                           TVAT_Intrastat_DiffList* Both, int UserID,
                                                           TDateTime StartDate, TDateTime EndDate, int ReportingType,
                                                           TCountry Country, const QString& VATBox,
                                                           const QString& VATBoxCorrection) {
  // The configured type decides whether to leave quietly, the type of the connection whether to
  // raise. All three lists are needed, since the loop below picks one of them per row without
  // testing it again.
  const TDatabaseType configured = ReadDatabaseTypeSetting();
  if (configured == dt_Access || !VATOnly || !IntrastatOnly || !Both) return;
  TReconciliationQuery read(Module, 60, false);
  if (Module.GetDatabaseType() != dt_SqlServer)
    throw Exception(QStringLiteral("Reconciliation queries are not yet implemented for this database type (%1)")
                        .arg(static_cast<int>(configured)));
  TWarehouseQuery& q = read.Open(
      IntrastatReconciliationStatement(UserID, StartDate, EndDate, ReportingType, Country, VATBox, VATBoxCorrection));
  for (q.First(); !q.Eof(); q.Next()) {
    const TADOField vatNumber = q.FieldByName(QStringLiteral("VATReturnInvoiceNumber"));
    const TADOField intrastatNumber = q.FieldByName(QStringLiteral("IntrastatInvoiceNumber"));
    // A side is present when its number is not NULL, so an empty text still counts as present. A
    // row with only a VAT number goes to VATOnly, one with only an Intrastat number to
    // IntrastatOnly, one with both to Both; a row with neither is dropped.
    const bool vatSide = !vatNumber.IsNull();
    const bool intrastatSide = !intrastatNumber.IsNull();
    if (!vatSide && !intrastatSide) continue;
    // The chosen list takes ownership. If a later row raises, the entries appended up to then stay
    // in the lists.
    auto diff = std::make_unique<TVAT_Intrastat_Diff>(
        vatNumber.AsString(), q.FieldByName(QStringLiteral("VATReturnAmountExclVAT")).AsFloat(),
        intrastatNumber.AsString(), q.FieldByName(QStringLiteral("IntrastatStatisticalValue")).AsFloat());
    (vatSide && intrastatSide ? *Both : vatSide ? *VATOnly : *IntrastatOnly).push_back(std::move(diff));
  }
}

QString TIntrastatReconciliations::SAPReconciliationStatement(bool Extrastat, TDateTime StartDate, TDateTime EndDate,
                                                              int UserID, const QString& BoxName1,
                                                              const QString& BoxName2, int ReportingType,
                                                              TCountry Country) {
  // The fiscal year is the calendar year of StartDate alone: a period from 1 December 2023 to 31
  // January 2024 is sent with 2023.
  int year = 0, month = 0, day = 0;
  DecodeDate(StartDate, year, month, day);
  // Arguments go by name here, and one name differs: the ReportingType value is sent as @Direction
  // to the Extrastat procedure and as @ReportingType to the Intrastat one.
  return QStringLiteral("EXEC ") +
         (Extrastat ? QStringLiteral("[dbo].[SAPExtrastatReconciliation]")
                    : QStringLiteral("[dbo].[SAPIntrastatReconciliation]")) +
         QStringLiteral(" @StartDate = ") + U(ProcedureDate(StartDate)) + QStringLiteral(", @EndDate = ") +
         U(ProcedureDate(EndDate)) + QStringLiteral(", @FiscalYear = ") + QString::number(year) +
         QStringLiteral(", @UserID = ") + QString::number(UserID) + QStringLiteral(", @BoxName1 = ") + U(BoxName1) +
         QStringLiteral(", @BoxName2 = ") + U(BoxName2) +
         (Extrastat ? QStringLiteral(", @Direction = ") : QStringLiteral(", @ReportingType = ")) +
         QString::number(ReportingType) + QStringLiteral(", @Country = ") + U(CountryToCode(Country));
}

QString TIntrastatReconciliations::SAPReconciliation(bool Extrastat, TDateTime StartDate, TDateTime EndDate, int UserID,
                                                     const QString& BoxName1, const QString& BoxName2,
                                                     int ReportingType, TCountry Country, const QString& CompanyName) {
  // Tested before a query is taken from the pool, as the statement is an EXEC written for SQL
  // Server only. Both public methods end here, so the flag also picks the text of the error.
  if (Module.GetDatabaseType() != dt_SqlServer)
    throw Exception(
        Extrastat ? QStringLiteral("GenerateSAPExtrastatReconciliation not implemented for the current database type")
                  : QStringLiteral("GenerateSAPReconciliation not implemented for the current database type"));
  TReconciliationQuery read(Module, 30, false);
  TPeriodicSAPIntrastatReconciliationHtmlFormatter formatter(ReportingType, Extrastat);
  // The procedure's six result sets are told apart by position alone: three seen from the VAT
  // return, then three seen from the Intrastat side. One NextRecordset stands between two
  // sections; dropping or adding one would put every later section under the wrong heading.
  TWarehouseQuery& q = read.Open(
      SAPReconciliationStatement(Extrastat, StartDate, EndDate, UserID, BoxName1, BoxName2, ReportingType, Country));
  formatter.AddReportDetails(StartDate, EndDate, CompanyName, Country, BoxName1, BoxName2);
  formatter.BeginVATGroup();
  formatter.AddVATDocumentsNotInIntrastat(q);
  q.NextRecordset();
  formatter.AddVATDocumentsInIntrastatForSamePeriod(q);
  q.NextRecordset();
  formatter.AddVATDocumentsInIntrastatForDifferentPeriod(q);
  // The group changes between the third and the fourth result set, so this call has to stay ahead
  // of the first Intrastat section.
  formatter.BeginIntrastatGroup();
  q.NextRecordset();
  formatter.AddIntrastatDocumentsNotInVAT(q);
  q.NextRecordset();
  formatter.AddIntrastatDocumentsInVATForSamePeriod(q);
  q.NextRecordset();
  formatter.AddIntrastatDocumentsInVATForDifferentPeriod(q);
  return formatter.GenerateHtml();
}

QString TIntrastatReconciliations::GenerateSAPIntrastatReconciliation(TDateTime StartDate, TDateTime EndDate,
                                                                      int UserID, const QString& BoxName1,
                                                                      const QString& BoxName2, int ReportingType,
                                                                      TCountry Country, const QString& CompanyName) {
  return SAPReconciliation(false, StartDate, EndDate, UserID, BoxName1, BoxName2, ReportingType, Country, CompanyName);
}

QString TIntrastatReconciliations::GenerateSAPExtrastatReconciliation(TDateTime StartDate, TDateTime EndDate,
                                                                      int UserID, const QString& BoxName1,
                                                                      const QString& BoxName2, int ReportingType,
                                                                      TCountry Country, const QString& CompanyName) {
  return SAPReconciliation(true, StartDate, EndDate, UserID, BoxName1, BoxName2, ReportingType, Country, CompanyName);
}
