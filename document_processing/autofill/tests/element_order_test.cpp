// Element names compared by their places in an order list, and a run of children sorted by it.

#include "document_processing/autofill/element_order.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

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

}  // namespace
