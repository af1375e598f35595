// The text of a document (TDomDocument::Xml): the same characters for every kind of top-level
// node, document type and encoding, the bytes xmllint writes for a large document, and written in
// time linear in its size: each top-level node is read a number of times that does not grow with
// the number of its siblings. The reads are counted by a watchpoint of the processor on the node (a
// debug register, through perf_event_open), which counts what the code does, however fast the
// machine is.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "tests/support/watchpoint.h"
#include "tests/support/xmllint_verdict.h"

namespace {

using dovrin::test::TWatchpoint;

TDomDocument Loaded(const QString& text) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(text)) << doc.ParseError().Reason.toStdString();
  return doc;
}

TDomDocument LoadedBytes(const QByteArray& bytes) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXmlBytes(bytes)) << doc.ParseError().Reason.toStdString();
  return doc;
}

QByteArray Utf16Le(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (const QChar c : text) {
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return bytes;
}

// Each text as the DOM wrote it when it wrote each top-level node by itself (xmlNodeDump). A text
// is read with the encoding UTF-8, whatever its declaration says; attributes of a document without
// an encoding have their characters beyond ASCII written as references.
TEST(XmlDomText, TheTextOfADocumentKeepsItsCharacters) {
  struct TCase {
    const char* name;
    std::function<TDomDocument()> make;
    QString text;
  };
  const std::vector<TCase> cases = {
      {"an empty document", [] { return TDomDocument(); }, QStringLiteral("<?xml version=\"1.0\"?>\n")},
      {"comments and instructions around the root",
       [] {
         return Loaded(QStringLiteral("<?xml version=\"1.0\"?>\n<!--before--><?pi data?>\n"
                                      "<r a=\"1\"><!--in--><?p x?><e/><f></f></r>\n<!--after--><?end?>"));
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--before-->\n<?pi data?>\n"
                      "<r a=\"1\"><!--in--><?p x?><e/><f/></r>\n<!--after-->\n<?end?>\n")},
      {"texts before and after the root",
       [] {
         TDomDocument doc = Loaded(QStringLiteral("<r>x</r>"));
         doc.AsNode().InsertBefore(doc.CreateTextNode(QStringLiteral("a < b & \"c\"")), doc.DocumentElement());
         doc.AsNode().AppendChild(doc.CreateTextNode(QStringLiteral("\u00e4nd > \r")));
         return doc;
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\na &lt; b &amp; \"c\"\n<r>x</r>\n\u00e4nd &gt; &#13;\n")},
      {"a document type, which is not written",
       [] {
         TDomDocument doc = Loaded(QStringLiteral("<!--c--><r/>"));
         doc.SetDocumentType(QStringLiteral("r"), QStringLiteral("-//X//DTD R//EN"), QStringLiteral("r.dtd"));
         return doc;
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--c-->\n<r/>\n")},
      {"a document type of XHTML, whose elements are written as XHTML",
       [] {
         TDomDocument doc = Loaded(QStringLiteral(
             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
             "<body><br/><p/><p a=\"&#228;\">x</p></body></html>"));
         doc.SetDocumentType(QStringLiteral("html"), QStringLiteral("-//W3C//DTD XHTML 1.0 Strict//EN"),
                             QStringLiteral("http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd"));
         return doc;
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta "
                      "http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /><title>t</title></head>"
                      "<body><br /><p></p><p a=\"\u00e4\">x</p></body></html>\n")},
      {"markup escaped in texts and attributes, CDATA and namespaces",
       [] {
         return Loaded(QStringLiteral("<p:r xmlns:p=\"urn:p\" a=\"&quot;&#10;&#9;&lt;&amp;'\">x&gt;y&amp;z&#13;"
                                      "<![CDATA[<&>]]><p:e p:b=\"2\"/></p:r>"));
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:r xmlns:p=\"urn:p\" a=\"&quot;&#10;&#9;&lt;&amp;'\">x&gt;y&amp;z&#13;"
                      "<![CDATA[<&>]]><p:e p:b=\"2\"/></p:r>\n")},
      {"characters beyond ASCII without a declared encoding",
       [] { return LoadedBytes(QByteArray("<r a=\"\xC3\xA4\xE2\x82\xAC\">\xC3\xB6\xF0\x9F\x98\x80</r>")); },
       QStringLiteral("<?xml version=\"1.0\"?>\n<r a=\"&#xE4;&#x20AC;\">\u00f6\U0001F600</r>\n")},
      {"ISO-8859-1, standalone",
       [] {
         return LoadedBytes(QByteArray(
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><!--\xE4--><r a=\"\xE4\">\xF6</r>"));
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<!--\u00e4-->\n"
                      "<r a=\"\u00e4\">\u00f6</r>\n")},
      {"UTF-16, not standalone",
       [] {
         return LoadedBytes(Utf16Le(QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?><r a=\"\u20ac\">\u00f6</r><?t \u00e4?>")));
       },
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<r a=\"\u20ac\">\u00f6</r>\n"
                      "<?t \u00e4?>\n")},
      {"a text's declaration of Windows-1252, which is read as the characters it holds",
       [] { return Loaded(QStringLiteral("<?xml version=\"1.1\" encoding=\"windows-1252\"?><r a=\"\u20ac\"/>")); },
       QStringLiteral("<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<r a=\"\u20ac\"/>\n")},
  };
  for (const TCase& c : cases) {
    const TDomDocument doc = c.make();
    EXPECT_EQ(doc.Xml(), c.text) << c.name;
  }
}

// A document of one root of a user's size, holding thousands of nodes of every kind (elements with
// and without a namespace, attributes and texts with markup, line ends and characters beyond ASCII,
// comments, instructions, CDATA), with comments and instructions around it: its text is, byte for
// byte in UTF-8, what xmllint writes of the same document, whatever lies on the boundaries of the
// writer's pieces.
TEST(XmlDomText, TheTextOfALargeDocumentIsWhatXmllintWrites) {
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--before \xC3\xA4-->\n<?first data?>\n"
                     "<Invoice xmlns=\"urn:i\" xmlns:p=\"urn:p\" Number=\"R-1\">";
  for (int i = 0; i < 6000; ++i) {
    const QByteArray n = QByteArray::number(i);
    bytes += "<Line Number=\"" + n + "\" Note=\"a&amp;b &lt;c&gt; &quot;d&quot; &#10;&#9;\xE2\x82\xAC " + n +
             "\"><p:Code p:kind=\"x\">G\xC3\xBC" "ter \xF0\x9F\x98\x80 " + n +
             " &amp; &lt;mehr&gt; &#13;</p:Code><Empty/><!-- Lager " + n + " \xC3\x9F --><?check " + n +
             "?><![CDATA[<raw & " + n + ">]]><Amount>" + QByteArray::number(i * 7 % 1000) + ".50</Amount></Line>";
  }
  bytes += "</Invoice>\n<!--after-->\n<?last?>\n";
  ASSERT_GT(bytes.size(), 1 << 20);
  const QByteArray expected = dovrin::test::XmllintWriting(bytes);
  ASSERT_FALSE(expected.isEmpty());
  const TDomDocument doc = LoadedBytes(bytes);
  const QByteArray written = doc.Xml().toUtf8();
  ASSERT_EQ(written.size(), expected.size());
  for (qsizetype at = 0; at < written.size(); ++at) {
    ASSERT_EQ(written[at], expected[at]) << "at byte " << at << ": ..." << written.mid(at - 40, 80).toStdString();
  }
  EXPECT_EQ(doc.DocumentElement().Xml().toUtf8(),
            expected.mid(expected.indexOf("<Invoice"), expected.indexOf("</Invoice>") + 10 - expected.indexOf("<Invoice")));
}

// Comments before the root: the text of the document reads the middle one (its kind, which every
// walk over the top-level nodes asks) as often with 4,000 of them as with 1,000, a few times, and
// the text of the root does not read it. The library's writer of one node looks through all the
// top-level nodes for a document type.
TEST(XmlDomText, EachTopLevelNodeIsReadAsOftenWhateverTheirNumber) {
  std::vector<long long> reads;
  for (const int comments : {1000, 4000}) {
    QString text;
    for (int i = 0; i < comments; ++i) text += QStringLiteral("<!--c%1-->").arg(i);
    text += QStringLiteral("<r><e/></r>");
    const TDomDocument doc = Loaded(text);
    const TDomNode middle = doc.ChildNodes().at(comments / 2);
    ASSERT_EQ(middle.NodeType(), TDomNodeType::Comment);
    TWatchpoint watch(&static_cast<xmlNodePtr>(middle.Handle())->type);
    if (!watch.Armed()) GTEST_SKIP() << "the system gives no watchpoint: " << watch.Reason();
    QString written;
    reads.push_back(watch.Count([&] { written = doc.Xml(); }));
    EXPECT_EQ(written.count(QStringLiteral("<!--c")), comments);
    const TDomNode root = doc.DocumentElement();
    EXPECT_EQ(watch.Count([&] { written = root.Xml(); }), 0) << "the text of the root";
    EXPECT_EQ(written, QStringLiteral("<r><e/></r>"));
  }
  EXPECT_GT(reads[0], 0);
  EXPECT_LT(reads[0], 50);
  EXPECT_EQ(reads[1], reads[0]) << "with 1,000 comments " << reads[0] << " reads, with 4,000 " << reads[1];
}

}  // namespace
