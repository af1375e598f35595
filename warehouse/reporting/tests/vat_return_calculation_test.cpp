/*
 * Runs the VAT return calculation over documents stored in a test warehouse and compares box
 * totals, correction groups and collected parent ids with worked figures. The fixture links a
 * division to a company and leaves another company unlinked, so that each test can show whose rows
 * count. Tests either sum through Totals or call the calculation directly where they need the
 * correction list or its flags. The last test needs no database: it records the statements made
 * for server dialects and looks at their text.
 */
#include "warehouse/reporting/vat_return_calculation.h"

#include "warehouse/reporting/tests/reporting_test_support.h"
#include "warehouse/schema/pooled_query.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using reporting_test::Box;
using reporting_test::Day;
using reporting_test::StoredDocument;

class VATReturnCalculation : public ::testing::Test {
 protected:
  void SetUp() override {
    company = w.AddCompany(QStringLiteral("REP"));
    division = w.AddCompany(QStringLiteral("DIV"));
    other = w.AddCompany(QStringLiteral("OTHER"));
    // This link is what brings the division's rows into the company's return; the company without
    // a link must stay out of it.
    w.AddDivision(company, division);
  }
  // The totals by "name/type/declaration".
  std::map<QString, double> Totals(TCountry country, TVATReturnPeriodTimeType period, bool excludeCorrections = false,
                                   bool includeOriginalPeriod = false) {
    TVATReturnRecords records;
    TVATReturnCalculation(*w.m).CalculateVATReturn(company, Day(2021, 1, 1), Day(2021, 3, 31), country, laBE, &records,
                                                   nullptr, nullptr, 0, excludeCorrections, false, includeOriginalPeriod,
                                                   parents, period, false, false, 0);
    std::map<QString, double> totals;
    for (const auto& r : records) {
      EXPECT_EQ(r->Country, country);
      const QString key = QStringLiteral("%1/%2/%3").arg(r->BoxName).arg(r->BoxType).arg(r->BoxTimeType);
      // Checked before the assignment, because the map would silently replace the value of a box
      // that came twice.
      EXPECT_EQ(totals.count(key), 0u) << "box given twice: " << key.toStdString();
      totals[key] = r->BoxValue;
    }
    return totals;
  }

  reporting_test::Warehouse w;
  int company = 0, division = 0, other = 0;
  // Filled by the calculation with the parent ids of the documents it used, so it reflects the
  // latest call.
  std::vector<int> parents;
};

TEST_F(VATReturnCalculation, BoxTotalsOfTheCompanyAndItsDivisionsInThePeriod) {
  w.Store({company, Day(2021, 1, 5), 0, 11, {}, {{"BE", "03", 100, 0}, {"BE", "54", 21, 1}, {"NL", "1a", 50, 0}}});
  w.Store({division, Day(2021, 3, 31), 0, 12, {}, {{"BE", "03", 200.5, 0}, {"BE", "54", 42.1, 1}}});
  w.Store({company, Day(2021, 2, 1), 0, 11, {}, {{"BE", "03", -30, 0}, {"BE", "54", -6.3, 1}}});
  w.Store({company, Day(2021, 4, 1), 0, 13, {}, {{"BE", "03", 1000, 0}}});   // next quarter
  w.Store({company, Day(2020, 12, 31), 0, 13, {}, {{"BE", "03", 1000, 0}}}); // last quarter
  w.Store({other, Day(2021, 1, 5), 0, 14, {}, {{"BE", "03", 1000, 0}}});     // another company
  const auto totals = Totals(laBE, vrpttQuarterly);
  // Box 03 is 100 + 200.5 - 30 = 270.5 and box 54 is 21 + 42.1 - 6.3 = 56.8. The document of 31
  // March counts, so the end date is inclusive.
  const std::map<QString, double> expected = {{"03/0/2", 270.5}, {"54/1/2", 56.8}};
  ASSERT_EQ(totals.size(), expected.size());
  // Amounts such as 42.1 have no exact binary form, so the sums are compared with a tolerance.
  for (const auto& [key, value] : expected) EXPECT_NEAR(totals.at(key), value, 1e-9) << key.toStdString();
  // Parent 11 has two documents in the period but is listed once; 13 and 14 are missing because
  // their documents were left out.
  EXPECT_EQ(parents, (std::vector<int>{11, 12}));

  // The Dutch row of the first document stayed out of the Belgian totals and appears when its own
  // country is asked for.
  const auto netherlands = Totals(laNL, vrpttQuarterly);
  ASSERT_EQ(netherlands.size(), 1u);
  EXPECT_EQ(netherlands.at("1a/0/2"), 50);
}

TEST_F(VATReturnCalculation, ACountryTakesTheRowsOfItsRegions) {
  w.Store({company, Day(2021, 1, 5), 0, 1, {}, {{"FR", "08", 100, 0}, {"F1", "08", 10, 0}, {"BE", "08", 1, 0}}});
  // The rows of FR and F1 add up to 110 under France, and the Belgian row is not taken.
  const auto totals = Totals(laFR, vrpttQuarterly);
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals.at("08/0/2"), 110);
}

TEST_F(VATReturnCalculation, ThePeriodTypeSelectsDeclarationTypes) {
  // The fifth value of a box row is its declaration type; the null QVariant stores a row without
  // one, which is reported as type 0.
  w.Store({company, Day(2021, 1, 5), 0, 1, {},
           {{"BE", "03", 1, 0, 1}, {"BE", "03", 2, 0, 2}, {"BE", "03", 4, 0, QVariant()}, {"BE", "91", 8, 1, 5}}});
  EXPECT_EQ(Totals(laBE, vrpttQuarterly), (std::map<QString, double>{{"03/0/2", 2}}));
  // Monthly returns also take the rows without a declaration type, as a record of their own.
  EXPECT_EQ(Totals(laBE, vrpttMonthly), (std::map<QString, double>{{"03/0/0", 4}, {"03/0/1", 1}}));
  // Without a period type nothing is filtered, yet the types are not added together: box 03 gives
  // three records.
  EXPECT_EQ(Totals(laBE, vrpttNoPeriod),
            (std::map<QString, double>{{"03/0/0", 4}, {"03/0/1", 1}, {"03/0/2", 2}, {"91/1/5", 8}}));
}

TEST_F(VATReturnCalculation, CorrectionsOfEarlierPeriodsAreGroupedByTheirOriginalMonth) {
  // The date after the parent id is the original transaction date, which makes the document a
  // correction of that month.
  w.Store({company, Day(2021, 2, 3), 0, 21, Day(2020, 11, 20), {{"BE", "03", -40, 0}}});
  w.Store({company, Day(2021, 2, 4), 0, 22, Day(2020, 11, 2), {{"BE", "03", -10, 0}}});
  w.Store({company, Day(2021, 3, 1), 0, 23, Day(2020, 8, 2), {{"BE", "03", -5, 0}}});
  w.Store({company, Day(2021, 1, 10), 0, 24, {}, {{"BE", "03", 100, 0}}});
  // Booked in the next quarter for this one: a future correction, only with its flag.
  w.Store({company, Day(2021, 5, 10), 0, 25, Day(2021, 2, 1), {{"BE", "03", 7, 0}}});

  TVATReturnRecords records;
  TVATReturnCorrectionRecords corrections;
  TVATReturnCalculation(*w.m).CalculateVATReturn(company, Day(2021, 1, 1), Day(2021, 3, 31), laBE, laBE, &records,
                                                 &corrections, nullptr, 0, false, false, false, parents, vrpttQuarterly,
                                                 false, false, 0);
  ASSERT_EQ(records.size(), 1u);
  // 100 - 40 - 10 - 5 = 45; the 7 booked in May is not in it.
  EXPECT_EQ(records[0]->BoxValue, 45);  // the corrections count in the period too
  // Three documents give two groups: both November corrections fall together as -40 - 10 = -50,
  // and August keeps its -5.
  ASSERT_EQ(corrections.size(), 2u);
  std::map<int, double> byMonth;
  for (const auto& c : corrections) {
    EXPECT_EQ(c->CorYear, 2020);
    byMonth[c->CorMonth] = c->BoxValue;
  }
  EXPECT_EQ(byMonth, (std::map<int, double>{{8, -5}, {11, -50}}));
  EXPECT_EQ(parents, (std::vector<int>{21, 22, 23, 24}));

  // With corrections excluded only the ordinary document of 100 remains. The same list is passed
  // again, so reading its first record relies on the calculation replacing the earlier result.
  TVATReturnCalculation(*w.m).CalculateVATReturn(company, Day(2021, 1, 1), Day(2021, 3, 31), laBE, laBE, &records,
                                                 nullptr, nullptr, 0, true, false, false, parents, vrpttQuarterly, false,
                                                 false, 0);
  EXPECT_EQ(records[0]->BoxValue, 100);
  // The flag for future corrections adds the document booked in May: 45 + 7 = 52.
  TVATReturnCalculation(*w.m).CalculateVATReturn(company, Day(2021, 1, 1), Day(2021, 3, 31), laBE, laBE, &records,
                                                 nullptr, nullptr, 0, false, false, false, parents, vrpttQuarterly, false,
                                                 true, 0);
  EXPECT_EQ(records[0]->BoxValue, 52);
}

TEST_F(VATReturnCalculation, ServerCorrectionGroupsUseTheDialectsMonthFunction) {
  // The group length follows the months in the period, which starts on 1 April. Up to 30 June,
  // months go in threes under their first month, so January to March become 1; up to 31 May they
  // go in pairs, so March and April become 3.
  struct Case {
    TDatabaseType dialect;
    TDateTime end;
    const char* expected;
    // Text that must not occur, or null where there is nothing to exclude.
    const char* absent;
  } cases[] = {
      {dt_SqlServer, Day(2021, 6, 30), "case when Month(Documents.OriginalTransactionDate) in (1, 2, 3) then 1", nullptr},
      {dt_SqlServer, Day(2021, 5, 31), "when Month(Documents.OriginalTransactionDate) in (3, 4) then 3", nullptr},
      {dt_Oracle, Day(2021, 6, 30),
       "WHEN EXTRACT(MONTH FROM DOCUMENTS.ORIGINALTRANSACTIONDATE) IN (4, 5, 6) THEN 4", "MONTH("},
      {dt_Oracle, Day(2021, 4, 30), "EXTRACT(MONTH FROM DOCUMENTS.ORIGINALTRANSACTIONDATE)", "MONTH("},
  };
  for (const Case& c : cases) {
    // The dialect comes from the first argument, so the same connection text serves for both
    // databases.
    TEngineWarehouseDataModule server(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    TWarehouseStatementRecorder recorder;
    TVATReturnCorrectionRecords corrections;
    // No record list is passed, so the corrections are asked for alone and their statement is the
    // last one recorded.
    TVATReturnCalculation(server).CalculateVATReturn(5, Day(2021, 4, 1), c.end, laBE, laBE, nullptr, &corrections, nullptr,
                                                     0, false, false, false, parents, vrpttQuarterly, false, false, 0);
    ASSERT_FALSE(recorder.Statements.isEmpty());
    const QString statement = recorder.Statements.last();
    EXPECT_TRUE(statement.contains(QLatin1String(c.expected))) << statement.toStdString();
    if (c.absent) {
      EXPECT_FALSE(statement.contains(QLatin1String(c.absent))) << statement.toStdString();
    }
  }
}

}  // namespace
