// The combination dispatch: the tables' examples through GetReturn and GetCombination, countries
// without tables, the VAT-group cleaning, the box-name and periodicity walks and the VAT-code letters.

#include "vat_returns/engine/vat_return_combination.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/exception.h"
#include "vat_returns/engine/tests/test_boxes.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime JustBefore(int y, int m, int d) { return EncodeDate(y, m, d) - 1.0 / (24 * 60); }

struct ReturnCase {
  const char* Name;
  TCountry Country;
  int CombinationID;
  TDateTime Date;
  const char* Basis;
  const char* VAT;
};

class GetReturnExamples : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(GetReturnExamples, GivesTheBoxesOfTheLayout) {
  const ReturnCase& c = GetParam();
  TVATReturnCombination combination;
  combination.Country = c.Country;
  combination.CombinationID = c.CombinationID;
  TBoxList basis = Boxes({{QStringLiteral("stale"), 1}});
  TBoxList vat = Boxes({{QStringLiteral("stale"), 11}});
  combination.GetReturn(basis, vat, c.Date, 0, nullptr);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GetReturnExamples,
    ::testing::Values(ReturnCase{"BE9Before2010", laBE, 9, JustBefore(2010, 1, 1), "", ""},
                      ReturnCase{"BE9From2010", laBE, 9, Day(2010, 1, 1), "44=1", ""},
                      ReturnCase{"BE63Before2010", laBE, 63, Day(2009, 6, 1), "86=1", ""},
                      ReturnCase{"BE63From2010", laBE, 63, Day(2010, 1, 1), "81=1|88=1", "55=11|59=41"},
                      ReturnCase{"BE63From2014", laBE, 63, Day(2014, 1, 1), "88=1|81=41|81=61", "55=11|59=41"},
                      ReturnCase{"BE23From2014", laBE, 23, Day(2015, 1, 1), "86=1|81=1", ""},
                      ReturnCase{"BE22From2014", laBE, 22, Day(2015, 1, 1), "86=1|81=41|81=61", "55=11|59=41"},
                      ReturnCase{"BE62Before2014", laBE, 62, JustBefore(2014, 1, 1), "", "62=41"},
                      ReturnCase{"BE62From2014", laBE, 62, Day(2014, 1, 1), "", "62=11"},
                      ReturnCase{"BE201Before2014", laBE, 201, Day(2013, 12, 31) + 0.9, "", ""},
                      ReturnCase{"BE306From2014", laBE, 306, Day(2014, 1, 1), "-87=1|85=1|-83=61", "62=11|61=41"},
                      ReturnCase{"BE102CreditTwin", laBE, 102, Day(2012, 1, 1), "-01=1", "-54=11"},
                      ReturnCase{"BE10Gap", laBE, 10, Day(2012, 1, 1), "", ""},
                      ReturnCase{"BE307", laBE, 307, Day(2015, 1, 1), "", ""},
                      ReturnCase{"BEMinus1", laBE, -1, Day(2015, 1, 1), "", ""},
                      ReturnCase{"DK2On20091231", laDK, 2, Day(2009, 12, 31), "B=1", ""},
                      ReturnCase{"DK2On20100101", laDK, 2, Day(2010, 1, 1), "B-varer=1", ""},
                      ReturnCase{"DK2On20110630", laDK, 2, Day(2011, 6, 30), "B-varer=1", ""},
                      ReturnCase{"DK2On20110701", laDK, 2, Day(2011, 7, 1), "B-EUsalg-varer=1", ""},
                      ReturnCase{"DK12On20110701", laDK, 12, Day(2011, 7, 1), "-B-EUsalg-varer=1", ""},
                      ReturnCase{"DK28On20100408", laDK, 28, Day(2010, 4, 8), "", ""},
                      ReturnCase{"DK28On20100409", laDK, 28, Day(2010, 4, 9), "", "Salgsmoms=11|Koebsmoms=41"},
                      ReturnCase{"DK22In2008", laDK, 22, Day(2008, 5, 1), "A=1", "2=11|3=41"},
                      ReturnCase{"DK22In2009", laDK, 22, Day(2009, 5, 1), "A=1", "KoebUtlandet=11|Koebsmoms=41"},
                      ReturnCase{"DK22In2010", laDK, 22, Day(2010, 5, 1), "A-varer=1", "KoebUtlandet=11|Koebsmoms=41"},
                      ReturnCase{"DK100In2008", laDK, 100, Day(2008, 5, 1), "OlieFlaske=1", ""},
                      ReturnCase{"DK100In2009", laDK, 100, Day(2009, 5, 1), "", "OlieFlaske=41"},
                      ReturnCase{"DK100In2014", laDK, 100, Day(2014, 5, 1), "", "Olieafgifte og flaskegasafgift=11"},
                      ReturnCase{"DK21On20131231", laDK, 21, Day(2013, 12, 31), "", "Koebsmoms=41"},
                      ReturnCase{"DK21On20140101", laDK, 21, Day(2014, 1, 1), "", "K\u00f8bsmoms=41"},
                      ReturnCase{"DK31In2014", laDK, 31, Day(2014, 1, 1), "", "-K\u00f8bsmoms=41"},
                      ReturnCase{"DK6Before201107", laDK, 6, Day(2011, 6, 30), "", ""},
                      ReturnCase{"DK106", laDK, 106, Day(2011, 6, 30), "", ""},
                      ReturnCase{"NL1", laNL, 1, Day(2005, 1, 1), "1a=1", "1a=11"},
                      ReturnCase{"NL9", laNL, 9, Day(2005, 1, 1), "", ""},
                      ReturnCase{"NL24", laNL, 24, Day(2015, 1, 1), "1a=1", "1a=11|5b=41"},
                      ReturnCase{"NL44", laNL, 44, Day(2015, 1, 1), "-1a=1", "-1a=11|-5b=41"},
                      ReturnCase{"NL20In2009", laNL, 20, Day(2009, 6, 30), "", "5b=41"},
                      ReturnCase{"NL20In2015", laNL, 20, Day(2015, 6, 30), "", "5b=41"},
                      ReturnCase{"FR41", laFR, 41, Day(2015, 6, 30), "01=1|03=1|(03)=1|08=1", "08=11"},
                      ReturnCase{"FR5On20111231", laFR, 5, Day(2011, 12, 31), "", ""},
                      ReturnCase{"FR5On20120101", laFR, 5, Day(2012, 1, 1), "01=1|9B=1", "9B=11"},
                      ReturnCase{"FR233On20131231", laFR, 233, Day(2013, 12, 31), "3B=1|14=1|36=1",
                                 "14=11|36=11|20=41"},
                      ReturnCase{"FR233On20140101", laFR, 233, Day(2014, 1, 1), "02=1|14=1|36=1", "14=11|36=11|20=41"},
                      ReturnCase{"FR102On20111231", laFR, 102, Day(2011, 12, 31), "", "21=41|(21)=41"},
                      ReturnCase{"FR102On20120101", laFR, 102, Day(2012, 1, 1), "", ""},
                      ReturnCase{"FR301In2011", laFR, 301, Day(2011, 1, 1), "", "21=11|(21)=11|15=41"},
                      ReturnCase{"FR301In2012", laFR, 301, Day(2012, 1, 1), "3C=1", "21=11|(21)=11|15=41"},
                      ReturnCase{"FR243NotInBoxTable", laFR, 243, Day(2005, 1, 1), "", ""},
                      ReturnCase{"NoCountry", laNoCountry, 1, Day(2015, 1, 1), "", ""},
                      ReturnCase{"RegionESCM", lrESCM, 1, Day(2015, 1, 1), "", ""},
                      ReturnCase{"RegionGRAT", lrGRAT, 1, Day(2015, 1, 1), "", ""},
                      ReturnCase{"LU1From2015", laLU, 1, Day(2015, 1, 1), "454=1|701=1|002=3|701=3", "702=11|702=13"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct CombinationCase {
  const char* Name;
  TCountry Country;
  int TransactionID;
  TDateTime Date;
  int Expected;
};

class GetCombinationExamples : public ::testing::TestWithParam<CombinationCase> {};

TEST_P(GetCombinationExamples, GivesTheCombinationOfTheLayout) {
  const CombinationCase& c = GetParam();
  TVATReturnTransaction transaction;
  transaction.Country = c.Country;
  transaction.TransactionID = c.TransactionID;
  int combinationID = 4711;
  transaction.GetCombination(combinationID, c.Date);
  EXPECT_EQ(combinationID, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, GetCombinationExamples,
                         ::testing::Values(CombinationCase{"BE412Before2010", laBE, 412, Day(2009, 1, 1), 0},
                                           CombinationCase{"BE412From2010", laBE, 412, Day(2010, 1, 1), 60},
                                           CombinationCase{"BE412From2014", laBE, 412, Day(2014, 1, 1), 204},
                                           CombinationCase{"BE8", laBE, 8, Day(2014, 1, 1), 0},
                                           CombinationCase{"BE5000", laBE, 5000, Day(2014, 1, 1), 0},
                                           CombinationCase{"DK46Before2010", laDK, 46, JustBefore(2010, 1, 1), 25},
                                           CombinationCase{"DK46From2010", laDK, 46, Day(2010, 1, 1), 27},
                                           CombinationCase{"DK48On20110630", laDK, 48, Day(2011, 6, 30) + 0.99, 25},
                                           CombinationCase{"DK48On20110701", laDK, 48, Day(2011, 7, 1), 26},
                                           CombinationCase{"DK2609Before2010", laDK, 2609, Day(2009, 1, 1), 26},
                                           CombinationCase{"DK2609In2010", laDK, 2609, Day(2010, 1, 1), 27},
                                           CombinationCase{"DK2609From201107", laDK, 2609, Day(2011, 7, 1), 26},
                                           CombinationCase{"DK2", laDK, 2, Day(2011, 7, 1), 0},
                                           CombinationCase{"NL1150On20091231", laNL, 1150, Day(2009, 12, 31), 0},
                                           CombinationCase{"NL1150On20100101", laNL, 1150, Day(2010, 1, 1), 7},
                                           CombinationCase{"NL1574On20091231", laNL, 1574, Day(2009, 12, 31), 21},
                                           CombinationCase{"NL1574On20100101", laNL, 1574, Day(2010, 1, 1), 0},
                                           CombinationCase{"NL34Before", laNL, 34, Day(2009, 1, 1), 21},
                                           CombinationCase{"NL34After", laNL, 34, Day(2010, 1, 1), 23},
                                           CombinationCase{"NL35Before", laNL, 35, Day(2009, 1, 1), 41},
                                           CombinationCase{"NL35After", laNL, 35, Day(2010, 1, 1), 43},
                                           CombinationCase{"NL100001", laNL, 100001, Day(2010, 1, 1), 0},
                                           CombinationCase{"NL3", laNL, 3, Day(2010, 1, 1), 0},
                                           CombinationCase{"FR10Before2010", laFR, 10, Day(2009, 1, 1), 248},
                                           CombinationCase{"FR10From2010", laFR, 10, Day(2010, 1, 1), 259},
                                           CombinationCase{"FR2545Before2010", laFR, 2545, Day(2009, 1, 1), 236},
                                           CombinationCase{"FR2545In2010", laFR, 2545, Day(2010, 1, 1), 232},
                                           CombinationCase{"FR2545From2012", laFR, 2545, Day(2012, 1, 1), 231},
                                           CombinationCase{"FR612Before2012", laFR, 612, JustBefore(2012, 1, 1), 0},
                                           CombinationCase{"FR612From2012", laFR, 612, Day(2012, 1, 1), 5},
                                           CombinationCase{"FR688Before2010", laFR, 688, Day(2009, 1, 1), 46},
                                           CombinationCase{"FR688From2010", laFR, 688, Day(2010, 1, 1), 0},
                                           CombinationCase{"NoCountry", laNoCountry, 412, Day(2014, 1, 1), 0},
                                           CombinationCase{"RegionESCM", lrESCM, 412, Day(2014, 1, 1), 0},
                                           CombinationCase{"Montenegro", laME, 412, Day(2014, 1, 1), 0},
                                           CombinationCase{"RegionATJU", lrATJU, 412, Day(2014, 1, 1), 0},
                                           CombinationCase{"RegionESAN", lrESAN, 412, Day(2014, 1, 1), 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A company lookup that answers from a map and counts the questions.
class FakeCompanies : public ICompanyLookup {
 public:
  std::map<int, bool> InGroup;
  int Questions = 0;
  bool OperatesInVATGroup(int UserID) override {
    ++Questions;
    if (UserID == 666) throw Exception(QStringLiteral("database gone"));
    return InGroup[UserID];
  }
};

struct CleanCase {
  const char* Name;
  const char* SpecialType;
  int UserID;
  bool WithLookup;
  const char* Basis;
  const char* VAT;
};

class CleanSpecialBoxesCases : public ::testing::TestWithParam<CleanCase> {};

// A VAT-group combination: monthly lines and their VAT-group replacements in both lists.
TEST_P(CleanSpecialBoxesCases, RemovesOrConvertsTheGroupLines) {
  const CleanCase& c = GetParam();
  FakeCompanies companies;
  companies.InGroup[7] = true;
  companies.InGroup[8] = false;
  TBoxList basis = Boxes({{"01", 1}, {"VG01", 5}, {"-02", 45}, {"03", 2}});
  TBoxList vat = Boxes({{"54", 11}, {"VG54", 15}, {"59", 65}});
  TVATReturnCombination combination;
  combination.CleanSpecialBoxes(basis, vat, QString::fromLatin1(c.SpecialType), c.UserID,
                                c.WithLookup ? &companies : nullptr);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CleanSpecialBoxesCases,
    ::testing::Values(CleanCase{"GroupCompanyVG", "VG", 7, true, "VG01=1|-02=41|03=2", "VG54=11|59=61"},
                      CleanCase{"OtherCompanyVG", "VG", 8, true, "01=1|03=2", "54=11"},
                      CleanCase{"GroupCompanyWithoutVG", "", 7, true, "01=1|03=2", "54=11"},
                      CleanCase{"GroupCompanySpecialType23", "23", 7, true, "01=1|03=2", "54=11"},
                      CleanCase{"LowerCaseVGIsNotVG", "vg", 7, true, "01=1|03=2", "54=11"},
                      CleanCase{"UserMinus2", "VG", -2, false, "01=1|03=2", "54=11"},
                      CleanCase{"UserMinus1KeepsAll", "VG", -1, true, "01=1|VG01=5|-02=45|03=2", "54=11|VG54=15|59=65"},
                      CleanCase{"UserZeroKeepsAll", "VG", 0, true, "01=1|VG01=5|-02=45|03=2", "54=11|VG54=15|59=65"},
                      CleanCase{"CompanyWithoutLookupKeepsAll", "VG", 7, false, "01=1|VG01=5|-02=45|03=2",
                                "54=11|VG54=15|59=65"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CleanSpecialBoxes, AsksTheCompanyOnlyForVGAndPassesItsFailureOn) {
  FakeCompanies companies;
  TBoxList basis = Boxes({{"01", 5}});
  TBoxList vat;
  TVATReturnCombination combination;
  combination.CleanSpecialBoxes(basis, vat, QString(), 7, &companies);
  EXPECT_EQ(companies.Questions, 0);
  basis = Boxes({{"01", 5}});
  EXPECT_THROW(combination.CleanSpecialBoxes(basis, vat, QStringLiteral("VG"), 666, &companies), Exception);
  EXPECT_EQ(BoxText(basis), "01=5");
}

TEST(CachedCompanyLookup, AsksEachCompanyOnceAndForgetsFailures) {
  FakeCompanies companies;
  companies.InGroup[7] = true;
  TCachedCompanyLookup cache(companies);
  EXPECT_TRUE(cache.OperatesInVATGroup(7));
  EXPECT_TRUE(cache.OperatesInVATGroup(7));
  EXPECT_FALSE(cache.OperatesInVATGroup(8));
  EXPECT_EQ(companies.Questions, 2);
  EXPECT_THROW(cache.OperatesInVATGroup(666), Exception);
  EXPECT_THROW(cache.OperatesInVATGroup(666), Exception);
  EXPECT_EQ(companies.Questions, 4);
}

// The walk as it is specified: every ID from 0 to 20000, a sorted list that ignores a line equal
// (ignoring case) to one it holds, the digit prefix, and the prefix stripped at the end.
void ReferenceAllBoxNames(TVATReturnCombination& c, TBoxList& basisOut, TBoxList& vatOut, TDateTime start,
                          TDateTime end, int periodicity) {
  struct Sorted {
    std::vector<TBoxListLine> Lines;
    void Add(const TBoxListLine& line) {
      auto it = std::lower_bound(Lines.begin(), Lines.end(), line, [](const auto& a, const auto& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
      });
      if (it != Lines.end() && QString::compare(it->Name, line.Name, Qt::CaseInsensitive) == 0) return;
      Lines.insert(it, line);
    }
  } basis, vat;
  auto normalise = [periodicity](TBoxList& list) {
    for (int i = list.Count() - 1; i >= 0; --i) {
      const int d = list.Code(i) % 10;
      if (periodicity != -1 && d != periodicity) {
        list.Delete(i);
        continue;
      }
      QString name = list.Name(i);
      if (name.startsWith(u'-')) name.remove(0, 1);
      list.SetName(i, QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')) + name);
    }
  };
  TBoxList wb, wv;
  for (int id = 0; id <= 20000; ++id) {
    c.CombinationID = id;
    for (TDateTime date : {start, end}) {
      if (date == end && end == 0) continue;
      c.GetReturn(wb, wv, date, -1, nullptr);
      normalise(wb);
      normalise(wv);
      for (const auto& l : wb.Lines()) basis.Add(l);
      for (const auto& l : wv.Lines()) vat.Add(l);
    }
  }
  basisOut.Clear();
  vatOut.Clear();
  for (const auto& l : basis.Lines) basisOut.AddObject(l.Name.mid(2), l.Code);
  for (const auto& l : vat.Lines) vatOut.AddObject(l.Name.mid(2), l.Code);
}

TEST(GetAllBoxNames, EqualsTheSpecifiedWalkForEveryCountryDateAndPeriodicity) {
  for (TCountry country : {laBE, laDK, laNL, laFR, laLU, laIT}) {
    for (auto [start, end] : {std::pair{Day(2005, 1, 1), 0.0}, std::pair{Day(2009, 6, 1), Day(2014, 6, 1)},
                              std::pair{Day(2012, 1, 1), Day(2010, 4, 9)}}) {
      for (int periodicity : {-1, 1, 2}) {
        TVATReturnCombination fast, reference;
        fast.Country = reference.Country = country;
        TBoxList fb, fv, rb, rv;
        fast.GetAllBoxNames(fb, fv, start, end, periodicity, -1, nullptr);
        ReferenceAllBoxNames(reference, rb, rv, start, end, periodicity);
        SCOPED_TRACE(CountryToCode(country).toStdString() + " " + std::to_string(start) + " " +
                     std::to_string(periodicity));
        EXPECT_EQ(BoxText(fb), BoxText(rb));
        EXPECT_EQ(BoxText(fv), BoxText(rv));
        EXPECT_EQ(fast.CombinationID, 20000);
      }
    }
  }
}

TEST(GetAllBoxNames, MergesSignsOfOneBoxAndSortsByName) {
  TVATReturnCombination combination;
  combination.Country = laNL;
  TBoxList basis = Boxes({{"stale", 1}});
  TBoxList vat;
  combination.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, -1, 0, nullptr);
  EXPECT_EQ(BoxText(basis), "1a=1|1b=1|1c=1|1d=1|1e=1|2a=1|3a=1|3b=1|3c=1|4a=1|4b=1");
  EXPECT_EQ(BoxText(vat), "1a=11|1b=11|1c=11|1d=11|2a=11|4a=11|4b=11|5b=41|6a=41");
  combination.GetAllBoxNames(basis, vat, Day(2015, 1, 1), 0, 2, 0, nullptr);
  EXPECT_TRUE(basis.IsEmpty());
  EXPECT_TRUE(vat.IsEmpty());
}

TEST(GetAllBoxNames, FirstAddedLineKeepsItsCode) {
  // Belgian box "81" comes with code 1 from combination 20 before 2014 and with 41 from 2014.
  TVATReturnCombination combination;
  combination.Country = laBE;
  TBoxList basis, vat;
  combination.GetAllBoxNames(basis, vat, Day(2012, 1, 1), Day(2015, 1, 1), -1, 0, nullptr);
  const auto& lines = basis.Lines();
  const auto it = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.Name == u"81"; });
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(it->Code, 1);
  combination.GetAllBoxNames(basis, vat, Day(2015, 1, 1), Day(2012, 1, 1), -1, 0, nullptr);
  const auto it2 =
      std::find_if(basis.Lines().begin(), basis.Lines().end(), [](const auto& l) { return l.Name == u"81"; });
  ASSERT_NE(it2, basis.Lines().end());
  EXPECT_EQ(it2->Code, 41);
}

TEST(Periodicity, FourCountriesAreMonthlyOnlyAndCountriesWithoutTablesHaveNothing) {
  for (TCountry country : {laBE, laDK, laNL, laFR}) {
    TVATReturnCombination combination;
    combination.Country = country;
    EXPECT_TRUE(combination.HasMonthlyBoxes(Day(2015, 1, 1)));
    EXPECT_EQ(combination.CombinationID, 20000);
    EXPECT_FALSE(combination.HasQuarterlyBoxes(Day(2015, 1, 1)));
    EXPECT_TRUE(combination.HasMonthlyAndNoQuarterlyBoxes(Day(2015, 1, 1)));
  }
  TVATReturnCombination none;
  none.Country = laNoCountry;
  EXPECT_FALSE(none.HasMonthlyBoxes(Day(2015, 1, 1)));
  EXPECT_FALSE(none.HasMonthlyAndNoQuarterlyBoxes(Day(2015, 1, 1)));
  EXPECT_EQ(none.CombinationID, 20000);
}

struct LetterCase {
  int TransactionID;
  const char* Letter;
};

TEST(GetVATCodeLetter, ExamplesAndCountryIndependence) {
  const LetterCase cases[] = {{1, ""},       {0, ""},    {-5, ""},    {5000, ""}, {100009, ""},
                              {951, "X"},    {952, "x"}, {954, "X"},  {58, "0"},  {100001, "S"},
                              {100003, "R"}, {1036, ""}, {46, "S"},   {57, "S"},  {2782, "0"},
                              {1442, "S"},   {1443, ""}, {3097, "S"}, {3098, ""}, {10, "L"}};
  for (const auto& c : cases) {
    for (TCountry country : {laBE, laNoCountry, lrESGP}) {
      TVATReturnTransaction transaction;
      transaction.Country = country;
      transaction.TransactionID = c.TransactionID;
      EXPECT_EQ(transaction.GetVATCodeLetter().toStdString(), c.Letter) << c.TransactionID;
    }
  }
}

}  // namespace
