#pragma once
// The refund lines of an invoice line: one RefundReturn element per refund combination (VAT of
// another country claimed back), with the applicant's and the refunding country, the nature of
// the goods or services, the amounts with their deductible share, and the amounts in the
// currency of the refunding country, whose value set is moved to the front for it.

#include "document_processing/autofill/autofill_pass.h"

// Ends the pass when the document has no value set in the refunding country's currency (after
// recording the error); raises "<code> is needed for Refund" when it has a single value set.
TAutoFillStepResult AddRefundLines(TAutoFillPass& Pass, TAutoFillLine& Line);
