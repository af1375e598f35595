/*
 * Builds the SQL of both sides of a reconciliation and renders the rows as one HTML page. The side
 * to which the searched number belongs is found directly by invoice number, while the opposite
 * side is reached through IntrastatToVATReference. Both sides select the same columns through one
 * helper, so the formatter gets rows of one shape. The public Generate methods first build both
 * statements and then hand them to Page, which opens them one after the other. Literals are
 * written for the database type that the module reports.
 */
#include "warehouse/reporting/sap_number_reconciliation.h"

#include "foundation/date_time.h"
#include "sql/reports/intrastat_reconciliation_html_reports.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

namespace {

// The trailing blank matters: the callers append FROM directly after this text.
const QString kTotalsColumns = QStringLiteral(
    "[Invoice Properties].[Total Value excl VAT], [Invoice Properties].[Total Value], "
    "[Invoice Properties].[Total Value excl VAT 2], [Invoice Properties].[Total Value 2] ");

// The columns of either side: the invoice number named As (its column heading), the transaction
// date of the documents Docs, and the invoice's totals.
QString SideColumns(const QString& As, const QString& Docs) {
  // As is pasted as it stands and has to bring its own AS keyword: "AS [FI Number]" with "Docs"
  // gives "[Invoice Number] AS [FI Number], Docs.[Transaction Date], ...".
  return QStringLiteral("SELECT [Invoice Properties].[Invoice Number] ") + As + QStringLiteral(", ") + Docs +
         QStringLiteral(".[Transaction Date], ") + kTotalsColumns;
}

// The documents Docs dated within the fiscal year, 1 January to 31 December.
QString WithinFiscalYear(const QString& Docs, int FiscalYear, TDatabaseType db) {
  // For 2023 this gives a lower bound of 1 January 2023 and an upper bound of 31 December 2023,
  // both included. The two comparisons are bracketed separately but not as a pair, so the result
  // may be joined to other conditions with AND; an OR beside it would split the range.
  return u'(' + Docs + QStringLiteral(".[Transaction Date] >= ") + DateLiteral(EncodeDate(FiscalYear, 1, 1), db) +
         QStringLiteral(") AND (") + Docs + QStringLiteral(".[Transaction Date] <= ") +
         DateLiteral(EncodeDate(FiscalYear, 12, 31), db) + u')';
}

// The side of the number itself: the invoices that carry it, of the company and its divisions
// (Users), within the fiscal year. From names the documents table as Docs.
QString InvoicesOfTheNumber(const QString& As, const QString& From, const QString& Docs, const QString& Number,
                            const QString& Users, int FiscalYear, TDatabaseType db) {
  // From and Docs have to agree: with "Documents as Docs" the name is "Docs", with plain
  // "Documents" it is the table itself. The text ends inside the WHERE clause, without an ORDER
  // BY, so that a caller can append further AND conditions.
  return SideColumns(As, Docs) + QStringLiteral("FROM ") + From +
         QStringLiteral(" INNER JOIN [Invoice Properties] ON ") + Docs +
         QStringLiteral(".ID = [Invoice Properties].[Document ID] WHERE ([Invoice Properties].[Invoice Number] = ") +
         Unicode(Number, db) + QStringLiteral(") AND (") + Docs + QStringLiteral(".[User ID] in (") + Users +
         QStringLiteral(")) AND ") + WithinFiscalYear(Docs, FiscalYear, db);
}

}  // namespace

// A company that is not found, or that has no positive ID, shows its number in place of the name:
// 12 becomes "12 - 12".
QString TSAPNumberReconciliation::CompanyTitle(int UserID) {
  const auto company = TCompanyRecordStore(Module).GetCompany(UserID);
  const QString name = company && company->ID > 0 ? company->Name : QString::number(UserID);
  return QString::number(UserID) + QStringLiteral(" - ") + name;
}

// The count is a correlated subquery on Docs.ID, so it fits only into a statement that names its
// documents table Docs. That is why the two invoice statements use this alias. It tests for
// existence and adds no join, so an invoice with several matching boxes is not repeated by it.
QString TSAPNumberReconciliation::BoxCountCondition(TCountry VATCountry, const QString& BoxVAT,
                                                    const QString& BoxVATCorrections) const {
  const TDatabaseType db = Module.GetDatabaseType();
  QString condition = QStringLiteral("(0 < (SELECT COUNT(ID) ") + QStringLiteral("FROM [VAT Returns] ") +
                      QStringLiteral("WHERE ([Document ID] = Docs.ID) AND (Country = ") +
                      Unicode(CountryToCode(VATCountry), db) + QStringLiteral(") AND ") +
                      QStringLiteral("([Box Type] = 0) ");
  // Without box names a taxable-basis box of the country is enough. The name test has to be left
  // out then, because it would compare the box names with two empty texts. One given name is
  // enough to switch it on, and a match with either name counts.
  if (!BoxVAT.isEmpty() || !BoxVATCorrections.isEmpty())
    condition += QStringLiteral(" AND (([Box Name] = ") + Unicode(BoxVAT, db) + QStringLiteral(") OR ([Box Name] = ") +
                 Unicode(BoxVATCorrections, db) + QStringLiteral(")) ");
  // Closes the subquery and the comparison around it, both opened at the start of the text.
  return condition + QStringLiteral("))");
}

// A purchase-order number is itself the invoice number of the Intrastat documents, so this side
// needs no cross-reference.
QString TSAPNumberReconciliation::PONumberIntrastatStatement(int UserID, const QString& PONumber, int FiscalYear) {
  return InvoicesOfTheNumber(
      QStringLiteral("as  [PO Number]"), QStringLiteral("Documents"), QStringLiteral("Documents"), PONumber,
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), FiscalYear, Module.GetDatabaseType());
}

// Goes from the purchase-order number (IntrastatNumber) through the reference rows to the invoices
// whose number is the row's VATNumber. If PO 450 has reference rows for 900 and 901, the invoices
// of both numbers can appear. The year is tested twice: as FiscalYearLogistical on the reference
// row and as the transaction date on the invoice. The ORDER BY uses the column heading, so the
// alias given to SideColumns and the name in the ORDER BY must change together.
QString TSAPNumberReconciliation::PONumberInvoiceStatement(int UserID, const QString& PONumber, int FiscalYear,
                                                           TCountry VATCountry, const QString& BoxVAT,
                                                           const QString& BoxVATCorrections) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  return SideColumns(QStringLiteral("AS [FI Number]"), QStringLiteral("Docs")) +
         QStringLiteral(
             "FROM [Invoice Properties] INNER JOIN Documents as Docs ON [Invoice Properties].[Document ID] = Docs.ID "
             "RIGHT OUTER JOIN IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
             "IntrastatToVATReference.VATNumber WHERE (IntrastatToVATReference.IntrastatNumber = ") +
         Plain(PONumber, db) + QStringLiteral(") AND (Docs.[User ID] in (") + users +
         QStringLiteral(") OR Docs.[User ID] IS NULL) AND (IntrastatToVATReference.UserID IN (") + users +
         QStringLiteral(")) AND (IntrastatToVATReference.FiscalYearLogistical = ") + Int(FiscalYear) +
         QStringLiteral(") AND ") + WithinFiscalYear(QStringLiteral("Docs"), FiscalYear, db) + QStringLiteral(" AND ") +
         BoxCountCondition(VATCountry, BoxVAT, BoxVATCorrections) + QStringLiteral("ORDER BY [FI Number]");
}

// The opposite direction: the FI number is looked up as VATNumber, and the row's IntrastatNumber
// leads to the Intrastat documents. The reference year is taken from FiscalYear here, not from
// FiscalYearLogistical as in the purchase-order statement. Company and divisions are checked on
// the documents and on the reference rows.
QString TSAPNumberReconciliation::FINumberIntrastatStatement(int UserID, const QString& FINumber, int FiscalYear) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString users = TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID);
  // The year's bounds as date literals of the dialect: compared as texts they would miss every
  // date that the warehouse keeps as a number.
  return SideColumns(QStringLiteral("AS [PO Number]"), QStringLiteral("Documents")) +
         QStringLiteral(
             "FROM Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] "
             "INNER JOIN IntrastatToVATReference ON [Invoice Properties].[Invoice Number] = "
             "IntrastatToVATReference.IntrastatNumber WHERE (Documents.[User ID] IN (") +
         users + QStringLiteral(")) AND ") + WithinFiscalYear(QStringLiteral("Documents"), FiscalYear, db) +
         QStringLiteral(" AND (IntrastatToVATReference.VATNumber = ") + Plain(FINumber, db) +
         QStringLiteral(") AND (IntrastatToVATReference.UserID IN (") + users +
         QStringLiteral(")) AND (IntrastatToVATReference.FiscalYear = ") + Int(FiscalYear) + QStringLiteral(")");
}

// The FI number is the invoice number itself, so the invoices are found directly and the box
// condition is appended to the open WHERE clause. Docs is passed as the alias because that
// condition refers to it.
QString TSAPNumberReconciliation::FINumberInvoiceStatement(int UserID, const QString& FINumber, int FiscalYear,
                                                           TCountry VATCountry, const QString& BoxVAT,
                                                           const QString& BoxVATCorrections) {
  return InvoicesOfTheNumber(
             QStringLiteral("AS [FI Number]"), QStringLiteral("Documents as Docs"), QStringLiteral("Docs"), FINumber,
             TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID), FiscalYear, Module.GetDatabaseType()) +
         QStringLiteral(" AND ") + BoxCountCondition(VATCountry, BoxVAT, BoxVATCorrections);
}

// PONumber selects only the heading and is not checked against the statements, so a caller has to
// pass the flag and the two statements of the same kind of number.
QString TSAPNumberReconciliation::Page(int UserID, const QString& Number, int FiscalYear, bool PONumber,
                                       const QString& IntrastatStatement, const QString& InvoiceStatement) {
  TSAPIntrastatReconciliationHtmlFormatter formatter;
  const QString title = CompanyTitle(UserID);
  if (PONumber)
    formatter.AddPONumberReportDetails(title, Number, FiscalYear);
  else
    formatter.AddFINumberReportDetails(title, Number, FiscalYear);
  {
    // The braces end this query before the next one is created, so the page does not hold two at a
    // time.
    TPooledQuery read(Module);
    formatter.AddAllIntrastatDocuments(read.Open(IntrastatStatement));
  }
  {
    TPooledQuery read(Module);
    formatter.AddAllInvoiceDocuments(read.Open(InvoiceStatement));
  }
  // Comes last, after the heading and the rows of both sides have been handed to the formatter.
  return formatter.GenerateHtml();
}

QString TSAPNumberReconciliation::GenerateSAPReconciliationForPONumber(int UserID, const QString& PONumber,
                                                                      int FiscalYear, TCountry VATCountry,
                                                                      const QString& BoxVAT,
                                                                      const QString& BoxVATCorrections) {
  // Both statements are complete before Page opens the first one. C++ does not fix the order in
  // which the two arguments are evaluated, so neither may come to depend on the other.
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
