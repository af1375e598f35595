#pragma once
// The Intrastat data of a stored document: the goods lines that the invoice lines carry, written
// right after each invoice line, and one Intrastat row per IntrastatReturn element with a known
// country, to which the goods lines written for it are linked (or, when no invoice line carries
// goods data for it, the element's own goods lines). Steps of storing a document, inside its
// transaction.

class TStoredDocumentRows;

// The Intrastat Lines rows of the invoice line at that 0-based position, one for every
// IntrastatReturn element that names the line or no readable line, not yet linked to a return.
void WriteInvoiceLineIntrastatRows(TStoredDocumentRows& Rows, int Index);
// One Intrastat row per IntrastatReturn element with a known country, with its goods lines.
void WriteIntrastatRows(TStoredDocumentRows& Rows);
