#pragma once
// A refund document entered by hand written as reporting-document XML text, ready for the
// inbox: the supplier and its VAT registration, the invoice values and one invoice line per
// refund line, whose VAT code is the line's refund code.

#include "refunds/refund_model.h"

#include <QString>

// The refund code of a line: refunding country, document letter (P invoice, U import document,
// I simplified invoice), "K", the rate times ten in three digits, "E", the nature-of-item code in
// its six places and, unless it is 100, the pro-rata percentage times 100. The reader of refund
// codes finds each part by its place, so a code that cannot be written in them is refused: a
// document without a document type, and a nature-of-item code that is empty or longer than six
// characters once blanks around it are dropped (a shorter one fills up with "0" as the code tables
// read it: "06" as 060000, "1" as 100000).
QString ManualRefundLineVATCode(const TManualRefundDocument& Document, const TManualRefundDocumentLine& Line);

// The document as one text without line breaks, each element preceded by the tabs of its depth;
// texts escaped, amounts with six decimals and the "Used Decimal Separator", dates as yyyy-mm-dd.
// Raises when the document has no supplier or no supplier VAT number, and for a refund code that
// cannot be written.
QString GenerateManualRefundDocumentXML(const TManualRefundDocument& RefundDocumentData);
