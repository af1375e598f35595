#include "foundation/number_utils.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <optional>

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

}  // namespace
