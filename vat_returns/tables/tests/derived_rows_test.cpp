// Rows that the countries' rules give by other rows: equal to another row, another row with its
// series boxes renamed, another layout renamed, or another row with stated edits.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vat_returns/tables/tests/italian_box_families.h"
#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

// ---------------------------------------------------------------------------------------------
// Rows equal to other rows

TEST(DerivedRows, EqualRowsStaySeparateIDs) {
  // Both IDs of a pair must give the same row at the dates LayoutDates lists, so an edit to one
  // row, such as 103, has to be made to its partner 115 too.
  ExpectSameRows(laIE,
                 {{103, 115},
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
                  {225, 231}},
                 LayoutDates(laIE));
  ExpectSameRows(laAT, {{11, 24}, {13, 25}, {41, 54}, {43, 55}}, LayoutDates(laAT));
  // The pairs in the 900s are those in the 800s with 100 added on both sides: 831 goes with 802,
  // and 931 with 902.
  ExpectSameRows(laES,
                 {{187, 31},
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
                  {934, 906}},
                 LayoutDates(laES));
  // Spain: 60 to 71 list window for window what 160 to 171 list with the minus sign.
  for (TDateTime date : LayoutDates(laES))
    for (int id = 60; id <= 71; ++id) {
      const TLists positive = ListsAt(laES, id, date), negative = ListsAt(laES, id + 100, date);
      EXPECT_EQ(Text(Renamed(positive.Basis, Dash)), Text(negative.Basis)) << id << " at " << date;
      EXPECT_EQ(Text(Renamed(positive.VAT, Dash)), Text(negative.VAT)) << id << " at " << date;
    }
}

// Rows that the country's rules give as equal to another row, or as another row with named changes.
TEST(DerivedRows, EqualAndEditedRowsOfTheRegions) {
  // Pairs may chain: ESNV lists 1 with 86 and 1 with 87, which ties 86 to 87 without a pair of
  // their own.
  const std::tuple<TCountry, int, int> equal[] = {
      {lrESNV, 1, 86},    {lrESNV, 1, 87},    {lrESNV, 2, 88},      {lrESNV, 2, 93},    {lrESNV, 216, 222},
      {lrESNV, 78, 678},  {lrESVZ, 1, 90},    {lrESVZ, 23, 678},    {lrESVZ, 78, 1678}, {lrESGP, 19, 26},
      {lrESGP, 21, 216},  {lrESGP, 217, 218}, {lrESGP, 204, 223},   {lrESGP, 206, 225}, {lrESGP, 86, 87},
      {lrESGP, 88, 93},   {lrESGP, 1, 86},    {lrESGP, 6, 92},      {lrESGP, 24, 79},   {lrESGP, 601, 686},
      {lrESGP, 1678, 78}, {lrESGP, 1073, 95}, {lrESGP, 1024, 1079}, {lrESLV, 1, 87},    {lrESLV, 6, 92},
      {lrESLV, 216, 222}, {lrATJU, 13, 25},   {lrATJU, 27, 70},     {lrATJU, 57, 90},
  };
  for (const auto& [country, a, b] : equal) ExpectSameRows(country, {{a, b}}, LayoutDates(country));

  // ESGC: from 2012-07-01 to 2012-12-31 the yearly boxes other than 78 carry ".B"; from 2014-01-01
  // the IDs with a code-43 box add 91:53 at the end.
  for (int base : Join({Range(1, 7), Range(11, 15), Range(21, 25), {31}}))
    for (int id : {base, base + 100}) {
      // The row just before 2012-07-01 is the model for the checks below: with suffixes inside the
      // window, and unchanged again on 2013-01-01 and 2014-01-01.
      const TLists plain = ListsAt(lrESGC, id, JustBefore(2012, 7, 1));
      // The list comes in by value, so the suffixes go on a copy and plain can still be compared
      // with the later dates. The "-78" spelling is exempt as well because the loop also covers
      // base + 100.
      auto suffixed = [](TBoxList list) {
        for (int i = 0; i < list.Count(); ++i)
          if ((list.Code(i) == 3 || list.Code(i) == 13) && list.Name(i) != u"78" && list.Name(i) != u"-78")
            list.SetName(i, list.Name(i) + ".B");
        return list;
      };
      EXPECT_EQ(ListsAt(lrESGC, id, Day(2012, 7, 1)), (TLists{suffixed(plain.Basis), suffixed(plain.VAT), ""})) << id;
      EXPECT_EQ(ListsAt(lrESGC, id, Day(2012, 12, 31)), ListsAt(lrESGC, id, Day(2012, 7, 1))) << id;
      EXPECT_EQ(ListsAt(lrESGC, id, Day(2013, 1, 1)), plain) << id;
      EXPECT_EQ(ListsAt(lrESGC, id, Day(2014, 1, 1)), plain) << id;
    }
  for (int base : Join({{201, 211, 221, 222, 223}, Range(231, 236), {262, 263, 264, 267}}))
    for (int id : {base, base + 100}) {
      const TReturn before = ReturnAt(lrESGC, id, JustBefore(2014, 1, 1));
      const TReturn after = ReturnAt(lrESGC, id, Day(2014, 1, 1));
      // The bases end at 267 and the IDs 100 above them start at 301, so id > 300 picks the sign
      // of the added box. The leading "|" presumes that the earlier VAT text is not empty.
      EXPECT_EQ(after, (TReturn{before.Basis, before.VAT + (id > 300 ? "|-91=53" : "|91=53"), ""})) << id;
    }
  for (int id : {9, 41, 51, 52, 53, 55, 61, 71, 72, 73, 74, 261, 265, 266})
    for (TDateTime d : LayoutDates(lrESGC))
      EXPECT_EQ(ReturnAt(lrESGC, id, d), ReturnAt(lrESGC, id, Day(1990, 1, 1))) << id;

  // ATJU: every list is its monthly entries followed by the same names with the yearly code, except
  // the VAT lists of 78 and 98.
  for (int id : BoxIDs(lrATJU)) {
    const TLists lists = ListsAt(lrATJU, id, Day(2000, 1, 1));
    const TBoxList &basis = lists.Basis, &vat = lists.VAT;
    for (const TBoxList* list : {&basis, &vat}) {
      // The pointer comparison exempts just the VAT lists of 78 and 98. Their basis lists still go
      // through the check by halves.
      if (list == &vat && (id == 78 || id == 98)) {
        for (const auto& l : list->Lines()) EXPECT_EQ(l.Code % 10, 1) << id;
        continue;
      }
      // Integer division drops a remainder, so the next line catches odd lists: 5 entries give
      // half = 2, and 5 is not 4. An empty list passes with half = 0.
      const int half = list->Count() / 2;
      ASSERT_EQ(list->Count(), 2 * half) << id;
      for (int i = 0; i < half; ++i) {
        EXPECT_EQ(list->Name(i + half), list->Name(i)) << id;
        EXPECT_EQ(list->Code(i) % 10, 1) << id;
        // The yearly code is the monthly one plus 2, so 1 pairs with 3, 11 with 13 and 41 with 43.
        EXPECT_EQ(list->Code(i + half), list->Code(i) + 2) << id;
      }
    }
  }

  // GREZ: from 2015-01-01 every non-empty row ends its basis list with START 1/1/2015 (2), the only
  // quarterly entry of the table.
  for (int id : BoxIDs(lrGREZ)) {
    for (TDateTime d : {Day(2010, 4, 1), Day(2014, 1, 1), JustBefore(2015, 1, 1)})
      EXPECT_EQ(ReturnAt(lrGREZ, id, d).Basis.find("START"), std::string::npos) << id;
    const TReturn r = ReturnAt(lrGREZ, id, Day(2015, 1, 1));
    if (!r.Basis.empty() || !r.VAT.empty()) {
      const std::string tail = "START 1/1/2015=2";
      // This has to stop the test, because for a shorter text the unsigned subtraction below would
      // wrap and substr would throw.
      ASSERT_GE(r.Basis.size(), tail.size()) << id;
      EXPECT_EQ(r.Basis.substr(r.Basis.size() - tail.size()), tail) << id;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Rows given by other rows with renamed boxes

TEST(DerivedRows, GreekSeriesDifferOnlyInTheirSeriesBoxes) {
  const int triples[][3] = {{41, 42, 43}, {44, 45, 46}, {47, 48, 49}, {50, 51, 52}, {53, 54, 55},
                            {56, 57, 58}, {59, 60, 70}, {71, 72, 73}, {77, 78, 79}, {80, 81, 82}};
  // Boxes without an entry are shared by the three series. In 2014 the row 301=1|341=1|351=41 /
  // 331=11|371=41 of 44 becomes 302=1|341=1|352=41 / 332=11|372=41 for 45.
  const std::map<QString, QString> second = {{"301", "302"}, {"331", "332"}, {"351", "352"}, {"371", "372"}};
  const std::map<QString, QString> third = {{"301", "303"}, {"331", "333"}, {"351", "353"}, {"371", "373"}};
  for (TDateTime date : LayoutDates(laGR))
    for (const auto& t : triples) {
      if (t[0] == 80 && date >= Day(2015, 1, 1)) continue;  // from 2015 only 82 of these has boxes
      const TLists first = ListsAt(laGR, t[0], date);
      EXPECT_EQ(Text(ListsAt(laGR, t[1], date)), Text(Renamed(first, second))) << t[1] << " at " << date;
      EXPECT_EQ(Text(ListsAt(laGR, t[2], date)), Text(Renamed(first, third))) << t[2] << " at " << date;
    }
  EXPECT_EQ(ReturnAt(laGR, 81, Day(2015, 1, 1)), TReturn{});
}

TEST(DerivedRows, GermanRowsBuiltFromOthers) {
  struct Derived {
    int ID, From;
    const char* Appended;  // a basis box (code 3) appended to the other row's basis list; "" for none
  } const derived[] = {{161, 12, ""},       {162, 15, ""},       {163, 18, ""},       {203, 202, ""},
                       {111, 12, "Z55 UR"}, {114, 15, "Z55 UR"}, {116, 18, "Z55 UR"}, {123, 28, "Z59 UR"},
                       {125, 30, "Z59 UR"}, {112, 12, " UN"},    {117, 18, " UN"},    {154, 15, " UN"}};
  for (TDateTime date : LayoutDates(laDE))
    for (const auto& d : derived) {
      TLists lists = ListsAt(laDE, d.ID, date);
      if (*d.Appended) {
        // Without a box, last would be -1 and the calls below would ask for an entry that does not
        // exist.
        ASSERT_GT(lists.Basis.Count(), 0) << d.ID;
        const int last = lists.Basis.Count() - 1;
        // Only the ending is compared because the line number in front of " UN" moves with the
        // date: 112 ends in "Z20 UN" on 2008-12-31 and in "Z25 UN" a day later.
        EXPECT_TRUE(lists.Basis.Name(last).endsWith(QLatin1String(d.Appended))) << d.ID << " at " << date;
        EXPECT_EQ(lists.Basis.Code(last), 3);
        lists.Basis.Delete(last);
      }
      EXPECT_EQ(Text(lists), Text(ListsAt(laDE, d.From, date))) << d.ID << " at " << date;
    }
}

TEST(DerivedRows, CzechLayoutOf2011RenamesThatOf2009) {
  // The pairs chain, 11 to 12 and 12 to 13, so a name must be mapped once from its 2010 spelling.
  // Applied one after another, they would carry 11 on to 13.
  const std::map<QString, QString> rename = {{"11", "12"},  {"12", "13"}, {"25", "26"}, {"30L", "30"},
                                             {"30R", "31"}, {"44", "43"}, {"45", "44"}, {"48", "47"}};
  int compared = 0;
  for (int id : BoxIDs(laCZ)) {
    const TLists in2010 = ListsAt(laCZ, id, Day(2010, 6, 1));
    const TLists in2012 = ListsAt(laCZ, id, Day(2012, 6, 1));
    // Twins are checked against their bases elsewhere.
    if (Text(in2010) == " / " || Text(in2012) == " / " || Text(in2010).find('-') != std::string::npos) continue;
    // Row 19 is spelt out because renaming cannot produce it: box 43 is added to both of its lists
    // in 2011.
    const std::string expected = id == 19 ? "10=1|43=1 / 10=11|43=41" : Text(Renamed(in2010, rename));
    EXPECT_EQ(Text(in2012), expected) << id;
    ++compared;
  }
  EXPECT_EQ(compared, 40);  // the base combinations with boxes in both layouts
  for (int id : {56, 156, 76, 176}) EXPECT_EQ(ReturnAt(laCZ, id, Day(2011, 1, 1)), TReturn{}) << id;
  for (int id : {102, 103, 302, 303, 304, 305, 202, 203, 402, 403, 404, 405})
    EXPECT_EQ(ReturnAt(laCZ, id, Day(2010, 12, 31)), TReturn{}) << id;
}

// ---------------------------------------------------------------------------------------------
// The Italian families that follow other families

TEST(DerivedRows, ItalianPurchaseKindsTwoToFourFollowTheFirstKind) {
  const std::set<int> held = IDsWithBoxes(laIT);
  for (int id = 301; id <= 599; ++id) {
    // 515 and 517 have rows of their own; the IDs without layouts are those of the ID list
    if (id == 515 || id == 517 || !held.count(id)) continue;
    // The hundreds digit gives the kind and the row of the first kind to start from: 301 is kind 2
    // and follows 201, 412 is kind 3 and follows 212, 571 is kind 4 and follows 271.
    const int kind = id / 100 - 1;
    const int first = id - 100 * (kind - 1);
    for (TDateTime at : ItalianDates()) {
      // From 2012 on, 497 is held to what 297 gives on 2011-06-30. The edits below test date and
      // not at, so the changes of 2013 do not reach it.
      const TDateTime date = id == 497 && at >= Day(2012, 1, 1) ? Day(2011, 6, 30) : at;
      TLists expected = IT(first, date);
      TBoxList& b = expected.Basis;
      TBoxList& v = expected.VAT;
      // the kind box: the entry behind the TB box and "TB15", or the first entry
      int k = 0;
      while (k < b.Count() && b.Name(k).startsWith(u"TB")) ++k;
      // The last character of the name is replaced by the kind digit. The bound skips lists that
      // are empty or hold nothing but TB boxes.
      if (k < b.Count()) b.SetName(k, b.Name(k).chopped(1) + QString::number(kind));
      // Holds reads the list after the kind box has been renamed, so this step has to stay behind
      // that one. The test for CD25 prevents a second entry.
      if (kind == 2 && date >= Day(2011, 1, 1) && (Holds(b, "CD21") || Holds(b, "CD11")) && !Holds(b, "CD25"))
        b.AddObject(QStringLiteral("CD25"), 4);
      const bool keeps2011 = InYear(date, 2011, 2011) && (id == 412 || id == 471 || id == 512 || id == 571);
      if (kind >= 3 && !keeps2011) Remove(b, "CD25");
      // IsEmpty comes first so that Name(0) and Code(0) are not read from an empty list. A leading
      // box with code 2 becomes code 42 and is followed by TB15 with code 52.
      if (date >= Day(2013, 1, 1) && !b.IsEmpty() && (b.Name(0) == u"TB2/1" || b.Name(0) == u"TB9/1") &&
          b.Code(0) == 2) {
        b.SetCode(0, 42);
        InsertAfter(b, b.Name(0), "TB15", 52);
      }
      if (id == 372 && date >= Day(2013, 1, 1))
        b = Edited(b, [](auto& lines) { lines.insert(lines.begin(), {QStringLiteral("TB15"), 52}); });
      if ((id == 306 || id == 406 || id == 506) && date < Day(2009, 1, 1)) SetEntry(v, 2, "TC2/1", 42);
      // 555 is not named here, so it has to match 255 without this edit.
      if ((id == 355 || id == 455) && date < Day(2009, 1, 1)) SetEntry(v, 2, "TB11/2", 42);
      if (id == 325 || id == 425 || id == 525) Append(v, "VJ9/2", 13);
      // The actual row is read at at, while expected was built for date. The two differ for 497
      // alone.
      EXPECT_EQ(IT(id, at), expected) << id << " at " << at;
    }
  }
  for (TDateTime date : ItalianDates()) {
    TLists expected = IT(516, date);
    RenameAll(expected, "VA5/1", "VA5/3");
    RenameAll(expected, "VA8/2", "VA8/4");
    EXPECT_EQ(IT(517, date), expected) << date;
  }
}

TEST(DerivedRows, ItalianKindsTwoToFourOfThe11000FamilyFollowTheirCounterparts) {
  // counterpart offsets in the first block, by offset in the second and third blocks
  std::map<int, int> counterpart{{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {40, 40}, {41, 41}};
  // Offsets 5 to 17 skip ahead by three, so 12005 follows 11008 and 12017 follows 11020. Offsets
  // 1, 5, 7 and 39 of the first block are the counterpart of none.
  for (int p = 5; p <= 17; ++p) counterpart[p] = p + 3;
  for (int p = 21; p <= 38; ++p) counterpart[p] = p;
  for (TDateTime date : ItalianDates()) {
    const bool from2011 = date >= Day(2011, 1, 1), from2012 = date >= Day(2012, 1, 1);
    for (const auto& [p, cp] : counterpart) {
      EXPECT_EQ(IT(12000 + p, date), KindRule(IT(11000 + cp, date), 2)) << 12000 + p << " at " << date;
      TLists third = KindRule(IT(11000 + cp, date), 3);
      // These four repeat a row of their own block from 2011 and are empty before: 13032 equals
      // 13003, for example. The KindRule result is discarded for them.
      if (p == 30 || p == 32 || p == 34 || p == 36) {
        const int row = std::map<int, int>{{30, 13000}, {32, 13003}, {34, 13004}, {36, 13009}}.at(p);
        third = from2011 ? IT(row, date) : TLists{};
      }
      EXPECT_EQ(IT(13000 + p, date), third) << 13000 + p << " at " << date;
    }
    for (int p = 0; p <= 41; ++p) {
      // The row stays empty unless a branch below fills it, which is what 14039 must be before
      // 2012.
      TLists fourth;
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
      // This runs after the branches because p == 8 has already been filled from 11007 by then.
      if (p == 8 && from2012) fourth = {};
      EXPECT_EQ(IT(14000 + p, date), fourth) << 14000 + p << " at " << date;
    }
  }
}

TEST(DerivedRows, TheItalian11000FamilyContinuesThePurchasesAtRatePositionThree) {
  auto xNames = [](TLists row) {
    for (const char* name : {"TB11/1", "TB11/2", "VF11/1", "VF11/2"})
      RenameAll(row, QString::fromLatin1(name), QStringLiteral("X") + QString::fromLatin1(name));
    return row;
  };
  auto names2011 = [](TLists row, bool withoutCD25) {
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
    // The purchase row is frozen at 2010-06-30 and expected back as far as 1990, whatever the
    // purchase ID itself gives at those earlier dates.
    const TLists until2010 = xNames(IT(purchase, Day(2010, 6, 30)));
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
      TLists expected = IT(source, date);
      // The box goes in front of the first CD entry. Without one, find_if returns the end and the
      // box is appended.
      expected.Basis = Edited(expected.Basis, [&](auto& lines) {
        const auto cd =
            std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.Name.startsWith(u"CD"); });
        lines.insert(cd, {QString::fromLatin1(extra), 3});
      });
      EXPECT_EQ(IT(id, date), expected) << id << " at " << date;
    }
}

TEST(DerivedRows, ItalianCombinationsOf2013RepeatTheirModelsIn2013Only) {
  std::map<int, int> model;
  const int kind1[] = {11000, 11002, 11003, 11004, 11004, 11004, 11004, 11004, 11006, 11008, 11009, 11010,
                       11011, 11012, 11013, 11014, 11015, 11016, 11017, 11018, 11019, 11020, 11033, 11038};
  const int kind2[] = {12000, 12001, 12002, 12003, 12003, 12003, 12003, 12003, 12004, 12005, 12006, 12007,
                       12008, 12009, 12010, 12011, 12012, 12013, 12014, 12015, 12016, 12017, 12033, 12038};
  for (int pos = 0; pos < 24; ++pos) {
    // The position in the array is the offset in the ID block, so 99013 to 99017 share model 11004
    // and 99061 to 99065 share 12003. Inserting an entry shifts the ones behind it.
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
    TLists expected;
    if (base <= 99004) {
      // 99003 is compared with 10003, and a credit note of base 99003 with 10503.
      expected = IT(10000 + base - 99000 + (twin ? 500 : 0), Day(2013, 6, 30));
      for (const char* sign : {"", "-"}) {
        RenameAll(expected, QString::fromLatin1(sign) + "VE23/1", QString::fromLatin1(sign) + "VE22/1");
        RenameAll(expected, QString::fromLatin1(sign) + "VE23/2", QString::fromLatin1(sign) + "VE22/2");
      }
    } else {
      // The check must come before model[base], which would add a missing key with the value 0.
      ASSERT_TRUE(model.count(base)) << id;
      expected = IT(model[base] + (twin ? 500 : 0), Day(2013, 6, 30));
      RenameAll(expected.Basis, "VF12/1", "VF11/1");
      RenameAll(expected.Basis, "-VF12/1", "-VF11/1");
    }
    // Two empty rows would compare equal below and prove nothing.
    ASSERT_FALSE(expected.Empty()) << id;
    // 41275 is the day number of 2013-01-01 and 41640 that of 2014-01-01, so these fractions lie
    // just inside the year and those below just outside it.
    for (TDateTime date : {41275.0, 41639.99, Day(2013, 6, 30)})
      EXPECT_EQ(IT(id, date), expected) << id << " at " << date;
    for (TDateTime date : {41274.99, 41640.0, Day(2005, 6, 30), Day(2020, 6, 30)})
      EXPECT_TRUE(IT(id, date).Empty()) << id << " at " << date;
    for (const char* name : {"VF12/1", "-VF12/1", "VF11/2", "-VF11/2"})
      EXPECT_FALSE(Holds(expected.Basis, name) || Holds(expected.VAT, name)) << id;
  }
}

}  // namespace
