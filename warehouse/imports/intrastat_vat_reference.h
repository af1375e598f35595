#pragma once
// The reference dictionary from Intrastat numbers to VAT numbers: per company and fiscal year,
// which VAT number belongs to which Intrastat number, as auto-fill learns the pairs from SAP
// Intrastat documents.

#include "foundation/warehouse_rows.h"

class TEngineWarehouseDataModule;

class TIntrastatVATReference {
 public:
  explicit TIntrastatVATReference(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Adds the entry unless an identical one (numbers, company and both fiscal years) is there.
  // Database errors reach the caller.
  void StoreInSAPIntrastatToVATReferenceDictionnary(const TDictionaryItem& aDictionaryItem);

 private:
  TEngineWarehouseDataModule& Module;
};
