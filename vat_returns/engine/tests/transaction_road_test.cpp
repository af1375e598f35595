// A transaction code of a country through the engine to its combination, and that combination on to
// its boxes.

#include "vat_returns/engine/tests/transaction_road.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vat_returns/tables/tests/case_names.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / (24 * 60); }

// UserID -2 removes every VAT-group line; the tables of these cases have none.
const TRoadCase kRoadCases[] = {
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
    // The odd code follows its even partner (408), and 508 is the twin of 408.
    {laHU, 277, Day(2010, 6, 1), 508, "-28=1|-50=1|-62=1|-73=1", "-28=11|-50=11|-62=41|-73=41", -2},
    {laHU, 22, Day(2014, 6, 1), 430, "18=1|67=41|77=41", "18=11|67=41|77=41", -2},
    {laIS, 645, Day(2012, 1, 1), 101, "-A=1", "-D=11", -2},
    {laLV, 35, Day(2010, 1, 1), 66, "-51=1", "-56=11|-64=41|-1=13|1=43", -2},
    {laLT, 23, Day(2010, 6, 1), 208, "-23=1|-24=1", "-32=11|-25=41|-35=41", -2},
    {laMT, 1151, Day(2010, 1, 1), 21, "-1=1", "", -2},
    {laNO, 47, Day(2012, 1, 1), 31, "-7=1", "-7=11|-8=41", -2},
    {laPL, 1301, Day(2010, 1, 1), 41, "-21=1|-22=1", "", -2},
    {laRO, 37, Day(2010, 6, 1), 334, "-7=1|-7.1=1|-19=1|-19.1=1", "-7=11|-7.1=11|-19=41|-19.1=41", -2},
    {laSG, 975, Day(2012, 1, 1), 120, "", "7=41", -2},
    {laIE, 2436, Day(2012, 6, 1), 57, "-E1=1|-D4=3", "", -2},
    {laIE, 15, Day(2013, 6, 1), 274, "-ES2=1|-C6=3|-H6=3", "-T1=11|-T2=41", -2},
    {laIE, 15, Day(2014, 6, 1), 274, "-ES2=1|-C6=3|-H6=43", "-T1=11|-T2=41", -2},
    {laFI, 1301, Day(2010, 1, 1), 17, "-312=1", "", -2},
    {laFI, 691, Day(2011, 1, 1), 19, "-319=1", "", -2},
    {laAT, 2624, Day(2010, 1, 1), 95, "", "-048=11|-082=41|-048=13|-082=43", -2},
    {laAT, 3007, Day(2010, 1, 1), 56, "-000=1|-021=1|-000=3|-021=3", "", -2},
    {laGB, 2670, Day(2010, 1, 1), 62, "-7=1", "-1=11|-4=41", -2},
    {laGB, 2660, Day(2009, 12, 31), 38, "-6=1", "-1=11|-4=41", -2},
    {laPT, 22, Day(2010, 6, 1), 471, "16=1|L77=3", "17=11|20=41|L60=13|L49=43", -2},
    {laPT, 1442, Day(2010, 1, 1), 51, "3=1|101=1|L72=3", "4=11|22=41|L47=43", -2},
    // A result without box rows: the lists stay empty.
    {laPT, 2661, Day(2010, 1, 1), 446, "", "", -2},
    {laIE, 342, Day(2012, 1, 1), 152, "", "", -2},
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
    {lrESGP, 2764, Day(2014, 1, 1), 1778,
     "-43=1|-17=41|-43=2|-17=42|-06=3|-94=3|-VG14=3|-VG100=3|-21=43|-61=43|-VG31=43|-VG67=43|-162=4|-248=4|-177=44|-"
     "215=44|-46=5|-25=45",
     "-44=11|-18=41|-44=12|-18=42|-07=13|-VG15=13|-22=43|-62=43|-VG32=43|-VG68=43|-163=14|-178=44|-216=44|-47=15|-26="
     "45"},
    {lrESLV, 2764, Day(2014, 1, 1), 778, "-372=1|-19=3|-43=43|-372=5", "-373=11|-30=41|-20=13|-45=43|-373=15|-30=45"},
    {lrGREZ, 11, Day(2015, 1, 1), 160, "-305=1|-365=41|START 1/1/2015=2", "-335=11|-385=41"},
    {laLU, 618, Day(2015, 1, 1), 1, "454=1|701=1|002=3|701=3", "702=11|702=13", -2},
    {laLU, 619, Day(2013, 6, 30), 51, "-03=1|-32=1|-03=2|-32=2|-002=3|-029=3", "-37=11|-37=12|-038=13", -2},
    // no entry before 2010: the engine's preset 0 stands
    {laLU, 1738, JustBefore(2010, 1, 1), 0, "", "", -2},
    {laLU, 1738, Day(2010, 1, 1), 160, "92=1|92=2|222=3|122=3", "97=11|27=41|97=12|27=42|223=13|404=43", -2},
    // a combination without boxes
    {laLU, 602, Day(2012, 1, 1), 5, "", "", -2},
};

class RoadCase : public testing::TestWithParam<TRoadCase> {};

// Each case: the engine turns the code into the stated combination and that into the stated boxes.
TEST_P(RoadCase, ATransactionCodeReachesItsBoxes) { ExpectRoad(GetParam()); }

INSTANTIATE_TEST_SUITE_P(EngineRoad, RoadCase, testing::ValuesIn(kRoadCases),
                         [](const testing::TestParamInfo<TRoadCase>& info) {
                           static const std::vector<std::string> names =
                               case_names::Unique<TRoadCase>(kRoadCases, [](const TRoadCase& c) {
                                 return case_names::Country(c.Country) + "_" + case_names::Number(c.TransactionID) +
                                        "_" + case_names::Date(c.Date);
                               });
                           return names[info.index];
                         });

struct TWrittenCase {
  TCountry Country;
  int TransactionID;
  TDateTime Date;
  int Preset;
  int Expected;
};

void PrintTo(const TWrittenCase& c, std::ostream* os) {
  *os << CountryToCode(c.Country).toStdString() << " " << c.TransactionID << " at " << c.Date << " from " << c.Preset;
}

const TWrittenCase kWrittenCases[] = {
    {laES, 460, Day(2012, 1, 1), 5, 0},  // not held: 0, not the preset
    {laES, 1300, Day(2014, 1, 1), 0, 18},
    {laIT, 278, Day(2011, 9, 17), -1, 13007},
    {laIT, 1443, Day(2011, 9, 17), 13007, 0},
};

class WrittenCombination : public testing::TestWithParam<TWrittenCase> {};

// Each case: the engine writes the table's value, and 0 for a code that the table does not hold.
TEST_P(WrittenCombination, TheTablesValueOrZeroForACodeTheTableDoesNotHold) {
  const TWrittenCase& c = GetParam();
  TVATReturnTransaction transaction;
  transaction.Country = c.Country;
  transaction.TransactionID = c.TransactionID;
  int combinationID = c.Preset;
  transaction.GetCombination(combinationID, c.Date);
  EXPECT_EQ(combinationID, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(EngineRoad, WrittenCombination, testing::ValuesIn(kWrittenCases),
                         [](const testing::TestParamInfo<TWrittenCase>& info) {
                           return case_names::Country(info.param.Country) + "_" +
                                  case_names::Number(info.param.TransactionID) + "_" +
                                  case_names::Date(info.param.Date);
                         });

}  // namespace
