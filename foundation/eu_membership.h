#pragma once
// Membership of the European Union by date, and the VAT regions that are reported together
// with their country.

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"

#include <QString>

// True when the country is a member on the date (regions and laNoCountry never are).
bool IsEUMember(TCountry country, TDateTime atDate);
// True for each of the fifteen VAT regions whatever the date, else IsEUMember.
bool IsEUMemberOrRegion(TCountry country, TDateTime atDate);
// Empties the collection, adds the country and then the regions reported with it.
void GetCountryWithRegions(TCountry country, TCountryCollection& collection);
// The reporting codes of GetCountryWithRegions as a quoted SQL IN list: 'FR','F1','F2','F3'.
QString GetCountryWithRegionsSQLList(TCountry country);
