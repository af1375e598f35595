#pragma once
// The working context of one interactive user: the selected company, country and period and the
// choice of report kinds, from which the engine's national forms are built. The profile owns its
// own warehouse data module and reads the companies the current user may report for.
//
// The warehouse data module and the company-data document live in libraries above the
// foundation, so the profile sees them through the small interfaces below; the warehouse library
// installs the factory that makes its data module for a profile.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/language.h"
#include "foundation/reporting_types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The selected company as company-data document.
class IProfileReportingCompany {
 public:
  virtual ~IProfileReportingCompany() = default;
  virtual std::unique_ptr<IProfileReportingCompany> Clone() const = 0;
  // The "Country" element of the company data; empty when there is none.
  virtual QString CompanyDataCountry() const = 0;
  // The "Name", "Address", "ZIP" and "City" elements; empty when missing.
  virtual QString CompanyDataName() const = 0;
  virtual QString CompanyDataAddress() const = 0;
  virtual QString CompanyDataZIP() const = 0;
  virtual QString CompanyDataCity() const = 0;
  // The VATNumber element of the company's first VAT registration in the country; raises the
  // company-data document's error when the company has none there.
  virtual QString CompanyDataVATNumber(TCountry Country) const = 0;
};

// The refund bank and contact data of one VAT number; the profile holds one without reading it.
class IProfileRefundProperties {
 public:
  virtual ~IProfileRefundProperties() = default;
};

// One company the user may report for: the line "code - name" and the company ID.
struct TUserCompanyLine {
  QString Text;
  int CompanyID = -1;
};
using TUserCompanyList = std::vector<TUserCompanyLine>;
using TVATNumberList = std::vector<std::unique_ptr<TVATNumbers>>;

// What the profile needs of its warehouse data module.
class IUserProfileWarehouse {
 public:
  virtual ~IUserProfileWarehouse() = default;
  virtual void CheckDatabaseConfiguration() = 0;
  virtual void GetUsers(TUserCompanyList& userList, const QString& AuthorizationName, bool SortOnCode) = 0;
  virtual void ResetUsersBuffer() = 0;
  virtual QString GetExtraUserIDsSQL(int UserID) = 0;
  virtual QString GetExtraUserCodesSQL(const QString& UserIDsSQL) = 0;
  virtual void GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList, TDateTime VATNumbersValidOnDate,
                                           bool OnlyShowRealVATNumber, TPreviewType ReturnType,
                                           const IProfileReportingCompany* ReportingCompany) = 0;
  virtual void GetListOfCountries(int UserID, TCountryCollection& CountryList) = 0;
  // Empties the list and adds the company's VAT registrations.
  virtual void GetVATNumbers(int CompId, TVATNumberList& VATNumbersObjectList) = 0;
  virtual std::unique_ptr<TCompanies> GetCompany(int ID) = 0;
  virtual std::unique_ptr<IProfileReportingCompany> NewReportingCompany() = 0;
  virtual void GetCompany(int ID, IProfileReportingCompany& Company) = 0;
  // nullptr when the company has no VAT number in the country.
  virtual std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, TCountry Country) = 0;
  virtual std::unique_ptr<IProfileRefundProperties> NewRefundProperties() = 0;
  virtual std::unique_ptr<IProfileRefundProperties> GetVATNumberRefundProperties(int VATNrID) = 0;
};

using TUserProfileWarehouseFactory = std::function<std::unique_ptr<IUserProfileWarehouse>()>;
// Installed by the program (tests install fakes); an empty factory removes it.
void SetUserProfileWarehouseFactory(TUserProfileWarehouseFactory factory);

class TActualUserProfile {
 public:
  // Makes the profile's data module (raises an Exception when no factory is installed) and loads
  // the user's companies.
  TActualUserProfile();
  ~TActualUserProfile();
  TActualUserProfile(const TActualUserProfile&) = delete;
  TActualUserProfile& operator=(const TActualUserProfile&) = delete;

  void CreateEngineWareHouseDataModule();
  // The companies of the current user; empty without a current user.
  void GetUsers();
  // Copies the selection and report choices of Source; owned records are copied, not shared.
  void Assign(const TActualUserProfile& Source);
  void ResetData();
  bool IsCorrectionReturn() const;
  TDateTime GetCorrectionStartDate() const;
  TDateTime GetCorrectionEndDate() const;
  std::unique_ptr<TCountryCollection> GetAllCountries(int CompanyID);
  std::unique_ptr<TCountryCollection> GetCountriesForCurrentCompany(TDateTime ADate, TPreviewType ReturnType,
                                                                    const IProfileReportingCompany* ReportingCompany);
  TCountry GetCountryCompanyEstablished() const;

  IUserProfileWarehouse* EngineWarehouseDM() const { return fEngineWarehouseDM.get(); }
  const TUserCompanyList& Users() const { return fUsers; }
  int CompanyID() const { return fCompanyID; }
  void SetCompanyID(int Value);
  const QString& UsersSQL() const { return fUsersSQL; }
  const QString& UsersCodesSQL() const { return fUsersCodesSQL; }
  TCountry Country() const { return fCountry; }
  void SetCountry(TCountry Value);
  const QString& ExtraReportsType() const { return fExtraReportsType; }
  void SetExtraReportsType(const QString& Value);
  bool HasSubCompanies() const { return fHasSubCompanies; }
  TVATNumbers* VATNumber() const { return fVATNumber.get(); }
  const TVATNumberList& VATNumberList() const { return fVATNumberList; }
  TCompanies* Company() const { return fCompany.get(); }
  IProfileReportingCompany* ReportingCompany() const { return fReportingCompany.get(); }
  IProfileRefundProperties* VATNumberRefundProperties() const { return fVATNumberRefundProperties.get(); }
  const TCountryCollection& CountriesForCurrentCompany() const { return *fCountriesForCurrentCompany; }

  // Plain selections and report choices.
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  TPreviewType ReturnType = ptVATReturn;
  int CorrectionYear = -1;
  int CorrectionMonth = -1;
  bool CalculationInProgress = false;
  TVATReturnPeriodTimeType VATReturnPeriod = vrpttNoPeriod;
  TVATReturnPeriodTimeType VATBookPeriod = vrpttNoPeriod;
  TDateTime VATReturnSimulationDate = 0;
  TVATNumberIntrastatFrequency IntrastatFrequencyIn = vnisfMonthly;
  TVATNumberIntrastatFrequency IntrastatFrequencyOut = vnisfMonthly;
  TIntrastatReportType IntrastatType = it_Temp;
  TReconciliationType ReconciliationType = recSales;
  TAnalysisType AnalysisType = anaVATCode;
  TLocalListingLineType LocalListingLineType = locSales;
  TOfficialLedgerType LedgerType = ltSales;
  TVATNumberOfficialLedgerFrequency OfficialLedgerFrequency = vnolfMonthly;
  TVATReturnType VATReturnType = vrtNormal;
  TTaal ReturnLanguage = taEngels;
  TCountry RefundReturnCountry = laNoCountry;
  TVATNumberLocalListingFrequency LocalListingFrequency = vnlofMonthly;
  TLocalListingType LocalListingType = lltNormal;
  TVATNumberRefundListingFrequency RefundReturnFrequency = vnrefQuarterly;
  TRefundReturnType RefundReturnType = rrtNormal;
  TExtrastatReportType ExtrastatType = et_Sales;
  TICListingType ECListingType = icltSales;
  TVATReturnDisplayType ECListingDisplayType = vrdShowAll;
  TVATReturnDisplayType VATReturnDisplayType = vrdShowAll;
  TVATReturnDisplayType ReconciliationDisplayType = vrdShowAll;
  TVATNumberECListingFrequency ECListingFrequency = vnecfNone;
  TVATReturnPeriodTimeType CorrectionPeriodicity = vrpttNoPeriod;
  TVATReturnPeriodTimeType ReconciliationPeriod = vrpttNoPeriod;
  int ECListingActivePage = 0;

 private:
  void LoadVATNumber();

  std::unique_ptr<IUserProfileWarehouse> fEngineWarehouseDM;
  TUserCompanyList fUsers;
  int fCompanyID = -1;
  QString fUsersSQL;
  QString fUsersCodesSQL;
  TCountry fCountry = laNoCountry;
  std::unique_ptr<TVATNumbers> fVATNumber;
  TVATNumberList fVATNumberList;
  std::unique_ptr<TCompanies> fCompany;
  std::unique_ptr<IProfileReportingCompany> fReportingCompany;
  std::unique_ptr<TCountryCollection> fCountriesForCurrentCompany;
  std::unique_ptr<IProfileRefundProperties> fVATNumberRefundProperties;
  QString fExtraReportsType;
  bool fHasSubCompanies = false;
};
