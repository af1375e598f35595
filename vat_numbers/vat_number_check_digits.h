#pragma once
// Whether a VAT number is technically correct: the characters of the number part and, where
// the country's numbering has one, its check digit or check letter by the national rule.

#include <QString>

// True when the number is empty after normalisation or passes the rule of its prefix (EL and
// GR both Greek; prefixes without a rule of their own: more than two characters, one of them a
// digit). Never raises; malformed input gives False. Allocates nothing.
bool CheckVATNumberCheckDigits(const QString& VATNumber);
