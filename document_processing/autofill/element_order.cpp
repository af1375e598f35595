#include "document_processing/autofill/element_order.h"

#include <algorithm>
#include <vector>

namespace {

int Place(const QStringList& ElementOrder, const QString& name) { return ElementOrder.indexOf(name.toLower()); }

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
  std::vector<TDomNode> run(children.begin() + (First - 1), children.begin() + Last);
  const TDomNode after = Parent.ChildAt(Last);
  std::stable_sort(run.begin(), run.end(), [&](const TDomNode& a, const TDomNode& b) {
    return CompareElementOrder(ElementOrder, a.NodeName(), b.NodeName()) < 0;
  });
  for (const TDomNode& node : run) Parent.InsertBefore(node, after);
}
