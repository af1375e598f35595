#include "warehouse/store/document_companies.h"

#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <cmath>

int TDocumentCompanies::GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) {
  const QString code = TEngineWarehouseDataModule::PadCompanyCode(UserCode);
  if (code.trimmed().isEmpty()) return -1;
  const QString key = TEngineWarehouseDataModule::CompanyIDCacheKey(code, Namespace, aDate);
  const int cached = Module.FindInCompanyIDCache(key);
  if (cached > 0) return cached;
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    int result = -1;
    for (const char* reporterCondition : {"[ReporterType] > 0", "[ReporterType] = 0"}) {
      TWarehouseQuery& q = Module.GenericEngineWarehouseID();
      q.Close();
      q.SetSQL(TQuery::FormatQuery(
          QStringLiteral("SELECT ID, ActivationDate FROM Companies WHERE ([Code] = ") +
              TQueryField::FormatQueryUnicodeStringValue(code, db) + QStringLiteral(") AND (") +
              QLatin1String(reporterCondition) + QStringLiteral(") AND (([NamespaceID] = -1) OR ([NamespaceID] = ") +
              TQueryField::FormatQueryIntegerValue(Namespace, db) +
              QStringLiteral(")) ORDER BY ActivationDate DESC, ReporterType ASC, NamespaceID DESC, ID DESC"),
          db));
      Module.ReattachQueryConnection(&q);
      try {
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
          result = q.Fields(0).AsInteger();
          if (q.RecordCount() == 1 || std::floor(q.Fields(1).AsDateTime()) <= aDate) break;
        }
      } catch (...) {
        q.Close();
        throw;
      }
      q.Close();
      if (result != -1) break;
    }
    Module.AddToCompanyIDCache(result, key);
    return result;
  } catch (const Exception&) {
    return -1;
  }
}
