#pragma once
// The domestic listing lines of an invoice line: a CutomerListing element (the format spells it
// so) per combination of the partner's country that the country's local listing takes, and a
// ReverseChargeListing element per domestic reverse-charge combination (flow types "DRC...")
// that the country's reverse-charge listing takes, with its amounts.

#include "document_processing/autofill/autofill_pass.h"

TAutoFillStepResult AddLocalAndReverseChargeListingLines(TAutoFillPass& Pass, TAutoFillLine& Line);
