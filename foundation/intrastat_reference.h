#pragma once
// What the engine foundation needs of the Intrastat reference data: code checks for
// countries, currencies, commodity codes, regions, harbours and airports. The Intrastat
// subsystem installs its data module here; without one, no reference data is known.

#include "foundation/country.h"
#include "foundation/currency.h"

#include <QString>

class IIntrastatDataModule {
 public:
  virtual ~IIntrastatDataModule() = default;
  virtual TCountry GetCountry(const QString& countryCode) = 0;
  virtual TCurrency GetCurrency(const QString& currencyCode) = 0;
  // Whether the commodity code (in its normal 8-digit form) is valid for the whole year.
  virtual bool IsValidIntrastatCode(const QString& intrastatCode, int year) = 0;
  // The region, harbour or airport converted and checked for the country; empty when not valid.
  virtual QString GetRegion(TCountry country, const QString& region) = 0;
  virtual QString GetHarbour(TCountry country, const QString& harbour) = 0;
  virtual QString GetAirport(TCountry country, const QString& airport) = 0;
};

// The one global Intrastat data module; nullptr until the Intrastat subsystem installs one.
// With a factory installed, the first call makes the module.
IIntrastatDataModule* IntrastatDataModule();
void SetIntrastatDataModule(IIntrastatDataModule* dataModule);
// How the first call of IntrastatDataModule makes the module when none is set; the factory
// keeps ownership of what it makes.
using TIntrastatDataModuleFactory = IIntrastatDataModule* (*)();
void SetIntrastatDataModuleFactory(TIntrastatDataModuleFactory factory);
