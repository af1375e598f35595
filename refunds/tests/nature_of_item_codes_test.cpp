// The nature-of-item codes: validity, fixed rates, percentages, descriptions and notes per
// refunding country.

#include "refunds/nature_of_item_codes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using N = TNatureOfItemForRefundCombinations;

// Validity depends on the country as well as the code: France accepts the third-level 010101,
// Germany only its main code 010000 out of these two. Blanks and tabs around the code are ignored.
// A short code is not filled up here, so "01" fails in Germany although 010000 passes.
TEST(NatureOfItem, ValidityNeedsTheFullCode) {
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral("010101"), laFR));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("010101"), laDE));
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral("010000"), laDE));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("01"), laDE));
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral(" 010101\t"), laFR));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("0101010"), laFR));
}

// A shorter code is filled with "0" to six places: "01" is 010000, "0101" is 010100, "1" is
// 100000 ("Other") and an empty text 000000, which is no code.
TEST(NatureOfItem, ShortCodesAreFilledToSixPlaces) {
  const struct {
    const char* code;
    const char* description;
  } cases[] = {
      {"01", " Fuel"},
      {"0101", " Fuel for means of transport with a mass greater than 3.500kg, other than means of transport for paying "
               "passengers"},
      {"010101", " Petrol"},
      {"1", " Other"},
      {" 1\t", " Other"},
      {"", ""},
      {"0101010", ""},
  };
  // The expected texts keep their leading blank, which is part of the description. An unknown or
  // overlong code gives an empty text and not an error.
  for (const auto& c : cases)
    EXPECT_EQ(N::GetNatureOfItemDescription(QLatin1String(c.code)), QString::fromLatin1(c.description)) << c.code;
  // The rate and note lookups fill short codes while validity does not, so "1" has a fixed
  // percentage in Germany and yet is no valid code. Code that combines these calls has to pass six
  // digits to get matching answers.
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("1"), laDE));
  EXPECT_TRUE(N::NatureOfItemHasFixedPercentage(QStringLiteral("1"), laDE));
  EXPECT_TRUE(N::NatureOfItemHasFixedPercentage(QStringLiteral("10"), laDE));
  EXPECT_FALSE(N::NatureOfItemHasFixedPercentage(QStringLiteral("1"), laIT));
  EXPECT_FALSE(N::GetNatureOfItemPercentageDescription(QStringLiteral("1"), laIT).isEmpty());
}

// Percentage runs from 0 to 100 and is not a fraction.
struct RateCase {
  const char* Code;
  TCountry Country;
  double Percentage;
};

class Rate : public ::testing::TestWithParam<RateCase> {};

// The lookup returns a number for unknown input too, with 100 as the fallback. A result of 100
// therefore does not tell a fixed rate from a missing one: "1" in Germany has a fixed rate and
// 060000 in the Netherlands has none, and both give 100. NatureOfItemHasFixedPercentage makes the
// difference.
TEST_P(Rate, Percentage) {
  EXPECT_DOUBLE_EQ(N::GetNatureOfItemPercentage(QLatin1String(GetParam().Code), GetParam().Country), GetParam().Percentage)
      << GetParam().Code << " " << GetParam().Country;
}

INSTANTIATE_TEST_SUITE_P(Cases, Rate,
                         ::testing::Values(RateCase{"010201", laFR, 0}, RateCase{"010201", laIT, 40},
                                           RateCase{"010201", laPT, 50}, RateCase{"010202", laFR, 80},
                                           RateCase{"101200", laHU, 70}, RateCase{"050300", laLV, 60},
                                           RateCase{"011400", laBE, 50}, RateCase{"080000", laDE, 100},
                                           // a one-character code reads as 100000 ("Other")
                                           RateCase{"1", laDE, 100}, RateCase{"09", laNL, 0},
                                           // no fixed rate for a code the country does not accept,
                                           // for a country outside the tables or for no code at
                                           // all: the full rate
                                           RateCase{"1", laBE, 100}, RateCase{"010201", laDE, 100},
                                           RateCase{"010101", laNoCountry, 100}, RateCase{"090000", laBE, 100},
                                           RateCase{"010101", laNO, 100}, RateCase{"", laFR, 100},
                                           RateCase{"0101010", laFR, 100},
                                           // valid and explained by a note: the full rate
                                           RateCase{"060000", laNL, 100}));

// Runs 14 countries against 9 codes and checks both directions: a note where one is due and an
// empty text elsewhere. The codes must have six digits, because "1" has a note for Italy while
// validity wants the full code, which would break the equivalence.
TEST(NatureOfItem, ANoteExistsExactlyForValidCodesWithoutAFixedRate) {
  const QStringList codes = {QStringLiteral("010000"), QStringLiteral("010101"), QStringLiteral("060000"),
                             QStringLiteral("070000"), QStringLiteral("090000"), QStringLiteral("100000"),
                             QStringLiteral("040800"), QStringLiteral("050301"), QStringLiteral("101200")};
  for (TCountry c : {laBE, laDK, laNL, laFR, laLU, laIT, laDE, laSE, laBG, laHU, laPT, laSK, lrESGC, laUS}) {
    for (const QString& code : codes) {
      const bool explained = N::IsValidNatureOfItem(code, c) && !N::NatureOfItemHasFixedPercentage(code, c);
      EXPECT_EQ(!N::GetNatureOfItemPercentageDescription(code, c).isEmpty(), explained) << code.toStdString() << " " << c;
    }
  }
  // The notes are compared to the letter, including double and trailing blanks. A percentage in a
  // note is text only: the Dutch note for 060000 speaks of 0% while the numeric lookup returns
  // 100.
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("070000"), laLU),
            QStringLiteral("100%  VAT deductible for business lunches only. "));
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("060000"), laNL),
            QStringLiteral("0% VAT deductible for remuneration in kind, fringe benefits for staff."));
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("020900"), laHU), QStringLiteral("0 unless taxi services"));
}

// Such a country gives plain negative answers, not an exception: no valid code, no fixed rate and
// no note.
TEST(NatureOfItem, CountriesOutsideTheTablesAcceptNoCode) {
  for (TCountry c : {laNoCountry, laUS, lrESGC}) {
    EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("010000"), c));
    EXPECT_FALSE(N::NatureOfItemHasFixedPercentage(QStringLiteral("010000"), c));
    EXPECT_TRUE(N::GetNatureOfItemPercentageDescription(QStringLiteral("010000"), c).isEmpty());
  }
  // A description does not imply validity. These codes have a text, but none of the six countries
  // tried below accepts them.
  for (const char* code : {"040800", "101600", "101700"}) {
    EXPECT_FALSE(N::GetNatureOfItemDescription(QLatin1String(code)).isEmpty());
    for (TCountry c : {laBE, laFR, laDE, laBG, laHU, laGB}) EXPECT_FALSE(N::IsValidNatureOfItem(QLatin1String(code), c));
  }
  // The Ö takes two bytes in UTF-8, so the expected text is read with fromUtf8; fromLatin1 would
  // turn it into two characters.
  EXPECT_EQ(N::GetNatureOfItemDescription(QStringLiteral("040500")), QString::fromUtf8(" Road tolls for any means of transport across the Öresund Bridge"));
  EXPECT_TRUE(N::GetNatureOfItemDescription(QStringLiteral("031200")).endsWith(QLatin1Char(' ')));
}

}  // namespace
