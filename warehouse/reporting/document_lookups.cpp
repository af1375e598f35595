/*
 * Reads stored documents, box rows and VAT numbers for returns and validation, mostly with one
 * query per call whose rows are copied into the caller's objects. The two counting methods pass
 * straight on to TInvoiceCounts. The ledger VAT number has two entry points: the one with a cache
 * searches that first and falls back on the other. The class keeps no state beyond the module
 * reference, so a cache belongs to the caller.
 */
#include "warehouse/reporting/document_lookups.h"

#include "foundation/currency.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/invoice_counts.h"

using namespace master_data;

int TDocumentLookups::GetNumberOfInvoicesInPeriod(int UserID, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                                  TDateTime BookYearEndDate,
                                                  TReportingDocumentType ReportingDocumentType) {
  return TInvoiceCounts(Module).GetNumberOfInvoicesInPeriod(UserID, InvoiceNumber, BookYearStartDate, BookYearEndDate,
                                                            ReportingDocumentType);
}

int TDocumentLookups::GetNumberOfErrorsInPeriod(const QString& UserCode, const QString& InvoiceNumber,
                                                TDateTime BookYearStartDate, TDateTime BookYearEndDate,
                                                TReportingDocumentType ReportingDocumentType, bool IncludeHiddenErrors) {
  return TInvoiceCounts(Module).GetNumberOfErrorsInPeriod(UserCode, InvoiceNumber, BookYearStartDate, BookYearEndDate,
                                                          ReportingDocumentType, IncludeHiddenErrors);
}

bool TDocumentLookups::GetClearingInfo(int DocumentID, TClearingDocumentData& aClearingDocumentData) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [User ID], [Transaction Date], ClearingDate, ClearingDocumentNumber, ClearingDocumentAmount, "
                     "ClearingDocumentAccountInformation, ClearingDocumentPayementMethod, ClearingCurrency FROM "
                     "[Documents] WHERE ID = ") +
      Int(DocumentID));
  // Tested before the first assignment, so the caller's object keeps its contents when the
  // document doesn't exist.
  if (q.IsEmpty()) return false;
  q.First();
  TClearingDocumentData& d = aClearingDocumentData;
  d.DocumentDate = q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime();
  d.ClearingDocumentNumber = q.FieldByName(QStringLiteral("ClearingDocumentNumber")).AsString();
  d.ClearingDocumentDate = q.FieldByName(QStringLiteral("ClearingDate")).AsDateTime();
  d.ClearingAmount = q.FieldByName(QStringLiteral("ClearingDocumentAmount")).AsFloat();
  d.AccountInformation = q.FieldByName(QStringLiteral("ClearingDocumentAccountInformation")).AsString();
  bool ok = false;
  const int method = q.FieldByName(QStringLiteral("ClearingDocumentPayementMethod")).AsString().trimmed().toInt(&ok);
  // The payment method is stored as text. It is taken over only when it parses as a whole number
  // from cdpmNone to cdpmCheque; for empty text or "abc" ok is false, and PaymentMethod keeps the
  // value the caller's object already had.
  if (ok && method >= cdpmNone && method <= cdpmCheque) d.PaymentMethod = static_cast<TClearingDocumentPaymentMethod>(method);
  d.ClearingCurrency = CodeToCurrency(q.FieldByName(QStringLiteral("ClearingCurrency")).AsString());
  return true;
}

// Grouping gives one row for each pair of invoice number and country, however many box rows there
// are. A document with number A1 and boxes for BE and NL sets InvNr to A1 and lists both codes.
// With no rows both results stay empty.
void TDocumentLookups::GetInvoiceNumberAndCountries(int DocID, QString& InvNr, QStringList& Countries) {
  InvNr.clear();
  Countries.clear();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [Invoice Properties].[Invoice Number], [VAT Returns].Country FROM [Invoice Properties] INNER "
                     "JOIN [VAT Returns] ON [Invoice Properties].[Document ID] = [VAT Returns].[Document ID] WHERE "
                     "((([Invoice Properties].[Document ID]) = ") +
      Int(DocID) + QStringLiteral(")) GROUP BY [Invoice Properties].[Invoice Number], [VAT Returns].Country"));
  for (q.First(); !q.Eof(); q.Next()) {
    // The number comes from the first row only; an empty number there is not replaced by one from
    // a later row.
    if (InvNr.isEmpty() && q.RecNo() == 1) InvNr = q.Fields(0).AsString();
    Countries << q.Fields(1).AsString();
  }
}

// Joins the invoice lines to the company's VAT code setup, so an invoice counts when at least one
// line has a code set up for the country. Grouping reduces several such lines to one row per
// invoice number and document. The conditions stand in HAVING, so the company, date and country
// columns must also stay in GROUP BY. Only the company itself is matched, without its divisions,
// and the unnamed parameter takes no part.
void TDocumentLookups::GetInvoiceNrListSelectedData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                                    int, TNumberedLines& InvNrList) {
  InvNrList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral(
          "SELECT [Invoice Properties].[Invoice Number], Documents.ID, ReportingCombinations.Country FROM "
          "ReportingCombinations INNER JOIN ((Documents INNER JOIN [Invoice Properties] ON Documents.ID = [Invoice "
          "Properties].[Document ID]) INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = [Invoice Lines].[Invoice "
          "properties ID]) ON ([Invoice Lines].LineVATCode = ReportingCombinations.VATCode) AND "
          "(ReportingCombinations.UserID = Documents.[User ID]) GROUP BY [Invoice Properties].[Invoice Number], "
          "Documents.ID, Documents.[User ID], Documents.[Transaction Date], ReportingCombinations.Country HAVING "
          "(((Documents.[User ID])=") +
      Int(UserID) + QStringLiteral(") AND ((Documents.[Transaction Date])>=") + DateLiteral(StartDate, db) +
      QStringLiteral(" AND (Documents.[Transaction Date])<=") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((ReportingCombinations.Country)=") + Unicode(CountryToReportingCode(Country), db) +
      QStringLiteral(")) ORDER BY [Invoice Properties].[Invoice Number], Documents.ID "));
  for (q.First(); !q.Eof(); q.Next()) InvNrList.push_back({q.Fields(0).AsString(), q.Fields(1).AsInteger()});
}

// A single VAT number wins whatever its country: a company with only an NL number gets it for BE
// as well. With several numbers the first one of the asked country is taken, and with none at all
// the loop finds nothing and the blank is returned.
QString TDocumentLookups::GetVATNumberUsedForReconcillationLedger(int CompId, TCountry Country) {
  TVATNumberList numbers;
  TVATNumberStore(Module).GetVATNumbers(CompId, &numbers);
  if (numbers.size() == 1) return numbers.front()->VATNumber;
  const QString code = CountryToCode(Country);
  for (const auto& number : numbers)
    if (number->Country == code) return number->VATNumber;
  return QStringLiteral(" ");
}

QString TDocumentLookups::GetVATNumberUsedForReconciliationLedger(int CompId, TCountry Country,
                                                                  TVATNumberList* VatNumbersCache) {
  const QString code = CountryToCode(Country);
  if (VatNumbersCache) {
    // The cache may hold several companies, so both company and country must match. A hit returns
    // without any database access.
    for (const auto& number : *VatNumbersCache)
      if (number->CompanyID == CompId && number->Country == code) return number->VATNumber;
  }
  const QString answer = GetVATNumberUsedForReconcillationLedger(CompId, Country);
  if (VatNumbersCache) {
    // The answer is filed under the country that was asked for, even when it is the company's only
    // number from another country or the single blank. The next call for the same pair then finds
    // it, so a cache filled here is a record of answers rather than a list of registered numbers.
    auto number = std::make_unique<TVATNumbers>();
    number->CompanyID = CompId;
    number->Country = code;
    number->VATNumber = answer;
    VatNumbersCache->push_back(std::move(number));
  }
  return answer;
}

// Sums run over the company with its divisions and over all box countries, because country is not
// part of the grouping. Lines are added to HSL without clearing it, so a caller that reuses a list
// must empty it first.
void TDocumentLookups::GetReportPerVATCode(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry,
                                           QStringList* HSL) {
  if (!HSL) return;
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Sum([VAT Returns].[Box Value]), [VAT Returns].[Box Name], [VAT Returns].[Box Type] FROM "
                     "Documents INNER JOIN [VAT Returns] ON Documents.ID = [VAT Returns].[Document ID] WHERE "
                     "(((Documents.[User ID]) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND ((Documents.[Transaction Date]) >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(" AND (Documents.[Transaction Date]) <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(")) GROUP BY [VAT Returns].[Box Name], [VAT Returns].[Box Type] "));
  // The sum is the first column of the query but the last part of the line. Box 54 of type 1 with
  // a sum of 1500.25 becomes 54, a tab, 1, a tab and 1500.250000.
  for (q.First(); !q.Eof(); q.Next())
    *HSL << q.Fields(1).AsString() + u'\t' + QString::number(q.Fields(2).AsInteger()) + u'\t' +
                QString::number(q.Fields(0).AsFloat(), 'f', 6);
}
