#pragma once
// The VAT-return box rows and the official-ledger rows of a stored document, which the return
// calculation sums per box and period and the ledgers number. Steps of storing a document,
// inside its transaction, after the invoice lines.

class TStoredDocumentRows;

// One VAT Returns row per VATReturn element of a known country.
void WriteVATReturnRows(TStoredDocumentRows& Rows);
// One Ledgers row per Ledger element of a known country; an Italian self-invoice line gets the
// number of its self-invoice.
void WriteLedgerRows(TStoredDocumentRows& Rows);
