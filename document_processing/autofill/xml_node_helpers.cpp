/*
 * Finds or creates elements and attributes in a DOM, writes single values into a document's
 * original XML text, and reads a few invoice fields. SetValueInOriginalXML walks a path with the
 * find-or-add helpers, each step's node being the parent of the next, and CheckZarnUUID uses it to
 * give the document an identifier. The add helpers throw when there is no parent, while the
 * readers give an empty text or false when a node is missing.
 */
#include "document_processing/autofill/xml_node_helpers.h"

#include "foundation/error_codes.h"
#include "foundation/text_utils.h"
#include "foundation/xml_text.h"
#include "platform/exception.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/validation/document_places.h"
#include "reporting_document/document/reporting_document.h"

#include <QStringList>

#include <exception>

namespace {

QString SingleText(const TDomDocument& XMLDoc, const QString& Path) {
  const TDomNode node = XMLDoc.SelectSingleNode(Path);
  return node.IsNull() ? QString() : node.Text();
}

}  // namespace

// The "./" keeps the search to direct children, so a deeper element of the same name is not taken.
TDomNode FirstChildNamed(const TDomNode& Parent, const QString& Name) {
  return Parent.SelectSingleNode(QStringLiteral("./") + Name);
}

// Adds a new element even when one of that name exists, and then puts it before the first of them.
// A name with a condition is cut at the bracket and its element goes to the end: "Item[2]" appends
// an "Item". The condition itself is not turned into content.
void AddChildElement(TDomDocument& XMLDoc, const TDomNode& Parent, TDomNode& Node, const QString& Name) {
  if (Parent.IsNull()) throw Exception(QStringLiteral("No parent node for the new element \"%1\"").arg(Name));
  TDomNode existing = FirstChildNamed(Parent, Name);
  QString name = Name;
  if (const int bracket = name.indexOf(QLatin1Char('[')); bracket >= 0) {
    name = name.left(bracket);
    existing = TDomNode();
  }
  TDomNode parent = Parent;
  const TDomNode element = XMLDoc.CreateElement(name);
  Node = existing.IsNull() ? parent.AppendChild(element) : parent.InsertBefore(element, existing);
}

void AddAttributeNode(TDomDocument&, const TDomNode& Element, TDomNode& Node, const QString& Name) {
  if (Element.IsNull()) throw Exception(QStringLiteral("No element for the new attribute \"%1\"").arg(Name));
  const QString name = Name.startsWith(QLatin1Char('@')) ? Name.mid(1) : Name;
  TDomNode element = Element;
  // Setting an empty value creates the attribute so that its node can be fetched. It would also
  // empty an existing one, which is why FindOrAddAttribute searches first.
  element.SetAttribute(name, QString());
  Node = element.GetAttributeNode(name);
}

void FindOrAddElement(TDomDocument& XMLDoc, const TDomNode& Parent, TDomNode& Node, const QString& Name) {
  // A null parent stands for the start of a path and gives the document element, whatever Name
  // says. If there is no document element either, AddChildElement throws.
  if (!Parent.IsNull())
    Node = Name.contains(QLatin1Char('[')) ? Parent.SelectSingleNode(Name) : FirstChildNamed(Parent, Name);
  else
    Node = XMLDoc.DocumentElement();
  if (Node.IsNull()) AddChildElement(XMLDoc, Parent, Node, Name);
}

void FindOrAddAttribute(TDomDocument& XMLDoc, const TDomNode& Element, TDomNode& Node, const QString& Name) {
  // Name is used as an XPath here and needs its "@", without which it would select a child
  // element; AddAttributeNode strips it again.
  Node = Element.IsNull() ? XMLDoc.DocumentElement() : Element.SelectSingleNode(Name);
  if (Node.IsNull()) AddAttributeNode(XMLDoc, Element, Node, Name);
}

bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value) {
  try {
    QStringList segments;
    SplitText(EncloseInSlashes(Path), QLatin1Char('/'), &segments, true, true);
    // "./ReportingDocument/ZARNUUID" loses its ".", "ReportingDocument" then meets a null node and
    // gives the root, and "ZARNUUID" is found or added below it.
    if (!segments.isEmpty() && segments.first() == QLatin1String(".")) segments.removeFirst();
    TDomDocument dom;
    if (!dom.LoadXml(Document.OriginalXMLString())) {
      dom.RaiseWhereOutOfMemory();
      return false;
    }
    TDomNode node;
    for (const QString& segment : segments) {
      TDomNode next;
      if (segment.startsWith(QLatin1Char('@')))
        FindOrAddAttribute(dom, node, next, segment);
      else
        FindOrAddElement(dom, node, next, segment);
      node = next;
    }
    if (node.IsNull()) return false;
    node.SetText(Value);
    // The changes were made in a separately parsed copy, so a failure before this point leaves the
    // document's text as it was.
    Document.SetOriginalXMLString(dom.Xml());
    return true;
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    return false;
  }
}

void CheckZarnUUID(TReportingDocument& Document) {
  QString uuid = GetZarnUUID(Document);
  // An identifier that is already there is kept; empty and kZeroGUID both count as none.
  if (!uuid.isEmpty() && uuid != QLatin1String(kZeroGUID)) return;
  uuid = NewGUIDText(false, false);
  // The same new identifier goes to the bound root and to the XML text, so that the two agree.
  // Without a root only the text gets it.
  if (const auto root = Document.GetInterface()) root->SetZarnUUID(uuid);
  SetValueInOriginalXML(Document, QStringLiteral("./ReportingDocument/ZARNUUID"), uuid);
}

bool HasAdditionalReferenceFlag(const TDomDocument& XMLDoc, const QString& ReferenceType) {
  // The places are built for this one call; a caller that already has them should use the other
  // overload.
  TDocumentPlaces places(XMLDoc);
  return HasAdditionalReferenceFlag(places, ReferenceType);
}

bool HasAdditionalReferenceFlag(TDocumentPlaces& Places, const QString& ReferenceType) {
  try {
    const TDomNode node =
        Places.Find(QStringLiteral("ReportingDocument/InvoiceProperties/AdditionalDocumentReference[@ReferenceType='") +
                    ReferenceType + QStringLiteral("']"));
    // Only the exact text "1" sets the flag. A missing reference, another text or an exception
    // during the search gives false.
    return !node.IsNull() && node.Text() == QLatin1String("1");
  } catch (const std::exception&) {
    return false;
  }
}

void GetLineBSegVATNumber(const TDomDocument& XMLDoc, int LineIndex, QString& Text) {
  Text.clear();
  const auto lines = XMLDoc.SelectNodes(QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines"));
  // LineIndex counts from 0, and an index outside the lines leaves Text empty.
  if (LineIndex < 0 || LineIndex >= static_cast<int>(lines.size())) return;
  GetLineBSegVATNumber(lines[static_cast<std::size_t>(LineIndex)], Text);
}

void GetLineBSegVATNumber(const TDomNode& Line, QString& Text) {
  // Clearing first keeps a value from an earlier call from passing for this line's number when the
  // line has no such info.
  Text.clear();
  const TDomNode info = Line.SelectSingleNode(QStringLiteral("./AdditionalLineInfo[@InfoType = \"BSegVATNumber\"]"));
  if (!info.IsNull()) Text = info.Text();
}

void GetCountryVATNumberUsedByCustomer(const TDomDocument& XMLDoc, QString& Text) {
  Text = SingleText(XMLDoc, QStringLiteral("./ReportingDocument/InvoiceProperties/CountryVATNumberUsedByCustomer"));
}

void GetCountryVATNumberUsedBySupplier(const TDomDocument& XMLDoc, QString& Text) {
  Text = SingleText(XMLDoc, QStringLiteral("./ReportingDocument/InvoiceProperties/CountryVATNumberUsedBySupplier"));
}
