// Invoice lines through the auto-fill pass to their VAT-return boxes and ledger lines: sales and
// purchases, credit notes and cancellations, partly deductible VAT, reverse charge, an intra-EU
// supply and a second currency. The expected boxes are read from the Belgian return table's box
// lists and worked out by hand from the box rules; none of them comes from the code under test.

#include "document_processing/autofill/tests/autofill_test_support.h"

#include "tests/support/qt_printers.h"
#include "warehouse/store/document_store.h"

#include <gtest/gtest.h>

using namespace autofill_test;

namespace {

// One invoice line of a case: its VAT code and its amounts in each value set.
struct CaseLine {
  const char* VATCode;
  QStringList Base;
  QStringList VAT;
  QString Extra = QString();  // further elements of the line, as XML text
};

class LineBoxes : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    settings.Set(rsAutomaticexchangerateconversion, QStringLiteral("1"));
    // Belgian set-up rows (combination IDs of the Belgian return table):
    //   4 sales 21 %: basis 03, VAT 54      12 sales credit: basis 49, VAT 64
    //   21 purchase: basis 81 (tens 4 and 6), VAT 59 (tens 4)
    //   41 purchase credit: basis 85, -81 (tens 4 and 6), VAT 63 (tens 4)
    //   6 intra-EU supply: basis 46
    //   22 intra-EU acquisition: basis 86, 81 (tens 4 and 6), VAT 55, 59 (tens 4)
    Code(1, "S21", 4, 12, 21, 100, "DOM", 2, 0);
    Code(2, "P21D50", 21, 41, 21, 50, "DOM", 1, 0);
    Code(3, "ICS", 6, 11, 0, 100, "ICS", 2, 0);
    Code(4, "ICA", 22, 42, 21, 100, "ICA", 1, 1);
    Code(5, "NA", 4, 12, 21, 100, "", 2, 0);
    Code(6, "NL21", 1, 1, 21, 100, "DOM", 2, 0, "NL");
    Code(7, "LU17", 1, 1, 17, 100, "DOM", 2, 0, "LU");
    // A Belgian sale that is also reported in the United Kingdom's box 6 (combination 1).
    Code(8, "BEGB", 4, 12, 21, 100, "DOM", 2, 0);
    Code(9, "BEGB", 1, 11, 0, 100, "", 2, 0, "GB", 2);
    // The same with a ledger in the United Kingdom too.
    Code(10, "BEGBL", 4, 12, 21, 100, "DOM", 2, 0);
    Code(11, "BEGBL", 1, 11, 0, 100, "DOM", 2, 0, "GB", 2);
  }
  void Code(int id, const char* code, int invoice, int credit, double rate, double deductible, const char* flowType,
            int codeFlow, int rateType, const char* country = "BE", int main = 1) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, "
                                   "CombinationID, CombinationIDCredit, VATRate, DeductibleVAT, FlowType, VATCodeFlow, "
                                   "VATRateType) VALUES (%1, 10, '%2', %11, '%10', %3, %4, %5, %6, '%7', %8, %9)")
                        .arg(id)
                        .arg(QLatin1String(code))
                        .arg(invoice)
                        .arg(credit)
                        .arg(rate)
                        .arg(deductible)
                        .arg(QLatin1String(flowType))
                        .arg(codeFlow)
                        .arg(rateType)
                        .arg(QLatin1String(country))
                        .arg(main));
  }
  void Rate(const char* from, const char* to, double rate) {
    m->ExecuteQuery(QStringLiteral("DELETE FROM ExchangeRates WHERE Currency1 = '%1' AND Currency2 = '%2'")
                        .arg(QLatin1String(from), QLatin1String(to)));
    m->ExecuteQuery(QStringLiteral("INSERT INTO ExchangeRates (ExchangeDate, Currency1, Currency2, ExchangeRate, NameSpace) "
                                   "VALUES (#2024-02-14#, '%1', '%2', %3, '')")
                        .arg(QLatin1String(from), QLatin1String(to))
                        .arg(rate));
  }
  static QString Document(int type, const QStringList& currencies, const std::vector<CaseLine>& lines,
                          const QString& extra = QString(), const QString& date = QStringLiteral("2024-02-15")) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID>"
                                 "<TransactionDate>%3</TransactionDate><InvoiceProperties>"
                                 "<InvoiceNumber>INV-1</InvoiceNumber><DocumentType>%1</DocumentType>"
                                 "<SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID>%2")
                      .arg(type)
                      .arg(extra, date);
    for (const QString& currency : currencies)
      xml += QStringLiteral("<InvoiceValues><Currency>%1</Currency></InvoiceValues>").arg(currency);
    for (const CaseLine& line : lines) {
      xml += QStringLiteral("<InvoiceLines><LineVATCode>%1</LineVATCode>").arg(QLatin1String(line.VATCode));
      for (const QString& value : line.Base) xml += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT>").arg(value);
      for (const QString& value : line.Base)
        xml += QStringLiteral("<ValueTaxableBasis>%1</ValueTaxableBasis>").arg(value);
      for (const QString& value : line.VAT) xml += QStringLiteral("<ValueVAT>%1</ValueVAT>").arg(value);
      xml += line.Extra + QStringLiteral("</InvoiceLines>");
    }
    return xml + QStringLiteral("</InvoiceProperties></ReportingDocument>");
  }
  // "item country box type/declaration = value" per VATReturn element, sorted (new elements go
  // in front of the earlier ones until the element order of the document is restored).
  static QStringList Boxes(const TReportingDocument& document) {
    QStringList rows;
    for (const TDomNode& box :
         document.GetInterface()->DOMNode().OwnerDocument().SelectNodes(QStringLiteral("/ReportingDocument/VATReturn")))
      rows << QStringLiteral("%1 %2 %3 %4/%5 = %6")
                  .arg(box.FirstChildElement(QStringLiteral("ProducedByInvoiceItem")).Text(),
                       box.FirstChildElement(QStringLiteral("VATReturnCountry")).Text(),
                       box.FirstChildElement(QStringLiteral("BoxName")).Text(),
                       box.FirstChildElement(QStringLiteral("BoxType")).Text(),
                       box.FirstChildElement(QStringLiteral("DeclarationType")).Text(),
                       box.FirstChildElement(QStringLiteral("BoxValue")).Text());
    rows.sort();
    return rows;
  }
  static QStringList Ledgers(const TReportingDocument& document) {
    QStringList rows;
    for (const TDomNode& ledger :
         document.GetInterface()->DOMNode().OwnerDocument().SelectNodes(QStringLiteral("/ReportingDocument/Ledger")))
      rows << ledger.FirstChildElement(QStringLiteral("ProducedByInvoiceItem")).Text() + u' ' +
                  ledger.FirstChildElement(QStringLiteral("LedgerCountry")).Text() + u' ' +
                  ledger.FirstChildElement(QStringLiteral("LedgerType")).Text();
    rows.sort();
    return rows;
  }
};

TEST_F(LineBoxes, LinesGiveTheBoxesOfTheirCombination) {
  Rate("USD", "EUR", 0.5);
  struct Case {
    const char* name;
    int type;
    QStringList currencies;
    std::vector<CaseLine> lines;
    QStringList boxes;
    QStringList ledgers;
  } cases[] = {
      {"sale at 21 %", 0, {"EUR"}, {{"S21", {"1000"}, {"210"}}},
       {"1 BE 03 1/1 = 1000.000000", "1 BE 54 2/1 = 210.000000"}, {"1 BE S"}},
      {"cancelled sale", 0, {"EUR"}, {{"S21", {"-1000"}, {"-210"}}},
       {"1 BE 03 1/1 = -1000.000000", "1 BE 54 2/1 = -210.000000"}, {"1 BE S"}},
      {"sales credit note", 2, {"EUR"}, {{"S21", {"1000"}, {"210"}}},
       {"1 BE 49 1/1 = 1000.000000", "1 BE 64 2/1 = 210.000000"}, {"1 BE S"}},
      // Half of the VAT deductible: box 81 gets B*D/V = 500 and (1-D/V)*B + (V-D) = 605, merged.
      {"purchase with half the VAT deductible", 1, {"EUR"}, {{"P21D50", {"1000"}, {"210"}}},
       {"1 BE 81 1/1 = 1105.000000", "1 BE 59 2/1 = 105.000000"}, {"1 BE P"}},
      {"purchase credit note", 3, {"EUR"}, {{"P21D50", {"1000"}, {"210"}}},
       {"1 BE 85 1/1 = 1000.000000", "1 BE 81 1/1 = -1105.000000", "1 BE 63 2/1 = 105.000000"}, {"1 BE P"}},
      {"intra-EU supply", 0, {"EUR"}, {{"ICS", {"5000"}, {"0"}}}, {"1 BE 46 1/1 = 5000.000000"}, {"1 BE S"}},
      // Reverse charge: the reversed VAT is 21 % of the base, wholly deductible.
      {"intra-EU acquisition", 1, {"EUR"}, {{"ICA", {"2000"}, {}}},
       {"1 BE 86 1/1 = 2000.000000", "1 BE 81 1/1 = 2000.000000", "1 BE 55 2/1 = 420.000000",
        "1 BE 59 2/1 = 420.000000"},
       {"1 BE P"}},
      {"second set in the country's currency", 0, {"USD", "EUR"}, {{"S21", {"1100", "1000"}, {"231", "210"}}},
       {"1 BE 03 1/1 = 1000.000000", "1 BE 54 2/1 = 210.000000"}, {"1 BE S"}},
      {"one set in another currency, converted", 0, {"USD"}, {{"S21", {"1000"}, {"210"}}},
       {"1 BE 03 1/1 = 500.000000", "1 BE 54 2/1 = 105.000000"}, {"1 BE S"}},
      {"a flow type N/A makes no ledger line", 0, {"EUR"}, {{"NA", {"100"}, {"21"}}},
       {"1 BE 03 1/1 = 100.000000", "1 BE 54 2/1 = 21.000000"}, {}},
      {"sale without VAT amount: 21 % of the base", 0, {"EUR"}, {{"S21", {"1000"}, {}}},
       {"1 BE 03 1/1 = 1000.000000", "1 BE 54 2/1 = 210.000000"}, {"1 BE S"}},
      {"two lines", 0, {"EUR"}, {{"S21", {"100"}, {"21"}}, {"ICS", {"50"}, {"0"}}},
       {"2 BE 46 1/1 = 50.000000", "1 BE 03 1/1 = 100.000000", "1 BE 54 2/1 = 21.000000"}, {"1 BE S", "2 BE S"}},
  };
  for (const Case& c : cases) {
    auto document = Load(Document(c.type, c.currencies, c.lines));
    document->AllowAutoFillInCountries.AddIfNotContains(laBE);
    EXPECT_EQ(Fill(*document), kAutoFillGoOn) << c.name;
    EXPECT_EQ(Messages(), QStringList()) << c.name;
    QStringList boxes = c.boxes, ledgers = c.ledgers;
    boxes.sort();
    ledgers.sort();
    EXPECT_EQ(Boxes(*document), boxes) << c.name;
    EXPECT_EQ(Ledgers(*document), ledgers) << c.name;
  }
}

TEST_F(LineBoxes, AnIntraEUSupplyAndARateOfZeroFillTheLine) {
  auto document = Load(Document(0, {"EUR"}, {{"ICS", {"5000"}, {"0"}}}));
  document->AllowAutoFillInCountries.AddIfNotContains(laBE);
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Texts(*document, "//InvoiceLines/AppliedVATRate"), QStringList{"0"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/AppliedVATCode"), QStringList{"0"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/LineFlowType"), QStringList{"ICS"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/CountryMainTransaction"), QStringList{"BE"});
}

TEST_F(LineBoxes, AMissingRateIsAFindingAndTheDocumentFails) {
  // No USD-EUR rate: the line's ledger in Belgium needs EUR. The age check of rates (on by
  // default) reports the missing rate first.
  auto document = Load(Document(0, {"USD"}, {{"S21", {"1000"}, {"210"}}}));
  document->AllowAutoFillInCountries.AddIfNotContains(laBE);
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  EXPECT_EQ(Messages(), (QStringList{"The Exchange Rates found are more than 4 days old!",
                                     "Invoice Line 1: First currency must be EUR, because a ledger is needed in BE."}));
  EXPECT_TRUE(document->ErrorsInValidation);
  EXPECT_EQ(Boxes(*document), QStringList());

  // Automatic conversion switched off: the same, even with a rate.
  Rate("USD", "EUR", 0.5);
  settings.Set(rsAutomaticexchangerateconversion, QStringLiteral("0"));
  document = Load(Document(0, {"USD"}, {{"S21", {"1000"}, {"210"}}}));
  document->AllowAutoFillInCountries.AddIfNotContains(laBE);
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  EXPECT_EQ(Boxes(*document), QStringList());
}

TEST_F(LineBoxes, ACountryWithoutAutoFillGetsNoBoxesAndAWarning) {
  auto document = Load(Document(0, {"EUR"}, {{"S21", {"1000"}, {"210"}}}));
  document->AllowAutoFillInCountries.Clear();
  document->AllowAutoFillInCountries.AddIfNotContains(laNL);
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Boxes(*document), QStringList());
  EXPECT_EQ(Ledgers(*document), QStringList());
  EXPECT_EQ(Messages(), QStringList{"Invoice Line 1: Cannot make a VAT Return in a country where no VAT number is "
                                    "available. (BE)"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/LineFlowType"), QStringList{"LOC"});
}

TEST_F(LineBoxes, AVATAmountThatDoesNotMatchTheCodeFailsTheLine) {
  // 1000 at 21 % (17 % in Luxembourg) and the VAT the document gives. Belgium allows 6 % of the
  // VAT amount, other countries 3 % (at least 1); Luxembourg warns within a discount margin of
  // 6 %; the reference DISABLEVATRATECHECK turns every mismatch into a warning.
  const QString disable = QStringLiteral(
      "<AdditionalDocumentReference ReferenceType=\"DISABLEVATRATECHECK\">1</AdditionalDocumentReference>");
  const QString prefix = QStringLiteral("Invoice Line 1: The applied VAT amount in the data ");
  const QString guard = QStringLiteral("Unable to check for missing reporting data. ");
  struct Case {
    const char* code;
    TCountry country;
    const char* vat;
    bool disabled;
    int result;
    QString message;
  } cases[] = {
      {"S21", laBE, "205", false, kAutoFillGoOn, {}},
      {"S21", laBE, "190", false, kAutoFillFailed,
       guard + prefix + "(190.00) doesn't match the VAT Rate of the TAX Code (S21 = 21.00%). Difference is: 20.00"},
      {"S21", laBE, "190", true, kAutoFillGoOn,
       prefix + "(190.00) doesn't match the VAT Rate of the TAX Code (S21 = 21.00%). Difference is: 20.00"},
      {"NL21", laNL, "205", false, kAutoFillGoOn, {}},
      {"NL21", laNL, "190", false, kAutoFillFailed,
       guard + prefix + "(190.00) doesn't match the VAT Rate of the TAX Code (NL21 = 21.00%). Difference is: 20.00"},
      {"LU17", laLU, "165", false, kAutoFillGoOn,
       prefix + "(165.00) doesn't match the VAT Rate of the TAX Code (LU17 = 17.00%). Difference is: 5.00"},
      {"LU17", laLU, "160", false, kAutoFillFailed,
       guard + prefix + "(160.00) doesn't match the VAT Rate of the TAX Code (LU17 = 17.00%). Difference is: 10.00"},
  };
  for (const Case& c : cases) {
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    auto document = Load(Document(0, {"EUR"}, {{c.code, {"1000"}, {QLatin1String(c.vat)}}},
                                  c.disabled ? disable : QString()));
    document->AllowAutoFillInCountries.AddIfNotContains(c.country);
    EXPECT_EQ(Fill(*document), c.result) << c.code << ' ' << c.vat;
    EXPECT_EQ(Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.code << ' ' << c.vat;
  }
}

TEST_F(LineBoxes, JDEPurchasesAreRebuiltFromTheirDeductibleVAT) {
  // Delivered with the deductible half of 21 % VAT on 1000 and a base holding the other half.
  auto document = Load(Document(1, {"EUR"}, {{"P21D50", {"1105"}, {"105"}}},
                                QStringLiteral("<AdditionalDocumentReference ReferenceType=\"SOURCE\">JDE"
                                               "</AdditionalDocumentReference>")));
  document->AllowAutoFillInCountries.AddIfNotContains(laBE);
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Texts(*document, "//InvoiceLines/ValueExclVAT"), QStringList{"1000.000000"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/ValueTaxableBasis"), QStringList{"1000.000000"});
  EXPECT_EQ(Texts(*document, "//InvoiceLines/ValueVAT"), QStringList{"210.000000"});
  EXPECT_EQ(Boxes(*document), (QStringList{"1 BE 59 2/1 = 105.000000", "1 BE 81 1/1 = 1105.000000"}));
}

TEST_F(LineBoxes, ACountryInAnotherCurrencyTakesTheLinesOwnSetOrTheStoredRate) {
  struct Case {
    const char* name;
    QStringList currencies;
    QStringList base;
    double storedRate;  // EUR to GBP; 0 for none
    int result;
    QString box6;
  } cases[] = {
      {"one set: the stored rate", {"EUR"}, {"1000"}, 0.8, kAutoFillGoOn, "800.000000"},
      {"no set in pounds: the stored rate, not 0", {"EUR", "USD"}, {"1000", "1100"}, 0.8, kAutoFillGoOn, "800.000000"},
      {"a set in pounds: the line's own ratio", {"EUR", "GBP"}, {"1000", "850"}, 0.8, kAutoFillGoOn, "850.000000"},
      {"no rate at all", {"EUR", "USD"}, {"1000", "1100"}, 0, kAutoFillFailed, QString()},
  };
  for (const Case& c : cases) {
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    m->ExecuteQuery(QStringLiteral("DELETE FROM ExchangeRates"));
    if (c.storedRate > 0) Rate("EUR", "GBP", c.storedRate);
    QStringList vat;
    for (const QString& base : c.base) vat << QString::number(base.toDouble() * 0.21);
    auto document = Load(Document(0, c.currencies, {{"BEGB", c.base, vat}}));
    document->AllowAutoFillInCountries.AddIfNotContains(laGB);
    EXPECT_EQ(Fill(*document), c.result) << c.name;
    if (c.result == kAutoFillGoOn) {
      EXPECT_EQ(Messages(), QStringList()) << c.name;
      EXPECT_EQ(Boxes(*document), (QStringList{"1 BE 03 1/1 = 1000.000000", "1 BE 54 2/1 = 210.000000",
                                               "1 GB 6 1/1 = " + c.box6}))
          << c.name;
    } else {
      EXPECT_EQ(Messages(), (QStringList{"The Exchange Rates found are more than 4 days old!",
                                         "Invoice Line 1: Second currency must be GBP, according the AutoFillReporting "
                                         "procedure"}))
          << c.name;
      EXPECT_EQ(Boxes(*document), QStringList()) << c.name;
    }
  }
}

TEST_F(LineBoxes, SourcesThatDeliverTheirOwnWayAreCorrected) {
  struct Case {
    const char* name;
    QString source;
    CaseLine line;
    QStringList expected;  // "element=text" of the completed line
    QString logLine;
  } cases[] = {
      // MFG Pro gives the reversed VAT the sign opposite to the base.
      {"MFG Pro", "<AdditionalDocumentReference ReferenceType=\"SOURCE\">BELMFG</AdditionalDocumentReference>",
       {"ICA", {"2000"}, {"0"}, "<VATReversed>-420</VATReversed>"},
       {"VATReversed=420.000000", "ValueVAT=0"},
       "Auto corrected VAT Reversed for MFG Pro"},
      // The SAP BSET extraction gives reverse-charge VAT as ValueVAT.
      {"SAP BSET", "<AdditionalDocumentReference ReferenceType=\"Source\">SAPBSETExtraction</AdditionalDocumentReference>",
       {"ICA", {"2000"}, {"420"}},
       {"VATReversed=420.000000", "ValueVAT=0.000000", "ValueDeductibleVAT=420.000000",
        "ValueNonDeductibleVAT=0.000000"},
       QString()},
  };
  for (const Case& c : cases) {
    log.lines.clear();
    auto document = Load(Document(1, {"EUR"}, {c.line}, c.source));
    EXPECT_EQ(Fill(*document), kAutoFillGoOn) << c.name;
    for (const QString& pair : c.expected) {
      const QString name = pair.section(u'=', 0, 0);
      EXPECT_EQ(Texts(*document, "//InvoiceLines/" + name), QStringList{pair.section(u'=', 1)}) << c.name;
    }
    if (!c.logLine.isEmpty()) {
      EXPECT_TRUE(log.lines.contains(c.logLine)) << c.name;
    }
    EXPECT_EQ(Messages(), QStringList()) << c.name;
  }
}

TEST_F(LineBoxes, ADerivedLineWithALedgerInAnotherCurrencyAddsThatCurrency) {
  Rate("EUR", "GBP", 0.8);
  auto document = Load(Document(0, {"EUR"}, {{"BEGBL", {"1000"}, {"210"}}}));
  document->AllowAutoFillInCountries.AddIfNotContains(laGB);
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Messages(), QStringList());
  // The pounds are added as a second set behind the euros of the Belgian ledger.
  EXPECT_EQ(Texts(*document, "//InvoiceValues/Currency"), (QStringList{"EUR", "GBP"}));
  EXPECT_EQ(Texts(*document, "//InvoiceLines/ValueExclVAT"), (QStringList{"1000", "800.000000"}));
  EXPECT_EQ(Boxes(*document),
            (QStringList{"1 BE 03 1/1 = 1000.000000", "1 BE 54 2/1 = 210.000000", "1 GB 6 1/1 = 800.000000"}));
  EXPECT_EQ(Ledgers(*document), (QStringList{"1 BE S", "1 GB S"}));
}

TEST_F(LineBoxes, TransactionsBefore2014TakeTheFormerTablesAndRules) {
  // A purchase credit note, half the VAT deductible. Until 2013 the layout of combination 41 is
  // -81, 85 and 63 (all of tens 0 or 1), and Belgium's own rules give box 81 V - D + B and box
  // 63 the deductible VAT D; from 2014 the layout is 85, -81 (tens 4: B*D/V, and 6:
  // (1 - D/V)*B + V - D, merged) and 63 (tens 4: D). Both come to the same amounts.
  struct Case {
    const char* date;
    QStringList boxes;
  } cases[] = {
      {"2013-12-31", {"1 BE 63 2/1 = 105.000000", "1 BE 81 1/1 = -1105.000000", "1 BE 85 1/1 = 1000.000000"}},
      {"2014-01-01", {"1 BE 63 2/1 = 105.000000", "1 BE 81 1/1 = -1105.000000", "1 BE 85 1/1 = 1000.000000"}},
  };
  for (const Case& c : cases) {
    auto document = Load(Document(3, {"EUR"}, {{"P21D50", {"1000"}, {"210"}}}, QString(), QLatin1String(c.date)));
    ASSERT_EQ(Fill(*document), kAutoFillGoOn) << c.date;
    EXPECT_EQ(Boxes(*document), c.boxes) << c.date;
  }
}

TEST_F(LineBoxes, TheStoreKeepsTheBoxAndLedgerRowsOfAFilledDocument) {
  auto document = Load(Document(3, {"EUR"}, {{"P21D50", {"1000"}, {"210"}}, {"S21", {"50"}, {"10.5"}}}));
  document->AllowAutoFillInCountries.AddIfNotContains(laBE);
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  document->CheckZarnUUID();
  ASSERT_TRUE(TDocumentStore(*m).StoreReportingDocument(document.get(), false, 10, EncodeDate(2024, 2, 20), false));
  QStringList rows;
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT Country, [Box Name], [Box Type], DeclarationType, [Box Value] FROM [VAT Returns] "
                        "ORDER BY [Box Name]"));
  while (q.next())
    rows << QStringLiteral("%1 %2 %3/%4 = %5")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                .arg(q.value(4).toDouble());
  // Line 2, a sales code on a purchase credit note, follows its code: a sales credit (49, 64).
  EXPECT_EQ(rows, (QStringList{"BE 49 0/1 = 50", "BE 63 1/1 = 105", "BE 64 1/1 = 10.5", "BE 81 0/1 = -1105",
                               "BE 85 0/1 = 1000"}));
  q.exec(QStringLiteral("SELECT Country, [Ledger Type] FROM Ledgers ORDER BY Country, [Ledger Type]"));
  QStringList ledgers;
  while (q.next()) ledgers << q.value(0).toString() + u' ' + q.value(1).toString();
  EXPECT_EQ(ledgers, (QStringList{"BE 1", "BE 2"}));
}

}  // namespace
