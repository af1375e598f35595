/*
 * Tests TActualUserProfile, which holds the selected company, country and periods and fills its
 * lists and records from a warehouse. The fixture installs a factory that hands each new profile a
 * FakeWarehouse with fixed answers, and g_last lets a test look at what the profile asked of it.
 * Selecting a company loads its texts, lists and company record; selecting a country after that
 * finds the VAT number. The factory and the current user are global, so the fixture resets both
 * after each test.
 */
#include "foundation/user_profile.h"

#include "foundation/user_rights.h"
#include "foundation/tests/fake_profile_warehouse.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using FakeReportingCompany = dovrin::test::FakeProfileReportingCompany;

// Carries only the ID it was requested with, so a test can see which VAT number the properties
// belong to; -1 marks freshly made, empty ones.
class FakeRefund : public IProfileRefundProperties {
 public:
  explicit FakeRefund(int id) : VATNumberID(id) {}
  int VATNumberID;
};

// A warehouse of one company (ID 5, with division 7) holding a VAT number in Belgium.
class FakeWarehouse : public dovrin::test::FakeProfileWarehouse {
 public:
  void CheckDatabaseConfiguration() override { ++checks; }
  // Keeps the arguments, so a test can check the login name and sort order the profile passed on.
  void GetUsers(TUserCompanyList& list, const QString& name, bool sortOnCode) override {
    askedName = name;
    askedSort = sortOnCode;
    list.push_back({QStringLiteral("C5 - Company"), 5});
  }
  void ResetUsersBuffer() override { ++resets; }
  // Company 5 answers with itself and its division. The second ID in "5, 7" is what should make
  // the profile report sub companies; another ID answers with just its own number.
  QString GetExtraUserIDsSQL(int id) override { return id == 5 ? QStringLiteral("5, 7") : QString::number(id); }
  QString GetExtraUserCodesSQL(const QString& ids) override { return QStringLiteral("codes of ") + ids; }
  // Adds one country, where GetListOfCountries adds two, so the counts 1 and 2 reveal which of the
  // two methods filled a list.
  void GetListOfAvailableCountries(int id, TCountryCollection& list, TDateTime, bool, TPreviewType,
                                   const IProfileReportingCompany*) override {
    if (id == 5) list.Add(laBE);
  }
  void GetListOfCountries(int, TCountryCollection& list) override {
    list.Add(laBE);
    list.Add(laNL);
  }
  void GetVATNumbers(int id, TVATNumberList& list) override {
    // The list is the caller's and may still hold the numbers of an earlier company, so it is
    // emptied even when nothing is added.
    list.clear();
    if (id != 5) return;
    auto n = std::make_unique<TVATNumbers>();
    n->ID = 11;
    n->VATNumber = QStringLiteral("BE0123456789");
    list.push_back(std::move(n));
  }
  std::unique_ptr<TCompanies> GetCompany(int id) override {
    auto c = std::make_unique<TCompanies>();
    c->ID = id;
    c->Code = QStringLiteral("C5");
    // Differs from Belgium, where the VAT number is held, so the country of establishment cannot
    // be confused with the selected country.
    c->Country = QStringLiteral("DE");
    return c;
  }
  using dovrin::test::FakeProfileWarehouse::GetCompany;
  std::unique_ptr<TVATNumbers> GetVATNumber(int id, TCountry country) override {
    // Only company 5 in Belgium has a number. The tests expect the profile to show a blank record
    // with ID -1, not null, when none is selected.
    if (id != 5 || country != laBE) return nullptr;
    auto n = std::make_unique<TVATNumbers>();
    n->ID = 11;
    n->VATNumber = QStringLiteral("BE0123456789");
    return n;
  }
  std::unique_ptr<IProfileRefundProperties> NewRefundProperties() override { return std::make_unique<FakeRefund>(-1); }
  std::unique_ptr<IProfileRefundProperties> GetVATNumberRefundProperties(int id) override {
    return std::make_unique<FakeRefund>(id);
  }

  int checks = 0;
  int resets = 0;
  QString askedName;
  bool askedSort = false;
};

// Does not own the warehouse: the factory gives that away in a unique_ptr, so this pointer is
// valid only while the receiver keeps the object.
FakeWarehouse* g_last = nullptr;

class UserProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserProfileWarehouseFactory([]() {
      auto w = std::make_unique<FakeWarehouse>();
      // Has to be taken before the return, which moves the pointer out of w.
      g_last = w.get();
      return w;
    });
  }
  void TearDown() override {
    SetUserProfileWarehouseFactory(nullptr);
    // The user is a local variable of the test body and is already gone at this point, so the
    // global pointer must not outlive the test.
    SetCurrentUser(nullptr);
  }
};

TEST_F(UserProfileTest, CreationChecksTheWarehouseAndSetsThePeriod) {
  TActualUserProfile profile;
  EXPECT_EQ(g_last->checks, 1);
  EXPECT_TRUE(profile.Users().empty());  // nobody logged in
  const QDate today = QDate::currentDate();
  EXPECT_EQ(SerialToDate(profile.StartDate), QDate(today.year(), today.month(), 1));
  // The end is the first day of the next month, not the last day of this one: in May 2024 the
  // period runs from 1 May to 1 June.
  EXPECT_EQ(SerialToDate(profile.EndDate), QDate(today.year(), today.month(), 1).addMonths(1));
  EXPECT_EQ(profile.CompanyID(), -1);
  EXPECT_EQ(profile.VATNumber()->ID, -1);
  EXPECT_EQ(profile.ReturnLanguage, taEngels);
}

TEST_F(UserProfileTest, CompaniesOfTheCurrentUser) {
  TCurrentUser user;
  user.AuthorizationName = QStringLiteral("anna");
  // Must come before the profile is created, because the list of companies is read during
  // construction.
  SetCurrentUser(&user);
  TActualUserProfile profile;
  ASSERT_EQ(profile.Users().size(), 1u);
  EXPECT_EQ(profile.Users()[0].CompanyID, 5);
  EXPECT_EQ(g_last->askedName, QStringLiteral("anna"));
  EXPECT_TRUE(g_last->askedSort);  // "SortOnCompanyCode" defaults to 1
}

TEST_F(UserProfileTest, SelectingACompanyAndACountry) {
  TActualUserProfile profile;
  profile.SetCompanyID(5);
  EXPECT_EQ(profile.UsersSQL(), QStringLiteral("5, 7"));
  EXPECT_TRUE(profile.HasSubCompanies());
  EXPECT_EQ(profile.UsersCodesSQL(), QStringLiteral("codes of 5, 7"));
  EXPECT_TRUE(profile.CountriesForCurrentCompany().Contains(laBE, false));
  EXPECT_EQ(profile.VATNumberList().size(), 1u);
  EXPECT_EQ(profile.Company()->Code, QStringLiteral("C5"));
  EXPECT_EQ(static_cast<FakeReportingCompany*>(profile.ReportingCompany())->FilledFor, 5);
  EXPECT_EQ(profile.GetCountryCompanyEstablished(), laDE);
  EXPECT_EQ(profile.VATNumber()->ID, -1);  // no country yet

  // Set to a real country first, so that the reset done by SetCountry becomes visible.
  profile.RefundReturnCountry = laFR;
  profile.SetCountry(laBE);
  EXPECT_EQ(profile.VATNumber()->ID, 11);
  EXPECT_EQ(static_cast<FakeRefund*>(profile.VATNumberRefundProperties())->VATNumberID, 11);
  EXPECT_EQ(profile.RefundReturnCountry, laNoCountry);

  // Deselecting empties the texts and lists, but the records stay available as blanks with ID -1,
  // so callers can go on using the pointers.
  profile.SetCompanyID(-1);
  EXPECT_TRUE(profile.UsersSQL().isEmpty());
  EXPECT_FALSE(profile.HasSubCompanies());
  EXPECT_TRUE(profile.VATNumberList().empty());
  EXPECT_EQ(profile.CountriesForCurrentCompany().Count(), 0);
  EXPECT_EQ(profile.VATNumber()->ID, -1);
  EXPECT_EQ(profile.Company()->ID, -1);
  EXPECT_EQ(profile.GetCountriesForCurrentCompany(0, ptVATReturn, nullptr)->Count(), 0);
  // Works from the ID it is given: company 5 yields its two countries although no company is
  // selected now.
  EXPECT_EQ(profile.GetAllCountries(5)->Count(), 2);
}

TEST_F(UserProfileTest, CorrectionPeriods) {
  // The month field counts periods of the given length. Quarter 2 starts in month (2 - 1) * 3 + 1
  // = 4 and two-month period 3 in month (3 - 1) * 2 + 1 = 5; both end on 30 June. With month -1
  // the dates are the serial numbers 0 and 30, whether or not a year is set.
  struct Case {
    int year;
    int month;
    TVATReturnPeriodTimeType periodicity;
    TDateTime start;
    TDateTime end;
  } cases[] = {
      {2014, 2, vrpttQuarterly, EncodeDate(2014, 4, 1), EncodeDate(2014, 6, 30)},
      {2014, 3, vrpttBiMonthly, EncodeDate(2014, 5, 1), EncodeDate(2014, 6, 30)},
      {2014, 12, vrpttMonthly, EncodeDate(2014, 12, 1), EncodeDate(2014, 12, 31)},
      {2014, -1, vrpttMonthly, 0, 30},
      {-1, -1, vrpttNoPeriod, 0, 30},
  };
  TActualUserProfile profile;
  for (const Case& c : cases) {
    profile.CorrectionYear = c.year;
    profile.CorrectionMonth = c.month;
    profile.CorrectionPeriodicity = c.periodicity;
    EXPECT_EQ(profile.GetCorrectionStartDate(), c.start) << c.year << "/" << c.month;
    EXPECT_EQ(profile.GetCorrectionEndDate(), c.end) << c.year << "/" << c.month;
  }
}

TEST_F(UserProfileTest, ExtraReportKeyAndCorrectionKinds) {
  TActualUserProfile profile;
  profile.SetExtraReportsType(QStringLiteral("  vat book "));
  EXPECT_EQ(profile.ExtraReportsType(), QStringLiteral("VAT BOOK"));
  // Which setting counts depends on ReturnType. The VAT correction no longer counts once the type
  // is Intrastat, where IntrastatType decides, and a refund is no correction although both
  // settings still say so.
  profile.VATReturnType = vrtCorrection;
  EXPECT_TRUE(profile.IsCorrectionReturn());
  profile.ReturnType = ptIntrastat;
  EXPECT_FALSE(profile.IsCorrectionReturn());
  profile.IntrastatType = it_Correction;
  EXPECT_TRUE(profile.IsCorrectionReturn());
  profile.ReturnType = ptRefund;
  EXPECT_FALSE(profile.IsCorrectionReturn());
}

TEST_F(UserProfileTest, AssignCopiesOwnedRecordsSoEitherProfileMayGoFirst) {
  TActualUserProfile target;
  {
    // The source lives in an inner scope and is destroyed before the target is read. Had Assign
    // copied pointers instead of records, the checks after the scope would touch freed memory.
    TActualUserProfile source;
    source.SetCompanyID(5);
    source.SetCountry(laBE);
    source.CorrectionYear = 2020;
    source.SetExtraReportsType(QStringLiteral("x"));
    // Differs from the initial 0, so the last check can show that the page was not copied.
    source.ECListingActivePage = 3;
    target.Assign(source);
    EXPECT_NE(target.VATNumber(), source.VATNumber());
    EXPECT_NE(target.Company(), source.Company());
    EXPECT_NE(target.ReportingCompany(), source.ReportingCompany());
  }
  EXPECT_EQ(target.CompanyID(), 5);
  EXPECT_EQ(target.Country(), laBE);
  EXPECT_EQ(target.CorrectionYear, 2020);
  EXPECT_EQ(target.ExtraReportsType(), QStringLiteral("X"));
  EXPECT_EQ(target.VATNumber()->VATNumber, QStringLiteral("BE0123456789"));
  ASSERT_EQ(target.VATNumberList().size(), 1u);
  EXPECT_EQ(target.VATNumberList()[0]->ID, 11);
  EXPECT_EQ(target.Company()->Code, QStringLiteral("C5"));
  EXPECT_EQ(static_cast<FakeReportingCompany*>(target.ReportingCompany())->FilledFor, 5);
  // Not copied: the SQL texts, the sub-companies flag, the refund properties and the page.
  EXPECT_TRUE(target.UsersSQL().isEmpty());
  EXPECT_FALSE(target.HasSubCompanies());
  EXPECT_EQ(static_cast<FakeRefund*>(target.VATNumberRefundProperties())->VATNumberID, -1);
  EXPECT_EQ(target.ECListingActivePage, 0);
}

// Uses no fixture, so no factory is installed for it; creation must throw rather than leave a
// profile that has no warehouse.
TEST(UserProfileWithoutWarehouseTest, CreationFailsClearly) {
  SetUserProfileWarehouseFactory(nullptr);
  EXPECT_THROW(TActualUserProfile profile, Exception);
}

}  // namespace
