/*
 * Null-tolerant lookups on bound nodes and strict or lenient number conversions, so that a check
 * can ask for optional content without testing each step itself.
 */
#include "document_processing/validation/document_nodes.h"

#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"

QString ChildText(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  if (!Node) return QString();
  const std::shared_ptr<IXMLNode> child = Node->FindChildNode(Name);
  return child ? child->Text() : QString();
}

bool HasChild(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  return Node && Node->FindChildNode(Name) != nullptr;
}

std::vector<std::shared_ptr<IXMLNode>> ChildElements(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  if (!Node) return {};
  return Node->ChildElements(Name);
}

// Counts only elements of that name, so other elements between the two do not matter; a single
// match gives null.
std::shared_ptr<IXMLNode> SecondChild(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  const auto children = ChildElements(Node, Name);
  return children.size() >= 2 ? children[1] : nullptr;
}

// Rounds to six places and pads with zeros: 1.5 becomes "1.500000".
QString SixDecimals(double Value) { return QString::asprintf("%.6f", Value); }

int IntegerValue(const QString& Text) {
  int value = 0;
  // Only the conversion sees the trimmed text; the exception quotes the text as it was passed,
  // blanks included.
  if (!TryStrToInt(Text.trimmed(), value))
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return value;
}

int IntegerValueDef(const QString& Text, int Default) {
  int value = 0;
  return TryStrToInt(Text.trimmed(), value) ? value : Default;
}

const TDomDocument& DocumentSchema(TReportingDocument& Document) { return Document.XMLSchema(); }
