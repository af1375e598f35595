#include "reporting_document/binding/reporting_company.h"

#include "platform/exception.h"

namespace {

std::shared_ptr<IXMLCompanyData> ParseCompanyData(const QString& xml) {
  auto document = TXMLDocument::Create();
  document->RegisterDocBinding("CompanyData", &NewXMLNode<TXMLCompanyData>);
  document->LoadFromXML(xml);
  std::shared_ptr<IXMLNode> root = document->DocumentElement();
  auto* bound = root ? dynamic_cast<IXMLCompanyData*>(root.get()) : nullptr;
  if (bound == nullptr) throw InterfaceNotSupported();
  return std::shared_ptr<IXMLCompanyData>(root, bound);
}

}  // namespace

TReportingCompany::TReportingCompany() : root_(ParseCompanyData(QStringLiteral("<CompanyData></CompanyData>"))) {}

void TReportingCompany::LoadFromXMLString(const QString& XMLString) { root_ = ParseCompanyData(XMLString); }

std::shared_ptr<IXMLCompanyData_VATNumber> TReportingCompany::GetVATNumber(TCountry country) const {
  auto numbers = root_->VATNumber();
  for (int i = 0; i < numbers->Count(); ++i) {
    auto number = numbers->Items(i);
    if (CodeToCountry(number->VATNumberCountry(), laNoCountry) == country) return number;
  }
  throw Exception(QStringLiteral("User (%1) has no VAT Number in %2.").arg(root_->Name(), CountryToCode(country)));
}

std::shared_ptr<IXMLCompanyData_VATNumber> TReportingCompany::GetLocalVATNumber() const {
  return GetVATNumber(CodeToCountry(root_->Country(), laNoCountry));
}

bool TReportingCompany::HasVATNumberInCountry(TCountry country) const {
  try {
    return !GetVATNumber(country)->VATNumber().trimmed().isEmpty();
  } catch (...) {
    return false;
  }
}

void AssignCompanyFromReportingCompany(const TReportingCompany& company, TCompanies& target) {
  const auto data = company.GetInterface();
  target.Code = data->UserID();
  target.Name = data->Name();
  target.Address = data->Address();
  target.ZIP = data->ZIP();
  target.City = data->City();
  target.Country = data->Country();
  target.Telephone = data->Telephone();
  target.Fax = data->Fax();
  target.Email = data->Email();
  target.RegisterOfCommerce = data->RegisterOfCommerce();
  target.HouseNumber = data->HouseNumber();
  target.POBox = data->POBox();
}
