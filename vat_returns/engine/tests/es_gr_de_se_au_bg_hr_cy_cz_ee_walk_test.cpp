// The tables of Spain, Greece, Germany, Sweden, Australia, Bulgaria, Croatia, Cyprus, the Czech
// Republic and Estonia through the engine: a transaction code to its combination and on to its
// boxes, the box-name walk that stops at 20000 (the Australian IDs from 100000 lie beyond it), and
// the period types the walks find.

#include <gtest/gtest.h>

#include <QStringList>

#include "vat_returns/engine/tests/transaction_road.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

QStringList Names(const TBoxList& list) {
  QStringList names;
  for (const auto& line : list.Lines()) names << line.Name;
  return names;
}

TEST(EngineRoad, ATransactionCodeReachesItsBoxes) {
  const TRoadCase cases[] = {
      {laGR, 34, Day(2010, 4, 1), 59, "301=1|344=1|351=1", "331=11|371=41"},
      {laDE, 1301, Day(2012, 1, 1), 149, "-Z41=1|-Z57 UR=3", ""},
      {laSE, 2609, Day(2010, 1, 1), 451, "24=1", "30=11|48=41"},
      {laAU, 2465, Day(2012, 1, 1), 4, "G1=1|G4=1", ""},
      {laBG, 119, Day(2010, 1, 1), 301, "-31=1", "-41=41"},
      {laHR, 11, Day(2014, 1, 1), 124, "-II.8.=1|-III.8.=41|-II.8.=3|-III.8.=43",
       "-II.8.=11|-III.8.=41|-II.8.=13|-III.8.=43"},
      {laCY, 717, Day(2010, 1, 1), 37, "-6=1|-7=1|-11A=1", "-1=11|-2=11|-4=41"},
      // The credit note of 45 is 75, the twin of 55, as the table lists it.
      {laCZ, 363, Day(2009, 6, 1), 75, "-42=1", "-42=41"},
      {laEE, 1053, Day(2012, 1, 1), 56, "", "11=41"},
  };
  for (const auto& c : cases) ExpectRoad(c);
  // A Spanish code that the table does not hold yields 0 through the engine.
  TVATReturnTransaction spanish;
  spanish.Country = laES;
  spanish.TransactionID = 460;
  int combinationID = 5;
  spanish.GetCombination(combinationID, Day(2012, 1, 1));
  EXPECT_EQ(combinationID, 0);
  spanish.TransactionID = 1300;
  spanish.GetCombination(combinationID, Day(2014, 1, 1));
  EXPECT_EQ(combinationID, 18);
}

TEST(EngineWalk, TheAustralianIDsFrom100000AreReachedOnlyDirectly) {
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

TEST(EngineWalk, PeriodTypesOfTheTables) {
  for (TCountry country : {laGR, laDE, laSE, laAU, laBG, laHR, laCY, laCZ, laEE}) {
    TVATReturnCombination combination;
    combination.Country = country;
    EXPECT_TRUE(combination.HasMonthlyBoxes(Day(2012, 1, 1))) << CountryToCode(country).toStdString();
    EXPECT_FALSE(combination.HasQuarterlyBoxes(Day(2012, 1, 1))) << CountryToCode(country).toStdString();
  }
  // The yearly German and Croatian returns have their own boxes.
  for (TCountry country : {laDE, laHR}) {
    TVATReturnCombination combination;
    combination.Country = country;
    TBoxList basis, vat;
    combination.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, 3, 0, nullptr);
    EXPECT_FALSE(basis.IsEmpty()) << CountryToCode(country).toStdString();
    EXPECT_FALSE(vat.IsEmpty()) << CountryToCode(country).toStdString();
  }
}

}  // namespace
