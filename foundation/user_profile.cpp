#include "foundation/user_profile.h"

#include "foundation/engine_registry.h"
#include "foundation/user_rights.h"
#include "platform/exception.h"

namespace {
TUserProfileWarehouseFactory& Factory() {
  static TUserProfileWarehouseFactory factory;
  return factory;
}
}  // namespace

void SetUserProfileWarehouseFactory(TUserProfileWarehouseFactory factory) { Factory() = std::move(factory); }

TActualUserProfile::TActualUserProfile() {
  CreateEngineWareHouseDataModule();
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  StartDate = EncodeDate(year, month, 1);
  EndDate = IncMonth(StartDate, 1);
  fVATNumber = std::make_unique<TVATNumbers>();
  fCompany = std::make_unique<TCompanies>();
  fReportingCompany = fEngineWarehouseDM->NewReportingCompany();
  fCountriesForCurrentCompany = std::make_unique<TCountryCollection>();
  fVATNumberRefundProperties = fEngineWarehouseDM->NewRefundProperties();
}

TActualUserProfile::~TActualUserProfile() = default;

void TActualUserProfile::CreateEngineWareHouseDataModule() {
  fEngineWarehouseDM.reset();
  if (!Factory()) throw Exception(QStringLiteral("No warehouse data module is available for the user profile"));
  fEngineWarehouseDM = Factory()();
  if (!fEngineWarehouseDM) throw Exception(QStringLiteral("No warehouse data module is available for the user profile"));
  fEngineWarehouseDM->CheckDatabaseConfiguration();
  GetUsers();
}

void TActualUserProfile::GetUsers() {
  fUsers.clear();
  fEngineWarehouseDM->ResetUsersBuffer();
  // A run without a logged-in user has no authorised companies.
  const TCurrentUser* user = CurrentUser();
  if (!user) return;
  const bool sortOnCode = ReadSentrixRegistryInteger(QStringLiteral("SortOnCompanyCode"), 1) == 1;
  fEngineWarehouseDM->GetUsers(fUsers, user->AuthorizationName, sortOnCode);
}

void TActualUserProfile::SetCompanyID(int Value) {
  fCompanyID = Value;
  fUsersSQL.clear();
  fUsersCodesSQL.clear();
  fHasSubCompanies = false;
  if (!fCountriesForCurrentCompany) fCountriesForCurrentCompany = std::make_unique<TCountryCollection>();
  fCountriesForCurrentCompany->Clear();
  fVATNumberList.clear();
  fCompany = std::make_unique<TCompanies>();
  if (!fReportingCompany) fReportingCompany = fEngineWarehouseDM->NewReportingCompany();
  if (Value != -1) {
    fUsersSQL = fEngineWarehouseDM->GetExtraUserIDsSQL(Value);
    fHasSubCompanies = fUsersSQL.contains(QStringLiteral(", "));
    fUsersCodesSQL = fEngineWarehouseDM->GetExtraUserCodesSQL(fUsersSQL);
    fEngineWarehouseDM->GetListOfAvailableCountries(Value, *fCountriesForCurrentCompany, 0, true, ptVATReturn, nullptr);
    fEngineWarehouseDM->GetVATNumbers(Value, fVATNumberList);
    if (std::unique_ptr<TCompanies> company = fEngineWarehouseDM->GetCompany(Value)) fCompany = std::move(company);
    fEngineWarehouseDM->GetCompany(Value, *fReportingCompany);
  }
  LoadVATNumber();
}

void TActualUserProfile::LoadVATNumber() {
  fVATNumber.reset();
  fVATNumberRefundProperties.reset();
  if (fCompanyID != -1) {
    std::unique_ptr<TVATNumbers> number = fEngineWarehouseDM->GetVATNumber(fCompanyID, fCountry);
    if (number && number->ID != -1) {
      fVATNumberRefundProperties = fEngineWarehouseDM->GetVATNumberRefundProperties(number->ID);
      fVATNumber = std::move(number);
    }
  }
  if (!fVATNumber) {
    fVATNumber = std::make_unique<TVATNumbers>();
    fVATNumberRefundProperties.reset();
  }
  if (!fVATNumberRefundProperties) fVATNumberRefundProperties = fEngineWarehouseDM->NewRefundProperties();
}

void TActualUserProfile::SetCountry(TCountry Value) {
  fCountry = Value;
  RefundReturnCountry = laNoCountry;
  LoadVATNumber();
}

void TActualUserProfile::SetExtraReportsType(const QString& Value) { fExtraReportsType = Value.trimmed().toUpper(); }

void TActualUserProfile::ResetData() {
  fCompanyID = -1;
  SetCountry(laNoCountry);
}

bool TActualUserProfile::IsCorrectionReturn() const {
  switch (ReturnType) {
    case ptVATReturn: return VATReturnType == vrtCorrection;
    case ptIntrastat: return IntrastatType == it_Correction;
    default: return false;
  }
}

TDateTime TActualUserProfile::GetCorrectionStartDate() const {
  int month = CorrectionMonth;
  if (CorrectionPeriodicity == vrpttQuarterly) month = CorrectionMonth * 3 - 2;
  else if (CorrectionPeriodicity == vrpttBiMonthly) month = CorrectionMonth * 2 - 1;
  TDateTime value = 0;
  if (!TryEncodeDate(CorrectionYear, month, 1, value)) return 0;
  return value;
}

TDateTime TActualUserProfile::GetCorrectionEndDate() const {
  int months = 1;
  if (CorrectionPeriodicity == vrpttQuarterly) months = 3;
  else if (CorrectionPeriodicity == vrpttBiMonthly) months = 2;
  try {
    return IncMonth(GetCorrectionStartDate(), months) - 1;
  } catch (const std::exception&) {
    return 0;
  }
}

std::unique_ptr<TCountryCollection> TActualUserProfile::GetAllCountries(int CompanyID) {
  auto countries = std::make_unique<TCountryCollection>();
  fEngineWarehouseDM->GetListOfCountries(CompanyID, *countries);
  return countries;
}

std::unique_ptr<TCountryCollection> TActualUserProfile::GetCountriesForCurrentCompany(
    TDateTime ADate, TPreviewType ReturnType, const IProfileReportingCompany* ReportingCompany) {
  auto countries = std::make_unique<TCountryCollection>();
  if (fCompanyID != -1)
    fEngineWarehouseDM->GetListOfAvailableCountries(fCompanyID, *countries, ADate, true, ReturnType, ReportingCompany);
  return countries;
}

TCountry TActualUserProfile::GetCountryCompanyEstablished() const {
  if (fCompany) return CodeToCountry(fCompany->Country, laNoCountry);
  if (fReportingCompany) return CodeToCountry(fReportingCompany->CompanyDataCountry(), laNoCountry);
  return laNoCountry;
}

void TActualUserProfile::Assign(const TActualUserProfile& Source) {
  if (&Source == this) return;
  fCompanyID = Source.fCompanyID;
  StartDate = Source.StartDate;
  EndDate = Source.EndDate;
  ReturnType = Source.ReturnType;
  VATReturnPeriod = Source.VATReturnPeriod;
  VATReturnSimulationDate = Source.VATReturnSimulationDate;
  VATReturnType = Source.VATReturnType;
  VATReturnDisplayType = Source.VATReturnDisplayType;
  IntrastatType = Source.IntrastatType;
  IntrastatFrequencyIn = Source.IntrastatFrequencyIn;
  IntrastatFrequencyOut = Source.IntrastatFrequencyOut;
  ExtrastatType = Source.ExtrastatType;
  ReconciliationType = Source.ReconciliationType;
  ReconciliationPeriod = Source.ReconciliationPeriod;
  ReconciliationDisplayType = Source.ReconciliationDisplayType;
  AnalysisType = Source.AnalysisType;
  ECListingType = Source.ECListingType;
  ECListingDisplayType = Source.ECListingDisplayType;
  ECListingFrequency = Source.ECListingFrequency;
  LocalListingLineType = Source.LocalListingLineType;
  LocalListingFrequency = Source.LocalListingFrequency;
  LedgerType = Source.LedgerType;
  OfficialLedgerFrequency = Source.OfficialLedgerFrequency;
  fCountry = Source.fCountry;
  RefundReturnCountry = Source.RefundReturnCountry;
  RefundReturnFrequency = Source.RefundReturnFrequency;
  RefundReturnType = Source.RefundReturnType;
  fExtraReportsType = Source.fExtraReportsType;
  CorrectionYear = Source.CorrectionYear;
  CorrectionMonth = Source.CorrectionMonth;
  CorrectionPeriodicity = Source.CorrectionPeriodicity;
  CalculationInProgress = Source.CalculationInProgress;
  ReturnLanguage = Source.ReturnLanguage;
  // Each profile owns its records: the source's are copied, so either profile may go first.
  fVATNumber = std::make_unique<TVATNumbers>();
  if (Source.fVATNumber) fVATNumber->Assign(Source.fVATNumber.get());
  fVATNumberList.clear();
  for (const auto& number : Source.fVATNumberList) {
    auto copy = std::make_unique<TVATNumbers>();
    copy->Assign(number.get());
    fVATNumberList.push_back(std::move(copy));
  }
  fCompany = std::make_unique<TCompanies>();
  if (Source.fCompany) fCompany->Assign(Source.fCompany.get());
  if (Source.fReportingCompany) fReportingCompany = Source.fReportingCompany->Clone();
}
