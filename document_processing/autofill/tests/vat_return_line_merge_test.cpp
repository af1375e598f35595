// The VAT-return lines of one invoice line folded into one line per box.

#include "document_processing/autofill/vat_return_line_merge.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "document_processing/validation/document_nodes.h"
#include "foundation/number_utils.h"

#include <array>
#include <random>

namespace {

// Builds VATReturn lines as XML, folds those of one invoice item with MergeDuplicateVATReturnLines
// and checks what remains in the DOM. Lines belong together when box name, country, declaration
// type and box type agree; the earliest stays in its place and takes the sum with six decimals.
// Fixed cases pin down these rules, and a randomized test compares whole documents with those of
// MergePairByPair, a slow reference that applies the rules one pair at a time.
QString Line(int item, const char* box, const char* value, const char* boxType = "1", const char* country = "BE",
             const char* declaration = "2") {
  // The placeholders follow the element order, not the parameter order: the first arg call fills
  // %1 to %5 in one pass, and the item number then takes the remaining %6.
  return QStringLiteral("<VATReturn><VATReturnCountry>%1</VATReturnCountry><BoxName>%2</BoxName><BoxValue>%3</BoxValue>"
                        "<BoxType>%4</BoxType><DeclarationType>%5</DeclarationType><ProducedByVATCode>S21</ProducedByVATCode>"
                        "<ProducedByInvoiceItem>%6</ProducedByInvoiceItem></VATReturn>")
      .arg(QLatin1String(country), QLatin1String(box), QLatin1String(value), QLatin1String(boxType),
           QLatin1String(declaration))
      .arg(item);
}

// Gives item:country:box:box type:declaration=value per line, in document order and unsorted, so a
// survivor in the wrong place fails a test too.
QStringList Rows(const TDomDocument& dom) {
  QStringList rows;
  for (const TDomNode& line : dom.SelectNodes(QStringLiteral("/ReportingDocument/VATReturn")))
    rows << line.FirstChildElement(QStringLiteral("ProducedByInvoiceItem")).Text() + u':' +
                line.FirstChildElement(QStringLiteral("VATReturnCountry")).Text() + u':' +
                line.FirstChildElement(QStringLiteral("BoxName")).Text() + u':' +
                line.FirstChildElement(QStringLiteral("BoxType")).Text() + u':' +
                line.FirstChildElement(QStringLiteral("DeclarationType")).Text() + u'=' +
                line.FirstChildElement(QStringLiteral("BoxValue")).Text();
  return rows;
}

TEST(VATReturnLineMerge, LinesOfOneBoxBecomeTheFirstWithTheSum) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><ReporterID>R</ReporterID>") + Line(4, "03", "10") +
                          Line(3, "03", "5") + Line(4, "54", "2.1", "2") + Line(4, "03", "20") +
                          Line(4, "03", "7", "2") + Line(4, "03", "1", "1", "NL") + Line(4, "03", "1", "1", "BE", "1") +
                          Line(4, "03", "30,5") + QStringLiteral("</ReportingDocument>")));
  // Three lines of item 4 share all four keys: 10 + 20 + 30.5 = 60.5, with the comma in "30,5"
  // read as a decimal sign. Every other line differs in the item or in one key and keeps its text.
  MergeDuplicateVATReturnLines(4, dom);
  EXPECT_EQ(Rows(dom), (QStringList{"4:BE:03:1:2=60.500000", "3:BE:03:1:2=5", "4:BE:54:2:2=2.1", "4:BE:03:2:2=7",
                                    "4:NL:03:1:2=1", "4:BE:03:1:1=1"}));
}

TEST(VATReturnLineMerge, LinesThatDifferStayApart) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument>") + Line(1, "81", "10") + Line(1, "82", "20") +
                          Line(2, "81", "30") + QStringLiteral("</ReportingDocument>")));
  // With nothing to merge, a value must stay "10" and not be reformatted to "10.000000".
  MergeDuplicateVATReturnLines(1, dom);
  EXPECT_EQ(Rows(dom), (QStringList{"1:BE:81:1:2=10", "1:BE:82:1:2=20", "2:BE:81:1:2=30"}));
}


// How lines were merged before: the first equal pair of a fresh selection, until none is left.
void MergePairByPair(int item, TDomDocument& dom) {
  const std::array keys = {QStringLiteral("descendant::BoxName"), QStringLiteral("descendant::VATReturnCountry"),
                           QStringLiteral("descendant::DeclarationType"), QStringLiteral("descendant::BoxType")};
  // Each pass removes one line and then selects afresh, since the old list would still hold the
  // removed node. The loop ends with the first pass that finds no equal pair.
  for (bool merged = true; merged;) {
    merged = false;
    // XPath compares the item as a number: "01", "1.0" and " 1 " equal 1, while "x" and an empty
    // text equal nothing. With several item elements one match is enough.
    const auto lines = dom.SelectNodes(QStringLiteral("ReportingDocument/VATReturn[ProducedByInvoiceItem=%1]").arg(item));
    for (std::size_t i = 0; i < lines.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < lines.size() && !merged; ++j) {
        bool same = true;
        for (const QString& key : keys) same = same && lines[i].SelectSingleNode(key).Text() == lines[j].SelectSingleNode(key).Text();
        if (!same) continue;
        TDomNode value = lines[i].FirstChildElement(QStringLiteral("BoxValue"));
        // The sum is taken before a missing BoxValue is created, so an absent value adds nothing.
        // The new element goes to the end of the line, a position the final comparison of the XML
        // also covers.
        const double sum = StrToFloatLenient(value.Text()) +
                           StrToFloatLenient(lines[j].FirstChildElement(QStringLiteral("BoxValue")).Text());
        if (value.IsNull()) value = TDomNode(lines[i]).AppendChild(dom.CreateElement(QStringLiteral("BoxValue")));
        // The sum is stored as text and parsed again when a third line joins, so rounding to six
        // decimals happens after every pair.
        value.SetText(SixDecimals(sum));
        lines[j].ParentNode().RemoveChild(lines[j]);
        merged = true;
      }
    }
  }
}

TEST(VATReturnLineMerge, MissingKeysAndValuesCountAsEmpty) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral(
      "<ReportingDocument><VATReturn><BoxName>03</BoxName><ProducedByInvoiceItem>2</ProducedByInvoiceItem></VATReturn>"
      "<VATReturn><BoxName>03</BoxName><BoxType/><BoxValue>1.5</BoxValue><ProducedByInvoiceItem>2.0</ProducedByInvoiceItem>"
      "</VATReturn><VATReturn><BoxName>03</BoxName><BoxValue>100-</BoxValue><ProducedByInvoiceItem>2</ProducedByInvoiceItem>"
      "</VATReturn></ReportingDocument>")));
  MergeDuplicateVATReturnLines(2, dom);
  // The item number compares as a number; the first line gains the value it lacked.
  EXPECT_EQ(dom.DocumentElement().ChildCount(), 1);
  // Nothing + 1.5 - 100 = -98.5; the minus behind "100-" counts as the sign. The absent and the
  // empty BoxType must compare equal for the three lines to meet.
  EXPECT_EQ(dom.SelectSingleNode(QStringLiteral("//BoxValue")).Text(), QStringLiteral("-98.500000"));
}

TEST(VATReturnLineMerge, SameResultAsMergingPairByPair) {
  const char* boxes[] = {"03", "54", "81", ""};
  const char* values[] = {"10", "2.5", "1,25", "", "7-", "1.000,50", "0.1"};
  // The fixed seed repeats the same sequence of draws on every run.
  std::mt19937 random(45);
  for (int round = 0; round < 300; ++round) {
    QString xml = QStringLiteral("<ReportingDocument><ReporterID>R</ReporterID>");
    // Between 0 and 8 lines, so a document without any line to merge occurs as well.
    const int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) {
      // C++ leaves the order of these draws within the call open, so compilers may build different
      // documents from one seed. The comparison doesn't depend on it, as both merges load the same
      // text.
      QString line = Line(static_cast<int>(random() % 2) + 1, boxes[random() % 4], values[random() % 7],
                          random() % 3 ? "1" : "2", random() % 4 ? "BE" : "NL", random() % 4 ? "2" : "1");
      if (random() % 6 == 0) line.replace(QRegularExpression(QStringLiteral("<BoxValue>[^<]*</BoxValue>")), QString());
      // Item numbers in other forms, a second item element and one in a namespace.
      const char* items[] = {"01", "1.0", " 1 ", "x", "", "1</ProducedByInvoiceItem><ProducedByInvoiceItem>2",
                             "2</ProducedByInvoiceItem><ProducedByInvoiceItem>1",
                             "3</ProducedByInvoiceItem><n:ProducedByInvoiceItem xmlns:n='u'>1</n:ProducedByInvoiceItem><ProducedByInvoiceItem>3",
                             "9999999999", "1</ProducedByInvoiceItem><ProducedByInvoiceItem>01"};
      // Only the opening tag and the digits are replaced. Entries that close and reopen the
      // element rely on the closing tag still in the line, so "1...2" becomes two item elements.
      if (random() % 3 == 0)
        line.replace(QRegularExpression(QStringLiteral("<ProducedByInvoiceItem>[0-9]+")),
                     QStringLiteral("<ProducedByInvoiceItem>") + QLatin1String(items[random() % 10]));
      // An unprefixed name in XPath doesn't match an element in a namespace, so such a line
      // belongs to no item and has to stay unmerged.
      if (random() % 12 == 0)
        line.replace(QStringLiteral("<ProducedByInvoiceItem>"), QStringLiteral("<n:ProducedByInvoiceItem xmlns:n='u'>"))
            .replace(QStringLiteral("</ProducedByInvoiceItem>"), QStringLiteral("</n:ProducedByInvoiceItem>"));
      xml += line;
    }
    xml += QStringLiteral("</ReportingDocument>");
    TDomDocument merged, reference;
    ASSERT_TRUE(merged.LoadXml(xml));
    ASSERT_TRUE(reference.LoadXml(xml));
    MergeDuplicateVATReturnLines(1, merged);
    MergePairByPair(1, reference);
    // Comparing the whole XML covers the order of lines, the place of added values and the number
    // format at once; the source is printed to reproduce a failure.
    ASSERT_EQ(merged.Xml(), reference.Xml()) << xml.toStdString();
  }
}

}  // namespace
