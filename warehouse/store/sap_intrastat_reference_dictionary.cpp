#include "warehouse/store/sap_intrastat_reference_dictionary.h"

#include "foundation/warehouse_rows.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

void TSAPIntrastatReferenceDictionary::StoreInSAPIntrastatToVATReferenceDictionnary(const TDictionaryItem& aDictionaryItem) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString select =
      QStringLiteral("SELECT * FROM IntrastatToVATReference WHERE (IntrastatNumber = ") +
      TQueryField::FormatQueryStringValue(aDictionaryItem.IntrastatNumber, db) + QStringLiteral(") AND (VATNumber = ") +
      TQueryField::FormatQueryStringValue(aDictionaryItem.VATNumber, db) + QStringLiteral(") AND (UserID = ") +
      TQueryField::FormatQueryIntegerValue(aDictionaryItem.UserID, db) + QStringLiteral(") AND (FiscalYear = ") +
      TQueryField::FormatQueryIntegerValue(aDictionaryItem.FiscalYear, db) +
      QStringLiteral(") AND (FiscalYearLogistical = ") +
      TQueryField::FormatQueryIntegerValue(aDictionaryItem.FiscalYearLogistical, db) + QLatin1Char(')');
  {
    TPooledQuery read(Module);
    if (read.Open(select).RecordCount() > 0) return;
  }
  TInsertQuery insert(QStringLiteral("IntrastatToVATReference"), db);
  insert.AddStringField(QStringLiteral("IntrastatNumber"), aDictionaryItem.IntrastatNumber);
  insert.AddStringField(QStringLiteral("VATNumber"), aDictionaryItem.VATNumber);
  insert.AddIntegerField(QStringLiteral("UserID"), aDictionaryItem.UserID);
  insert.AddIntegerField(QStringLiteral("FiscalYear"), aDictionaryItem.FiscalYear);
  insert.AddIntegerField(QStringLiteral("FiscalYearLogistical"), aDictionaryItem.FiscalYearLogistical);
  insert.AddIntegerField(QStringLiteral("ParentFileID"), aDictionaryItem.ParentFileID);
  ExecutePooled(Module, insert.GetQueryText());
}
