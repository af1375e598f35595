#pragma once
// Keys of EC sales listing periods: "yyyy_PP_VATNUMBER", where the period PP depends on how often
// the VAT number files its listing (month, two months, quarter or year). Lines with one VAT number
// in one filing period share a key; a key reads back as the period's first and last day.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/company_records.h"

#include <QString>

#include <functional>

// Where the EC-listing frequency of a company's VAT number in a country comes from: the warehouse
// installs it. Without one, and when it raises, the frequency is vnecfNone.
using TECListingFrequencySource = std::function<TVATNumberECListingFrequency(int companyID, TCountry country)>;
void SetECListingFrequencySource(TECListingFrequencySource source);

// The key of the period holding the date, for the frequency the warehouse keeps for the VAT number.
QString GetECListingPeriodKey(int companyID, TCountry country, const QString& vatNumber, TDateTime date);
QString FormatECListingPeriodKey(const QString& vatNumber, TVATNumberECListingFrequency frequency, TDateTime date);
// rest: the key from its ninth character on (the VAT number); both dates 0 for an unknown period.
void ParseECListingPeriodKey(const QString& key, QString& rest, TDateTime& startDate, TDateTime& endDate);
