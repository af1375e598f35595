#pragma once
// A company as a company-data XML document (root element "CompanyData"), as reporting
// documents and the master-data import carry it, and the copy of its data into a company row.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "reporting_document/binding/reporting_document_nodes.h"

#include <QString>

#include <memory>

class TReportingCompany {
 public:
  // An empty company-data document.
  TReportingCompany();
  // Parses the text and binds its root "CompanyData" in place of the current document.
  void LoadFromXMLString(const QString& XMLString);
  std::shared_ptr<IXMLCompanyData> GetInterface() const { return root_; }
  // The first VAT registration in the country; raises when there is none.
  std::shared_ptr<IXMLCompanyData_VATNumber> GetVATNumber(TCountry country) const;
  // The registration in the company's own country.
  std::shared_ptr<IXMLCompanyData_VATNumber> GetLocalVATNumber() const;
  // True when the company has a non-blank VAT number in the country; never raises.
  bool HasVATNumberInCountry(TCountry country) const;

 private:
  std::shared_ptr<IXMLCompanyData> root_;
};

// Copies the company's code, name and address data into the row; other fields stay.
void AssignCompanyFromReportingCompany(const TReportingCompany& company, TCompanies& target);
