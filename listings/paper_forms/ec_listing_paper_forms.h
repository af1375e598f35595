#pragma once
// The EC sales listing on the paper forms of Belgium, Germany, Sweden, the Czech Republic, Poland
// and Slovakia: the lines of one country drawn on the pictures of the country's blank forms, page
// after page.

#include "foundation/country.h"
#include "foundation/form_drawing/form_canvas.h"

#include <QStringList>

class QPainter;
class TECListing;

// Draws the country's form on Canvas and on the canvases NextPageFunction makes for the further
// pages; any other country draws nothing. AdditionalData holds the values of the listing dialog
// ("name=value"); the Belgian and Czech forms need them (without them the call raises), the
// German form falls back on the listing's period and the stored company, the others draw only
// their first picture. AlternativeLanguage changes nothing.
void DrawQuarterlySalesListing(const TECListing& Listing, TCountry Country, QPainter* Canvas, int Height, int Width,
                               double Scale, const TNextPageFunction& NextPageFunction,
                               const QStringList* AdditionalData, bool AlternativeLanguage);
