#pragma once
// Shared pieces of the validation tests: the run log, and the messages the error log holds.

#include "document_processing/validation/tests/run_log.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace validation_test {

// The messages of the error-log rows, oldest first.
inline QStringList ErrorMessages(TEngineWarehouseDataModule& m) {
  QStringList found;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT Message FROM [Error Log] ORDER BY ID"));
  while (q.next()) found << q.value(0).toString();
  return found;
}

}  // namespace validation_test
