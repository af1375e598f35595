#pragma once
// The Belgian client listing on its paper form: the local listing's customers with their VAT
// numbers, amounts excluding VAT and VAT, 10 on the first page with the declarant, 22 on each
// further page, with page numbers and page totals.

#include "foundation/country.h"
#include "foundation/form_drawing/form_canvas.h"

#include <QStringList>

class QPainter;
class TLocalListing;

// Draws the lines of laBE; any other country draws nothing. The form needs the values of the
// listing dialog ("name=value"); without them it raises.
void DrawPdf(const TLocalListing& Listing, TCountry Country, QPainter* Canvas, int Width, int Height,
             const TNextPageFunction& NextPageFunction, const QStringList* AdditionalData);
