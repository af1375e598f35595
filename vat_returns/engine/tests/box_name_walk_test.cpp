// The walk over the box names of a country's combinations: the names and codes it finds per
// period type, and the IDs beyond its end at 20000 that only a direct lookup reaches.

#include <gtest/gtest.h>

#include <QStringList>

#include "vat_returns/engine/tests/test_boxes.h"
#include "vat_returns/engine/vat_return_combination.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

QStringList Names(const TBoxList& list) {
  QStringList names;
  for (const auto& line : list.Lines()) names << line.Name;
  return names;
}

TEST(BoxNameWalk, TheAustralianIDsFrom100000AreReachedOnlyDirectly) {
  TVATReturnCombination combination;
  combination.Country = laAU;
  TBoxList basis, vat;
  combination.GetAllBoxNames(basis, vat, Day(2012, 1, 1), 0, -1, 0, nullptr);
  EXPECT_EQ(Names(basis), (QStringList{"G1", "G10", "G11", "G13", "G14", "G15", "G2", "G3", "G4"}));
  EXPECT_EQ(Names(vat), (QStringList{"1A", "1B", "7"}));

  combination.CombinationID = 100002;
  combination.GetReturn(basis, vat, Day(2012, 1, 1), 0, nullptr);
  EXPECT_EQ(BoxText(basis), "W1=1");
  EXPECT_EQ(BoxText(vat), "W2=11|W3=11|W4=11");
}

TEST(BoxNameWalk, BoxNamesOfTheUnitedKingdomAndAustria) {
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

TEST(BoxNameWalk, TheYearlyGermanAndCroatianReturnsHaveTheirOwnBoxes) {
  for (TCountry country : {laDE, laHR}) {
    TVATReturnCombination combination;
    combination.Country = country;
    TBoxList basis, vat;
    combination.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, 3, 0, nullptr);
    EXPECT_FALSE(basis.IsEmpty()) << CountryToCode(country).toStdString();
    EXPECT_FALSE(vat.IsEmpty()) << CountryToCode(country).toStdString();
  }
}

TEST(BoxNameWalk, TheLatvianYearlyBoxesFrom2014) {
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

TEST(BoxNameWalk, TheOneQuarterlyEntryOfTheGreekRegionFrom2015) {
  TVATReturnCombination greece;
  greece.Country = lrGREZ;
  TBoxList basis, vat;
  greece.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, 2, 0, nullptr);
  EXPECT_EQ(BoxText(basis), "START 1/1/2015=2");
  EXPECT_TRUE(vat.IsEmpty());
}

TEST(BoxNameWalk, TheItalianCombinationsOf2013AreReachedOnlyDirectly) {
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
