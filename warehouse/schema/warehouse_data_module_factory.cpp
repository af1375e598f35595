#include "warehouse/schema/warehouse_data_module_factory.h"

#include "foundation/reporting_settings_persistence.h"
#include "warehouse/schema/warehouse_data_module.h"

void InstallWarehouseDataModuleFactory() {
  SetWarehouseDataModuleFactory(
      []() -> std::unique_ptr<IReportingSettingsPersistence> { return std::make_unique<TEngineWarehouseDataModule>(); });
}
