#include "document_processing/autofill/autofill_step_list.h"

#include "document_processing/autofill/currency_split.h"
#include "document_processing/autofill/document_classification.h"
#include "document_processing/autofill/ec_listing_lines.h"
#include "document_processing/autofill/intrastat_lines.h"
#include "document_processing/autofill/invoice_totals.h"
#include "document_processing/autofill/ledger_lines.h"
#include "document_processing/autofill/line_amounts.h"
#include "document_processing/autofill/line_consolidation.h"
#include "document_processing/autofill/line_vat_code_resolution.h"
#include "document_processing/autofill/local_listing_lines.h"
#include "document_processing/autofill/moss_return_lines.h"
#include "document_processing/autofill/pre_generated_reporting_elements.h"
#include "document_processing/autofill/refund_lines.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/autofill/vat_return_lines.h"

TAutoFillSteps ProgramAutoFillSteps() {
  TAutoFillSteps steps;
  steps.EmptyVATCode = SkipLineWithoutVATCode;
  steps.SplitDocumentPerCurrency = [](TAutoFillPass& Pass) { return SplitDocumentPerCurrency(Pass); };
  steps.PurchaseAndSaleCountries = [](TAutoFillPass& Pass, TCountry& PurchaseCountry, TCountry& SalesCountry) {
    return Pass.DataModule &&
           GetPurchaseAndSaleCountries(Pass.CompanyID, Pass.WorkingDOM, SalesCountry, PurchaseCountry, *Pass.DataModule);
  };
  steps.ConsolidateInvoiceLines = [](TAutoFillPass& Pass) {
    ConsolidateLines(Pass.Log, Pass.WorkingDOM.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties")));
  };
  steps.PreGeneratedDocument = PreGeneratedReportingElements;
  // Per line: the VAT code and its combinations; then the amounts, currencies and their
  // corrections; then the checks that need the amounts, before the boxes.
  steps.LineSteps = {
      ResolveLineVATCode,
      LineAmountsAndCurrencies,
      CheckCreditNotesWithoutCertificate,
  };
  // Per combination: the closed-period check comes first, then the return boxes.
  steps.CombinationSteps = {
      CheckClosedPeriod,
      VATReturnLines,
  };
  // After the combinations: ledger, Intrastat, EC listing, local and reverse-charge listings,
  // refund and one-stop-shop lines, in this order.
  steps.ReportingSteps = {
      LedgerLines,
      AddIntrastatLines,
      AddECListingLines,
      AddLocalAndReverseChargeListingLines,
      AddRefundLines,
      MossReturnStep,
  };
  // After the last line: the invoice totals; then the element order of the completed document.
  steps.TotalsSteps = {FillAndCheckInvoiceTotals};
  steps.RestoreElementOrder = RestoreElementOrder;
  steps.MoveIgnoredCurrencySetsToEnd = [](TAutoFillPass& Pass) { MoveIgnoredCurrencySetsToEnd(Pass.WorkingDOM); };
  return steps;
}
