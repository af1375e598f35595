/*
 * Keeps named text values in two tables: a parent row for a company and identifier, and child rows
 * under it that each hold a field name and its value. A caller first turns company and identifier
 * into an entry ID, which inserts the parent row when the look-up finds none, and then reads or
 * saves fields under that ID. Nothing is held in memory here, so each call goes to the database
 * through the module.
 */
#include "warehouse/reporting/base_return_cache.h"

#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace master_data;

// The look-up has its own block so that its pooled query is destroyed before the insert runs.
// aUserID is compared with the CompanyID column.
int TBaseReturnCache::GetBaseReturnCacheID(int aUserID, const QString& aIdentifier) {
  const TDatabaseType db = Module.GetDatabaseType();
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID FROM BaseReturnCache WHERE Identifier = ") +
                                   Unicode(aIdentifier, db) + QStringLiteral(" AND CompanyID = ") + Int(aUserID));
    if (!q.IsEmpty()) return q.Fields(0).AsInteger();
  }
  return SetBaseReturnCacheID(aUserID, aIdentifier);
}

int TBaseReturnCache::SetBaseReturnCacheID(int aUserID, const QString& aIdentifier) {
  try {
    TInsertQuery insert(QStringLiteral("BaseReturnCache"), Module.GetDatabaseType());
    insert.AddUnicodeStringField(QStringLiteral("Identifier"), aIdentifier);
    insert.AddIntegerField(QStringLiteral("CompanyID"), aUserID);
    ExecuteOnUpdateQuery(Module, insert.GetQueryText());
    // Asked straight after the insert, so that the last ID of the table is that of the row just
    // made.
    return Module.GetLastInsertedID(QStringLiteral("BaseReturnCache"));
  } catch (const Exception&) {
    return -1;
  }
}

int TBaseReturnCache::GetBaseReturnCacheFieldValue(int aBaseReturnCacheID, const QString& aFieldName,
                                                   QString& aFieldValue) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID, FieldValue FROM BaseReturnCacheFields WHERE BaseReturnCacheID = ") +
                                 Int(aBaseReturnCacheID) + QStringLiteral(" AND FieldName = ") +
                                 Unicode(aFieldName, Module.GetDatabaseType()));
  if (q.IsEmpty()) return -1;
  q.First();
  aFieldValue = q.Fields(1).AsString().trimmed();
  return q.Fields(0).AsInteger();
}

void TBaseReturnCache::SaveBaseReturnCacheFieldValue(int aBaseReturnCacheID, const QString& aFieldName,
                                                     const QString& aFieldValue) {
  const TDatabaseType db = Module.GetDatabaseType();
  QString stored;
  const int id = GetBaseReturnCacheFieldValue(aBaseReturnCacheID, aFieldName, stored);
  QString statement;
  // An ID of -1 means that the look-up found no row, so stored is still empty and a row is
  // inserted. With a row found, stored "12.50" against a new "12.50" ends without a statement,
  // while a new "13.00" updates that row by its ID.
  if (id == -1) {
    TInsertQuery insert(QStringLiteral("BaseReturnCacheFields"), db);
    insert.AddIntegerField(QStringLiteral("BaseReturnCacheID"), aBaseReturnCacheID);
    insert.AddUnicodeStringField(QStringLiteral("FieldName"), aFieldName);
    insert.AddUnicodeStringField(QStringLiteral("FieldValue"), aFieldValue);
    statement = insert.GetQueryText();
  } else if (stored != aFieldValue) {
    TUpdateQuery update(QStringLiteral("BaseReturnCacheFields"), db);
    update.AddIntegerField(QStringLiteral("BaseReturnCacheID"), aBaseReturnCacheID);
    update.AddUnicodeStringField(QStringLiteral("FieldName"), aFieldName);
    update.AddUnicodeStringField(QStringLiteral("FieldValue"), aFieldValue);
    update.AddIntegerCondition(QStringLiteral("ID"), id);
    statement = update.GetQueryText();
  } else {
    return;
  }
  ExecuteOnUpdateQuery(Module, statement);
}
