#pragma once
// Invoice numbers that earlier versions stored with white space around them, among the documents
// and in the error log. This version writes every invoice number as StoredInvoiceNumber gives it
// and looks for it so, so that a number with blanks and one without are one invoice in every
// order; the rows that earlier versions wrote are brought to the same form by a step of the
// warehouse's upgrade that runs once for each warehouse, each batch of rows in one step with the
// other decisions on their invoice numbers (warehouse_locks.h). The warehouse records that the
// step is done in its settings table, under kStoredInvoiceNumbersTrimmedSetting, so that a later
// start reads one row instead of every invoice number.

#include <QString>

class TEngineWarehouseDataModule;

// The row of ReportingSettings that says the step is done.
inline constexpr const char* kStoredInvoiceNumbersTrimmedSetting = "InvoiceNumbersTrimmed";

// What a pass of the trim did.
struct TStoredInvoiceNumberTrim {
  // The rows whose numbers it trimmed.
  int Trimmed = 0;
  // False where a table could not be read or a batch not written (the log says why): its rows
  // keep their numbers, and the step is not done.
  bool Complete = true;
};

// Trims the invoice numbers of the rows of [Invoice Properties] and [Error Log] that
// StoredInvoiceNumber would change, outside any transaction; a number that is nothing but white
// space stays, and so does a row that another copy changed meanwhile. Reads every row's number,
// a range of IDs at a time.
TStoredInvoiceNumberTrim TrimStoredInvoiceNumbers(TEngineWarehouseDataModule& Module);

// The step of the upgrade: where the warehouse does not record it as done, trims the numbers and,
// where every row could be read and written, records it. A record that cannot be read counts as
// missing; one that cannot be written leaves the step to the next start, and the log says why.
void TrimStoredInvoiceNumbersOnce(TEngineWarehouseDataModule& Module);

// Records the step as done without a trim: for a new warehouse, which holds no earlier version's
// rows. A record that cannot be written is said in the log.
void MarkStoredInvoiceNumbersTrimmed(TEngineWarehouseDataModule& Module);
