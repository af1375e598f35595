#include "warehouse/reporting/sap_number_reconciliation.h"

#include "foundation/date_time.h"
#include "sql/reports/intrastat_reconciliation_html_reports.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

namespace {

QString YearStart(int FiscalYear, TDatabaseType db) { return DateLiteral(EncodeDate(FiscalYear, 1, 1), db); }
QString YearEnd(int FiscalYear, TDatabaseType db) { return DateLiteral(EncodeDate(FiscalYear, 12, 31), db); }

const QString kTotalsColumns = QStringLiteral(
    "[Invoice Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], "
    "[Invoice Properties].[Total Value excl VAT 2], [Invoice Properties].[Total Value 2] ");

}  // namespace

QString TSAPNumberReconciliation::CompanyTitle(int UserID) {
  const auto company = TCompanyRecordStore(Module).GetCompany(UserID);
  const QString name = company && company->ID > 0 ? company->Name : QString::number(UserID);
  return QString::number(UserID) + QStringLiteral(" - ") + name;
}

QString TSAPNumberReconciliation::BoxCountCondition(TCountry VATCountry, const QString& BoxVAT,
                                                    const QString& BoxVATCorrections) const {
  const TDatabaseType db = Module.GetDatabaseType();
  QString condition = QStringLiteral("(0 < (SELECT COUNT(ID) ") + QStringLiteral("FROM [VAT Returns] ") +
                      QStringLiteral("WHERE ([Document ID] = Docs.ID) AND (Country = ") +
                      Unicode(CountryToCode(VATCountry), db) + QStringLiteral(") AND ") +
                      QStringLiteral("([Box Type] = 0) ");
  if (!BoxVAT.isEmpty() || !BoxVATCorrections.isEmpty())
    condition += QStringLiteral(" AND (([Box Name] = ") + Unicode(BoxVAT, db) + QStringLiteral(") OR ([Box Name] = ") +
                 Unicode(BoxVATCorrections, db) + QStringLiteral(")) ");
  return condition + QStringLiteral("))");
}

QString TSAPNumberReconciliation::PONumberIntrastatStatement(int UserID, const QString& PONumber, int FiscalYear) {
  const TDatabaseType db = Module.GetDatabaseType();
  return QStringLiteral("SELECT [Invoice Properties].[Invoice Number] as  [PO Number], Documents.[Transaction Date], ") +
         kTotalsColumns +
         QStringLiteral(
             "FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] "
             "WHERE ([Invoice Properties].[Invoice Number] = ") +
         Unicode(PONumber, db) + QStringLiteral(") AND (Documents.[User ID] in (") +
         TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
         QStringLiteral(")) AND (Documents.[Transaction Date] >= ") + YearStart(FiscalYear, db) +
         QStringLiteral(") AND (Documents.[Transaction Date] <= ") + YearEnd(FiscalYear, db) + QStringLiteral(")");
}

QString TSAPNumberReconciliation::PONumberInvoiceStatement(int UserID, const QString& PONumber, int FiscalYear,
                                                           TCountry VATCountry, const QString& BoxVAT,
                                                           const QString& BoxVATCorrections) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  return QStringLiteral("SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], ") +
         kTotalsColumns +
         QStringLiteral(
             "FROM [Invoice Properties] INNER JOIN Documents as Docs ON [Invoice Properties].[Document ID] = Docs.ID "
             "RIGHT OUTER JOIN IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
             "IntrastatToVATReference.VATNumber WHERE (IntrastatToVATReference.IntrastatNumber = ") +
         Plain(PONumber, db) + QStringLiteral(") AND (Docs.[User ID] in (") + users +
         QStringLiteral(") OR Docs.[User ID] IS NULL) AND (IntrastatToVATReference.UserID IN (") + users +
         QStringLiteral(")) AND (IntrastatToVATReference.FiscalYearLogistical = ") + Int(FiscalYear) +
         QStringLiteral(") AND (Docs.[Transaction Date] >= ") + YearStart(FiscalYear, db) +
         QStringLiteral(") AND (Docs.[Transaction Date] <= ") + YearEnd(FiscalYear, db) + QStringLiteral(") AND ") +
         BoxCountCondition(VATCountry, BoxVAT, BoxVATCorrections) + QStringLiteral("ORDER BY [FI Number]");
}

QString TSAPNumberReconciliation::FINumberIntrastatStatement(int UserID, const QString& FINumber, int FiscalYear) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // The year's bounds as date literals of the dialect: compared as texts they would miss every
  // date that the warehouse keeps as a number.
  return QStringLiteral("SELECT [Invoice Properties].[Invoice Number] AS [PO Number], Documents.[Transaction Date], ") +
         kTotalsColumns +
         QStringLiteral(
             "FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] "
             "INNER JOIN IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
             "IntrastatToVATReference.IntrastatNumber WHERE (Documents.[User ID] IN (") +
         users + QStringLiteral(")) AND (Documents.[Transaction Date] >= ") + YearStart(FiscalYear, db) +
         QStringLiteral(") AND (Documents.[Transaction Date] <= ") + YearEnd(FiscalYear, db) +
         QStringLiteral(") AND (IntrastatToVATReference.VATNumber = ") + Plain(FINumber, db) +
         QStringLiteral(") AND (IntrastatToVATReference.UserID IN (") + users +
         QStringLiteral(")) AND (IntrastatToVATReference.FiscalYear = ") + Int(FiscalYear) + QStringLiteral(")");
}

QString TSAPNumberReconciliation::FINumberInvoiceStatement(int UserID, const QString& FINumber, int FiscalYear,
                                                           TCountry VATCountry, const QString& BoxVAT,
                                                           const QString& BoxVATCorrections) {
  const TDatabaseType db = Module.GetDatabaseType();
  return QStringLiteral("SELECT [Invoice Properties].[Invoice Number] AS [FI Number], Docs.[Transaction Date], ") +
         kTotalsColumns +
         QStringLiteral(
             "FROM Documents as Docs INNER JOIN [Invoice Properties] ON Docs.ID = [Invoice Properties].[Document ID] "
             "WHERE ([Invoice Properties].[Invoice Number] = ") +
         Unicode(FINumber, db) + QStringLiteral(") AND (Docs.[User ID] in (") +
         TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
         QStringLiteral(")) AND (Docs.[Transaction Date] >= ") + YearStart(FiscalYear, db) +
         QStringLiteral(") AND (Docs.[Transaction Date] <= ") + YearEnd(FiscalYear, db) + QStringLiteral(") AND ") +
         BoxCountCondition(VATCountry, BoxVAT, BoxVATCorrections);
}

QString TSAPNumberReconciliation::Page(int UserID, const QString& Number, int FiscalYear, bool PONumber,
                                       const QString& IntrastatStatement, const QString& InvoiceStatement) {
  TSAPIntrastatReconciliationHtmlFormatter formatter;
  const QString title = CompanyTitle(UserID);
  if (PONumber)
    formatter.AddPONumberReportDetails(title, Number, FiscalYear);
  else
    formatter.AddFINumberReportDetails(title, Number, FiscalYear);
  {
    TPooledQuery read(Module);
    formatter.AddAllIntrastatDocuments(read.Open(IntrastatStatement));
  }
  {
    TPooledQuery read(Module);
    formatter.AddAllInvoiceDocuments(read.Open(InvoiceStatement));
  }
  return formatter.GenerateHtml();
}

QString TSAPNumberReconciliation::GenerateSAPReconciliationForPONumber(int UserID, const QString& PONumber,
                                                                      int FiscalYear, TCountry VATCountry,
                                                                      const QString& BoxVAT,
                                                                      const QString& BoxVATCorrections) {
  return Page(UserID, PONumber, FiscalYear, true, PONumberIntrastatStatement(UserID, PONumber, FiscalYear),
              PONumberInvoiceStatement(UserID, PONumber, FiscalYear, VATCountry, BoxVAT, BoxVATCorrections));
}

QString TSAPNumberReconciliation::GenerateSAPReconciliationForFINumber(int UserID, const QString& FINumber,
                                                                      int FiscalYear, TCountry VATCountry,
                                                                      const QString& BoxVAT,
                                                                      const QString& BoxVATCorrections) {
  return Page(UserID, FINumber, FiscalYear, false, FINumberIntrastatStatement(UserID, FINumber, FiscalYear),
              FINumberInvoiceStatement(UserID, FINumber, FiscalYear, VATCountry, BoxVAT, BoxVATCorrections));
}
