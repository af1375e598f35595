#pragma once
// The Intrastat region of a declaring company as a country's statistics office codes it: given
// as the code itself or as a postcode marked "ZIP_", converted through the postcode's region,
// checked for the country, and written to the national files without Belgian leading zeros.

#include "foundation/country.h"
#include "intrastat/reference/zip_code.h"

#include <QString>

class TIntrastatRegion {
 public:
  // Converts and checks the region; an invalid one becomes empty. A "ZIP_" region of a country
  // with postcode rules raises "Source file with ZIP codes doesn't exist." when the reference
  // database file is missing.
  TIntrastatRegion(TCountry Country, const QString& Region, IZipDBConnectable* ZIPDataModule);

  // For Belgium a whole number without leading zeros.
  QString Region() const;
  // Stores the value as it is (for Belgium a whole number without leading zeros).
  void SetRegion(const QString& Value);
  TCountry Country() const { return FCountry; }
  IZipDBConnectable* ZIPDataModule() const { return FZIPDataModule; }
  void SetZIPDataModule(IZipDBConnectable* Value) { FZIPDataModule = Value; }
  // The value written to the national Intrastat files: Region.
  QString GetIDEPValue() const { return Region(); }

  // Whether a region is valid for the country (an empty region is).
  static bool IsValidRegion(TCountry Country, const QString& Region);

 private:
  QString FRegion;
  TCountry FCountry;
  IZipDBConnectable* FZIPDataModule;
};
