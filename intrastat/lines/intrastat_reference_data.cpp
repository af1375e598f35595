#include "intrastat/lines/intrastat_reference_data.h"

#include "platform/exception.h"

namespace {

TIntrastatReferenceDataFactory& Factory() {
  static TIntrastatReferenceDataFactory factory;
  return factory;
}

}  // namespace

void SetIntrastatReferenceDataFactory(TIntrastatReferenceDataFactory NewFactory) { Factory() = std::move(NewFactory); }

std::unique_ptr<IIntrastatReferenceData> NewIntrastatReferenceData(const QString& Caller) {
  std::unique_ptr<IIntrastatReferenceData> data;
  if (Factory()) data = Factory()();
  if (!data) throw Exception(QStringLiteral("Intrastat Data Module should be assigned - ") + Caller);
  return data;
}
