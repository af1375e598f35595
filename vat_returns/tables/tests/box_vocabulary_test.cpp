// The box names and codes that each table uses: the names of every layout, the codes each list
// carries, and how names, signs and codes go together.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <set>
#include <string>

#include "vat_returns/tables/tests/italian_box_families.h"
#include "vat_returns/tables/tests/table_walk.h"

namespace {

using namespace table_walk;

using NameCodes = std::map<std::string, std::set<int>>;  // a name to the codes it carries

// The names of each list with the codes they carry, over every layout of the box table; the names
// as the table spells them, or without their "-".
struct Vocabulary {
  // A name is a key only once it has been seen with a code, so the code sets held here are not
  // empty.
  NameCodes Basis, VAT;
};

// Reads the rows of the table through ForEachLayout instead of asking for a date, so names of
// different periods end up in one result. With keepSign false, "-Z50" and "Z50" fall together
// under "Z50" and their codes are united; with true they stay two keys. The optional skip leaves
// out whole combinations by ID.
Vocabulary VocabularyOf(TCountry country, bool keepSign, const std::function<bool(int)>& skip = {}) {
  Vocabulary v;
  ForEachLayout(country, [&](int id, const TBoxLayout& l) {
    // The default skip is an empty std::function, and calling that throws, so it has to be tested
    // before the call.
    if (skip && skip(id)) return;
    auto add = [&](const std::vector<TTableBox>& boxes, NameCodes& into) {
      for (const auto& box : boxes) {
        const QString name = TableText(box.Name);
        // operator[] creates the entry on first sight and insert adds to it later, so a name met
        // with 11 in one row and 41 in another ends with {11, 41}.
        into[(keepSign ? name : Unsigned(name)).toStdString()].insert(box.Code);
      }
    };
    add(BasisOf(country, l), v.Basis);
    add(VATOf(country, l), v.VAT);
  });
  return v;
}

// Builds an expected map in steps: the inner call runs first and its result comes in as into.
// Named({"T1"}, {11}, Named({"T2"}, {41})) gives T1 with {11} and T2 with {41}. The codes are
// assigned, not united, so a name present in both calls keeps just the codes of the outer one;
// Merged is the helper for names that need both.
NameCodes Named(std::initializer_list<const char*> names, std::set<int> codes, NameCodes into = {}) {
  for (const char* n : names) into[n] = codes;
  return into;
}

// The union over the names; which name carried a code is lost, so a comparison of this result
// can't tell that two names swapped their codes.
std::set<int> CodesOf(const NameCodes& names) {
  std::set<int> codes;
  for (const auto& [name, c] : names) codes.insert(c.begin(), c.end());
  return codes;
}

// Cuts at a comma followed by a blank, so a name with blanks inside, such as "48 (amount excise
// duty)", stays whole. Lists that run over several string literals need that separator at the end
// of each piece, or two names fuse into one. A name written twice is folded silently by the set.
std::set<std::string> Split(const char* text) {
  std::set<std::string> out;
  const QStringList parts = QString::fromUtf8(text).split(QStringLiteral(", "));
  for (const QString& p : parts) out.insert(p.toStdString());
  return out;
}

// Drops the codes, so that the names of two lists can be united or subtracted as plain sets.
std::set<std::string> Keys(const std::map<std::string, std::set<int>>& map) {
  std::set<std::string> keys;
  for (const auto& [k, v] : map) keys.insert(k);
  return keys;
}

// Gives each name of a comma-separated text the same single code; names with several codes are
// made by passing two such maps to Merged.
std::map<std::string, std::set<int>> WithCode(const char* names, int code) {
  std::map<std::string, std::set<int>> out;
  for (const auto& n : Split(names)) out[n] = {code};
  return out;
}

// Unites the code sets of names that stand in both maps, where Named would replace them.
// WithCode("D, E", 11) merged with WithCode("E, F", 41) yields D with {11}, E with {11, 41} and F
// with {41}. The first map is taken by value, so the caller's map stays unchanged.
std::map<std::string, std::set<int>> Merged(std::map<std::string, std::set<int>> a,
                                            const std::map<std::string, std::set<int>>& b) {
  for (const auto& [k, v] : b) a[k].insert(v.begin(), v.end());
  return a;
}

// The names (without "-") of each list with their codes, as the lookups give them at the dates.
struct Names {
  // Same shape as Vocabulary, but filled from the lists at chosen dates, so it can describe a
  // single period.
  NameCodes Basis, VAT;
};

// Asks for the lists of each combination at each date and unites them. A layout that is valid at
// none of the given dates adds nothing, which is what lets the tests compare one period with
// another. Signs are always removed here; a test about the "-" needs VocabularyOf with keepSign
// instead.
Names NamesAt(TCountry country, std::initializer_list<TDateTime> dates) {
  Names names;
  for (TDateTime date : dates)
    for (int id : BoxIDs(country)) {
      const TLists lists = ListsAt(country, id, date);
      for (const auto& line : lists.Basis.Lines()) names.Basis[Unsigned(line.Name).toStdString()].insert(line.Code);
      for (const auto& line : lists.VAT.Lines()) names.VAT[Unsigned(line.Name).toStdString()].insert(line.Code);
    }
  return names;
}

// ---------------------------------------------------------------------------------------------
// Codes and spellings per table

TEST(BoxVocabulary, SpellingsAndCodesPerTable) {
  // One row per table, with the codes of both lists taken together; the test CodesOfEachList keeps
  // the two lists apart for other tables.
  struct Expected {
    TCountry Country;
    int Spellings;  // names as spelled, with their "-"; -1: not stated
    std::set<int> Codes;
  } const expected[] = {
      {laGR, 72, {1, 11, 41}},         {laDE, 192, {1, 3, 11, 13, 41, 43}},
      {laSE, -1, {1, 11, 41}},         {laAU, -1, {1, 11, 41}},
      {laBG, 36, {1, 11, 41, 51, 61}}, {laHR, -1, {1, 3, 11, 13, 41, 43}},
      {laCY, 24, {1, 11, 41, 61}},     {laCZ, -1, {1, 11, 41}},
      {laEE, 44, {1, 11, 41}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(Code(e.Country));
    // Signs are kept because the expected number counts spellings: a box that occurs as "Z50" and
    // "-Z50" counts twice.
    const Vocabulary v = VocabularyOf(e.Country, true);
    // Starting from the basis names and adding the VAT names to the same set counts a name that
    // stands in both lists once.
    std::set<std::string> spellings = Keys(v.Basis);
    for (const auto& name : Keys(v.VAT)) spellings.insert(name);
    // The row's codes are still compared when the number of spellings is given as -1.
    if (e.Spellings >= 0) {
      EXPECT_EQ(static_cast<int>(spellings.size()), e.Spellings);
    }
    std::set<int> codes = CodesOf(v.Basis);
    for (int code : CodesOf(v.VAT)) codes.insert(code);
    EXPECT_EQ(codes, e.Codes);
  }
}

TEST(BoxVocabulary, GermanNamesAreLineNumbersWithTheirYearlyMarks) {
  // German names are "Z" and a line number, a yearly name may carry one blank and "UR", "UN" or "UI".
  const Vocabulary v = VocabularyOf(laDE, true);
  // Both lists go into one set with their signs, since the pattern below allows a leading "-" and
  // the last loop depends on it.
  std::set<std::string> de = Keys(v.Basis);
  for (const auto& name : Keys(v.VAT)) de.insert(name);
  for (const std::string& name : de) {
    // The anchors make the pattern cover the whole name. "-Z25 UR" matches; "Z025" fails on the
    // leading zero and "Z25UR" on the absent blank.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^-?Z[1-9][0-9]*( U[RNI])?$")).match(QString::fromStdString(name)).hasMatch())
        << name;
  }
  // These four names may occur with the "-" and must not occur without it, so each is looked up in
  // both spellings.
  for (const std::string onlyNegative : {"Z56 UI", "Z57 UI", "Z58 UI", "Z21 UN"}) {
    EXPECT_EQ(de.count(onlyNegative), 0u);
    EXPECT_EQ(de.count("-" + onlyNegative), 1u);
  }
}

TEST(BoxVocabulary, CodesOfEachList) {
  // The sets are exact for each list: a code that the table gains fails the test, and so does one
  // that it no longer uses. Basis lists are not limited to codes below 10, as the 41 of laBE and
  // the 65 of lrESGP show.
  struct Codeset {
    TCountry Country;
    std::set<int> Basis, VAT;
  } const sets[] = {
      {laBE, {1, 41, 61}, {11, 41}},
      {laDK, {1}, {11, 41}},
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
  // The sign has no influence on the codes, so either value of keepSign would give the same result
  // here.
  for (const auto& s : sets) {
    const Vocabulary v = VocabularyOf(s.Country, true);
    EXPECT_EQ(CodesOf(v.Basis), s.Basis) << Code(s.Country);
    EXPECT_EQ(CodesOf(v.VAT), s.VAT) << Code(s.Country);
  }
}

TEST(BoxVocabulary, DistinctNamesOfTheSpanishPortugueseAndGreekRegions) {
  // The distinct names, without a leading "-", that a table uses at any date.
  auto names = [](TCountry country) {
    // Without signs a box and its negative spelling count as one name, unlike the spelling counts
    // of SpellingsAndCodesPerTable.
    const Vocabulary v = VocabularyOf(country, false);
    std::set<std::string> all = Keys(v.Basis);
    for (const auto& name : Keys(v.VAT)) all.insert(name);
    return all;
  };
  // The numbers cover both lists and all layouts of a table, so a new box name in any period
  // changes them, while a further row with known names does not.
  EXPECT_EQ(names(lrESGP).size(), 211u);
  EXPECT_EQ(names(lrESLV).size(), 150u);
  EXPECT_EQ(names(lrGREZ).size(), 38u);
  EXPECT_EQ(names(lrPTMA).size(), 101u);
  // Names are compared as text and not as numbers, so "6" and "06" are two boxes and both add to
  // the 211 above.
  EXPECT_TRUE(names(lrESGP).count("27.1") && names(lrESGP).count("6") && names(lrESGP).count("06"));
}

// The (name, code) pairs of a list.
std::set<std::pair<std::string, int>> Flat(const NameCodes& names) {
  // A name with several codes becomes several pairs: "21" with {11, 41} gives ("21", 11) and
  // ("21", 41). Two such sets are equal only when names and codes both agree.
  std::set<std::pair<std::string, int>> out;
  for (const auto& [name, codes] : names)
    for (int code : codes) out.insert({name, code});
  return out;
}

TEST(BoxVocabulary, DutchAndFrenchNamesWithTheirCodes) {
  // The signs are kept, so the expected sets below have to list the positive and the negative
  // spelling separately.
  std::set<std::pair<std::string, int>> basis = Flat(VocabularyOf(laNL, true).Basis),
                                        vat = Flat(VocabularyOf(laNL, true).VAT);
  std::set<std::pair<std::string, int>> nlBasis, nlVAT;
  // Each of the eleven basis boxes occurs in both spellings, always with code 1.
  for (const char* n : {"1a",  "1b",  "1c",  "1d",  "1e",  "2a",  "3a",  "3b",  "3c",  "4a",  "4b",
                        "-1a", "-1b", "-1c", "-1d", "-1e", "-2a", "-3a", "-3b", "-3c", "-4a", "-4b"})
    nlBasis.insert({n, 1});
  // "1e", "3a", "3b" and "3c" are absent here because they carry no VAT entry; "5b" and "6a" in
  // the next loop are the reverse case and stand in the VAT list alone.
  for (const char* n : {"1a", "1b", "1c", "1d", "2a", "4a", "4b", "-1a", "-1b", "-1c", "-1d", "-2a", "-4a", "-4b"})
    nlVAT.insert({n, 11});
  for (const char* n : {"5b", "6a", "-5b", "-6a"}) nlVAT.insert({n, 41});
  EXPECT_EQ(basis, nlBasis);
  EXPECT_EQ(vat, nlVAT);

  // The two sets are reused for the French table; assignment discards the Dutch pairs.
  basis = Flat(VocabularyOf(laFR, true).Basis);
  vat = Flat(VocabularyOf(laFR, true).VAT);
  std::set<std::pair<std::string, int>> frBasis, frVAT;
  // The parentheses belong to the name, so "03" and "(03)" are different boxes. No basis name
  // carries a "-" here.
  for (const char* n : {"01", "02", "03", "(03)", "04", "05", "06", "07", "08", "09", "13", "14",
                        "2A", "35", "36", "37",   "3A", "3B", "3C", "6A", "7A", "7B", "9B"})
    frBasis.insert({n, 1});
  // "-21" and "-(21)" are the only negative spellings in the French table, and they come with code
  // 11 alone.
  for (const char* n : {"08", "09", "13", "14", "17", "21", "(21)", "35", "36", "37", "9B", "-21", "-(21)"})
    frVAT.insert({n, 11});
  // "21" and "(21)" also stand in the loop above with 11, so each adds a second pair for the same
  // name.
  for (const char* n : {"15", "19", "20", "21", "(21)"}) frVAT.insert({n, 41});
  EXPECT_EQ(basis, frBasis);
  EXPECT_EQ(vat, frVAT);
}

// ---------------------------------------------------------------------------------------------
// Names of each layout

TEST(BoxVocabulary, HungarianNamesOfEachLayout) {
  // A row is stated in one of two ways. Either both lists are written out in full, or All gives
  // their union and the other two texts give the names that stand in one list alone. The second
  // form still fixes both lists: the basis list is All without OnlyVAT, and the VAT list is All
  // without OnlyBasis. At 2010-01-01, for example, the basis list is All without "97".
  struct Layout {
    TDateTime Date;
    // nullptr exactly in the rows with WholeLists set, where it is not read.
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
  // Collects the names over the rows of the array, for the total after the loop.
  std::set<std::string> everyName;
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.Date);
    // A single date keeps the periods apart; a name that changes its list from one layout to the
    // next would otherwise seem to stand in both.
    const Names names = NamesAt(laHU, {l.Date});
    const std::set<std::string> basis = Keys(names.Basis), vat = Keys(names.VAT);
    std::set<std::string> all = basis;
    all.insert(vat.begin(), vat.end());
    everyName.insert(all.begin(), all.end());
    // These rows have no All text, so the loop has to move on before the union is compared. Their
    // lists overlap in "68b", which therefore appears in both texts.
    if (l.WholeLists) {
      EXPECT_EQ(basis, Split(l.OnlyBasis));
      EXPECT_EQ(vat, Split(l.OnlyVAT));
      continue;
    }
    EXPECT_EQ(all, Split(l.All));
    // Set differences in both directions; a name in both lists goes into neither and is covered by
    // the comparison with All.
    std::set<std::string> onlyBasis, onlyVAT;
    for (const auto& n : basis)
      if (!vat.count(n)) onlyBasis.insert(n);
    for (const auto& n : vat)
      if (!basis.count(n)) onlyVAT.insert(n);
    EXPECT_EQ(onlyBasis, Split(l.OnlyBasis));
    // nullptr means that every VAT name also stands in the basis list. It is turned into an empty
    // set here because Split returns one entry even for a text without names.
    EXPECT_EQ(onlyVAT, l.OnlyVAT ? Split(l.OnlyVAT) : std::set<std::string>{});
  }
  // Spellings of different periods count separately, such as "01b" and "01", or "48" and "48
  // (amount excise duty)". A row added to the array raises this total by just the names that no
  // other row has.
  EXPECT_EQ(everyName.size(), 236u);

  // Kinds: basis 1, and 1 or 41 from 2014-01-01; VAT 11 or 41.
  for (TDateTime date : LayoutDates(laHU)) {
    // This loop takes its dates from LayoutDates and not from the array above, so the code rule
    // does not depend on which rows are written out there.
    const Names names = NamesAt(laHU, {date});
    for (const auto& [name, codes] : names.Basis)
      for (int code : codes) EXPECT_TRUE(code == 1 || (code == 41 && date >= Day("2014-01-01"))) << name;
    for (const auto& [name, codes] : names.VAT)
      for (int code : codes) EXPECT_TRUE(code == 11 || code == 41) << name;
  }
}

TEST(BoxVocabulary, IcelandicAndLatvianNamesAndCodes) {
  // NamesAt takes an initializer list, which can't be built from a range of dates known at run
  // time, so the dates are asked one at a time and the results merged. Merged keeps the codes of
  // earlier dates when a name returns with another one.
  const auto allDates = [](TCountry c) {
    Names names;
    for (TDateTime date : LayoutDates(c)) {
      const Names at = NamesAt(c, {date});
      names.Basis = Merged(names.Basis, at.Basis);
      names.VAT = Merged(names.VAT, at.VAT);
    }
    return names;
  };
  const Names is = allDates(laIS);
  EXPECT_EQ(is.Basis, WithCode("A, B, C, D", 1));
  // "E" is in both texts and so is expected with both codes, {11, 41}; "D" has 11 here and also
  // stands in the basis list with 1.
  EXPECT_EQ(is.VAT, Merged(WithCode("D, E", 11), WithCode("E, F", 41)));

  const Names lv = allDates(laLV);
  // The numbers in the text are box names; "41" is a box with code 1 here and has nothing to do
  // with the code 41.
  EXPECT_EQ(lv.Basis, WithCode("41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 41_1, 48_1, 48_2", 1));
  EXPECT_EQ(Keys(lv.VAT), Split("1, 2, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68"));
  for (const auto& [name, codes] : lv.VAT) {
    // Boxes "1" and "2" use the yearly codes 13 and 43, the others 11 and 41. The loop checks only
    // that no other code occurs; a box that uses one of its two codes passes.
    const std::set<int> expected = name == "1" || name == "2" ? std::set<int>{13, 43} : std::set<int>{11, 41};
    for (int code : codes) EXPECT_TRUE(expected.count(code)) << name << " " << code;
  }
  // For "57" and "67" the subset check above is not enough: both codes must really occur.
  EXPECT_EQ(lv.VAT.at("57"), (std::set<int>{11, 41}));
  EXPECT_EQ(lv.VAT.at("67"), (std::set<int>{11, 41}));
}

TEST(BoxVocabulary, CodesOfTheSixCountriesOfTheCommonForm) {
  // Lithuania: one code per VAT name in each layout.
  const Names ltBefore = NamesAt(laLT, {At(2009, 6, 1)}), ltFrom = NamesAt(laLT, {At(2010, 6, 1), At(2014, 6, 1)});
  // The two results are compared with full maps of names and codes, so a box that changes its role
  // shows up. Boxes 22 and 23 are VAT boxes with 41 at the first date and basis boxes with 1 at
  // the later ones, while 26 goes from 11 to 41.
  EXPECT_EQ(ltBefore.Basis, WithCode("11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21", 1));
  EXPECT_EQ(ltBefore.VAT, Merged(WithCode("22, 23, 30", 41), WithCode("26, 27, 28, 29", 11)));
  EXPECT_EQ(ltFrom.Basis, WithCode("11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24", 1));
  EXPECT_EQ(ltFrom.VAT, Merged(WithCode("25, 26, 35", 41), WithCode("27, 29, 30, 31, 32, 33, 34", 11)));

  // Malta: the code depends on the box, the list and the date.
  const Names mtBefore = NamesAt(laMT, {At(2011, 6, 1)}), mtFrom = NamesAt(laMT, {At(2014, 6, 1)});
  // The basis boxes are split by what happens to their code: this group keeps 1 at both dates, and
  // the group in mtShare goes from 1 to 41.
  const char* mtPlain = "1, 2, 3, 4, 18, 18A, 19, 20, 21";
  const char* mtShare = "9, 9A, 10, 11, 27, 28, 29, 30, 31, 31A, 32";
  // One expected value serves both dates, because the change touches the basis list alone.
  const auto mtVAT =
      Merged(WithCode("6, 7, 23, 23A, 24, 40", 11), WithCode("13, 13A, 14, 15, 34, 35, 36, 37, 37A, 38, 41", 41));
  EXPECT_EQ(mtBefore.Basis, Merged(WithCode(mtPlain, 1), WithCode(mtShare, 1)));
  EXPECT_EQ(mtFrom.Basis, Merged(WithCode(mtPlain, 1), WithCode(mtShare, 41)));
  EXPECT_EQ(mtBefore.VAT, mtVAT);
  EXPECT_EQ(mtFrom.VAT, mtVAT);

  // The dates lie on both sides of the turn of the year. As the results are united, a basis code
  // 41 that began in 2014 would appear as a second code and break the comparison.
  const Names no = NamesAt(laNO, {At(2013, 12, 31), At(2014, 1, 1)});
  EXPECT_EQ(no.Basis, WithCode("1, 2, 3, 4, 5, 6, 7", 1));
  // Boxes 4 to 7 also stand in the basis list with code 1; the lists are kept in separate maps, so
  // the codes do not mix.
  EXPECT_EQ(no.VAT, Merged(WithCode("4, 5, 6, 7", 11), WithCode("8, 9, 10", 41)));

  const Names sg = NamesAt(laSG, {At(2013, 12, 31), At(2014, 1, 1)});
  EXPECT_EQ(sg.Basis, WithCode("1, 2, 3, 5, 9, 13", 1));
  EXPECT_EQ(sg.VAT, Merged(WithCode("6", 11), WithCode("7", 41)));

  // Poland: in every layout a box number stands in one list only and with one code.
  for (TDateTime date : LayoutDates(laPL)) {
    // Each date is examined alone, since the rule holds within a layout; the same number may have
    // another list or code in a different one.
    const Names pl = NamesAt(laPL, {date});
    for (const auto& [name, codes] : pl.Basis) {
      EXPECT_FALSE(pl.VAT.count(name)) << name << " at " << date;
      EXPECT_EQ(codes.size(), 1u) << name;
      // std::stoi throws when a name does not begin with a number, which also ends the test as
      // failed. Both ends of the range, 10 and 56, are allowed.
      EXPECT_TRUE(std::stoi(name) >= 10 && std::stoi(name) <= 56) << name;
    }
    for (const auto& [name, codes] : pl.VAT) {
      EXPECT_EQ(codes.size(), 1u) << name;
      EXPECT_TRUE(std::stoi(name) >= 10 && std::stoi(name) <= 56) << name;
    }
  }

  // Romania: 48 names over all layouts.
  std::set<std::string> ro;
  for (TDateTime date : LayoutDates(laRO)) {
    const Names at = NamesAt(laRO, {date});
    // Both lists feed the same set, so only the names count here and not the list or code they
    // come with.
    for (const auto* map : {&at.Basis, &at.VAT})
      for (const auto& [name, codes] : *map) ro.insert(name);
  }
  EXPECT_EQ(ro, Split("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, "
                      "27, 28, 29, 30, 31, 3.1, 4.1, 5.1, 7.1, 7.1.1, 14.1, 15.1, 17.1, 18.1, 19.1, 19.1.1, 20.1, "
                      "24.1, 26.1, 27.1, A, B"));
}

TEST(BoxVocabulary, NamesAndCodesOfEachListAsStated) {
  // Ireland: 29 basis boxes, 2 VAT boxes.
  Vocabulary ie = VocabularyOf(laIE, false);
  // Built in three steps of 4, 10 and 15 names, which makes the 29 checked below. The sets state
  // the codes a box may carry, not those it must carry.
  auto ieBasis = Named({"E1", "E2", "ES1", "ES2"}, {1});
  ieBasis = Named({"AC5", "C5", "D1", "D2", "D4", "E3", "E4", "J1", "J2", "P1"}, {3}, ieBasis);
  ieBasis = Named({"AC6", "AH5", "AH6", "B5", "B6", "C6", "E5", "E6", "G5", "G6", "H5", "H6", "P2", "R1", "R2"},
                  {3, 43}, ieBasis);
  // The size together with the lookup of each name in the loop proves that the two sets of names
  // are the same.
  EXPECT_EQ(ie.Basis.size(), 29u);
  for (const auto& [name, codes] : ie.Basis) {
    // This has to stop the test, because the operator[] in the next check would insert an empty
    // set for an unknown name.
    ASSERT_TRUE(ieBasis.count(name)) << name;
    // A subset check: a box allowed {3, 43} may use 3 alone. std::includes needs sorted ranges,
    // which std::set provides.
    EXPECT_TRUE(std::includes(ieBasis[name].begin(), ieBasis[name].end(), codes.begin(), codes.end())) << name;
  }
  EXPECT_EQ(ie.VAT, Named({"T1"}, {11}, Named({"T2"}, {41})));

  // Finland: the 200s before 2010-01-01 and the 300s from then (8 and 18 are the implementer's choice).
  EXPECT_EQ(VocabularyOf(laFI, false, [](int id) { return id == 8 || id == 18; }).Basis,
            Named({"209", "210", "211", "309", "311", "312", "313", "314", "319", "320"}, {1}));
  // No combination is skipped for the VAT list, so 8 and 18 must not bring in a VAT name or code
  // outside this map.
  EXPECT_EQ(VocabularyOf(laFI, false).VAT, Named({"201", "202", "203", "205", "301", "302", "303", "305", "306", "318"},
                                                 {11}, Named({"206", "307"}, {41})));

  // Austria: three-digit names with leading zeros, and "EUsT".
  Vocabulary at = VocabularyOf(laAT, false);
  // The comparison is exact, so each of these names has to occur with the monthly code 1 and also
  // with the yearly code 3.
  EXPECT_EQ(at.Basis, Named({"000", "001", "011", "012", "015", "016", "017", "018", "019", "020", "021", "022",
                             "025", "029", "037", "038", "052", "070", "071", "072", "073", "076", "077", "088"},
                            {1, 3}));
  // The names fall into two groups, one with 11 and 13 and one with 41 and 43; a name that crossed
  // over would have a third code and fail.
  EXPECT_EQ(
      at.VAT,
      Named({"022", "025", "029", "032", "037", "038", "044", "048", "052", "057", "062", "063", "072", "073", "088",
             "090", "EUsT"},
            {11, 13}, Named({"027", "028", "060", "061", "064", "065", "066", "082", "083", "087", "089"}, {41, 43})));

  // United Kingdom: seven single-digit boxes, all monthly.
  Vocabulary gb = VocabularyOf(laGB, false);
  EXPECT_EQ(gb.Basis, Named({"6", "7", "8", "9"}, {1}));
  EXPECT_EQ(gb.VAT, Named({"1", "2"}, {11}, Named({"4"}, {41})));

  // Portugal: every name keeps one list and one code, except "264".
  Vocabulary pt = VocabularyOf(laPT, false);
  for (const auto& [name, codes] : pt.Basis) {
    // Checked before the code itself is read, since begin() yields the smallest code and says
    // nothing about further ones.
    EXPECT_EQ(codes.size(), 1u) << name;
    EXPECT_EQ(*codes.begin(), name[0] == 'L' ? 3 : 1) << name;
    // "264" is exempt from the rule that a name keeps to one list; the last Portuguese check
    // requires that it really stands in both.
    EXPECT_TRUE(name == "264" || !pt.VAT.count(name)) << name;
  }
  for (const auto& [name, codes] : pt.VAT) {
    EXPECT_EQ(codes.size(), 1u) << name;
    static const std::set<std::string> code41{"20", "21", "22", "23", "24", "40", "81"};
    // The order of the cases matters: "L60" must be caught before the general rule for "L". So
    // "L60" gives 13, any other "L" name 43, "20" gives 41 through the set, and a name that fits
    // no case gives 11.
    const int expected = name == "L60" ? 13 : name[0] == 'L' ? 43 : code41.count(name) ? 41 : 11;
    EXPECT_EQ(*codes.begin(), expected) << name;
  }
  // Each count is 0 or 1, so the sum is 2 only when "264" is in both lists.
  EXPECT_EQ(pt.Basis.count("264") + pt.VAT.count("264"), 2u);

  // Spain: the codes of each list; 53 only with "232".
  Vocabulary es = VocabularyOf(laES, false);
  std::set<int> esBasis, esVAT;
  for (const auto& [name, codes] : es.Basis) {
    esBasis.insert(codes.begin(), codes.end());
    // The equality works both ways: "232" must carry 53 at some date, and no other basis name may.
    EXPECT_EQ(codes.count(53) == 1, name == "232") << name;
  }
  for (const auto& [name, codes] : es.VAT) esVAT.insert(codes.begin(), codes.end());
  EXPECT_EQ(esBasis, (std::set<int>{1, 2, 3, 4, 5, 41, 43, 45, 53}));
  EXPECT_EQ(esVAT, (std::set<int>{11, 12, 13, 14, 15, 41, 42, 43, 44, 45}));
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

TEST(BoxVocabulary, ItalianNamesSignsAndCodes) {
  const QStringList names = QString::fromLatin1(kItalianNames).split(u' ');
  // Guards the text itself: a blank lost at the end of one of its literals would fuse two names
  // and lower the number. Going on with a damaged list would make the later comparisons
  // meaningless, hence ASSERT.
  ASSERT_EQ(names.size(), 187);
  EXPECT_EQ(names.filter(QStringLiteral("/")).size(), 146);
  // the period digit of each group; an X-name takes the one of its base name's group
  const std::map<QString, int> groupPeriod = {{"VH", 1}, {"TA", 2}, {"TB", 2}, {"TC", 2}, {"VA", 3},
                                              {"VC", 3}, {"VE", 3}, {"VF", 3}, {"VG", 3}, {"VJ", 3},
                                              {"VL", 3}, {"VT", 3}, {"VW", 3}, {"CD", 4}};
  const std::set<int> basisCodes{2, 3, 4, 42, 43, 52, 53}, vatCodes{11, 12, 13, 14, 41, 42, 43, 44};
  // used holds the names without their sign and texts the names as spelled, so the two totals at
  // the end answer different questions.
  std::set<QString> used, texts;
  // Maps a name and code to the credit notes that carry it without a "-"; these are gathered as
  // exceptions and compared at the end.
  std::map<std::pair<QString, int>, std::set<int>> unsignedInCreditNotes;
  for (const auto& c : FindCountryTables(laIT)->Boxes.Combinations)
    for (TDateTime date : ItalianDates()) {
      const int id = c.CombinationID;
      const TLists lists = IT(id, date);
      // Filled while the basis list is walked and read while the VAT list is walked, so the inner
      // loop must take the basis list first.
      std::set<QString> basisNames;
      for (const TBoxList* list : {&lists.Basis, &lists.VAT}) {
        EXPECT_LE(list->Count(), 10) << id;
        std::set<QString> inList;
        for (const auto& line : list->Lines()) {
          const QString name = line.Name.startsWith(u'-') ? line.Name.mid(1) : line.Name;
          texts.insert(line.Name);
          used.insert(name);
          // The sign is already removed, so "VE30" and "-VE30" in one list count as the same name
          // twice.
          EXPECT_TRUE(inList.insert(name).second) << id << " holds " << name.toStdString() << " twice";
          if (list == &lists.Basis) basisNames.insert(name);
          if (list == &lists.VAT) {
            EXPECT_FALSE(basisNames.count(name)) << id << " " << name.toStdString();
          }
          EXPECT_TRUE((list == &lists.Basis ? basisCodes : vatCodes).count(line.Code)) << id << " " << line.Code;
          // A leading "X" is dropped before the group is read: "XVF11/1" belongs to "VF", just as
          // "VF11/1" does.
          const QString group = (name.startsWith(u'X') ? name.mid(1) : name).left(2);
          // The units digit of the code is the period. "VF12/1" with 43 gives 3, the digit of
          // "VF"; "CD25" with 4 gives 4. A group that is not in the map makes at() throw and so
          // fails the test.
          EXPECT_EQ(line.Code % 10, groupPeriod.at(group)) << id << " " << name.toStdString();
          if (!line.Name.startsWith(u'-')) {
            if (IsItalianCreditNote(id)) unsignedInCreditNotes[{line.Name, line.Code}].insert(id);
          } else {
            // The reverse direction: a "-" may stand in credit notes alone, while an unsigned name
            // in a credit note is merely recorded above.
            EXPECT_TRUE(IsItalianCreditNote(id)) << id << " " << line.Name.toStdString();
          }
        }
      }
    }
  // Equal sets mean that no unlisted name occurs and that each listed name is used at one of the
  // dates at least.
  EXPECT_EQ(used, std::set<QString>(names.begin(), names.end()));
  // 187 names with two spellings each would make 374. With "-VF34/7" absent, 373 means that every
  // other name occurs both with and without its sign.
  EXPECT_EQ(texts.size(), 373u);
  EXPECT_FALSE(texts.count("-VF34/7"));
  std::set<int> cd25 = Ids("11500, 11502-11504, 11506, 11508-11517, 99034-99052");
  // The complete list of unsigned entries in credit notes, by name and code. A new exception fails
  // the comparison, and so does a listed one that gains its "-" at all dates.
  const std::map<std::pair<QString, int>, std::set<int>> expected = {
      {{"VF34/7", 3}, {122}}, {{"CD25", 4}, cd25}, {{"VF12/1", 43}, {11503}}, {{"VF11/1", 43}, {99036}}};
  EXPECT_EQ(unsignedInCreditNotes, expected);
}

}  // namespace
