// Credit notes of the box tables: a credit-note row gives the lists of its base row with every name
// negated, at every date, save the departures that the countries' rules state.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vat_returns/tables/tests/italian_box_families.h"
#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

// The mirrors of a country's box table at every date, every mirror with a row of its own.
void ExpectMirrorRows(TCountry country, const std::vector<std::pair<int, int>>& pairs,
                      const std::function<QString(const QString&)>& negate = Dash) {
  // Dash is only the default: the Swiss rows pass Toggle here, and Corsica passes a function that
  // returns the name unchanged, since 84 repeats 13 without a minus.
  ExpectMirrors(country, pairs, LayoutDates(country), negate);
  // Whether the mirror has a row is asked apart from the comparison of the lists, and only of the
  // mirror; the base ID is not looked up here.
  for (auto [base, mirror] : pairs) EXPECT_TRUE(HasRow(country, mirror)) << Code(country) << " " << mirror;
}

// The twin of a base at the dates of which `when` holds, each name with its sign turned.
void ExpectTwin(
    TCountry country, int base, int twin, const std::function<bool(TDateTime)>& when = [](TDateTime) { return true; }) {
  // The filter picks from the country's layout dates, so a span left out by a caller matters only
  // where a layout date falls into it. Without a filter each layout date is compared.
  ExpectMirrors(country, {{base, twin}}, Where(LayoutDates(country), when), Toggle);
}

// The text is turned into a date once, and the returned function keeps its own copy, so it can be
// used after this call has ended. The day itself counts as inside.
std::function<bool(TDateTime)> From(const char* iso) {
  const TDateTime day = Day(iso);
  return [day](TDateTime date) { return date >= day; };
}
// The span left out is half open: the first day is skipped and the next day is checked again.
// Outside("2009-01-01", "2010-01-01") drops 2009-01-01 to 2009-12-31 and resumes on 2010-01-01.
std::function<bool(TDateTime)> Outside(const char* first, const char* next) {
  const TDateTime a = Day(first), b = Day(next);
  return [a, b](TDateTime date) { return date < a || date >= b; };
}

// The IDs of the runs, each with its partner at the offset.
std::vector<std::pair<int, int>> Shifted(std::string_view ids, int offset) { return Offset(Ids(ids), offset); }

// ---------------------------------------------------------------------------------------------
// Credit notes that negate their base row at every date

struct TwinFamily {
  TCountry Country;
  std::set<int> Bases;
  // Added to each base to reach its twin: the first Greek family, with 20, pairs 1 with 21 and 12
  // with 32.
  int Offset;
};

TEST(CreditNoteMirrors, EveryTwinNegatesItsUnsignedBaseAtEveryDate) {
  // Both ends of a run belong to it, so a single ID is written twice, as in {20, 20}.
  const std::set<int> deBases = Ids({{1, 18}, {20, 20}, {26, 26}, {28, 30}});
  // With the offset of 20, the gaps at 123-125, 129, 161-163, 165 and 166 are what keeps 143-145,
  // 149, 181-183, 185 and 186 out of the comparison. Closing a gap would demand a plain mirror of
  // a row that has its own lists.
  const std::set<int> de71 =
      Ids({{71, 75}, {77, 82}, {84, 85}, {111, 114}, {116, 121}, {126, 128}, {150, 156}, {158, 160}, {164, 164}});
  // One country may need several offsets, each in a family of its own: the German twins lie 40,
  // 20, 50, 100 or 1 above their base.
  const TwinFamily families[] = {
      {laGR, Ids({{1, 3}, {7, 12}}), 20},
      {laGR, Ids({{41, 60}, {70, 73}, {77, 83}, {89, 89}}), 100},
      // 143-145, 149, 181-183, 185 and 186 are listed rows of their own (see below)
      {laDE, deBases, 40},
      {laDE, de71, 20},
      {laDE, Ids({{201, 208}}), 50},
      {laDE, {301}, 100},
      {laDE, {900}, 1},
      {laSE, Ids({{1, 8}, {10, 17}}), 20},
      {laSE, Ids({{40, 44}}), 10},
      {laSE, {55, 57, 59, 61, 63, 65, 67}, 1},
      {laSE, {201, 202, 203, 211, 212, 213, 221, 231, 232, 233, 241, 251, 252, 261, 262, 271, 272}, 100},
      {laSE, {401, 411, 412, 413, 414, 415, 421, 422, 423, 431, 432, 433, 441, 442, 443, 444, 451, 452, 453, 454}, 100},
      {laAU, Ids({{1, 5}, {203, 214}}), 100},
      {laBG, Ids({{1, 2}, {11, 15}, {21, 22}, {201, 204}, {211, 213}, {221, 223}, {251, 251}}), 100},
      {laHR, Ids({{1, 29}, {100, 100}, {190, 197}, {201, 210}}), 100},
      {laCY, Ids({{1, 6}, {21, 27}}), 10},
      {laCZ, Ids({{1, 2}, {5, 6}, {9, 19}, {41, 60}, {141, 142}, {145, 148}, {151, 156}}), 20},
      {laCZ, Ids({{101, 103}, {301, 305}}), 100},
      {laEE, Ids({{1, 14}, {41, 59}}), 20},
  };
  for (const auto& family : families) {
    SCOPED_TRACE(Code(family.Country));
    const std::vector<TDateTime> dates = LayoutDates(family.Country);
    // A base without boxes at any date would leave the comparison below with nothing to show, so
    // each base must have boxes on at least one date. ASSERT ends the whole test here, and the
    // families after the failing one are not reached.
    for (int base : family.Bases)
      ASSERT_TRUE(std::any_of(dates.begin(), dates.end(), [&](TDateTime d) {
        return HasBoxes(family.Country, base, d);
      })) << base;
    // The negation also serves as a check: each base name handed to it must come without a minus,
    // which is what sets this test apart from the ones that toggle signs. EXPECT lets the
    // comparison go on after a signed name.
    ExpectMirrors(family.Country, Offset(family.Bases, family.Offset), dates, [&](const QString& name) {
      EXPECT_FALSE(name.startsWith(u'-')) << name.toStdString();
      return Dash(name);
    });
  }
}

TEST(CreditNoteMirrors, DanishDutchBelgianAndFrenchTwins) {
  // The pairs are written out because the distance changes inside a country: the Dutch IDs 1-8
  // have their twin 10 higher, but 20-24 and 50 have it 20 higher, as 20 with 40.
  const std::pair<TCountry, std::vector<std::pair<int, int>>> twins[] = {
      {laDK,
       {{1, 11},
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
        {28, 38}}},
      {laNL,
       {{1, 11},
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
        {50, 70}}},
      {laBE, {{1, 101}, {2, 102}, {3, 103}, {4, 104}}},
      {laFR, {{310, 311}}},
  };
  for (const auto& [country, pairs] : twins) ExpectMirrors(country, pairs, LayoutDates(country));
}

TEST(CreditNoteMirrors, IrishFinnishAustrianBritishPortugueseAndSpanishTwins) {
  auto ie = Shifted("1-8", 50);
  // The runs go from 150 straight to 153, which keeps 151 with 251 out of the comparison at every
  // date and not only before 2014.
  for (auto p : Shifted("100-101, 103-113, 115-131, 140-147, 150, 153-158, 165-170, 172-177", 100)) ie.push_back(p);
  ExpectMirrors(laIE, ie, LayoutDates(laIE));  // 151/251 differs before 2014-01-01 (see the cases below)
  ExpectMirrors(laFI, Shifted("1-5, 7-9, 21-28", 10), LayoutDates(laFI));
  // Three offsets by ID range: 1 pairs with 31, 60 with 80 and 101 with 201. A new ID has to go
  // into the run with the right offset.
  auto at = Shifted("1-5, 7-19, 21, 24-28", 30);
  for (auto p : Shifted("60-72, 74-78", 20)) at.push_back(p);
  for (auto p : Shifted("101-102, 111, 113, 115, 117, 119, 121-127", 100)) at.push_back(p);
  ExpectMirrors(laAT, at, LayoutDates(laAT));
  auto gb = Shifted("1-4, 20-24, 26-29, 50-52", 10);
  ExpectMirrors(laGB, gb, LayoutDates(laGB));

  // The low IDs need three offsets to stay clear of one another: 1-8 give 11-18, 20-38 give 60-78,
  // and 79-83 give 84-88. With 40 instead of 5, 81 would land on 121, which is a base itself.
  auto pt = Shifted("1-8", 10);
  for (auto p : Shifted("79-83", 5)) pt.push_back(p);
  for (auto p : Shifted("20-38, 49-57, 121-123, 138", 40)) pt.push_back(p);
  for (auto p : Shifted("201-203, 206-210, 224-228, 230-232, 283, 400-406, 408-412, 420-423, 425-445, 447-455, "
                        "457-472, 482-494, 496-499, 600-609, 613-615, 617, 619",
                        100))
    pt.push_back(p);
  // 8 + 5 + 32 + 111 pairs from the four groups of runs. The count catches a run that was dropped
  // or mistyped in the strings, which the comparison alone would pass over in silence.
  EXPECT_EQ(pt.size(), 156u);
  ExpectMirrors(laPT, pt, LayoutDates(laPT));

  // Spain: the counterparts that negate their combination at every date; the stated exceptions
  // (32, 33, 35-40, 52, 193, 316, 321, 322, 760, 763, 778-780, 786) are left out.
  auto es = Shifted("1, 4, 11-21, 23-26", 30);
  for (auto p : Shifted("60-92, 94-96, 204-215, 217-220, 223-226, 661-662, 664-665, 693-697, 802-834, "
                        "10060-10065, 10679-10680, 10813-10816",
                        100))
    es.push_back(p);
  // 601-606 pair with 631-636, unlike the other IDs in the six hundreds listed above, whose
  // counterparts lie 100 higher.
  for (auto p : Shifted("601-606", 30)) es.push_back(p);
  es.push_back({998, 999});
  ExpectMirrors(laES, es, LayoutDates(laES));
}

TEST(CreditNoteMirrors, HungarianTwinRuleAndItsDepartures) {
  // The bases are 1-99, 201-299 and 401-499, with twins 101-199, 301-399 and 501-599. Three bases
  // keep the rule for part of the time only and are compared just on those dates; what their twins
  // give on the other dates is not checked here.
  for (int first : {1, 201, 401})
    for (int base = first; base < first + 99; ++base) {
      if (base == 45) {
        ExpectTwin(laHU, 45, 145, [](TDateTime d) { return d < Day("2010-01-01"); });
      } else if (base == 237) {
        ExpectTwin(laHU, 237, 337, Outside("2009-01-01", "2010-01-01"));
      } else if (base == 252) {
        // Only the first half of 2009 is left out; from 2009-07-01 on, 352 has to mirror 252
        // again.
        ExpectTwin(laHU, 252, 352, Outside("2009-01-01", "2009-07-01"));
      } else {
        ExpectTwin(laHU, base, base + 100);
      }
    }
  // Here the twins sit next to each other: 901 with 902, up to 907 with 908.
  for (int odd = 901; odd <= 907; odd += 2) ExpectTwin(laHU, odd, odd + 1);
}

TEST(CreditNoteMirrors, IcelandicBalticMalteseNorwegianPolishRomanianAndSingaporeanTwins) {
  for (int base : {1, 2, 3, 50, 201}) ExpectTwin(laIS, base, base + 100);

  for (int base : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) ExpectTwin(laLV, base, base + 20);
  // These pairs are compared from 2010-01-01 on only, while the ones in the loop above hold at
  // every layout date.
  for (int base : {1, 2, 43, 44, 45, 46, 47}) ExpectTwin(laLV, base, base + 20, From("2010-01-01"));
  // Adding 20 as in the loops above would pair 42 with 62 and 41 with 61, so these two cannot join
  // the list of bases.
  ExpectTwin(laLV, 42, 61, From("2010-01-01"));  // crossed
  ExpectTwin(laLV, 41, 62, From("2010-01-01"));

  for (int base = 1; base <= 19; ++base) ExpectTwin(laLT, base, base + 50);
  for (int base = 101; base <= 112; ++base) ExpectTwin(laLT, base, base + 100);

  for (int base : {1, 2, 3, 4, 5, 6, 7, 8, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54})
    ExpectTwin(laMT, base, base + 20);

  for (int base : {1, 3, 4, 5, 6, 21, 23, 24, 25}) ExpectTwin(laNO, base, base + 10);

  for (int base : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 62, 70, 71, 72, 73})
    ExpectTwin(laPL, base, base + 30);
  for (int base = 201; base <= 207; ++base) ExpectTwin(laPL, base, base + 100);

  for (int base : {1,   2,   3,   11,  21,  22,  31,  41,  42,  201, 202, 203, 204, 205,
                   206, 231, 232, 234, 241, 242, 251, 252, 261, 262, 601, 602, 603, 604})
    ExpectTwin(laRO, base, base + 100);
  // 2010 and 2011 are left out; the comparison takes up again on 2012-01-01.
  ExpectTwin(laRO, 233, 333, Outside("2010-01-01", "2012-01-01"));
  // The twin is the lower ID here, 996 for 997 and 998 for 999, so the order of the arguments
  // matters: base first.
  ExpectTwin(laRO, 997, 996);
  ExpectTwin(laRO, 999, 998);

  for (int base : {1, 2, 3, 10, 11, 12, 21, 201, 202, 220}) ExpectTwin(laSG, base, base + 100);
}

// ---------------------------------------------------------------------------------------------
// Mirrors of the regions and of the smaller countries

// The pairs whose counterparts the country's rules name without a rule of dates: mirrored on every date.
TEST(CreditNoteMirrors, SlovenianSouthAfricanSerbianMontenegrinSwissAndCorsicanMirrors) {
  // Slovenia, including 88 from 2014-01-01 (mirrors 58) and 96 before 2008-01-01 (mirrors 66).
  ExpectMirrorRows(
      laSI,
      Concat({Offset(Range(1, 13), 20),
              Offset({41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 62, 63, 66}, 30),
              Offset(Range(100, 109), 100)}));
  ExpectMirrorRows(laZA, Concat({Offset({3, 4, 5, 6, 7, 9, 103}, 200)}));
  ExpectMirrorRows(laRS, Offset({1, 2, 3, 4, 5, 6, 201, 202, 203, 204, 205}, 100));
  ExpectMirrorRows(laME, Offset({1, 2, 3, 4, 201, 202, 203, 204}, 100));
  // Switzerland toggles the sign; 5/25 and 6/26 both end on 2009-12-31.
  ExpectMirrorRows(laCH,
                   Concat({Offset({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 20), Offset(Range(40, 44), 10),
                           Offset({101, 102, 103, 104, 105, 113, 114, 115, 116}, 20), Offset({201, 202, 203}, 100)}),
                   Toggle);
  // Corsica: 84 gives what 13 gives.
  ExpectMirrorRows(lrFRCO, {{13, 84}}, [](const QString& n) { return n; });
}

TEST(CreditNoteMirrors, SlovakCounterpartsWhileBothHaveBoxes) {
  const std::vector<std::pair<int, int>> pairs =
      Concat({Offset({1, 2, 3, 4, 5, 7, 8, 9}, 10),
              Offset({31, 32, 34, 35, 37, 38, 40, 41, 43, 44, 45, 55, 56, 59}, 30), Offset({101, 102}, 100)});
  // Compared by hand and not through ExpectMirrors, because a date counts only while both rows of
  // the pair have boxes.
  for (TDateTime date : LayoutDates(laSK))
    for (auto [base, mirror] : pairs) {
      const TReturn b = ReturnAt(laSK, base, date), m = ReturnAt(laSK, mirror, date);
      // A date is passed over when either side has neither basis nor VAT boxes. Row 11 is such a
      // case on 2012-01-01: it is empty while its partner 1 still gives 03=1 and 04=11.
      if ((b.Basis + b.VAT).empty() || (m.Basis + m.VAT).empty()) continue;
      // Puts a minus before the first entry and after each separator: "03=1|04=2" becomes
      // "-03=1|-04=2". An empty list stays empty, so that a row with basis boxes only still
      // compares equal on its VAT side.
      auto neg = [](std::string list) {
        std::string out = list.empty() ? "" : "-";
        for (char c : list) out += c == '|' ? std::string("|-") : std::string(1, c);
        return out;
      };
      EXPECT_EQ(m.Basis, neg(b.Basis)) << mirror << " " << date;
      EXPECT_EQ(m.VAT, neg(b.VAT)) << mirror << " " << date;
    }
  // Counterparts that end while their partner goes on.
  EXPECT_EQ(ReturnAt(laSK, 11, Day(2012, 1, 1)), (TReturn{"", "", ""}));
  EXPECT_EQ(ReturnAt(laSK, 1, Day(2012, 1, 1)), (TReturn{"03=1", "04=11", ""}));
}

TEST(CreditNoteMirrors, FrenchAustrianAndPortugueseRegions) {
  ExpectMirrorRows(
      lrATJU,
      Concat({Offset({1, 2, 4, 5, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 21, 25, 26, 27, 28}, 30),
              Offset({60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 74, 75, 76, 77, 78}, 20), Offset({115, 121}, 100)}));
  // The bases above go from 2 to 4 because this region has no row 3.
  EXPECT_FALSE(HasRow(lrATJU, 3));
  // Twins of PTMA and PTAZ; 330 is valid only from 2010-01-01 while 230 is valid always.
  const std::vector<int> twins =
      Join({Range(1, 8),     Range(20, 38),   Range(79, 83),   Range(49, 57),   Range(121, 123),
            {138, 182},      Range(201, 203), Range(206, 210), Range(224, 228), {231, 232, 283},
            Range(400, 406), Range(408, 412), Range(420, 423), Range(425, 445), Range(447, 455),
            Range(457, 472), Range(482, 494), Range(496, 499), Range(600, 609), {613, 614, 615, 617, 619}});
  std::vector<std::pair<int, int>> pairs;
  for (int t : twins) {
    // The conditions are tried from the narrow to the wide: 5 gives 15, 80 gives 85, 50 gives 90
    // and 138 gives 178, while 182, being past 180, gives 282.
    const int negative = t < 180 ? t + (t <= 8 ? 10 : t >= 79 && t <= 83 ? 5 : 40) : t + 100;
    pairs.push_back({t, negative});
  }
  for (TCountry c : {lrPTMA, lrPTAZ}) {
    ExpectMirrorRows(c, pairs);
    EXPECT_EQ(ReturnAt(c, 330, JustBefore(2010, 1, 1)), (TReturn{"", "", ""}));
  }
  // 156 pairs listed above and 230 with 330, which is kept out of the list because 330 is empty
  // before 2010.
  EXPECT_EQ(pairs.size() + 1, 157u);
  // PTAZ is PTMA with "A_" for "M_", on every ID and date.
  for (TDateTime date : LayoutDates(lrPTMA))
    for (int id : BoxIDs(lrPTMA)) {
      // A copy is rewritten, so the table itself stays as it is. Each hit turns "M" into "A",
      // after which the search starting at the same place finds the next one: "M_1|M_2" ends as
      // "A_1|A_2". The third member of the result is compared unchanged.
      TReturn m = ReturnAt(lrPTMA, id, date);
      for (std::string* list : {&m.Basis, &m.VAT})
        for (std::size_t p = list->find("M_"); p != std::string::npos; p = list->find("M_", p)) (*list)[p] = 'A';
      EXPECT_EQ(ReturnAt(lrPTAZ, id, date), m) << id;
    }
  // The loop above walks the IDs of lrPTMA only, so an ID that lrPTAZ has in addition would show
  // up here and nowhere else.
  EXPECT_EQ(BoxIDs(lrPTMA), BoxIDs(lrPTAZ));
}

TEST(CreditNoteMirrors, SpanishAndGreekRegions) {
  std::vector<int> esgcBase = Join({Range(1, 7),
                                    {9},
                                    Range(11, 15),
                                    Range(21, 25),
                                    {31, 41, 51, 52, 53, 55, 61},
                                    Range(71, 74),
                                    {201, 211, 221, 222, 223},
                                    Range(231, 236),
                                    Range(261, 267)});
  ExpectMirrorRows(lrESGC, Offset(esgcBase, 100));
  // 7 + 1 + 5 + 5 + 7 + 4 + 5 + 6 + 7, in the order of the runs above.
  EXPECT_EQ(esgcBase.size(), 47u);

  ExpectMirrorRows(lrESAN, Concat({Offset({63, 64, 65, 223, 224, 225, 237}, 100)}), DashUnlessNegative);

  std::vector<std::pair<int, int>> esnv = Offset(Join({Range(1, 6), Range(14, 26)}), 30);
  // From 60 on the counterpart lies 100 higher, so 60 pairs with 160, while the IDs up to 26 take
  // 30. The run 204-217 stops before 218, whose counterpart is checked by its full list further
  // down.
  for (int id :
       Join({Range(60, 84), Range(86, 93), Range(204, 217), Range(221, 230), Range(234, 236), Range(678, 680)}))
    esnv.push_back({id, id + 100});
  ExpectMirrorRows(lrESNV, esnv, DashUnlessNegative);
  EXPECT_EQ(esnv.size() + 1, 83u);  // and 218/318, which lacks -934
  EXPECT_EQ(ReturnAt(lrESNV, 318, Day(2012, 1, 1)), (TReturn{"-171=1|-171=2|-217=3", "", ""}));

  // ESVZ: mirrors by the rule, fourteen given in full.
  const std::set<int> fullESVZ = {35, 36, 164, 165, 170, 171, 172, 175, 178, 1161, 1162, 1172, 1173, 1174};
  // This region is walked from the mirrors back to their bases, the other way round from the
  // regions above, since some of the mirrors follow no rule.
  std::vector<std::pair<int, int>> esvz;
  for (int m : Join({Range(31, 36),
                     {38, 39, 41},
                     Range(44, 56),
                     Range(160, 175),
                     Range(178, 184),
                     Range(186, 196),
                     Range(304, 318),
                     Range(321, 326),
                     Range(631, 636),
                     Range(760, 765),
                     {778, 786, 794, 796, 797, 999, 1048},
                     Range(1053, 1055),
                     Range(1160, 1162),
                     Range(1166, 1168),
                     Range(1172, 1174),
                     {1179, 1180},
                     Range(1760, 1762),
                     {1778},
                     Range(10160, 10165),
                     Range(11160, 11162)})) {
    EXPECT_TRUE(HasRow(lrESVZ, m)) << m;
    // For the fourteen IDs given in full, this test asks only that the row exists; no base is
    // derived for them.
    if (fullESVZ.count(m)) continue;
    // Three ranges lie 30 above their base, as 44 over 14, 631 over 601 and 1048 over 1018. 999
    // belongs to 998, and the rest lie 100 above, as 160 over 60 or 11160 over 11060.
    const int base = (m >= 31 && m <= 56) || (m >= 631 && m <= 636) || (m >= 1048 && m <= 1055) ? m - 30
                     : m == 999                                                                 ? 998
                                                                                                : m - 100;
    esvz.push_back({base, m});
  }
  // 109 derived pairs and 14 rows in full. An ID in the full set that is missing from the walked
  // list would make the sum too high, so the two lists have to be changed together.
  EXPECT_EQ(esvz.size() + fullESVZ.size(), 123u);
  ExpectMirrorRows(lrESVZ, esvz, DashUnlessNegative);

  // ESGP: the credit-note rows of the three blocks ("23" becomes "-23").
  ExpectMirrorRows(
      lrESGP,
      Concat({Offset(Join({Range(1, 6), Range(14, 26), Range(601, 606)}), 30),
              Offset(Join({Range(204, 219), Range(221, 225), {1214, 1216, 1222}}), 100),
              {{998, 999}},
              Offset(Join({Range(60, 83), Range(86, 97), Range(660, 665), {686, 694, 696, 697}}), 100),
              Offset({1021, 1023, 1024, 1025}, 30),
              Offset({1060, 1061, 1062, 1066, 1067, 1068, 1072, 1073, 1074, 1079, 1080, 1660, 1661, 1662, 1678, 1694},
                     100),
              Offset(Join({Range(10060, 10065), {11060, 11061, 11062}}), 100)}));
  // 678 is not among the bases above, and 778, where its mirror would be, has no row. 1678 does
  // pair with 1778.
  EXPECT_FALSE(HasRow(lrESGP, 778));

  // In the last three hundreds below 1000 the direction varies: 993, 995 and 997 have their mirror
  // one lower, 998 has it one higher.
  ExpectMirrorRows(lrESLV, Concat({Offset(Join({Range(1, 6), Range(14, 26), Range(601, 606)}), 30),
                                   Offset(Join({Range(60, 84),
                                                Range(86, 96),
                                                Range(205, 211),
                                                Range(213, 219),
                                                Range(221, 224),
                                                Range(660, 665),
                                                {678, 686, 694, 696, 697},
                                                Range(10060, 10065)}),
                                          100),
                                   {{993, 992}, {995, 994}, {997, 996}, {998, 999}}}));

  // GREZ: the date layers mirrored, START 1/1/2015 keeping its name.
  ExpectMirrorRows(lrGREZ,
                   Concat({Offset({1, 2, 3, 7, 8, 9, 10, 11, 12}, 20),
                           Offset(Join({Range(41, 59), {70, 71, 72, 73}, Range(77, 83), {89}}), 100)}),
                   [](const QString& n) { return n == u"START 1/1/2015" ? n : Dash(n); });
}

// ---------------------------------------------------------------------------------------------
// Luxembourg: negative twins with the stated differences

const std::set<int>& LUIDsWithEntries() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the loops below do not parse the text again.
  static const std::set<int> ids =
      Ids("1-4, 6-19, 21-24, 26-29, 31-49, 51-54, 56-69, 71-74, 76-79, 81-108, 110-114, 116-119, 121-126, 130-138, "
          "140-149, 160-162, 170-171, 175-177, 180-196, 200-208, 210-214, 216-219, 221-226, 230-238, 240-249, 260-262, "
          "270-271, 275-277, 280-296, 300-306, 312-324, 330-336, 400-406, 412-424, 430-436, 500-523, 600-623, 700-720, "
          "800-820, 1001-1002, 1004, 1015-1016, 1018, 1021-1022, 1024, 1026-1027, 1029, 1031-1032, 1034, 1051-1052, "
          "1054, 1065-1066, 1068, 1071-1072, 1074, 1076-1077, 1079, 1081-1082, 1084, 1100-1102, 1104-1106, 1108, "
          "1111-1112, 1114, 1116-1117, 1119, 1121-1122, 1124-1125, 1130-1131, 1133-1135, 1137, 1140-1141, 1143-1145, "
          "1147, 1160, 1181, 1183, 1185-1186, 1188-1190, 1192-1194, 1196, 1200-1202, 1204-1206, 1208, 1211-1212, 1214, "
          "1216-1217, 1219, 1221-1222, 1224-1225, 1230-1231, 1233-1235, 1237, 1240-1241, 1243-1245, 1247, 1260, 1281, "
          "1283, 1285-1286, 1288-1290, 1292-1294, 1296, 1300, 1302-1303, 1305, 1312-1314, 1316, 1318-1320, 1322, "
          "1332-1333, 1335, 1400, 1402-1403, 1405, 1412-1414, 1416, 1418-1420, 1422, 1432-1433, 1435, 1700-1701, 1703, "
          "1706, 1708, 1715, 1717, 1800-1801, 1803, 1806, 1808, 1815, 1817");
  return ids;
}

TEST(CreditNoteMirrors, LuxembourgIDsWithBoxesComeWithTheirNegativeTwins) {
  EXPECT_EQ(LUIDsWithEntries().size(), 526u);
  // Equality works both ways: an ID that gains boxes in the table and one that loses them both
  // fail, and the list above must then follow.
  EXPECT_EQ(IDsWithBoxes(laLU), LUIDsWithEntries());
  // The bounds cover the rows without boxes too, which the set of IDs above cannot show.
  for (const auto& c : Boxes(laLU).Combinations) {
    EXPECT_GE(c.CombinationID, 0);
    EXPECT_LE(c.CombinationID, 1817);
  }
  // Positive rows: last two digits below 50 in the hundreds 0 and 10 (twin + 50), the odd
  // hundreds elsewhere (twin + 100).
  std::set<int> paired;
  for (int id : LUIDsWithEntries()) {
    const int hundred = id / 100;
    // 12 counts as positive with twin 62, and 1015 with 1065. In the other hundreds 312 is
    // positive, as 3 is odd, with twin 412; 412 itself is skipped, as 4 is even.
    const bool positive = (hundred == 0 || hundred == 10) ? id % 100 < 50 : hundred % 2 == 1;
    if (!positive) continue;
    const int twin = (hundred == 0 || hundred == 10) ? id + 50 : id + 100;
    EXPECT_TRUE(LUIDsWithEntries().count(twin)) << id;
    paired.insert(id);
    paired.insert(twin);
  }
  // 263 pairs. A negative row whose positive row is missing is skipped by the loop and would leave
  // the set too small, while a positive row without its twin is caught by the check inside the
  // loop.
  EXPECT_EQ(paired.size(), 526u);
}

// The boxes of the columns a to e of the rows with a lead box: basis monthly and VAT monthly.
const std::map<char, std::pair<QString, QString>> kLUColumns = {
    {'a', {"32", "37"}}, {'b', {"33", "38"}}, {'c', {"34", "39"}}, {'d', {"35", "40"}}, {'e', {"82", "83"}}};

// The lists of a negative twin as its positive row and the stated differences make them.
TLists ExpectedLUTwin(int twin, int positive, TDateTime date) {
  // The negation comes first, so the names in the changes below carry a minus on both sides. The
  // changes depend on twin and date alone.
  TLists expected = Negated(PlainListsAt(laLU, positive, date));
  const bool before2014 = date < Day(2014, 1, 1);
  if (twin >= 65 && twin <= 69 && before2014) {
    // 65 stands for column a and turns "-32" into "-13", 66 turns "-33" into "-14", and so on to
    // 69, which turns "-82" into "-17".
    const char column = "abcde"[twin - 65];
    Rename(expected.Basis, "-" + kLUColumns.at(column).first, QStringLiteral("-%1").arg(13 + twin - 65), {2});
  }
  if (((twin >= 413 && twin <= 417) || (twin >= 419 && twin <= 424)) && before2014) {
    // 413-417 and 419-423 both run from a to e, as the remainder by 6 starts again at 419. 424
    // would give 5, one past the last letter, and is therefore set to e directly.
    const char column = twin == 424 ? 'e' : "abcde"[(twin - 413) % 6];
    // Each twin has the boxes of the column to its right, and e wraps round to a: 413 turns "-32"
    // into "-33", 417 turns "-82" into "-32".
    const char next = column == 'e' ? 'a' : char(column + 1);
    Rename(expected.Basis, "-" + kLUColumns.at(column).first, "-" + kLUColumns.at(next).first, {2});
    Rename(expected.VAT, "-" + kLUColumns.at(column).second, "-" + kLUColumns.at(next).second, {12});
  }
  if (twin == 431 && date < Day(2012, 1, 1)) {
    Rename(expected.Basis, "-82", "-32", {1, 2});
    Rename(expected.VAT, "-83", "-37", {11, 12});
  }
  // The loop runs from the end, because deleting an entry moves the later ones down and would make
  // a forward loop skip one.
  if (twin >= 800 && twin <= 803 && before2014)
    for (int i = expected.VAT.Count() - 1; i >= 0; --i)
      if (expected.VAT.Code(i) == 13) expected.VAT.Delete(i);
  if (twin == 820 && date >= Day(2015, 1, 1)) {
    Rename(expected.Basis, "-420", "-761", {1, 3});
    Rename(expected.VAT, "-421", "-762", {11, 13});
  }
  return expected;
}

TEST(CreditNoteMirrors, LuxembourgTwinsAreTheirRowsWithTheSignReversedSaveTheStatedOnes) {
  int differing = 0;
  for (int id : LUIDsWithEntries()) {
    const int hundred = id / 100;
    const bool small = hundred == 0 || hundred == 10;
    // Positive rows are passed over; from here on the ID is a negative twin, and the base is found
    // by taking off 50 or 100.
    if (small ? id % 100 < 50 : hundred % 2 == 1) continue;
    const int positive = small ? id - 50 : id - 100;
    bool differs = false;
    for (TDateTime date : LayoutDates(laLU)) {
      const TLists expected = ExpectedLUTwin(id, positive, date);
      EXPECT_EQ(PlainListsAt(laLU, id, date), expected) << id << " at " << date;
      // Once true it stays true, so a twin counts once, however many dates depart from the plain
      // negation.
      differs = differs || !(expected == Negated(PlainListsAt(laLU, positive, date)));
    }
    differing += differs;
  }
  // 5 for 65-69, 11 for 413-417 and 419-424, 1 for 431, 4 for 800-803 and 1 for 820. A stated
  // difference that no longer changes anything on a layout date would lower the count.
  EXPECT_EQ(differing, 22);
}

// ---------------------------------------------------------------------------------------------
// Italy: credit notes with the stated deviations

// The VF rate box of a credit note back behind the given box with code 3, without "-VF18" (the
// rows of the credit notes that keep the rate box of the years before 2013).
void RateBoxBehind(TBoxList& basis, const QString& after) {
  basis = Edited(basis, [&](auto& lines) {
    // The rate box is found by its code 43, as its name is not fixed. If there is none, ASSERT
    // leaves only this inner function: the list stays as it was and the test goes on, marked as
    // failed.
    const auto rate = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.Code == 43; });
    ASSERT_NE(rate, lines.end());
    // The name is copied before the erase, which makes the iterator unusable.
    const QString name = rate->Name;
    lines.erase(rate);
    std::erase_if(lines, [](const auto& l) { return l.Name == u"-VF18"; });
    // The position is looked up only after both removals, as they may have moved the entry behind
    // which the box goes. The box returns with code 3 in place of 43.
    lines.insert(lines.begin() + IndexOf(lines, after) + 1, {name, 3});
  });
}

// A credit note as its base row and the stated deviations make it.
TLists ExpectedItalianTwin(int twin, TDateTime date) {
  const bool from2011 = date >= Day(2011, 1, 1), from2012 = date >= Day(2012, 1, 1), from2013 = date >= Day(2013, 1, 1);
  // The cases that return early come first, since they replace the whole row; the deviations
  // further down only edit a negated base row.
  if (twin == 122 && InYear(date, 2008, 2009)) return {};
  if ((twin == 133 && from2013) || (twin == 897 && from2012) || (twin == 11503 && date < Day(2009, 1, 1)) ||
      (twin == 12502 && date < Day(2009, 1, 1)) || (twin == 14504 && date < Day(2009, 1, 1)))
    return {};
  // These four take the row 2500 lower instead of the one ItalianBase names, so 13530 is made from
  // 11030. The kind rule is applied before the signs are turned.
  if ((twin == 13530 || twin == 13532 || twin == 13534 || twin == 13536) && from2011)
    return Negated(KindRule(IT(twin - 2500, date), 3));
  // Throughout 2012 this credit note repeats row 14008 as it stood on 2011-06-30, whatever that
  // row gives in 2012 itself.
  if (twin == 14508 && InYear(date, 2012, 2012)) return Negated(IT(14008, Day(2011, 6, 30)));
  if (twin == 14521 && from2011) return Negated(KindRule(IT(11021, date), 4));

  const int base = ItalianBase(twin);
  // 122 has before 2008 the row that it has from 2010
  const TDateTime baseDate = twin == 122 && date < Day(2008, 1, 1) ? Day(2010, 6, 30) : date;
  TLists expected = Negated(IT(base, baseDate));
  // Both names refer into the result, so each edit below changes what is returned.
  TBoxList& b = expected.Basis;
  TBoxList& v = expected.VAT;
  if (twin <= 158 && from2013) {
    // Read from the base row before negation, where the names have no minus. The answer decides
    // whether "-CD15" survives: it stays only if the base has TA16/1 or TA17/1, although both of
    // these are removed from the credit note.
    const bool keepCD15 = Holds(IT(base, baseDate).Basis, "TA16/1") || Holds(IT(base, baseDate).Basis, "TA17/1");
    for (const char* name : {"-TA2/1", "-TA9/1", "-TA11/1", "-TA12/1", "-TA16/1", "-TA17/1", "-CD12", "-CD13", "-CD14"})
      Remove(b, QString::fromLatin1(name));
    if (!keepCD15) Remove(b, QStringLiteral("-CD15"));
  }
  // The minus is taken off again for this one box, which a credit note of this kind reports with
  // the sign of its base row.
  if (twin == 122) RenameAll(b, "-VF34/7", "VF34/7");
  if (twin == 121 && date < Day(2008, 1, 1)) {
    InsertAfter(b, "-VT1/5", "-VE38", 3);
    InsertAfter(v, "-TA11/2", "-TA19/2", 12);
  }
  if (twin == 141 && InYear(date, 2009, 2012)) Append(b, "-CD15", 4);
  // The first entry, whatever its name, gets code 42, and "-TB15" is put directly behind it.
  if ((twin == 601 || twin == 602 || twin == 604 || twin == 605) && from2013) {
    b.SetCode(0, 42);
    InsertAfter(b, b.Name(0), "-TB15", 52);
  }
  if (twin == 606 && date < Day(2009, 1, 1)) SetEntry(v, 2, "-TC2/1", 42);
  if (twin == 625) Append(v, "-VJ9/2", 13);
  if ((twin == 673 || twin == 674) && from2013) RateBoxBehind(b, "-VF26/1");
  if ((twin == 692 || twin == 693 || twin == 695 || twin == 696) && from2012) Append(b, "-CD25", 4);
  if (twin == 698 && InYear(date, 2011, 2011)) Remove(b, "-CD23");
  if (twin >= 701 && twin <= 799 && from2012) Remove(b, "-CD25");
  // 772 also falls under the range above, so it loses "-CD25" from 2012 and "-TB15" as well from
  // 2013.
  if (twin == 772 && from2013) Remove(b, "-TB15");
  if ((twin == 821 || twin == 822) && from2013) RateBoxBehind(b, "-VF25/1");
  // From 2012 these rows keep CD25 without a minus, while the neighbouring IDs handled next lose
  // the box altogether. 11501, 11505 and 11507 belong to neither group and keep it negated if
  // their base has it.
  if (((twin >= 11500 && twin <= 11517 && twin != 11501 && twin != 11505 && twin != 11507) ||
       (twin >= 99034 && twin <= 99052)) &&
      from2012)
    RenameAll(b, "-CD25", "CD25");
  if (((twin >= 11518 && twin <= 11520) || (twin >= 99053 && twin <= 99055)) && from2012) Remove(b, "-CD25");
  // From 2013, 11503 has two unsigned boxes, this one and CD25 from the range above.
  if (twin == 11503 && from2013) RenameAll(b, "-VF12/1", "VF12/1");
  if (twin == 99036) RenameAll(b, "-VF11/1", "VF11/1");
  return expected;
}

TEST(CreditNoteMirrors, ItalianCreditNotesAreTheirBaseRowsSaveTheStatedDeviations) {
  int creditNotes = 0;
  for (const auto& c : Boxes(laIT).Combinations) {
    // The rows are taken from the table itself, so a credit note added there is compared without a
    // change here, but the count below must grow with it.
    if (!IsItalianCreditNote(c.CombinationID)) continue;
    ++creditNotes;
    for (TDateTime date : ItalianDates())
      EXPECT_EQ(IT(c.CombinationID, date), ExpectedItalianTwin(c.CombinationID, date))
          << c.CombinationID << " at " << date;
  }
  // 586 in all. Without the count, a credit note that the filter failed to recognise would drop
  // out of the comparison unnoticed.
  EXPECT_EQ(creditNotes, 40 + 9 + 71 + 67 + 67 + 72 + 41 + 38 + 38 + 42 + 5 + 24 + 24 + 24 + 24);
}

}  // namespace
