#include "intrastat/xml/instat_xml_binding.h"

TDomNode TXMLInstatNode::ChildElement(const QString& Name) const {
  const TDomNode found = FNode.FirstChildElement(Name);
  if (!found.IsNull()) return found;
  return FNode.AppendChild(FNode.OwnerDocument().CreateElement(Name));
}

TXMLINSTAT NewINSTAT() {
  TDomDocument document;
  document.SetVersion(QStringLiteral("1.0"));
  TDomNode root = document.CreateElement(QStringLiteral("INSTAT"));
  document.SetDocumentElement(root);
  return TXMLINSTAT(document, root);
}
