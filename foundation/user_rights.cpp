#include "foundation/user_rights.h"

namespace {

TCurrentUser* g_currentUser = nullptr;

constexpr const char* kFunctionNames[kFunctionCount] = {
    "fnMainMenu_Items_ReportingAdmin", "fnMainMenu_Items_ReportingUser", "fnUserCanCheckForUpdates",
    "fnCheckDatabaseState", "fnAuthorizedInternalMenuUser", "fnMenuItem_RunQuery", "fnForm_RoleManagement",
    "fnForm_UserManagement", "fnComboBox_VATReturnLanguage", "fnMenuItem_saveLocalListingAsPDF",
    "fnMenuItem_saveLocalListingAsXML", "fnExecUpdateQuery", "fnExecInsertQuery", "fnExecDeleteQuery",
    "fnVATReturn_ChangeValues", "fnCloseVATReturn_ChangeValues", "fnReportingCombinations",
    "fnReportingCombinations_ModifyData", "fnCompVATNr", "fnReNumberLedgers", "fnReOpenHistory",
    "fnDBConnection_Controls", "fnErrorForm_Controls", "fnXmlTreeView_Controls", "fnReportingSettings_Save",
    "fnReportingSettings_Controls", "fnVATReturn_SaveAs_MenuItems", "fnECListing_SaveAs_MenuItems",
    "fnManualDocumentsForm", "fnInvoiceFlowAnalyzer_PopupMenu_DeleteDocument",
    "fnInvoiceFlowAnalyzer_PopupMenu_RedeliverDocument", "fnInvoiceFlowAnalyzer_PopupMenu_SimulateCurrentVATBoxes",
    "fnInvoiceFlowAnalyzer_PopupMenu_ChangeVATBoxes", "fnReportingCombinationWizardForm_TabsVisible",
    "fnCompanyCombinationDetailsForm", "fnCompanyCombinationsForm_ModifyData", "fnChangeFinalVATReturnBoxes",
    "fnExtrastat_SaveAs_MenuItems", "fnIntrastat_SaveAs_MenuItems"};

}  // namespace

TCurrentUser* CurrentUser() { return g_currentUser; }
void SetCurrentUser(TCurrentUser* user) { g_currentUser = user; }

QString FunctionToStr(TFunction Func) {
  const int ordinal = static_cast<int>(Func);
  if (ordinal < 0 || ordinal >= kFunctionCount) return QString();
  return QString::fromLatin1(kFunctionNames[ordinal]).mid(2);
}

int StrToFunction(const QString& Name) {
  // Enumerator names are identifiers: compared ignoring case, as the language does.
  for (int i = 0; i < kFunctionCount; ++i)
    if (Name.compare(QLatin1String(kFunctionNames[i]), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool UserHasFunction(const TCurrentUser* User, TFunction Func) { return User && User->Rights.Contains(Func); }
