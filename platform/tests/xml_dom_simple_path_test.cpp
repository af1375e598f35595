// Simple selections are answered by walking the tree; XPath answers the rest. Each case runs
// through the walk and through the selection, and both are held against the XPath engine of the
// library evaluating the expression on its own context.
#include "platform/xml_dom.h"
#include "platform/xml_dom_internal.h"

#include "tests/support/qt_printers.h"

#include <libxml/xpath.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using dovrin::dom_detail::SelectSimplePath;

// The nodes XPath selects from context, in its order; throws when the expression fails there.
std::vector<xmlNodePtr> XPathNodes(xmlNodePtr context, const char* expression) {
  // The XPath context is made for the whole document, so an expression with a leading "/" or "//"
  // starts at the document even when `context` is a node deep inside it or one taken out of its
  // tree.
  xmlXPathContextPtr ctx = xmlXPathNewContext(context->doc);
  // An empty handler keeps libxml2 from printing its report of a failing expression; the failure
  // is still seen below, by the missing or wrong kind of result.
  ctx->error = [](void*, xmlErrorPtr) {};
  // Relative expressions start from this node. Without it "ValueVAT" would have no element to look
  // below.
  ctx->node = context;
  xmlXPathObjectPtr obj = xmlXPathEval(BAD_CAST expression, ctx);
  std::vector<xmlNodePtr> nodes;
  // An expression can succeed and still give no nodes: count(InvoiceLines) evaluates to a number,
  // which counts as a refusal here just as a syntax error does.
  const bool ok = obj != nullptr && obj->type == XPATH_NODESET;
  // An empty result may come with no node table at all, so a null nodesetval is an empty list and
  // not a failure. Only the pointers are copied; the elements, attributes and texts they point to
  // stay in the document's tree.
  if (ok && obj->nodesetval != nullptr) nodes.assign(obj->nodesetval->nodeTab, obj->nodesetval->nodeTab + obj->nodesetval->nodeNr);
  xmlXPathFreeObject(obj);
  xmlXPathFreeContext(ctx);
  // Thrown only after the result and the context are freed, so a refused expression leaks neither.
  if (!ok) throw std::runtime_error(std::string("XPath refused ") + expression);
  return nodes;
}

// Finds the one node a case starts from. None or several raise an error: in the sample
// "//InvoiceLines" matches four elements and would be refused, while "//InvoiceLines[@n='2']"
// names one.
xmlNodePtr XPathNode(const TDomDocument& doc, const char* expression) {
  // A libxml2 document begins with the same fields as a node, its own `doc` pointer among them, so
  // it can stand as the context node "/".
  const std::vector<xmlNodePtr> nodes = XPathNodes(reinterpret_cast<xmlNodePtr>(doc.Impl()->doc), expression);
  if (nodes.size() != 1) throw std::runtime_error(std::string("not one context node: ") + expression);
  return nodes.front();
}

// Reduces the DOM's nodes to their libxml2 pointers, in order, so that results are compared by
// identity: two elements with equal names and texts still count as different.
std::vector<xmlNodePtr> Handles(const std::vector<TDomNode>& nodes) {
  std::vector<xmlNodePtr> result;
  for (const TDomNode& n : nodes) result.push_back(static_cast<xmlNodePtr>(n.Handle()));
  return result;
}

// Same-named elements inside each other, a prefixed element beside unprefixed ones, a prefixed
// and a plain attribute of one name, comments, a processing instruction, CDATA and mixed text.
const char* const kDocument =
    "<ReportingDocument a='1'>"
    "<InvoiceProperties>"
    "<DocumentType>380</DocumentType>"
    "<InvoiceLines n='1'><ValueVAT>1</ValueVAT><VATReversed>0</VATReversed><ValueVAT>2</ValueVAT></InvoiceLines>"
    "<!--c--><?pi x?>"
    "<InvoiceLines n='2'><ValueVAT>3</ValueVAT>"
    "<InvoiceLines n='nested'><ValueVAT>4</ValueVAT><InvoiceLines n='deeper'/></InvoiceLines></InvoiceLines>"
    "<AdditionalDocumentReference ReferenceType='Source'>s</AdditionalDocumentReference>"
    "<AdditionalDocumentReference ReferenceType='SOURCE'>S</AdditionalDocumentReference>"
    "<AdditionalDocumentReference ReferenceType=''>e</AdditionalDocumentReference>"
    "<AdditionalDocumentReference>none</AdditionalDocumentReference>"
    "<TransactionDate OriginalTransactionDate='2024-01-01'>x"
    "<TransactionDate OriginalTransactionDate='2024-02-02'/>y</TransactionDate>"
    "<p:DocumentType xmlns:p='urn:p' p:k='prefixed' k='plain'>prefixed</p:DocumentType>"
    "<a-b>dash</a-b><a.b>dot</a.b><![CDATA[cd]]>"
    "</InvoiceProperties>"
    "<VATReturn><ProducedByInvoiceItem> 7.0 </ProducedByInvoiceItem></VATReturn>"
    "<VATReturn><ProducedByInvoiceItem>7x</ProducedByInvoiceItem></VATReturn>"
    "<VATReturn><ProducedByInvoiceItem/><ProducedByInvoiceItem>8</ProducedByInvoiceItem></VATReturn>"
    "</ReportingDocument>";

// The same names under a default namespace, which an unprefixed name does not select; the
// namespace is undone below x.
const char* const kDefaultNamespace =
    "<ReportingDocument xmlns='urn:d'><InvoiceProperties><DocumentType>1</DocumentType></InvoiceProperties>"
    "<x xmlns=''><DocumentType>2</DocumentType></x></ReportingDocument>";

// One selection and who should answer it. Walked holds for a tree the walk can read; ExpectAsXPath
// combines it with its `walkable` argument, so the same row can be expected to fall back to XPath
// in another document. The nodes themselves are not listed, since XPath supplies them at run time.
struct TCase {
  const char* Context;  // XPath of the context node from the document
  const char* XPath;
  bool Walked;  // answered by the tree walk, not by XPath
};

// Rows with an empty answer matter as much as the others. InvoiceLines[3] finds nothing, as
// InvoiceProperties has only two such children, the other two being nested deeper.
// VATReturn[ProducedByInvoiceItem=0] finds nothing, as an empty item is not the number 0. A row
// marked false may look close to a walked one: //InvoiceLines[1] takes the first line below each
// parent, here "1", "nested" and "deeper", not the first in the document.
const TCase kCases[] = {
    {"/", "./ReportingDocument/InvoiceProperties/DocumentType", true},
    {"/", "ReportingDocument/InvoiceProperties/InvoiceLines", true},
    {"/", "/ReportingDocument/InvoiceProperties/*", true},
    {"/", "//InvoiceLines", true},
    {"/", "//*", true},
    {"/", "//TransactionDate/@OriginalTransactionDate", true},
    {"/", "//@ReferenceType", true},
    {"/", "//@k", true},
    {"/", "//@a", true},
    {"/", "/@a", true},
    {"/", "descendant::ValueVAT", true},
    {"/", "InvoiceProperties", true},
    {"/ReportingDocument", "./InvoiceProperties/InvoiceLines/ValueVAT", true},
    {"/ReportingDocument", "@a", true},
    {"//InvoiceProperties", "./InvoiceLines", true},
    {"//InvoiceProperties", "InvoiceLines[1]/ValueVAT", true},
    {"//InvoiceProperties", "InvoiceLines/ValueVAT[2]", true},
    {"//InvoiceProperties", "InvoiceLines[2]/InvoiceLines[1]/ValueVAT", true},
    {"//InvoiceProperties", "InvoiceLines[3]", true},
    {"//InvoiceProperties", "InvoiceLines[01]", true},
    {"//InvoiceProperties", "descendant::InvoiceLines", true},
    {"//InvoiceProperties", "InvoiceLines//ValueVAT", true},
    {"//InvoiceProperties", "descendant::InvoiceLines/@n", true},
    {"//InvoiceProperties", "*[2]", true},
    {"//InvoiceProperties", "*[99]", true},
    {"//InvoiceProperties", "DocumentType", true},
    {"//InvoiceProperties", "AdditionalDocumentReference[@ReferenceType='Source']", true},
    {"//InvoiceProperties", "AdditionalDocumentReference[@ReferenceType = \"SOURCE\"]", true},
    {"//InvoiceProperties", "AdditionalDocumentReference[@ReferenceType='']", true},
    {"//InvoiceProperties", "AdditionalDocumentReference[@Missing='']", true},
    {"//InvoiceProperties", "*[@k='plain']", true},
    {"//InvoiceProperties", "*[@k='prefixed']", true},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem=7]", true},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem = 8]", true},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem=0]", true},
    {"//InvoiceProperties", "InvoiceLines[ValueVAT=2]", true},
    {"//InvoiceProperties", "InvoiceLines[ValueVAT=3]/ValueVAT", true},
    {"//InvoiceProperties", "InvoiceLines[Missing=1]", true},
    {"//InvoiceProperties", "./a-b", true},
    {"//InvoiceProperties", "a.b", true},
    {"//InvoiceProperties", "TransactionDate/TransactionDate", true},
    {"//InvoiceLines[@n='2']", ".//ValueVAT", true},
    {"//InvoiceLines[@n='2']", "descendant::*", true},
    {"//InvoiceLines[@n='2']", "./@n", true},
    {"//InvoiceLines[@n='2']", "@missing", true},
    {"//InvoiceLines[@n='2']", "//InvoiceLines", true},
    {"//InvoiceLines[@n='2']", "/ReportingDocument", true},
    {"//InvoiceLines[@n='2']", "ValueVAT", true},
    // Other forms go to XPath.
    {"//InvoiceProperties", "//InvoiceLines/ValueVAT", false},
    {"//InvoiceProperties", "descendant::InvoiceLines/ValueVAT", false},
    {"//InvoiceProperties", "InvoiceLines//ValueVAT/text()", false},
    {"//InvoiceProperties", "TransactionDate/text()", false},
    {"//InvoiceProperties", "//InvoiceLines[1]", false},
    {"//InvoiceProperties", "descendant::InvoiceLines[2]", false},
    {"//InvoiceProperties", "InvoiceLines[last()]", false},
    {"//InvoiceProperties", "InvoiceLines[0]", false},
    {"//InvoiceProperties", "InvoiceLines[ 1 ]", false},
    {"//InvoiceProperties", "InvoiceLines[1][1]", false},
    {"//InvoiceProperties", "InvoiceLines [1]", false},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem=-7]", false},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem='8']", false},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem=7.0]", false},
    {"/", "ReportingDocument/VATReturn[ProducedByInvoiceItem!=7]", false},
    {"//InvoiceProperties", "../InvoiceProperties/DocumentType", false},
    {"//InvoiceProperties", ".//@n", false},
    {"//InvoiceProperties", "InvoiceLines//@n", false},
    {"//InvoiceProperties", "@*", false},
    {"//InvoiceProperties", "child::DocumentType", false},
    {"//InvoiceProperties", ".", false},
    {"//InvoiceProperties", "DocumentType | InvoiceLines", false},
    {"/", "/", false},
    // The walk starts only from an element or the document.
    {"/ReportingDocument/@a", "//InvoiceLines", false},
    {"//DocumentType/text()", "/ReportingDocument", false},
};

// Runs every case on doc: the walk answers exactly the cases marked so, with XPath's nodes in
// XPath's order; the selection gives XPath's nodes for all of them.
void ExpectAsXPath(const TDomDocument& doc, const TCase* cases, std::size_t count, bool walkable) {
  // `count` is passed because the array reaches this function as a plain pointer; callers take it
  // from std::size.
  for (std::size_t i = 0; i < count; ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(std::string(c.Context) + " : " + c.XPath);
    // The context is looked up in the document given, so one table can serve several documents. An
    // expression that does not name exactly one node there ends the test with an exception.
    xmlNodePtr context = XPathNode(doc, c.Context);
    const std::vector<xmlNodePtr> expected = XPathNodes(context, c.XPath);
    const QString xpath = QString::fromUtf8(c.XPath);
    std::vector<xmlNodePtr> walked;
    // The return value says whether the walk answered, not whether it found anything: for
    // "InvoiceLines[3]" it must return true with an empty list.
    EXPECT_EQ(SelectSimplePath(xpath, context, false, walked), c.Walked && walkable);
    if (c.Walked && walkable) {
      EXPECT_EQ(walked, expected);
    } else {
      // A walk that declines must leave the list empty, even if it passed matching nodes before it
      // met what it does not know. Otherwise those nodes could be mixed with XPath's answer.
      EXPECT_TRUE(walked.empty());
    }
    std::vector<xmlNodePtr> first;
    // With `true` the walk is asked for the first node only. This check does not demand that it
    // answers, only that an answer holds XPath's first node, or nothing where XPath finds nothing.
    if (SelectSimplePath(xpath, context, true, first)) {
      EXPECT_EQ(first, expected.empty() ? std::vector<xmlNodePtr>() : std::vector<xmlNodePtr>{expected.front()});
    }
    // The public selection runs from the same node and must give the same nodes whichever way it
    // is answered, so this part is checked for the rows marked false as well.
    const TDomNode from = TDomNode::FromHandle(doc.Impl(), context);
    EXPECT_EQ(Handles(from.SelectNodes(xpath)), expected);
    // An empty selection gives a node whose handle is null, not an error.
    EXPECT_EQ(from.SelectSingleNode(xpath).Handle(), expected.empty() ? nullptr : expected.front());
  }
}

// The sample's comment, processing instruction and CDATA section do not stop the walk, so every
// row marked true has to be answered by it here.
TEST(XmlDomSimplePath, AnswersAsXPathDoes) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDocument)));
  ExpectAsXPath(doc, kCases, std::size(kCases), true);
}

// The sample holds each kind of result at least once, so that the table compares lists, not
// only empty answers.
TEST(XmlDomSimplePath, TheSampleSelectsWhatTheNamesSay) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDocument)));
  // Paths start from ReportingDocument, the document element, so they begin with its children;
  // those with "//" still search the whole document. The texts are joined in the order selected,
  // which makes the order part of each check.
  const auto texts = [&](const char* xpath) {
    QStringList result;
    for (const TDomNode& n : doc.DocumentElement().SelectNodes(QString::fromUtf8(xpath))) result << n.Text();
    return result.join(u',');
  };
  // The first line gives 1 and 2, the second 3, and the line nested in it 4, reached only through
  // "//".
  EXPECT_EQ(texts("InvoiceProperties/InvoiceLines//ValueVAT"), QStringLiteral("1,2,3,4"));
  // A position counts within each parent: the first line has a second ValueVAT, the second line
  // has only one of its own.
  EXPECT_EQ(texts("InvoiceProperties/InvoiceLines/ValueVAT[2]"), QStringLiteral("2"));
  // The prefixed p:DocumentType has the same local name but lies in a namespace, so it is not
  // selected.
  EXPECT_EQ(texts("InvoiceProperties/DocumentType"), QStringLiteral("380"));
  EXPECT_EQ(texts("//TransactionDate/@OriginalTransactionDate"), QStringLiteral("2024-01-01,2024-02-02"));
  // p:k on the same element is left out for the same reason.
  EXPECT_EQ(texts("//@k"), QStringLiteral("plain"));
  EXPECT_EQ(texts("InvoiceProperties/AdditionalDocumentReference[@ReferenceType='SOURCE']"), QStringLiteral("S"));
  // The reference without the attribute, whose text is "none", does not match: a missing attribute
  // is not an empty one.
  EXPECT_EQ(texts("InvoiceProperties/AdditionalDocumentReference[@ReferenceType='']"), QStringLiteral("e"));
  // The comparison is by number, so " 7.0 " equals 7 while "7x" is no number; the text comes back
  // with its blanks.
  EXPECT_EQ(texts("VATReturn[ProducedByInvoiceItem=7]"), QStringLiteral(" 7.0 "));
  // One matching item is enough: this VATReturn holds an empty item before the 8.
  EXPECT_EQ(texts("VATReturn[ProducedByInvoiceItem=8]"), QStringLiteral("8"));
  EXPECT_EQ(texts("InvoiceProperties/InvoiceLines[ValueVAT=2]/@n"), QStringLiteral("1"));
}

TEST(XmlDomSimplePath, AnUnprefixedNameSelectsNothingInADefaultNamespace) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDefaultNamespace)));
  const TCase cases[] = {
      {"/", "./ReportingDocument/InvoiceProperties/DocumentType", true},
      {"/", "//DocumentType", true},
      {"/", "*/*/DocumentType", true},
      {"/", "descendant::*", true},
      {"/*", "x/DocumentType", true},
  };
  ExpectAsXPath(doc, cases, std::size(cases), true);
  // The DocumentType with text 1 comes first in the document but inherits urn:d, so the first
  // match is the one below x.
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("//DocumentType")).Text(), QStringLiteral("2"));
}

// Where the tree holds an entity reference or a DTD, or an attribute value is more than one
// text, the walk steps aside and XPath answers.
TEST(XmlDomSimplePath, StepsAsideForNodesItDoesNotKnow) {
  TDomDocument withReference;
  ASSERT_TRUE(withReference.LoadXml(QString::fromUtf8(kDocument)));
  xmlNodePtr properties = XPathNode(withReference, "//InvoiceProperties");
  // The reference becomes the last child of InvoiceProperties, after all the lines, and belongs to
  // the document from then on. It is built by hand, as the sample's markup has none.
  xmlAddChild(properties, xmlNewReference(withReference.Impl()->doc, BAD_CAST "&r;"));
  const TCase belowReference[] = {
      {"/", "ReportingDocument/InvoiceProperties/InvoiceLines", true},
      {"/", "//InvoiceLines", true},
      {"/", "//@ReferenceType", true},
      {"//InvoiceProperties", "*", true},
      {"//InvoiceProperties", "descendant::ValueVAT", true},
  };
  // Each of these paths goes through the children of InvoiceProperties, so the walk must decline
  // even though the nodes wanted stand before the reference.
  ExpectAsXPath(withReference, belowReference, std::size(belowReference), false);
  // A selection that does not pass the reference is still walked.
  const TCase beside[] = {{"//InvoiceLines[@n='2']", "InvoiceLines/ValueVAT", true},
                          {"/", "ReportingDocument/@a", true}};
  // One path stays below the second line, the other looks only at the root's attributes; neither
  // comes to the children of InvoiceProperties.
  ExpectAsXPath(withReference, beside, std::size(beside), true);

  TDomDocument withDoctype;
  ASSERT_TRUE(withDoctype.LoadXml(QString::fromUtf8(kDocument)));
  withDoctype.SetDocumentType(QStringLiteral("ReportingDocument"), QString(), QStringLiteral("r.dtd"));
  const TCase fromTheTop[] = {{"/", "ReportingDocument/InvoiceProperties", true}, {"/", "//DocumentType", true}};
  // Both paths start at the document, where the document type now stands beside the root element.
  ExpectAsXPath(withDoctype, fromTheTop, std::size(fromTheTop), false);

  TDomDocument withSplitValue;
  ASSERT_TRUE(withSplitValue.LoadXml(QString::fromUtf8(kDocument)));
  xmlNodePtr reference = XPathNode(withSplitValue, "//AdditionalDocumentReference[@ReferenceType='Source']");
  // The attribute was used to find the element, so xmlHasProp finds it. It now has a second text
  // child beside "Source", so no single text node holds its value.
  dovrin::dom_detail::DocumentImpl::Link(reinterpret_cast<xmlNodePtr>(xmlHasProp(reference, BAD_CAST "ReferenceType")),
                                         xmlNewDocText(withSplitValue.Impl()->doc, BAD_CAST "X"), nullptr);
  const TCase split[] = {{"//InvoiceProperties", "AdditionalDocumentReference[@ReferenceType='SourceX']", true}};
  ExpectAsXPath(withSplitValue, split, std::size(split), false);

  TDomDocument withMixedNumber;
  // The first n has the value 12 for XPath, which leaves the comment out and joins "1" and "2".
  // XPath therefore selects both v elements, while reading just the first text would give 1 and
  // lose one.
  ASSERT_TRUE(withMixedNumber.LoadXml(QStringLiteral("<r><v><n>1<!--c-->2</n></v><v><n>12</n></v></r>")));
  const TCase mixed[] = {{"/", "r/v[n=12]", true}};
  ExpectAsXPath(withMixedNumber, mixed, std::size(mixed), false);
}

// A node taken out of its tree selects below itself, and from the document with "/" and "//".
TEST(XmlDomSimplePath, ANodeOutOfItsTreeSelectsAsXPathDoes) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDocument)));
  // Index 1 is the line with n='2', as the order is "1", "2", "nested", "deeper".
  TDomNode line = doc.SelectNodes(QStringLiteral("//InvoiceLines")).at(1);
  // The two nested lines leave the document together with it.
  line.ParentNode().RemoveChild(line);
  xmlNodePtr context = static_cast<xmlNodePtr>(line.Handle());
  for (const char* xpath : {"ValueVAT", "descendant::ValueVAT", "InvoiceLines/@n", "//InvoiceLines", "/ReportingDocument/*"}) {
    SCOPED_TRACE(xpath);
    std::vector<xmlNodePtr> walked;
    // The walk itself must answer: a node without a parent is no reason to decline.
    EXPECT_TRUE(SelectSimplePath(QString::fromUtf8(xpath), context, false, walked));
    EXPECT_EQ(walked, XPathNodes(context, xpath));
  }
  // Only the line with n='1' remains; the removed line does not find itself or its nested lines
  // this way.
  EXPECT_EQ(line.SelectNodes(QStringLiteral("//InvoiceLines")).size(), 1u) << "the lines left in the document";
}

// An expression that is not valid fails as it always did, also where it starts like a simple path.
TEST(XmlDomSimplePath, InvalidExpressionsRaiseTheSelectionError) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kDocument)));
  // In "./a//" the step "a" selects nothing in the sample, so an answer given as soon as a step
  // comes out empty would hide the error. "p:DocumentType" fails although the sample declares p,
  // because the prefix is not known to the selection.
  for (const char* xpath : {"./", "", "InvoiceProperties/", "InvoiceProperties[", "InvoiceProperties[1",
                            "p:DocumentType", "./a//", "//@", "InvoiceProperties[@a='x]", "@"}) {
    SCOPED_TRACE(xpath);
    const QString text = QString::fromUtf8(xpath);
    // Both a document and an element are tried, since the walk can start from either.
    for (const TDomNode& from : {doc.AsNode(), doc.DocumentElement()}) {
      try {
        from.SelectNodes(text);
        ADD_FAILURE() << "no error";
      } catch (const EDomError& e) {
        // The message carries the expression unchanged, also when it is empty.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid XPath expression: ") + text);
      }
      // Asking for a single node must raise the error too, not return a null node as an empty
      // selection does.
      EXPECT_THROW(from.SelectSingleNode(text), EDomError);
    }
  }
  // This expression is valid XPath but yields a number, and a selection has only nodes to return,
  // so it raises the same type of error.
  EXPECT_THROW(doc.SelectNodes(QStringLiteral("count(InvoiceLines)")), EDomError);
}

}  // namespace
