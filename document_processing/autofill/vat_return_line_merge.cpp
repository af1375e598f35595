#include "document_processing/autofill/vat_return_line_merge.h"

#include "foundation/number_utils.h"
#include "document_processing/validation/document_nodes.h"

#include <array>
#include <vector>

namespace {

bool SameBox(const TDomNode& a, const TDomNode& b) {
  static const std::array kKeys = {QStringLiteral("descendant::BoxName"), QStringLiteral("descendant::VATReturnCountry"),
                                   QStringLiteral("descendant::DeclarationType"), QStringLiteral("descendant::BoxType")};
  for (const QString& key : kKeys)
    if (a.SelectSingleNode(key).Text() != b.SelectSingleNode(key).Text()) return false;
  return true;
}

// Merges the first equal pair it finds; false when there is none.
bool MergeOnePair(int LineNumber, TDomDocument& XMLDoc) {
  const std::vector<TDomNode> lines =
      XMLDoc.SelectNodes(QStringLiteral("ReportingDocument/VATReturn[ProducedByInvoiceItem=%1]").arg(LineNumber));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (!SameBox(lines[i], lines[j])) continue;
      TDomNode value = lines[i].FirstChildElement(QStringLiteral("BoxValue"));
      const double sum = StrToFloatLenient(value.Text()) +
                         StrToFloatLenient(lines[j].FirstChildElement(QStringLiteral("BoxValue")).Text());
      if (value.IsNull()) value = TDomNode(lines[i]).AppendChild(XMLDoc.CreateElement(QStringLiteral("BoxValue")));
      value.SetText(SixDecimals(sum));
      lines[j].ParentNode().RemoveChild(lines[j]);
      return true;
    }
  }
  return false;
}

}  // namespace

void MergeDuplicateVATReturnLines(int LineNumber, TDomDocument& XMLDoc) {
  while (MergeOnePair(LineNumber, XMLDoc)) {
  }
}
