#include "warehouse/schema/sqlserver_reconciliation.h"

#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

QString IntrastatReconciliationFunctionText() { return QString(); }
QString SAPIntrastatReconciliationProcedureText() { return QString(); }
QString SAPExtrastatReconciliationProcedureText() { return QString(); }

namespace {

void CreateRoutine(TADOQuery& Query, const QString& Text) {
  UpgradeExecute(Query, QStringLiteral("SET ANSI_NULLS ON"), true);
  UpgradeExecute(Query, QStringLiteral("SET QUOTED_IDENTIFIER ON"), true);
  UpgradeExecute(Query, Text, true);
}

}  // namespace

void CreateReconciliationVAT_Intrastat(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Module.GenericEngineWarehouseUpdate(), IntrastatReconciliationFunctionText());
}

void CreateSAPIntrastatReconciliation(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Query, SAPIntrastatReconciliationProcedureText());
}

void CreateSAPExtrastatReconciliation(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  CreateRoutine(S.Query, SAPExtrastatReconciliationProcedureText());
}
