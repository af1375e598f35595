#pragma once
// Documents that arrive with their reporting elements already made, above all the Intrastat
// extracts of SAP: nothing is generated per line. An SAP Intrastat document is accepted or
// refused by the rules of the SAP Intrastat interface (material-movement indication,
// triangulation, reporting country, kind of goods); its one delivered Intrastat element is kept
// for trade between two different member states (in the currency of the Intrastat country,
// freight left out), its document type follows its debit or credit indication, and refused
// documents with a financial document give a reconciliation entry. Every such document gets its
// missing statistical values from the commercial values and loses its listing lines of
// reporting indication 4.

#include "document_processing/autofill/autofill_pass.h"

// The pass's road for such a document; EndPass when the pass must end at once (a failed
// currency conversion, recorded as an error). A refused document leaves the pass with result 2.
TAutoFillStepResult PreGeneratedReportingElements(TAutoFillPass& Pass);
