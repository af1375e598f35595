#include "warehouse/store/store_support.h"

#include "foundation/program_data.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/recorded_program_identity.h"
#include "warehouse/schema/warehouse_data_module.h"

int RowProgramType() {
  try {
    return static_cast<int>(ProgramData().ProgramType());
  } catch (...) {
    return 0;
  }
}

QString RowProgramVersion() {
  try {
    const QString version = ProgramData().ProgramVersion();
    return version.isEmpty() ? QStringLiteral("0.0.0.0") : version.left(25);
  } catch (...) {
    return QStringLiteral("0.0.0.0");
  }
}

QString RowOwner() { return InstanceOwner(); }

QString LeftText(const QString& Text, int N) { return Text.left(N); }
QString RightText(const QString& Text, int N) { return Text.size() <= N ? Text : Text.right(N); }

QString StoreSetting(TReportingSetting Setting) { return ReadGlobalReportingSetting(Setting); }

void ExecuteOnQuery(TEngineWarehouseDataModule& Module, TWarehouseQuery& Query, const QString& Statement) {
  Query.Close();
  Query.SetSQL(Statement);
  Module.ReattachQueryConnection(&Query);
  ExecuteAndClose(Query);
}

void ExecutePooled(TEngineWarehouseDataModule& Module, const QString& Statement) {
  ExecuteOnQuery(Module, *Module.FindAvailableGenericQuery(), Statement);
}

void ExecuteWithParameter(TEngineWarehouseDataModule& Module, TWarehouseQuery& Query, const QString& Statement,
                          const QString& Parameter, const QVariant& Value) {
  const bool check = Query.ParamCheck();
  Query.SetParamCheck(true);
  Query.Parameters().Clear();
  Query.Parameters().SetValue(Parameter, Value);
  try {
    ExecuteOnQuery(Module, Query, Statement);
  } catch (...) {
    Query.Parameters().Clear();
    Query.SetParamCheck(check);
    throw;
  }
  Query.Parameters().Clear();
  Query.SetParamCheck(check);
}

bool TableExists(TEngineWarehouseDataModule& Module, const QString& Table) {
  try {
    TPooledQuery(Module).Open(QStringLiteral("SELECT * FROM [") + Table + QStringLiteral("] WHERE 1 = 0"));
    return true;
  } catch (const Exception&) {
    return false;
  }
}
