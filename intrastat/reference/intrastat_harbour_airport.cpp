#include "intrastat/reference/intrastat_harbour_airport.h"

#include "foundation/number_utils.h"
#include "intrastat/reference/zip_code.h"

namespace {

// The code given, or the harbour or airport of a "ZIP_" postcode; then checked.
QString ConvertedCode(TCountry country, const QString& text, bool harbour) {
  if (country != laPT && country != laES) return QString();
  QString value = text;
  if (text.contains(QLatin1String("ZIP_"))) {
    QString zip = text;
    zip.remove(QStringLiteral("ZIP_"));
    TZIPCode code(country, zip);
    value = harbour ? code.GetIntrastatHarbour() : code.GetIntrastatAirport();
  }
  if (value.isEmpty()) return QString();
  if (value.contains(u'?')) return value;
  if (country == laPT)
    return value.size() == 3 && value.at(0) == (harbour ? u'P' : u'A') ? value : QString();
  return value.size() == 4 && IsIntegerText(value) ? value : QString();
}

}  // namespace

TIntrastatHarbour::TIntrastatHarbour(TCountry Country, const QString& Harbour)
    : FHarbour(ConvertedCode(Country, Harbour, true)), FCountry(Country) {}

TIntrastatAirport::TIntrastatAirport(TCountry Country, const QString& Airport)
    : FAirport(ConvertedCode(Country, Airport, false)), FCountry(Country) {}
