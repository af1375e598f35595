// The nature-of-item codes: validity, fixed rates, percentages, descriptions and notes per
// refunding country.

#include "refunds/nature_of_item_codes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using N = TNatureOfItemForRefundCombinations;

TEST(NatureOfItem, ValidityNeedsTheFullCode) {
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral("010101"), laFR));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("010101"), laDE));
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral("010000"), laDE));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("01"), laDE));
  EXPECT_TRUE(N::IsValidNatureOfItem(QStringLiteral(" 010101\t"), laFR));
  EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("0101010"), laFR));
}

TEST(NatureOfItem, ShortCodesAreFilledByWholeParts) {
  EXPECT_EQ(N::GetNatureOfItemDescription(QStringLiteral("01")), QStringLiteral(" Fuel"));
  EXPECT_EQ(N::GetNatureOfItemDescription(QStringLiteral("010101")), QStringLiteral(" Petrol"));
  // A single digit is no code: it does not stand for 100000 ("Other").
  EXPECT_EQ(N::GetNatureOfItemDescription(QStringLiteral("1")), QString());
  EXPECT_FALSE(N::NatureOfItemHasFixedPercentage(QStringLiteral("1"), laDE));
  EXPECT_TRUE(N::NatureOfItemHasFixedPercentage(QStringLiteral("10"), laDE));
}

struct RateCase {
  const char* Code;
  TCountry Country;
  double Percentage;
};

class Rate : public ::testing::TestWithParam<RateCase> {};

TEST_P(Rate, Percentage) {
  EXPECT_DOUBLE_EQ(N::GetNatureOfItemPercentage(QLatin1String(GetParam().Code), GetParam().Country), GetParam().Percentage)
      << GetParam().Code << " " << GetParam().Country;
}

INSTANTIATE_TEST_SUITE_P(Cases, Rate,
                         ::testing::Values(RateCase{"010201", laFR, 0}, RateCase{"010201", laIT, 40},
                                           RateCase{"010201", laPT, 50}, RateCase{"010202", laFR, 80},
                                           RateCase{"101200", laHU, 70}, RateCase{"050300", laLV, 60},
                                           RateCase{"011400", laBE, 50}, RateCase{"080000", laDE, 100},
                                           // a code the country does not accept refunds nothing
                                           RateCase{"010201", laDE, 0}, RateCase{"010101", laNoCountry, 0},
                                           // valid and explained by a note: the full rate
                                           RateCase{"060000", laNL, 100}));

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
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("070000"), laLU),
            QStringLiteral("100%  VAT deductible for business lunches only. "));
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("060000"), laNL),
            QStringLiteral("0% VAT deductible for remuneration in kind, fringe benefits for staff."));
  EXPECT_EQ(N::GetNatureOfItemPercentageDescription(QStringLiteral("020900"), laHU), QStringLiteral("0 unless taxi services"));
}

TEST(NatureOfItem, CountriesOutsideTheTablesAcceptNoCode) {
  for (TCountry c : {laNoCountry, laUS, lrESGC}) {
    EXPECT_FALSE(N::IsValidNatureOfItem(QStringLiteral("010000"), c));
    EXPECT_FALSE(N::NatureOfItemHasFixedPercentage(QStringLiteral("010000"), c));
    EXPECT_TRUE(N::GetNatureOfItemPercentageDescription(QStringLiteral("010000"), c).isEmpty());
  }
  for (const char* code : {"040800", "101600", "101700"}) {
    EXPECT_FALSE(N::GetNatureOfItemDescription(QLatin1String(code)).isEmpty());
    for (TCountry c : {laBE, laFR, laDE, laBG, laHU, laGB}) EXPECT_FALSE(N::IsValidNatureOfItem(QLatin1String(code), c));
  }
  EXPECT_EQ(N::GetNatureOfItemDescription(QStringLiteral("040500")), QString::fromUtf8(" Road tolls for any means of transport across the Öresund Bridge"));
  EXPECT_TRUE(N::GetNatureOfItemDescription(QStringLiteral("031200")).endsWith(QLatin1Char(' ')));
}

}  // namespace
