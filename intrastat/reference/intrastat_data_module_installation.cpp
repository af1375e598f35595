#include "intrastat/reference/intrastat_data_module_installation.h"

#include "intrastat/reference/intrastat_data_module.h"

#include <memory>

namespace {

std::unique_ptr<TIntrastatDataModule>& Instance() {
  static std::unique_ptr<TIntrastatDataModule> instance;
  return instance;
}

IIntrastatDataModule* MakeForFoundation() { return GlobalIntrastatDataModule(); }

}  // namespace

void InstallIntrastatDataModule() { SetIntrastatDataModuleFactory(&MakeForFoundation); }

TIntrastatDataModule* GlobalIntrastatDataModule() {
  if (!Instance()) {
    Instance() = std::make_unique<TIntrastatDataModule>();
    SetIntrastatDataModule(Instance().get());
  }
  return Instance().get();
}

void ReleaseIntrastatDataModule() {
  SetIntrastatDataModule(nullptr);
  Instance().reset();
}
