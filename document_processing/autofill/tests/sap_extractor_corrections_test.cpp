// The repairs of SAP extractor amounts, one invoice line at a time: lines no rule touches, the
// base made from the self-assessed VAT, the "ST" and "C2" switches of the document type, a rule
// that only reports, the strict tolerances, the correction that needs its setting, and the
// messages as the rules name themselves.

#include "document_processing/autofill/sap_extractor_corrections.h"

#include "document_processing/validation/tests/run_log.h"
#include "warehouse/store/tests/store_test_support.h"
#include "vat_returns/engine/reporting_combination.h"

#include <gtest/gtest.h>

namespace {

// Amounts of the line's first value set, in the order B TB V D N R; "-" for a missing element.
struct Amounts {
  // Line() turns these into ValueExclVAT, ValueTaxableBasis, ValueVAT, ValueDeductibleVAT,
  // ValueNonDeductibleVAT and VATReversed, in this order.
  const char* B;
  const char* TB;
  const char* V;
  const char* D;
  const char* N;
  const char* R;
};

// Rows are filled by position and mostly stop after the message, so the members behind it need
// their defaults: no document-type switch, an outgoing flow before and after, and the setting off.
struct Case {
  const char* name;
  const char* sapType;
  double rate;
  double deductible;
  int rateType;
  int codeFlow;
  Amounts before;
  // Spelled out in full, also where nothing changes, because no fallback to the delivered amounts
  // exists here. "-" demands that the element is still missing.
  Amounts after;  // the six amounts as numbers afterwards
  // The whole text is compared, so a second log line would fail the row too.
  const char* message;  // the log line; empty for none
  int documentType = 0;      // afterwards (0 before)
  bool flowOutBefore = true;
  bool flowOutAfter = true;
  bool correction6 = false;
};

// The order of the pairs has to match the members of Amounts; a swapped pair would put an amount
// under the wrong element and still give valid XML.
QString Line(const Amounts& A) {
  QString xml = QStringLiteral("<InvoiceLines>");
  const std::pair<const char*, const char*> values[] = {{"ValueExclVAT", A.B},       {"ValueTaxableBasis", A.TB},
                                                         {"ValueVAT", A.V},           {"ValueDeductibleVAT", A.D},
                                                         {"ValueNonDeductibleVAT", A.N}, {"VATReversed", A.R}};
  for (const auto& [name, value] : values)
    if (QLatin1String(value) != QLatin1String("-")) xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), QLatin1String(value));
  return xml + QStringLiteral("</InvoiceLines>");
}

// Brings the line into one comparable text of six parts. Two fixed decimals make "100.000000" and
// "100" equal, so the written format is not tested here.
QString Numbers(const TDomNode& Line) {
  QStringList parts;
  for (const char* name : {"ValueExclVAT", "ValueTaxableBasis", "ValueVAT", "ValueDeductibleVAT", "ValueNonDeductibleVAT",
                           "VATReversed"}) {
    // Takes the first element of the name, hence the first value set only. An empty text would
    // count as 0.00, while an absent element stays "-".
    const TDomNode node = Line.FirstChildElement(QLatin1String(name));
    parts << (node.IsNull() ? QStringLiteral("-") : QString::number(node.Text().toDouble(), 'f', 2));
  }
  return parts.join(QLatin1Char(' '));
}

QString Expected(const Amounts& A) {
  QStringList parts;
  for (const char* v : {A.B, A.TB, A.V, A.D, A.N, A.R})
    parts << (QLatin1String(v) == QLatin1String("-") ? QStringLiteral("-") : QString::number(QString::fromLatin1(v).toDouble(), 'f', 2));
  return parts.join(QLatin1Char(' '));
}

// The CORR18 row by hand: 1000 at 21 percent is 210 of VAT, half of it deductible is 105, and 105
// is what was delivered as the VAT. The rule writes 210 and puts the other 105 into the
// non-deductible part.
TEST(SAPExtractorCorrections, RepairsTheLinePatternsItKnows) {
  store_test::SettingsScope settings;
  const std::vector<Case> cases = {
      {"no pattern", "DR", 21, 100, 0, 2, {"100", "100", "21", "-", "-", "0"}, {"100", "100", "21", "-", "-", "0"}, ""},
      {"base holding the self-assessed VAT", "DR", 20, 100, 1, 1, {"20", "20", "20", "-", "-", "20"},
       {"100", "100", "20", "-", "-", "20"}, "Auto corrected base amount for SAP Extractor - CORR10"},
      {"a difference equal to the tolerance is no match", "DR", 20, 100, 1, 1, {"100", "100", "20", "-", "-", "99"},
       {"100", "100", "20", "-", "-", "99"}, ""},
      {"a difference below it is", "DR", 20, 100, 1, 1, {"100", "100", "20", "-", "-", "99.5"},
       {"497.5", "497.5", "20", "-", "-", "99.5"}, "Auto corrected base amount for SAP Extractor - CORR10"},
      {"ST with only deductible VAT is a purchase", "ST", 21, 50, 0, 1, {"0", "0", "21", "10.5", "-", "0"},
       {"50", "50", "10.5", "10.5", "-", "10.5"}, "", 1, true, false},
      {"C2 on a sales code with only a total", "C2", 21, 100, 0, 2, {"0", "0", "0", "0", "0", "0"},
       {"100", "0", "0", "0", "0", "0"}, "", 2},
      {"CORR12 reports even when it changes nothing", "DR", 21, 100, 0, 1, {"0", "0", "0", "10", "-", "-10"},
       {"0", "0", "0", "10", "-", "-10"}, "Auto corrected base amount for SAP Extractor - CORR12"},
      {"only the deductible part delivered as VAT", "DR", 21, 50, 0, 1, {"1000", "1000", "105", "105", "0", "0"},
       {"1000", "1000", "210", "105", "105", "0"}, "Auto corrected VAT  for SAP Extractor - CORR18"},
      {"doubled base stays without its setting", "DR", 10, 100, 0, 1, {"200", "200", "10", "-", "-", "10"},
       {"200", "200", "10", "-", "-", "10"}, "", 0, false, false},
      {"doubled base of an incoming line", "DR", 10, 100, 0, 1, {"200", "200", "10", "-", "-", "10"},
       {"100", "100", "10", "-", "-", "10"}, "Auto corrected double Taxable basis for SAP Extractor - CORR6", 0, false,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for each row, because the scope outlives the loop and a value of the row before
    // would otherwise still hold.
    settings.Set(rsActivateSAPCorrection6, c.correction6 ? QStringLiteral("1") : QStringLiteral("0"));
    TDomDocument dom;
    // The total of 100 is there for the "C2" row, whose amounts are all zero and whose base
    // becomes 100. As an ASSERT, a load that fails ends the whole test, not just the row.
    ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType>1</DocumentType>"
                                           "<InvoiceValues><Currency>EUR</Currency><TotalValue>100</TotalValue></InvoiceValues>"
                                           "%1</InvoiceProperties></ReportingDocument>")
                                .arg(Line(c.before))));
    TReportingCombination combination;
    combination.SetVATRate(c.rate);
    combination.SetDeductibleVAT(c.deductible);
    combination.SetVATRateType(c.rateType);
    combination.SetVATCodeFlow(c.codeFlow);
    // A log per row, so that the joined lines hold this row's messages alone.
    validation_test::RunLog log;
    // The document type 1 stands in the document; the pass's type starts at 0 here so that a
    // switch shows.
    bool flowOut = c.flowOutBefore;
    int documentType = 0;
    const TDomNode line = dom.SelectSingleNode(QStringLiteral("//InvoiceLines"));
    ApplySAPExtractorCorrections(&log.log, 0, line, &combination, dom, flowOut, documentType, QLatin1String(c.sapType));
    EXPECT_EQ(Numbers(line), Expected(c.after));
    // Joining no lines gives an empty text, which is how a row with an empty message demands
    // silence.
    EXPECT_EQ(log.lines.join(QLatin1Char('|')), QLatin1String(c.message));
    EXPECT_EQ(documentType, c.documentType);
    EXPECT_EQ(flowOut, c.flowOutAfter);
  }
}

// The table above checks the type variable; this one also checks the text in the document, for a
// line that starts as incoming with type 1.
TEST(SAPExtractorCorrections, TheC2SwitchRewritesTheDocumentType) {
  store_test::SettingsScope settings;
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral(
      "<ReportingDocument><InvoiceProperties><DocumentType>1</DocumentType><InvoiceValues><TotalValue>100</TotalValue>"
      "</InvoiceValues><InvoiceLines><ValueExclVAT>0</ValueExclVAT><ValueVAT>0</ValueVAT><VATReversed>0</VATReversed>"
      "</InvoiceLines></InvoiceProperties></ReportingDocument>")));
  TReportingCombination combination;
  // A flow of 2 is what the "C2" rows of the table use as well. The deductible share and the rate
  // type stay at the combination's own defaults.
  combination.SetVATRate(21);
  combination.SetVATCodeFlow(2);
  bool flowOut = false;
  int documentType = 1;
  // Passes no log, so the switch has to work without one.
  ApplySAPExtractorCorrections(nullptr, 50, dom.SelectSingleNode(QStringLiteral("//InvoiceLines")), &combination, dom,
                               flowOut, documentType, QStringLiteral("C2"));
  // Both places have to agree after the switch: the element in the document and the variable
  // handed in by reference.
  EXPECT_EQ(dom.SelectSingleNode(QStringLiteral("//DocumentType")).Text(), "2");
  EXPECT_EQ(documentType, 2);
}

}  // namespace
