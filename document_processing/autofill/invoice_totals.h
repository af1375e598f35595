#pragma once
// The closing steps of the auto-fill pass: invoice lines without a VAT code (left out under the
// setting that allows them, else rejected), the document totals filled in from the lines where
// the document lacks them and checked against the sums of the lines with the engine's
// tolerances and SAP exceptions, and the schema order of the completed document's elements.

#include "document_processing/autofill/autofill_pass.h"

// A line without VAT code: with rsAllowEmptyVATCodes "1" logged and left out, otherwise raises
// "The VAT Code is empty.".
TAutoFillStepResult SkipLineWithoutVATCode(TAutoFillPass& Pass, TAutoFillLine& Line);

// After the last line: the missing totals of every value set are summed from the lines, the
// lines without VAT code leave the document, and the totals of the first set are checked
// against the sums of the lines. A mismatch raises its message.
TAutoFillStepResult FillAndCheckInvoiceTotals(TAutoFillPass& Pass);

// Puts the children of the document root, of every invoice line and of the other elements that
// the pass adds children to (the invoice properties and value sets, the reporting lines) in the
// order of the reporting-document schema's sequences.
void RestoreElementOrder(TAutoFillPass& Pass);
