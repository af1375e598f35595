// The pairs of the transaction tables: the second code of a pair (mostly the credit note) gives what
// the rule of the country makes of the first code's value, at every date.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

// Both bounds count as inside: In(2764, 2435, 2764) is true, which keeps the closing code of the
// pair 2763 and 2764 in the same range as its opening code.
bool In(int c, int a, int b) { return c >= a && c <= b; }

// ---------------------------------------------------------------------------------------------
// Pairs by the parity of their codes

TEST(TransactionPairs, SecondCodesFollowTheirFirstCodes) {
  // One row is one country, and the loop below turns each row into a call of ExpectPairs, so a
  // further country of this kind needs a row and no code of its own.
  struct Rule {
    TCountry Country;
    std::function<bool(int)> OddFirst;          // where a pair opens on its odd code
    std::function<int(int, TDateTime)> Second;  // the second code's value from the first code's
    // Keyed by the second code, not the first: the Estonian entry {203, 68} expects 68 from code
    // 203, whatever Second would make of the value of 202.
    std::map<int, int> Listed;                  // second codes whose value the table lists apart
    std::set<int> Alone;                        // codes the table holds without a neighbour
  };
  const TDateTime czSwitch = Day(2011, 1, 1);
  // Each Second tests 0 before it adds anything, so a first code without a combination asks for
  // none from its partner. The bands name only their upper limits and must stay in ascending
  // order: for Spain 29 gives 59, while 30 gives 130.
  const Rule rules[] = {
      {laES,
       [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0    ? 0
                                     : v <= 29 ? v + 30
                                               : v + 100; },
       {},
       {}},
      {laGR,
       [](int c) { return In(c, 2435, 2770) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0    ? 0
                                     : v <= 11 ? v + 20
                                               : v + 100; },
       {},
       {}},
      {laDE,
       [](int c) { return In(c, 2291, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) {
         // Three offsets meet here: 30 gives 70, 31 gives 51, 164 gives 184 and 165 gives 215. A
         // swap of the two limits would send the values up to 30 to the wrong offset.
         return v == 0 ? 0 : v <= 30 ? v + 40 : v <= 164 ? v + 20 : v + 50;
       },
       {},
       {}},
      {laSE,
       [](int c) { return In(c, 2435, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; },
       {},
       {}},
      {laAU,
       [](int c) { return In(c, 2291, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; },
       {},
       {}},
      {laBG,
       [](int c) { return In(c, 2435, 2716) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; },
       {},
       {}},
      {laHR,
       [](int c) { return In(c, 2291, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; },
       {},
       {1442, 1444}},
      {laCY,
       [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 10; },
       {},
       {}},
      {laCZ,
       [](int c) { return In(c, 2435, 2782) || In(c, 100001, 100008); },
       [czSwitch](int v, TDateTime d) {
         if (v == 0) return 0;
         // The particular values have to return before the general offset: 102 gives 202 and 301
         // gives 401, where the last line would make 122 and 321 of them.
         if (v == 102 || v == 103 || v == 301 || v == 302) return v + 100;
         // The one part of the Czech rule that looks at the date: 45 gives 75 before czSwitch and
         // 65 from that day on, when it falls through to the general offset.
         if ((v == 45 || v == 46) && d < czSwitch) return v + 30;
         return v + 20;
       },
       {},
       {}},
      {laEE,
       [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 20; },
       {{203, 68}, {1053, 56}},
       {}},
  };
  for (const auto& rule : rules) {
    // ExpectPairs hands Second a third argument, the code, which no rule in this list needs, so
    // the wrapper drops it. It captures rule by reference, which holds because the pair rule is
    // used up within this loop turn.
    ExpectPairs(rule.Country, {.OddFirst = rule.OddFirst,
                               .Second = [&](int value, TDateTime date, int) { return rule.Second(value, date); },
                               .Dates = LayoutDates(rule.Country),
                               .Preset = kUnwritten,
                               .Alone = rule.Alone,
                               .Listed = rule.Listed});
    const std::set<int> held = TransactionIDs(rule.Country);
    // A code named as alone must really lack both neighbours, or a pair could be hidden by listing
    // it here. For Croatia, 1442 and 1444 require that 1441, 1443 and 1445 are absent from the
    // table.
    for (int code : rule.Alone)
      for (int neighbour : {code - 1, code + 1})
        EXPECT_EQ(held.count(neighbour), 0u) << Code(rule.Country) << " " << neighbour;
  }
}

// A pair rule whose credit note's value follows from the invoice's value alone.
TPairRule CreditRule(std::function<bool(int)> oddFirst, std::function<int(int)> credit, std::set<int> alone,
                     std::set<int> exceptions, std::vector<TDateTime> dates) {
  // The function is captured by value, so the returned rule stays valid after the arguments of
  // this call are gone. The date and the code are ignored, which is why a credit note that depends
  // on either needs ExpectInvoicePairs instead.
  return {.OddFirst = std::move(oddFirst),
          .Second = [credit](int value, TDateTime, int) { return credit(value); },
          .Dates = std::move(dates),
          .Preset = kUnwritten,
          .Alone = std::move(alone),
          .Exceptions = std::move(exceptions)};
}

// Each credit function below passes values of 0 and less through unchanged, so a first code with
// such a value asks for the same value from the second. Those with gaps between their bands return
// -99 there, so that a value in a gap shows up as a mismatch and is not given a plausible offset.
TEST(TransactionPairs, CreditNotesFollowTheirInvoices) {
  // Each fractional date lies just below the whole one after it, so both sides of a change are
  // sampled and one that comes a day early or late is noticed.
  const std::vector<TDateTime> itDates{kEarly, 40178.99, 40179, 40802.99, 40803};
  const auto itCredit = [](int v) {
    // For example 5 gives 105, 250 gives 650 and 10000 gives 10500, while 150 and 700 lie in gaps
    // and give -99.
    return v <= 0 ? v : v <= 99 ? v + 100 : v >= 200 && v <= 599 ? v + 400 : v >= 10000 ? v + 500 : -99;
  };
  ExpectPairs(laIT, CreditRule([](int id) { return (id >= 2291 && id <= 2764) || id > 100000; }, itCredit, {1442, 1444},
                               {}, itDates));
  // 1442 and 1444 are not adjacent, so ExpectPairs takes them as codes held alone. Their relation
  // as invoice and credit note is therefore checked here, with the same function and dates.
  for (TDateTime date : itDates) {
    EXPECT_EQ(CombinationAt(laIT, 1444, date), itCredit(CombinationAt(laIT, 1442, date))) << date;
  }

  ExpectPairs(laIE, CreditRule([](int id) { return (id >= 2435 && id <= 2782) || id > 100000; },
                               [](int v) {
                                 // 8 gives 58, 100 gives 200 and 177 gives 277; 9 to 99 and
                                 // everything above 177 belong to no band.
                                 return v <= 0 ? v : v <= 8 ? v + 50 : v >= 100 && v <= 177 ? v + 100 : -99;
                               },
                               {}, {}, {kEarly, 40178.99, 40179, 41274.99, 41275}));
  ExpectPairs(
      laFI, CreditRule([](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
                       [](int v) { return v <= 0 ? v : v + 10; }, {1442, 1444}, {}, {kEarly, 40179, 40543.99, 40544}));
  ExpectPairs(laAT, CreditRule([](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
                               [](int v) {
                                 // 26 gives 56, 60 gives 80 and 78 gives 98; 27 to 59 and
                                 // everything above 78 belong to no band.
                                 return v <= 0 ? v : v <= 26 ? v + 30 : v >= 60 && v <= 78 ? v + 20 : -99;
                               },
                               {}, {}, {kEarly, 40178.99, 40179}));
  ExpectPairs(laGB, CreditRule([](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
                               [](int v) { return v <= 0 ? v : v + 10; }, {}, {}, {kEarly, 40178.99, 40179}));
  ExpectPairs(laPT,
              CreditRule([](int id) { return (id >= 2435 && id <= 2770) || (id >= 2291 && id <= 2298) || id > 100000; },
                         [](int v) {
                           // The bands do not overlap, so their order is free: 8 gives 18, 20
                           // gives 60, 79 gives 84 and 100 gives 200. A new band must keep clear
                           // of the others or go before the one it overrides.
                           if (v <= 0) return v;
                           if (v <= 8) return v + 10;
                           if ((v >= 20 && v <= 38) || (v >= 49 && v <= 57) || (v >= 121 && v <= 123) || v == 138)
                             return v + 40;
                           if (v >= 79 && v <= 81) return v + 5;
                           if (v == 100 || (v >= 200 && v <= 230) || (v >= 401 && v <= 490) || v == 619) return v + 100;
                           return -99;
                         },
                         {1442, 1444}, {420, 506, 518, 520}, {kEarly, 40178.99, 40179}));
  // The four Portuguese pairs outside the rule: 420 and 421 both yield 530.
  EXPECT_EQ(CombinationAt(laPT, 420, 40179), 530);
  // 530 lies outside the bands, so the rule would ask for -99 from code 421. That is why 420 is
  // among the exceptions and the values of the pair are stated outright.
  EXPECT_EQ(CombinationAt(laPT, 421, 40179), 530);
}

// The pairs of the regions and of the smaller countries: the invoice has the even code, the odd one
// from 2401 to 2999 and above 100000; the rule may name first codes that depart and codes held
// alone.
void ExpectInvoicePairs(TCountry country, std::function<int(int, TDateTime, int)> credit, std::set<int> exceptions = {},
                        std::set<int> alone = {}) {
  // Second receives the value, the date and the code here, and Preset keeps its default, unlike in
  // CreditRule. The exceptions are named by the opening code, as with 1052 for the pair 1052 and
  // 1053.
  ExpectPairs(country, {.OddFirst = [](int id) { return (id > 2400 && id < 3000) || id > 100000; },
                        .Second = std::move(credit),
                        .Dates = LayoutDates(country),
                        .Alone = std::move(alone),
                        .Exceptions = std::move(exceptions)});
}

TEST(TransactionPairs, CreditNotesOfTheSlovakSlovenianSouthAfricanSwissSerbianAndFrenchTables) {
  ExpectInvoicePairs(laSK, [](int c, TDateTime d, int) {
    if (c == 0) return 0;
    // From this date on several invoices share one credit value, and the values not listed fall
    // through to the offsets below. So 34 gives 64 before the date and 903 after it, while 10
    // gives 40 on both sides.
    if (d >= Day(2012, 1, 1)) {
      if (c == 1 || c == 2) return 901;
      if (c == 3) return 902;
      if (std::set<int>{34, 35, 37, 38, 40, 41, 101, 102}.count(c)) return 903;
      if (std::set<int>{31, 32, 44, 45}.count(c)) return 904;
    }
    return c <= 9 ? c + 10 : c <= 56 ? c + 30 : c + 100;
  });
  ExpectInvoicePairs(laSI, [](int c, TDateTime, int) {
    // The offset changes after 13 and after 66: 13 gives 33, 14 gives 44, 66 gives 96 and 67 gives
    // 167.
    return c == 0 ? 0 : c <= 13 ? c + 20 : c <= 66 ? c + 30 : c + 100;
  });
  // A full list in place of a formula, because several values share a partner: 1 and 2 both give
  // 201, and 101, 102, 104 and 105 all give 8. A value missing here makes at() throw, which fails
  // the test, so a new combination needs an entry.
  const std::map<int, int> za = {{0, 0},   {1, 201}, {2, 201}, {3, 203}, {4, 204},  {9, 209},
                                 {101, 8}, {102, 8}, {104, 8}, {105, 8}, {103, 303}};
  ExpectInvoicePairs(laZA, [&](int c, TDateTime, int) { return za.at(c); });
  ExpectInvoicePairs(laCH,
                     [](int c, TDateTime, int) {
                       // 101 to 116 share the offset of the lowest band and must be caught before
                       // the last branch: 101 gives 121, not 201. Further, 16 gives 36, 17 gives
                       // 27 and 45 gives 145.
                       return c == 0 ? 0 : c <= 16 || (c >= 101 && c <= 116) ? c + 20 : c <= 44 ? c + 10 : c + 100;
                     },
                     {1052});
  ExpectInvoicePairs(laRS, [](int c, TDateTime, int) { return c == 0 ? 0 : c + 100; });
  ExpectInvoicePairs(lrFRMO,
                     [](int c, TDateTime d, int t) {
                       // Codes are asked before values, since these few depart from what their
                       // value would give. They are even and below 2400, hence opening codes.
                       if (t == 108) return 302;
                       if (d < Day(2012, 1, 1)) {
                         if (t == 792) return 102;
                         // Only before the date: a value of 12 gives 103 here, and later falls
                         // through to 101.
                         if ((c >= 11 && c <= 14) || t == 742 || t == 866) return 103;
                       }
                       if (c <= 44) return 101;
                       // 261 is named apart because it lies above the next limit too and would
                       // otherwise end at 301.
                       if (c <= 63 || c == 261) return 104;
                       if (c <= 202) return 302;
                       return 301;
                     },
                     {}, {1570, 1572});
  ExpectInvoicePairs(lrFRCO, [](int c, TDateTime d, int t) {
    if (t == 108 || t == 662 || t == 844 || t == 872) return 302;
    // Before the date the second code's value does not follow from the first one's, so the pair
    // check leaves it open and the counts after this call pin it. The ranges 80 to 86 and 270 to
    // 272 must return here, or they would reach 302 and 301.
    if (c <= 44 || (c >= 80 && c <= 86) || (c >= 270 && c <= 272)) return d < Day(2012, 1, 1) ? kAnyValue : 101;
    if (c <= 63 || c == 261) return 104;
    if (c <= 202) return 302;
    return 301;
  });
  // Corsica: before 2012-01-01 the 14 credit notes listed with 103 and the 11 with 102.
  std::map<int, int> frco;
  // The tally covers all codes of the table, invoices included, so a 102 or 103 on an invoice
  // would upset the counts as well. A value that does not occur reads as 0 from the map.
  for (int t : TransactionIDs(lrFRCO)) ++frco[CombinationAt(lrFRCO, t, JustBefore(2012, 1, 1))];
  EXPECT_EQ(frco[103], 14);
  EXPECT_EQ(frco[102], 11);
  EXPECT_EQ(CombinationsYieldedAt(lrFRCO, Day(2012, 1, 1)).count(102), 0u);
  EXPECT_EQ(CombinationsYieldedAt(lrFRCO, Day(2012, 1, 1)).count(103), 0u);
}

TEST(TransactionPairs, CreditNotesOfTheRegions) {
  ExpectInvoicePairs(lrFRDO,
                     [](int c, TDateTime d, int) {
                       if (c == 201 || c == 202 || c == 244) return 302;
                       if (c == 61 || c == 62 || c == 261) return 104;
                       if (c == 8) return 401;
                       // Left open before the date, as for Corsica; the count of dated codes below
                       // limits what may differ there.
                       return d < Day(2012, 1, 1) ? kAnyValue : 101;
                     },
                     {}, {617});
  int dated = 0;
  // The comparison adds 1 for each code whose value differs between the two sides of the date,
  // first and second codes alike.
  for (int t : TransactionIDs(lrFRDO))
    dated += CombinationAt(lrFRDO, t, JustBefore(2012, 1, 1)) != CombinationAt(lrFRDO, t, Day(2012, 1, 1));
  EXPECT_EQ(dated, 23);
  EXPECT_EQ(TransactionIDs(lrFRDO).size(), 237u);

  for (TCountry c : {lrPTMA, lrPTAZ})
    ExpectInvoicePairs(c,
                       [](int v, TDateTime, int) {
                         // The single +5 band must be asked before the final +100: 80 gives 85.
                         // Otherwise 7 gives 17, 8 gives 108, 57 gives 97 and 130 gives 170.
                         if (v == 0) return 0;
                         if (v <= 7) return v + 10;
                         if (v >= 79 && v <= 81) return v + 5;
                         if ((v >= 20 && v <= 57) || (v >= 121 && v <= 138)) return v + 40;
                         return v + 100;
                       },
                       {420, 506, 518, 604, 710}, {596, 1442, 1444});
  ExpectInvoicePairs(lrESGC, [](int c, TDateTime, int) { return c + 100; }, {1052}, {1442});
  // The pair of 1052 is exempt from the +100 rule, so the value of its second code is fixed here.
  EXPECT_EQ(CombinationAt(lrESGC, 1053, Day(2014, 1, 1)), 267);
  ExpectInvoicePairs(lrESNV, [](int c, TDateTime, int) { return c == 0 ? 0 : c <= 26 ? c + 30 : c + 100; }, {850});
  ExpectInvoicePairs(
      lrESVZ, [](int c, TDateTime, int) { return (c <= 26 || (c >= 1018 && c <= 1025)) ? c + 30 : c + 100; }, {2645});
  // One rule serves both tables although ESLV's high values are lower by 1000: 1023 gives 1053 in
  // ESGP, and 23 gives 53 in ESLV, each by +30. Values between the bands take +100, such as 7,
  // which gives 107.
  auto es = [](int c, TDateTime, int) {
    return c == 0 ? 0 : (c <= 6 || (c >= 18 && c <= 26) || (c >= 1023 && c <= 1025)) ? c + 30 : c + 100;
  };
  ExpectInvoicePairs(lrESGP, es);
  ExpectInvoicePairs(lrESLV, es);
  ExpectInvoicePairs(lrGREZ, [](int c, TDateTime, int) { return c == 0 ? 0 : c <= 12 ? c + 20 : c + 100; });

  // PTAZ differs from PTMA only on 758, 759, 1022 and 1023.
  std::set<int> differ;
  // The codes are gathered in a set and compared as a whole, so a further difference fails, and so
  // does one of the four that disappears.
  for (int t : TransactionIDs(lrPTMA))
    for (TDateTime d : LayoutDates(lrPTMA))
      if (CombinationAt(lrPTMA, t, d) != CombinationAt(lrPTAZ, t, d)) differ.insert(t);
  EXPECT_EQ(differ, (std::set<int>{758, 759, 1022, 1023}));

  // ESLV gives ESGP's values less 1000 where those are 1000 or more, and 0 for 694 and 695.
  int changed = 0;
  for (int t : TransactionIDs(lrESGP)) {
    const int gp = CombinationAt(lrESGP, t, Day(2014, 1, 1));
    const int lv = CombinationAt(lrESLV, t, Day(2014, 1, 1));
    // The formula below would also hold if few values were 1000 or more; the exact count shows
    // that the expected number of codes really differs.
    changed += gp != lv;
    EXPECT_EQ(lv, t == 694 || t == 695 ? 0 : gp >= 1000 ? gp - 1000 : gp) << t;
  }
  EXPECT_EQ(changed, 112);
}

// ---------------------------------------------------------------------------------------------
// Pairs that open on listed codes

// The credit-note value of a base combination, or -1 for a value that is no base combination.
std::function<int(int, TDateTime, int)> Counterpart(std::initializer_list<std::pair<int, int>> bases, int offset,
                                                    std::initializer_list<std::pair<int, int>> more = {}) {
  // The entry for 0 lets a pair without a combination pass. The ranges in more take +100 whatever
  // the offset and are written last, so they would win over an overlapping base. For Lithuania 19
  // gives 69, 101 gives 201 and 20 gives -1.
  std::map<int, int> map{{0, 0}};
  for (auto [first, last] : bases)
    for (int id = first; id <= last; ++id) map[id] = id + offset;
  for (auto [first, last] : more)
    for (int id = first; id <= last; ++id) map[id] = id + 100;
  // The map is local, so the returned function must own a copy. The -1 also exposes a pair listed
  // the wrong way round: a first code that yields the credit value 69 asks for -1 from its
  // partner.
  return [map](int value, TDateTime, int) {
    const auto it = map.find(value);
    return it == map.end() ? -1 : it->second;
  };
}

// The pairs that open on the listed codes, at every date; no code outside them yields a combination.
void ExpectListedPairs(TCountry country, std::vector<int> firsts, std::function<int(int, TDateTime, int)> second,
                       std::set<int> exceptions = {}) {
  // OddFirst is left empty because parity decides nothing here: the listed codes alone say where a
  // pair opens. A code missing from firsts must therefore yield no combination.
  ExpectPairs(country, {.OddFirst = {},
                        .Second = std::move(second),
                        .Dates = LayoutDates(country),
                        .ListedFirsts = std::move(firsts),
                        .Exceptions = std::move(exceptions)});
}

TEST(TransactionPairs, HungarianPairingRuleAndItsDepartures) {
  const auto plus100 = [](int c) { return c == 0 ? 0 : c + 100; };
  // These are the second codes of their pairs, so the first code is one less. They are taken out
  // of the general check here and tested one by one below.
  const std::set<int> departing = {5,  13, 23, 25, 29, 31, 39, 41, 45, 51, 53, 55,
                                   61, 71, 73, 77, 81, 83, 85, 87, 89, 91, 93, 385};
  std::set<int> exceptions{1442, 1443, 1444, 1445};
  exceptions.insert(departing.begin(), departing.end());
  // Even first codes, except in 2435 to 2719 where the odd code comes first.
  ExpectListedPairs(
      laHU, Join({Every2(0, 2432), Every2(2435, 2717), Every2(2720, 4010)}),
      [&](int c, TDateTime, int) { return plus100(c); }, exceptions);

  const TDateTime in2010 = At(2010, 6, 1);
  for (int odd : departing) {
    SCOPED_TRACE(odd);
    // 385 departs in another way than the rest: it has a value while its first code has 0, so the
    // check by year does not fit it.
    if (odd == 385) {
      EXPECT_EQ(CombinationAt(laHU, 385, At(2008, 1, 1)), 321);
      EXPECT_EQ(CombinationAt(laHU, 384, At(2008, 1, 1)), 0);
      continue;
    }
    // Shows that the exemption is still needed: if the table came back to the rule in that year,
    // this would fail and the code should leave the list. Outside the year the loop below demands
    // the ordinary +100.
    EXPECT_NE(CombinationAt(laHU, odd, in2010), plus100(CombinationAt(laHU, odd - 1, in2010)));
    for (TDateTime date : LayoutDates(laHU))
      if (date < Day("2010-01-01") || date >= Day("2011-01-01")) {
        EXPECT_EQ(CombinationAt(laHU, odd, date), plus100(CombinationAt(laHU, odd - 1, date))) << date;
      }
  }
  // 1442 pairs with 1444; 1443 and 1445 give 0.
  for (TDateTime date : LayoutDates(laHU)) {
    EXPECT_EQ(CombinationAt(laHU, 1444, date), plus100(CombinationAt(laHU, 1442, date)));
    EXPECT_EQ(CombinationAt(laHU, 1443, date), 0);
    EXPECT_EQ(CombinationAt(laHU, 1445, date), 0);
  }
  // Above 750 the codes with a result lie in the stated blocks.
  const std::vector<std::pair<int, int>> blocks = {{752, 1035},  {1150, 1151}, {1266, 1301}, {1426, 1444},
                                                   {1518, 1613}, {1678, 1739}, {2002, 2053}, {2435, 2718},
                                                   {3004, 3011}, {3072, 3097}, {4008, 4009}};
  // Both ends of a block count as inside. The block from 1426 ends at 1444 because 1445 gives 0,
  // and the one from 2435 ends at 2718, the partner of the last odd opener 2717.
  for (int id : TransactionsWithCombination(laHU)) {
    if (id <= 750) continue;
    bool inBlock = false;
    for (auto [a, b] : blocks) inBlock = inBlock || (id >= a && id <= b);
    EXPECT_TRUE(inBlock) << id;
  }
}

// The parity of each Every2 run is that of its start, so a list switches between even and odd
// openers by starting a new run. Where the openers are too scattered for a run, as from 2451 to
// 2707 for Norway, they are named singly.
TEST(TransactionPairs, ListedFirstCodesOfTheLithuanianMaltesePolishNorwegianRomanianAndSingaporeanTables) {
  const std::set<int> ltExceptions = {998, 999, 1000, 1001, 1002, 1003, 1004, 1005, 1442, 1443, 1444, 1445, 1578, 1579};
  ExpectListedPairs(laLT, Join({Every2(2, 2288), Every2(2291, 2781), {4008}, Every2(100001, 100007)}),
                    Counterpart({{1, 19}}, 50, {{101, 112}}), ltExceptions);
  ExpectListedPairs(laMT, Join({Every2(2, 2052), Every2(2435, 2763), {4008}}), Counterpart({{1, 8}, {41, 54}}, 20));
  ExpectListedPairs(
      laNO,
      Join({Every2(2, 2448), {2451, 2459, 2461, 2463, 2583, 2627, 2663, 2665, 2667, 2669, 2707}, Every2(2710, 4008)}),
      Counterpart({{1, 1}, {3, 6}, {21, 21}, {23, 25}}, 10), {1688, 1689, 1692, 1693});
  ExpectListedPairs(laPL, Join({Every2(10, 2026), Every2(2435, 2763), Every2(3004, 4008)}),
                    Counterpart({{1, 73}}, 30, {{201, 207}}));
  ExpectListedPairs(laRO, Join({Every2(2, 2432), Every2(2435, 2781), Every2(3004, 4008)}),
                    Counterpart({{1, 42}}, 100, {{201, 262}}), {118, 119, 120, 121, 1442, 1443, 1444, 1445});
  ExpectListedPairs(laSG,
                    Join({Every2(2, 2456), {2459, 2461, 2463, 2465, 2467, 2583, 2653, 2655, 2657}, Every2(2660, 4008)}),
                    Counterpart({{1, 21}}, 100, {{201, 220}}));

  // Poland: 296 pairs, 89 of them change on 2010-01-01.
  EXPECT_EQ(TransactionsWithCombination(laPL).size(), 2u * 296);
  // Counterpart ignores the date and maps different values to different values, so both codes of a
  // pair change together. Hence the factor of two.
  EXPECT_EQ(ChangingTransactions(laPL, 0), 2 * 89);
}

// ---------------------------------------------------------------------------------------------
// Codes that follow their predecessors

// The rule of the Icelandic and Latvian tables: a code whose predecessor yields r in one of the
// ranges yields r + offset, unless it is a stated departure.
void ExpectFollowingCodes(TCountry country, std::initializer_list<std::pair<int, int>> ranges, int offset,
                          const std::function<int(int, TDateTime)>& departure) {
  auto inRange = [&](int r) {
    for (auto [lo, hi] : ranges)
      if (r >= lo && r <= hi) return true;
    return false;
  };
  // Every code up to 4010 is looked at with its successor, so 4011 is read too. In Iceland's table
  // a code with 5 must be followed by 105; after that 105, which is no base value, only 0 or a new
  // base value may come.
  for (TDateTime date : LayoutDates(country))
    for (int id = 0; id <= 4010; ++id) {
      const int r = CombinationAt(country, id, date);
      const int next = CombinationAt(country, id + 1, date);
      if (inRange(r)) {
        // The departure is asked by the code that follows, and only when its predecessor is in
        // range. Any result from 0 up replaces r + offset, so 0 is a real expectation and -1 means
        // none.
        const int expected = departure(id + 1, date);
        EXPECT_EQ(next, expected >= 0 ? expected : r + offset) << Code(country) << " " << id + 1 << " at " << date;
      } else if (next != 0) {
        // A code that yields no base value follows a base value.
        EXPECT_TRUE(inRange(next)) << Code(country) << " " << id + 1 << " at " << date;
      }
    }
}

TEST(TransactionPairs, IcelandicAndLatvianCodesFollowTheirPredecessors) {
  ExpectFollowingCodes(laIS, {{1, 99}, {201, 299}}, 100, [](int, TDateTime) { return -1; });

  // The sets hold the following codes, in steps of two because each closes a pair. They differ in
  // their result: 61 is what the offset gives after 41, and 62 what it gives after 42, so a fixed
  // result is needed where the predecessor would lead to the other one.
  std::set<int> after42 = {833, 835, 843, 847};
  for (auto [a, b] : std::initializer_list<std::pair<int, int>>{{119, 129}, {509, 517}, {525, 533}})
    for (int id = a; id <= b; id += 2) after42.insert(id);
  std::set<int> after41;
  for (auto [a, b] : std::initializer_list<std::pair<int, int>>{{519, 523}, {535, 539}})
    for (int id = a; id <= b; id += 2) after41.insert(id);
  ExpectFollowingCodes(laLV, {{1, 19}, {41, 59}}, 20, [&](int id, TDateTime date) {
    if (after42.count(id)) return 61;
    if (after41.count(id)) return date < Day("2010-01-01") ? 61 : 62;
    if (id == 1053) return 61;
    return -1;
  });
}

// ---------------------------------------------------------------------------------------------
// Luxembourg: runs of codes that split into pairs of negative twins

int LUNegativeTwin(int id) { return id == 0 ? 0 : id < 50 ? id + 50 : id + 100; }

TEST(TransactionPairs, LuxembourgCodesComeInPairsOfNegativeTwins) {
  const std::set<int> known =
      Ids("2-57, 70-135, 214-225, 232-233, 252-263, 288-301, 308-337, 344-373, 380-385, 400-459, 476-591, 594-595, "
          "598-625, 630-653, 656-679, 682-685, 688-689, 694-745, 748-751, 758-781, 784-787, 790-801, 804-815, 818-839, "
          "842-847, 850-851, 862-893, 898-901, 904-921, 934-969, 972-975, 1022-1023, 1034-1035, 1052-1053, 1150-1151, "
          "1268-1283, 1288-1289, 1300-1301, 1334-1339, 1364-1395, 1402-1427, 1518-1521, 1570-1581, 1598-1601, "
          "1610-1613, 1654-1665, 1670-1693, 1722-1733, 1738-1739, 2002-2005, 2022-2023, 2026-2027, 2435-2436, "
          "2439-2440, 2447-2448, 2451-2468, 2493-2494, 2583-2584, 2589-2590, 2601-2602, 2609-2610, 2613-2614, "
          "2617-2618, 2623-2632, 2645-2646, 2655-2656, 2659-2670, 2679-2708, 2711-2716, 3092-3097, 4008-4009, "
          "100001-100008");
  // Checks the written list before the table is held against it, so a slip in the ranges is not
  // taken for an error of the table.
  ASSERT_EQ(known.size(), 1010u);
  EXPECT_EQ(TransactionIDs(laLU), known);

  // Every run of consecutive codes splits into pairs; the closing code yields the negative twin of
  // the opening code's combination on both sides of 2010-01-01, and no code yields 1000 or above.
  std::vector<int> openers;
  for (auto it = known.begin(); it != known.end(); ++it) {
    const int opener = *it;
    // The iterator moves twice in a turn, here to the closing code and in the loop header to the
    // next opener. The ASSERT must leave the test on failure, since another step from the end
    // would be undefined. A run with an odd number of codes fails here.
    ++it;
    ASSERT_TRUE(it != known.end() && *it == opener + 1) << opener;
    openers.push_back(opener);
    for (TDateTime date : {JustBefore(2010, 1, 1), Day(2010, 1, 1)}) {
      const int open = CombinationAt(laLU, opener, date, -1);
      const int close = CombinationAt(laLU, opener + 1, date, -1);
      // An opener may not yield 50 to 99, as 51 to 99 are the twins of 1 to 49. A pair in reverse
      // order, 99 before 49, is caught by this line.
      EXPECT_TRUE(open == -1 || open < 50 || open >= 100) << opener;
      // Either both codes of a pair keep the -1 passed in or both have a value: 49 needs 99, 100
      // needs 200 and 0 needs 0.
      EXPECT_EQ(close, open == -1 ? -1 : LUNegativeTwin(open)) << opener << " " << date;
      // With the twin 100 higher, this also keeps the openers at 720 or less.
      EXPECT_LE(close, 820);
    }
  }
  // Pairs open on even codes up to 2027 and on odd codes from 2435 on, except the even openers
  // 3092, 3094, 3096 and 4008 that the rows of the table give.
  std::vector<int> evenAfter2027, oddUpTo2027;
  // Openers on the unexpected side are collected and not checked singly, so a failure prints all
  // of them. They come in ascending order from the set, which the comparison with the vector
  // relies on.
  for (int opener : openers) {
    if (opener > 2027 && opener % 2 == 0) evenAfter2027.push_back(opener);
    if (opener <= 2027 && opener % 2 == 1) oddUpTo2027.push_back(opener);
  }
  EXPECT_EQ(evenAfter2027, (std::vector<int>{3092, 3094, 3096, 4008}));
  EXPECT_TRUE(oddUpTo2027.empty());
}

}  // namespace
