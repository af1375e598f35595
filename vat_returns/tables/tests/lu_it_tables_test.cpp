// The tables of Luxembourg and the Italian box table: the stated counts and ID lists, the pairs and
// credit-note twins, the codes and order of the entries, the stated examples, and the lists on both
// sides of every date boundary.

#include <gtest/gtest.h>

#include <QStringList>
#include <limits>
#include <map>
#include <set>

#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
// One minute before midnight of the day before y-m-d.
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / (24 * 60); }

// "1-4, 6-19, 21" as the set of its numbers.
std::set<int> Ranges(const char* text) {
  std::set<int> out;
  for (const QString& part : QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts)) {
    const QStringList ends = part.trimmed().split(u'-');
    const int first = ends[0].toInt();
    const int last = ends.size() > 1 ? ends[1].toInt() : first;
    for (int id = first; id <= last; ++id) out.insert(id);
  }
  return out;
}

std::string Text(const TBoxList& list) {
  QStringList parts;
  for (const auto& line : list.Lines()) parts << QStringLiteral("%1=%2").arg(line.Name).arg(line.Code);
  return parts.join(u'|').toStdString();
}

QString Negated(const QString& name) { return name.startsWith(u'-') ? name.mid(1) : QStringLiteral("-") + name; }

TBoxList Negated(const TBoxList& list) {
  TBoxList out;
  for (const auto& line : list.Lines()) out.AddObject(Negated(line.Name), line.Code);
  return out;
}

struct Lists {
  TBoxList Basis, VAT;
  bool Empty() const { return Basis.IsEmpty() && VAT.IsEmpty(); }
  bool operator==(const Lists&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lists& lists) {
  return out << Text(lists.Basis) << " / " << Text(lists.VAT);
}

Lists Lookup(TCountry country, int id, TDateTime date) {
  Lists lists;
  QString special = QStringLiteral("stale");
  GetReturnFromTable(FindCountryTables(country)->Boxes, &lists.Basis, &lists.VAT, id, date, special);
  EXPECT_TRUE(special.isEmpty());
  return lists;
}

Lists Negated(const Lists& lists) { return {Negated(lists.Basis), Negated(lists.VAT)}; }

// The IDs of a box table with at least one non-empty layout.
std::set<int> IDsWithEntries(const TBoxTable& table) {
  std::set<int> ids;
  for (const auto& c : table.Combinations)
    for (std::uint32_t i = 0; i < c.LayoutCount; ++i) {
      const auto& l = table.Layouts[c.FirstLayout + i];
      if (l.BasisCount + l.VATCount > 0) ids.insert(c.CombinationID);
    }
  return ids;
}

// ---------------------------------------------------------------------------------------------
// Luxembourg

const TTransactionTable& LUTransactions() { return FindCountryTables(laLU)->Transactions; }
const TBoxTable& LUBoxes() { return FindCountryTables(laLU)->Boxes; }

// The value of a transaction code at a date, or -1 when the table writes nothing.
int LUCombination(int code, TDateTime date) {
  int combination = -1;
  GetCombination_LU(code, combination, date);
  return combination;
}

int LUNegativeTwin(int id) { return id == 0 ? 0 : id < 50 ? id + 50 : id + 100; }

TEST(LuxembourgTransactions, KnownCodesComeInPairsOfNegativeTwins) {
  const std::set<int> known = Ranges(
      "2-57, 70-135, 214-225, 232-233, 252-263, 288-301, 308-337, 344-373, 380-385, 400-459, 476-591, 594-595, "
      "598-625, 630-653, 656-679, 682-685, 688-689, 694-745, 748-751, 758-781, 784-787, 790-801, 804-815, 818-839, "
      "842-847, 850-851, 862-893, 898-901, 904-921, 934-969, 972-975, 1022-1023, 1034-1035, 1052-1053, 1150-1151, "
      "1268-1283, 1288-1289, 1300-1301, 1334-1339, 1364-1395, 1402-1427, 1518-1521, 1570-1581, 1598-1601, "
      "1610-1613, 1654-1665, 1670-1693, 1722-1733, 1738-1739, 2002-2005, 2022-2023, 2026-2027, 2435-2436, "
      "2439-2440, 2447-2448, 2451-2468, 2493-2494, 2583-2584, 2589-2590, 2601-2602, 2609-2610, 2613-2614, "
      "2617-2618, 2623-2632, 2645-2646, 2655-2656, 2659-2670, 2679-2708, 2711-2716, 3092-3097, 4008-4009, "
      "100001-100008");
  ASSERT_EQ(known.size(), 1010u);
  std::set<int> held;
  for (const auto& row : LUTransactions().Rows) held.insert(row.TransactionID);
  EXPECT_EQ(held, known);

  // Every run of consecutive codes splits into pairs; the closing code yields the negative twin of
  // the opening code's combination on both sides of 2010-01-01, and no code yields 1000 or above.
  std::vector<int> openers;
  for (auto it = known.begin(); it != known.end(); ++it) {
    const int opener = *it;
    ++it;
    ASSERT_TRUE(it != known.end() && *it == opener + 1) << opener;
    openers.push_back(opener);
    for (TDateTime date : {JustBefore(2010, 1, 1), Day(2010, 1, 1)}) {
      const int open = LUCombination(opener, date);
      const int close = LUCombination(opener + 1, date);
      EXPECT_TRUE(open == -1 || open < 50 || open >= 100) << opener;
      EXPECT_EQ(close, open == -1 ? -1 : LUNegativeTwin(open)) << opener << " " << date;
      EXPECT_LE(close, 820);
    }
  }
  // Pairs open on even codes up to 2027 and on odd codes from 2435 on, except the even openers
  // 3092, 3094, 3096 and 4008 that the rows of the table give.
  std::vector<int> evenAfter2027, oddUpTo2027;
  for (int opener : openers) {
    if (opener > 2027 && opener % 2 == 0) evenAfter2027.push_back(opener);
    if (opener <= 2027 && opener % 2 == 1) oddUpTo2027.push_back(opener);
  }
  EXPECT_EQ(evenAfter2027, (std::vector<int>{3092, 3094, 3096, 4008}));
  EXPECT_TRUE(oddUpTo2027.empty());
}

TEST(LuxembourgTransactions, CodesAtBothSidesOf2010) {
  struct Case {
    int Code;
    int Before;  // at 2009-12-31 23:59; -1: nothing written
    int From;    // at 2010-01-01 00:00
  } cases[] = {
      {0, -1, -1},      {1, -1, -1},     {58, -1, -1},    {69, -1, -1},     {136, -1, -1},    {-2, -1, -1},
      {100009, -1, -1}, {4, 0, 714},     {5, 0, 814},     {758, 45, 0},     {759, 95, 0},     {12, 107, 702},
      {13, 207, 802},   {814, 26, 326},  {815, 76, 426},  {618, 1, 1},      {619, 51, 51},    {621, 51, 51},
      {100001, 0, 0},   {100008, 0, 0},  {1738, -1, 160}, {1739, -1, 260},  {100, -1, 0},     {1655, -1, 605},
      {3097, -1, 820},  {1726, 104, 0},  {1727, 204, 0},  {2435, 35, 35},   {2436, 85, 85},   {4009, 64, 64},
      {520, 180, 181},  {521, 280, 281}, {2593, -1, -1},  {2002, 106, 106}, {2003, 206, 206},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LUCombination(c.Code, JustBefore(2010, 1, 1)), c.Before) << c.Code;
    EXPECT_EQ(LUCombination(c.Code, Day(2010, 1, 1)), c.From) << c.Code;
    EXPECT_EQ(LUCombination(c.Code, Day(2030, 6, 30)), c.From) << c.Code;
  }
}

TEST(LuxembourgTransactions, OnlyTheStatedCombinationsHaveNoBoxes) {
  const std::set<int> withBoxes = IDsWithEntries(LUBoxes());
  std::set<int> without;
  for (const auto& layout : LUTransactions().Layouts)
    if (layout.CombinationID != 0 && !withBoxes.count(layout.CombinationID)) without.insert(layout.CombinationID);
  EXPECT_EQ(without, (std::set<int>{5, 25, 55, 75, 326, 329, 426, 429}));
}

const std::set<int>& LUIDsWithEntries() {
  static const std::set<int> ids = Ranges(
      "1-4, 6-19, 21-24, 26-29, 31-49, 51-54, 56-69, 71-74, 76-79, 81-108, 110-114, 116-119, 121-126, 130-138, "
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

// The first days of the layouts of Luxembourg, each with the minute before it.
std::vector<TDateTime> LUDates() {
  std::vector<TDateTime> dates{Day(2005, 6, 30), Day(2030, 6, 30)};
  for (auto [y, m] : {std::pair{2010, 1}, {2010, 6}, {2012, 1}, {2014, 1}, {2015, 1}}) {
    dates.push_back(JustBefore(y, m, 1));
    dates.push_back(Day(y, m, 1));
  }
  return dates;
}

TEST(LuxembourgBoxes, IDsWithEntriesAndTheirNegativeTwins) {
  EXPECT_EQ(LUIDsWithEntries().size(), 526u);
  EXPECT_EQ(IDsWithEntries(LUBoxes()), LUIDsWithEntries());
  for (const auto& c : LUBoxes().Combinations) {
    EXPECT_GE(c.CombinationID, 0);
    EXPECT_LE(c.CombinationID, 1817);
  }
  // Positive rows: last two digits below 50 in the hundreds 0 and 10 (twin + 50), the odd
  // hundreds elsewhere (twin + 100).
  std::set<int> paired;
  for (int id : LUIDsWithEntries()) {
    const int hundred = id / 100;
    const bool positive = (hundred == 0 || hundred == 10) ? id % 100 < 50 : hundred % 2 == 1;
    if (!positive) continue;
    const int twin = (hundred == 0 || hundred == 10) ? id + 50 : id + 100;
    EXPECT_TRUE(LUIDsWithEntries().count(twin)) << id;
    paired.insert(id);
    paired.insert(twin);
  }
  EXPECT_EQ(paired.size(), 526u);
}

// The boxes of the columns a to e of the rows with a lead box: basis monthly and VAT monthly.
const std::map<char, std::pair<QString, QString>> kLUColumns = {
    {'a', {"32", "37"}}, {'b', {"33", "38"}}, {'c', {"34", "39"}}, {'d', {"35", "40"}}, {'e', {"82", "83"}}};

void Rename(TBoxList& list, const QString& from, const QString& to, std::initializer_list<int> codes) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Name(i) == from && std::find(codes.begin(), codes.end(), list.Code(i)) != codes.end()) list.SetName(i, to);
}

// The lists of a negative twin as its positive row and the stated differences make them.
Lists ExpectedLUTwin(int twin, int positive, TDateTime date) {
  Lists expected = Negated(Lookup(laLU, positive, date));
  const bool before2014 = date < Day(2014, 1, 1);
  if (twin >= 65 && twin <= 69 && before2014) {
    const char column = "abcde"[twin - 65];
    Rename(expected.Basis, "-" + kLUColumns.at(column).first, QStringLiteral("-%1").arg(13 + twin - 65), {2});
  }
  if (((twin >= 413 && twin <= 417) || (twin >= 419 && twin <= 424)) && before2014) {
    const char column = twin == 424 ? 'e' : "abcde"[(twin - 413) % 6];
    const char next = column == 'e' ? 'a' : char(column + 1);
    Rename(expected.Basis, "-" + kLUColumns.at(column).first, "-" + kLUColumns.at(next).first, {2});
    Rename(expected.VAT, "-" + kLUColumns.at(column).second, "-" + kLUColumns.at(next).second, {12});
  }
  if (twin == 431 && date < Day(2012, 1, 1)) {
    Rename(expected.Basis, "-82", "-32", {1, 2});
    Rename(expected.VAT, "-83", "-37", {11, 12});
  }
  if (twin >= 800 && twin <= 803 && before2014)
    for (int i = expected.VAT.Count() - 1; i >= 0; --i)
      if (expected.VAT.Code(i) == 13) expected.VAT.Delete(i);
  if (twin == 820 && date >= Day(2015, 1, 1)) {
    Rename(expected.Basis, "-420", "-761", {1, 3});
    Rename(expected.VAT, "-421", "-762", {11, 13});
  }
  return expected;
}

TEST(LuxembourgBoxes, TwinsAreTheirRowsWithTheSignReversedSaveTheStatedOnes) {
  int differing = 0;
  for (int id : LUIDsWithEntries()) {
    const int hundred = id / 100;
    const bool small = hundred == 0 || hundred == 10;
    if (small ? id % 100 < 50 : hundred % 2 == 1) continue;
    const int positive = small ? id - 50 : id - 100;
    bool differs = false;
    for (TDateTime date : LUDates()) {
      const Lists expected = ExpectedLUTwin(id, positive, date);
      EXPECT_EQ(Lookup(laLU, id, date), expected) << id << " at " << date;
      differs = differs || !(expected == Negated(Lookup(laLU, positive, date)));
    }
    differing += differs;
  }
  EXPECT_EQ(differing, 22);
}

TEST(LuxembourgBoxes, CodesOrderAndQuarterlyCopies) {
  // Rows without a quarterly copy of their class-4 monthly entry, and from when.
  const std::map<int, TDateTime> withoutClass4Copy = {{186, 0},
                                                      {187, 0},
                                                      {188, 0},
                                                      {190, 0},
                                                      {191, 0},
                                                      {192, 0},
                                                      {286, 0},
                                                      {287, 0},
                                                      {288, 0},
                                                      {290, 0},
                                                      {291, 0},
                                                      {292, 0},
                                                      {331, Day(2012, 1, 1)},
                                                      {431, Day(2012, 1, 1)},
                                                      {514, Day(2012, 1, 1)},
                                                      {614, Day(2012, 1, 1)}};
  const std::set<int> basisCodes{1, 2, 3}, vatCodes{11, 12, 13, 41, 42, 43, 51, 53};
  for (const auto& c : LUBoxes().Combinations)
    for (TDateTime date : LUDates()) {
      const Lists lists = Lookup(laLU, c.CombinationID, date);
      std::map<int, int> perCode;
      for (const TBoxList* list : {&lists.Basis, &lists.VAT}) {
        int lastKey = 0;
        for (const auto& line : list->Lines()) {
          EXPECT_TRUE((list == &lists.Basis ? basisCodes : vatCodes).count(line.Code)) << c.CombinationID;
          // monthly, then quarterly, then yearly; within a periodicity class 1 before 4 before 5
          const int key = (line.Code % 10) * 10 + line.Code / 10;
          EXPECT_LE(lastKey, key) << c.CombinationID << " at " << date;
          lastKey = key;
          ++perCode[line.Code];
        }
      }
      if (date >= Day(2014, 1, 1)) {
        EXPECT_EQ(perCode[2] + perCode[12] + perCode[42], 0) << c.CombinationID;
        continue;
      }
      EXPECT_EQ(perCode[2], perCode[1]) << c.CombinationID << " at " << date;
      EXPECT_EQ(perCode[12], perCode[11]) << c.CombinationID << " at " << date;
      const auto no = withoutClass4Copy.find(c.CombinationID);
      EXPECT_EQ(perCode[42], no != withoutClass4Copy.end() && date >= no->second ? 0 : perCode[41])
          << c.CombinationID << " at " << date;
    }
}

struct LUCase {
  int ID;
  TDateTime Date;
  const char* Basis;
  const char* VAT;
};

TEST(LuxembourgBoxes, StatedExamplesAtTheirBoundaries) {
  const LUCase cases[] = {
      {1, JustBefore(2014, 1, 1), "03=1|32=1|03=2|32=2|002=3|029=3", "37=11|37=12|038=13"},
      {1, Day(2014, 1, 1), "03=1|32=1|002=3|029=3", "37=11|038=13"},
      {1, Day(2015, 1, 1), "454=1|701=1|002=3|701=3", "702=11|702=13"},
      {51, Day(2015, 1, 1), "-454=1|-701=1|-002=3|-701=3", "-702=11|-702=13"},
      {1001, JustBefore(2015, 1, 1), "", ""},
      {1001, Day(2015, 1, 1), "454=1|029=1|002=3|029=3", "038=11|038=13"},
      {1101, JustBefore(2015, 1, 1), "", ""},
      {1101, Day(2015, 1, 1), "047=1|047=3|132=3", "052=11|459=41|052=13|078=43"},
      {31, JustBefore(2012, 1, 1), "06=1|32=1|06=2|32=2|009=3|029=3", "37=11|26=41|37=12|26=42|038=13|090=43"},
      {31, Day(2012, 1, 1), "04=1|32=1|04=2|32=2|009=3|029=3", "37=11|26=41|37=12|26=42|038=13|090=43"},
      {31, Day(2015, 1, 1), "455=1|701=1|009=3|701=3", "702=11|090=41|702=13|090=43"},
      {330, JustBefore(2012, 1, 1), "03=1|82=1|03=2|82=2|011=3|033=3", "83=11|83=12|042=13"},
      {330, Day(2012, 1, 1), "", ""},
      {324, Day(2014, 1, 1), "04=1|82=1|008=3|033=3", "83=11|042=13"},
      {324, Day(2015, 1, 1), "455=1|033=1|008=3|033=3", "042=11|042=13"},
      {331, Day(2012, 6, 30), "04=1|82=1|04=2|82=2|009=3|033=3", "83=11|26=41|83=12|042=13|090=43"},
      {700, JustBefore(2010, 1, 1), "", ""},
      {700, Day(2010, 1, 1), "88=1|88=2|437=3", "93=11|27=41|93=12|27=42|438=13|406=43"},
      {715, JustBefore(2010, 1, 1), "", ""},
      {715, Day(2014, 1, 1), "92=1|222=3|123=3", "97=11|27=41|223=13|404=43"},
      {720, JustBefore(2010, 6, 1), "", ""},
      {720, Day(2010, 6, 1), "420=1|420=2|420=3", "421=11|27=41|421=12|27=42|406=43"},
      {720, Day(2015, 1, 1), "420=1|420=3", "421=11|461=41|421=13|406=43"},
      {504, JustBefore(2010, 6, 1), "", ""},
      {504, Day(2010, 6, 1), "03=1|419=1|03=2|419=2|004=3|419=3", ""},
      {105, JustBefore(2010, 1, 1), "88=1|88=2|210=3", "93=11|27=41|93=12|27=42|211=13|406=43"},
      {105, Day(2010, 1, 1), "88=1|425=1|88=2|425=2|427=3", "93=11|27=41|93=12|27=42|428=13|406=43"},
      {126, JustBefore(2014, 1, 1), "", "29=41|29=42|094=43"},
      {126, Day(2014, 6, 30), "", "29=51"},
      {126, Day(2015, 1, 1), "", "094=51|094=53"},
      {176, Day(2014, 6, 30), "", ""},
      {177, Day(2014, 6, 30), "", ""},
      {177, Day(2015, 1, 1), "", "098=53"},
      {505, Day(2020, 1, 1), "", "227=11|228=41|227=13|228=43"},
      {149, Day(2020, 1, 1), "196=3", ""},
      {184, JustBefore(2010, 1, 1), "", ""},
      {714, Day(2020, 1, 1), "151=3", ""},
      {15, Day(2013, 6, 30), "03=1|32=1|03=2|32=2|003=3|029=3", "37=11|37=12|038=13"},
      {65, Day(2013, 6, 30), "-03=1|-32=1|-03=2|-13=2|-003=3|-029=3", "-37=11|-37=12|-038=13"},
      {413, Day(2013, 6, 30), "-03=1|-32=1|-03=2|-33=2|-004=3|-029=3", "-37=11|-38=12|-038=13|-099=13"},
      {800, Day(2013, 6, 30), "-88=1|-88=2|-437=3", "-93=11|-27=41|-93=12|-27=42|-406=43"},
      {800, Day(2014, 1, 1), "-88=1|-437=3", "-93=11|-27=41|-438=13|-406=43"},
      {820, Day(2015, 1, 1), "-761=1|-761=3", "-762=11|-461=41|-762=13|-406=43"},
  };
  for (const auto& c : cases) {
    const Lists lists = Lookup(laLU, c.ID, c.Date);
    EXPECT_EQ(Text(lists.Basis), c.Basis) << c.ID << " at " << c.Date;
    EXPECT_EQ(Text(lists.VAT), c.VAT) << c.ID << " at " << c.Date;
  }
  for (int id : {-1, 0, 5, 20, 25, 1818, 20000, 326, 329})
    for (TDateTime date : LUDates()) EXPECT_TRUE(Lookup(laLU, id, date).Empty()) << id;
}

}  // namespace
