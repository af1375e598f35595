#include "warehouse/schema/warehouse_seed_data.h"

#include "sql/query.h"
#include "warehouse/schema/warehouse_tables.h"

namespace {

struct Role {
  int ID;
  const char* Name;
};
constexpr Role kRoles[] = {
    {1, "ReportingAdministrators"}, {2, "ReportingUsers"}, {3, "ReportingReaders"}, {0, "SystemAdministrators"}};

// Functions granted to roles, in the order the grants are made; the role lists are the roles' IDs.
struct Grant {
  const char* Function;  // without the "fn" prefix
  std::initializer_list<int> Roles;
};
const Grant kGrants[] = {
    {"MainMenu_Items_ReportingAdmin", {0, 1}},
    {"MainMenu_Items_ReportingUser", {0, 1, 2}},
    {"UserCanCheckForUpdates", {0}},
    {"CheckDatabaseState", {0, 1}},
    {"AuthorizedInternalMenuUser", {0, 1}},
    {"MenuItem_RunQuery", {0}},
    {"Form_RoleManagement", {0, 1}},
    {"Form_UserManagement", {0, 1}},
    {"ComboBox_VATReturnLanguage", {0, 1, 2}},
    {"MenuItem_saveLocalListingAsPDF", {0, 1, 2}},
    {"MenuItem_saveLocalListingAsXML", {0, 1, 2}},
    {"ExecUpdateQuery", {0, 1}},
    {"ExecInsertQuery", {0, 1}},
    {"ExecDeleteQuery", {0, 1}},
    {"VATReturn_ChangeValues", {0, 1}},
    {"CloseVATReturn_ChangeValues", {0, 1}},
    {"ReportingCombinations_ModifyData", {0, 1}},
    {"ReportingCombinations", {0, 1, 2}},
    {"CompVATNr", {0, 1}},
    {"ReNumberLedgers", {0, 1, 2}},
    {"ReOpenHistory", {0, 1}},
    {"DBConnection_Controls", {0}},
    {"ErrorForm_Controls", {0, 1, 2}},
    {"XmlTreeView_Controls", {0, 1, 2}},
    {"ReportingSettings_Save", {0, 1}},
    {"ReportingSettings_Controls", {0}},
    {"VATReturn_SaveAs_MenuItems", {0, 1, 2}},
    {"ECListing_SaveAs_MenuItems", {0, 1, 2}},
    {"ManualDocumentsForm", {0, 1, 2}},
    {"InvoiceFlowAnalyzer_PopupMenu_DeleteDocument", {0, 1, 2}},
    {"InvoiceFlowAnalyzer_PopupMenu_RedeliverDocument", {0, 1, 2}},
    {"InvoiceFlowAnalyzer_PopupMenu_SimulateCurrentVATBoxes", {0, 1, 2}},
    {"InvoiceFlowAnalyzer_PopupMenu_ChangeVATBoxes", {0, 1}},
    {"ReportingCombinationWizardForm_TabsVisible", {0, 1}},
    {"CompanyCombinationDetailsForm", {0, 1}},
    {"CompanyCombinationsForm_ModifyData", {0, 1}},
    {"ChangeFinalVATReturnBoxes", {0, 1}},
    {"Extrastat_SaveAs_MenuItems", {0, 1, 2}},
    {"Intrastat_SaveAs_MenuItems", {0, 1, 2}},
};

}  // namespace

QStringList WarehouseSeedStatements(TDatabaseType DatabaseType) {
  QStringList result;
  {
    TInsertQuery q(QStringLiteral("Database State"), DatabaseType);
    q.AddIntegerField(QStringLiteral("Version"), WarehouseSchemaVersion);
    q.AddIntegerField(QStringLiteral("ReportingStateCounter"), 0);
    q.AddIntegerField(QStringLiteral("ReportingSettingsVersion"), 0);
    result << q.GetQueryText();
  }
  for (const auto& r : kRoles) {
    TInsertQuery q(QStringLiteral("UserRoles"), DatabaseType);
    q.AddIntegerField(QStringLiteral("ID"), r.ID);
    q.AddUnicodeStringField(QStringLiteral("Role"), QLatin1String(r.Name));
    result << q.GetQueryText();
  }
  for (const auto& g : kGrants) {
    for (int role : g.Roles) {
      TInsertQuery q(QStringLiteral("UserRoleFunctions"), DatabaseType);
      q.AddIntegerField(QStringLiteral("RoleID"), role);
      q.AddUnicodeStringField(QStringLiteral("FunctionName"), QLatin1String(g.Function));
      result << q.GetQueryText();
    }
  }
  {
    TInsertQuery q(QStringLiteral("ReportingSettings"), DatabaseType);
    q.AddStringField(QStringLiteral("ReportingSettingsName"), QStringLiteral("Update_IntrastatCodes_2011"));
    q.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), QStringLiteral("1"));
    q.AddIntegerField(QStringLiteral("ReportingSettingsType"), 0);
    result << q.GetQueryText();
  }
  return result;
}
