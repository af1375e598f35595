#pragma once
// Texts that hold one part for the sales and one for the acquisition listing ("S=1,5|2/P=1,5"):
// the part that belongs to a listing type.

#include "foundation/reporting_types.h"

#include <QString>

// With both "S=" and "P=" in the text: for the sales types the text after the first "S=", for
// the acquisition types the text after the first "P=", each cut before the next "/". A text
// without both markers, and any text for the combined types, is returned whole.
QString SelectTextForListingType(const QString& Text, TICListingType ListingType);
