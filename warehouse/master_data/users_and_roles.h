#pragma once
// Who may do what: roles with their permitted functions (UserRoles, UserRoleFunctions), users
// with their roles (UserAuthorization) and, per user, the companies the user may see
// (UserAuthorizedCompanies; a user without such rows may see every company). Also the buffered
// list of companies offered to the current user, and the first user of an empty warehouse, who
// becomes a system administrator.

#include "foundation/user_profile.h"
#include "foundation/user_rights.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One company row of a user (OldCompanyID is the row's company before a change).
struct TUserAuthorizedCompanies {
  QString UserName;
  int CompanyID = -1;
  int OldCompanyID = -1;
  QString CompanyName;
  QString CompanyCode;
};

// One role row of a user.
struct TUserAuthorization {
  QString UserName;
  int RoleID = -1;
};

using TUserRolesList = std::vector<std::unique_ptr<TUserRoles>>;
using TRoleList = std::vector<std::unique_ptr<TRole>>;
using TUserAuthorizationList = std::vector<std::unique_ptr<TUserAuthorization>>;
using TUserAuthorizedCompaniesList = std::vector<std::unique_ptr<TUserAuthorizedCompanies>>;

class TUsersAndRoles {
 public:
  explicit TUsersAndRoles(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // Fills userList with the companies offered to the user ("code - name[ - responsible]" and the
  // company ID). The list is kept by the module and given again, whatever the arguments, until
  // ResetUsersBuffer.
  void GetUsers(TUserCompanyList& userList, const QString& AuthorizationName, bool SortOnCode);
  void ResetUsersBuffer();

  void Save_Role(const TUserRoles& aRole);
  void Update_Role(const TUserRoles& aRole);
  // Deletes the role and its functions.
  void Delete_Role(const TUserRoles& aRole);
  void Save_Function(int RoleID, TFunction aFunction);
  void Delete_Function(int RoleID, TFunction aFunction);
  // The functions of the role; stored names that are no function are left out.
  TFunctionSet GetRoleFunctionSet(int RoleID);
  // All role IDs and their number ([0, 1, 2, 3] and 4 while UserRoles is empty).
  int GetNumAllRoles(TarrRoles& ArrRoles);
  void GetRoleIDsAndRoles(TUserRolesList* UR_List);
  // The role's name, "Unknown user role" for an unknown ID.
  QString GetUserRolesRole(int RoleID);
  // The user's roles. In a warehouse without any user, the current user is made a member of
  // role 0 (the system administrators) first.
  void GetUserRolesIDs(const QString& UserName, TRoleList* Roles);
  void GetUserNamesAndRoleIDs(TUserAuthorizationList* UR_List);
  void Save_User(const TUserAuthorization& aUser);
  // Gives every row of the user the role.
  void Update_User(const TUserAuthorization& aUser);
  // Deletes the user's row of that role, in one transaction with the user's company rows when
  // it was the user's last role; a user who keeps a role keeps the companies.
  void Delete_User(const TUserAuthorization& aUser);

  void Get_User_Authorised_Companies(const QString& UserName, TUserAuthorizedCompaniesList* UAC_List);
  // The users who may see the company.
  void GetUsersForCompany(int CompanyID, QStringList& Users);
  void Save_User_Authorised_Company(const TUserAuthorizedCompanies& aUserCompany);
  // Moves the user's row from OldCompanyID to CompanyID.
  void Update_User_Authorised_Company(const TUserAuthorizedCompanies& aUserCompany);
  void Delete_User_Company(const TUserAuthorizedCompanies& aUserCompany);

 private:
  TEngineWarehouseDataModule& fModule;
};
