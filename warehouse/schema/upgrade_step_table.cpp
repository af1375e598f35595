#include "warehouse/schema/upgrade_step_table.h"

void TUpgradeStepTable::Add(int Version, TUpgradeStepFunction Step) { steps_[Version].All = std::move(Step); }

void TUpgradeStepTable::Add(int Version, TDatabaseType DatabaseType, TUpgradeStepFunction Step) {
  steps_[Version].PerDialect.at(static_cast<size_t>(DatabaseType)) = std::move(Step);
}

const TUpgradeStepFunction* TUpgradeStepTable::Find(int Version, TDatabaseType DatabaseType) const {
  auto it = steps_.find(Version);
  if (it == steps_.end()) return nullptr;
  const auto& own = it->second.PerDialect.at(static_cast<size_t>(DatabaseType));
  if (own) return &own;
  return it->second.All ? &it->second.All : nullptr;
}
