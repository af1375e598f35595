// Element names compared by their places in an order list, and a run of children sorted by it.

#include "document_processing/autofill/element_order.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const QStringList kRootOrder = {"reporterid",      "countryvatnumberusedbyreporter", "transactiondate",
                                "invoiceproperties", "vatreturn",                    "ledger",
                                "intrastatreturn", "quarterlysaleslisting",          "cutomerlisting",
                                "reversechargelisting", "extrastatreturn",           "refundreturn"};

QStringList Names(const TDomNode& parent) {
  QStringList names;
  for (const TDomNode& child : parent.ChildNodes()) names << child.NodeName();
  return names;
}

TEST(ElementOrder, ComparisonsFollowTheListPlaces) {
  const QStringList lines = {"appliedvatrate", "appliedvatcode", "lineflowtype"};
  EXPECT_LT(CompareListedElementOrder(lines, "appliedvatcode", "appliedvatrate"), 0);
  EXPECT_GT(CompareListedElementOrder(lines, "AppliedVATRate", "LineFlowType"), 0);
  EXPECT_EQ(CompareListedElementOrder(lines, "AppliedVATCode", "appliedvatcode"), 0);
  EXPECT_EQ(CompareListedElementOrder(lines, "Description", "appliedvatrate"), 0);
  // An unlisted name sorts before every listed one.
  EXPECT_LT(CompareElementOrder(lines, "Description", "AppliedVATRate"), 0);
  EXPECT_GT(CompareElementOrder(lines, "LineFlowType", "appliedvatcode"), 0);
  EXPECT_EQ(CompareElementOrder(lines, "Description", "Other"), 0);
  // Names outside ASCII are lowered as text: the Kelvin sign lowers to "k".
  const QStringList kelvin = {"a", "kelvin"};
  EXPECT_EQ(CompareElementOrder(kelvin, QString::fromUtf8("\u212Aelvin"), "A"), 1);
  EXPECT_EQ(CompareElementOrder(kelvin, QString::fromUtf8("\u00C4"), "a"), -1);
}

TEST(ElementOrder, RootChildrenAreSortedWithUnlistedNamesFirst) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral(
      "<ReportingDocument><Ledger/><ReporterID/><ZarnUUID/><InvoiceProperties/><VATReturn><BoxName>2</BoxName></VATReturn>"
      "<TransactionDate/><VATReturn><BoxName>1</BoxName></VATReturn></ReportingDocument>")));
  const TDomNode root = dom.DocumentElement();
  SortElementsByOrder(kRootOrder, root, 1, root.ChildCount());
  EXPECT_EQ(Names(root), (QStringList{"ZarnUUID", "ReporterID", "TransactionDate", "InvoiceProperties", "VATReturn",
                                      "VATReturn", "Ledger"}));
}

TEST(ElementOrder, OnlyTheGivenRunIsSorted) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral(
      "<ReportingDocument><Ledger/><InvoiceProperties/><ReporterID/><Ledger/></ReportingDocument>")));
  const TDomNode root = dom.DocumentElement();
  SortElementsByOrder(kRootOrder, root, 2, 3);
  EXPECT_EQ(Names(root), (QStringList{"Ledger", "ReporterID", "InvoiceProperties", "Ledger"}));
}


// Nodes written as a list: a name is an element, "#" a text, "!" a comment.
QString Xml(const QStringList& children) {
  QString xml = QStringLiteral("<Line>");
  for (const QString& c : children) {
    if (c == QLatin1String("#"))
      xml += QStringLiteral("t");
    else if (c == QLatin1String("!"))
      xml += QStringLiteral("<!--c-->");
    else
      xml += u'<' + c + QStringLiteral("/>");
  }
  return xml + QStringLiteral("</Line>");
}

QStringList Written(const TDomNode& parent) {
  QStringList names;
  for (const TDomNode& child : parent.ChildNodes())
    names << (child.IsElement() ? child.NodeName() : child.NodeName() == QLatin1String("#text") ? QStringLiteral("#")
                                                                                                : QStringLiteral("!"));
  return names;
}

// The order the lines of a document were brought into before: passes of neighbour swaps until a
// pass swaps nothing, each element taking along the nodes that are no elements up to the next
// element; nodes before the first element stay first.
QStringList SwapUntilOrdered(const QStringList& order, const QStringList& children) {
  auto isElement = [](const QString& c) { return c != QLatin1String("#") && c != QLatin1String("!"); };
  std::vector<QStringList> groups;
  for (const QString& c : children) {
    if (isElement(c) || groups.empty())
      groups.push_back({c});
    else
      groups.back() << c;
  }
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
      const QString& earlier = groups[i].front();
      const QString& later = groups[i + 1].front();
      if (isElement(earlier) && isElement(later) && CompareListedElementOrder(order, earlier, later) < 0) {
        std::swap(groups[i], groups[i + 1]);
        swapped = true;
      }
    }
  }
  QStringList result;
  for (const QStringList& group : groups) result << group;
  return result;
}

const QStringList kLines = {"description", "valueexclvat", "valuevat", "appliedvatrate", "appliedvatcode",
                            "linevatcode"};

TEST(ElementOrder, ListedRunsAreSortedBetweenWhatTheListDoesNotName) {
  struct Case {
    QStringList in, out;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{"ValueVAT"}, {"ValueVAT"}},
      {{"LineVATCode", "ValueVAT", "Description"}, {"Description", "ValueVAT", "LineVATCode"}},
      // Names equal in lower case keep their order; the others are sorted around them.
      {{"ValueVAT", "valuevat", "Description", "VALUEVAT"}, {"Description", "ValueVAT", "valuevat", "VALUEVAT"}},
      {{"ValueVAT", "AppliedVATRate", "ValueExclVAT", "valuevat"}, {"ValueExclVAT", "ValueVAT", "valuevat", "AppliedVATRate"}},
      // An unlisted element is passed by no element.
      {{"LineVATCode", "Flow", "ValueVAT", "Description"}, {"LineVATCode", "Flow", "Description", "ValueVAT"}},
      // A text or a comment moves with the element before it; before the first one it stays.
      {{"LineVATCode", "#", "ValueVAT", "!", "AppliedVATCode", "Description"},
       {"Description", "ValueVAT", "!", "AppliedVATCode", "LineVATCode", "#"}},
      {{"!", "LineVATCode", "Description"}, {"!", "Description", "LineVATCode"}},
      {{"Flow", "!", "LineVATCode", "Description", "!"}, {"Flow", "!", "Description", "!", "LineVATCode"}},
      {{"Flow", "Other", "#"}, {"Flow", "Other", "#"}},
      {{"Description", "ValueExclVAT", "Flow", "LineVATCode"}, {"Description", "ValueExclVAT", "Flow", "LineVATCode"}},
  };
  for (const Case& c : cases) {
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(Xml(c.in)));
    SortListedRuns(kLines, dom.DocumentElement());
    EXPECT_EQ(Written(dom.DocumentElement()), c.out) << Xml(c.in).toStdString();
  }
}

TEST(ElementOrder, ListedRunsGiveTheOrderOfNeighbourSwaps) {
  const QStringList pool = {"Description", "description", "ValueExclVAT", "ValueVAT", "VALUEVAT", "AppliedVATRate",
                            "AppliedVATCode", "LineVATCode", "Flow", "Other", "#", "!"};
  std::mt19937 random(45);
  for (int round = 0; round < 400; ++round) {
    QStringList children;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) children << pool[static_cast<int>(random() % pool.size())];
    // Two texts in a row would be one text node once parsed.
    for (int i = children.size() - 1; i > 0; --i)
      if (children[i] == QLatin1String("#") && children[i - 1] == QLatin1String("#")) children.removeAt(i);
    TDomDocument sorted;
    ASSERT_TRUE(sorted.LoadXml(Xml(children)));
    SortListedRuns(kLines, sorted.DocumentElement());
    ASSERT_EQ(Written(sorted.DocumentElement()), SwapUntilOrdered(kLines, children)) << Xml(children).toStdString();
  }
}

}  // namespace
