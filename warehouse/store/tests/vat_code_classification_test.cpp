// Classification of VAT codes on a real warehouse file: a table of company, code and date with
// the combinations they resolve to (own rows, fall-backs, validity, tie-break), the buffer and
// what empties it, the flow of a code and the forbidden credit-note countries.

#include "warehouse/store/vat_code_classification.h"

#include "foundation/date_time.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

class Classification : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Company(10, "REP1", 1);
    Company(11, "REP2", 1);
    Company(12, "DIV1", 1);
    Company(13, "PARTY", 0);
    m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (10, 12)"));
    // id, company, code, main code, country, combination, start, end, flow
    Row(1, 10, "V21", 1, "BE", 101, "#2014-01-01#", "NULL", 2);
    Row(2, 10, "V21", 1, "BE", 102, "#2015-01-01#", "NULL", 2);
    Row(3, 10, "V21", 2, "NL", 201, "NULL", "NULL", 2);
    Row(4, 11, "V21", 1, "BE", 301, "NULL", "NULL", 1);
    Row(5, 10, "OLD", 1, "BE", 401, "NULL", "#2013-12-31#", 0);
    Row(6, 10, "NEW", 1, "DE", 501, "#2016-01-01#", "NULL", 1);
    Row(7, -101, "GENCODE0001?", 1, "BE", 601, "NULL", "NULL", 0);
    Row(8, 13, "P9", 1, "FR", 701, "NULL", "NULL", 1);
  }
  void TearDown() override { StartDatabaseVersion = TargetDatabaseVersion; }
  void Company(int id, const char* code, int reporter) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (%1, '%2', '%2', %3)")
                        .arg(id)
                        .arg(QLatin1String(code))
                        .arg(reporter));
  }
  void Row(int id, int user, const char* code, int main, const char* country, int combination, const char* start,
           const char* end, int flow) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, "
                                   "CombinationID, CombinationIDCredit, VATRate, StartDate, EndDate, VATCodeFlow) "
                                   "VALUES (%1, %2, '%3', %4, '%5', %6, %6 + 1, 21, %7, %8, %9)")
                        .arg(id)
                        .arg(user)
                        .arg(QLatin1String(code))
                        .arg(main)
                        .arg(QLatin1String(country))
                        .arg(combination)
                        .arg(QLatin1String(start), QLatin1String(end))
                        .arg(flow));
  }
  // The invoice combinations of the answer joined by ",", or the message raised. The generic
  // template carries no combination, so its row ID is shown after "id".
  QString Classify(int user, const QString& code, TDateTime date, bool raise = true) {
    TReportingCombinationList list;
    try {
      TVATCodeClassification(*m).GetCombinationID(user, code, &list, date, raise);
    } catch (const Exception& e) {
      return e.Message();
    }
    QStringList parts;
    for (const auto& c : list)
      parts << (c->UserID() == -101 ? QStringLiteral("id%1").arg(c->ID()) : QString::number(c->CombinationIDInvoice()));
    return parts.join(u',');
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
  store_test::SettingsScope settings;
};

TEST_F(Classification, TableOfCases) {
  settings.Set(rsSearchMissingVATCodesInMasterCompany, QStringLiteral("1"));
  const TDateTime none = -1;
  struct Case {
    int user;
    const char* code;
    TDateTime date;
    const char* expected;
  };
  const Case cases[] = {
      // own rows only, the later of two starts that apply, main codes ascending
      {10, "V21", EncodeDate(2015, 3, 1), "102,201"},
      {10, "V21", EncodeDate(2014, 6, 1), "101,201"},
      // no date filter: the tie-break alone keeps the later start
      {10, "v21", none, "102,201"},
      // a division without rows of its own uses its master company's
      {12, "V21", EncodeDate(2015, 3, 1), "102,201"},
      // a company that is no reporter sees only its own set-up, never another company's
      {13, "V21", EncodeDate(2015, 3, 1), "Unknown VAT Code: \"V21\", cannot match combination code."},
      {13, "P9", none, "701"},
      // no company: every company's rows, one per main code and country
      {-1, "V21", EncodeDate(2015, 3, 1), "102,201"},
      {10, "OLD", EncodeDate(2014, 2, 1), "This tax code (OLD) is no longer available on 2014-02-01"},
      {10, "OLD", EncodeDate(2013, 12, 31), "401"},
      {10, "NEW", EncodeDate(2015, 1, 1), "This tax code (NEW) is not available yet on 2015-01-01"},
      {10, "NEW", none, "501"},
      // the generic template serves any rate letter in the twelfth place
      {-101, "GENCODE0001S", EncodeDate(2015, 3, 1), "id7"},
      {-101, "GENCODE001S", none, "Unknown VAT Code: \"GENCODE001S\", cannot match combination code."},
      {10, "  ", none, "Empty tax code, cannot match combination code."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Classify(c.user, QString::fromLatin1(c.code), c.date), QString::fromLatin1(c.expected))
        << c.user << " " << c.code;
}

TEST_F(Classification, RecordsCarryTheRowsFieldsAndTheDivisionsCode) {
  settings.Set(rsSearchMissingVATCodesInMasterCompany, QStringLiteral("1"));
  TReportingCombinationList list;
  TVATCodeClassification(*m).GetCombinationID(12, QStringLiteral("V21"), &list, EncodeDate(2015, 3, 1));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->UserCode(), QStringLiteral("DIV1"));
  EXPECT_EQ(list[0]->UserID(), 10);
  EXPECT_EQ(list[0]->Country(), laBE);
  EXPECT_EQ(list[0]->CombinationIDCredit(), 103);
  EXPECT_EQ(list[0]->StartDate(), EncodeDate(2015, 1, 1));
  EXPECT_EQ(list[1]->MainVATCode(), 2);
  EXPECT_EQ(list[1]->Country(), laNL);

  list.clear();
  TVATCodeClassification(*m).GetCombinationID(-101, QStringLiteral("GENCODE0001X"), &list, -1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->UserCode(), QStringLiteral("GEN2"));
  EXPECT_EQ(list[0]->Country(), laNoCountry);
  EXPECT_EQ(list[0]->CombinationIDInvoice(), 0);
}

TEST_F(Classification, WithoutTheMasterSettingADivisionStaysUnknown) {
  settings.Set(rsSearchMissingVATCodesInMasterCompany, QStringLiteral("0"));
  EXPECT_EQ(Classify(12, QStringLiteral("V21"), -1), QStringLiteral("Unknown VAT Code: \"V21\", cannot match combination code."));
  EXPECT_EQ(Classify(12, QStringLiteral("V21"), -1, false), QString());
}

TEST_F(Classification, TheBufferAnswersUntilCombinationsChange) {
  settings.Set(rsSearchMissingVATCodesInMasterCompany, QStringLiteral("1"));
  ASSERT_EQ(Classify(10, QStringLiteral("V21"), -1), QStringLiteral("102,201"));
  ASSERT_EQ(Classify(12, QStringLiteral("V21"), -1), QStringLiteral("102,201"));
  ASSERT_EQ(Classify(10, QStringLiteral("MISSING"), -1, false), QString());

  // A change behind the program's back is not seen: the answers come from the buffer, also
  // for a key in other letters and for an empty answer.
  m->ExecuteQuery(QStringLiteral("UPDATE ReportingCombinations SET CombinationID = 109 WHERE ID = 2"));
  Row(9, 10, "MISSING", 1, "BE", 801, "NULL", "NULL", 1);
  EXPECT_EQ(Classify(10, QStringLiteral("v21"), -1), QStringLiteral("102,201"));
  EXPECT_EQ(Classify(10, QStringLiteral("MISSING"), -1, false), QString());

  // A change of the set-ups made through the program empties the buffer of every module.
  NoteReportingCombinationsChanged();
  EXPECT_EQ(Classify(10, QStringLiteral("V21"), -1), QStringLiteral("109,201"));
  EXPECT_EQ(Classify(10, QStringLiteral("MISSING"), -1), QStringLiteral("801"));

  // So does a change of the company combinations: the division loses its master company.
  TCompanyCombinationsList links;
  TCompanyCombinationStore combinations(*m);
  combinations.GetAllCompanyCombinations(links, -1);
  ASSERT_EQ(links.size(), 1u);
  ASSERT_TRUE(combinations.DeleteCompanyCombination(links[0]->ID));
  EXPECT_EQ(Classify(12, QStringLiteral("V21"), -1), QStringLiteral("Unknown VAT Code: \"V21\", cannot match combination code."));
}

TEST_F(Classification, TheCallerOwnsCopies) {
  TReportingCombinationList first;
  TVATCodeClassification(*m).GetCombinationID(10, QStringLiteral("V21"), &first, -1);
  ASSERT_EQ(first.size(), 2u);
  first[0]->SetCombinationIDInvoice(-5);
  first.clear();
  EXPECT_EQ(Classify(10, QStringLiteral("V21"), -1), QStringLiteral("102,201"));
  // A null list asks nothing, but a blank code is still refused.
  EXPECT_NO_THROW(TVATCodeClassification(*m).GetCombinationID(10, QStringLiteral("V21"), nullptr, -1));
  EXPECT_THROW(TVATCodeClassification(*m).GetCombinationID(10, QString(), nullptr, -1), Exception);
}

TEST_F(Classification, FlowOfACode) {
  TVATCodeClassification classification(*m);
  TCountry country = laGG;
  EXPECT_EQ(classification.GetReportingCombinationFlow(10, QStringLiteral("V21"), country), QChar(u'S'));
  EXPECT_EQ(country, laBE);
  country = laGG;
  EXPECT_EQ(classification.GetReportingCombinationFlow(11, QStringLiteral("V21"), country), QChar(u'P'));
  EXPECT_EQ(classification.GetReportingCombinationFlow(10, QStringLiteral("OLD"), country), QChar());
  country = laGG;
  EXPECT_EQ(classification.GetReportingCombinationFlow(10, QStringLiteral("NOPE"), country), QChar());
  EXPECT_EQ(country, laGG);
  // The code is a quoted literal: a quote in it finds nothing and breaks nothing.
  EXPECT_EQ(classification.GetReportingCombinationFlow(-1, QStringLiteral("V21' OR '1'='1"), country), QChar());
}

TEST_F(Classification, ForbiddenCreditCountries) {
  settings.Set(rsUnknownCustomerCertificateStatusForSalesCreditNote, QStringLiteral("FR; ;DE;XQ"));
  TCountryCollection countries;
  countries.Add(laIT);
  TVATCodeClassification(*m).GetForbiddenCreditCountries(countries);
  EXPECT_EQ(countries.Countries(), (std::vector<TCountry>{laIT, laFR, laDE, laNoCountry}));
}

}  // namespace
