#pragma once
// Folds the VAT-return lines that one invoice line produced into one line per box: lines of the
// same box name, country, declaration type and box type become the first of them, holding the
// summed value.

#include "platform/xml_dom.h"

void MergeDuplicateVATReturnLines(int LineNumber, TDomDocument& XMLDoc);
