/*
 * Compares a date with fixed accession dates to decide membership, and expands a country into
 * itself plus certain regions. IsEUMemberOrRegion settles the regions first and leaves other
 * values to IsEUMember. The SQL list is built from the collection that GetCountryWithRegions
 * fills, and no state is kept between calls.
 */
#include "foundation/eu_membership.h"

#include "platform/sql_literal.h"

#include <QStringList>

bool IsEUMember(TCountry country, TDateTime atDate) {
  // Relies on the order of TCountry: values up to and including laSE count as members on any date,
  // so moving or inserting enumerators changes the answer.
  if (static_cast<int>(country) <= static_cast<int>(laSE)) return true;
  switch (country) {
    case laCY: case laCZ: case laEE: case laHU: case laLV:
    case laLT: case laMT: case laPL: case laSK: case laSI:
      // The accession day itself counts: 1 May 2004 gives true, 30 April 2004 false.
      return atDate >= EncodeDate(2004, 5, 1);
    case laBG: case laRO:
      return atDate >= EncodeDate(2007, 1, 1);
    case laHR:
      return atDate >= EncodeDate(2013, 7, 1);
    default:
      return false;
  }
}

bool IsEUMemberOrRegion(TCountry country, TDateTime atDate) {
  switch (country) {
    case lrESGC: case lrESAN: case lrESCM: case lrFRMO: case lrFRCO:
    case lrFRDO: case lrGRAT: case lrPTMA: case lrPTAZ: case lrGREZ:
    case lrATJU: case lrESNV: case lrESVZ: case lrESGP: case lrESLV:
      return true;
    default:
      return IsEUMember(country, atDate);
  }
}

void GetCountryWithRegions(TCountry country, TCountryCollection& collection) {
  collection.Clear();
  collection.Add(country);
  switch (country) {
    case laFR:
      collection.AddIfNotContains(lrFRDO);
      collection.AddIfNotContains(lrFRMO);
      collection.AddIfNotContains(lrFRCO);
      break;
    case laPT:
      collection.AddIfNotContains(lrPTMA);
      collection.AddIfNotContains(lrPTAZ);
      break;
    case laGR:
      collection.AddIfNotContains(lrGREZ);
      break;
    default:
      break;
  }
}

QString GetCountryWithRegionsSQLList(TCountry country) {
  TCountryCollection collection;
  GetCountryWithRegions(country, collection);
  QStringList parts;
  // Each code is quoted separately and no parentheses are added; a caller needing them writes its
  // own.
  for (TCountry item : collection.Countries()) parts << SqlQuotedText(CountryToReportingCode(item));
  return parts.join(u',');
}
