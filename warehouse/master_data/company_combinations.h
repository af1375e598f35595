#pragma once
// Companies and their divisions (table CompanyCombinations: CompID the parent, DivID the
// division). Reports of a company cover its divisions too: the extra-user list is the company
// followed by its divisions at every depth, written as an SQL list of IDs for IN conditions.
// Also the lists of companies that users are offered, built on documents and combinations.

#include "foundation/company_records.h"
#include "foundation/date_time.h"
#include "foundation/user_profile.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using TCompanyCombinationsList = std::vector<std::unique_ptr<TCompanyCombinations>>;

class TCompanyCombinationStore {
 public:
  explicit TCompanyCombinationStore(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // The direct divisions of the company, ascending; empty for a negative ID.
  std::vector<int> GetExtraUserIDsFromDatabase(int UserID);
  // The company, then its divisions level by level (each level in the order of its parents,
  // each parent's divisions ascending), every company once, however deep the divisions nest.
  std::vector<int> GetExtraUserIDs(int UserID);
  // The numbers joined by ", "; empty for an empty list.
  static QString ArrIntToStr(const std::vector<int>& UserIDs);
  // ArrIntToStr(GetExtraUserIDs(UserID)). The last answer is kept for the process and given
  // again until combinations are changed through this program.
  QString GetExtraUserIDsSQL(int UserID);
  // Each item as a quoted literal, joined by ", ".
  static QString ConvertStringArrayToSQLStatement(const QStringList& StringArray, TDatabaseType DatabaseType);
  // The quoted codes of the companies of the extra-user list.
  QString GetExtraUserCodesSQL(int UserID);
  // The quoted codes of the companies in an ID list ("-1": all companies). A code 000QUAMEST
  // in any case also lists QUAMEST.
  QString GetExtraUserCodesSQL(const QString& UserIDsSQL);
  // The direct parents of a division, in the order of the rows (kept by the data module until
  // combinations change).
  std::vector<int> GetParentUserIDsFormDatabase(int UserID);
  // The first direct parent, -1 when there is none.
  int GetParentUserIDFromDatabase(int UserID);
  // All direct and indirect parents, nearest first, each once.
  std::vector<int> GetAllParentUserIDsFromDatabase(int DivisionID);

  // Clears the list and adds the combinations, all or those of one parent (ForCompanyID not -1),
  // ordered by parent and division. Combinations whose parent or division is missing are left out.
  void GetAllCompanyCombinations(TCompanyCombinationsList& CompCombObjectList, int ForCompanyID);
  // The combination (a record read from NULLs when there is none).
  std::unique_ptr<TCompanyCombinations> GetCompanyCombination(int CombinationID);
  // Updates (ID above 0) or inserts the combination; the row ID, -1 for a negative company or
  // division or a failing statement (logged); a failure of resources passes on after its log line.
  int SaveCompanyCombination(TCompanyCombinations& CompCombinatie);
  bool DeleteCompanyCombination(int CombinationID);
  bool DeleteCompanyCombinations();
  void AddDataSetFieldsToTCompComb(TADOQuery& dataSetToUse, TCompanyCombinations& CompComb);

  // Clears the list and adds the companies to offer a user: those with documents (or, with
  // ShowAllCompaniesSetUp, the reporters) and the parents of combinations, limited to the
  // user's authorised companies when the user has any; ordered by code or name. A failing
  // query is logged and leaves what was added.
  void GetCompaniesWithReportingData(TCompaniesList* CompaniesObjectList, bool ShowAllCompaniesSetUp,
                                     const QString& AuthorizeWithUserID, bool SortOnCode);
  // Clears the list and adds the companies that have reporting combinations.
  void GetCompaniesWithReportingCombinations(TCompaniesList* CompaniesObjectList);
  // Clears the list and adds the entries of the module's users buffer (filled by GetUsers) whose
  // company has data in the period.
  void GetCompaniesWithData(TDateTime sDate, TDateTime eDate, TUserCompanyList& CompanyList);

  // How many times combinations were changed through this program in this run.
  static quint64 CombinationChanges();

 private:
  static void NoteCombinationsChanged();
  TEngineWarehouseDataModule& fModule;
};
