/*
 * Maps the country to its drawing function and page placement, then runs that function on a
 * TListingFormPages that lives for this one call, so no page state is carried from one listing to
 * the next.
 */
#include "listings/paper_forms/ec_listing_paper_forms.h"

#include "listings/paper_forms/ec_listing_country_forms.h"

void DrawQuarterlySalesListing(const TECListing& Listing, TCountry Country, QPainter* Canvas, int Height, int Width,
                               double Scale, const TNextPageFunction& NextPageFunction,
                               const QStringList* AdditionalData, bool AlternativeLanguage) {
  Q_UNUSED(AlternativeLanguage);
  using TCountryForm = void (*)(const TECListing&, TListingFormPages&, const QStringList*);
  TCountryForm form = nullptr;
  TFormPlacement placement = fpCentred95;
  bool withOffset = true;
  switch (Country) {
    case laBE: form = DrawBelgianECListingForm; break;
    case laDE: form = DrawGermanECListingForm; break;
    case laSE: form = DrawSwedishECListingForm, withOffset = false; break;
    case laCZ: form = DrawCzechECListingForm, placement = fpFullPage; break;
    case laPL: form = DrawPolishECListingForm, placement = fpFullPage; break;
    case laSK: form = DrawSlovakECListingForm; break;
    default: return;
  }
  if (!Canvas) return;
  TListingFormPages pages(Canvas, Width, Height, Scale, NextPageFunction, Listing.WorkFolder(), placement, withOffset);
  // The first page needs its font before the form function runs: the German form, for one, sets a
  // font only from its second page on.
  pages.SetArial12();
  form(Listing, pages, AdditionalData);
}
