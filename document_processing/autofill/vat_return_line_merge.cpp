#include "document_processing/autofill/vat_return_line_merge.h"

#include "foundation/number_utils.h"
#include "document_processing/validation/document_nodes.h"

#include <array>
#include <optional>
#include <vector>

namespace {

const std::array kKeys = {QStringLiteral("descendant::BoxName"), QStringLiteral("descendant::VATReturnCountry"),
                          QStringLiteral("descendant::DeclarationType"), QStringLiteral("descendant::BoxType")};

// A VAT-return line with the texts of its box keys, each read when a comparison first needs it.
struct TReturnLine {
  TDomNode Node;
  std::array<std::optional<QString>, kKeys.size()> Keys;

  const QString& Key(std::size_t k) {
    if (!Keys[k]) Keys[k] = Node.SelectSingleNode(kKeys[k]).Text();
    return *Keys[k];
  }
};

bool SameBox(TReturnLine& a, TReturnLine& b) {
  for (std::size_t k = 0; k < kKeys.size(); ++k)
    if (a.Key(k) != b.Key(k)) return false;
  return true;
}

bool HasChildElement(const TDomNode& node) {
  for (TDomNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    if (child.IsElement()) return true;
  return false;
}

// Merges the first equal pair it finds; false when there is none. A merge changes neither the
// lines that the selection holds (but for the one removed) nor their keys, unless the summed
// value held elements of its own: then the keys of the line that keeps it are read again.
bool MergeOnePair(std::vector<TReturnLine>& lines, TDomDocument& XMLDoc) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (!SameBox(lines[i], lines[j])) continue;
      TDomNode value = lines[i].Node.FirstChildElement(QStringLiteral("BoxValue"));
      const double sum = StrToFloatLenient(value.Text()) +
                         StrToFloatLenient(lines[j].Node.FirstChildElement(QStringLiteral("BoxValue")).Text());
      if (value.IsNull()) value = lines[i].Node.AppendChild(XMLDoc.CreateElement(QStringLiteral("BoxValue")));
      if (HasChildElement(value)) lines[i].Keys = {};
      value.SetText(SixDecimals(sum));
      lines[j].Node.ParentNode().RemoveChild(lines[j].Node);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
      return true;
    }
  }
  return false;
}

}  // namespace

void MergeDuplicateVATReturnLines(int LineNumber, TDomDocument& XMLDoc) {
  std::vector<TDomNode> lines =
      XMLDoc.SelectNodes(QStringLiteral("ReportingDocument/VATReturn[ProducedByInvoiceItem=%1]").arg(LineNumber));
  MergeDuplicateVATReturnLines(lines, XMLDoc);
}

void MergeDuplicateVATReturnLines(std::vector<TDomNode>& Lines, TDomDocument& XMLDoc) {
  std::vector<TReturnLine> lines;
  lines.reserve(Lines.size());
  for (const TDomNode& line : Lines) lines.push_back({line, {}});
  while (MergeOnePair(lines, XMLDoc)) {
  }
  Lines.clear();
  for (const TReturnLine& line : lines) Lines.push_back(line.Node);
}
