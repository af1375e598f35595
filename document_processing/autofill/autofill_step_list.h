#pragma once
// The steps of the program's auto-fill pass, in the order in which they run: the one list to
// extend when a kind of reporting line joins the pass.

#include "document_processing/autofill/autofill_pass.h"

TAutoFillSteps ProgramAutoFillSteps();
