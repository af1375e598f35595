#pragma once
// The reconciliation of a stored document: for every invoice line and every country whose return
// holds boxes of that line, one row with the line's amounts in that country's currency, the
// parties of the invoice and the line's taxable-basis and VAT boxes of that country as two
// small XML texts. A step of storing a document, inside its transaction.

class TStoredDocumentRows;

void WriteReconciliationRows(TStoredDocumentRows& Rows);
