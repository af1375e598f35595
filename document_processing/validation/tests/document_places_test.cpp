// The places of a working document that the lines of a pass read: looked up once, they give what
// the selection gives, look again for a node that left the document or for a document loaded
// anew, and take new reporting elements in front of the first of their name, as a new element
// goes in front of the first one of the same name.

#include "document_processing/validation/document_places.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Names(const TDomNode& Parent) {
  QStringList names;
  for (const TDomNode& child : Parent.ChildNodes())
    names << child.NodeName() + (child.HasAttribute(QStringLiteral("n")) ? child.GetAttribute(QStringLiteral("n")) : QString());
  return names.join(u',');
}

TEST(DocumentPlaces, FindsWhatTheSelectionFindsAndLooksAgainForANodeThatLeft) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<R><P><C>1</C><L/><L/><C>2</C></P></R>")));
  TDocumentPlaces places(dom);
  const QString path = QStringLiteral("./R/P/C");
  TDomNode first = places.Find(path);
  EXPECT_EQ(first, dom.SelectSingleNode(path));
  EXPECT_EQ(first.Text(), QStringLiteral("1"));
  EXPECT_EQ(places.FindAll(path).size(), 2u);
  first.ParentNode().RemoveChild(first);
  EXPECT_EQ(places.Find(path).Text(), QStringLiteral("2"));
  EXPECT_EQ(places.FindAll(path).size(), 1u);
  EXPECT_TRUE(places.Find(QStringLiteral("./R/P/X")).IsNull());
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<R><P><C>3</C></P></R>")));
  EXPECT_EQ(places.Find(path).Text(), QStringLiteral("3"));
}

TEST(DocumentPlaces, AStepThatMakesAPartOutsideTheLinesSaysSo) {
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<R><P><L/></P></R>")));
  TDocumentPlaces places(dom);
  const QString path = QStringLiteral("./R/P/U");
  EXPECT_TRUE(places.Find(path).IsNull());
  dom.SelectSingleNode(QStringLiteral("./R/P")).AppendChild(dom.CreateElement(QStringLiteral("U")));
  places.Changed();
  EXPECT_FALSE(places.Find(path).IsNull());
}

TEST(DocumentPlaces, ANewReportingElementGoesInFrontOfTheFirstOfItsName) {
  const struct {
    const char* name;
    const char* xml;
    const char* added;  // the names of the elements added, in order
    const char* expected;
  } cases[] = {
      {"none of the name yet: appended, then in front", "<R><P/><Z/></R>", "V,V,V", "P,Z,V3,V2,V1"},
      {"in front of the first of the name", "<R><P/><V n='0'/><L/><V n='9'/></R>", "V,L", "P,V1,V0,L2,L,V9"},
      {"each name on its own", "<R><P/></R>", "V,L,V,L", "P,V3,V1,L4,L2"},
  };
  for (const auto& c : cases) {
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(QString::fromLatin1(c.xml))) << c.name;
    TDocumentPlaces places(dom);
    int n = 0;
    for (const QString& name : QString::fromLatin1(c.added).split(u','))
      places.AddReportingElement(dom, name).SetAttribute(QStringLiteral("n"), QString::number(++n));
    EXPECT_EQ(Names(dom.DocumentElement()), QString::fromLatin1(c.expected)) << c.name;
  }
}

}  // namespace
