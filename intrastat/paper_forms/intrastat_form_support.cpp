#include "intrastat/paper_forms/intrastat_form_support.h"

#include "foundation/form_drawing/form_geometry.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"

bool IsIntrastatFormFlow(TIntrastatReportType ReportType) {
  return ReportType == it_Sales || ReportType == it_Purchase;
}

std::vector<const TIntrastatLine*> IntrastatFormLines(const TIntrastatReturn& Return, TCountry Country,
                                                      TIntrastatReportType ReportType) {
  std::vector<const TIntrastatLine*> lines;
  const int n = Return.GetNumberOfLines(Country, ReportType);
  lines.reserve(static_cast<size_t>(n));
  for (int index = 1; index <= n; ++index)
    if (const TIntrastatLine* line = TSwitch::GetLine(Country, index, ReportType, &Return)) lines.push_back(line);
  return lines;
}

TIntrastatFormDeclarant ReadIntrastatFormDeclarant(const TIntrastatReturn& Return, TCountry Country) {
  TReportingCompany company;
  Return.NewDataSource()->GetCompany(Return.UserID(), company);
  const auto data = company.GetInterface();
  TIntrastatFormDeclarant d;
  d.Name = data->Name();
  d.Address = data->Address();
  d.HouseNumber = data->HouseNumber();
  d.POBox = data->POBox();
  d.ZIP = data->ZIP();
  d.City = data->City();
  d.Telephone = data->Telephone();
  d.Fax = data->Fax();
  d.Email = data->Email();
  try {
    const auto registration = company.GetVATNumber(Country);
    d.VATNumber = registration->VATNumber();
    d.NameRepresentative = registration->NameRepresentative();
  } catch (const Exception&) {
    // No registration in the country: the form leaves the fields empty.
  }
  return d;
}

void BeginIntrastatFormPage(TFormBackgrounds& Backgrounds, QPainter* Canvas, int Width, int Height, double Scale,
                            const QString& PictureFileName) {
  Backgrounds.DrawPage(Canvas, Width, Height, FormPictureRect(fpScaleMargin, Width, Height, Scale), PictureFileName);
}
