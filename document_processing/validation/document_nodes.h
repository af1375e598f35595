#pragma once
// Small readers of a bound reporting document that the topic validators share: the text of an
// optional child element (looked up, never created), the child elements of one name, and the
// number texts the checks read and write.

#include "reporting_document/binding/xml_node.h"

#include <QString>

#include <memory>
#include <vector>

class TDomDocument;
class TReportingDocument;

// The text of the first child element of that name; empty when the node or the element is
// missing. Reading does not add the element.
QString ChildText(const std::shared_ptr<IXMLNode>& Node, const QString& Name);
// Whether the node has a child element of that name.
bool HasChild(const std::shared_ptr<IXMLNode>& Node, const QString& Name);
// Every child element of that name, in document order; none for a null node.
std::vector<std::shared_ptr<IXMLNode>> ChildElements(const std::shared_ptr<IXMLNode>& Node, const QString& Name);
// The element after the first child element of that name (the second value set's); null when
// there is none.
std::shared_ptr<IXMLNode> SecondChild(const std::shared_ptr<IXMLNode>& Node, const QString& Name);

// An amount written with six decimals and "." ("%.6f").
QString SixDecimals(double Value);
// The text as a whole number: blanks around and a sign allowed. Raises EConvertError
// "'<text>' is not a valid integer value" otherwise.
int IntegerValue(const QString& Text);
// The text as a whole number, Default when it is none.
int IntegerValueDef(const QString& Text, int Default);

// The document's schema, which places the elements that the checks add. A schema that cannot
// be loaded raises, naming its file.
const TDomDocument& DocumentSchema(TReportingDocument& Document);
