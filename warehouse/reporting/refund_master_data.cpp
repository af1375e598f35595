/*
 * Forwards each master-data lookup to one of the warehouse stores, built on the spot around
 * fModule for that call, so nothing is cached between calls.
 */
#include "warehouse/reporting/refund_master_data.h"

#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"

std::unique_ptr<TCompanies> TWarehouseRefundMasterData::GetCompany(int ID) { return TCompanyRecordStore(fModule).GetCompany(ID); }

std::unique_ptr<TCompanies> TWarehouseRefundMasterData::GetCompanyByVATNumber(const QString& VATNumber) {
  // The QString argument selects the store's text overload of GetCompany, while an int goes to the
  // ID lookup.
  return TCompanyRecordStore(fModule).GetCompany(VATNumber);
}

int TWarehouseRefundMasterData::GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) {
  return TCompanyStore(fModule).GetCompanyID(UserCode, aDate, Namespace);
}

std::unique_ptr<TVATNumbers> TWarehouseRefundMasterData::GetVATNumber(int CompId, const QString& VATNumber) {
  return TVATNumberStore(fModule).GetVATNumber(CompId, VATNumber);
}
