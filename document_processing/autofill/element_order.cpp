#include "document_processing/autofill/element_order.h"

#include <algorithm>
#include <vector>

namespace {

char16_t LoweredASCII(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// Whether an entry of an order list equals an ASCII name, both in lower case.
bool EqualsLowered(const QString& entry, const QString& asciiName) {
  if (entry.size() != asciiName.size()) return false;
  for (qsizetype i = 0; i < entry.size(); ++i)
    if (LoweredASCII(entry[i].unicode()) != LoweredASCII(asciiName[i].unicode())) return false;
  return true;
}

int Place(const QStringList& ElementOrder, const QString& name) {
  // A name spelled as the list spells it takes that entry's place, so that two entries that
  // differ only in case (ZarnUUID, ZARNUUID) keep the list's order; any other name is compared
  // in lower case.
  if (const qsizetype exact = ElementOrder.indexOf(name); exact >= 0) return static_cast<int>(exact);
  // An ASCII name is lowered letter by letter; any other may lower into more characters.
  for (const QChar c : name) {
    if (c.unicode() < 128) continue;
    const QString lowered = name.toLower();
    for (qsizetype i = 0; i < ElementOrder.size(); ++i)
      if (ElementOrder[i].toLower() == lowered) return static_cast<int>(i);
    return -1;
  }
  for (qsizetype i = 0; i < ElementOrder.size(); ++i)
    if (EqualsLowered(ElementOrder[i], name)) return static_cast<int>(i);
  return -1;
}

struct TPlacedNode {
  int Place;
  TDomNode Node;
};

}  // namespace

int CompareListedElementOrder(const QStringList& ElementOrder, const QString& A, const QString& B) {
  if (A.toLower() == B.toLower()) return 0;
  const int a = Place(ElementOrder, A);
  const int b = Place(ElementOrder, B);
  if (a < 0 || b < 0) return 0;
  return b - a;
}

int CompareElementOrder(const QStringList& ElementOrder, const QString& A, const QString& B) {
  if (A.toLower() == B.toLower()) return 0;
  return Place(ElementOrder, A) - Place(ElementOrder, B);
}

void SortElementsByOrder(const QStringList& ElementOrder, TDomNode Parent, int First, int Last) {
  const std::vector<TDomNode> children = Parent.ChildNodes();
  First = std::max(First, 1);
  Last = std::min(Last, static_cast<int>(children.size()));
  if (Last - First < 1) return;
  // Each child's place is looked up once; names equal in lower case share their place, so the
  // order of places is the order CompareElementOrder gives.
  std::vector<TPlacedNode> run;
  run.reserve(static_cast<std::size_t>(Last - First + 1));
  for (int i = First - 1; i < Last; ++i) {
    const TDomNode& node = children[static_cast<std::size_t>(i)];
    run.push_back({Place(ElementOrder, node.NodeName()), node});
  }
  const TDomNode after = Last < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(Last)] : TDomNode();
  std::stable_sort(run.begin(), run.end(), [](const TPlacedNode& a, const TPlacedNode& b) { return a.Place < b.Place; });
  for (const TPlacedNode& placed : run) Parent.InsertBefore(placed.Node, after);
}

void SortListedRuns(const QStringList& ElementOrder, TDomNode Parent) {
  // A run holds neighbouring listed elements, each with the nodes that are no elements (comments,
  // processing instructions, text) between it and the next element.
  struct TRunItem {
    int Place;
    std::vector<TDomNode> Nodes;
  };
  std::vector<TRunItem> run;
  auto finishRun = [&](const TDomNode& after) {
    const auto byPlace = [](const TRunItem& a, const TRunItem& b) { return a.Place < b.Place; };
    if (!std::is_sorted(run.begin(), run.end(), byPlace)) {
      std::stable_sort(run.begin(), run.end(), byPlace);
      for (const TRunItem& item : run)
        for (const TDomNode& node : item.Nodes) Parent.InsertBefore(node, after);
    }
    run.clear();
  };
  for (TDomNode child = Parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (!child.IsElement()) {
      if (!run.empty()) run.back().Nodes.push_back(child);
      continue;
    }
    const int place = Place(ElementOrder, child.NodeName());
    if (place < 0) {
      finishRun(child);
      continue;
    }
    run.push_back({place, {child}});
  }
  finishRun(TDomNode());
}
