#include "foundation/intrastat_reference.h"

namespace {
IIntrastatDataModule* g_dataModule = nullptr;
TIntrastatDataModuleFactory g_factory = nullptr;
}  // namespace

IIntrastatDataModule* IntrastatDataModule() {
  if (!g_dataModule && g_factory) g_dataModule = g_factory();
  return g_dataModule;
}

void SetIntrastatDataModule(IIntrastatDataModule* dataModule) { g_dataModule = dataModule; }

void SetIntrastatDataModuleFactory(TIntrastatDataModuleFactory factory) { g_factory = factory; }
