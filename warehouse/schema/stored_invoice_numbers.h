#pragma once
// Invoice numbers that earlier versions stored with blanks around them, among the documents and in
// the error log. This version writes every invoice number without them and looks for it so, so
// that a number with blanks and one without are one invoice in every order; the rows that earlier
// versions wrote are brought to the same form when a copy starts, each in one step with the other
// decisions on its invoice number (warehouse_locks.h).

class TEngineWarehouseDataModule;

// Trims the invoice numbers of the rows of [Invoice Properties] and [Error Log] that have white
// space around them, outside any transaction; a number that is nothing but white space stays. The
// rows that were trimmed; a warehouse that cannot be written keeps its rows, and the log says why.
int TrimStoredInvoiceNumbers(TEngineWarehouseDataModule& Module);
