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

// Whether one ProducedByInvoiceItem element holds the number: a text of plain digits is read
// here; nullopt for any other text, which the XPath comparison of numbers decides.
std::optional<bool> HoldsNumber(const TDomNode& item, int LineNumber) {
  const QString text = item.Text();
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  long long number = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    number = number * 10 + (c.unicode() - '0');
  }
  return number == LineNumber;
}

// The VAT-return lines one of whose ProducedByInvoiceItem children holds the number, in
// document order: "ReportingDocument/VATReturn[ProducedByInvoiceItem=N]".
std::vector<TReturnLine> LinesProducedBy(const TDomDocument& XMLDoc, int LineNumber) {
  std::vector<TReturnLine> lines;
  TDomNode parent;  // the line of the items seen last; its items follow each other
  bool settled = false;
  for (const TDomNode& item : XMLDoc.SelectNodes(QStringLiteral("ReportingDocument/VATReturn/ProducedByInvoiceItem"))) {
    const TDomNode line = item.ParentNode();
    if (line != parent) {
      parent = line;
      settled = false;
    }
    if (settled) continue;
    std::optional<bool> holds = HoldsNumber(item, LineNumber);
    if (!holds) {
      holds = !line.SelectSingleNode(QStringLiteral("self::node()[ProducedByInvoiceItem=%1]").arg(LineNumber)).IsNull();
      settled = true;
    }
    if (*holds) {
      lines.push_back({line, {}});
      settled = true;
    }
  }
  return lines;
}

}  // namespace

void MergeDuplicateVATReturnLines(int LineNumber, TDomDocument& XMLDoc) {
  std::vector<TReturnLine> lines = LinesProducedBy(XMLDoc, LineNumber);
  while (MergeOnePair(lines, XMLDoc)) {
  }
}
