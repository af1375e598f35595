#pragma once
// A company (the reporting party and its divisions) as a row of the warehouse's company
// table, its VAT registrations, and the link between company and division.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

#include <QString>

enum TVATNumberType {
  vntNoRegistration, vntFixedEstablishment, vntFiscalRepresentative, vntDirectRegistration, vntGlobalVATNumber,
  vntUnknown
};
enum TVATNumberVATReturnFrequency {
  vnvatfMonthly, vnvatfQuarterly, vnvatfOther, vnvatfNone, vnvatfNoFiling, vnvatYearly, vnvatBiMonthly
};
enum TVATNumberIntrastatFrequency { vnisfNone, vnisfMonthly, vnisfQuarterly, vnisfYear, vnisfNoFiling };
enum TVATNumberECListingFrequency {
  vnecfNone, vnecfMonthly, vnecfBiMonthly, vnecfQuarterly, vnecfYear, vnecfHalfYear, vnecfNoFiling
};
enum TVATNumberLocalListingFrequency {
  vnlofNone, vnlofMonthly, vnlofQuarterly, vnlofYearly, vnlofHalfYearly, vnlofNoFiling
};
enum TVATNumberOfficialLedgerFrequency { vnolfMonthly, vnolfQuarterly };
enum TVATNumberRefundListingFrequency { vnrefQuarterly, vnrefYearly, vnrefNoFiling };

// One VAT registration of a company in one country.
class TVATNumbers {
 public:
  TVATNumbers() { Clear(); }
  void Clear();
  void Assign(const TVATNumbers* source) {
    if (source && source != this) *this = *source;
  }

  int ID;
  int CompanyID;
  QString VATNumber;
  QString Country;
  TVATNumberType VATNumberType;
  TVATNumberVATReturnFrequency VATReturnFrequency;
  QString NameRepresentative;
  QString AddressRepresentative;
  QString ZIPRepresentative;
  QString CityRepresentative;
  QString TaxNumber;
  TVATNumberECListingFrequency ECListingFrequency;
  TDateTime StartDate;
  TDateTime ExpiryDate;
  TVATNumberLocalListingFrequency LocalListingFrequency;
  QString EMailRepresentative;
  QString FaxRepresentative;
  QString TelephoneRepresentative;
  QString HouseNumberRepresentative;
  TCountry CountryRepresentative;
  QString VATNumberRepresentative;
  QString TaxNumberCountry;
  TVATNumberIntrastatFrequency IntrastatFrequencyIn;
  TVATNumberIntrastatFrequency IntrastatFrequencyOut;
  QString TaxNumberRepresentative;
};

// One company or division row. The writers of the four checked fields store a safe default
// for a value out of range.
class TCompanies {
 public:
  void Assign(const TCompanies* source) {
    if (source && source != this) *this = *source;
  }

  int ID = -1;
  QString Code;
  QString Name;
  QString Responsible;
  QString Address;
  QString ZIP;
  QString City;
  QString Country;
  QString Telephone;
  QString Fax;
  QString Email;
  QString RegisterOfCommerce;
  QString HouseNumber;
  QString POBox;
  int ClosingDay = 0;
  TDateTime ActivationDate = 0;
  int NamespaceID = -1;
  int CurrencyPriority = 3;
  int UseFirstCurrencyIfValid = 1;
  TCountry OptedForMossInCountry = laNoCountry;

  TReporterType ReporterType() const { return reporterType_; }
  void SetReporterType(int value);
  int BookYearStartMonth() const { return bookYearStartMonth_; }
  void SetBookYearStartMonth(int value) { bookYearStartMonth_ = (value >= 1 && value <= 12) ? value : 1; }
  int BookYearStartDay() const { return bookYearStartDay_; }
  void SetBookYearStartDay(int value) { bookYearStartDay_ = (value >= 1 && value <= 31) ? value : 1; }
  int OperatesInVATGroup() const { return operatesInVATGroup_; }
  void SetOperatesInVATGroup(int value) { operatesInVATGroup_ = (value == 0 || value == 1) ? value : 0; }

 private:
  TReporterType reporterType_ = ctNormal;
  int bookYearStartMonth_ = 1;
  int bookYearStartDay_ = 1;
  int operatesInVATGroup_ = 0;
};

// Which division belongs to which company.
class TCompanyCombinations {
 public:
  void Assign(const TCompanyCombinations& source) { *this = source; }
  int DivisionID = 0;
  int ID = 0;
  int CompanyID = 0;
  QString DivisionName;
  QString CompanyName;
  QString DivisionCode;
  QString CompanyCode;
};
