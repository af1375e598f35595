#pragma once
// An ordered set of countries that warehouse queries, the user profile and document services
// fill and test. Duplicates are allowed through Add.

#include "foundation/country.h"

#include <vector>

class TCountryCollection {
 public:
  TCountryCollection() = default;

  // Appends, even when the country is already present.
  void Add(TCountry country);
  void AddIfNotContains(TCountry country);
  // Removes the first occurrence; nothing happens when the country is absent.
  void Delete(TCountry country);
  // With allowRegions, a collection holding laFR also contains France's regions.
  bool Contains(TCountry country, bool allowRegions) const;
  int Count() const { return static_cast<int>(countries_.size()); }
  // The item at a 1-based position; laNoCountry outside 1..Count.
  TCountry GetItem(int index) const;
  // The 0-based position of the first occurrence, -1 when absent.
  int GetCountryIndex(TCountry country) const;
  void Clear() { countries_.clear(); }
  void Assign(const TCountryCollection& other) { countries_ = other.countries_; }

  const std::vector<TCountry>& Countries() const { return countries_; }

 private:
  std::vector<TCountry> countries_;
};
