#include "intrastat/returns/intrastat_data_source.h"

#include "platform/exception.h"

namespace {

TIntrastatDataSourceFactory& DefaultFactory() {
  static TIntrastatDataSourceFactory factory;
  return factory;
}

}  // namespace

void SetDefaultIntrastatDataSourceFactory(TIntrastatDataSourceFactory Factory) { DefaultFactory() = std::move(Factory); }

std::unique_ptr<IIntrastatDataSource> NewIntrastatDataSource(const TIntrastatDataSourceFactory& Factory) {
  std::unique_ptr<IIntrastatDataSource> source;
  if (Factory)
    source = Factory();
  else if (DefaultFactory())
    source = DefaultFactory()();
  if (!source) throw Exception(QStringLiteral("No warehouse is connected for the Intrastat calculation."));
  return source;
}
