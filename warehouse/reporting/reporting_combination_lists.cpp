/*
 * Loads the VAT-code rows of a company and narrows them in memory to those that apply at a date or
 * in a period. GetReportingCombinations runs the query and fixes the sort order; the other list
 * methods start from its result, filter it with RemoveIf and finish the selection with
 * DeleteOldestDoubleReportingCombinations, which relies on that order. Separately, one converter
 * shared by the whole program is installed through SetGenericTaxCodeConverter and called by
 * ConvertToGenericTaxCode.
 */
#include "warehouse/reporting/reporting_combination_lists.h"

#include "platform/exception.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"

#include <algorithm>

namespace {

// Erases the rows for which Drop is true and keeps the others in their order, which the comparison
// of neighbours needs afterwards. The list owns its rows, so dropped ones are destroyed.
template <class TPredicate>
void RemoveIf(TReportingCombinationList& List, TPredicate Drop) {
  List.erase(std::remove_if(List.begin(), List.end(), [&](const auto& c) { return Drop(*c); }), List.end());
}

TGenericTaxCodeConverter& Converter() {
  // Created on first use, so a converter can be installed even while other static objects are
  // being initialised.
  static TGenericTaxCodeConverter converter;
  return converter;
}

}  // namespace

void TReportingCombinationLists::GetReportingCombinations(int UserID, TReportingCombinationList& List,
                                                          TCountry Country) {
  List.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList conditions;
  // UserID -1 and laNoCountry each leave out their condition; with both, the WHERE disappears and
  // the whole table is read.
  if (UserID != -1)
    conditions << QStringLiteral("(ReportingCombinations.UserID IN (") +
                      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral("))");
  if (Country != laNoCountry)
    conditions << QStringLiteral("(ReportingCombinations.Country = ") +
                      TQueryField::FormatQueryStringValue(CountryToReportingCode(Country), db) + QStringLiteral(")");
  // The LEFT JOIN keeps rows whose company is absent from Companies, with a null UserCode. Sorting
  // on start date after country and VAT code puts the versions of a code in order of age.
  const QString statement =
      QStringLiteral(
          "SELECT ReportingCombinations.*, Companies.Code AS UserCode FROM ReportingCombinations LEFT JOIN Companies "
          "ON ReportingCombinations.UserID = Companies.ID ") +
      (conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))) +
      QStringLiteral(
          " ORDER BY ReportingCombinations.Country, ReportingCombinations.VATCode, ReportingCombinations.StartDate, "
          "ReportingCombinations.UserID");
  TVATCodeClassification classification(Module);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    auto row = std::make_unique<TReportingCombination>();
    row->SetCountry(laNoCountry);
    classification.AddDataSetFieldsToTReportingCombination(q, *row);
    List.push_back(std::move(row));
  }
}

void TReportingCombinationLists::DeleteOldestDoubleReportingCombinations(TReportingCombinationList& List) {
  // Walks from the back so that an erase does not shift the pairs still to be compared. Versions
  // started in 2019, 2021 and 2023 first lose 2021, then 2019, leaving 2023.
  for (int i = static_cast<int>(List.size()) - 1; i >= 1; --i) {
    if (i >= static_cast<int>(List.size())) continue;
    const TReportingCombination& before = *List[i - 1];
    const TReportingCombination& at = *List[i];
    if (before.UserID() != at.UserID() || before.Country() != at.Country() || before.VATCode() != at.VATCode() ||
        before.MainVATCode() != at.MainVATCode())
      continue;
    // With equal start dates the row at i goes and the earlier one in the list stays.
    List.erase(List.begin() + (at.StartDate() > before.StartDate() ? i - 1 : i));
  }
}

void TReportingCombinationLists::GetActiveReportingCombinations(int UserID, TDateTime StartDate,
                                                                bool Only_Main_VATCodes,
                                                                TReportingCombinationList& List) {
  GetReportingCombinations(UserID, List, laNoCountry);
  if (Only_Main_VATCodes) RemoveIf(List, [](const TReportingCombination& c) { return c.MainVATCode() != 1; });
  // Must come before the doubles are dropped. For StartDate 2022 and versions from 2020 and 2024,
  // the 2024 row would otherwise push out the 2020 row that is in force.
  RemoveIf(List, [&](const TReportingCombination& c) { return c.StartDate() > StartDate; });
  DeleteOldestDoubleReportingCombinations(List);
}

void TReportingCombinationLists::GetActiveReportingCombinations(int UserID, TDateTime StartDate, TCountry aCountry,
                                                                bool Only_Main_VATCodes,
                                                                TReportingCombinationList& List) {
  GetActiveReportingCombinations(UserID, StartDate, Only_Main_VATCodes, List);
  RemoveIf(List, [&](const TReportingCombination& c) { return c.Country() != aCountry; });
}

// The period's start plays no part: selection goes by EndDate, so of two neighbouring versions
// that both began by then the later one remains, even if it began during the period.
void TReportingCombinationLists::GetReportingCombinationsActiveInPeriod(int UserID, TDateTime, TDateTime EndDate,
                                                                        TCountry aCountry, bool Only_Main_VATCodes,
                                                                        TReportingCombinationList& List) {
  GetReportingCombinations(UserID, List, laNoCountry);
  RemoveIf(List, [&](const TReportingCombination& c) { return c.Country() != aCountry && c.Country() != laNoCountry; });
  if (Only_Main_VATCodes) RemoveIf(List, [](const TReportingCombination& c) { return c.MainVATCode() != 1; });
  RemoveIf(List, [&](const TReportingCombination& c) { return c.StartDate() > EndDate; });
  DeleteOldestDoubleReportingCombinations(List);
}

// The parameter hides the function of the same name, hence the :: in front of the call.
void SetGenericTaxCodeConverter(TGenericTaxCodeConverter Converter) { ::Converter() = std::move(Converter); }

QString ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode, TDateTime TransactionDate) {
  // Tested here so that callers get an Exception naming the code; calling an empty std::function
  // would throw std::bad_function_call instead.
  if (!Converter()) throw Exception(QStringLiteral("Generic tax codes cannot be converted here: ") + VATCode);
  return Converter()(Schema, VATCode, TransactionDate);
}
