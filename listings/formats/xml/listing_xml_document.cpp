#include "listings/formats/xml/listing_xml_document.h"

TListingXmlDocument::TListingXmlDocument(const QString& Encoding) {
  FDocument.SetVersion(QStringLiteral("1.0"));
  FDocument.SetEncoding(Encoding);
}

void TListingXmlDocument::SetDocumentType(const QString& Name, const QString& SystemID) {
  FDocument.SetDocumentType(Name, QString(), SystemID);
}

TDomNode TListingXmlDocument::NewElement(const QString& Name, const TXmlAttributes& Attributes) {
  TDomNode element = FDocument.CreateElement(Name);
  for (const auto& [name, value] : Attributes) {
    if (!name.isEmpty()) element.SetAttribute(name, value);
  }
  return element;
}

TDomNode TListingXmlDocument::CreateRoot(const QString& Name, const TXmlAttributes& Attributes) {
  TDomNode root = NewElement(Name, Attributes);
  FDocument.SetDocumentElement(root);
  return root;
}

TDomNode TListingXmlDocument::Add(TDomNode Parent, const QString& Name, const QString& Value,
                                  const TXmlAttributes& Attributes) {
  TDomNode element = NewElement(Name, Attributes);
  if (!Value.isEmpty()) element.AppendChild(FDocument.CreateTextNode(Value));
  return Parent.AppendChild(element);
}

TDomNode TListingXmlDocument::Open(TDomNode Parent, const QString& Name, const TXmlAttributes& Attributes) {
  return Parent.AppendChild(NewElement(Name, Attributes));
}

TDomNode TListingXmlDocument::InsertBefore(TDomNode Parent, TDomNode Before, const QString& Name, const QString& Value,
                                           const TXmlAttributes& Attributes) {
  TDomNode element = NewElement(Name, Attributes);
  if (!Value.isEmpty()) element.AppendChild(FDocument.CreateTextNode(Value));
  return Parent.InsertBefore(element, Before);
}

QByteArray TListingXmlDocument::ToBytes() const { return FDocument.SaveToBytesWithoutEmptyTags(true); }
