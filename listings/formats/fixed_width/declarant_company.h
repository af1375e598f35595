#pragma once
// The declaring company of a listing as the fixed-format files carry it: its name and address from
// the warehouse and its VAT registration in the file's country.

#include "foundation/company_records.h"
#include "foundation/country.h"

#include <QString>

#include <vector>

class TDeclarantCompany {
 public:
  // The company of the listing's user, read through a warehouse source made for the call.
  static TDeclarantCompany Load(int UserID);

  const TCompanies& Company() const { return FCompany; }
  // The VAT number of the first registration in the country; raises "User (name) has no VAT
  // Number in CC." when there is none.
  QString VATNumber(TCountry Country) const;

 private:
  TCompanies FCompany;
  std::vector<TVATNumbers> FVATNumbers;
};
