#pragma once
// VAT numbers as the engine cleans and first judges them: the normalisation that the checks
// and the listing, Intrastat and form outputs use, and the syntax check of the length of the
// number part behind the two-letter country prefix.

#include <QString>

class TVATNumberText;

// The text without leading and trailing blanks and control characters and without any of the
// characters . , - _ / \ ? ; : * and blank; with RemovePrefix its first two characters go too.
// Letters keep their case.
QString NormalizeVATNumber(const QString& Text, bool RemovePrefix);

// True when the number is empty after normalisation or when the part behind its prefix has a
// length that the prefix's country allows (prefixes without a rule: more than two characters).
bool CheckVATNumberSyntax(const QString& VATNumber);

// The length rule of the number's prefix; for NO a trailing "MVA" is deleted from the number
// first. Shared with the check-digit check, which applies it before every country rule.
bool HasAllowedVATNumberLength(TVATNumberText& Number);
