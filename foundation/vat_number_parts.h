#pragma once
// The ways the paper forms and the listing messages cut a VAT number into its parts (the split
// into country code and number is TReturnsFormattingUtils::SplitVATNumber).

#include <QString>

// The first two characters of the stored number, and the rest from the third.
QString VATNumberFirstTwo(const QString& Value);
QString VATNumberFromThird(const QString& Value);
// The letter prefix: blanks and "." removed, then the characters before the first digit.
QString VATNumberLetterPrefix(const QString& Value);
// The digits: trimmed, the first character deleted while it is no digit (at most twice), then
// blanks, no-break spaces and "." removed.
QString VATNumberDigits(const QString& Value);
// Blanks and "." removed (and no-break spaces with RemoveNoBreakSpaces), upper-cased, and every
// occurrence of the own country's code removed.
QString CleanedVATNumber(const QString& Value, const QString& OwnCountryCode, bool RemoveNoBreakSpaces);
