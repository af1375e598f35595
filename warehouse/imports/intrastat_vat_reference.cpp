/*
 * Records one Intrastat-to-VAT pair in the warehouse at most once. The five identifying values of
 * the item first form a lock, then the WHERE clause of a lookup, and an INSERT follows just when
 * that lookup comes back empty. Lock, lookup and insert belong to one transaction, so a database
 * error on the way leaves by exception before the commit.
 */
#include "warehouse/imports/intrastat_vat_reference.h"

#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"

void TIntrastatVATReference::StoreInSAPIntrastatToVATReferenceDictionnary(const TDictionaryItem& aDictionaryItem) {
  const TDictionaryItem& item = aDictionaryItem;
  const TDatabaseType db = Module.GetDatabaseType();
  // The look and the entry it makes are one step against every other copy of the program that
  // enters the same item.
  TWarehouseLocks locks;
  // These five parts are the same five that the WHERE clause below compares. A column added to one
  // has to be added to the other, or two copies could enter equal items under different locks.
  locks.Add(TLockIdentity(QStringLiteral("intrastat reference"))
                .AddText(ltIntrastatNumber, item.IntrastatNumber)
                .AddText(ltIntrastatVATNumber, item.VATNumber)
                .AddExact(QString::number(item.UserID))
                .AddExact(QString::number(item.FiscalYear))
                .AddExact(QString::number(item.FiscalYearLogistical)));
  TWarehouseTransaction transaction(Module, locks);
  {
    TPooledQuery read(Module);
    const TWarehouseQuery& found = read.Open(
        QStringLiteral("SELECT * FROM IntrastatToVATReference WHERE (IntrastatNumber = ") +
        TQueryField::FormatQueryStringValue(item.IntrastatNumber, db) + QStringLiteral(") AND ") +
        QStringLiteral("(VATNumber = ") + TQueryField::FormatQueryStringValue(item.VATNumber, db) +
        QStringLiteral(") AND ") + QStringLiteral("(UserID = ") + TQueryField::FormatQueryIntegerValue(item.UserID, db) +
        QStringLiteral(") AND ") + QStringLiteral("(FiscalYear = ") +
        TQueryField::FormatQueryIntegerValue(item.FiscalYear, db) + QStringLiteral(") AND ") +
        QStringLiteral("(FiscalYearLogistical = ") + TQueryField::FormatQueryIntegerValue(item.FiscalYearLogistical, db) +
        QStringLiteral(")"));
    if (!found.IsEmpty()) {
      // Nothing has been written at this point; the commit just ends the transaction.
      transaction.Commit();
      return;
    }
  }
  TInsertQuery insert(QStringLiteral("IntrastatToVATReference"), db);
  insert.AddStringField(QStringLiteral("IntrastatNumber"), item.IntrastatNumber);
  insert.AddStringField(QStringLiteral("VATNumber"), item.VATNumber);
  insert.AddIntegerField(QStringLiteral("UserID"), item.UserID);
  insert.AddIntegerField(QStringLiteral("FiscalYear"), item.FiscalYear);
  insert.AddIntegerField(QStringLiteral("FiscalYearLogistical"), item.FiscalYearLogistical);
  // ParentFileID takes no part in the lookup, so an entry met again in another file keeps the
  // ParentFileID it was first stored with.
  insert.AddIntegerField(QStringLiteral("ParentFileID"), item.ParentFileID);
  ExecuteOnUpdateQuery(Module, insert.GetQueryText());
  transaction.Commit();
}
