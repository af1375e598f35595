// A user profile made on the embedded warehouse, as the program makes it.

#include "warehouse/master_data/user_profile_warehouse.h"

#include "foundation/user_rights.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/tests/master_data_test_support.h"
#include "warehouse/master_data/users_and_roles.h"
#include "warehouse/master_data/vat_number_store.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace master_data_test;

namespace {

TEST(UserProfileWarehouse, AProfileReadsTheUsersCompaniesFromTheEmbeddedWarehouse) {
  ScopedSettings settings;
  ResetWarehouseUnitState();
  QFile::remove(EmbeddedWarehouseFileName());
  {
    // The program's own module makes the embedded warehouse (straight at the current version).
    TEngineWarehouseDataModule module;
    ASSERT_EQ(JetDatabaseFile(module.GetConnectionString()), EmbeddedWarehouseFileName());
    module.SetUpgradeSteps(&warehouse_test::NoUpgradeSteps());
    module.CheckDatabaseConfiguration();
    module.ExecuteQuery("INSERT INTO Companies (ID, Code, Name, Country, ReporterType) VALUES (1, 'A01', 'Alpha', 'BE', 1)");
    module.ExecuteQuery("INSERT INTO Companies (ID, Code, Name, Country, ReporterType) VALUES (2, 'B01', 'Beta', 'NL', 2)");
    module.ExecuteQuery("INSERT INTO Companies (ID, Code, Name, Country, ReporterType) VALUES (3, 'C01', 'Gamma', 'FR', 1)");
    module.ExecuteQuery("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (1, 2)");
    TVATNumberStore numbers(module);
    TVATNumbers be;
    be.CompanyID = 1;
    be.Country = "BE";
    be.VATNumber = "BE0123456789";
    const int id = numbers.StoreVATNumber(be);
    TRefundPropertiesVATNumber refund;
    refund.VATNumberID = id;
    refund.Bank_IBAN = "BE71096123456769";
    ASSERT_TRUE(numbers.StoreVATNumberRefundProperties(refund));
    TUsersAndRoles users(module);
    users.Save_User({"anna", 2});
    TUserAuthorizedCompanies row;
    row.UserName = "anna";
    row.CompanyID = 1;
    users.Save_User_Authorised_Company(row);
  }

  TCurrentUser anna;
  anna.AuthorizationName = "anna";
  SetCurrentUser(&anna);
  InstallUserProfileWarehouseFactory();
  {
    TActualUserProfile profile;
    ASSERT_EQ(profile.Users().size(), 1u);
    EXPECT_EQ(profile.Users()[0].Text, QStringLiteral("A01 - Alpha"));
    profile.SetCompanyID(profile.Users()[0].CompanyID);
    EXPECT_EQ(profile.UsersSQL(), QStringLiteral("1, 2"));
    EXPECT_EQ(profile.UsersCodesSQL(), QStringLiteral("'A01', 'B01'"));
    EXPECT_TRUE(profile.HasSubCompanies());
    EXPECT_EQ(profile.CountriesForCurrentCompany().Countries(), std::vector<TCountry>{laBE});
    EXPECT_EQ(profile.VATNumberList().size(), 1u);
    EXPECT_EQ(profile.Company()->Name, QStringLiteral("Alpha"));
    EXPECT_EQ(profile.ReportingCompany()->CompanyDataCountry(), QStringLiteral("BE"));
    EXPECT_EQ(profile.ReportingCompany()->Clone()->CompanyDataCountry(), QStringLiteral("BE"));
    EXPECT_EQ(profile.ReportingCompany()->CompanyDataName(), QStringLiteral("Alpha"));
    EXPECT_EQ(profile.ReportingCompany()->CompanyDataVATNumber(laBE), QStringLiteral("BE0123456789"));
    EXPECT_THROW(profile.ReportingCompany()->CompanyDataVATNumber(laNL), Exception);
    profile.SetCountry(laBE);
    EXPECT_EQ(profile.VATNumber()->VATNumber, QStringLiteral("BE0123456789"));
    auto* properties = dynamic_cast<TProfileRefundProperties*>(profile.VATNumberRefundProperties());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->Properties.Bank_IBAN, QStringLiteral("BE71096123456769"));
    std::unique_ptr<TCountryCollection> all = profile.GetAllCountries(1);
    EXPECT_EQ(all->Countries(), std::vector<TCountry>{laBE});
  }
  // Without authorised companies the user is offered every reporter.
  anna.AuthorizationName = "bert";
  {
    TActualUserProfile profile;
    EXPECT_EQ(profile.Users().size(), 3u);
  }
  SetCurrentUser(nullptr);
  SetUserProfileWarehouseFactory(nullptr);
  ResetWarehouseUnitState();
}

}  // namespace
