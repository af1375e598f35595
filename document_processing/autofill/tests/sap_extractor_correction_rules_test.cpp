// The corrections of SAP extractor amounts, one line at a time: a table of delivered amounts with
// the amounts, run-log lines, document type and flow that the rules make of them, worked out by
// hand from the rules (the correction of doubled incoming bases on, as it is by default); and
// that correction under its setting.

#include "document_processing/autofill/sap_extractor_corrections.h"

#include "platform/exception.h"
#include "document_processing/validation/tests/run_log.h"
#include "tests/support/qt_printers.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Amounts per value set separated by "|"; an empty text leaves the element out.
struct Amounts {
  // The order of these six members is the order of kNames, and Fields() hands them over by
  // position, so a member moved here has to move there too. A text such as "20|40" becomes two
  // elements of the same name on the line.
  QString Excl, Basis, VAT, Deductible, NonDeductible, Reversed;
};

// Rows fill this by position: {21, 50, 0, 1} is a rate of 21, half of the VAT deductible, rate
// type 0 and flow 1. The test copies the four numbers into a TReportingCombination.
struct Code {
  double Rate = 21;
  double Deductible = 100;
  int RateType = 0;
  int Flow = 1;
};

// An aggregate filled by position, so a new member belongs at the end with a default. Otherwise
// the existing rows shift or stop compiling.
struct Case {
  const char* Name;
  QString SAPType;
  // Independent of DocType: some rows pass 50 here while the document's own text says "1".
  int TypeCode;      // the document-type code
  QString DocType;   // the DocumentType text of the document
  bool Out;
  Code Combination;
  Amounts In;
  // An empty text here means "as delivered", not "missing". That is why a removed or absent
  // element needs the "-".
  Amounts Out_;      // expected; "-" for an element that must stay missing
  QStringList Log;   // the rules' last words, in order
  int TypeAfter;
  bool OutAfter;
  // Split by "|" like the amounts, but it does not raise the number of value sets. A set past the
  // last total gets an empty TotalValue element, since value(k) gives a null text there.
  QString TotalValue = QString();
  QString DocTextAfter = QString();  // the DocumentType text afterwards; unchanged when null
};

// Index i pairs a name with the i-th text of Fields(), both when the XML is built and when it is
// compared.
const QStringList kNames = {"ValueExclVAT",          "ValueTaxableBasis", "ValueVAT", "ValueDeductibleVAT",
                            "ValueNonDeductibleVAT", "VATReversed"};

QStringList Fields(const Amounts& a) { return {a.Excl, a.Basis, a.VAT, a.Deductible, a.NonDeductible, a.Reversed}; }

// The amounts decide how many InvoiceValues the document has; the line then repeats each amount's
// element once per "|" part.
QString Xml(const Case& c) {
  QString sets, line;
  const QStringList fields = Fields(c.In);
  int count = 1;
  // The longest list wins: "20|40" makes two sets, EUR and then USD. Without amounts one set
  // remains, because count starts at 1.
  for (const QString& f : fields)
    if (!f.isEmpty()) count = std::max(count, static_cast<int>(f.split('|').size()));
  for (int k = 0; k < count; ++k)
    sets += QStringLiteral("<InvoiceValues><Currency>%1</Currency>%2</InvoiceValues>")
                .arg(k == 0 ? "EUR" : "USD",
                     c.TotalValue.isEmpty() ? QString()
                                            : QStringLiteral("<TotalValue>%1</TotalValue>").arg(c.TotalValue.split('|').value(k)));
  // A missing amount writes no element at all, so the rules meet a truly absent node rather than
  // an empty one.
  for (int i = 0; i < kNames.size(); ++i)
    if (!fields[i].isEmpty())
      for (const QString& v : fields[i].split('|')) line += QStringLiteral("<%1>%2</%1>").arg(kNames[i], v);
  // The arg() call with several texts replaces the markers in one pass, so a "%" inside an
  // inserted part is not taken for a marker.
  return QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType>%1</DocumentType>%2"
                        "<InvoiceLines><LineVATCode>X</LineVATCode>%3</InvoiceLines></InvoiceProperties>"
                        "</ReportingDocument>")
      .arg(c.DocType, sets, line);
}

// Tells an absent element ("-") from one that is present but empty, which gives an empty text.
// Several elements come back in document order, "100.000000|200.000000".
QString Texts(const TDomNode& line, const QString& name) {
  QStringList texts;
  for (const TDomNode& n : line.SelectNodes("./" + name)) texts << n.Text();
  return texts.isEmpty() ? QStringLiteral("-") : texts.join('|');
}

// GoogleTest builds a new fixture for each row, so the log starts empty and a setting changed
// through the scope is not shared by way of this object.
class SAPExtractorCorrectionRules : public ::testing::TestWithParam<Case> {
 protected:
  store_test::SettingsScope settings;
  validation_test::RunLog log;
};

// Checks four results of one call: the amounts on the line, the order of the rules that logged,
// the two by-reference variables and the DocumentType text.
TEST_P(SAPExtractorCorrectionRules, RepairTheLineAsTheRulesSay) {
  const Case& c = GetParam();
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(Xml(c)));
  TReportingCombination combination;
  combination.SetVATRate(c.Combination.Rate);
  combination.SetDeductibleVAT(c.Combination.Deductible);
  combination.SetVATRateType(c.Combination.RateType);
  combination.SetVATCodeFlow(c.Combination.Flow);
  const TDomNode line = dom.SelectSingleNode("//InvoiceLines");
  bool out = c.Out;
  // The call takes this and the flow by reference and may change both, so they are local copies
  // rather than the row's own values.
  int type = c.DocType.toInt();
  // Two rows by hand: a self-assessed 20 at a rate of 20 belongs to a base of 20 / 0.20 = 100,
  // which CORR10 writes. At a rate of 25, a base of 100 against 99 differs by exactly 1 and stays,
  // while 99.5 differs by 0.5 and gives 99.5 / 0.25 = 398.
  ApplySAPExtractorCorrections(&log.log, c.TypeCode, line, &combination, dom, out, type, c.SAPType);

  const QStringList expected = Fields(c.Out_);
  // The wanted text falls back in two steps: an empty expectation takes the delivered text, and an
  // empty delivered text becomes "-". So an element that a rule adds without the row naming it
  // fails the comparison.
  for (int i = 0; i < kNames.size(); ++i) {
    // An element the case does not name stays as delivered.
    const QString want = expected[i].isEmpty() ? (Fields(c.In)[i].isEmpty() ? "-" : Fields(c.In)[i]) : expected[i];
    EXPECT_EQ(Texts(line, kNames[i]), want) << kNames[i].toStdString();
  }
  // Keeps what follows the last space, so "... for SAP Extractor - CORR10" becomes "CORR10". Rows
  // whose list is empty also prove that their changes are made without a log line.
  QStringList rules;
  for (const QString& l : log.lines) rules << l.section(' ', -1);
  EXPECT_EQ(rules, c.Log);
  // The variable and the document text are checked apart because they can differ: the "ST" rows
  // end with type 1 while the text stays "0", whereas "C2" turns both into 2.
  EXPECT_EQ(type, c.TypeAfter);
  EXPECT_EQ(out, c.OutAfter);
  EXPECT_EQ(dom.SelectSingleNode("//DocumentType").Text(), c.DocTextAfter.isNull() ? c.DocType : c.DocTextAfter);
}

// Amounts that the rules write carry six decimals; the sign rules write a bare "0".
const Case kCases[] = {
    {"NoPatternChangesNothing", "XX", 0, "0", true, {21, 100, 0, 2},
     {"100.00", "", "21.00", "", "", ""}, {}, {}, 0, true},
    {"SignConflictClearsTheVAT", "XX", 0, "0", true, {21, 100, 0, 2},
     {"100", "", "-21", "", "", "21"}, {"", "", "0", "", "", ""}, {}, 0, true},
    {"Corr10BaseHoldsTheSelfAssessedVAT", "XX", 0, "0", true, {20, 100, 0, 2},
     {"20", "", "20", "", "", "20"}, {"100.000000", "100.000000", "", "", "", ""}, {"CORR10"}, 0, true},
    {"Corr10InEverySet", "XX", 0, "0", true, {20, 100, 0, 2},
     {"20|40", "", "20|40", "", "", "20|40"}, {"100.000000|200.000000", "100.000000|200.000000", "", "", "", ""},
     {"CORR10"}, 0, true},
    {"Corr10ToleranceIsStrict", "XX", 0, "0", true, {25, 100, 0, 2},
     {"100", "", "0", "", "", "99"}, {}, {}, 0, true},
    {"Corr10JustInsideTheTolerance", "XX", 0, "0", true, {25, 100, 0, 2},
     {"100", "", "0", "", "", "99.5"}, {"398.000000", "398.000000", "", "", "", ""}, {"CORR10"}, 0, true},
    {"Corr20130625ThenCorr20130110ThenCorr13", "XX", 50, "1", false, {21, 100, 1, 1},
     {"100", "", "-21", "", "", "-21"}, {"", "", "0.000000", "21.000000", "-", "21.000000"},
     {"CORR20130625", "CORR20130110", "CORR13"}, 1, false},
    {"Corr20130110SplitsTheDeductibleShare", "XX", 50, "1", false, {21, 50, 0, 1},
     {"100", "", "0", "", "", "-21"}, {"", "", "", "10.500000", "10.500000", "21.000000"},
     {"CORR20130110", "CORR13"}, 1, false},
    {"Corr11BaseFromTheNonDeductibleVAT", "XX", 0, "1", false, {21, 0, 0, 1},
     {"0", "", "21", "", "21", ""}, {"100.000000", "100.000000", "", "", "", ""}, {"CORR11"}, 1, false},
    {"NegativeSelfAssessedVATOnOutgoingLines", "XX", 50, "0", true, {0, 100, 0, 2},
     {"100", "", "0", "", "", "-21"}, {"", "", "", "", "", "0"}, {}, 0, true},
    {"StPurchaseFromTheDeductibleHalf", "ST", 0, "0", true, {21, 50, 0, 1},
     {"0|0", "", "21|42", "10.5|21", "", ""},
     {"50.000000|100.000000", "50.000000|100.000000", "10.500000|21.000000", "", "", "10.500000|21.000000"}, {}, 1, false},
    {"StPurchaseWithItsBase", "ST", 0, "0", true, {21, 0, 0, 1},
     {"100", "", "21", "10.5", "", ""}, {"", "", "10.500000", "", "", "10.500000"}, {}, 1, false},
    {"TinyVATBesideSelfAssessedVAT", "XX", 0, "1", false, {21, 100, 0, 1},
     {"100", "", "0.03", "", "", "21"}, {"", "", "0.000000", "", "", ""}, {}, 1, false},
    {"C2WithoutAmountsTakesTheTotal", "C2", 1, "1", false, {21, 100, 1, 2},
     {"0", "", "0", "", "", "0"}, {"100.000000", "", "0.000000", "", "", "0.000000"}, {}, 2, false, "100", "2"},
    {"C1SelfAssessedVATBecomesTheVAT", "C1", 3, "3", false, {21, 100, 0, 2},
     {"0", "", "0", "", "", "21"}, {"100.000000", "", "21.000000", "", "", "0.000000"}, {}, 0, false, "121", "0"},
    {"C1NeedsASalesCode", "C1", 3, "3", false, {21, 100, 0, 1},
     {"0", "", "0", "", "", "0"}, {}, {}, 3, false, "121"},
    {"Corr12BaseFromTheSelfAssessedVAT", "XX", 0, "1", false, {21, 100, 1, 1},
     {"0", "", "0", "21", "", "-21"}, {"100.000000", "", "0.000000", "21.000000", "", "21.000000"}, {"CORR12"}, 1,
     false},
    {"Corr12LogsAlsoWhenTheRateTypeChangesNothing", "XX", 0, "1", false, {21, 100, 0, 1},
     {"0", "", "0", "21", "", "-21"}, {}, {"CORR12"}, 1, false},
    {"Corr13SelfAssessedVATOfTheOtherSign", "XX", 1, "1", false, {21, 100, 0, 1},
     {"100", "", "21", "", "", "-21"}, {"", "", "", "", "", "21.000000"}, {"CORR13"}, 1, false},
    {"Corr15VATFromTheDeductibleVAT", "XX", 1, "1", false, {21, 100, 0, 1},
     {"100", "", "0", "21", "", ""}, {"", "", "21.000000", "", "", "-"}, {"CORR15"}, 1, false},
    {"Corr16SelfAssessedVATFromTheDeductibleVAT", "XX", 1, "1", false, {21, 100, 1, 1},
     {"100", "", "0", "21", "", ""}, {"", "", "", "", "", "21.000000"}, {"CORR16"}, 1, false},
    {"Corr17SelfAssessedVATOfAPurchaseCodeOnASale", "XX", 0, "0", true, {21, 100, 1, 1},
     {"100", "", "0", "", "", ""}, {"", "", "", "21.000000", "", "21.000000"}, {"CORR17"}, 0, true},
    {"Corr18VATFromItsDeductiblePart", "XX", 1, "1", false, {21, 50, 0, 1},
     {"100", "", "10.5", "10.5", "", "0"}, {"", "", "21.000000", "", "10.500000", ""}, {"CORR18"}, 1, false},
    {"Corr19ThenCorr20bisADoubledNonDeductibleLine", "XX", 1, "1", false, {21, 0, 0, 1},
     {"100", "100", "21", "10.5", "10.5", ""}, {"50.000000", "50.000000", "10.500000", "0.000000", "", ""},
     {"CORR19", "CORR20bis"}, 1, false},
    {"Corr20DoubledBase", "XX", 1, "1", false, {21, 100, 0, 1},
     {"200", "200", "21", "21", "", ""}, {"100.000000", "100.000000", "", "", "", ""}, {"CORR20"}, 1, false},
    {"Corr20tresDoubledBaseOfAPartlyDeductibleLine", "XX", 1, "1", false, {21, 50, 0, 1},
     {"200", "", "21", "10.5", "10.5", ""}, {"100.000000", "100.000000", "", "", "", ""}, {"CORR20tres"}, 1, false},
    {"Corr21CopiesTheDeductibleTextIntoTheVAT", "XX", 1, "1", false, {21, 50, 0, 1},
     {"100", "", "21", "21.0", "10.5", ""}, {"", "", "21.0", "10.500000", "", ""}, {"CORR21"}, 1, false},
};

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, SAPExtractorCorrectionRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The numbers of the line: 21 of self-assessed VAT at 21 percent belongs to a base of 100, and the
// delivered 200 is twice that.
class SAPExtractorDoubledBase : public ::testing::Test {
 protected:
  // A purchase line whose base holds the self-assessed VAT's base twice.
  QString Run(bool out) {
    // Parsed anew on each call, so a base halved by one run does not reach the next. The log, in
    // contrast, is shared by the runs of a test.
    TDomDocument dom;
    // An ASSERT would not compile here, as it returns without a value and this method returns a
    // QString.
    EXPECT_TRUE(dom.LoadXml("<ReportingDocument><InvoiceProperties><DocumentType>1</DocumentType><InvoiceLines>"
                            "<ValueExclVAT>200</ValueExclVAT><ValueVAT>0</ValueVAT><VATReversed>21</VATReversed>"
                            "</InvoiceLines></InvoiceProperties></ReportingDocument>"));
    TReportingCombination combination;
    combination.SetVATRate(21);
    combination.SetDeductibleVAT(100);
    int type = 1;
    ApplySAPExtractorCorrections(&log.log, 1, dom.SelectSingleNode("//InvoiceLines"), &combination, dom, out, type,
                                 "XX");
    // An untouched base comes back as delivered, "200"; a halved one carries the six decimals that
    // the rules write.
    return dom.SelectSingleNode("//ValueExclVAT").Text();
  }
  store_test::SettingsScope settings;
  validation_test::RunLog log;
};

// The silent runs come first, so that one look at the log covers both before the correcting run
// adds its line.
TEST_F(SAPExtractorDoubledBase, HalvesTheIncomingBaseOnlyUnderItsSetting) {
  settings.Set(rsActivateSAPCorrection6, "0");
  EXPECT_EQ(Run(false), "200");
  settings.Set(rsActivateSAPCorrection6, "1");
  // With the setting on, the flow alone keeps the base of an outgoing line.
  EXPECT_EQ(Run(true), "200");
  EXPECT_TRUE(log.lines.isEmpty());
  EXPECT_EQ(Run(false), "100.000000");
  // Stops the test before the index below reads from a list without lines.
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_EQ(log.lines[0], "Auto corrected double Taxable basis for SAP Extractor - CORR6");
}

}  // namespace
