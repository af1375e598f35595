// The tables of Hungary, Iceland, Latvia, Lithuania, Malta, Norway, Poland, Romania and Singapore
// through the engine: a transaction code to its combination and on to its boxes, untouched by the
// VAT-group cleaning, and the period types that the walks find (monthly everywhere, the Latvian
// yearly boxes "1" and "2", no quarterly box).

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/transaction_road.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

TEST(EngineRoad, ATransactionCodeReachesItsNegatedBoxes) {
  const TRoadCase cases[] = {
      // The odd code follows its even partner (408), and 508 is the twin of 408.
      {laHU, 277, Day(2010, 6, 1), 508, "-28=1|-50=1|-62=1|-73=1", "-28=11|-50=11|-62=41|-73=41"},
      {laHU, 22, Day(2014, 6, 1), 430, "18=1|67=41|77=41", "18=11|67=41|77=41"},
      {laIS, 645, Day(2012, 1, 1), 101, "-A=1", "-D=11"},
      {laLV, 35, Day(2010, 1, 1), 66, "-51=1", "-56=11|-64=41|-1=13|1=43"},
      {laLT, 23, Day(2010, 6, 1), 208, "-23=1|-24=1", "-32=11|-25=41|-35=41"},
      {laMT, 1151, Day(2010, 1, 1), 21, "-1=1", ""},
      {laNO, 47, Day(2012, 1, 1), 31, "-7=1", "-7=11|-8=41"},
      {laPL, 1301, Day(2010, 1, 1), 41, "-21=1|-22=1", ""},
      {laRO, 37, Day(2010, 6, 1), 334, "-7=1|-7.1=1|-19=1|-19.1=1", "-7=11|-7.1=11|-19=41|-19.1=41"},
      {laSG, 975, Day(2012, 1, 1), 120, "", "7=41"},
  };
  // UserID -2 removes every VAT-group line; these tables have none.
  for (const auto& c : cases) ExpectRoad(c, -2);
}

TEST(EngineWalk, MonthlyBoxesEverywhereAndTheLatvianYearlyBoxes) {
  for (TCountry country : {laHU, laIS, laLV, laLT, laMT, laNO, laPL, laRO, laSG}) {
    TVATReturnCombination combination;
    combination.Country = country;
    for (TDateTime date : {Day(2008, 6, 1), Day(2012, 1, 1), Day(2014, 6, 1)}) {
      EXPECT_TRUE(combination.HasMonthlyBoxes(date)) << CountryToCode(country).toStdString();
      EXPECT_FALSE(combination.HasQuarterlyBoxes(date)) << CountryToCode(country).toStdString();
    }
  }
  TVATReturnCombination latvia;
  latvia.Country = laLV;
  TBoxList basis, vat;
  latvia.GetAllBoxNames(basis, vat, Day(2009, 6, 1), 0, 3, 0, nullptr);
  EXPECT_TRUE(basis.IsEmpty());
  EXPECT_TRUE(vat.IsEmpty());
  latvia.GetAllBoxNames(basis, vat, Day(2014, 6, 1), 0, 3, 0, nullptr);
  EXPECT_TRUE(basis.IsEmpty());
  EXPECT_EQ(BoxText(vat), "1=13|2=13");
}

}  // namespace
