#pragma once
// Invoice lines that cancel each other except for their VAT (same VAT code, opposite base and
// VAT amounts) become one line whose VAT is carried as self-assessed VAT: the pair an ERP books
// for a reverse-charge purchase.

#include "platform/xml_dom.h"

class TLog;

// Merges matching pairs of InvoiceLines children of InvoiceProperties in place until no pair is
// left: of a pair (i, j) the line i stays when its Flow is "IN", else line j; its VAT amounts
// move into its VATReversed elements (made where it lacks them) and become 0.
void ConsolidateLines(TLog* Log, const TDomNode& InvoiceProperties);
