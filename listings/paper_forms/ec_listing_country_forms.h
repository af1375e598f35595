#pragma once
// The country forms behind DrawQuarterlySalesListing. Each draws its pages from the first, whose
// canvas Pages holds, with the values of the listing dialog ("name=value" lines).

#include "listings/dialog_values.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/paper_forms/listing_form_pages.h"

void DrawBelgianECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
void DrawGermanECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
void DrawSwedishECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
void DrawCzechECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
void DrawPolishECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
void DrawSlovakECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData);
