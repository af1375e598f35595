// Invoice lines that cancel each other except for their VAT become one line with self-assessed
// VAT.

#include "document_processing/autofill/line_consolidation.h"

#include "document_processing/validation/tests/run_log.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A Line is one row of a test table, and Consolidated turns the rows into an InvoiceProperties
// document, runs ConsolidateLines on its root and reads the InvoiceLines that are left back as
// strings. The amounts stay text on the way in and out, so the cases also pin how an amount is
// written after the merge.
struct Line {
  const char* code;
  const char* excl;
  const char* vat;
  const char* flow;      // null: no Flow
  const char* reversed;  // null: no VATReversed
};

// Each line as "code excl vat reversed", the amounts as written.
QStringList Consolidated(const std::vector<Line>& Lines) {
  QString xml = QStringLiteral("<InvoiceProperties>");
  for (const Line& l : Lines) {
    xml += QStringLiteral("<InvoiceLines><ValueExclVAT>%1</ValueExclVAT><ValueVAT>%2</ValueVAT>").arg(l.excl, l.vat);
    if (l.reversed) xml += QStringLiteral("<VATReversed>%1</VATReversed>").arg(QLatin1String(l.reversed));
    xml += QStringLiteral("<LineVATCode>%1</LineVATCode>").arg(QLatin1String(l.code));
    if (l.flow) xml += QStringLiteral("<Flow>%1</Flow>").arg(QLatin1String(l.flow));
    xml += QStringLiteral("</InvoiceLines>");
  }
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(xml + QStringLiteral("</InvoiceProperties>")));
  validation_test::RunLog log;
  ConsolidateLines(&log.log, dom.DocumentElement());
  QStringList lines;
  for (const TDomNode& line : dom.SelectNodes(QStringLiteral("//InvoiceLines"))) {
    QStringList parts;
    // The fixed order of the names makes the string independent of the order in which the elements
    // stand in the line.
    for (const char* name : {"LineVATCode", "ValueExclVAT", "ValueVAT", "VATReversed"})
      parts << line.FirstChildElement(QLatin1String(name)).Text();
    lines << parts.join(QLatin1Char(' '));
  }
  return lines;
}

// In the first case 100 and -100 cancel: the incoming first line stays, its ValueVAT becomes 0 and
// its 21 moves to VATReversed. When the first line flows OUT, the second one is kept instead, with
// its own sign: -100, 0 and -21. With three lines the first two merge, and the third keeps its -21
// as normal VAT because it has no counterpart left.
TEST(LineConsolidation, APairThatCancelsButForItsVATBecomesOneLineWithSelfAssessedVAT) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"first line incoming stays",
       {{"RC21", "100", "21", "IN", "0"}, {"RC21", "-100", "-21", "OUT", "0"}},
       {"RC21 100 0 21"}},
      {"only the first line's flow decides",
       {{"RC21", "100", "21", "OUT", "0"}, {"RC21", "-100", "-21", "IN", "0"}},
       {"RC21 -100 0 -21"}},
      {"a rounding trace is no match",
       {{"RC21", "100", "21", "IN", "0"}, {"RC21", "-99.999999", "-21", nullptr, "0"}},
       {"RC21 100 21 0", "RC21 -99.999999 -21 0"}},
      {"other codes are no match",
       {{"RC21", "100", "21", "IN", "0"}, {"S21", "-100", "-21", nullptr, "0"}},
       {"RC21 100 21 0", "S21 -100 -21 0"}},
      {"the first match goes first, then the rest is compared again",
       {{"RC21", "100", "21", "IN", "0"}, {"RC21", "-100", "-21", nullptr, "0"}, {"RC21", "-100", "-21", nullptr, "0"}},
       {"RC21 100 0 21", "RC21 -100 -21 0"}},
      {"a kept line without self-assessed VAT gets one",
       {{"RC21", "100", "21", "IN", nullptr}, {"RC21", "-100", "-21", nullptr, nullptr}},
       {"RC21 100 0 21"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Consolidated(c.lines), c.expected) << c.name;
}

}  // namespace
