// The VAT-return lines of one invoice line folded into one line per box.

#include "document_processing/autofill/vat_return_line_merge.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Line(int item, const char* box, const char* value, const char* boxType = "1", const char* country = "BE",
             const char* declaration = "2") {
  return QStringLiteral("<VATReturn><VATReturnCountry>%1</VATReturnCountry><BoxName>%2</BoxName><BoxValue>%3</BoxValue>"
                        "<BoxType>%4</BoxType><DeclarationType>%5</DeclarationType><ProducedByVATCode>S21</ProducedByVATCode>"
                        "<ProducedByInvoiceItem>%6</ProducedByInvoiceItem></VATReturn>")
      .arg(QLatin1String(country), QLatin1String(box), QLatin1String(value), QLatin1String(boxType),
           QLatin1String(declaration))
      .arg(item);
}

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
  MergeDuplicateVATReturnLines(4, dom);
  EXPECT_EQ(Rows(dom), (QStringList{"4:BE:03:1:2=60.500000", "3:BE:03:1:2=5", "4:BE:54:2:2=2.1", "4:BE:03:2:2=7",
                                    "4:NL:03:1:2=1", "4:BE:03:1:1=1"}));
}

TEST(VATReturnLineMerge, LinesThatDifferStayApart) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument>") + Line(1, "81", "10") + Line(1, "82", "20") +
                          Line(2, "81", "30") + QStringLiteral("</ReportingDocument>")));
  MergeDuplicateVATReturnLines(1, dom);
  EXPECT_EQ(Rows(dom), (QStringList{"1:BE:81:1:2=10", "1:BE:82:1:2=20", "2:BE:81:1:2=30"}));
}

}  // namespace
