// The VAT-return tables of Hungary, Iceland, Latvia, Lithuania, Malta, Norway, Poland, Romania and
// Singapore: the stated counts and ID sets, the layout dates, the twins and negated counterparts,
// the pairing of transaction codes, the box names and codes, and the examples of each table on
// both sides of its layout boundaries.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"

namespace {

TDateTime At(int y, int m, int d, int hour = 0, int minute = 0) {
  return EncodeDate(y, m, d) + EncodeTime(hour, minute, 0, 0);
}
// 23:59 on the day before a layout's first day.
TDateTime JustBefore(int y, int m, int d) { return At(y, m, d) - 1.0 / 1440; }

TDateTime Day(const char* iso) { return DateToSerial(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate)); }

using BoxFunction = void (*)(TBoxList*, TBoxList*, int, TDateTime, QString&);
using TransactionFunction = void (*)(int, int&, TDateTime);

struct Member {
  TCountry Country;
  BoxFunction Boxes;
  TransactionFunction Transactions;
};

const Member kMembers[] = {
    {laHU, GetReturn_HU, GetCombination_HU}, {laIS, GetReturn_IS, GetCombination_IS},
    {laLV, GetReturn_LV, GetCombination_LV}, {laLT, GetReturn_LT, GetCombination_LT},
    {laMT, GetReturn_MT, GetCombination_MT}, {laNO, GetReturn_NO, GetCombination_NO},
    {laPL, GetReturn_PL, GetCombination_PL}, {laRO, GetReturn_RO, GetCombination_RO},
    {laSG, GetReturn_SG, GetCombination_SG},
};

const Member& MemberOf(TCountry country) {
  for (const auto& m : kMembers)
    if (m.Country == country) return m;
  throw std::logic_error("not a member");
}

std::string Code(TCountry country) { return CountryToCode(country).toStdString(); }

const TCountryTables& TablesOf(TCountry country) {
  const TCountryTables* tables = FindCountryTables(country);
  if (tables == nullptr) throw std::runtime_error("no tables for " + Code(country));
  return *tables;
}

std::string ListText(const TBoxList& list) {
  if (list.IsEmpty()) return "none";
  std::string out;
  for (const auto& line : list.Lines())
    out += (out.empty() ? "" : ", ") + line.Name.toStdString() + "=" + std::to_string(line.Code);
  return out;
}

// The lists of a combination through the country's table function, as "basis / vat"; both lists
// hold stale lines before the call and the special type holds text.
std::string CallBoxes(TCountry country, int id, TDateTime date) {
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  vat.AddObject(QStringLiteral("stale"), 11);
  QString special = QStringLiteral("VG");
  MemberOf(country).Boxes(&basis, &vat, id, date, special);
  EXPECT_TRUE(special.isEmpty()) << Code(country) << " " << id;
  return ListText(basis) + " / " + ListText(vat);
}

int CallTransaction(TCountry country, int id, TDateTime date) {
  int combination = 0;
  MemberOf(country).Transactions(id, combination, date);
  return combination;
}

void Lists(TCountry country, int id, TDateTime date, TBoxList& basis, TBoxList& vat) {
  QString special;
  GetReturnFromTable(TablesOf(country).Boxes, &basis, &vat, id, date, special);
}

int Transaction(TCountry country, int id, TDateTime date) {
  int combination = 0;
  GetCombinationFromTable(TablesOf(country).Transactions, id, combination, date);
  return combination;
}

// Every first day of a layout of either table, one minute before each, and dates long before and after.
std::vector<TDateTime> ScanDates(TCountry country) {
  const TCountryTables& tables = TablesOf(country);
  std::set<TDateTime> dates{At(1990, 1, 1), At(2030, 6, 1), -1000.0};
  auto add = [&](std::int32_t from) {
    if (from == kFromBeginning) return;
    dates.insert(from);
    dates.insert(from - 1.0 / 1440);
  };
  for (const auto& l : tables.Boxes.Layouts) add(l.From);
  for (const auto& l : tables.Transactions.Layouts) add(l.From);
  return {dates.begin(), dates.end()};
}

std::set<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> ids;
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

std::set<int> IdsWithBoxes(TCountry country) {
  const TBoxTable& table = TablesOf(country).Boxes;
  std::set<int> ids;
  for (const auto& c : table.Combinations)
    for (std::uint32_t i = 0; i < c.LayoutCount; ++i) {
      const auto& l = table.Layouts[c.FirstLayout + i];
      if (l.BasisCount + l.VATCount > 0) ids.insert(c.CombinationID);
    }
  return ids;
}

std::set<int> TransactionsWithCombination(TCountry country) {
  const TTransactionTable& table = TablesOf(country).Transactions;
  std::set<int> ids;
  for (const auto& row : table.Rows)
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i)
      if (table.Layouts[row.FirstLayout + i].CombinationID != 0) ids.insert(row.TransactionID);
  return ids;
}

std::set<int> YieldedCombinations(TCountry country) {
  std::set<int> ids;
  for (const auto& l : TablesOf(country).Transactions.Layouts)
    if (l.CombinationID != 0) ids.insert(l.CombinationID);
  return ids;
}

// Transaction IDs whose result is not the same at every date (0 before a first row counts).
int ChangingTransactions(TCountry country) {
  const TTransactionTable& table = TablesOf(country).Transactions;
  int count = 0;
  for (const auto& row : table.Rows) {
    std::set<int> values;
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i) values.insert(table.Layouts[row.FirstLayout + i].CombinationID);
    if (table.Layouts[row.FirstLayout].From != kFromBeginning) values.insert(0);
    count += values.size() > 1;
  }
  return count;
}

std::set<TDateTime> LayoutDays(std::span<const TBoxLayout> layouts) {
  std::set<TDateTime> days;
  for (const auto& l : layouts)
    if (l.From != kFromBeginning) days.insert(l.From);
  return days;
}

std::set<TDateTime> LayoutDays(std::span<const TTransactionLayout> layouts) {
  std::set<TDateTime> days;
  for (const auto& l : layouts)
    if (l.From != kFromBeginning) days.insert(l.From);
  return days;
}

std::set<TDateTime> Days(std::initializer_list<const char*> isos) {
  std::set<TDateTime> days;
  for (const char* iso : isos) days.insert(Day(iso));
  return days;
}

TEST(MemberTables, CountsAndRangesAsStated) {
  struct Count {
    TCountry Country;
    int Combinations, FirstCombination, LastCombination;
    int Transactions, FirstTransaction, LastTransaction;
    int Changing;  // -1: not stated
  } counts[] = {
      {laHU, 434, 1, 908, 764, 5, 4009, -1},  {laIS, 10, 1, 301, 156, 112, 2464, 0},
      {laLV, 49, 1, 167, 350, 34, 4009, 98},  {laLT, 62, 1, 212, 698, 22, 4009, 254},
      {laMT, 44, 1, 74, 502, 22, 4009, 154},  {laNO, 18, 1, 35, 214, 46, 4009, 0},
      {laPL, 64, 1, 307, 592, 10, 4009, 178}, {laRO, 72, 1, 999, 728, 2, 4009, 255},
      {laSG, 22, 1, 320, 126, 100, 4009, 0},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(Code(c.Country));
    const TCountryTables& tables = TablesOf(c.Country);
    EXPECT_EQ(tables.Country, c.Country);
    const std::set<int> combinations = IdsWithBoxes(c.Country);
    ASSERT_EQ(static_cast<int>(combinations.size()), c.Combinations);
    EXPECT_EQ(*combinations.begin(), c.FirstCombination);
    EXPECT_EQ(*combinations.rbegin(), c.LastCombination);
    const std::set<int> transactions = TransactionsWithCombination(c.Country);
    ASSERT_EQ(static_cast<int>(transactions.size()), c.Transactions);
    EXPECT_EQ(*transactions.begin(), c.FirstTransaction);
    EXPECT_EQ(*transactions.rbegin(), c.LastTransaction);
    if (c.Changing >= 0) {
      EXPECT_EQ(ChangingTransactions(c.Country), c.Changing);
    }
  }
  int hungarianUpTo750 = 0;
  for (int id : TransactionsWithCombination(laHU)) hungarianUpTo750 += id <= 750;
  EXPECT_EQ(hungarianUpTo750, 424);
}

TEST(MemberTables, LayoutDatesAsStated) {
  struct Dates {
    TCountry Country;
    std::set<TDateTime> Boxes, Transactions;
  } dates[] = {
      {laHU,
       Days({"2008-01-01", "2009-01-01", "2009-07-01", "2010-01-01", "2011-01-01", "2012-01-01", "2012-07-01",
             "2014-01-01"}),
       Days({"2009-01-01", "2010-01-01", "2011-01-01"})},
      {laIS, Days({"2010-01-01"}), {}},
      {laLV, Days({"2010-01-01", "2011-01-01", "2014-01-01"}), Days({"2010-01-01", "2014-01-01"})},
      // The Lithuanian, Norwegian and Singaporean tables compare 2014-01-01 without any effect.
      {laLT, Days({"2010-01-01"}), Days({"2010-01-01"})},
      {laMT, Days({"2010-01-01", "2011-01-01", "2014-01-01"}), Days({"2010-01-01"})},
      {laNO, {}, {}},
      {laPL, Days({"2009-01-01", "2010-01-01", "2011-01-01", "2013-04-01", "2014-01-01"}), Days({"2010-01-01"})},
      {laRO, Days({"2009-01-01", "2010-01-01", "2011-01-01", "2012-01-01", "2013-01-01", "2014-01-01"}),
       Days({"2009-01-01", "2010-01-01", "2012-01-01"})},
      {laSG, {}, {}},
  };
  for (const auto& d : dates) {
    SCOPED_TRACE(Code(d.Country));
    EXPECT_EQ(LayoutDays(TablesOf(d.Country).Boxes.Layouts), d.Boxes);
    EXPECT_EQ(LayoutDays(TablesOf(d.Country).Transactions.Layouts), d.Transactions);
  }
}

TEST(MemberTables, CombinationIDsWithBoxes) {
  EXPECT_EQ(IdsWithBoxes(laHU), Ids({{1, 68},
                                     {70, 94},
                                     {101, 168},
                                     {170, 194},
                                     {201, 208},
                                     {210, 228},
                                     {230, 231},
                                     {235, 237},
                                     {240, 258},
                                     {265, 298},
                                     {301, 308},
                                     {310, 328},
                                     {330, 331},
                                     {335, 337},
                                     {340, 358},
                                     {365, 398},
                                     {401, 435},
                                     {501, 535},
                                     {901, 908}}));
  EXPECT_EQ(IdsWithBoxes(laIS), Ids({{1, 3}, {50, 50}, {101, 103}, {150, 150}, {201, 201}, {301, 301}}));
  EXPECT_EQ(IdsWithBoxes(laLV),
            Ids({{1, 13}, {21, 29}, {31, 33}, {41, 48}, {61, 68}, {101, 102}, {121, 122}, {161, 161}, {165, 167}}));
  EXPECT_EQ(IdsWithBoxes(laLT), Ids({{1, 19}, {51, 69}, {101, 112}, {201, 212}}));
  EXPECT_EQ(IdsWithBoxes(laMT), Ids({{1, 8}, {21, 28}, {41, 54}, {61, 74}}));
  EXPECT_EQ(IdsWithBoxes(laNO), Ids({{1, 1}, {3, 6}, {11, 11}, {13, 16}, {21, 21}, {23, 25}, {31, 31}, {33, 35}}));
  EXPECT_EQ(IdsWithBoxes(laPL), Ids({{1, 8},
                                     {10, 11},
                                     {31, 38},
                                     {40, 41},
                                     {51, 60},
                                     {62, 62},
                                     {70, 73},
                                     {81, 90},
                                     {92, 92},
                                     {100, 103},
                                     {201, 207},
                                     {301, 307}}));
  EXPECT_EQ(IdsWithBoxes(laRO),
            Ids({{1, 3},     {11, 11},   {21, 22},   {31, 31},   {41, 42},   {101, 103}, {111, 111}, {121, 122},
                 {131, 131}, {141, 142}, {201, 206}, {231, 234}, {241, 242}, {251, 252}, {261, 262}, {301, 306},
                 {331, 334}, {341, 342}, {351, 352}, {361, 362}, {401, 402}, {411, 411}, {501, 502}, {511, 511},
                 {531, 532}, {541, 542}, {601, 604}, {701, 704}, {996, 999}}));
  EXPECT_EQ(IdsWithBoxes(laSG), Ids({{1, 3},
                                     {10, 12},
                                     {20, 21},
                                     {101, 103},
                                     {110, 112},
                                     {120, 121},
                                     {201, 202},
                                     {220, 220},
                                     {301, 302},
                                     {320, 320}}));
}

TEST(MemberTables, CombinationsTheTransactionTablesYield) {
  auto without = [](std::set<int> ids, std::initializer_list<int> drop) {
    for (int id : drop) ids.erase(id);
    return ids;
  };
  EXPECT_EQ(YieldedCombinations(laIS), IdsWithBoxes(laIS));
  EXPECT_EQ(YieldedCombinations(laLV), Ids({{1, 11}, {21, 29}, {31, 31}, {41, 42}, {45, 47}, {61, 62}, {65, 67}}));
  EXPECT_EQ(YieldedCombinations(laLT),
            Ids({{1, 10}, {12, 19}, {51, 60}, {62, 69}, {92, 92}, {101, 109}, {112, 112}, {201, 209}, {212, 212}}));
  EXPECT_EQ(YieldedCombinations(laMT), without(IdsWithBoxes(laMT), {41, 52, 61, 72}));
  EXPECT_EQ(YieldedCombinations(laNO), IdsWithBoxes(laNO));
  EXPECT_EQ(YieldedCombinations(laPL), without(IdsWithBoxes(laPL), {8, 38, 53, 83, 70, 71, 73, 100, 101, 103}));
  EXPECT_EQ(YieldedCombinations(laRO),
            Ids({{1, 3},     {11, 11},   {21, 22},   {31, 31},   {41, 42},   {101, 103}, {111, 111},
                 {121, 122}, {131, 131}, {141, 142}, {201, 206}, {231, 234}, {241, 242}, {251, 252},
                 {261, 261}, {301, 306}, {331, 334}, {341, 342}, {351, 352}, {361, 361}}));
  EXPECT_EQ(YieldedCombinations(laSG), without(IdsWithBoxes(laSG), {220, 320}));
  // Every Hungarian result has rows in the box table; of the Lithuanian results only 92, which
  // four transaction IDs yield, has no boxes.
  for (int id : YieldedCombinations(laHU)) EXPECT_TRUE(IdsWithBoxes(laHU).count(id)) << id;
  int toNinetyTwo = 0;
  for (int id : TransactionsWithCombination(laLT)) toNinetyTwo += Transaction(laLT, id, At(2012, 1, 1)) == 92;
  EXPECT_EQ(toNinetyTwo, 4);
}

// ---------------------------------------------------------------------------------------------
// Twins and negated counterparts

std::string Negated(const TBoxList& list) {
  TBoxList out;
  for (const auto& line : list.Lines())
    out.AddObject(line.Name.startsWith(u'-') ? line.Name.mid(1) : QStringLiteral("-") + line.Name, line.Code);
  return ListText(out);
}

// Expects that `twin` gives the lists of `base` with every box name negated at each scan date for
// which `when` holds.
void ExpectTwin(
    TCountry country, int base, int twin, const std::function<bool(TDateTime)>& when = [](TDateTime) { return true; }) {
  for (TDateTime date : ScanDates(country)) {
    if (!when(date)) continue;
    TBoxList bb, bv, tb, tv;
    Lists(country, base, date, bb, bv);
    Lists(country, twin, date, tb, tv);
    EXPECT_EQ(ListText(tb), Negated(bb)) << Code(country) << " " << twin << " at " << date;
    EXPECT_EQ(ListText(tv), Negated(bv)) << Code(country) << " " << twin << " at " << date;
  }
}

std::function<bool(TDateTime)> From(const char* iso) {
  const TDateTime day = Day(iso);
  return [day](TDateTime date) { return date >= day; };
}
std::function<bool(TDateTime)> Outside(const char* first, const char* next) {
  const TDateTime a = Day(first), b = Day(next);
  return [a, b](TDateTime date) { return date < a || date >= b; };
}

TEST(Twins, HungarianTwinRuleAndItsDepartures) {
  for (int first : {1, 201, 401})
    for (int base = first; base < first + 99; ++base) {
      if (base == 45) {
        ExpectTwin(laHU, 45, 145, [](TDateTime d) { return d < Day("2010-01-01"); });
      } else if (base == 237) {
        ExpectTwin(laHU, 237, 337, Outside("2009-01-01", "2010-01-01"));
      } else if (base == 252) {
        ExpectTwin(laHU, 252, 352, Outside("2009-01-01", "2009-07-01"));
      } else {
        ExpectTwin(laHU, base, base + 100);
      }
    }
  for (int odd = 901; odd <= 907; odd += 2) ExpectTwin(laHU, odd, odd + 1);
}

TEST(Twins, CounterpartsOfTheOtherCountries) {
  for (int base : {1, 2, 3, 50, 201}) ExpectTwin(laIS, base, base + 100);

  for (int base : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) ExpectTwin(laLV, base, base + 20);
  for (int base : {1, 2, 43, 44, 45, 46, 47}) ExpectTwin(laLV, base, base + 20, From("2010-01-01"));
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
  ExpectTwin(laRO, 233, 333, Outside("2010-01-01", "2012-01-01"));
  ExpectTwin(laRO, 997, 996);
  ExpectTwin(laRO, 999, 998);

  for (int base : {1, 2, 3, 10, 11, 12, 21, 201, 202, 220}) ExpectTwin(laSG, base, base + 100);
}

// ---------------------------------------------------------------------------------------------
// Pairs of transaction codes

// Expects, at every scan date, that the second ID of each pair gives `partner` of what the first
// gives, and that no ID outside the pairs yields a combination.
void ExpectPairs(TCountry country, const std::vector<int>& firstIDs, const std::function<int(int)>& partner,
                 const std::set<int>& exceptions = {}) {
  std::set<int> covered;
  for (int first : firstIDs) {
    covered.insert(first);
    covered.insert(first + 1);
    if (exceptions.count(first) || exceptions.count(first + 1)) continue;
    for (TDateTime date : ScanDates(country))
      EXPECT_EQ(Transaction(country, first + 1, date), partner(Transaction(country, first, date)))
          << Code(country) << " " << first << " at " << date;
  }
  for (int id : TransactionsWithCombination(country))
    EXPECT_TRUE(covered.count(id) || exceptions.count(id)) << Code(country) << " " << id << " is in no pair";
}

std::vector<int> Every2(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; id += 2) ids.push_back(id);
  return ids;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> ids;
  for (const auto& p : parts) ids.insert(ids.end(), p.begin(), p.end());
  return ids;
}

// The counterpart of a base ID, or -1 for a value that is no base ID.
std::function<int(int)> Counterpart(std::initializer_list<std::pair<int, int>> bases, int offset,
                                    std::initializer_list<std::pair<int, int>> more = {}) {
  std::map<int, int> map{{0, 0}};
  for (auto [first, last] : bases)
    for (int id = first; id <= last; ++id) map[id] = id + offset;
  for (auto [first, last] : more)
    for (int id = first; id <= last; ++id) map[id] = id + 100;
  return [map](int value) {
    const auto it = map.find(value);
    return it == map.end() ? -1 : it->second;
  };
}

TEST(Pairs, HungarianPairingRuleAndItsDepartures) {
  const auto plus100 = [](int c) { return c == 0 ? 0 : c + 100; };
  const std::set<int> departing = {5,  13, 23, 25, 29, 31, 39, 41, 45, 51, 53, 55,
                                   61, 71, 73, 77, 81, 83, 85, 87, 89, 91, 93, 385};
  std::set<int> exceptions{1442, 1443, 1444, 1445};
  exceptions.insert(departing.begin(), departing.end());
  // Even first codes, except in 2435 to 2719 where the odd code comes first.
  ExpectPairs(laHU, Join({Every2(0, 2432), Every2(2435, 2717), Every2(2720, 4010)}), plus100, exceptions);

  const TDateTime in2010 = At(2010, 6, 1);
  for (int odd : departing) {
    SCOPED_TRACE(odd);
    if (odd == 385) {
      EXPECT_EQ(Transaction(laHU, 385, At(2008, 1, 1)), 321);
      EXPECT_EQ(Transaction(laHU, 384, At(2008, 1, 1)), 0);
      continue;
    }
    EXPECT_NE(Transaction(laHU, odd, in2010), plus100(Transaction(laHU, odd - 1, in2010)));
    for (TDateTime date : ScanDates(laHU))
      if (date < Day("2010-01-01") || date >= Day("2011-01-01")) {
        EXPECT_EQ(Transaction(laHU, odd, date), plus100(Transaction(laHU, odd - 1, date))) << date;
      }
  }
  // 1442 pairs with 1444; 1443 and 1445 give 0.
  for (TDateTime date : ScanDates(laHU)) {
    EXPECT_EQ(Transaction(laHU, 1444, date), plus100(Transaction(laHU, 1442, date)));
    EXPECT_EQ(Transaction(laHU, 1443, date), 0);
    EXPECT_EQ(Transaction(laHU, 1445, date), 0);
  }
  // Above 750 the codes with a result lie in the stated blocks.
  const std::vector<std::pair<int, int>> blocks = {{752, 1035},  {1150, 1151}, {1266, 1301}, {1426, 1444},
                                                   {1518, 1613}, {1678, 1739}, {2002, 2053}, {2435, 2718},
                                                   {3004, 3011}, {3072, 3097}, {4008, 4009}};
  for (int id : TransactionsWithCombination(laHU)) {
    if (id <= 750) continue;
    bool inBlock = false;
    for (auto [a, b] : blocks) inBlock = inBlock || (id >= a && id <= b);
    EXPECT_TRUE(inBlock) << id;
  }
}

// The rule of the Icelandic and Latvian tables: a code whose predecessor yields r in one of the
// ranges yields r + offset, unless it is a stated departure.
void ExpectFollowingCodes(TCountry country, std::initializer_list<std::pair<int, int>> ranges, int offset,
                          const std::function<int(int, TDateTime)>& departure) {
  auto inRange = [&](int r) {
    for (auto [lo, hi] : ranges)
      if (r >= lo && r <= hi) return true;
    return false;
  };
  for (TDateTime date : ScanDates(country))
    for (int id = 0; id <= 4010; ++id) {
      const int r = Transaction(country, id, date);
      const int next = Transaction(country, id + 1, date);
      if (inRange(r)) {
        const int expected = departure(id + 1, date);
        EXPECT_EQ(next, expected >= 0 ? expected : r + offset) << Code(country) << " " << id + 1 << " at " << date;
      } else if (next != 0) {
        // A code that yields no base value follows a base value.
        EXPECT_TRUE(inRange(next)) << Code(country) << " " << id + 1 << " at " << date;
      }
    }
}

TEST(Pairs, IcelandicAndLatvianFollowingCodes) {
  ExpectFollowingCodes(laIS, {{1, 99}, {201, 299}}, 100, [](int, TDateTime) { return -1; });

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

TEST(Pairs, LatvianCodesByTheCourseOfTheirResults) {
  int same = 0, changedIn2010 = 0, beganIn2010 = 0, beganIn2014 = 0, endedIn2010 = 0;
  for (int id : TransactionsWithCombination(laLV)) {
    const int a = Transaction(laLV, id, At(2009, 6, 1)), b = Transaction(laLV, id, At(2012, 6, 1)),
              c = Transaction(laLV, id, At(2014, 6, 1));
    same += a != 0 && a == b && b == c;
    changedIn2010 += a != 0 && b != 0 && a != b && b == c;
    beganIn2010 += a == 0 && b != 0 && b == c;
    beganIn2014 += a == 0 && b == 0 && c != 0;
    endedIn2010 += a != 0 && b == 0 && c == 0;
  }
  EXPECT_EQ(same, 252);
  EXPECT_EQ(changedIn2010, 36);
  EXPECT_EQ(beganIn2010, 20);
  EXPECT_EQ(beganIn2014, 2);
  EXPECT_EQ(endedIn2010, 40);
}

TEST(Pairs, FirstAndSecondIDsOfTheOtherCountries) {
  const std::set<int> ltExceptions = {998, 999, 1000, 1001, 1002, 1003, 1004, 1005, 1442, 1443, 1444, 1445, 1578, 1579};
  ExpectPairs(laLT, Join({Every2(2, 2288), Every2(2291, 2781), {4008}, Every2(100001, 100007)}),
              Counterpart({{1, 19}}, 50, {{101, 112}}), ltExceptions);
  ExpectPairs(laMT, Join({Every2(2, 2052), Every2(2435, 2763), {4008}}), Counterpart({{1, 8}, {41, 54}}, 20));
  ExpectPairs(
      laNO,
      Join({Every2(2, 2448), {2451, 2459, 2461, 2463, 2583, 2627, 2663, 2665, 2667, 2669, 2707}, Every2(2710, 4008)}),
      Counterpart({{1, 1}, {3, 6}, {21, 21}, {23, 25}}, 10), {1688, 1689, 1692, 1693});
  ExpectPairs(laPL, Join({Every2(10, 2026), Every2(2435, 2763), Every2(3004, 4008)}),
              Counterpart({{1, 73}}, 30, {{201, 207}}));
  ExpectPairs(laRO, Join({Every2(2, 2432), Every2(2435, 2781), Every2(3004, 4008)}),
              Counterpart({{1, 42}}, 100, {{201, 262}}), {118, 119, 120, 121, 1442, 1443, 1444, 1445});
  ExpectPairs(laSG, Join({Every2(2, 2456), {2459, 2461, 2463, 2465, 2467, 2583, 2653, 2655, 2657}, Every2(2660, 4008)}),
              Counterpart({{1, 21}}, 100, {{201, 220}}));

  // Poland: 296 pairs, 89 of them change on 2010-01-01.
  EXPECT_EQ(TransactionsWithCombination(laPL).size(), 2u * 296);
  EXPECT_EQ(ChangingTransactions(laPL), 2 * 89);
}

TEST(Pairs, RomanianResultsPerLayout) {
  auto count = [](TDateTime date) {
    int n = 0;
    for (int id : TransactionsWithCombination(laRO)) n += Transaction(laRO, id, date) != 0;
    return n;
  };
  EXPECT_EQ(count(JustBefore(2009, 1, 1)), 546);
  EXPECT_EQ(count(At(2009, 1, 1)), 728);
  EXPECT_EQ(count(At(2010, 1, 1)), 686);
  EXPECT_EQ(count(At(2012, 1, 1)), 686);
}

// ---------------------------------------------------------------------------------------------
// Box names and codes

struct Names {
  std::map<std::string, std::set<int>> Basis, VAT;  // name without "-" to its codes
};

Names NamesAt(TCountry country, std::initializer_list<TDateTime> dates) {
  Names names;
  for (TDateTime date : dates)
    for (const auto& c : TablesOf(country).Boxes.Combinations) {
      TBoxList basis, vat;
      Lists(country, c.CombinationID, date, basis, vat);
      for (const auto& line : basis.Lines())
        names.Basis[(line.Name.startsWith(u'-') ? line.Name.mid(1) : line.Name).toStdString()].insert(line.Code);
      for (const auto& line : vat.Lines())
        names.VAT[(line.Name.startsWith(u'-') ? line.Name.mid(1) : line.Name).toStdString()].insert(line.Code);
    }
  return names;
}

std::set<std::string> Split(const char* text) {
  std::set<std::string> out;
  const QStringList parts = QString::fromUtf8(text).split(QStringLiteral(", "));
  for (const QString& p : parts) out.insert(p.toStdString());
  return out;
}

std::set<std::string> Keys(const std::map<std::string, std::set<int>>& map) {
  std::set<std::string> keys;
  for (const auto& [k, v] : map) keys.insert(k);
  return keys;
}

std::map<std::string, std::set<int>> WithCode(const char* names, int code) {
  std::map<std::string, std::set<int>> out;
  for (const auto& n : Split(names)) out[n] = {code};
  return out;
}
std::map<std::string, std::set<int>> Merged(std::map<std::string, std::set<int>> a,
                                            const std::map<std::string, std::set<int>>& b) {
  for (const auto& [k, v] : b) a[k].insert(v.begin(), v.end());
  return a;
}

TEST(BoxNames, HungarianNamesOfEachLayout) {
  struct Layout {
    TDateTime Date;
    const char* All;
    const char* OnlyBasis;  // or, for the two earliest layouts, the whole basis list
    const char* OnlyVAT;    // or the whole VAT list
    bool WholeLists;
  } layouts[] = {
      {At(2007, 6, 1), nullptr,
       "01b, 02b, 03b, 04b, 05b, 06b, 07b, 08b, 09b, 10b, 11b, 12b, 13b, 14b, 15b, 16b, 17b, 18b, 19b, 20b, 21b, 22b, "
       "23b, 24b, 25b, 26b, 27b, 28b, 29b, 32b, 33b, 34b, 37b, 39b, 40b, 41b, 42b, 43b, 45b, 46b, 47b, 54b, 63b, 66b, "
       "67b, 68b, 69b, 70b, 71b, 72b, 73b, 74b, 75b, 76b, 77b, 78b, 80b, 86b, 94, 95, 99, 100, 101, 102, 103, 104, 107",
       "05d, 06d, 07d, 08d, 09d, 11d, 12d, 14d, 15d, 16d, 17d, 18d, 19d, 20d, 21d, 22d, 23d, 24d, 25d, 27d, 28d, 29d, "
       "32d, 33d, 34d, 37d, 39d, 41d, 42d, 43d, 47d, 63d, 67d, 68b, 68d, 69d, 70d, 71d, 72d, 73d, 74d, 75d, 76d, 77d, "
       "78d, 80d, 86d",
       true},
      {At(2008, 1, 1), nullptr,
       "01b, 02b, 03b, 04b, 05b, 06b, 07b, 08b, 09b, 10b, 11b, 12b, 13b, 14b, 15b, 16b, 17b, 18b, 19b, 20b, 21b, 22b, "
       "23b, 24b, 25b, 26b, 27b, 28b, 29b, 30b, 31b, 32b, 33b, 34b, 35b, 36b, 37b, 39b, 40b, 41b, 42b, 43b, 44b, 45b, "
       "46b, 47b, 54b, 57b, 58b, 59b, 60b, 61b, 62b, 63b, 66b, 67b, 68b, 69b, 70b, 71b, 72b, 73b, 74b, 75b, 76b, 77b, "
       "78b, 80b, 86b, 94, 95, 99, 100, 101, 102, 103, 104, 107, 116, 117, 118, 119, 120, 122, 123",
       "05d, 06d, 07d, 08d, 09d, 11d, 12d, 14d, 15d, 16d, 17d, 18d, 19d, 20d, 21d, 22d, 23d, 24d, 25d, 27d, 28d, 29d, "
       "30d, 31d, 32d, 33d, 34d, 35d, 36d, 37d, 39d, 41d, 42d, 43d, 44d, 47d, 57d, 58d, 59d, 60d, 61d, 62d, 63d, 67d, "
       "68b, 68d, 69d, 70d, 71d, 72d, 73d, 74d, 75d, 76d, 77d, 78d, 80d, 86d",
       true},
      {At(2009, 1, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25, 27, 28, 28.00, 29, "
       "30, 31, 32, 33, 39, 40, 41, 42, 43, 44, 45, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 68, 77, 78, 79, 80, 80b, "
       "80d, 81, 82",
       "01, 02, 03, 04, 07, 10, 17, 28, 28.00, 39, 52, 77, 78, 79, 80, 80b, 81, 82", "80d", false},
      {At(2009, 7, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25, 27, 28, 28.00, 29, "
       "30, 31, 32, 33, 39, 40, 41, 42, 43, 44, 45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 68, 77, 78, 79, 80, "
       "81, "
       "82, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101",
       "01, 02, 03, 04, 07, 10, 17, 28, 28.00, 39, 51, 52, 77, 78, 79, 80, 81, 82, 98, 99", nullptr, false},
      {At(2010, 1, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, "
       "28, "
       "29, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 47, 48, 49, 50, 51, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64, "
       "65, "
       "66, 67, 68, 69, 73, 76, 85, 86, 87, 88, 89, 90, 91, 92, 97",
       "01, 02, 03, 04, 08, 11, 22, 27, 33, 35, 45, 53, 54, 56, 58, 59, 85, 86, 87, 88, 89, 90, 92", "97", false},
      {At(2011, 1, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, "
       "28, "
       "29, 30, 33, 35, 37, 38, 39, 40, 41, 42, 43, 48 (amount excise duty), 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, "
       "60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 77, 80, 89, 90, 91, 92, 93, 94, 95, 96",
       "01, 02, 03, 04, 08, 11, 17, 23, 33, 37, 39, 48 (amount excise duty), 56, 58, 63, 89, 90, 92, 93, 94, 95, 96",
       nullptr, false},
      {At(2012, 1, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, "
       "28, "
       "29, 30, 33, 35, 37, 38, 39, 40, 41, 42, 43, 48 (amount excise duty), 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, "
       "60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 77, 80, 88, 89, 90, 91, 92, 93, 94, 95",
       "01, 02, 03, 04, 08, 11, 17, 23, 33, 37, 39, 48 (amount excise duty), 56, 58, 63, 88, 89, 90, 92, 93, 94, 95",
       nullptr, false},
      {At(2012, 7, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, "
       "28, "
       "29, 30, 33, 35, 37, 38, 39, 40, 41, 42, 43, 48 (amount excise duty), 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, "
       "60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 77, 80, 88, 89, 90, 91, 92, 93, 94, 95, 100, 101",
       "01, 02, 03, 04, 08, 11, 17, 23, 33, 37, 39, 48 (amount excise duty), 56, 58, 63, 88, 89, 90, 92, 93, 94, 95, "
       "100",
       nullptr, false},
      {At(2014, 1, 1),
       "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, "
       "28, "
       "29, 30, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, "
       "62, "
       "63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 77, 80, 88, 89, 90, 91, 92, 93, 94, 95, 100, 101",
       "01, 02, 03, 04, 08, 11, 17, 23, 37, 39, 48, 56, 57, 58, 63, 88, 89, 90, 91, 92, 93, 94, 95, 100", nullptr,
       false},
  };
  std::set<std::string> everyName;
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.Date);
    const Names names = NamesAt(laHU, {l.Date});
    const std::set<std::string> basis = Keys(names.Basis), vat = Keys(names.VAT);
    std::set<std::string> all = basis;
    all.insert(vat.begin(), vat.end());
    everyName.insert(all.begin(), all.end());
    if (l.WholeLists) {
      EXPECT_EQ(basis, Split(l.OnlyBasis));
      EXPECT_EQ(vat, Split(l.OnlyVAT));
      continue;
    }
    EXPECT_EQ(all, Split(l.All));
    std::set<std::string> onlyBasis, onlyVAT;
    for (const auto& n : basis)
      if (!vat.count(n)) onlyBasis.insert(n);
    for (const auto& n : vat)
      if (!basis.count(n)) onlyVAT.insert(n);
    EXPECT_EQ(onlyBasis, Split(l.OnlyBasis));
    EXPECT_EQ(onlyVAT, l.OnlyVAT ? Split(l.OnlyVAT) : std::set<std::string>{});
  }
  EXPECT_EQ(everyName.size(), 236u);

  // Kinds: basis 1, and 1 or 41 from 2014-01-01; VAT 11 or 41.
  for (TDateTime date : ScanDates(laHU)) {
    const Names names = NamesAt(laHU, {date});
    for (const auto& [name, codes] : names.Basis)
      for (int code : codes) EXPECT_TRUE(code == 1 || (code == 41 && date >= Day("2014-01-01"))) << name;
    for (const auto& [name, codes] : names.VAT)
      for (int code : codes) EXPECT_TRUE(code == 11 || code == 41) << name;
  }
}

TEST(BoxNames, IcelandicAndLatvianNamesAndKinds) {
  const auto allDates = [](TCountry c) {
    Names names;
    for (TDateTime date : ScanDates(c)) {
      const Names at = NamesAt(c, {date});
      names.Basis = Merged(names.Basis, at.Basis);
      names.VAT = Merged(names.VAT, at.VAT);
    }
    return names;
  };
  const Names is = allDates(laIS);
  EXPECT_EQ(is.Basis, WithCode("A, B, C, D", 1));
  EXPECT_EQ(is.VAT, Merged(WithCode("D, E", 11), WithCode("E, F", 41)));

  const Names lv = allDates(laLV);
  EXPECT_EQ(lv.Basis, WithCode("41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 41_1, 48_1, 48_2", 1));
  EXPECT_EQ(Keys(lv.VAT), Split("1, 2, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68"));
  for (const auto& [name, codes] : lv.VAT) {
    const std::set<int> expected = name == "1" || name == "2" ? std::set<int>{13, 43} : std::set<int>{11, 41};
    for (int code : codes) EXPECT_TRUE(expected.count(code)) << name << " " << code;
  }
  EXPECT_EQ(lv.VAT.at("57"), (std::set<int>{11, 41}));
  EXPECT_EQ(lv.VAT.at("67"), (std::set<int>{11, 41}));
}

TEST(BoxNames, CodesOfTheSixCountriesOfTheCommonForm) {
  // Lithuania: one code per VAT name in each layout.
  const Names ltBefore = NamesAt(laLT, {At(2009, 6, 1)}), ltFrom = NamesAt(laLT, {At(2010, 6, 1), At(2014, 6, 1)});
  EXPECT_EQ(ltBefore.Basis, WithCode("11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21", 1));
  EXPECT_EQ(ltBefore.VAT, Merged(WithCode("22, 23, 30", 41), WithCode("26, 27, 28, 29", 11)));
  EXPECT_EQ(ltFrom.Basis, WithCode("11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24", 1));
  EXPECT_EQ(ltFrom.VAT, Merged(WithCode("25, 26, 35", 41), WithCode("27, 29, 30, 31, 32, 33, 34", 11)));

  // Malta: the code depends on the box, the list and the date.
  const Names mtBefore = NamesAt(laMT, {At(2011, 6, 1)}), mtFrom = NamesAt(laMT, {At(2014, 6, 1)});
  const char* mtPlain = "1, 2, 3, 4, 18, 18A, 19, 20, 21";
  const char* mtShare = "9, 9A, 10, 11, 27, 28, 29, 30, 31, 31A, 32";
  const auto mtVAT =
      Merged(WithCode("6, 7, 23, 23A, 24, 40", 11), WithCode("13, 13A, 14, 15, 34, 35, 36, 37, 37A, 38, 41", 41));
  EXPECT_EQ(mtBefore.Basis, Merged(WithCode(mtPlain, 1), WithCode(mtShare, 1)));
  EXPECT_EQ(mtFrom.Basis, Merged(WithCode(mtPlain, 1), WithCode(mtShare, 41)));
  EXPECT_EQ(mtBefore.VAT, mtVAT);
  EXPECT_EQ(mtFrom.VAT, mtVAT);

  const Names no = NamesAt(laNO, {At(2013, 12, 31), At(2014, 1, 1)});
  EXPECT_EQ(no.Basis, WithCode("1, 2, 3, 4, 5, 6, 7", 1));
  EXPECT_EQ(no.VAT, Merged(WithCode("4, 5, 6, 7", 11), WithCode("8, 9, 10", 41)));

  const Names sg = NamesAt(laSG, {At(2013, 12, 31), At(2014, 1, 1)});
  EXPECT_EQ(sg.Basis, WithCode("1, 2, 3, 5, 9, 13", 1));
  EXPECT_EQ(sg.VAT, Merged(WithCode("6", 11), WithCode("7", 41)));

  // Poland: in every layout a box number stands in one list only and with one code.
  for (TDateTime date : ScanDates(laPL)) {
    const Names pl = NamesAt(laPL, {date});
    for (const auto& [name, codes] : pl.Basis) {
      EXPECT_FALSE(pl.VAT.count(name)) << name << " at " << date;
      EXPECT_EQ(codes.size(), 1u) << name;
      EXPECT_TRUE(std::stoi(name) >= 10 && std::stoi(name) <= 56) << name;
    }
    for (const auto& [name, codes] : pl.VAT) {
      EXPECT_EQ(codes.size(), 1u) << name;
      EXPECT_TRUE(std::stoi(name) >= 10 && std::stoi(name) <= 56) << name;
    }
  }

  // Romania: 48 names over all layouts.
  std::set<std::string> ro;
  for (TDateTime date : ScanDates(laRO)) {
    const Names at = NamesAt(laRO, {date});
    for (const auto* map : {&at.Basis, &at.VAT})
      for (const auto& [name, codes] : *map) ro.insert(name);
  }
  EXPECT_EQ(ro, Split("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, "
                      "27, 28, 29, 30, 31, 3.1, 4.1, 5.1, 7.1, 7.1.1, 14.1, 15.1, 17.1, 18.1, 19.1, 19.1.1, 20.1, "
                      "24.1, 26.1, 27.1, A, B"));
}

TEST(BoxNames, ListsOfTheCommonFormAreOrderedByCode) {
  // Codes 1 (basis) and 11 or 41 (VAT), ascending within a list, no name twice in one list; basis
  // entries with 41 only from 2014-01-01, in Malta (22), Poland (28) and Romania (34).
  const std::map<TCountry, int> basis41 = {{laLT, 0}, {laMT, 22}, {laNO, 0}, {laPL, 28}, {laRO, 34}, {laSG, 0}};
  for (const auto& [country, expected41] : basis41) {
    SCOPED_TRACE(Code(country));
    for (TDateTime date : ScanDates(country)) {
      int count41 = 0;
      for (const auto& c : TablesOf(country).Boxes.Combinations) {
        TBoxList basis, vat;
        Lists(country, c.CombinationID, date, basis, vat);
        for (const TBoxList* list : {&basis, &vat}) {
          std::set<QString> seen;
          for (int i = 0; i < list->Count(); ++i) {
            EXPECT_TRUE(seen.insert(list->Name(i)).second) << c.CombinationID;
            if (i > 0) {
              EXPECT_LE(list->Code(i - 1), list->Code(i)) << c.CombinationID;
            }
            if (list == &basis) {
              EXPECT_TRUE(list->Code(i) == 1 || list->Code(i) == 41) << c.CombinationID;
              count41 += list->Code(i) == 41;
            } else {
              EXPECT_TRUE(list->Code(i) == 11 || list->Code(i) == 41) << c.CombinationID;
            }
          }
        }
      }
      EXPECT_EQ(count41, date >= Day("2014-01-01") ? expected41 : 0) << date;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Examples of each table, on both sides of its layout boundaries

struct BoxCase {
  TCountry Country;
  int ID;
  TDateTime Date;
  const char* Expected;  // "basis / vat"
};

const BoxCase kBoxCases[] = {
    // Hungary
    {laHU, 909, At(2012, 1, 1), "none / none"},
    {laHU, -1, At(2012, 1, 1), "none / none"},
    {laHU, INT_MIN, At(2012, 1, 1), "none / none"},
    {laHU, 0, At(2008, 6, 1), "none / none"},
    {laHU, 69, At(2010, 6, 1), "none / none"},
    {laHU, 169, At(2011, 6, 1), "none / none"},
    {laHU, 700, At(2014, 6, 1), "none / none"},
    {laHU, 1, JustBefore(2009, 1, 1), "05b=1 / 05d=11"},
    {laHU, 1, At(2009, 1, 1), "05=1 / 05=11"},
    {laHU, 2, At(2008, 12, 31), "06b=1 / 06d=11"},
    {laHU, 2, At(2009, 1, 1), "none / none"},
    {laHU, 4, At(2009, 6, 30), "06=1 / 06=11"},
    {laHU, 4, At(2009, 7, 1), "88=1 / 88=11"},
    {laHU, 4, At(2009, 12, 31), "88=1 / 88=11"},
    {laHU, 4, At(2010, 1, 1), "07=1 / 07=11"},
    {laHU, 4, At(2020, 1, 1), "07=1 / 07=11"},
    {laHU, 19, At(2011, 1, 1), "08=1 / none"},
    {laHU, 24, At(2011, 1, 1), "08=1, 43=1 / none"},
    {laHU, 38, At(2011, 12, 31), "90=1 / none"},
    {laHU, 38, At(2012, 1, 1), "89=1 / none"},
    {laHU, 38, At(2014, 1, 1), "89=1 / none"},
    {laHU, 45, At(2015, 1, 1), "none / none"},
    {laHU, 145, At(2015, 1, 1), "-01=1, -33=1 / none"},
    {laHU, 47, At(2008, 6, 1), "01b=1, 47b=1, 107=1 / none"},
    {laHU, 109, At(2009, 7, 1), "-88=1, -33=1 / -88=11, -33=11"},
    {laHU, 50, At(2007, 12, 31), "none / none"},
    {laHU, 50, At(2008, 1, 1), "11b=1, 59b=1 / 11d=11, 59d=11"},
    {laHU, 51, At(1950, 1, 1), "11b=1, 47b=1 / 11d=11, 47d=11"},
    {laHU, 53, At(2008, 12, 31), "80b=1 / 80d=41"},
    {laHU, 53, At(2009, 1, 1), "none / none"},
    {laHU, 153, At(2008, 12, 31), "-80b=1 / -80d=41"},
    {laHU, 57, At(2011, 1, 1), "02=1, 57=1, 56=1 / none"},
    {laHU, 59, At(2013, 12, 31), "93=1 / none"},
    {laHU, 59, At(2014, 1, 1), "91=1 / none"},
    {laHU, 64, At(2008, 6, 1), "08b=1, 47b=1, 122=1 / 08d=11, 47d=11"},
    {laHU, 70, JustBefore(2009, 7, 1), "none / none"},
    {laHU, 70, At(2009, 7, 1), "87=1 / 87=11"},
    {laHU, 70, At(2010, 1, 1), "06=1 / 06=11"},
    {laHU, 85, At(2013, 12, 31), "91=1 / none"},
    {laHU, 85, At(2014, 1, 1), "91=1, 92=1 / none"},
    {laHU, 93, At(2011, 1, 1), "02=1, 43=1, 57=1, 56=1 / none"},
    {laHU, 94, At(2012, 6, 30), "none / none"},
    {laHU, 94, At(2012, 7, 1), "04=1, 100=1 / none"},
    {laHU, 168, At(2011, 1, 1), "-30=1 / -30=41"},
    {laHU, 171, At(2009, 7, 1), "-06=1 / -06=11"},
    {laHU, 171, At(2010, 1, 1), "none / none"},
    {laHU, 204, At(2009, 6, 30), "54=1 / 54=41"},
    {laHU, 204, At(2009, 7, 1), "101=1 / 101=41"},
    {laHU, 205, At(2014, 1, 1), "68=1 / 68=41"},
    {laHU, 207, At(2010, 12, 31), "none / none"},
    {laHU, 210, At(2007, 12, 31), "none / none"},
    {laHU, 210, At(2008, 1, 1), "31b=1, 44b=1, 72b=1 / 31d=11, 44d=11, 72d=41"},
    {laHU, 210, At(2009, 1, 1), "none / none"},
    {laHU, 212, At(2010, 6, 30), "27=1, 32=1, 63=1 / 97=11, 32=11, 63=41"},
    {laHU, 312, At(2010, 6, 30), "-27=1, -32=1, -63=1 / -97=11, -32=11, -63=41"},
    {laHU, 212, At(2014, 1, 1), "none / none"},
    {laHU, 219, At(2014, 1, 1), "28=1, 67=41 / 28=11, 67=41"},
    {laHU, 237, At(2009, 3, 31), "28.00=1 / none"},
    {laHU, 337, At(2009, 3, 31), "-28=1 / none"},
    {laHU, 240, At(2011, 12, 31), "89=1 / none"},
    {laHU, 240, At(2012, 1, 1), "88=1 / none"},
    {laHU, 244, At(2013, 12, 31), "91=1, 57=1 / 91=11, 57=41"},
    {laHU, 244, At(2014, 1, 1), "none / none"},
    {laHU, 245, At(2013, 12, 31), "16=1, 69=1, 48 (amount excise duty)=1 / 16=11, 69=41"},
    {laHU, 245, At(2014, 1, 1), "16=1, 69=41, 48=41 / 16=11, 69=41"},
    {laHU, 345, At(2012, 6, 1), "-16=1, -69=1, -48 (amount excise duty)=1 / -16=11, -69=41"},
    {laHU, 249, At(2011, 1, 1), "11=1 / none"},
    {laHU, 349, At(2010, 12, 31), "-11=1 / none"},
    {laHU, 349, At(2011, 1, 1), "-11=1 / none"},  // the credit note of 249 goes on reversing it
    {laHU, 250, JustBefore(2009, 1, 1), "86b=1 / 86d=41"},
    {laHU, 250, At(2009, 1, 1), "68=1, 52=1 / 68=41"},
    {laHU, 251, At(2008, 6, 1), "68b=1 / 68b=41"},
    {laHU, 252, JustBefore(2009, 7, 1), "68=1, 54=1 / 68=41, 54=41"},
    {laHU, 252, At(2009, 7, 1), "68=1, 101=1 / 68=41, 101=41"},
    {laHU, 252, At(2014, 1, 1), "66=41, 80=41 / 80=41, 66=41"},
    {laHU, 352, At(2009, 3, 1), "-80b=1 / -80d=41"},
    {laHU, 258, At(2007, 12, 31), "none / none"},
    {laHU, 258, At(2008, 1, 1), "70b=1, 123=1 / 70d=41"},
    {laHU, 258, At(2009, 1, 1), "none / none"},
    {laHU, 301, At(2014, 1, 1), "-64=41 / -64=41"},
    {laHU, 401, JustBefore(2010, 1, 1), "none / none"},
    {laHU, 401, At(2010, 1, 1), "60=1, 73=1 / 60=41, 73=41"},
    {laHU, 401, At(2012, 6, 15), "64=1, 77=1 / 64=41, 77=41"},
    {laHU, 401, At(2013, 12, 31), "64=1, 77=1 / 64=41, 77=41"},
    {laHU, 401, At(2014, 1, 1, 12), "64=41, 77=41 / 64=41, 77=41"},
    {laHU, 501, At(2011, 1, 1), "-64=1, -77=1 / -64=41, -77=41"},
    {laHU, 404, At(2014, 6, 1), "68=1, 77=1 / 68=41, 77=41"},
    {laHU, 405, At(2010, 1, 1), "27=1, 38=1, 63=1, 73=1 / 97=11, 38=11, 63=41, 73=41"},
    {laHU, 412, At(2011, 1, 1), "23=1 / none"},
    {laHU, 414, At(2011, 6, 30), "24=1, 71=1, 60=1, 77=1 / 24=11, 60=11, 71=41, 77=41"},
    {laHU, 414, At(2014, 1, 1), "24=1, 60=1, 71=41, 77=41 / 24=11, 71=41, 77=41"},
    {laHU, 419, At(2010, 6, 30), "11=1, 73=1, 73=1 / none"},
    {laHU, 419, At(2013, 12, 31), "11=1, 77=1 / none"},
    {laHU, 419, At(2014, 1, 1), "11=1 / none"},
    {laHU, 427, At(2014, 1, 1), "64=41, 80=41, 77=41 / 80=41, 64=41, 77=41"},
    {laHU, 431, At(2010, 5, 1), "18=1, 63=1 / 18=11, 63=41, 73=41"},
    {laHU, 433, At(2012, 6, 30), "none / none"},
    {laHU, 433, At(2012, 7, 1), "29=1, 101=1, 66=1 / 29=11, 101=11, 66=41"},
    {laHU, 435, At(2010, 12, 31), "none / none"},
    {laHU, 435, At(2011, 1, 1), "23=1, 58=1 / none"},
    {laHU, 505, At(2010, 1, 1), "-27=1, -38=1, -63=1, -73=1 / -97=11, -38=11, -63=41, -73=41"},
    {laHU, 519, At(2010, 1, 1), "-11=1, -73=1, -73=1 / none"},
    {laHU, 532, At(2010, 1, 1), "-26=1, -63=1 / -26=11, -63=41, -73=41"},
    {laHU, 535, At(2011, 1, 1), "-23=1, -58=1 / none"},
    {laHU, 436, At(2014, 6, 1), "none / none"},
    {laHU, 900, At(2014, 6, 1), "none / none"},
    {laHU, 901, At(2013, 12, 31), "none / none"},
    {laHU, 901, At(2014, 1, 1), "32=1 / 32=41"},
    {laHU, 908, At(2014, 1, 1), "-44=1 / -44=11"},
    // Iceland
    {laIS, 1, JustBefore(2010, 1, 1), "A=1 / E=11"},
    {laIS, 1, At(2010, 1, 1), "A=1 / D=11"},
    {laIS, 2, -1000.0, "B=1 / E=11"},
    {laIS, 2, At(2030, 1, 1), "B=1 / E=11"},
    {laIS, 3, At(2009, 6, 1), "C=1 / E=11"},
    {laIS, 3, At(2010, 1, 1), "B=1 / D=11"},
    {laIS, 50, At(2009, 6, 1), "D=1 / none"},
    {laIS, 150, At(2010, 6, 1), "-C=1 / none"},
    {laIS, 201, At(2012, 5, 1), "none / E=41"},
    {laIS, 301, At(2012, 5, 1), "none / -E=41"},
    {laIS, 0, At(2012, 5, 1), "none / none"},
    {laIS, 4, At(2012, 5, 1), "none / none"},
    {laIS, 200, At(2012, 5, 1), "none / none"},
    {laIS, 302, At(2009, 5, 1), "none / none"},
    {laIS, 1000, At(2009, 5, 1), "none / none"},
    // Latvia
    {laLV, 45, JustBefore(2010, 1, 1), "50=1 / 55=11, 64=41"},
    {laLV, 45, At(2010, 1, 1), "50=1 / 55=11, 64=41, 1=13, -1=43"},
    {laLV, 21, At(2009, 6, 30), "-41=1 / 57=11"},
    {laLV, 21, At(2010, 6, 30), "-41=1 / -52=11, -1=13"},
    {laLV, 61, At(2010, 6, 30), "none / -62=41, 1=43"},
    {laLV, 62, At(2010, 6, 30), "none / -61=41, 1=43"},
    {laLV, 48, At(2010, 12, 31), "none / 68=11"},
    {laLV, 48, At(2011, 1, 1), "none / none"},
    {laLV, 13, At(2013, 12, 31), "none / none"},
    {laLV, 13, At(2014, 1, 1), "41_1=1 / none"},
    {laLV, 102, At(2014, 1, 1), "none / -2=43"},
    {laLV, 165, At(2013, 6, 30), "-50=1 / 67=11, 57=41, 1=43"},
    {laLV, 165, At(2014, 6, 30), "-50=1 / 67=11, 57=41, -1=13, 1=43"},
    {laLV, 168, At(2014, 6, 30), "none / none"},
    {laLV, 30, At(2014, 6, 30), "none / none"},
    {laLV, 50, At(2014, 6, 30), "none / none"},
    // Lithuania
    {laLT, 1, At(2009, 12, 31, 23, 59), "11=1 / 26=11"},
    {laLT, 1, At(2010, 1, 1), "11=1 / 29=11"},
    {laLT, 1, At(2014, 6, 1), "11=1 / 29=11"},
    {laLT, 16, At(2009, 6, 1), "none / none"},
    {laLT, 66, At(2009, 6, 1), "none / none"},
    {laLT, 112, At(2009, 6, 1), "none / none"},
    {laLT, 212, JustBefore(2010, 1, 1), "none / none"},
    {laLT, 212, At(2010, 1, 1), "none / -33=11, -25=41, -35=41"},
    {laLT, 106, At(2010, 1, 1), "none / none"},
    {laLT, 207, At(2010, 1, 1), "none / none"},
    {laLT, 106, At(2009, 6, 1), "none / 27=11, 22=41, 30=41"},
    {laLT, 65, At(2009, 6, 1), "-21=1 / none"},
    {laLT, 65, At(2010, 1, 1), "-20=1 / none"},
    {laLT, 17, At(2010, 6, 1), "11=1 / 29=11, 34=11, 25=41, 35=41"},
    {laLT, 203, At(2010, 6, 1), "-21=1 / -34=11, -25=41, -35=41"},
    {laLT, 92, At(2010, 6, 1), "none / none"},
    {laLT, 0, At(2010, 6, 1), "none / none"},
    {laLT, 20, At(2010, 6, 1), "none / none"},
    {laLT, 113, At(2010, 6, 1), "none / none"},
    {laLT, 213, At(2010, 6, 1), "none / none"},
    // Malta
    {laMT, 8, At(2010, 12, 31), "none / none"},
    {laMT, 8, At(2011, 1, 1), "18A=1 / 23A=11"},
    {laMT, 8, At(2010, 6, 30), "none / none"},
    {laMT, 74, At(2011, 1, 1), "-31A=1 / -37A=41"},
    {laMT, 74, At(2014, 1, 1), "-31A=41 / -37A=41"},
    {laMT, 53, At(2009, 12, 31), "none / none"},
    {laMT, 53, At(2010, 1, 1), "3=1, 9A=1 / 6=11, 13A=41"},
    {laMT, 46, At(2013, 12, 31, 12), "27=1 / 34=41"},
    {laMT, 46, At(2014, 1, 1), "27=41 / 34=41"},
    {laMT, 48, At(2012, 1, 1), "29=1 / none"},
    {laMT, 7, At(2012, 1, 1), "none / 40=11"},
    {laMT, 72, At(2012, 1, 1), "none / -41=41"},
    {laMT, 63, At(2014, 1, 1), "-3=1, -10=41 / -6=11, -14=41"},
    {laMT, 9, At(2012, 1, 1), "none / none"},
    {laMT, 55, At(2012, 1, 1), "none / none"},
    {laMT, 75, At(2012, 1, 1), "none / none"},
    // Norway
    {laNO, 23, At(2013, 12, 31), "none / 8=41"},
    {laNO, 33, At(2014, 1, 1), "none / -8=41"},
    {laNO, 21, At(1990, 1, 1), "7=1 / 7=11, 8=41"},
    {laNO, 14, At(2030, 1, 1), "-1=1, -2=1, -4=1 / -4=11"},
    {laNO, 31, At(2014, 1, 1), "-7=1 / -7=11, -8=41"},
    {laNO, 2, At(2014, 1, 1), "none / none"},
    {laNO, 12, At(2014, 1, 1), "none / none"},
    {laNO, 36, At(2014, 1, 1), "none / none"},
    // Poland
    {laPL, 1, At(1950, 1, 1), "20=1 / none"},
    {laPL, 1, JustBefore(2013, 4, 1), "20=1 / none"},
    {laPL, 1, At(2013, 4, 1), "10=1 / none"},
    {laPL, 11, At(2013, 3, 31, 21, 36), "21=1, 22=1 / none"},
    {laPL, 11, At(2013, 4, 1), "11=1, 12=1 / none"},
    {laPL, 11, JustBefore(2010, 1, 1), "none / none"},
    {laPL, 51, JustBefore(2009, 1, 1), "44=1 / 45=41"},
    {laPL, 51, At(2009, 1, 1), "46=1 / 47=41"},
    {laPL, 51, JustBefore(2010, 1, 1), "46=1 / 47=41"},
    {laPL, 51, At(2010, 1, 1), "49=1 / 50=41"},
    {laPL, 51, At(2013, 12, 31), "39=1 / 40=41"},
    {laPL, 51, At(2014, 1, 1), "39=41 / 40=41"},
    {laPL, 53, At(2008, 6, 1), "38=1, 46=1 / 47=41"},
    {laPL, 53, At(2009, 6, 1), "40=1, 48=1 / 49=41"},
    {laPL, 53, At(2010, 1, 1), "none / none"},
    {laPL, 83, At(2008, 6, 1), "-38=1, -46=1 / -47=41"},
    {laPL, 81, At(2008, 6, 1), "-44=1 / -45=41"},
    {laPL, 201, JustBefore(2009, 1, 1), "none / none"},
    {laPL, 201, At(2009, 1, 1), "34=1, 48=1 / 35=11, 49=41"},
    {laPL, 203, JustBefore(2010, 1, 1), "none / none"},
    {laPL, 207, JustBefore(2011, 1, 1), "none / none"},
    {laPL, 207, At(2011, 1, 1), "41=1 / none"},
    {laPL, 207, At(2014, 1, 1), "31=1 / none"},
    {laPL, 307, At(2010, 6, 1), "none / none"},
    {laPL, 62, At(2014, 1, 1), "23=1 / 24=11, 34=11, 40=41"},
    {laPL, 204, At(2014, 1, 1), "27=1, 29=1, 39=41 / 28=11, 30=11, 40=41"},
    {laPL, 9, At(2014, 1, 1), "none / none"},
    {laPL, 39, At(2014, 1, 1), "none / none"},
    {laPL, 208, At(2014, 1, 1), "none / none"},
    {laPL, 308, At(2014, 1, 1), "none / none"},
    // Romania
    {laRO, 1, 40178.99, "7=1 / 7=11"},
    {laRO, 1, 40179.0, "9=1 / 9=11"},
    {laRO, 3, JustBefore(2009, 1, 1), "none / none"},
    {laRO, 3, At(2009, 1, 1), "9=1 / 9=11"},
    {laRO, 103, At(2009, 1, 1), "-9=1 / -9=11"},
    {laRO, 532, At(2010, 12, 31), "-12=1, -23=1 / -12=11, -23=41"},
    {laRO, 532, At(2011, 1, 1), "none / none"},
    {laRO, 531, At(2010, 1, 1), "none / none"},
    {laRO, 333, At(2011, 12, 31, 23, 59),
     "-7=1, -7.1=1, 7.1.1=1, -19=1, -19.1=1 / -7=11, -7.1=11, 7.1.1=11, -19=41, -19.1=41, 19.1.1=41"},
    {laRO, 333, At(2012, 1, 1), "-7=1, -7.1=1, -20=1, -20.1=1 / -7=11, -7.1=11, -20=41, -20.1=41"},
    {laRO, 241, At(2013, 12, 31), "5=1, 18=1, 5.1=1, 18.1=1 / 5=11, 5.1=11, 18=41, 18.1=41"},
    {laRO, 241, At(2014, 1, 1), "5=1, 5.1=1, 18=41, 18.1=41 / 5=11, 5.1=11, 18=41, 18.1=41"},
    {laRO, 201, At(2008, 12, 31), "17=1 / 17=41, 21=41"},
    {laRO, 201, At(2009, 6, 30), "18=1 / 18=41, 23=41"},
    {laRO, 201, At(2010, 6, 30), "21=1 / 21=41"},
    {laRO, 201, JustBefore(2012, 1, 1), "21=1 / 21=41"},
    {laRO, 201, At(2012, 1, 1), "22=1, 27.1=1 / 22=41, 27.1=41"},
    {laRO, 201, JustBefore(2013, 1, 1), "22=1, 27.1=1 / 22=41, 27.1=41"},
    {laRO, 201, At(2013, 1, 1), "22=1 / 22=41"},
    {laRO, 201, JustBefore(2014, 1, 1), "22=1 / 22=41"},
    {laRO, 201, At(2014, 1, 1), "22=41 / 22=41"},
    {laRO, 234, At(2014, 1, 1), "7=1, 7.1=1, 19=1, 19.1=1 / 7=11, 7.1=11, 19=41, 19.1=41"},
    {laRO, 997, At(2014, 1, 1), "B=1 / B=41"},
    {laRO, 997, JustBefore(2013, 1, 1), "none / none"},
    {laRO, 996, At(2013, 1, 1), "-B=1 / -B=41"},
    {laRO, 998, At(2013, 1, 1), "-A=1 / -A=11"},
    {laRO, 411, JustBefore(2010, 1, 1), "-2=1 / none"},
    {laRO, 411, At(2010, 1, 1), "2=1 / none"},
    {laRO, 401, At(2008, 6, 1), "-12=1 / -12=11"},
    {laRO, 401, At(2009, 6, 1), "-13=1 / -13=11"},
    {laRO, 401, At(2011, 6, 1), "15=1 / 15=11"},
    {laRO, 401, At(2012, 1, 1), "16=1 / 16=11"},
    {laRO, 502, At(2009, 12, 31), "-23=1 / -23=41"},
    {laRO, 502, At(2010, 1, 1), "-4=1 / none"},
    {laRO, 501, At(2010, 6, 1), "-15=1 / -15=11"},
    {laRO, 542, At(2010, 6, 1), "-5=1, -15=1 / -5=11, -15=41, -21=41"},
    {laRO, 2, At(2012, 6, 1), "10=1, 17.1=1 / 10=11, 17.1=11"},
    {laRO, 102, At(2012, 6, 1), "-10=1, -17.1=1 / -10=11, -17.1=11"},
    {laRO, 2, At(2013, 1, 1), "10=1 / 10=11"},
    {laRO, 0, At(2013, 1, 1), "none / none"},
    {laRO, 143, At(2013, 1, 1), "none / none"},
    {laRO, 263, At(2013, 1, 1), "none / none"},
    {laRO, 705, At(2013, 1, 1), "none / none"},
    {laRO, 995, At(2013, 1, 1), "none / none"},
    {laRO, 1000, At(2013, 1, 1), "none / none"},
    // Singapore
    {laSG, 20, At(2013, 12, 31), "none / 6=11"},
    {laSG, 120, At(2014, 1, 1), "none / 7=41"},
    {laSG, 220, At(1990, 1, 1), "5=1, 9=1 / 7=41"},
    {laSG, 320, At(2030, 1, 1), "-5=1, -9=1 / -7=41"},
    {laSG, 21, At(2014, 1, 1), "13=1 / none"},
    {laSG, 121, At(2014, 1, 1), "-13=1 / none"},
    {laSG, 101, At(2014, 1, 1), "-1=1, -13=1 / -6=11"},
    {laSG, 4, At(2014, 1, 1), "none / none"},
    {laSG, 119, At(2014, 1, 1), "none / none"},
    {laSG, 219, At(2014, 1, 1), "none / none"},
    {laSG, 321, At(2014, 1, 1), "none / none"},
};

TEST(Examples, BoxTables) {
  for (const auto& c : kBoxCases)
    EXPECT_EQ(CallBoxes(c.Country, c.ID, c.Date), c.Expected) << Code(c.Country) << " " << c.ID << " at " << c.Date;
}

TEST(Examples, AMissingListLeavesTheOtherAsItWas) {
  for (const auto& m : kMembers) {
    TBoxList kept;
    kept.AddObject(QStringLiteral("kept"), 1);
    QString special = QStringLiteral("VG");
    m.Boxes(nullptr, &kept, 1, At(2014, 1, 1), special);
    EXPECT_TRUE(special.isEmpty()) << Code(m.Country);
    special = QStringLiteral("VG");
    m.Boxes(&kept, nullptr, 1, At(2014, 1, 1), special);
    EXPECT_TRUE(special.isEmpty()) << Code(m.Country);
    EXPECT_EQ(ListText(kept), "kept=1") << Code(m.Country);
  }
}

struct TransactionCase {
  TCountry Country;
  int ID;
  TDateTime Date;
  int Expected;
};

const TransactionCase kTransactionCases[] = {
    // Hungary
    {laHU, 0, At(2010, 6, 1), 0},
    {laHU, 1, At(2008, 6, 1), 0},
    {laHU, 100, At(2011, 6, 1), 0},
    {laHU, 460, At(2009, 6, 1), 0},
    {laHU, 750, At(2009, 6, 1), 0},
    {laHU, -1, At(2009, 6, 1), 0},
    {laHU, 22, JustBefore(2009, 1, 1), 211},
    {laHU, 22, At(2009, 1, 1), 0},
    {laHU, 22, JustBefore(2010, 1, 1), 0},
    {laHU, 22, At(2010, 1, 1), 430},
    {laHU, 22, At(2011, 1, 1), 430},
    {laHU, 22, -1000.0, 211},
    {laHU, 23, At(2008, 6, 1), 311},
    {laHU, 23, At(2009, 6, 1), 0},
    {laHU, 23, At(2010, 6, 1), 134},
    {laHU, 23, At(2011, 1, 1), 530},
    {laHU, 12, At(2010, 6, 1), 220},
    {laHU, 13, At(2010, 6, 1), 0},
    {laHU, 384, At(2008, 6, 1), 0},
    {laHU, 384, At(2009, 1, 1), 221},
    {laHU, 385, At(2008, 6, 1), 321},
    {laHU, 385, At(2015, 6, 1), 321},
    {laHU, 27, At(2008, 6, 1), 311},
    {laHU, 27, At(2009, 6, 1), 0},
    {laHU, 27, At(2010, 1, 1), 396},
    {laHU, 5, JustBefore(2010, 1, 1), 0},
    {laHU, 5, At(2010, 1, 1), 320},
    {laHU, 5, At(2011, 1, 1), 0},
    {laHU, 4, At(2010, 6, 1), 0},
    {laHU, 276, At(2009, 6, 1), 270},
    {laHU, 276, At(2010, 6, 1), 408},
    {laHU, 276, At(2011, 6, 1), 270},
    {laHU, 277, At(2009, 6, 1), 370},
    {laHU, 277, At(2010, 6, 1), 508},
    {laHU, 277, At(2011, 6, 1), 370},
    {laHU, 586, At(2010, 6, 1), 86},
    {laHU, 586, At(2011, 6, 1), 0},
    {laHU, 587, At(2010, 6, 1), 186},
    {laHU, 748, At(2008, 6, 1), 25},
    {laHU, 749, At(2008, 6, 1), 125},
    {laHU, 748, At(2009, 6, 1), 79},
    {laHU, 749, At(2009, 6, 1), 179},
    {laHU, 749, At(2010, 1, 1), 0},
    {laHU, 4008, At(2005, 1, 1), 62},
    {laHU, 4009, At(2015, 1, 1), 162},
    {laHU, 4010, At(2015, 1, 1), 0},
    {laHU, 100000, At(2015, 1, 1), 0},
    {laHU, 100001, At(2015, 1, 1), 0},
    {laHU, 100008, At(2015, 1, 1), 0},
    {laHU, INT_MAX, At(2015, 1, 1), 0},
    {laHU, 2200, At(2015, 1, 1), 0},
    {laHU, 1442, At(2009, 6, 1), 228},
    {laHU, 1442, At(2010, 1, 1), 0},
    {laHU, 1443, At(2009, 6, 1), 0},
    {laHU, 1444, At(2009, 6, 1), 328},
    {laHU, 1445, At(2009, 6, 1), 0},
    {laHU, 2435, At(2012, 1, 1), 34},
    {laHU, 2436, At(2012, 1, 1), 134},
    {laHU, 2437, At(2012, 1, 1), 0},
    {laHU, 2645, At(2009, 12, 31), 59},
    {laHU, 2645, At(2010, 1, 1), 0},
    {laHU, 2645, At(2010, 12, 31), 0},
    {laHU, 2645, At(2011, 1, 1), 59},
    {laHU, 2646, At(2009, 12, 31), 159},
    {laHU, 2646, At(2011, 1, 1), 159},
    {laHU, 892, At(2008, 12, 31), 45},
    {laHU, 892, At(2009, 1, 1), 47},
    {laHU, 893, At(2009, 12, 31), 147},
    {laHU, 893, At(2010, 1, 1), 145},
    {laHU, 776, At(2008, 12, 31), 3},
    {laHU, 776, At(2009, 6, 1), 0},
    {laHU, 777, At(2010, 1, 1), 170},
    {laHU, 2541, At(2008, 12, 31), 0},
    {laHU, 2541, At(2009, 1, 1), 279},
    {laHU, 2542, At(2010, 12, 31), 379},
    {laHU, 2541, At(2011, 1, 1), 0},
    {laHU, 2549, At(2010, 6, 1), 279},
    {laHU, 2549, At(2011, 1, 1), 228},
    {laHU, 958, At(2009, 12, 31), 0},
    {laHU, 958, At(2010, 1, 1), 298},
    {laHU, 959, At(2010, 1, 1), 398},
    {laHU, 1530, At(2010, 12, 31), 0},
    {laHU, 1530, At(2011, 1, 1), 302},
    {laHU, 1531, At(2011, 1, 1), 402},
    // Iceland: no date test
    {laIS, 644, -1000.0, 1},
    {laIS, 645, At(2030, 1, 1), 101},
    {laIS, 643, At(2012, 1, 1), 103},
    {laIS, 2459, At(2012, 1, 1), 50},
    {laIS, 2460, At(2012, 1, 1), 150},
    {laIS, 2461, At(2012, 1, 1), 50},
    {laIS, 2465, At(2012, 1, 1), 0},
    {laIS, 111, At(2012, 1, 1), 0},
    {laIS, 130, At(2012, 1, 1), 0},
    {laIS, 901, At(2012, 1, 1), 150},
    {laIS, 902, At(2012, 1, 1), 0},
    {laIS, 3000, At(2012, 1, 1), 0},
    {laIS, -5, At(2012, 1, 1), 0},
    // Latvia
    {laLV, 34, JustBefore(2010, 1, 1), 47},
    {laLV, 34, At(2010, 1, 1), 46},
    {laLV, 35, JustBefore(2010, 1, 1), 67},
    {laLV, 35, At(2010, 1, 1), 66},
    {laLV, 118, At(2008, 1, 1), 42},
    {laLV, 119, At(2008, 1, 1), 61},
    {laLV, 119, At(2012, 1, 1), 61},
    {laLV, 518, At(2012, 1, 1), 41},
    {laLV, 519, At(2009, 6, 1), 61},
    {laLV, 519, At(2010, 6, 1), 62},
    {laLV, 1052, At(2012, 1, 1), 10},
    {laLV, 1053, At(2012, 1, 1), 61},
    {laLV, 2435, At(2012, 1, 1), 5},
    {laLV, 2436, At(2012, 1, 1), 25},
    {laLV, 2437, At(2012, 1, 1), 0},
    {laLV, 694, At(2013, 12, 31), 0},
    {laLV, 694, At(2014, 1, 1), 6},
    {laLV, 695, At(2013, 12, 31), 0},
    {laLV, 695, At(2014, 1, 1), 26},
    {laLV, 758, At(2009, 6, 30), 8},
    {laLV, 758, At(2010, 6, 30), 0},
    {laLV, 759, At(2009, 6, 30), 28},
    {laLV, 759, At(2010, 6, 30), 0},
    {laLV, 4008, At(2009, 6, 30), 0},
    {laLV, 4009, At(2010, 6, 30), 26},
    {laLV, 33, At(2010, 6, 30), 0},
    {laLV, 58, At(2010, 6, 30), 0},
    {laLV, 4010, At(2010, 6, 30), 0},
    // Lithuania
    {laLT, 22, At(2009, 6, 1), 106},
    {laLT, 22, At(2010, 1, 1), 108},
    {laLT, 23, At(2009, 6, 1), 206},
    {laLT, 23, At(2010, 1, 1), 208},
    {laLT, 252, At(2009, 12, 31), 0},
    {laLT, 252, At(2010, 1, 1), 112},
    {laLT, 1300, JustBefore(2010, 1, 1), 0},
    {laLT, 2026, At(2010, 1, 1), 15},
    {laLT, 2584, At(2010, 1, 1), 65},
    {laLT, 2646, At(2009, 6, 1), 0},
    {laLT, 999, At(2008, 1, 1), 92},
    {laLT, 1005, At(2012, 1, 1), 92},
    {laLT, 1004, At(2012, 1, 1), 62},
    {laLT, 1442, At(2009, 6, 1), 0},
    {laLT, 1442, At(2010, 1, 1), 112},
    {laLT, 1443, At(2010, 1, 1), 0},
    {laLT, 1444, At(2010, 1, 1), 212},
    {laLT, 1578, At(2009, 6, 1), 107},
    {laLT, 1579, At(2009, 6, 1), 205},
    {laLT, 1579, At(2010, 1, 1), 0},
    {laLT, 2291, At(2010, 1, 1), 112},
    {laLT, 2292, At(2010, 1, 1), 212},
    {laLT, 1, At(2010, 1, 1), 0},
    {laLT, 58, At(2010, 1, 1), 0},
    {laLT, 63, At(2010, 1, 1), 0},
    {laLT, 4010, At(2010, 1, 1), 0},
    {laLT, 100001, At(2010, 1, 1), 0},
    {laLT, 100008, At(2010, 1, 1), 0},
    // Malta
    {laMT, 1150, JustBefore(2010, 1, 1), 2},
    {laMT, 1150, At(2010, 1, 1), 1},
    {laMT, 1151, JustBefore(2010, 1, 1), 22},
    {laMT, 1151, At(2010, 1, 1), 21},
    {laMT, 34, At(2009, 6, 1), 45},
    {laMT, 34, At(2010, 6, 1), 53},
    {laMT, 36, At(2009, 6, 1), 45},
    {laMT, 36, At(2010, 6, 1), 45},
    {laMT, 24, At(2009, 6, 1), 0},
    {laMT, 24, At(2010, 6, 1), 45},
    {laMT, 2435, At(2010, 6, 1), 1},
    {laMT, 2436, At(2010, 6, 1), 21},
    {laMT, 4008, At(2010, 6, 1), 2},
    {laMT, 4009, At(2010, 6, 1), 22},
    {laMT, 612, At(2010, 6, 30), 8},
    {laMT, 2053, At(2010, 6, 1), 0},
    {laMT, 2434, At(2010, 6, 1), 0},
    {laMT, 4007, At(2010, 6, 1), 0},
    {laMT, 100001, At(2010, 6, 1), 0},
    // Norway: no date test
    {laNO, 45, At(2012, 1, 1), 0},
    {laNO, 46, -1000.0, 21},
    {laNO, 47, At(2030, 1, 1), 31},
    {laNO, 57, At(2012, 1, 1), 31},
    {laNO, 58, At(2012, 1, 1), 0},
    {laNO, 1688, At(2012, 1, 1), 0},
    {laNO, 1689, At(2012, 1, 1), 31},
    {laNO, 1692, At(2012, 1, 1), 0},
    {laNO, 1693, At(2012, 1, 1), 31},
    {laNO, 2451, At(2012, 1, 1), 3},
    {laNO, 2452, At(2012, 1, 1), 13},
    {laNO, 2453, At(2012, 1, 1), 0},
    {laNO, 3092, At(2012, 1, 1), 3},
    {laNO, 3093, At(2012, 1, 1), 13},
    {laNO, 2027, At(2012, 1, 1), 11},
    {laNO, 4008, At(2012, 1, 1), 1},
    {laNO, 4009, At(2012, 1, 1), 11},
    {laNO, 21, At(2012, 1, 1), 0},
    {laNO, 100008, At(2012, 1, 1), 0},
    // Poland
    {laPL, 1300, At(2009, 12, 31), 10},
    {laPL, 1300, At(2010, 1, 1), 11},
    {laPL, 1301, At(2009, 12, 31), 40},
    {laPL, 1301, At(2010, 1, 1), 41},
    {laPL, 1570, JustBefore(2010, 1, 1), 57},
    {laPL, 1570, At(2010, 1, 1), 0},
    {laPL, 1571, JustBefore(2010, 1, 1), 87},
    {laPL, 226, At(2009, 6, 1), 0},
    {laPL, 226, At(2010, 1, 1), 59},
    {laPL, 227, At(2010, 1, 1), 89},
    {laPL, 586, At(2010, 6, 1), 207},
    {laPL, 338, At(2008, 6, 1), 202},
    {laPL, 339, At(2008, 6, 1), 302},
    {laPL, 2665, At(2010, 6, 1), 206},
    {laPL, 2666, At(2009, 6, 1), 88},
    {laPL, 4008, At(2012, 1, 1), 10},
    {laPL, 4009, At(2012, 1, 1), 40},
    {laPL, 9, At(2012, 1, 1), 0},
    {laPL, 4010, At(2012, 1, 1), 0},
    {laPL, 100001, At(2012, 1, 1), 0},
    {laPL, -5, At(2012, 1, 1), 0},
    // Romania
    {laRO, 10, At(2008, 12, 31), 0},
    {laRO, 10, At(2009, 1, 1), 231},
    {laRO, 10, At(2010, 1, 1), 0},
    {laRO, 11, At(2009, 6, 1), 331},
    {laRO, 36, At(2008, 6, 1), 0},
    {laRO, 36, At(2009, 6, 1), 231},
    {laRO, 36, At(2011, 6, 1), 234},
    {laRO, 36, At(2012, 1, 1), 233},
    {laRO, 37, At(2010, 6, 1), 334},
    {laRO, 37, At(2012, 6, 1), 333},
    {laRO, 3004, 40908.5, 21},
    {laRO, 3004, 40909.0, 22},
    {laRO, 3005, 40908.5, 121},
    {laRO, 3005, 40909.0, 122},
    {laRO, 2435, At(2012, 1, 1), 11},
    {laRO, 2436, At(2012, 1, 1), 111},
    {laRO, 4008, At(2012, 1, 1), 41},
    {laRO, 4009, At(2012, 1, 1), 141},
    {laRO, 118, At(2008, 6, 1), 0},
    {laRO, 118, At(2009, 6, 1), 202},
    {laRO, 119, At(2008, 6, 1), 0},
    {laRO, 119, At(2009, 6, 1), 203},
    {laRO, 119, At(2010, 6, 1), 302},
    {laRO, 120, At(2008, 6, 1), 202},
    {laRO, 121, At(2008, 6, 1), 203},
    {laRO, 121, At(2010, 1, 1), 302},
    {laRO, 1442, At(2008, 6, 1), 232},
    {laRO, 1443, At(2008, 6, 1), 0},
    {laRO, 1444, At(2012, 6, 1), 332},
    {laRO, 1445, At(2012, 6, 1), 0},
    {laRO, 508, At(2008, 12, 31), 0},
    {laRO, 508, At(2009, 1, 1), 202},
    {laRO, 508, At(2011, 6, 30), 202},
    {laRO, 508, At(2020, 1, 1), 202},
    {laRO, 722, At(2009, 6, 1), 41},
    {laRO, 723, At(2010, 1, 1), 0},
    {laRO, 0, At(2012, 6, 1), 0},
    {laRO, 1, At(2012, 6, 1), 0},
    {laRO, 5000, At(2012, 6, 1), 0},
    {laRO, 100008, At(2012, 6, 1), 0},
    // Singapore: no date test
    {laSG, 2, At(2012, 1, 1), 0},
    {laSG, 99, At(2012, 1, 1), 0},
    {laSG, 100, -1000.0, 202},
    {laSG, 101, At(2030, 1, 1), 302},
    {laSG, 974, At(2012, 1, 1), 20},
    {laSG, 975, At(2012, 1, 1), 120},
    {laSG, 2458, At(2012, 1, 1), 0},
    {laSG, 2459, At(2012, 1, 1), 2},
    {laSG, 2460, At(2012, 1, 1), 102},
    {laSG, 2583, At(2012, 1, 1), 21},
    {laSG, 2584, At(2012, 1, 1), 121},
    {laSG, 2026, At(2012, 1, 1), 21},
    {laSG, 2027, At(2012, 1, 1), 121},
    {laSG, 4009, At(2012, 1, 1), 121},
    {laSG, 4010, At(2012, 1, 1), 0},
    {laSG, 100001, At(2012, 1, 1), 0},
};

TEST(Examples, TransactionTables) {
  for (const auto& c : kTransactionCases)
    EXPECT_EQ(CallTransaction(c.Country, c.ID, c.Date), c.Expected)
        << Code(c.Country) << " " << c.ID << " at " << c.Date;
}

}  // namespace
