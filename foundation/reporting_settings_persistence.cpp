#include "foundation/reporting_settings_persistence.h"

#include "platform/exception.h"

namespace {

TWarehouseDataModuleFactory& Factory() {
  static TWarehouseDataModuleFactory factory;
  return factory;
}

std::unique_ptr<IReportingSettingsPersistence>& Global() {
  static std::unique_ptr<IReportingSettingsPersistence> module;
  return module;
}

}  // namespace

void SetWarehouseDataModuleFactory(TWarehouseDataModuleFactory factory) {
  Factory() = std::move(factory);
}

IReportingSettingsPersistence* GlobalWarehouseDataModule() { return Global().get(); }

IReportingSettingsPersistence& EnsureGlobalWarehouseDataModule() {
  if (!Global()) {
    if (!Factory()) throw Exception(QStringLiteral("No warehouse data module available."));
    auto module = Factory()();
    if (!module) throw Exception(QStringLiteral("No warehouse data module available."));
    Global() = std::move(module);
  }
  return *Global();
}

IReportingSettingsPersistence& RecreateGlobalWarehouseDataModule() {
  FreeGlobalWarehouseDataModule();
  return EnsureGlobalWarehouseDataModule();
}

void FreeGlobalWarehouseDataModule() {
  // Reset before the destructor runs, so that code reached from it sees no half-freed module.
  std::unique_ptr<IReportingSettingsPersistence> old = std::move(Global());
  old.reset();
}
