// Company combinations: the extra-user lists at every depth and after changes, the parents of
// divisions, the combination rows, and the countries on hold.

#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/countries_on_hold.h"

#include "foundation/date_time.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/tests/master_data_test_support.h"

#include <gtest/gtest.h>

using namespace master_data_test;

namespace {

class Combinations : public WarehouseTest {
 protected:
  void Link(int parent, int division) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1, %2)").arg(parent).arg(division));
  }
  void Company(int id, const char* code) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (%1, '%2', 'Name %2', 1)")
                        .arg(id)
                        .arg(QLatin1String(code)));
  }
};

TEST_F(Combinations, TheExtraUserListFollowsDivisionsToEveryDepth) {
  TCompanyCombinationStore store(*m);
  EXPECT_EQ(store.GetExtraUserIDsSQL(12), QStringLiteral("12"));
  for (const auto& [parent, division] : {std::pair{12, 41}, {12, 40}, {40, 50}, {50, 60}, {41, 50}}) Link(parent, division);
  store.DeleteCompanyCombinations();  // counts as a change: the list is asked again below
  for (const auto& [parent, division] : {std::pair{12, 41}, {12, 40}, {40, 50}, {50, 60}, {41, 50}}) Link(parent, division);
  // 50 is a division of both 40 and 41 and is listed once; 60 is three levels down.
  EXPECT_EQ(store.GetExtraUserIDsSQL(12), QStringLiteral("12, 40, 41, 50, 60"));
  // A cycle ends the walk.
  TCompanyCombinations back;
  back.CompanyID = 60;
  back.DivisionID = 12;
  ASSERT_GT(store.SaveCompanyCombination(back), 0);
  EXPECT_EQ(store.GetExtraUserIDsSQL(12), QStringLiteral("12, 40, 41, 50, 60"));
  // A new division is seen at once, also by another module of the program.
  TCompanyCombinations added;
  added.CompanyID = 41;
  added.DivisionID = 70;
  auto other = SecondModule();
  ASSERT_GT(TCompanyCombinationStore(*other).SaveCompanyCombination(added), 0);
  EXPECT_EQ(store.GetExtraUserIDsSQL(12), QStringLiteral("12, 40, 41, 50, 70, 60"));
  EXPECT_EQ(store.GetExtraUserIDs(-1), std::vector<int>{-1});
  EXPECT_EQ(TCompanyCombinationStore::ArrIntToStr({}), QString());
}

TEST_F(Combinations, ParentsOfDivisions) {
  Link(3, 99);
  Link(7, 99);
  Link(2, 7);
  Link(99, 3);  // a cycle back to the division's first parent
  TCompanyCombinationStore store(*m);
  EXPECT_EQ(store.GetParentUserIDFromDatabase(99), 3);
  EXPECT_EQ(store.GetParentUserIDsFormDatabase(99), (std::vector<int>{3, 7}));
  EXPECT_EQ(store.GetAllParentUserIDsFromDatabase(99), (std::vector<int>{3, 7, 99, 2}));
  EXPECT_EQ(store.GetAllParentUserIDsFromDatabase(2), std::vector<int>{});
  EXPECT_EQ(store.GetParentUserIDFromDatabase(2), -1);
  // Kept by the module until combinations change through the program.
  Sql(QStringLiteral("DELETE FROM CompanyCombinations WHERE CompID = 3"));
  EXPECT_EQ(store.GetParentUserIDFromDatabase(99), 3);
  store.DeleteCompanyCombination(-5);
  EXPECT_EQ(store.GetParentUserIDFromDatabase(99), 7);
}

TEST_F(Combinations, CombinationRowsAndCodeLists) {
  Company(1, "P1");
  Company(2, "D1");
  Company(3, "000quamest");
  TCompanyCombinationStore store(*m);
  TCompanyCombinations c;
  c.CompanyID = 1;
  c.DivisionID = -1;
  EXPECT_EQ(store.SaveCompanyCombination(c), -1);
  c.DivisionID = 2;
  const int id = store.SaveCompanyCombination(c);
  EXPECT_EQ(id, Value("SELECT ID FROM CompanyCombinations WHERE DivID = 2").toInt());
  Link(1, 3);
  Link(1, 404);  // its division is no company: not listed
  TCompanyCombinationsList list;
  store.GetAllCompanyCombinations(list, 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->DivisionCode, QStringLiteral("D1"));
  EXPECT_EQ(list[0]->CompanyName, QStringLiteral("Name P1"));
  store.GetAllCompanyCombinations(list, 2);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(store.GetCompanyCombination(id)->DivisionName, QStringLiteral("Name D1"));
  EXPECT_EQ(store.GetCompanyCombination(9999)->ID, 0);
  c.ID = id;
  c.DivisionID = 3;
  EXPECT_EQ(store.SaveCompanyCombination(c), id);
  EXPECT_EQ(Count("CompanyCombinations WHERE DivID = 3"), 2);

  EXPECT_EQ(store.GetExtraUserCodesSQL(1), QStringLiteral("'P1', '000quamest', 'QUAMEST'"));
  EXPECT_EQ(store.GetExtraUserCodesSQL(QStringLiteral("-1")), QStringLiteral("'P1', 'D1', '000quamest', 'QUAMEST'"));
  EXPECT_EQ(TCompanyCombinationStore::ConvertStringArrayToSQLStatement({"O'Neil", "X"}, dt_Access),
            QStringLiteral("'O''Neil', 'X'"));
  EXPECT_THROW(store.GetExtraUserCodesSQL(QStringLiteral("1) OR (1=1")), Exception);
}

TEST_F(Combinations, TheCompaniesOfferedAndThoseWithData) {
  Company(1, "B1");
  Company(2, "A1");
  m->ExecuteQuery("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (10001, 'S1', 'Supplier', 0)");
  m->ExecuteQuery("INSERT INTO Documents (ID, [User ID], [Transaction Date]) VALUES (1, 1, #2014-02-01#)");
  m->ExecuteQuery("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country) VALUES (1, 2, 'V1', 'BE')");
  TCompanyCombinationStore store(*m);
  TCompaniesList list;
  store.GetCompaniesWithReportingData(&list, false, QString(), true);
  ASSERT_EQ(list.size(), 1u);  // only the company with documents
  EXPECT_EQ(list[0]->Code, QStringLiteral("B1"));
  store.GetCompaniesWithReportingData(&list, true, QString(), true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Code, QStringLiteral("A1"));
  store.GetCompaniesWithReportingCombinations(&list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ID, 2);

  m->UsersBuffer = {{"A1 - Name A1", 2}, {"B1 - Name B1", 1}};
  TUserCompanyList withData;
  store.GetCompaniesWithData(DateToSerial(QDate(2014, 1, 1)), DateToSerial(QDate(2014, 3, 31)), withData);
  ASSERT_EQ(withData.size(), 1u);
  EXPECT_EQ(withData[0].CompanyID, 1);
}

TEST_F(Combinations, CountriesOnHold) {
  TCountriesOnHold hold(*m);
  EXPECT_FALSE(hold.CountriesOnHoldFound());
  const TDateTime first = DateToSerial(QDate(2014, 1, 1));
  hold.SetAllCountriesOnHold(first);
  EXPECT_TRUE(hold.CountriesOnHoldFound());
  EXPECT_EQ(Count("CountriesOnHold"), kCountryCount - 1 - 12);
  EXPECT_EQ(Count("CountriesOnHold WHERE Country = 'BE'"), 0);
  EXPECT_EQ(Count("CountriesOnHold WHERE Country = 'FRMO'"), 1);
  hold.SetAllCountriesOnHold(first + 1);
  EXPECT_EQ(Count("CountriesOnHold"), kCountryCount - 1);
  TCountryOnHoldList list;
  hold.GetAllCountriesOnHoldDetails(list);
  ASSERT_EQ(static_cast<int>(list.size()), kCountryCount - 1);
  EXPECT_EQ(list[0]->OnHoldDate, first + 1);
  EXPECT_NE(list[0]->Country, laNoCountry);
  EXPECT_TRUE(hold.SetOnHoldDateForCountry(laBE, 0));  // date 0 takes the country off hold
  EXPECT_EQ(Count("CountriesOnHold WHERE Country = 'BE'"), 0);
}

}  // namespace
