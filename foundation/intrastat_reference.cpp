#include "foundation/intrastat_reference.h"

#include "platform/exception.h"

namespace {
IIntrastatDataModule* g_dataModule = nullptr;
}

IIntrastatDataModule* IntrastatDataModule() { return g_dataModule; }
void SetIntrastatDataModule(IIntrastatDataModule* dataModule) { g_dataModule = dataModule; }

TIntrastatItem::TIntrastatItem(const QString& intrastatCode) {
  for (QChar c : intrastatCode)
    if (c != QLatin1Char(' ') && c != QLatin1Char('.')) IntrastatCode += c;
}

bool TIntrastatItem::IsValidIntrastatCode(int aYear) const {
  if (!dataModule_)
    throw Exception(
        QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.IsValidIntrastatCode"));
  return dataModule_->IsValidIntrastatCode(IntrastatCode, aYear);
}

TIntrastatRegion::TIntrastatRegion(TCountry country, const QString& region, IIntrastatDataModule* zipDataModule) {
  if (zipDataModule) region_ = zipDataModule->GetRegion(country, region.trimmed());
}

TIntrastatHarbour::TIntrastatHarbour(TCountry country, const QString& harbour) {
  if (IIntrastatDataModule* dm = IntrastatDataModule()) Harbour = dm->GetHarbour(country, harbour.trimmed());
}

TIntrastatAirport::TIntrastatAirport(TCountry country, const QString& airport) {
  if (IIntrastatDataModule* dm = IntrastatDataModule()) Airport = dm->GetAirport(country, airport.trimmed());
}
