#pragma once
// The company operations of the master data that storing and validating a document use: a
// company code resolved to the warehouse company ID at a date (the company store's lookup).

#include "foundation/date_time.h"

#include <QString>

class TEngineWarehouseDataModule;

class TDocumentCompanies {
 public:
  explicit TDocumentCompanies(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The ID of the company with that code in the namespace (reporters of the namespace or of
  // namespace -1 first, then other companies; of several versions the newest valid on aDate);
  // -1 for an empty or unknown code or a failed lookup. Answers are cached in the module.
  int GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace);

 private:
  TEngineWarehouseDataModule& Module;
};
