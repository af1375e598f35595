#pragma once
// The nature-of-item codes of VAT-refund applications (six digits aabbcc: main category, sub-code,
// sub-sub-code) and each refunding country's rules for them: whether a code may be used, whether
// the country fixes its deductible percentage, the percentage, the English description of the code
// and the English note on the country's deduction rule where the percentage is not fixed.

#include "foundation/country.h"

#include <QString>

class TNatureOfItemForRefundCombinations {
 public:
  // The code is trimmed; it must be the full six digits.
  static bool IsValidNatureOfItem(const QString& NatureOfItemCode, TCountry RefundingCountry);
  // The other questions fill a shorter code with "0" to six characters ("01" is 010000, "1" is
  // 100000).
  static bool NatureOfItemHasFixedPercentage(const QString& NatureOfItemCode, TCountry Country);
  // The fixed rate, or 100 where the country fixes none: where a note explains its rate, and for
  // a code the country does not accept or that is no code at all.
  static double GetNatureOfItemPercentage(const QString& NatureOfItemCode, TCountry Country);
  static QString GetNatureOfItemDescription(const QString& NatureOfItemCode);
  // Non-empty exactly when the code is valid for the country and its rate is not fixed.
  static QString GetNatureOfItemPercentageDescription(const QString& NatureOfItemCode, TCountry Country);
};

// The code as the tables read it: characters up to blank (blanks, tabs, line breaks) removed
// around it and a shorter text filled on the right with "0" to six places, so "01" is 010000 and
// "1" is 100000. A longer text stays as it is.
QString NatureOfItemInSixPlaces(const QString& Code);
