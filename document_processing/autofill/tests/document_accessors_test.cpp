// The single values read of a reporting document and of its reporter company.

#include "document_processing/autofill/document_accessors.h"

#include "document_processing/autofill/tests/autofill_test_support.h"

using namespace autofill_test;

namespace {

// The getters report failure through fixed values, and the table pins which failure gives which.
// An empty TransactionDate gives -1, while an absent or unreadable one gives 0. ExchangeRateDate
// gives -1 in all three situations, so callers cannot treat the two dates alike.
TEST(DocumentAccessors, DatesReporterAndUUIDGiveFixedValuesOnFailure) {
  struct Case {
    const char* name;
    const char* body;
    TDateTime transaction;
    TDateTime exchange;
    const char* reporter;
    const char* uuid;
  };
  // TDateTime counts days: 2024-01-01 is 45292, and 45 days later is 45337. Both the ISO form and
  // the dotted day-first form in the first case must come to this value.
  const TDateTime feb15 = 45337;  // 2024-02-15
  const Case cases[] = {
      {"all present", "<ReporterID>R1</ReporterID><ZarnUUID> {A} </ZarnUUID><TransactionDate>2024-02-15</TransactionDate>"
                      "<InvoiceProperties><ExchangeRateDate>15.02.2024</ExchangeRateDate></InvoiceProperties>",
       feb15, feb15, "R1", "{A}"},
      {"empty texts", "<ReporterID/><TransactionDate/><InvoiceProperties><ExchangeRateDate/></InvoiceProperties>", -1, -1,
       "", ""},
      {"nothing there", "", 0, -1, "", ""},
      {"no dates", "<TransactionDate>soon</TransactionDate><InvoiceProperties><ExchangeRateDate>later"
                   "</ExchangeRateDate></InvoiceProperties>",
       0, -1, "", ""},
      {"UUID in upper case, trimmed", "<ZARNUUID>  {B}  </ZARNUUID>", 0, -1, "", "{B}"},
      {"UUID element wins", "<ZarnUUID>{C}</ZarnUUID><ZARNUUID>{D}</ZARNUUID>", 0, -1, "", "{C}"},
      {"blank UUID element", "<ZarnUUID> </ZarnUUID><ZARNUUID>{D}</ZARNUUID>", 0, -1, "", "{D}"},
      {"reporter that is no text", "<ReporterID><Code>x</Code></ReporterID>", 0, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReportingDocument document;
    document.LoadFromXMLString(QStringLiteral("<ReportingDocument>%1</ReportingDocument>").arg(QLatin1String(c.body)));
    EXPECT_EQ(GetTransactionDate(document), c.transaction);
    EXPECT_EQ(GetExchangeRateDate(document), c.exchange);
    // The preset text shows that the getter overwrites its argument even when no reporter is
    // found: those cases expect an empty string, not "before".
    QString reporter = QStringLiteral("before");
    GetXMLReporterID(document, reporter);
    EXPECT_EQ(reporter, QLatin1String(c.reporter));
    // The result is trimmed, and the ZarnUUID element goes before ZARNUUID. A ZarnUUID holding
    // just a blank counts as absent, so {D} is taken from the second element.
    EXPECT_EQ(GetZarnUUID(document), QLatin1String(c.uuid));
  }
}

class CountryOfUsedVATNumber : public AutoFillFixture {};

// With the check on, the country of the used number stands if the company has a registration of
// type 1 there; otherwise the home country is returned. Company 20 with NL002B01 of type 2
// therefore gives laBE, and the same number unchecked gives laNL.
TEST_F(CountryOfUsedVATNumber, TheCompanysRegistrationDecides) {
  // Company 10 is Belgian; it has an NL registration of the given type.
  Company(20, "REP2", "BE");
  VATNumber(10, "BE0123456789", "BE", 0);
  VATNumber(10, "NL001B01", "NL", 1);
  VATNumber(20, "NL002B01", "NL", 2);
  struct Case {
    const char* name;
    // True reads the supplier's element and false the customer's. The purchase cases fill both
    // with different countries, NL001B01 and DE999, so that reading the wrong side would show.
    bool flowOut;
    const char* supplierUsed;
    const char* customerUsed;
    int company;
    // When false, the country comes from the document alone, and an empty element gives
    // laNoCountry instead of the home country.
    bool checkCompany;
    TCountry expected;
  };
  const Case cases[] = {
      {"NL registration of type 1", true, "NL001B01", "", 10, true, laNL},
      {"NL registration of another type", true, "NL002B01", "", 20, true, laBE},
      {"not checked, type 1", true, "NL001B01", "", 10, false, laNL},
      {"not checked, other type", true, "NL002B01", "", 20, false, laNL},
      {"purchase reads the customer side", false, "NL001B01", "DE999", 10, true, laBE},
      {"purchase, not checked", false, "NL001B01", "DE999", 10, false, laDE},
      {"nothing used: home country", true, "", "", 10, true, laBE},
      {"nothing used, not checked", true, "", "", 10, false, laNoCountry},
      {"home country registration", true, "BE0123456789", "", 10, true, laBE},
      {"no registration there", true, "FR123", "", 10, true, laBE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties>"
                                           "<CountryVATNumberUsedBySupplier>%1</CountryVATNumberUsedBySupplier>"
                                           "<CountryVATNumberUsedByCustomer>%2</CountryVATNumberUsedByCustomer>"
                                           "</InvoiceProperties></ReportingDocument>")
                                .arg(QLatin1String(c.supplierUsed), QLatin1String(c.customerUsed))));
    EXPECT_EQ(GetCountryOfUsedVATNumber(c.flowOut, dom, c.company, m.get(), c.checkCompany), c.expected);
  }
}

// The check is asked for but cannot be carried out, because the company is -1 and the store is
// null. The call must cope with the null store and return the country read from "NL1".
TEST_F(CountryOfUsedVATNumber, AFailedCheckKeepsWhatTheDocumentSaid) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties><CountryVATNumberUsedBySupplier>"
                                         "NL1</CountryVATNumberUsedBySupplier></InvoiceProperties></ReportingDocument>")));
  // Without a company there is no stored country to fall back on.
  EXPECT_EQ(GetCountryOfUsedVATNumber(true, dom, -1, nullptr, true), laNL);
}

TEST_F(CountryOfUsedVATNumber, CurrencyOptionsComeFromTheCompanyRow) {
  // The two columns get different values, so a getter that read the other column would fail.
  m->ExecuteQuery(QStringLiteral("UPDATE Companies SET CurrencyPriority = 2, UseFirstCurrencyIfValid = 1 WHERE ID = 10"));
  EXPECT_EQ(GetCurrencyPriority(10, *m), 2);
  EXPECT_EQ(GetUseFirstCurrencyIfValid(10, *m), 1);
}

}  // namespace
