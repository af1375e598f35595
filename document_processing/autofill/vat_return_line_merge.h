#pragma once
// Folds the VAT-return lines that one invoice line produced into one line per box: lines of the
// same box name, country, declaration type and box type become the first of them, holding the
// summed value.

#include "platform/xml_dom.h"

#include <vector>

// The lines are the VATReturn elements whose ProducedByInvoiceItem is LineNumber.
void MergeDuplicateVATReturnLines(int LineNumber, TDomDocument& XMLDoc);
// The same over the lines given (those an invoice line produced, in document order), found from
// the invoice line instead of the whole document; the lines merged away leave the list.
void MergeDuplicateVATReturnLines(std::vector<TDomNode>& Lines, TDomDocument& XMLDoc);
