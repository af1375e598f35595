#pragma once
// The walk that the tests of the generated tables share: the dates on both sides of every layout
// switch, one lookup of each table through the country's generated function, box lists as text, the
// IDs and counts that a table holds and yields, edits of box lists, and the two checks that run over
// many rows: a credit note mirrors its base row, and the second code of a pair follows the first.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/tables/country_table_functions.h"
#include "vat_returns/tables/table_lookup.h"

namespace table_walk {

// ---------------------------------------------------------------------------------------------
// Dates

inline constexpr TDateTime kMinute = 1.0 / 1440;

inline TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
// "2010-01-01" as a date.
inline TDateTime Day(const char* iso) { return DateToSerial(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate)); }
inline TDateTime At(int y, int m, int d, int hour = 0, int minute = 0) {
  return EncodeDate(y, m, d) + EncodeTime(hour, minute, 0, 0);
}
// 23:59 on the day before y-m-d.
inline TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - kMinute; }
inline constexpr TDateTime kEarly = 2;  // 1900-01-01

// ---------------------------------------------------------------------------------------------
// The tables of a country

inline std::string Code(TCountry country) { return CountryToCode(country).toStdString(); }

inline const TCountryTables& Tables(TCountry country) {
  const TCountryTables* tables = FindCountryTables(country);
  if (tables == nullptr) throw std::runtime_error("no tables for " + Code(country));
  return *tables;
}
inline const TBoxTable& Boxes(TCountry country) { return Tables(country).Boxes; }
inline const TTransactionTable& Transactions(TCountry country) { return Tables(country).Transactions; }

using BoxFunction = void (*)(TBoxList*, TBoxList*, int, TDateTime, QString&);
using TransactionFunction = void (*)(int, int&, TDateTime);

struct TGeneratedFunctions {
  TCountry Country;
  BoxFunction Boxes;
  TransactionFunction Transactions;
};

// The generated functions of every country and region, through which the lookups below go.
inline const std::vector<TGeneratedFunctions>& GeneratedFunctions() {
#define DOVRIN_TABLE_FUNCTIONS(country, code) \
  { country, &GetReturn_##code, &GetCombination_##code }
  static const std::vector<TGeneratedFunctions> functions = {
      DOVRIN_TABLE_FUNCTIONS(laBE, BE),     DOVRIN_TABLE_FUNCTIONS(laDK, DK),     DOVRIN_TABLE_FUNCTIONS(laNL, NL),
      DOVRIN_TABLE_FUNCTIONS(laFR, FR),     DOVRIN_TABLE_FUNCTIONS(laLU, LU),     DOVRIN_TABLE_FUNCTIONS(laIT, IT),
      DOVRIN_TABLE_FUNCTIONS(laIE, IE),     DOVRIN_TABLE_FUNCTIONS(laFI, FI),     DOVRIN_TABLE_FUNCTIONS(laAT, AT),
      DOVRIN_TABLE_FUNCTIONS(laGB, GB),     DOVRIN_TABLE_FUNCTIONS(laPT, PT),     DOVRIN_TABLE_FUNCTIONS(laES, ES),
      DOVRIN_TABLE_FUNCTIONS(laGR, GR),     DOVRIN_TABLE_FUNCTIONS(laDE, DE),     DOVRIN_TABLE_FUNCTIONS(laSE, SE),
      DOVRIN_TABLE_FUNCTIONS(laAU, AU),     DOVRIN_TABLE_FUNCTIONS(laBG, BG),     DOVRIN_TABLE_FUNCTIONS(laHR, HR),
      DOVRIN_TABLE_FUNCTIONS(laCY, CY),     DOVRIN_TABLE_FUNCTIONS(laCZ, CZ),     DOVRIN_TABLE_FUNCTIONS(laEE, EE),
      DOVRIN_TABLE_FUNCTIONS(laHU, HU),     DOVRIN_TABLE_FUNCTIONS(laIS, IS),     DOVRIN_TABLE_FUNCTIONS(laLV, LV),
      DOVRIN_TABLE_FUNCTIONS(laLT, LT),     DOVRIN_TABLE_FUNCTIONS(laMT, MT),     DOVRIN_TABLE_FUNCTIONS(laNO, NO),
      DOVRIN_TABLE_FUNCTIONS(laPL, PL),     DOVRIN_TABLE_FUNCTIONS(laRO, RO),     DOVRIN_TABLE_FUNCTIONS(laSG, SG),
      DOVRIN_TABLE_FUNCTIONS(laSK, SK),     DOVRIN_TABLE_FUNCTIONS(laSI, SI),     DOVRIN_TABLE_FUNCTIONS(laZA, ZA),
      DOVRIN_TABLE_FUNCTIONS(laCH, CH),     DOVRIN_TABLE_FUNCTIONS(lrESGC, ESGC), DOVRIN_TABLE_FUNCTIONS(lrESAN, ESAN),
      DOVRIN_TABLE_FUNCTIONS(lrFRMO, FRMO), DOVRIN_TABLE_FUNCTIONS(lrFRCO, FRCO), DOVRIN_TABLE_FUNCTIONS(lrFRDO, FRDO),
      DOVRIN_TABLE_FUNCTIONS(lrPTMA, PTMA), DOVRIN_TABLE_FUNCTIONS(lrPTAZ, PTAZ), DOVRIN_TABLE_FUNCTIONS(lrGREZ, GREZ),
      DOVRIN_TABLE_FUNCTIONS(lrATJU, ATJU), DOVRIN_TABLE_FUNCTIONS(lrESNV, ESNV), DOVRIN_TABLE_FUNCTIONS(laRS, RS),
      DOVRIN_TABLE_FUNCTIONS(laME, ME),     DOVRIN_TABLE_FUNCTIONS(lrESVZ, ESVZ), DOVRIN_TABLE_FUNCTIONS(lrESGP, ESGP),
      DOVRIN_TABLE_FUNCTIONS(lrESLV, ESLV),
  };
#undef DOVRIN_TABLE_FUNCTIONS
  return functions;
}

inline void PrintTo(const TGeneratedFunctions& f, std::ostream* os) { *os << Code(f.Country); }

inline const TGeneratedFunctions& FunctionsOf(TCountry country) {
  for (const auto& f : GeneratedFunctions())
    if (f.Country == country) return f;
  throw std::runtime_error("no generated functions for " + Code(country));
}

// The dates at which a table is walked: the first day of every layout of the country's box and
// transaction tables with the minute before it, and dates long before and after all of them (one of
// them before 1900, where the serial number is negative). Between two of these dates a lookup cannot
// change, so the walk meets every layout at both of its ends.
inline std::vector<TDateTime> LayoutDates(TCountry country) {
  std::set<TDateTime> dates{-1000.0, Day(1990, 1, 1), Day(2030, 6, 30)};
  auto add = [&](std::int32_t from) {
    if (from == kFromBeginning) return;
    dates.insert(from);
    dates.insert(from - kMinute);
  };
  for (const auto& layout : Boxes(country).Layouts) add(layout.From);
  for (const auto& layout : Transactions(country).Layouts) add(layout.From);
  return {dates.begin(), dates.end()};
}

// The dates of which `keep` holds.
inline std::vector<TDateTime> Where(const std::vector<TDateTime>& dates, const std::function<bool(TDateTime)>& keep) {
  std::vector<TDateTime> out;
  std::copy_if(dates.begin(), dates.end(), std::back_inserter(out), keep);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Box lists

// A box list as "name=code|name=code" (the empty text for no line).
inline std::string Text(const TBoxList& list) {
  std::string out;
  for (const auto& line : list.Lines())
    out += (out.empty() ? "" : "|") + line.Name.toStdString() + "=" + std::to_string(line.Code);
  return out;
}

// The lists of a combination with the special type.
struct TLists {
  TBoxList Basis, VAT;
  QString Special;
  bool Empty() const { return Basis.IsEmpty() && VAT.IsEmpty(); }
  bool operator==(const TLists&) const = default;
};

inline std::string Text(const TLists& lists) { return Text(lists.Basis) + " / " + Text(lists.VAT); }

inline std::ostream& operator<<(std::ostream& out, const TLists& lists) {
  return out << Text(lists) << " [" << lists.Special.toStdString() << "]";
}

// The lists of a combination at a date, through the country's generated function; both lists hold a
// stale line before the call and the special type a stale text.
inline TLists ListsAt(TCountry country, int id, TDateTime date) {
  TLists lists;
  lists.Basis.AddObject(QStringLiteral("stale"), 1);
  lists.VAT.AddObject(QStringLiteral("stale"), 11);
  lists.Special = QStringLiteral("stale");
  FunctionsOf(country).Boxes(&lists.Basis, &lists.VAT, id, date, lists.Special);
  return lists;
}

// The same as text: what a case states.
struct TReturn {
  std::string Basis, VAT, Special;
  bool Empty() const { return Basis.empty() && VAT.empty(); }
  bool operator==(const TReturn&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TReturn& r) {
  return out << r.Basis << " / " << r.VAT << " [" << r.Special << "]";
}

inline TReturn ReturnAt(TCountry country, int id, TDateTime date) {
  const TLists lists = ListsAt(country, id, date);
  return {Text(lists.Basis), Text(lists.VAT), lists.Special.toStdString()};
}

// "basis / vat" at a date.
inline std::string BoxesAt(TCountry country, int id, TDateTime date) { return Text(ListsAt(country, id, date)); }

inline bool HasBoxes(TCountry country, int id, TDateTime date) { return !ListsAt(country, id, date).Empty(); }

// The lists of a table that sets no special type (the check of that goes with every lookup).
inline TLists PlainListsAt(TCountry country, int id, TDateTime date) {
  TLists lists = ListsAt(country, id, date);
  EXPECT_TRUE(lists.Special.isEmpty()) << Code(country) << " " << id << " at " << date;
  return lists;
}

// Box names: with a leading "-", without one, the sign turned, or kept.
inline QString Dash(const QString& name) { return QStringLiteral("-") + name; }
inline QString Unsigned(const QString& name) { return name.startsWith(u'-') ? name.mid(1) : name; }
inline QString Toggle(const QString& name) { return name.startsWith(u'-') ? name.mid(1) : Dash(name); }
inline QString DashUnlessNegative(const QString& name) { return name.startsWith(u'-') ? name : Dash(name); }

// The list with every name changed by rename.
inline TBoxList Renamed(const TBoxList& list, const std::function<QString(const QString&)>& rename) {
  TBoxList out;
  for (const auto& line : list.Lines()) out.AddObject(rename(line.Name), line.Code);
  return out;
}
inline TLists Renamed(const TLists& lists, const std::function<QString(const QString&)>& rename) {
  return {Renamed(lists.Basis, rename), Renamed(lists.VAT, rename), lists.Special};
}
// The list with the names of the map replaced.
inline TBoxList Renamed(const TBoxList& list, const std::map<QString, QString>& names) {
  return Renamed(list, [&](const QString& name) {
    const auto it = names.find(name);
    return it == names.end() ? name : it->second;
  });
}
inline TLists Renamed(const TLists& lists, const std::map<QString, QString>& names) {
  return {Renamed(lists.Basis, names), Renamed(lists.VAT, names), lists.Special};
}
// The lists with every name negated (the special type stays).
inline TLists Negated(const TLists& lists) { return Renamed(lists, Toggle); }

// Edits of box lists, as the countries' rules describe rows by other rows.
inline TBoxList Edited(const TBoxList& list, const std::function<void(std::vector<TBoxListLine>&)>& edit) {
  std::vector<TBoxListLine> lines = list.Lines();
  edit(lines);
  TBoxList out;
  for (const auto& line : lines) out.AddObject(line.Name, line.Code);
  return out;
}
inline int IndexOf(const std::vector<TBoxListLine>& lines, const QString& name) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].Name == name) return int(i);
  return -1;
}
inline void RenameAll(TBoxList& list, const QString& from, const QString& to) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Name(i) == from) list.SetName(i, to);
}
inline void RenameAll(TLists& lists, const QString& from, const QString& to) {
  RenameAll(lists.Basis, from, to);
  RenameAll(lists.VAT, from, to);
}
// Renames the lines of the name that carry one of the codes.
inline void Rename(TBoxList& list, const QString& from, const QString& to, std::initializer_list<int> codes) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Name(i) == from && std::find(codes.begin(), codes.end(), list.Code(i)) != codes.end()) list.SetName(i, to);
}
inline void Remove(TBoxList& list, const QString& name) {
  list = Edited(list, [&](auto& lines) { std::erase_if(lines, [&](const auto& l) { return l.Name == name; }); });
}
// Appends the line to a list that has lines.
inline void Append(TBoxList& list, const QString& name, int code) {
  if (!list.IsEmpty()) list.AddObject(name, code);
}
inline void InsertAfter(TBoxList& list, const QString& after, const QString& name, int code) {
  list = Edited(list, [&](auto& lines) {
    const int at = IndexOf(lines, after);
    ASSERT_GE(at, 0) << after.toStdString();
    lines.insert(lines.begin() + at + 1, {name, code});
  });
}
// Sets the line at index, where the list has one.
inline void SetEntry(TBoxList& list, int index, const QString& name, int code) {
  if (index < list.Count()) {
    list.SetName(index, name);
    list.SetCode(index, code);
  }
}
inline bool Holds(const TBoxList& list, const QString& name) {
  return std::any_of(list.Lines().begin(), list.Lines().end(), [&](const auto& l) { return l.Name == name; });
}

// ---------------------------------------------------------------------------------------------
// Transaction codes

// The value that a lookup starts from to tell a code the table does not hold.
inline constexpr int kUnwritten = -77;

// The combination that the country's transaction table writes for the code, through its generated
// function; where it writes nothing, preset stays (0 is what the engine presets).
inline int CombinationAt(TCountry country, int code, TDateTime date, int preset = 0) {
  int combination = preset;
  FunctionsOf(country).Transactions(code, combination, date);
  return combination;
}

// ---------------------------------------------------------------------------------------------
// IDs and counts

// The IDs of the runs.
inline std::set<int> Ids(std::initializer_list<std::pair<int, int>> runs) {
  std::set<int> ids;
  for (auto [first, last] : runs)
    for (int id = first; id <= last; ++id) ids.insert(id);
  return ids;
}
// "2-57, 66-67, 1442" as the set of IDs it names.
inline std::set<int> Ids(std::string_view runs) {
  std::set<int> ids;
  for (const QString& run : QString::fromUtf8(runs.data(), qsizetype(runs.size())).split(u',', Qt::SkipEmptyParts)) {
    const QStringList ends = run.trimmed().split(u'-');
    for (int id = ends.front().toInt(); id <= ends.back().toInt(); ++id) ids.insert(id);
  }
  return ids;
}
inline std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}
// Every second ID from first to last.
inline std::vector<int> Every2(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; id += 2) ids.push_back(id);
  return ids;
}
inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Each base with the ID offset from it.
inline std::vector<std::pair<int, int>> Offset(const std::vector<int>& bases, int offset) {
  std::vector<std::pair<int, int>> out;
  for (int base : bases) out.push_back({base, base + offset});
  return out;
}
inline std::vector<std::pair<int, int>> Offset(std::initializer_list<int> bases, int offset) {
  return Offset(std::vector<int>(bases), offset);
}
inline std::vector<std::pair<int, int>> Offset(const std::set<int>& bases, int offset) {
  return Offset(std::vector<int>(bases.begin(), bases.end()), offset);
}
inline std::vector<std::pair<int, int>> Concat(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The combination IDs that have a row of the box table.
inline std::set<int> BoxIDs(TCountry country) {
  std::set<int> ids;
  for (const auto& c : Boxes(country).Combinations) ids.insert(c.CombinationID);
  return ids;
}
inline bool HasRow(TCountry country, int id) {
  const auto& rows = Boxes(country).Combinations;
  const auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                   [](const TBoxCombination& c, int v) { return c.CombinationID < v; });
  return it != rows.end() && it->CombinationID == id;
}

// The combination IDs with at least one layout that holds a box.
inline std::set<int> IDsWithBoxes(TCountry country) {
  const TBoxTable& table = Boxes(country);
  std::set<int> ids;
  for (const auto& c : table.Combinations)
    for (std::uint32_t i = 0; i < c.LayoutCount; ++i) {
      const auto& l = table.Layouts[c.FirstLayout + i];
      if (l.BasisCount + l.VATCount > 0) ids.insert(c.CombinationID);
    }
  return ids;
}

// The transaction codes that the table holds.
inline std::set<int> TransactionIDs(TCountry country) {
  std::set<int> ids;
  for (const auto& row : Transactions(country).Rows) ids.insert(row.TransactionID);
  return ids;
}

// The transaction codes with a combination other than 0 in some layout.
inline std::set<int> TransactionsWithCombination(TCountry country) {
  const TTransactionTable& table = Transactions(country);
  std::set<int> ids;
  for (const auto& row : table.Rows)
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i)
      if (table.Layouts[row.FirstLayout + i].CombinationID != 0) ids.insert(row.TransactionID);
  return ids;
}

// The combinations other than 0 in the layouts of the transaction table.
inline std::set<int> YieldedCombinations(TCountry country) {
  std::set<int> ids;
  for (const auto& l : Transactions(country).Layouts)
    if (l.CombinationID != 0) ids.insert(l.CombinationID);
  return ids;
}

// The combinations other than 0 that the codes of the table give at the date.
inline std::set<int> CombinationsYieldedAt(TCountry country, TDateTime date) {
  std::set<int> out;
  for (int code : TransactionIDs(country))
    if (const int c = CombinationAt(country, code, date)) out.insert(c);
  return out;
}

// The number of codes that yield a combination other than 0 at the date.
inline int TransactionsYieldingAt(TCountry country, TDateTime date) {
  int count = 0;
  for (int code : TransactionIDs(country)) count += CombinationAt(country, code, date) != 0;
  return count;
}

// The codes whose value is not the same at every date, as seen by a lookup that starts from preset
// (before a code's first layout it sees preset).
inline int ChangingTransactions(TCountry country, int preset) {
  const TTransactionTable& table = Transactions(country);
  int count = 0;
  for (const auto& row : table.Rows) {
    std::set<int> values;
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i) values.insert(table.Layouts[row.FirstLayout + i].CombinationID);
    if (table.Layouts[row.FirstLayout].From != kFromBeginning) values.insert(preset);
    count += values.size() > 1;
  }
  return count;
}

// The codes whose first layout begins after the beginning.
inline int TransactionsHeldLater(TCountry country) {
  const TTransactionTable& table = Transactions(country);
  int count = 0;
  for (const auto& row : table.Rows) count += table.Layouts[row.FirstLayout].From != kFromBeginning;
  return count;
}

// Calls f with every layout of the box table and its combination ID.
inline void ForEachLayout(TCountry country, const std::function<void(int, const TBoxLayout&)>& f) {
  const TBoxTable& table = Boxes(country);
  for (const auto& c : table.Combinations)
    for (std::uint32_t k = 0; k < c.LayoutCount; ++k) f(c.CombinationID, table.Layouts[c.FirstLayout + k]);
}
// The boxes of a layout's basis or VAT list.
inline std::vector<TTableBox> BasisOf(TCountry country, const TBoxLayout& l) {
  const auto& boxes = Boxes(country).Boxes;
  return {boxes.begin() + l.FirstBasis, boxes.begin() + l.FirstBasis + l.BasisCount};
}
inline std::vector<TTableBox> VATOf(TCountry country, const TBoxLayout& l) {
  const auto& boxes = Boxes(country).Boxes;
  return {boxes.begin() + l.FirstVAT, boxes.begin() + l.FirstVAT + l.VATCount};
}

// ---------------------------------------------------------------------------------------------
// Credit notes and pairs

// The special type of a credit note from that of its base row: "-" before one that is not "VG".
inline QString MirroredSpecial(const QString& special) {
  return special.isEmpty() || special == u"VG" ? special : Dash(special);
}

// At every date, the mirror ID gives the lists of its base ID with the names changed by negate (the
// same codes in the same order), and the special type of the base, mirrored.
inline void ExpectMirrors(TCountry country, const std::vector<std::pair<int, int>>& pairs,
                          const std::vector<TDateTime>& dates,
                          const std::function<QString(const QString&)>& negate = Dash) {
  for (TDateTime date : dates)
    for (auto [base, mirror] : pairs) {
      const TLists b = ListsAt(country, base, date), m = ListsAt(country, mirror, date);
      const std::string where = Code(country) + " " + std::to_string(mirror) + " at " + std::to_string(date);
      EXPECT_EQ(Text(m.Basis), Text(Renamed(b.Basis, negate))) << where;
      EXPECT_EQ(Text(m.VAT), Text(Renamed(b.VAT, negate))) << where;
      EXPECT_EQ(m.Special, MirroredSpecial(b.Special)) << where;
    }
}

// At every date, the two IDs of each pair give the same lists and special type.
inline void ExpectSameRows(TCountry country, const std::vector<std::pair<int, int>>& pairs,
                           const std::vector<TDateTime>& dates) {
  for (TDateTime date : dates)
    for (auto [a, b] : pairs)
      EXPECT_EQ(ReturnAt(country, a, date), ReturnAt(country, b, date))
          << Code(country) << " " << a << "/" << b << " at " << date;
}

// A second code's value that the rule leaves open.
inline constexpr int kAnyValue = -1000;

// The pairs of a transaction table. A pair is a first code and the next one; the first codes are
// the even ones, or the odd ones where OddFirst holds, or, where the rule lists them, the listed ones.
struct TPairRule {
  std::function<bool(int)> OddFirst;
  // The second code's value from the first code's value, the date and the first code; kAnyValue
  // where the rule states none.
  std::function<int(int, TDateTime, int)> Second;
  std::vector<TDateTime> Dates;
  int Preset = 0;                      // the value the lookups start from
  std::vector<int> ListedFirsts = {};  // the first codes, where the rule lists them
  std::set<int> Alone = {};            // codes the table holds without their partner
  std::set<int> Exceptions = {};       // codes of pairs that depart from the rule
  std::map<int, int> Listed = {};      // second codes whose value the table lists apart
};

inline bool IsFirst(const TPairRule& rule, int code) { return (code % 2 != 0) == rule.OddFirst(code); }

// At every date of the rule, the second code of each pair gives what the rule makes of the first
// code's value (and nothing where the first code is given nothing). Where the rule lists its first
// codes, no code outside the listed pairs yields a combination; otherwise every code the table
// holds is in a pair, its partner held and a first code with a second one, save the codes held
// alone.
inline void ExpectPairs(TCountry country, const TPairRule& rule) {
  SCOPED_TRACE(Code(country));
  auto expectSecond = [&](int first) {
    for (TDateTime date : rule.Dates) {
      const int value = CombinationAt(country, first, date, rule.Preset);
      const int second = CombinationAt(country, first + 1, date, rule.Preset);
      int expected = rule.Second(value, date, first);
      if (value == kUnwritten)
        expected = kUnwritten;
      else if (rule.Listed.count(first + 1))
        expected = rule.Listed.at(first + 1);
      if (expected != kAnyValue) {
        EXPECT_EQ(second, expected) << first + 1 << " at " << date;
      }
    }
  };
  auto departs = [&](int first) { return rule.Exceptions.count(first) || rule.Exceptions.count(first + 1); };
  int pairs = 0;
  if (!rule.ListedFirsts.empty()) {
    std::set<int> covered;
    for (int first : rule.ListedFirsts) {
      covered.insert(first);
      covered.insert(first + 1);
      if (departs(first)) continue;
      ++pairs;
      expectSecond(first);
    }
    for (int code : TransactionsWithCombination(country))
      EXPECT_TRUE(covered.count(code) || rule.Exceptions.count(code)) << code << " is in no pair";
  } else {
    const std::set<int> held = TransactionIDs(country);
    for (int code : held) {
      if (rule.Alone.count(code)) continue;
      const bool first = IsFirst(rule, code);
      const int partner = first ? code + 1 : code - 1;
      ASSERT_EQ(held.count(partner), 1u) << code << " is held without " << partner;
      if (!first) {
        EXPECT_TRUE(IsFirst(rule, partner)) << code << " follows " << partner << ", which is no first code";
        continue;
      }
      if (departs(code)) continue;
      ++pairs;
      expectSecond(code);
    }
    for (int code : rule.Alone) {
      EXPECT_EQ(held.count(code), 1u) << code;
      EXPECT_EQ(held.count(IsFirst(rule, code) ? code + 1 : code - 1), 0u) << code << " has a partner";
    }
  }
  EXPECT_GT(pairs, 0);
}

}  // namespace table_walk
