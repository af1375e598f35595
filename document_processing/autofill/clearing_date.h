#pragma once
// Documents dated at their clearing (payment): a VAT code set up to date its documents at the
// clearing date holds a document back ("9000-01-01") until its clearing document arrives, and
// redates it when it has one; one set up for the invoice date redates it at its invoice date.

#include "platform/xml_dom.h"
#include "document_processing/autofill/autofill_pass.h"

class TEngineWarehouseDataModule;
class TLog;
class TReportingCombination;
class TReportingDocument;

// The date of the document (TransactionDateNode in XMLDoc) as the line's combination wants it.
// Redeliver: the date moved and the document must be processed again with it. Stop: the
// clearing data of a dated document lack a payment method (recorded). Later lines that keep the
// date must agree with the date the first line left, else the conflict is recorded; a line that
// moves it leaves the comparison to the copy sent round again.
void ApplyClearingDate(TReportingDocument& Document, TDomNode TransactionDateNode, TDomDocument& XMLDoc,
                       const TReportingCombination* Combination, TLog* Log, int LineIndex, bool& Redeliver,
                       bool& Stop);
// The step of a line: a stop ends the pass, a redelivery puts the document as it was delivered
// back into the inbox with its new date and ends the pass with result 2. A new date that differs
// from the date an earlier line's rule gave the document is a conflict: recorded, and the
// document is not sent round again.
TAutoFillStepResult ClearingDateStep(TAutoFillPass& Pass, TAutoFillLine& Line);
