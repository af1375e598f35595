#pragma once
// Shared pieces of the store's tests: reporting settings held in memory for one test, and the
// reading of a row of plain SQL as a list of values.

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <memory>

namespace store_test {

// A global settings store over an in-memory settings table, removed again at the end of scope.
using dovrin::test::SettingsScope;

// The first row of a plain SQLite statement; empty when it gives none.
inline QVariantList Row(TEngineWarehouseDataModule& m, const QString& sql) {
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  QVariantList values;
  if (!q.exec(sql) || !q.next()) return values;
  for (int i = 0; i < q.record().count(); ++i) values << q.value(i);
  return values;
}

// The values of a row with NULL shown as "NULL", whatever type the column gives its NULL.
inline QVariantList Nulls(QVariantList values) {
  for (QVariant& v : values)
    if (v.isNull()) v = QStringLiteral("NULL");
  return values;
}

inline int Count(TEngineWarehouseDataModule& m, const QString& table) {
  return warehouse_test::Scalar(m, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt();
}

}  // namespace store_test
