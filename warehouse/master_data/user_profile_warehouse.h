#pragma once
// The warehouse side of the user profile: a profile's own data module on the configured
// warehouse, answering the profile's questions through the master-data topics.

#include "foundation/user_profile.h"
#include "reporting_document/binding/reporting_company.h"
#include "foundation/refund_properties_vat_number.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <memory>

// The selected company of a profile as company-data document.
class TProfileReportingCompany : public IProfileReportingCompany {
 public:
  std::unique_ptr<IProfileReportingCompany> Clone() const override;
  QString CompanyDataCountry() const override;
  QString CompanyDataName() const override;
  QString CompanyDataAddress() const override;
  QString CompanyDataZIP() const override;
  QString CompanyDataCity() const override;
  QString CompanyDataVATNumber(TCountry Country) const override;
  TReportingCompany Company;
};

// The refund data of the selected VAT number.
class TProfileRefundProperties : public IProfileRefundProperties {
 public:
  TRefundPropertiesVATNumber Properties;
};

class TUserProfileWarehouse : public IUserProfileWarehouse {
 public:
  // The module is the profile's own.
  explicit TUserProfileWarehouse(std::unique_ptr<TEngineWarehouseDataModule> Module);

  void CheckDatabaseConfiguration() override;
  void GetUsers(TUserCompanyList& userList, const QString& AuthorizationName, bool SortOnCode) override;
  void ResetUsersBuffer() override;
  QString GetExtraUserIDsSQL(int UserID) override;
  QString GetExtraUserCodesSQL(const QString& UserIDsSQL) override;
  void GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList, TDateTime VATNumbersValidOnDate,
                                   bool OnlyShowRealVATNumber, TPreviewType ReturnType,
                                   const IProfileReportingCompany* ReportingCompany) override;
  void GetListOfCountries(int UserID, TCountryCollection& CountryList) override;
  void GetVATNumbers(int CompId, TVATNumberList& VATNumbersObjectList) override;
  std::unique_ptr<TCompanies> GetCompany(int ID) override;
  std::unique_ptr<IProfileReportingCompany> NewReportingCompany() override;
  void GetCompany(int ID, IProfileReportingCompany& Company) override;
  std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, TCountry Country) override;
  std::unique_ptr<IProfileRefundProperties> NewRefundProperties() override;
  std::unique_ptr<IProfileRefundProperties> GetVATNumberRefundProperties(int VATNrID) override;

  TEngineWarehouseDataModule& Module() { return *fModule; }

 private:
  std::unique_ptr<TEngineWarehouseDataModule> fModule;
};

// Installs the factory that gives every new user profile a data module on the configured
// warehouse; the program calls it at start-up.
void InstallUserProfileWarehouseFactory();
