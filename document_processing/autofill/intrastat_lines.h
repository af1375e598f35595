#pragma once
// The Intrastat lines of an invoice line: one IntrastatReturn element per combination flagged
// for Intrastat, with the transaction and reporting types the document does not carry itself
// and the countries of dispatch and arrival, unless the reporter files no Intrastat in that
// direction; and the statistical values that the line's goods details lack.

#include "document_processing/autofill/autofill_pass.h"

TAutoFillStepResult AddIntrastatLines(TAutoFillPass& Pass, TAutoFillLine& Line);
