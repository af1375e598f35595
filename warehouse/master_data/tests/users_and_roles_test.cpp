// Users, roles and the companies each user sees, with divisions nested three levels deep.

#include "warehouse/master_data/users_and_roles.h"

#include "foundation/system_utils.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/tests/master_data_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace master_data_test;

namespace {

class UsersAndRoles : public WarehouseTest {
 protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    // Alpha has the division Beta, Beta has Gamma, Gamma has Epsilon; Delta stands alone.
    for (const char* row : {"1, 'A01', 'Alpha', 1, ''", "2, 'B01', 'Beta', 1, ''", "3, 'C01', 'Gamma', 2, ''",
                            "4, 'D01', 'Delta', 1, 'Dora'", "5, 'E01', 'Epsilon', 2, ''"})
      m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType, Responsible) VALUES (%1)")
                          .arg(QLatin1String(row)));
    for (const char* row : {"1, 2", "2, 3", "3, 5"})
      m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1)").arg(QLatin1String(row)));
  }
  QStringList Seen(const QString& user) {
    TUsersAndRoles users(*m);
    users.ResetUsersBuffer();
    TUserCompanyList list;
    users.GetUsers(list, user, true);
    QStringList codes;
    for (const auto& line : list) codes << line.Text.left(3);
    return codes;
  }
  QStringList UsersOf(int company) {
    QStringList names;
    TUsersAndRoles(*m).GetUsersForCompany(company, names);
    names.sort(Qt::CaseInsensitive);
    return names;
  }
  ScopedSettings settings;
};

TEST_F(UsersAndRoles, EachUserSeesTheAuthorisedCompaniesAndKeepsThemWhileARoleRemains) {
  TUsersAndRoles users(*m);
  const QString joerg = QStringLiteral("Jörg Ørsted");
  for (const auto& [name, role] : std::initializer_list<std::pair<QString, int>>{
           {"anna", 2}, {"anna", 3}, {"bert", 1}, {"carl", 2}, {joerg, 3}})
    users.Save_User({name, role});
  for (const auto& [name, company] : std::initializer_list<std::pair<QString, int>>{{"anna", 1}, {"carl", 4}, {joerg, 4}}) {
    TUserAuthorizedCompanies row;
    row.UserName = name;
    row.CompanyID = company;
    users.Save_User_Authorised_Company(row);
  }

  const QStringList all{"A01", "B01", "C01", "D01", "E01"};
  struct Case {
    QString user;
    QStringList companies;
  } before[] = {{"anna", {"A01"}}, {"bert", all}, {"carl", {"D01"}}, {joerg, {"D01"}}, {"nobody", all}};
  for (const Case& c : before) EXPECT_EQ(Seen(c.user), c.companies) << c.user.toStdString();
  EXPECT_EQ(UsersOf(1), (QStringList{"anna", "bert"}));
  EXPECT_EQ(UsersOf(4), (QStringList{"bert", "carl", joerg}));
  // Reports of Alpha cover its divisions at every depth.
  EXPECT_EQ(TCompanyCombinationStore(*m).GetExtraUserIDsSQL(1), QStringLiteral("1, 2, 3, 5"));

  // One of anna's two roles goes: she keeps her company, and sees no more than before.
  users.Delete_User({"anna", 3});
  EXPECT_EQ(Seen("anna"), QStringList{"A01"});
  EXPECT_EQ(UsersOf(1), (QStringList{"anna", "bert"}));
  EXPECT_EQ(UsersOf(2), QStringList{"bert"});
  // Her last role goes: her company rows go with it, and she is nobody's user any more.
  users.Delete_User({"anna", 2});
  EXPECT_EQ(Count(QStringLiteral("UserAuthorizedCompanies WHERE UserID = 'anna'")), 0);
  EXPECT_EQ(UsersOf(1), QStringList{"bert"});
  // A name outside Latin-1 is found the way it was stored.
  users.Delete_User({joerg, 3});
  EXPECT_EQ(Count(QStringLiteral("UserAuthorizedCompanies")), 1);
  EXPECT_EQ(UsersOf(4), (QStringList{"bert", "carl"}));
}

TEST_F(UsersAndRoles, TheCompanyListIsKeptUntilItIsReset) {
  TUsersAndRoles users(*m);
  users.Save_User({"carl", 2});
  TUserAuthorizedCompanies row;
  row.UserName = "carl";
  row.CompanyID = 4;
  users.Save_User_Authorised_Company(row);
  TUserCompanyList list;
  users.GetUsers(list, "carl", true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Text, QStringLiteral("D01 - Delta - Dora"));
  EXPECT_EQ(list[0].CompanyID, 4);
  users.GetUsers(list, "bert", true);  // the buffered list, whoever asks
  EXPECT_EQ(list.size(), 1u);
  users.ResetUsersBuffer();
  users.ResetUsersBuffer();
  users.GetUsers(list, "bert", false);  // by name
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Text, QStringLiteral("A01 - Alpha"));
  EXPECT_EQ(list[1].Text, QStringLiteral("B01 - Beta"));
  EXPECT_EQ(list[2].Text, QStringLiteral("D01 - Delta - Dora"));
  // Moving and removing a company row of a user.
  row.OldCompanyID = 4;
  row.CompanyID = 2;
  users.Update_User_Authorised_Company(row);
  TUserAuthorizedCompaniesList rows;
  users.Get_User_Authorised_Companies("carl", &rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->CompanyID, 2);
  EXPECT_EQ(rows[0]->CompanyCode, QStringLiteral("B01"));
  users.Delete_User_Company(*rows[0]);
  users.Get_User_Authorised_Companies("carl", &rows);
  EXPECT_TRUE(rows.empty());
}

TEST_F(UsersAndRoles, TheFirstUserOfAnEmptyWarehouseBecomesSystemAdministrator) {
  TUsersAndRoles users(*m);
  TRoleList roles;
  users.GetUserRolesIDs("anna", &roles);
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_EQ(roles[0]->RoleID(), 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT UserName FROM UserAuthorization")).toString(), GetWindowsUserName());
  // With a user in the table, another one has no roles and nothing is added.
  users.GetUserRolesIDs("anna", &roles);
  EXPECT_TRUE(roles.empty());
  EXPECT_EQ(Count(QStringLiteral("UserAuthorization")), 1);
  users.Save_User({"anna", 2});
  users.Save_User({"anna", 3});
  users.Update_User({"anna", 1});
  users.GetUserRolesIDs("anna", &roles);
  ASSERT_EQ(roles.size(), 2u);
  EXPECT_EQ(roles[1]->RoleID(), 1);
  TUserAuthorizationList all;
  users.GetUserNamesAndRoleIDs(&all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->RoleID, 0);
}

TEST_F(UsersAndRoles, RolesAndTheirFunctions) {
  TUsersAndRoles users(*m);
  EXPECT_EQ(users.GetUserRolesRole(2), QStringLiteral("ReportingUsers"));
  EXPECT_EQ(users.GetUserRolesRole(9), QStringLiteral("Unknown user role"));
  users.Save_Role({7, "Auditors"});
  users.Update_Role({7, "Outside auditors"});
  EXPECT_EQ(users.GetUserRolesRole(7), QStringLiteral("Outside auditors"));
  users.Save_Function(7, fnMainMenu_Items_ReportingAdmin);
  users.Save_Function(7, fnCompVATNr);
  m->ExecuteQuery(QStringLiteral("INSERT INTO UserRoleFunctions (RoleID, FunctionName) VALUES (7, 'NoSuchRight')"));
  EXPECT_EQ(users.GetRoleFunctionSet(7), (TFunctionSet{fnMainMenu_Items_ReportingAdmin, fnCompVATNr}));
  users.Delete_Function(7, fnCompVATNr);
  EXPECT_EQ(users.GetRoleFunctionSet(7), TFunctionSet{fnMainMenu_Items_ReportingAdmin});
  TarrRoles ids;
  EXPECT_EQ(users.GetNumAllRoles(ids), 5);
  EXPECT_EQ(ids, (TarrRoles{0, 1, 2, 3, 7}));
  // The role's functions go also when the name given differs from the stored one.
  users.Delete_Role({7, "Auditors"});
  EXPECT_EQ(Count(QStringLiteral("UserRoleFunctions WHERE RoleID = 7")), 0);
  EXPECT_EQ(Count(QStringLiteral("UserRoles WHERE ID = 7")), 1);
  Sql(QStringLiteral("DELETE FROM UserRoles"));
  EXPECT_EQ(users.GetNumAllRoles(ids), 4);
  EXPECT_EQ(ids, (TarrRoles{0, 1, 2, 3}));
}

}  // namespace
