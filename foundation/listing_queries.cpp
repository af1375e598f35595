#include "foundation/listing_queries.h"

#include "platform/exception.h"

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
