// Numbers and dates as the boxes write them: rounding, the number format of a box, the sign and
// zero rules, date pictures and yes/no texts.

#include "generic_forms/box_contents.h"
#include "generic_forms/value_formatting.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundValue, DecimalsRoundHalvesToEvenWholeNumbersByType) {
  EXPECT_DOUBLE_EQ(RoundValue(0.125, rtNormal, 2), 0.12);
  EXPECT_DOUBLE_EQ(RoundValue(2.5, rtNormal, 0), 3);
  EXPECT_DOUBLE_EQ(RoundValue(2.1, rtRoundUp, 2), 2.1);
  EXPECT_DOUBLE_EQ(RoundValue(12.341, rtRoundUp, 2), 12.34);
  EXPECT_DOUBLE_EQ(RoundValue(2.1, rtRoundUp, 0), 3);
  EXPECT_DOUBLE_EQ(RoundValue(-2.9, rtRoundDown, 0), -2);
  EXPECT_DOUBLE_EQ(RoundValue(1234, rtNormal, -2), 1200);
}

struct FormatCase {
  const char* Name;
  double Value;
  int Decimals;
  char Separator;
  double DivideBy;
  double RoundTo;
  TRoundingTypes Rounding;
  bool RemoveTrailingZeros;
  bool HideSeparator;
  const char* Expected;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, Writes) {
  const FormatCase& c = GetParam();
  TFormXMLDataDetailsBox box(gfotPDF);
  box.NumberOfDecimals = c.Decimals;
  box.DecimalSeparatorToUse = QLatin1Char(c.Separator);
  box.DivideBy = c.DivideBy;
  box.RoundTo = c.RoundTo;
  box.RoundingType = c.Rounding;
  box.RemoveTrailingZeros = c.RemoveTrailingZeros;
  box.HideDecimalSeparator = c.HideSeparator;
  QString result;
  FormatNumber(&box, result, c.Value);
  EXPECT_EQ(result, QString::fromLatin1(c.Expected)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    ::testing::Values(
        FormatCase{"comma", 1234.567, 2, ',', 1, 0, rtNormal, false, false, "1234,57"},
        FormatCase{"half", 0.125, 2, ',', 1, 0, rtNormal, false, false, "0,13"},
        FormatCase{"negative half", -0.125, 2, ',', 1, 0, rtNormal, false, false, "-0,13"},
        FormatCase{"zero", 0, 2, '.', 1, 0, rtNormal, false, false, "0.00"},
        FormatCase{"tiny negative", -0.004, 2, '.', 1, 0, rtNormal, false, false, "0.00"},
        FormatCase{"zero trimmed", -0.004, 2, '.', 1, 0, rtNormal, true, false, "0"},
        FormatCase{"zero hidden", 0.004, 2, '.', 1, 0, rtNormal, false, true, "000"},
        FormatCase{"three decimals keep a small value", 0.004, 3, '.', 1, 0, rtNormal, false, false, "0.004"},
        FormatCase{"thousands", 1234567, 0, '.', 1000, 0, rtNormal, false, false, "1235"},
        FormatCase{"round to ten", 567, 0, '.', 1, 10, rtNormal, false, false, "570"},
        FormatCase{"round down to ten", 567, 0, '.', 1, 10, rtRoundDown, false, false, "560"},
        FormatCase{"round up", 12.341, 2, '.', 1, 0, rtRoundUp, false, false, "13.00"},
        FormatCase{"trailing 12.5", 12.5, 4, '.', 1, 0, rtNormal, true, false, "12.5"},
        FormatCase{"trailing 12", 12, 4, '.', 1, 0, rtNormal, true, false, "12"},
        FormatCase{"trailing 100.5", 100.5, 4, '.', 1, 0, rtNormal, true, false, "100.5"},
        FormatCase{"no decimals keep zeros", 100, 0, '.', 1, 0, rtNormal, true, false, "100"},
        FormatCase{"hidden separator", 1234.5, 2, '.', 1, 0, rtNormal, false, true, "123450"},
        FormatCase{"system separator", 1.5, 1, '_', 1, 0, rtNormal, false, false, "1.5"},
        FormatCase{"divisor zero writes undivided", 42, 0, '.', 0, 0, rtNormal, false, false, "42"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
      std::string n = info.param.Name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(SignRules, DrawnTextAndNumberForFormulas) {
  TFormXMLDataDetailsBox box(gfotPDF);
  QString text;
  box.AllowSigns = asOnlyPositive;
  FormatVATBoxValue(&box, false, text, -5);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_DOUBLE_EQ(ApplySignRules(&box, false, -5), -5);
  box.AllowSigns = asOnlyNegative;
  box.AbsoluteValue = true;
  FormatVATBoxValue(&box, false, text, -5);
  EXPECT_EQ(text, QStringLiteral("5.00"));
  EXPECT_DOUBLE_EQ(ApplySignRules(&box, false, -5), 5);
}

TEST(SignRules, ZeroIsJudgedAsWritten) {
  TFormXMLDataDetailsBox box(gfotPDF);
  QString text = QStringLiteral("untouched");
  FormatVATBoxValue(&box, false, text, 0);
  EXPECT_EQ(text, QString());
  // 0.004 is zero at two decimals: without DrawWhenZero the box stays empty.
  FormatVATBoxValue(&box, false, text, 0.004);
  EXPECT_EQ(text, QString());
  box.DrawWhenZero = true;
  FormatVATBoxValue(&box, false, text, 0);
  EXPECT_EQ(text, QStringLiteral("0.00"));
  FormatVATBoxValue(&box, true, text, 1234.5);
  EXPECT_EQ(text, QStringLiteral("1234.5"));
}

TEST(DateFormat, PicturesAndTheEnglishMonthAbbreviation) {
  QString r;
  FormatDateValue(QStringLiteral("dd mmm yyyy"), r, 41640);
  EXPECT_EQ(r, QStringLiteral("01 Jan 2014"));
  FormatDateValue(QStringLiteral("mmmm yyyy"), r, 41640);
  EXPECT_EQ(r, QStringLiteral("Jan1 2014"));
  FormatDateValue(QStringLiteral("mmm-mmm"), r, 41640);
  EXPECT_EQ(r, QStringLiteral("Jan-XXX"));
  FormatDateValue(QStringLiteral("dd.mm.yyyy"), r, 45366.6);
  EXPECT_EQ(r, QStringLiteral("15.03.2024"));
  // A date written as text is no serial: the text is kept.
  FormatDateText(QStringLiteral("yyyymmdd"), QStringLiteral("2024-03-15"), r);
  EXPECT_EQ(r, QStringLiteral("2024-03-15"));
  FormatDateText(QStringLiteral("yyyymmdd"), QStringLiteral("45366"), r);
  EXPECT_EQ(r, QStringLiteral("20240315"));
}

TEST(YesNoText, FirstPartForZeroAndYes) {
  QString r;
  SelectYesNoText(QStringLiteral("Ja|Nein"), QStringLiteral("1"), r);
  EXPECT_EQ(r, QStringLiteral("Nein"));
  for (const char* yes : {"0", "yes", "YES"}) {
    SelectYesNoText(QStringLiteral("Ja|Nein"), QLatin1String(yes), r);
    EXPECT_EQ(r, QStringLiteral("Ja"));
  }
  SelectYesNoText(QStringLiteral("X"), QStringLiteral("no"), r);
  EXPECT_EQ(r, QString());
  SelectYesNoText(QStringLiteral("|X"), QStringLiteral("yes"), r);
  EXPECT_EQ(r, QString());
}

}  // namespace
