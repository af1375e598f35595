#pragma once
// What the Intrastat paper forms share: the flows they draw, the classic lines of the return in
// their order, the declarant read from the warehouse, and a page begun on its picture.

#include "foundation/country.h"
#include "foundation/form_drawing/form_background.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/reporting_types.h"
#include "intrastat/returns/intrastat_return.h"

#include <QString>

#include <vector>

class TReportingCompany;

// Only dispatches (it_Sales) and arrivals (it_Purchase) have a paper form.
bool IsIntrastatFormFlow(TIntrastatReportType ReportType);

// The classic lines of the country and flow, in the order of the return (index 1 first).
std::vector<const TIntrastatLine*> IntrastatFormLines(const TIntrastatReturn& Return, TCountry Country,
                                                      TIntrastatReportType ReportType);

// The declarant as the warehouse holds the return's company, with its VAT registration in the
// country; a company without one gets an empty number and representative.
struct TIntrastatFormDeclarant {
  QString Name, Address, HouseNumber, POBox, ZIP, City, Telephone, Fax, Email;
  QString VATNumber;
  QString NameRepresentative;
};
TIntrastatFormDeclarant ReadIntrastatFormDeclarant(const TIntrastatReturn& Return, TCountry Country);

// Begins a page of an Intrastat form: the white page with the picture stretched inside the
// margin of Round(Scale) pixels; a missing picture leaves the page white.
void BeginIntrastatFormPage(TFormBackgrounds& Backgrounds, QPainter* Canvas, int Width, int Height, double Scale,
                            const QString& PictureFileName);
