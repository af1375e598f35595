#include "foundation/number_utils.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <clocale>
#include <optional>
#include <random>

#include "platform/exception.h"
#include "tests/support/process_locale.h"
#include "tests/support/qt_printers.h"

namespace {

// The engine's answers must not follow the user's locale.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    processLocale_.emplace(LC_ALL, dovrin::test::kGermanProcessLocale);
    ASSERT_TRUE(processLocale_->IsSet()) << processLocale_->Missing();
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    processLocale_.reset();
  }

 private:
  std::optional<dovrin::test::ScopedProcessLocale> processLocale_;
};

struct LenientCase {
  const char* text;
  double expected;
};

const LenientCase kLenient[] = {
    {"12,50", 12.5},
    {"12.50", 12.5},
    {"1.234,56", 1234.56},
    {"1,234.56", 1234.56},
    {"1 234,56", 1234.56},
    {"1\u00a0234,56", 1234.56},
    {"100-", -100},
    {"005-", -5},
    {"0-5", -5},
    {"12a", 0},
    {"", 0},
    {"   ", 0},
    {"-3.5", -3.5},
    {"1e3", 1000},
    {"0,5", 0.5},
    {"1,234", 1.234},
};

TEST_F(GermanLocale, StrToFloatLenientReadsBothConventionsWithEitherSeparator) {
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    for (const auto& c : kLenient)
      EXPECT_DOUBLE_EQ(StrToFloatLenient(QString::fromUtf8(c.text), separator), c.expected)
          << c.text << " with separator " << separator.toLatin1();
  }
}

TEST_F(GermanLocale, StrToFloatLenientRaisesWhenNeitherConventionFits) {
  EXPECT_THROW(StrToFloatLenient(QStringLiteral("1,5,6"), QLatin1Char(',')), EConvertError);
  EXPECT_THROW(StrToFloatLenient(QStringLiteral("1.5.6"), QLatin1Char('.')), EConvertError);
}

TEST_F(GermanLocale, SwapMemoryFollowsTheAmountsButNeverChangesAResult) {
  const QChar comma = QLatin1Char(',');
  if (SeparatorSwapPending()) StrToFloatLenient(QStringLiteral("1,5"), comma);  // flips back
  ASSERT_FALSE(SeparatorSwapPending());
  EXPECT_DOUBLE_EQ(StrToFloatLenient(QStringLiteral("1234.56"), comma), 1234.56);
  EXPECT_TRUE(SeparatorSwapPending());
  EXPECT_DOUBLE_EQ(StrToFloatLenient(QStringLiteral("99.5"), comma), 99.5);
  EXPECT_TRUE(SeparatorSwapPending());
  EXPECT_DOUBLE_EQ(StrToFloatLenient(QStringLiteral("99,5"), comma), 99.5);
  EXPECT_FALSE(SeparatorSwapPending());

  // Every text reads the same with the memory set and clear.
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    for (bool pending : {false, true}) {
      if (SeparatorSwapPending() != pending) {
        // A text in the other convention than the memory expects flips it.
        const QChar other = separator == comma ? QLatin1Char('.') : comma;
        StrToFloatLenient(QStringLiteral("1") + (pending ? other : separator) + QStringLiteral("5"), separator);
      }
      ASSERT_EQ(SeparatorSwapPending(), pending);
      for (const auto& c : kLenient) {
        const bool before = SeparatorSwapPending();
        EXPECT_DOUBLE_EQ(StrToFloatLenient(QString::fromUtf8(c.text), separator), c.expected)
            << c.text << " pending " << before;
      }
    }
  }
}

TEST_F(GermanLocale, NumberTexts) {
  struct Case {
    const char* text;
    bool isFloat, isInteger, isNumeric;
  } cases[] = {
      {"12.5", true, false, true},      {"12,5", true, false, true},        {" 42 ", true, false, true},
      {"42", true, true, true},         {"  -7", true, true, true},         {"1.234,56", false, false, true},
      {"1,234.56", false, false, true}, {"12 50", false, false, false},     {"", false, false, false},
      {"abc", false, false, false},     {"99999999999", true, false, true},
  };
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    for (const auto& c : cases) {
      const QString text = QString::fromLatin1(c.text);
      EXPECT_EQ(IsFloatText(text, separator), c.isFloat) << c.text;
      EXPECT_EQ(IsIntegerText(text, separator), c.isInteger) << c.text;
      EXPECT_EQ(IsNumericText(text, separator), c.isNumeric) << c.text;
    }
  }
}

TEST(NumberUtils, RangesAndTolerance) {
  EXPECT_TRUE(IntInRange(5, 5, 7));
  EXPECT_TRUE(IntInRange(7, 5, 7));
  EXPECT_FALSE(IntInRange(8, 5, 7));
  EXPECT_TRUE(FloatInRange(1.0, 1.0, 1.0));
  EXPECT_FALSE(IsWithinTolerance(0.0, 1.0, 1.0));
  EXPECT_TRUE(IsWithinTolerance(1.05, 1.0, 0.1));
  EXPECT_FALSE(IsWithinTolerance(2.0, 1.0, 1.0));  // strict at both ends
  EXPECT_EQ(FloatSign(-0.0), 0.0);
  EXPECT_EQ(FloatSign(-2), -1.0);
  EXPECT_EQ(IntMin(-1, 3), -1);
  EXPECT_EQ(IntMax(-1, 3), 3);
}


TEST_F(GermanLocale, StrictConversionAcceptsOnlyPlainNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12},        {" 12.5 ", true, 12.5},   {"+3", true, 3},          {"-0.25", true, -0.25},
      {".5", true, 0.5},       {"5.", true, 5},          {"1e3", true, 1000},      {"1.5E-2", true, 0.015},
      {"-.5e+1", true, -5},    {"\t7\n", true, 7},       {"007", true, 7},         {"", false, 0},
      {"   ", false, 0},       {".", false, 0},          {"+", false, 0},          {"-.", false, 0},
      {"1e", false, 0},        {"1e+", false, 0},        {"e5", false, 0},         {".e5", false, 0},
      {"1.2.3", false, 0},     {"1,5", false, 0},        {"1 000", false, 0},      {"+-1", false, 0},
      {"1e5.5", false, 0},     {"12a", false, 0},        {"0x10", false, 0},       {"inf", false, 0},
      {"nan", false, 0},       {"1e999", false, 0},      {"\u0661", false, 0},     {"1\u00a0", false, 0},    {"1-", false, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -99) << c.text;
    }
  }
  // With "," as separator a "." is refused and "," is the decimal point.
  double value = 0;
  EXPECT_TRUE(TryStrToFloat(QStringLiteral("-1,5e1"), value, QLatin1Char(',')));
  EXPECT_DOUBLE_EQ(value, -15);
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1.5"), value, QLatin1Char(',')));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,5,"), value, QLatin1Char(',')));
}

// The pattern the strict conversion was written after, as an independent check on texts made of
// the characters that matter.
TEST_F(GermanLocale, StrictConversionAgreesWithItsPattern) {
  static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  const QString alphabet = QStringLiteral("0159.,+-eE x");
  std::mt19937 random(45);
  for (int round = 0; round < 20000; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<int>(random() % alphabet.size())];
    const QString core = text.trimmed();
    double value = 0;
    bool converts = false;  // a pattern that overflows the double range is refused too
    const double expected = core.toLatin1().toDouble(&converts);
    const bool accepted = !core.isEmpty() && pattern.match(core).hasMatch() && converts;
    ASSERT_EQ(TryStrToFloat(text, value), accepted) << text.toStdString();
    if (accepted) {
      ASSERT_EQ(value, expected) << text.toStdString();
    }
  }
}

}  // namespace
