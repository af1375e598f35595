// The tables of Ireland, Finland, Austria, the United Kingdom, Italy, Portugal and Spain through the
// engine: a transaction code to its combination and on to its boxes, the VAT-group cleaning of the
// Spanish boxes, and the period types and box names that the walks find.

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/transaction_road.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

TEST(EngineRoad, CreditNoteCodesReachTheirNegatedBoxes) {
  const TRoadCase cases[] = {
      {laIE, 2436, Day(2012, 6, 1), 57, "-E1=1|-D4=3", ""},
      {laIE, 15, Day(2013, 6, 1), 274, "-ES2=1|-C6=3|-H6=3", "-T1=11|-T2=41"},
      {laIE, 15, Day(2014, 6, 1), 274, "-ES2=1|-C6=3|-H6=43", "-T1=11|-T2=41"},
      {laFI, 1301, Day(2010, 1, 1), 17, "-312=1", ""},
      {laFI, 691, Day(2011, 1, 1), 19, "-319=1", ""},
      {laAT, 2624, Day(2010, 1, 1), 95, "", "-048=11|-082=41|-048=13|-082=43"},
      {laAT, 3007, Day(2010, 1, 1), 56, "-000=1|-021=1|-000=3|-021=3", ""},
      {laGB, 2670, Day(2010, 1, 1), 62, "-7=1", "-1=11|-4=41"},
      {laGB, 2660, Day(2009, 12, 31), 38, "-6=1", "-1=11|-4=41"},
      {laPT, 22, Day(2010, 6, 1), 471, "16=1|L77=3", "17=11|20=41|L60=13|L49=43"},
      {laPT, 1442, Day(2010, 1, 1), 51, "3=1|101=1|L72=3", "4=11|22=41|L47=43"},
      // A result without box rows: the lists stay empty.
      {laPT, 2661, Day(2010, 1, 1), 446, "", ""},
      {laIE, 342, Day(2012, 1, 1), 152, "", ""},
  };
  for (const auto& c : cases) ExpectRoad(c, -2);

  TVATReturnTransaction italy;
  italy.Country = laIT;
  italy.TransactionID = 278;
  int combinationID = -1;
  italy.GetCombination(combinationID, Day(2011, 9, 17));
  EXPECT_EQ(combinationID, 13007);
  italy.TransactionID = 1443;
  italy.GetCombination(combinationID, Day(2011, 9, 17));
  EXPECT_EQ(combinationID, 0);
}

TEST(EngineRoad, SpanishBoxesFollowTheCompanysVATGroup) {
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

TEST(EngineWalk, PeriodTypesOfTheTables) {
  ExpectPeriodTypes({
      {laIE, Day(2012, 6, 1), true, false},
      {laIE, Day(2014, 6, 1), true, false},
      {laFI, Day(2009, 6, 1), true, false},
      {laFI, Day(2014, 6, 1), true, false},
      {laAT, Day(2011, 6, 1), true, false},
      {laAT, Day(2014, 6, 1), true, false},
      {laGB, Day(2000, 1, 1), true, false},
      {laGB, Day(2014, 1, 1), true, false},
      {laPT, Day(2009, 6, 1), true, false},
      {laPT, Day(2014, 6, 1), true, false},
      {laES, Day(2008, 6, 1), true, true},
  });
}

TEST(EngineWalk, BoxNamesOfTheUnitedKingdomAndAustria) {
  TVATReturnCombination gb;
  gb.Country = laGB;
  TBoxList basis, vat;
  gb.GetAllBoxNames(basis, vat, Day(2013, 6, 1), Day(2014, 6, 1), -1, 0, nullptr);
  EXPECT_EQ(BoxText(basis), "6=1|7=1|8=1|9=1");
  EXPECT_EQ(BoxText(vat), "1=11|2=11|4=41");

  // Every Austrian box serves the yearly return too; from 2014-01-01 each name is in use.
  TVATReturnCombination at;
  at.Country = laAT;
  at.GetAllBoxNames(basis, vat, Day(2014, 6, 1), 0, 3, 0, nullptr);
  EXPECT_EQ(BoxText(basis),
            "000=3|001=3|011=3|012=3|015=3|016=3|017=3|018=3|019=3|020=3|021=3|022=3|025=3|029=3|037=3|038=3|052=3|"
            "070=3|071=3|072=3|073=3|076=3|077=3|088=3");
  EXPECT_EQ(BoxText(vat),
            "022=13|025=13|027=43|028=43|029=13|032=13|037=13|038=13|044=13|048=13|052=13|057=13|060=43|061=43|"
            "062=13|063=13|064=43|065=43|066=43|072=13|073=13|082=43|083=43|087=43|088=13|089=43|090=13|EUsT=13");
}

}  // namespace
