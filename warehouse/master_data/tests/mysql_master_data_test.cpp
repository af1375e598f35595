// The master data on a MySQL warehouse of the test command's server: companies with their
// registrations, users with their roles and companies, exchange rates.

#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/exchange_rate_store.h"
#include "warehouse/master_data/users_and_roles.h"
#include "warehouse/master_data/vat_number_store.h"

#include "foundation/date_time.h"
#include "sql/query.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"
#include "warehouse/master_data/tests/master_data_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace master_data_test;

namespace {

TDateTime Day(int y, int mo, int d) { return DateToSerial(QDate(y, mo, d)); }

class MySQLMasterData : public ::testing::Test {
 protected:
  void SetUp() override {
    DOVRIN_REQUIRE_SERVER_DATABASE(server_);
    ResetWarehouseUnitState();
    warehouse_test::CreateServerWarehouse(dt_MySQL, server_.ConnectionString());
    m = std::make_unique<TEngineWarehouseDataModule>(dt_MySQL, server_.ConnectionString());
    m->CheckDatabaseConfiguration();  // version 435: nothing to upgrade
    m->EngineWarehouseConnection().Open();
  }
  void TearDown() override { m.reset(); }

  // A statement of the house style, rewritten for MySQL.
  QVariant Value(const QString& text) {
    TADOQuery q(&m->EngineWarehouseConnection());
    q.SetSQL(TQuery::FormatQuery(text, dt_MySQL));
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
  }
  int Count(const QString& tableAndCondition) {
    return Value(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition).toInt();
  }

  dovrin::test::ServerDatabase server_{"DOVRIN_MYSQL_TEST"};
  ScopedSettings settings;
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

std::unique_ptr<TReportingCompany> Data(const QString& code, const QString& name, const QString& address) {
  auto company = std::make_unique<TReportingCompany>();
  auto d = company->GetInterface();
  d->SetUserID(code);
  d->SetName(name);
  d->SetAddress(address);
  d->SetCountry(QStringLiteral("BE"));
  return company;
}

TEST_F(MySQLMasterData, CompaniesAreNumberedFrom10001AndNewVersionsKeepTheirRegistrations) {
  m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID) VALUES (42, 'R1', "
                                 "'Reporter', 1, -1)"));
  TCompanyStore store(*m);
  TVATNumberStore numbers(*m);
  auto supplier = Data(QStringLiteral("S1"), QStringLiteral("Acme N.V. – Łódź"), QStringLiteral("Main St. 1"));
  auto number = supplier->GetInterface()->VATNumber()->Add();
  number->SetVATNumber(QStringLiteral("BE0123456789"));
  number->SetTaxNumberCountry(QStringLiteral("BE"));
  const TDateTime first = Day(2013, 3, 1);
  const int id = store.StoreCompany(supplier.get(), first, 42, false, false);
  EXPECT_EQ(id, 10001);
  EXPECT_EQ(Value(QStringLiteral("SELECT Name FROM Companies WHERE ID = 10001")).toString(),
            QStringLiteral("Acme N.V. – Łódź"));
  std::unique_ptr<TVATNumbers> registration = numbers.GetVATNumber(id, laBE);
  ASSERT_TRUE(registration);
  TVATNumbersDueDate due;
  due.SetVATNumberID(registration->ID);
  due.SetReturnType(rtpICListing);
  due.SetReturnDay(20);
  numbers.StoreVATNumberDueDate(&due);

  // Another street is a new version from the document's date, with the former registration.
  auto moved = Data(QStringLiteral("S1"), QStringLiteral("Acme N.V. – Łódź"), QStringLiteral("Harbour Rd 9"));
  const TDateTime second = Day(2014, 2, 1);
  EXPECT_EQ(store.StoreCompany(moved.get(), second, 42, false, false), 10002);
  EXPECT_EQ(store.GetCompanyID(QStringLiteral("S1"), second, 42), 10002);
  EXPECT_EQ(store.GetCompanyID(QStringLiteral("S1"), first, 42), 10001);
  std::unique_ptr<TVATNumbers> copied = numbers.GetVATNumber(10002, laBE);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->VATNumber, QStringLiteral("BE0123456789"));
  TVATNumbersDueDateList dueDates;
  numbers.GetVATNumberDueDates(copied->ID, dueDates);
  ASSERT_EQ(dueDates.size(), 1u);
  EXPECT_EQ(dueDates[0]->ReturnDay(), 20);
  EXPECT_EQ(Count(QStringLiteral("Companies WHERE Code = 'S1'")), 2);
}

TEST_F(MySQLMasterData, UsersSeeTheirAuthorisedCompaniesAndTheirDivisions) {
  for (const char* row : {"1, 'A01', 'Alpha', 1, ''", "2, 'B01', 'Beta', 1, ''", "3, 'C01', 'Gamma', 2, ''",
                          "4, 'D01', 'Delta', 1, 'Dora'"})
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType, Responsible) VALUES (%1)")
                        .arg(QLatin1String(row)));
  for (const char* row : {"1, 2", "2, 3"})
    m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1)").arg(QLatin1String(row)));
  TUsersAndRoles users(*m);
  const QString joerg = QStringLiteral("Jörg Ørsted");
  users.Save_User({QStringLiteral("anna"), 2});
  users.Save_User({QStringLiteral("bert"), 1});
  users.Save_User({joerg, 3});
  for (const auto& [name, company] : std::initializer_list<std::pair<QString, int>>{{"anna", 1}, {joerg, 4}}) {
    TUserAuthorizedCompanies row;
    row.UserName = name;
    row.CompanyID = company;
    users.Save_User_Authorised_Company(row);
  }
  auto seen = [&](const QString& user) {
    users.ResetUsersBuffer();
    TUserCompanyList list;
    users.GetUsers(list, user, true);
    QStringList codes;
    for (const auto& line : list) codes << line.Text;
    return codes;
  };
  EXPECT_EQ(seen(QStringLiteral("anna")), QStringList{"A01 - Alpha"});
  EXPECT_EQ(seen(joerg), QStringList{"D01 - Delta - Dora"});
  EXPECT_EQ(seen(QStringLiteral("bert")).size(), 4);
  EXPECT_EQ(TCompanyCombinationStore(*m).GetExtraUserIDsSQL(1), QStringLiteral("1, 2, 3"));
  users.Delete_User({joerg, 3});
  EXPECT_EQ(Count(QStringLiteral("UserAuthorizedCompanies")), 1);
}

TEST_F(MySQLMasterData, ExchangeRatesKeepEveryDigitAndApplyFromTheirDay) {
  TExchangeRateStore store(*m);
  for (double rate : {1e-7, 1.0 / 1.3, 123456.789012345}) {
    m->ExecuteQuery(QStringLiteral("DELETE FROM ExchangeRates"));
    ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuJPY, rate, 41275.6, QStringLiteral("O'Brien")), -1));
    EXPECT_EQ(store.GetExchangeRate(QStringLiteral("EUR"), QStringLiteral("JPY"), 41276, nullptr, false,
                                    QStringLiteral("O'Brien")),
              rate);
  }
  // The same pair, day and name space again replaces the rate.
  ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuJPY, 2.5, 41275, QStringLiteral("O'Brien")), -1));
  EXPECT_EQ(Count(QStringLiteral("ExchangeRates")), 1);
  ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuJPY, 2.75, 41285, QStringLiteral("O'Brien")), -1));
  struct Case {
    double day;
    double expected;
  } cases[] = {{41274, -1}, {41275, 2.5}, {41284.9, 2.5}, {41285, 2.75}, {41300, 2.75}};
  for (const Case& c : cases)
    EXPECT_EQ(store.GetExchangeRate(QStringLiteral("eur"), QStringLiteral("jpy"), c.day, nullptr, false,
                                    QStringLiteral("O'Brien")),
              c.expected)
        << c.day;
  EXPECT_EQ(store.GetLatestExchangeRateDate(), 41285);
}

}  // namespace
