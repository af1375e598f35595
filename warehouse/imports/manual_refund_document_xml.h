#pragma once
// A refund document entered by hand written as reporting-document XML text, ready for the
// inbox: the supplier and its VAT registration, the invoice values and one invoice line per
// refund line, whose VAT code is the line's refund code.

#include "refunds/refund_model.h"

#include <QString>

// The refund code of a line: refunding country, document letter (P invoice, U import document,
// I simplified invoice), "K", the rate times ten in three digits, "E", the nature of item and,
// unless it is 100, the pro-rata percentage times 100.
QString ManualRefundLineVATCode(const TManualRefundDocument& Document, const TManualRefundDocumentLine& Line);

// The document as one text without line breaks, each element preceded by the tabs of its depth;
// texts escaped, amounts with six decimals and the "Used Decimal Separator", dates as yyyy-mm-dd.
// Raises when the document has no supplier or no supplier VAT number.
QString GenerateManualRefundDocumentXML(const TManualRefundDocument& RefundDocumentData);
