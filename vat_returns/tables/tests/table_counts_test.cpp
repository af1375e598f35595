// The figures that the tables state: how many IDs and codes each table holds, which of them yield
// something, their key sets, the days on which their layouts change, and what each date step does to
// the codes of a transaction table.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vat_returns/tables/tests/case_names.h"
#include "vat_returns/tables/tests/italian_box_families.h"
#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

// Both ends count as inside: In(2435, 2435, 2764) and In(2764, 2435, 2764) are true. With a
// greater than b nothing is inside.
bool In(int c, int a, int b) { return c >= a && c <= b; }

// Marks a figure that a row leaves open. A size or a count is never negative, so -1 cannot be
// mistaken for a figure, while 0 stays a real statement: .HeldLater = 0 and .WithCombination = 0
// are checked like other numbers.
constexpr int kNotStated = -1;
// One row of expectations per country or region. A row names just the figures stated for its
// table; the rest keep kNotStated and are skipped by the test. Designated initializers must follow
// the order of declaration, so moving a field here means reordering the rows that use it.
struct Count {
  TCountry Country;
  int BoxRows = kNotStated;    // combination IDs with a row
  int WithBoxes = kNotStated;  // combination IDs with a box in some layout
  // State both ends or neither. The test looks at the first one alone to decide whether to check,
  // so a first without a last would compare the highest ID with -1, and a last without a first
  // would not be looked at. The same holds for the combination pair below.
  int FirstWithBoxes = kNotStated, LastWithBoxes = kNotStated;
  int Held = kNotStated;             // transaction codes
  int WithCombination = kNotStated;  // codes with a combination other than 0 in some layout
  int FirstWithCombination = kNotStated, LastWithCombination = kNotStated;
  int HeldLater = kNotStated;            // codes without a layout from the beginning
  // The two change counts differ in how they read a date on which a code writes nothing. A code
  // that goes from no value to a stored 0 counts as changing here, but not in the count from zero,
  // where both sides read as 0.
  int ChangingFromNothing = kNotStated;  // codes whose value changes, where "nothing written" counts as a value
  int ChangingFromZero = kNotStated;     // codes whose value changes, as the engine (presetting 0) sees them
  int Yielded = kNotStated;              // distinct combinations other than 0 that the codes yield
};

// Differences and sums keep the parts of a figure visible: 1162 - 614 stands for 548 codes, 144 +
// 80 for 224. The order of the rows matters to the test names, which are looked up by position in
// this array.
const Count kCounts[] = {
    {.Country = laBE, .WithBoxes = 78, .WithCombination = 888},
    {.Country = laDK, .WithBoxes = 30, .WithCombination = 246},
    {.Country = laNL, .WithBoxes = 28, .WithCombination = 1162 - 614},
    {.Country = laFR, .WithBoxes = 84, .WithCombination = 1142 - 418},
    // the Spanish box table is checked by its key set
    {.Country = laES, .Held = 1230, .WithCombination = 572, .HeldLater = 66, .Yielded = 178},
    {.Country = laGR, .BoxRows = 82, .Held = 1186, .WithCombination = 512, .HeldLater = 0, .Yielded = 78},
    {.Country = laDE, .BoxRows = 158, .Held = 1224, .HeldLater = 144, .ChangingFromNothing = 144 + 80},
    {.Country = laSE, .BoxRows = 130, .Held = 1092, .WithCombination = 626, .HeldLater = 14 + 2, .Yielded = 62},
    {.Country = laAU,
     .BoxRows = 37,
     .Held = 1410,
     .WithCombination = 94,
     .HeldLater = 0,
     .ChangingFromNothing = 0,
     .Yielded = 28},
    {.Country = laBG,
     .BoxRows = 40,
     .Held = 1048,
     .WithCombination = 368,
     .HeldLater = 44,
     .ChangingFromNothing = 96,
     .Yielded = 26},
    {.Country = laHR, .BoxRows = 96, .Held = 1412, .WithCombination = 416, .HeldLater = 6, .Yielded = 64},
    {.Country = laCY, .BoxRows = 26, .Held = 1116, .HeldLater = 28, .Yielded = 26},
    {.Country = laCZ, .BoxRows = 110, .Held = 1218, .HeldLater = 100, .Yielded = 90},
    {.Country = laEE,
     .BoxRows = 66,
     .Held = 1186,
     .WithCombination = 418,
     .HeldLater = 24 + 10,
     .ChangingFromNothing = 120},
    {.Country = laHU,
     .WithBoxes = 434,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 908,
     .WithCombination = 764,
     .FirstWithCombination = 5,
     .LastWithCombination = 4009},
    {.Country = laIS,
     .WithBoxes = 10,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 301,
     .WithCombination = 156,
     .FirstWithCombination = 112,
     .LastWithCombination = 2464,
     .ChangingFromZero = 0},
    {.Country = laLV,
     .WithBoxes = 49,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 167,
     .WithCombination = 350,
     .FirstWithCombination = 34,
     .LastWithCombination = 4009,
     .ChangingFromZero = 98},
    {.Country = laLT,
     .WithBoxes = 62,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 212,
     .WithCombination = 698,
     .FirstWithCombination = 22,
     .LastWithCombination = 4009,
     .ChangingFromZero = 254},
    {.Country = laMT,
     .WithBoxes = 44,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 74,
     .WithCombination = 502,
     .FirstWithCombination = 22,
     .LastWithCombination = 4009,
     .ChangingFromZero = 154},
    {.Country = laNO,
     .WithBoxes = 18,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 35,
     .WithCombination = 214,
     .FirstWithCombination = 46,
     .LastWithCombination = 4009,
     .ChangingFromZero = 0},
    {.Country = laPL,
     .WithBoxes = 64,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 307,
     .WithCombination = 592,
     .FirstWithCombination = 10,
     .LastWithCombination = 4009,
     .ChangingFromZero = 178},
    {.Country = laRO,
     .WithBoxes = 72,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 999,
     .WithCombination = 728,
     .FirstWithCombination = 2,
     .LastWithCombination = 4009,
     .ChangingFromZero = 255},
    {.Country = laSG,
     .WithBoxes = 22,
     .FirstWithBoxes = 1,
     .LastWithBoxes = 320,
     .WithCombination = 126,
     .FirstWithCombination = 100,
     .LastWithCombination = 4009,
     .ChangingFromZero = 0},
    {.Country = laSK, .BoxRows = 52, .WithCombination = 388},
    {.Country = laSI, .BoxRows = 92, .WithCombination = 482 + 2},
    {.Country = laZA, .BoxRows = 23, .WithCombination = 88},
    {.Country = laCH, .BoxRows = 70, .WithCombination = 352},
    {.Country = laRS, .BoxRows = 22, .WithCombination = 172},
    {.Country = laME, .BoxRows = 16, .WithCombination = 0},
    {.Country = lrFRMO, .BoxRows = 51, .WithCombination = 582},
    {.Country = lrFRCO, .BoxRows = 77, .WithCombination = 828},
    {.Country = lrFRDO, .BoxRows = 25, .WithCombination = 237},
    {.Country = lrATJU, .BoxRows = 75, .WithCombination = 0},
    {.Country = lrPTMA, .BoxRows = 317, .WithCombination = 597},
    {.Country = lrPTAZ, .BoxRows = 317, .WithCombination = 595},
    {.Country = lrESGC, .BoxRows = 94, .WithCombination = 533},
    {.Country = lrESAN, .BoxRows = 14, .WithCombination = 0},
    {.Country = lrESNV, .BoxRows = 166, .WithCombination = 484},
    {.Country = lrESVZ, .BoxRows = 246, .WithCombination = 516},
    {.Country = lrESGP, .BoxRows = 251, .WithCombination = 518},
    {.Country = lrESLV, .BoxRows = 204, .WithCombination = 516},
    {.Country = lrGREZ, .BoxRows = 83, .WithCombination = 512},
};

// GoogleTest finds this through the namespace of Count, so it has to stay in the same namespace as
// the type. Without it a failing parameter would be printed as raw bytes instead of the country's
// code.
void PrintTo(const Count& c, std::ostream* os) { *os << Code(c.Country); }

// Holds no state; it exists so that each row of kCounts becomes a test of its own. A failed ASSERT
// then ends the checks of one country and leaves the other countries running.
class StatedCounts : public testing::TestWithParam<Count> {};

// Each table: the numbers of IDs and codes that it holds and yields, as stated for it.
TEST_P(StatedCounts, IDsAndCodes) {
  const Count& c = GetParam();
  // Guards the lookup itself. If it returned the tables of another country, the figures below
  // would be measured on the wrong data, and their failures would point at the wrong table.
  EXPECT_EQ(Tables(c.Country).Country, c.Country);
  // Skips figures that are not stated and compares the others as int, which avoids mixing signed
  // and unsigned values. A failure is reported at the line inside this lambda whichever figure it
  // concerns, so the label in what is needed to tell them apart.
  auto expect = [](int stated, std::size_t found, const char* what) {
    if (stated != kNotStated) {
      EXPECT_EQ(static_cast<int>(found), stated) << what;
    }
  };
  // Kept in variables because both the size and the two ends are needed. A std::set is sorted, so
  // begin() is the lowest ID and rbegin() the highest.
  const std::set<int> withBoxes = IDsWithBoxes(c.Country), withCombination = TransactionsWithCombination(c.Country);
  expect(c.BoxRows, BoxIDs(c.Country).size(), "box rows");
  expect(c.WithBoxes, withBoxes.size(), "IDs with boxes");
  // The ASSERT has to come before the dereferences: reading *begin() of an empty set is undefined
  // behaviour, and an EXPECT would carry on into it.
  if (c.FirstWithBoxes != kNotStated) {
    ASSERT_FALSE(withBoxes.empty());
    EXPECT_EQ(*withBoxes.begin(), c.FirstWithBoxes);
    EXPECT_EQ(*withBoxes.rbegin(), c.LastWithBoxes);
  }
  expect(c.Held, TransactionIDs(c.Country).size(), "held codes");
  expect(c.WithCombination, withCombination.size(), "codes with a combination");
  // Same guard for the codes. Size and ends together catch more than either alone: for laHU 764
  // codes must run from 5 to 4009, so swapping the lowest code for another one fails even though
  // the number stays the same.
  if (c.FirstWithCombination != kNotStated) {
    ASSERT_FALSE(withCombination.empty());
    EXPECT_EQ(*withCombination.begin(), c.FirstWithCombination);
    EXPECT_EQ(*withCombination.rbegin(), c.LastWithCombination);
  }
  // This helper gives the number itself and not a set, so no size() is taken.
  expect(c.HeldLater, TransactionsHeldLater(c.Country), "codes held later");
  // The second argument is the value assumed where a code writes nothing. kUnwritten makes the
  // step from nothing to 0 a change; the 0 passed further down makes it no change. A swapped
  // argument would still compile and give a different count.
  if (c.ChangingFromNothing != kNotStated) {
    EXPECT_EQ(ChangingTransactions(c.Country, kUnwritten), c.ChangingFromNothing);
  }
  if (c.ChangingFromZero != kNotStated) {
    EXPECT_EQ(ChangingTransactions(c.Country, 0), c.ChangingFromZero);
  }
  // Several codes may lead to the same combination, which counts once here. For laES 572 codes
  // share 178 combinations.
  expect(c.Yielded, YieldedCombinations(c.Country).size(), "yielded combinations");
}

// ValuesIn hands the rows over in array order, and the naming function relies on that order.
INSTANTIATE_TEST_SUITE_P(TableCounts, StatedCounts, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<Count>& info) {
                           // GoogleTest requires the names within a suite to be distinct, and
                           // whether a name is distinct can be told only from the whole list. The
                           // names are therefore built for the full array on the first call, kept
                           // in a static, and picked by index. The vector must come from the same
                           // array that ValuesIn receives, or tests would carry the names of other
                           // countries.
                           static const std::vector<std::string> names = case_names::Unique<Count>(
                               kCounts, [](const Count& c) { return case_names::Country(c.Country); });
                           return names[info.index];
                         });

TEST(TableCounts, HungarianCodesWithACombinationUpTo750) {
  int hungarianUpTo750 = 0;
  // The comparison adds 1 when true and 0 when false. 750 itself is included. With the 764 codes
  // stated for laHU, 424 up to 750 leave 340 above it.
  for (int id : TransactionsWithCombination(laHU)) hungarianUpTo750 += id <= 750;
  EXPECT_EQ(hungarianUpTo750, 424);
}

// Gathers the start days of the layouts. The layout that applies from the beginning has no start
// day and is left out, so a table without any date step gives an empty set. Many rows may start a
// layout on the same day; the set keeps that day once.
std::set<TDateTime> LayoutDays(std::span<const TBoxLayout> layouts) {
  std::set<TDateTime> days;
  for (const auto& l : layouts)
    if (l.From != kFromBeginning) days.insert(l.From);
  return days;
}

// Same walk for the layouts of a transaction table. They are a type of their own, and the element
// type of the span selects the overload.
std::set<TDateTime> LayoutDays(std::span<const TTransactionLayout> layouts) {
  std::set<TDateTime> days;
  for (const auto& l : layouts)
    if (l.From != kFromBeginning) days.insert(l.From);
  return days;
}

// Parses ISO dates into the set form that LayoutDays returns. Since sets compare sorted and
// without duplicates, the order in which the strings are written has no effect.
std::set<TDateTime> Days(std::initializer_list<const char*> isos) {
  std::set<TDateTime> days;
  for (const char* iso : isos) days.insert(Day(iso));
  return days;
}

TEST(TableCounts, LayoutDaysAsStated) {
  struct Dates {
    TCountry Country;
    std::set<TDateTime> Boxes;
    // An empty set is a statement: laIS must have no date step in its transaction table. An empty
    // optional means no check, as for laLU. That is why the rows spell out std::set<TDateTime>{};
    // a bare {} in this place would make an empty optional and silently drop the check.
    std::optional<std::set<TDateTime>> Transactions;  // none: not stated
  } const dates[] = {
      {laHU,
       Days({"2008-01-01", "2009-01-01", "2009-07-01", "2010-01-01", "2011-01-01", "2012-01-01", "2012-07-01",
             "2014-01-01"}),
       Days({"2009-01-01", "2010-01-01", "2011-01-01"})},
      {laIS, Days({"2010-01-01"}), std::set<TDateTime>{}},
      {laLV, Days({"2010-01-01", "2011-01-01", "2014-01-01"}), Days({"2010-01-01", "2014-01-01"})},
      // The Lithuanian, Norwegian and Singaporean tables compare 2014-01-01 without any effect.
      {laLT, Days({"2010-01-01"}), Days({"2010-01-01"})},
      {laMT, Days({"2010-01-01", "2011-01-01", "2014-01-01"}), Days({"2010-01-01"})},
      {laNO, {}, std::set<TDateTime>{}},
      {laPL, Days({"2009-01-01", "2010-01-01", "2011-01-01", "2013-04-01", "2014-01-01"}), Days({"2010-01-01"})},
      {laRO, Days({"2009-01-01", "2010-01-01", "2011-01-01", "2012-01-01", "2013-01-01", "2014-01-01"}),
       Days({"2009-01-01", "2010-01-01", "2012-01-01"})},
      {laSG, {}, std::set<TDateTime>{}},
      // The Luxembourg rows are walked on these days.
      {laLU, Days({"2010-01-01", "2010-06-01", "2012-01-01", "2014-01-01", "2015-01-01"}), std::nullopt},
  };
  for (const auto& d : dates) {
    SCOPED_TRACE(Code(d.Country));
    // The sets are compared as a whole, so a day that appears in the table but not in the list
    // fails just as a lost one does.
    EXPECT_EQ(LayoutDays(Boxes(d.Country).Layouts), d.Boxes);
    if (d.Transactions) {
      EXPECT_EQ(LayoutDays(Transactions(d.Country).Layouts), *d.Transactions);
    }
  }
}

TEST(TableCounts, CombinationIDsWithBoxes) {
  // The pairs include both ends, and the gaps between them are part of the statement: 69 lies
  // between {1, 68} and {70, 94} and must have no box. The ranges add up to 434 IDs, the WithBoxes
  // figure of laHU in kCounts, so a change here has to be carried over there.
  EXPECT_EQ(IDsWithBoxes(laHU), Ids({{1, 68},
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
  // A single ID is written as a pair with equal ends. The sizes are 3 + 1 + 3 + 1 + 1 + 1 = 10,
  // which agrees with the WithBoxes figure of laIS.
  EXPECT_EQ(IDsWithBoxes(laIS), Ids({{1, 3}, {50, 50}, {101, 103}, {150, 150}, {201, 201}, {301, 301}}));
  EXPECT_EQ(IDsWithBoxes(laLV),
            Ids({{1, 13}, {21, 29}, {31, 33}, {41, 48}, {61, 68}, {101, 102}, {121, 122}, {161, 161}, {165, 167}}));
  EXPECT_EQ(IDsWithBoxes(laLT), Ids({{1, 19}, {51, 69}, {101, 112}, {201, 212}}));
  EXPECT_EQ(IDsWithBoxes(laMT), Ids({{1, 8}, {21, 28}, {41, 54}, {61, 74}}));
  EXPECT_EQ(IDsWithBoxes(laNO), Ids({{1, 1}, {3, 6}, {11, 11}, {13, 16}, {21, 21}, {23, 25}, {31, 31}, {33, 35}}));
  EXPECT_EQ(IDsWithBoxes(laPL), Ids({{1, 8},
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
  EXPECT_EQ(IDsWithBoxes(laRO),
            Ids({{1, 3},     {11, 11},   {21, 22},   {31, 31},   {41, 42},   {101, 103}, {111, 111}, {121, 122},
                 {131, 131}, {141, 142}, {201, 206}, {231, 234}, {241, 242}, {251, 252}, {261, 262}, {301, 306},
                 {331, 334}, {341, 342}, {351, 352}, {361, 362}, {401, 402}, {411, 411}, {501, 502}, {511, 511},
                 {531, 532}, {541, 542}, {601, 604}, {701, 704}, {996, 999}}));
  EXPECT_EQ(IDsWithBoxes(laSG), Ids({{1, 3},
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

// Checks the IDs that have a row and, separately, the IDs that hold a box in some layout. The two
// sets need not be equal: a row can exist without ever holding a box.
TEST(TableCounts, KeySetsOfTheBoxTables) {
  struct Case {
    TCountry Country;
    // Single IDs and ranges with both ends included, separated by commas. The order is free, as
    // the text is turned into a set: the laIE list goes from 172-177 back to 51-58.
    const char* Keys;
    int Count;
  } const cases[] = {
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
    SCOPED_TRACE(Code(c.Country));
    EXPECT_EQ(BoxIDs(c.Country), Ids(c.Keys));
    // Tests the key text and not the table: a slip in a long range list shows up as a wrong total.
    // For laFI the ranges give 5 + 3 + 5 + 3 + 8 + 8 = 32.
    EXPECT_EQ(int(Ids(c.Keys).size()), c.Count);
    // Spain's combination 0 sets the special type but holds no box.
    EXPECT_EQ(int(IDsWithBoxes(c.Country).size()), c.Country == laES ? c.Count - 1 : c.Count);
  }
}

TEST(TableCounts, KeySetsOfTheTransactionTables) {
  struct Case {
    TCountry Country;
    const char* Keys;
    int Count;
    // Codes that have a row but yield no combination other than 0 in any layout. For laIT 654 of
    // 1266 do so, which leaves 612 that yield something.
    int ZeroThroughout;
  } const cases[] = {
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
    SCOPED_TRACE(Code(c.Country));
    EXPECT_EQ(TransactionIDs(c.Country), Ids(c.Keys));
    // Counts the rows themselves. In the set compared before this, two rows with the same code
    // would collapse into one and go unnoticed.
    EXPECT_EQ(int(Transactions(c.Country).Rows.size()), c.Count);
    // The codes with a combination are a subset of the held codes, so the unsigned subtraction
    // cannot wrap. For laPT 1292 rows with 646 + 56 = 702 at zero throughout leave 590 codes with
    // a combination.
    EXPECT_EQ(int(Transactions(c.Country).Rows.size() - TransactionsWithCombination(c.Country).size()),
              c.ZeroThroughout);
  }
}

// The transaction IDs that a table holds with the value 0 behave differently from the IDs it does
// not hold when the table is called directly: they store 0.
TEST(TableCounts, HeldCodesWriteZeroWhereOthersWriteNothing) {
  EXPECT_EQ(Transactions(lrESGP).Rows.size(), 1230u);
  EXPECT_EQ(Transactions(lrESLV).Rows.size(), 1230u);
  EXPECT_EQ(Transactions(lrGREZ).Rows.size(), 1186u);
  // Equal row counts would not show that the two regions hold the same codes, so the sets are
  // compared too.
  EXPECT_EQ(TransactionIDs(lrESGP), TransactionIDs(lrESLV));
  for (TCountry c : {lrESGP, lrESLV, lrGREZ}) {
    // The last argument is what the caller's variable holds before the call. Starting from 7 shows
    // whether the table wrote at all: 0 proves that it stored a zero, 7 that it left the variable
    // alone. Starting from 0, the two cases would look the same.
    for (int id : {2, 22, 100008}) EXPECT_EQ(CombinationAt(c, id, Day(2015, 1, 1), 7), 0) << Code(c) << " " << id;
    for (int id : {0, 1, 58, -1, 100009})
      EXPECT_EQ(CombinationAt(c, id, Day(2015, 1, 1), 7), 7) << Code(c) << " " << id;
  }
  // 42 GREZ IDs have no value before 2010-01-01.
  int withoutFirstLayer = 0;
  // Starts from -5, which is no combination, so a code counts just when nothing was written on
  // that date. A code with a stored 0 is not counted.
  for (int id : TransactionIDs(lrGREZ)) withoutFirstLayer += CombinationAt(lrGREZ, id, Day(2009, 1, 1), -5) == -5;
  EXPECT_EQ(withoutFirstLayer, 42);
  // One of those codes on both sides of the step: 136 leaves the 7 in place on 2009-01-01 and
  // stores 0 on 2010-01-01.
  EXPECT_EQ(CombinationAt(lrGREZ, 136, Day(2009, 1, 1), 7), 7);
  EXPECT_EQ(CombinationAt(lrGREZ, 136, Day(2010, 1, 1), 7), 0);
}

// ---------------------------------------------------------------------------------------------
// Figures per date layout

int IDsWithBoxesAt(TCountry country, TDateTime date) {
  int count = 0;
  // Judges a row by one date. An ID that had a box in an earlier layout and has none now adds
  // nothing, so the result can be lower than the size of IDsWithBoxes, which takes the layouts
  // together.
  for (int id : BoxIDs(country)) count += HasBoxes(country, id, date);
  return count;
}

TEST(TableCounts, IDsWithBoxesAndYieldingCodesPerLayout) {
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
  // Joins the combinations over the layout dates. The count of one date would not do, because a
  // combination may be yielded in one layout and dropped in the next.
  std::set<int> everSI;
  for (TDateTime d : LayoutDates(laSI))
    for (int c : CombinationsYieldedAt(laSI, d)) everSI.insert(c);
  EXPECT_EQ(everSI.size(), 86u);
  // These combinations must not be reached by any code on the dates probed. The check names them
  // one by one because the total of 86 alone would still hold if one of them replaced another.
  for (int never : {3, 4, 23, 24, 54, 84}) EXPECT_EQ(everSI.count(never), 0u) << never;

  // kCounts states 352 codes of laCH with a combination in some layout, more than on either side
  // of this step, so neither date alone shows them all.
  EXPECT_EQ(TransactionsYieldingAt(laCH, JustBefore(2010, 1, 1)), 334);
  EXPECT_EQ(TransactionsYieldingAt(laCH, Day(2010, 1, 1)), 298);

  // PTMA and PTAZ: 130 IDs always, 187 only from 2010-01-01; 58 combinations before, 201 and 199 from.
  for (TCountry c : {lrPTMA, lrPTAZ}) {
    EXPECT_EQ(IDsWithBoxesAt(c, JustBefore(2010, 1, 1)), 130) << Code(c);
    EXPECT_EQ(IDsWithBoxesAt(c, Day(2010, 1, 1)), 317) << Code(c);
    EXPECT_EQ(CombinationsYieldedAt(c, JustBefore(2010, 1, 1)).size(), 58u) << Code(c);
  }
  EXPECT_EQ(CombinationsYieldedAt(lrPTMA, Day(2010, 1, 1)).size(), 201u);
  EXPECT_EQ(CombinationsYieldedAt(lrPTAZ, Day(2010, 1, 1)).size(), 199u);
  // Same value in both windows, another value, 0 then a value, a value then 0.
  struct Dated {
    TCountry Country;
    // A code falls into at most one of the four classes; one that yields 0 on both sides falls
    // into none. The figures therefore add up to the codes with a combination in kCounts: 227 +
    // 246 + 80 + 44 = 597 for lrPTMA and 227 + 244 + 78 + 46 = 595 for lrPTAZ.
    int Same, Changed, Begins, Ends;
  } const dated[] = {{lrPTMA, 227, 246, 80, 44}, {lrPTAZ, 227, 244, 78, 46}};
  for (const auto& d : dated) {
    int same = 0, changed = 0, begins = 0, ends = 0;
    for (int id : TransactionIDs(d.Country)) {
      const int before = CombinationAt(d.Country, id, JustBefore(2010, 1, 1));
      const int after = CombinationAt(d.Country, id, Day(2010, 1, 1));
      // The four conditions exclude one another, so at most one counter grows per code. A code
      // going from 0 to a combination adds to begins alone, as the first two ask for a value other
      // than 0 before the step.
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
  // The rows stay in the table after their last layout has ended, so kCounts still states 166 box
  // rows for lrESNV while none of them holds a box on this date.
  EXPECT_EQ(IDsWithBoxesAt(lrESNV, Day(2014, 1, 1)), 0);
  EXPECT_EQ(TransactionsYieldingAt(lrESNV, JustBefore(2010, 1, 1)), 0);

  // Combinations that the transaction tables yield.
  const std::pair<TCountry, std::size_t> yielded[] = {{laSK, 44},   {laZA, 16},   {laRS, 18},   {lrFRMO, 49},
                                                      {lrFRDO, 26}, {lrESGC, 48}, {lrESVZ, 163}};
  for (const auto& [country, count] : yielded) {
    // Has to start empty for each country, or the combinations of one would be added to the count
    // of the next.
    std::set<int> ever;
    for (TDateTime d : LayoutDates(country))
      for (int c : CombinationsYieldedAt(country, d)) ever.insert(c);
    EXPECT_EQ(ever.size(), count) << Code(country);
  }
  // ESVZ: 20 IDs whose layout has no entry and still sets "VG".
  int emptyVG = 0;
  for (int id : BoxIDs(lrESVZ)) emptyVG += ReturnAt(lrESVZ, id, Day(2014, 1, 1)) == TReturn{"", "", "VG"};
  EXPECT_EQ(emptyVG, 20);
}

TEST(TableCounts, RomanianCodesWithAValueInEachTransactionLayout) {
  auto romanian = [](TDateTime date) {
    int n = 0;
    // Walking just the codes that yield something in some layout loses nothing, since the others
    // are 0 on every date. It also makes 728, the full number of such codes, the upper limit of
    // the result: the layout of 2009 reaches it, and those of 2010 and 2012 fall 42 short.
    for (int id : TransactionsWithCombination(laRO)) n += CombinationAt(laRO, id, date) != 0;
    return n;
  };
  EXPECT_EQ(romanian(JustBefore(2009, 1, 1)), 546);
  EXPECT_EQ(romanian(At(2009, 1, 1)), 728);
  EXPECT_EQ(romanian(At(2010, 1, 1)), 686);
  EXPECT_EQ(romanian(At(2012, 1, 1)), 686);
}

// What a date step does to the codes of a transaction table, as the engine sees them (the caller
// sets 0), and how many codes hold no value before the step.
struct StepFigures {
  // Gain is 0 to a combination, Lose a combination to 0, Change one combination to another. These
  // three exclude one another. NoValueBefore is counted apart from them: such a code may also be a
  // gain, or it may go to a stored 0 and appear nowhere else.
  int Gain = 0, Lose = 0, Change = 0, NoValueBefore = 0;
  // EXPECT_EQ needs an equality operator. The defaulted one compares all four members, so a field
  // added later joins the comparison by itself.
  bool operator==(const StepFigures&) const = default;
};

// Compares each held code just before the step and on it. TDateTime counts days, with the time of
// day as the fraction, so step - 0.01 falls about a quarter of an hour before midnight, still on
// the previous day.
StepFigures FiguresAt(TCountry country, TDateTime step) {
  StepFigures f;
  for (int code : TransactionIDs(country)) {
    const int before = CombinationAt(country, code, step - 0.01);
    const int after = CombinationAt(country, code, step);
    // Reads the earlier date again with -1 as the starting value, because in the first read a
    // missing value and a stored 0 look alike. This must stay ahead of the early continue: a code
    // that goes from no value to 0 has equal readings and would otherwise be left out of the
    // count.
    f.NoValueBefore += CombinationAt(country, code, step - 0.01, -1) == -1;
    // Past this point the readings differ, so at most one of them is 0. The conditional below then
    // picks the counter to raise: 0 to 26 is a gain, 4 to 0 a loss, 61 to 75 a change.
    if (before == after) continue;
    (before == 0 ? f.Gain : after == 0 ? f.Lose : f.Change) += 1;
  }
  return f;
}

// Without this, a mismatch would be printed as the bytes of the struct, and it could not be seen
// which of the four figures is off.
void PrintTo(const StepFigures& f, std::ostream* os) {
  *os << "gain " << f.Gain << ", lose " << f.Lose << ", change " << f.Change << ", no value " << f.NoValueBefore;
}

TEST(TableCounts, WhatTheDateStepsDoToTheTransactionCodes) {
  // Ireland, Finland, Austria and the United Kingdom state their steps in pairs.
  EXPECT_EQ(FiguresAt(laIE, 40179), (StepFigures{2 * 66, 2 * 32, 2 * 7, 0}));
  // A step without losses: 16 codes gain a combination and 30 swap one for another.
  EXPECT_EQ(FiguresAt(laIE, 41275), (StepFigures{2 * 8, 0, 2 * 15, 0}));
  EXPECT_EQ(FiguresAt(laFI, 40179), (StepFigures{2 * 11, 2 * 28, 2 * 14, 0}));
  EXPECT_EQ(FiguresAt(laFI, 40544), (StepFigures{2 * 4, 2 * 10, 2 * 4, 0}));
  // Austria: 0 -> 26 (10 pairs), 0 -> 61 (4), 4 -> 0 (1), 61 -> 0 (20), 61 -> 75 (4).
  EXPECT_EQ(FiguresAt(laAT, 40179), (StepFigures{2 * 14, 2 * 21, 2 * 4, 0}));
  // The 14 codes without an earlier value are the 7 pairs listed under -1 in the British test
  // below. The steps also explain its zeros: 326 + 7 = 333 pairs read as 0 before, 16 pairs lose
  // their combination and 7 gain one, which gives 342 from 2010 on.
  EXPECT_EQ(FiguresAt(laGB, 40179), (StepFigures{2 * 7, 2 * 16, 2 * 1, 14}));

  // Italy: 84 codes change at 2010-01-01 and 162 at 2011-09-17; 36 codes hold no first-period value.
  const StepFigures it2010 = FiguresAt(laIT, 40179);
  // The three classes do not overlap, so their sum is the number of codes that change.
  EXPECT_EQ(it2010.Gain + it2010.Lose + it2010.Change, 84);
  EXPECT_EQ(it2010.NoValueBefore, 36);
  const StepFigures it2011 = FiguresAt(laIT, 40803);
  EXPECT_EQ(it2011.Gain + it2011.Lose + it2011.Change, 162);
  EXPECT_EQ(it2011.NoValueBefore, 0);

  // Portugal: 1,200 entries have a before-value, 92 none; 144 of the listed ones change at the edge.
  EXPECT_EQ(FiguresAt(laPT, 40179).NoValueBefore, 92);
  // FiguresAt does not serve here: it takes a missing value as 0 and would count a code that
  // starts with a combination as a gain. This loop starts from -1 and leaves such codes out, so
  // 144 covers just the 1,200 codes with an earlier value.
  int changed = 0;
  for (int code : TransactionIDs(laPT)) {
    const int before = CombinationAt(laPT, code, 40178.99, -1);
    changed += before != -1 && before != CombinationAt(laPT, code, 40179);
  }
  EXPECT_EQ(changed, 144);
}

TEST(TableCounts, BritishInvoiceValuesPerPair) {
  // Invoice values over the 617 pairs, from 2010-01-01 and before it (-1: no value).
  std::map<int, int> from, before;
  int pairs = 0;
  for (int id : TransactionIDs(laGB)) {
    // Codes come in pairs of neighbours. In most of the number range the even code is the first,
    // as in 2 and 3; from 2291 to 2782 and above 100000 the odd one is, as in 2291 and 2292.
    const bool oddFirst = (id >= 2291 && id <= 2782) || id > 100000;
    // Keeps the first code of a pair and skips the second. For 2 both sides are false and it is
    // kept; 3 is odd where even codes lead and is skipped; 2291 is odd where odd codes lead and is
    // kept. With a wrong range, first and second codes would be mixed.
    if ((id % 2 == 1) != oddFirst) continue;
    ++pairs;
    // Indexing a map creates a missing entry with 0, so the first hit of a value counts as 1.
    ++from[CombinationAt(laGB, id, 40179)];
    // Starting from -1 gives the codes without an earlier value an entry of their own instead of
    // adding them to those that store 0.
    ++before[CombinationAt(laGB, id, 40178.99, -1)];
  }
  // Half of the 1234 codes stated for laGB in the key set test. Both maps below add up to the same
  // 617, since every pair adds one to each of them.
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
  // Set against the map above, 22 falls from 58 pairs to 46 and 0 rises from 326 to 342.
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

TEST(TableCounts, ItalianValuesLieInTheirSeries) {
  std::set<int> later;
  for (int code : TransactionIDs(laIT)) {
    // An early date, the day of the 2010 step and the last moment before the step of 2011-09-17.
    // The elements of a braced list in a range-for must have one type, hence 40179.0: a plain
    // 40179 would be an int among doubles and would not compile.
    for (TDateTime date : {kEarly, 40179.0, 40802.99}) {
      const int v = CombinationAt(laIT, code, date);
      // The gaps between the series are what is being tested: 59 to 100 or 400 must not occur. 0
      // passes through the first range and stands for codes without a combination.
      EXPECT_TRUE((v >= 0 && v <= 58) || (v >= 101 && v <= 158) || (v >= 201 && v <= 299) || (v >= 401 && v <= 599) ||
                  (v >= 601 && v <= 699) || (v >= 801 && v <= 999))
          << code << " " << v;
    }
    // Folds a value whose last three digits are 500 or more onto its partner 500 lower, so both
    // count once: 13513 becomes 13013, while 13013 stays. Values below 10000 are passed over,
    // since this part concerns just the higher numbers that apply from 2011-09-17.
    if (const int v = CombinationAt(laIT, code, 40803); v >= 10000) later.insert(v % 1000 < 500 ? v : v - 500);
  }
  for (int v : later)
    EXPECT_TRUE((v >= 10000 && v <= 10004) || (v >= 11000 && v <= 11012) || (v >= 13000 && v <= 13013) ||
                (v >= 14000 && v <= 14017))
        << v;
  EXPECT_EQ(later.size(), 24u);  // the right column of the replacement table
}

TEST(TableCounts, PortugueseBoxRowsByTheCourseOfTheirWindows) {
  std::map<std::string, std::set<int>> kinds;
  for (int id : BoxIDs(laPT)) {
    // Probes both sides of the two steps, 2010-01-01 (40179) and 2014-01-01 (41640), and one early
    // date. A change between two probes shows up as unequal returns.
    const TReturn early = ReturnAt(laPT, id, kEarly), before = ReturnAt(laPT, id, 40178.99),
                  from = ReturnAt(laPT, id, 40179), lastOld = ReturnAt(laPT, id, 41639.99),
                  late = ReturnAt(laPT, id, 41640);
    // Shows that nothing changes before 2010, which lets early stand for that whole period in the
    // comparisons below.
    EXPECT_EQ(early, before) << id;
    // Stands outside the chain that follows, so a row found here would be sorted into a second
    // kind as well. The test requires this kind to be empty, which makes the remaining kinds free
    // of overlap.
    if (!(from == lastOld)) kinds["changes in 2010-2013"].insert(id);
    // The order of the branches decides. A change at 2014 comes first, so 282 is listed there
    // whatever it did in 2010. A row with equal returns on both sides of 2010 is taken as one
    // window before emptiness is asked about, so the two empty kinds hold only rows that have
    // something on the other side.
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
  // The five kinds cover the table: 131 + 94 + 90 + 1 + 1 = 317 rows, the count stated for laPT,
  // where 90 is the size of the key list for the rows empty before 2010.
  EXPECT_EQ(kinds["one window"].size(), 131u);
  EXPECT_EQ(kinds["two windows"].size(), 94u);
  EXPECT_EQ(kinds["empty before 2010"], Ids("460-472, 482-494, 496-499, 600-609, 613-615, 617, 619, 560-572, "
                                            "582-594, 596-599, 700-709, 713-715, 717, 719"));
  EXPECT_EQ(kinds["empty from 2010"], (std::set<int>{101}));
  EXPECT_EQ(kinds["changes at 2014"], (std::set<int>{282}));
  // Indexing creates an empty set if no row was ever put under this name, so the check works
  // without looking for the key first.
  EXPECT_TRUE(kinds["changes in 2010-2013"].empty());
}

// ---------------------------------------------------------------------------------------------
// Codes by the course of their values

TEST(TableCounts, SpanishCodesByTheCourseOfTheirValues) {
  // One date in each of the four layouts: before 2010, the first half of 2010, from 2010-07-01,
  // and from 2014. The indexes 0 to 3 used below follow this order.
  const TDateTime dates[] = {Day(2009, 6, 1), Day(2010, 1, 1), Day(2010, 7, 1), Day(2014, 1, 1)};
  std::map<std::string, std::array<int, 4>> courses;
  std::array<std::set<int>, 4> idsPerLayout;
  for (int code : TransactionIDs(laES)) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
      // Starts from kUnwritten, because the courses tell a code that has no value yet from one
      // that stores 0.
      v[i] = CombinationAt(laES, code, dates[i], kUnwritten);
      // Has to happen before the second code of a pair is skipped below. The two codes of a pair
      // can yield different combinations, and the check by layout at the end needs those of both.
      if (v[i] != kUnwritten && v[i] != 0) idsPerLayout[i].insert(v[i]);
    }
    const bool oddFirst = In(code, 2435, 2764) || In(code, 100001, 100008);
    // From here on one code stands for its pair. 22 is even outside the two ranges and is kept, 23
    // is skipped; 2435 is odd inside the first range and is kept, 2436 is skipped.
    if ((code % 2 != 0) != oddFirst) continue;
    // Codes that yield nothing on any of the four dates belong to no course. Both a stored 0 and
    // an unwritten value count as nothing here.
    const bool none = std::none_of(v, v + 4, [](int x) { return x != kUnwritten && x != 0; });
    if (none) continue;
    // Column of the expected table: codes below 400, 400 to 799, 800 to 1999, and 2000 upwards.
    const int range = code < 400 ? 0 : code < 800 ? 1 : code < 2000 ? 2 : 3;
    const int N = kUnwritten;
    const auto [a, b, c, d] = std::tuple{v[0], v[1], v[2], v[3]};
    // The first pattern that fits names the course. With values 5, 6, 5, 5 it is another in the
    // first half of 2010, with 5, 6, 7, 7 three, with 5, 6, 6, 6 another from 2010. Tests for a !=
    // N let a stored 0 pass as a starting value, while tests for a > 0 ask for a combination.
    std::string k;
    if (a != N && a == b && b == c && c == d)
      k = "one";
    else if (a != N && b != a && c == a && d == a)
      k = "another in the first half of 2010";
    else if (a != N && b != N && c != N && a != b && b != c && a != c && d == c)
      k = "three";
    else if (a > 0 && b > 0 && a != b && b == c && c == d)
      k = "another from 2010";
    else if (a > 0 && b == 0 && c == 0 && d == 0)
      k = "0 from 2010";
    else if (a == N && b == N && c > 0 && d == c)
      k = "from 2010-07-01";
    else if (a == N && b > 0 && c > 0 && b != c && d == c)
      k = "from 2010, another from 2010-07-01";
    else if (a == N && b == N && c > 0 && d > 0 && c != d)
      k = "from 2010-07-01, another from 2014";
    else if (a > 0 && a == b && b == c && d != a)
      k = "another from 2014";
    else if (a == N && b > 0 && b == c && d > 0 && d != c)
      k = "from 2010, another from 2014";
    else if (a == N && b > 0 && c > 0 && d > 0 && b != c && c != d && b != d)
      k = "from 2010, new at each date";
    else
      k = "unstated";
    // A course seen for the first time starts with an array of zeros. A code that fits no pattern
    // is counted under unstated, which must not occur.
    ++courses[k][range];
  }
  // The entries add up to 286 pairs, half of the 572 codes with a combination stated for laES in
  // kCounts. A pair that moves from one course to another therefore changes two rows and leaves
  // the total alone.
  const std::map<std::string, std::array<int, 4>> expected = {
      {"one", {34, 33, 21, 18}},
      {"another in the first half of 2010", {16, 42, 17, 8}},
      {"three", {12, 0, 8, 7}},
      {"another from 2010", {9, 2, 3, 1}},
      {"0 from 2010", {0, 2, 19, 7}},
      {"from 2010-07-01", {9, 0, 2, 4}},
      {"from 2010, another from 2010-07-01", {0, 0, 0, 4}},
      {"from 2010-07-01, another from 2014", {0, 1, 0, 1}},
      {"another from 2014", {0, 0, 1, 1}},
      {"from 2010, another from 2014", {0, 0, 0, 2}},
      {"from 2010, new at each date", {0, 0, 0, 2}},
  };
  for (const auto& [course, counts] : expected) {
    // Looks the course up without creating it. One that never occurred is compared as four zeros,
    // so the failure shows the expected row instead of reading past the end of the map.
    const auto it = courses.find(course);
    const std::array<int, 4> found = it == courses.end() ? std::array<int, 4>{} : it->second;
    EXPECT_EQ(found, counts) << course;
  }
  EXPECT_EQ(courses.count("unstated"), 0u);

  // Which combination IDs occur in which of the four layouts.
  auto layoutsOf = [&](int id) {
    // One character per layout, oldest first, with 1 where the combination occurs. "0100" means
    // the first half of 2010 and no other time; "1011" means everywhere but there.
    std::string s;
    for (int i = 0; i < 4; ++i) s += idsPerLayout[i].count(id) ? '1' : '0';
    return s;
  };
  std::set<int> all;
  for (const auto& ids : idsPerLayout) all.insert(ids.begin(), ids.end());
  // Holds the exceptions. A combination without an entry must occur in all four layouts.
  std::map<int, std::string> stated;
  for (int id : Ids({{802, 803}, {805, 806}, {813, 826}, {829, 834}, {902, 903}, {905, 906}, {913, 926}, {929, 934}}))
    stated[id] = "0100";
  for (int id : {679, 680, 779, 780}) stated[id] = "1000";
  for (int id : {85, 185}) stated[id] = "1100";
  for (int id : {4, 34, 94, 95, 96, 194, 195, 196}) stated[id] = "0111";
  for (int id : {6, 36, 694, 794}) stated[id] = "0011";
  for (int id : {2, 3, 5, 61, 62, 64, 65, 67, 68, 70, 71, 73, 74, 76, 77, 79, 80, 88, 89, 91, 92}) {
    // Enters the combination and its partner together. The partner lies 30 higher for IDs up to 29
    // and 100 higher for the rest: 2 brings in 32, and 61 brings in 161.
    stated[id] = "1011";
    stated[id <= 29 ? id + 30 : id + 100] = "1011";
  }
  // Runs over the combinations that were found, so a new one that is absent from some layout fails
  // until its course is entered above.
  for (int id : all) EXPECT_EQ(layoutsOf(id), stated.count(id) ? stated[id] : "1111") << id;
}

TEST(TableCounts, LatvianCodesByTheCourseOfTheirValues) {
  int same = 0, changedIn2010 = 0, beganIn2010 = 0, beganIn2014 = 0, endedIn2010 = 0;
  for (int id : TransactionsWithCombination(laLV)) {
    // One date in each of the three transaction layouts of laLV, whose steps are 2010-01-01 and
    // 2014-01-01.
    const int a = CombinationAt(laLV, id, At(2009, 6, 1)), b = CombinationAt(laLV, id, At(2012, 6, 1)),
              c = CombinationAt(laLV, id, At(2014, 6, 1));
    // The five conditions exclude one another, so a code is counted at most once. A course outside
    // them, such as a second change in 2014, would be counted nowhere and leave the sum short.
    same += a != 0 && a == b && b == c;
    changedIn2010 += a != 0 && b != 0 && a != b && b == c;
    beganIn2010 += a == 0 && b != 0 && b == c;
    beganIn2014 += a == 0 && b == 0 && c != 0;
    endedIn2010 += a != 0 && b == 0 && c == 0;
  }
  // The five figures add up to 252 + 36 + 20 + 2 + 40 = 350, the codes with a combination in
  // kCounts. Without the 252 unchanged ones, 98 remain, the ChangingFromZero figure of laLV.
  EXPECT_EQ(same, 252);
  EXPECT_EQ(changedIn2010, 36);
  EXPECT_EQ(beganIn2010, 20);
  EXPECT_EQ(beganIn2014, 2);
  EXPECT_EQ(endedIn2010, 40);
}

// ---------------------------------------------------------------------------------------------
// The families of the Italian box table

TEST(TableCounts, TheIDsOfEveryItalianFamily) {
  struct Family {
    const char* IDs;
    int Count;
  } const families[] = {
      {"1-22, 31-42, 53-58", 40},
      {"101-122, 131-142, 153-158", 40},
      {"10000-10008", 9},
      {"10500-10508", 9},
      {"201-216, 221-229, 241-250, 253-256, 268-299", 71},
      {"601-616, 621-629, 641-650, 653-656, 668-699", 71},
      {"301-314, 321-328, 341-350, 353-355, 368-399", 67},
      {"701-714, 721-728, 741-750, 753-755, 768-799", 67},
      {"401-414, 421-428, 441-450, 453-455, 468-499", 67},
      {"801-814, 821-828, 841-850, 853-855, 868-899", 67},
      {"501-517, 521-529, 541-550, 553-556, 568-599", 72},
      {"901-917, 921-929, 941-950, 953-956, 968-999", 72},
      {"11000-11038, 11040-11041", 41},
      {"11500-11538, 11540-11541", 41},
      {"12000-12017, 12021-12038, 12040-12041", 38},
      {"12500-12517, 12521-12538, 12540-12541", 38},
      {"13000-13017, 13021-13038, 13040-13041", 38},
      {"13500-13517, 13521-13538, 13540-13541", 38},
      {"14000-14041", 42},
      {"14500-14541", 42},
      {"99000-99205", 206},
  };
  std::set<int> all;
  for (const auto& f : families) {
    const std::set<int> ids = Ids(f.IDs);
    // Checks the range text of the family by itself, before it is merged with the others, so a
    // slip is reported with the family it belongs to.
    EXPECT_EQ(int(ids.size()), f.Count) << f.IDs;
    all.insert(ids.begin(), ids.end());
  }
  // The counts of the families add up to 1176 as well, so no ID belongs to two of them: a shared
  // ID would make the union smaller than the sum.
  EXPECT_EQ(all.size(), 1176u);
  EXPECT_EQ(IDsWithBoxes(laIT), all);
  // Leaves out the 206 IDs from 99000 to 99205: 1176 - 206 = 970.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](int id) { return id <= 20000; }), 970);

  // Probes the edges and holes of the families, where a range that is one too long would show: 23
  // follows 1-22, 10009 follows 10000-10008, and 11039 is the hole between 11038 and 11040. Zero,
  // a negative ID and the largest int are included. The result must be empty on each of the
  // Italian dates, not just today's layout.
  for (int id : {0,     -1,    std::numeric_limits<int>::max(),
                 23,    30,    59,
                 100,   159,   200,
                 217,   230,   251,
                 257,   267,   600,
                 617,   315,   316,
                 329,   356,   715,
                 716,   729,   756,
                 415,   416,   429,
                 456,   815,   816,
                 829,   856,   500,
                 518,   557,   918,
                 967,   10009, 10499,
                 10509, 11039, 11539,
                 12018, 12020, 12039,
                 12519, 13019, 13039,
                 13539, 14042, 14542,
                 98999, 99206})
    for (TDateTime date : ItalianDates()) EXPECT_TRUE(IT(id, date).Empty()) << id << " at " << date;
}

TEST(TableCounts, ItalianRowsWithEntriesOfTheThirdAndFourthKindsPerInterval) {
  auto count = [](int first, TDateTime date) {
    int n = 0;
    // Covers 99 IDs, so a start of 401 runs to 499 and stops before the next hundred. IDs without
    // a row return something empty and add nothing, which spares a list of the holes.
    for (int id = first; id < first + 99; ++id) n += !IT(id, date).Empty();
    return n;
  };
  // One date within each interval, away from the edges. The arrays below are read with the same
  // index, so a date added here needs a figure in each of them and a higher loop limit.
  const TDateTime dates[] = {Day(2008, 6, 30), Day(2010, 6, 30), Day(2011, 6, 30), Day(2012, 6, 30), Day(2020, 6, 30)};
  // The third kind and its partners 400 higher agree up to 2011 and differ by one in the last two
  // intervals, so each has its own array. The 67 of 2010 and 2011 is the size of the whole family.
  const int third[] = {66, 67, 67, 49, 48}, thirdTwins[] = {66, 67, 67, 48, 47};
  // Serves both the rows from 501 and those from 901, whose counts agree in all five intervals.
  // The 72 of 2010 and 2011 is again the whole family.
  const int fourth[] = {66, 72, 72, 49, 48};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(count(401, dates[i]), third[i]) << dates[i];
    EXPECT_EQ(count(801, dates[i]), thirdTwins[i]) << dates[i];
    EXPECT_EQ(count(501, dates[i]), fourth[i]) << dates[i];
    EXPECT_EQ(count(901, dates[i]), fourth[i]) << dates[i];
  }
  // The third kind leaves out the "CD25" of 60 first-kind rows in 2011 (keeping it in 412 and 471),
  // of 43 in 2012 and of 42 from 2013.
  const int removed[] = {60, 43, 42};
  for (int i = 0; i < 3; ++i) {
    int n = 0;
    // The first-kind row 201 belongs to the third-kind row 401, and so on, 200 higher. A row
    // counts if its partner has entries and it holds "CD25" itself. The dates start at index 2,
    // the year 2011, and the exception for 212 and 271, the partners of 412 and 471, applies to
    // that year alone.
    for (int id = 201; id <= 299; ++id)
      n += !IT(id + 200, dates[i + 2]).Empty() && Holds(IT(id, dates[i + 2]).Basis, "CD25") &&
           !(i == 0 && (id == 212 || id == 271));
    EXPECT_EQ(n, removed[i]) << dates[i + 2];
  }
}

}  // namespace
