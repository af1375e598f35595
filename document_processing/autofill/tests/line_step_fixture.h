#pragma once
// A fixture for running one reporting step of the auto-fill pass on one invoice line: a working
// DOM loaded from a document text, the first line with the facts that the earlier steps of the
// pass leave (document type, flow, amount, first currency) and combinations made by hand.

#include "document_processing/autofill/tests/autofill_test_support.h"

#include <memory>

namespace autofill_test {

class LineStepFixture : public AutoFillFixture {
 protected:
  // Loads the document, makes the pass and its first line (sales lines flow OUT).
  void Start(const QString& xml, int documentType = 0, double lineAmount = 100) {
    document = Load(xml);
    pass = std::make_unique<TAutoFillPass>(*document, 10, &log.log, m.get());
    ASSERT_TRUE(pass->WorkingDOM.LoadXml(xml)) << xml.toStdString();
    pass->DocumentType = documentType;
    pass->DocumentTypeCode = documentType;
    pass->TransactionDate = EncodeDate(2024, 2, 15);
    const auto lines = pass->WorkingDOM.SelectNodes(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines"));
    pass->LinesCarryVATCodes =
        !lines.empty() && !NodeText(lines.front().SelectSingleNode(QStringLiteral("./LineVATCode"))).isEmpty();
    line = TAutoFillLine();
    line.LineNumber = 1;
    if (!lines.empty()) line.LineNode = lines.front();
    line.Flow = documentType == 0 || documentType == 2 ? QStringLiteral("OUT") : QStringLiteral("IN");
    line.LineAmount = lineAmount;
    line.ExchangeRateDate = pass->TransactionDate;
    line.FirstCurrency =
        NodeText(pass->WorkingDOM.SelectSingleNode(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues/Currency")));
  }
  // A combination of the line in that country; the caller sets its flags.
  TReportingCombination& AddCombination(TCountry country) {
    line.Combinations.push_back(std::make_unique<TReportingCombination>());
    TReportingCombination& c = *line.Combinations.back();
    c.SetCountry(country);
    c.SetMainVATCode(1);
    return c;
  }
  // The texts that the XPath selects in the working DOM.
  QStringList Dom(const QString& xpath) const {
    QStringList texts;
    for (const TDomNode& node : pass->WorkingDOM.SelectNodes(xpath)) texts << node.Text();
    return texts;
  }
  // The names of the children of the first element that the XPath selects, joined by ",".
  QString Children(const QString& xpath) const {
    QStringList names;
    for (const TDomNode& child : pass->WorkingDOM.SelectSingleNode(xpath).ChildNodes()) names << child.NodeName();
    return names.join(QLatin1Char(','));
  }

  std::unique_ptr<TReportingDocument> document;
  std::unique_ptr<TAutoFillPass> pass;
  TAutoFillLine line;
};

// A document of reporter "REP" dated 2024-02-15 with the invoice properties and lines given as XML.
inline QString Document(const QString& properties, const QString& lines, const QString& root = QString()) {
  return QStringLiteral("<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID>"
                        "<TransactionDate>2024-02-15</TransactionDate><InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber>"
                        "%1%2</InvoiceProperties>%3</ReportingDocument>")
      .arg(properties, lines, root);
}

}  // namespace autofill_test
