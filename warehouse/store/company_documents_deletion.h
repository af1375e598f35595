#pragma once
// Deleting the stored documents of a set of companies whose transaction date lies in a range,
// and in one step all, only the VAT or only the Intrastat documents of such companies with their
// error-log rows; every removed document and error row leaves a delete-log entry.

#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

#include <QString>

#include <vector>

class TEngineWarehouseDataModule;

class TCompanyDocumentsDeletion {
 public:
  explicit TCompanyDocumentsDeletion(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Deletes every stored document of the companies, of the range when both dates are given (-1
  // is no limit), with all its rows. Joins a transaction the caller has open; otherwise one of
  // its own, rolled back and raised again on a failure. The result is ''.
  QString DeleteDocuments(TDateTime StartDate, TDateTime EndDate, const std::vector<int>& UserIDs);
  // edbtAll: DeleteDocuments and the companies' error-log rows of the range; edbtVAT: the
  // documents with VAT-return rows and no Intrastat rows; edbtIntrastat (and edbtHistory): the
  // documents with Intrastat rows and no VAT-return rows, each deleted on its own (one a filed
  // return covers is kept). The range applies when both dates are above -1. Everything is one
  // transaction, rolled back and raised again on a failure. The result is ''.
  QString DeleteDocumentsInDateRange(TEmptyDatabaseTypes EmptyDBType, TDateTime DeletionStartDate,
                                     TDateTime DeletionEndDate, const std::vector<int>& UserIDs);

 private:
  void DeleteOneByOne(const QString& Reason, const QString& Condition);

  TEngineWarehouseDataModule& Module;
};
