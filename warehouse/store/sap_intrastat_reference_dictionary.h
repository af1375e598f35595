#pragma once
// The reconciliation dictionary between SAP Intrastat documents and their financial documents:
// one IntrastatToVATReference row per pair of Intrastat document number and FI document number
// of a company and its fiscal years, never stored twice.

class TDictionaryItem;
class TEngineWarehouseDataModule;

class TSAPIntrastatReferenceDictionary {
 public:
  explicit TSAPIntrastatReferenceDictionary(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Stores the entry unless a row with the same numbers, company and fiscal years exists.
  // Database errors rise to the caller.
  void StoreInSAPIntrastatToVATReferenceDictionnary(const TDictionaryItem& aDictionaryItem);

 private:
  TEngineWarehouseDataModule& Module;
};
