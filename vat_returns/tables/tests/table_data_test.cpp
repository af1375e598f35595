// The generated tables: the registry of the 49 countries and regions, the stated counts, sorted keys
// and layouts, the box names and codes of each country, the credit-note twins and pairs, and the
// contract of the generic lookup.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"
#include "vat_returns/tables/tests/table_test_support.h"

namespace {

using namespace table_test;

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

TEST(Counts, AsTheTablesState) {
  struct Count {
    TCountry Country;
    int CombinationsWithBoxes;
    int TransactionsWithCombination;
  } counts[] = {{laBE, 78, 888}, {laDK, 30, 246}, {laNL, 28, 1162 - 614}, {laFR, 84, 1142 - 418}};
  for (const auto& c : counts) {
    EXPECT_EQ(CombinationsWithBoxes(Boxes(c.Country)), c.CombinationsWithBoxes)
        << CountryToCode(c.Country).toStdString();
    EXPECT_EQ(TransactionsWithCombination(Transactions(c.Country)), c.TransactionsWithCombination)
        << CountryToCode(c.Country).toStdString();
  }
  EXPECT_EQ(LegacyFrenchBoxTable().Combinations.size(), 45u);
}

TEST(Counts, VATCodeLettersPerLetter) {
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

// Every box name and code a country's table uses, over all its layouts.
void CollectNames(const TBoxTable& table, std::set<std::pair<std::u16string_view, int>>& basis,
                  std::set<std::pair<std::u16string_view, int>>& vat) {
  for (const auto& layout : table.Layouts) {
    for (std::uint32_t i = 0; i < layout.BasisCount; ++i) {
      const auto& b = table.Boxes[layout.FirstBasis + i];
      basis.insert({b.Name, b.Code});
    }
    for (std::uint32_t i = 0; i < layout.VATCount; ++i) {
      const auto& b = table.Boxes[layout.FirstVAT + i];
      vat.insert({b.Name, b.Code});
    }
  }
}

TEST(BoxNames, DutchAndFrenchNamesWithTheirCodes) {
  std::set<std::pair<std::u16string_view, int>> basis, vat;
  CollectNames(Boxes(laNL), basis, vat);
  std::set<std::pair<std::u16string_view, int>> nlBasis, nlVAT;
  for (auto n : {u"1a",  u"1b",  u"1c",  u"1d",  u"1e",  u"2a",  u"3a",  u"3b",  u"3c",  u"4a",  u"4b",
                 u"-1a", u"-1b", u"-1c", u"-1d", u"-1e", u"-2a", u"-3a", u"-3b", u"-3c", u"-4a", u"-4b"})
    nlBasis.insert({n, 1});
  for (auto n :
       {u"1a", u"1b", u"1c", u"1d", u"2a", u"4a", u"4b", u"-1a", u"-1b", u"-1c", u"-1d", u"-2a", u"-4a", u"-4b"})
    nlVAT.insert({n, 11});
  for (auto n : {u"5b", u"6a", u"-5b", u"-6a"}) nlVAT.insert({n, 41});
  EXPECT_EQ(basis, nlBasis);
  EXPECT_EQ(vat, nlVAT);

  basis.clear();
  vat.clear();
  CollectNames(Boxes(laFR), basis, vat);
  std::set<std::pair<std::u16string_view, int>> frBasis, frVAT;
  for (auto n : {u"01", u"02", u"03", u"(03)", u"04", u"05", u"06", u"07", u"08", u"09", u"13", u"14",
                 u"2A", u"35", u"36", u"37",   u"3A", u"3B", u"3C", u"6A", u"7A", u"7B", u"9B"})
    frBasis.insert({n, 1});
  for (auto n : {u"08", u"09", u"13", u"14", u"17", u"21", u"(21)", u"35", u"36", u"37", u"9B", u"-21", u"-(21)"})
    frVAT.insert({n, 11});
  for (auto n : {u"15", u"19", u"20", u"21", u"(21)"}) frVAT.insert({n, 41});
  EXPECT_EQ(basis, frBasis);
  EXPECT_EQ(vat, frVAT);
}

TEST(BoxNames, BelgianAndDanishCodesAreMonthly) {
  for (TCountry country : {laBE, laDK}) {
    std::set<std::pair<std::u16string_view, int>> basis, vat;
    CollectNames(Boxes(country), basis, vat);
    std::set<int> basisCodes, vatCodes;
    for (const auto& [name, code] : basis) basisCodes.insert(code);
    for (const auto& [name, code] : vat) vatCodes.insert(code);
    if (country == laBE) {
      EXPECT_EQ(basisCodes, (std::set<int>{1, 41, 61}));
      EXPECT_EQ(vatCodes, (std::set<int>{11, 41}));
    } else {
      EXPECT_EQ(basisCodes, (std::set<int>{1}));
      EXPECT_EQ(vatCodes, (std::set<int>{11, 41}));
    }
  }
}

TEST(Invariants, CreditNoteTwins) {
  ExpectTwins(laDK, {{1, 11},
                     {2, 12},
                     {3, 13},
                     {4, 14},
                     {5, 15},
                     {6, 16},
                     {21, 31},
                     {22, 32},
                     {25, 35},
                     {26, 36},
                     {27, 37},
                     {28, 38}});
  ExpectTwins(laNL, {{1, 11},
                     {2, 12},
                     {3, 13},
                     {4, 14},
                     {5, 15},
                     {6, 16},
                     {7, 17},
                     {8, 18},
                     {20, 40},
                     {21, 41},
                     {22, 42},
                     {23, 43},
                     {24, 44},
                     {50, 70}});
  ExpectTwins(laBE, {{1, 101}, {2, 102}, {3, 103}, {4, 104}});
  ExpectTwins(laFR, {{310, 311}});
}

TEST(Invariants, EveryCombinationOfATransactionTableHasBoxes) {
  for (TCountry country : {laBE, laDK, laNL, laFR}) {
    const TBoxTable& boxes = Boxes(country);
    const TTransactionTable& transactions = Transactions(country);
    for (const auto& layout : transactions.Layouts) {
      if (layout.CombinationID == 0) continue;
      // France names two combinations that feed no box.
      if (country == laFR && (layout.CombinationID == 243 || layout.CombinationID == 248)) continue;
      const auto it = std::find_if(boxes.Combinations.begin(), boxes.Combinations.end(),
                                   [&](const auto& c) { return c.CombinationID == layout.CombinationID; });
      EXPECT_NE(it, boxes.Combinations.end()) << CountryToCode(country).toStdString() << " " << layout.CombinationID;
    }
  }
}

TEST(Lookup, BoxTableContract) {
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  QString special = QStringLiteral("VG");
  GetReturn_BE(&basis, nullptr, 2, Day(2015, 1, 1), special);
  EXPECT_TRUE(special.isEmpty());
  EXPECT_EQ(Text(basis), "stale=1|");  // without both lists nothing else happens
  GetReturn_BE(&basis, &vat, 2, Day(2015, 1, 1), special);
  EXPECT_EQ(Text(basis), "01=1|");
  EXPECT_EQ(Text(vat), "54=11|");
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
    for (TDateTime date : LayoutDates(tables.Boxes)) {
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
