/*
 * Checks the helpers that split a VAT number into letter prefix and digits and strip separators
 * from it, mostly through small tables of input and expected parts.
 */
#include <gtest/gtest.h>

#include "foundation/vat_number_parts.h"
#include "tests/support/qt_printers.h"

namespace {

struct VATCase {
  const char* value;
  const char* prefix;
  const char* digits;
};

TEST(VATNumberParts, LettersAndDigits) {
  const VATCase cases[] = {
      {"BE 0123.456.789", "BE", "0123456789"},
      {"be0123456789", "be", "0123456789"},
      {"  DE 123 456 789", "DE", "123456789"},
      // only two leading letters are dropped from the digits
      {"ATU12345678", "ATU", "U12345678"},
      {"0123456789", "", "0123456789"},
  };
  for (const VATCase& c : cases) {
    EXPECT_EQ(VATNumberLetterPrefix(QString::fromUtf8(c.value)), QString::fromUtf8(c.prefix)) << c.value;
    EXPECT_EQ(VATNumberDigits(QString::fromUtf8(c.value)), QString::fromUtf8(c.digits)) << c.value;
  }
  // Non-breaking spaces, common in pasted numbers, must vanish like ordinary ones.
  EXPECT_EQ(VATNumberDigits(QStringLiteral("BE\u00a0123\u00a0456")), QStringLiteral("123456"));
}

TEST(VATNumberParts, CleanedAndFirstTwo) {
  // The prefix is given in capitals but also matches small letters, here and in the next call with
  // the flag off.
  EXPECT_EQ(CleanedVATNumber(QStringLiteral("cz 123.456\u00a078"), QStringLiteral("CZ"), true), QStringLiteral("12345678"));
  EXPECT_EQ(CleanedVATNumber(QStringLiteral("pl 12.34"), QStringLiteral("PL"), false), QStringLiteral("1234"));
  // The country code is removed wherever it occurs, not only at the start, so "SK12SK34" leaves
  // "1234".
  EXPECT_EQ(CleanedVATNumber(QStringLiteral("SK12SK34"), QStringLiteral("SK"), false), QStringLiteral("1234"));
  EXPECT_EQ(VATNumberFirstTwo(QStringLiteral("FR12345")), QStringLiteral("FR"));
  EXPECT_EQ(VATNumberFromThird(QStringLiteral("FR12345")), QStringLiteral("12345"));
}

}  // namespace
