#pragma once
// The EC sales listing of one country as its delimited text file, saved under the given name:
// the Danish and German comma-separated listings, the Swedish semicolon file "SKV574008" and the
// Romanian file of declaration 390.

#include "listings/ec_listing/ec_listing.h"

#include <QString>
#include <QStringList>

// Writes the country's file (Denmark through SaveAsCSVDK); nothing for any other country. A
// setting that must be a number and is not, and a file that cannot be written, raise an
// exception; nothing is written then.
void SaveAsCSV(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, const QString& FileName);
void SaveAsCSVDK(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, const QString& FileName);
