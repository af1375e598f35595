#pragma once
// The reconciliation of a stored document: for every invoice line and every country whose return
// holds boxes of that line, one row with the line's amounts in that country's currency, the
// parties of the invoice and the line's taxable-basis and VAT boxes of that country as two
// small XML texts. A step of storing a document, inside its transaction.

#include <QString>

class TStoredDocumentRows;

void WriteReconciliationRows(TStoredDocumentRows& Rows);

// One box of the box XML texts: an empty Box element with the box name, the value with six
// decimals and the declaration type (empty for none), the texts escaped.
QString ReconciliationBoxElement(const QString& BoxName, double BoxValue, const QString& DeclarationType);
