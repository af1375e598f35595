#pragma once
// The Spanish model 349 file of an EC sales listing: the declarant record, one record per declared
// operation or rectification and, for Navarre, a presenter record in front; 500 characters a
// record from the year 2010, 250 before.

#include "listings/ec_listing/ec_listing.h"

#include <QStringList>

// Replaces BOEData by the records. A grouped line the model has no operation key for (an
// acquisition in a triangular operation, or from July 2011 of a transfer) raises an exception,
// since its record could not be laid out.
void GetAsBOE(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QStringList& BOEData);
