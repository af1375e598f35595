// How each transaction table meets its box table: which combinations the codes yield, and that a
// yielded combination has boxes at its date, save the gaps that the countries' rules name.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

// ---------------------------------------------------------------------------------------------
// The combinations that the codes yield

TEST(YieldedCombinations, CombinationsTheTransactionTablesYield) {
  // The set arrives by value, so the drops change a private copy. Erasing an ID that the set lacks
  // does nothing.
  auto without = [](std::set<int> ids, std::initializer_list<int> drop) {
    for (int id : drop) ids.erase(id);
    return ids;
  };
  // Equality tests both directions at once: a yielded combination without boxes fails it, and so
  // does a combination with boxes that no code yields.
  EXPECT_EQ(YieldedCombinations(laIS), IDsWithBoxes(laIS));
  // Each pair is a range with both ends included: {41, 42} means 41 and 42, and {31, 31} means 31
  // alone.
  EXPECT_EQ(YieldedCombinations(laLV), Ids({{1, 11}, {21, 29}, {31, 31}, {41, 42}, {45, 47}, {61, 62}, {65, 67}}));
  // This list is written out because 92 belongs in it although it has no boxes, so it cannot be
  // taken from IDsWithBoxes as for laIS.
  EXPECT_EQ(YieldedCombinations(laLT),
            Ids({{1, 10}, {12, 19}, {51, 60}, {62, 69}, {92, 92}, {101, 109}, {112, 112}, {201, 209}, {212, 212}}));
  EXPECT_EQ(YieldedCombinations(laMT), without(IDsWithBoxes(laMT), {41, 52, 61, 72}));
  EXPECT_EQ(YieldedCombinations(laNO), IDsWithBoxes(laNO));
  EXPECT_EQ(YieldedCombinations(laPL), without(IDsWithBoxes(laPL), {8, 38, 53, 83, 70, 71, 73, 100, 101, 103}));
  EXPECT_EQ(YieldedCombinations(laRO),
            Ids({{1, 3},     {11, 11},   {21, 22},   {31, 31},   {41, 42},   {101, 103}, {111, 111},
                 {121, 122}, {131, 131}, {141, 142}, {201, 206}, {231, 234}, {241, 242}, {251, 252},
                 {261, 261}, {301, 306}, {331, 334}, {341, 342}, {351, 352}, {361, 361}}));
  EXPECT_EQ(YieldedCombinations(laSG), without(IDsWithBoxes(laSG), {220, 320}));
  // Every Hungarian result has rows in the box table; of the Lithuanian results only 92, which
  // four transaction IDs yield, has no boxes.
  for (int id : YieldedCombinations(laHU)) EXPECT_TRUE(IDsWithBoxes(laHU).count(id)) << id;
  // Each true comparison adds 1, so the sum counts transaction IDs, not combinations. The date is
  // fixed, so the four are those that give 92 on 2012-01-01.
  int toNinetyTwo = 0;
  for (int id : TransactionsWithCombination(laLT)) toNinetyTwo += CombinationAt(laLT, id, At(2012, 1, 1)) == 92;
  EXPECT_EQ(toNinetyTwo, 4);
}

// Takes the IDs of the box table and removes those that some code yields; what is left must equal
// the list exactly. A new box row that no code reaches fails the test, and so does a listed ID
// that a code starts to yield.
TEST(YieldedCombinations, BoxCombinationsThatNoCodeYields) {
  // An empty list, as for laCY, is a real claim: some code yields each ID of that box table.
  const std::map<TCountry, std::vector<int>> unused = {
      {laGR, {12, 32, 83, 183}},
      {laDE, {3,   6,   7,   8,   9,   10,  11,  20,  43,  46,  47,  48,  49,  50,  51,  60,  75,
              81,  82,  95,  101, 102, 118, 121, 124, 125, 127, 138, 141, 144, 145, 147, 151, 152,
              153, 156, 158, 159, 160, 161, 162, 163, 165, 166, 171, 172, 173, 176, 178, 179, 180,
              181, 182, 183, 185, 186, 201, 202, 203, 204, 251, 252, 253, 254, 301, 401, 900, 901}},
      {laSE,
       [] {
         // The six ranges hold 8 + 8 + 8 + 8 + 5 + 19 = 56 IDs, and the loop below adds 12 single
         // ones, so 68 are expected to stay unused.
         const std::set<int> runs = Ids({{1, 8}, {10, 17}, {21, 28}, {30, 37}, {40, 44}, {50, 68}});
         std::vector<int> ids(runs.begin(), runs.end());
         for (int id : {221, 231, 232, 233, 444, 454, 321, 331, 332, 333, 544, 554}) ids.push_back(id);
         return ids;
       }()},
      {laAU, {3, 103, 207, 208, 307, 308, 100000, 100001, 100002}},
      {laBG, {22, 204, 212, 213, 221, 222, 223, 251, 122, 304, 312, 313, 321, 322, 323, 351}},
      {laHR, {3,   8,   10,  12,  13,  17,  19,  190, 191, 192, 193, 194, 195, 196, 197, 206,
              103, 108, 110, 112, 113, 117, 119, 290, 291, 292, 293, 294, 295, 296, 297, 306}},
      {laCY, {}},
      {laEE, {5, 25, 29, 59, 76, 79}},
  };
  for (const auto& [country, expected] : unused) {
    SCOPED_TRACE(Code(country));
    const std::set<int> yielded = YieldedCombinations(country);
    std::set<int> never;
    for (int id : BoxIDs(country))
      if (!yielded.count(id)) never.insert(id);
    // The vector becomes a set here, so neither the order of the lists above nor a repeated ID
    // changes the result.
    EXPECT_EQ(never, std::set<int>(expected.begin(), expected.end()));
  }
}

TEST(YieldedCombinations, OnlyTheStatedLuxembourgCombinationsHaveNoBoxes) {
  // The difference runs the other way from the test above: yielded combinations that have no
  // boxes. The match is exact, so a listed combination that gains boxes fails the test just as a
  // new gap does.
  const std::set<int> withBoxes = IDsWithBoxes(laLU);
  std::set<int> without;
  for (int id : YieldedCombinations(laLU))
    if (!withBoxes.count(id)) without.insert(id);
  EXPECT_EQ(without, (std::set<int>{5, 25, 55, 75, 326, 329, 426, 429}));
}

TEST(YieldedCombinations, EveryBelgianDanishDutchAndFrenchCombinationHasARow) {
  for (TCountry country : {laBE, laDK, laNL, laFR}) {
    // Walks the layouts themselves instead of asking what a code gives at a date. HasRow takes no
    // date either, so this checks that a row exists, not that it has boxes on a given day.
    for (const auto& layout : Transactions(country).Layouts) {
      // 0 means that the layout yields no combination, so there is no row to look for.
      if (layout.CombinationID == 0) continue;
      // France names two combinations that feed no box.
      if (country == laFR && (layout.CombinationID == 243 || layout.CombinationID == 248)) continue;
      EXPECT_TRUE(HasRow(country, layout.CombinationID)) << Code(country) << " " << layout.CombinationID;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Yielded combinations have boxes

struct Gap {
  // One combination may have several gaps, each as its own entry: 71 has two under laGR.
  int Combination;
  // The end date is outside the gap: {59, 2010-01-01, 2010-04-01} still covers 31 March 2010,
  // while on 1 April boxes are expected again.
  TDateTime From, Until;  // [From, Until)
};

// Checks the gaps in both directions. Outside a gap a yielded combination must have boxes, inside
// one it must have none, and each listed gap must be met by some code, so an outdated entry cannot
// stay in the table unnoticed.
TEST(YieldedCombinations, EveryCombinationReachesBoxesSaveTheNamedGaps) {
  // Outer bounds for gaps that have no start or no end of their own.
  const TDateTime past = Day(1900, 1, 1), future = Day(9999, 1, 1);
  // A country with an empty list is still walked and may have no gap at all. Greek 71 shows two
  // periods: it must be without boxes in the first quarter of 2010 and from 2015, and must have
  // them at any layout date between, such as one in 2012.
  const std::map<TCountry, std::vector<Gap>> gaps = {
      {laGR,
       {{59, Day(2010, 1, 1), Day(2010, 4, 1)},
        {60, Day(2010, 1, 1), Day(2010, 4, 1)},
        {70, Day(2010, 1, 1), Day(2010, 4, 1)},
        {71, Day(2010, 1, 1), Day(2010, 4, 1)},
        {72, Day(2010, 1, 1), Day(2010, 4, 1)},
        {73, Day(2010, 1, 1), Day(2010, 4, 1)},
        {159, Day(2010, 1, 1), Day(2010, 4, 1)},
        {160, Day(2010, 1, 1), Day(2010, 4, 1)},
        {170, Day(2010, 1, 1), Day(2010, 4, 1)},
        {171, Day(2010, 1, 1), Day(2010, 4, 1)},
        {172, Day(2010, 1, 1), Day(2010, 4, 1)},
        {173, Day(2010, 1, 1), Day(2010, 4, 1)},
        {7, Day(2015, 1, 1), future},
        {47, Day(2015, 1, 1), future},
        {48, Day(2015, 1, 1), future},
        {49, Day(2015, 1, 1), future},
        {55, Day(2015, 1, 1), future},
        {71, Day(2015, 1, 1), future},
        {72, Day(2015, 1, 1), future},
        {73, Day(2015, 1, 1), future},
        {80, Day(2015, 1, 1), future},
        {81, Day(2015, 1, 1), future},
        {27, Day(2015, 1, 1), future},
        {147, Day(2015, 1, 1), future},
        {148, Day(2015, 1, 1), future},
        {149, Day(2015, 1, 1), future},
        {155, Day(2015, 1, 1), future},
        {171, Day(2015, 1, 1), future},
        {172, Day(2015, 1, 1), future},
        {173, Day(2015, 1, 1), future},
        {180, Day(2015, 1, 1), future},
        {181, Day(2015, 1, 1), future}}},
      {laDE,
       {{206, Day(2010, 1, 1), Day(2011, 7, 1)},
        {207, Day(2010, 1, 1), Day(2011, 7, 1)},
        {256, Day(2010, 1, 1), Day(2011, 7, 1)},
        {257, Day(2010, 1, 1), Day(2011, 7, 1)},
        {208, Day(2010, 1, 1), Day(2011, 1, 1)},
        {258, Day(2010, 1, 1), Day(2011, 1, 1)}}},
      {laSE, {}},
      {laAU, {}},
      {laBG, {{18, past, future}, {118, past, future}}},
      {laHR, {{205, Day(2013, 7, 1), future}, {305, Day(2013, 7, 1), future}}},
      {laCY, {}},
      {laCZ,
       {{5, Day(2009, 1, 1), future},
        {6, Day(2009, 1, 1), future},
        {25, Day(2009, 1, 1), future},
        {26, Day(2009, 1, 1), future},
        {50, Day(2009, 1, 1), future},
        {70, Day(2009, 1, 1), future}}},
      {laEE, {{58, Day(2010, 1, 1), Day(2011, 1, 1)}, {78, Day(2010, 1, 1), Day(2011, 1, 1)}}},
  };
  for (const auto& [country, countryGaps] : gaps) {
    SCOPED_TRACE(Code(country));
    // Keeps the gaps that the walk really met, for the check after the loops.
    std::set<std::pair<int, TDateTime>> gapsSeen;
    for (TDateTime date : LayoutDates(country))
      for (int code : TransactionIDs(country)) {
        // kUnwritten is handed in as a marker and compared below, so a code that gives the marker
        // is passed over just like one that gives 0.
        const int combination = CombinationAt(country, code, date, kUnwritten);
        if (combination == kUnwritten || combination == 0) continue;
        const bool inGap = std::any_of(countryGaps.begin(), countryGaps.end(), [&](const Gap& g) {
          return g.Combination == combination && date >= g.From && date < g.Until;
        });
        // Both sides are negated, so this reads "has boxes exactly when outside a gap". Greek 59
        // on 2010-01-01 is in its gap and must come back empty; on 2010-04-01 it is outside and
        // must not.
        EXPECT_EQ(!PlainListsAt(country, combination, date).Empty(), !inGap)
            << code << " gives " << combination << " at " << date;
        if (inGap) gapsSeen.insert({combination, date});
      }
    // An entry whose combination no code yields within a gap would otherwise pass silently, since
    // the loops above would never look at it.
    for (const Gap& g : countryGaps)
      EXPECT_TRUE(
          std::any_of(gapsSeen.begin(), gapsSeen.end(), [&](const auto& s) { return s.first == g.Combination; }))
          << "no code reaches the gap of " << g.Combination;
  }
}

// The non-zero combinations that the transaction table yields at date, and those of them for which
// the box table yields nothing at that date.
std::pair<std::set<int>, std::set<int>> Yielded(TCountry country, TDateTime date) {
  std::set<int> yielded, empty;
  // Several codes may give the same combination; the sets count it once. The second set is filled
  // only from combinations already put into the first, so it is a subset of it.
  for (int code : TransactionIDs(country))
    if (const int c = CombinationAt(country, code, date); c != 0) {
      yielded.insert(c);
      if (ListsAt(country, c, date).Empty()) empty.insert(c);
    }
  return {yielded, empty};
}

TEST(YieldedCombinations, IrishFinnishAustrianBritishAndPortugueseCombinationsHaveBoxesSaveTheStatedOnes) {
  // Ireland: 152 and 252 have no row; 153-155, 158 and their credit notes end at 2013-01-01.
  std::set<int> ieYielded;
  // The dates are day numbers: 40179 is 2010-01-01, 41275 is 2013-01-01 and 41640 is 2014-01-01.
  // The later two lie on and after the day on which the rows named above end.
  for (TDateTime date : {kEarly, 40179.0, 41275.0, 41640.0}) {
    auto [yielded, empty] = Yielded(laIE, date);
    ieYielded.insert(yielded.begin(), yielded.end());
    // The comparison with 41275 is strict, so 2013-01-01 itself already expects the ten
    // combinations, not the two.
    EXPECT_EQ(empty, date < 41275 ? (std::set<int>{152, 252})
                                  : (std::set<int>{152, 153, 154, 155, 158, 252, 253, 254, 255, 258}))
        << date;
  }
  // Counts the union over the four dates, so a combination yielded at just one of them is
  // included.
  EXPECT_EQ(ieYielded.size(), 122u);
  for (int never : {112, 118, 119, 120, 126, 173, 212, 218, 219, 220, 226, 273}) EXPECT_FALSE(ieYielded.count(never));

  // Finland: every yielded combination has boxes at its date, with 8 and 18 covered from 2010-01-01.
  for (TDateTime date : {kEarly, 40179.0, 40544.0, 41640.0}) EXPECT_TRUE(Yielded(laFI, date).second.empty()) << date;
  // The text form of Ids takes ranges with both ends included. On 2011-01-01 that makes 32
  // combinations, with 6, 10, 16, 20, 29 and 30 left out.
  EXPECT_EQ(Yielded(laFI, 40544).first, Ids("1-5, 7-9, 11-15, 17-19, 21-28, 31-38"));

  // Austria: 16 and 46 are yielded at every date but have rows only from 2014-01-01.
  std::set<int> atYielded;
  for (TDateTime date : {kEarly, 40179.0, 40909.0, 41640.0}) {
    auto [yielded, empty] = Yielded(laAT, date);
    atYielded.insert(yielded.begin(), yielded.end());
    EXPECT_EQ(empty, date < 41640 ? (std::set<int>{16, 46}) : std::set<int>{}) << date;
  }
  // The union over the four dates. It includes 16 and 46, since being yielded does not depend on
  // having boxes.
  EXPECT_EQ(atYielded, Ids("1, 3-5, 10-16, 24-26, 31, 33-35, 40-46, 54-56, 60-63, 65, 67-68, 74-76, 78, "
                           "80-83, 85, 87-88, 94-96, 98"));

  // United Kingdom: 22 of the 32 keys.
  for (TDateTime date : {kEarly, 40179.0}) {
    auto [yielded, empty] = Yielded(laGB, date);
    EXPECT_EQ(yielded, Ids("1-3, 11-13, 20-23, 26-28, 30-33, 36-38, 52, 62")) << date;
    EXPECT_TRUE(empty.empty());
  }

  // Portugal: the results without box rows.
  std::set<int> ptEmpty;
  // Collects over the three dates, so being empty at one of them is enough to be listed. The last
  // four IDs are the first four plus 100.
  for (TDateTime date : {kEarly, 40179.0, 41640.0}) {
    auto empty = Yielded(laPT, date).second;
    ptEmpty.insert(empty.begin(), empty.end());
  }
  EXPECT_EQ(ptEmpty, (std::set<int>{446, 475, 478, 481, 546, 575, 578, 581}));
}

// Every combination that a transaction table yields has boxes at that date, except those the
// country's rules name.
void ExpectYieldedHaveBoxes(TCountry country, const std::set<int>& without, TDateTime from = -1e9,
                            TDateTime until = 1e9) {
  // The default limits of plus and minus 1e9 days lie far beyond real dates, so a call without
  // limits walks all layout dates of the country.
  for (TDateTime d : LayoutDates(country)) {
    if (d < from || d >= until) continue;
    for (int c : CombinationsYieldedAt(country, d)) {
      // Skips the stated combinations without testing that they are empty, unlike the gap test
      // above. The lists passed in are therefore permitted exceptions, not claims.
      if (without.count(c)) continue;
      EXPECT_FALSE(ListsAt(country, c, d).Empty()) << Code(country) << " " << c << " at " << d;
    }
  }
}

TEST(YieldedCombinations, CombinationsOfTheRegionsAndSmallerCountriesHaveBoxesSaveTheStatedOnes) {
  ExpectYieldedHaveBoxes(laSK, {});
  ExpectYieldedHaveBoxes(laSI, {});
  ExpectYieldedHaveBoxes(laZA, {});
  ExpectYieldedHaveBoxes(laRS, {});
  ExpectYieldedHaveBoxes(laCH, {101, 121, 104, 105, 124, 125});
  ExpectYieldedHaveBoxes(lrFRMO, {243, 248});
  ExpectYieldedHaveBoxes(lrFRCO, {});
  ExpectYieldedHaveBoxes(lrFRDO, {3, 8, 13, 44, 85, 244});
  ExpectYieldedHaveBoxes(lrESGC, {});
  // Two calls split the period because the exceptions change: none are allowed in 2010, twelve
  // from 2011 to the end of 2013. The end date belongs to the later period.
  ExpectYieldedHaveBoxes(lrESNV, {}, Day(2010, 1, 1), Day(2011, 1, 1));
  ExpectYieldedHaveBoxes(lrESNV, {63, 64, 65, 163, 164, 165, 223, 224, 225, 323, 324, 325}, Day(2011, 1, 1),
                         Day(2014, 1, 1));
  ExpectYieldedHaveBoxes(lrESVZ, {70, 71, 176, 177, 1118, 81, 82, 83, 181, 182, 183, 212, 312}, Day(2014, 1, 1));
  // Where the country's rules say only that the yielded combinations have a row of the box table.
  const std::pair<TCountry, std::set<int>> withoutRow[] = {
      {lrESVZ, {70, 71, 176, 177, 1118}}, {lrESGP, {778}}, {lrESLV, {212, 312}}, {lrGREZ, {}}};
  // Here the match is exact: a listed combination that is yielded must have no row, and any other
  // yielded one must have a row. For lrESVZ, 81 may lack boxes at a date under the call above but
  // still needs a row here.
  for (const auto& [country, without] : withoutRow)
    for (TDateTime d : LayoutDates(country))
      for (int c : CombinationsYieldedAt(country, d))
        EXPECT_EQ(HasRow(country, c), without.count(c) == 0) << Code(country) << " " << c;

  // PTMA: before 2010-01-01, 298 of the 517 yielding IDs reach a combination without boxes; from
  // 2010-01-01 exactly 24 IDs do.
  auto withoutBoxes = [](TCountry c, TDateTime d) {
    // Gathers transaction IDs, not combinations, so two IDs that lead to the same empty
    // combination count twice.
    std::set<int> out;
    for (int t : TransactionIDs(c))
      if (int comb = CombinationAt(c, t, d)) {
        if (ListsAt(c, comb, d).Empty()) out.insert(t);
      }
    return out;
  };
  // With 517 yielding IDs and 298 of them without boxes, 219 reach boxes on the eve of 2010.
  EXPECT_EQ(TransactionsYieldingAt(lrPTMA, JustBefore(2010, 1, 1)), 517);
  EXPECT_EQ(withoutBoxes(lrPTMA, JustBefore(2010, 1, 1)).size(), 298u);
  // The same 24 IDs are expected for lrPTMA and lrPTAZ, so a change in one table alone breaks one
  // of the two checks.
  const std::set<int> late = {100,  101,  266,  267,  278,  279,  916,  917,  2609, 2610, 2613, 2614,
                              2617, 2618, 2653, 2654, 2661, 2662, 2665, 2666, 2667, 2668, 3092, 3093};
  EXPECT_EQ(withoutBoxes(lrPTMA, Day(2010, 1, 1)), late);
  EXPECT_EQ(withoutBoxes(lrPTAZ, Day(2010, 1, 1)), late);
}

}  // namespace
