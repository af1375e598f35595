#include "listings/formats/fixed_width/declarant_company.h"

#include "foundation/listing_queries.h"
#include "platform/exception.h"

TDeclarantCompany TDeclarantCompany::Load(int UserID) {
  TDeclarantCompany company;
  CreateListingQueries()->GetCompany(UserID, company.FCompany, company.FVATNumbers);
  return company;
}

QString TDeclarantCompany::VATNumber(TCountry Country) const {
  for (const TVATNumbers& registration : FVATNumbers) {
    if (CodeToCountry(registration.Country) == Country) return registration.VATNumber;
  }
  throw Exception(QStringLiteral("User (%1) has no VAT Number in %2.").arg(FCompany.Name, CountryToCode(Country)));
}
