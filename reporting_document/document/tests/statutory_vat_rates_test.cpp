// Statutory VAT rates by country, letter and date, and the detection of a percentage's rate type.

#include "reporting_document/document/statutory_vat_rates.h"

#include <gtest/gtest.h>

namespace {

struct RateCase {
  const char* name;
  TCountry country;
  char letter;
  int y, m, d;
  double rate;
};

class StatutoryRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(StatutoryRate, IsTheTablesValueOnTheDay) {
  const RateCase& c = GetParam();
  EXPECT_DOUBLE_EQ(GetStatutoryVATRate(c.country, QLatin1Char(c.letter), EncodeDate(c.y, c.m, c.d)), c.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatutoryRate,
    ::testing::Values(
        RateCase{"NL_S_day_before_change", laNL, 'S', 2012, 9, 30, 19},
        RateCase{"NL_S_day_of_change", laNL, 'S', 2012, 10, 1, 21},
        RateCase{"NL_S_before_first_dated_value", laNL, 'S', 1999, 12, 31, -1},
        RateCase{"DE_S_2006", laDE, 'S', 2006, 12, 31, 16}, RateCase{"DE_S_2007", laDE, 'S', 2007, 1, 1, 19},
        RateCase{"DE_X", laDE, 'X', 2014, 1, 1, 16}, RateCase{"GB_S_Nov_2008", laGB, 'S', 2008, 11, 30, 17.5},
        RateCase{"GB_S_Dec_2008", laGB, 'S', 2008, 12, 1, 15}, RateCase{"GB_S_2010", laGB, 'S', 2010, 1, 1, 17.5},
        RateCase{"GB_S_2011", laGB, 'S', 2011, 1, 4, 20}, RateCase{"HR_Z_until_June_2013", laHR, 'Z', 2013, 6, 30, 0},
        RateCase{"HR_Z_ended_July_2013", laHR, 'Z', 2013, 7, 1, -1},
        RateCase{"HR_M_before_first_value", laHR, 'M', 2005, 12, 31, -1},
        RateCase{"HU_M_gap", laHU, 'M', 2008, 1, 1, -1}, RateCase{"HU_M_back", laHU, 'M', 2009, 7, 1, 18},
        RateCase{"FI_M_after_two_changes", laFI, 'M', 2009, 10, 10, 12},
        RateCase{"Monaco_shares_France", laMC, 'S', 2014, 1, 1, 20},
        RateCase{"Canaries_T", lrESGC, 'T', 2013, 12, 31, 35},
        RateCase{"Canaries_L_ended", lrESGC, 'L', 2014, 1, 1, -1},
        RateCase{"Mount_Athos_shares_Greece", lrGRAT, 'L', 2011, 1, 1, 6.5},
        RateCase{"LU_last_change_of_the_table", laLU, 'S', 2015, 1, 1, 17},
        RateCase{"letter_not_listed", laDK, 'R', 2014, 1, 1, -1},
        RateCase{"lower_case_letter", laBE, 's', 2014, 1, 1, -1}, RateCase{"unknown_letter", laBE, 'Q', 2014, 1, 1, -1},
        RateCase{"country_without_row", laUS, 'S', 2014, 1, 1, -1},
        RateCase{"no_country", laNoCountry, 'S', 2014, 1, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatutoryRate, AnyTimeOnTheDayOfAChangeHasTheNewRate) {
  EXPECT_DOUBLE_EQ(GetStatutoryVATRate(laNL, QLatin1Char('S'), EncodeDate(2012, 10, 1) + 0.0001), 21);
  EXPECT_DOUBLE_EQ(GetStatutoryVATRate(laNL, QLatin1Char('S'), EncodeDate(2012, 10, 1) - 0.0001), 19);
}

struct DetectCase {
  const char* name;
  TCountry country;
  double rate;
  int y, m, d;
  double tolerance;
  char letter;  // 0: none
};

class RateTypeDetection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(RateTypeDetection, FindsTheFirstMatchingLetter) {
  const DetectCase& c = GetParam();
  EXPECT_EQ(DetectVATRateType(c.country, c.rate, EncodeDate(c.y, c.m, c.d), c.tolerance), QChar(c.letter));
}

INSTANTIATE_TEST_SUITE_P(Table, RateTypeDetection,
                         ::testing::Values(DetectCase{"BE_within_tolerance", laBE, 6.25, 2014, 1, 1, 0.5, 'R'},
                                           DetectCase{"BE_bound_is_strict", laBE, 6.5, 2014, 1, 1, 0.5, 0},
                                           DetectCase{"BE_standard", laBE, 21, 2014, 1, 1, 0.01, 'S'},
                                           DetectCase{"zero_is_Z", laBE, 0, 2014, 1, 1, 0.01, 'Z'},
                                           DetectCase{"DE_old_16_by_the_German_rule", laDE, 16, 2014, 6, 1, 0.01, 'S'},
                                           DetectCase{"DE_3_by_the_German_rule", laDE, 3, 2014, 6, 1, 0.01, 'S'},
                                           DetectCase{"DE_7_is_R", laDE, 7, 2014, 6, 1, 0.01, 'R'},
                                           DetectCase{"X_is_never_detected_elsewhere", laNL, 16, 2014, 6, 1, 0.01, 0},
                                           DetectCase{"FRDO_shared_rate_takes_the_earlier_letter", lrFRDO, 2.1, 2014, 1,
                                                      1, 0.01, 'L'},
                                           DetectCase{"HR_zero_after_the_end_of_Z", laHR, 0, 2013, 7, 1, 0.5, 0},
                                           DetectCase{"HR_zero_before_the_end_of_Z", laHR, 0, 2013, 6, 30, 0.5, 'Z'},
                                           DetectCase{"NL_rate_of_the_date", laNL, 19, 2013, 1, 1, 0.01, 0},
                                           DetectCase{"Canaries_T", lrESGC, 35, 2013, 1, 1, 0.01, 'T'},
                                           DetectCase{"country_without_row", laUS, 0, 2014, 1, 1, 0.5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RateTypeDetection, AnUnknownRateIsNoRateOfMinusOne) {
  // Denmark lists no R: a percentage of -1 must not be taken for that missing rate.
  EXPECT_EQ(DetectVATRateType(laDK, -1, EncodeDate(2014, 1, 1), 0.01), QChar(0));
}

}  // namespace
