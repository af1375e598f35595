#pragma once
// The ledger lines of an invoice line: one Ledger element per country in which the line's
// VAT-return lines were made (the sales or purchase book of that country), and for Italian
// reverse-charge purchases the second entry in the Italian sales book.

#include "document_processing/autofill/autofill_pass.h"

// The reporting step right after the VAT-return lines of the line.
TAutoFillStepResult LedgerLines(TAutoFillPass& Pass, TAutoFillLine& Line);
