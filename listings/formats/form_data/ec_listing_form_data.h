#pragma once
// Two small files of the lines of one country: XFDF form data whose one field holds a script that
// fills the array "ustarr" of a PDF form of the EC sales listing, and a tab-separated dump of the
// lines for diagnosis.

#include "listings/ec_listing/ec_listing.h"

#include <QString>

// Raises an exception when the file cannot be written.
void SaveAsXFDF(const TECListing& Listing, TCountry Country, const QString& FileName);
// False when the file could not be written.
bool SaveDebugECListing(const TECListing& Listing, TCountry aCountry, const QString& aFilename);
