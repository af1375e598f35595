#pragma once
// The French paper Intrastat declaration of one flow: on every page the declarant and the
// period, then a block of lines; the form used up to 2010 holds 15 lines a page, the form from
// 2011 (a JPEG picture) 10.

#include "foundation/form_drawing/form_canvas.h"
#include "foundation/reporting_types.h"

class QPainter;
class TIntrastatReturn;

// Draws the lines of laFR of the flow (dispatches or arrivals; other report types draw nothing).
void DrawIntrastatReturnFR(const TIntrastatReturn& Return, TIntrastatReportType ReportType, QPainter* Canvas,
                           int Height, int Width, double Scale, const TNextPageFunction& NextPageFunction);
