#pragma once
// The master data that the editable copy of a refund document reads, on the warehouse's
// company and VAT-number stores.

#include "refunds/refund_model.h"

class TEngineWarehouseDataModule;

class TWarehouseRefundMasterData : public IRefundMasterData {
 public:
  explicit TWarehouseRefundMasterData(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  std::unique_ptr<TCompanies> GetCompany(int ID) override;
  std::unique_ptr<TCompanies> GetCompanyByVATNumber(const QString& VATNumber) override;
  // The company of the code in the namespace at the date (the version active then).
  int GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) override;
  std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, const QString& VATNumber) override;

 private:
  TEngineWarehouseDataModule& fModule;
};
