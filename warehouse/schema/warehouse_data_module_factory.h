#pragma once
// Hands the settings store the way to make the global warehouse data module: the program calls
// this once at start-up, before the reporting settings are loaded.

// Installs a factory that makes a TEngineWarehouseDataModule on the configured warehouse.
void InstallWarehouseDataModuleFactory();
