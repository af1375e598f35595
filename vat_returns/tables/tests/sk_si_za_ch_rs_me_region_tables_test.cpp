// The tables of Slovakia, Slovenia, South Africa, Switzerland, Serbia, Montenegro and the regions
// FRMO, FRCO, FRDO, ATJU, PTMA, PTAZ, ESGC, ESAN, ESNV, ESVZ, ESGP, ESLV and GREZ: their counts, the
// credit-note mirrors of their box tables, the invoice/credit-note pairs of their transaction tables,
// the box codes they use, and lookups on both sides of every date-layout boundary.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"

namespace {

// Dates here are day counts with the time of day as the fraction, so Day gives midnight and plain
// arithmetic moves within a day: Day(2007, 12, 31) + 0.99999 is the last second of 2007. The tests
// use this to stand just below a boundary without a second helper for times.
TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
// One minute before midnight of the day before the given day.
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / 1440; }

// The result of FindCountryTables is dereferenced at once, so these helpers may only be called for
// a country that has tables. The references point into those tables and nothing is copied.
const TBoxTable& Boxes(TCountry country) { return FindCountryTables(country)->Boxes; }
const TTransactionTable& Transactions(TCountry country) { return FindCountryTables(country)->Transactions; }
std::string Code(TCountry country) { return CountryToCode(country).toStdString(); }

// A box list as "name:code, name:code".
std::string Text(const TBoxList& list) {
  // The entries keep the order of the list, so comparing two texts checks names, codes and order
  // together. An empty list gives an empty string, which the tests use as the sign that there are
  // no boxes.
  std::string out;
  for (const auto& line : list.Lines())
    out += (out.empty() ? "" : ", ") + line.Name.toStdString() + ":" + std::to_string(line.Code);
  return out;
}

// One lookup result in printable form. The defaulted comparison needs all three strings to match,
// so a wrong special type fails a case even when both box lists are right.
struct Result {
  std::string Basis, VAT, Special;
  bool operator==(const Result&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and uses it to print both sides of a
// failed comparison. It has to stay in the same namespace as Result; otherwise a failure would
// show the raw bytes of the object.
std::ostream& operator<<(std::ostream& out, const Result& r) {
  return out << "basis [" << r.Basis << "] vat [" << r.VAT << "] special [" << r.Special << "]";
}

// All three outputs are filled with a stale value before the call. A lookup that appended to its
// lists, or returned early for an unknown ID without clearing them, would leave "stale:1",
// "stale:11" or "stale" in the result and fail the comparison. The expected empty results
// therefore also prove that the outputs are cleared.
Result Lookup(TCountry country, int id, TDateTime date) {
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  vat.AddObject(QStringLiteral("stale"), 11);
  QString special = QStringLiteral("stale");
  GetReturnFromTable(Boxes(country), &basis, &vat, id, date, special);
  return {Text(basis), Text(vat), special.toStdString()};
}

// The preset is what the caller's variable holds before the call. An ID without a value at that
// date leaves it untouched, so with the default of 0 such an ID looks the same as one held with
// the value 0. Pass another preset, such as 7 or -5, to tell the two apart.
int Combination(TCountry country, int transaction, TDateTime date, int preset = 0) {
  int combination = preset;
  GetCombinationFromTable(Transactions(country), transaction, combination, date);
  return combination;
}

// The binary search needs the rows sorted by ascending CombinationID. It tells whether a row
// exists, not whether the row has boxes: ESNV 1 keeps its row from 2014-01-01 although its lists
// are empty from that day.
bool HasRow(const TBoxTable& table, int id) {
  const auto it = std::lower_bound(table.Combinations.begin(), table.Combinations.end(), id,
                                   [](const TBoxCombination& c, int v) { return c.CombinationID < v; });
  // lower_bound stops at the first ID that is not less than the wanted one, so the hit may be a
  // larger ID or the end. Both have to be ruled out before the row counts as found.
  return it != table.Combinations.end() && it->CombinationID == id;
}

// Every first day of a layout of the country's tables, the minute before each, and a day long before.
std::vector<TDateTime> Dates(TCountry country) {
  // The set sorts the dates and drops those that the box layouts and the transaction layouts
  // share. The day in 1990 stands for the layout in force from the beginning, and each later
  // layout adds a probe on both of its sides. A loop over these dates thus sees each window of
  // both tables without testing every day.
  std::set<TDateTime> dates{Day(1990, 1, 1)};
  auto add = [&](std::int32_t from) {
    // kFromBeginning marks a layout without a real first day. Probing around it would add a date
    // that is no boundary; the 1990 entry covers that window instead.
    if (from == kFromBeginning) return;
    dates.insert(from);
    dates.insert(from - 1.0 / 1440);
  };
  for (const auto& l : Boxes(country).Layouts) add(l.From);
  for (const auto& l : Transactions(country).Layouts) add(l.From);
  return {dates.begin(), dates.end()};
}

// The IDs come out in table order, so comparing two of these vectors checks that two tables hold
// the same rows in the same order. Rows that have no boxes at some or all dates are included.
std::vector<int> BoxIDs(TCountry country) {
  std::vector<int> out;
  for (const auto& c : Boxes(country).Combinations) out.push_back(c.CombinationID);
  return out;
}

// This lists the held IDs, including those whose value is 0. It can be much longer than the list
// of yielding IDs: ESGP holds 1230 transaction IDs, of which 518 yield a combination.
std::vector<int> TransactionIDs(TCountry country) {
  std::vector<int> out;
  for (const auto& r : Transactions(country).Rows) out.push_back(r.TransactionID);
  return out;
}

// Both ends are included, so Range(1, 8) gives eight IDs. A first value above the last gives an
// empty vector.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// The parts are put one after the other and duplicates are kept. The tests that compare the size
// of a joined list with a stated count therefore rely on parts that do not overlap.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Counts

// Box IDs with a row and transaction IDs that yield a combination other than 0 at some date.
TEST(RegionTableCounts, IDsAsStated) {
  // BoxIDs is compared with the number of rows in the box table, whether or not a row has boxes.
  // Transactions is compared with the IDs that yield something, not with the number of transaction
  // rows, so the tables given 0 here may still hold rows.
  struct Count {
    TCountry Country;
    int BoxIDs;
    int Transactions;
  } counts[] = {
      {laSK, 52, 388},  {laSI, 92, 482 + 2}, {laZA, 23, 88},   {laCH, 70, 352},   {laRS, 22, 172},
      {laME, 16, 0},    {lrFRMO, 51, 582},   {lrFRCO, 77, 828}, {lrFRDO, 25, 237}, {lrATJU, 75, 0},
      {lrPTMA, 317, 597}, {lrPTAZ, 317, 595}, {lrESGC, 94, 533}, {lrESAN, 14, 0},   {lrESNV, 166, 484},
      {lrESVZ, 246, 516}, {lrESGP, 251, 518}, {lrESLV, 204, 516}, {lrGREZ, 83, 512},
  };
  for (const auto& c : counts) {
    EXPECT_EQ(static_cast<int>(Boxes(c.Country).Combinations.size()), c.BoxIDs) << Code(c.Country);
    int yielding = 0;
    for (const auto& row : Transactions(c.Country).Rows) {
      // The layouts of a row are a contiguous slice that starts at FirstLayout. They are read
      // directly instead of by date, so a row counts once if one of its layouts is not 0, even
      // when it starts or ends with 0.
      bool any = false;
      for (std::uint32_t i = 0; i < row.LayoutCount; ++i)
        any = any || Transactions(c.Country).Layouts[row.FirstLayout + i].CombinationID != 0;
      yielding += any;
    }
    EXPECT_EQ(yielding, c.Transactions) << Code(c.Country);
  }
}

// The transaction IDs that a table holds with the value 0 behave differently from the IDs it does
// not hold when the table is called directly: they store 0.
TEST(RegionTableCounts, HandledTransactionIDs) {
  // These counts include IDs held with 0. For ESGP that is 1230 rows against 518 yielding IDs, and
  // for GREZ 1186 against 512. Dropping the zero rows as useless would change what a direct call
  // does to the caller's variable.
  EXPECT_EQ(Transactions(lrESGP).Rows.size(), 1230u);
  EXPECT_EQ(Transactions(lrESLV).Rows.size(), 1230u);
  EXPECT_EQ(Transactions(lrGREZ).Rows.size(), 1186u);
  EXPECT_EQ(TransactionIDs(lrESGP), TransactionIDs(lrESLV));
  for (TCountry c : {lrESGP, lrESLV, lrGREZ}) {
    // The preset 7 shows which branch ran. The held IDs 2, 22 and 100008 overwrite it with 0,
    // while the IDs of the next line are not in the table and leave 7 in place. With a preset of 0
    // both lines would give the same answer.
    for (int id : {2, 22, 100008}) EXPECT_EQ(Combination(c, id, Day(2015, 1, 1), 7), 0) << Code(c) << " " << id;
    for (int id : {0, 1, 58, -1, 100009}) EXPECT_EQ(Combination(c, id, Day(2015, 1, 1), 7), 7) << Code(c) << " " << id;
  }
  // 42 GREZ IDs have no value before 2010-01-01.
  int withoutFirstLayer = 0;
  // The preset -5 survives only where the lookup stored nothing, so the comparison counts held IDs
  // whose first layout starts later than the probed day. ID 136 then shows the change: it leaves 7
  // alone in 2009 and stores 0 from 2010-01-01.
  for (int id : TransactionIDs(lrGREZ)) withoutFirstLayer += Combination(lrGREZ, id, Day(2009, 1, 1), -5) == -5;
  EXPECT_EQ(withoutFirstLayer, 42);
  EXPECT_EQ(Combination(lrGREZ, 136, Day(2009, 1, 1), 7), 7);
  EXPECT_EQ(Combination(lrGREZ, 136, Day(2010, 1, 1), 7), 0);
}

// An ID counts when at least one of its two lists has an entry. A special type alone is not
// enough, so an ESVZ row that gives only "VG", such as ID 8, is not counted.
int IDsWithBoxesAt(TCountry country, TDateTime date) {
  int count = 0;
  for (int id : BoxIDs(country)) {
    const Result r = Lookup(country, id, date);
    count += !r.Basis.empty() || !r.VAT.empty();
  }
  return count;
}

// Combination is called with its default preset of 0, so an ID held with 0 and an ID that has no
// value yet at this date both count as not yielding.
int TransactionsYieldingAt(TCountry country, TDateTime date) {
  int count = 0;
  for (int id : TransactionIDs(country)) count += Combination(country, id, date) != 0;
  return count;
}

// Many transaction IDs lead to the same combination, so the set answers which box rows are
// reached, not how often. The value 0 means no combination and is kept out by the condition.
std::set<int> CombinationsYieldedAt(TCountry country, TDateTime date) {
  std::set<int> out;
  for (int id : TransactionIDs(country))
    if (int c = Combination(country, id, date)) out.insert(c);
  return out;
}

TEST(RegionTableCounts, PerDateLayout) {
  // Slovenia: 48, 56 and 78 IDs with boxes; from 2014-01-01 the 77 of the table and 88, which goes
  // on mirroring 58.
  EXPECT_EQ(IDsWithBoxesAt(laSI, JustBefore(2008, 1, 1)), 48);
  EXPECT_EQ(IDsWithBoxesAt(laSI, Day(2008, 1, 1)), 56);
  EXPECT_EQ(IDsWithBoxesAt(laSI, Day(2010, 1, 1)), 78);
  EXPECT_EQ(IDsWithBoxesAt(laSI, Day(2014, 1, 1)), 77 + 1);
  // 396 before 2008 counted 1717, which then yielded 53; 909 and 1716 now yield 81 and 53 as well.
  EXPECT_EQ(TransactionsYieldingAt(laSI, JustBefore(2008, 1, 1)), 396 + 2);
  EXPECT_EQ(TransactionsYieldingAt(laSI, Day(2008, 1, 1)), 438);
  EXPECT_EQ(TransactionsYieldingAt(laSI, Day(2010, 1, 1)), 440 + 2);  // and 1443, 1445
  // The union over all layout dates is needed because a combination may be reached in one window
  // only. Counting at a single day would give fewer than the 86.
  std::set<int> everSI;
  for (TDateTime d : Dates(laSI))
    for (int c : CombinationsYieldedAt(laSI, d)) everSI.insert(c);
  EXPECT_EQ(everSI.size(), 86u);
  // These are three whole pairs of an invoice combination and its credit note: 3 and 23, 4 and 24,
  // 54 and 84. Their mirrors have rows in the box table, as the mirror test requires, yet no
  // transaction leads to them.
  for (int never : {3, 4, 23, 24, 54, 84}) EXPECT_EQ(everSI.count(never), 0u) << never;

  EXPECT_EQ(TransactionsYieldingAt(laCH, JustBefore(2010, 1, 1)), 334);
  EXPECT_EQ(TransactionsYieldingAt(laCH, Day(2010, 1, 1)), 298);

  // PTMA and PTAZ: 130 IDs always, 187 only from 2010-01-01; 58 combinations before, 201 and 199 from.
  for (TCountry c : {lrPTMA, lrPTAZ}) {
    // The rows of both tables number 317, which is 130 plus the 187 that begin in 2010. The two
    // checks together show that from 2010-01-01 each row has boxes and that none of the earlier
    // ones ends.
    EXPECT_EQ(IDsWithBoxesAt(c, JustBefore(2010, 1, 1)), 130) << Code(c);
    EXPECT_EQ(IDsWithBoxesAt(c, Day(2010, 1, 1)), 317) << Code(c);
    EXPECT_EQ(CombinationsYieldedAt(c, JustBefore(2010, 1, 1)).size(), 58u) << Code(c);
  }
  EXPECT_EQ(CombinationsYieldedAt(lrPTMA, Day(2010, 1, 1)).size(), 201u);
  EXPECT_EQ(CombinationsYieldedAt(lrPTAZ, Day(2010, 1, 1)).size(), 199u);
  // Same value in both windows, another value, 0 then a value, a value then 0.
  struct Dated {
    // The four classes do not overlap, and an ID that is 0 on both sides falls in none of them.
    // For PTMA 227 + 246 + 80 + 44 = 597 and for PTAZ 227 + 244 + 78 + 46 = 595, the yielding
    // counts stated in the first test. A change to one table entry should move these numbers
    // together.
    TCountry Country;
    int Same, Changed, Begins, Ends;
  } dated[] = {{lrPTMA, 227, 246, 80, 44}, {lrPTAZ, 227, 244, 78, 46}};
  for (const auto& d : dated) {
    int same = 0, changed = 0, begins = 0, ends = 0;
    for (int id : TransactionIDs(d.Country)) {
      const int before = Combination(d.Country, id, JustBefore(2010, 1, 1));
      const int after = Combination(d.Country, id, Day(2010, 1, 1));
      // Each condition is a bool that adds 0 or 1. The tests against 0 matter: without the first
      // one, an ID that is 0 in both windows would be counted as keeping its value.
      same += before != 0 && before == after;
      changed += before != 0 && after != 0 && before != after;
      begins += before == 0 && after != 0;
      ends += before != 0 && after == 0;
    }
    EXPECT_EQ(same, d.Same) << Code(d.Country);
    EXPECT_EQ(changed, d.Changed) << Code(d.Country);
    EXPECT_EQ(begins, d.Begins) << Code(d.Country);
    EXPECT_EQ(ends, d.Ends) << Code(d.Country);
  }

  // ESNV: 154 IDs until 2013-12-31, 12 only until 2010-12-31; nothing from 2014-01-01.
  EXPECT_EQ(IDsWithBoxesAt(lrESNV, JustBefore(2011, 1, 1)), 166);
  EXPECT_EQ(IDsWithBoxesAt(lrESNV, Day(2011, 1, 1)), 154);
  EXPECT_EQ(IDsWithBoxesAt(lrESNV, Day(2014, 1, 1)), 0);
  // The transaction table starts to yield in 2010 although the box table already has boxes for
  // earlier dates. The two tables of a country need not change on the same days, which is why
  // Dates gathers the boundaries of both.
  EXPECT_EQ(TransactionsYieldingAt(lrESNV, JustBefore(2010, 1, 1)), 0);

  // Combinations that the transaction tables yield.
  const std::pair<TCountry, std::size_t> yielded[] = {{laSK, 44},    {laZA, 16},    {laRS, 18},
                                                      {lrFRMO, 49},  {lrFRDO, 26},  {lrESGC, 48},
                                                      {lrESVZ, 163}};
  // The count is the number of different combinations over all windows together, not at one date.
  // It catches an entry that was redirected to another combination, which the count of yielding
  // transactions alone would not notice.
  for (const auto& [country, count] : yielded) {
    std::set<int> ever;
    for (TDateTime d : Dates(country))
      for (int c : CombinationsYieldedAt(country, d)) ever.insert(c);
    EXPECT_EQ(ever.size(), count) << Code(country);
  }
  // ESVZ: 20 IDs whose layout has no entry and still sets "VG".
  int emptyVG = 0;
  // The special type belongs to the layout and not to its entries, so a row can set it while both
  // lists stay empty. This counts such rows; ID 8 is one of them.
  for (int id : BoxIDs(lrESVZ)) emptyVG += Lookup(lrESVZ, id, Day(2014, 1, 1)) == Result{"", "", "VG"};
  EXPECT_EQ(emptyVG, 20);
}

// The distinct box names, without a leading "-", that a table uses at any date.
std::set<std::string> Names(TCountry country) {
  std::set<std::string> out;
  const TBoxTable& t = Boxes(country);
  for (const auto& b : t.Boxes) {
    std::string n = TableText(b.Name).toStdString();
    out.insert(n[0] == '-' ? n.substr(1) : n);
  }
  return out;
}

// Each layout points to two slices of the common entry pool, one for the basis and one for the VAT
// list. The codes are collected separately because the same code can stand in both: 41 occurs in
// the basis and in the VAT lists of ESVZ.
std::pair<std::set<int>, std::set<int>> Codes(TCountry country) {
  std::set<int> basis, vat;
  const TBoxTable& t = Boxes(country);
  for (const auto& l : t.Layouts) {
    for (std::uint32_t i = 0; i < l.BasisCount; ++i) basis.insert(t.Boxes[l.FirstBasis + i].Code);
    for (std::uint32_t i = 0; i < l.VATCount; ++i) vat.insert(t.Boxes[l.FirstVAT + i].Code);
  }
  return {basis, vat};
}

TEST(RegionTableCounts, BoxNamesAndCodes) {
  EXPECT_EQ(Names(lrESGP).size(), 211u);
  EXPECT_EQ(Names(lrESLV).size(), 150u);
  EXPECT_EQ(Names(lrGREZ).size(), 38u);
  EXPECT_EQ(Names(lrPTMA).size(), 101u);
  // Box names are text, not numbers. "6" and "06" are two different boxes of ESGP, so converting
  // names to numbers or trimming zeros would merge them.
  EXPECT_TRUE(Names(lrESGP).count("27.1") && Names(lrESGP).count("6") && Names(lrESGP).count("06"));
  // The sets are compared for equality, so both a code that appears for the first time and one
  // that is no longer used fail the test. PTAZ is not listed because another test compares its
  // rows with those of PTMA.
  struct Codeset {
    TCountry Country;
    std::set<int> Basis, VAT;
  } sets[] = {
      {laSK, {1}, {11, 41}},
      {laSI, {1}, {11, 41}},
      {laZA, {1, 31}, {11, 41}},
      {laCH, {1}, {11, 41}},
      {laRS, {1}, {11, 41}},
      {laME, {1}, {11, 41}},
      {lrFRMO, {1}, {11, 41}},
      {lrFRCO, {1}, {11, 41}},
      {lrFRDO, {1}, {11, 41}},
      {lrATJU, {1, 3}, {11, 13, 41, 43}},
      {lrPTMA, {1, 3}, {11, 13, 41, 43}},
      {lrESGC, {1, 3}, {11, 13, 41, 43, 53}},
      {lrESAN, {1, 2, 3}, {11, 13, 41, 42, 43}},
      {lrESNV, {1, 2, 3}, {11, 12, 13, 41, 42, 43}},
      {lrESVZ, {1, 3, 5, 41, 45}, {11, 13, 15, 41, 43, 45}},
      {lrESGP, {1, 2, 3, 4, 5, 31, 41, 42, 43, 44, 45, 65}, {11, 12, 13, 14, 15, 41, 42, 43, 44, 45}},
      {lrESLV, {1, 3, 5, 41, 43, 45}, {11, 13, 15, 41, 43, 45}},
      {lrGREZ, {1, 2, 41}, {11, 41}},
  };
  for (const auto& s : sets) {
    const auto [basis, vat] = Codes(s.Country);
    EXPECT_EQ(basis, s.Basis) << Code(s.Country);
    EXPECT_EQ(vat, s.VAT) << Code(s.Country);
  }
}

// Within every list of ESGP, ESLV, ESVZ and GREZ the entries stand by the units digit of their code, then
// by its tens digit.
TEST(RegionTableCounts, EntriesOrderedByPeriodThenKind) {
  // The comparison starts at the second entry, so empty lists and lists of one entry pass without
  // a check. Other countries are left out on purpose of scope: the rule is stated for these four
  // tables only.
  for (TCountry country : {lrESGP, lrESLV, lrESVZ, lrGREZ}) {
    const TBoxTable& t = Boxes(country);
    for (const auto& l : t.Layouts)
      for (auto [first, count] : {std::pair{l.FirstBasis, l.BasisCount}, std::pair{l.FirstVAT, l.VATCount}})
        for (std::uint32_t i = 1; i < count; ++i) {
          // Comparing the pair of units digit and tens digit puts 41 before 3, because 1 is less
          // than 3. The basis list of ESVZ 11162 has the codes 1, 41, 3, 5, 45, which give the
          // pairs (1,0), (1,4), (3,0), (5,0), (5,4). Equal pairs are allowed, since several boxes
          // may carry the same code.
          const int a = t.Boxes[first + i - 1].Code, b = t.Boxes[first + i].Code;
          EXPECT_LE(std::pair(a % 10, a / 10), std::pair(b % 10, b / 10))
              << Code(country) << " " << TableText(t.Boxes[first + i].Name).toStdString();
        }
  }
}

// ---------------------------------------------------------------------------------------------
// Credit-note mirrors of the box tables

QString Dash(const QString& name) { return QStringLiteral("-") + name; }
// For tables where a base row may already hold a negative entry that stays negative in the credit
// note. Plain Dash would turn "-5" into "--5", a box name that does not exist.
QString DashUnlessNegative(const QString& name) { return name.startsWith(u'-') ? name : Dash(name); }
// Here a negative name becomes positive again. Swiss row 31 gives "235:1" from 2011-01-01, so its
// base row 11 must give "-235:1" at that date. Applying Toggle twice returns the first name, which
// is not true of the two functions above.
QString Toggle(const QString& name) { return name.startsWith(u'-') ? name.mid(1) : Dash(name); }

// At every date, the mirror ID gives the lists of the base ID with its names changed by Negate, the
// same codes in the same order, and the special type of the base ("-" put before one that is not
// "VG").
void ExpectMirrors(TCountry country, const std::vector<std::pair<int, int>>& pairs,
                   const std::function<QString(const QString&)>& negate = Dash) {
  // The expected lists are built from the base row at the same date, so a wrong entry in the base
  // row is not found here but by the worked examples. Changing the boxes of a base row means
  // changing its mirror as well, in the same order and with the same codes.
  const TBoxTable& table = Boxes(country);
  for (TDateTime date : Dates(country))
    for (auto [base, mirror] : pairs) {
      TBoxList bb, bv, mb, mv;
      QString bs, ms;
      GetReturnFromTable(table, &bb, &bv, base, date, bs);
      GetReturnFromTable(table, &mb, &mv, mirror, date, ms);
      TBoxList eb, ev;
      for (const auto& l : bb.Lines()) eb.AddObject(negate(l.Name), l.Code);
      for (const auto& l : bv.Lines()) ev.AddObject(negate(l.Name), l.Code);
      // An empty special type and "VG" pass unchanged to the mirror, while another one gets a
      // minus. ESGP 760 shows this with "-23", derived from "23" of row 660.
      const QString es = bs.isEmpty() || bs == u"VG" ? bs : Dash(bs);
      EXPECT_EQ(Text(mb), Text(eb)) << Code(country) << " " << mirror << " at " << date;
      EXPECT_EQ(Text(mv), Text(ev)) << Code(country) << " " << mirror << " at " << date;
      EXPECT_EQ(ms, es) << Code(country) << " " << mirror << " at " << date;
      // Two empty results are equal, so a mirror ID that was missing from the table would match
      // its base on dates without boxes. The row check makes sure that the ID is really held.
      EXPECT_TRUE(HasRow(table, mirror)) << Code(country) << " " << mirror;
    }
}

// Most mirrors lie a fixed distance above their base, and each call covers one distance:
// Offset({1, 2}, 20) gives the pairs (1, 21) and (2, 22). The first of each pair is the base.
std::vector<std::pair<int, int>> Offset(const std::vector<int>& bases, int offset) {
  std::vector<std::pair<int, int>> out;
  for (int b : bases) out.push_back({b, b + offset});
  return out;
}

std::vector<std::pair<int, int>> Concat(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The pairs whose counterparts the country's rules name without a rule of dates: mirrored on every date.
TEST(RegionBoxMirrors, CountriesOfPieceFourteen) {
  // Slovenia, including 88 from 2014-01-01 (mirrors 58) and 96 before 2008-01-01 (mirrors 66).
  ExpectMirrors(laSI, Concat({Offset(Range(1, 13), 20),
                              Offset({41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60,
                                      61, 62, 63, 66},
                                     30),
                              Offset(Range(100, 109), 100)}));
  // 201 is left out although the transaction table uses it for credit notes. Its only box is
  // "18:41" without a minus, so it is a row of its own and not the negation of row 1.
  ExpectMirrors(laZA, Concat({Offset({3, 4, 5, 6, 7, 9, 103}, 200)}));
  ExpectMirrors(laRS, Offset({1, 2, 3, 4, 5, 6, 201, 202, 203, 204, 205}, 100));
  ExpectMirrors(laME, Offset({1, 2, 3, 4, 201, 202, 203, 204}, 100));
  // Switzerland toggles the sign; 5/25 and 6/26 both end on 2009-12-31.
  ExpectMirrors(laCH, Concat({Offset({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 20),
                              Offset(Range(40, 44), 10), Offset({101, 102, 103, 104, 105, 113, 114, 115, 116}, 20),
                              Offset({201, 202, 203}, 100)}),
                Toggle);
  // Corsica: 84 gives what 13 gives.
  ExpectMirrors(lrFRCO, {{13, 84}}, [](const QString& n) { return n; });
}

TEST(RegionBoxMirrors, SlovakCounterpartsWhileBothHaveBoxes) {
  // The pairs are checked here without ExpectMirrors, because several of these rows end earlier
  // than their partner and a comparison on each date would fail.
  const std::vector<std::pair<int, int>> pairs =
      Concat({Offset({1, 2, 3, 4, 5, 7, 8, 9}, 10),
              Offset({31, 32, 34, 35, 37, 38, 40, 41, 43, 44, 45, 55, 56, 59}, 30), Offset({101, 102}, 100)});
  for (TDateTime date : Dates(laSK))
    for (auto [base, mirror] : pairs) {
      const Result b = Lookup(laSK, base, date), m = Lookup(laSK, mirror, date);
      // A date counts only while both rows have boxes. From 2012-01-01 row 11 is empty while row 1
      // still gives "03:1" and "04:11", so the pair is compared for 2011 and skipped for 2012.
      if ((b.Basis + b.VAT).empty() || (m.Basis + m.VAT).empty()) continue;
      // The negation works on the printed text: one minus at the front and one after each space,
      // so "12:11, 19:41" becomes "-12:11, -19:41". This holds only for names without spaces and
      // without a minus of their own; a name like that of the GREZ START entry would be split.
      auto neg = [](std::string list) {
        std::string out = list.empty() ? "" : "-";
        for (char c : list) out += c == ' ' ? std::string(" -") : std::string(1, c);
        return out;
      };
      EXPECT_EQ(m.Basis, neg(b.Basis)) << mirror << " " << date;
      EXPECT_EQ(m.VAT, neg(b.VAT)) << mirror << " " << date;
    }
  // Counterparts that end while their partner goes on.
  EXPECT_EQ(Lookup(laSK, 11, Day(2012, 1, 1)), (Result{"", "", ""}));
  EXPECT_EQ(Lookup(laSK, 1, Day(2012, 1, 1)), (Result{"03:1", "04:11", ""}));
}

TEST(RegionBoxMirrors, FrenchAustrianAndPortugueseRegions) {
  ExpectMirrors(lrATJU, Concat({Offset({1, 2, 4, 5, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 21, 25, 26, 27, 28}, 30),
                                Offset({60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 74, 75, 76, 77, 78}, 20),
                                Offset({115, 121}, 100)}));
  // Row 33 has boxes such as "-000:1", but there is no row 3 that it could mirror. That is why 3
  // is absent from the list of bases above.
  EXPECT_FALSE(HasRow(Boxes(lrATJU), 3));
  // Twins of PTMA and PTAZ; 330 is valid only from 2010-01-01 while 230 is valid always.
  const std::vector<int> twins = Join({Range(1, 8), Range(20, 38), Range(79, 83), Range(49, 57), Range(121, 123),
                                       {138, 182}, Range(201, 203), Range(206, 210), Range(224, 228), {231, 232, 283},
                                       Range(400, 406), Range(408, 412), Range(420, 423), Range(425, 445),
                                       Range(447, 455), Range(457, 472), Range(482, 494), Range(496, 499),
                                       Range(600, 609), {613, 614, 615, 617, 619}});
  std::vector<std::pair<int, int>> pairs;
  for (int t : twins) {
    // Below 180 the distance depends on the block: 1 to 8 add 10, 79 to 83 add 5 and the rest add
    // 40. From 180 on it is 100. So 1 goes to 11, 79 to 84, 25 to 65, 138 to 178 and 182 to 282.
    const int negative = t < 180 ? t + (t <= 8 ? 10 : t >= 79 && t <= 83 ? 5 : 40) : t + 100;
    pairs.push_back({t, negative});
  }
  for (TCountry c : {lrPTMA, lrPTAZ}) {
    ExpectMirrors(c, pairs);
    // The pair 230 and 330 cannot stand in the list, because before 2010-01-01 the base has boxes
    // and its negative has none. This check covers the empty side, and the added 1 in the count
    // below stands for the same pair.
    EXPECT_EQ(Lookup(c, 330, JustBefore(2010, 1, 1)), (Result{"", "", ""}));
  }
  EXPECT_EQ(pairs.size() + 1, 157u);
  // PTAZ is PTMA with "A_" for "M_", on every ID and date.
  for (TDateTime date : Dates(lrPTMA))
    for (int id : BoxIDs(lrPTMA)) {
      // The expected PTAZ row is made from the text of the PTMA row: "-M_14:1, -M_L42:3" becomes
      // "-A_14:1, -A_L42:3". The search resumes at the position just changed, which no longer
      // matches "M_", so the loop moves on to the next entry and ends.
      Result m = Lookup(lrPTMA, id, date);
      for (std::string* list : {&m.Basis, &m.VAT})
        for (std::size_t p = list->find("M_"); p != std::string::npos; p = list->find("M_", p)) (*list)[p] = 'A';
      EXPECT_EQ(Lookup(lrPTAZ, id, date), m) << id;
    }
  // The loop above walks the IDs of PTMA only and would not notice an extra row in PTAZ. Comparing
  // the two ID lists closes that gap.
  EXPECT_EQ(BoxIDs(lrPTMA), BoxIDs(lrPTAZ));
}

TEST(RegionBoxMirrors, SpanishAndGreekRegions) {
  // These 47 base rows and their 47 mirrors make up the 94 rows of the ESGC table, so no row
  // stands outside the scheme. The base IDs are used again further down, split into groups by how
  // they change over time.
  std::vector<int> esgcBase = Join({Range(1, 7), {9}, Range(11, 15), Range(21, 25), {31, 41, 51, 52, 53, 55, 61},
                                    Range(71, 74), {201, 211, 221, 222, 223}, Range(231, 236), Range(261, 267)});
  ExpectMirrors(lrESGC, Offset(esgcBase, 100));
  EXPECT_EQ(esgcBase.size(), 47u);

  // Seven bases and seven mirrors are the whole table of 14 rows. A new row would need its
  // counterpart, and the row count at the top of the tests would change with it.
  ExpectMirrors(lrESAN, Concat({Offset({63, 64, 65, 223, 224, 225, 237}, 100)}), DashUnlessNegative);

  // IDs 1 to 6 and 14 to 26 lie 30 below their mirror, the others 100 below. The 82 pairs, with
  // 218 and 318 as the extra one, give 166 rows, which is the whole table.
  std::vector<std::pair<int, int>> esnv = Offset(Join({Range(1, 6), Range(14, 26)}), 30);
  for (int id : Join({Range(60, 84), Range(86, 93), Range(204, 217), Range(221, 230), Range(234, 236),
                      Range(678, 680)}))
    esnv.push_back({id, id + 100});
  ExpectMirrors(lrESNV, esnv, DashUnlessNegative);
  EXPECT_EQ(esnv.size() + 1, 83u);  // and 218/318, which lacks -934
  EXPECT_EQ(Lookup(lrESNV, 318, Day(2012, 1, 1)), (Result{"-171:1, -171:2, -217:3", "", ""}));

  // ESVZ: mirrors by the rule, fourteen given in full.
  const std::set<int> fullESVZ = {35, 36, 164, 165, 170, 171, 172, 175, 178, 1161, 1162, 1172, 1173, 1174};
  std::vector<std::pair<int, int>> esvz;
  for (int m : Join({Range(31, 36), {38, 39, 41}, Range(44, 56), Range(160, 175), Range(178, 184), Range(186, 196),
                     Range(304, 318), Range(321, 326), Range(631, 636), Range(760, 765),
                     {778, 786, 794, 796, 797, 999, 1048}, Range(1053, 1055), Range(1160, 1162), Range(1166, 1168),
                     Range(1172, 1174), {1179, 1180}, Range(1760, 1762), {1778}, Range(10160, 10165),
                     Range(11160, 11162)})) {
    EXPECT_TRUE(HasRow(Boxes(lrESVZ), m)) << m;
    if (fullESVZ.count(m)) continue;
    // The distance is 30 in the bands 31 to 56, 631 to 636 and 1048 to 1055, and 100 elsewhere,
    // with 999 as a single exception. So 31 mirrors 1, 1053 mirrors 1023, 999 mirrors 998 and
    // 11162 mirrors 11062.
    const int base = (m >= 31 && m <= 56) || (m >= 631 && m <= 636) || (m >= 1048 && m <= 1055) ? m - 30
                     : m == 999                                                                   ? 998
                                                                                                  : m - 100;
    esvz.push_back({base, m});
  }
  EXPECT_EQ(esvz.size() + fullESVZ.size(), 123u);
  ExpectMirrors(lrESVZ, esvz, DashUnlessNegative);

  // ESGP: the credit-note rows of the three blocks ("23" becomes "-23").
  ExpectMirrors(lrESGP,
                Concat({Offset(Join({Range(1, 6), Range(14, 26), Range(601, 606)}), 30),
                        Offset(Join({Range(204, 219), Range(221, 225), {1214, 1216, 1222}}), 100), {{998, 999}},
                        Offset(Join({Range(60, 83), Range(86, 97), Range(660, 665), {686, 694, 696, 697}}), 100),
                        Offset({1021, 1023, 1024, 1025}, 30),
                        Offset({1060, 1061, 1062, 1066, 1067, 1068, 1072, 1073, 1074, 1079, 1080, 1660, 1661, 1662,
                                1678, 1694},
                               100),
                        Offset(Join({Range(10060, 10065), {11060, 11061, 11062}}), 100)}));
  // The transaction table of ESGP yields 778 all the same, for instance for transaction 157. A
  // lookup of that combination gives empty lists, and the later check on rows names it as the one
  // ESGP combination without a row.
  EXPECT_FALSE(HasRow(Boxes(lrESGP), 778));

  // In the last group the order of a pair matters. For 993, 995 and 997 the mirror has the lower
  // ID, while 998 is mirrored by 999, so these pairs are written out instead of being built by
  // Offset.
  ExpectMirrors(lrESLV, Concat({Offset(Join({Range(1, 6), Range(14, 26), Range(601, 606)}), 30),
                                Offset(Join({Range(60, 84), Range(86, 96), Range(205, 211), Range(213, 219),
                                             Range(221, 224), Range(660, 665), {678, 686, 694, 696, 697},
                                             Range(10060, 10065)}),
                                       100),
                                {{993, 992}, {995, 994}, {997, 996}, {998, 999}}}));

  // GREZ: the date layers mirrored, START 1/1/2015 keeping its name.
  ExpectMirrors(lrGREZ,
                Concat({Offset({1, 2, 3, 7, 8, 9, 10, 11, 12}, 20),
                        Offset(Join({Range(41, 59), {70, 71, 72, 73}, Range(77, 83), {89}}), 100)}),
                [](const QString& n) { return n == u"START 1/1/2015" ? n : Dash(n); });
}

// Rows that the country's rules give as equal to another row, or as another row with named changes.
TEST(RegionBoxMirrors, EqualAndDerivedRows) {
  // Each entry is a country and two IDs that must agree in both lists and in the special type on
  // each layout date. Such rows are stored separately, so an edit to one of them has to be made to
  // the other too.
  const std::tuple<TCountry, int, int> equal[] = {
      {lrESNV, 1, 86},    {lrESNV, 1, 87},     {lrESNV, 2, 88},     {lrESNV, 2, 93},     {lrESNV, 216, 222},
      {lrESNV, 78, 678},  {lrESVZ, 1, 90},     {lrESVZ, 23, 678},   {lrESVZ, 78, 1678},  {lrESGP, 19, 26},
      {lrESGP, 21, 216},  {lrESGP, 217, 218},  {lrESGP, 204, 223},  {lrESGP, 206, 225},  {lrESGP, 86, 87},
      {lrESGP, 88, 93},   {lrESGP, 1, 86},     {lrESGP, 6, 92},     {lrESGP, 24, 79},    {lrESGP, 601, 686},
      {lrESGP, 1678, 78}, {lrESGP, 1073, 95},  {lrESGP, 1024, 1079}, {lrESLV, 1, 87},    {lrESLV, 6, 92},
      {lrESLV, 216, 222}, {lrATJU, 13, 25},    {lrATJU, 27, 70},    {lrATJU, 57, 90},
  };
  for (const auto& [country, a, b] : equal)
    for (TDateTime d : Dates(country))
      EXPECT_EQ(Lookup(country, a, d), Lookup(country, b, d)) << Code(country) << " " << a << " " << b << " " << d;

  // ESGC: from 2012-07-01 to 2012-12-31 the yearly boxes other than 78 carry ".B"; from 2014-01-01
  // the IDs with a code-43 box add 91:53 at the end.
  for (int base : Join({Range(1, 7), Range(11, 15), Range(21, 25), {31}}))
    for (int id : {base, base + 100}) {
      // The result just before 2012-07-01 is the reference for all later windows. The suffix is
      // expected during the second half of 2012 only, and from 2013-01-01 the row must be back to
      // exactly this text.
      Result plain = Lookup(lrESGC, id, JustBefore(2012, 7, 1));
      std::string basis, vat;
      // The text is cut at ", " and each entry at its last colon, so that only codes 3 and 13 are
      // changed. "01:1, 01:3, 78:3" becomes "01:1, 01.B:3, 78:3": code 1 is left alone, and so is
      // box 78 in spite of its code 3.
      auto suffixed = [](const std::string& list) {
        std::string out;
        std::size_t start = 0;
        while (start < list.size()) {
          std::size_t end = list.find(", ", start);
          // The last entry has no separator after it, so its end is the end of the text. The step
          // of two characters past that end then makes the loop condition false.
          if (end == std::string::npos) end = list.size();
          std::string entry = list.substr(start, end - start);
          const std::size_t colon = entry.rfind(':');
          const std::string name = entry.substr(0, colon), code = entry.substr(colon + 1);
          if ((code == "3" || code == "13") && name != "78" && name != "-78") entry = name + ".B:" + code;
          out += (out.empty() ? "" : ", ") + entry;
          start = end + 2;
        }
        return out;
      };
      EXPECT_EQ(Lookup(lrESGC, id, Day(2012, 7, 1)), (Result{suffixed(plain.Basis), suffixed(plain.VAT), ""})) << id;
      EXPECT_EQ(Lookup(lrESGC, id, Day(2012, 12, 31)), Lookup(lrESGC, id, Day(2012, 7, 1))) << id;
      EXPECT_EQ(Lookup(lrESGC, id, Day(2013, 1, 1)), plain) << id;
      EXPECT_EQ(Lookup(lrESGC, id, Day(2014, 1, 1)), plain) << id;
    }
  for (int base : Join({{201, 211, 221, 222, 223}, Range(231, 236), {262, 263, 264, 267}}))
    for (int id : {base, base + 100}) {
      // Here the only change of 2014 is one entry at the end of the VAT list. Row 201 goes from
      // "16:41, 44:43" to "16:41, 44:43, 91:53". The bases stay below 300 and their mirrors lie
      // above it, so id > 300 selects the negative form. The leading separator presumes that the
      // VAT list was not empty before.
      const Result before = Lookup(lrESGC, id, JustBefore(2014, 1, 1));
      const Result after = Lookup(lrESGC, id, Day(2014, 1, 1));
      EXPECT_EQ(after, (Result{before.Basis, before.VAT + (id > 300 ? ", -91:53" : ", 91:53"), ""})) << id;
    }
  // These 14 bases do not change at any boundary, so each date is compared with 1990. With the 18
  // and 15 bases of the two loops above they cover all 47; their mirrors follow from the mirror
  // test.
  for (int id : {9, 41, 51, 52, 53, 55, 61, 71, 72, 73, 74, 261, 265, 266})
    for (TDateTime d : Dates(lrESGC)) EXPECT_EQ(Lookup(lrESGC, id, d), Lookup(lrESGC, id, Day(1990, 1, 1))) << id;

  // ATJU: every list is its monthly entries followed by the same names with the yearly code, except
  // the VAT lists of 78 and 98.
  for (int id : BoxIDs(lrATJU)) {
    TBoxList basis, vat;
    QString special;
    GetReturnFromTable(Boxes(lrATJU), &basis, &vat, id, Day(2000, 1, 1), special);
    for (const TBoxList* list : {&basis, &vat}) {
      // Row 98 gives "-032:11, -089:41" and nothing for the year, so these two VAT lists cannot be
      // split into halves. Only their codes are checked, and their basis lists still go through
      // the general rule.
      if (list == &vat && (id == 78 || id == 98)) {
        for (const auto& l : list->Lines()) EXPECT_EQ(l.Code % 10, 1) << id;
        continue;
      }
      // The integer division drops a remainder, so comparing the count with twice the half rejects
      // a list of odd length. The first half is then matched with the second by position: "000:1,
      // 011:1, 000:3, 011:3" pairs entry 0 with 2 and entry 1 with 3.
      const int half = list->Count() / 2;
      ASSERT_EQ(list->Count(), 2 * half) << id;
      for (int i = 0; i < half; ++i) {
        EXPECT_EQ(list->Name(i + half), list->Name(i)) << id;
        EXPECT_EQ(list->Code(i) % 10, 1) << id;
        // The yearly code is the monthly one plus 2, which turns 1 into 3, 11 into 13 and 41 into
        // 43. The tens digit stays the same, so an entry cannot change its kind between the
        // halves.
        EXPECT_EQ(list->Code(i + half), list->Code(i) + 2) << id;
      }
    }
  }

  // GREZ: from 2015-01-01 every non-empty row ends its basis list with START 1/1/2015 (2), the only
  // quarterly entry of the table.
  for (int id : BoxIDs(lrGREZ)) {
    // The three days lie in different windows before 2015, the last one a minute before the
    // boundary. A START entry that was added one layout too early would show up here.
    for (TDateTime d : {Day(2010, 4, 1), Day(2014, 1, 1), JustBefore(2015, 1, 1)})
      EXPECT_EQ(Lookup(lrGREZ, id, d).Basis.find("START"), std::string::npos) << id;
    const Result r = Lookup(lrGREZ, id, Day(2015, 1, 1));
    if (!r.Basis.empty() || !r.VAT.empty()) {
      const std::string tail = "START 1/1/2015:2";
      // This has to stop the test instead of only noting a failure. If the basis text were shorter
      // than the tail, the unsigned subtraction in the next line would wrap around and substr
      // would throw.
      ASSERT_GE(r.Basis.size(), tail.size()) << id;
      EXPECT_EQ(r.Basis.substr(r.Basis.size() - tail.size()), tail) << id;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Invoice and credit-note pairs of the transaction tables

constexpr int kAny = -1;

// The invoice of a pair has the even ID, except in the band from 2435 to 2999 and above 100000.
bool InvoiceFirst(int id) { return ((id > 2400 && id < 3000) || id > 100000) ? id % 2 == 1 : id % 2 == 0; }

// For every pair (T, T+1) of the table whose first ID is an invoice and not excepted, at every date
// the credit note T+1 yields Partner(value of T, date, T). Every credit note of the table has its
// invoice in the table, except the named single IDs.
void ExpectPairs(TCountry country, const std::function<int(int, TDateTime, int)>& partner,
                 const std::set<int>& except = {}, const std::set<int>& singles = {}) {
  // The loop visits each held ID once and decides by InvoiceFirst what to check. Credit notes are
  // only tested for having their invoice; their values are compared when the invoice before them
  // is visited. A credit note missing from the table is reported there too, unless the invoice is
  // excepted.
  const std::vector<int> rows = TransactionIDs(country);
  const std::set<int> held(rows.begin(), rows.end());
  for (int t : rows) {
    if (singles.count(t)) continue;
    if (!InvoiceFirst(t)) {
      EXPECT_TRUE(held.count(t - 1)) << Code(country) << " credit note " << t;
      continue;
    }
    // An excepted invoice is skipped completely, including the check that its credit note is held.
    // Its values are therefore unchecked here and need an example of their own.
    if (except.count(t)) continue;
    EXPECT_TRUE(held.count(t + 1)) << Code(country) << " invoice " << t;
    for (TDateTime d : Dates(country)) {
      // The expectation is worked out anew for each date from the value the invoice has at that
      // moment. An invoice that changes its combination at a boundary thus requires its credit
      // note to change on the same day.
      const int expected = partner(Combination(country, t, d), d, t);
      if (expected != kAny) {
        EXPECT_EQ(Combination(country, t + 1, d), expected) << Code(country) << " " << t << " " << d;
      }
    }
  }
  // An ID named as single must be in the table while its counterpart is not. If the counterpart is
  // added later, this fails and shows that the ID no longer belongs in the list.
  for (int s : singles) {
    EXPECT_TRUE(held.count(s)) << s;
    EXPECT_FALSE(held.count(InvoiceFirst(s) ? s + 1 : s - 1)) << s;
  }
}

TEST(RegionTransactionPairs, CountriesOfPieceFourteen) {
  // Before 2012 a credit note follows its invoice at a fixed distance, and from 2012-01-01 many of
  // them share the combinations 901 to 904. Transaction 35 shows all stages: 65 in 2009 from 35 +
  // 30, 202 in 2010 from 102 + 100, and 903 in 2012. The test for 2012 must come first, as the
  // fixed distances would otherwise apply to those values as well.
  ExpectPairs(laSK, [](int c, TDateTime d, int) {
    if (c == 0) return 0;
    if (d >= Day(2012, 1, 1)) {
      if (c == 1 || c == 2) return 901;
      if (c == 3) return 902;
      if (std::set<int>{34, 35, 37, 38, 40, 41, 101, 102}.count(c)) return 903;
      if (std::set<int>{31, 32, 44, 45}.count(c)) return 904;
    }
    return c <= 9 ? c + 10 : c <= 56 ? c + 30 : c + 100;
  });
  // The limits are those of the box mirrors: up to 13 add 20, up to 66 add 30, above that add 100.
  // Invoice 34 yields 58 in 2009, so transaction 35 must yield 88 then; in 2010 it yields 202.
  ExpectPairs(laSI, [](int c, TDateTime, int) { return c == 0 ? 0 : c <= 13 ? c + 20 : c <= 66 ? c + 30 : c + 100; });
  // No formula fits here, since several invoices share one credit-note combination. The map is
  // read with at, which throws for a value that is not listed, so an invoice that yields a new
  // combination fails the test until its partner is entered here.
  const std::map<int, int> za = {{0, 0}, {1, 201}, {2, 201}, {3, 203}, {4, 204},   {9, 209},
                                 {101, 8}, {102, 8}, {104, 8}, {105, 8}, {103, 303}};
  ExpectPairs(laZA, [&](int c, TDateTime, int) { return za.at(c); });
  // Invoice 1052 is excepted because its pair is the other way round. From 2010-01-01 it yields 24
  // and its credit note 1053 yields 4, while the rule would expect 34 for a value of 24.
  ExpectPairs(laCH, [](int c, TDateTime, int) {
    return c == 0 ? 0 : c <= 16 || (c >= 101 && c <= 116) ? c + 20 : c <= 44 ? c + 10 : c + 100;
  }, {1052});
  ExpectPairs(laRS, [](int c, TDateTime, int) { return c == 0 ? 0 : c + 100; });
  // French credit notes do not mirror the single combination but fall into a few collective ones.
  // The order of the tests is part of the rule: transaction 108 and the cases before 2012 come
  // first, and 261 is taken out before the ranges that would send it to 301. Transaction 657
  // yields 103 until the end of 2011 and 101 afterwards.
  ExpectPairs(lrFRMO, [](int c, TDateTime d, int t) {
    if (t == 108) return 302;
    if (d < Day(2012, 1, 1)) {
      if (t == 792) return 102;
      if ((c >= 11 && c <= 14) || t == 742 || t == 866) return 103;
    }
    if (c <= 44) return 101;
    if (c <= 63 || c == 261) return 104;
    if (c <= 202) return 302;
    return 301;
  }, {}, {1570, 1572});
  // Before 2012 the low combinations may lead to different collective ones for the same value, so
  // no expectation is given for them. The tally after this call pins that period down by number
  // instead.
  ExpectPairs(lrFRCO, [](int c, TDateTime d, int t) {
    if (t == 108 || t == 662 || t == 844 || t == 872) return 302;
    if (c <= 44 || (c >= 80 && c <= 86) || (c >= 270 && c <= 272)) return d < Day(2012, 1, 1) ? kAny : 101;
    if (c <= 63 || c == 261) return 104;
    if (c <= 202) return 302;
    return 301;
  });
  // Corsica: before 2012-01-01 the 14 credit notes listed with 103 and the 11 with 102.
  std::map<int, int> frco;
  // The tally counts how many transactions yield each combination on the last minute of 2011. Both
  // 102 and 103 must then be gone from 2012-01-01, which the two checks on the yielded set
  // confirm.
  for (int t : TransactionIDs(lrFRCO)) ++frco[Combination(lrFRCO, t, JustBefore(2012, 1, 1))];
  EXPECT_EQ(frco[103], 14);
  EXPECT_EQ(frco[102], 11);
  EXPECT_EQ(CombinationsYieldedAt(lrFRCO, Day(2012, 1, 1)).count(102), 0u);
  EXPECT_EQ(CombinationsYieldedAt(lrFRCO, Day(2012, 1, 1)).count(103), 0u);
}

TEST(RegionTransactionPairs, Regions) {
  // Only the first three rules hold on all dates. The remaining invoices are checked from
  // 2012-01-01 on, and the number of IDs that change at that boundary is counted separately below.
  // ID 617 is single: it yields 101 while 616 is not in the table.
  ExpectPairs(lrFRDO, [](int c, TDateTime d, int) {
    if (c == 201 || c == 202 || c == 244) return 302;
    if (c == 61 || c == 62 || c == 261) return 104;
    if (c == 8) return 401;
    return d < Day(2012, 1, 1) ? kAny : 101;
  }, {}, {617});
  // Each ID whose value differs between the last minute of 2011 and the first of 2012 counts once,
  // in whichever direction it changes. Transaction 657 is one of them, going from 103 to another
  // value.
  int dated = 0;
  for (int t : TransactionIDs(lrFRDO))
    dated += Combination(lrFRDO, t, JustBefore(2012, 1, 1)) != Combination(lrFRDO, t, Day(2012, 1, 1));
  EXPECT_EQ(dated, 23);
  EXPECT_EQ(TransactionIDs(lrFRDO).size(), 237u);

  for (TCountry c : {lrPTMA, lrPTAZ})
    ExpectPairs(c, [](int v, TDateTime, int) {
      // The distances agree with those of the box mirrors, so the credit note reaches the negative
      // of the row its invoice reaches: 138 goes to 178, 79 to 84, 471 to 571. The excepted
      // invoices do not follow this; credit note 605, for example, yields 17 from 2010-01-01.
      if (v == 0) return 0;
      if (v <= 7) return v + 10;
      if (v >= 79 && v <= 81) return v + 5;
      if ((v >= 20 && v <= 57) || (v >= 121 && v <= 138)) return v + 40;
      return v + 100;
    }, {420, 506, 518, 604, 710}, {596, 1442, 1444});
  ExpectPairs(lrESGC, [](int c, TDateTime, int) { return c + 100; }, {1052}, {1442});
  // The excepted invoice 1052 has a credit note that leads to 267, one of the base rows and not a
  // mirror. The value is fixed here because ExpectPairs skips the pair.
  EXPECT_EQ(Combination(lrESGC, 1053, Day(2014, 1, 1)), 267);
  ExpectPairs(lrESNV, [](int c, TDateTime, int) { return c == 0 ? 0 : c <= 26 ? c + 30 : c + 100; }, {850});
  ExpectPairs(lrESVZ, [](int c, TDateTime, int) {
    return (c <= 26 || (c >= 1018 && c <= 1025)) ? c + 30 : c + 100;
  }, {2645});
  // One rule serves ESGP and ESLV although their values differ. Transaction 313 yields 1053 in
  // ESGP, from 1023 + 30, and 53 in ESLV, from 23 + 30. The band from 1023 to 1025 is there for
  // ESGP, whose values reach above 1000.
  auto es = [](int c, TDateTime, int) {
    return c == 0 ? 0 : (c <= 6 || (c >= 18 && c <= 26) || (c >= 1023 && c <= 1025)) ? c + 30 : c + 100;
  };
  ExpectPairs(lrESGP, es);
  ExpectPairs(lrESLV, es);
  // Values up to 12 add 20 and higher ones add 100. Transaction 11 yields 160 from 2010-01-01,
  // which comes from 60, and transaction 1301 yields 31 in 2014, which comes from 11.
  ExpectPairs(lrGREZ, [](int c, TDateTime, int) { return c == 0 ? 0 : c <= 12 ? c + 20 : c + 100; });

  // PTAZ differs from PTMA only on 758, 759, 1022 and 1023.
  std::set<int> differ;
  for (int t : TransactionIDs(lrPTMA))
    for (TDateTime d : Dates(lrPTMA))
      if (Combination(lrPTMA, t, d) != Combination(lrPTAZ, t, d)) differ.insert(t);
  // Only these two pairs differ. Transaction 758 yields 207 in PTMA and 0 in PTAZ from 2010-01-01,
  // while 5 is the PTAZ value before. An edit to one of the two tables normally has to be made in
  // the other as well.
  EXPECT_EQ(differ, (std::set<int>{758, 759, 1022, 1023}));

  // ESLV gives ESGP's values less 1000 where those are 1000 or more, and 0 for 694 and 695.
  int changed = 0;
  for (int t : TransactionIDs(lrESGP)) {
    const int gp = Combination(lrESGP, t, Day(2014, 1, 1));
    const int lv = Combination(lrESLV, t, Day(2014, 1, 1));
    changed += gp != lv;
    // The cases are tried in order: 694 and 695 first, then values from 1000 on. Transaction 2764
    // yields 1778 in ESGP and 778 in ESLV, and 694 yields 97 against 0. The 112 differences are
    // those two and 110 values reduced by 1000.
    EXPECT_EQ(lv, t == 694 || t == 695 ? 0 : gp >= 1000 ? gp - 1000 : gp) << t;
  }
  EXPECT_EQ(changed, 112);
}

// Every combination that a transaction table yields has boxes at that date, except those the
// country's rules name.
void ExpectYieldedHaveBoxes(TCountry country, const std::set<int>& without, TDateTime from = -1e9,
                            TDateTime until = 1e9) {
  // The window is half open: the first day counts and the last one does not. The defaults lie far
  // outside the dates in use, so a call without them checks all layout dates. An entry in the
  // exception set is skipped, not required to be empty.
  for (TDateTime d : Dates(country)) {
    if (d < from || d >= until) continue;
    for (int c : CombinationsYieldedAt(country, d)) {
      if (without.count(c)) continue;
      const Result r = Lookup(country, c, d);
      EXPECT_FALSE(r.Basis.empty() && r.VAT.empty()) << Code(country) << " " << c << " at " << d;
    }
  }
}

TEST(RegionTransactionPairs, YieldedCombinationsHaveBoxes) {
  ExpectYieldedHaveBoxes(laSK, {});
  ExpectYieldedHaveBoxes(laSI, {});
  ExpectYieldedHaveBoxes(laZA, {});
  ExpectYieldedHaveBoxes(laRS, {});
  // A transaction may yield a combination before its boxes begin. Transaction 738 yields 101 on
  // 2010-03-01, but row 101 has boxes only from 2010-07-01.
  ExpectYieldedHaveBoxes(laCH, {101, 121, 104, 105, 124, 125});
  ExpectYieldedHaveBoxes(lrFRMO, {243, 248});
  ExpectYieldedHaveBoxes(lrFRCO, {});
  ExpectYieldedHaveBoxes(lrFRDO, {3, 8, 13, 44, 85, 244});
  ExpectYieldedHaveBoxes(lrESGC, {});
  // The year 2010 needs no exception. From 2011 twelve rows have lost their boxes, yet
  // transactions such as 108 still lead to them, so they are named in the second call. From
  // 2014-01-01 no ESNV row has boxes although transactions go on yielding, and that time is left
  // out.
  ExpectYieldedHaveBoxes(lrESNV, {}, Day(2010, 1, 1), Day(2011, 1, 1));
  ExpectYieldedHaveBoxes(lrESNV, {63, 64, 65, 163, 164, 165, 223, 224, 225, 323, 324, 325}, Day(2011, 1, 1),
                         Day(2014, 1, 1));
  ExpectYieldedHaveBoxes(lrESVZ, {70, 71, 176, 177, 1118, 81, 82, 83, 181, 182, 183, 212, 312}, Day(2014, 1, 1));
  // Where the country's rules say only that the yielded combinations have a row of the box table.
  const std::pair<TCountry, std::set<int>> withoutRow[] = {
      {lrESVZ, {70, 71, 176, 177, 1118}}, {lrESGP, {778}}, {lrESLV, {212, 312}}, {lrGREZ, {}}};
  for (const auto& [country, without] : withoutRow)
    for (TDateTime d : Dates(country))
      for (int c : CombinationsYieldedAt(country, d))
        EXPECT_EQ(HasRow(Boxes(country), c), without.count(c) == 0) << Code(country) << " " << c;

  // PTMA: before 2010-01-01, 298 of the 517 yielding IDs reach a combination without boxes; from
  // 2010-01-01 exactly 24 IDs do.
  auto withoutBoxes = [](TCountry c, TDateTime d) {
    std::set<int> out;
    for (int t : TransactionIDs(c))
      if (int comb = Combination(c, t, d)) {
        const Result r = Lookup(c, comb, d);
        if (r.Basis.empty() && r.VAT.empty()) out.insert(t);
      }
    return out;
  };
  // 517 is the sum of the classes counted earlier for PTMA before 2010: 227 unchanged, 246 changed
  // and 44 that end. Of these, 298 lead to a row whose boxes had not begun yet.
  EXPECT_EQ(TransactionsYieldingAt(lrPTMA, JustBefore(2010, 1, 1)), 517);
  EXPECT_EQ(withoutBoxes(lrPTMA, JustBefore(2010, 1, 1)).size(), 298u);
  const std::set<int> late = {100,  101,  266,  267,  278,  279,  916,  917,  2609, 2610, 2613, 2614,
                              2617, 2618, 2653, 2654, 2661, 2662, 2665, 2666, 2667, 2668, 3092, 3093};
  EXPECT_EQ(withoutBoxes(lrPTMA, Day(2010, 1, 1)), late);
  EXPECT_EQ(withoutBoxes(lrPTAZ, Day(2010, 1, 1)), late);
}

// ---------------------------------------------------------------------------------------------
// Examples on both sides of the date-layout boundaries

struct BoxCase {
  const char* Name;
  TCountry Country;
  int ID;
  TDateTime Date;
  Result Expected;
};

class RegionBoxExamples : public ::testing::TestWithParam<BoxCase> {};

// Lookup fills its outputs with stale values first, so a case that expects nothing also checks
// that the lists and the special type are emptied.
TEST_P(RegionBoxExamples, AsThePartsGiveThem) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(Lookup(c.Country, c.ID, c.Date), c.Expected);
}

const Result kNone{"", "", ""};

// Cases named Before, From or After stand on the two sides of one boundary, so moving a layout by
// a day breaks one of them. Dates such as 0 and 2030 show that the first and last layouts have no
// outer limit. Both lists are written in table order with their codes; "(21)" and "21" are
// different names. When a layout changes, the cases on its date and those of its mirror have to be
// adapted together.
INSTANTIATE_TEST_SUITE_P(
    Tables, RegionBoxExamples,
    ::testing::Values(
        BoxCase{"SK5Before2010", laSK, 5, JustBefore(2010, 1, 1), {"", "25:41", ""}},
        BoxCase{"SK5From2010", laSK, 5, Day(2010, 1, 1), {"", "27:41", ""}},
        BoxCase{"SK5From2012", laSK, 5, Day(2012, 1, 1), {"", "30:41", ""}},
        BoxCase{"SK902In2011", laSK, 902, Day(2011, 12, 31), kNone},
        BoxCase{"SK902In2012", laSK, 902, Day(2012, 12, 31), {"-26:1", "", ""}},
        BoxCase{"SK902From2013", laSK, 902, Day(2013, 1, 1), {"-15:1, -16:1", "", ""}},
        BoxCase{"SK59In2010", laSK, 59, Day(2010, 12, 31), {"", "26:41", ""}},
        BoxCase{"SK59From2011", laSK, 59, Day(2011, 1, 1), kNone},
        BoxCase{"SK11In2011", laSK, 11, Day(2011, 12, 31), {"-03:1", "-04:11", ""}},
        BoxCase{"SK40Before2010", laSK, 40, Day(2009, 12, 31), {"11:1", "12:11, 19:41", ""}},
        BoxCase{"SK40From2010", laSK, 40, Day(2010, 1, 1), {"13:1", "14:11, 21:41", ""}},
        BoxCase{"SK3Before2010", laSK, 3, Day(2009, 12, 31), {"13:1, 14:1", "", ""}},
        BoxCase{"SK905", laSK, 905, Day(2013, 1, 1), kNone},
        BoxCase{"SK19From2010", laSK, 19, Day(2010, 1, 1), {"-15:1", "", ""}},
        BoxCase{"SI1Before2008", laSI, 1, Day(2007, 12, 31) + 0.99999, {"11:1", "31:11", ""}},
        BoxCase{"SI1From2008", laSI, 1, Day(2008, 1, 1), {"11:1", "22:11", ""}},
        BoxCase{"SI10Before2008", laSI, 10, JustBefore(2008, 1, 1), {"16:1", "", ""}},
        BoxCase{"SI10From2014", laSI, 10, Day(2014, 1, 1), {"12:1", "", ""}},
        BoxCase{"SI13Before2010", laSI, 13, Day(2009, 12, 31), kNone},
        BoxCase{"SI33From2010", laSI, 33, Day(2010, 1, 1), {"-11a:1", "", ""}},
        BoxCase{"SI46Before2008", laSI, 46, Day(2007, 1, 1), {"23:1", "35:11, 46:41", ""}},
        BoxCase{"SI46From2008", laSI, 46, Day(2008, 1, 1), {"31:1", "25:11, 41:41", ""}},
        BoxCase{"SI73Before2008", laSI, 73, Day(2007, 1, 1), kNone},
        BoxCase{"SI96From2008", laSI, 96, Day(2008, 1, 1), {"-33:1, -35:1", "", ""}},
        BoxCase{"SI96Before2008", laSI, 96, JustBefore(2008, 1, 1), kNone},
        BoxCase{"SI88In2013", laSI, 88, Day(2013, 12, 31), {"-31:1, -35:1", "-25:11, -42:41", ""}},
        BoxCase{"SI88From2014", laSI, 88, Day(2014, 1, 1), {"-31:1, -35:1", "-25:11, -42:41", ""}},
        BoxCase{"SI54Before2008", laSI, 54, Day(2007, 1, 1), {"", "45:41", ""}},
        BoxCase{"SI54From2008", laSI, 54, Day(2008, 1, 1), {"", "43:41", ""}},
        BoxCase{"SI210", laSI, 210, Day(2014, 1, 1), kNone},
        BoxCase{"ZA207At0", laZA, 207, 0, {"-10:31", "-11:11", ""}},
        BoxCase{"ZA201In2030", laZA, 201, Day(2030, 1, 1), {"", "18:41", ""}},
        BoxCase{"ZA205", laZA, 205, Day(1990, 1, 1), {"-5:1", "", ""}},
        BoxCase{"ZA106", laZA, 106, Day(2014, 1, 1), kNone},
        BoxCase{"CH1Before2010", laCH, 1, JustBefore(2010, 1, 1), {"010:1, 070:1", "070:11", ""}},
        BoxCase{"CH1In2010", laCH, 1, Day(2010, 1, 1), {"200:1, 300:1", "300:11", ""}},
        BoxCase{"CH1From2011", laCH, 1, Day(2011, 1, 1), {"200:1, 301:1", "301:11", ""}},
        BoxCase{"CH101Before", laCH, 101, Day(2010, 6, 30), kNone},
        BoxCase{"CH101From", laCH, 101, Day(2010, 7, 1), {"200:1, 300:1", "300:11", ""}},
        BoxCase{"CH102In2010", laCH, 102, Day(2010, 12, 31), {"200:1, 311:1", "311:11", ""}},
        BoxCase{"CH102From2011", laCH, 102, Day(2011, 1, 1), {"200:1, 310:1", "310:11", ""}},
        BoxCase{"CH999", laCH, 999, Day(2014, 1, 1), {"900:1", "", ""}},
        BoxCase{"CH4From2010", laCH, 4, Day(2010, 1, 1), {"", "415:11", ""}},
        BoxCase{"CH24From2010", laCH, 24, Day(2010, 1, 1), {"", "410:11", ""}},
        BoxCase{"CH25Before2010", laCH, 25, Day(2009, 12, 31), {"-020:1, -071:1", "-071:11", ""}},
        BoxCase{"CH25From2010", laCH, 25, Day(2010, 1, 1), kNone},
        BoxCase{"CH31From2011", laCH, 31, Day(2011, 1, 1), {"235:1", "", ""}},
        BoxCase{"RS204", laRS, 204, JustBefore(2014, 1, 1), {"008:1", "103:11, 108:41", ""}},
        BoxCase{"RS304", laRS, 304, Day(2014, 1, 1), {"-008:1", "-103:11, -108:41", ""}},
        BoxCase{"RS107", laRS, 107, Day(2014, 1, 1), kNone},
        BoxCase{"ME203", laME, 203, Day(2014, 1, 1), {"", "18L:11, 18R:41", ""}},
        BoxCase{"ME303", laME, 303, 0, {"", "-18L:11, -18R:41", ""}},
        BoxCase{"ME3", laME, 3, Day(2030, 12, 31), {"11:1", "15:11", ""}},
        BoxCase{"ME305", laME, 305, Day(2030, 12, 31), kNone},
        BoxCase{"FRMO301Before2012", lrFRMO, 301, Day(2011, 12, 31) + 0.99, {"", "21:11, (21):11, 15:41", ""}},
        BoxCase{"FRMO301From2012", lrFRMO, 301, Day(2012, 1, 1), {"3C:1", "21:11, (21):11, 15:41", ""}},
        BoxCase{"FRMO102From2012", lrFRMO, 102, Day(2014, 1, 1), {"", "21:41, (21):41", ""}},
        BoxCase{"FRMO243", lrFRMO, 243, Day(2014, 1, 1), kNone},
        BoxCase{"FRMO213", lrFRMO, 213, Day(2014, 1, 1),
                {"03:1, 14:1, 36:1", "14:11, 17:11, 18:11, 36:11, 19:41", ""}},
        BoxCase{"FRCO84", lrFRCO, 84, Day(2013, 1, 1), {"02:1, 14:1, 40:1", "14:11, 40:11", ""}},
        BoxCase{"FRCO301Before2012", lrFRCO, 301, JustBefore(2012, 1, 1), {"", "21:11, (21):11, 15:41", ""}},
        BoxCase{"FRCO103", lrFRCO, 103, Day(2014, 1, 1), {"", "21:41, (21):41", ""}},
        BoxCase{"FRCO300", lrFRCO, 300, Day(2014, 1, 1), kNone},
        BoxCase{"FRDO451", lrFRDO, 451, Day(2000, 1, 1), {"-24:1", "", ""}},
        BoxCase{"FRDO301Before", lrFRDO, 301, Day(2011, 12, 31), {"", "21:11, (21):11, 15:41", ""}},
        BoxCase{"FRDO301After", lrFRDO, 301, Day(2012, 1, 1), {"3C:1", "21:11, (21):11, 15:41", ""}},
        BoxCase{"FRDO3", lrFRDO, 3, Day(2012, 1, 1), kNone},
        BoxCase{"ATJU1", lrATJU, 1, 0, {"000:1, 011:1, 000:3, 011:3", "", ""}},
        BoxCase{"ATJU33", lrATJU, 33, Day(2030, 1, 1), {"-000:1, -015:1, -000:3, -015:3", "", ""}},
        BoxCase{"ATJU221", lrATJU, 221, Day(2030, 1, 1),
                {"-070:1, -088:1, -070:3, -088:3", "-088:11, -065:41, -028:41, -088:13, -065:43, -028:43", ""}},
        BoxCase{"ATJU98", lrATJU, 98, Day(2030, 1, 1), {"", "-032:11, -089:41", ""}},
        BoxCase{"ATJU96", lrATJU, 96, Day(2030, 1, 1), {"", "-EUsT:11, -083:41, -EUsT:13, -083:43", ""}},
        BoxCase{"ATJU3", lrATJU, 3, Day(2030, 1, 1), kNone},
        BoxCase{"PTAZ11", lrPTAZ, 11, Day(2000, 1, 1), {"-A_1:1, -A_L01:3", "-A_2:11", ""}},
        BoxCase{"PTMA719Before", lrPTMA, 719, Day(2009, 12, 31) + 0.999, kNone},
        BoxCase{"PTMA719From", lrPTMA, 719, Day(2010, 1, 1), {"-M_14:1, -M_L42:3", "", ""}},
        BoxCase{"PTMA65From", lrPTMA, 65, Day(2010, 1, 1), {"-M_12:1, -M_L38:3", "-M_13:11, -M_20:41, -M_L50:43", ""}},
        BoxCase{"PTMA138", lrPTMA, 138, Day(2000, 1, 1),
                {"M_3:1, M_L12:3", "M_4:11, M_24:41, M_L60:13, M_L53:43", ""}},
        BoxCase{"PTMA87Before", lrPTMA, 87, JustBefore(2010, 1, 1), kNone},
        BoxCase{"PTMA17Before", lrPTMA, 17, JustBefore(2010, 1, 1), {"-M_8:1, -M_L04:3", "", ""}},
        BoxCase{"PTMA330From", lrPTMA, 330, Day(2010, 1, 1), {"-M_L42:3", "", ""}},
        BoxCase{"PTMA446", lrPTMA, 446, Day(2014, 1, 1), kNone},
        BoxCase{"ESGC1Before", lrESGC, 1, JustBefore(2012, 7, 1), {"01:1, 01:3, 78:3", "07:11, 02:13", ""}},
        BoxCase{"ESGC1Suffix", lrESGC, 1, Day(2012, 7, 1), {"01:1, 01.B:3, 78:3", "07:11, 02.B:13", ""}},
        BoxCase{"ESGC101Suffix", lrESGC, 101, Day(2012, 8, 15), {"-01:1, -01.B:3, -78:3", "-07:11, -02.B:13", ""}},
        BoxCase{"ESGC9Suffix", lrESGC, 9, Day(2012, 9, 1), {"06:1, 11:3, 88:3", "12:11, 12:13", ""}},
        BoxCase{"ESGC201Before", lrESGC, 201, JustBefore(2014, 1, 1), {"", "16:41, 44:43", ""}},
        BoxCase{"ESGC301From", lrESGC, 301, Day(2014, 1, 1), {"", "-16:41, -44:43, -91:53", ""}},
        BoxCase{"ESGC366", lrESGC, 366, Day(2012, 9, 1), {"", "-14:11", ""}},
        BoxCase{"ESGC268", lrESGC, 268, Day(2014, 1, 1), kNone},
        BoxCase{"ESAN63Before", lrESAN, 63, Day(2010, 12, 31) + 0.999, kNone},
        BoxCase{"ESAN63From", lrESAN, 63, Day(2011, 1, 1), {"131:1, 131:2, 949:3", "141:41, 951:43", ""}},
        BoxCase{"ESAN63Last", lrESAN, 63, Day(2013, 12, 31) + 0.999, {"131:1, 131:2, 949:3", "141:41, 951:43", ""}},
        BoxCase{"ESAN63After", lrESAN, 63, Day(2014, 1, 1), kNone},
        BoxCase{"ESAN323", lrESAN, 323, Day(2012, 1, 1),
                {"-131:1, -05:1, -131:2, -05:2, -909:3, -942:3, -950:3",
                 "-15:11, -141:41, -15:42, -910:13, -948:43", ""}},
        BoxCase{"ESNV1Last", lrESNV, 1, JustBefore(2014, 1, 1), {"05:1, 05:2", "15:11, 15:12", ""}},
        BoxCase{"ESNV1After", lrESNV, 1, Day(2014, 1, 1), kNone},
        BoxCase{"ESNV63Last", lrESNV, 63, Day(2010, 12, 31), {"31:1, 31:2, 949:3", "41:41, 41:42, 951:43", ""}},
        BoxCase{"ESNV63After", lrESNV, 63, Day(2011, 1, 1), kNone},
        BoxCase{"ESNV60After2011", lrESNV, 60, Day(2011, 1, 1), {"31:1, 31:2, 950:3", "41:41, 41:42, 948:43", ""}},
        BoxCase{"ESNV329", lrESNV, 329, Day(1999, 1, 1), {"-171:1, -954:3", "", ""}},
        BoxCase{"ESNV780", lrESNV, 780, Day(2000, 1, 1),
                {"-172:1, -174:1, -172:2, -174:2, -909:3, -950:3",
                 "-173:11, -175:41, -173:12, -175:42, -910:13, -948:43", ""}},
        BoxCase{"ESVZ1Before", lrESVZ, 1, JustBefore(2014, 1, 1), kNone},
        BoxCase{"ESVZ1From", lrESVZ, 1, Day(2014, 1, 1), {"03:1, 17:3, 13:5", "04:11, 18:13, 14:15", "VG"}},
        BoxCase{"ESVZ8From", lrESVZ, 8, Day(2014, 1, 1), {"", "", "VG"}},
        BoxCase{"ESVZ8Before", lrESVZ, 8, Day(2013, 1, 1), kNone},
        BoxCase{"ESVZ11162", lrESVZ, 11162, Day(2014, 1, 1),
                {"-74:1, -202:41, -113:3, -94:5, -162:45",
                 "-24:41, -203:41, -76:41, -42:43, -115:43, -35:45, -163:45, -96:45", "VG"}},
        BoxCase{"ESVZ50", lrESVZ, 50, Day(2014, 1, 1), {"-155:3", "", "VG"}},
        BoxCase{"ESVZ321", lrESVZ, 321, Day(2014, 1, 1), {"-155:3", "", "VG"}},
        BoxCase{"ESVZ35", lrESVZ, 35, Day(2014, 1, 1), {"-05:1, -23:3, -15:5", "-06:11, 24:13, 16:15", "VG"}},
        BoxCase{"ESVZ1118", lrESVZ, 1118, Day(2014, 1, 1), kNone},
        BoxCase{"ESGP1Before", lrESGP, 1, JustBefore(2014, 1, 1), kNone},
        BoxCase{"ESGP4", lrESGP, 4, Day(2014, 1, 1),
                {"06:1, 06:2, 06:3, 93:3, 82:3, VG14:3, VG99:3, VG88:43, 162:4, 247:4, 236:4, 12:5",
                 "07:11, 07:12, 07:13, VG15:13, 163:14, 13:15", "VG"}},
        BoxCase{"ESGP604", lrESGP, 604, Day(2014, 1, 1), {"6:31, VG06:3, VG99:3, VG88:3", "VG07:13", ""}},
        BoxCase{"ESGP219", lrESGP, 219, Day(2014, 1, 1), {"VG08:3", "VG09:13", ""}},
        BoxCase{"ESGP47", lrESGP, 47, Day(2014, 1, 1), {"", "", "VG"}},
        BoxCase{"ESGP760", lrESGP, 760, Day(2014, 1, 1), {"-VG29:43, -VG56:43, -24:65", "-VG30:43, -VG57:43", "-23"}},
        BoxCase{"ESGP1760", lrESGP, 1760, Day(2014, 1, 1),
                {"-VG29:43, -VG67:43, -24:65", "-VG30:43, -VG68:43", "-23"}},
        BoxCase{"ESGP797", lrESGP, 797, Day(2014, 1, 1),
                {"-04:1, -4:31, -04:2, -VG04:3, -VG88:3", "-05:11, -05:12, -VG05:13", ""}},
        BoxCase{"ESGP191", lrESGP, 191, Day(2014, 1, 1),
                {"-04:1, -04:2, -04:3, -93:3, -82:3, -VG12:3, -VG99:3, -VG88:43, -160:4, -247:4, -236:4, -10:5",
                 "-05:11, -05:12, -05:13, -VG13:13, -161:14, -11:15", "VG"}},
        BoxCase{"ESGP10060", lrESGP, 10060, Day(2014, 1, 1),
                {"17:41, 49:41, 17:42, 49:42, 21:43, 50:43, VG31:43, VG56:43, 177:44, 204:44, 25:45, 52:45",
                 "18:41, 50:41, 18:42, 50:42, 22:43, 51:43, VG32:43, VG57:43, 178:44, 205:44, 26:45, 53:45", "VG"}},
        BoxCase{"ESGP11060", lrESGP, 11060, Day(2014, 1, 1),
                {"17:41, 49:41, 17:42, 49:42, 21:43, 61:43, VG31:43, VG67:43, 177:44, 215:44, 25:45, 52:45",
                 "18:41, 50:41, 18:42, 50:42, 22:43, 62:43, VG32:43, VG68:43, 178:44, 216:44, 26:45, 53:45", "VG"}},
        BoxCase{"ESGP1025", lrESGP, 1025, Day(2014, 1, 1),
                {"43:1, 17:41, 43:2, 17:42, 02:3, 94:3, VG10:3, VG100:3, 21:43, 57:43, VG31:43, VG63:43, 158:4, "
                 "248:4, 177:44, 211:44, 46:5, 25:45",
                 "44:11, 18:41, 44:12, 18:42, 03:13, VG11:13, 22:43, 58:43, VG32:43, VG64:43, 159:14, 178:44, "
                 "212:44, 47:15, 26:45",
                 "VG"}},
        BoxCase{"ESGP1222", lrESGP, 1222, Day(2014, 1, 1),
                {"32:1, 32:2, 92:3, 93:3, VG98:3, VG99:3, 246:4, 247:4", "", "VG"}},
        BoxCase{"ESGP778", lrESGP, 778, Day(2014, 1, 1), kNone},
        BoxCase{"ESLV1Before", lrESLV, 1, Day(2013, 12, 31) + 0.999, kNone},
        BoxCase{"ESLV1From", lrESLV, 1, Day(2014, 1, 1), {"01:1, 01:3, 153:3, 01:5", "03:11, 03:13, 03:15", "VG"}},
        BoxCase{"ESLV34", lrESLV, 34, Day(2014, 1, 1),
                {"-01:1, -01:3, -161:3, -153:3, -01:5", "-03:11, -03:13, -03:15", "VG"}},
        BoxCase{"ESLV183", lrESLV, 183, Day(2014, 1, 1), {"", "", "VG"}},
        BoxCase{"ESLV761", lrESLV, 761, Day(2014, 1, 1), {"-607:43", "-608:43, -37:45", "VG"}},
        BoxCase{"ESLV304", lrESLV, 304, Day(2014, 1, 1),
                {"-372:1, -30:41, -19:3, -76:43, -372:5", "-373:11, -31:41, -20:13, -78:43, -373:15, -30:45", "VG"}},
        BoxCase{"ESLV325", lrESLV, 325, Day(2014, 1, 1), {"-359:3", "-360:13", "VG"}},
        BoxCase{"ESLV998", lrESLV, 998, Day(2014, 1, 1), {"180:1, 180:5", "181:11, 181:15", "VG"}},
        BoxCase{"ESLV97", lrESLV, 97, Day(2014, 1, 1), kNone},
        BoxCase{"GREZ44Before", lrGREZ, 44, JustBefore(2014, 1, 1), {"304:1, 354:1, 341:1", "334:11, 374:41", ""}},
        BoxCase{"GREZ44In2014", lrGREZ, 44, Day(2014, 1, 1), {"304:1, 341:1, 354:41", "334:11, 374:41", ""}},
        BoxCase{"GREZ44End2014", lrGREZ, 44, JustBefore(2015, 1, 1), {"304:1, 341:1, 354:41", "334:11, 374:41", ""}},
        BoxCase{"GREZ44From2015", lrGREZ, 44, Day(2015, 1, 1),
                {"304:1, 364:41, START 1/1/2015:2", "334:11, 384:41", ""}},
        BoxCase{"GREZ59Before", lrGREZ, 59, JustBefore(2010, 4, 1), kNone},
        BoxCase{"GREZ59From", lrGREZ, 59, Day(2010, 4, 1), {"304:1, 344:1, 354:1", "334:11, 374:41", ""}},
        BoxCase{"GREZ41In2014", lrGREZ, 41, Day(2014, 1, 1), kNone},
        BoxCase{"GREZ7In2015", lrGREZ, 7, Day(2015, 1, 1), kNone},
        BoxCase{"GREZ12Before", lrGREZ, 12, JustBefore(2015, 1, 1), kNone},
        BoxCase{"GREZ21From2015", lrGREZ, 21, Day(2015, 1, 1), {"-304:1, START 1/1/2015:2", "-334:11", ""}},
        BoxCase{"GREZ160In2012", lrGREZ, 160, Day(2012, 6, 30), kNone},
        BoxCase{"GREZ169In2012", lrGREZ, 169, Day(2012, 6, 30), {"-305:1, -344:1, -355:1", "-335:11, -375:41", ""}},
        BoxCase{"GREZ169In2014", lrGREZ, 169, Day(2014, 1, 1), kNone},
        BoxCase{"GREZ73In2012", lrGREZ, 73, Day(2012, 1, 1), {"303:1, 344:1, 357:1", "336:11, 377:41", ""}},
        BoxCase{"GREZ73In2014", lrGREZ, 73, Day(2014, 6, 1), {"306:1, 344:1, 357:41", "336:11, 377:41", ""}},
        BoxCase{"GREZ73In2015", lrGREZ, 73, Day(2015, 1, 1), kNone},
        BoxCase{"GREZ3At0", lrGREZ, 3, 0, {"306:1", "336:11", ""}},
        BoxCase{"GREZ190", lrGREZ, 190, Day(2015, 1, 1), kNone}),
    [](const auto& info) { return std::string(info.param.Name); });

// One worked transaction lookup, with the same demands on Name as for the box cases. An expected 0
// covers both an ID held with 0 and one that is not held, because the lookup starts from a preset
// of 0.
struct TransactionCase {
  const char* Name;
  TCountry Country;
  int Transaction;
  TDateTime Date;
  int Expected;
};

class RegionTransactionExamples : public ::testing::TestWithParam<TransactionCase> {};

TEST_P(RegionTransactionExamples, AsThePartsGiveThem) {
  const TransactionCase& c = GetParam();
  EXPECT_EQ(Combination(c.Country, c.Transaction, c.Date), c.Expected);
}

// These values are fixed numbers and not derived from a rule, so they also cover what ExpectPairs
// leaves out: excepted invoices such as Swiss 1052, credit notes such as PTMA 519, and dates for
// which a partner function gives no expectation. Where a transaction changes several times, each
// window has its case, as for Slovak 35 with 65, 202 and 903.
INSTANTIATE_TEST_SUITE_P(
    Tables, RegionTransactionExamples,
    ::testing::Values(
        TransactionCase{"SK35Before2010", laSK, 35, Day(2009, 12, 31), 65},
        TransactionCase{"SK35In2010", laSK, 35, Day(2010, 1, 1), 202},
        TransactionCase{"SK35From2012", laSK, 35, Day(2012, 1, 1), 903},
        TransactionCase{"SK34From2010", laSK, 34, Day(2010, 1, 1), 102},
        TransactionCase{"SK709Before2010", laSK, 709, JustBefore(2010, 1, 1), 0},
        TransactionCase{"SK709In2010", laSK, 709, Day(2010, 1, 1), 19},
        TransactionCase{"SK709From2012", laSK, 709, Day(2012, 1, 1), 19},
        TransactionCase{"SK1574Before", laSK, 1574, JustBefore(2010, 1, 1), 35},
        TransactionCase{"SK1574After", laSK, 1574, Day(2010, 1, 1), 0},
        TransactionCase{"SK3016Before", laSK, 3016, JustBefore(2012, 1, 1), 0},
        TransactionCase{"SK3016After", laSK, 3016, Day(2012, 1, 1), 34},
        TransactionCase{"SK2436Before2012", laSK, 2436, Day(2011, 12, 31), 13},
        TransactionCase{"SK2436From2012", laSK, 2436, Day(2012, 1, 1), 902},
        TransactionCase{"SK3092", laSK, 3092, Day(2012, 1, 1), 0},
        TransactionCase{"SI664Before", laSI, 664, Day(2007, 12, 31) + 0.9999, 8},
        TransactionCase{"SI664After", laSI, 664, Day(2008, 1, 1), 1},
        TransactionCase{"SI34In2009", laSI, 34, Day(2009, 1, 1), 58},
        TransactionCase{"SI35From2010", laSI, 35, Day(2010, 1, 1), 202},
        TransactionCase{"SI1150In2009", laSI, 1150, Day(2009, 1, 1), 0},
        TransactionCase{"SI1150From2010", laSI, 1150, Day(2010, 1, 1), 10},
        TransactionCase{"SI37From2014", laSI, 37, Day(2014, 1, 1), 88},
        TransactionCase{"SI909Before", laSI, 909, Day(2007, 1, 1), 81},
        TransactionCase{"SI1716Before", laSI, 1716, Day(2007, 1, 1), 53},
        TransactionCase{"SI1717Before", laSI, 1717, Day(2007, 1, 1), 83},
        TransactionCase{"SI1717From2008", laSI, 1717, Day(2008, 1, 1), 96},
        TransactionCase{"SI1443From2010", laSI, 1443, Day(2010, 1, 1), 206},
        TransactionCase{"SI1442Before", laSI, 1442, Day(2009, 12, 31), 0},
        TransactionCase{"SI2436", laSI, 2436, Day(2000, 1, 1), 30},
        TransactionCase{"SI4010", laSI, 4010, Day(2000, 1, 1), 0},
        TransactionCase{"ZA809", laZA, 809, Day(1990, 1, 1), 201},
        TransactionCase{"ZA975", laZA, 975, Day(2030, 1, 1), 303},
        TransactionCase{"ZA2494", laZA, 2494, Day(2030, 1, 1), 204},
        TransactionCase{"ZA2465", laZA, 2465, Day(2030, 1, 1), 0},
        TransactionCase{"CH1052Before", laCH, 1052, Day(2009, 12, 31), 0},
        TransactionCase{"CH1052After", laCH, 1052, Day(2010, 1, 1), 24},
        TransactionCase{"CH1053After", laCH, 1053, Day(2010, 1, 1), 4},
        TransactionCase{"CH738", laCH, 738, Day(2010, 3, 1), 101},
        TransactionCase{"CH568After", laCH, 568, Day(2010, 1, 1), 12},
        TransactionCase{"CH570After", laCH, 570, Day(2010, 1, 1), 0},
        TransactionCase{"RS2606", laRS, 2606, Day(2000, 1, 1), 305},
        TransactionCase{"RS2459", laRS, 2459, Day(2000, 1, 1), 1},
        TransactionCase{"ME2", laME, 2, Day(2014, 1, 1), 0},
        TransactionCase{"FRMO657Before", lrFRMO, 657, Day(2011, 12, 31), 103},
        TransactionCase{"FRMO657After", lrFRMO, 657, Day(2012, 1, 1), 101},
        TransactionCase{"FRMO793Before", lrFRMO, 793, Day(2011, 12, 31), 102},
        TransactionCase{"FRMO2543Before", lrFRMO, 2543, Day(2011, 12, 31), 235},
        TransactionCase{"FRMO2543After", lrFRMO, 2543, Day(2012, 1, 1), 231},
        TransactionCase{"FRMO109", lrFRMO, 109, Day(2012, 1, 1), 302},
        TransactionCase{"FRMO1571", lrFRMO, 1571, Day(2012, 1, 1), 0},
        TransactionCase{"FRMO2765", lrFRMO, 2765, Day(2012, 1, 1), 0},
        TransactionCase{"FRCO2545Before", lrFRCO, 2545, JustBefore(2012, 1, 1), 236},
        TransactionCase{"FRCO2545After", lrFRCO, 2545, Day(2012, 1, 1), 231},
        TransactionCase{"FRCO661Before", lrFRCO, 661, JustBefore(2012, 1, 1), 103},
        TransactionCase{"FRCO663", lrFRCO, 663, Day(2012, 1, 1), 302},
        TransactionCase{"FRCO2436", lrFRCO, 2436, Day(2012, 1, 1), 104},
        TransactionCase{"FRDO617", lrFRDO, 617, Day(2000, 1, 1), 101},
        TransactionCase{"FRDO616", lrFRDO, 616, Day(2000, 1, 1), 0},
        TransactionCase{"FRDO637", lrFRDO, 637, Day(2000, 1, 1), 401},
        TransactionCase{"FRDO657Before", lrFRDO, 657, Day(2011, 12, 31), 103},
        TransactionCase{"FRDO793Before", lrFRDO, 793, Day(2011, 12, 31), 102},
        TransactionCase{"FRDO793After", lrFRDO, 793, Day(2012, 1, 1), 101},
        TransactionCase{"FRDO2452", lrFRDO, 2452, Day(2012, 1, 1), 104},
        TransactionCase{"PT22Before", lrPTMA, 22, JustBefore(2010, 1, 1), 33},
        TransactionCase{"PT22After", lrPTMA, 22, Day(2010, 1, 1), 471},
        TransactionCase{"PT4009After", lrPTMA, 4009, Day(2010, 1, 1), 17},
        TransactionCase{"PTMA758After", lrPTMA, 758, Day(2010, 1, 1), 207},
        TransactionCase{"PTAZ758After", lrPTAZ, 758, Day(2010, 1, 1), 0},
        TransactionCase{"PTAZ758Before", lrPTAZ, 758, Day(2009, 12, 31), 5},
        TransactionCase{"PTMA1023After", lrPTMA, 1023, Day(2010, 1, 1), 178},
        TransactionCase{"PT421After", lrPTAZ, 421, Day(2010, 1, 1), 530},
        TransactionCase{"PT605Before", lrPTMA, 605, Day(2009, 12, 31), 0},
        TransactionCase{"PT605After", lrPTMA, 605, Day(2010, 1, 1), 17},
        TransactionCase{"PT507After", lrPTMA, 507, Day(2010, 1, 1), 437},
        TransactionCase{"PT519After", lrPTMA, 519, Day(2010, 1, 1), 535},
        TransactionCase{"PT688Before", lrPTMA, 688, Day(2009, 12, 31), 0},
        TransactionCase{"PT2718After", lrPTMA, 2718, Day(2010, 1, 1), 308},
        TransactionCase{"PT57After", lrPTMA, 57, Day(2010, 1, 1), 587},
        TransactionCase{"PT58", lrPTMA, 58, Day(2010, 1, 1), 0},
        TransactionCase{"ESGC1053", lrESGC, 1053, Day(2014, 1, 1), 267},
        TransactionCase{"ESGC2770", lrESGC, 2770, Day(2012, 7, 1), 331},
        TransactionCase{"ESGC232", lrESGC, 232, Day(2012, 7, 1), 0},
        TransactionCase{"ESNV10Before", lrESNV, 10, JustBefore(2010, 1, 1), 0},
        TransactionCase{"ESNV10After", lrESNV, 10, Day(2010, 1, 1), 204},
        TransactionCase{"ESNV851", lrESNV, 851, Day(2030, 1, 1), 36},
        TransactionCase{"ESNV108In2011", lrESNV, 108, Day(2011, 1, 1), 63},
        TransactionCase{"ESVZ2646", lrESVZ, 2646, Day(2014, 1, 1), 1118},
        TransactionCase{"ESVZ1301", lrESVZ, 1301, Day(2014, 1, 1), 1048},
        TransactionCase{"ESVZ3005", lrESVZ, 3005, Day(2014, 1, 1), 794},
        TransactionCase{"ESVZ22", lrESVZ, 22, Day(2014, 1, 1), 0},
        TransactionCase{"ESGP313", lrESGP, 313, Day(2014, 1, 1), 1053},
        TransactionCase{"ESLV313", lrESLV, 313, Day(2014, 1, 1), 53},
        TransactionCase{"ESGP2764", lrESGP, 2764, Day(2014, 1, 1), 1778},
        TransactionCase{"ESLV2764", lrESLV, 2764, Day(2014, 1, 1), 778},
        TransactionCase{"ESGP694", lrESGP, 694, Day(2014, 1, 1), 97},
        TransactionCase{"ESLV694", lrESLV, 694, Day(2014, 1, 1), 0},
        TransactionCase{"ESGP157", lrESGP, 157, Day(2014, 1, 1), 778},
        TransactionCase{"ESLV1053", lrESLV, 1053, Day(2014, 1, 1), 312},
        TransactionCase{"GREZ10Before", lrGREZ, 10, JustBefore(2010, 1, 1), 51},
        TransactionCase{"GREZ11After", lrGREZ, 11, Day(2010, 1, 1), 160},
        TransactionCase{"GREZ1300In2013", lrGREZ, 1300, JustBefore(2014, 1, 1), 7},
        TransactionCase{"GREZ1301From2014", lrGREZ, 1301, Day(2014, 1, 1), 31},
        TransactionCase{"GREZ2588After", lrGREZ, 2588, Day(2010, 1, 1), 172},
        TransactionCase{"GREZ1571After", lrGREZ, 1571, Day(2010, 1, 1), 0},
        TransactionCase{"GREZ759Before", lrGREZ, 759, Day(2009, 1, 1), 27},
        TransactionCase{"GREZ2436", lrGREZ, 2436, Day(2015, 1, 1), 29}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
