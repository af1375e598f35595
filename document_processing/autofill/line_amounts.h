#pragma once
// The amounts of an invoice line made ready for its reporting lines: the corrections that some
// ERP sources need, the signs of the line, a warning for a fiscal-unit code between parties of
// different groups, the base moved into VAT for codes whose taxable amount counts as VAT, the
// first value set brought into the currency of the country whose ledger the line belongs to,
// missing VAT elements filled from the VAT code's rate and deductible share, and the line's
// amounts that the box and listing steps use. Per combination, the VAT rate, VAT code letter,
// flow type, good and item type of the line are completed and the line's VAT amount is checked
// against its VAT code.

#include "document_processing/autofill/autofill_pass.h"

// The line step, after the VAT code of the line is classified.
TAutoFillStepResult LineAmountsAndCurrencies(TAutoFillPass& Pass, TAutoFillLine& Line);

// The checks and completions of one reporting combination, before its boxes are made. Raises
// when the line's VAT amount does not match its VAT code (the line then fails).
void CheckCombinationAmounts(TAutoFillPass& Pass, TAutoFillLine& Line, TReportingCombination& Combination);
