#pragma once
// Fakes of what the current user's profile needs of the warehouse: a company-data document with
// settable elements and a warehouse that answers every question with nothing, for tests to
// override where they need data.

#include <QMap>
#include <QString>
#include <memory>

#include "foundation/user_profile.h"
#include "platform/exception.h"

namespace dovrin::test {

class FakeProfileReportingCompany : public IProfileReportingCompany {
 public:
  std::unique_ptr<IProfileReportingCompany> Clone() const override {
    return std::make_unique<FakeProfileReportingCompany>(*this);
  }
  QString CompanyDataCountry() const override { return Country; }
  QString CompanyDataName() const override { return Name; }
  QString CompanyDataAddress() const override { return Address; }
  QString CompanyDataZIP() const override { return ZIP; }
  QString CompanyDataCity() const override { return City; }
  QString CompanyDataVATNumber(TCountry country) const override {
    if (!VATNumbers.contains(country)) throw Exception(QStringLiteral("No VAT number for the country"));
    return VATNumbers.value(country);
  }

  QString Country, Name, Address, ZIP, City;
  QMap<TCountry, QString> VATNumbers;
  int FilledFor = -1;  // the company ID the warehouse filled it for
};

// Knows no company: every list stays empty, every lookup finds nothing.
class FakeProfileWarehouse : public IUserProfileWarehouse {
 public:
  void CheckDatabaseConfiguration() override {}
  void GetUsers(TUserCompanyList&, const QString&, bool) override {}
  void ResetUsersBuffer() override {}
  QString GetExtraUserIDsSQL(int id) override { return QString::number(id); }
  QString GetExtraUserCodesSQL(const QString&) override { return QString(); }
  void GetListOfAvailableCountries(int, TCountryCollection&, TDateTime, bool, TPreviewType,
                                   const IProfileReportingCompany*) override {}
  void GetListOfCountries(int, TCountryCollection&) override {}
  void GetVATNumbers(int, TVATNumberList& list) override { list.clear(); }
  std::unique_ptr<TCompanies> GetCompany(int id) override {
    auto c = std::make_unique<TCompanies>();
    c->ID = id;
    return c;
  }
  std::unique_ptr<IProfileReportingCompany> NewReportingCompany() override {
    return std::make_unique<FakeProfileReportingCompany>();
  }
  void GetCompany(int id, IProfileReportingCompany& company) override {
    static_cast<FakeProfileReportingCompany&>(company).FilledFor = id;
  }
  std::unique_ptr<TVATNumbers> GetVATNumber(int, TCountry) override { return nullptr; }
  std::unique_ptr<IProfileRefundProperties> NewRefundProperties() override {
    return std::make_unique<IProfileRefundProperties>();
  }
  std::unique_ptr<IProfileRefundProperties> GetVATNumberRefundProperties(int) override {
    return std::make_unique<IProfileRefundProperties>();
  }
};

}  // namespace dovrin::test
