// The tables of Slovakia, Slovenia, South Africa, Switzerland, Serbia, Montenegro and the French,
// Austrian, Portuguese, Spanish and Greek regions through the engine: a transaction code to its
// combination and on to its boxes, the VAT-group cleaning of the Vizcaya boxes, and the period types
// that the walks find.

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/transaction_road.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

TEST(EngineRoad, RegionsAndCountriesReachTheirBoxes) {
  const TRoadCase cases[] = {
      {laSK, 709, Day(2012, 1, 1), 19, "-15=1", ""},
      {laSI, 35, Day(2009, 1, 1), 88, "-31=1|-35=1", "-25=11|-42=41"},
      {laZA, 974, Day(2014, 1, 1), 103, "", "17=41"},
      {laCH, 738, Day(2010, 3, 1), 101, "", ""},
      {laCH, 738, Day(2010, 7, 1), 101, "200=1|300=1", "300=11"},
      {laRS, 2605, Day(2014, 1, 1), 205, "008=1", "104=11|108=41"},
      {laME, 644, Day(2014, 1, 1), 0, "", ""},
      {lrFRMO, 609, Day(2012, 1, 1), 101, "3C=1", "21=11|(21)=11"},
      {lrFRCO, 109, Day(2012, 1, 1), 302, "", "15=41"},
      {lrFRDO, 637, Day(2012, 1, 1), 401, "24=1", ""},
      {lrATJU, 644, Day(2014, 1, 1), 0, "", ""},
      {lrPTMA, 22, Day(2010, 1, 1), 471, "M_16=1|M_L77=3", "M_17=11|M_20=41|M_L60=13|M_L49=43"},
      {lrPTAZ, 23, Day(2010, 1, 1), 571, "-A_16=1|-A_L77=3", "-A_17=11|-A_20=41|-A_L60=13|-A_L49=43"},
      {lrESGC, 627, Day(2012, 7, 1), 101, "-01=1|-01.B=3|-78=3", "-07=11|-02.B=13"},
      {lrESGC, 23, Day(2014, 1, 1), 335, "", "-13=11|-16=41|-42=13|-86=13|-46=43|-91=53"},
      {lrESAN, 644, Day(2012, 1, 1), 0, "", ""},
      {lrESNV, 108, Day(2010, 12, 31), 63, "31=1|31=2|949=3", "41=41|41=42|951=43"},
      {lrESNV, 108, Day(2011, 1, 1), 63, "", ""},
      {lrESGP, 2764, Day(2014, 1, 1), 1778, "-43=1|-17=41|-43=2|-17=42|-06=3|-94=3|-VG14=3|-VG100=3|-21=43|"
                                            "-61=43|-VG31=43|-VG67=43|-162=4|-248=4|-177=44|-215=44|-46=5|-25=45",
       "-44=11|-18=41|-44=12|-18=42|-07=13|-VG15=13|-22=43|-62=43|-VG32=43|-VG68=43|-163=14|-178=44|-216=44|"
       "-47=15|-26=45"},
      {lrESLV, 2764, Day(2014, 1, 1), 778, "-372=1|-19=3|-43=43|-372=5", "-373=11|-30=41|-20=13|-45=43|-373=15|-30=45"},
      {lrGREZ, 11, Day(2015, 1, 1), 160, "-305=1|-365=41|START 1/1/2015=2", "-335=11|-385=41"},
  };
  for (const auto& c : cases) ExpectRoad(c);
}

TEST(EngineRoad, VizcayaBoxesFollowTheCompanysVATGroup) {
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

TEST(EngineWalk, PeriodTypesOfTheTables) {
  ExpectPeriodTypes({
      {laSK, Day(2009, 6, 1), true, false},   {laSK, Day(2014, 6, 1), true, false},
      {laSI, Day(2007, 6, 1), true, false},   {laSI, Day(2014, 6, 1), true, false},
      {laZA, Day(2014, 6, 1), true, false},   {laCH, Day(2010, 3, 1), true, false},
      {laRS, Day(2014, 6, 1), true, false},   {laME, Day(2014, 6, 1), true, false},
      {lrFRMO, Day(2011, 6, 1), true, false}, {lrFRCO, Day(2013, 6, 1), true, false},
      {lrESGC, Day(2012, 9, 1), true, false}, {lrESGC, Day(2014, 6, 1), true, false},
      {lrESAN, Day(2010, 6, 1), false, false}, {lrESAN, Day(2012, 6, 1), true, true},
      {lrESVZ, Day(2013, 6, 1), false, false}, {lrESVZ, Day(2014, 6, 1), true, false},
      {lrGREZ, Day(2014, 12, 31), true, false}, {lrGREZ, Day(2015, 1, 1), true, true},
  });
  // GREZ: the one quarterly entry of the table, from 2015-01-01.
  TVATReturnCombination greece;
  greece.Country = lrGREZ;
  TBoxList basis, vat;
  greece.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, 2, 0, nullptr);
  EXPECT_EQ(BoxText(basis), "START 1/1/2015=2");
  EXPECT_TRUE(vat.IsEmpty());
}

}  // namespace
