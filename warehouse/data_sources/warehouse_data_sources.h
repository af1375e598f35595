#pragma once
// The warehouse behind the listing and Intrastat calculations: each calculation gets a source
// of its own with its own data module on the configured warehouse (or on a module the caller
// lends, for tools and tests), answering through the warehouse's query topics.

#include "foundation/listing_queries.h"
#include "intrastat/returns/intrastat_data_source.h"

#include <memory>

class TEngineWarehouseDataModule;

// A listing source on the module; with Owned the source frees the module when it ends.
std::unique_ptr<IListingQueries> NewWarehouseListingQueries(TEngineWarehouseDataModule* Module, bool Owned);
// An Intrastat source on the module; with Owned the source frees the module when it ends.
std::unique_ptr<IIntrastatDataSource> NewWarehouseIntrastatDataSource(TEngineWarehouseDataModule* Module, bool Owned);

// Installs both as the sources the models use, each calculation on a new data module of the
// configured warehouse; RemoveWarehouseDataSources takes them away again.
void InstallWarehouseDataSources();
void RemoveWarehouseDataSources();
