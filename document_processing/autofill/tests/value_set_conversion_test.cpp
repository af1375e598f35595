// Value sets converted into another currency at the warehouse's rate, moved to the front or the
// end, and sets of currencies to ignore pushed behind the others.

#include "document_processing/autofill/value_set_conversion.h"

#include "foundation/date_utils.h"
#include "document_processing/autofill/tests/value_set_fixture.h"

#include <gtest/gtest.h>

using namespace autofill_test;

namespace {

// Runs the conversion, rate lookup and reordering of value sets on small XML documents and
// compares the texts found by XPath in the working DOM. Position ties the data together: the n-th
// InvoiceValues belongs with the n-th ValueExclVAT, ValueVAT and DetailValues of a line, so the
// tests check header and lines side by side. Rates have to be stored before the call that looks
// them up. Converted amounts come back with six decimals while untouched ones keep their source
// text, so an expected "330" beside "3450.000000" also proves that the set was left alone.
const TDateTime kDay = EncodeDate(2024, 3, 15);

// Three value sets (EUR, USD, GBP) on two lines; the lines carry the base and tax infos of the
// first three sets and line 1 one Intrastat detail value per set.
QString ThreeSets() {
  // The amounts stand in the ratio 1 : 1.1 : 0.9 (300, 330, 270), so a value betrays the set it
  // came from. The sets are uneven on purpose of coverage: USD has no TotalValueVAT, GBP only a
  // net total, and the statistical return has detail values for two sets. The info types in odd
  // letter case must still be matched, or the move test below fails.
  return QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2024-03-15</TransactionDate>"
      "<InvoiceProperties><DocumentType>0</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>300</TotalValueExclVAT><TotalValue>363</TotalValue>"
      "<TotalValueVAT>63</TotalValueVAT></InvoiceValues>"
      "<InvoiceValues><Currency>USD</Currency><TotalValueExclVAT>330</TotalValueExclVAT><TotalValue>399.3</TotalValue>"
      "</InvoiceValues>"
      "<InvoiceValues><Currency>GBP</Currency><TotalValueExclVAT>270</TotalValueExclVAT></InvoiceValues>"
      "<InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueExclVAT>110</ValueExclVAT><ValueExclVAT>90</ValueExclVAT>"
      "<ValueVAT>21</ValueVAT><ValueVAT>23.1</ValueVAT><ValueVAT>18.9</ValueVAT>"
      "<IntrastatData><DetailValues><CommercialValue>100</CommercialValue><StatisticalValue>104</StatisticalValue>"
      "</DetailValues><DetailValues><CommercialValue>110</CommercialValue></DetailValues>"
      "<DetailValues><CommercialValue>90</CommercialValue></DetailValues></IntrastatData>"
      "<AdditionalLineInfo InfoType=\"Base doc curr\">100</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Base loc curr\">110</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"base ctry curr\">90</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax doc curr\">21</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax loc curr\">23.1</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax ctry cuRR\">18.9</AdditionalLineInfo></InvoiceLines>"
      "<InvoiceLines><ValueExclVAT>200</ValueExclVAT><ValueExclVAT>220</ValueExclVAT><ValueExclVAT>180</ValueExclVAT>"
      "<ValueVAT>42</ValueVAT><ValueVAT>46.2</ValueVAT><ValueVAT>37.8</ValueVAT></InvoiceLines>"
      "</InvoiceProperties>"
      "<IntrastatReturn><IntrastatDetails><DetailValues><CommercialValue>100</CommercialValue>"
      "<StatisticalValue>104</StatisticalValue></DetailValues><DetailValues><CommercialValue>110</CommercialValue>"
      "</DetailValues></IntrastatDetails></IntrastatReturn>"
      "</ReportingDocument>");
}

class ValueSets : public ValueSetTest {};

TEST_F(ValueSets, ConversionKeepingTheOriginalAddsTheOldSetAtTheEnd) {
  // The rate is dated three days before the transaction, so the lookup has to accept an earlier
  // day than the one asked for.
  Rate("EUR", "SEK", kDay - 3, 11.5);
  LoadBoth(ThreeSets());
  // The set index counts from 0, whereas the XPath positions below count from 1. The true asks for
  // the original set to be kept.
  ASSERT_TRUE(ConvertValuesToCurrency(doc, dom, 0, cuSEK, kDay, m.get(), &log.log, true, QString()));

  EXPECT_EQ(Texts("//InvoiceValues/Currency"),
            (QStringList{"SEK", "USD", "GBP", "EUR"}));
  // 300 * 11.5 = 3450 replaces the first place; the appended copy still reads "300", not
  // "300.000000".
  EXPECT_EQ(Texts("//InvoiceValues/TotalValueExclVAT"), (QStringList{"3450.000000", "330", "270", "300"}));
  EXPECT_EQ(Text("//InvoiceValues[1]/TotalValue"), "4174.500000");
  EXPECT_EQ(Text("//InvoiceValues[4]/TotalValueVAT"), "63");
  EXPECT_EQ(Texts("//InvoiceLines[1]/ValueExclVAT"), (QStringList{"1150.000000", "110", "90", "100"}));
  EXPECT_EQ(Texts("//InvoiceLines[2]/ValueVAT"), (QStringList{"483.000000", "46.2", "37.8", "42"}));
  EXPECT_EQ(Texts("//InvoiceLines[1]/IntrastatData/DetailValues/CommercialValue"),
            (QStringList{"1150.000000", "110", "90", "100"}));
  EXPECT_EQ(Text("//InvoiceLines[1]/IntrastatData/DetailValues[1]/StatisticalValue"), "1196.000000");
  // The old base and tax of the document currency are kept as later-set infos.
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Base doc curr']"), "1150.000000");
  // Unlike the appended ValueExclVAT, the kept base and tax infos are written with six decimals.
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Base curr']"), "100.000000");
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Tax curr']"), "21.000000");
  // This info belongs to the second set, so converting the first must not touch it.
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Base loc curr']"), "110");
  // The statistical return's details convert and keep their old values too.
  EXPECT_EQ(Texts("//IntrastatDetails/DetailValues/CommercialValue"), (QStringList{"1150.000000", "110", "100"}));
  EXPECT_TRUE(log.lines.contains("--- Automatically converted values to SEK. Exchange rate used: 11.500000"))
      << log.lines.join('\n').toStdString();
}

TEST_F(ValueSets, ConversionOfALaterSetConvertsOnlyThatSet) {
  Rate("USD", "SEK", kDay, 10);
  LoadBoth(ThreeSets());
  // Index 1 is the USD set. With false nothing is appended, so the lists below stay at three
  // entries.
  ASSERT_TRUE(ConvertValuesToCurrency(doc, dom, 1, cuSEK, kDay, m.get(), &log.log, false, QString()));
  EXPECT_EQ(Texts("//InvoiceValues/Currency"), (QStringList{"EUR", "SEK", "GBP"}));
  EXPECT_EQ(Texts("//InvoiceLines[1]/ValueExclVAT"), (QStringList{"100", "1100.000000", "90"}));
  // The "loc" info follows the second set: 23.1 * 10 = 231, while the "doc" info of the first set
  // keeps its 21.
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Tax loc curr']"), "231.000000");
  EXPECT_EQ(Text("//InvoiceLines[1]/AdditionalLineInfo[@InfoType='Tax doc curr']"), "21");
}

TEST_F(ValueSets, NoConversionLeavesTheDocumentAsItWas) {
  struct Case {
    const char* name;
    TCurrency to;
    const char* automatic;
    // Zero means that no rate is stored for the case.
    double storedRate;
  } cases[] = {
      {"already in that currency", cuEUR, "1", 2},
      {"automatic conversion off", cuSEK, "0", 2},
      {"no stored rate", cuSEK, "1", 0},
  };
  for (const Case& c : cases) {
    // The cases share one warehouse; without this the rate of 2 from an earlier case would serve
    // the one that needs none.
    m->ExecuteQuery(QStringLiteral("DELETE FROM ExchangeRates"));
    if (c.storedRate > 0) Rate("EUR", "SEK", kDay, c.storedRate);
    settings.Set(rsAutomaticexchangerateconversion, QLatin1String(c.automatic));
    // The lower-case code makes the first case depend on a comparison that ignores letter case,
    // and a mere rewrite to "EUR" would already show up as a changed document.
    LoadBoth(ThreeSets().replace(QStringLiteral(">EUR<"), QStringLiteral(">eur<")));
    // Taken from the DOM rather than from the source string, so that both sides of the comparison
    // pass through the same serializer.
    const QString before = dom.Xml();
    log.lines.clear();
    EXPECT_FALSE(ConvertValuesToCurrency(doc, dom, 0, c.to, kDay, m.get(), &log.log, true, QString())) << c.name;
    EXPECT_EQ(dom.Xml(), before) << c.name;
    EXPECT_TRUE(log.lines.isEmpty()) << c.name;
  }
  // The fixture keeps the age check of rates off, so even the case with a missing rate must leave
  // no finding.
  EXPECT_TRUE(Findings().empty());
}

TEST_F(ValueSets, ARateOfOneChangesOnlyTheCurrency) {
  Rate("EUR", "SEK", kDay, 1);
  LoadBoth(ThreeSets());
  // The call still counts as a conversion: it returns true and logs the rate, yet the total stays
  // "300" because no amount is rewritten.
  ASSERT_TRUE(ConvertValuesToCurrency(doc, dom, 0, cuSEK, kDay, m.get(), &log.log, false, QString()));
  EXPECT_EQ(Text("//InvoiceValues[1]/Currency"), "SEK");
  EXPECT_EQ(Text("//InvoiceValues[1]/TotalValueExclVAT"), "300");
  EXPECT_TRUE(log.lines.contains("--- Automatically converted values to SEK. Exchange rate used: 1.000000"));
}

TEST_F(ValueSets, TheRateFetchReportsOnlyATooOldRate) {
  settings.Set(rsCheckexchangeratedate, QStringLiteral("1"));
  settings.Set(rsCheckExchangeRatesOlderThanXdays, QStringLiteral("5"));
  Rate("EUR", "SEK", kDay - 30, 11);
  LoadBoth(ThreeSets());
  // Starting from 0 shows that the failing call itself writes the neutral rate 1.
  double rate = 0;
  EXPECT_FALSE(FetchExchangeRate(doc, &log.log, m.get(), cuEUR, cuSEK, kDay, rate, QString()));
  EXPECT_EQ(rate, 1);
  EXPECT_EQ(Messages(), QStringList{"The Exchange Rates found are more than 5 days old!"});
  EXPECT_TRUE(doc.ErrorsInValidation);

  // Without the age check the old rate serves; a pair without any rate fails silently.
  settings.Set(rsCheckexchangeratedate, QStringLiteral("0"));
  // The same 30-day-old rate that failed against the limit of 5 days is now accepted.
  EXPECT_TRUE(FetchExchangeRate(doc, &log.log, m.get(), cuEUR, cuSEK, kDay, rate, QString()));
  EXPECT_EQ(rate, 11);
  EXPECT_FALSE(FetchExchangeRate(doc, &log.log, m.get(), cuEUR, cuNOK, kDay, rate, QString()));
  // The variable held 11 from the call before, so a failure must overwrite it and not leave the
  // last rate in place.
  EXPECT_EQ(rate, 1);
  // Still only the finding of the first call; neither later call added one.
  EXPECT_EQ(Findings().size(), 1u);
}

TEST_F(ValueSets, MovingASetToTheFrontExchangesOnlyTheLineInfosOfTheTwoSets) {
  LoadBoth(ThreeSets());
  // Index 2 is the GBP set; false moves it to the front, true to the end.
  ASSERT_TRUE(MoveValueSet(dom, 2, false));
  EXPECT_EQ(Texts("//InvoiceValues/Currency"), (QStringList{"GBP", "EUR", "USD"}));
  EXPECT_EQ(Texts("//InvoiceLines[1]/ValueExclVAT"), (QStringList{"90", "100", "110"}));
  EXPECT_EQ(Texts("//InvoiceLines[2]/ValueVAT"), (QStringList{"37.8", "42", "46.2"}));
  EXPECT_EQ(Texts("//InvoiceLines[1]/IntrastatData/DetailValues/CommercialValue"), (QStringList{"90", "100", "110"}));
  // Set values rotate (100, 110, 90 becomes 90, 100, 110), but the infos swap: "doc" and "ctry"
  // trade 100 and 90 while "loc" keeps 110. The tax infos do the same with 21 and 18.9.
  EXPECT_EQ(Texts("//InvoiceLines[1]/AdditionalLineInfo"),
            (QStringList{"90", "110", "100", "18.9", "23.1", "21"}));
  // The return has no third detail value, so moving the third set leaves its two in their order.
  EXPECT_EQ(Texts("//IntrastatDetails/DetailValues/CommercialValue"), (QStringList{"100", "110"}));

  // Sending GBP from the front to the end undoes the first move, which brings back the original
  // order of sets and line values.
  ASSERT_TRUE(MoveValueSet(dom, 0, true));
  EXPECT_EQ(Texts("//InvoiceValues/Currency"), (QStringList{"EUR", "USD", "GBP"}));
  EXPECT_EQ(Texts("//InvoiceLines[2]/ValueExclVAT"), (QStringList{"200", "220", "180"}));
}

TEST_F(ValueSets, SetsOfCurrenciesToIgnoreLeaveTheFirstThreePlaces) {
  struct Case {
    const char* name;
    QStringList currencies;
    QStringList expected;
  } cases[] = {
      {"third letter X in place 2", {"EUR", "EUX", "USD", "GBP"}, {"EUR", "USD", "GBP", "EUX"}},
      {"lower-case x", {"eux", "EUR", "USD", "GBP"}, {"EUR", "USD", "GBP", "eux"}},
      {"X elsewhere stays", {"XEU", "EXR", "USD", "GBP"}, {"XEU", "EXR", "USD", "GBP"}},
      {"fourth place is not looked at", {"EUR", "USD", "GBP", "EUX"}, {"EUR", "USD", "GBP", "EUX"}},
      {"three sets never move", {"EUX", "EUR", "USD"}, {"EUX", "EUR", "USD"}},
  };
  for (const Case& c : cases) {
    QString xml = QStringLiteral("<ReportingDocument><InvoiceProperties>");
    for (const QString& code : c.currencies)
      xml += QStringLiteral("<InvoiceValues><Currency>%1</Currency></InvoiceValues>").arg(code);
    xml += QStringLiteral("<InvoiceLines>");
    // Each line value carries the currency code itself, so one expected list proves that header
    // sets and line values moved together.
    for (const QString& code : c.currencies) xml += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT>").arg(code);
    xml += QStringLiteral("</InvoiceLines></InvoiceProperties></ReportingDocument>");
    ASSERT_TRUE(dom.LoadXml(xml));
    // True is expected even where nothing moves, as with three sets or an X in another position of
    // the code.
    EXPECT_TRUE(MoveIgnoredCurrencySetsToEnd(dom));
    EXPECT_EQ(Texts("//InvoiceValues/Currency"), c.expected) << c.name;
    EXPECT_EQ(Texts("//InvoiceLines/ValueExclVAT"), c.expected) << c.name;
  }
}

}  // namespace
