// The number forms of the national files and messages.

#include "foundation/number_text.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(NumberText, RoundedHalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundedText(2.5), QStringLiteral("2"));
  EXPECT_EQ(RoundedText(3.5), QStringLiteral("4"));
  EXPECT_EQ(RoundedText(-2.5), QStringLiteral("-2"));
  EXPECT_EQ(RoundedText(-250.6), QStringLiteral("-251"));
}

TEST(NumberText, FixedDecimalsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 1.005 and 2.675 are stored just below their halves, and "%.2f" reads the value with 18
  // significant digits before it rounds.
  const Case cases[] = {{2.5, 0, "3"},         {-2.5, 0, "-3"},   {0.5, 0, "1"},          {1.005, 2, "1.00"},
                        {2.675, 2, "2.67"},    {1234.5, 2, "1234.50"}, {0.4, 4, "0.4000"}, {-0.001, 2, "0.00"},
                        {99.995, 2, "100.00"}, {12.5, 3, "12.500"}, {1e7, 0, "10000000"}, {0.125, 2, "0.13"},
                        {-0.004, 2, "0.00"},   {1234.5, 6, "1234.500000"}, {1e20, 1, "100000000000000000000.0"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
  EXPECT_EQ(FormatFixed(0.2, 4, u','), QStringLiteral("0,2000"));
  EXPECT_EQ(FormatFixed(99.995, 2, u','), QStringLiteral("100,00"));
  EXPECT_EQ(FormatFixedWidth(12.5, 3, 19), QStringLiteral("             12.500"));
}

TEST(NumberText, GeneralTextHasNoNeedlessDigits) {
  EXPECT_EQ(GeneralNumberText(1500), QStringLiteral("1500"));
  EXPECT_EQ(GeneralNumberText(12.5), QStringLiteral("12.5"));
  EXPECT_EQ(GeneralNumberText(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST(NumberText, GeneralTextIsScientificBelowOneTenThousandthAndFromFifteenDigits) {
  EXPECT_EQ(GeneralNumberText(0.0001), QStringLiteral("0.0001"));
  EXPECT_EQ(GeneralNumberText(0.00001), QStringLiteral("1E-5"));
  EXPECT_EQ(GeneralNumberText(999999999999999.0), QStringLiteral("999999999999999"));
  EXPECT_EQ(GeneralNumberText(1e15), QStringLiteral("1E15"));
  EXPECT_EQ(GeneralNumberText(-1.5e20), QStringLiteral("-1.5E20"));
  EXPECT_EQ(GeneralNumberText(1234.5, u','), QStringLiteral("1234,5"));
}
