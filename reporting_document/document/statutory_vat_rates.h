#pragma once
// The statutory VAT rates of the countries and regions the engine reports for, with the dates on
// which they changed, and the detection of the rate type that an observed percentage belongs to.
// Rate types are single upper-case letters: S standard, R main reduced, M intermediate, L lowest
// reduced, Z zero, T and U two further rates of some regions, X one further rate of Germany.
//
// The table is dated: its last change takes effect on 2015-01-01. Rates changed since then are
// not known to it and must be set up by hand in the company's reporting combinations.

#include "foundation/country.h"
#include "foundation/date_time.h"

#include <QChar>

// The rate in percent (21 means 21 %) of that type in the country on the date; -1 when no such
// rate is known: a country or region without rates, a letter the country does not list (lower-case
// letters included), or a date before the first date from which the letter has a value. A change
// applies from the start of its day.
double GetStatutoryVATRate(TCountry Country, QChar RateType, TDateTime Date);

// The first of the letters Z, L, R, M, T, U and S whose statutory rate r on the date satisfies
// r - Tolerance < VATRate < r + Tolerance; for Germany, when none matches, S for a percentage
// within the tolerance of 19, 16 or 3. The character with code 0 when nothing matches. The letter X
// is never detected.
QChar DetectVATRateType(TCountry Country, double VATRate, TDateTime Date, double Tolerance);
