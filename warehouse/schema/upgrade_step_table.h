#pragma once
// The table of schema-upgrade steps that the configuration check runs: for each version the
// step that carries a warehouse from that version to the next, either one step for every
// database system or one per system. A version without an entry changes nothing, so an empty
// or partial table is a valid table.

#include "platform/database_type.h"

#include <array>
#include <functional>
#include <map>

class TEngineWarehouseDataModule;
class TWarehouseQuery;

// What a running step works with. A step may set StartDatabaseVersion itself (the pass then
// ends one above the value it set) and may ask for its elapsed time to be logged.
struct TUpgradeStepContext {
  TEngineWarehouseDataModule& Module;
  TWarehouseQuery& Query;  // the upgrade query; closed by the driver after the step
  TDatabaseType DatabaseType;
  bool Timed = false;
};

using TUpgradeStepFunction = std::function<void(TUpgradeStepContext&)>;

class TUpgradeStepTable {
 public:
  // The step of Version for every database system (replaces an earlier one).
  void Add(int Version, TUpgradeStepFunction Step);
  // The step of Version for one database system; it takes precedence over the common step.
  void Add(int Version, TDatabaseType DatabaseType, TUpgradeStepFunction Step);
  // The step to run for Version on that system, or nullptr when there is none.
  const TUpgradeStepFunction* Find(int Version, TDatabaseType DatabaseType) const;
  bool IsEmpty() const { return steps_.empty(); }
  int Count() const { return static_cast<int>(steps_.size()); }

 private:
  struct Entry {
    TUpgradeStepFunction All;
    std::array<TUpgradeStepFunction, 5> PerDialect;
  };
  std::map<int, Entry> steps_;
};

// The program's own upgrade steps, from -1 to 435. A new warehouse gets the base tables and is
// carried to 435 by them; with an empty table it is created at 435 straight from the table
// description.
const TUpgradeStepTable& WarehouseUpgradeSteps();
