#pragma once
// The XML messages of the listings are built through the DOM: element texts and attribute values
// are escaped by the XML library, the message is written in the encoding it declares (characters
// the encoding lacks as character references), indented by two blanks per level, an element
// without content as start and end tag.

#include "platform/xml_dom.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Attributes in the order they are written; a pair with an empty name is left out.
using TXmlAttributes = std::vector<std::pair<QString, QString>>;

class TListingXmlDocument {
 public:
  explicit TListingXmlDocument(const QString& Encoding);
  // <!DOCTYPE Name SYSTEM "SystemID"> before the root.
  void SetDocumentType(const QString& Name, const QString& SystemID);
  TDomNode CreateRoot(const QString& Name, const TXmlAttributes& Attributes = {});
  // An element holding the value as its text.
  TDomNode Add(TDomNode Parent, const QString& Name, const QString& Value, const TXmlAttributes& Attributes = {});
  // An element for children (or only attributes).
  TDomNode Open(TDomNode Parent, const QString& Name, const TXmlAttributes& Attributes = {});
  // Inserts a new element holding the value before Before (a child of Parent).
  TDomNode InsertBefore(TDomNode Parent, TDomNode Before, const QString& Name, const QString& Value,
                        const TXmlAttributes& Attributes = {});
  QByteArray ToBytes() const;
  TDomDocument& Document() { return FDocument; }

 private:
  TDomNode NewElement(const QString& Name, const TXmlAttributes& Attributes);
  TDomDocument FDocument;
};
