#pragma once
// The United Kingdom paper Intrastat declaration of one flow: a first page with the period, the
// number of items, the trader and 8 lines, then continuation pages of 12 lines. Lines with a
// negative invoiced value are left out.

#include "foundation/form_drawing/form_canvas.h"
#include "foundation/reporting_types.h"

class QPainter;
class TIntrastatReturn;

// Draws the lines of laGB of the flow (dispatches or arrivals; other report types draw nothing).
// The item count and the sheet numbers are printed when the setting rsShowPageNumbers is "1".
void DrawIntrastatReturnGB(const TIntrastatReturn& Return, TIntrastatReportType ReportType, QPainter* Canvas,
                           int Height, int Width, double Scale, const TNextPageFunction& NextPageFunction);
