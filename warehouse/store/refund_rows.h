#pragma once
// The last rows of a stored document: its refund lines with the invoice's supplier data, its
// MOSS return lines, and the scanned file that its first additional document reference names,
// taken from the documents inbox folder as the document's attachment. Steps of storing a
// document, inside its transaction.

class TStoredDocumentRows;

// One RefundListing row per RefundReturn element with a known refund country.
void WriteRefundRows(TStoredDocumentRows& Rows);
// One MossReturn row per entry of the document's MOSS return list with a known MOSS country;
// nothing when the binding gives the document no such list.
void WriteMossReturnRows(TStoredDocumentRows& Rows);
// The scanned file as the document's attachment; the file is listed for removal after the
// commit once its attachment row is written. A file that cannot be read, or a name that leads
// out of the folder, gives an attachment without data and leaves every file where it is; none is
// added when the document's UUID already has an attachment of that name.
void WriteScannedDocumentAttachment(TStoredDocumentRows& Rows);
