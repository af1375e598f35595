// Placement of new elements and attributes, values set in a document's original text, the UUID
// check and the small readers.

#include "document_processing/autofill/xml_node_helpers.h"

#include "foundation/error_codes.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/autofill/tests/autofill_test_support.h"

using namespace autofill_test;

namespace {

// A parse failure is recorded with EXPECT_TRUE, which does not stop the test, so the checks after
// it still run on the returned document.
TDomDocument Dom(const QString& xml) {
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(xml));
  return dom;
}

// The names of the children of a node, with their InfoType when they have one.
QStringList ChildNames(const TDomNode& node) {
  // A child without the attribute is listed by its bare name, as in "AdditionalLineInfo" beside
  // "AdditionalLineInfo@d/c". The tests below use this difference to see that a new element
  // carries no InfoType.
  QStringList names;
  for (const TDomNode& child : node.ChildNodes()) {
    QString name = child.NodeName();
    if (child.HasAttribute(QStringLiteral("InfoType"))) name += QLatin1Char('@') + child.GetAttribute(QStringLiteral("InfoType"));
    names << name;
  }
  return names;
}

TEST(XmlNodeHelpers, ANewElementGoesInFrontOfItsNamesakeAndAPredicateNameIsAppended) {
  TDomDocument dom = Dom(QStringLiteral("<ReportingDocument><A/><VATReturn><Box>1</Box></VATReturn><B/></ReportingDocument>"));
  const TDomNode root = dom.DocumentElement();
  TDomNode added;
  // The new VATReturn goes directly before the existing one, which moves from index 1 to 2. The
  // names alone cannot tell the two apart, so the check of ChildAt(1) against the returned node
  // settles the order.
  AddChildElement(dom, root, added, QStringLiteral("VATReturn"));
  EXPECT_EQ(ChildNames(root), (QStringList{"A", "VATReturn", "VATReturn", "B"}));
  EXPECT_EQ(root.ChildAt(1), added);
  // No Ledger exists to stand in front of, so the element becomes the last child.
  AddChildElement(dom, root, added, QStringLiteral("Ledger"));
  EXPECT_EQ(root.LastChild(), added);

  TDomDocument line = Dom(QStringLiteral("<InvoiceLines><AdditionalLineInfo InfoType=\"d/c\">S</AdditionalLineInfo>"
                                         "<ValueVAT>1</ValueVAT></InvoiceLines>"));
  const TDomNode lineNode = line.DocumentElement();
  // A name with a predicate takes another route even though a matching info exists: the new
  // element lands behind ValueVAT, not before its namesake. Only the element name is used, so the
  // caller has to set InfoType itself.
  AddChildElement(line, lineNode, added, QStringLiteral("AdditionalLineInfo[@InfoType = \"d/c\"]"));
  EXPECT_EQ(ChildNames(lineNode), (QStringList{"AdditionalLineInfo@d/c", "ValueVAT", "AdditionalLineInfo"}));
  // Adding needs a real parent and throws on a null node, unlike FindOrAddElement in the next
  // test.
  EXPECT_THROW(AddChildElement(line, TDomNode(), added, QStringLiteral("X")), Exception);
}

TEST(XmlNodeHelpers, FindOrAddElementFindsByThePredicateOnly) {
  TDomDocument dom = Dom(QStringLiteral("<InvoiceLines><AdditionalLineInfo InfoType=\"Base curr\">5</AdditionalLineInfo>"
                                        "</InvoiceLines>"));
  const TDomNode line = dom.DocumentElement();
  TDomNode found;
  FindOrAddElement(dom, line, found, QStringLiteral("AdditionalLineInfo[@InfoType = \"Base curr\"]"));
  EXPECT_EQ(found.Text(), "5");
  // Nothing matches "Tax curr", so an element is appended, again without the attribute the
  // predicate asks for. Repeating this call before InfoType is set would therefore still find no
  // match.
  FindOrAddElement(dom, line, found, QStringLiteral("AdditionalLineInfo[@InfoType = \"Tax curr\"]"));
  EXPECT_EQ(ChildNames(line), (QStringList{"AdditionalLineInfo@Base curr", "AdditionalLineInfo"}));
  EXPECT_FALSE(found.HasAttribute(QStringLiteral("InfoType")));
  TDomNode again;
  // Without a predicate the first namesake in document order wins, so the old info with text 5 is
  // returned and not the one just added.
  FindOrAddElement(dom, line, again, QStringLiteral("AdditionalLineInfo"));
  EXPECT_EQ(again.Text(), "5");
  // A null parent is accepted here. The result is the root InvoiceLines element, not a new node
  // called Anything.
  FindOrAddElement(dom, TDomNode(), again, QStringLiteral("Anything"));
  EXPECT_EQ(again, line);

  TDomNode attribute;
  // The attribute node stays tied to its element, so text set through it can be read back with
  // GetAttribute. The second call must return the existing attribute with its value and not a
  // fresh, empty one.
  FindOrAddAttribute(dom, found, attribute, QStringLiteral("@InfoType"));
  attribute.SetText(QStringLiteral("Tax curr"));
  EXPECT_EQ(found.GetAttribute(QStringLiteral("InfoType")), "Tax curr");
  TDomNode same;
  FindOrAddAttribute(dom, found, same, QStringLiteral("@InfoType"));
  EXPECT_EQ(same.Text(), "Tax curr");
}

// Children are found as the child step of XPath finds them: only elements in no namespace, the
// first in document order. The path with an always-true predicate is the comparison.
TEST(XmlNodeHelpers, ChildrenAreFoundAsTheChildPathSelectsThem) {
  // The rows cover repeated names, text and comments between elements, deeper levels, namespaces
  // and letter case. In the row whose root declares a default namespace, A inherits that
  // namespace, so nothing is selected and a new A must be appended.
  struct Case {
    const char* xml;
    const char* name;
  } cases[] = {
      {"<P><A/><B/><A>2</A></P>", "A"},
      {"<P><B/></P>", "A"},
      {"<P>text<!--c--><A/></P>", "A"},
      {"<P><Q><A/></Q><A>2</A></P>", "A"},
      {"<P xmlns='u'><A/></P>", "A"},
      {"<P><A xmlns='u'/><A>2</A></P>", "A"},
      {"<P><A xmlns='u'/></P>", "A"},
      {"<P xmlns:n='u'><n:A/><A>2</A></P>", "A"},
      {"<P><a/><A>2</A></P>", "A"},
      {"<P><Line-1.x/></P>", "Line-1.x"},
      {"<P><_x/></P>", "_x"},
      {"<P><Q><A/></Q></P>", "Q/A"},
  };
  for (const auto& c : cases) {
    const QString name = QLatin1String(c.name);
    for (bool find : {true, false}) {
      if (!find && name.contains(QLatin1Char('/'))) continue;  // a path names no new element
      // The calls change the tree, so the find run and the add run each get a freshly parsed
      // document.
      TDomDocument dom = Dom(QLatin1String(c.xml));
      const TDomNode parent = dom.DocumentElement();
      const TDomNode selected = parent.SelectSingleNode(QStringLiteral("./") + name + QStringLiteral("[true()]"));
      EXPECT_EQ(FirstChildNamed(parent, name), selected) << c.xml << " " << c.name;
      // Taken before the call, so that the checks at the end can prove that exactly one child was
      // added.
      const int before = parent.ChildCount();
      TDomNode node;
      if (find) {
        FindOrAddElement(dom, parent, node, name);
        if (!selected.IsNull()) {
          EXPECT_EQ(node, selected) << c.xml << " " << c.name;
          continue;
        }
      } else {
        AddChildElement(dom, parent, node, name);
        if (!selected.IsNull()) {
          // Adding next to an existing child puts the new node immediately before the first match.
          // For the first row that is the empty A, not the A with text 2.
          EXPECT_EQ(node.NextSibling(), selected) << c.xml << " " << c.name;
          continue;
        }
      }
      // Nothing selected: a new element is appended.
      EXPECT_EQ(parent.ChildCount(), before + 1) << c.xml << " " << c.name;
      EXPECT_EQ(parent.LastChild(), node) << c.xml << " " << c.name;
    }
  }
  // A prefix the path does not know stays an error of the path.
  TDomDocument dom = Dom(QStringLiteral("<P xmlns:n='u'><n:A/></P>"));
  TDomNode node;
  EXPECT_THROW(FindOrAddElement(dom, dom.DocumentElement(), node, QStringLiteral("n:A")), EDomError);
}

TEST(XmlNodeHelpers, SetValueInOriginalXMLMakesThePathAndKeepsTheTextOnFailure) {
  TReportingDocument document;
  document.SetOriginalXMLString(QStringLiteral("<ReportingDocument><InvoiceProperties><InvoiceNumber>1</InvoiceNumber>"
                                               "</InvoiceProperties><ReporterID>R</ReporterID></ReportingDocument>"));
  struct Case {
    const char* path;
    const char* value;
    const char* xpath;  // where the value must be afterwards
  };
  // The cases run in order on one document, each building on the text stored by the one before.
  // They show that an existing value is overwritten, that the root's name in the path is not
  // compared, that missing elements and attributes are created, and that blanks around the path
  // are ignored. The third case can use last() because Missing has just been appended.
  const Case cases[] = {
      {"./ReportingDocument/InvoiceProperties/InvoiceNumber", "2", "/ReportingDocument/InvoiceProperties/InvoiceNumber"},
      {"/AnyRootName/ReporterID", "R2", "/ReportingDocument/ReporterID"},
      {"ReportingDocument/Missing/@Kind", "K", "/ReportingDocument/*[last()]/@Kind"},
      {" ./ReportingDocument/ZARNUUID ", "{U}", "/ReportingDocument/ZARNUUID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(SetValueInOriginalXML(document, QLatin1String(c.path), QLatin1String(c.value)));
    // Parsing the stored text again proves that the change reached the string and not just a tree
    // in memory.
    const TDomDocument stored = Dom(document.OriginalXMLString());
    EXPECT_EQ(stored.SelectSingleNode(QLatin1String(c.xpath)).Text(), QLatin1String(c.value));
  }
  const TDomDocument stored = Dom(document.OriginalXMLString());
  EXPECT_EQ(stored.DocumentElement().LastChild().NodeName(), "ZARNUUID");
  // The first case must have changed the existing InvoiceNumber; a second one beside it would make
  // this count 2.
  EXPECT_EQ(stored.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties/InvoiceNumber")).size(), 1u);

  // Neither an empty text nor an unclosed root can be parsed. The call reports false and the
  // stored text stays exactly as it was.
  for (const char* broken : {"", "<ReportingDocument>"}) {
    TReportingDocument other;
    other.SetOriginalXMLString(QLatin1String(broken));
    EXPECT_FALSE(SetValueInOriginalXML(other, QStringLiteral("./ReportingDocument/A"), QStringLiteral("v")));
    EXPECT_EQ(other.OriginalXMLString(), QLatin1String(broken));
  }
}

class ZarnUUID : public AutoFillFixture {};

TEST_F(ZarnUUID, OnlyAMissingOrAllZeroUUIDIsReplaced) {
  const QString zero = QLatin1String(kZeroGUID);
  // The null string stands for a document with no UUID element at all.
  for (const QString& uuid : {QString(), zero, QStringLiteral("{12345678-ABCD-ABCD-ABCD-123456789012}")}) {
    SCOPED_TRACE(uuid.toStdString());
    const QString xml = QStringLiteral("<ReportingDocument><ReporterID>R</ReporterID>%1</ReportingDocument>")
                            .arg(uuid.isNull() ? QString() : QStringLiteral("<ZarnUUID>%1</ZarnUUID>").arg(uuid));
    TReportingDocument document;
    document.LoadFromXMLString(xml);
    CheckZarnUUID(document);
    const QString now = GetZarnUUID(document);
    if (uuid.isNull() || uuid == zero) {
      EXPECT_NE(now, zero);
      // A UUID has 32 digits and 4 hyphens, and the two braces bring the length to 38.
      EXPECT_EQ(now.size(), 38);
      EXPECT_TRUE(now.startsWith(QLatin1Char('{')));
      // The generated value is expected under ZARNUUID, while the input above uses ZarnUUID. XML
      // names are case-sensitive, so these are different elements.
      EXPECT_EQ(Dom(document.OriginalXMLString()).SelectSingleNode(QStringLiteral("/ReportingDocument/ZARNUUID")).Text(), now);
    } else {
      EXPECT_EQ(now, uuid);
      // A UUID that is kept must leave the original text identical, without even a change of
      // formatting.
      EXPECT_EQ(document.OriginalXMLString(), xml);
    }
  }
}

TEST(XmlNodeHelpers, ReadersOfFlagsAndVATNumbers) {
  const TDomDocument dom = Dom(QStringLiteral(
      "<ReportingDocument><InvoiceProperties>"
      "<AdditionalDocumentReference ReferenceType=\"ON\">1</AdditionalDocumentReference>"
      "<AdditionalDocumentReference ReferenceType=\"YES\">yes</AdditionalDocumentReference>"
      "<AdditionalDocumentReference ReferenceType=\"BLANKS\"> 1 </AdditionalDocumentReference>"
      "<CountryVATNumberUsedBySupplier>NL1</CountryVATNumberUsedBySupplier>"
      "<InvoiceLines/><InvoiceLines><AdditionalLineInfo InfoType=\"BSegVATNumber\">DE9</AdditionalLineInfo></InvoiceLines>"
      "</InvoiceProperties></ReportingDocument>"));
  EXPECT_TRUE(HasAdditionalReferenceFlag(dom, QStringLiteral("ON")));
  // The flag needs the exact text 1: "yes" and a 1 with blanks around it do not count. The type
  // with an apostrophe checks that a quote character in the name gives false and no exception.
  for (const char* type : {"YES", "BLANKS", "NONE", "it's"}) EXPECT_FALSE(HasAdditionalReferenceFlag(dom, QLatin1String(type))) << type;
  // Starting from a non-empty text shows that the readers overwrite their output, also with an
  // empty result when nothing is found.
  QString text = QStringLiteral("x");
  GetLineBSegVATNumber(dom, 1, text);
  EXPECT_EQ(text, "DE9");
  GetLineBSegVATNumber(dom, 0, text);
  EXPECT_EQ(text, "");
  GetLineBSegVATNumber(dom, 5, text);
  EXPECT_EQ(text, "");
  GetCountryVATNumberUsedBySupplier(dom, text);
  EXPECT_EQ(text, "NL1");
  GetCountryVATNumberUsedByCustomer(dom, text);
  EXPECT_EQ(text, "");
}

}  // namespace
