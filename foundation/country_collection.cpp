#include "foundation/country_collection.h"

#include <algorithm>

void TCountryCollection::Add(TCountry country) { countries_.push_back(country); }

void TCountryCollection::AddIfNotContains(TCountry country) {
  if (!Contains(country, false)) Add(country);
}

void TCountryCollection::Delete(TCountry country) {
  const auto found = std::find(countries_.begin(), countries_.end(), country);
  if (found != countries_.end()) countries_.erase(found);
}

bool TCountryCollection::Contains(TCountry country, bool allowRegions) const {
  const bool frenchRegion = country == lrFRMO || country == lrFRCO || country == lrFRDO;
  for (TCountry item : countries_) {
    if (item == country) return true;
    if (allowRegions && frenchRegion && item == laFR) return true;
  }
  return false;
}

TCountry TCountryCollection::GetItem(int index) const {
  if (index < 1 || index > Count()) return laNoCountry;
  return countries_[static_cast<std::size_t>(index - 1)];
}

int TCountryCollection::GetCountryIndex(TCountry country) const {
  const auto found = std::find(countries_.begin(), countries_.end(), country);
  return found == countries_.end() ? -1 : static_cast<int>(found - countries_.begin());
}
