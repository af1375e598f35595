// The factor from a document's first currency into a reporting country's currency: from the
// line's own value set in that currency, else from the warehouse's rates, else a finding.

#include "document_processing/autofill/country_currency_rate.h"

#include "foundation/date_utils.h"
#include "document_processing/autofill/tests/value_set_fixture.h"

#include <gtest/gtest.h>

using namespace autofill_test;

namespace {

// Tests CheckCountryCurrencyRate against small documents made for each case. The fixture writes
// the wished currencies and amounts into XML, loads it and points one shared line record at the
// result; a test then asks for the rate of one country and compares rate, message and return
// value. Findings gather in the fixture's log for the whole test, so they are looked at after the
// loops. This day has to match the TransactionDate written into the XML.
const TDateTime kDay = EncodeDate(2024, 5, 10);

class CountryCurrencyRate : public ValueSetTest {
 protected:
  // A document whose sets have these currencies, with one line of these amounts.
  void Document(const QStringList& currencies, const QStringList& base, const QStringList& vat = {}) {
    QString xml = QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2024-05-10"
                                 "</TransactionDate><InvoiceProperties><DocumentType>0</DocumentType>");
    for (const QString& code : currencies)
      xml += QStringLiteral("<InvoiceValues><Currency>%1</Currency></InvoiceValues>").arg(code);
    xml += QStringLiteral("<InvoiceLines>");
    // Amounts belong to the value sets by position: the second ValueExclVAT is the line's amount
    // in the second currency.
    for (const QString& value : base) xml += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT>").arg(value);
    for (const QString& value : vat) xml += QStringLiteral("<ValueVAT>%1</ValueVAT>").arg(value);
    xml += QStringLiteral("</InvoiceLines></InvoiceProperties></ReportingDocument>");
    LoadBoth(xml);
    // Set anew after every load, because XMLDoc and Line have to refer to the tree just parsed.
    line.Document = &doc;
    line.Log = &log.log;
    line.DataModule = m.get();
    line.XMLDoc = dom;
    line.Line = dom.SelectSingleNode(QStringLiteral("//InvoiceLines"));
    line.LineNumber = 2;
    line.TransactionDate = kDay;
    line.ExchangeRateDate = kDay;
    // Needs at least one currency, since first() may not be called on an empty list.
    line.FirstCurrency = CodeToCurrency(currencies.first());
  }
  TCountryCurrencyRateLine line;
};

TEST_F(CountryCurrencyRate, TheRateComesFromTheLineOrTheWarehouse) {
  // Stored two days before the line's date, and still expected to serve. Results such as 110 / 100
  // = 1.1 and 17.2 / 20 = 0.86 differ from it, so they show that the line's own amounts were used.
  Rate("EUR", "GBP", kDay - 2, 0.85);
  struct Case {
    const char* name;
    QStringList currencies, base, vat;
    TCountry country;
    double expected;
  } cases[] = {
      {"country in the first currency", {"EUR", "GBP"}, {"100", "86"}, {}, laNL, 1},
      {"second set in the country's currency", {"EUR", "GBP"}, {"100", "110"}, {}, laGB, 1.1},
      {"third set in the country's currency", {"EUR", "USD", "GBP"}, {"200", "210", "170"}, {}, laGB, 0.85},
      {"tiny line without second amount", {"EUR", "GBP"}, {"0.05", "0"}, {}, laGB, 0.1},
      {"second amount 0: the stored rate", {"EUR", "GBP"}, {"5", "0"}, {}, laGB, 0.85},
      {"credit line without second amount: the stored rate", {"EUR", "GBP"}, {"-100", "0"}, {}, laGB, 0.85},
      {"line without base: the VAT amounts' ratio", {"EUR", "GBP"}, {"0", "0"}, {"20", "17.2"}, laGB, 0.86},
      {"no set in the country's currency: the stored rate", {"EUR", "USD"}, {"100", "108"}, {}, laGB, 0.85},
      {"one set: the stored rate", {"EUR"}, {"100"}, {}, laGB, 0.85},
  };
  for (const Case& c : cases) {
    Document(c.currencies, c.base, c.vat);
    // No case expects -7, so a call that leaves the rate untouched fails the test.
    double rate = -7;
    QString message;
    EXPECT_TRUE(CheckCountryCurrencyRate(line, c.country, rate, message)) << c.name;
    EXPECT_NEAR(rate, c.expected, 1e-12) << c.name;
    EXPECT_TRUE(message.isEmpty()) << c.name;
  }
  EXPECT_TRUE(Findings().empty());
}

TEST_F(CountryCurrencyRate, AMissingRateIsAFindingAndNotARateOfZero) {
  // No stored EUR-SEK rate, and the second set is not in SEK.
  for (const QStringList& currencies : {QStringList{"EUR", "USD"}, QStringList{"EUR"}}) {
    Document(currencies, {"100", "108"});
    double rate = 0;
    QString message;
    EXPECT_FALSE(CheckCountryCurrencyRate(line, laSE, rate, message));
    // The rate went in as 0 and comes back as 1, a factor that leaves amounts unchanged.
    EXPECT_EQ(rate, 1);
    EXPECT_EQ(message, "Second currency must be SEK, according the AutoFillReporting procedure");
  }
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].Message, "Invoice Line 2: Second currency must be SEK, according the AutoFillReporting procedure");
  // The tag value is the currency of the second set; the document with one set has none to show,
  // so its finding carries an empty one.
  EXPECT_EQ(findings[0].TagValue, "USD");
  EXPECT_EQ(findings[0].MessageType, static_cast<int>(etError));
  EXPECT_EQ(findings[1].TagValue, "");
  EXPECT_TRUE(doc.ErrorsInValidation);
}

}  // namespace
