// The tables of Spain (transactions only), Greece, Germany, Sweden, Australia, Bulgaria, Croatia,
// Cyprus, the Czech Republic and Estonia: the stated counts, the credit-note twins of the box tables
// and the pairs of the transaction tables, dated cases on both sides of every layout switch, and how
// each transaction table meets its box table.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"

namespace {

// It has to differ from 0, since 0 is a value the tables do write.
constexpr int kUnchanged = -77;  // the value a caller passes in to see whether a code is held

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
// A day is 1 in a TDateTime, so minutes are divided by 1440: 12:00 adds 0.5 and 23:59 adds
// 1439/1440. The divisor is a double because an integer division would drop the time of day.
TDateTime At(int y, int m, int d, int hour, int minute) { return EncodeDate(y, m, d) + (hour * 60 + minute) / 1440.0; }

std::string Code(TCountry country) { return CountryToCode(country).toStdString(); }

// Entries read "name=code" and are joined by "|" in list order, as in "301=1|351=1". An empty list
// gives an empty string. Comparing these texts therefore checks names, codes and order at once.
std::string ListText(const TBoxList& list) {
  std::string out;
  for (const auto& line : list.Lines())
    out += (out.empty() ? "" : "|") + line.Name.toStdString() + "=" + std::to_string(line.Code);
  return out;
}

// "basis / vat" as the country's box table gives it.
std::string BoxesAt(TCountry country, int id, TDateTime date) {
  // The basis list starts with a stale entry and special with a text, so each call also shows that
  // the lookup clears what it was given. If it did not, "stale=1" would turn up in the result,
  // even for an ID without a row, where " / " is expected. The country must have tables, because
  // the pointer is dereferenced at once; TableCounts asserts that for the countries used here.
  TBoxList basis, vat;
  basis.AddObject(QStringLiteral("stale"), 1);
  QString special = QStringLiteral("VG");
  GetReturnFromTable(FindCountryTables(country)->Boxes, &basis, &vat, id, date, special);
  EXPECT_TRUE(special.isEmpty());
  return ListText(basis) + " / " + ListText(vat);
}

// " / " is the text of two empty lists, so a row with boxes in just one of them counts as having
// boxes. An ID the table does not hold and an ID without boxes at that date look the same here.
bool HasBoxes(TCountry country, int id, TDateTime date) { return BoxesAt(country, id, date) != " / "; }

// The value the country's transaction table writes, or kUnchanged where it writes nothing.
int CombinationAt(TCountry country, int code, TDateTime date) {
  // The lookup leaves its argument alone when the code is not held at the date. Starting from
  // kUnchanged keeps that case apart from a code that is held with combination 0.
  int combination = kUnchanged;
  GetCombinationFromTable(FindCountryTables(country)->Transactions, code, combination, date);
  return combination;
}

// Both ends of a range are included, so {{1, 3}, {7, 9}} gives 1, 2, 3, 7, 8, 9. A single ID is
// written as a range with equal ends, such as {20, 20}.
std::vector<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Every first day of the country's layouts, the minute before each, and a date before all of them.
std::vector<TDateTime> SwitchDates(TCountry country) {
  // The switches of the box table and of the transaction table go into one set, so a test of
  // either table also runs at the dates on which the other one changes. The set removes duplicates
  // and sorts, and 2030-01-01 stands for the time after the last switch.
  const TCountryTables* tables = FindCountryTables(country);
  std::set<TDateTime> dates{Day(1995, 1, 1), Day(2030, 1, 1)};
  auto add = [&](std::int32_t from) {
    // kFromBeginning marks a layout without a first day and cannot be used as a date. 1995-01-01
    // covers those layouts.
    if (from == kFromBeginning) return;
    dates.insert(from);
    // A switch on 2010-01-01 adds 2009-12-31 23:59 as well. The lower bound of a layout is thus
    // tried from both sides, and with a time of day on the earlier side.
    dates.insert(from - 1.0 / 1440);
  };
  for (const auto& layout : tables->Boxes.Layouts) add(layout.From);
  for (const auto& layout : tables->Transactions.Layouts) add(layout.From);
  return {dates.begin(), dates.end()};
}

// ---------------------------------------------------------------------------------------------
// Counts

struct TransactionCounts {
  int Held = 0;             // codes written at some date
  int WithCombination = 0;  // codes with a combination other than 0 at some date
  int HeldLater = 0;        // codes not written before some date
  int Changing = 0;         // codes whose value differs between layouts (later holding included)
  std::set<int> Combinations;
};

// The figures are taken from the rows and layouts directly, not through the lookup by date. A
// row's layouts lie next to each other from FirstLayout on, and the first of them is taken as the
// earliest.
TransactionCounts CountTransactions(TCountry country) {
  const TTransactionTable& table = FindCountryTables(country)->Transactions;
  TransactionCounts counts;
  for (const auto& row : table.Rows) {
    ++counts.Held;
    std::set<int> values;
    bool any = false;
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i) {
      const int value = table.Layouts[row.FirstLayout + i].CombinationID;
      values.insert(value);
      // A value of 0 still counts as held, but it gives the code no combination and is kept out of
      // Combinations.
      any = any || value != 0;
      if (value != 0) counts.Combinations.insert(value);
    }
    counts.WithCombination += any;
    // A first layout with a real first day means that the code is not written before that day.
    const bool later = table.Layouts[row.FirstLayout].From != kFromBeginning;
    counts.HeldLater += later;
    // A code that is held later counts as changing even if it has a single value afterwards,
    // because it goes from unwritten to written. Changing therefore includes HeldLater.
    counts.Changing += later || values.size() > 1;
  }
  return counts;
}

TEST(TableCounts, AsThePartsStateThem) {
  // Sums are left written out where a figure has parts. For Germany 144 codes are held later and
  // 80 more change their value, so Changing is 224. Adding, removing or redating a row of a
  // transaction table means adjusting the figures here.
  struct Expected {
    TCountry Country;
    int BoxIDs, Held, WithCombination, HeldLater, Changing, Combinations;  // -1: not stated
  } const expected[] = {
      {laES, -1, 1230, 572, 66, -1, 178},  // the Spanish box table is checked with its own tests
      {laGR, 82, 1186, 512, 0, -1, 78},
      {laDE, 158, 1224, -1, 144, 144 + 80, -1},
      {laSE, 130, 1092, 626, 14 + 2, -1, 62},
      {laAU, 37, 1410, 94, 0, 0, 28},
      {laBG, 40, 1048, 368, 44, 96, 26},
      {laHR, 96, 1412, 416, 6, -1, 64},
      {laCY, 26, 1116, -1, 28, -1, 26},
      {laCZ, 110, 1218, -1, 100, -1, 90},
      {laEE, 66, 1186, 418, 24 + 10, 120, -1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(Code(e.Country));
    const TCountryTables* tables = FindCountryTables(e.Country);
    // This stops the test before the pointer is used in the lines below.
    ASSERT_NE(tables, nullptr);
    if (e.BoxIDs >= 0) {
      EXPECT_EQ(static_cast<int>(tables->Boxes.Combinations.size()), e.BoxIDs);
    }
    const TransactionCounts counts = CountTransactions(e.Country);
    EXPECT_EQ(counts.Held, e.Held);
    if (e.WithCombination >= 0) {
      EXPECT_EQ(counts.WithCombination, e.WithCombination);
    }
    EXPECT_EQ(counts.HeldLater, e.HeldLater);
    if (e.Changing >= 0) {
      EXPECT_EQ(counts.Changing, e.Changing);
    }
    if (e.Combinations >= 0) {
      EXPECT_EQ(static_cast<int>(counts.Combinations.size()), e.Combinations);
    }
  }
}

// Every spelling (name as written, with its "-") and every code a box table uses.
void Vocabulary(TCountry country, std::set<std::u16string_view>& spellings, std::set<int>& codes) {
  // The function adds to the sets and does not clear them, so the caller passes empty ones. The
  // spellings are views into the table's own text and not copies. "Z21" and "-Z21" count as two
  // spellings.
  const TBoxTable& table = FindCountryTables(country)->Boxes;
  for (const auto& box : table.Boxes) {
    spellings.insert(box.Name);
    codes.insert(box.Code);
  }
}

TEST(TableCounts, BoxNamesAndCodes) {
  struct Expected {
    TCountry Country;
    int Spellings;  // -1: not stated
    std::set<int> Codes;
  } const expected[] = {
      {laGR, 72, {1, 11, 41}},         {laDE, 192, {1, 3, 11, 13, 41, 43}}, {laSE, -1, {1, 11, 41}},
      {laAU, -1, {1, 11, 41}},         {laBG, 36, {1, 11, 41, 51, 61}},     {laHR, -1, {1, 3, 11, 13, 41, 43}},
      {laCY, 24, {1, 11, 41, 61}},     {laCZ, -1, {1, 11, 41}},             {laEE, 44, {1, 11, 41}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(Code(e.Country));
    std::set<std::u16string_view> spellings;
    std::set<int> codes;
    Vocabulary(e.Country, spellings, codes);
    if (e.Spellings >= 0) {
      EXPECT_EQ(static_cast<int>(spellings.size()), e.Spellings);
    }
    // The sets are compared whole, so a code that appears in a table for the first time fails here
    // just as one that has disappeared does.
    EXPECT_EQ(codes, e.Codes);
  }
  // German names are "Z" and a line number, a yearly name may carry one blank and "UR", "UN" or "UI".
  std::set<std::u16string_view> de;
  std::set<int> unused;
  Vocabulary(laDE, de, unused);
  for (std::u16string_view name : de) {
    const QString text = TableText(name);
    // "Z33", "Z25 UR" and "-Z56 UI" match. A leading zero, a second blank or another ending does
    // not, and the anchors rule out text before or after the name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?Z[1-9][0-9]*( U[RNI])?$")).match(text).hasMatch())
        << text.toStdString();
  }
  // These spellings occur with the minus sign alone, because they stand in credit-note rows listed
  // on their own: 143 gives "-Z56 UI" on 2011-06-30, while the positive rows have no such box.
  for (const char16_t* onlyNegative : {u"Z56 UI", u"Z57 UI", u"Z58 UI", u"Z21 UN"}) {
    EXPECT_EQ(de.count(onlyNegative), 0u);
    EXPECT_EQ(de.count(u"-" + std::u16string(onlyNegative)), 1u);
  }
}

// ---------------------------------------------------------------------------------------------
// Credit-note twins of the box tables

struct TwinFamily {
  // The twin of a base is the ID Offset higher. A country needs several families where the
  // distance depends on the ID range.
  TCountry Country;
  std::vector<int> Bases;
  int Offset;
};

TEST(BoxTwins, EveryTwinNegatesItsBaseAtEveryDate) {
  const std::vector<int> deBases = Ids({{1, 18}, {20, 20}, {26, 26}, {28, 30}});
  std::vector<int> de71 = Ids({{71, 75}, {77, 82}, {84, 85}, {111, 114}, {116, 121}, {126, 128},
                               {150, 156}, {158, 160}, {164, 164}});
  // In Germany 1 goes with 41, 71 with 91, 201 with 251, 301 with 401 and 900 with 901. An ID that
  // is added to a box table together with a credit note has to be entered here under the right
  // distance, or the pair goes unchecked by this test.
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
      {laSE, {401, 411, 412, 413, 414, 415, 421, 422, 423, 431, 432, 433, 441, 442, 443, 444, 451, 452, 453, 454},
       100},
      {laAU, Ids({{1, 5}, {203, 214}}), 100},
      {laBG, Ids({{1, 2}, {11, 15}, {21, 22}, {201, 204}, {211, 213}, {221, 223}, {251, 251}}), 100},
      {laHR, Ids({{1, 29}, {100, 100}, {190, 197}, {201, 210}}), 100},
      {laCY, Ids({{1, 6}, {21, 27}}), 10},
      {laCZ, Ids({{1, 2}, {5, 6}, {9, 19}, {41, 60}, {141, 142}, {145, 148}, {151, 156}}), 20},
      {laCZ, Ids({{101, 103}, {301, 305}}), 100},
      {laEE, Ids({{1, 14}, {41, 59}}), 20},
  };
  for (const auto& family : families) {
    const std::vector<TDateTime> dates = SwitchDates(family.Country);
    for (int base : family.Bases) {
      const int twin = base + family.Offset;
      // A base must have boxes at one date at least. Otherwise a mistyped ID would compare two
      // empty rows at every date and pass.
      ASSERT_TRUE(std::any_of(dates.begin(), dates.end(), [&](TDateTime d) { return HasBoxes(family.Country, base, d); }))
          << Code(family.Country) << " " << base;
      for (TDateTime date : dates) {
        TBoxList basis, vat, twinBasis, twinVAT;
        QString special;
        const TBoxTable& table = FindCountryTables(family.Country)->Boxes;
        // Base and twin are read at the same date, so the twin has to switch layouts on the same
        // days and be empty whenever its base is.
        GetReturnFromTable(table, &basis, &vat, base, date, special);
        GetReturnFromTable(table, &twinBasis, &twinVAT, twin, date, special);
        for (auto* list : {&basis, &vat})
          for (int i = 0; i < list->Count(); ++i) {
            // A base whose names already carry the minus sign would be turned into "--" names.
            // Stopping here tells a wrong entry in Bases from a wrong twin.
            ASSERT_FALSE(list->Name(i).startsWith(u'-')) << Code(family.Country) << " " << base;
            list->SetName(i, QStringLiteral("-") + list->Name(i));
          }
        // The codes are not negated, just the names: base 1 of Greece gives "301=1 / 331=11" and
        // its twin 21 gives "-301=1 / -331=11". The order of the entries has to agree too.
        EXPECT_EQ(ListText(twinBasis), ListText(basis)) << Code(family.Country) << " " << twin << " at " << date;
        EXPECT_EQ(ListText(twinVAT), ListText(vat)) << Code(family.Country) << " " << twin << " at " << date;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Structure that the countries' rules give the tables across rows

bool In(int c, int a, int b) { return c >= a && c <= b; }

struct Lists {
  TBoxList Basis, VAT;
};

// The lists are returned by value, so a test may edit them without touching the table. The special
// text is not examined here; BoxesAt does that.
Lists ListsAt(TCountry country, int id, TDateTime date) {
  Lists lists;
  QString special;
  GetReturnFromTable(FindCountryTables(country)->Boxes, &lists.Basis, &lists.VAT, id, date, special);
  return lists;
}

// The lists with every name mapped through rename.
std::string Renamed(const Lists& lists, const std::map<QString, QString>& rename) {
  // Each name is looked up once by its old spelling and written to a new list. This keeps chained
  // pairs such as 11 to 12 and 12 to 13 apart, and names outside the map pass through with their
  // codes and positions unchanged.
  auto text = [&](const TBoxList& list) {
    TBoxList out;
    for (const auto& line : list.Lines()) {
      const auto it = rename.find(line.Name);
      out.AddObject(it == rename.end() ? line.Name : it->second, line.Code);
    }
    return ListText(out);
  };
  return text(lists.Basis) + " / " + text(lists.VAT);
}

// With an empty map nothing is renamed, so the result has the same "basis / vat" form as BoxesAt
// and can be compared with it or with " / ".
std::string Text(const Lists& lists) { return Renamed(lists, {}); }

TEST(StatedStructure, GreekSeriesDifferOnlyInTheirSeriesBoxes) {
  // The three IDs of a row are not always neighbours: 59 and 60 go with 70.
  const int triples[][3] = {{41, 42, 43}, {44, 45, 46}, {47, 48, 49}, {50, 51, 52}, {53, 54, 55},
                            {56, 57, 58}, {59, 60, 70}, {71, 72, 73}, {77, 78, 79}, {80, 81, 82}};
  // Until 2010-03-31 the row of 41 is 301=1|351=1|341=1|344=1 / 331=11|371=41. For 42 that becomes
  // 302=1|352=1|341=1|344=1 / 332=11|372=41. Boxes 341 and 344 belong to no series and stay.
  const std::map<QString, QString> second = {{"301", "302"}, {"331", "332"}, {"351", "352"}, {"371", "372"}};
  const std::map<QString, QString> third = {{"301", "303"}, {"331", "333"}, {"351", "353"}, {"371", "373"}};
  for (TDateTime date : SwitchDates(laGR))
    for (const auto& t : triples) {
      if (t[0] == 80 && date >= Day(2015, 1, 1)) continue;  // from 2015 only 82 of these has boxes
      const Lists first = ListsAt(laGR, t[0], date);
      EXPECT_EQ(Text(ListsAt(laGR, t[1], date)), Renamed(first, second)) << t[1] << " at " << date;
      EXPECT_EQ(Text(ListsAt(laGR, t[2], date)), Renamed(first, third)) << t[2] << " at " << date;
    }
  // The loop passes over the triple of 80 from 2015 on, so the empty row of 81 is checked here.
  // Those of 80 and 82 are among the dated cases.
  EXPECT_EQ(BoxesAt(laGR, 81, Day(2015, 1, 1)), " / ");
}

TEST(StatedStructure, GermanRowsBuiltFromOthers) {
  // ID is the row under test and From the row it is built from. Appended is matched against the
  // end of the last basis name, so " UN" accepts whatever line number applies at the date.
  struct Derived {
    int ID, From;
    const char* Appended;  // a basis box (code 3) appended to the other row's basis list; "" for none
  } const derived[] = {{161, 12, ""},       {162, 15, ""},       {163, 18, ""},       {203, 202, ""},
                       {111, 12, "Z55 UR"}, {114, 15, "Z55 UR"}, {116, 18, "Z55 UR"}, {123, 28, "Z59 UR"},
                       {125, 30, "Z59 UR"}, {112, 12, " UN"},    {117, 18, " UN"},    {154, 15, " UN"}};
  for (TDateTime date : SwitchDates(laDE))
    for (const auto& d : derived) {
      Lists lists = ListsAt(laDE, d.ID, date);
      // An empty Appended means that the two rows are equal as they stand. Otherwise the last
      // basis box is checked and removed, and the rest must equal the other row: 123 gives
      // Z42=1|Z56 UR=3|Z59 UR=3 on 2011-06-30, which leaves Z42=1|Z56 UR=3 for 28.
      if (*d.Appended) {
        ASSERT_GT(lists.Basis.Count(), 0) << d.ID;
        const int last = lists.Basis.Count() - 1;
        EXPECT_TRUE(lists.Basis.Name(last).endsWith(QLatin1String(d.Appended))) << d.ID << " at " << date;
        EXPECT_EQ(lists.Basis.Code(last), 3);
        lists.Basis.Delete(last);
      }
      // Both rows are read at the same date, so a derived row has to follow the layout switches of
      // its source. Redating a layout of 12 means redating 161, 111 and 112 as well.
      EXPECT_EQ(Text(lists), Text(ListsAt(laDE, d.From, date))) << d.ID << " at " << date;
    }
}

TEST(StatedStructure, GermanListOrder) {
  const TBoxTable& table = FindCountryTables(laDE)->Boxes;
  // The walk goes over the stored layouts and not over dates, so credit-note rows and layouts that
  // apply for a short time are covered without choosing dates for them.
  for (const auto& c : table.Combinations)
    for (std::uint32_t l = 0; l < c.LayoutCount; ++l) {
      const TBoxLayout& layout = table.Layouts[c.FirstLayout + l];
      auto box = [&](std::uint32_t i) { return table.Boxes[i]; };
      // Basis: at most one code-1 box, then at most two code-3 boxes.
      std::string basis;
      // The codes are strung together into one text: boxes with codes 1, 3 and 3 read "133". Two
      // monthly boxes would read "11" and a yearly box in front of a monthly one "31", and both
      // are refused.
      for (std::uint32_t i = 0; i < layout.BasisCount; ++i) basis += std::to_string(box(layout.FirstBasis + i).Code);
      EXPECT_TRUE(basis == "" || basis == "1" || basis == "3" || basis == "13" || basis == "33" || basis == "133")
          << c.CombinationID << " " << basis;
      // VAT: 11, 41, 13, 43, each at most once and in this order.
      int rank = -1;
      const std::map<int, int> order = {{11, 0}, {41, 1}, {13, 2}, {43, 3}};
      for (std::uint32_t i = 0; i < layout.VATCount; ++i) {
        // A code outside the map makes at() throw, which fails the test. The rank has to rise
        // strictly, so a repeated code fails as well as one out of order.
        const int next = order.at(box(layout.FirstVAT + i).Code);
        EXPECT_GT(next, rank) << c.CombinationID;
        rank = next;
      }
      // A code-11 box has the name of the code-1 box (155 and its twin before 2010 aside), and a
      // code-13 box the name of the first code-3 box.
      std::map<int, std::u16string_view> firstOf;
      // emplace keeps the first name stored for a code, which matters for basis lists with two
      // code-3 boxes: the code-13 box is compared with the first of them. One map can serve both
      // lists because the checks above keep their codes apart.
      for (std::uint32_t i = 0; i < layout.BasisCount; ++i) firstOf.emplace(box(layout.FirstBasis + i).Code, box(layout.FirstBasis + i).Name);
      for (std::uint32_t i = 0; i < layout.VATCount; ++i) firstOf.emplace(box(layout.FirstVAT + i).Code, box(layout.FirstVAT + i).Name);
      // 175 is the twin of 155 and shares its exception. On 2009-12-31 row 155 has Z50 with code 1
      // but Z48 with code 11. Its later layouts must keep the rule, as Z52 does in both lists on
      // 2011-07-01.
      const bool exception = (c.CombinationID == 155 || c.CombinationID == 175) && layout.From < Day(2010, 1, 1);
      if (firstOf.count(1) && firstOf.count(11) && !exception) {
        EXPECT_EQ(firstOf[1], firstOf[11]) << c.CombinationID;
      }
      if (firstOf.count(3) && firstOf.count(13)) {
        EXPECT_EQ(firstOf[3], firstOf[13]) << c.CombinationID;
      }
    }
  // The layout exempted from the name rule is pinned here by its full text, on the credit-note
  // side.
  EXPECT_EQ(BoxesAt(laDE, 175, Day(2009, 6, 1)), "-Z50=1|-Z25 UR=3 / -Z48=11|-Z58=41|-Z25 UR=13|-Z66=43");
}

TEST(StatedStructure, CroatianMonthlyEntriesPrecedeYearlyOnesInTheSameOrder) {
  const TBoxTable& table = FindCountryTables(laHR)->Boxes;
  for (const auto& c : table.Combinations)
    for (std::uint32_t l = 0; l < c.LayoutCount; ++l) {
      const TBoxLayout& layout = table.Layouts[c.FirstLayout + l];
      // The same check runs over two stretches of table.Boxes, first the basis boxes of the layout
      // and then its VAT boxes. An empty stretch passes without a comparison.
      for (auto [first, count] : {std::pair{layout.FirstBasis, layout.BasisCount}, {layout.FirstVAT, layout.VATCount}}) {
        std::vector<std::u16string_view> monthly, yearly;
        bool yearlySeen = false;
        for (std::uint32_t i = first; i < first + count; ++i) {
          const TTableBox& b = table.Boxes[i];
          // The last digit of the code tells the period: 3, 13 and 43 are yearly, 1, 11 and 41
          // monthly.
          if (b.Code % 10 == 3) {
            yearlySeen = true;
            yearly.push_back(b.Name);
          } else {
            EXPECT_EQ(b.Code % 10, 1);
            // Once a yearly entry has been seen, another monthly one breaks the order. Entries
            // must not alternate box by box.
            EXPECT_FALSE(yearlySeen) << c.CombinationID;
            monthly.push_back(b.Name);
          }
        }
        // Names that stand in one period alone are dropped before the comparison, so a list may
        // have a monthly box without a yearly one. ID 10 does in its VAT list before 2014, where
        // II.4=11 stands by itself and both m and y stay empty.
        std::vector<std::u16string_view> m, y;
        for (auto n : monthly)
          if (std::find(yearly.begin(), yearly.end(), n) != yearly.end()) m.push_back(n);
        for (auto n : yearly)
          if (std::find(monthly.begin(), monthly.end(), n) != monthly.end()) y.push_back(n);
        EXPECT_EQ(m, y) << c.CombinationID;
      }
    }
}

TEST(StatedStructure, EstonianEntriesStandInBoxOrder) {
  // The name is cut at its dots into numbers after a leading minus sign is removed, so "-3.1.1"
  // becomes 3, 1, 1. Vectors compare element by element, which puts 3 before 3.1, 3.1 before 3.1.1
  // and that before 4. Compared as text, a box 10 would come before a box 9.
  auto key = [](std::u16string_view name) {
    std::vector<int> parts;
    for (const QString& p : TableText(name).mid(name.starts_with(u'-') ? 1 : 0).split(u'.')) parts.push_back(p.toInt());
    return parts;
  };
  const TBoxTable& table = FindCountryTables(laEE)->Boxes;
  for (const auto& layout : table.Layouts)
    for (auto [first, count] : {std::pair{layout.FirstBasis, layout.BasisCount}, {layout.FirstVAT, layout.VATCount}})
      for (std::uint32_t i = first + 1; i < first + count; ++i)
        EXPECT_LT(key(table.Boxes[i - 1].Name), key(table.Boxes[i].Name)) << TableText(table.Boxes[i].Name).toStdString();
}

TEST(StatedStructure, CzechLayoutOf2011RenamesThatOf2009) {
  // Several targets are also old names: 45 becomes 44 while 44 becomes 43. Renamed looks a name up
  // once, so the order of the pairs has no effect. Row 14 shows the plain case: 30R=1 in 2010 has
  // to be 31=1 in 2012.
  const std::map<QString, QString> rename = {{"11", "12"}, {"12", "13"}, {"25", "26"}, {"30L", "30"},
                                             {"30R", "31"}, {"44", "43"}, {"45", "44"}, {"48", "47"}};
  // The count guards the skip below. If rows lost their boxes in one of the two layouts, they
  // would be passed over silently, and the total of 40 would no longer be reached.
  int compared = 0;
  for (const auto& c : FindCountryTables(laCZ)->Boxes.Combinations) {
    const int id = c.CombinationID;
    const Lists in2010 = ListsAt(laCZ, id, Day(2010, 6, 1));
    const Lists in2012 = ListsAt(laCZ, id, Day(2012, 6, 1));
    // Twins are checked against their bases elsewhere.
    if (Text(in2010) == " / " || Text(in2012) == " / " || Text(in2010).find('-') != std::string::npos) continue;
    // Row 19 gains a box in 2011 and does not just change names: 10=1 / 10=11 at the end of 2010
    // is followed by 10=1|43=1 / 10=11|43=41.
    const std::string expected = id == 19 ? "10=1|43=1 / 10=11|43=41" : Renamed(in2010, rename);
    EXPECT_EQ(Text(in2012), expected) << id;
    ++compared;
  }
  EXPECT_EQ(compared, 40);  // the base combinations with boxes in both layouts
  // These rows end with 2010, and the ones in the next loop begin with 2011. Both are skipped in
  // the comparison above for having no boxes on one side.
  for (int id : {56, 156, 76, 176}) EXPECT_EQ(BoxesAt(laCZ, id, Day(2011, 1, 1)), " / ") << id;
  for (int id : {102, 103, 302, 303, 304, 305, 202, 203, 402, 403, 404, 405})
    EXPECT_EQ(BoxesAt(laCZ, id, Day(2010, 12, 31)), " / ") << id;
}

TEST(StatedStructure, SpanishCoursesOfTheFirstCodes) {
  // One date stands for each of the four layouts, in date order. The index into this array is also
  // the index of v and of idsPerLayout, and the position in the strings that layoutsOf builds.
  const TDateTime dates[] = {Day(2009, 6, 1), Day(2010, 1, 1), Day(2010, 7, 1), Day(2014, 1, 1)};
  std::map<std::string, std::array<int, 4>> courses;
  std::array<std::set<int>, 4> idsPerLayout;
  for (const auto& row : FindCountryTables(laES)->Transactions.Rows) {
    const int code = row.TransactionID;
    int v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = CombinationAt(laES, code, dates[i]);
      // The IDs are collected before the second codes of the pairs are skipped, so idsPerLayout
      // holds credit notes too, while the courses count a pair once.
      if (v[i] != kUnchanged && v[i] != 0) idsPerLayout[i].insert(v[i]);
    }
    const bool oddFirst = In(code, 2435, 2764) || In(code, 100001, 100008);
    // This skips the second code of a pair. Pairs open on the even code, except in the two ranges
    // above where they open on the odd one: 10 is counted and 11 skipped, 2435 is counted and 2436
    // skipped.
    if ((code % 2 != 0) != oddFirst) continue;
    // Codes that are not held or give 0 at all four dates have no course to count.
    const bool none = std::none_of(v, v + 4, [](int x) { return x != kUnchanged && x != 0; });
    if (none) continue;
    // The four columns of the counts below are codes under 400, under 800, under 2000, and from
    // 2000 up.
    const int range = code < 400 ? 0 : code < 800 ? 1 : code < 2000 ? 2 : 3;
    // kUnchanged is negative, so a test such as a > 0 in the chain below excludes both a code that
    // is not held and one that gives 0.
    const int N = kUnchanged;
    const auto [a, b, c, d] = std::tuple{v[0], v[1], v[2], v[3]};
    std::string k;
    // The first matching branch decides. Code 40 gives 79, then 825 in the first half of 2010,
    // then 79 again, and falls under the second course. Code 180 gives 679, 829 and 79 and falls
    // under "three". A new pattern of values ends up as "unstated", which is refused further down.
    if (a != N && a == b && b == c && c == d) k = "one";
    else if (a != N && b != a && c == a && d == a) k = "another in the first half of 2010";
    else if (a != N && b != N && c != N && a != b && b != c && a != c && d == c) k = "three";
    else if (a > 0 && b > 0 && a != b && b == c && c == d) k = "another from 2010";
    else if (a > 0 && b == 0 && c == 0 && d == 0) k = "0 from 2010";
    else if (a == N && b == N && c > 0 && d == c) k = "from 2010-07-01";
    else if (a == N && b > 0 && c > 0 && b != c && d == c) k = "from 2010, another from 2010-07-01";
    else if (a == N && b == N && c > 0 && d > 0 && c != d) k = "from 2010-07-01, another from 2014";
    else if (a > 0 && a == b && b == c && d != a) k = "another from 2014";
    else if (a == N && b > 0 && b == c && d > 0 && d != c) k = "from 2010, another from 2014";
    else if (a == N && b > 0 && c > 0 && d > 0 && b != c && c != d && b != d) k = "from 2010, new at each date";
    else k = "unstated";
    // A course met for the first time starts with four zeros, since the map value-initializes the
    // array.
    ++courses[k][range];
  }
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
    // The lookup uses find so that a course without codes is compared as four zeros and no entry
    // is added to courses.
    const auto it = courses.find(course);
    const std::array<int, 4> found = it == courses.end() ? std::array<int, 4>{} : it->second;
    EXPECT_EQ(found, counts) << course;
  }
  // The loop above goes through the expected names, so a code with an unforeseen course would not
  // show there. It is caught here.
  EXPECT_EQ(courses.count("unstated"), 0u);

  // Which combination IDs occur in which of the four layouts.
  auto layoutsOf = [&](int id) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += idsPerLayout[i].count(id) ? '1' : '0';
    return s;
  };
  std::set<int> all;
  for (const auto& ids : idsPerLayout) all.insert(ids.begin(), ids.end());
  std::map<int, std::string> stated;
  for (int id : Ids({{802, 803}, {805, 806}, {813, 826}, {829, 834}, {902, 903}, {905, 906}, {913, 926}, {929, 934}}))
    stated[id] = "0100";
  for (int id : {679, 680, 779, 780}) stated[id] = "1000";
  for (int id : {85, 185}) stated[id] = "1100";
  for (int id : {4, 34, 94, 95, 96, 194, 195, 196}) stated[id] = "0111";
  for (int id : {6, 36, 694, 794}) stated[id] = "0011";
  for (int id : {2, 3, 5, 61, 62, 64, 65, 67, 68, 70, 71, 73, 74, 76, 77, 79, 80, 88, 89, 91, 92}) {
    stated[id] = "1011";
    // The credit note shares the course of its base and lies 30 higher up to 29 and 100 higher
    // above that: 2 goes with 32, and 61 with 161. The pair rule for Spain uses the same
    // distances.
    stated[id <= 29 ? id + 30 : id + 100] = "1011";
  }
  // An ID that is not stated has to occur in all four layouts. Looking it up with count first
  // keeps stated from gaining empty entries.
  for (int id : all) EXPECT_EQ(layoutsOf(id), stated.count(id) ? stated[id] : "1111") << id;
}

// ---------------------------------------------------------------------------------------------
// Pairs of the transaction tables

struct PairRule {
  TCountry Country;
  std::function<bool(int)> OddFirst;                 // where a pair opens on its odd code
  std::function<int(int, TDateTime)> Second;         // the second code's value from the first code's
  std::map<int, int> Listed;                         // second codes whose value the table lists apart
  std::set<int> Alone;                               // codes the table holds without their partner
};

TEST(TransactionPairs, SecondCodesFollowTheirFirstCodes) {
  const TDateTime czSwitch = Day(2011, 1, 1);
  // Second mirrors the distance between a base and its credit note. In Germany 30 is followed by
  // 70, 84 by 104 and 205 by 255, each through a different branch. A combination of 0 gives 0 for
  // both codes, so zero is tested before an offset is added. Where a table gains IDs beyond these
  // ranges, the bounds here have to follow.
  const PairRule rules[] = {
      {laES, [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v <= 29 ? v + 30 : v + 100; }, {}, {}},
      {laGR, [](int c) { return In(c, 2435, 2770) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v <= 11 ? v + 20 : v + 100; }, {}, {}},
      {laDE, [](int c) { return In(c, 2291, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v <= 30 ? v + 40 : v <= 164 ? v + 20 : v + 50; }, {}, {}},
      {laSE, [](int c) { return In(c, 2435, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; }, {}, {}},
      {laAU, [](int c) { return In(c, 2291, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; }, {}, {}},
      {laBG, [](int c) { return In(c, 2435, 2716) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; }, {}, {}},
      {laHR, [](int c) { return In(c, 2291, 2782) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 100; }, {}, {1442, 1444}},
      {laCY, [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 10; }, {}, {}},
      {laCZ, [](int c) { return In(c, 2435, 2782) || In(c, 100001, 100008); },
       [czSwitch](int v, TDateTime d) {
         // The order of the returns matters, since the general offset of 20 at the end would also
         // take the IDs named before it. 102 gives 202 and 301 gives 401. For 45 and 46 the date
         // decides: 46 is followed by 76 until the end of 2010 and by 66 from 2011.
         if (v == 0) return 0;
         if (v == 102 || v == 103 || v == 301 || v == 302) return v + 100;
         if ((v == 45 || v == 46) && d < czSwitch) return v + 30;
         return v + 20;
       },
       {}, {}},
      {laEE, [](int c) { return In(c, 2435, 2764) || In(c, 100001, 100008); },
       [](int v, TDateTime) { return v == 0 ? 0 : v + 20; }, {{203, 68}, {1053, 56}}, {}},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(Code(rule.Country));
    const TTransactionTable& table = FindCountryTables(rule.Country)->Transactions;
    const std::vector<TDateTime> dates = SwitchDates(rule.Country);
    std::set<int> held;
    for (const auto& row : table.Rows) held.insert(row.TransactionID);
    for (int code : held) {
      // A code listed as alone must have neither neighbour in the table. If a partner is added
      // later, this fails and the code has to leave the set.
      if (rule.Alone.count(code)) {
        EXPECT_EQ(held.count(code - 1) + held.count(code + 1), 0u) << code;
        continue;
      }
      // A code is the first of its pair when its oddness is what OddFirst asks for at that code.
      // In Spain 40 is first with partner 41, and 2435 is first with partner 2436.
      const bool first = (code % 2 != 0) == rule.OddFirst(code);
      const int partner = first ? code + 1 : code - 1;
      // This runs for second codes as well, so one without its first code is found too. The values
      // are then compared once for each pair, from the first code.
      ASSERT_EQ(held.count(partner), 1u) << code << " is held without " << partner;
      if (!first) continue;
      for (TDateTime date : dates) {
        const int value = CombinationAt(rule.Country, code, date);
        const int second = CombinationAt(rule.Country, partner, date);
        // A pair has to start on the same day: while the first code is not held, the second must
        // not be either.
        if (value == kUnchanged) {
          EXPECT_EQ(second, kUnchanged) << partner << " at " << date;
        } else if (rule.Listed.count(partner)) {
          // The listed value replaces the rule at each date on which the first code is held.
          // Estonian code 202 gives 49, for which the rule would say 69, but 203 is listed with
          // 68.
          EXPECT_EQ(second, rule.Listed.at(partner)) << partner << " at " << date;
        } else {
          // The rule is applied to the value of the same date, so both codes have to change on the
          // same day.
          EXPECT_EQ(second, rule.Second(value, date)) << partner << " at " << date;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Dated cases of the box tables

struct BoxCase {
  // ID may be one the table does not hold, or 0 or negative; the expected text is then " / ", as
  // it is for a held ID outside its dates.
  TCountry Country;
  int ID;
  TDateTime Date;
  const char* Expected;  // "basis / vat"
};

TEST(BoxTables, DatedCases) {
  // A late hour on the day before a layout's last day shows that times of day do not end the
  // layout early.
  const TDateTime lateOn20100330 = At(2010, 3, 30, 23, 0);
  // Most groups put one ID on both sides of a switch, so that a wrong first day shows on one of
  // them: 44 in Greece has 351 with code 1 on 2013-12-31 and with code 41 a day later. The
  // Estonian dates 40178.99 and 40179.0 do the same as plain day numbers, around the start of
  // 2010. IDs just outside the held ranges close most groups.
  const BoxCase cases[] = {
      // Greece: the layout that ends on 2010-03-31 covers that day (see the closing note of the issue).
      {laGR, 41, lateOn20100330, "301=1|351=1|341=1|344=1 / 331=11|371=41"},
      {laGR, 41, At(2010, 3, 31, 12, 0), "301=1|351=1|341=1|344=1 / 331=11|371=41"},
      {laGR, 41, Day(2010, 4, 1), " / "},
      {laGR, 141, Day(2009, 5, 1), "-301=1|-351=1|-341=1|-344=1 / -331=11|-371=41"},
      {laGR, 59, At(2010, 3, 31, 23, 59), " / "},
      {laGR, 59, Day(2010, 4, 1), "301=1|344=1|351=1 / 331=11|371=41"},
      {laGR, 44, Day(2013, 12, 31), "301=1|351=1|341=1 / 331=11|371=41"},
      {laGR, 44, Day(2014, 1, 1), "301=1|341=1|351=41 / 331=11|371=41"},
      {laGR, 44, Day(2014, 12, 31), "301=1|341=1|351=41 / 331=11|371=41"},
      {laGR, 44, Day(2015, 1, 1), "301=1|364=41 / 331=11|384=41"},
      {laGR, 11, Day(2013, 12, 31), " / "},
      {laGR, 11, Day(2014, 1, 1), "308=1|345=1 / "},
      {laGR, 12, Day(2014, 12, 31), " / "},
      {laGR, 12, Day(2015, 1, 1), "310=1 / "},
      {laGR, 7, Day(2015, 1, 1), " / "},
      {laGR, 80, Day(2015, 1, 1), " / "},
      {laGR, 82, Day(2015, 1, 1), "361=41 / 381=41"},
      {laGR, 1, Day(1990, 1, 1), "301=1 / 331=11"},
      {laGR, 1, Day(2030, 1, 1), "301=1 / 331=11"},
      {laGR, 21, Day(2012, 1, 1), "-301=1 / -331=11"},
      {laGR, 171, Day(2012, 6, 30), "-301=1|-344=1|-357=1 / -331=11|-377=41"},
      {laGR, 0, Day(2012, 1, 1), " / "},
      {laGR, -1, Day(2012, 1, 1), " / "},
      {laGR, 61, Day(2012, 1, 1), " / "},
      {laGR, 190, Day(2012, 1, 1), " / "},
      // Germany
      {laDE, 1, At(2011, 6, 30, 23, 59), "Z21=1|Z33 UR=3 / "},
      {laDE, 1, Day(2011, 7, 1), "Z20=1|Z33 UR=3 / "},
      {laDE, 41, Day(2011, 6, 30), "-Z21=1|-Z33 UR=3 / "},
      {laDE, 4, Day(2010, 12, 31), "Z24=1|Z38 UR=3 / "},
      {laDE, 4, Day(2011, 1, 1), "Z24=1|Z37 UR=3 / "},
      {laDE, 4, Day(2011, 7, 1), "Z23=1|Z37 UR=3 / "},
      {laDE, 201, Day(2009, 12, 31), " / "},
      {laDE, 201, Day(2010, 1, 1), "Z49=1 / Z49=11"},
      {laDE, 153, Day(2013, 12, 31), "Z49=1 / Z49=11"},
      {laDE, 153, Day(2014, 1, 1), " / "},
      {laDE, 206, Day(2013, 12, 31), "Z39=1|Z53=3 / "},
      {laDE, 206, Day(2014, 1, 1), "Z39=1|Z53 UR=3 / "},
      {laDE, 206, Day(2010, 1, 1), " / "},
      {laDE, 207, Day(2011, 6, 30), " / "},
      {laDE, 208, Day(2010, 6, 30), " / "},
      {laDE, 165, Day(2010, 12, 31), "Z19 UN=3 / "},
      {laDE, 165, Day(2011, 1, 1), " / Z19 UN=13"},
      {laDE, 155, Day(2009, 12, 31), "Z50=1|Z25 UR=3 / Z48=11|Z58=41|Z25 UR=13|Z66=43"},
      {laDE, 155, Day(2011, 7, 1), "Z52=1|Z26 UR=3 / Z52=11|Z59=41|Z26 UR=13|Z66=43"},
      {laDE, 112, Day(2008, 12, 31), "Z27=1|Z33=3|Z20 UN=3 / Z27=11|Z33=13"},
      {laDE, 112, Day(2009, 1, 1), "Z27=1|Z33=3|Z25 UN=3 / Z27=11|Z33=13"},
      {laDE, 123, Day(2011, 6, 30), "Z42=1|Z56 UR=3|Z59 UR=3 / "},
      {laDE, 143, Day(2011, 6, 30), "-Z42=1|-Z56 UI=3|-Z59 UR=3 / "},
      {laDE, 143, Day(2011, 7, 1), "-Z42=1|-Z56 UR=3|-Z59 UR=3 / "},
      {laDE, 144, Day(2011, 7, 1), "-Z42=1 / "},
      {laDE, 145, Day(2014, 1, 1), "-Z42=1|-Z58 UI=3|-Z59 UR=3 / "},
      {laDE, 149, Day(2009, 12, 31), " / "},
      {laDE, 149, Day(2010, 1, 1), "-Z41=1|-Z57 UR=3 / "},
      {laDE, 181, Day(2011, 6, 30), "-Z27=1|-Z33=3 / -Z27=11|-Z55=41|-Z33=13"},
      {laDE, 181, Day(2011, 7, 1), "-Z26=1|-Z33=3 / -Z26=11|-Z33=13"},
      {laDE, 185, Day(2008, 12, 31), " / -Z20 UN=13"},
      {laDE, 185, Day(2009, 1, 1), "-Z19 UN=3 / "},
      {laDE, 185, Day(2011, 1, 1), " / -Z19 UN=13"},
      {laDE, 186, Day(2008, 12, 31), " / -Z21 UN=13"},
      {laDE, 119, Day(2010, 6, 30), "Z33=1 / "},
      {laDE, 12, Day(2010, 6, 30), "Z27=1|Z33=3 / Z27=11|Z33=13"},
      {laDE, 161, Day(2011, 7, 1), "Z26=1|Z33=3 / Z26=11|Z33=13"},
      {laDE, 203, Day(2010, 1, 1), "Z50=1 / Z50=11"},
      // The line of 900 and 901 is held once, so that no amount is booked twice.
      {laDE, 900, Day(2012, 1, 1), "Z51 UR=3 / "},
      {laDE, 901, Day(2000, 1, 1), "-Z51 UR=3 / "},
      {laDE, 0, Day(2012, 1, 1), " / "},
      {laDE, 19, Day(2012, 1, 1), " / "},
      {laDE, 59, Day(2012, 1, 1), " / "},
      {laDE, 902, Day(2012, 1, 1), " / "},
      {laDE, -1, Day(2012, 1, 1), " / "},
      // Sweden
      {laSE, 1, At(2005, 12, 31, 23, 59), "11=1 / 32=11"},
      {laSE, 1, Day(2006, 1, 1), " / "},
      {laSE, 21, Day(2005, 6, 30), "-11=1 / -32=11"},
      {laSE, 34, Day(2005, 6, 30), "-11=1 / -32=11|-30=11"},
      {laSE, 14, Day(2005, 6, 30), "11=1 / 32=11|30=11"},
      {laSE, 41, Day(2005, 6, 30), " / 37=41|31=41"},
      {laSE, 65, Day(2005, 6, 30), "11=1|22=1 / 32=11"},
      {laSE, 201, Day(1999, 1, 1), "05=1 / 10=11"},
      {laSE, 201, Day(2005, 12, 31), "05=1 / 10=11"},
      {laSE, 201, Day(2006, 1, 1), "05=1 / 10=11"},
      {laSE, 201, Day(2014, 1, 1), "05=1 / 10=11"},
      {laSE, 321, Day(2014, 1, 1), "-08=1 / -10=11"},
      {laSE, 401, Day(2010, 1, 1), " / 48=41"},
      {laSE, 501, Day(2010, 1, 1), " / -48=41"},
      {laSE, 511, Day(2010, 1, 1), "-20=1 / -30=11|-48=41"},
      {laSE, 0, Day(2010, 1, 1), " / "},
      {laSE, 9, Day(2005, 1, 1), " / "},
      {laSE, 204, Day(2010, 1, 1), " / "},
      {laSE, 555, Day(2010, 1, 1), " / "},
      // Australia: one layout; the zero date too.
      {laAU, 1, 0.0, "G1=1 / 1A=11"},
      {laAU, 213, Day(2012, 1, 1), "G1=1|G11=1 / 1A=11|1B=41"},
      {laAU, 313, Day(2012, 1, 1), "-G1=1|-G11=1 / -1A=11|-1B=41"},
      {laAU, 211, Day(2030, 1, 1), "G11=1 / 7=11|1B=41"},
      {laAU, 100000, Day(2012, 1, 1), " / 1C=11|1E=11|4=11|5A=11|6A=11|1D=41|1F=41|5B=41|6B=41"},
      {laAU, 100002, Day(2012, 1, 1), "W1=1 / W2=11|W3=11|W4=11"},
      {laAU, 100003, Day(2012, 1, 1), " / "},
      {laAU, 99999, Day(2012, 1, 1), " / "},
      {laAU, 215, Day(2012, 1, 1), " / "},
      // Bulgaria
      {laBG, 22, At(2013, 12, 31, 23, 59), " / "},
      {laBG, 22, Day(2014, 1, 1), "19=51 / "},
      {laBG, 122, Day(2014, 1, 1), "-19=51 / "},
      {laBG, 21, Day(2010, 1, 1), "19=1 / "},
      {laBG, 201, Day(2013, 12, 31), "31=1 / 41=41"},
      {laBG, 201, Day(2014, 1, 1), "31=41 / 41=41"},
      {laBG, 303, Day(2012, 6, 30), "-13=1|-31=1 / -24=11|-41=41"},
      {laBG, 303, Day(2014, 1, 1), "-13=1|-31=41 / -24=11|-41=41"},
      {laBG, 204, Day(2014, 1, 1), "12=1|30=1 / "},
      {laBG, 212, Day(2014, 1, 1), "12=1|30=61 / 22=11"},
      {laBG, 202, Day(2010, 1, 1), "12=1|31=1 / 22=11|41=41"},
      {laBG, 251, Day(2010, 1, 1), " / 43=41"},
      {laBG, 101, Day(2010, 1, 1), "-11=1 / -21=11"},
      {laBG, 0, Day(2010, 1, 1), " / "},
      {laBG, 205, Day(2010, 1, 1), " / "},
      {laBG, 352, Day(2010, 1, 1), " / "},
      // Croatia: three layouts.
      {laHR, 10, At(2013, 6, 30, 23, 59), "II.4=1|II.4=3 / II.4=11"},
      {laHR, 10, Day(2013, 7, 1), "II.13.=1|II.13.=3 / II.13.=11"},
      {laHR, 10, At(2013, 12, 31, 23, 59), "II.13.=1|II.13.=3 / II.13.=11"},
      {laHR, 10, Day(2014, 1, 1), "II.14.=1|II.14.=3 / II.14.=11|II.14.=13"},
      {laHR, 120, Day(2014, 1, 1),
       "-II.4.=1|-III.4.=41|-II.4.=3|-III.4.=43 / -II.4.=11|-III.4.=41|-II.4.=13|-III.4.=43"},
      {laHR, 100, Day(2013, 6, 30), " / III.8=41|III.8=43"},
      {laHR, 100, Day(2013, 7, 1), " / III.7.=41|III.7.=43"},
      {laHR, 100, Day(2014, 1, 1), "III.15.=41|III.15.=3 / "},
      {laHR, 200, Day(2014, 1, 1), "-III.15.=41|-III.15.=3 / "},
      {laHR, 190, Day(2013, 12, 31), "VII.1.1=3 / "},
      {laHR, 190, Day(2014, 1, 1), " / VIII.1.1.=43"},
      {laHR, 191, Day(2014, 1, 1), " / VIII.1.2.=13"},
      {laHR, 196, Day(2014, 1, 1), " / VIII.2.=13"},
      {laHR, 2, Day(2013, 6, 30), "I.2=1|I.2.1=1|I.2=3|I.2.1=3 / "},
      {laHR, 19, Day(2013, 7, 1), "I.8.=1|I.8.=3 / "},
      {laHR, 19, Day(2014, 1, 1), " / "},
      {laHR, 4, Day(2014, 1, 1), "I.8.=1|I.8.=3 / "},
      {laHR, 205, Day(2013, 6, 30), "III.5=1|III.5=3 / III.5=41|III.5=43"},
      {laHR, 205, Day(2013, 7, 1), " / "},
      {laHR, 29, Day(2013, 12, 31), " / "},
      {laHR, 203, Day(2014, 1, 1), "III.3.=41|III.3.=43 / III.3.=41|III.3.=43"},
      {laHR, 30, Day(2014, 1, 1), " / "},
      {laHR, 199, Day(2014, 1, 1), " / "},
      {laHR, 311, Day(2014, 1, 1), " / "},
      // Cyprus
      {laCY, 5, At(2009, 12, 31, 23, 59), " / "},
      {laCY, 5, Day(2010, 1, 1), "6=1|8B=1 / "},
      {laCY, 3, Day(2009, 6, 1), "6=1|8=1 / "},
      {laCY, 13, Day(2009, 6, 1), "-6=1|-8=1 / "},
      {laCY, 13, Day(2010, 1, 1), "-6=1|-8A=1 / "},
      {laCY, 24, Day(2012, 12, 31), "7=1|11A=1 / 2=11|4=41"},
      {laCY, 24, Day(2013, 1, 1), "6=1|7=1|11A=1 / 2=11|4=41"},
      {laCY, 24, Day(2014, 5, 31), "6=1|11A=1|7=41|7=61 / 2=11|4=41"},
      {laCY, 24, Day(2014, 6, 1), "11A=1|7=41|7=61 / 2=11|4=41"},
      {laCY, 25, Day(2014, 6, 1), "6=1|11B=1|7=41|7=61 / 2=11|4=41"},
      {laCY, 22, Day(2014, 1, 1), "7=41|7=61 / 4=41"},
      {laCY, 21, Day(2014, 1, 1), "7=61 / "},
      {laCY, 36, Day(2011, 1, 1), " / -4=41"},
      {laCY, 34, Day(2014, 6, 1), "-11A=1|-7=41|-7=61 / -2=11|-4=41"},
      {laCY, 7, Day(2011, 1, 1), " / "},
      {laCY, 28, Day(2011, 1, 1), " / "},
      {laCY, 38, Day(2011, 1, 1), " / "},
      // The Czech Republic
      {laCZ, 1, At(2008, 12, 31, 23, 59), "210=1|510=1 / 210=11"},
      {laCZ, 1, Day(2009, 1, 1), "1=1 / 1=11"},
      {laCZ, 19, Day(2008, 12, 31), " / "},
      {laCZ, 19, Day(2010, 12, 31), "10=1 / 10=11"},
      {laCZ, 19, Day(2013, 12, 31), "10=1|43=1 / 10=11|43=41"},
      {laCZ, 19, Day(2014, 1, 1), "10=1|43=41 / 10=11|43=41"},
      {laCZ, 39, Day(2014, 1, 1), "-10=1|-43=41 / -10=11|-43=41"},
      {laCZ, 304, Day(2013, 12, 31), " / 61=41"},
      {laCZ, 304, Day(2014, 1, 1), " / "},
      {laCZ, 404, Day(2013, 12, 31), " / -61=41"},
      {laCZ, 56, Day(2010, 12, 31), "43=1 / 43=41"},
      {laCZ, 56, Day(2011, 1, 1), " / "},
      {laCZ, 176, Day(2011, 1, 1), " / "},
      {laCZ, 101, Day(2008, 12, 31), " / "},
      {laCZ, 102, Day(2010, 12, 31), " / "},
      {laCZ, 102, Day(2011, 1, 1), "11=1|44=1 / 11=11|44=41"},
      {laCZ, 102, Day(2014, 1, 1), "11=1|44=41 / 11=11|44=41"},
      {laCZ, 14, Day(2008, 6, 1), "815=1|510=1 / "},
      {laCZ, 14, Day(2009, 1, 1), "30R=1 / "},
      {laCZ, 141, Day(2014, 1, 1), "3=1|43=41|47=41 / 3=11|43=41|47=41"},
      {laCZ, 41, Day(2012, 1, 1), "3=1|43=1 / 3=11|43=41"},
      {laCZ, 15, Day(2008, 6, 1), " / 370=11"},
      {laCZ, 50, Day(2008, 6, 1), " / 370=41"},
      {laCZ, 3, Day(2012, 1, 1), " / "},
      {laCZ, 104, Day(2012, 1, 1), " / "},
      {laCZ, 204, Day(2012, 1, 1), " / "},
      {laCZ, 406, Day(2012, 1, 1), " / "},
      // Estonia
      {laEE, 3, 40178.99, "3=1|3.1=1 / "},
      {laEE, 3, 40179.0, "3=1|3.1=1|3.1.1=1 / "},
      {laEE, 23, 40179.0, "-3=1|-3.1=1|-3.1.1=1 / "},
      {laEE, 14, Day(2009, 12, 31), " / "},
      {laEE, 14, Day(2010, 1, 1), "3=1|3.1=1 / "},
      {laEE, 58, Day(2010, 6, 30), " / "},
      {laEE, 58, Day(2011, 1, 1), "1=1|7=1|7.1=1 / 4=11|5=41"},
      {laEE, 79, Day(2011, 1, 1), "-1=1|-7=1|-7.1=1 / -4=11|-5=41|-5.2=41"},
      {laEE, 33, Day(2014, 1, 1), "-2=1|-2.1=1 / -4=11"},
      {laEE, 61, Day(2014, 1, 1), " / -5=41"},
      {laEE, 52, Day(2014, 1, 1), " / 4.1=11|5=41|5.1=41"},
      {laEE, 0, Day(2014, 1, 1), " / "},
      {laEE, 15, Day(2014, 1, 1), " / "},
      {laEE, 60, Day(2014, 1, 1), " / "},
      {laEE, 80, Day(2014, 1, 1), " / "},
  };
  // EXPECT lets the remaining cases run after a failure, and the message names the country, the ID
  // and the date, because the line reported is the same for all cases.
  for (const auto& c : cases)
    EXPECT_EQ(BoxesAt(c.Country, c.ID, c.Date), c.Expected) << Code(c.Country) << " " << c.ID << " at " << c.Date;
}

TEST(BoxTables, TheGermanYearlyAndMonthlyBoxesOfOneNameStayApart) {
  // "Z33" is a monthly basis box in 119 and a yearly one in 12 at the same date.
  TBoxList basis, vat;
  QString special;
  // The same lists are passed to both calls. The counts of 1 and then 2 hold only if the second
  // call replaces what the first one wrote.
  GetReturn_DE(&basis, &vat, 119, Day(2010, 6, 30), special);
  ASSERT_EQ(basis.Count(), 1);
  // The name alone does not identify a box. If amounts were gathered by name, the monthly Z33 of
  // 119 and the yearly Z33 of 12 would run together; the period digit of the code separates them.
  EXPECT_EQ(PeriodDigit(basis.Code(0)), 1);
  GetReturn_DE(&basis, &vat, 12, Day(2010, 6, 30), special);
  ASSERT_EQ(basis.Count(), 2);
  EXPECT_EQ(basis.Name(1), u"Z33");
  EXPECT_EQ(PeriodDigit(basis.Code(1)), 3);
}

TEST(BoxTables, ANilListLeavesTheOtherAsItWas) {
  using Fn = void (*)(TBoxList*, TBoxList*, int, TDateTime, QString&);
  // The country functions are called through one pointer type, so they must keep the same
  // signature. A function added for another country can join this list.
  for (Fn fn : {&GetReturn_GR, &GetReturn_DE, &GetReturn_SE, &GetReturn_AU, &GetReturn_BG, &GetReturn_HR,
                &GetReturn_CY, &GetReturn_CZ, &GetReturn_EE}) {
    TBoxList kept;
    kept.AddObject(QStringLiteral("kept"), 1);
    QString special = QStringLiteral("VG");
    // With one list null, the other is neither cleared nor filled, although ID 1 is passed and a
    // call with two lists would replace the contents. The special text is emptied all the same.
    fn(&kept, nullptr, 1, Day(2015, 1, 1), special);
    EXPECT_TRUE(special.isEmpty());
    // The text is set again so that the second call has something to empty. The list is compared
    // once at the end and covers both calls.
    special = QStringLiteral("VG");
    fn(nullptr, &kept, 1, Day(2015, 1, 1), special);
    EXPECT_TRUE(special.isEmpty());
    EXPECT_EQ(ListText(kept), "kept=1");
  }
}

// ---------------------------------------------------------------------------------------------
// Dated cases of the transaction tables

struct TransactionCase {
  TCountry Country;
  // Code may lie outside the table; kUnchanged is then expected. A code that is held without a
  // combination expects 0, and the two must not be mixed up when cases are added.
  int Code;
  TDateTime Date;
  int Expected;  // kUnchanged: the table writes nothing
};

TEST(TransactionTables, DatedCases) {
  // The largest and smallest int stand for codes far outside the table. The lookup has to come
  // back from both without writing a value.
  const int maxInt = std::numeric_limits<int>::max();
  const int minInt = std::numeric_limits<int>::min();
  const TDateTime lastMinute2009 = At(2009, 12, 31, 23, 59);
  const TDateTime y2010 = Day(2010, 1, 1);
  // Spanish code 2 gives 0 and code 1 writes nothing, which shows both kinds of absence side by
  // side. Code 226 goes from one to the other on 2010-07-01. Pairs such as 40 and 41 appear with
  // both codes, 825 and 925 in early 2010, so that a shifted row shows up even where the distance
  // between the partners is right.
  const TransactionCase cases[] = {
      // Spain: four layouts.
      {laES, 0, Day(2012, 1, 1), kUnchanged},
      {laES, 1, Day(2005, 1, 1), kUnchanged},
      {laES, 2, Day(2012, 1, 1), 0},
      {laES, 10, lastMinute2009, 204},
      {laES, 10, y2010, 94},
      {laES, 10, Day(2014, 1, 1), 94},
      {laES, 11, lastMinute2009, 304},
      {laES, 11, y2010, 194},
      {laES, 40, lastMinute2009, 79},
      {laES, 40, y2010, 825},
      {laES, 40, At(2010, 6, 30, 23, 59), 825},
      {laES, 40, Day(2010, 7, 1), 79},
      {laES, 41, y2010, 925},
      {laES, 41, Day(2010, 7, 1), 179},
      {laES, 180, Day(2009, 6, 1), 679},
      {laES, 180, y2010, 829},
      {laES, 180, Day(2010, 7, 1), 79},
      {laES, 181, Day(2009, 6, 1), 779},
      {laES, 181, y2010, 929},
      {laES, 181, Day(2010, 7, 1), 179},
      {laES, 240, Day(2010, 6, 30), kUnchanged},
      {laES, 240, Day(2010, 7, 1), 78},
      {laES, 241, Day(2010, 7, 1), 178},
      {laES, 226, Day(2010, 6, 30), kUnchanged},
      {laES, 226, Day(2010, 7, 1), 0},
      {laES, 310, Day(2012, 1, 1), 23},
      {laES, 311, Day(2012, 1, 1), 53},
      {laES, 308, Day(2012, 1, 1), 223},
      {laES, 309, Day(2012, 1, 1), 323},
      {laES, 385, Day(2005, 1, 1), 183},
      {laES, 386, Day(2005, 1, 1), kUnchanged},
      {laES, 399, Day(2012, 1, 1), kUnchanged},
      {laES, 401, Day(2012, 1, 1), 175},
      {laES, 425, At(2009, 12, 31, 12, 0), 176},
      {laES, 425, y2010, 923},
      {laES, 425, Day(2014, 1, 1), 176},
      {laES, 586, Day(2010, 6, 30), kUnchanged},
      {laES, 586, Day(2010, 7, 1), 0},
      {laES, 690, Day(2010, 6, 30), kUnchanged},
      {laES, 690, Day(2010, 7, 1), 214},
      {laES, 690, Day(2014, 1, 1), 694},
      {laES, 691, Day(2013, 12, 31), 314},
      {laES, 691, Day(2014, 1, 1), 794},
      {laES, 710, Day(2010, 7, 1), 214},
      {laES, 758, lastMinute2009, 85},
      {laES, 758, y2010, 0},
      {laES, 458, Day(2012, 1, 1), 0},
      {laES, 460, Day(2012, 1, 1), kUnchanged},
      {laES, 799, Day(2012, 1, 1), 0},
      {laES, 802, Day(2012, 1, 1), kUnchanged},
      {laES, 805, Day(2009, 12, 31), 33},
      {laES, 805, At(2010, 6, 30, 22, 0), 903},
      {laES, 809, Day(2010, 7, 1), 36},
      {laES, 841, Day(2010, 6, 30), kUnchanged},
      {laES, 841, Day(2010, 7, 1), 305},
      {laES, 1300, Day(2013, 12, 31), 214},
      {laES, 1300, Day(2014, 1, 1), 18},
      {laES, 1301, Day(2013, 12, 31), 314},
      {laES, 1301, Day(2014, 1, 1), 48},
      {laES, 1519, y2010, 315},
      {laES, 1023, lastMinute2009, 180},
      {laES, 1023, y2010, 0},
      {laES, 1733, Day(2012, 1, 1), 0},
      {laES, 1734, Day(2012, 1, 1), kUnchanged},
      {laES, 2001, Day(2012, 1, 1), kUnchanged},
      {laES, 2003, lastMinute2009, 179},
      {laES, 2003, y2010, 194},
      {laES, 2490, lastMinute2009, kUnchanged},
      {laES, 2490, y2010, 314},
      {laES, 2490, Day(2014, 1, 1), 794},
      {laES, 2543, Day(2010, 6, 30), 830},
      {laES, 2543, Day(2010, 7, 1), 80},
      {laES, 2713, Day(2010, 7, 1), 79},
      {laES, 2026, Day(2014, 1, 1), 694},
      {laES, 2583, Day(2014, 1, 1), 214},
      {laES, 4008, Day(2014, 1, 1), 214},
      {laES, 3004, Day(2010, 6, 30), kUnchanged},
      {laES, 3004, Day(2014, 1, 1), 694},
      {laES, 4009, Day(2005, 1, 1), 314},
      {laES, 4010, Day(2012, 1, 1), kUnchanged},
      {laES, 100000, Day(2012, 1, 1), kUnchanged},
      {laES, 100001, Day(2012, 1, 1), 0},
      {laES, 100009, Day(2012, 1, 1), kUnchanged},
      {laES, maxInt, Day(2012, 1, 1), kUnchanged},
      {laES, -1, Day(2012, 1, 1), kUnchanged},
      {laES, minInt, Day(2012, 1, 1), kUnchanged},
      // Greece
      {laGR, 2, Day(2012, 1, 1), 0},
      {laGR, 58, Day(2012, 1, 1), kUnchanged},
      {laGR, 10, lastMinute2009, 51},
      {laGR, 10, y2010, 60},
      {laGR, 11, lastMinute2009, 151},
      {laGR, 11, y2010, 160},
      {laGR, 1150, Day(2013, 12, 31), 7},
      {laGR, 1150, Day(2014, 1, 1), 11},
      {laGR, 1151, Day(2013, 12, 31), 27},
      {laGR, 1151, Day(2014, 1, 1), 31},
      {laGR, 759, lastMinute2009, 27},
      {laGR, 759, y2010, 0},
      {laGR, 2587, lastMinute2009, 0},
      {laGR, 2588, y2010, 172},
      {laGR, 2435, Day(2012, 1, 1), 9},
      {laGR, 2436, Day(2012, 1, 1), 29},
      {laGR, 4009, Day(2012, 1, 1), 27},
      {laGR, 100008, Day(2012, 1, 1), 0},
      {laGR, 100009, Day(2012, 1, 1), kUnchanged},
      {laGR, 34, Day(2010, 2, 15), 59},
      // Germany: one switch, codes held from it on.
      {laDE, 34, lastMinute2009, 84},
      {laDE, 34, y2010, 205},
      {laDE, 35, lastMinute2009, 104},
      {laDE, 35, y2010, 255},
      {laDE, 2291, lastMinute2009, kUnchanged},
      {laDE, 2291, y2010, 207},
      {laDE, 2292, y2010, 257},
      {laDE, 758, lastMinute2009, 29},
      {laDE, 758, y2010, 0},
      {laDE, 226, lastMinute2009, kUnchanged},
      {laDE, 226, y2010, 0},
      {laDE, 33, Day(2012, 1, 1), 0},
      {laDE, 100001, Day(2012, 1, 1), 0},
      {laDE, 1, Day(2012, 1, 1), kUnchanged},
      {laDE, 65, Day(2012, 1, 1), kUnchanged},
      {laDE, 4006, Day(2012, 1, 1), kUnchanged},
      {laDE, 4008, Day(2005, 1, 1), 30},
      {laDE, 4009, Day(2012, 1, 1), 70},
      {laDE, 100009, Day(2012, 1, 1), kUnchanged},
      // Sweden: "64–68 → 415" is every second code from 64 to 68.
      {laSE, 22, Day(2005, 1, 1), 432},
      {laSE, 23, Day(2015, 1, 1), 532},
      {laSE, 64, Day(2012, 1, 1), 415},
      {laSE, 66, Day(2012, 1, 1), 415},
      {laSE, 67, Day(2012, 1, 1), 515},
      {laSE, 68, Day(2012, 1, 1), 415},
      {laSE, 70, Day(2012, 1, 1), 0},
      {laSE, 568, lastMinute2009, 272},
      {laSE, 568, y2010, 0},
      {laSE, 569, lastMinute2009, 372},
      {laSE, 2609, Day(2009, 12, 31), 431},
      {laSE, 2609, y2010, 451},
      {laSE, 2610, y2010, 551},
      {laSE, 2645, Day(2009, 12, 31), kUnchanged},
      {laSE, 2645, y2010, 252},
      {laSE, 2646, y2010, 352},
      {laSE, 2027, Day(2012, 1, 1), 352},
      {laSE, 2436, Day(2012, 1, 1), 361},
      {laSE, 3005, Day(2012, 1, 1), 371},
      {laSE, 1022, lastMinute2009, kUnchanged},
      {laSE, 1022, y2010, 0},
      {laSE, 2683, Day(2012, 1, 1), 0},
      {laSE, 100008, Day(2012, 1, 1), 0},
      {laSE, 63, Day(2012, 1, 1), kUnchanged},
      {laSE, 2434, Day(2012, 1, 1), kUnchanged},
      // Australia: no date changes anything.
      {laAU, 2, 0.0, 205},
      {laAU, 3, Day(2030, 1, 1), 305},
      {laAU, 2465, Day(2012, 1, 1), 4},
      {laAU, 2466, Day(2012, 1, 1), 104},
      {laAU, 233, Day(2012, 1, 1), 0},
      {laAU, 3097, Day(2012, 1, 1), 0},
      {laAU, 100001, Day(2012, 1, 1), 0},
      {laAU, 234, Day(2012, 1, 1), kUnchanged},
      {laAU, 3098, Day(2012, 1, 1), kUnchanged},
      {laAU, 100000, Day(2012, 1, 1), kUnchanged},
      // Bulgaria
      {laBG, 2434, Day(2012, 1, 1), kUnchanged},
      {laBG, 3000, Day(2012, 1, 1), kUnchanged},
      {laBG, 2, Day(2005, 1, 1), 0},
      {laBG, 10, Day(2009, 12, 31), kUnchanged},
      {laBG, 10, y2010, 0},
      {laBG, 35, Day(2005, 1, 1), 303},
      {laBG, 47, Day(2012, 1, 1), 302},
      {laBG, 118, lastMinute2009, 203},
      {laBG, 118, y2010, 201},
      {laBG, 119, y2010, 301},
      {laBG, 759, lastMinute2009, 114},
      {laBG, 759, y2010, 0},
      {laBG, 2436, Day(2012, 1, 1), 112},
      {laBG, 2543, Day(2009, 6, 30), kUnchanged},
      {laBG, 2544, Day(2010, 6, 30), 302},
      {laBG, 4009, Day(2012, 1, 1), 115},
      {laBG, 100008, Day(2012, 1, 1), 0},
      {laBG, 100009, Day(2012, 1, 1), kUnchanged},
      // Croatia: three periods.
      {laHR, 10, At(2013, 6, 30, 23, 59), 0},
      {laHR, 10, Day(2013, 7, 1), 24},
      {laHR, 11, Day(2013, 7, 1), 124},
      {laHR, 12, At(2013, 12, 31, 23, 59), 0},
      {laHR, 13, Day(2014, 1, 1), 129},
      {laHR, 37, Day(2013, 6, 30), 305},
      {laHR, 37, Day(2013, 7, 1), 127},
      {laHR, 106, Day(2013, 6, 30), 0},
      {laHR, 106, Day(2013, 7, 1), 203},
      {laHR, 106, Day(2014, 1, 1), 210},
      {laHR, 107, Day(2014, 1, 1), 310},
      {laHR, 627, Day(2013, 6, 30), 106},
      {laHR, 627, Day(2013, 7, 1), 0},
      {laHR, 836, Day(2013, 6, 30), kUnchanged},
      {laHR, 836, Day(2013, 7, 1), 7},
      {laHR, 837, Day(2013, 7, 1), 107},
      {laHR, 2459, Day(2013, 6, 30), 5},
      {laHR, 2460, Day(2013, 6, 30), 105},
      {laHR, 2460, Day(2013, 7, 1), 0},
      {laHR, 2458, Day(2013, 6, 30), 0},
      {laHR, 2466, Day(2014, 1, 1), 104},
      {laHR, 1053, Day(2014, 1, 1), 200},
      {laHR, 2027, Day(2013, 12, 31), 101},
      {laHR, 2027, Day(2014, 1, 1), 116},
      {laHR, 4009, Day(2012, 1, 1), 101},
      {laHR, 4010, Day(2012, 1, 1), kUnchanged},
      {laHR, 1442, Day(2012, 1, 1), 0},
      {laHR, 1443, Day(2012, 1, 1), kUnchanged},
      {laHR, 934, Day(2015, 1, 1), 205},
      // Cyprus
      {laCY, 58, Day(2012, 1, 1), kUnchanged},
      {laCY, 21, Day(2012, 1, 1), 0},
      {laCY, 22, Day(2009, 12, 31), 0},
      {laCY, 23, y2010, 35},
      {laCY, 34, Day(2009, 12, 31), 23},
      {laCY, 35, Day(2009, 12, 31), 33},
      {laCY, 35, y2010, 35},
      {laCY, 36, y2010, 23},
      {laCY, 568, Day(2009, 12, 31), kUnchanged},
      {laCY, 568, y2010, 6},
      {laCY, 569, y2010, 16},
      {laCY, 759, Day(2009, 12, 31), 14},
      {laCY, 759, y2010, 0},
      {laCY, 2436, Day(2012, 1, 1), 13},
      {laCY, 2437, Day(2012, 1, 1), kUnchanged},
      {laCY, 2630, Day(2012, 1, 1), 33},
      {laCY, 2632, Day(2009, 12, 31), 33},
      {laCY, 2632, y2010, 0},
      {laCY, 717, Day(2009, 12, 31), 12},
      {laCY, 717, y2010, 37},
      {laCY, 100008, Day(2012, 1, 1), 0},
      // The Czech Republic: the partner of 45 and 46 changes its offset in 2011.
      {laCZ, 34, lastMinute2009, 51},
      {laCZ, 35, lastMinute2009, 71},
      {laCZ, 34, y2010, 152},
      {laCZ, 35, y2010, 172},
      {laCZ, 358, Day(2015, 1, 1), 46},
      {laCZ, 359, Day(2010, 12, 31), 76},
      {laCZ, 359, Day(2011, 1, 1), 66},
      {laCZ, 363, Day(2009, 12, 31), 75},
      {laCZ, 363, y2010, 165},
      {laCZ, 1611, Day(2010, 12, 31), 75},
      {laCZ, 1611, Day(2011, 1, 1), 65},
      {laCZ, 570, Day(2008, 12, 31), 16},
      {laCZ, 570, Day(2009, 1, 1), 301},
      {laCZ, 571, Day(2009, 6, 1), 401},
      {laCZ, 571, y2010, 36},
      {laCZ, 518, Day(2009, 12, 31), 56},
      {laCZ, 518, y2010, 156},
      {laCZ, 519, Day(2011, 1, 1), 175},
      {laCZ, 264, Day(2010, 12, 31), kUnchanged},
      {laCZ, 265, Day(2011, 1, 1), 202},
      {laCZ, 1254, Day(2008, 12, 31), kUnchanged},
      {laCZ, 1254, Day(2009, 1, 1), 0},
      {laCZ, 2436, Day(2012, 1, 1), 29},
      {laCZ, 2437, Day(2012, 1, 1), kUnchanged},
      {laCZ, 717, Day(2012, 1, 1), 26},
      {laCZ, 100001, Day(2012, 1, 1), 0},
      {laCZ, 69, Day(2012, 1, 1), kUnchanged},
      // Estonia: two credit notes listed apart.
      {laEE, 2, Day(2012, 1, 1), 0},
      {laEE, 34, lastMinute2009, 51},
      {laEE, 34, y2010, 57},
      {laEE, 35, lastMinute2009, 71},
      {laEE, 35, y2010, 77},
      {laEE, 226, lastMinute2009, kUnchanged},
      {laEE, 226, y2010, 0},
      {laEE, 1151, lastMinute2009, kUnchanged},
      {laEE, 1151, y2010, 34},
      {laEE, 300, lastMinute2009, 11},
      {laEE, 300, y2010, 0},
      {laEE, 202, Day(2012, 1, 1), 49},
      {laEE, 203, Day(2005, 1, 1), 68},
      {laEE, 1052, Day(2012, 1, 1), 9},
      {laEE, 1053, Day(2012, 1, 1), 56},
      {laEE, 2436, Day(2012, 1, 1), 23},
      {laEE, 2543, lastMinute2009, 48},
      {laEE, 2543, y2010, 58},
      {laEE, 2437, Day(2012, 1, 1), kUnchanged},
      {laEE, 100005, Day(2012, 1, 1), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CombinationAt(c.Country, c.Code, c.Date), c.Expected)
        << Code(c.Country) << " " << c.Code << " at " << c.Date;
}

// ---------------------------------------------------------------------------------------------
// How each transaction table meets its box table

struct Gap {
  // A combination the transaction table yields although the box table has no boxes for it during
  // the stated time.
  int Combination;
  TDateTime From, Until;  // [From, Until)
};

TEST(TransactionAndBoxTables, EveryCombinationReachesBoxesExceptTheNamedGaps) {
  // These two bounds stand for an open start and an open end. They lie outside the dates that
  // SwitchDates returns.
  const TDateTime past = Day(1900, 1, 1), future = Day(9999, 1, 1);
  // The gaps arise where the two tables switch on different days. Greek code 34 gives 59 on
  // 2010-02-15, but the boxes of 59 begin on 2010-04-01. A combination may appear twice, as 71
  // does for early 2010 and again from 2015. An empty list states that the country has no gap.
  const std::map<TCountry, std::vector<Gap>> gaps = {
      {laGR, {{59, Day(2010, 1, 1), Day(2010, 4, 1)},  {60, Day(2010, 1, 1), Day(2010, 4, 1)},
              {70, Day(2010, 1, 1), Day(2010, 4, 1)},  {71, Day(2010, 1, 1), Day(2010, 4, 1)},
              {72, Day(2010, 1, 1), Day(2010, 4, 1)},  {73, Day(2010, 1, 1), Day(2010, 4, 1)},
              {159, Day(2010, 1, 1), Day(2010, 4, 1)}, {160, Day(2010, 1, 1), Day(2010, 4, 1)},
              {170, Day(2010, 1, 1), Day(2010, 4, 1)}, {171, Day(2010, 1, 1), Day(2010, 4, 1)},
              {172, Day(2010, 1, 1), Day(2010, 4, 1)}, {173, Day(2010, 1, 1), Day(2010, 4, 1)},
              {7, Day(2015, 1, 1), future},            {47, Day(2015, 1, 1), future},
              {48, Day(2015, 1, 1), future},           {49, Day(2015, 1, 1), future},
              {55, Day(2015, 1, 1), future},           {71, Day(2015, 1, 1), future},
              {72, Day(2015, 1, 1), future},           {73, Day(2015, 1, 1), future},
              {80, Day(2015, 1, 1), future},           {81, Day(2015, 1, 1), future},
              {27, Day(2015, 1, 1), future},           {147, Day(2015, 1, 1), future},
              {148, Day(2015, 1, 1), future},          {149, Day(2015, 1, 1), future},
              {155, Day(2015, 1, 1), future},          {171, Day(2015, 1, 1), future},
              {172, Day(2015, 1, 1), future},          {173, Day(2015, 1, 1), future},
              {180, Day(2015, 1, 1), future},          {181, Day(2015, 1, 1), future}}},
      {laDE, {{206, Day(2010, 1, 1), Day(2011, 7, 1)}, {207, Day(2010, 1, 1), Day(2011, 7, 1)},
              {256, Day(2010, 1, 1), Day(2011, 7, 1)}, {257, Day(2010, 1, 1), Day(2011, 7, 1)},
              {208, Day(2010, 1, 1), Day(2011, 1, 1)}, {258, Day(2010, 1, 1), Day(2011, 1, 1)}}},
      {laSE, {}},
      {laAU, {}},
      {laBG, {{18, past, future}, {118, past, future}}},
      {laHR, {{205, Day(2013, 7, 1), future}, {305, Day(2013, 7, 1), future}}},
      {laCY, {}},
      {laCZ, {{5, Day(2009, 1, 1), future},
              {6, Day(2009, 1, 1), future},
              {25, Day(2009, 1, 1), future},
              {26, Day(2009, 1, 1), future},
              {50, Day(2009, 1, 1), future},
              {70, Day(2009, 1, 1), future}}},
      {laEE, {{58, Day(2010, 1, 1), Day(2011, 1, 1)}, {78, Day(2010, 1, 1), Day(2011, 1, 1)}}},
  };
  for (const auto& [country, countryGaps] : gaps) {
    SCOPED_TRACE(Code(country));
    std::set<std::pair<int, TDateTime>> gapsSeen;
    for (TDateTime date : SwitchDates(country))
      for (const auto& row : FindCountryTables(country)->Transactions.Rows) {
        const int combination = CombinationAt(country, row.TransactionID, date);
        // Codes that are not held or that give 0 book nothing and so need no boxes.
        if (combination == kUnchanged || combination == 0) continue;
        const bool inGap = std::any_of(countryGaps.begin(), countryGaps.end(), [&](const Gap& g) {
          return g.Combination == combination && date >= g.From && date < g.Until;
        });
        // The check works both ways. Outside a gap the combination must have boxes, and inside one
        // it must have none, so filling a gap in the box table fails here until its entry is
        // removed or shortened.
        EXPECT_EQ(HasBoxes(country, combination, date), !inGap)
            << row.TransactionID << " gives " << combination << " at " << date;
        if (inGap) gapsSeen.insert({combination, date});
      }
    // A gap that no code reaches would be a leftover entry that hides nothing, so each listed
    // combination must have been met at one of the dates.
    for (const Gap& g : countryGaps)
      EXPECT_TRUE(std::any_of(gapsSeen.begin(), gapsSeen.end(), [&](const auto& s) { return s.first == g.Combination; }))
          << "no code reaches the gap of " << g.Combination;
  }
}

TEST(TransactionAndBoxTables, BoxCombinationsThatNoCodeYields) {
  const std::map<TCountry, std::vector<int>> unused = {
      {laGR, {12, 32, 83, 183}},
      {laDE, {3,   6,   7,   8,   9,   10,  11,  20,  43,  46,  47,  48,  49,  50,  51,  60,  75,  81,  82,
              95,  101, 102, 118, 121, 124, 125, 127, 138, 141, 144, 145, 147, 151, 152, 153, 156, 158, 159,
              160, 161, 162, 163, 165, 166, 171, 172, 173, 176, 178, 179, 180, 181, 182, 183, 185, 186, 201,
              202, 203, 204, 251, 252, 253, 254, 301, 401, 900, 901}},
      {laSE, [] {
         // Ranges and single IDs are joined in a function that is called on the spot, because Ids
         // takes ranges alone. The second half of the single IDs is the first half plus 100: 221
         // with 321, and 454 with 554.
         std::vector<int> ids = Ids({{1, 8}, {10, 17}, {21, 28}, {30, 37}, {40, 44}, {50, 68}});
         for (int id : {221, 231, 232, 233, 444, 454, 321, 331, 332, 333, 544, 554}) ids.push_back(id);
         return ids;
       }()},
      {laAU, {3, 103, 207, 208, 307, 308, 100000, 100001, 100002}},
      {laBG, {22, 204, 212, 213, 221, 222, 223, 251, 122, 304, 312, 313, 321, 322, 323, 351}},
      {laHR, {3, 8, 10, 12, 13, 17, 19, 190, 191, 192, 193, 194, 195, 196, 197, 206,
              103, 108, 110, 112, 113, 117, 119, 290, 291, 292, 293, 294, 295, 296, 297, 306}},
      {laCY, {}},
      {laEE, {5, 25, 29, 59, 76, 79}},
  };
  for (const auto& [country, expected] : unused) {
    SCOPED_TRACE(Code(country));
    const TCountryTables* tables = FindCountryTables(country);
    std::set<int> yielded;
    // The layouts are read without regard to their dates, so an ID counts as yielded even if a
    // code gives it during one period alone.
    for (const auto& layout : tables->Transactions.Layouts) yielded.insert(layout.CombinationID);
    std::set<int> never;
    // The search runs over the IDs of the box table. An ID that is yielded but has no boxes is the
    // concern of the test before this one.
    for (const auto& c : tables->Boxes.Combinations)
      if (!yielded.count(c.CombinationID)) never.insert(c.CombinationID);
    // Set equality fails in both directions: when a code begins to yield a listed ID, and when a
    // new box combination is added that no code yields. The order of the lists above is free.
    EXPECT_EQ(never, std::set<int>(expected.begin(), expected.end()));
  }
}

}  // namespace
