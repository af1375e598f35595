#include "reporting_document/binding/schema_ordered_update.h"

#include "reporting_document/binding/xml_number_text.h"

#include <QStringList>

namespace {

QString ValueText(const QVariant& Value) {
  switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return FloatToXMLText(Value.toDouble());
    case QMetaType::Bool: return Value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return Value.toString();
  }
}

TDomNode SchemaRoot(const TDomDocument& Schema) {
  TDomNode last = Schema.LastChild();
  return last;
}

}  // namespace

TDomNode FindSchemaElementByName(const QString& Name, const TDomNode& Node) {
  for (TDomNode child = Node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    const TDomNodeType type = child.NodeType();
    if (type == TDomNodeType::Text || type == TDomNodeType::CData) continue;
    if (type == TDomNodeType::Element && child.HasAttribute(QStringLiteral("name")) &&
        child.GetAttribute(QStringLiteral("name")) == Name) {
      return child;
    }
    if (child.HasChildNodes()) {
      TDomNode found = FindSchemaElementByName(Name, child);
      if (!found.IsNull()) return found;
    }
  }
  return TDomNode();
}

int GetSchemaElementIndex(const TDomNode& Element) {
  const TDomNode parent = Element.ParentNode();
  if (parent.IsNull()) return -1;
  const QString xml = Element.Xml();
  int index = 0;
  for (TDomNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling(), ++index) {
    if (child.Xml() == xml) return index;
  }
  return -1;
}

bool SetXMLFieldValue(TXMLField Field, const std::shared_ptr<IXMLNode>& RecordNode, const QVariant& Value,
                      const TDomDocument& Schema) {
  const QString tag = XMLFieldToName(Field);
  std::shared_ptr<IXMLNode> element = RecordNode->FindChildNode(tag);
  if (!element && !RecordNode->HasChildNodes()) element = RecordNode->AddChild(tag, 0);
  if (!element) {
    // The record and its ancestors up to the reporting-document root, outermost first.
    QStringList names;
    for (std::shared_ptr<IXMLNode> node = RecordNode; node; node = node->ParentNode()) {
      names.prepend(node->NodeName());
      if (node->NodeName().toLower() == QLatin1String("reportingdocument")) break;
    }
    const TDomNode root = SchemaRoot(Schema);
    TDomNode current = root;
    for (const QString& name : names) {
      const TDomNode found = FindSchemaElementByName(name, current);
      if (found.IsNull()) break;
      current = found;
      const QString type = found.GetAttribute(QStringLiteral("type"));
      if (!type.isEmpty() && !type.startsWith(QLatin1String("xs"))) {
        const TDomNode typeNode = FindSchemaElementByName(type, root);
        if (typeNode.IsNull()) break;
        current = typeNode;
      }
    }
    const TDomNode fieldElement = FindSchemaElementByName(tag, current);
    if (fieldElement.IsNull()) return false;
    const int position = GetSchemaElementIndex(fieldElement);
    element = AddChildInOrder(*RecordNode, tag, [&](const TDomNode& child) {
      const TDomNode schemaElement = FindSchemaElementByName(child.NodeName(), current);
      return !schemaElement.IsNull() && GetSchemaElementIndex(schemaElement) > position;
    });
  }
  element->SetText(ValueText(Value));
  return true;
}

bool UpdateXMLFieldValue(TXMLField Field, const std::shared_ptr<IXMLNode>& RecordNode, const QVariant& Value,
                         const TDomDocument& Schema) {
  const std::shared_ptr<IXMLNode> element = RecordNode->FindChildNode(XMLFieldToName(Field));
  const QString current = element ? element->Text() : QString();
  if (Field == xfAdditionalDescription) {
    if (!current.isEmpty()) {
      SetXMLFieldValue(Field, RecordNode, current, Schema);
      return false;
    }
    return SetXMLFieldValue(Field, RecordNode, Value, Schema);
  }
  if (current.toUpper() == ValueText(Value).toUpper()) return false;
  return SetXMLFieldValue(Field, RecordNode, Value, Schema);
}
