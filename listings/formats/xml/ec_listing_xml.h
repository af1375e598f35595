#pragma once
// The EC sales listing of one country as the text of that country's XML message, in the encoding
// the message declares: the Dutch, British, Irish, Slovenian, Austrian, Cypriot, Luxembourg,
// Belgian, German, Lithuanian, Czech and Slovak messages, and the Latvian and Polish declarations
// with their corrections. Nothing is stored: the caller saves or sends the bytes.

#include "foundation/country.h"
#include "listings/ec_listing/ec_listing.h"

#include <QByteArray>
#include <QStringList>

// Replaces XMLString by the country's message. Without dialog settings, or for a country without
// a message here, XMLString keeps its value. A setting that must be a number and is not raises
// EConvertError.
void GetAsXML(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QByteArray& XMLString);
// The Latvian and Polish declarations: ReportType 0 the declaration of the period's lines, 1 the
// correction document of the correction lines. AlsoCorrections is set when a declaration of type
// 0 leaves correction lines for a correction document. Without dialog settings nothing changes.
void GetAsXML(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QByteArray& XMLString,
              int ReportType, bool& AlsoCorrections);
