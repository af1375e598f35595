#include "sql/paging/fixed_asset_codes_query.h"

#include "platform/database_type.h"
#include "sql/query_field.h"

QString GetAllFixedAssetsQuery(const QString& Users, TCountry Country) {
  return QStringLiteral(
             "SELECT DISTINCT ReportingCombinations.VATCode FROM ReportingCombinations WHERE "
             "(((ReportingCombinations.UserID) IN ( ") +
         Users + QStringLiteral(")) AND ") + QStringLiteral("((ReportingCombinations.Country)= ") +
         TQueryField::FormatQueryStringValue(CountryToCode(Country), dt_Access) + QStringLiteral(") AND ") +
         QStringLiteral("((ReportingCombinations.FixedAsset)=1)) AND (ReportingCombinations.MainVATCode = 1)");
}
