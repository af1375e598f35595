#include "foundation/listing_queries.h"

#include "foundation/reporting_settings.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"

#include <set>


namespace {

TListingQueriesFactory& Factory() {
  static TListingQueriesFactory factory;
  return factory;
}

}  // namespace

void SetListingQueriesFactory(TListingQueriesFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IListingQueries> CreateListingQueries() {
  std::unique_ptr<IListingQueries> queries;
  if (Factory()) queries = Factory()();
  if (!queries) throw Exception(QStringLiteral("The listings cannot be calculated: no warehouse is connected."));
  return queries;
}

QString LocalListingDateColumn(TCountry aCountry) {
  std::set<TCountry> countries{laES, laRO};
  const QString setting = ReadGlobalReportingSetting(rsLocalListingForceTransactionDate);
  if (!setting.isEmpty()) {
    QStringList items;
    SplitText(setting, QLatin1Char(';'), &items, true, true);
    for (const QString& item : items) countries.erase(CodeToCountry(item));
  }
  return countries.count(aCountry) != 0 ? QStringLiteral(" [Invoice Properties].[Invoice Date] ")
                                      : QStringLiteral(" Documents.[Transaction Date] ");
}
