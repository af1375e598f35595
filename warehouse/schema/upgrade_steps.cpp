// The program's table of upgrade steps and the base tables a new warehouse starts from.

#include "warehouse/schema/upgrade_steps.h"

#include "sql/modify_table_query.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_ddl.h"
#include "warehouse/schema/warehouse_tables.h"

namespace {

// The last version whose step is written; the table is handed to the driver once it is 434.
constexpr int kLastWrittenStep = 434;

}  // namespace

const TUpgradeStepTable& WrittenUpgradeSteps() {
  static const TUpgradeStepTable steps = [] {
    TUpgradeStepTable t;
    AddUpgradeSteps0To89(t);
    AddUpgradeSteps90To179(t);
    AddUpgradeSteps180To299(t);
    AddUpgradeSteps300To400(t);
    AddUpgradeSteps401To434(t);
    return t;
  }();
  return steps;
}

int LastWrittenUpgradeStep() { return kLastWrittenStep; }

// Until every step is written, a new warehouse is created at version 435 directly.
const TUpgradeStepTable& WarehouseUpgradeSteps() {
  static const TUpgradeStepTable none;
  return kLastWrittenStep >= WarehouseSchemaVersion - 1 ? WrittenUpgradeSteps() : none;
}

QStringList UpgradeBaseTableStatements(TDatabaseType DatabaseType) {
  QStringList result = WarehouseBaseTableStatements(DatabaseType);
  // The old delete log, which version 220 empties into DeleteLog and 221 drops.
  TCreateTableQuery deleteLog(DatabaseType);
  deleteLog.SetTable(QStringLiteral("Delete Log"));
  UpgradeFillCreateBuilder(deleteLog, {{"ID", "auto-increment"},
                                       {"Deletion Date", "datetime"},
                                       {"Invoice Nr", "nvarchar(250)"},
                                       {"Invoice Date", "datetime"},
                                       {"Supplier ID", "integer"},
                                       {"Customer ID", "integer"},
                                       {"Reason", "nvarchar(250)"},
                                       {"Initials", "nvarchar(250)"}});
  result << deleteLog.GetQueryText();
  // Base columns that steps drop again.
  result << UpgradeAddColumnText(QStringLiteral("Customer Listing"), {"Amount", "float"}, DatabaseType);
  result << UpgradeAddColumnText(QStringLiteral("Quarterly Sales Listing"), {"Triangulation", "integer", true, "0"},
                                 DatabaseType);
  // The Access warehouses of the oldest layout carry an index named Code on the company code,
  // which version 185 drops.
  if (DatabaseType == dt_Access) result << QStringLiteral("CREATE INDEX Code ON Companies (Code)");
  return result;
}
