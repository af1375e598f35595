// VAT registrations: stored and read back field by field, their validity dates, due dates,
// refund data, frequencies, copies and the country lists.

#include "warehouse/master_data/vat_number_store.h"

#include "foundation/date_time.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/tests/master_data_test_support.h"

#include <gtest/gtest.h>

using namespace master_data_test;

namespace {

TDateTime Day(int y, int mo, int d) { return DateToSerial(QDate(y, mo, d)); }

QList<TCountry> Items(const TCountryCollection& c) { return QList<TCountry>(c.Countries().begin(), c.Countries().end()); }

class VATNumbers : public WarehouseTest {
 protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    m->ExecuteQuery("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (1, 'R1', 'Reporter', 1)");
    m->ExecuteQuery("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (2, 'D1', 'Division', 2)");
    m->ExecuteQuery("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (1, 2)");
  }
  TVATNumbers Registration(int company, const QString& country, const QString& number) {
    TVATNumbers v;
    v.CompanyID = company;
    v.Country = country;
    v.VATNumber = number;
    return v;
  }
  ScopedSettings settings;
};

TEST_F(VATNumbers, ARegistrationIsStoredAndReadBackWhole) {
  TVATNumberStore store(*m);
  TVATNumbers v = Registration(1, "BE", "BE0123456789");
  v.VATNumberType = vntFiscalRepresentative;
  v.VATReturnFrequency = vnvatfQuarterly;
  v.ECListingFrequency = vnecfMonthly;
  v.LocalListingFrequency = vnlofYearly;
  v.IntrastatFrequencyIn = vnisfQuarterly;
  v.IntrastatFrequencyOut = vnisfMonthly;
  v.NameRepresentative = "Rep";
  v.CityRepresentative = "Liège";
  v.TaxNumber = "T1";
  v.TaxNumberCountry = "BE";
  v.HouseNumberRepresentative = "7a";
  v.EMailRepresentative = "rep@example.org";
  v.VATNumberRepresentative = "NL001";
  v.TaxNumberRepresentative = "TR1";
  v.CountryRepresentative = laNL;
  v.StartDate = Day(2013, 1, 1);
  v.ExpiryDate = Day(2014, 12, 31);
  const int id = store.StoreVATNumber(v);
  ASSERT_GT(id, 0);
  std::unique_ptr<TVATNumbers> read = store.GetVATNumber(id);
  v.ID = id;
  for (const auto& [field, expected, actual] : std::initializer_list<std::tuple<const char*, QString, QString>>{
           {"number", v.VATNumber, read->VATNumber},
           {"country", v.Country, read->Country},
           {"city", v.CityRepresentative, read->CityRepresentative},
           {"tax country", v.TaxNumberCountry, read->TaxNumberCountry},
           {"house", v.HouseNumberRepresentative, read->HouseNumberRepresentative},
           {"mail", v.EMailRepresentative, read->EMailRepresentative},
           {"rep VAT", v.VATNumberRepresentative, read->VATNumberRepresentative},
           {"rep tax", v.TaxNumberRepresentative, read->TaxNumberRepresentative}})
    EXPECT_EQ(actual, expected) << field;
  EXPECT_EQ(read->VATNumberType, vntFiscalRepresentative);
  EXPECT_EQ(read->VATReturnFrequency, vnvatfQuarterly);
  EXPECT_EQ(read->ECListingFrequency, vnecfMonthly);
  EXPECT_EQ(read->LocalListingFrequency, vnlofYearly);
  EXPECT_EQ(read->IntrastatFrequencyIn, vnisfQuarterly);
  EXPECT_EQ(read->IntrastatFrequencyOut, vnisfMonthly);
  EXPECT_EQ(read->CountryRepresentative, laNL);
  EXPECT_EQ(read->StartDate, Day(2013, 1, 1));
  EXPECT_EQ(read->ExpiryDate, Day(2014, 12, 31));
  // Older schemas: the columns of later versions keep the record's defaults.
  StartDatabaseVersion = 200;
  read = store.GetVATNumber(id);
  EXPECT_EQ(read->ExpiryDate, Day(2014, 12, 31));
  EXPECT_EQ(read->ECListingFrequency, vnecfMonthly);
  EXPECT_EQ(read->StartDate, -1.0);
  EXPECT_EQ(read->IntrastatFrequencyIn, vnisfNone);
  StartDatabaseVersion = 435;

  EXPECT_EQ(store.GetVATNumber(QStringLiteral("BE0123456789"))->ID, id);
  EXPECT_EQ(store.GetVATNumber(QStringLiteral("BE0000000000")), nullptr);
  EXPECT_EQ(store.GetVATNumber(1, laBE)->ID, id);
  EXPECT_EQ(store.GetVATNumber(1, laNL), nullptr);
  Sql("UPDATE [VAT Numbers] SET [VAT Number] = ' be0123456789 '");
  EXPECT_EQ(store.GetVATNumber(1, QStringLiteral("BE0123456789 "))->ID, id);
  EXPECT_EQ(store.GetVATNumber(1, QStringLiteral("BE0123456780"))->ID, -1);
  EXPECT_EQ(store.GetVATNumber(999)->ID, 0);
}

TEST_F(VATNumbers, ValidityDatesAndTheCountriesOfADay) {
  TVATNumberStore store(*m);
  TVATNumbers be = Registration(1, "BE", "BE1");
  be.ExpiryDate = Day(2014, 12, 31);
  store.StoreVATNumber(be);
  TVATNumbers nl = Registration(1, "NL", "NL1");
  nl.StartDate = Day(2014, 7, 1);
  const int nlID = store.StoreVATNumber(nl);
  EXPECT_EQ(Items(store.GetVATNumberCountries(1, Day(2014, 12, 31))), (QList<TCountry>{laBE, laNL}));
  const TCountryCollection& later = store.GetVATNumberCountries(1, Day(2015, 1, 1));
  EXPECT_EQ(Items(later), QList<TCountry>{laNL});
  EXPECT_EQ(&store.GetVATNumberCountries(1, Day(2015, 1, 1)), &later);  // the same answer, kept by the module
  EXPECT_EQ(Items(store.GetVATNumberCountries(1, Day(2014, 6, 30))), QList<TCountry>{laBE});
  // An update without dates stores the zero date, which limits nothing; the kept answer is
  // asked again after the write.
  nl.ID = nlID;
  nl.StartDate = -1;
  store.StoreVATNumber(nl);
  EXPECT_EQ(Items(store.GetVATNumberCountries(1, Day(2014, 6, 30))), (QList<TCountry>{laBE, laNL}));
  EXPECT_EQ(store.GetVATNumber(nlID)->StartDate, 0);
}

TEST_F(VATNumbers, DueDatesRefundDataAndDeletion) {
  TVATNumberStore store(*m);
  const int id = store.StoreVATNumber(Registration(1, "BE", "BE1"));
  TVATNumbersDueDate due;
  due.SetVATNumberID(id);
  due.SetReturnType(rtpVAT);
  due.SetReturnDay(20);
  due.SetReturnPeriod(rpNextMonth);
  EXPECT_TRUE(store.StoreVATNumberDueDate(&due));
  due.SetReturnDay(25);
  due.SetReturnPeriod(rpNextQuarter);
  EXPECT_TRUE(store.StoreVATNumberDueDate(&due));  // replaces the day and period
  due.SetReturnType(rtpIntrastat);
  EXPECT_TRUE(store.StoreVATNumberDueDate(&due));
  EXPECT_FALSE(store.StoreVATNumberDueDate(static_cast<const TVATNumbersDueDate*>(nullptr)));
  EXPECT_FALSE(store.StoreVATNumberDueDate(TVATNumbersDueDateList{}));
  TVATNumbersDueDateList dates;
  store.GetVATNumberDueDates(id, dates);
  ASSERT_EQ(dates.size(), 2u);
  EXPECT_EQ(dates[0]->ReturnType(), rtpVAT);
  EXPECT_EQ(dates[0]->ReturnDay(), 25);
  EXPECT_EQ(dates[0]->ReturnPeriod(), rpNextQuarter);

  EXPECT_EQ(store.GetVATNumberRefundProperties(id)->ID, -1);
  TRefundPropertiesVATNumber refund;
  refund.VATNumberID = id;
  refund.Bank_IBAN = "BE71096123456769";
  refund.Bank_Name = "Banque";
  refund.Bank_OwnerType = rvnrpbotRepresentative;
  refund.Repres_AddresStreet = "Rue";
  refund.Repres_AddresCity = "Namur";
  refund.Repres_IDTypeAuthorized = rvnrpidaTIN;
  refund.Repres_Fax = "0123";
  ASSERT_TRUE(store.StoreVATNumberRefundProperties(refund));
  std::unique_ptr<TRefundPropertiesVATNumber> read = store.GetVATNumberRefundProperties(id);
  EXPECT_GT(read->ID, 0);
  EXPECT_EQ(read->Bank_IBAN, refund.Bank_IBAN);
  EXPECT_EQ(read->Bank_Name, refund.Bank_Name);
  EXPECT_EQ(read->Bank_OwnerType, rvnrpbotRepresentative);
  EXPECT_EQ(read->Repres_AddresStreet, QStringLiteral("Rue"));
  EXPECT_EQ(read->Repres_AddresCity, QStringLiteral("Namur"));
  EXPECT_EQ(read->Repres_IDTypeAuthorized, rvnrpidaTIN);
  EXPECT_EQ(read->Repres_Fax, QStringLiteral("0123"));

  EXPECT_TRUE(store.DeleteVATNumber(id));
  EXPECT_EQ(Count("[VAT Numbers]"), 0);
  EXPECT_EQ(Count("VATNumberDueDates"), 0);
  EXPECT_EQ(Count("VATNumbersRefundProperties"), 0);
}

TEST_F(VATNumbers, ACheckIsRecordedAndItsRowUpdated) {
  TVATNumberStore store(*m);
  TVATNumberCheckHistory check;
  check.CompanyID = 1;
  check.CompanyVATNr = "BE0123456789";
  check.VATNr = "NL001";
  check.ReturnType = ptICListing;
  check.ViesStatus = viOK;
  check.LocalDate = Day(2014, 3, 1) + 0.5;
  check.ViesDate = Day(2014, 3, 1) + 0.25;
  check.ViesMessage = QString(200, u'a') + QString(100, u'z');
  EXPECT_TRUE(store.StoreVATNumberCheckHistory(check));
  EXPECT_EQ(Value("SELECT ViesMessage FROM VATNumberCheckHistory").toString(), QString(155, u'a') + QString(100, u'z'));
  EXPECT_EQ(Value("SELECT ReturnType FROM VATNumberCheckHistory").toInt(), 4);
  check.ID = Value("SELECT ID FROM VATNumberCheckHistory").toInt();
  check.ViesStatus = viNOK;
  EXPECT_TRUE(store.StoreVATNumberCheckHistory(check));
  EXPECT_EQ(Count("VATNumberCheckHistory"), 1);
  EXPECT_EQ(Value("SELECT ViesStatus FROM VATNumberCheckHistory").toInt(), 2);
}

TEST_F(VATNumbers, FrequenciesOfARegistrationThatIsMissingAreNone) {
  TVATNumberStore store(*m);
  TVATNumbers v = Registration(1, "BE", "BE1");
  v.VATReturnFrequency = vnvatfQuarterly;
  v.ECListingFrequency = vnecfQuarterly;
  const int id = store.StoreVATNumber(v);
  EXPECT_EQ(store.Get_VATNumber_VAT_Return_Frequency(id), vnvatfQuarterly);
  EXPECT_EQ(store.Get_VATNumber_VAT_Return_Frequency(1, laBE), vnvatfQuarterly);
  EXPECT_EQ(store.Get_VATNumber_EC_Return_Frequency(1, laBE), vnecfQuarterly);
  EXPECT_EQ(store.Get_VATNumber_VAT_Return_Frequency(1, laFR), vnvatfNone);
  EXPECT_EQ(store.Get_VATNumber_VAT_Return_Frequency(999), vnvatfNone);
  EXPECT_EQ(store.Get_VATNumber_EC_Return_Frequency(1, laFR), vnecfNone);
}

TEST_F(VATNumbers, ACopiedCompanyTakesItsRegistrationsAndDueDates) {
  TVATNumberStore store(*m);
  TVATNumbers v = Registration(1, "BE", "BE1");
  v.TaxNumber = "T1";
  v.StartDate = Day(2013, 1, 1);
  const int id = store.StoreVATNumber(v);
  TVATNumbersDueDate due;
  due.SetVATNumberID(id);
  due.SetReturnDay(20);
  store.StoreVATNumberDueDate(&due);
  const int copy = store.CopyCompanyVatNumbers(1);
  ASSERT_GT(copy, 2);
  EXPECT_EQ(Value(QStringLiteral("SELECT Code FROM Companies WHERE ID = %1").arg(copy)).toString(), QStringLiteral("R1 -1"));
  std::unique_ptr<TVATNumbers> copied = store.GetVATNumber(copy, laBE);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->TaxNumber, QStringLiteral("T1"));
  EXPECT_EQ(copied->StartDate, Day(2013, 1, 1));
  TVATNumbersDueDateList dates;
  store.GetVATNumberDueDates(copied->ID, dates);
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0]->ReturnDay(), 20);
  // A copy whose code does not fit is refused, and nothing is written.
  TCompanyRecordStore records(*m);
  std::unique_ptr<TCompanies> company = records.GetCompany(1);
  company->Code = QString(49, u'c');
  QString message;
  ASSERT_EQ(records.SaveCompany(*company, message), 1);
  EXPECT_EQ(store.CopyCompanyVatNumbers(1), -1);
  EXPECT_EQ(Count("Companies"), 3);
}

TEST_F(VATNumbers, TheCountriesOfACompanyAndItsDivisions) {
  TVATNumberStore store(*m);
  store.StoreVATNumber(Registration(1, "NL", "NL1"));
  store.StoreVATNumber(Registration(1, "NO", "NO1"));
  store.StoreVATNumber(Registration(2, "BE", "BE1"));
  TVATNumbers expired = Registration(2, "DE", "DE1");
  expired.ExpiryDate = Day(2013, 12, 31);
  store.StoreVATNumber(expired);
  TCountryCollection list;
  store.GetListOfCountries(1, list);
  EXPECT_EQ(Items(list), (QList<TCountry>{laBE, laDE, laNL, laNO}));
  store.GetListOfAvailableCountries(1, list, true);
  EXPECT_EQ(Items(list), (QList<TCountry>{laNL, laNO}));
  store.GetListOfAvailableCountries(1, list, Day(2014, 6, 1), false, ptIntrastat, nullptr);
  EXPECT_EQ(Items(list), (QList<TCountry>{laBE, laNL}));
  store.GetListOfAvailableCountries(1, list, Day(2014, 6, 1), false, ptVATReturn, nullptr);
  EXPECT_EQ(Items(list), (QList<TCountry>{laBE, laNL, laNO}));
  // Refunds: the countries where the reporting company holds a registration of type 1.
  TReportingCompany company;
  for (const auto& [country, type] : {std::pair{"BE", "1"}, std::pair{"NL", "2"}, std::pair{"NO", "1"}}) {
    auto item = company.GetInterface()->VATNumber()->Add();
    item->SetVATNumberCountry(country);
    item->SetVATNumberType(type);
  }
  store.GetListOfAvailableCountries(1, list, Day(2014, 6, 1), false, ptRefund, &company);
  EXPECT_EQ(Items(list), (QList<TCountry>{laBE, laNO}));
}

}  // namespace
