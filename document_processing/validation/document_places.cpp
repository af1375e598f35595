/*
 * Keeps the nodes that XPath selections found in one document, so that a repeated question need
 * not search the tree again. Single and multiple selections share one lookup, which reuses an
 * answer while its nodes still hang in the document. New elements under the root go through a
 * second store, which holds the first element of each name. Both stores are emptied when the
 * document node changes or when Changed() is called.
 */
#include "document_processing/validation/document_places.h"

#include "platform/exception.h"

namespace {

const QString kInvoiceValues = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues");

// Whether the node is still part of the document: its parents lead to the document node. An
// attribute tells no parent; the lines take none of the document's attributes away.
bool InDocument(const TDomNode& Node, const TDomNode& Document) {
  if (Node.NodeType() == TDomNodeType::Attribute) return true;
  TDomNode n = Node;
  // The climb stops after 64 nodes; a node nested deeper counts as gone, which only costs a new
  // search.
  for (int depth = 0; !n.IsNull() && depth < 64; ++depth) {
    if (n.NodeType() == TDomNodeType::Document) return n == Document;
    n = n.ParentNode();
  }
  return false;
}

}  // namespace

void TDocumentPlaces::CheckDocument() {
  const void* now = dom_.AsNode().Handle();
  if (now == document_) return;
  found_.clear();
  first_.clear();
  document_ = now;
}

const TDocumentPlaces::TFound& TDocumentPlaces::Look(const QString& XPath, bool All) {
  CheckDocument();
  // A selection of every node is kept apart from the one of its first: "\n" is in no XPath.
  const QString key = All ? XPath + u'\n' : XPath;
  auto it = found_.find(key);
  if (it != found_.end()) {
    const TDomNode document = dom_.AsNode();
    bool kept = true;
    // An empty answer passes this loop and stays kept: an element added later under that path is
    // found only after Changed().
    for (const TDomNode& node : it->second.Nodes) kept = kept && InDocument(node, document);
    if (kept) return it->second;
  }
  TFound found;
  found.All = All;
  if (All) {
    found.Nodes = dom_.SelectNodes(XPath);
  } else if (const TDomNode node = dom_.SelectSingleNode(XPath); !node.IsNull()) {
    found.Nodes.push_back(node);
  }
  if (it != found_.end()) {
    it->second = std::move(found);
    return it->second;
  }
  return found_.emplace(key, std::move(found)).first->second;
}

TDomNode TDocumentPlaces::Find(const QString& XPath) {
  const TFound& found = Look(XPath, false);
  return found.Nodes.empty() ? TDomNode() : found.Nodes.front();
}

const std::vector<TDomNode>& TDocumentPlaces::FindAll(const QString& XPath) { return Look(XPath, true).Nodes; }

const std::vector<TDomNode>& TDocumentPlaces::ValueSets() { return FindAll(kInvoiceValues); }

QString TDocumentPlaces::ValueSetCurrency(int k) {
  const std::vector<TDomNode>& sets = ValueSets();
  // With two value sets, k may be 0 or 1; 2 gives an empty text.
  if (k < 0 || k >= static_cast<int>(sets.size())) return QString();
  return sets[static_cast<std::size_t>(k)].FirstChildElement(QStringLiteral("Currency")).Text();
}

TDomNode TDocumentPlaces::AddReportingElement(TDomDocument& XMLDoc, const QString& Name) {
  CheckDocument();
  TDomNode root = XMLDoc.DocumentElement();
  if (root.IsNull()) throw Exception(QStringLiteral("No parent node for the new element \"%1\"").arg(Name));
  auto it = first_.find(Name);
  // A null entry means that the root had no such element, so it is used without another search.
  if (it == first_.end() || (!it->second.IsNull() && it->second.ParentNode() != root)) {
    const TDomNode first = root.SelectSingleNode(QStringLiteral("./") + Name);
    it = first_.insert_or_assign(Name, first).first;
  }
  const TDomNode element = XMLDoc.CreateElement(Name);
  // The new element becomes the first of its name: adding B and then C before A leaves C, B, A.
  it->second = it->second.IsNull() ? root.AppendChild(element) : root.InsertBefore(element, it->second);
  return it->second;
}

void TDocumentPlaces::Changed() {
  found_.clear();
  first_.clear();
}
