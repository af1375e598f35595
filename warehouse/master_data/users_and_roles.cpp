#include "warehouse/master_data/users_and_roles.h"

#include "foundation/reporting_settings.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

// User names enter every statement in one form, as Unicode literals, so that a name is found
// the way it was stored whatever its characters.

void TUsersAndRoles::GetUsers(TUserCompanyList& userList, const QString& AuthorizationName, bool SortOnCode) {
  if (fModule.UsersBuffered) {
    userList = fModule.UsersBuffer;
    return;
  }
  userList.clear();
  TCompaniesList companies;
  TCompanyCombinationStore(fModule).GetCompaniesWithReportingData(
      &companies, ReadGlobalReportingSetting(rsShowOnlyReportersSetUp) == QLatin1String("1"), AuthorizationName, SortOnCode);
  for (const auto& c : companies) {
    QString text = c->Code + QStringLiteral(" - ") + c->Name;
    if (!c->Responsible.isEmpty()) text += QStringLiteral(" - ") + c->Responsible;
    userList.push_back({text, c->ID});
  }
  fModule.UsersBuffer = userList;
  fModule.UsersBuffered = true;
}

void TUsersAndRoles::ResetUsersBuffer() {
  fModule.UsersBuffered = false;
  fModule.UsersBuffer.clear();
}

void TUsersAndRoles::Save_Role(const TUserRoles& aRole) {
  TInsertQuery insert(QStringLiteral("UserRoles"), fModule.GetDatabaseType());
  insert.AddIntegerField(QStringLiteral("ID"), aRole.fID);
  insert.AddUnicodeStringField(QStringLiteral("Role"), aRole.fRole);
  ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
}

void TUsersAndRoles::Update_Role(const TUserRoles& aRole) {
  TUpdateQuery update(QStringLiteral("UserRoles"), fModule.GetDatabaseType());
  update.AddUnicodeStringField(QStringLiteral("Role"), aRole.fRole);
  update.AddIntegerCondition(QStringLiteral("ID"), aRole.fID);
  ExecuteOnUpdateQuery(fModule, update.GetQueryText());
}

void TUsersAndRoles::Delete_Role(const TUserRoles& aRole) {
  const TDatabaseType db = fModule.GetDatabaseType();
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral(" DELETE FROM UserRoles          WHERE ID = ") +
                                                        Int(aRole.fID) + QStringLiteral(" ") +
                                                        QStringLiteral("           AND Role = ") +
                                                        Unicode(aRole.fRole, db) + QStringLiteral(" "),
                                                    db));
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral(" DELETE FROM UserRoleFunctions          WHERE RoleID = ") +
                                                        Int(aRole.fID),
                                                    db));
}

void TUsersAndRoles::Save_Function(int RoleID, TFunction aFunction) {
  TInsertQuery insert(QStringLiteral("UserRoleFunctions"), fModule.GetDatabaseType());
  insert.AddIntegerField(QStringLiteral("RoleID"), RoleID);
  insert.AddUnicodeStringField(QStringLiteral("FunctionName"), FunctionToStr(aFunction));
  ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
}

void TUsersAndRoles::Delete_Function(int RoleID, TFunction aFunction) {
  const TDatabaseType db = fModule.GetDatabaseType();
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral(" DELETE FROM UserRoleFunctions          WHERE RoleID = ") +
                                                        Int(RoleID) + QStringLiteral(" ") +
                                                        QStringLiteral("           AND FunctionName = ") +
                                                        Unicode(FunctionToStr(aFunction), db) + QStringLiteral(" "),
                                                    db));
}

TFunctionSet TUsersAndRoles::GetRoleFunctionSet(int RoleID) {
  TFunctionSet result;
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral(" SELECT FunctionName           FROM UserRoleFunctions          WHERE RoleID = ") +
                                 Int(RoleID) + QStringLiteral(" "));
  for (q.First(); !q.Eof(); q.Next()) {
    const int f = StrToFunction(QStringLiteral("fn") + q.Fields(0).AsString());
    if (f >= 0 && f < kFunctionCount) result.Include(static_cast<TFunction>(f));
  }
  return result;
}

int TUsersAndRoles::GetNumAllRoles(TarrRoles& ArrRoles) {
  ArrRoles = {0, 1, 2, 3};
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID FROM UserRoles ORDER BY ID, Role"));
  if (q.IsEmpty()) return 4;
  ArrRoles.clear();
  for (q.First(); !q.Eof(); q.Next()) ArrRoles.push_back(q.Fields(0).AsInteger());
  return static_cast<int>(ArrRoles.size());
}

void TUsersAndRoles::GetRoleIDsAndRoles(TUserRolesList* UR_List) {
  if (!UR_List) return;
  UR_List->clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID, Role FROM UserRoles ORDER BY ID, Role"));
  for (q.First(); !q.Eof(); q.Next()) {
    auto role = std::make_unique<TUserRoles>();
    role->fID = q.Fields(0).AsInteger();
    role->fRole = q.Fields(1).AsString();
    UR_List->push_back(std::move(role));
  }
}

QString TUsersAndRoles::GetUserRolesRole(int RoleID) {
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Role FROM UserRoles WHERE ID = ") + Int(RoleID));
  return q.IsEmpty() ? QStringLiteral("Unknown user role") : q.Fields(0).AsString();
}

void TUsersAndRoles::GetUserRolesIDs(const QString& UserName, TRoleList* Roles) {
  const TDatabaseType db = fModule.GetDatabaseType();
  if (Roles) {
    Roles->clear();
    TPooledQuery read(fModule);
    TWarehouseQuery& q =
        read.Open(QStringLiteral("SELECT RoleID FROM UserAuthorization WHERE UserName = ") + Unicode(UserName, db));
    for (q.First(); !q.Eof(); q.Next()) Roles->push_back(std::make_unique<TRole>(q.Fields(0).AsInteger()));
    if (!Roles->empty()) return;
  }
  {
    TPooledQuery read(fModule);
    if (!read.Open(QStringLiteral("SELECT RoleID FROM UserAuthorization")).IsEmpty()) return;
  }
  // An empty warehouse: the user who asks first becomes a system administrator.
  TUserAuthorization first;
  first.UserName = GetWindowsUserName();
  try {
    if (TCurrentUser* user = CurrentUser()) first.UserName = user->AuthorizationName;
  } catch (...) {
    first.UserName = GetWindowsUserName();
  }
  first.RoleID = 0;
  Save_User(first);
  if (Roles) Roles->push_back(std::make_unique<TRole>(0));
}

void TUsersAndRoles::GetUserNamesAndRoleIDs(TUserAuthorizationList* UR_List) {
  if (!UR_List) return;
  UR_List->clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT UserName, RoleID FROM UserAuthorization ORDER BY RoleID, UserName"));
  for (q.First(); !q.Eof(); q.Next()) {
    auto user = std::make_unique<TUserAuthorization>();
    user->UserName = q.Fields(0).AsString();
    user->RoleID = q.Fields(1).AsInteger();
    UR_List->push_back(std::move(user));
  }
}

void TUsersAndRoles::Save_User(const TUserAuthorization& aUser) {
  TInsertQuery insert(QStringLiteral("UserAuthorization"), fModule.GetDatabaseType());
  insert.AddUnicodeStringField(QStringLiteral("UserName"), aUser.UserName);
  insert.AddIntegerField(QStringLiteral("RoleID"), aUser.RoleID);
  ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
}

void TUsersAndRoles::Update_User(const TUserAuthorization& aUser) {
  TUpdateQuery update(QStringLiteral("UserAuthorization"), fModule.GetDatabaseType());
  update.AddIntegerField(QStringLiteral("RoleID"), aUser.RoleID);
  update.AddUnicodeStringCondition(QStringLiteral("UserName"), aUser.UserName);
  ExecuteOnUpdateQuery(fModule, update.GetQueryText());
}

void TUsersAndRoles::Delete_User(const TUserAuthorization& aUser) {
  const TDatabaseType db = fModule.GetDatabaseType();
  const QString name = Unicode(aUser.UserName, db);
  TWarehouseTransaction transaction(fModule);
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral("DELETE FROM UserAuthorization WHERE UserName = %1 AND RoleID = %2")
                                                        .arg(name, Int(aUser.RoleID)),
                                                    db));
  // The company rows limit what the user sees; while the user keeps another role they stay, or
  // the user would see every company.
  bool lastRole = false;
  {
    TPooledQuery read(fModule);
    lastRole = read.Open(QStringLiteral("SELECT RoleID FROM UserAuthorization WHERE UserName = ") + name).IsEmpty();
  }
  if (lastRole)
    ExecuteOnUpdateQuery(
        fModule, TQuery::FormatQuery(QStringLiteral("DELETE FROM UserAuthorizedCompanies WHERE UserID = %1").arg(name), db));
  transaction.Commit();
}

void TUsersAndRoles::Get_User_Authorised_Companies(const QString& UserName, TUserAuthorizedCompaniesList* UAC_List) {
  if (!UAC_List) return;
  UAC_List->clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT UserAuthorizedCompanies.CompanyID, Companies.Name, Companies.Code FROM Companies RIGHT JOIN "
                     "UserAuthorizedCompanies ON Companies.ID = UserAuthorizedCompanies.CompanyID WHERE "
                     "(((UserAuthorizedCompanies.UserID)=") +
      Unicode(UserName, fModule.GetDatabaseType()) + QStringLiteral(")) "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TUserAuthorizedCompanies>();
    row->UserName = UserName;
    row->CompanyID = q.Fields(0).AsInteger();
    row->CompanyName = q.Fields(1).AsString();
    row->CompanyCode = q.Fields(2).AsString();
    UAC_List->push_back(std::move(row));
  }
}

void TUsersAndRoles::GetUsersForCompany(int CompanyID, QStringList& Users) {
  const TDatabaseType db = fModule.GetDatabaseType();
  Users.clear();
  TPooledQuery names(fModule);
  TWarehouseQuery& q = names.Open(QStringLiteral("SELECT DISTINCT UserName FROM UserAuthorization"));
  for (q.First(); !q.Eof(); q.Next()) {
    const QString user = q.Fields(0).AsString();
    const int rows = TPooledQuery(fModule).ReadInteger(
        QStringLiteral("SELECT COUNT(UserID) FROM UserAuthorizedCompanies WHERE UserID = ") + Unicode(user, db));
    if (rows == 0) {
      Users << user;  // no company rows: the user sees every company
      continue;
    }
    if (TPooledQuery(fModule).ReadInteger(QStringLiteral("SELECT COUNT(*) FROM UserAuthorizedCompanies  WHERE UserID = ") +
                                          Unicode(user, db) + QStringLiteral(" ") +
                                          QStringLiteral("   AND CompanyID = ") + Int(CompanyID)) > 0)
      Users << user;
  }
}

void TUsersAndRoles::Save_User_Authorised_Company(const TUserAuthorizedCompanies& aUserCompany) {
  TInsertQuery insert(QStringLiteral("UserAuthorizedCompanies"), fModule.GetDatabaseType());
  insert.AddUnicodeStringField(QStringLiteral("UserID"), aUserCompany.UserName);
  insert.AddIntegerField(QStringLiteral("CompanyID"), aUserCompany.CompanyID);
  ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
}

void TUsersAndRoles::Update_User_Authorised_Company(const TUserAuthorizedCompanies& aUserCompany) {
  TUpdateQuery update(QStringLiteral("UserAuthorizedCompanies"), fModule.GetDatabaseType());
  update.AddIntegerField(QStringLiteral("CompanyID"), aUserCompany.CompanyID);
  update.AddUnicodeStringCondition(QStringLiteral("UserID"), aUserCompany.UserName);
  update.AddIntegerCondition(QStringLiteral("CompanyID"), aUserCompany.OldCompanyID);
  ExecuteOnUpdateQuery(fModule, update.GetQueryText());
}

void TUsersAndRoles::Delete_User_Company(const TUserAuthorizedCompanies& aUserCompany) {
  const TDatabaseType db = fModule.GetDatabaseType();
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral("DELETE FROM [UserAuthorizedCompanies] WHERE UserID = %1 AND CompanyID = %2")
                                                        .arg(Unicode(aUserCompany.UserName, db), Int(aUserCompany.CompanyID)),
                                                    db));
}
