#pragma once
// The statement piece that the listing queries share: the IDs of a company's documents (with
// its divisions) whose transaction date lies in a period, for an "in ( ... )" condition.

#include "foundation/date_time.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>

inline QString CompanyDocumentsOfPeriodSQL(TEngineWarehouseDataModule& Module, int UserID, TDateTime StartDate,
                                           TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  return QStringLiteral("SELECT ID FROM Documents WHERE ((Documents.[User ID]) IN (") +
         TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
         QStringLiteral(")) AND ((Documents.[Transaction Date])>=") + master_data::DateLiteral(StartDate, db) +
         QStringLiteral(") AND ((Documents.[Transaction Date])<=") + master_data::DateLiteral(EndDate, db) +
         QStringLiteral(")");
}
