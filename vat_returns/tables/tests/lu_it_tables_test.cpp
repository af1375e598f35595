// The tables of Luxembourg and the Italian box table: the stated counts and ID lists, the pairs and
// credit-note twins, the codes and order of the entries, the stated examples, and the lists on both
// sides of every date boundary.

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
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

// ---------------------------------------------------------------------------------------------
// Italy

// The entries of a list in the notation "\"TA2/1\" 2, \"VE20/1\" 3" (empty text: no entries).
TBoxList Entries(const char* text) {
  TBoxList list;
  static const QRegularExpression entry(QStringLiteral(R"re("([^"]+)" (\d+))re"));
  auto it = entry.globalMatch(QString::fromLatin1(text));
  while (it.hasNext()) {
    const auto match = it.next();
    list.AddObject(match.captured(1), match.captured(2).toInt());
  }
  return list;
}

Lists IT(int id, TDateTime date) { return Lookup(laIT, id, date); }

// A date from the middle of each interval the Italian table can tell apart, and each bound with the
// minute before it.
const std::vector<TDateTime>& ITDates() {
  static const std::vector<TDateTime> dates = [] {
    std::vector<TDateTime> d{Day(1990, 1, 1), Day(2030, 6, 30)};
    for (int y = 2007; y <= 2014; ++y) d.push_back(Day(y, 6, 30));
    for (int y = 2008; y <= 2014; ++y) {
      d.push_back(JustBefore(y, 1, 1));
      d.push_back(Day(y, 1, 1));
    }
    return d;
  }();
  return dates;
}

TDateTime ParseDay(const char* text, TDateTime open) {
  if (!*text) return open;
  const QDate date = QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
  return Day(date.year(), date.month(), date.day());
}

bool IsItalianCreditNote(int id) {
  return (id >= 101 && id <= 158) || (id >= 601 && id <= 999) || (id >= 10500 && id <= 10508) ||
         (id >= 11500 && id <= 14541 && id % 1000 >= 500) || (id >= 99005 && id <= 99009) ||
         (id >= 99034 && id <= 99057) || (id >= 99082 && id <= 99105) || (id >= 99134 && id <= 99157) ||
         (id >= 99182 && id <= 99205);
}

TEST(ItalianBoxes, TheIDsOfEveryFamily) {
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
    const std::set<int> ids = Ranges(f.IDs);
    EXPECT_EQ(int(ids.size()), f.Count) << f.IDs;
    all.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(all.size(), 1176u);
  EXPECT_EQ(IDsWithEntries(FindCountryTables(laIT)->Boxes), all);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](int id) { return id <= 20000; }), 970);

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
    for (TDateTime date : ITDates()) EXPECT_TRUE(IT(id, date).Empty()) << id << " at " << date;
}

struct TellingRow {
  int ID;
  const char* From;   // first day, "" for no lower bound
  const char* Until;  // last day, "" for no upper bound
  const char* Basis;
  const char* VAT;
};

TEST(ItalianBoxes, TellingRowsAtBothEndsOfTheirIntervals) {
  const TellingRow rows[] = {
      {14, "", "2008-12-31", R"("VA7/1" 3)", R"("VH/2" 11, "VA7/2" 13, "CD4" 14)"},
      {14, "2009-01-01", "", R"("VF55/1" 3)", R"("VH/2" 11, "VF55/2" 13, "CD4" 14)"},
      {15, "", "2009-12-31", "", R"("VH/2" 11, "VG43" 13, "CD4" 14)"},
      {1, "", "", R"("TA2/1" 2, "VE20/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA2/2" 12, "VE20/2" 13, "VT1/4" 13, "CD4" 14)"},
      {3, "", "2010-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {33, "", "2007-12-31", R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE39" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/2" 13, "VT1/4" 13, "CD4" 14)"},
      {33, "2008-01-01", "2010-12-31", R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE38" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {33, "2011-01-01", "", R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE38" 3, "VT1/3" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {21, "", "2007-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/5" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/2" 13, "VT1/6" 13, "CD4" 14)"},
      {21, "2008-01-01", "2012-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/5" 3, "VE37" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {37, "", "2007-12-31", R"("TA16/1" 2, "VA30/1" 3, "VE30" 3, "VE39" 3, "VC13/4" 3, "CD11" 4, "CD14" 4)", ""},
      {37, "2008-01-01", "2008-12-31", R"("TA16/1" 2, "VA30/1" 3, "VE30" 3, "VE38" 3, "VC13/4" 3, "CD11" 4, "CD14" 4)",
       ""},
      {37, "2009-01-01", "",
       R"("TA16/1" 2, "VE30/3" 3, "VE30/1" 3, "VE38" 3, "VC13/4" 3, "CD11" 4, "CD14" 4, "CD15" 4)", ""},
      {41, "2009-01-01", "2012-12-31", R"("TA16/1" 2, "VE30/1" 3, "VE38" 3, "VC13/4" 3, "CD11" 4, "CD12" 4)", ""},
      {41, "2013-01-01", "", R"("TA16/1" 2, "VE30/1" 3, "VE38" 3, "VC13/4" 3, "CD11" 4, "CD12" 4, "CD15" 4)", ""},
      {101, "", "2012-12-31", R"("-TA2/1" 2, "-VE20/1" 3, "-VT1/3" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-TA2/2" 12, "-VE20/2" 13, "-VT1/4" 13, "-CD4" 14)"},
      {101, "2013-01-01", "", R"("-VE20/1" 3, "-VT1/3" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-TA2/2" 12, "-VE20/2" 13, "-VT1/4" 13, "-CD4" 14)"},
      {117, "", "2007-12-31", R"("-TA12/1" 2, "-VE34" 3, "-CD11" 4, "-CD12" 4)", ""},
      {117, "2008-01-01", "2012-12-31", R"("-TA12/1" 2, "-VE34/1" 3, "-VE34/2" 3, "-CD11" 4)", ""},
      {117, "2013-01-01", "", R"("-VE34/1" 3, "-VE34/2" 3, "-CD11" 4)", ""},
      {121, "", "2007-12-31", R"("-TA11/1" 2, "-VE22/1" 3, "-VT1/5" 3, "-VE38" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-TA11/2" 12, "-TA19/2" 12, "-VE22/2" 13, "-VT1/2" 13, "-VT1/6" 13, "-CD4" 14)"},
      {122, "", "2007-12-31", R"("-TA16/1" 2, "-VE30/2" 3, "-VE30/1" 3, "-VC13/4" 3, "VF34/7" 3, "-CD11" 4, "-CD12" 4)",
       ""},
      {122, "2010-01-01", "2012-12-31",
       R"("-TA16/1" 2, "-VE30/2" 3, "-VE30/1" 3, "-VC13/4" 3, "VF34/7" 3, "-CD11" 4, "-CD12" 4)", ""},
      {122, "2013-01-01", "", R"("-VE30/2" 3, "-VE30/1" 3, "-VC13/4" 3, "VF34/7" 3, "-CD11" 4)", ""},
      {131, "2013-01-01", "", R"("-TA19/1" 2, "-VE20/1" 3, "-VE38" 3, "-VT1/3" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-TA2/2" 12, "-TA19/2" 12, "-VE20/2" 13, "-VT1/4" 13, "-CD4" 14)"},
      {137, "2013-01-01", "", R"("-VE30/3" 3, "-VE30/1" 3, "-VE38" 3, "-VC13/4" 3, "-CD11" 4, "-CD15" 4)", ""},
      {141, "2009-01-01", "2012-12-31",
       R"("-TA16/1" 2, "-VE30/1" 3, "-VE38" 3, "-VC13/4" 3, "-CD11" 4, "-CD12" 4, "-CD15" 4)", ""},
      {10000, "", "2010-12-31", R"("XTA11/1" 2, "XVE22/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "XTA11/2" 12, "XVE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {10000, "2011-01-01", "2011-12-31", R"("TA11/1" 2, "VE23/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE23/2" 13, "VT1/4" 13, "CD4" 14)"},
      {10000, "2012-01-01", "2012-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {10000, "2013-01-01", "", R"("TA11/1" 2, "VE23/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE23/2" 13, "VT1/4" 13, "CD4" 14)"},
      {10002, "", "2010-12-31", R"("XTA11/1" 2, "XVE22/1" 3, "VT1/5" 3, "VE37" 3, "CD11" 4)",
       R"("VH/2" 11, "XTA11/2" 12, "XVE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {10004, "", "2010-12-31", R"("XTA11/1" 2, "TA19/1" 2, "XVE22/1" 3, "VE38" 3, "VT1/5" 3, "CD11" 4)",
       R"("VH/2" 11, "XTA11/2" 12, "TA19/2" 12, "XVE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {10004, "2011-01-01", "2011-12-31",
       R"("TA11/1" 2, "TA19/1" 2, "VE23/1" 3, "VE38" 3, "VT1/5" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE23/2" 13, "VT1/6" 13, "CD4" 14)"},
      {10004, "2012-01-01", "2012-12-31",
       R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE38" 3, "VT1/5" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {10004, "2013-01-01", "", R"("TA11/1" 2, "TA19/1" 2, "VE23/1" 3, "VE38" 3, "VT1/5" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE23/2" 13, "VT1/6" 13, "CD4" 14)"},
      {10006, "2011-01-01", "", R"("TA12/1" 2, "VE34/1" 3, "VE34/6" 3, "VE38" 3, "CD11" 4, "CD15" 4)", ""},
      {10503, "2013-01-01", "", R"("-TA11/1" 2, "-TA19/1" 2, "-VE23/1" 3, "-VE38" 3, "-VT1/3" 3, "-CD11" 4, "-CD15" 4)",
       R"("-VH/2" 11, "-TA11/2" 12, "-TA19/2" 12, "-VE23/2" 13, "-VT1/4" 13, "-CD4" 14)"},
      {221, "", "2008-12-31", R"("TB2/1" 2, "VA3/1" 3, "VA31/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VA31/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {221, "2009-01-01", "2010-12-31",
       R"("TB2/1" 2, "VF24/1" 3, "VF23/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF23/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {221, "2011-01-01", "2011-12-31",
       R"("TB2/1" 2, "VF26/1" 3, "VF25/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {221, "2012-01-01", "2012-12-31",
       R"("TB2/1" 2, "VF25/1" 3, "VF24/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF24/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {221, "2013-01-01", "",
       R"("TB2/1" 42, "TB15" 52, "VF26/1" 3, "VF25/1" 3, "VJ9/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {270, "", "2007-12-31", R"("TB11/1" 2, "VA3/1" 3, "VF9/1" 3, "VJ12/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ12/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {270, "2008-01-01", "2008-12-31", R"("TB11/1" 2, "VA3/1" 3, "VF11/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VJ13/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {270, "2009-01-01", "2010-12-31", R"("TB11/1" 2, "VF24/1" 3, "VF11/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ13/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {270, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/1" 3, "VF11/1" 3, "VJ13/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ13/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {270, "2012-01-01", "", "", ""},
      {209, "", "2008-12-31", R"("VA3/1" 3, "VF11" 3, "VC13/1" 3, "CD21" 4, "CD22" 4)", ""},
      {209, "2009-01-01", "2010-12-31", R"("VF24/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD22" 4)", ""},
      {209, "2011-01-01", "2011-12-31", R"("VF26/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD22" 4, "CD25" 4)", ""},
      {209, "2012-01-01", "2012-12-31", R"("VF25/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD22" 4, "CD25" 4)", ""},
      {209, "2013-01-01", "", R"("VF26/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD22" 4, "CD25" 4)", ""},
      {215, "", "", "", R"("VH/1" 41, "VL5" 43, "VW5" 43, "CD5" 44)"},
      {301, "", "2008-12-31", R"("TB2/1" 2, "VA3/2" 3, "VF2/1" 3, "CD21" 4)", R"("VH/1" 41, "VF2/2" 43, "CD5" 44)"},
      {301, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/2" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {301, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/2" 3, "VF2/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {301, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/2" 3, "VF2/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {301, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/2" 3, "VF2/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {306, "", "2008-12-31", R"("TB11/1" 2, "VA3/2" 3, "VF9/1" 3, "VJ6/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ6/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {306, "2009-01-01", "2010-12-31", R"("TB11/1" 2, "VF24/2" 3, "VF11/1" 3, "VJ6/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ6/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {306, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/2" 3, "VF11/1" 3, "VJ6/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ6/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {306, "2012-01-01", "", "", ""},
      {325, "", "2008-12-31", R"("VA3/2" 3, "VA31/1" 3, "VF11" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VA31/2" 13, "VJ9/2" 13)"},
      {325, "2009-01-01", "2010-12-31", R"("VF24/2" 3, "VF23/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF23/2" 13, "VJ9/2" 13)"},
      {325, "2011-01-01", "2011-12-31", R"("VF26/2" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {325, "2012-01-01", "2012-12-31", R"("VF25/2" 3, "VF24/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VF24/2" 13, "VJ9/2" 13)"},
      {325, "2013-01-01", "", R"("VF26/2" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {372, "", "2008-12-31", R"("VA3/2" 3, "VF13" 3, "CD21" 4)", ""},
      {372, "2009-01-01", "2010-12-31", R"("VF24/2" 3, "VF14" 3, "CD21" 4)", ""},
      {372, "2011-01-01", "2011-12-31", R"("VF26/2" 3, "VF15" 3, "CD21" 4, "CD25" 4)", ""},
      {372, "2012-01-01", "2012-12-31", R"("VF25/2" 3, "VF14" 3, "CD21" 4, "CD25" 4)", ""},
      {372, "2013-01-01", "", R"("TB15" 52, "VF26/2" 3, "VF15" 3, "CD21" 4, "CD25" 4)", ""},
      {392, "", "2008-12-31", R"("TB2/1" 2, "VA3/2" 3, "VF2/1" 3, "VJ4/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ4/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {392, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/2" 3, "VF2/1" 3, "VJ4/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ4/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {392, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/2" 3, "VF2/1" 3, "VJ4/1" 3, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ4/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {392, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/2" 3, "VF2/1" 3, "VJ4/1" 3, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ4/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {392, "2013-01-01", "",
       R"("TB2/1" 42, "TB15" 52, "VF26/2" 3, "VJ4/1" 3, "VF2/1" 43, "VF18" 53, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ4/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {701, "", "2008-12-31", R"("-TB2/1" 2, "-VA3/2" 3, "-VF2/1" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-VF2/2" 43, "-CD5" 44)"},
      {701, "2009-01-01", "2010-12-31", R"("-TB2/1" 2, "-VF24/2" 3, "-VF2/1" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {701, "2011-01-01", "2011-12-31", R"("-TB2/1" 2, "-VF26/2" 3, "-VF2/1" 3, "-CD21" 4, "-CD25" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {701, "2012-01-01", "2012-12-31", R"("-TB2/1" 2, "-VF25/2" 3, "-VF2/1" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {701, "2013-01-01", "", R"("-TB2/1" 42, "-TB15" 52, "-VF26/2" 3, "-VF2/1" 43, "-VF18" 53, "-CD21" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {772, "", "2008-12-31", R"("-VA3/2" 3, "-VF13" 3, "-CD21" 4)", ""},
      {772, "2009-01-01", "2010-12-31", R"("-VF24/2" 3, "-VF14" 3, "-CD21" 4)", ""},
      {772, "2011-01-01", "2011-12-31", R"("-VF26/2" 3, "-VF15" 3, "-CD21" 4, "-CD25" 4)", ""},
      {772, "2012-01-01", "2012-12-31", R"("-VF25/2" 3, "-VF14" 3, "-CD21" 4)", ""},
      {772, "2013-01-01", "", R"("-VF26/2" 3, "-VF15" 3, "-CD21" 4)", ""},
      {402, "2013-01-01", "", R"("TB9/1" 42, "TB15" 52, "VF26/3" 3, "VF9/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB9/2" 42, "VF9/2" 43, "CD5" 44)"},
      {404, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/3" 3, "VJ6/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ6/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {405, "2013-01-01", "", R"("TB9/1" 42, "TB15" 52, "VF26/3" 3, "VJ6/1" 3, "VF9/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB9/2" 42, "VJ6/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {406, "", "2008-12-31", R"("TB11/1" 2, "VA3/3" 3, "VF9/1" 3, "VJ6/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ6/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {425, "", "2008-12-31", R"("VA3/3" 3, "VA31/1" 3, "VF11" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VA31/2" 13, "VJ9/2" 13)"},
      {425, "2009-01-01", "2010-12-31", R"("VF24/3" 3, "VF23/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF23/2" 13, "VJ9/2" 13)"},
      {425, "2011-01-01", "2011-12-31", R"("VF26/3" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {425, "2012-01-01", "2012-12-31", R"("VF25/3" 3, "VF24/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF24/2" 13, "VJ9/2" 13)"},
      {425, "2013-01-01", "", R"("VF26/3" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {455, "", "2008-12-31", R"("TB11/1" 2, "VA3/3" 3, "VF9/1" 3, "VJ10/1" 3, "CD21" 4, "CD33" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VJ10/2" 13, "VF9/2" 43, "CD4" 14, "CD34" 14, "CD5" 44)"},
      {471, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/3" 3, "VF11/1" 3, "VF15" 3, "VJ8/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ8/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {821, "2013-01-01", "",
       R"("-TB2/1" 42, "-TB15" 52, "-VF26/3" 3, "-VF25/1" 3, "-VF2/1" 3, "-VJ9/1" 3, "-CD21" 4, "-CD24" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 12, "-TB2/2" 42, "-VF25/2" 13, "-VJ9/2" 13, "-VF2/2" 43, "-CD4" 14, "-CD5" 44)"},
      {822, "2013-01-01", "",
       R"("-TB9/1" 42, "-TB15" 52, "-VF26/3" 3, "-VF25/1" 3, "-VF9/1" 3, "-VJ9/1" 3, "-CD21" 4, "-CD24" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 12, "-TB9/2" 42, "-VF25/2" 13, "-VJ9/2" 13, "-VF9/2" 43, "-CD4" 14, "-CD5" 44)"},
      {401, "", "2008-12-31", R"("TB2/1" 2, "VA3/3" 3, "VF2/1" 3, "CD21" 4)", R"("VH/1" 41, "VF2/2" 43, "CD5" 44)"},
      {401, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {401, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {401, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {401, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/3" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {412, "", "2008-12-31", R"("TB11/1" 2, "VA3/3" 3, "VA32/1" 3, "VF13" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "VA32/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {412, "2009-01-01", "2010-12-31", R"("TB11/1" 2, "VF24/3" 3, "VF23/3" 3, "VF14" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF23/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {412, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/3" 3, "VF25/3" 3, "VF15" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {412, "2012-01-01", "", "", ""},
      {421, "", "2008-12-31", R"("TB2/1" 2, "VA3/3" 3, "VA31/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VA31/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {421, "2009-01-01", "2010-12-31",
       R"("TB2/1" 2, "VF24/3" 3, "VF23/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF23/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {421, "2011-01-01", "2011-12-31",
       R"("TB2/1" 2, "VF26/3" 3, "VF25/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {421, "2012-01-01", "2012-12-31",
       R"("TB2/1" 2, "VF25/3" 3, "VF24/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF24/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {421, "2013-01-01", "",
       R"("TB2/1" 42, "TB15" 52, "VF26/3" 3, "VF25/1" 3, "VJ9/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "", "2007-12-31", R"("TB2/1" 2, "VA3/3" 3, "VF2/1" 3, "VJ12/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB2/2" 42, "VJ12/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "2008-01-01", "2008-12-31", R"("TB2/1" 2, "VA3/3" 3, "VF2/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB2/2" 42, "VJ13/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/3" 3, "VF2/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ13/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/3" 3, "VF2/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ13/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/3" 3, "VF2/1" 3, "VJ13/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ13/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {468, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/3" 3, "VJ13/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ13/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {497, "", "2008-12-31", R"("TB11/1" 2, "VA3/3" 3, "VF9/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ5/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {497, "2009-01-01", "2010-12-31", R"("TB11/1" 2, "VF24/3" 3, "VF11/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {497, "2011-01-01", "", R"("TB11/1" 2, "VF26/3" 3, "VF11/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {897, "", "2008-12-31", R"("-TB11/1" 2, "-VA3/3" 3, "-VF9/1" 3, "-VJ5/1" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 42, "-VJ5/2" 13, "-VF9/2" 43, "-CD4" 14, "-CD5" 44)"},
      {897, "2009-01-01", "2010-12-31", R"("-TB11/1" 2, "-VF24/3" 3, "-VF11/1" 3, "-VJ5/1" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 12, "-TB11/2" 42, "-VJ5/2" 13, "-VF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {897, "2011-01-01", "2011-12-31", R"("-TB11/1" 2, "-VF26/3" 3, "-VF11/1" 3, "-VJ5/1" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 12, "-TB11/2" 42, "-VJ5/2" 13, "-VF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {897, "2012-01-01", "", "", ""},
      {499, "", "2008-12-31", "", ""},
      {499, "2009-01-01", "2010-12-31", R"("VF24/3" 3, "CD21" 4)", ""},
      {499, "2011-01-01", "2011-12-31", R"("VF26/3" 3, "CD21" 4)", ""},
      {499, "2012-01-01", "2012-12-31", R"("VF25/3" 3, "CD21" 4)", ""},
      {499, "2013-01-01", "", R"("VF26/3" 3, "CD21" 4)", ""},
      {502, "2013-01-01", "", R"("TB9/1" 42, "TB15" 52, "VF26/4" 3, "VF9/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB9/2" 42, "VF9/2" 43, "CD5" 44)"},
      {504, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/4" 3, "VJ6/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VJ6/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {505, "2013-01-01", "", R"("TB9/1" 42, "TB15" 52, "VF26/4" 3, "VJ6/1" 3, "VF9/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB9/2" 42, "VJ6/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {506, "", "2008-12-31", R"("TB11/1" 2, "VA3/4" 3, "VF9/1" 3, "VJ6/1" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VJ6/2" 13, "VF9/2" 43, "CD4" 14, "CD5" 44)"},
      {512, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/4" 3, "VF25/3" 3, "VF15" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {571, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/4" 3, "VF11/1" 3, "VF15" 3, "VJ8/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ8/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {525, "", "2008-12-31", R"("VA3/4" 3, "VA31/1" 3, "VF11" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VA31/2" 13, "VJ9/2" 13)"},
      {525, "2009-01-01", "2010-12-31", R"("VF24/4" 3, "VF23/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF23/2" 13, "VJ9/2" 13)"},
      {525, "2011-01-01", "2011-12-31", R"("VF26/4" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {525, "2012-01-01", "2012-12-31", R"("VF25/4" 3, "VF24/1" 3, "VF12" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF24/2" 13, "VJ9/2" 13)"},
      {525, "2013-01-01", "", R"("VF26/4" 3, "VF25/1" 3, "VF13" 3, "VC13/1" 3, "CD21" 4, "CD24" 4)",
       R"("VF25/2" 13, "VJ9/2" 13)"},
      {515, "", "2008-12-31", "", ""},
      {515, "2009-01-01", "2010-12-31", R"("VF24/4" 3, "CD21" 4)", R"("VF15" 43)"},
      {515, "2011-01-01", "2011-12-31", R"("VF26/4" 3, "CD21" 4)", R"("VF16" 43)"},
      {515, "2012-01-01", "2012-12-31", R"("VF25/4" 3, "CD21" 4)", R"("VF15" 43)"},
      {515, "2013-01-01", "", R"("VF26/4" 3, "VF16" 3, "CD21" 4)", ""},
      {517, "", "2008-12-31", "", ""},
      {517, "2009-01-01", "2010-12-31", R"("TB11/1" 2, "VF24/4" 3, "VF11/1" 3, "VA5/3" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF11/2" 43, "VA8/4" 43, "CD5" 44)"},
      {517, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/4" 3, "VF11/1" 3, "VA5/3" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF11/2" 43, "VA8/4" 43, "CD5" 44)"},
      {517, "2012-01-01", "", "", ""},
      {501, "", "2008-12-31", R"("TB2/1" 2, "VA3/4" 3, "VF2/1" 3, "CD21" 4)", R"("VH/1" 41, "VF2/2" 43, "CD5" 44)"},
      {501, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/4" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {501, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/4" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {501, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/4" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {501, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/4" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {521, "", "2008-12-31", R"("TB2/1" 2, "VA3/4" 3, "VA31/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 42, "VA31/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {521, "2009-01-01", "2010-12-31",
       R"("TB2/1" 2, "VF24/4" 3, "VF23/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF23/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {521, "2011-01-01", "2011-12-31",
       R"("TB2/1" 2, "VF26/4" 3, "VF25/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {521, "2012-01-01", "2012-12-31",
       R"("TB2/1" 2, "VF25/4" 3, "VF24/1" 3, "VF2/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF24/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {521, "2013-01-01", "",
       R"("TB2/1" 42, "TB15" 52, "VF26/4" 3, "VF25/1" 3, "VJ9/1" 3, "VF2/1" 43, "VF18" 53, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB2/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF2/2" 43, "CD4" 14, "CD5" 44)"},
      {541, "", "2008-12-31", R"("TB2/1" 2, "VA3/4" 3, "VA32/1" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "VA32/2" 13, "VF2/2" 43, "CD5" 44)"},
      {541, "2009-01-01", "2010-12-31", R"("TB2/1" 2, "VF24/4" 3, "VF23/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF23/4" 13, "VF2/2" 43, "CD5" 44)"},
      {541, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/4" 3, "VF25/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF25/4" 13, "VF2/2" 43, "CD5" 44)"},
      {541, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/4" 3, "VF24/3" 3, "VF2/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF24/4" 13, "VF2/2" 43, "CD5" 44)"},
      {541, "2013-01-01", "", R"("TB2/1" 42, "TB15" 52, "VF26/4" 3, "VF25/3" 3, "VF2/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF25/4" 13, "VF2/2" 43, "CD5" 44)"},
      {11000, "", "2010-12-31", R"("XTB11/1" 2, "VF24/1" 3, "XVF11/1" 3, "CD21" 4)",
       R"("VH/1" 41, "XTB11/2" 42, "XVF11/2" 43, "CD5" 44)"},
      {11000, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/1" 3, "VF12/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {11000, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/1" 3, "VF11/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF11/2" 43, "CD5" 44)"},
      {11000, "2013-01-01", "", R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {11003, "", "2010-12-31", R"("XTB11/1" 2, "VF24/1" 3, "VF23/3" 3, "VF14" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "XTB11/2" 42, "VF23/4" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {11003, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/1" 3, "VF25/3" 3, "VF15" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {11003, "2012-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF25/1" 3, "VF24/3" 3, "VF14" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF24/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {11003, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/3" 3, "VF15" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {11005, "", "2010-12-31",
       R"("XTB11/1" 2, "VF24/1" 3, "VF23/1" 3, "XVF11/1" 3, "VJ9/1" 3, "VA5/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "VF23/2" 13, "VJ9/2" 13, "XVF11/2" 43, "VA8/2" 43, "CD4" 14, "CD5" 44)"},
      {11005, "2011-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF26/1" 3, "VF25/1" 3, "VF12/1" 3, "VJ9/1" 3, "VA5/1" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF12/2" 43, "VA8/2" 43, "CD4" 14, "CD5" 44)"},
      {11008, "", "2010-12-31", R"("XTB11/1" 2, "VF24/1" 3, "VF23/3" 3, "XVF11/1" 3, "VJ11/1" 3, "CD21" 4, "CD31" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "VF23/4" 13, "VJ11/2" 13, "XVF11/2" 43, "CD4" 14, "CD32" 14, "CD5" 44)"},
      {11008, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/1" 3, "VF25/3" 3, "VF12/1" 3, "VJ11/1" 3, "CD21" 4, "CD31" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/4" 13, "VJ11/2" 13, "VF12/2" 43, "CD4" 14, "CD32" 14, "CD5" 44)"},
      {11008, "2012-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF25/1" 3, "VF24/3" 3, "VF11/1" 3, "VJ11/1" 3, "CD21" 4, "CD31" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF24/4" 13, "VJ11/2" 13, "VF11/2" 43, "CD4" 14, "CD32" 14, "CD5" 44)"},
      {11008, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/3" 3, "VJ11/1" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD31" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/4" 13, "VJ11/2" 13, "VF12/2" 43, "CD4" 14, "CD32" 14, "CD5" 44)"},
      {11032, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/1" 3, "VF25/1" 3, "VF12/1" 3, "VJ9/1" 3, "VF18" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {11032, "2012-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF25/1" 3, "VF24/1" 3, "VF11/1" 3, "VJ9/1" 3, "VF17" 3, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF24/2" 13, "VJ9/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {11038, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/1" 3, "VF12/1" 3, "VJ16/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ16/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {11038, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/1" 3, "VF11/1" 3, "VJ16/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ16/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {11038, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ16/1" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ16/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {11040, "2013-01-01", "", R"("VF26/1" 3, "VF20/1" 43)", ""},
      {11503, "2009-01-01", "2010-12-31", R"("-XTB11/1" 2, "-VF24/1" 3, "-VF23/3" 3, "-VF14" 3, "-CD21" 4, "-CD23" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-XTB11/2" 42, "-VF23/4" 13, "-XVF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {11503, "2011-01-01", "2011-12-31",
       R"("-TB11/1" 2, "-VF26/1" 3, "-VF25/3" 3, "-VF15" 3, "-CD21" 4, "-CD23" 4, "-CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-CD4" 14, "-CD5" 44)"},
      {11503, "2012-01-01", "2012-12-31",
       R"("-TB11/1" 2, "-VF25/1" 3, "-VF24/3" 3, "-VF14" 3, "-CD21" 4, "-CD23" 4, "CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF24/4" 13, "-VF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {11503, "2013-01-01", "",
       R"("-TB11/1" 42, "-TB15" 52, "-VF26/1" 3, "-VF25/3" 3, "-VF15" 3, "VF12/1" 43, "-VF18" 53, "-CD21" 4, "-CD23" 4, "CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-CD4" 14, "-CD5" 44)"},
      {12000, "", "2010-12-31", R"("XTB11/1" 2, "VF24/2" 3, "XVF11/1" 3, "CD21" 4)",
       R"("VH/1" 41, "XTB11/2" 42, "XVF11/2" 43, "CD5" 44)"},
      {12000, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/2" 3, "VF12/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {12000, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/2" 3, "VF11/1" 3, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF11/2" 43, "CD5" 44)"},
      {12000, "2013-01-01", "", R"("TB11/1" 42, "TB15" 52, "VF26/2" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {12002, "", "2010-12-31", R"("XTB11/1" 2, "VF24/2" 3, "VF23/3" 3, "VF14" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "XTB11/2" 42, "VF23/4" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {12002, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/2" 3, "VF25/3" 3, "VF15" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {12002, "2012-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF25/2" 3, "VF24/3" 3, "VF14" 3, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF24/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {12002, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/2" 3, "VF25/3" 3, "VF15" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {12016, "", "2010-12-31", R"("XTB11/1" 2, "VF24/2" 3, "XVF11/1" 3, "VJ4/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "VJ4/2" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {12016, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/2" 3, "VF12/1" 3, "VJ4/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ4/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {12016, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/2" 3, "VF11/1" 3, "VJ4/1" 3, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ4/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {12016, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/2" 3, "VJ4/1" 3, "VF12/1" 43, "VF18" 53, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ4/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {12040, "2013-01-01", "", R"("VF26/2" 3, "VF20/1" 43)", ""},
      {12502, "2009-01-01", "2010-12-31", R"("-XTB11/1" 2, "-VF24/2" 3, "-VF23/3" 3, "-VF14" 3, "-CD21" 4, "-CD23" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-XTB11/2" 42, "-VF23/4" 13, "-XVF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {12502, "2011-01-01", "2011-12-31",
       R"("-TB11/1" 2, "-VF26/2" 3, "-VF25/3" 3, "-VF15" 3, "-CD21" 4, "-CD23" 4, "-CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-CD4" 14, "-CD5" 44)"},
      {12502, "2012-01-01", "2012-12-31",
       R"("-TB11/1" 2, "-VF25/2" 3, "-VF24/3" 3, "-VF14" 3, "-CD21" 4, "-CD23" 4, "-CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF24/4" 13, "-VF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {12502, "2013-01-01", "",
       R"("-TB11/1" 42, "-TB15" 52, "-VF26/2" 3, "-VF25/3" 3, "-VF15" 3, "-VF12/1" 43, "-VF18" 53, "-CD21" 4, "-CD23" 4, "-CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-CD4" 14, "-CD5" 44)"},
      {13000, "", "2010-12-31", R"("XTB11/1" 2, "VF24/3" 3, "XVF11/1" 3, "CD21" 4)",
       R"("VH/1" 41, "XTB11/2" 42, "XVF11/2" 43, "CD5" 44)"},
      {13000, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/3" 3, "VF12/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {13000, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/3" 3, "VF11/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF11/2" 43, "CD5" 44)"},
      {13000, "2013-01-01", "", R"("TB11/1" 42, "TB15" 52, "VF26/3" 3, "VF12/1" 43, "VF18" 53, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {13002, "", "2010-12-31", R"("XTB11/1" 2, "VF24/3" 3, "VF23/3" 3, "VF14" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "XTB11/2" 42, "VF23/4" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {13002, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/3" 3, "VF25/3" 3, "VF15" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {13002, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/3" 3, "VF24/3" 3, "VF14" 3, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF24/4" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {13002, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/3" 3, "VF25/3" 3, "VF15" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD23" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {13003, "", "2010-12-31", R"("XTB11/1" 2, "VF24/3" 3, "VF23/1" 3, "XVF11/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "VF23/2" 13, "VJ9/2" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {13003, "2011-01-01", "2011-12-31",
       R"("TB11/1" 2, "VF26/3" 3, "VF25/1" 3, "VF12/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {13003, "2012-01-01", "2012-12-31",
       R"("TB11/1" 2, "VF25/3" 3, "VF24/1" 3, "VF11/1" 3, "VJ9/1" 3, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF24/2" 13, "VJ9/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {13003, "2013-01-01", "",
       R"("TB11/1" 42, "TB15" 52, "VF26/3" 3, "VF25/1" 3, "VJ9/1" 3, "VF12/1" 43, "VF18" 53, "CD21" 4, "CD24" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {13021, "2011-01-01", "2011-12-31", R"("TB2/1" 2, "VF26/3" 3, "VF2/1" 3, "VF18" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {13021, "2012-01-01", "2012-12-31", R"("TB2/1" 2, "VF25/3" 3, "VF2/1" 3, "VF17" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {13040, "2013-01-01", "", R"("VF26/3" 3, "VF20/1" 43)", ""},
      {14001, "", "2010-12-31", R"("XTB11/1" 2, "VF24/4" 3, "XVF11/1" 3, "VA5/1" 3, "CD21" 4)",
       R"("VH/1" 41, "XTB11/2" 42, "XVF11/2" 43, "VA8/2" 43, "CD5" 44)"},
      {14001, "2011-01-01", "2012-12-31", R"("TB11/1" 2, "VF26/4" 3, "VF12/1" 3, "VA5/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "VA8/2" 43, "CD5" 44)"},
      {14008, "", "2010-12-31", R"("XTB11/1" 2, "VF24/4" 3, "VF23/3" 3, "XVF11/1" 3, "VA5/1" 3, "CD21" 4)",
       R"("VH/1" 41, "XTB11/2" 42, "VF23/4" 13, "XVF11/2" 43, "VA8/2" 43, "CD5" 44)"},
      {14008, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/4" 3, "VF25/3" 3, "VF12/1" 3, "VA5/1" 3, "CD21" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "VA8/2" 43, "CD5" 44)"},
      {14508, "", "2010-12-31", R"("-XTB11/1" 2, "-VF24/4" 3, "-VF23/3" 3, "-XVF11/1" 3, "-VA5/1" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-XTB11/2" 42, "-VF23/4" 13, "-XVF11/2" 43, "-VA8/2" 43, "-CD5" 44)"},
      {14508, "2011-01-01", "2012-12-31",
       R"("-TB11/1" 2, "-VF26/4" 3, "-VF25/3" 3, "-VF12/1" 3, "-VA5/1" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-VA8/2" 43, "-CD5" 44)"},
      {14021, "", "2010-12-31", R"("XTB11/1" 2, "VF24/4" 3, "XVF11/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "VJ5/2" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {14021, "2011-01-01", "2011-12-31", R"("TB11/1" 2, "VF26/4" 3, "VF12/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {14021, "2012-01-01", "", R"("TB2/1" 2, "VF25/4" 3, "VF2/1" 3, "VF17" 3, "CD21" 4)",
       R"("VH/1" 41, "TB2/2" 42, "VF2/2" 43, "CD5" 44)"},
      {14521, "", "2010-12-31", R"("-XTB11/1" 2, "-VF24/4" 3, "-XVF11/1" 3, "-VJ5/1" 3, "-CD11" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TC2/1" 12, "-XTB11/2" 42, "-VJ5/2" 13, "-XVF11/2" 43, "-CD4" 14, "-CD5" 44)"},
      {14521, "2011-01-01", "2011-12-31", R"("-TB2/1" 2, "-VF26/4" 3, "-VF2/1" 3, "-VF18" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {14521, "2012-01-01", "2012-12-31", R"("-TB2/1" 2, "-VF25/4" 3, "-VF2/1" 3, "-VF17" 3, "-CD21" 4)",
       R"("-VH/1" 41, "-TB2/2" 42, "-VF2/2" 43, "-CD5" 44)"},
      {14022, "", "2010-12-31", R"("XTB11/1" 2, "VF24/4" 3, "XVF11/1" 3, "XVJ6/1X" 3, "CD21" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "XTB11/2" 42, "XVJ6/2X" 13, "XVF11/2" 43, "CD4" 14, "CD5" 44)"},
      {14022, "2011-01-01", "2011-12-31", R"("TB9/1" 2, "VF26/4" 3, "VF9/1" 3, "VF18" 3, "CD21" 4)",
       R"("VH/1" 41, "TB9/2" 42, "VF9/2" 43, "CD5" 44)"},
      {14022, "2012-01-01", "2012-12-31", R"("TB9/1" 2, "VF25/4" 3, "VF9/1" 3, "VF17" 3, "CD21" 4)",
       R"("VH/1" 41, "TB9/2" 42, "VF9/2" 43, "CD5" 44)"},
      {14039, "2012-01-01", "2012-12-31", R"("TB11/1" 2, "VF25/4" 3, "VF11/1" 3, "VJ5/1" 3, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF11/2" 43, "CD4" 14, "CD5" 44)"},
      {14039, "2013-01-01", "", R"("TB11/1" 42, "TB15" 52, "VF26/4" 3, "VJ5/1" 3, "VF12/1" 43, "VF18" 53, "CD11" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99000, "2013-01-01", "2013-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/3" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {99001, "2013-01-01", "2013-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/5" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {99002, "2013-01-01", "2013-12-31", R"("TA11/1" 2, "VE22/1" 3, "VT1/5" 3, "VE37" 3, "CD11" 4)",
       R"("VH/2" 11, "TA11/2" 12, "VE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {99003, "2013-01-01", "2013-12-31",
       R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE38" 3, "VT1/3" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/4" 13, "CD4" 14)"},
      {99004, "2013-01-01", "2013-12-31",
       R"("TA11/1" 2, "TA19/1" 2, "VE22/1" 3, "VE38" 3, "VT1/5" 3, "CD11" 4, "CD15" 4)",
       R"("VH/2" 11, "TA11/2" 12, "TA19/2" 12, "VE22/2" 13, "VT1/6" 13, "CD4" 14)"},
      {99010, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {99011, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ6/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ6/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99012, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/3" 3, "VF15" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD23" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99013, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/1" 3, "VJ9/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD24" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/2" 13, "VJ9/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99018, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/3" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF25/4" 13, "VF12/2" 43, "CD5" 44)"},
      {99019, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/3" 3, "VJ11/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD31" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VF25/4" 13, "VJ11/2" 13, "VF12/2" 43, "CD4" 14, "CD32" 14, "CD5" 44)"},
      {99020, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ10/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD33" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ10/2" 13, "VF12/2" 43, "CD4" 14, "CD34" 14, "CD5" 44)"},
      {99021, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ13/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ13/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99022, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF15" 3, "VJ8/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ8/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99023, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ3/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ3/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99024, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/5" 3, "VJ1/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ1/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99025, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF25/6" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/1" 41, "TB11/2" 42, "VF12/2" 43, "CD5" 44)"},
      {99026, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ1/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ1/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99027, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ2/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ2/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99028, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ7/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ7/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99029, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VF14" 3, "VJ9/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ9/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99030, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ4/1" 3, "VF11/1" 43, "VF18" 53, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ4/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99031, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ5/1" 3, "VF11/1" 43, "VF18" 53, "CD11" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ5/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99032, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ15/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ15/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      {99033, "2013-01-01", "2013-12-31",
       R"("TB11/1" 42, "TB15" 52, "VF26/1" 3, "VJ16/1" 3, "VF11/1" 43, "VF18" 53, "CD21" 4, "CD25" 4)",
       R"("VH/2" 11, "VH/1" 41, "TC2/1" 12, "TB11/2" 42, "VJ16/2" 13, "VF12/2" 43, "CD4" 14, "CD5" 44)"},
      // the worked credit note of the 2013 set
      {99036, "2013-01-01", "2013-12-31",
       R"("-TB11/1" 42, "-TB15" 52, "-VF26/1" 3, "-VF25/3" 3, "-VF15" 3, "VF11/1" 43, "-VF18" 53, "-CD21" 4, "-CD23" 4, "CD25" 4)",
       R"("-VH/2" 11, "-VH/1" 41, "-TB11/2" 42, "-VF25/4" 13, "-VF12/2" 43, "-CD4" 14, "-CD5" 44)"},
  };
  for (const auto& row : rows) {
    const TDateTime first = ParseDay(row.From, Day(1990, 1, 1));
    const TDateTime last = *row.Until ? ParseDay(row.Until, 0) + 1 - 1.0 / (24 * 60) : Day(2030, 6, 30);
    for (TDateTime date : {first, last}) {
      const Lists lists = IT(row.ID, date);
      EXPECT_EQ(Text(lists.Basis), Text(Entries(row.Basis))) << row.ID << " at " << date;
      EXPECT_EQ(Text(lists.VAT), Text(Entries(row.VAT))) << row.ID << " at " << date;
    }
  }
}

// Edits of box lists, as the families' rules state their rows.
TBoxList Edited(const TBoxList& list, const std::function<void(std::vector<TBoxListLine>&)>& edit) {
  std::vector<TBoxListLine> lines = list.Lines();
  edit(lines);
  TBoxList out;
  for (const auto& line : lines) out.AddObject(line.Name, line.Code);
  return out;
}
int IndexOf(const std::vector<TBoxListLine>& lines, const QString& name) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].Name == name) return int(i);
  return -1;
}
void RenameAll(TBoxList& list, const QString& from, const QString& to) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Name(i) == from) list.SetName(i, to);
}
void RenameAll(Lists& lists, const QString& from, const QString& to) {
  RenameAll(lists.Basis, from, to);
  RenameAll(lists.VAT, from, to);
}
void Remove(TBoxList& list, const QString& name) {
  list = Edited(list, [&](auto& lines) { std::erase_if(lines, [&](const auto& l) { return l.Name == name; }); });
}
void Append(TBoxList& list, const QString& name, int code) {
  if (!list.IsEmpty()) list.AddObject(name, code);
}
void InsertAfter(TBoxList& list, const QString& after, const QString& name, int code) {
  list = Edited(list, [&](auto& lines) {
    const int at = IndexOf(lines, after);
    ASSERT_GE(at, 0) << after.toStdString();
    lines.insert(lines.begin() + at + 1, {name, code});
  });
}
void SetEntry(TBoxList& list, int index, const QString& name, int code) {
  if (index < list.Count()) {
    list.SetName(index, name);
    list.SetCode(index, code);
  }
}
bool Holds(const TBoxList& list, const QString& name) {
  return std::any_of(list.Lines().begin(), list.Lines().end(), [&](const auto& l) { return l.Name == name; });
}
bool InYear(TDateTime date, int first, int last) { return date >= Day(first, 1, 1) && date < Day(last + 1, 1, 1); }

// The VF rate box of a credit note back behind the given box with code 3, without "-VF18" (the
// rows of the credit notes that keep the rate box of the years before 2013).
void RateBoxBehind(TBoxList& basis, const QString& after) {
  basis = Edited(basis, [&](auto& lines) {
    const auto rate = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.Code == 43; });
    ASSERT_NE(rate, lines.end());
    const QString name = rate->Name;
    lines.erase(rate);
    std::erase_if(lines, [](const auto& l) { return l.Name == u"-VF18"; });
    lines.insert(lines.begin() + IndexOf(lines, after) + 1, {name, 3});
  });
}

// The base ID of an Italian credit note.
int ItalianBase(int twin) {
  if (twin <= 158) return twin - 100;
  if (twin <= 999) return twin - 400;
  if (twin <= 14541) return twin - 500;
  if (twin <= 99009) return twin - 5;
  if (twin == 99156) return 99130;
  if (twin == 99157) return 99133;
  if (twin >= 99134 && twin <= 99155) return twin - 28;
  return twin - 24;
}

// The kind rule of the 11000 family: the first basis entry "VF24/1", "VF25/1" or "VF26/1" takes the
// column of the kind; the third and fourth kinds carry no "CD25".
Lists KindRule(Lists row, int kind) {
  for (int i = 0; i < row.Basis.Count(); ++i)
    if (row.Basis.Name(i) == u"VF24/1" || row.Basis.Name(i) == u"VF25/1" || row.Basis.Name(i) == u"VF26/1") {
      row.Basis.SetName(i, row.Basis.Name(i).chopped(1) + QString::number(kind));
      break;
    }
  if (kind >= 3) Remove(row.Basis, QStringLiteral("CD25"));
  return row;
}

// A credit note as its base row and the stated deviations make it.
Lists ExpectedItalianTwin(int twin, TDateTime date) {
  const bool from2011 = date >= Day(2011, 1, 1), from2012 = date >= Day(2012, 1, 1), from2013 = date >= Day(2013, 1, 1);
  if (twin == 122 && InYear(date, 2008, 2009)) return {};
  if ((twin == 133 && from2013) || (twin == 897 && from2012) || (twin == 11503 && date < Day(2009, 1, 1)) ||
      (twin == 12502 && date < Day(2009, 1, 1)) || (twin == 14504 && date < Day(2009, 1, 1)))
    return {};
  if ((twin == 13530 || twin == 13532 || twin == 13534 || twin == 13536) && from2011)
    return Negated(KindRule(IT(twin - 2500, date), 3));
  if (twin == 14508 && InYear(date, 2012, 2012)) return Negated(IT(14008, Day(2011, 6, 30)));
  if (twin == 14521 && from2011) return Negated(KindRule(IT(11021, date), 4));

  const int base = ItalianBase(twin);
  // 122 has before 2008 the row that it has from 2010
  const TDateTime baseDate = twin == 122 && date < Day(2008, 1, 1) ? Day(2010, 6, 30) : date;
  Lists expected = Negated(IT(base, baseDate));
  TBoxList& b = expected.Basis;
  TBoxList& v = expected.VAT;
  if (twin <= 158 && from2013) {
    const bool keepCD15 = Holds(IT(base, baseDate).Basis, "TA16/1") || Holds(IT(base, baseDate).Basis, "TA17/1");
    for (const char* name : {"-TA2/1", "-TA9/1", "-TA11/1", "-TA12/1", "-TA16/1", "-TA17/1", "-CD12", "-CD13", "-CD14"})
      Remove(b, QString::fromLatin1(name));
    if (!keepCD15) Remove(b, QStringLiteral("-CD15"));
  }
  if (twin == 122) RenameAll(b, "-VF34/7", "VF34/7");
  if (twin == 121 && date < Day(2008, 1, 1)) {
    InsertAfter(b, "-VT1/5", "-VE38", 3);
    InsertAfter(v, "-TA11/2", "-TA19/2", 12);
  }
  if (twin == 141 && InYear(date, 2009, 2012)) Append(b, "-CD15", 4);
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
  if (twin == 772 && from2013) Remove(b, "-TB15");
  if ((twin == 821 || twin == 822) && from2013) RateBoxBehind(b, "-VF25/1");
  if (((twin >= 11500 && twin <= 11517 && twin != 11501 && twin != 11505 && twin != 11507) ||
       (twin >= 99034 && twin <= 99052)) &&
      from2012)
    RenameAll(b, "-CD25", "CD25");
  if (((twin >= 11518 && twin <= 11520) || (twin >= 99053 && twin <= 99055)) && from2012) Remove(b, "-CD25");
  if (twin == 11503 && from2013) RenameAll(b, "-VF12/1", "VF12/1");
  if (twin == 99036) RenameAll(b, "-VF11/1", "VF11/1");
  return expected;
}

TEST(ItalianBoxes, CreditNotesAreTheirBaseRowsWithTheSignFlippedSaveTheStatedDeviations) {
  int creditNotes = 0;
  for (const auto& c : FindCountryTables(laIT)->Boxes.Combinations) {
    if (!IsItalianCreditNote(c.CombinationID)) continue;
    ++creditNotes;
    for (TDateTime date : ITDates())
      EXPECT_EQ(IT(c.CombinationID, date), ExpectedItalianTwin(c.CombinationID, date))
          << c.CombinationID << " at " << date;
  }
  EXPECT_EQ(creditNotes, 40 + 9 + 71 + 67 + 67 + 72 + 41 + 38 + 38 + 42 + 5 + 24 + 24 + 24 + 24);
}

TEST(ItalianBoxes, PurchaseKindsTwoToFourFollowTheFirstKind) {
  const std::set<int> held = IDsWithEntries(FindCountryTables(laIT)->Boxes);
  for (int id = 301; id <= 599; ++id) {
    // 515 and 517 have rows of their own; the IDs without layouts are those of the ID list
    if (id == 515 || id == 517 || !held.count(id)) continue;
    const int kind = id / 100 - 1;
    const int first = id - 100 * (kind - 1);
    for (TDateTime at : ITDates()) {
      const TDateTime date = id == 497 && at >= Day(2012, 1, 1) ? Day(2011, 6, 30) : at;
      Lists expected = IT(first, date);
      TBoxList& b = expected.Basis;
      TBoxList& v = expected.VAT;
      // the kind box: the entry behind the TB box and "TB15", or the first entry
      int k = 0;
      while (k < b.Count() && b.Name(k).startsWith(u"TB")) ++k;
      if (k < b.Count()) b.SetName(k, b.Name(k).chopped(1) + QString::number(kind));
      if (kind == 2 && date >= Day(2011, 1, 1) && (Holds(b, "CD21") || Holds(b, "CD11")) && !Holds(b, "CD25"))
        b.AddObject(QStringLiteral("CD25"), 4);
      const bool keeps2011 = InYear(date, 2011, 2011) && (id == 412 || id == 471 || id == 512 || id == 571);
      if (kind >= 3 && !keeps2011) Remove(b, "CD25");
      if (date >= Day(2013, 1, 1) && !b.IsEmpty() && (b.Name(0) == u"TB2/1" || b.Name(0) == u"TB9/1") &&
          b.Code(0) == 2) {
        b.SetCode(0, 42);
        InsertAfter(b, b.Name(0), "TB15", 52);
      }
      if (id == 372 && date >= Day(2013, 1, 1))
        b = Edited(b, [](auto& lines) { lines.insert(lines.begin(), {QStringLiteral("TB15"), 52}); });
      if ((id == 306 || id == 406 || id == 506) && date < Day(2009, 1, 1)) SetEntry(v, 2, "TC2/1", 42);
      if ((id == 355 || id == 455) && date < Day(2009, 1, 1)) SetEntry(v, 2, "TB11/2", 42);
      if (id == 325 || id == 425 || id == 525) Append(v, "VJ9/2", 13);
      EXPECT_EQ(IT(id, at), expected) << id << " at " << at;
    }
  }
  for (TDateTime date : ITDates()) {
    Lists expected = IT(516, date);
    RenameAll(expected, "VA5/1", "VA5/3");
    RenameAll(expected, "VA8/2", "VA8/4");
    EXPECT_EQ(IT(517, date), expected) << date;
  }
}

TEST(ItalianBoxes, KindsTwoToFourOfThe11000FamilyFollowTheirCounterparts) {
  // counterpart offsets in the first block, by offset in the second and third blocks
  std::map<int, int> counterpart{{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {40, 40}, {41, 41}};
  for (int p = 5; p <= 17; ++p) counterpart[p] = p + 3;
  for (int p = 21; p <= 38; ++p) counterpart[p] = p;
  for (TDateTime date : ITDates()) {
    const bool from2011 = date >= Day(2011, 1, 1), from2012 = date >= Day(2012, 1, 1);
    for (const auto& [p, cp] : counterpart) {
      EXPECT_EQ(IT(12000 + p, date), KindRule(IT(11000 + cp, date), 2)) << 12000 + p << " at " << date;
      Lists third = KindRule(IT(11000 + cp, date), 3);
      if (p == 30 || p == 32 || p == 34 || p == 36) {
        const int row = std::map<int, int>{{30, 13000}, {32, 13003}, {34, 13004}, {36, 13009}}.at(p);
        third = from2011 ? IT(row, date) : Lists{};
      }
      EXPECT_EQ(IT(13000 + p, date), third) << 13000 + p << " at " << date;
    }
    for (int p = 0; p <= 41; ++p) {
      Lists fourth;
      if (p <= 1 || (p >= 23 && p <= 38) || p >= 40)
        fourth = KindRule(IT(11000 + p, date), 4);
      else if (p == 2) {
        fourth = IT(14001, date);
        RenameAll(fourth, "VA5/1", "VA5/3");
        RenameAll(fourth, "VA8/2", "VA8/4");
      } else if (p <= 20)
        fourth = KindRule(IT(11000 + p - 1, date), 4);
      else if (p == 21)
        fourth = from2012 ? KindRule(IT(11021, Day(2012, 6, 30)), 4) : KindRule(IT(11020, date), 4);
      else if (p == 22) {
        fourth = from2011 ? KindRule(IT(11022, date), 4) : IT(14003, date);
        RenameAll(fourth, "VJ6/1", "XVJ6/1X");
        RenameAll(fourth, "VJ6/2", "XVJ6/2X");
      } else if (p == 39 && from2012)
        fourth = KindRule(IT(11020, date), 4);
      if (p == 8 && from2012) fourth = {};
      EXPECT_EQ(IT(14000 + p, date), fourth) << 14000 + p << " at " << date;
    }
  }
}

TEST(ItalianBoxes, The11000FamilyContinuesThePurchasesAtRatePositionThree) {
  auto xNames = [](Lists row) {
    for (const char* name : {"TB11/1", "TB11/2", "VF11/1", "VF11/2"})
      RenameAll(row, QString::fromLatin1(name), QStringLiteral("X") + QString::fromLatin1(name));
    return row;
  };
  auto names2011 = [](Lists row, bool withoutCD25) {
    RenameAll(row, "VF11/1", "VF12/1");
    RenameAll(row, "VF11/2", "VF12/2");
    if (withoutCD25) Remove(row.Basis, "CD25");
    return row;
  };
  const std::map<int, int> continued = {
      {11000, 203}, {11001, 216}, {11002, 206}, {11003, 212}, {11004, 223}, {11005, 229}, {11006, 243}, {11007, 256},
      {11008, 246}, {11009, 255}, {11010, 270}, {11011, 271}, {11012, 275}, {11013, 278}, {11014, 281}, {11015, 284},
      {11016, 287}, {11017, 288}, {11018, 291}, {11019, 294}, {11020, 297}, {12000, 303}, {12001, 306}, {12002, 312},
      {12003, 323}, {12004, 343}, {12005, 346}, {12006, 355}, {12007, 370}, {12008, 371}, {12009, 375}, {12010, 378},
      {12011, 381}, {12012, 384}, {12013, 387}, {12014, 388}, {12015, 391}, {12016, 394}, {12017, 397}};
  for (const auto& [id, purchase] : continued) {
    const Lists until2010 = xNames(IT(purchase, Day(2010, 6, 30)));
    for (TDateTime date : {Day(1990, 1, 1), Day(2009, 6, 30), JustBefore(2011, 1, 1)})
      EXPECT_EQ(IT(id, date), until2010) << id << " at " << date;
    const bool withoutCD25 = id == 11019 || id == 11020 || id == 12016 || id == 12017;
    EXPECT_EQ(IT(id, Day(2011, 6, 30)), names2011(IT(purchase, Day(2011, 6, 30)), withoutCD25)) << id;
  }
  // The rows with the extra entry are other rows with it directly in front of the CD box.
  const std::map<int, int> withExtra = {{11021, 201},   {11022, 202},   {11023, 221},   {11024, 222},   {11025, 241},
                                        {11026, 242},   {11027, 273},   {11028, 274},   {11030, 11000}, {11032, 11004},
                                        {11034, 11006}, {11036, 11012}, {12021, 301},   {12022, 302},   {12023, 321},
                                        {12024, 322},   {12025, 341},   {12026, 342},   {12027, 373},   {12028, 374},
                                        {12030, 12000}, {12032, 12003}, {12034, 12004}, {12036, 12009}};
  for (const auto& [id, source] : withExtra)
    for (auto [date, extra] : {std::pair{Day(2011, 6, 30), "VF18"}, {Day(2012, 6, 30), "VF17"}}) {
      Lists expected = IT(source, date);
      expected.Basis = Edited(expected.Basis, [&](auto& lines) {
        const auto cd =
            std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.Name.startsWith(u"CD"); });
        lines.insert(cd, {QString::fromLatin1(extra), 3});
      });
      EXPECT_EQ(IT(id, date), expected) << id << " at " << date;
    }
}

TEST(ItalianBoxes, CombinationsOf2013RepeatTheirModelsIn2013Only) {
  std::map<int, int> model;
  const int kind1[] = {11000, 11002, 11003, 11004, 11004, 11004, 11004, 11004, 11006, 11008, 11009, 11010,
                       11011, 11012, 11013, 11014, 11015, 11016, 11017, 11018, 11019, 11020, 11033, 11038};
  const int kind2[] = {12000, 12001, 12002, 12003, 12003, 12003, 12003, 12003, 12004, 12005, 12006, 12007,
                       12008, 12009, 12010, 12011, 12012, 12013, 12014, 12015, 12016, 12017, 12033, 12038};
  for (int pos = 0; pos < 24; ++pos) {
    model[99010 + pos] = kind1[pos];
    model[99058 + pos] = kind2[pos];
  }
  const int kind3[] = {13000, 13001, 13002, 13003, 13003, 13003, 13003, 13003, 13004, 13005,
                       13006, 13007, 13008, 13009, 13010, 13011, 13012, 13013, 13014, 13015,
                       13016, 13017, 13030, 13032, 13033, 13034, 13036, 13038};
  for (int i = 0; i < 28; ++i) model[99106 + i] = kind3[i];
  const int kind4[] = {14000, 14003, 14004, 14005, 14005, 14005, 14005, 14005, 14007, 14009, 14010, 14011,
                       14012, 14013, 14014, 14015, 14016, 14017, 14018, 14019, 14020, 14033, 14038, 14039};
  for (int i = 0; i < 24; ++i) model[99158 + i] = kind4[i];
  for (int id = 99000; id <= 99205; ++id) {
    const bool twin = IsItalianCreditNote(id);
    const int base = twin ? ItalianBase(id) : id;
    Lists expected;
    if (base <= 99004) {
      expected = IT(10000 + base - 99000 + (twin ? 500 : 0), Day(2013, 6, 30));
      for (const char* sign : {"", "-"}) {
        RenameAll(expected, QString::fromLatin1(sign) + "VE23/1", QString::fromLatin1(sign) + "VE22/1");
        RenameAll(expected, QString::fromLatin1(sign) + "VE23/2", QString::fromLatin1(sign) + "VE22/2");
      }
    } else {
      ASSERT_TRUE(model.count(base)) << id;
      expected = IT(model[base] + (twin ? 500 : 0), Day(2013, 6, 30));
      RenameAll(expected.Basis, "VF12/1", "VF11/1");
      RenameAll(expected.Basis, "-VF12/1", "-VF11/1");
    }
    ASSERT_FALSE(expected.Empty()) << id;
    for (TDateTime date : {41275.0, 41639.99, Day(2013, 6, 30)})
      EXPECT_EQ(IT(id, date), expected) << id << " at " << date;
    for (TDateTime date : {41274.99, 41640.0, Day(2005, 6, 30), Day(2020, 6, 30)})
      EXPECT_TRUE(IT(id, date).Empty()) << id << " at " << date;
    for (const char* name : {"VF12/1", "-VF12/1", "VF11/2", "-VF11/2"})
      EXPECT_FALSE(Holds(expected.Basis, name) || Holds(expected.VAT, name)) << id;
  }
}

TEST(ItalianBoxes, RowsWithEntriesOfTheThirdAndFourthKindsPerInterval) {
  auto count = [](int first, TDateTime date) {
    int n = 0;
    for (int id = first; id < first + 99; ++id) n += !IT(id, date).Empty();
    return n;
  };
  const TDateTime dates[] = {Day(2008, 6, 30), Day(2010, 6, 30), Day(2011, 6, 30), Day(2012, 6, 30), Day(2020, 6, 30)};
  const int third[] = {66, 67, 67, 49, 48}, thirdTwins[] = {66, 67, 67, 48, 47};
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
    for (int id = 201; id <= 299; ++id)
      n += !IT(id + 200, dates[i + 2]).Empty() && Holds(IT(id, dates[i + 2]).Basis, "CD25") &&
           !(i == 0 && (id == 212 || id == 271));
    EXPECT_EQ(n, removed[i]) << dates[i + 2];
  }
}

// The 187 box names, group by group.
const char* const kItalianNames =
    "CD4 CD5 CD11 CD12 CD13 CD14 CD15 CD21 CD22 CD23 CD24 CD25 CD31 CD32 CD33 CD34 "
    "TA2/1 TA2/2 TA9/1 TA9/2 TA11/1 TA11/2 TA12/1 TA16/1 TA17/1 TA19/1 TA19/2 "
    "TB2/1 TB2/2 TB9/1 TB9/2 TB11/1 TB11/2 TB13/1 TB15 TC2/1 "
    "VA3/1 VA3/2 VA3/3 VA3/4 VA5/1 VA5/3 VA7/1 VA7/2 VA8/2 VA8/4 VA30/1 VA30/2 VA31/1 VA31/2 VA32/1 VA32/2 VA33 "
    "VA34 VA35/1 VA35/2 VC13/1 VC13/2 VC13/4 "
    "VE20/1 VE20/2 VE21/1 VE21/2 VE22/1 VE22/2 VE23/1 VE23/2 VE30 VE30/1 VE30/2 VE30/3 VE30/4 VE31 VE32 VE33 VE34 "
    "VE34/1 VE34/2 VE34/3 VE34/4 VE34/5 VE34/6 VE34/7 VE35 VE35/2 VE36 VE36/1 VE36/2 VE37 VE38 VE39 "
    "VF2/1 VF2/2 VF7/1 VF7/2 VF9/1 VF9/2 VF11 VF11/1 VF11/2 VF12 VF12/1 VF12/2 VF13 VF14 VF15 VF16 VF17 VF18 VF19 "
    "VF20/1 VF20/2 VF23/1 VF23/2 VF23/3 VF23/4 VF23/5 VF23/6 VF24/1 VF24/2 VF24/3 VF24/4 VF24/5 VF24/6 VF25/1 "
    "VF25/2 VF25/3 VF25/4 VF25/5 VF25/6 VF26/1 VF26/2 VF26/3 VF26/4 VF34/7 VF55/1 VF55/2 VG43 VH/1 VH/2 "
    "VJ1/1 VJ1/2 VJ2/1 VJ2/2 VJ3/1 VJ3/2 VJ4/1 VJ4/2 VJ5/1 VJ5/2 VJ6/1 VJ6/2 VJ7/1 VJ7/2 VJ8/1 VJ8/2 VJ9/1 VJ9/2 "
    "VJ10/1 VJ10/2 VJ11/1 VJ11/2 VJ12/1 VJ12/2 VJ13/1 VJ13/2 VJ15/1 VJ15/2 VJ16/1 VJ16/2 VL5 "
    "VT1/2 VT1/3 VT1/4 VT1/5 VT1/6 VW5 XTA11/1 XTA11/2 XTB11/1 XTB11/2 XVE22/1 XVE22/2 XVF11/1 XVF11/2 XVJ6/1X "
    "XVJ6/2X";

TEST(ItalianBoxes, VocabularySignsAndCodes) {
  const QStringList names = QString::fromLatin1(kItalianNames).split(u' ');
  ASSERT_EQ(names.size(), 187);
  EXPECT_EQ(names.filter(QStringLiteral("/")).size(), 146);
  // the period digit of each group; an X-name takes the one of its base name's group
  const std::map<QString, int> groupPeriod = {{"VH", 1}, {"TA", 2}, {"TB", 2}, {"TC", 2}, {"VA", 3},
                                              {"VC", 3}, {"VE", 3}, {"VF", 3}, {"VG", 3}, {"VJ", 3},
                                              {"VL", 3}, {"VT", 3}, {"VW", 3}, {"CD", 4}};
  const std::set<int> basisCodes{2, 3, 4, 42, 43, 52, 53}, vatCodes{11, 12, 13, 14, 41, 42, 43, 44};
  std::set<QString> used, texts;
  std::map<std::pair<QString, int>, std::set<int>> unsignedInCreditNotes;
  for (const auto& c : FindCountryTables(laIT)->Boxes.Combinations)
    for (TDateTime date : ITDates()) {
      const int id = c.CombinationID;
      const Lists lists = IT(id, date);
      std::set<QString> basisNames;
      for (const TBoxList* list : {&lists.Basis, &lists.VAT}) {
        EXPECT_LE(list->Count(), 10) << id;
        std::set<QString> inList;
        for (const auto& line : list->Lines()) {
          const QString name = line.Name.startsWith(u'-') ? line.Name.mid(1) : line.Name;
          texts.insert(line.Name);
          used.insert(name);
          EXPECT_TRUE(inList.insert(name).second) << id << " holds " << name.toStdString() << " twice";
          if (list == &lists.Basis) basisNames.insert(name);
          if (list == &lists.VAT) {
            EXPECT_FALSE(basisNames.count(name)) << id << " " << name.toStdString();
          }
          EXPECT_TRUE((list == &lists.Basis ? basisCodes : vatCodes).count(line.Code)) << id << " " << line.Code;
          const QString group = (name.startsWith(u'X') ? name.mid(1) : name).left(2);
          EXPECT_EQ(line.Code % 10, groupPeriod.at(group)) << id << " " << name.toStdString();
          if (!line.Name.startsWith(u'-')) {
            if (IsItalianCreditNote(id)) unsignedInCreditNotes[{line.Name, line.Code}].insert(id);
          } else {
            EXPECT_TRUE(IsItalianCreditNote(id)) << id << " " << line.Name.toStdString();
          }
        }
      }
    }
  EXPECT_EQ(used, std::set<QString>(names.begin(), names.end()));
  EXPECT_EQ(texts.size(), 373u);
  EXPECT_FALSE(texts.count("-VF34/7"));
  std::set<int> cd25 = Ranges("11500, 11502-11504, 11506, 11508-11517, 99034-99052");
  const std::map<std::pair<QString, int>, std::set<int>> expected = {
      {{"VF34/7", 3}, {122}}, {{"CD25", 4}, cd25}, {{"VF12/1", 43}, {11503}}, {{"VF11/1", 43}, {99036}}};
  EXPECT_EQ(unsignedInCreditNotes, expected);
}

TEST(ItalianBoxes, OrderOfTheEntries) {
  auto bare = [](const QString& name) { return name.startsWith(u'-') ? name.mid(1) : name; };
  const std::set<QString> tbBoxes{"TB2/1", "TB9/1", "TB11/1"}, rateBoxes{"VF2/1", "VF9/1", "VF11/1", "VF12/1"};
  for (const auto& c : FindCountryTables(laIT)->Boxes.Combinations)
    for (TDateTime date : ITDates()) {
      const int id = c.CombinationID;
      const Lists lists = IT(id, date);
      QStringList basis, vat;
      for (const auto& l : lists.Basis.Lines()) basis << bare(l.Name);
      for (const auto& l : lists.VAT.Lines()) vat << bare(l.Name);
      // "VH/2" and "VH/1" open the VAT list
      const int vh2 = vat.indexOf("VH/2"), vh1 = vat.indexOf("VH/1");
      if (vh2 >= 0) {
        EXPECT_EQ(vh2, 0) << id;
      }
      if (vh1 >= 0) {
        EXPECT_EQ(vh1, vh2 >= 0 ? 1 : 0) << id;
      }
      // CD boxes close both lists, in their stated order
      for (const QStringList* list : {&basis, &vat}) {
        QStringList cds;
        for (const QString& name : *list) {
          if (name.startsWith(u"CD")) {
            cds << name;
          } else {
            EXPECT_TRUE(cds.isEmpty()) << id << " at " << date << ": " << name.toStdString() << " after a CD box";
          }
        }
        const QStringList order = list == &basis ? QStringList{"CD11", "CD21", "CD12", "CD13", "CD14", "CD22",
                                                               "CD23", "CD24", "CD31", "CD33", "CD15", "CD25"}
                                                 : QStringList{"CD4", "CD32", "CD34", "CD5"};
        for (int i = 1; i < cds.size(); ++i) EXPECT_LT(order.indexOf(cds[i - 1]), order.indexOf(cds[i])) << id;
        // at most one of the boxes between the first and the last
        const int between = int(std::count_if(cds.begin(), cds.end(), [&](const QString& cd) {
          const int at = order.indexOf(cd);
          return list == &basis ? at >= 2 && at <= 9 : at >= 1 && at <= 2;
        }));
        EXPECT_LE(between, 1) << id << " at " << date;
      }
      for (int i = 0; i < lists.Basis.Count(); ++i) {
        const QString name = basis[i];
        const int code = lists.Basis.Code(i);
        // the next entry with its code, as "TB15=52"
        const QString next =
            i + 1 < basis.size() ? QStringLiteral("%1=%2").arg(basis[i + 1]).arg(lists.Basis.Code(i + 1)) : QString();
        if (tbBoxes.count(name)) {
          EXPECT_EQ(code == 42, next == u"TB15=52") << id << " at " << date;
        }
        if (rateBoxes.count(name)) {
          EXPECT_EQ(code == 43, next == u"VF18=53") << id << " at " << date;
        }
        if (name == u"TB15" && !(id == 372 && i == 0)) {
          EXPECT_TRUE(i > 0 && tbBoxes.count(basis[i - 1])) << id;
        }
        if (code == 42 || code == 43 || code == 52 || code == 53) {
          EXPECT_GE(date, Day(2013, 1, 1)) << id;
        }
        if (name.startsWith(u'X')) {
          EXPECT_LT(date, Day(2011, 1, 1)) << id;
        }
      }
      for (const QString& name : vat)
        if (name.startsWith(u'X')) {
          EXPECT_LT(date, Day(2011, 1, 1)) << id;
        }
    }
}

}  // namespace
