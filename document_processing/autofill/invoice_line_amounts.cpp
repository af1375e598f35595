/*
 * Reads and writes the amounts of one invoice line by name and position. Access to a single amount
 * goes through LineValueNode, whose null node stands for a missing amount, and the value-set
 * functions count the InvoiceValues elements that the same position k refers to.
 */
#include "document_processing/autofill/invoice_line_amounts.h"

#include "foundation/number_utils.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/autofill/xml_node_helpers.h"

#include <vector>

namespace {

const QString kInvoiceValues = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues");

std::vector<TDomNode> Children(const TDomNode& Line, const QString& Name) {
  return Line.IsNull() ? std::vector<TDomNode>() : Line.SelectNodes(QStringLiteral("./") + Name);
}

}  // namespace

TDomNode LineValueNode(const TDomNode& Line, const QString& Name, int k) {
  // Position 0 needs no list of all children; any other k is checked against the list, and a
  // negative or too large one gives a null node.
  if (k == 0) return Line.IsNull() ? TDomNode() : FirstChildNamed(Line, Name);
  const auto list = Children(Line, Name);
  return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(k)] : TDomNode();
}

double LineValue(const TDomNode& Line, const QString& Name, int k) {
  const TDomNode node = LineValueNode(Line, Name, k);
  return node.IsNull() ? 0 : StrToFloatLenient(node.Text());
}

bool HasLineValue(const TDomNode& Line, const QString& Name) { return !LineValueNode(Line, Name, 0).IsNull(); }

int LineValueCount(const TDomNode& Line, const QString& Name) { return static_cast<int>(Children(Line, Name).size()); }

bool SetLineValue(const TDomNode& Line, const QString& Name, int k, double Value) {
  TDomNode node = LineValueNode(Line, Name, k);
  // Nothing is created here: a caller that gets false has to add the element with AddLineValue.
  if (node.IsNull()) return false;
  node.SetText(SixDecimals(Value));
  return true;
}

TDomNode AddLineValue(TDomDocument& XMLDoc, const TDomNode& Line, const QString& Name, const QString& Text) {
  TDomNode element = XMLDoc.CreateElement(Name);
  element.SetText(Text);
  const auto list = Children(Line, Name);
  TDomNode parent = Line;
  // Behind A1, A2, B a new A goes between A2 and B. When A2 is the last child, NextSibling is null
  // and InsertBefore appends.
  if (list.empty())
    parent.AppendChild(element);
  else
    parent.InsertBefore(element, list.back().NextSibling());
  return element;
}

int ValueSetCount(const TDomDocument& XMLDoc) { return static_cast<int>(XMLDoc.SelectNodes(kInvoiceValues).size()); }

QString ValueSetCurrency(const TDomDocument& XMLDoc, int k) {
  const auto sets = XMLDoc.SelectNodes(kInvoiceValues);
  if (k < 0 || k >= static_cast<int>(sets.size())) return QString();
  return sets[static_cast<std::size_t>(k)].FirstChildElement(QStringLiteral("Currency")).Text();
}
