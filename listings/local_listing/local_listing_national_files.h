#pragma once
// Two national forms of the local listing: the Belgian annual client listing as a VatList XML
// message (ISO 8859-1) and the Spanish declaration of operations with third parties (model 347)
// as 500-character records.

#include "listings/local_listing/local_listing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The VatList message of the Belgian lines; empty for any other country. A declaration year that
// is not a number raises EConvertError; a missing reference number raises Exception.
QByteArray GenerateXML(const TLocalListing& Listing, TCountry Country, const QStringList* AdditionalData);
// The 347 records of the Spanish lines above 3005.06, each ended by carriage return and line feed,
// the declarant record first; empty for any other country.
QString SaveAsFixedFormat(const TLocalListing& Listing, TCountry Country, const QStringList* ReturnDataList);
