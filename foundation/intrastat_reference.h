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
  virtual bool IsValidIntrastatCode(const QString& intrastatCode, int year) = 0;
  // The normalised region code when valid for the country, else empty.
  virtual QString GetRegion(TCountry country, const QString& region) = 0;
  virtual QString GetHarbour(TCountry country, const QString& harbour) = 0;
  virtual QString GetAirport(TCountry country, const QString& airport) = 0;
};

// The one global Intrastat data module; nullptr until the Intrastat subsystem installs one.
IIntrastatDataModule* IntrastatDataModule();
void SetIntrastatDataModule(IIntrastatDataModule* dataModule);

// A statistics item: the commodity code in its normalised form (blanks and dots removed).
class TIntrastatItem {
 public:
  explicit TIntrastatItem(const QString& intrastatCode);
  void SetIntrastatDataModule(IIntrastatDataModule* dataModule) { dataModule_ = dataModule; }
  // Raises when no data module is connected.
  bool IsValidIntrastatCode(int aYear) const;
  QString IntrastatCode;

 private:
  IIntrastatDataModule* dataModule_ = nullptr;
};

class TIntrastatRegion {
 public:
  TIntrastatRegion(TCountry country, const QString& region, IIntrastatDataModule* zipDataModule);
  // The region checked for the country; empty when not valid.
  QString GetRegion() const { return region_; }

 private:
  QString region_;
};

class TIntrastatHarbour {
 public:
  TIntrastatHarbour(TCountry country, const QString& harbour);
  QString Harbour;  // empty when not valid for the country
};

class TIntrastatAirport {
 public:
  TIntrastatAirport(TCountry country, const QString& airport);
  QString Airport;  // empty when not valid for the country
};
