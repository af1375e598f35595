#pragma once
// Helpers of the generic-form tests: a user profile without a warehouse, the box values of a
// return, templates written for one test, and the folder of the test templates.

#include "foundation/number_text.h"
#include "foundation/user_profile.h"
#include "vat_returns/engine/vat_return_box_values.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTextStream>

#include <QString>

#include <memory>

namespace formtest {

// A profile warehouse that knows no companies.
class TNoWarehouse : public IUserProfileWarehouse {
 public:
  void CheckDatabaseConfiguration() override {}
  void GetUsers(TUserCompanyList&, const QString&, bool) override {}
  void ResetUsersBuffer() override {}
  QString GetExtraUserIDsSQL(int) override { return QString(); }
  QString GetExtraUserCodesSQL(const QString&) override { return QString(); }
  void GetListOfAvailableCountries(int, TCountryCollection&, TDateTime, bool, TPreviewType, const IProfileReportingCompany*) override {}
  void GetListOfCountries(int, TCountryCollection&) override {}
  void GetVATNumbers(int, TVATNumberList&) override {}
  std::unique_ptr<TCompanies> GetCompany(int) override { return std::make_unique<TCompanies>(); }
  std::unique_ptr<IProfileReportingCompany> NewReportingCompany() override { return nullptr; }
  void GetCompany(int, IProfileReportingCompany&) override {}
  std::unique_ptr<TVATNumbers> GetVATNumber(int, TCountry) override { return nullptr; }
  std::unique_ptr<IProfileRefundProperties> NewRefundProperties() override { return nullptr; }
  std::unique_ptr<IProfileRefundProperties> GetVATNumberRefundProperties(int) override { return nullptr; }
};

inline std::unique_ptr<TActualUserProfile> NewProfile() {
  SetUserProfileWarehouseFactory([] { return std::make_unique<TNoWarehouse>(); });
  return std::make_unique<TActualUserProfile>();
}

// The box values of a return as the return's calculation hands them over: two decimals.
class TBoxValues : public TVATReturnBoxValues {
 public:
  TBoxValues() : TVATReturnBoxValues(QString(), 0, 2) {}
  double Value(const QString& name) const { return GetBoxValue(name); }
};

// Writes a template into a new test folder; its path.
inline QString WriteTemplate(const QString& name, const QString& xml) {
  const QString path = dovrin::test::NewTempFolder(QStringLiteral("form")) + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return QString();
  QTextStream(&file) << xml;
  return path;
}

inline QString DataFile(const QString& name) { return QStringLiteral(DOVRIN_SOURCE_DIR "/generic_forms/tests/data/") + name; }

}  // namespace formtest
