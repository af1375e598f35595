// The tables of Luxembourg and Italy through the engine: a Luxembourg transaction code to its
// combination and on to its boxes, the period types the walks find, and the Italian combinations of
// 2013 (IDs 99000 to 99205), which lie beyond the walk to 20000 and are reached only directly.

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/test_boxes.h"
#include "vat_returns/engine/vat_return_combination.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / (24 * 60); }

TEST(EngineRoad, ALuxembourgTransactionCodeReachesItsBoxes) {
  struct Case {
    int TransactionID;
    TDateTime Date;
    int Combination;
    const char* Basis;
    const char* VAT;
  } const cases[] = {
      {618, Day(2015, 1, 1), 1, "454=1|701=1|002=3|701=3", "702=11|702=13"},
      {619, Day(2013, 6, 30), 51, "-03=1|-32=1|-03=2|-32=2|-002=3|-029=3", "-37=11|-37=12|-038=13"},
      // no entry before 2010: the engine's preset 0 stands
      {1738, JustBefore(2010, 1, 1), 0, "", ""},
      {1738, Day(2010, 1, 1), 160, "92=1|92=2|222=3|122=3", "97=11|27=41|97=12|27=42|223=13|404=43"},
      // a combination without boxes
      {602, Day(2012, 1, 1), 5, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TransactionID);
    TVATReturnTransaction transaction;
    transaction.Country = laLU;
    transaction.TransactionID = c.TransactionID;
    int combinationID = -1;
    transaction.GetCombination(combinationID, c.Date);
    EXPECT_EQ(combinationID, c.Combination);
    TVATReturnCombination combination;
    combination.Country = laLU;
    combination.CombinationID = combinationID;
    TBoxList basis, vat;
    combination.GetReturn(basis, vat, c.Date, -2, nullptr);
    EXPECT_EQ(BoxText(basis), c.Basis);
    EXPECT_EQ(BoxText(vat), c.VAT);
  }
}

TEST(EngineWalk, LuxembourgHasQuarterlyBoxesUntil2013AndItalyAtEveryDate) {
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

TEST(EngineWalk, TheItalianCombinationsOf2013AreReachedOnlyDirectly) {
  TVATReturnCombination combination;
  combination.Country = laIT;
  TBoxList basis, vat;
  combination.GetAllBoxNames(basis, vat, Day(2013, 6, 30), 0, -1, 0, nullptr);
  EXPECT_EQ(combination.CombinationID, 20000);
  EXPECT_FALSE(basis.IsEmpty());

  combination.CombinationID = 99010;
  combination.GetReturn(basis, vat, Day(2013, 6, 30), 0, nullptr);
  EXPECT_EQ(BoxText(basis), "TB11/1=42|TB15=52|VF26/1=3|VF11/1=43|VF18=53|CD21=4|CD25=4");
  EXPECT_EQ(BoxText(vat), "VH/1=41|TB11/2=42|VF12/2=43|CD5=44");
  combination.GetReturn(basis, vat, Day(2014, 1, 1), 0, nullptr);
  EXPECT_TRUE(basis.IsEmpty() && vat.IsEmpty());
}

}  // namespace
