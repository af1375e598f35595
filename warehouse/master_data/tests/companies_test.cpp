// Companies: codes resolved to rows by namespace and date, company data stored as updates or new
// versions with their registrations, company records saved and read, and the small lookups.

#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"

#include "foundation/date_time.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/tests/master_data_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace master_data_test;

namespace {

TDateTime Day(int y, int mo, int d) { return DateToSerial(QDate(y, mo, d)); }

// Company data as a document brings it.
std::unique_ptr<TReportingCompany> Data(const QString& code, const QString& name, const QString& address,
                                        const QString& country = QStringLiteral("BE")) {
  auto company = std::make_unique<TReportingCompany>();
  auto d = company->GetInterface();
  d->SetUserID(code);
  d->SetName(name);
  d->SetAddress(address);
  d->SetCountry(country);
  return company;
}

std::shared_ptr<IXMLCompanyData_VATNumber> AddNumber(TReportingCompany& company, const QString& number,
                                                     const QString& country = QString()) {
  auto item = company.GetInterface()->VATNumber()->Add();
  item->SetVATNumber(number);
  if (!country.isEmpty()) item->SetVATNumberCountry(country);
  return item;
}

class Companies : public WarehouseTest {
 protected:
  void Row(const QString& values) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID, ActivationDate) "
                                   "VALUES (") + values + u')');
  }
  ScopedSettings settings;
};

TEST_F(Companies, ACodeResolvesByNamespaceAndDatePreferringAReporter) {
  Row("20, 'R1', 'Reporter', 1, -1, NULL");
  Row("10030, 'R1', 'Reporter as supplier', 0, 7, NULL");
  Row("10005, 'S1', 'Supplier 2013', 0, 7, #2013-01-01#");
  Row("10009, 'S1', 'Supplier 2014', 0, 7, #2014-01-01#");
  Row("10011, 'S1', 'Supplier elsewhere', 0, 8, #2010-01-01#");
  Row("30, '00012', 'Padded', 1, -1, NULL");
  Row("50, 'R2', 'Reporter 2016', 1, -1, #2016-01-01#");
  Row("51, 'R2', 'Reporter 2015', 1, -1, #2015-01-01#");
  Row("10040, 'R2', 'Supplier 2010', 0, 7, #2010-01-01#");
  Row("10050, 'N1', 'Of no kind', -1, 7, NULL");
  struct Case {
    const char* code;
    TDateTime date;
    int nameSpace;
    int expected;
  } cases[] = {
      {"R1", Day(2014, 5, 1), 7, 20},       // the reporter over the supplier row of its code
      {"S1", Day(2013, 6, 1), 7, 10005},    // the version in force
      {"S1", Day(2015, 6, 1), 7, 10009},
      {"S1", Day(2012, 6, 1), 7, 10005},    // none in force yet: the oldest
      {"S1", 0, 7, 10005},                  // no date: the oldest
      {"S1", Day(2015, 6, 1), 8, 10011},    // another reporter's supplier of that code
      {"S1", Day(2015, 6, 1), 9, -1},
      {"", Day(2015, 6, 1), 7, -1},
      {" ", Day(2015, 6, 1), 7, -1},
      {"12", Day(2015, 6, 1), -1, -1},     // not padded by default
      {"R2", Day(2014, 6, 1), 7, 51},       // no reporter version in force yet: its oldest, not the supplier
      {"R2", Day(2015, 6, 1), 7, 51},
      {"R2", Day(2016, 6, 1), 7, 50},
      {"N1", Day(2015, 6, 1), 7, -1},       // neither a reporter nor a partner
  };
  TCompanyStore store(*m);
  for (const Case& c : cases) EXPECT_EQ(store.GetCompanyID(c.code, c.date, c.nameSpace), c.expected) << c.code;
  settings.Set(rsMinimalCompanyCodeLength, QStringLiteral("5"));
  EXPECT_EQ(store.GetCompanyID("12", Day(2015, 6, 1), -1), 30);
  // Answers are kept: a row changed behind the module's back still gives the remembered ID.
  Sql(QStringLiteral("UPDATE Companies SET ID = 40 WHERE ID = 30"));
  EXPECT_EQ(store.GetCompanyID("12", Day(2015, 6, 1) + 0.5, -1), 30);
  EXPECT_EQ(store.GetCompanyID("12", Day(2015, 6, 2), -1), 40);
}

TEST_F(Companies, NewCompaniesAreNumberedFrom10001AndChangesMakeVersionsThatKeepTheRegistrations) {
  TCompanyStore store(*m);
  TVATNumberStore numbers(*m);
  Row("42, 'R1', 'Reporter', 1, -1, NULL");
  auto supplier = Data("S1", "Acme N.V.", "Main St. 1");
  AddNumber(*supplier, "BE0123456789")->SetTaxNumberCountry("BE");
  const TDateTime first = Day(2013, 3, 1);
  const int id = store.StoreCompany(supplier.get(), first, 42, false, false);
  EXPECT_EQ(id, 10001);
  EXPECT_EQ(Value("SELECT Address FROM Companies WHERE ID = 10001").toString(), QStringLiteral("Main St. 1"));
  // A due date and refund data of the registration, as the maintenance adds them.
  std::unique_ptr<TVATNumbers> registration = numbers.GetVATNumber(id, laBE);
  ASSERT_TRUE(registration);
  TVATNumbersDueDate due;
  due.SetVATNumberID(registration->ID);
  due.SetReturnType(rtpICListing);
  due.SetReturnDay(20);
  numbers.StoreVATNumberDueDate(&due);
  TRefundPropertiesVATNumber refund;
  refund.VATNumberID = registration->ID;
  refund.Bank_IBAN = "BE71096123456769";
  ASSERT_TRUE(numbers.StoreVATNumberRefundProperties(refund));

  // The same data in other case and punctuation updates the row in place.
  auto same = Data("s1", "ACME NV", "MAIN ST 1", "be");
  EXPECT_EQ(store.StoreCompany(same.get(), Day(2013, 9, 1), 42, false, false), 10001);
  EXPECT_EQ(Count("Companies WHERE Code = 'S1'"), 1);
  // Another street is a new version from the document's date, with the former registration.
  auto moved = Data("S1", "Acme N.V.", "Harbour Rd 9");
  const TDateTime second = Day(2014, 2, 1);
  const int next = store.StoreCompany(moved.get(), second, 42, false, false);
  EXPECT_EQ(next, 10002);
  EXPECT_EQ(Value("SELECT NamespaceID FROM Companies WHERE ID = 10002").toInt(), 42);
  EXPECT_EQ(store.GetCompanyID("S1", second, 42), 10002);
  EXPECT_EQ(store.GetCompanyID("S1", first, 42), 10001);
  std::unique_ptr<TVATNumbers> copied = numbers.GetVATNumber(next, laBE);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->VATNumber, QStringLiteral("BE0123456789"));
  EXPECT_EQ(copied->TaxNumberCountry, QStringLiteral("BE"));
  TVATNumbersDueDateList dueDates;
  numbers.GetVATNumberDueDates(copied->ID, dueDates);
  ASSERT_EQ(dueDates.size(), 1u);
  EXPECT_EQ(dueDates[0]->ReturnDay(), 20);
  EXPECT_EQ(numbers.GetVATNumberRefundProperties(copied->ID)->Bank_IBAN, QStringLiteral("BE71096123456769"));

  // Past 10000 the numbering goes on from the highest ID.
  Row("12000, 'X', 'X', 0, 42, NULL");
  EXPECT_EQ(store.StoreCompany(Data("S2", "Other", "Street").get(), first, 42, false, false), 12001);
}

TEST_F(Companies, WhileADocumentIsJudgedACodeIsLookedUpOnceUntilACompanyIsWritten) {
  TCompanyStore store(*m);
  int reads = 0;
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql.startsWith(QLatin1String("SELECT ID, ActivationDate, ReporterType FROM Companies"))) ++reads;
  });
  m->DocumentAnswersKept = true;
  for (int line = 0; line < 4; ++line) EXPECT_EQ(store.GetCompanyID("P1", Day(2014, 1, 1), -1), -1);
  EXPECT_EQ(reads, 1);  // reporters and the others in one statement: once
  // A company made meanwhile (a division the auto-fill creates) is found by the next lookup.
  TCompanies division;
  division.Code = "P1";
  division.Name = "Division";
  division.SetReporterType(ctReporter);
  QString message;
  const int id = TCompanyRecordStore(*m).SaveCompany(division, message);
  ASSERT_GT(id, 0) << message.toStdString();
  EXPECT_EQ(store.GetCompanyID("P1", Day(2014, 1, 1), -1), id);
  m->DocumentAnswersKept = false;
  m->DocumentAnswers.clear();
  // Outside a document an unknown code is asked every time.
  reads = 0;
  EXPECT_EQ(store.GetCompanyID("P2", Day(2014, 1, 1), -1), -1);
  EXPECT_EQ(store.GetCompanyID("P2", Day(2014, 1, 1), -1), -1);
  EXPECT_EQ(reads, 2);
  m->EngineWarehouseConnection().SetStatementHook({});
}

TEST_F(Companies, ReportersAndCodelessDataAreNeverWritten) {
  Row("5, 'R1', 'Reporter', 1, -1, NULL");
  TCompanyStore store(*m);
  EXPECT_EQ(store.StoreCompany(Data("R1", "Changed", "Elsewhere").get(), Day(2014, 1, 1), -1, false, false), -1);
  EXPECT_EQ(Value("SELECT Name FROM Companies WHERE ID = 5").toString(), QStringLiteral("Reporter"));
  EXPECT_EQ(store.StoreCompany(Data("", "Nameless", "Street").get(), Day(2014, 1, 1), 5, false, false), -1);
  EXPECT_EQ(store.StoreCompany(nullptr, 0, -1, false, false), -1);
  EXPECT_EQ(Count("Companies"), 1);
  EXPECT_TRUE(store.CompanyIsReporter(5));
  EXPECT_FALSE(store.CompanyIsReporter(6));
}

// The parties of a document are stored while its answers are kept: what the lookups answered
// before a party was written no longer stands.
TEST_F(Companies, APartyStoredWhileADocumentIsJudgedIsFoundAfresh) {
  TCompanyStore store(*m);
  m->DocumentAnswersKept = true;
  const TDateTime day = Day(2014, 3, 1);
  EXPECT_EQ(store.GetCompanyID("P3", day, 5), -1);
  const int made = store.StoreCompany(Data("P3", "Partner", "Street 1").get(), day, 5, false, false);
  ASSERT_GT(made, 0);
  EXPECT_EQ(store.GetCompanyID("p3", day, 5), made);
  // A changed party is a new version from the day on, found at once by the same key.
  const int moved = store.StoreCompany(Data("P3", "Partner", "Other Street 2").get(), day, 5, false, false);
  ASSERT_GT(moved, made);
  EXPECT_EQ(store.GetCompanyID("P3", day, 5), moved);
  m->DocumentAnswersKept = false;
  m->DocumentAnswers.clear();
}

TEST_F(Companies, TheRegistrationCountriesOfCompanyData) {
  TCompanyStore store(*m);
  auto company = Data("S1", "Acme", "Street", "BE");
  AddNumber(*company, "094012345", "EL");
  AddNumber(*company, "BE0123456789");
  AddNumber(*company, "12345");  // neither: two blanks, which read as no country
  const int id = store.StoreCompany(company.get(), Day(2014, 1, 1), 3, false, false);
  QStringList countries;
  for (const QVariant& v : {Value(QStringLiteral("SELECT group_concat(Country, '|') FROM (SELECT Country FROM [VAT Numbers] "
                                                "WHERE [Company ID] = %1 ORDER BY ID)").arg(id))})
    countries = v.toString().split(u'|');
  EXPECT_EQ(countries, (QStringList{"GR", "BE", ""}));
  // The only registration of a company outside the EU takes the company's country.
  auto norwegian = Data("N1", "Fjord AS", "Kai 1", "NO");
  AddNumber(*norwegian, "987654321");
  const int no = store.StoreCompany(norwegian.get(), Day(2014, 1, 1), 3, false, false);
  EXPECT_EQ(Value(QStringLiteral("SELECT Country FROM [VAT Numbers] WHERE [Company ID] = %1").arg(no)).toString(),
            QStringLiteral("NO"));

  // A stored country is updated; with deleteIrrelevantVATNumbers the unnamed ones go.
  auto again = Data("S1", "Acme", "Street", "BE");
  AddNumber(*again, "BE0999999999");
  EXPECT_EQ(store.StoreCompany(again.get(), Day(2014, 2, 1), 3, false, false), id);
  EXPECT_EQ(Count(QStringLiteral("[VAT Numbers] WHERE [Company ID] = %1").arg(id)), 3);
  EXPECT_EQ(Value(QStringLiteral("SELECT [VAT Number] FROM [VAT Numbers] WHERE [Company ID] = %1 AND Country = 'BE'").arg(id))
                .toString(),
            QStringLiteral("BE0999999999"));
  EXPECT_EQ(store.StoreCompany(again.get(), Day(2014, 2, 1), 3, true, false), id);
  EXPECT_EQ(Count(QStringLiteral("[VAT Numbers] WHERE [Company ID] = %1").arg(id)), 1);
}

TEST_F(Companies, AFailingStoreLeavesNothingBehind) {
  TCompanyStore store(*m);
  auto company = Data("S1", "Acme", "Street");
  AddNumber(*company, "BE0123456789")->SetVATNumberType("first");
  EXPECT_THROW(store.StoreCompany(company.get(), Day(2014, 1, 1), 3, false, false), Exception);
  EXPECT_EQ(Count("Companies"), 0);
  EXPECT_EQ(Count("[VAT Numbers]"), 0);
  EXPECT_FALSE(m->EngineWarehouseConnection().InTransaction());
  EXPECT_EQ(store.GetCompanyID("S1", Day(2014, 1, 1), 3), -1);

  // Inside a caller's transaction that rolls back, the new company's ID is not remembered.
  {
    TADOTransaction outer(m->EngineWarehouseConnection());
    EXPECT_EQ(store.StoreCompany(Data("S2", "Other", "Street").get(), Day(2014, 1, 1), 3, false, false), 10001);
    EXPECT_EQ(store.GetCompanyID("S2", Day(2014, 1, 1), 3), 10001);
  }
  EXPECT_EQ(store.GetCompanyID("S2", Day(2014, 1, 1), 3), -1);
}

TEST_F(Companies, ComparisonKeepsTheLettersOfEveryScript) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Main St. 1", "MAIN ST 1", true},
      {"Straße 5", "Strasse 5", false},
      {"Αθήνα ΑΕ", "Πάτρα ΑΕ", false},
      {"Αθήνα Α.Ε.", "ΑΘΉΝΑ ΑΕ", true},
      {"София ООД", "Пловдив ООД", false},
      {"Zürich", "Zurich", false},
      {"Zürich", "Zu\u0308rich", true},  // composed and decomposed forms are one text
  };
  for (const Case& c : cases) {
    TReportingCompany one, two;
    one.GetInterface()->SetAddress(QString::fromUtf8(c.a));
    two.GetInterface()->SetAddress(QString::fromUtf8(c.b));
    EXPECT_EQ(TCompanyStore::CompareCompany(one, two), c.equal) << c.a << " / " << c.b;
  }
}

TEST_F(Companies, StoredDataReadBackAndSeenByASecondModule) {
  TCompanyStore store(*m);
  auto company = Data("S1", "Αθήνα ΑΕ", "Οδός 1", "GR");
  company->GetInterface()->SetHouseNumber("12b");
  auto item = AddNumber(*company, "EL094012345", "EL");
  item->SetNameRepresentative(QString(60, u'n'));
  item->SetTaxNumber("T-1");
  const int id = store.StoreCompany(company.get(), Day(2014, 1, 1), 3, false, false);
  TReportingCompany read;
  store.GetCompany(id, &read);
  auto d = read.GetInterface();
  EXPECT_EQ(d->Name(), QString::fromUtf8("Αθήνα ΑΕ"));
  EXPECT_EQ(d->Country(), QStringLiteral("GR"));
  EXPECT_EQ(d->HouseNumber(), QStringLiteral("12b"));
  ASSERT_EQ(d->VATNumber()->Count(), 1);
  EXPECT_EQ(d->VATNumber()->Items(0)->VATNumberCountry(), QStringLiteral("GR"));
  EXPECT_EQ(d->VATNumber()->Items(0)->NameRepresentative(), QString(50, u'n'));
  EXPECT_EQ(d->VATNumber()->Items(0)->TaxNumber(), QStringLiteral("T-1"));
  TReportingCompany missing;
  store.GetCompany(999, &missing);
  EXPECT_EQ(missing.GetInterface()->UserID(), QStringLiteral("999"));
  EXPECT_EQ(missing.GetInterface()->Name(), QStringLiteral("999"));

  // Another module on the same file sees the change at once.
  auto other = SecondModule();
  TCompanyRecordStore records(*other);
  EXPECT_EQ(records.GetCompany(id)->Name, QString::fromUtf8("Αθήνα ΑΕ"));
  auto renamed = Data("S1", "Πάτρα ΑΕ", "Οδός 1", "GR");
  EXPECT_EQ(store.StoreCompany(renamed.get(), Day(2015, 1, 1), 3, false, false), id + 1);
  EXPECT_EQ(TCompanyStore(*other).GetCompanyID("S1", Day(2015, 1, 1), 3), id + 1);
  EXPECT_EQ(records.GetCompany(id + 1)->Name, QString::fromUtf8("Πάτρα ΑΕ"));
}

TEST_F(Companies, ACompanyDataFileIsStoredCompanyByCompany) {
  const QString path = dovrin::test::NewTempFolder("cd") + "/companies.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("C1\tBE\tOne\tBrussels\t1000\tRue 1\t\t\t\t\t\t\t\nC2\tNL\tTwo\tAmsterdam\t1011\tDam 2\t\t\t\t\t\t\t\n");
  file.close();
  TCompanyDataDocument document;
  document.LoadFromFile(path);
  TCompanyStore store(*m);
  EXPECT_FALSE(store.StoreCompanyDataDocument(nullptr));
  EXPECT_TRUE(store.StoreCompanyDataDocument(&document));
  EXPECT_EQ(Count("Companies WHERE NamespaceID = -1 AND ActivationDate IS NULL"), 2);
  EXPECT_EQ(Value("SELECT City FROM Companies WHERE Code = 'C2'").toString(), QStringLiteral("Amsterdam"));
}

TEST_F(Companies, RecordsAreCheckedSavedAndReadAfresh) {
  TCompanyRecordStore records(*m);
  TCompanies company;
  company.Code = "R1";
  company.Name = "Reporter";
  company.SetReporterType(ctReporter);
  company.OptedForMossInCountry = laDE;
  company.SetOperatesInVATGroup(1);
  struct Case {
    const char* name;
    std::function<void(TCompanies&)> change;
    const char* message;
  } cases[] = {
      {"one-letter country", [](TCompanies& c) { c.Country = "B"; }, "Company Country is invalid, must be 2, 3 or 4 digits"},
      {"five-letter country", [](TCompanies& c) { c.Country = "BELGI"; }, "Company Country is invalid, must be 2, 3 or 4 digits"},
      {"long e-mail", [](TCompanies& c) { c.Email = QString(256, u'e'); }, "Company E-mail is too long, max 255 characters"},
      {"code before name", [](TCompanies& c) { c.Code = QString(51, u'c'); c.Name = QString(201, u'n'); },
       "Company Code is too long, max 50 characters"},
      {"long responsible", [](TCompanies& c) { c.Responsible = QString(151, u'r'); },
       "Company Responsible is too long, max 150 characters"},
  };
  for (const Case& c : cases) {
    TCompanies bad = company;
    c.change(bad);
    QString message;
    EXPECT_EQ(records.SaveCompany(bad, message), -1) << c.name;
    EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.name;
  }
  EXPECT_EQ(Count("Companies"), 0);
  company.Email = QString(255, u'e');
  Row("42, 'X', 'Highest', 0, -1, NULL");
  QString message;
  EXPECT_EQ(records.SaveCompany(company, message), 43);
  EXPECT_TRUE(message.isEmpty());
  std::unique_ptr<TCompanies> read = records.GetCompany(43);
  EXPECT_EQ(read->Code, QStringLiteral("R1"));
  EXPECT_EQ(read->OptedForMossInCountry, laDE);
  EXPECT_EQ(read->OperatesInVATGroup(), 1);
  EXPECT_TRUE(records.OperatesInVATGroup(43));
  EXPECT_FALSE(records.OperatesInVATGroup(42));
  EXPECT_EQ(read->NamespaceID, -1);
  read->Name = "Renamed";
  EXPECT_EQ(records.SaveCompany(*read, message), 43);
  EXPECT_EQ(records.GetCompany(43)->Name, QStringLiteral("Renamed"));
  EXPECT_FALSE(records.checkIfCompanyCodeIsUnique(" R1 "));
  EXPECT_TRUE(records.checkIfCompanyCodeIsUnique("R2"));
  EXPECT_TRUE(records.CheckIfThereAreCompaniesInTheDB());
  EXPECT_EQ(records.GetCompany(999)->ID, 0);
}

TEST_F(Companies, ListsLookupsAndDeletes) {
  TCompanyRecordStore records(*m);
  Row("1, 'R2', 'Second reporter', 1, -1, NULL");
  Row("2, 'R1', 'First reporter', 2, -1, NULL");
  Row("10001, 'S1', 'Supplier Acme', 0, 1, NULL");
  Row("10002, 'S2', 'Null type', NULL, 1, NULL");
  m->ExecuteQuery("UPDATE Companies SET Country = 'NL' WHERE ID = 10001");
  m->ExecuteQuery("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country, TaxNumber, TaxNumberCountry) "
                  "VALUES (10001, 'NL001', 'NL', 'T9', 'NL')");
  TCompaniesList list;
  records.GetCompanies(&list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Code, QStringLiteral("R1"));
  records.GetNoneReportingCompanies(QString(), &list);
  ASSERT_EQ(list.size(), 1u);  // never the row whose type is NULL
  EXPECT_EQ(list[0]->Code, QStringLiteral("S1"));
  records.GetNoneReportingCompanies("acme", &list);
  EXPECT_EQ(list.size(), 1u);
  records.GetNoneReportingCompanies("zeta", &list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(records.GetCompany(QStringLiteral("NL001"))->ID, 10001);
  EXPECT_EQ(records.GetCompany(QStringLiteral("NL999")), nullptr);
  EXPECT_EQ(records.GetCompanyName("NL001"), QStringLiteral("Supplier Acme"));
  EXPECT_EQ(records.GetCompanyName("NL999"), QString());
  EXPECT_EQ(records.GetCompanyVATNumber(10001, laNL), QStringLiteral("NL001"));
  QString tax, taxCountry;
  EXPECT_FALSE(records.GetCompanyTaxNumberDetails(10001, laNL, tax, taxCountry));
  EXPECT_EQ(tax, QStringLiteral("T9"));
  EXPECT_EQ(taxCountry, QStringLiteral("NL"));
  QString vat = QStringLiteral("stale");
  tax = QStringLiteral("stale");
  records.GetCompanyRegistrationNumbers(10001, laNL, vat, tax);
  EXPECT_EQ(vat, QStringLiteral("NL001"));
  EXPECT_EQ(tax, QStringLiteral("T9"));
  records.GetCompanyRegistrationNumbers(10001, laBE, vat, tax);  // no registration there
  EXPECT_EQ(vat, QString());
  EXPECT_EQ(tax, QString());
  EXPECT_EQ(records.GetCompanyCountry(10001), laNL);
  EXPECT_EQ(records.GetCompanyCountry(77), laNoCountry);
  m->ExecuteQuery("INSERT INTO Companies (ID, Code, Country) VALUES (77, 'L', 'LU')");
  EXPECT_EQ(records.GetCompanyCountry(77), laNoCountry);  // the answer for 77 is kept

  // Once a supplier is made a reporter, storing its data no longer changes it.
  TCompanyStore store(*m);
  EXPECT_FALSE(store.CompanyIsReporter(10001));
  EXPECT_TRUE(records.UpgradeCompanyToReporter("S1"));
  EXPECT_EQ(store.StoreCompany(Data("S1", "Changed", "Elsewhere").get(), 0, 1, false, false), -1);
  EXPECT_EQ(Value("SELECT Name FROM Companies WHERE ID = 10001").toString(), QStringLiteral("Supplier Acme"));

  EXPECT_TRUE(records.DeleteNonReporterCompanies());
  EXPECT_EQ(Count("Companies"), 3);
  EXPECT_TRUE(records.DeleteCompanie(10001));
  EXPECT_EQ(Count("[VAT Numbers]"), 0);
  EXPECT_EQ(records.GetCompany(10001)->ID, 0);
  Row("50, 'P', 'Plain', 0, -1, NULL");
  EXPECT_TRUE(records.DeleteReporterCompanies(false));
  EXPECT_EQ(Count("Companies"), 1);  // the plain company
  EXPECT_TRUE(records.DeleteReporterCompanies(true));
  EXPECT_EQ(Count("Companies"), 0);
}

TEST_F(Companies, DataInAPeriodAndDoubleSupplierInvoices) {
  TCompanyRecordStore records(*m);
  Row("1, 'R1', 'Reporter', 1, -1, NULL");
  Row("2, 'R2', 'Other reporter', 1, -1, NULL");
  Row("10001, 'S1', 'Supplier', 0, 1, NULL");
  m->ExecuteQuery("INSERT INTO Documents (ID, [User ID], [Transaction Date]) VALUES (1, 1, #2014-03-31#)");
  m->ExecuteQuery("INSERT INTO [Invoice Properties] ([Document ID], [Supplier ID], SupplierInvoiceNumber, [Invoice Date]) "
                  "VALUES (1, 10001, 'INV-7', #2014-03-15#)");
  m->ExecuteQuery("INSERT INTO [Error Log] ([Partner ID], [Transaction Date]) VALUES ('R2', #2014-04-01#)");
  EXPECT_TRUE(records.CompanyHasDataForPeriod(1, Day(2014, 1, 1), Day(2014, 3, 31)));
  EXPECT_FALSE(records.CompanyHasDataForPeriod(1, Day(2014, 4, 1), Day(2014, 6, 30)));
  EXPECT_TRUE(records.CompanyHasDataForPeriod(2, Day(2014, 4, 1), Day(2014, 6, 30)));
  EXPECT_TRUE(records.CheckDoubleSupplierInvoiceNumber("S1", "INV-7", Day(2014, 3, 15), Day(2014, 1, 1), Day(2014, 3, 31)));
  EXPECT_FALSE(records.CheckDoubleSupplierInvoiceNumber("S1", "INV-7", Day(2014, 3, 16), Day(2014, 1, 1), Day(2014, 3, 31)));
  EXPECT_FALSE(records.CheckDoubleSupplierInvoiceNumber("S1", "INV-7", Day(2014, 3, 15), Day(2014, 4, 1), Day(2014, 4, 30)));
  EXPECT_FALSE(records.CheckDoubleSupplierInvoiceNumber("", "INV-7", Day(2014, 3, 15), Day(2014, 1, 1), Day(2014, 3, 31)));
}

}  // namespace
