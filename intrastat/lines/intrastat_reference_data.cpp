#include "intrastat/lines/intrastat_reference_data.h"

#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/intrastat_region.h"
#include "platform/exception.h"

namespace {

// The reference database through the global data module.
class TDataModuleReferenceData : public IIntrastatReferenceData {
 public:
  explicit TDataModuleReferenceData(TIntrastatDataModule* Module) : FModule(Module) {}
  QString GetRegionIDEPValue(TCountry Country, const QString& Region) override {
    return TIntrastatRegion(Country, Region, FModule).GetIDEPValue();
  }
  QString GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int aYear) override {
    return FModule->GetOfficialDescription(IntrastatCode, Language, aYear);
  }

 private:
  TIntrastatDataModule* FModule;
};

std::unique_ptr<IIntrastatReferenceData> DefaultReferenceData() {
  return std::make_unique<TDataModuleReferenceData>(GlobalIntrastatDataModule());
}

TIntrastatReferenceDataFactory& Factory() {
  static TIntrastatReferenceDataFactory factory = DefaultReferenceData;
  return factory;
}

}  // namespace

void SetIntrastatReferenceDataFactory(TIntrastatReferenceDataFactory NewFactory) {
  Factory() = NewFactory ? std::move(NewFactory) : TIntrastatReferenceDataFactory(DefaultReferenceData);
}

std::unique_ptr<IIntrastatReferenceData> NewIntrastatReferenceData(const QString& Caller) {
  std::unique_ptr<IIntrastatReferenceData> data = Factory()();
  if (!data) throw Exception(QStringLiteral("Intrastat Data Module should be assigned - ") + Caller);
  return data;
}
