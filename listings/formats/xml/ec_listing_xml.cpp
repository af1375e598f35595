#include "listings/formats/xml/ec_listing_xml.h"

#include "listings/formats/xml/ec_listing_xml_writers.h"

int QuarterOfDate(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  return (m - 1) / 3 + 1;
}

std::vector<TICListingLine*> ListingLinesOf(const TECListing& Listing, TCountry Country) {
  std::vector<TICListingLine*> lines;
  const int count = Listing.GetNumberOfLines(Country);
  lines.reserve(count);
  for (int i = 1; i <= count; ++i) lines.push_back(Listing.GetLine(Country, i));
  return lines;
}

void GetAsXML(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QByteArray& XMLString) {
  const TDialogValues values(AdditionalData);
  if (!values.Assigned()) return;
  QByteArray (*writer)(TECListing&, const TDialogValues&) = nullptr;
  switch (Country) {
    case laNL: writer = WriteDutchECListing; break;
    case laGB: writer = WriteBritishECListing; break;
    case laIE: writer = WriteIrishECListing; break;
    case laSI: writer = WriteSlovenianECListing; break;
    case laAT: writer = WriteAustrianECListing; break;
    case laCY: writer = WriteCypriotECListing; break;
    case laLU: writer = WriteLuxembourgECListing; break;
    case laBE: writer = WriteBelgianECListing; break;
    case laDE: writer = WriteGermanECListing; break;
    case laLT: writer = WriteLithuanianECListing; break;
    case laCZ: writer = WriteCzechECListing; break;
    case laSK: writer = WriteSlovakECListing; break;
    default: return;
  }
  XMLString = writer(Listing, values);
}

void GetAsXML(TECListing& Listing, TCountry Country, const QStringList* AdditionalData, QByteArray& XMLString,
              int ReportType, bool& AlsoCorrections) {
  const TDialogValues values(AdditionalData);
  if (!values.Assigned()) return;
  AlsoCorrections = false;
  if ((Country != laLV && Country != laPL) || (ReportType != 0 && ReportType != 1)) return;
  XMLString = Country == laLV ? WriteLatvianECListing(Listing, values, ReportType)
                              : WritePolishECListing(Listing, values, ReportType);
  if (ReportType == 0) {
    for (const TICListingLine* line : ListingLinesOf(Listing, Country)) {
      if (line->CorrectionType == iclctCorrection) AlsoCorrections = true;
    }
  }
}
