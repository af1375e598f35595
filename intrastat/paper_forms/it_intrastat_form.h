#pragma once
// The Italian paper Intrastat declaration of one flow: a summary page (the frontispiece) with the
// declarant, the period, the number of pages and lines and the total value, then continuation
// pages printed sideways with 10 lines each, the total carried from the pages before and the
// running total. Arrivals from outside the euro area carry the value in the partner's currency,
// converted with the warehouse's exchange rates where the line does not hold it.

#include "foundation/form_drawing/form_canvas.h"
#include "foundation/reporting_types.h"

#include <QStringList>

class QPainter;
class TIntrastatReturn;

// Draws the lines of laIT of the flow (dispatches or arrivals; other report types draw nothing)
// with the declarant of the dialog's settings, which the form needs: without them it raises.
void DrawIntrastatReturnIT(const TIntrastatReturn& Return, const QStringList* AdditionalData,
                           TIntrastatReportType ReturnType, QPainter* Canvas, int Height, int Width, double Scale,
                           const TNextPageFunction& NextPageFunction);
