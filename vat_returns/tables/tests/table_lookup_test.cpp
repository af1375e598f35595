// The registry of the generated tables and the contract of the one lookup over them: the 49
// countries and regions, sorted keys and layouts, the VAT-code letters, and how the lookup answers
// unknown IDs, missing lists and every layout boundary.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

TEST(Registry, HoldsTheFortyNineCountriesAndRegions) {
  const TCountry expected[] = {laBE,   laDK,   laNL,   laFR,   laLU,   laIT,   laIE,   laFI,   laAT,   laGB,
                               laPT,   laES,   laGR,   laDE,   laSE,   laAU,   laBG,   laHR,   laCY,   laCZ,
                               laEE,   laHU,   laIS,   laLV,   laLT,   laMT,   laNO,   laPL,   laRO,   laSG,
                               laSK,   laSI,   laZA,   laCH,   lrESGC, lrESAN, lrFRMO, lrFRCO, lrFRDO, lrPTMA,
                               lrPTAZ, lrGREZ, lrATJU, lrESNV, laRS,   laME,   lrESVZ, lrESGP, lrESLV};
  ASSERT_EQ(AllCountryTables().size(), std::size(expected));
  std::set<int> listed;
  for (TCountry c : expected) {
    const TCountryTables* tables = FindCountryTables(c);
    ASSERT_NE(tables, nullptr) << CountryToCode(c).toStdString();
    EXPECT_EQ(tables->Country, c);
    EXPECT_EQ(TableText(tables->Code), CountryToCode(c));
    listed.insert(c);
  }
  for (int ordinal = 0; ordinal < kCountryCount; ++ordinal)
    if (!listed.count(ordinal)) {
      EXPECT_EQ(FindCountryTables(static_cast<TCountry>(ordinal)), nullptr) << ordinal;
    }
  EXPECT_EQ(FindCountryTables(static_cast<TCountry>(kCountryCount)), nullptr);
}

TEST(Registry, EveryTableIsSortedWithAscendingLayouts) {
  auto check = [](const TBoxTable& boxes, const char* what) {
    for (std::size_t i = 0; i < boxes.Combinations.size(); ++i) {
      const auto& c = boxes.Combinations[i];
      if (i > 0) {
        EXPECT_LT(boxes.Combinations[i - 1].CombinationID, c.CombinationID) << what;
      }
      ASSERT_GT(c.LayoutCount, 0u) << what;
      for (std::uint32_t k = 1; k < c.LayoutCount; ++k)
        EXPECT_LT(boxes.Layouts[c.FirstLayout + k - 1].From, boxes.Layouts[c.FirstLayout + k].From) << what;
    }
    for (const auto& box : boxes.Boxes) {
      EXPECT_FALSE(box.Name.empty()) << what;
      EXPECT_GE(box.Code, 0) << what;
    }
  };
  for (const auto& tables : AllCountryTables()) {
    check(tables.Boxes, "boxes");
    const auto& rows = tables.Transactions.Rows;
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].TransactionID, rows[i].TransactionID);
  }
  check(LegacyFrenchBoxTable(), "legacy");
  const auto letters = VATCodeLetterTable();
  for (std::size_t i = 1; i < letters.size(); ++i) EXPECT_LT(letters[i - 1].TransactionID, letters[i].TransactionID);
}

TEST(Registry, TheLegacyFrenchTableHoldsItsCombinations) { EXPECT_EQ(LegacyFrenchBoxTable().Combinations.size(), 45u); }

TEST(Registry, VATCodeLettersPerLetter) {
  std::map<char16_t, int> perLetter;
  for (const auto& l : VATCodeLetterTable()) ++perLetter[l.Letter];
  const std::map<char16_t, int> expected = {{u'S', 276}, {u'R', 182}, {u'L', 158}, {u'M', 156},
                                            {u'Z', 112}, {u'X', 108}, {u'x', 2},   {u'E', 10},
                                            {u'T', 60},  {u'U', 70},  {u'0', 262}};
  EXPECT_EQ(perLetter, expected);
  EXPECT_EQ(VATCodeLetterTable().size(), 1396u);
  EXPECT_EQ(VATCodeLetterTable().front().TransactionID, 10);
  EXPECT_EQ(VATCodeLetterTable().back().TransactionID, 100008);
}

TEST(Lookup, BoxTableContract) {
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  QString special = QStringLiteral("VG");
  GetReturn_BE(&basis, nullptr, 2, Day(2015, 1, 1), special);
  EXPECT_TRUE(special.isEmpty());
  EXPECT_EQ(Text(basis), "stale=1");  // without both lists nothing else happens
  GetReturn_BE(&basis, &vat, 2, Day(2015, 1, 1), special);
  EXPECT_EQ(Text(basis), "01=1");
  EXPECT_EQ(Text(vat), "54=11");
  GetReturn_BE(&basis, &vat, 10, Day(2015, 1, 1), special);
  EXPECT_TRUE(basis.IsEmpty());
  EXPECT_TRUE(vat.IsEmpty());
  GetReturn_ME(&basis, &vat, 5, Day(2015, 1, 1), special);
  EXPECT_TRUE(basis.IsEmpty());
}

TEST(Lookup, TransactionTableContract) {
  int combination = 99;
  GetCombination_BE(5000, combination, Day(2015, 1, 1));
  EXPECT_EQ(combination, 99);  // not held: unchanged
  GetCombination_BE(758, combination, Day(2015, 1, 1));
  EXPECT_EQ(combination, 0);  // held with 0 in that layout
  GetCombination_BE(758, combination, Day(2009, 1, 1));
  EXPECT_EQ(combination, 8);
  combination = 99;
  GetCombination_ATJU(758, combination, Day(2009, 1, 1));
  EXPECT_EQ(combination, 99);
}

TEST(Lookup, EveryCountryAnswersUnknownIDsAndEveryBoundary) {
  for (const auto& tables : AllCountryTables()) {
    const std::string code = TableText(tables.Code).toStdString();
    QString special;
    TBoxList basis, vat;
    for (TDateTime date : LayoutDates(tables.Country)) {
      for (int id : {std::numeric_limits<int>::min(), -1, 20001, std::numeric_limits<int>::max()}) {
        basis.AddObject(QStringLiteral("stale"), 1);
        GetReturnFromTable(tables.Boxes, &basis, &vat, id, date, special);
        EXPECT_TRUE(basis.IsEmpty() && vat.IsEmpty()) << code << " " << id;
        int combination = 5;
        GetCombinationFromTable(tables.Transactions, id, combination, date);
        EXPECT_EQ(combination, 5) << code << " " << id;
      }
      for (const auto& c : tables.Boxes.Combinations) {
        GetReturnFromTable(tables.Boxes, &basis, &vat, c.CombinationID, date, special);
        for (const auto* list : {&basis, &vat})
          for (const auto& line : list->Lines()) EXPECT_FALSE(line.Name.isEmpty() || line.Name == u"-") << code;
      }
    }
  }
}

TEST(Lookup, Letters) {
  EXPECT_EQ(FindVATCodeLetter(952), "x");
  EXPECT_EQ(FindVATCodeLetter(9), "");
  EXPECT_EQ(FindVATCodeLetter(100006), "S");
  EXPECT_EQ(FindVATCodeLetter(100007), "R");
}

}  // namespace
