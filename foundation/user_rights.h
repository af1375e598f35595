#pragma once
// The rights an administrator grants: the functions (menu items, forms, editing rights) that
// roles may hold, their stored names, the test of a right for the current user, and the small
// role records. Role functions are stored in the warehouse by the names FunctionToStr gives.

#include <QString>

#include <bitset>
#include <vector>

enum TFunction {
  fnMainMenu_Items_ReportingAdmin, fnMainMenu_Items_ReportingUser, fnUserCanCheckForUpdates, fnCheckDatabaseState,
  fnAuthorizedInternalMenuUser, fnMenuItem_RunQuery, fnForm_RoleManagement, fnForm_UserManagement,
  fnComboBox_VATReturnLanguage, fnMenuItem_saveLocalListingAsPDF, fnMenuItem_saveLocalListingAsXML, fnExecUpdateQuery,
  fnExecInsertQuery, fnExecDeleteQuery, fnVATReturn_ChangeValues, fnCloseVATReturn_ChangeValues,
  fnReportingCombinations, fnReportingCombinations_ModifyData, fnCompVATNr, fnReNumberLedgers, fnReOpenHistory,
  fnDBConnection_Controls, fnErrorForm_Controls, fnXmlTreeView_Controls, fnReportingSettings_Save,
  fnReportingSettings_Controls, fnVATReturn_SaveAs_MenuItems, fnECListing_SaveAs_MenuItems, fnManualDocumentsForm,
  fnInvoiceFlowAnalyzer_PopupMenu_DeleteDocument, fnInvoiceFlowAnalyzer_PopupMenu_RedeliverDocument,
  fnInvoiceFlowAnalyzer_PopupMenu_SimulateCurrentVATBoxes, fnInvoiceFlowAnalyzer_PopupMenu_ChangeVATBoxes,
  fnReportingCombinationWizardForm_TabsVisible, fnCompanyCombinationDetailsForm,
  fnCompanyCombinationsForm_ModifyData, fnChangeFinalVATReturnBoxes, fnExtrastat_SaveAs_MenuItems,
  fnIntrastat_SaveAs_MenuItems
};
constexpr int kFunctionCount = fnIntrastat_SaveAs_MenuItems + 1;

// The rights of a role or of a user: one bit per TFunction ordinal.
class TFunctionSet {
 public:
  TFunctionSet() = default;
  TFunctionSet(std::initializer_list<TFunction> functions) {
    for (TFunction f : functions) Include(f);
  }
  void Include(TFunction f) { bits_.set(static_cast<std::size_t>(f)); }
  void Exclude(TFunction f) { bits_.reset(static_cast<std::size_t>(f)); }
  bool Contains(TFunction f) const { return bits_.test(static_cast<std::size_t>(f)); }
  bool operator==(const TFunctionSet&) const = default;

 private:
  std::bitset<40> bits_;
};

// A user-role row.
struct TUserRoles {
  int fID = -1;
  QString fRole;
  void Init() {
    fID = -1;
    fRole.clear();
  }
};

// One role.
class TRole {
 public:
  explicit TRole(int RoleID) : FRoleID(RoleID) {}
  int RoleID() const { return FRoleID; }

 private:
  int FRoleID;
};

using TarrRoles = std::vector<int>;

// The user logged in by a host program of the engine: the rights of its roles and its
// authorization name.
class TCurrentUser {
 public:
  TFunctionSet Rights;
  QString AuthorizationName;
};

// The current user, nullptr unless a host program logged one in.
TCurrentUser* CurrentUser();
// Sets (or with nullptr clears) the current user; the caller keeps ownership.
void SetCurrentUser(TCurrentUser* user);

// The enumerator's name without "fn", the form stored in the role tables.
QString FunctionToStr(TFunction Func);
// The ordinal of the enumerator whose full name is Name ("fnCompVATNr"); -1 when there is none.
int StrToFunction(const QString& Name);
// True when Func is among the user's rights. A missing user holds no right.
bool UserHasFunction(const TCurrentUser* User, TFunction Func);
