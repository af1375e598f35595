// The entries within a row: which codes each list carries, in which order the entries stand, and
// which entries come as monthly and yearly copies of each other.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vat_returns/tables/tests/italian_box_families.h"
#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

TEST(BoxEntryOrder, GermanCodesStandInTheirOrderAndShareTheirNames) {
  const TBoxTable& table = Boxes(laDE);
  for (const auto& c : table.Combinations)
    for (std::uint32_t l = 0; l < c.LayoutCount; ++l) {
      const TBoxLayout& layout = table.Layouts[c.FirstLayout + l];
      auto box = [&](std::uint32_t i) { return table.Boxes[i]; };
      // Basis: at most one code-1 box, then at most two code-3 boxes.
      std::string basis;
      for (std::uint32_t i = 0; i < layout.BasisCount; ++i) basis += std::to_string(box(layout.FirstBasis + i).Code);
      EXPECT_TRUE(basis == "" || basis == "1" || basis == "3" || basis == "13" || basis == "33" || basis == "133")
          << c.CombinationID << " " << basis;
      // VAT: 11, 41, 13, 43, each at most once and in this order.
      int rank = -1;
      const std::map<int, int> order = {{11, 0}, {41, 1}, {13, 2}, {43, 3}};
      for (std::uint32_t i = 0; i < layout.VATCount; ++i) {
        const int next = order.at(box(layout.FirstVAT + i).Code);
        EXPECT_GT(next, rank) << c.CombinationID;
        rank = next;
      }
      // A code-11 box has the name of the code-1 box (155 and its twin before 2010 aside), and a
      // code-13 box the name of the first code-3 box.
      std::map<int, std::u16string_view> firstOf;
      for (std::uint32_t i = 0; i < layout.BasisCount; ++i)
        firstOf.emplace(box(layout.FirstBasis + i).Code, box(layout.FirstBasis + i).Name);
      for (std::uint32_t i = 0; i < layout.VATCount; ++i)
        firstOf.emplace(box(layout.FirstVAT + i).Code, box(layout.FirstVAT + i).Name);
      const bool exception = (c.CombinationID == 155 || c.CombinationID == 175) && layout.From < Day(2010, 1, 1);
      if (firstOf.count(1) && firstOf.count(11) && !exception) {
        EXPECT_EQ(firstOf[1], firstOf[11]) << c.CombinationID;
      }
      if (firstOf.count(3) && firstOf.count(13)) {
        EXPECT_EQ(firstOf[3], firstOf[13]) << c.CombinationID;
      }
    }
  EXPECT_EQ(ReturnAt(laDE, 175, Day(2009, 6, 1)),
            (TReturn{"-Z50=1|-Z25 UR=3", "-Z48=11|-Z58=41|-Z25 UR=13|-Z66=43", ""}));
}

TEST(BoxEntryOrder, CroatianMonthlyEntriesPrecedeYearlyOnesInTheSameOrder) {
  const TBoxTable& table = Boxes(laHR);
  for (const auto& c : table.Combinations)
    for (std::uint32_t l = 0; l < c.LayoutCount; ++l) {
      const TBoxLayout& layout = table.Layouts[c.FirstLayout + l];
      for (auto [first, count] :
           {std::pair{layout.FirstBasis, layout.BasisCount}, {layout.FirstVAT, layout.VATCount}}) {
        std::vector<std::u16string_view> monthly, yearly;
        bool yearlySeen = false;
        for (std::uint32_t i = first; i < first + count; ++i) {
          const TTableBox& b = table.Boxes[i];
          if (b.Code % 10 == 3) {
            yearlySeen = true;
            yearly.push_back(b.Name);
          } else {
            EXPECT_EQ(b.Code % 10, 1);
            EXPECT_FALSE(yearlySeen) << c.CombinationID;
            monthly.push_back(b.Name);
          }
        }
        std::vector<std::u16string_view> m, y;
        for (auto n : monthly)
          if (std::find(yearly.begin(), yearly.end(), n) != yearly.end()) m.push_back(n);
        for (auto n : yearly)
          if (std::find(monthly.begin(), monthly.end(), n) != monthly.end()) y.push_back(n);
        EXPECT_EQ(m, y) << c.CombinationID;
      }
    }
}

TEST(BoxEntryOrder, EstonianEntriesStandInBoxOrder) {
  auto key = [](std::u16string_view name) {
    std::vector<int> parts;
    for (const QString& p : TableText(name).mid(name.starts_with(u'-') ? 1 : 0).split(u'.')) parts.push_back(p.toInt());
    return parts;
  };
  const TBoxTable& table = Boxes(laEE);
  for (const auto& layout : table.Layouts)
    for (auto [first, count] : {std::pair{layout.FirstBasis, layout.BasisCount}, {layout.FirstVAT, layout.VATCount}})
      for (std::uint32_t i = first + 1; i < first + count; ++i)
        EXPECT_LT(key(table.Boxes[i - 1].Name), key(table.Boxes[i].Name))
            << TableText(table.Boxes[i].Name).toStdString();
}

TEST(BoxEntryOrder, ListsOfTheCommonFormAreOrderedByCode) {
  // Codes 1 (basis) and 11 or 41 (VAT), ascending within a list, no name twice in one list; basis
  // entries with 41 only from 2014-01-01, in Malta (22), Poland (28) and Romania (34).
  const std::map<TCountry, int> basis41 = {{laLT, 0}, {laMT, 22}, {laNO, 0}, {laPL, 28}, {laRO, 34}, {laSG, 0}};
  for (const auto& [country, expected41] : basis41) {
    SCOPED_TRACE(Code(country));
    for (TDateTime date : LayoutDates(country)) {
      int count41 = 0;
      for (const auto& c : Boxes(country).Combinations) {
        const TLists lists = ListsAt(country, c.CombinationID, date);
        const TBoxList &basis = lists.Basis, &vat = lists.VAT;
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

TEST(BoxEntryOrder, IrishAustrianPortugueseAndSpanishRowRules) {
  const TDateTime y2013 = Day(2013, 1, 1), y2014 = Day(2014, 1, 1);
  // Ireland: code 43 only from 2014-01-01; a code-1 basis entry stands first and is followed by one
  // or two yearly boxes; a row with a VAT box has a yearly basis box; "T1" before "T2".
  ForEachLayout(laIE, [&](int id, const TBoxLayout& l) {
    const auto basis = BasisOf(laIE, l);
    const auto vat = VATOf(laIE, l);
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
  ForEachLayout(laAT, [&](int id, const TBoxLayout& l) {
    const auto basis = BasisOf(laAT, l);
    const auto vat = VATOf(laAT, l);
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
  ForEachLayout(laPT, [&](int id, const TBoxLayout& l) {
    EXPECT_TRUE(l.SpecialType.empty()) << id;
    std::set<std::u16string_view> names;
    for (const auto& list : {BasisOf(laPT, l), VATOf(laPT, l)})
      for (const auto& b : list) {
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
  ForEachLayout(laES, [&](int id, const TBoxLayout& l) {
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

// Within every list of ESGP, ESLV, ESVZ and GREZ the entries stand by the units digit of their code, then
// by its tens digit.
TEST(BoxEntryOrder, EntriesOrderedByPeriodThenKind) {
  for (TCountry country : {lrESGP, lrESLV, lrESVZ, lrGREZ}) {
    const TBoxTable& t = Boxes(country);
    for (const auto& l : t.Layouts)
      for (auto [first, count] : {std::pair{l.FirstBasis, l.BasisCount}, std::pair{l.FirstVAT, l.VATCount}})
        for (std::uint32_t i = 1; i < count; ++i) {
          const int a = t.Boxes[first + i - 1].Code, b = t.Boxes[first + i].Code;
          EXPECT_LE(std::pair(a % 10, a / 10), std::pair(b % 10, b / 10))
              << Code(country) << " " << TableText(t.Boxes[first + i].Name).toStdString();
        }
  }
}

TEST(BoxEntryOrder, LuxembourgCodesOrderAndQuarterlyCopies) {
  // Rows without a quarterly copy of their class-4 monthly entry, and from when.
  constexpr TDateTime always = std::numeric_limits<TDateTime>::lowest();
  const std::map<int, TDateTime> withoutClass4Copy = {
      {186, always},          {187, always},          {188, always},          {190, always},
      {191, always},          {192, always},          {286, always},          {287, always},
      {288, always},          {290, always},          {291, always},          {292, always},
      {331, Day(2012, 1, 1)}, {431, Day(2012, 1, 1)}, {514, Day(2012, 1, 1)}, {614, Day(2012, 1, 1)}};
  const std::set<int> basisCodes{1, 2, 3}, vatCodes{11, 12, 13, 41, 42, 43, 51, 53};
  for (const auto& c : Boxes(laLU).Combinations)
    for (TDateTime date : LayoutDates(laLU)) {
      const TLists lists = PlainListsAt(laLU, c.CombinationID, date);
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

TEST(BoxEntryOrder, ItalianEntriesStandInTheirOrder) {
  auto bare = [](const QString& name) { return name.startsWith(u'-') ? name.mid(1) : name; };
  const std::set<QString> tbBoxes{"TB2/1", "TB9/1", "TB11/1"}, rateBoxes{"VF2/1", "VF9/1", "VF11/1", "VF12/1"};
  for (const auto& c : Boxes(laIT).Combinations)
    for (TDateTime date : ItalianDates()) {
      const int id = c.CombinationID;
      const TLists lists = IT(id, date);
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
