#pragma once
// Helpers of the generic-form tests: a user profile without a warehouse, box values of a return
// held in memory, and the folder of the test templates.

#include "foundation/number_text.h"
#include "foundation/user_profile.h"
#include "generic_forms/form_sources.h"

#include <QMap>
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

// Box values with two decimals, written with "." (as the return's box lists round and write them).
class TBoxValues : public IVATReturnBoxValues {
 public:
  bool HasValue(const QString& BoxName) const override { return values_.contains(BoxName.toLower()); }
  void SetBoxValue(const QString& BoxName, double BoxValue, bool, bool, bool) override {
    const QString key = BoxName.toLower();
    if (!values_.contains(key)) order_.append(key);
    values_[key] = BoxValue;
  }
  QString GetBoxValueAsString(const QString& BoxName) const override {
    const auto it = values_.constFind(BoxName.toLower());
    return it == values_.constEnd() ? QString() : FormatFixed(it.value(), 2);
  }
  int BoxCount() const override { return static_cast<int>(order_.size()); }
  QString BoxName(int Index) const override { return order_.value(Index); }
  double BoxValue(int Index) const override { return values_.value(order_.value(Index)); }
  double Value(const QString& name) const { return values_.value(name.toLower()); }

 private:
  QMap<QString, double> values_;
  QStringList order_;
};

inline QString DataFile(const QString& name) { return QStringLiteral(DOVRIN_SOURCE_DIR "/generic_forms/tests/data/") + name; }

}  // namespace formtest
