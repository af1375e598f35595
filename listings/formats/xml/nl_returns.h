#pragma once
// Helpers of the Dutch messages: message identifiers, the form of a customer's VAT number and the
// period code of a corrected period.

#include "foundation/date_time.h"

#include <QString>

class TNLReturns {
 public:
  // The first 11 characters of the digit text of a new GUID.
  static QString GenerateMessageID();
  // "OB-" and the first 8 characters of the digit text of a new GUID.
  static QString GenerateVATReturnsMessageID();
  // Upper-cased, the first country code found in it (Greece as "EL") removed, normalised.
  static QString FormatVATNumber(const QString& VATNumber);
  // The two-digit year and the two-digit calendar quarter of the date ("1203" for August 2012).
  static QString ConvertDateToTimeSpan(TDateTime ADate);

 private:
  static QString GUIDDigits();
};
