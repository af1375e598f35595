#pragma once
// The harbour or airport through which Portuguese and Spanish goods leave or enter the country:
// given as its code or as a postcode marked "ZIP_", converted by the postcode rules and checked.
// For every other country both hold an empty value.

#include "foundation/country.h"

#include <QString>

class TIntrastatHarbour {
 public:
  // A postcode that is not a whole number raises the integer-conversion error.
  TIntrastatHarbour(TCountry Country, const QString& Harbour);
  QString Harbour() const { return FHarbour; }
  TCountry Country() const { return FCountry; }
  QString GetIDEPValue() const { return FHarbour; }

 private:
  QString FHarbour;
  TCountry FCountry;
};

class TIntrastatAirport {
 public:
  TIntrastatAirport(TCountry Country, const QString& Airport);
  QString Airport() const { return FAirport; }
  TCountry Country() const { return FCountry; }
  QString GetIDEPValue() const { return FAirport; }

 private:
  QString FAirport;
  TCountry FCountry;
};
