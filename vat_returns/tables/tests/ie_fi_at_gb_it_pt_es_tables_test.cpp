// The tables of Ireland, Finland, Austria, the United Kingdom, Portugal and Spain (boxes) and of Italy,
// Ireland, Finland, Austria, the United Kingdom and Portugal (transactions): the key sets and counts
// that the tables state, their credit-note pairs and twins, how the box and transaction tables of a
// country meet, the vocabulary of box names and codes, and results on both sides of every date step.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"
#include "vat_returns/tables/tests/table_test_support.h"

namespace {

using namespace table_test;

// "2-57, 66-67, 1442" as the set of IDs it names.
std::set<int> Ids(std::string_view runs) {
  std::set<int> ids;
  for (const QString& piece : QString::fromUtf8(runs.data(), qsizetype(runs.size())).split(u',')) {
    const QStringList ends = piece.trimmed().split(u'-');
    const int first = ends.front().toInt();
    const int last = ends.back().toInt();
    for (int id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

std::set<int> CombinationIDs(const TBoxTable& table) {
  std::set<int> ids;
  for (const auto& c : table.Combinations) ids.insert(c.CombinationID);
  return ids;
}

std::set<int> TransactionIDs(const TTransactionTable& table) {
  std::set<int> ids;
  for (const auto& r : table.Rows) ids.insert(r.TransactionID);
  return ids;
}

int Lookup(const TTransactionTable& table, int id, TDateTime date, int caller = 0) {
  GetCombinationFromTable(table, id, caller, date);
  return caller;
}

struct Result {
  std::string Basis, VAT;
  QString Special;
  bool Empty() const { return Basis.empty() && VAT.empty(); }
  bool operator==(const Result&) const = default;
};

Result BoxesAt(const TBoxTable& table, int id, TDateTime date) {
  TBoxList basis, vat;
  Result r;
  GetReturnFromTable(table, &basis, &vat, id, date, r.Special);
  r.Basis = Text(basis);
  r.VAT = Text(vat);
  return r;
}

constexpr TDateTime kMinute = 1.0 / 1440;
constexpr TDateTime kEarly = 2;  // 1900-01-01

// ---------------------------------------------------------------------------------------------
// Key sets and counts

TEST(StatedKeys, BoxTables) {
  struct Case {
    TCountry Country;
    const char* Keys;
    int Count;
  } cases[] = {
      {laIE,
       "1-8, 100-101, 103-113, 115-131, 140-147, 150-151, 153-158, 165-170, 172-177, 51-58, 200-201, 203-213, "
       "215-231, 240-247, 250-251, 253-258, 265-270, 272-277",
       132},
      {laFI, "1-5, 7-9, 11-15, 17-19, 21-28, 31-38", 32},
      {laAT,
       "1-5, 7-19, 21, 24-28, 31-35, 37-49, 51, 54-58, 60-72, 74-78, 80-92, 94-98, 101-102, 111, 113, 115, 117, "
       "119, 121-127, 201-202, 211, 213, 215, 217, 219, 221-227",
       112},
      {laGB, "1-4, 11-14, 20-24, 26-34, 36-39, 50-52, 60-62", 32},
      {laPT,
       "1-8, 11-18, 20-38, 49-57, 60-97, 100-101, 121-123, 138, 161-163, 178, 182, 200-203, 206-210, 224-228, "
       "230-232, 282-283, 301-303, 306-310, 324-328, 330-332, 383, 400-406, 408-412, 420-423, 425-445, 447-455, "
       "457-472, 482-494, 496-506, 508-512, 520-523, 525-545, 547-555, 557-572, 582-594, 596-609, 613-615, 617, "
       "619, 700-709, 713-715, 717, 719",
       317},
      {laES,
       "0-11, 14-26, 31-41, 44-56, 60-96, 160-196, 204-218, 221-226, 304-318, 321-326, 601-606, 631-636, "
       "660-665, 678-680, 686, 693-697, 760-765, 778-780, 786, 793-797, 802-803, 805-834, 902-903, 905-934, "
       "998-999, 10060-10065, 10160-10165, 10679-10680, 10779-10780, 10813-10816, 10913-10916",
       297},
  };
  for (const auto& c : cases) {
    const std::string code = CountryToCode(c.Country).toStdString();
    EXPECT_EQ(CombinationIDs(Boxes(c.Country)), Ids(c.Keys)) << code;
    EXPECT_EQ(int(Ids(c.Keys).size()), c.Count) << code;
    // Spain's combination 0 sets the special type but holds no box.
    EXPECT_EQ(CombinationsWithBoxes(Boxes(c.Country)), c.Country == laES ? c.Count - 1 : c.Count) << code;
  }
}

TEST(StatedKeys, TransactionTables) {
  struct Case {
    TCountry Country;
    const char* Keys;
    int Count;
    int ZeroThroughout;
  } cases[] = {
      {laIT,
       "2-63, 66-67, 70-135, 148-225, 232-233, 240-245, 252-269, 276-281, 288-301, 308-385, 400-459, 476-591, "
       "594-595, 598-601, 604-625, 632-651, 656-679, 682-685, 690-691, 694-709, 712-745, 748-781, 784-787, "
       "790-801, 804-809, 812-815, 818-851, 862-893, 898-901, 904-927, 934-969, 994-1005, 1010-1015, 1022-1023, "
       "1034-1035, 1150-1151, 1254-1265, 1268-1283, 1288-1289, 1300-1395, 1402-1427, 1438-1439, 1442, 1444, "
       "1518-1521, 1530-1531, 1570-1581, 1598-1601, 1610-1613, 1654-1665, 1670-1693, 1716-1717, 1722-1733, "
       "2002-2005, 2022-2023, 2026-2027, 2040-2045, 2052-2053, 2291-2298, 2435-2436, 2439-2440, 2447-2448, "
       "2451-2468, 2489-2494, 2541-2552, 2555-2556, 2559-2560, 2583-2584, 2589-2590, 2593-2596, 2601-2602, "
       "2605-2610, 2613-2614, 2617-2618, 2623-2632, 2645-2666, 2679-2706, 2711-2718, 2759-2764, 3002-3011, "
       "4008-4009, 100001-100008",
       1266, 654},
      {laIE,
       "2-225, 232-233, 252-263, 288-299, 302-383, 386-397, 400-469, 476-591, 594-629, 632-679, 682-685, "
       "688-691, 694-745, 748-781, 784-787, 790-801, 804-815, 818-839, 842-847, 850-851, 862-893, 898-901, "
       "904-911, 916-927, 934-959, 1022-1023, 1150-1151, 1254-1265, 1268-1283, 1288-1289, 1300-1301, 1334-1339, "
       "1358-1395, 1402-1427, 1518-1521, 1570-1581, 1598-1601, 1610-1613, 1670-1693, 1716-1717, 1722-1733, "
       "2002-2005, 2022-2023, 2026-2027, 2052-2053, 2435-2436, 2439-2440, 2447-2448, 2451-2468, 2489-2494, "
       "2541-2552, 2555-2556, 2559-2560, 2583-2584, 2589-2590, 2593-2596, 2601-2602, 2605-2610, 2613-2614, "
       "2617-2618, 2623-2632, 2645-2650, 2653-2670, 2679-2708, 2711-2718, 2759-2782, 3004-3011, 3092-3097, "
       "4008-4009, 100001-100008",
       1212, 2 * 170},
      {laFI,
       "2-57, 66-67, 70-99, 106-135, 144-145, 148-269, 276-281, 288-337, 344-373, 380-383, 386-397, 400-459, "
       "476-591, 594-629, 632-679, 682-685, 690-691, 694-745, 748-781, 784-787, 790-801, 804-815, 818-851, "
       "862-893, 898-901, 904-911, 922-927, 934-969, 994-1005, 1010-1015, 1022-1023, 1034-1035, 1150-1151, "
       "1254-1265, 1268-1283, 1288-1289, 1300-1301, 1334-1339, 1364-1395, 1402-1427, 1442, 1444, 1518-1521, "
       "1570-1581, 1598-1601, 1670-1693, 1722-1733, 2002-2005, 2022-2023, 2026-2027, 2052-2053, 2291-2296, "
       "2435-2436, 2439-2440, 2447-2448, 2451-2468, 2489-2494, 2541-2552, 2555-2556, 2559-2560, 2583-2584, "
       "2587-2590, 2593-2596, 2599-2602, 2605-2610, 2613-2614, 2617-2618, 2623-2632, 2645-2652, 2659-2670, "
       "2679-2708, 2711-2716, 2759-2764, 2767-2768, 2771-2782, 3092-3097, 4008-4009, 100001-100008",
       1210, 624},
      {laAT,
       "2-21, 34-57, 66-67, 70-75, 82-99, 106-111, 114-135, 148-159, 178-231, 240-251, 264-269, 276-281, "
       "288-301, 308-313, 320-337, 344-349, 356-373, 380-383, 400-411, 424-459, 470-491, 496-499, 508-573, "
       "576-577, 580-591, 594-595, 598-601, 606-609, 612-625, 632-635, 638-651, 656-677, 682-685, 690-691, "
       "694-709, 712-713, 716-745, 748-781, 784-787, 790-801, 804-815, 818-851, 862-893, 898-901, 904-915, "
       "922-927, 934-969, 972-973, 994-1005, 1010-1015, 1022-1023, 1036-1037, 1052-1053, 1150-1151, 1254-1265, "
       "1268-1283, 1288-1289, 1300-1395, 1402-1427, 1518-1521, 1570-1581, 1598-1601, 1610-1613, 1670-1693, "
       "1716-1717, 1722-1733, 2002-2005, 2022-2023, 2026-2027, 2040-2045, 2052-2053, 2435-2436, 2439-2440, "
       "2447-2448, 2451-2468, 2489-2494, 2543-2548, 2551-2552, 2555-2556, 2559-2560, 2583-2584, 2587-2588, "
       "2593-2596, 2599-2600, 2605-2610, 2613-2614, 2617-2618, 2623-2632, 2645-2652, 2659-2670, 2679-2708, "
       "2711-2718, 2759-2764, 3004-3011, 3092-3097, 4008-4009, 100001-100008",
       1130, 660},
      {laGB,
       "2-225, 232-233, 240-263, 288-383, 386-397, 400-591, 594-679, 682-685, 688-689, 694-745, 748-781, "
       "784-787, 790-801, 804-815, 818-839, 842-847, 850-851, 862-893, 898-901, 904-911, 916-927, 934-969, "
       "972-975, 994-1005, 1010-1015, 1022-1023, 1052-1053, 1150-1151, 1268-1283, 1288-1289, 1300-1301, "
       "1334-1339, 1364-1395, 1402-1427, 1518-1521, 1570-1581, 1598-1601, 1670-1693, 1722-1733, 2002-2005, "
       "2022-2023, 2026-2027, 2052-2053, 2291-2298, 2435-2436, 2439-2440, 2447-2448, 2451-2468, 2493-2494, "
       "2541-2542, 2549-2550, 2555-2556, 2583-2584, 2587-2592, 2595-2596, 2599-2604, 2607-2610, 2613-2614, "
       "2617-2618, 2623-2632, 2645-2670, 2679-2708, 2711-2716, 2759-2782, 3002-3003, 3092-3097, 4008-4009, "
       "100001-100008",
       1234, 652},
      {laPT,
       "2-57, 70-269, 276-281, 288-301, 308-337, 344-373, 380-383, 400-459, 476-591, 594-595, 598-601, 604-627, "
       "632-651, 656-679, 682-685, 688-691, 694-745, 748-781, 784-787, 790-801, 804-815, 818-851, 862-893, "
       "898-901, 904-911, 916-927, 934-969, 994-1005, 1010-1015, 1020-1023, 1034-1035, 1052-1053, 1150-1151, "
       "1254-1265, 1268-1283, 1288-1289, 1300-1395, 1402-1427, 1442, 1444, 1518-1521, 1570-1581, 1598-1601, "
       "1670-1693, 1722-1733, 1738-1739, 2002-2005, 2022-2023, 2026-2027, 2040-2045, 2052-2053, 2291-2298, "
       "2435-2436, 2439-2440, 2447-2448, 2451-2468, 2489-2494, 2541-2552, 2555-2556, 2559-2560, 2583-2610, "
       "2613-2614, 2617-2618, 2623-2632, 2645-2670, 2679-2708, 2711-2718, 2759-2770, 3002-3011, 3092-3097, "
       "4008-4009, 100001-100008",
       1292, 646 + 56},
  };
  for (const auto& c : cases) {
    const std::string code = CountryToCode(c.Country).toStdString();
    const TTransactionTable& table = Transactions(c.Country);
    EXPECT_EQ(TransactionIDs(table), Ids(c.Keys)) << code;
    EXPECT_EQ(int(table.Rows.size()), c.Count) << code;
    EXPECT_EQ(int(table.Rows.size()) - TransactionsWithCombination(table), c.ZeroThroughout) << code;
  }
}

// What a date step does to the rows of a transaction table, as the engine sees them (the caller
// sets 0), and how many rows hold no value before the step.
struct StepFigures {
  int Gain = 0, Lose = 0, Change = 0, NoValueBefore = 0;
  bool operator==(const StepFigures&) const = default;
};

StepFigures FiguresAt(const TTransactionTable& table, TDateTime step) {
  StepFigures f;
  for (const auto& row : table.Rows) {
    const int before = Lookup(table, row.TransactionID, step - 0.01);
    const int after = Lookup(table, row.TransactionID, step);
    f.NoValueBefore += Lookup(table, row.TransactionID, step - 0.01, -1) == -1;
    if (before == after) continue;
    (before == 0 ? f.Gain : after == 0 ? f.Lose : f.Change) += 1;
  }
  return f;
}

void PrintTo(const StepFigures& f, std::ostream* os) {
  *os << "gain " << f.Gain << ", lose " << f.Lose << ", change " << f.Change << ", no value " << f.NoValueBefore;
}

TEST(StatedCounts, DateStepsOfTheTransactionTables) {
  // Ireland, Finland, Austria and the United Kingdom state their steps in pairs.
  EXPECT_EQ(FiguresAt(Transactions(laIE), 40179), (StepFigures{2 * 66, 2 * 32, 2 * 7, 0}));
  EXPECT_EQ(FiguresAt(Transactions(laIE), 41275), (StepFigures{2 * 8, 0, 2 * 15, 0}));
  EXPECT_EQ(FiguresAt(Transactions(laFI), 40179), (StepFigures{2 * 11, 2 * 28, 2 * 14, 0}));
  EXPECT_EQ(FiguresAt(Transactions(laFI), 40544), (StepFigures{2 * 4, 2 * 10, 2 * 4, 0}));
  // Austria: 0 -> 26 (10 pairs), 0 -> 61 (4), 4 -> 0 (1), 61 -> 0 (20), 61 -> 75 (4).
  EXPECT_EQ(FiguresAt(Transactions(laAT), 40179), (StepFigures{2 * 14, 2 * 21, 2 * 4, 0}));
  EXPECT_EQ(FiguresAt(Transactions(laGB), 40179), (StepFigures{2 * 7, 2 * 16, 2 * 1, 14}));

  // Italy: 84 rows change at 2010-01-01 and 162 at 2011-09-17; 36 rows hold no first-period value.
  const StepFigures it2010 = FiguresAt(Transactions(laIT), 40179);
  EXPECT_EQ(it2010.Gain + it2010.Lose + it2010.Change, 84);
  EXPECT_EQ(it2010.NoValueBefore, 36);
  const StepFigures it2011 = FiguresAt(Transactions(laIT), 40803);
  EXPECT_EQ(it2011.Gain + it2011.Lose + it2011.Change, 162);
  EXPECT_EQ(it2011.NoValueBefore, 0);

  // Portugal: 1,200 entries have a before-value, 92 none; 144 of the listed ones change at the edge.
  const TTransactionTable& pt = Transactions(laPT);
  EXPECT_EQ(FiguresAt(pt, 40179).NoValueBefore, 92);
  int changed = 0;
  for (const auto& row : pt.Rows) {
    const int before = Lookup(pt, row.TransactionID, 40178.99, -1);
    changed += before != -1 && before != Lookup(pt, row.TransactionID, 40179);
  }
  EXPECT_EQ(changed, 144);
}

TEST(StatedCounts, BritishValuesPerPair) {
  // Invoice values over the 617 pairs, from 2010-01-01 and before it (-1: no value).
  const TTransactionTable& gb = Transactions(laGB);
  std::map<int, int> from, before;
  int pairs = 0;
  for (const auto& row : gb.Rows) {
    const int id = row.TransactionID;
    const bool oddFirst = (id >= 2291 && id <= 2782) || id > 100000;
    if ((id % 2 == 1) != oddFirst) continue;
    ++pairs;
    ++from[Lookup(gb, id, 40179)];
    ++before[Lookup(gb, id, 40178.99, -1)];
  }
  EXPECT_EQ(pairs, 617);
  EXPECT_EQ(from, (std::map<int, int>{{0, 342},
                                      {1, 35},
                                      {2, 36},
                                      {3, 15},
                                      {20, 29},
                                      {21, 77},
                                      {22, 46},
                                      {23, 25},
                                      {26, 2},
                                      {27, 1},
                                      {28, 2},
                                      {52, 7}}));
  EXPECT_EQ(before, (std::map<int, int>{{-1, 7},
                                        {0, 326},
                                        {1, 35},
                                        {2, 36},
                                        {3, 15},
                                        {20, 29},
                                        {21, 77},
                                        {22, 58},
                                        {23, 25},
                                        {26, 2},
                                        {27, 1},
                                        {28, 3},
                                        {52, 3}}));
}

// ---------------------------------------------------------------------------------------------
// Credit-note pairs of the transaction tables

struct PairRule {
  TCountry Country;
  std::function<bool(int)> OddFirst;  // the invoice of the pair is the odd ID
  std::function<int(int)> Credit;     // the credit note's value for the invoice's value
  std::set<int> Alone;                // IDs without a partner
  std::set<int> Exceptions;           // invoice IDs whose pair breaks the rule
  std::vector<TDateTime> Dates;
};

void ExpectPairs(const PairRule& rule) {
  const TTransactionTable& table = Transactions(rule.Country);
  const std::set<int> ids = TransactionIDs(table);
  const std::string code = CountryToCode(rule.Country).toStdString();
  int pairs = 0;
  for (int id : ids) {
    if (rule.Alone.count(id) || (id % 2 == 1) != rule.OddFirst(id)) continue;
    ASSERT_TRUE(ids.count(id + 1)) << code << " " << id << " has no credit note";
    if (rule.Exceptions.count(id)) continue;
    ++pairs;
    for (TDateTime date : rule.Dates)
      EXPECT_EQ(Lookup(table, id + 1, date, -1), rule.Credit(Lookup(table, id, date, -1)))
          << code << " " << id + 1 << " at " << date;
  }
  // Every ID that is not an invoice is the credit note of one.
  for (int id : ids)
    if (!rule.Alone.count(id) && (id % 2 == 1) != rule.OddFirst(id)) {
      EXPECT_TRUE(ids.count(id - 1) && ((id - 1) % 2 == 1) == rule.OddFirst(id - 1))
          << code << " " << id << " has no invoice";
    }
  EXPECT_GT(pairs, 0);
}

TEST(Pairs, CreditNotesFollowTheirInvoices) {
  const std::vector<TDateTime> itDates{kEarly, 40178.99, 40179, 40802.99, 40803};
  const auto itCredit = [](int v) {
    return v <= 0 ? v : v <= 99 ? v + 100 : v >= 200 && v <= 599 ? v + 400 : v >= 10000 ? v + 500 : -99;
  };
  ExpectPairs(
      {laIT, [](int id) { return (id >= 2291 && id <= 2764) || id > 100000; }, itCredit, {1442, 1444}, {}, itDates});
  for (TDateTime date : itDates) {
    EXPECT_EQ(Lookup(Transactions(laIT), 1444, date), itCredit(Lookup(Transactions(laIT), 1442, date))) << date;
  }

  ExpectPairs({laIE,
               [](int id) { return (id >= 2435 && id <= 2782) || id > 100000; },
               [](int v) {
                 return v <= 0 ? v : v <= 8 ? v + 50 : v >= 100 && v <= 177 ? v + 100 : -99;
               },
               {},
               {},
               {kEarly, 40178.99, 40179, 41274.99, 41275}});
  ExpectPairs({laFI,
               [](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
               [](int v) { return v <= 0 ? v : v + 10; },
               {1442, 1444},
               {},
               {kEarly, 40179, 40543.99, 40544}});
  ExpectPairs({laAT,
               [](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
               [](int v) {
                 return v <= 0 ? v : v <= 26 ? v + 30 : v >= 60 && v <= 78 ? v + 20 : -99;
               },
               {},
               {},
               {kEarly, 40178.99, 40179}});
  ExpectPairs({laGB,
               [](int id) { return (id >= 2291 && id <= 2782) || id > 100000; },
               [](int v) { return v <= 0 ? v : v + 10; },
               {},
               {},
               {kEarly, 40178.99, 40179}});
  ExpectPairs({laPT,
               [](int id) { return (id >= 2435 && id <= 2770) || (id >= 2291 && id <= 2298) || id > 100000; },
               [](int v) {
                 if (v <= 0) return v;
                 if (v <= 8) return v + 10;
                 if ((v >= 20 && v <= 38) || (v >= 49 && v <= 57) || (v >= 121 && v <= 123) || v == 138) return v + 40;
                 if (v >= 79 && v <= 81) return v + 5;
                 if (v == 100 || (v >= 200 && v <= 230) || (v >= 401 && v <= 490) || v == 619) return v + 100;
                 return -99;
               },
               {1442, 1444},
               {420, 506, 518, 520},
               {kEarly, 40178.99, 40179}});
  // The four Portuguese pairs outside the rule: 420 and 421 both yield 530.
  EXPECT_EQ(Lookup(Transactions(laPT), 420, 40179), 530);
  EXPECT_EQ(Lookup(Transactions(laPT), 421, 40179), 530);
}

TEST(Values, ItalianSeriesBeginAtTheSecondStep) {
  const TTransactionTable& it = Transactions(laIT);
  std::set<int> later;
  for (const auto& row : it.Rows) {
    for (TDateTime date : {kEarly, 40179.0, 40802.99}) {
      const int v = Lookup(it, row.TransactionID, date);
      EXPECT_TRUE((v >= 0 && v <= 58) || (v >= 101 && v <= 158) || (v >= 201 && v <= 299) || (v >= 401 && v <= 599) ||
                  (v >= 601 && v <= 699) || (v >= 801 && v <= 999))
          << row.TransactionID << " " << v;
    }
    if (const int v = Lookup(it, row.TransactionID, 40803); v >= 10000) later.insert(v % 1000 < 500 ? v : v - 500);
  }
  for (int v : later)
    EXPECT_TRUE((v >= 10000 && v <= 10004) || (v >= 11000 && v <= 11012) || (v >= 13000 && v <= 13013) ||
                (v >= 14000 && v <= 14017))
        << v;
  EXPECT_EQ(later.size(), 24u);  // the right column of the replacement table
}

// ---------------------------------------------------------------------------------------------
// Box tables: twins, equal rows, vocabulary

std::vector<std::pair<int, int>> Shifted(std::string_view ids, int offset) {
  std::vector<std::pair<int, int>> out;
  for (int id : Ids(ids)) out.push_back({id, id + offset});
  return out;
}

TEST(BoxInvariants, CreditNoteTwins) {
  auto ie = Shifted("1-8", 50);
  for (auto p : Shifted("100-101, 103-113, 115-131, 140-147, 150, 153-158, 165-170, 172-177", 100)) ie.push_back(p);
  ExpectTwins(laIE, ie);  // 151/251 differs before 2014-01-01 (see the cases below)
  ExpectTwins(laFI, Shifted("1-5, 7-9, 21-28", 10));
  auto at = Shifted("1-5, 7-19, 21, 24-28", 30);
  for (auto p : Shifted("60-72, 74-78", 20)) at.push_back(p);
  for (auto p : Shifted("101-102, 111, 113, 115, 117, 119, 121-127", 100)) at.push_back(p);
  ExpectTwins(laAT, at);
  auto gb = Shifted("1-4, 20-24, 26-29, 50-52", 10);
  ExpectTwins(laGB, gb);

  auto pt = Shifted("1-8", 10);
  for (auto p : Shifted("79-83", 5)) pt.push_back(p);
  for (auto p : Shifted("20-38, 49-57, 121-123, 138", 40)) pt.push_back(p);
  for (auto p : Shifted("201-203, 206-210, 224-228, 230-232, 283, 400-406, 408-412, 420-423, 425-445, 447-455, "
                        "457-472, 482-494, 496-499, 600-609, 613-615, 617, 619",
                        100))
    pt.push_back(p);
  EXPECT_EQ(pt.size(), 156u);
  ExpectTwins(laPT, pt);

  // Spain: the counterparts that negate their combination at every date; the stated exceptions
  // (32, 33, 35-40, 52, 193, 316, 321, 322, 760, 763, 778-780, 786) are left out.
  auto es = Shifted("1, 4, 11-21, 23-26", 30);
  for (auto p : Shifted("60-92, 94-96, 204-215, 217-220, 223-226, 661-662, 664-665, 693-697, 802-834, "
                        "10060-10065, 10679-10680, 10813-10816",
                        100))
    es.push_back(p);
  for (auto p : Shifted("601-606", 30)) es.push_back(p);
  es.push_back({998, 999});
  ExpectTwins(laES, es);
}

void ExpectSame(TCountry country, std::initializer_list<std::pair<int, int>> same) {
  const TBoxTable& table = Boxes(country);
  for (TDateTime date : LayoutDates(table))
    for (auto [a, b] : same)
      EXPECT_EQ(BoxesAt(table, a, date), BoxesAt(table, b, date))
          << CountryToCode(country).toStdString() << " " << a << "/" << b << " at " << date;
}

TEST(BoxInvariants, EqualRowsStaySeparateIDs) {
  ExpectSame(laIE, {{103, 115},
                    {104, 116},
                    {105, 117},
                    {106, 118},
                    {109, 165},
                    {110, 166},
                    {111, 167},
                    {112, 168},
                    {125, 131},
                    {203, 215},
                    {209, 265},
                    {225, 231}});
  ExpectSame(laAT, {{11, 24}, {13, 25}, {41, 54}, {43, 55}});
  ExpectSame(laES, {{187, 31},
                    {188, 32},
                    {189, 33},
                    {190, 34},
                    {831, 802},
                    {832, 803},
                    {833, 805},
                    {834, 806},
                    {931, 902},
                    {932, 903},
                    {933, 905},
                    {934, 906}});
  // Spain: 60 to 71 list window for window what 160 to 171 list with the minus sign.
  const TBoxTable& es = Boxes(laES);
  for (TDateTime date : LayoutDates(es))
    for (int id = 60; id <= 71; ++id) {
      TBoxList b, v, nb, nv;
      QString s;
      GetReturnFromTable(es, &b, &v, id, date, s);
      GetReturnFromTable(es, &nb, &nv, id + 100, date, s);
      EXPECT_EQ(Text(Negated(b)), Text(nb)) << id << " at " << date;
      EXPECT_EQ(Text(Negated(v)), Text(nv)) << id << " at " << date;
    }
}

// Box names (without a leading "-") with the codes they carry, per list, over all layouts.
struct Vocabulary {
  std::map<std::string, std::set<int>> Basis, VAT;
};

Vocabulary VocabularyOf(const TBoxTable& table, const std::function<bool(int)>& skip = {}) {
  Vocabulary v;
  for (const auto& c : table.Combinations) {
    if (skip && skip(c.CombinationID)) continue;
    for (std::uint32_t k = 0; k < c.LayoutCount; ++k) {
      const auto& l = table.Layouts[c.FirstLayout + k];
      for (std::uint32_t i = 0; i < l.BasisCount + l.VATCount; ++i) {
        const auto& box = table.Boxes[l.FirstBasis + i];
        QString name = TableText(box.Name);
        if (name.startsWith(u'-')) name.remove(0, 1);
        (i < l.BasisCount ? v.Basis : v.VAT)[name.toStdString()].insert(box.Code);
      }
    }
  }
  return v;
}

std::map<std::string, std::set<int>> Named(std::initializer_list<const char*> names, std::set<int> codes,
                                           std::map<std::string, std::set<int>> into = {}) {
  for (const char* n : names) into[n] = codes;
  return into;
}

TEST(BoxInvariants, Vocabularies) {
  // Ireland: 29 basis boxes, 2 VAT boxes.
  Vocabulary ie = VocabularyOf(Boxes(laIE));
  auto ieBasis = Named({"E1", "E2", "ES1", "ES2"}, {1});
  ieBasis = Named({"AC5", "C5", "D1", "D2", "D4", "E3", "E4", "J1", "J2", "P1"}, {3}, ieBasis);
  ieBasis = Named({"AC6", "AH5", "AH6", "B5", "B6", "C6", "E5", "E6", "G5", "G6", "H5", "H6", "P2", "R1", "R2"},
                  {3, 43}, ieBasis);
  EXPECT_EQ(ie.Basis.size(), 29u);
  for (const auto& [name, codes] : ie.Basis) {
    ASSERT_TRUE(ieBasis.count(name)) << name;
    EXPECT_TRUE(std::includes(ieBasis[name].begin(), ieBasis[name].end(), codes.begin(), codes.end())) << name;
  }
  EXPECT_EQ(ie.VAT, Named({"T1"}, {11}, Named({"T2"}, {41})));

  // Finland: the 200s before 2010-01-01 and the 300s from then (8 and 18 are the implementer's choice).
  EXPECT_EQ(VocabularyOf(Boxes(laFI), [](int id) { return id == 8 || id == 18; }).Basis,
            Named({"209", "210", "211", "309", "311", "312", "313", "314", "319", "320"}, {1}));
  EXPECT_EQ(VocabularyOf(Boxes(laFI)).VAT, Named({"201", "202", "203", "205", "301", "302", "303", "305", "306", "318"},
                                                 {11}, Named({"206", "307"}, {41})));

  // Austria: three-digit names with leading zeros, and "EUsT".
  Vocabulary at = VocabularyOf(Boxes(laAT));
  EXPECT_EQ(at.Basis, Named({"000", "001", "011", "012", "015", "016", "017", "018", "019", "020", "021", "022",
                             "025", "029", "037", "038", "052", "070", "071", "072", "073", "076", "077", "088"},
                            {1, 3}));
  EXPECT_EQ(
      at.VAT,
      Named({"022", "025", "029", "032", "037", "038", "044", "048", "052", "057", "062", "063", "072", "073", "088",
             "090", "EUsT"},
            {11, 13}, Named({"027", "028", "060", "061", "064", "065", "066", "082", "083", "087", "089"}, {41, 43})));

  // United Kingdom: seven single-digit boxes, all monthly.
  Vocabulary gb = VocabularyOf(Boxes(laGB));
  EXPECT_EQ(gb.Basis, Named({"6", "7", "8", "9"}, {1}));
  EXPECT_EQ(gb.VAT, Named({"1", "2"}, {11}, Named({"4"}, {41})));

  // Portugal: every name keeps one list and one code, except "264".
  Vocabulary pt = VocabularyOf(Boxes(laPT));
  for (const auto& [name, codes] : pt.Basis) {
    EXPECT_EQ(codes.size(), 1u) << name;
    EXPECT_EQ(*codes.begin(), name[0] == 'L' ? 3 : 1) << name;
    EXPECT_TRUE(name == "264" || !pt.VAT.count(name)) << name;
  }
  for (const auto& [name, codes] : pt.VAT) {
    EXPECT_EQ(codes.size(), 1u) << name;
    static const std::set<std::string> code41{"20", "21", "22", "23", "24", "40", "81"};
    const int expected = name == "L60" ? 13 : name[0] == 'L' ? 43 : code41.count(name) ? 41 : 11;
    EXPECT_EQ(*codes.begin(), expected) << name;
  }
  EXPECT_EQ(pt.Basis.count("264") + pt.VAT.count("264"), 2u);

  // Spain: the codes of each list; 53 only with "232".
  Vocabulary es = VocabularyOf(Boxes(laES));
  std::set<int> esBasis, esVAT;
  for (const auto& [name, codes] : es.Basis) {
    esBasis.insert(codes.begin(), codes.end());
    EXPECT_EQ(codes.count(53) == 1, name == "232") << name;
  }
  for (const auto& [name, codes] : es.VAT) esVAT.insert(codes.begin(), codes.end());
  EXPECT_EQ(esBasis, (std::set<int>{1, 2, 3, 4, 5, 41, 43, 45, 53}));
  EXPECT_EQ(esVAT, (std::set<int>{11, 12, 13, 14, 15, 41, 42, 43, 44, 45}));
}

// Calls f with every layout of the table and its combination ID.
void ForEachLayout(const TBoxTable& table, const std::function<void(int, const TBoxLayout&)>& f) {
  for (const auto& c : table.Combinations)
    for (std::uint32_t k = 0; k < c.LayoutCount; ++k) f(c.CombinationID, table.Layouts[c.FirstLayout + k]);
}

std::vector<TTableBox> Entries(const TBoxTable& table, std::uint32_t first, std::uint32_t count) {
  return {table.Boxes.begin() + first, table.Boxes.begin() + first + count};
}

TEST(BoxInvariants, RowRules) {
  const TDateTime y2013 = Day(2013, 1, 1), y2014 = Day(2014, 1, 1);
  // Ireland: code 43 only from 2014-01-01; a code-1 basis entry stands first and is followed by one
  // or two yearly boxes; a row with a VAT box has a yearly basis box; "T1" before "T2".
  const TBoxTable& ie = Boxes(laIE);
  ForEachLayout(ie, [&](int id, const TBoxLayout& l) {
    const auto basis = Entries(ie, l.FirstBasis, l.BasisCount);
    const auto vat = Entries(ie, l.FirstVAT, l.VATCount);
    int yearly = 0;
    for (std::size_t i = 0; i < basis.size(); ++i) {
      if (basis[i].Code == 43) {
        EXPECT_GE(l.From, y2014) << id;
      }
      if (basis[i].Code == 1) {
        EXPECT_EQ(i, 0u) << id;
      } else {
        ++yearly;
      }
    }
    if (!basis.empty() && basis[0].Code == 1) {
      EXPECT_TRUE(yearly == 1 || yearly == 2) << id;
    }
    if (!vat.empty()) {
      EXPECT_GT(yearly, 0) << id;
    }
    if (vat.size() == 2) {
      EXPECT_EQ(vat[0].Code, 11) << id;
    }
  });

  // Austria: each row names its boxes monthly and then again yearly in the same order, except the
  // rows of 122-127 and 222-227 from 2012-01-01 to 2013-12-31.
  const TBoxTable& at = Boxes(laAT);
  ForEachLayout(at, [&](int id, const TBoxLayout& l) {
    const auto basis = Entries(at, l.FirstBasis, l.BasisCount);
    const auto vat = Entries(at, l.FirstVAT, l.VATCount);
    if (id % 100 >= 22 && id % 100 <= 27 && id > 100 && l.From < y2014) {
      for (const auto& b : basis) EXPECT_EQ(b.Code, 1) << id;
      return;
    }
    ASSERT_EQ(basis.size() % 2, 0u) << id;
    ASSERT_EQ(vat.size() % 2, 0u) << id;
    for (std::size_t i = 0; i < basis.size() / 2; ++i) {
      EXPECT_EQ(basis[i].Code, 1) << id;
      EXPECT_EQ(basis[i + basis.size() / 2].Name, basis[i].Name) << id;
      EXPECT_EQ(basis[i + basis.size() / 2].Code, 3) << id;
    }
    for (std::size_t i = 0; i < vat.size() / 2; ++i) {
      EXPECT_EQ(vat[i + vat.size() / 2].Name, vat[i].Name) << id;
      EXPECT_EQ(vat[i + vat.size() / 2].Code, vat[i].Code + 2) << id;
    }
    // The nine names of both lists stand in both lists of a row.
    for (const auto& b : basis)
      for (std::u16string_view shared : {u"022", u"025", u"029", u"037", u"038", u"052", u"072", u"073", u"088"}) {
        std::u16string_view name = b.Name;
        if (name.starts_with(u'-')) name.remove_prefix(1);
        if (name != shared) continue;
        EXPECT_TRUE(std::any_of(vat.begin(), vat.end(), [&](const TTableBox& v) { return v.Name == b.Name; })) << id;
      }
  });

  // Portugal: the boxes of a pair stand together; no special type anywhere.
  const TBoxTable& pt = Boxes(laPT);
  ForEachLayout(pt, [&](int id, const TBoxLayout& l) {
    EXPECT_TRUE(l.SpecialType.empty()) << id;
    std::set<std::u16string_view> names;
    for (const auto& b : Entries(pt, l.FirstBasis, l.BasisCount + l.VATCount)) {
      std::u16string_view name = b.Name;
      if (name.starts_with(u'-')) name.remove_prefix(1);
      names.insert(name);
    }
    for (auto [a, b] :
         {std::pair{u"1", u"2"}, {u"5", u"6"}, {u"3", u"4"}, {u"10", u"11"}, {u"12", u"13"}, {u"16", u"17"}})
      EXPECT_EQ(names.count(a), names.count(b)) << id;
  });

  // Spain: "VG" exactly in the windows with entries (and in combination 0); entries whose code ends
  // in 5 only from 2013-01-01, except in 680 and 780; no entry twice in a list.
  const TBoxTable& es = Boxes(laES);
  ForEachLayout(es, [&](int id, const TBoxLayout& l) {
    EXPECT_EQ(l.SpecialType == u"VG", id == 0 || l.BasisCount + l.VATCount > 0) << id;
    std::set<std::pair<std::u16string_view, int>> basis, vat;
    for (std::uint32_t i = 0; i < l.BasisCount + l.VATCount; ++i) {
      const auto& b = es.Boxes[l.FirstBasis + i];
      if (b.Code % 10 == 5 && id != 680 && id != 780) {
        EXPECT_GE(l.From, y2013) << id;
      }
      EXPECT_TRUE((i < l.BasisCount ? basis : vat).insert({b.Name, b.Code}).second) << id;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// How the box and transaction tables of a country meet

// The non-zero combinations that the transaction table yields at date, and those of them for which
// the box table yields nothing at that date.
std::pair<std::set<int>, std::set<int>> Yielded(TCountry country, TDateTime date) {
  std::set<int> yielded, empty;
  const TTransactionTable& t = Transactions(country);
  for (const auto& row : t.Rows)
    if (const int c = Lookup(t, row.TransactionID, date); c != 0) {
      yielded.insert(c);
      if (BoxesAt(Boxes(country), c, date).Empty()) empty.insert(c);
    }
  return {yielded, empty};
}

TEST(TablesMeet, EveryYieldedCombinationHasBoxesSaveTheStatedOnes) {
  // Ireland: 152 and 252 have no row; 153-155, 158 and their credit notes end at 2013-01-01.
  std::set<int> ieYielded;
  for (TDateTime date : {kEarly, 40179.0, 41275.0, 41640.0}) {
    auto [yielded, empty] = Yielded(laIE, date);
    ieYielded.insert(yielded.begin(), yielded.end());
    EXPECT_EQ(empty, date < 41275 ? (std::set<int>{152, 252})
                                  : (std::set<int>{152, 153, 154, 155, 158, 252, 253, 254, 255, 258}))
        << date;
  }
  EXPECT_EQ(ieYielded.size(), 122u);
  for (int never : {112, 118, 119, 120, 126, 173, 212, 218, 219, 220, 226, 273}) EXPECT_FALSE(ieYielded.count(never));

  // Finland: every yielded combination has boxes at its date, with 8 and 18 covered from 2010-01-01.
  for (TDateTime date : {kEarly, 40179.0, 40544.0, 41640.0}) EXPECT_TRUE(Yielded(laFI, date).second.empty()) << date;
  EXPECT_EQ(Yielded(laFI, 40544).first, Ids("1-5, 7-9, 11-15, 17-19, 21-28, 31-38"));

  // Austria: 16 and 46 are yielded at every date but have rows only from 2014-01-01.
  std::set<int> atYielded;
  for (TDateTime date : {kEarly, 40179.0, 40909.0, 41640.0}) {
    auto [yielded, empty] = Yielded(laAT, date);
    atYielded.insert(yielded.begin(), yielded.end());
    EXPECT_EQ(empty, date < 41640 ? (std::set<int>{16, 46}) : std::set<int>{}) << date;
  }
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
  for (TDateTime date : {kEarly, 40179.0, 41640.0}) {
    auto empty = Yielded(laPT, date).second;
    ptEmpty.insert(empty.begin(), empty.end());
  }
  EXPECT_EQ(ptEmpty, (std::set<int>{446, 475, 478, 481, 546, 575, 578, 581}));
}

TEST(TablesMeet, PortugueseWindowsAsStated) {
  const TBoxTable& pt = Boxes(laPT);
  std::map<std::string, std::set<int>> kinds;
  for (int id : CombinationIDs(pt)) {
    const Result early = BoxesAt(pt, id, kEarly), before = BoxesAt(pt, id, 40178.99), from = BoxesAt(pt, id, 40179),
                 lastOld = BoxesAt(pt, id, 41639.99), late = BoxesAt(pt, id, 41640);
    EXPECT_EQ(early, before) << id;
    if (!(from == lastOld)) kinds["changes in 2010-2013"].insert(id);
    if (!(late == lastOld))
      kinds["changes at 2014"].insert(id);
    else if (early == from)
      kinds["one window"].insert(id);
    else if (early.Empty())
      kinds["empty before 2010"].insert(id);
    else if (from.Empty())
      kinds["empty from 2010"].insert(id);
    else
      kinds["two windows"].insert(id);
  }
  EXPECT_EQ(kinds["one window"].size(), 131u);
  EXPECT_EQ(kinds["two windows"].size(), 94u);
  EXPECT_EQ(kinds["empty before 2010"], Ids("460-472, 482-494, 496-499, 600-609, 613-615, 617, 619, 560-572, "
                                            "582-594, 596-599, 700-709, 713-715, 717, 719"));
  EXPECT_EQ(kinds["empty from 2010"], (std::set<int>{101}));
  EXPECT_EQ(kinds["changes at 2014"], (std::set<int>{282}));
  EXPECT_TRUE(kinds["changes in 2010-2013"].empty());
}

// ---------------------------------------------------------------------------------------------
// Results on both sides of the date steps

using BoxFunction = void (*)(TBoxList*, TBoxList*, int, TDateTime, QString&);

struct BoxCase {
  const char* Name;
  BoxFunction Table;
  int ID;
  TDateTime Date;
  const char* Basis;
  const char* VAT;
  const char* Special = "";
};

class BoxCases : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxCases, GiveTheStatedEntries) {
  const BoxCase& c = GetParam();
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  vat.AddObject(QStringLiteral("stale"), 11);
  QString special = QStringLiteral("VG");
  c.Table(&basis, &vat, c.ID, c.Date, special);
  EXPECT_EQ(Text(basis), c.Basis);
  EXPECT_EQ(Text(vat), c.VAT);
  EXPECT_EQ(special, QString::fromLatin1(c.Special));
}

constexpr TDateTime k2009 = 39814, k2010 = 40179, k2011 = 40544, k2012 = 40909, k2013 = 41275, k2014 = 41640;
constexpr int kMaxID = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Tables, BoxCases,
    ::testing::Values(
        // Ireland
        BoxCase{"IE_144_On2013", GetReturn_IE, 144, k2013, "C6=3|H6=3|", "T1=11|T2=41|"},
        BoxCase{"IE_144_Before2013", GetReturn_IE, 144, 41274.99, "H6=3|C5=3|", "T1=11|T2=41|"},
        BoxCase{"IE_153_Before2013", GetReturn_IE, 153, 41274.99, "C6=3|H6=3|", "T1=11|T2=41|"},
        BoxCase{"IE_153_On2013", GetReturn_IE, 153, k2013, "", ""},
        BoxCase{"IE_169_On2013", GetReturn_IE, 169, k2013, "E2=1|C5=3|H5=3|", "T1=11|"},
        BoxCase{"IE_169_Before2013", GetReturn_IE, 169, 41274.99, "", ""},
        BoxCase{"IE_103_On2014", GetReturn_IE, 103, k2014, "H5=43|", "T2=41|"},
        BoxCase{"IE_103_Before2014", GetReturn_IE, 103, 41639.99, "H5=3|", "T2=41|"},
        BoxCase{"IE_150_On2014", GetReturn_IE, 150, k2014, "H5=3|C6=43|", "T1=11|T2=41|"},
        BoxCase{"IE_1_On2014", GetReturn_IE, 1, k2014, "E3=3|", ""},
        BoxCase{"IE_251_In2013", GetReturn_IE, 251, Day(2013, 6, 30), "-AC6=3|-AH5=3|", ""},
        BoxCase{"IE_251_On2014", GetReturn_IE, 251, k2014, "-AH5=3|-AC6=43|", "-T1=11|-T2=41|"},
        BoxCase{"IE_222_In2012", GetReturn_IE, 222, Day(2012, 6, 30), "-E2=1|-C6=3|-H5=3|", "-T1=11|-T2=41|"},
        BoxCase{"IE_222_On2014", GetReturn_IE, 222, k2014, "-E2=1|-C6=3|-H5=43|", "-T1=11|-T2=41|"},
        BoxCase{"IE_273_Before2013", GetReturn_IE, 273, 41274.99, "", ""},
        BoxCase{"IE_273_On2013", GetReturn_IE, 273, k2013, "-ES2=1|-D2=3|-J2=3|", ""},
        BoxCase{"IE_152", GetReturn_IE, 152, k2013, "", ""}, BoxCase{"IE_278", GetReturn_IE, 278, k2013, "", ""},
        // Finland
        BoxCase{"FI_1_On2010", GetReturn_FI, 1, k2010, "", "301=11|"},
        BoxCase{"FI_1_Before2010", GetReturn_FI, 1, 40178.99, "", "201=11|"},
        BoxCase{"FI_11_Before2010", GetReturn_FI, 11, 40178.99, "", "-201=11|"},
        BoxCase{"FI_9_On2011", GetReturn_FI, 9, k2011, "319=1|", ""},
        BoxCase{"FI_9_Before2011", GetReturn_FI, 9, 40543.5, "", ""},
        BoxCase{"FI_27_Before2010", GetReturn_FI, 27, 40178.99, "", ""},
        BoxCase{"FI_28_On2011", GetReturn_FI, 28, k2011, "320=1|", "318=11|307=41|"},
        BoxCase{"FI_32_On2010", GetReturn_FI, 32, k2010, "-313=1|", "-305=11|-307=41|"},
        BoxCase{"FI_22_Before2010", GetReturn_FI, 22, 40178.99, "211=1|", "205=11|206=41|"},
        BoxCase{"FI_8_Before2010", GetReturn_FI, 8, 40178.99, "310=1|", ""},
        BoxCase{"FI_8_On2010", GetReturn_FI, 8, k2010, "310=1|", ""},  // the implementer's choice
        BoxCase{"FI_18_On2014", GetReturn_FI, 18, k2014, "-310=1|", ""},
        // Austria
        BoxCase{"AT_122_Before2012", GetReturn_AT, 122, 40908.99, "", ""},
        BoxCase{"AT_122_On2012", GetReturn_AT, 122, k2012, "070=1|072=1|", "072=11|066=41|027=41|072=13|"},
        BoxCase{"AT_122_Before2014", GetReturn_AT, 122, 41639.99, "070=1|072=1|", "072=11|066=41|027=41|072=13|"},
        BoxCase{"AT_122_On2014", GetReturn_AT, 122, k2014, "070=1|072=1|070=3|072=3|",
                "072=11|066=41|027=41|072=13|066=43|027=43|"},
        BoxCase{"AT_222_In2013", GetReturn_AT, 222, Day(2013, 6, 30), "-070=1|-072=1|",
                "-072=11|-066=41|-027=41|-072=13|"},
        BoxCase{"AT_62", GetReturn_AT, 62, Day(2005, 1, 1), "070=1|072=1|070=3|072=3|", "072=11|065=41|072=13|065=43|"},
        BoxCase{"AT_16_Before2014", GetReturn_AT, 16, 41639.99, "", ""},
        BoxCase{"AT_16_On2014", GetReturn_AT, 16, k2014, "001=1|025=1|001=3|025=3|", "025=11|025=13|"},
        BoxCase{"AT_84_On2014", GetReturn_AT, 84, k2014, "-070=1|-088=1|-070=3|-088=3|",
                "-088=11|-065=41|-088=13|-065=43|"},
        BoxCase{"AT_71_Before2014", GetReturn_AT, 71, 41639.99, "", "062=11|061=41|062=13|061=43|"},
        BoxCase{"AT_91_On2014", GetReturn_AT, 91, k2014, "", ""},
        BoxCase{"AT_70_Before2014", GetReturn_AT, 70, 41639.99, "", "062=11|060=41|062=13|060=43|"},
        BoxCase{"AT_70_On2014", GetReturn_AT, 70, k2014, "", "062=11|062=13|"},
        BoxCase{"AT_9_Before2014", GetReturn_AT, 9, 41639.99, "016=1|016=3|", ""},
        BoxCase{"AT_9_On2014", GetReturn_AT, 9, k2014, "000=1|016=1|000=3|016=3|", ""},
        BoxCase{"AT_39_On2014", GetReturn_AT, 39, k2014, "-000=1|-016=1|-000=3|-016=3|", ""},
        BoxCase{"AT_96", GetReturn_AT, 96, k2010, "", "-EUsT=11|-083=41|-EUsT=13|-083=43|"},
        BoxCase{"AT_228", GetReturn_AT, 228, k2014, "", ""},
        // United Kingdom
        BoxCase{"GB_31", GetReturn_GB, 31, 41639.99, "-7=1|-9=1|", "-2=11|-4=41|"},
        BoxCase{"GB_31_On2014", GetReturn_GB, 31, k2014, "-7=1|-9=1|", "-2=11|-4=41|"},
        BoxCase{"GB_13", GetReturn_GB, 13, 0, "-6=1|-8=1|", ""}, BoxCase{"GB_26", GetReturn_GB, 26, k2014, "", "4=41|"},
        BoxCase{"GB_36", GetReturn_GB, 36, k2010, "", "-4=41|"}, BoxCase{"GB_25", GetReturn_GB, 25, k2010, "", ""},
        // Portugal
        BoxCase{"PT_101_Before2010", GetReturn_PT, 101, Day(2009, 12, 31), "", "40=41|"},
        BoxCase{"PT_101_On2010", GetReturn_PT, 101, k2010, "", ""},
        BoxCase{"PT_460_Before2010", GetReturn_PT, 460, Day(2009, 12, 31), "", ""},
        BoxCase{"PT_460_On2010Evening", GetReturn_PT, 460, 40179.75, "7=1|L10=3|", ""},
        BoxCase{"PT_79_Before2010", GetReturn_PT, 79, 40179 - kMinute, "1=1|264=1|", "2=11|"},
        BoxCase{"PT_79_On2010", GetReturn_PT, 79, k2010, "1=1|103=1|", "2=11|264=11|"},
        BoxCase{"PT_182_In2012", GetReturn_PT, 182, Day(2012, 6, 30), "8=1|L10=3|", ""},
        BoxCase{"PT_282_In2012", GetReturn_PT, 282, Day(2012, 6, 30), "-8=1|-262=1|-L10=3|", ""},
        BoxCase{"PT_282_On2014", GetReturn_PT, 282, k2014, "-8=1|-L10=3|", ""},
        BoxCase{"PT_200_Before2010", GetReturn_PT, 200, Day(2009, 12, 31), "", "81=41|"},
        BoxCase{"PT_200_On2010", GetReturn_PT, 200, k2010, "", "40=41|"},
        BoxCase{"PT_0", GetReturn_PT, 0, k2010, "", ""}, BoxCase{"PT_720", GetReturn_PT, 720, k2010, "", ""},
        // Spain
        BoxCase{"ES_0_Early", GetReturn_ES, 0, kEarly, "", "", "VG"},
        BoxCase{"ES_0_Late", GetReturn_ES, 0, Day(9999, 12, 31), "", "", "VG"},
        BoxCase{"ES_12", GetReturn_ES, 12, k2014, "", ""}, BoxCase{"ES_10917", GetReturn_ES, 10917, k2014, "", ""},
        BoxCase{"ES_MaxID", GetReturn_ES, kMaxID, k2014, "", ""},
        BoxCase{"ES_2_Before2009", GetReturn_ES, 2, 39814 - kMinute, "04=1|04=2|03=3|99=3|03=4|99=4|",
                "06=11|06=12|04=13|04=14|", "VG"},
        BoxCase{"ES_2_On2009", GetReturn_ES, 2, k2009, "", ""},
        BoxCase{"ES_2_LateIn2009", GetReturn_ES, 2, Day(2009, 12, 31) + 0.99, "", ""},
        BoxCase{"ES_2_On2010", GetReturn_ES, 2, k2010, "04=1|527=3|99=3|04=4|", "06=11|528=13|06=14|", "VG"},
        BoxCase{"ES_11_Before2014", GetReturn_ES, 11, Day(2013, 12, 31), "", ""},
        BoxCase{"ES_11_On2014", GetReturn_ES, 11, k2014, "13=3|228=3|", "14=13|", "VG"},
        BoxCase{"ES_1_Before2008", GetReturn_ES, 1, Day(2007, 12, 31), "01=1|01=2|01=3|226=3|01=4|99=4|",
                "03=11|03=12|02=13|02=14|", "VG"},
        BoxCase{"ES_1_On2008", GetReturn_ES, 1, Day(2008, 1, 1), "01=1|01=2|01=3|99=3|01=4|99=4|",
                "03=11|03=12|02=13|02=14|", "VG"},
        BoxCase{"ES_1_Late2012", GetReturn_ES, 1, Day(2012, 12, 31), "01=1|01=3|99=3|", "03=11|02=13|", "VG"},
        BoxCase{"ES_4_In2013", GetReturn_ES, 4, Day(2013, 6, 30), "01=1|01=3|107=3|01=5|", "03=11|02=13|03=15|", "VG"},
        BoxCase{"ES_4_On2014", GetReturn_ES, 4, k2014, "01=1|01=3|107=3|99=3|01=5|", "03=11|02=13|03=15|", "VG"},
        BoxCase{"ES_23_Late2012", GetReturn_ES, 23, Day(2012, 12, 31), "22=1|01=1|27=3|113=3|190=3|",
                "03=11|23=41|28=13|191=43|", "VG"},
        BoxCase{"ES_23_In2013", GetReturn_ES, 23, Day(2013, 6, 30), "01=1|22=1|27=3|113=3|190=3|01=5|70=5|",
                "03=11|23=41|28=13|191=43|03=15|71=45|", "VG"},
        BoxCase{"ES_23_On2014", GetReturn_ES, 23, k2014, "01=1|28=41|27=3|113=3|190=43|232=53|01=5|70=45|",
                "03=11|29=41|28=13|191=43|03=15|71=45|", "VG"},
        BoxCase{"ES_21_In2013", GetReturn_ES, 21, Day(2013, 6, 30), "44=1|", "", "VG"},
        BoxCase{"ES_18_In2013", GetReturn_ES, 18, Day(2013, 6, 30), "42=1|103=3|35=5|", "", "VG"},
        BoxCase{"ES_31_Late2012", GetReturn_ES, 31, k2013 - kMinute, "-01=1|-01=3|-99=3|", "-03=11|-02=13|", "VG"},
        BoxCase{"ES_31_On2013", GetReturn_ES, 31, k2013, "-01=1|-01=3|-99=3|-01=5|", "-03=11|-02=13|-03=15|", "VG"},
        BoxCase{"ES_40_Late2013", GetReturn_ES, 40, Day(2013, 12, 31), "-13=3|-228=3|", "-14=13|", "VG"},
        BoxCase{"ES_40_On2014", GetReturn_ES, 40, k2014, "-539=3|-228=3|", "-540=13|", "VG"},
        BoxCase{"ES_41_Before2014", GetReturn_ES, 41, Day(2013, 12, 31), "", ""},
        BoxCase{"ES_41_On2014", GetReturn_ES, 41, k2014, "-13=3|-228=3|", "-14=13|", "VG"},
        BoxCase{"ES_72_On2009", GetReturn_ES, 72, k2009, "19=1|30=1|21=3|214=3|", "20=11|31=41|22=13|215=43|", "VG"},
        BoxCase{"ES_73_Late2012", GetReturn_ES, 73, Day(2012, 8, 31), "19=1|30=1|541=3|579=3|19=4|66=4|",
                "20=11|31=41|542=13|580=43|20=14|67=14|", "VG"},
        BoxCase{"ES_73_OnSept2012", GetReturn_ES, 73, 41153, "19=1|30=1|23=3|627=3|", "20=11|31=41|24=13|628=43|",
                "VG"},
        BoxCase{"ES_84_DayZero", GetReturn_ES, 84, 0, "232=3|", "", "VG"},
        BoxCase{"ES_167_In2013", GetReturn_ES, 167, Day(2013, 6, 30), "-26=1|-619=3|-72=5|", "-27=41|-620=43|-65=45|",
                "VG"},
        BoxCase{"ES_168_LateAug2012", GetReturn_ES, 168, 41153 - kMinute, "-26=1|-573=3|-64=4|",
                "-27=41|-574=43|-65=14|", "VG"},
        BoxCase{"ES_168_OnSept2012Evening", GetReturn_ES, 168, 41153.75, "-26=1|-621=3|", "-27=41|-622=43|", "VG"},
        BoxCase{"ES_185_Late2013", GetReturn_ES, 185, Day(2013, 12, 31), "-44=1|-110=3|", "", "VG"},
        BoxCase{"ES_185_On2014", GetReturn_ES, 185, k2014, "", ""},
        BoxCase{"ES_193_In2009", GetReturn_ES, 193, Day(2009, 6, 30), "-04=1|-03=3|-111=3|-99=3|", "-06=11|-04=13|",
                "VG"},
        BoxCase{"ES_188_In2009", GetReturn_ES, 188, Day(2009, 6, 30), "", ""},
        BoxCase{"ES_193_On2014", GetReturn_ES, 193, k2014, "-04=1|-527=3|-111=3|-99=3|-04=5|", "-06=11|-528=13|-06=15|",
                "VG"},
        BoxCase{"ES_224_LateAug2012", GetReturn_ES, 224, Day(2012, 8, 31), "24=1|04=1|27=3|113=3|555=3|",
                "06=11|25=41|28=13|556=43|", "VG"},
        BoxCase{"ES_224_OnSept2012", GetReturn_ES, 224, 41153.5, "24=1|04=1|27=3|113=3|603=3|",
                "06=11|25=41|28=13|604=43|", "VG"},
        BoxCase{"ES_207_Late2013", GetReturn_ES, 207, Day(2013, 12, 31), "29=3|", "30=13|", "VG"},
        BoxCase{"ES_207_On2014", GetReturn_ES, 207, k2014, "14=1|29=3|", "15=11|30=13|", "VG"},
        BoxCase{"ES_214_In2008", GetReturn_ES, 214, Day(2008, 6, 30), "99=3|99=4|", "", "VG"},
        BoxCase{"ES_319", GetReturn_ES, 319, k2010, "", ""},
        BoxCase{"ES_603_Late2009", GetReturn_ES, 603, Day(2009, 12, 31) + 0.99, "", ""},
        BoxCase{"ES_603_On2010", GetReturn_ES, 603, k2010, "533=3|99=3|57=4|", "534=13|59=14|", "VG"},
        BoxCase{"ES_696_Before", GetReturn_ES, 696, Day(2012, 10, 30), "", ""},
        BoxCase{"ES_696_OnOct31", GetReturn_ES, 696, 41213, "44=1|106=3|107=3|", "", "VG"},
        BoxCase{"ES_604_In2013", GetReturn_ES, 604, Day(2013, 6, 30), "500=3|107=3|51=5|", "501=13|53=15|", "VG"},
        BoxCase{"ES_660_In2008", GetReturn_ES, 660, Day(2008, 6, 30), "512=3|512=4|", "513=13|513=44|", "VG"},
        BoxCase{"ES_760_In2008", GetReturn_ES, 760, Day(2008, 6, 30), "-512=3|-512=4|", "-513=43|-513=44|", "VG"},
        BoxCase{"ES_760_In2010", GetReturn_ES, 760, Day(2010, 6, 30), "-512=3|", "-513=43|", "VG"},
        BoxCase{"ES_686_In2010", GetReturn_ES, 686, Day(2010, 6, 30), "01=3|111=3|99=3|", "02=13|", "VG"},
        BoxCase{"ES_819_Late2008", GetReturn_ES, 819, Day(2008, 12, 31), "", ""},
        BoxCase{"ES_819_Late2013", GetReturn_ES, 819, k2014 - kMinute, "28=1|210=3|210=4|", "29=41|211=43|211=44|",
                "VG"},
        BoxCase{"ES_819_On2014", GetReturn_ES, 819, k2014, "34=41|210=43|232=53|72=45|", "35=41|211=43|65=45|", "VG"},
        BoxCase{"ES_10060_Late2013", GetReturn_ES, 10060, Day(2013, 12, 31), "", ""},
        BoxCase{"ES_10060_On2014", GetReturn_ES, 10060, k2014, "28=41|74=41|190=43|232=53|70=45|",
                "29=41|75=41|191=43|71=45|", "VG"},
        BoxCase{"ES_998_1900", GetReturn_ES, 998, kEarly, "62=1|", "63=11|", "VG"},
        BoxCase{"ES_999_2099", GetReturn_ES, 999, Day(2099, 12, 31), "-62=1|", "-63=11|", "VG"}),
    [](const auto& info) { return std::string(info.param.Name); });

using TransactionFunction = void (*)(int, int&, TDateTime);

struct TransactionCase {
  const char* Name;
  TransactionFunction Table;
  int ID;
  TDateTime Date;
  int Expected;
  int Caller = 0;
};

class TransactionCases : public ::testing::TestWithParam<TransactionCase> {};

TEST_P(TransactionCases, GiveTheStatedCombination) {
  const TransactionCase& c = GetParam();
  int combination = c.Caller;
  c.Table(c.ID, combination, c.Date);
  EXPECT_EQ(combination, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, TransactionCases,
                         ::testing::Values(
                             // Italy
                             TransactionCase{"IT_1300_Before2010", GetCombination_IT, 1300, 40178.99, 0},
                             TransactionCase{"IT_1300_On2010", GetCombination_IT, 1300, k2010, 58},
                             TransactionCase{"IT_1301_After2011", GetCombination_IT, 1301, 40803, 158},
                             TransactionCase{"IT_1300_KeepsTheCallersValue", GetCombination_IT, 1300, 40178.99, 7, 7},
                             TransactionCase{"IT_278_Before2010", GetCombination_IT, 278, 40178.99, 570},
                             TransactionCase{"IT_278_On2010", GetCombination_IT, 278, k2010, 470},
                             TransactionCase{"IT_278_Before2011", GetCombination_IT, 278, 40802.99, 470},
                             TransactionCase{"IT_278_On2011", GetCombination_IT, 278, 40803, 13007},
                             TransactionCase{"IT_280_Before2010", GetCombination_IT, 280, 40178.99, 470},
                             TransactionCase{"IT_280_On2011", GetCombination_IT, 280, 40803, 14011},
                             TransactionCase{"IT_54_On2011", GetCombination_IT, 54, 40803, 14013},
                             TransactionCase{"IT_2713_On2010", GetCombination_IT, 2713, k2010, 575},
                             TransactionCase{"IT_2713_On2011", GetCombination_IT, 2713, 40803, 574},
                             TransactionCase{"IT_2714_On2011", GetCombination_IT, 2714, 40803, 974},
                             TransactionCase{"IT_2711_On2011", GetCombination_IT, 2711, 40803, 14013},
                             TransactionCase{"IT_42_On2011", GetCombination_IT, 42, 40803, 574},
                             TransactionCase{"IT_1442_On2011", GetCombination_IT, 1442, 40803, 13001},
                             TransactionCase{"IT_1444_Before2010", GetCombination_IT, 1444, kEarly, 806},
                             TransactionCase{"IT_1443", GetCombination_IT, 1443, 40803, 5, 5},
                             TransactionCase{"IT_758_Before2010", GetCombination_IT, 758, 40178.99, 16},
                             TransactionCase{"IT_758_On2010", GetCombination_IT, 758, k2010, 0},
                             TransactionCase{"IT_2631_Before2010", GetCombination_IT, 2631, kEarly, 591},
                             TransactionCase{"IT_2002_On2011", GetCombination_IT, 2002, 40803, 490},
                             TransactionCase{"IT_1678_On2010", GetCombination_IT, 1678, k2010, 0},
                             TransactionCase{"IT_2291_On2010", GetCombination_IT, 2291, k2010, 218},
                             TransactionCase{"IT_3003_On2011", GetCombination_IT, 3003, 40803, 123},
                             // Ireland
                             TransactionCase{"IE_40_Before2010", GetCombination_IE, 40, 40178.99, 145},
                             TransactionCase{"IE_40_On2010", GetCombination_IE, 40, k2010, 0},
                             TransactionCase{"IE_41_Before2010", GetCombination_IE, 41, 40178.99, 245},
                             TransactionCase{"IE_1300_Before2013", GetCombination_IE, 1300, 41274.99, 0},
                             TransactionCase{"IE_1301_On2013", GetCombination_IE, 1301, k2013, 277},
                             TransactionCase{"IE_14_Before2010", GetCombination_IE, 14, kEarly, 140},
                             TransactionCase{"IE_14_In2012", GetCombination_IE, 14, Day(2012, 6, 30), 0},
                             TransactionCase{"IE_15_On2013", GetCombination_IE, 15, k2013, 274},
                             TransactionCase{"IE_714_In2012", GetCombination_IE, 714, Day(2012, 6, 30), 4},
                             TransactionCase{"IE_714_On2013", GetCombination_IE, 714, k2013, 170},
                             TransactionCase{"IE_2436", GetCombination_IE, 2436, k2013, 57},
                             TransactionCase{"IE_2625_On2010", GetCombination_IE, 2625, k2010, 108},
                             TransactionCase{"IE_2626_Before2010", GetCombination_IE, 2626, 40178.99, 246},
                             TransactionCase{"IE_679", GetCombination_IE, 679, k2013, 58},
                             TransactionCase{"IE_343", GetCombination_IE, 343, k2013, 252},
                             TransactionCase{"IE_4010", GetCombination_IE, 4010, k2013, 9, 9},
                             // Finland
                             TransactionCase{"FI_1300_Before2010", GetCombination_FI, 1300, 40178.99, 4},
                             TransactionCase{"FI_1301_On2010", GetCombination_FI, 1301, k2010, 17},
                             TransactionCase{"FI_2623_Before2011", GetCombination_FI, 2623, 40543.9, 23},
                             TransactionCase{"FI_2624_On2011", GetCombination_FI, 2624, k2011, 38},
                             TransactionCase{"FI_690_Before2011", GetCombination_FI, 690, 40543.9, 0},
                             TransactionCase{"FI_691_On2011", GetCombination_FI, 691, k2011, 19},
                             TransactionCase{"FI_1722_On2010", GetCombination_FI, 1722, k2010, 0},
                             TransactionCase{"FI_1723_Before2010", GetCombination_FI, 1723, 40178.99, 34},
                             TransactionCase{"FI_2452", GetCombination_FI, 2452, k2011, 14},
                             TransactionCase{"FI_708_On2010", GetCombination_FI, 708, k2010, 8},
                             TransactionCase{"FI_2450", GetCombination_FI, 2450, k2011, 3, 3},
                             // Austria
                             TransactionCase{"AT_2623_Before2010", GetCombination_AT, 2623, 40178.99, 61},
                             TransactionCase{"AT_2623_On2010", GetCombination_AT, 2623, k2010, 75},
                             TransactionCase{"AT_2624_On2010", GetCombination_AT, 2624, k2010, 95},
                             TransactionCase{"AT_695_Before2010", GetCombination_AT, 695, 40178.99, 34},
                             TransactionCase{"AT_694_On2010", GetCombination_AT, 694, k2010, 0},
                             TransactionCase{"AT_3007_Before2010", GetCombination_AT, 3007, 40178.99, 0},
                             TransactionCase{"AT_3007_On2010", GetCombination_AT, 3007, k2010, 56},
                             TransactionCase{"AT_2436", GetCombination_AT, 2436, kEarly, 34},
                             TransactionCase{"AT_2463", GetCombination_AT, 2463, k2010, 3},
                             TransactionCase{"AT_22", GetCombination_AT, 22, k2010, 6, 6},
                             // United Kingdom
                             TransactionCase{"GB_570_Before2010", GetCombination_GB, 570, 40178.99, 0},
                             TransactionCase{"GB_571_On2010", GetCombination_GB, 571, k2010, 11},
                             TransactionCase{"GB_2659_Before2010", GetCombination_GB, 2659, 40178.99, 28},
                             TransactionCase{"GB_2660_On2010", GetCombination_GB, 2660, k2010, 32},
                             TransactionCase{"GB_2669_Before2010", GetCombination_GB, 2669, 40178.99, 6, 6},
                             TransactionCase{"GB_2670_On2010Noon", GetCombination_GB, 2670, 40179.5, 62},
                             TransactionCase{"GB_1691_Before2010", GetCombination_GB, 1691, 40178.99, 32},
                             TransactionCase{"GB_2292", GetCombination_GB, 2292, kEarly, 62},
                             TransactionCase{"GB_1022_Before2010", GetCombination_GB, 1022, 40178.99, 6, 6},
                             TransactionCase{"GB_1022_On2010", GetCombination_GB, 1022, k2010, 0, 6},
                             // Portugal
                             TransactionCase{"PT_22_Before2010", GetCombination_PT, 22, 40179 - kMinute, 33},
                             TransactionCase{"PT_22_On2010Evening", GetCombination_PT, 22, 40179.75, 471},
                             TransactionCase{"PT_136_Before2010", GetCombination_PT, 136, 40178.99, 7, 7},
                             TransactionCase{"PT_136_On2010", GetCombination_PT, 136, k2010, 0, 7},
                             TransactionCase{"PT_1442_Before2010", GetCombination_PT, 1442, 40178.99, 7, 7},
                             TransactionCase{"PT_1442_On2010", GetCombination_PT, 1442, k2010, 51},
                             TransactionCase{"PT_2589_Before2010", GetCombination_PT, 2589, 40178.99, 0},
                             TransactionCase{"PT_2589_On2010", GetCombination_PT, 2589, k2010, 35},
                             TransactionCase{"PT_1022_Before2010", GetCombination_PT, 1022, 40178.99, 138},
                             TransactionCase{"PT_422", GetCombination_PT, 422, k2010, 430},
                             TransactionCase{"PT_2661_On2010", GetCombination_PT, 2661, k2010, 446},
                             TransactionCase{"PT_58", GetCombination_PT, 58, k2010, 7, 7},
                             TransactionCase{"PT_MinID", GetCombination_PT, std::numeric_limits<int>::min(), k2010, 7,
                                             7}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
