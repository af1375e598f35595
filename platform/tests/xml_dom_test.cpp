#include "platform/xml_dom.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(XmlDom, LoadDropsWhitespaceOnlyTextButKeepsCDataAndMixedText) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a>\n  <b> x </b>\n  <c><![CDATA[  ]]></c>\n</a>")));
  const TDomNode a = doc.DocumentElement();
  ASSERT_EQ(a.ChildCount(), 2);
  EXPECT_EQ(a.ChildAt(0).Text(), QStringLiteral(" x "));
  ASSERT_EQ(a.ChildAt(1).ChildCount(), 1);
  EXPECT_EQ(a.ChildAt(1).FirstChild().NodeType(), TDomNodeType::CData);
}

TEST(XmlDom, MalformedTextReportsParseErrorWithoutThrowing) {
  TDomDocument doc;
  EXPECT_FALSE(doc.LoadXml(QStringLiteral("<a><b></a>")));
  EXPECT_NE(doc.ParseError().ErrorCode, 0);
  EXPECT_FALSE(doc.ParseError().Reason.isEmpty());
  EXPECT_TRUE(doc.DocumentElement().IsNull());
  EXPECT_FALSE(doc.Load(QStringLiteral("does-not-exist.xml")));
  EXPECT_NE(doc.ParseError().ErrorCode, 0);
}

TEST(XmlDom, TextNodesAreNotMergedAndRemovedNodesStayUsable) {
  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("r"));
  doc.SetDocumentElement(root);
  root.AppendChild(doc.CreateTextNode(QStringLiteral("a")));
  root.AppendChild(doc.CreateTextNode(QStringLiteral("b")));
  EXPECT_EQ(root.ChildCount(), 2);
  TDomNode first = root.FirstChild();
  root.RemoveChild(first);
  EXPECT_EQ(first.Text(), QStringLiteral("a"));
  root.InsertBefore(first, root.FirstChild());
  EXPECT_EQ(root.Text(), QStringLiteral("ab"));
  EXPECT_EQ(doc.Xml(), QStringLiteral("<?xml version=\"1.0\"?>\n<r>ab</r>\n"));
}

TEST(XmlDom, AttributesXPathAndNamespaces) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral(
      "<r xmlns:p='urn:p'><i k='1'>x</i><i k='2'>y</i><p:j p:k='3'/></r>")));
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("/r/i")).size(), 2u);
  EXPECT_EQ(doc.SelectSingleNode(QStringLiteral("/r/i[@k='2']")).Text(), QStringLiteral("y"));
  doc.SetSelectionNamespaces(QStringLiteral("xmlns:q='urn:p'"));
  const TDomNode j = doc.SelectSingleNode(QStringLiteral("//q:j"));
  ASSERT_FALSE(j.IsNull());
  EXPECT_EQ(j.NodeName(), QStringLiteral("p:j"));
  EXPECT_EQ(j.GetAttribute(QStringLiteral("p:k")), QStringLiteral("3"));
  EXPECT_FALSE(j.HasAttribute(QStringLiteral("k")));
  EXPECT_THROW(doc.SelectNodes(QStringLiteral("/r/[")), EDomError);
  TDomNode i = doc.DocumentElement().FirstChildElement(QStringLiteral("i"));
  i.SetAttribute(QStringLiteral("k"), QStringLiteral("a<&\""));
  EXPECT_EQ(i.Xml(), QStringLiteral("<i k=\"a&lt;&amp;&quot;\">x</i>"));
}

TEST(XmlDom, TextGivenAsCharactersIgnoresDeclaredEncodingAndSaveKeepsIt) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Größe</a>")));
  EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Größe"));
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("latin1.xml"));
  TDomDocument latin;
  ASSERT_TRUE(latin.LoadXmlBytes(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Gr\xf6\xdf""e</a>")));
  latin.Save(file);
  TDomDocument again;
  ASSERT_TRUE(again.Load(file));
  EXPECT_EQ(again.DocumentElement().Text(), QStringLiteral("Größe"));
  EXPECT_EQ(again.Encoding().toUpper(), QStringLiteral("ISO-8859-1"));
}

TEST(XmlDom, SchemaCacheValidates) {
  const QByteArray xsd =
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
      "<xs:element name='r'><xs:complexType><xs:sequence>"
      "<xs:element name='n' type='xs:int'/>"
      "</xs:sequence></xs:complexType></xs:element></xs:schema>";
  TDomSchemaCache cache;
  cache.AddFromText(QString(), xsd);
  EXPECT_EQ(cache.Length(), 1);
  TDomDocument good;
  ASSERT_TRUE(good.LoadXml(QStringLiteral("<r><n>5</n></r>")));
  good.SetSchemas(cache);
  EXPECT_EQ(good.Validate().ErrorCode, 0);
  TDomDocument bad;
  ASSERT_TRUE(bad.LoadXml(QStringLiteral("<r><n>five</n></r>")));
  bad.SetSchemas(cache);
  const TDomParseError error = bad.Validate();
  EXPECT_NE(error.ErrorCode, 0);
  EXPECT_TRUE(error.Reason.contains(QStringLiteral("five")) || error.Reason.contains(QStringLiteral("int"))) << error.Reason.toStdString();
  EXPECT_THROW(cache.AddFromText(QString(), QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:bogus/></xs:schema>")), EDomError);
}

}  // namespace
