#pragma once
// The VAT-return lines of an invoice line: for each of its reporting combinations the boxes that
// the country's return tables give the combination, each box's amount worked out from the line's
// base, VAT and deductible VAT and brought into the country's currency, written as one VATReturn
// element per box, and the boxes of one invoice line merged per box.

#include "document_processing/autofill/autofill_pass.h"

// The combination step, after the closed-period check of the combination. Ends the pass when
// the transaction is not possible in the country or the line's amounts cannot be brought into
// the country's currency.
TAutoFillStepResult VATReturnLines(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination);
