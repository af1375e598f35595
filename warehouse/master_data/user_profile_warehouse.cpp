#include "warehouse/master_data/user_profile_warehouse.h"

#include "platform/exception.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/users_and_roles.h"
#include "warehouse/master_data/vat_number_store.h"

std::unique_ptr<IProfileReportingCompany> TProfileReportingCompany::Clone() const {
  auto copy = std::make_unique<TProfileReportingCompany>();
  copy->Company.LoadFromXMLString(Company.GetInterface()->OwnerDocument()->XML());
  return copy;
}

QString TProfileReportingCompany::CompanyDataCountry() const { return Company.GetInterface()->Country(); }
QString TProfileReportingCompany::CompanyDataName() const { return Company.GetInterface()->Name(); }
QString TProfileReportingCompany::CompanyDataAddress() const { return Company.GetInterface()->Address(); }
QString TProfileReportingCompany::CompanyDataZIP() const { return Company.GetInterface()->ZIP(); }
QString TProfileReportingCompany::CompanyDataCity() const { return Company.GetInterface()->City(); }
QString TProfileReportingCompany::CompanyDataVATNumber(TCountry Country) const {
  return Company.GetVATNumber(Country)->VATNumber();
}

TUserProfileWarehouse::TUserProfileWarehouse(std::unique_ptr<TEngineWarehouseDataModule> Module)
    : fModule(std::move(Module)) {}

void TUserProfileWarehouse::CheckDatabaseConfiguration() { fModule->CheckDatabaseConfiguration(); }

void TUserProfileWarehouse::GetUsers(TUserCompanyList& userList, const QString& AuthorizationName, bool SortOnCode) {
  TUsersAndRoles(*fModule).GetUsers(userList, AuthorizationName, SortOnCode);
}

void TUserProfileWarehouse::ResetUsersBuffer() { TUsersAndRoles(*fModule).ResetUsersBuffer(); }

QString TUserProfileWarehouse::GetExtraUserIDsSQL(int UserID) {
  return TCompanyCombinationStore(*fModule).GetExtraUserIDsSQL(UserID);
}

QString TUserProfileWarehouse::GetExtraUserCodesSQL(const QString& UserIDsSQL) {
  return TCompanyCombinationStore(*fModule).GetExtraUserCodesSQL(UserIDsSQL);
}

void TUserProfileWarehouse::GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList,
                                                        TDateTime VATNumbersValidOnDate, bool OnlyShowRealVATNumber,
                                                        TPreviewType ReturnType,
                                                        const IProfileReportingCompany* ReportingCompany) {
  const auto* company = dynamic_cast<const TProfileReportingCompany*>(ReportingCompany);
  TVATNumberStore(*fModule).GetListOfAvailableCountries(UserID, CountryList, VATNumbersValidOnDate,
                                                        OnlyShowRealVATNumber, ReturnType,
                                                        company ? &company->Company : nullptr);
}

void TUserProfileWarehouse::GetListOfCountries(int UserID, TCountryCollection& CountryList) {
  TVATNumberStore(*fModule).GetListOfCountries(UserID, CountryList);
}

void TUserProfileWarehouse::GetVATNumbers(int CompId, TVATNumberList& VATNumbersObjectList) {
  TVATNumberStore(*fModule).GetVATNumbers(CompId, &VATNumbersObjectList);
}

std::unique_ptr<TCompanies> TUserProfileWarehouse::GetCompany(int ID) { return TCompanyRecordStore(*fModule).GetCompany(ID); }

std::unique_ptr<IProfileReportingCompany> TUserProfileWarehouse::NewReportingCompany() {
  return std::make_unique<TProfileReportingCompany>();
}

void TUserProfileWarehouse::GetCompany(int ID, IProfileReportingCompany& Company) {
  auto* company = dynamic_cast<TProfileReportingCompany*>(&Company);
  if (!company) throw Exception(QStringLiteral("The profile's company is not company data of this warehouse"));
  TCompanyStore(*fModule).GetCompany(ID, &company->Company);
}

std::unique_ptr<TVATNumbers> TUserProfileWarehouse::GetVATNumber(int CompId, TCountry Country) {
  return TVATNumberStore(*fModule).GetVATNumber(CompId, Country);
}

std::unique_ptr<IProfileRefundProperties> TUserProfileWarehouse::NewRefundProperties() {
  return std::make_unique<TProfileRefundProperties>();
}

std::unique_ptr<IProfileRefundProperties> TUserProfileWarehouse::GetVATNumberRefundProperties(int VATNrID) {
  auto result = std::make_unique<TProfileRefundProperties>();
  result->Properties = *TVATNumberStore(*fModule).GetVATNumberRefundProperties(VATNrID);
  return result;
}

void InstallUserProfileWarehouseFactory() {
  SetUserProfileWarehouseFactory([]() -> std::unique_ptr<IUserProfileWarehouse> {
    return std::make_unique<TUserProfileWarehouse>(std::make_unique<TEngineWarehouseDataModule>());
  });
}
