#pragma once
// One postcode of a country and what it tells about Intrastat: the region it lies in (by the
// built-in rules of France, Spain, Germany and Italy, else by the country's postcode table in
// the Intrastat reference database), and for Portugal and Spain the harbour and airport that
// serve it.

#include "foundation/country.h"
#include "platform/database_type.h"

#include <QString>
#include <QStringList>

#include <memory>

class TADOConnection;
class TADOQuery;

// What a postcode needs of the reference data (the Intrastat data module implements it).
class IZipDBConnectable {
 public:
  virtual ~IZipDBConnectable() = default;
  // The region of the postcode from the country's postcode table; empty when not found.
  virtual QString GetIntrastatRegion(const QString& ZipCode, TCountry Country) = 0;
  virtual bool DoesRegionExist(const QString& Region, TCountry Country) = 0;
};

class TZIPCode {
 public:
  // Raises "Source file with ZIP codes doesn't exist." when the configured reference database
  // is a Jet file that does not exist.
  TZIPCode(TCountry Country, const QString& ZipCode);
  virtual ~TZIPCode();
  TZIPCode(const TZIPCode&) = delete;
  TZIPCode& operator=(const TZIPCode&) = delete;

  TCountry Country() const { return FCountry; }
  void SetCountry(TCountry Value);
  QString ZipCode() const { return FZIPCode; }
  // Stores the value trimmed (for Belgium its digits only); clears the cached region.
  void SetZipCode(const QString& Value);
  IZipDBConnectable* ZIPDataModule() const { return FZIPDataModule; }
  void SetZIPDataModule(IZipDBConnectable* Value) { FZIPDataModule = Value; }

  // The Intrastat region of the postcode. An Italian postcode that is not a whole number, and a
  // Portuguese one whose first four characters are not, raise the integer-conversion error.
  QString GetIntrastatRegion();
  // The harbour and airport of a Portuguese or Spanish postcode; empty for other countries.
  // A postcode that is not a whole number raises the integer-conversion error.
  QString GetIntrastatHarbour();
  QString GetIntrastatAirport();
  // Appends the place names of the postcode in the Belgian postcode table.
  void GetCityList(QStringList* Cities);

 private:
  void ClearCache();
  QString RegionFromTable();
  QString GermanRegion();
  TADOQuery& OwnQuery();
  void PadZipCode();
  QString PortCode(bool harbour);

  QString FZIPCode;
  TCountry FCountry = laNoCountry;
  QStringList FCityList;
  QString FIntrastatRegion;
  QString ADOConnectionString;
  std::unique_ptr<TADOConnection> connection_;
  std::unique_ptr<TADOQuery> qry;
  IZipDBConnectable* FZIPDataModule = nullptr;
};

// The statement that finds a postcode's row in the country's postcode table: for Portugal the
// row of the four digits before the dash (First) and of the three after it (Second, empty for a
// postcode of four digits), for every other country the row of the whole postcode. Portuguese
// parts that are not whole numbers raise the integer-conversion error.
void PostcodeRowStatement(TCountry Country, const QString& ZipCode, TDatabaseType DatabaseType, QString& First,
                          QString& Second);

// The region of a Belgian postcode table in the Intrastat numbering: the tables number
// Brussels 2 and Wallonia 3, the Intrastat declarations the other way round.
QString BelgianIntrastatRegion(const QString& TableRegion);
