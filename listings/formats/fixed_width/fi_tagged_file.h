#pragma once
// The Finnish EC sales listing as its tagged-line file: a header block for the period's lines and
// one for the corrections, one block per line, and a closing line with the number of parts.

#include "listings/dialog_values.h"
#include "listings/ec_listing/ec_listing.h"

#include <QStringList>

void AppendFinnishFile(TECListing& Listing, const TDialogValues& Values, QStringList& FixedFormatData);

// The business ID as field 010 wants it: without "FI", and eight digits with the hyphen before
// the check digit ("1234567-8"); an ID that already has its hyphen is kept.
QString FormatFinnishBusinessID(const QString& BusinessID);
