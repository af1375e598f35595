#include "foundation/company_records.h"

void TVATNumbers::Clear() {
  ID = -1;
  CompanyID = -1;
  VATNumber.clear();
  Country.clear();
  VATNumberType = vntUnknown;
  VATReturnFrequency = vnvatfNone;
  NameRepresentative.clear();
  AddressRepresentative.clear();
  ZIPRepresentative.clear();
  CityRepresentative.clear();
  TaxNumber.clear();
  ECListingFrequency = vnecfNone;
  StartDate = -1.0;
  ExpiryDate = -1.0;
  LocalListingFrequency = vnlofNone;
  EMailRepresentative.clear();
  FaxRepresentative.clear();
  TelephoneRepresentative.clear();
  HouseNumberRepresentative.clear();
  CountryRepresentative = laNoCountry;
  VATNumberRepresentative.clear();
  TaxNumberCountry.clear();
  IntrastatFrequencyIn = vnisfNone;
  IntrastatFrequencyOut = vnisfNone;
  TaxNumberRepresentative.clear();
}

void TCompanies::SetReporterType(int value) {
  reporterType_ = (value >= ctNormal && value <= ctAutomaticCreatedDivision) ? static_cast<TReporterType>(value)
                                                                              : ctNormal;
}
