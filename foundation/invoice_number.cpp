#include "foundation/invoice_number.h"

QString StoredInvoiceNumber(const QString& Number) { return Number.trimmed(); }
