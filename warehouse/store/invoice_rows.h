#pragma once
// The invoice of a stored document: its header with the totals of up to five currencies, its
// booking information, and one row per invoice line with the line's values in up to five
// currencies. Steps of storing a document, inside its transaction.

class TStoredDocumentRows;

// The Invoice Properties row; sets the invoice header's ID and the parties' VAT numbers.
void WriteInvoicePropertiesRow(TStoredDocumentRows& Rows);
// One BookingInformation row per booking of the header.
void WriteBookingInformationRows(TStoredDocumentRows& Rows);
// The Invoice Lines row of the line at that 0-based position; sets its entry of the line IDs
// (sized to the number of lines on the first call).
void WriteInvoiceLineRow(TStoredDocumentRows& Rows, int Index);
