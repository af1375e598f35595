// Value elements made from base and tax amounts: the split of a tax amount, the reading of the
// amounts and the writing of new or existing value elements.

#include "document_processing/autofill/line_value_sets.h"

#include "foundation/log.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "document_processing/validation/tests/run_log.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

namespace {

using validation_test::RunLog;

// The tests wrap a few children in one InvoiceLines element, hand it to the function under test
// and compare either the returned vectors or the children that the line has afterwards. Messages
// are caught in a RunLog and compared as whole texts, so a changed wording fails a test just as a
// changed amount does.
TDomDocument Line(const QString& children) {
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(QStringLiteral("<InvoiceLines>") + children + QStringLiteral("</InvoiceLines>")));
  return dom;
}

// The children are listed in document order as "name=text", so one comparison checks names,
// values, order and number of elements together.
QStringList ChildTexts(const TDomNode& node) {
  QStringList texts;
  for (const TDomNode& child : node.ChildNodes()) texts << child.NodeName() + QLatin1Char('=') + child.Text();
  return texts;
}

// The rate type decides where the whole tax amount goes: type 0 puts 21 in the VAT, type 1 puts it
// in the reversed VAT and leaves the VAT 0. The share splits the same amount independently of
// that: 50 percent of 21 gives 10.5 deductible and 10.5 non-deductible, also when the VAT is
// reversed.
TEST(LineValueSets, ATaxAmountIsSplitByRateTypeAndDeductibleShare) {
  struct Case {
    int type;
    double share;
    double amount;
    bool ok;
    double vat, reversed, deductible, nonDeductible;
    const char* logged;
  };
  // Shares of 0 and 100 are both accepted as the ends of the range, while -1 and 101 are refused.
  // A refused parameter gives false and one message that quotes the value.
  const Case cases[] = {
      {0, 100, 21, true, 21, 0, 21, 0, nullptr},
      {1, 50, 21, true, 0, 21, 10.5, 10.5, nullptr},
      {0, 0, 21, true, 21, 0, 0, 21, nullptr},
      {2, 100, 21, false, 0, 0, 0, 0, "Invalid parameter \"VATRateType\" in procedure CalculateVATValues (VATRateType = 2)"},
      {0, 101, 21, false, 0, 0, 0, 0,
       "Invalid parameter \"DeductibleVAT\" in procedure CalculateVATValues (Deductible VAT = 101)"},
      {0, -1, 21, false, 0, 0, 0, 0,
       "Invalid parameter \"DeductibleVAT\" in procedure CalculateVATValues (Deductible VAT = -1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.share);
    RunLog log;
    double vat = 0, nonDeductible = 0, deductible = 0, reversed = 0;
    EXPECT_EQ(CalculateVATValues(c.type, &log.log, c.share, c.amount, vat, nonDeductible, deductible, reversed), c.ok);
    EXPECT_EQ(log.lines, c.logged ? QStringList{QLatin1String(c.logged)} : QStringList());
    // After a refusal the return value and the message are all that is checked; the test promises
    // nothing about the four output amounts.
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(vat, c.vat);
    EXPECT_DOUBLE_EQ(reversed, c.reversed);
    EXPECT_DOUBLE_EQ(deductible, c.deductible);
    EXPECT_DOUBLE_EQ(nonDeductible, c.nonDeductible);
  }
}

// The extractor flag chooses the source. With it, BaseAmount and TaxAmount elements are paired by
// position; without it, the amounts come from AdditionalLineInfo elements found by their InfoType.
// Unequal counts or an incomplete set of six give empty vectors and a message, but a line with no
// amounts at all gives empty vectors silently.
TEST(LineValueSets, BaseAndTaxAmountsAreReadPerValueSet) {
  // The uneven capitals in "base ctry curr" and "Tax ctry cuRR" are part of what is matched. The
  // case that writes "Tax ctry curr" instead finds five of the six and ends with empty vectors, so
  // these spellings must not be evened out here.
  const QString six = QStringLiteral(
      "<AdditionalLineInfo InfoType=\"Base doc curr\">100</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax doc curr\">21</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Base loc curr\">200</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax loc curr\">42</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"base ctry curr\">300</AdditionalLineInfo>"
      "<AdditionalLineInfo InfoType=\"Tax ctry cuRR\">63</AdditionalLineInfo>");
  struct Case {
    const char* name;
    bool fromExtractor;
    QString children;
    std::vector<double> base, tax;
    const char* logged;
  };
  // The result order is document, local, country, then the "Base curr" and "Tax curr" lists, hence
  // 100, 200, 300, 400. The extractor case also covers the number formats: "100,50" is read as
  // 100.5 and the trailing minus of "1-" gives -1.
  const Case cases[] = {
      {"extractor pairs", true, "<BaseAmount>100,50</BaseAmount><TaxAmount>21</TaxAmount>"
                                "<BaseAmount>-5</BaseAmount><TaxAmount>1-</TaxAmount>",
       {100.5, -5}, {21, -1}, nullptr},
      {"extractor counts differ", true, "<BaseAmount>1</BaseAmount><BaseAmount>2</BaseAmount><BaseAmount>3</BaseAmount>"
                                        "<TaxAmount>1</TaxAmount><TaxAmount>2</TaxAmount>",
       {}, {},
       "Procedure GetBaseAndTaxAmounts: number of BaseAmount nodes (3) differs from number of TaxAmount nodes (2) in "
       "invoiceline 4."},
      {"six singles and one currency", false,
       six + "<AdditionalLineInfo InfoType=\"Base curr\">400</AdditionalLineInfo>"
             "<AdditionalLineInfo InfoType=\"Tax curr\">84</AdditionalLineInfo>",
       {100, 200, 300, 400}, {21, 42, 63, 84}, nullptr},
      {"some singles missing", false,
       "<AdditionalLineInfo InfoType=\"Base doc curr\">100</AdditionalLineInfo>"
       "<AdditionalLineInfo InfoType=\"Tax doc curr\">21</AdditionalLineInfo>",
       {}, {}, "Not all \"AdditionalLineInfo\" nodes found in procedure GetBaseAndTaxAmounts"},
      {"a spelling that differs", false, QString(six).replace("Tax ctry cuRR", "Tax ctry curr"), {}, {},
       "Not all \"AdditionalLineInfo\" nodes found in procedure GetBaseAndTaxAmounts"},
      {"no amounts at all", false, "<ValueVAT>1</ValueVAT>", {}, {}, nullptr},
      {"currency lists differ", false, six + "<AdditionalLineInfo InfoType=\"Base curr\">400</AdditionalLineInfo>", {}, {},
       "Procedure GetBaseAndTaxAmounts: amount of AdditionalLineInfo[@InfoType = \"Base curr\"] nodes (1) is different "
       "from amount of AdditionalLineInfo[@InfoType = \"Tax curr\"] nodes (0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunLog log;
    const TDomDocument dom = Line(c.children);
    // Both vectors start with a stray 9, so a result that was appended to, or left as it was on an
    // error, would show up in the comparison.
    std::vector<double> base{9}, tax{9};
    GetBaseAndTaxAmounts(dom.DocumentElement(), 4, &log.log, c.fromExtractor, base, tax);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(tax, c.tax);
    EXPECT_EQ(log.lines, c.logged ? QStringList{QLatin1String(c.logged)} : QStringList());
  }
}

// The second pair cannot be converted, and reading stops there: the third pair stays 0 although 30
// and 6 are readable. The vectors still have three entries, so their length says nothing about
// success; a caller can tell it from the log.
TEST(LineValueSets, AnUnreadableAmountIsLoggedAndTheRestStaysZero) {
  RunLog log;
  const TDomDocument dom = Line("<BaseAmount>10</BaseAmount><TaxAmount>2</TaxAmount>"
                                "<BaseAmount>--5</BaseAmount><TaxAmount>2</TaxAmount>"
                                "<BaseAmount>30</BaseAmount><TaxAmount>6</TaxAmount>");
  std::vector<double> base, tax;
  GetBaseAndTaxAmounts(dom.DocumentElement(), 1, &log.log, true, base, tax);
  EXPECT_EQ(base, (std::vector<double>{10, 0, 0}));
  EXPECT_EQ(tax, (std::vector<double>{2, 0, 0}));
  ASSERT_EQ(log.lines.size(), 1);
  // Just the start and the end of the message are compared, which leaves the text of the
  // conversion error in between free.
  EXPECT_TRUE(log.lines[0].startsWith("EConvertError error raised, with message : ")) << log.lines[0].toStdString();
  EXPECT_TRUE(log.lines[0].endsWith(" (node 0 in procedure GetBaseAndTaxAmounts)")) << log.lines[0].toStdString();
}

// With rate type 1 and a share of 50, a tax of 21 gives VAT 0, reversed 21 and 10.5 on each side
// of the deduction; 42 gives 0, 42 and 21 on each side. The old value elements disappear, and the
// new ones stand between the last TaxAmount and Flow, all values of one name before those of the
// next.
TEST(LineValueSets, NewValueElementsGoGroupByGroupBehindTheLastTaxAmount) {
  RunLog log;
  TDomDocument dom = Line("<LineVATCode>V</LineVATCode><ValueExclVAT>1</ValueExclVAT><ValueVAT>1</ValueVAT>"
                          "<VATReversed>1</VATReversed><BaseAmount>100</BaseAmount><TaxAmount>21</TaxAmount>"
                          "<BaseAmount>200</BaseAmount><TaxAmount>42</TaxAmount><Flow>OUT</Flow>");
  const TDomNode line = dom.DocumentElement();
  AddVATValueNodes(dom, line, &log.log, true, {100, 200}, {21, 42}, 50, 1, 1);
  EXPECT_EQ(ChildTexts(line),
            (QStringList{"LineVATCode=V", "BaseAmount=100", "TaxAmount=21", "BaseAmount=200", "TaxAmount=42",
                         "ValueExclVAT=100.000000", "ValueExclVAT=200.000000", "ValueTaxableBasis=100.000000",
                         "ValueTaxableBasis=200.000000", "ValueVAT=0.000000", "ValueVAT=0.000000",
                         "ValueDeductibleVAT=10.500000", "ValueDeductibleVAT=21.000000", "ValueNonDeductibleVAT=10.500000",
                         "ValueNonDeductibleVAT=21.000000", "VATReversed=21.000000", "VATReversed=42.000000",
                         "Flow=OUT"}));
  EXPECT_TRUE(log.lines.isEmpty());

  // The last TaxAmount is the place to insert behind. Without one the line stays as it was: the
  // old ValueVAT survives, so the check has to come before old values are removed.
  TDomDocument noTax = Line("<ValueVAT>1</ValueVAT>");
  AddVATValueNodes(noTax, noTax.DocumentElement(), &log.log, true, {100}, {21}, 100, 0, 1);
  EXPECT_EQ(ChildTexts(noTax.DocumentElement()), QStringList{"ValueVAT=1"});
  EXPECT_EQ(log.lines, QStringList{"No \"TaxAmount\" node in XML (procedure AddVATValueNodes)."});
  // Without this the message of the previous call would still be in the list that is compared
  // next.
  log.lines.clear();
  AddVATValueNodes(noTax, noTax.DocumentElement(), &log.log, true, {100, 1}, {21}, 100, 0, 7);
  EXPECT_EQ(log.lines, QStringList{"AddVATValueNodes: length of BaseAmount array (2) is different from length of "
                                   "TaxAmount array (1) in invoiceline 7."});
}

// With the flag false the values go into elements that the line already has. The mark H, in either
// case, turns 100 and 21 into -100 and -21 unless the setting is "0"; an empty setting works like
// "1". The mark S leaves the signs alone.
TEST(LineValueSets, OverwrittenValuesTakeTheSignOfTheDebitCreditMark) {
  store_test::SettingsScope settings;
  struct Case {
    const char* mark;
    const char* setting;
    const char* base;
    const char* vat;
  };
  const Case cases[] = {
      {"h", "1", "-100.000000", "-21.000000"},
      {"H", "", "-100.000000", "-21.000000"},
      {"S", "1", "100.000000", "21.000000"},
      {"H", "0", "100.000000", "21.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mark << " " << c.setting);
    settings.Set(rsChangeSignsWhenDCEqualsH, QLatin1String(c.setting));
    TDomDocument dom = Line(QStringLiteral("<AdditionalLineInfo InfoType=\"d/c\">%1</AdditionalLineInfo>"
                                           "<ValueExclVAT>1</ValueExclVAT><ValueTaxableBasis>1</ValueTaxableBasis>"
                                           "<ValueVAT>1</ValueVAT><ValueDeductibleVAT>1</ValueDeductibleVAT>")
                                .arg(QLatin1String(c.mark)));
    // The line has no ValueNonDeductibleVAT and no VATReversed, and the expected children show
    // that overwriting does not add them.
    AddVATValueNodes(dom, dom.DocumentElement(), nullptr, false, {100}, {21}, 100, 0, 1);
    EXPECT_EQ(ChildTexts(dom.DocumentElement()),
              (QStringList{QStringLiteral("AdditionalLineInfo=") + QLatin1String(c.mark),
                           QStringLiteral("ValueExclVAT=") + QLatin1String(c.base),
                           QStringLiteral("ValueTaxableBasis=") + QLatin1String(c.base),
                           QStringLiteral("ValueVAT=") + QLatin1String(c.vat),
                           QStringLiteral("ValueDeductibleVAT=") + QLatin1String(c.vat)}));
  }
}

// The second call finds the element of the first and changes its text from 1 to 2. Appending
// instead would leave two marks in one line.
TEST(LineValueSets, TheReverseChargeDocumentMarkIsWrittenOnce) {
  TDomDocument dom = Line("<ValueVAT>1</ValueVAT>");
  TReportingCombination combination;
  combination.SetReverseChargeDocument(1);
  SetReverseChargeDocument(dom, dom.DocumentElement(), combination);
  combination.SetReverseChargeDocument(2);
  SetReverseChargeDocument(dom, dom.DocumentElement(), combination);
  EXPECT_EQ(ChildTexts(dom.DocumentElement()), (QStringList{"ValueVAT=1", "ReverseChargeDocument=2"}));
}

}  // namespace
