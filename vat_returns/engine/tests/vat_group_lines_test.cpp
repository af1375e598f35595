// The lines that only companies in a VAT group keep: the engine drops them for other companies and
// makes them monthly for a group company.

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/transaction_road.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

TEST(VATGroupLines, SpanishBoxesFollowTheCompanysVATGroup) {
  TGroupCompanies companies;
  TVATReturnCombination spain;
  spain.Country = laES;
  spain.CombinationID = 23;
  TBoxList basis, vat;
  // In a VAT group the monthly lines go and the group lines become monthly.
  spain.GetReturn(basis, vat, Day(2014, 1, 1), 7, &companies);
  EXPECT_EQ(BoxText(basis), "27=3|113=3|190=43|232=53|01=1|70=41");
  EXPECT_EQ(BoxText(vat), "28=13|191=43|03=11|71=41");
  // Outside a group, and for UserID -2, the group lines go.
  for (int user : {8, -2}) {
    spain.GetReturn(basis, vat, Day(2014, 1, 1), user, &companies);
    EXPECT_EQ(BoxText(basis), "01=1|28=41|27=3|113=3|190=43|232=53") << user;
    EXPECT_EQ(BoxText(vat), "03=11|29=41|28=13|191=43") << user;
  }
  // Before 2013-01-01 combination 23 has no group lines: a group company keeps nothing monthly.
  spain.GetReturn(basis, vat, Day(2012, 12, 31), 7, &companies);
  EXPECT_EQ(BoxText(basis), "27=3|113=3|190=3");
  EXPECT_EQ(BoxText(vat), "28=13|191=43");
  // Portugal sets no special type, so a group company keeps its monthly lines.
  TVATReturnCombination portugal;
  portugal.Country = laPT;
  portugal.CombinationID = 1;
  portugal.GetReturn(basis, vat, Day(2014, 1, 1), 7, &companies);
  EXPECT_EQ(BoxText(basis), "1=1|L01=3");
  EXPECT_EQ(BoxText(vat), "2=11");
}

TEST(VATGroupLines, VizcayaBoxesFollowTheCompanysVATGroup) {
  TGroupCompanies companies;
  TVATReturnCombination combination;
  combination.Country = lrESVZ;
  combination.CombinationID = 1;
  TBoxList basis, vat;
  combination.GetReturn(basis, vat, Day(2014, 1, 1), 7, &companies);
  EXPECT_EQ(BoxText(basis), "17=3|13=1");
  EXPECT_EQ(BoxText(vat), "18=13|14=11");
  combination.GetReturn(basis, vat, Day(2014, 1, 1), 8, &companies);
  EXPECT_EQ(BoxText(basis), "03=1|17=3");
  EXPECT_EQ(BoxText(vat), "04=11|18=13");
  combination.GetReturn(basis, vat, Day(2013, 12, 31), 7, &companies);
  EXPECT_TRUE(basis.IsEmpty() && vat.IsEmpty());
}

}  // namespace
