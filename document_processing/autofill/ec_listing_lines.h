#pragma once
// The EC sales and acquisition listing lines of an invoice line: per combination with a
// listing type, a QuarterlySalesListing element on the sales side (supplies to customers in
// other member states) or on the acquisition side (purchases from suppliers in other member
// states), after the checks of the VAT number the partner used. An SAP line that names another
// used VAT number than the document sends the changed document back to the inbox.

#include "document_processing/autofill/autofill_pass.h"

// The listing step of a line; ends the pass (result 2) after a redelivery.
TAutoFillStepResult AddECListingLines(TAutoFillPass& Pass, TAutoFillLine& Line);
