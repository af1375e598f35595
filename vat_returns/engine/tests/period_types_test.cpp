// The period types that the walks over the box lists find: monthly, quarterly, or both.

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/transaction_road.h"
#include "vat_returns/tables/tests/case_names.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / (24 * 60); }

const TPeriodWalk kPeriodWalks[] = {
    {laGR, Day(2012, 1, 1), true, false},     {laDE, Day(2012, 1, 1), true, false},
    {laSE, Day(2012, 1, 1), true, false},     {laAU, Day(2012, 1, 1), true, false},
    {laBG, Day(2012, 1, 1), true, false},     {laHR, Day(2012, 1, 1), true, false},
    {laCY, Day(2012, 1, 1), true, false},     {laCZ, Day(2012, 1, 1), true, false},
    {laEE, Day(2012, 1, 1), true, false},     {laIE, Day(2012, 6, 1), true, false},
    {laIE, Day(2014, 6, 1), true, false},     {laFI, Day(2009, 6, 1), true, false},
    {laFI, Day(2014, 6, 1), true, false},     {laAT, Day(2011, 6, 1), true, false},
    {laAT, Day(2014, 6, 1), true, false},     {laGB, Day(2000, 1, 1), true, false},
    {laGB, Day(2014, 1, 1), true, false},     {laPT, Day(2009, 6, 1), true, false},
    {laPT, Day(2014, 6, 1), true, false},     {laES, Day(2008, 6, 1), true, true},
    {laSK, Day(2009, 6, 1), true, false},     {laSK, Day(2014, 6, 1), true, false},
    {laSI, Day(2007, 6, 1), true, false},     {laSI, Day(2014, 6, 1), true, false},
    {laZA, Day(2014, 6, 1), true, false},     {laCH, Day(2010, 3, 1), true, false},
    {laRS, Day(2014, 6, 1), true, false},     {laME, Day(2014, 6, 1), true, false},
    {lrFRMO, Day(2011, 6, 1), true, false},   {lrFRCO, Day(2013, 6, 1), true, false},
    {lrESGC, Day(2012, 9, 1), true, false},   {lrESGC, Day(2014, 6, 1), true, false},
    {lrESAN, Day(2010, 6, 1), false, false},  {lrESAN, Day(2012, 6, 1), true, true},
    {lrESVZ, Day(2013, 6, 1), false, false},  {lrESVZ, Day(2014, 6, 1), true, false},
    {lrGREZ, Day(2014, 12, 31), true, false}, {lrGREZ, Day(2015, 1, 1), true, true},
};

class PeriodWalk : public testing::TestWithParam<TPeriodWalk> {};

// Each case: the box lists of the country have monthly and quarterly boxes at the date as stated.
TEST_P(PeriodWalk, MonthlyAndQuarterlyBoxesOfTheTables) { ExpectPeriodTypes(GetParam()); }

INSTANTIATE_TEST_SUITE_P(PeriodTypes, PeriodWalk, testing::ValuesIn(kPeriodWalks),
                         [](const testing::TestParamInfo<TPeriodWalk>& info) {
                           return case_names::Country(info.param.Country) + "_" + case_names::Date(info.param.Date);
                         });

class MonthlyOnly : public testing::TestWithParam<TCountry> {};

// Monthly boxes everywhere and no quarterly box, asked of one combination object date after date.
TEST_P(MonthlyOnly, AtEveryDate) {
  TVATReturnCombination combination;
  combination.Country = GetParam();
  for (TDateTime date : {Day(2008, 6, 1), Day(2012, 1, 1), Day(2014, 6, 1)}) {
    EXPECT_TRUE(combination.HasMonthlyBoxes(date)) << date;
    EXPECT_FALSE(combination.HasQuarterlyBoxes(date)) << date;
  }
}

INSTANTIATE_TEST_SUITE_P(PeriodTypes, MonthlyOnly,
                         testing::Values(laHU, laIS, laLV, laLT, laMT, laNO, laPL, laRO, laSG),
                         [](const testing::TestParamInfo<TCountry>& info) { return case_names::Country(info.param); });

TEST(PeriodTypes, LuxembourgHasQuarterlyBoxesUntil2013AndItalyAtEveryDate) {
  TVATReturnCombination luxembourg;
  luxembourg.Country = laLU;
  EXPECT_TRUE(luxembourg.HasMonthlyBoxes(JustBefore(2014, 1, 1)));
  EXPECT_TRUE(luxembourg.HasQuarterlyBoxes(JustBefore(2014, 1, 1)));
  EXPECT_FALSE(luxembourg.HasQuarterlyBoxes(Day(2014, 1, 1)));
  EXPECT_TRUE(luxembourg.HasMonthlyAndNoQuarterlyBoxes(Day(2015, 1, 1)));
  EXPECT_EQ(luxembourg.CombinationID, 20000);

  TVATReturnCombination italy;
  italy.Country = laIT;
  for (TDateTime date : {Day(2005, 6, 30), Day(2010, 6, 30), Day(2013, 6, 30), Day(2020, 6, 30)}) {
    EXPECT_TRUE(italy.HasMonthlyBoxes(date)) << date;
    EXPECT_TRUE(italy.HasQuarterlyBoxes(date)) << date;
    EXPECT_FALSE(italy.HasMonthlyAndNoQuarterlyBoxes(date)) << date;
  }
}

}  // namespace
