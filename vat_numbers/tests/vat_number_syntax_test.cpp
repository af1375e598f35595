/*
 * Checks the cleaning of VAT number texts and the length rule behind the prefix, each with a table
 * of cases run through one loop. Neither function tests check digits, so made-up numbers serve as
 * accepted cases.
 */
#include "vat_numbers/vat_number_syntax.h"

#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"

namespace {

TEST(NormalizeVATNumber, RemovesSeparatorsAndEdgesAndKeepsCase) {
  struct Case {
    const char* text;
    // The prefix goes after the cleaning, so a lone X with removal yields an empty text instead of
    // an error.
    bool removePrefix;
    const char* expected;
  };
  const Case cases[] = {
      {"be 0403.019.261", false, "be0403019261"},
      {"be 0403.019.261", true, "0403019261"},
      {" \t\nNL-004/495\\445_B:01;*? \r", false, "NL004495445B01"},
      {"DE\t123", false, "DE\t123"},  // a tab inside the text is no separator
      {" . - _ / ", false, ""},
      {"X", true, ""},
      {"ab#12", false, "ab#12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormalizeVATNumber(QString::fromUtf8(c.text), c.removePrefix), QString::fromUtf8(c.expected))
        << c.text;
}

TEST(CheckVATNumberSyntax, JudgesTheLengthBehindThePrefix) {
  struct Case {
    const char* number;
    bool expected;
  };
  // Only one MVA is dropped: NO123456789MVAMVA keeps twelve characters behind the prefix where
  // nine are allowed. The RO cases test just outside the range of 2 to 10.
  const Case cases[] = {
      {"", true},
      {" .-/ ", true},
      {"at U12345678", true},  // the prefix ignores case
      {"ATU1234567", false},
      {"NO 123 456 789 mva", true},
      {"NO123456789", true},
      {"NO123456789MVAMVA", false},
      {"GR123", true},  // no row for GR: more than two characters
      {"EL123", false},
      {"EL123456789", true},
      {"X", false},
      {"XX12", false},
      {"XX123", true},
      {"GB12345", true},
      {"GB123456", false},
      {"GB1234567890123", true},
      {"RO12", true},
      {"RO1", false},
      {"RO12345678901", false},
      {"CZ12345678", true},
      {"CZ1234567", false},
      {"CHE123456789MWST", true},
      {"CH1234567", false},
      {"CA123456789AB1234", true},
      {"DEDE123456789", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckVATNumberSyntax(QString::fromUtf8(c.number)), c.expected) << c.number;
}

}  // namespace
