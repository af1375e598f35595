#pragma once
// The amounts that the listing and refund lines of an invoice line report: the line's amount
// signed by the document type and the line's cancellation mark, and the factor that brings it
// from the document's first currency into the currency of the listing or refund country (the
// VAT-return lines work that factor out from the same line data).

#include "foundation/country.h"
#include "foundation/currency.h"
#include "document_processing/autofill/autofill_pass.h"
#include "document_processing/autofill/country_currency_rate.h"

#include <QString>

// Sign × |Value| for a sales or purchase invoice (document types 0 and 1), its negation for
// every other document type; Sign is -1 for a cancelled line, else 1 (times the sign factor
// where the listing asks for it).
double ReportedAmount(int DocumentType, int Sign, double Value);

// The ISO code of the line's first currency: the pass's, else the Currency of the document's
// first InvoiceValues.
QString LineFirstCurrency(TAutoFillPass& Pass, const TAutoFillLine& Line);

// What the country-currency rate of the line is worked out from, with the given first currency.
TCountryCurrencyRateLine CountryCurrencyRateLineOf(TAutoFillPass& Pass, const TAutoFillLine& Line,
                                                   TCurrency FirstCurrency);

// The factor from the line's first currency into the country's currency at the transaction
// date: 1 when they are the same; when the document gives no rate, the finding "Second currency
// must be ..." is recorded and the factor is 1.
double LineCountryCurrencyRate(TAutoFillPass& Pass, TAutoFillLine& Line, TCountry Country);
