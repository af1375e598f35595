#pragma once
// The country writers behind GetAsXML, each giving its complete message.

#include "listings/dialog_values.h"
#include "listings/ec_listing/ec_listing.h"

#include <QByteArray>

QByteArray WriteDutchECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteBritishECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteIrishECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteSlovenianECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteAustrianECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteCypriotECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteLuxembourgECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteBelgianECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteGermanECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteLithuanianECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteCzechECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteSlovakECListing(TECListing& Listing, const TDialogValues& Values);
QByteArray WriteLatvianECListing(TECListing& Listing, const TDialogValues& Values, int ReportType);
QByteArray WritePolishECListing(TECListing& Listing, const TDialogValues& Values, int ReportType);

// The namespace of the W3C XML Schema instance attributes.
inline constexpr char kXmlSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
// The calendar quarter (1 to 4) of a date.
int QuarterOfDate(TDateTime Date);
// The lines of the country in index order.
std::vector<TICListingLine*> ListingLinesOf(const TECListing& Listing, TCountry Country);
