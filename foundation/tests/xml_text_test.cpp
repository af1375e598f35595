/*
 * Tests the helpers that build, alter and escape XML as plain text, and the two that append to a
 * DOM document. Several of them change their argument in place, so the tests pass a variable and
 * compare it afterwards. The QString and QByteArray forms are both covered where they exist side
 * by side.
 */
#include "foundation/xml_text.h"

#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"

namespace {

TEST(XmlText, LineBuilders) {
  QString xml;
  // The second attribute has no name, so it is left out together with its value "x". Level 2
  // indents by four spaces, two for each level.
  AddXMLElement(xml, QStringLiteral("Amount"), QStringLiteral("12.50"), {QStringLiteral("currency"), QString()},
                {QStringLiteral("EUR"), QStringLiteral("x")}, 2);
  EXPECT_EQ(xml, QStringLiteral("    <Amount currency=\"EUR\">12.50</Amount>\n"));
  AddXMLOpenTag(xml, QStringLiteral("List"), {}, {}, 0);
  AddXMLCloseTag(xml, QStringLiteral("List"), 1);
  // The leading line break in the expected text proves that the open tag at level 0 starts its
  // line without any indent.
  EXPECT_TRUE(xml.endsWith(QStringLiteral("\n<List>\n  </List>\n")));
  QByteArray bytes;
  AddXMLElement(bytes, "A", "1", {"k"}, {"v"}, 1);
  EXPECT_EQ(bytes, QByteArray("  <A k=\"v\">1</A>\n"));
}

TEST(XmlText, SetAttributeValue) {
  // Only the named attribute of the named element changes: Id keeps its 7, and Version on another
  // element is left alone.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<Root><Header Version=\"1\" Id=\"7\">x</Header></Root>",
       "<Root><Header Version=\"2\" Id=\"7\">x</Header></Root>"},
      {"<Header Version = \"1\">", "<Header Version=\"2\">"},
      {"<Header Id = \"1\">", "<Header Id = \"1\">"},  // absent attribute: unchanged, normalisation dropped
      {"<Other Version=\"1\">", "<Other Version=\"1\">"},
      {"<Header Version=\"1\"", "<Header Version=\"1\""},  // no end of the start tag
  };
  for (const auto& c : cases) {
    QString xml = QString::fromLatin1(c.in);
    SetXMLAttributeValue(xml, QStringLiteral("Header"), QStringLiteral("Version"), QStringLiteral("2"));
    EXPECT_EQ(xml, QString::fromLatin1(c.out)) << c.in;
  }
}

TEST(XmlText, NumberSeparatorsAreConvertedInsideMarkupOnly) {
  // The leading "1,5" lies outside any element and the XML declaration is kept as it is, while
  // "a,b" is not a number. That leaves the attribute, one element text and the two booleans, which
  // go to small letters.
  QString xml =
      QStringLiteral("1,5<?xml version=\"1,0\"?><R a=\"3,25\"><V>1234,56</V><T>a,b</T><B>True</B><F>False</F></R>");
  ConvertXMLNumberSeparators(xml, QStringLiteral(","), QString(), QStringLiteral("."), QString());
  EXPECT_EQ(xml, QStringLiteral(
                     "1,5<?xml version=\"1,0\"?><R a=\"3.25\"><V>1234.56</V><T>a,b</T><B>true</B><F>false</F></R>"));

  // With equal separators the numbers need no change, but the booleans must still be converted.
  QString same = QStringLiteral("<R><V>1,5</V><B>True</B></R>");
  ConvertXMLNumberSeparators(same, QStringLiteral(","), QString(), QStringLiteral(","), QString());
  EXPECT_EQ(same, QStringLiteral("<R><V>1,5</V><B>true</B></R>"));

  // The dots that group thousands have to be gone before the comma becomes a dot; otherwise the
  // decimal point could not be told from them.
  QString thousands = QStringLiteral("<R><V>1.234.567,5</V></R>");
  ConvertXMLNumberSeparators(thousands, QStringLiteral(","), QStringLiteral("."), QStringLiteral("."), QString());
  EXPECT_EQ(thousands, QStringLiteral("<R><V>1234567.5</V></R>"));

  // A lone byte e4 is not valid UTF-8, so the byte form has to pass it through without decoding
  // the text.
  QByteArray bytes("<R><V>2,5</V><N>\xe4</N></R>");
  ConvertXMLNumberSeparators(bytes, QStringLiteral(","), QString(), QStringLiteral("."), QString());
  EXPECT_EQ(bytes, QByteArray("<R><V>2.5</V><N>\xe4</N></R>"));
}

TEST(XmlText, EscapingAndPaths) {
  EXPECT_EQ(EscapeXMLText(QStringLiteral("a&b<c>\"'")), QStringLiteral("a&amp;b&lt;c&gt;&quot;&apos;"));
  EXPECT_EQ(UnescapeXMLText(QStringLiteral("&amp;amp;")), QStringLiteral("&amp;"));
  // The ampersand is decoded before the other entities, so "&amp;lt;" turns into "&lt;" and then
  // into "<".
  EXPECT_EQ(UnescapeXMLText(QStringLiteral("&amp;lt;&#10;")), QStringLiteral("<\n"));
  EXPECT_EQ(EncloseInSlashes(QStringLiteral("A/B")), QStringLiteral("/A/B/"));
  EXPECT_EQ(EncloseInSlashes(QStringLiteral("/A/B/")), QStringLiteral("/A/B/"));
  EXPECT_EQ(EncloseInSlashes(QString()), QStringLiteral("/"));
  QString before, middle, after;
  // The search starts at position 1. The found character is not dropped but begins the last part.
  EXPECT_TRUE(SplitAtPositionAndChar(QStringLiteral("abc>def"), 1, QLatin1Char('>'), before, middle, after));
  EXPECT_EQ(before + QLatin1Char('|') + middle + QLatin1Char('|') + after, QStringLiteral("a|bc|>def"));
  EXPECT_FALSE(SplitAtPositionAndChar(QStringLiteral("abc"), 1, QLatin1Char('>'), before, middle, after));
}

TEST(XmlText, DomValuesAreEscapedBeforeTheDomEscapesThemAgain) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<Root/>")));
  TDomNode root = doc.DocumentElement();
  TDomNode element, attr;
  AppendDOMElement(doc, QStringLiteral("Name"), QStringLiteral("A&B"), root, element);
  AppendDOMAttribute(doc, QStringLiteral("id"), QStringLiteral("<1>"), element, attr);
  EXPECT_EQ(element.Text(), QStringLiteral("A&amp;B"));
  EXPECT_EQ(attr.Text(), QStringLiteral("&lt;1&gt;"));
  EXPECT_TRUE(doc.Xml().contains(QStringLiteral("A&amp;amp;B")));
  TDomDocument back;
  ASSERT_TRUE(back.LoadXml(doc.Xml()));
  // Loading undoes the escaping done by the DOM and UnescapeXMLText undoes the one done before it;
  // reading the value takes both steps.
  EXPECT_EQ(UnescapeXMLText(back.DocumentElement().FirstChild().Text()), QStringLiteral("A&B"));
}

}  // namespace
