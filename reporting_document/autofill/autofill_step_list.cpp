#include "reporting_document/autofill/autofill_step_list.h"

#include "reporting_document/autofill/line_vat_code_resolution.h"

TAutoFillSteps ProgramAutoFillSteps() {
  TAutoFillSteps steps;
  // Per line: the VAT code and its combinations; then the amounts, currencies and their
  // corrections; then the checks that need the amounts, before the boxes.
  steps.LineSteps = {
      ResolveLineVATCode,
      CheckCreditNotesWithoutCertificate,
  };
  // Per combination: the closed-period check comes first, then the return boxes.
  steps.CombinationSteps = {
      CheckClosedPeriod,
  };
  // After the combinations: ledger, Intrastat, EC listing, local and reverse-charge listings,
  // refund and one-stop-shop lines, in this order.
  steps.ReportingSteps = {};
  return steps;
}
