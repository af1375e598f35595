// The tree copied or settled without its text against the oracle: the parser reading the text
// the tree writes. Every case compares the two trees node by node (with the namespace each node
// points to) and their text; the cases the copy must leave to the text say so.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <functional>

#include "platform/xml_dom.h"
#include "reporting_document/binding/dom_read_back.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "reporting_document/binding/xml_node.h"

namespace {

// The nodes of a tree as lines: type, name, namespace, where the namespace is declared (the
// node's own declaration, its parent's namespace, or elsewhere), declarations, attributes, values.
void Dump(xmlNodePtr Node, int Depth, QString& Out) {
  for (xmlNodePtr c = Node->children; c != nullptr; c = c->next) {
    QString line = QString(Depth * 2, u' ') + QString::number(c->type) + u' ' +
                   QString::fromUtf8(reinterpret_cast<const char*>(c->name));
    if (c->type == XML_ELEMENT_NODE) {
      if (c->ns != nullptr) {
        line += QStringLiteral(" {%1}").arg(QString::fromUtf8(reinterpret_cast<const char*>(c->ns->href)));
        bool own = false;
        for (xmlNsPtr d = c->nsDef; d != nullptr; d = d->next) own = own || d == c->ns;
        const bool parents = c->parent != nullptr && c->parent->type == XML_ELEMENT_NODE && c->parent->ns == c->ns;
        line += own ? QStringLiteral(" own") : parents ? QStringLiteral(" parent's") : QStringLiteral(" ancestor's");
      }
      for (xmlNsPtr d = c->nsDef; d != nullptr; d = d->next)
        line += QStringLiteral(" xmlns:%1=%2")
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(d->prefix)),
                         QString::fromUtf8(reinterpret_cast<const char*>(d->href)));
      for (xmlAttrPtr a = c->properties; a != nullptr; a = a->next) {
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        line += QStringLiteral(" @%1{%2}=%3")
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(a->name)),
                         a->ns ? QString::fromUtf8(reinterpret_cast<const char*>(a->ns->href)) : QString(),
                         QString::fromUtf8(reinterpret_cast<const char*>(value)));
        xmlFree(value);
      }
    } else {
      line += QStringLiteral(" [%1]").arg(QString::fromUtf8(reinterpret_cast<const char*>(c->content)));
    }
    Out += line + u'\n';
    if (c->type == XML_ELEMENT_NODE) Dump(c, Depth + 1, Out);
  }
}

QString Describe(const TDomDocument& Dom) {
  xmlDocPtr doc = static_cast<xmlDocPtr>(Dom.AsNode().Handle());
  QString out = QStringLiteral("version %1, encoding %2, standalone %3\n")
                    .arg(Dom.Version(), Dom.Encoding().isNull() ? QStringLiteral("none") : Dom.Encoding())
                    .arg(doc->standalone);
  Dump(reinterpret_cast<xmlNodePtr>(doc), 0, out);
  return out + Dom.Xml();
}

struct TCase {
  const char* Name;
  QString Text;
  std::function<void(TDomDocument&)> Change;
  bool Copied;  // whether the tree may be taken without its text
};

TDomNode First(const TDomDocument& Dom, const char* Name) {
  return Dom.SelectSingleNode(QStringLiteral("//*[local-name()='%1']").arg(QLatin1String(Name)));
}

const QString kPlain = QStringLiteral(
    "<?xml version=\"1.0\"?>\n<ReportingDocument><InvoiceProperties><DocumentType>2</DocumentType>"
    "<Note>a &amp; b &lt;c&gt; \xC3\xA9\xE2\x82\xAC</Note><Empty/></InvoiceProperties></ReportingDocument>\n");

std::vector<TCase> Cases() {
  const auto none = [](TDomDocument&) {};
  return {
      {"plain", kPlain, none, true},
      {"declaration with encoding and standalone",
       QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><R><A>\xC3\xBC</A></R>"), none,
       true},
      {"default namespace, with an element made in it and one declaring it again",
       QStringLiteral("<R xmlns=\"urn:r\"><A>1</A></R>"),
       [](TDomDocument& d) {
         d.DocumentElement().AppendChild(d.CreateElement(QStringLiteral("B"), QStringLiteral("urn:r"))).SetText("2");
       },
       true},
      {"element without namespace under a default namespace",
       QStringLiteral("<R xmlns=\"urn:r\"><A>1</A></R>"),
       [](TDomDocument& d) { d.DocumentElement().AppendChild(d.CreateElement(QStringLiteral("B"))).SetText("2"); },
       false},
      {"prefixed namespaces and attributes",
       QStringLiteral("<R xmlns:n=\"urn:n\" n:a=\"1\" b=\"x&quot;y\tz\"><n:A n:c=\"2\">t</n:A><B xmlns=\"\"/></R>"), none,
       true},
      {"CDATA, comments and text around them",
       QStringLiteral("<!-- top --><R><A><![CDATA[x & <y>]]></A><!-- inner --><B>a<!--c-->b</B><C><![CDATA[  ]]></C></R>"),
       none, true},
      {"empty, blank and adjacent text nodes",
       kPlain,
       [](TDomDocument& d) {
         First(d, "Empty").SetText(QString());
         TDomNode note = First(d, "Note");
         note.AppendChild(d.CreateTextNode(QStringLiteral(" more")));
         note.AppendChild(d.CreateTextNode(QStringLiteral("\r\n")));
         TDomNode properties = First(d, "InvoiceProperties");
         properties.AppendChild(d.CreateTextNode(QStringLiteral("  \t")));
         properties.AppendChild(d.CreateElement(QStringLiteral("Blank"))).AppendChild(d.CreateTextNode(QStringLiteral("  ")));
       },
       true},
      {"a character XML does not allow", kPlain,
       [](TDomDocument& d) { First(d, "Note").SetText(QStringLiteral("a\x01z")); }, false},
      {"CDATA that holds its end", kPlain,
       [](TDomDocument& d) { First(d, "Empty").AppendChild(d.CreateCDataSection(QStringLiteral("a]]>b"))); }, false},
      {"empty CDATA", kPlain, [](TDomDocument& d) { First(d, "Empty").AppendChild(d.CreateCDataSection(QString())); },
       false},
      {"two CDATA sections in a row", kPlain,
       [](TDomDocument& d) {
         First(d, "Empty").AppendChild(d.CreateCDataSection(QStringLiteral("a")));
         First(d, "Empty").AppendChild(d.CreateCDataSection(QStringLiteral("b")));
       },
       false},
      {"comment with a double hyphen", kPlain,
       [](TDomDocument& d) { First(d, "Empty").AppendChild(d.CreateComment(QStringLiteral("a--b"))); }, false},
      {"processing instruction", kPlain,
       [](TDomDocument& d) {
         First(d, "Empty").AppendChild(d.CreateProcessingInstruction(QStringLiteral("pi"), QStringLiteral("x")));
       },
       false},
      {"element name with a prefix and no namespace", kPlain,
       [](TDomDocument& d) { First(d, "Empty").AppendChild(d.CreateElement(QStringLiteral("p:x"))); }, false},
      {"attribute named xmlns", kPlain,
       [](TDomDocument& d) { First(d, "Empty").SetAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:x")); }, false},
  };
}

// What the way through the text gives, or "refused" with the parser's reason.
QString ThroughText(const TDomDocument& Dom) {
  TDomDocument parsed;
  if (!parsed.LoadXml(Dom.Xml())) return QStringLiteral("refused: ") + parsed.ParseError().Reason;
  return Describe(parsed);
}

TEST(DomReadBack, CopyGivesTheTreeTheTextReadsBackAs) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TDomDocument source;
    ASSERT_TRUE(source.LoadXml(c.Text));
    c.Change(source);
    const QString expected = ThroughText(source);
    const QString before = Describe(source);
    TDomDocument copy;
    ASSERT_EQ(CopyAsReadBack(source, copy), c.Copied);
    EXPECT_EQ(Describe(source), before) << "the source changed";
    if (c.Copied) {
      EXPECT_EQ(Describe(copy).toStdString(), expected.toStdString());
      // The copy is a tree of its own.
      copy.DocumentElement().SetAttribute(QStringLiteral("changed"), QStringLiteral("1"));
      EXPECT_EQ(Describe(source), before);
    }
  }
}

TEST(DomReadBack, SettlingGivesTheTreeTheTextReadsBackAs) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(c.Text));
    c.Change(dom);
    const QString expected = ThroughText(dom);
    const QString before = Describe(dom);
    ASSERT_EQ(SettleAsReadBack(dom), c.Copied);
    EXPECT_EQ(Describe(dom).toStdString(), (c.Copied ? expected : before).toStdString());
  }
}

// A bound document carries its node objects: a copy takes the tree without them, the tree
// itself is not taken by a second binding.
TEST(DomReadBack, BoundTreesAreCopiedButNotTakenAgain) {
  auto bound = TXMLDocument::Create();
  bound->RegisterDocBinding("ReportingDocument", &NewXMLNode<TXMLReportingDocument>);
  bound->LoadFromXML(kPlain);
  auto root = bound->DocumentElement();
  auto properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
  EXPECT_EQ(properties->FindChildNode(QStringLiteral("Empty"))->Text(), QString());  // adds an empty text node
  TDomDocument copy;
  ASSERT_TRUE(CopyAsReadBack(bound->DOMDocument(), copy));
  EXPECT_EQ(Describe(copy).toStdString(), ThroughText(bound->DOMDocument()).toStdString());
  auto second = TXMLDocument::Create();
  EXPECT_FALSE(second->ShareDOM(bound->DOMDocument()));
  // The copy's nodes are free to bind.
  auto third = TXMLDocument::Create();
  third->RegisterDocBinding("ReportingDocument", &NewXMLNode<TXMLReportingDocument>);
  ASSERT_TRUE(third->ShareDOM(copy));
  EXPECT_NE(dynamic_cast<IXMLReportingDocument*>(third->DocumentElement().get()), nullptr);
}

}  // namespace
