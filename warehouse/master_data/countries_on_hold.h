#pragma once
// The countries whose documents the document store puts on hold from a date on (table
// CountriesOnHold, at most one row per country).

#include "foundation/date_time.h"
#include "foundation/warehouse_rows.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <memory>
#include <vector>

using TCountryOnHoldList = std::vector<std::unique_ptr<TCountryOnHold>>;

class TCountriesOnHold {
 public:
  explicit TCountriesOnHold(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // Empties the list and adds one item per row.
  void GetAllCountriesOnHoldDetails(TCountryOnHoldList& aCountryOnHoldList);
  // True when any country is on hold.
  bool CountriesOnHoldFound();
  // Sets the on-hold date of every country; on 2014-01-01 twelve countries keep theirs.
  void SetAllCountriesOnHold(TDateTime aHoldDate);
  // Replaces the country's row by one with the date (none for the date 0), in one transaction;
  // False when the insert failed.
  bool SetOnHoldDateForCountry(TCountry Country, TDateTime OnHoldDate);

 private:
  TEngineWarehouseDataModule& fModule;
};
