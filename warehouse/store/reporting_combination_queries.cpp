#include "warehouse/store/reporting_combination_queries.h"

#include "foundation/language.h"
#include "platform/exception.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

template <typename Predicate>
void RemoveIf(TReportingCombinationList& List, Predicate Remove) {
  List.erase(std::remove_if(List.begin(), List.end(), [&](const std::unique_ptr<TReportingCombination>& r) { return Remove(*r); }),
             List.end());
}

void KeepStartedBy(TReportingCombinationList& List, TDateTime Date) {
  RemoveIf(List, [&](const TReportingCombination& r) { return r.StartDate() > Date; });
}

void KeepMainCodes(TReportingCombinationList& List) {
  RemoveIf(List, [](const TReportingCombination& r) { return r.MainVATCode() != 1; });
}

// " on dd-mm-yyyy" for a start date after day 0.
QString OnDate(const TADOField& StartDate) {
  const TDateTime date = StartDate.AsDateTime();
  if (date <= 0) return QString();
  return QStringLiteral(" on ") + SerialToDate(date).toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace

QString TReportingCombinationQueries::BaseSelect() const {
  return QStringLiteral(
      "SELECT [ReportingCombinations].*, [Companies].[Code] AS UserCode FROM [ReportingCombinations] LEFT JOIN "
      "[Companies] ON [ReportingCombinations].[UserID] = [Companies].[ID]");
}

void TReportingCombinationQueries::ReadRows(const QString& Statement, TReportingCombinationList& List, bool Reattach) {
  TPooledQuery read(Module);
  if (Reattach) Module.ReattachQueryConnection(&read.Query());
  TWarehouseQuery& q = read.Open(Statement);
  TVATCodeClassification rows(Module);
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TReportingCombination>();
    row->SetCountry(laNoCountry);
    rows.AddDataSetFieldsToTReportingCombination(q, *row);
    List.push_back(std::move(row));
  }
}

void TReportingCombinationQueries::GetReportingCombinations(int UserID, TReportingCombinationList* ReportingCombinationObjectList,
                                                            TCountry Country) {
  if (!ReportingCombinationObjectList) return;
  TReportingCombinationList& list = *ReportingCombinationObjectList;
  list.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList conditions;
  if (UserID != -1)
    conditions << QStringLiteral("([ReportingCombinations].[UserID] IN (") +
                      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral("))");
  if (Country != laNoCountry)
    conditions << QStringLiteral("([ReportingCombinations].[Country] = ") +
                      TQueryField::FormatQueryStringValue(CountryToReportingCode(Country), db) + u')';
  QString statement = BaseSelect();
  if (!conditions.isEmpty()) statement += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  statement += QStringLiteral(
      " ORDER BY [ReportingCombinations].[Country], [ReportingCombinations].[VATCode], [ReportingCombinations].[StartDate], "
      "[ReportingCombinations].[UserID]");
  ReadRows(statement, list, true);
}

void TReportingCombinationQueries::GetReportingCombinations(int UserID, const QString& FlowType,
                                                            TReportingCombinationList* ReportingCombinationObjectList) {
  if (!ReportingCombinationObjectList) return;
  GetReportingCombinations(UserID, ReportingCombinationObjectList, laNoCountry);
  const QString flow = FlowType.toUpper();
  RemoveIf(*ReportingCombinationObjectList, [&](const TReportingCombination& r) { return r.LineFlowType().toUpper() != flow; });
}

void TReportingCombinationQueries::DeleteOldestDoubleReportingCombinations(TReportingCombinationList& List) {
  for (int i = static_cast<int>(List.size()) - 1; i >= 1; --i) {
    if (i >= static_cast<int>(List.size())) continue;
    const TReportingCombination& before = *List[i - 1];
    const TReportingCombination& after = *List[i];
    if (before.UserID() != after.UserID() || before.Country() != after.Country() || before.VATCode() != after.VATCode() ||
        before.MainVATCode() != after.MainVATCode())
      continue;
    List.erase(List.begin() + (after.StartDate() > before.StartDate() ? i - 1 : i));
  }
}

void TReportingCombinationQueries::GetActiveReportingCombinations(int UserID, TDateTime StartDate, bool Only_Main_VATCodes,
                                                                  TReportingCombinationList* ReportingCombinationObjectList) {
  if (!ReportingCombinationObjectList) return;
  TReportingCombinationList& list = *ReportingCombinationObjectList;
  GetReportingCombinations(UserID, &list, laNoCountry);
  if (Only_Main_VATCodes) KeepMainCodes(list);
  KeepStartedBy(list, StartDate);
  DeleteOldestDoubleReportingCombinations(list);
}

void TReportingCombinationQueries::GetActiveReportingCombinations(int UserID, TDateTime StartDate, TCountry aCountry,
                                                                  bool Only_Main_VATCodes,
                                                                  TReportingCombinationList* ReportingCombinationObjectList) {
  if (!ReportingCombinationObjectList) return;
  GetActiveReportingCombinations(UserID, StartDate, Only_Main_VATCodes, ReportingCombinationObjectList);
  RemoveIf(*ReportingCombinationObjectList, [&](const TReportingCombination& r) { return r.Country() != aCountry; });
}

void TReportingCombinationQueries::GetReportingCombinationsActiveInPeriod(
    int UserID, TDateTime /*StartDate*/, TDateTime EndDate, TCountry aCountry, bool Only_Main_VATCodes,
    TReportingCombinationList* ReportingCombinationObjectList) {
  if (!ReportingCombinationObjectList) return;
  TReportingCombinationList& list = *ReportingCombinationObjectList;
  GetReportingCombinations(UserID, &list, laNoCountry);
  RemoveIf(list, [&](const TReportingCombination& r) { return r.Country() != aCountry && r.Country() != laNoCountry; });
  if (Only_Main_VATCodes) KeepMainCodes(list);
  KeepStartedBy(list, EndDate);
  DeleteOldestDoubleReportingCombinations(list);
}

void TReportingCombinationQueries::GetReportingCombinationsActiveInPeriod(
    int UserID, TDateTime StartDate, TDateTime EndDate, TCountry aCountry, bool Only_Main_VATCodes, const QString& FlowType,
    TReportingCombinationList* ReportingCombinationObjectList) {
  if (!ReportingCombinationObjectList) return;
  GetReportingCombinationsActiveInPeriod(UserID, StartDate, EndDate, aCountry, Only_Main_VATCodes,
                                         ReportingCombinationObjectList);
  if (FlowType.isEmpty()) return;
  RemoveIf(*ReportingCombinationObjectList, [&](const TReportingCombination& r) { return r.LineFlowType() != FlowType; });
}

std::unique_ptr<TReportingCombination> TReportingCombinationQueries::GetReportingCombination(int ID) {
  auto record = std::make_unique<TReportingCombination>();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(BaseSelect() + QStringLiteral(" WHERE [ReportingCombinations].[ID] = ") +
                                 TQueryField::FormatQueryIntegerValue(ID, Module.GetDatabaseType()));
  q.First();
  TVATCodeClassification(Module).AddDataSetFieldsToTReportingCombination(q, *record);
  return record;
}

void TReportingCombinationQueries::GetAllVATCodesForUser(int UserID, QStringList* VATCodesList) {
  if (!VATCodesList) return;
  VATCodesList->clear();
  QString statement = QStringLiteral("SELECT [VATCode] FROM [ReportingCombinations]");
  if (UserID != -1)
    statement += QStringLiteral(" WHERE [UserID] IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + u')';
  statement += QStringLiteral(" ORDER BY [VATCode]");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    const QString code = q.FieldByName(QStringLiteral("VATCode")).AsString();
    // A sorted list keeps each code once; it compares as the list does, without regard to case.
    const auto at = std::lower_bound(VATCodesList->begin(), VATCodesList->end(), code,
                                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (at == VATCodesList->end() || at->compare(code, Qt::CaseInsensitive) != 0) VATCodesList->insert(at, code);
  }
}

bool TReportingCombinationQueries::GetMainVATCode(const QString& UserID, const QString& VATCode, const QString& /*Country*/,
                                                  int MainVATCode) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    TPooledQuery read(Module);
    return !read
                .Open(QStringLiteral("SELECT [UserID], [VATCode], [MainVATCode] FROM [ReportingCombinations] WHERE ([UserID] = ") +
                      TQueryField::FormatQueryIntegerValue(UserID.trimmed().toInt(), db) +
                      QStringLiteral(") AND ([VATCode] = ") + TQueryField::FormatQueryStringValue(VATCode, db) +
                      QStringLiteral(") AND ([MainVATCode] = ") + TQueryField::FormatQueryIntegerValue(MainVATCode, db) +
                      QStringLiteral(") ORDER BY [UserID], [VATCode], [MainVATCode]"))
                .IsEmpty();
  } catch (const Exception&) {
    return false;
  }
}

bool TReportingCombinationQueries::CheckDuplicateReportingCombinations(QStringList& MessageList) {
  MessageList.clear();
  bool found = false;
  {
    TPooledQuery read(Module);
    Module.ReattachQueryConnection(&read.Query());
    TWarehouseQuery& q = read.Open(QStringLiteral(
        "SELECT ReportingCombinations.UserID, ReportingCombinations.Country, ReportingCombinations.VATCode, "
        "ReportingCombinations.StartDate, COUNT(ReportingCombinations.UserID) AS AantalVanUserID, Companies.Code, "
        "Companies.Name, ReportingCombinations.MainVATCode FROM ReportingCombinations INNER JOIN Companies ON "
        "ReportingCombinations.UserID = Companies.ID GROUP BY ReportingCombinations.UserID, ReportingCombinations.Country, "
        "ReportingCombinations.VATCode, ReportingCombinations.StartDate, Companies.Code, Companies.Name, "
        "ReportingCombinations.MainVATCode HAVING (COUNT(ReportingCombinations.UserID) > 1)"));
    for (q.First(); !q.Eof(); q.Next()) {
      found = true;
      MessageList << QStringLiteral("Duplicate found for VATCode ") + q.FieldByName(QStringLiteral("VATCode")).AsString() +
                         QStringLiteral(" in ") +
                         GetCountryName(CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString()), 3) +
                         QStringLiteral(" for user ") + q.FieldByName(QStringLiteral("Code")).AsString() +
                         QStringLiteral(" - ") + q.FieldByName(QStringLiteral("Name")).AsString() +
                         OnDate(q.FieldByName(QStringLiteral("StartDate")));
    }
  }
  TPooledQuery read(Module);
  Module.ReattachQueryConnection(&read.Query());
  TWarehouseQuery& q = read.Open(QStringLiteral(
      "SELECT ReportingCombinations.UserID, ReportingCombinations.VATCode, ReportingCombinations.StartDate, "
      "COUNT(ReportingCombinations.UserID) AS AantalVanUserID, Companies.Code, Companies.Name FROM ReportingCombinations "
      "INNER JOIN Companies ON ReportingCombinations.UserID = Companies.ID WHERE (ReportingCombinations.MainVATCode = 1) "
      "GROUP BY ReportingCombinations.UserID, ReportingCombinations.VATCode, ReportingCombinations.StartDate, Companies.Code, "
      "Companies.Name HAVING (COUNT(ReportingCombinations.UserID) > 1)"));
  for (q.First(); !q.Eof(); q.Next()) {
    found = true;
    MessageList << QStringLiteral("Several MainVATCodes found for VATCode ") +
                       q.FieldByName(QStringLiteral("VATCode")).AsString() + QStringLiteral(" for user ") +
                       q.FieldByName(QStringLiteral("Code")).AsString() + QStringLiteral(" - ") +
                       q.FieldByName(QStringLiteral("Name")).AsString() + OnDate(q.FieldByName(QStringLiteral("StartDate")));
  }
  return found;
}

TReportingCombinations_CheckDoubles TReportingCombinationQueries::CheckDuplicateReportingCombinations(
    const TReportingCombination& aRepComb) {
  const double day = std::max(0.0, std::trunc(aRepComb.StartDate()));
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT ReportingCombinations.StartDate FROM ReportingCombinations WHERE (MainVATCode = ") +
      TQueryField::FormatQueryIntegerValue(aRepComb.MainVATCode(), db) + QStringLiteral(") AND (VATCode = ") +
      TQueryField::FormatQueryUnicodeStringValue(aRepComb.VATCode(), db) + QStringLiteral(") AND (UserID = ") +
      TQueryField::FormatQueryIntegerValue(aRepComb.UserID(), db) + u')');
  if (q.IsEmpty()) return RepComb_Doubles_None;
  for (q.First(); !q.Eof(); q.Next())
    if (std::trunc(q.FieldByName(QStringLiteral("StartDate")).AsDateTime()) == day) return RepComb_Doubles_Identical_StartDate;
  return RepComb_Doubles_Different_StartDate;
}
