#pragma once
// The Extrastat data of a stored document: one Extrastat row per ExtrastatReturn element with a
// known country and below it one Extrastat Lines row per ExtrastatDetails element. A step of
// storing a document, inside its transaction.

class TStoredDocumentRows;

void WriteExtrastatRows(TStoredDocumentRows& Rows);
