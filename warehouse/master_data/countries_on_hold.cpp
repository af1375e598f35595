#include "warehouse/master_data/countries_on_hold.h"

#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

#include <algorithm>
#include <array>

using namespace master_data;

void TCountriesOnHold::GetAllCountriesOnHoldDetails(TCountryOnHoldList& aCountryOnHoldList) {
  aCountryOnHoldList.clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Country, OnHoldDate FROM [CountriesOnHold]"));
  for (q.First(); !q.Eof(); q.Next()) {
    auto item = std::make_unique<TCountryOnHold>();
    item->Country = CodeToCountry(q.Fields(0).AsString(), laNoCountry);
    item->OnHoldDate = q.Fields(1).AsDateTime();
    aCountryOnHoldList.push_back(std::move(item));
  }
}

bool TCountriesOnHold::CountriesOnHoldFound() {
  TPooledQuery read(fModule);
  return !read.Open(QStringLiteral("SELECT TOP 1 Country FROM [CountriesOnHold]")).IsEmpty();
}

bool TCountriesOnHold::SetOnHoldDateForCountry(TCountry Country, TDateTime OnHoldDate) {
  const TDatabaseType db = fModule.GetDatabaseType();
  // The old date goes only when the new one is in place.
  TWarehouseTransaction transaction(fModule);
  ExecuteOnUpdateQuery(fModule, TQuery::FormatQuery(QStringLiteral("DELETE FROM CountriesOnHold WHERE Country = ") +
                                                        Plain(CountryToCode(Country), db),
                                                    db));
  if (OnHoldDate != 0) {
    try {
      TInsertQuery insert(QStringLiteral("CountriesOnHold"), db);
      insert.AddStringField(QStringLiteral("Country"), CountryToCode(Country));
      insert.AddDateTimeField(QStringLiteral("OnHoldDate"), OnHoldDate);
      ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
    } catch (const Exception&) {
      return false;
    }
  }
  transaction.Commit();
  return true;
}

void TCountriesOnHold::SetAllCountriesOnHold(TDateTime aHoldDate) {
  static constexpr std::array kKeptOn2014{laBE, laDK, laNL, laLU, laFI, laAT, laGB, laGR, laDE, laSE, laCY, laEE};
  const bool first2014 = aHoldDate == DateToSerial(QDate(2014, 1, 1));
  TWarehouseTransaction transaction(fModule);
  for (int c = 0; c < kCountryCount; ++c) {
    const TCountry country = static_cast<TCountry>(c);
    if (country == laNoCountry) continue;
    if (first2014 && std::find(kKeptOn2014.begin(), kKeptOn2014.end(), country) != kKeptOn2014.end()) continue;
    if (!SetOnHoldDateForCountry(country, aHoldDate))
      throw Exception(QStringLiteral("The on-hold date of ") + CountryToCode(country) + QStringLiteral(" could not be set"));
  }
  transaction.Commit();
}
