#pragma once
// How a Czech EC sales listing writes its lines, on the paper form and in the DPHSHV message
// alike: the VAT number without its country code, the transaction code, and the value rounded to
// a whole number.

#include "listings/ec_listing/ic_listing_line.h"

#include <QString>

class TCZListingValues {
 public:
  // Value without blanks, no-break spaces and ".", upper-cased, every "CZ" removed.
  static QString FormatVATNumber(const QString& Value);
  // "2" for a triangular line, "0" for any other.
  static QString QSTransactionTypeToString(const TICListingLine& QSLine);
  // True when Value without blanks is "0".
  static bool IsSalesTransaction(const QString& Value);
  // Value rounded to a whole number, halves to the even neighbour.
  static double RoundQSListingValue(double Value);
};
