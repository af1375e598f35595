#pragma once
// The invoice number as the warehouse keeps it and looks for it: without the white space around
// it, so that a number delivered with blanks and the same number without them are one invoice in
// the store, the error log, the double check and the delete task alike.

#include <QString>

// The number without the white space before and after it: every character that Unicode counts
// as white space (the blank, TAB, LF, VT, FF, CR, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000). A number of white space alone becomes empty.
QString StoredInvoiceNumber(const QString& Number);
