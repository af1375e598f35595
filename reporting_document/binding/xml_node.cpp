/*
 * Wraps the nodes of a libxml2 tree in typed objects and keeps those objects in step with the
 * tree. NodeFor makes a wrapper the first time a node is asked for, stores it in the node's
 * _private field and leaves it to the document to own, so one node has one wrapper. Property
 * access finds a child element or attribute by name and creates it when missing, so reading can
 * change the tree too. Child elements are inserted and removed through InsertNewElement and
 * RemoveDomChild, which notify the parent's collections so that their cached item lists follow.
 */
#include "reporting_document/binding/xml_node.h"

#include "platform/xml_dom_internal.h"
#include "reporting_document/binding/dom_read_back.h"
#include "reporting_document/binding/xml_number_text.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using dovrin::dom_detail::DocumentImpl;
using dovrin::dom_detail::ToQString;
using dovrin::dom_detail::TNoRoomWatch;

namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

// Accepts the local name under any prefix as well. It is used for the document element, so a root
// written as p:ReportingDocument still gets the registered class.
bool NameMatches(xmlNodePtr element, const char* name) {
  return dovrin::dom_detail::HasQualifiedName(element, name) || xmlStrEqual(element->name, BAD_CAST name);
}

// Whether child is the parent's element of that name: by qualified name, or by local name in
// the parent's own namespace (where the layer creates its elements).
bool IsNamedChild(xmlNodePtr parent, xmlNodePtr child, const char* name) {
  // Namespaces are compared as pointers. A child that declares the same URI again has its own
  // namespace record and does not match by local name.
  return child->type == XML_ELEMENT_NODE && (dovrin::dom_detail::HasQualifiedName(child, name) ||
                                             (child->ns == parent->ns && xmlStrEqual(child->name, BAD_CAST name)));
}

// The first child element after from (from the first child when from is null) that later puts
// after a new element; null when none does.
template <class Later>
xmlNodePtr FirstLaterElement(xmlNodePtr parent, xmlNodePtr from, Later&& later) {
  // The search begins behind from, so from itself is never returned. Text and comments are passed
  // over.
  for (xmlNodePtr c = from != nullptr ? from->next : parent->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && later(c)) return c;
  }
  return nullptr;
}

// The UTF-8 form of a new element's name; an invalid name fails.
QByteArray NewElementName(const QString& name) {
  QByteArray utf8 = name.toUtf8();
  // The 0 forbids blanks around the name, and any result other than zero means invalid. The check
  // is needed here because xmlNewDocNode accepts any string as a name.
  if (xmlValidateQName(BAD_CAST utf8.constData(), 0) != 0) {
    throw Exception(QStringLiteral("\"%1\" is not a valid element name").arg(name));
  }
  return utf8;
}

[[noreturn]] void NotSingleText(xmlNodePtr element) {
  throw Exception(QStringLiteral("Element \"%1\" does not contain a single text node")
                      .arg(dovrin::dom_detail::QualifiedName(element)));
}

// The only text or CDATA child of an element; an element without children gets an empty one.
xmlNodePtr TextNodeOf(xmlNodePtr element) {
  // Callers write into the returned node, so an empty element must be given a text node even when
  // the call is only a read. With mixed content such as <A>x<B/></A> there is no single node to
  // return, and the call throws.
  xmlNodePtr c = element->children;
  if (c == nullptr) {
    xmlNodePtr text = dovrin::dom_detail::WholeNewNode(xmlNewDocText(element->doc, BAD_CAST ""), true);
    DocumentImpl::Link(element, text, nullptr);
    return text;
  }
  if (c->next == nullptr && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)) return c;
  NotSingleText(element);
}

QString ContentOf(xmlNodePtr node) {
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
      node->type == XML_PI_NODE) {
    return ToQString(node->content);
  }
  // Elements and attributes keep their text in child nodes, so libxml2 assembles it in a new
  // buffer, which has to be freed here after conversion.
  xmlChar* content = xmlNodeGetContent(node);
  QString result = ToQString(content);
  xmlFree(content);
  return result;
}

// Surrounding XML white space is no part of a value, as XML Schema reads integers and booleans.
std::string TrimmedText(const QString& text) {
  std::string s = text.toStdString();
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text of blanks only becomes empty. The callers test for empty text before trimming, so blanks
  // are reported as a bad string and really empty text as Null.
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole trimmed text has to be one int: " +12 " gives 12, while "12.0" fails on the rest after
// 12 and "3000000000" fails as out of range.
int TextToInteger(const QString& text) {
  if (text.isEmpty()) throw ConversionError(QStringLiteral("Null"), QStringLiteral("Integer"));
  const std::string s = TrimmedText(text);
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
  if (begin != end && *begin == '+') {
    ++begin;
    // One sign only: "+-5" is no integer.
    if (begin != end && *begin == '-') throw ConversionError(QStringLiteral("OleStr"), QStringLiteral("Integer"));
  }
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) throw ConversionError(QStringLiteral("OleStr"), QStringLiteral("Integer"));
  return value;
}

// Takes true and false in any case, otherwise a number that counts as true unless it is zero: "-1"
// is true, "0.0" is false and "yes" throws.
bool TextToBoolean(const QString& text) {
  if (text.isEmpty()) throw ConversionError(QStringLiteral("Null"), QStringLiteral("Boolean"));
  const std::string s = TrimmedText(text);
  const QString trimmed = QString::fromStdString(s);
  if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // The sign can be dropped because the value is only compared with zero.
  if (begin != end && (*begin == '+' || *begin == '-')) ++begin;
  double value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars also reads inf and nan, which the finite check turns away.
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) {
    throw ConversionError(QStringLiteral("OleStr"), QStringLiteral("Boolean"));
  }
  return value != 0;
}

QString ElementHolder(const QString& name) { return QStringLiteral("element \"%1\"").arg(name); }
QString ElementHolder(const char* name) { return ElementHolder(QString::fromUtf8(name)); }
QString AttributeHolder(const char* name) { return QStringLiteral("attribute \"%1\"").arg(QString::fromUtf8(name)); }

// The text written for a number, or the error naming where it was to go.
QString NumberText(double value, const QString& holder) {
  try {
    return FloatToXMLText(value);
  } catch (const EConvertError& error) {
    throw NamedConversionError(error, holder);
  }
}

}  // namespace

EConvertError ConversionError(const QString& FromType, const QString& ToType) {
  return EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(FromType, ToType));
}

// Adds the place to the message, for example (element "Quantity1"), so that a failed conversion
// can be traced to its field.
EConvertError NamedConversionError(const EConvertError& Error, const QString& Holder) {
  return EConvertError(QStringLiteral("%1 (%2)").arg(Error.Message(), Holder));
}

Exception InterfaceNotSupported() { return Exception(QStringLiteral("Interface not supported")); }

Exception ListIndexError(int Index) { return Exception(QStringLiteral("List index out of bounds (%1)").arg(Index)); }

// ---------------------------------------------------------------------------------------------
// TXMLDocument

std::shared_ptr<TXMLDocument> TXMLDocument::Create() { return std::shared_ptr<TXMLDocument>(new TXMLDocument()); }

TXMLDocument::~TXMLDocument() {
  for (auto& node : nodes_) {
    // NodeFor takes a _private that is not null for a live wrapper. The pointers are cleared
    // before the wrappers are destroyed, since a tree still held elsewhere would otherwise lead to
    // freed objects.
    if (node->DomHandle() != nullptr) N(node->DomHandle())->_private = nullptr;
  }
  nodes_.clear();
}

// One binding is held, so a second call replaces the first. It has no effect on a root that is
// already wrapped.
void TXMLDocument::RegisterDocBinding(const char* ElementName, TXMLNodeFactory Factory) {
  docElementName_ = ElementName;
  docFactory_ = Factory;
}

void TXMLDocument::LoadFromFile(const QString& FileName, QString* Text) {
  QString text;
  // On failure the exception leaves before the caller's Text is assigned, so it keeps its old
  // content.
  if (!(Text != nullptr ? dom_.Load(FileName, text) : dom_.Load(FileName))) throw EDOMParseError(dom_.ParseError());
  if (Text != nullptr) *Text = text;
}

void TXMLDocument::LoadFromXML(const QString& XML) {
  if (!dom_.LoadXml(XML)) throw EDOMParseError(dom_.ParseError());
}

// Refuses with an exception once a wrapper exists, because that wrapper points into the present
// tree. False means the given DOM carries selection namespaces or schemas or could not be settled,
// and dom_ is unchanged.
bool TXMLDocument::ShareDOM(TDomDocument& Dom) {
  if (!nodes_.empty()) throw Exception(QStringLiteral("The document is bound already"));
  const auto& impl = *Dom.Impl();
  // The order matters: SettleAsReadBack receives the caller's document itself, and it is not
  // called when the first two conditions already refuse.
  if (!impl.selectionNamespaces.empty() || impl.schemas || !SettleAsReadBack(Dom)) return false;
  dom_ = Dom;
  return true;
}

// Gives null for a document without a root. The first call fixes the root's wrapper class, so the
// binding must be registered by then.
std::shared_ptr<IXMLNode> TXMLDocument::DocumentElement() {
  const TDomNode root = dom_.DocumentElement();
  if (root.IsNull()) return nullptr;
  return Handle<IXMLNode>(NodeFor(root.Handle()));
}

std::shared_ptr<IXMLNode> TXMLDocument::AddDocumentElement(const QString& Name) {
  if (!dom_.DocumentElement().IsNull()) throw Exception(QStringLiteral("The document already has a document element"));
  TDomNode element = dom_.CreateElement(Name);
  // Has to come before NodeFor, which applies the registered document class only to an element
  // whose parent is the document node.
  dom_.SetDocumentElement(element);
  return Handle<IXMLNode>(NodeFor(element.Handle()));
}

// The class of a node depends on its parent's registrations, so an unwrapped parent is wrapped
// first, and so on up to the root. A request for a deep node therefore also creates wrappers for
// its ancestors. A node without a matching registration gets a plain TXMLNode.
TXMLNode* TXMLDocument::NodeFor(void* DomNode, TXMLNode* Parent) {
  xmlNodePtr n = N(DomNode);
  // Returning the stored wrapper keeps its collections and identity. A second object for the same
  // node would hold its own item lists, which would drift apart.
  if (n->_private != nullptr) return static_cast<TXMLNode*>(n->_private);
  TXMLNodeFactory factory = nullptr;
  if (n->type == XML_ELEMENT_NODE) {
    if (Parent == nullptr && n->parent != nullptr && n->parent->type == XML_ELEMENT_NODE) Parent = NodeFor(n->parent);
    if (Parent != nullptr) {
      factory = Parent->ChildClassFor(n);
    } else if (n->parent != nullptr && n->parent->type == XML_DOCUMENT_NODE && docElementName_ != nullptr &&
               NameMatches(n, docElementName_)) {
      factory = docFactory_;
    }
  }
  TXMLNode* node = factory != nullptr ? factory() : new TXMLNode();
  // The document owns the wrapper from here on, so it is not lost if a later step throws. The
  // after-construction step runs last, when the document and DOM node are set.
  nodes_.emplace_back(node);
  node->Attach(this, n);
  node->RunAfterConstruction();
  return node;
}

// ---------------------------------------------------------------------------------------------
// TXMLNode

TXMLNode::~TXMLNode() = default;

void TXMLNode::Attach(TXMLDocument* Document, void* DomNode) {
  document_ = Document;
  node_ = DomNode;
  N(DomNode)->_private = this;
}

// Two passes, so that an exact qualified name wins over a local one whatever the order of
// registration. With Item and p:Item registered, an element p:Item gets the second class even
// though its local name fits the first.
TXMLNodeFactory TXMLNode::ChildClassFor(void* DomElement) const {
  xmlNodePtr e = N(DomElement);
  for (const auto& c : childClasses_) {
    if (dovrin::dom_detail::HasQualifiedName(e, c.Name)) return c.Factory;
  }
  for (const auto& c : childClasses_) {
    if (xmlStrEqual(e->name, BAD_CAST c.Name)) return c.Factory;
  }
  return nullptr;
}

// Takes ownership of List. Being in collections_ is also what lets it hear of elements added or
// removed by other means.
void TXMLNode::AdoptCollection(TXMLNodeCollection* List, const char* ItemTag, TXMLNodeFactory ItemFactory) {
  collections_.emplace_back(List);
  List->Init(this, ItemTag, ItemFactory);
}

QString TXMLNode::NodeName() const { return DOMNode().NodeName(); }
QString TXMLNode::LocalName() const { return DOMNode().LocalName(); }
QString TXMLNode::NamespaceURI() const { return DOMNode().NamespaceURI(); }
TDomNodeType TXMLNode::NodeType() const { return DOMNode().NodeType(); }

// Not a const method, because an element without children receives an empty text node here. An
// element with child elements throws.
QString TXMLNode::Text() {
  xmlNodePtr n = N(node_);
  if (n->type != XML_ELEMENT_NODE) return ContentOf(n);
  return ToQString(TextNodeOf(n)->content);
}

void TXMLNode::SetText(const QString& Value) {
  xmlNodePtr n = N(node_);
  xmlNodePtr target = n->type == XML_ELEMENT_NODE ? TextNodeOf(n) : n;
  // An attribute holds its value in child nodes, not in a content field of its own, so the DOM
  // layer has to set it.
  if (target->type == XML_ATTRIBUTE_NODE) {
    DOMNode().SetText(Value);
    return;
  }
  dovrin::dom_detail::SetNodeText(target, Value.toUtf8().constData());
}

// Tests the same condition as TextNodeOf but adds nothing. For <A/> it is false until a call such
// as Text has given the element its empty text node.
bool TXMLNode::IsTextElement() const {
  xmlNodePtr n = N(node_);
  if (n->type != XML_ELEMENT_NODE) return false;
  xmlNodePtr c = n->children;
  return c != nullptr && c->next == nullptr && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE);
}

bool TXMLNode::HasChildNodes() const { return N(node_)->type == XML_ELEMENT_NODE && N(node_)->children != nullptr; }

int TXMLNode::ChildNodeCount() const { return DOMNode().ChildCount(); }

// Index counts the child nodes as ChildAt does, not the items of a collection.
std::shared_ptr<IXMLNode> TXMLNode::ChildNode(int Index) {
  const TDomNode child = DOMNode().ChildAt(Index);
  if (child.IsNull()) throw ListIndexError(Index);
  return HandleTo<IXMLNode>(document_->NodeFor(child.Handle(), this));
}

// A null Name selects all child elements. Otherwise the qualified name must match, which is
// stricter than the lookup in ChildElement that also accepts a local name in the parent's
// namespace.
std::vector<std::shared_ptr<IXMLNode>> TXMLNode::ChildElementsNamed(const char* Name) {
  std::vector<std::shared_ptr<IXMLNode>> result;
  if (N(node_)->type != XML_ELEMENT_NODE) return result;
  long long walked = 0;
  for (xmlNodePtr c = N(node_)->children; c != nullptr; c = c->next) {
    ++walked;
    if (c->type == XML_ELEMENT_NODE && (Name == nullptr || dovrin::dom_detail::HasQualifiedName(c, Name)))
      result.push_back(HandleTo<IXMLNode>(document_->NodeFor(c, this)));
  }
  dovrin::dom_detail::NoteNodesWalked(walked);
  return result;
}

std::vector<std::shared_ptr<IXMLNode>> TXMLNode::ChildElements() { return ChildElementsNamed(nullptr); }

std::vector<std::shared_ptr<IXMLNode>> TXMLNode::ChildElements(const QString& Name) {
  // The temporary byte array lives until the call has returned, so the pointer stays valid for the
  // whole walk.
  return ChildElementsNamed(Name.toUtf8().constData());
}

// Never creates anything, unlike ChildNodeByName, so it is the way to test whether a child is
// there.
std::shared_ptr<IXMLNode> TXMLNode::FindChildNode(const QString& Name) {
  const QByteArray name = Name.toUtf8();
  if (N(node_)->type != XML_ELEMENT_NODE) return nullptr;
  long long walked = 0;
  for (xmlNodePtr c = N(node_)->children; c != nullptr; c = c->next) {
    ++walked;
    if (c->type == XML_ELEMENT_NODE && dovrin::dom_detail::HasQualifiedName(c, name.constData())) {
      dovrin::dom_detail::NoteNodesWalked(walked);
      return HandleTo<IXMLNode>(document_->NodeFor(c, this));
    }
  }
  dovrin::dom_detail::NoteNodesWalked(walked);
  return nullptr;
}

std::shared_ptr<IXMLNode> TXMLNode::ChildNodeByName(const QString& Name) {
  if (auto found = FindChildNode(Name)) return found;
  const QByteArray name = NewElementName(Name);
  // A missing child is placed by the registered child order. A name that the order does not
  // contain gets a null place and goes to the end.
  void* element = InsertNewElement(name.constData(), OrderedPlace(name.constData(), nullptr), nullptr);
  return HandleTo<IXMLNode>(document_->NodeFor(element, this));
}

std::shared_ptr<IXMLNode> TXMLNode::AddChild(const QString& Name, int Index) {
  const QByteArray name = NewElementName(Name);
  // A negative Index appends. Otherwise the new element goes before the child node at that
  // position, and the registered order is not consulted.
  void* before = Index < 0 ? nullptr : DOMNode().ChildAt(Index).Handle();
  void* element = InsertNewElement(name.constData(), before, nullptr);
  return HandleTo<IXMLNode>(document_->NodeFor(element, this));
}

// The caller supplies the order: the new element goes before the first child element for which
// Later is true, or to the end. With children IntrastatCountry and CountryDispatch, a Later that
// is true for the second puts the new element between them. Parent must be a TXMLNode, otherwise
// the cast throws.
std::shared_ptr<IXMLNode> AddChildInOrder(IXMLNode& Parent, const QString& Name,
                                          const std::function<bool(const TDomNode&)>& Later) {
  auto& parent = dynamic_cast<TXMLNode&>(Parent);
  const QByteArray name = NewElementName(Name);
  const auto& impl = parent.Document()->DOMDocument().Impl();
  xmlNodePtr before = FirstLaterElement(N(parent.DomHandle()), nullptr,
                                        [&](xmlNodePtr c) { return Later(TDomNode::FromHandle(impl, c)); });
  void* element = parent.InsertNewElement(name.constData(), before, nullptr);
  return parent.Document()->Handle<IXMLNode>(parent.Document()->NodeFor(element, &parent));
}

void TXMLNode::RemoveChild(const std::shared_ptr<IXMLNode>& Child) {
  auto* child = dynamic_cast<TXMLNode*>(Child.get());
  // A null Child or one of another implementation also ends in this exception.
  if (child == nullptr || N(child->node_)->parent != N(node_)) {
    throw Exception(QStringLiteral("The node to remove is not a child of this node"));
  }
  RemoveDomChild(child->node_, nullptr);
}

bool TXMLNode::HasAttribute(const QString& Name) const { return DOMNode().HasAttribute(Name); }
QString TXMLNode::GetAttribute(const QString& Name) const { return DOMNode().GetAttribute(Name); }
void TXMLNode::SetAttribute(const QString& Name, const QString& Value) { DOMNode().SetAttribute(Name, Value); }
void TXMLNode::RemoveAttribute(const QString& Name) { DOMNode().RemoveAttribute(Name); }

std::shared_ptr<IXMLNode> TXMLNode::ParentNode() {
  xmlNodePtr parent = N(node_)->parent;
  // The parent of the root is the document node, which is not offered as a parent, so the root
  // gives null.
  if (parent == nullptr || parent->type != XML_ELEMENT_NODE) return nullptr;
  return HandleTo<IXMLNode>(document_->NodeFor(parent));
}

// shared_from_this needs a document that is already held by a shared pointer, as Create returns
// it.
std::shared_ptr<TXMLDocument> TXMLNode::OwnerDocument() { return document_->shared_from_this(); }

QString TXMLNode::XML() const { return DOMNode().Xml(); }

TDomNode TXMLNode::DOMNode() const { return TDomNode::FromHandle(document_->DOMDocument().Impl(), node_); }

void TXMLNode::ChildAdded(void* DomChild, const TXMLNodeCollection* Source) {
  for (auto& list : collections_) {
    // Source is the collection that started the insertion. It enters the item itself, so notifying
    // it as well would list the item twice.
    if (list.get() != Source && list->IsItemName(DomChild)) list->Added(DomChild);
  }
}

void TXMLNode::ChildRemoved(void* DomChild, const TXMLNodeCollection* Source) {
  for (auto& list : collections_) {
    if (list.get() != Source) list->Removed(DomChild);
  }
}

void* TXMLNode::InsertNewElement(const char* Name, void* Before, const TXMLNodeCollection* Source) {
  xmlNodePtr parent = N(node_);
  if (parent->type != XML_ELEMENT_NODE) throw Exception(QStringLiteral("Only an element can hold child elements"));
  // The element takes its parent's namespace, which is what lets IsNamedChild find it again by
  // local name.
  xmlNodePtr element = dovrin::dom_detail::WholeNewNode(xmlNewDocNode(parent->doc, parent->ns, BAD_CAST Name, nullptr), false);
  // Linking comes before the notification, because Added looks at the following siblings to find
  // the item's position.
  DocumentImpl::Link(parent, element, N(Before));
  ChildAdded(element, Source);
  return element;
}

// Finds the child that a new element must precede. With the order A, B, C and the children A and
// C, a new B gets C as its place. Null means append, either because no later name is present or
// because the name is not in the order. From limits the search to the siblings behind it.
void* TXMLNode::OrderedPlace(const char* Name, void* From) const {
  // Equal pointers and the first character settle the comparison cheaply, and strcmp runs only
  // when the first characters agree.
  const auto same = [](const char* a, const char* b) { return a == b || (a[0] == b[0] && std::strcmp(a, b) == 0); };
  const auto own = std::find_if(childOrder_.begin(), childOrder_.end(), [&](const char* n) { return same(n, Name); });
  if (own == childOrder_.end()) return nullptr;
  const std::span<const char* const> later(own + 1, childOrder_.end());
  xmlNodePtr parent = N(node_);
  return FirstLaterElement(parent, N(From), [&](xmlNodePtr c) {
    // The names of the order have no prefix: they are the parent's, as IsNamedChild matches them.
    if (c->ns != parent->ns && c->ns != nullptr && c->ns->prefix != nullptr) return false;
    const char* name = reinterpret_cast<const char*>(c->name);
    return std::any_of(later.begin(), later.end(), [&](const char* n) { return same(n, name); });
  });
}

void TXMLNode::RemoveDomChild(void* DomChild, const TXMLNodeCollection* Source) {
  // The wrapper stays in nodes_, and the document's destructor still writes through its DOM
  // handle, so the detached node has to remain allocated.
  document_->DOMDocument().Impl()->Detach(N(DomChild));
  ChildRemoved(DomChild, Source);
}

// Returns the first match and creates the element when there is none. The getters and setters for
// children rest on this, so reading a missing field adds an empty element at its ordered place.
void* TXMLNode::ChildElement(const char* Name) {
  xmlNodePtr n = N(node_);
  for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
    if (IsNamedChild(n, c, Name)) return c;
  }
  return InsertNewElement(Name, OrderedPlace(Name, nullptr), nullptr);
}

void* TXMLNode::Attribute(const char* Name) {
  xmlNodePtr n = N(node_);
  // As with child elements, a missing attribute is created empty, also when the caller only wants
  // to read.
  if (xmlAttrPtr a = dovrin::dom_detail::FindAttribute(n, Name)) return a;
  const TNoRoomWatch watch;
  xmlAttrPtr made = xmlSetProp(n, BAD_CAST Name, BAD_CAST "");
  watch.Refuse(u"Memory allocation failed : setting the attribute", made);
  return made;
}

QString TXMLNode::GetChildText(const char* Name) { return ToQString(TextNodeOf(N(ChildElement(Name)))->content); }

void TXMLNode::SetChildText(const char* Name, const QString& Value) {
  const QByteArray utf8 = Value.toUtf8();
  dovrin::dom_detail::SetNodeText(TextNodeOf(N(ChildElement(Name))), utf8.constData());
}

int TXMLNode::GetChildInteger(const char* Name) {
  // A missing element is first created empty, and TextToInteger refuses empty text. The holder
  // text names the element concerned.
  return ConvertPropertyText(GetChildText(Name), ElementHolder(Name), TextToInteger);
}
void TXMLNode::SetChildInteger(const char* Name, int Value) { SetChildText(Name, QString::number(Value)); }
double TXMLNode::GetChildNumber(const char* Name) {
  return ConvertPropertyText(GetChildText(Name), ElementHolder(Name), XMLTextValueToFloat);
}
// The number is converted before SetChildText looks up the element, so a value that cannot be
// written leaves no empty element behind.
void TXMLNode::SetChildNumber(const char* Name, double Value) { SetChildText(Name, NumberText(Value, ElementHolder(Name))); }
bool TXMLNode::GetChildBoolean(const char* Name) {
  return ConvertPropertyText(GetChildText(Name), ElementHolder(Name), TextToBoolean);
}
void TXMLNode::SetChildBoolean(const char* Name, bool Value) {
  SetChildText(Name, Value ? QStringLiteral("true") : QStringLiteral("false"));
}

QString TXMLNode::GetAttrText(const char* Name) { return ContentOf(N(Attribute(Name))); }

void TXMLNode::SetAttrText(const char* Name, const QString& Value) {
  auto* a = static_cast<xmlAttrPtr>(Attribute(Name));
  const QByteArray utf8 = Value.toUtf8();
  const TNoRoomWatch watch;
  // Name and namespace are taken from the attribute just found, so that attribute is overwritten
  // instead of a second one being added beside it.
  watch.Refuse(u"Memory allocation failed : setting the attribute", xmlSetNsProp(N(node_), a->ns, a->name, BAD_CAST utf8.constData()));
}

int TXMLNode::GetAttrInteger(const char* Name) {
  return ConvertPropertyText(GetAttrText(Name), AttributeHolder(Name), TextToInteger);
}
void TXMLNode::SetAttrInteger(const char* Name, int Value) { SetAttrText(Name, QString::number(Value)); }
double TXMLNode::GetAttrNumber(const char* Name) {
  return ConvertPropertyText(GetAttrText(Name), AttributeHolder(Name), XMLTextValueToFloat);
}
void TXMLNode::SetAttrNumber(const char* Name, double Value) { SetAttrText(Name, NumberText(Value, AttributeHolder(Name))); }
bool TXMLNode::GetAttrBoolean(const char* Name) {
  return ConvertPropertyText(GetAttrText(Name), AttributeHolder(Name), TextToBoolean);
}
void TXMLNode::SetAttrBoolean(const char* Name, bool Value) {
  SetAttrText(Name, Value ? QStringLiteral("true") : QStringLiteral("false"));
}

// The pointer belongs to the document and must not be deleted by the caller. A missing child is
// created.
TXMLNode* TXMLNode::GetChildNodeObject(const char* Name) { return document_->NodeFor(ChildElement(Name), this); }

// ---------------------------------------------------------------------------------------------
// TXMLNodeCollection

void TXMLNodeCollection::Init(TXMLNode* Owner, const char* ItemTag, TXMLNodeFactory ItemFactory) {
  owner_ = Owner;
  itemTag_ = ItemTag;
  itemFactory_ = ItemFactory;
}

// Only the local name counts, so items with any prefix belong to the list.
bool TXMLNodeCollection::IsItemName(void* DomElement) const {
  xmlNodePtr e = N(DomElement);
  return e->type == XML_ELEMENT_NODE && xmlStrEqual(e->name, BAD_CAST itemTag_);
}

// The list is built on first use. From then on it is not read from the tree again, so each later
// insertion or removal has to reach it through Added, Removed or the methods below.
void TXMLNodeCollection::Gather() {
  if (gathered_) return;
  // Set before the walk, so a call that comes back here while NodeFor builds a wrapper returns at
  // once instead of gathering twice.
  gathered_ = true;
  long long walked = 0;
  for (xmlNodePtr c = N(owner_->DomHandle())->children; c != nullptr; c = c->next) {
    ++walked;
    if (IsItemName(c)) items_.push_back(Document()->NodeFor(c, owner_));
  }
  dovrin::dom_detail::NoteNodesWalked(walked);
}

void TXMLNodeCollection::Added(void* DomChild) {
  // Nothing to do before the first gathering, which will find the element in the tree.
  if (!gathered_) return;
  TXMLNode* node = Document()->NodeFor(DomChild, owner_);
  // The list position comes from the next sibling that is already an item. With items a and c and
  // a new b linked between them, c is found at index 1 and b is inserted there. Without such a
  // sibling b is the last item.
  for (xmlNodePtr s = N(DomChild)->next; s != nullptr; s = s->next) {
    if (!IsItemName(s)) continue;
    auto it = std::find_if(items_.begin(), items_.end(), [s](TXMLNode* item) { return item->DomHandle() == s; });
    if (it != items_.end()) {
      items_.insert(it, node);
      return;
    }
  }
  items_.push_back(node);
}

void TXMLNodeCollection::Removed(void* DomChild) {
  if (!gathered_) return;
  // Compares handles only, so a removed node that was never an item is simply not found.
  auto it = std::find_if(items_.begin(), items_.end(), [DomChild](TXMLNode* item) { return item->DomHandle() == DomChild; });
  if (it != items_.end()) items_.erase(it);
}

int TXMLNodeCollection::Count() {
  Gather();
  return static_cast<int>(items_.size());
}

TXMLNode* TXMLNodeCollection::ItemAt(int Index) {
  Gather();
  if (Index < 0 || Index >= static_cast<int>(items_.size())) throw ListIndexError(Index);
  return items_[static_cast<size_t>(Index)];
}

std::shared_ptr<IXMLNode> TXMLNodeCollection::Nodes(int Index) { return Document()->Handle<IXMLNode>(ItemAt(Index)); }

TXMLNode* TXMLNodeCollection::AddItem() {
  // Must run before the insertion: gathering afterwards would already find the new element, and
  // the push_back below would list it a second time.
  Gather();
  // Searching from the last item keeps the new one behind all present items. It then goes before
  // the first element that the order places later, or to the end. Without items the search covers
  // all children.
  xmlNodePtr lastItem = N(owner_->DomHandle())->last;
  while (lastItem != nullptr && !IsItemName(lastItem)) lastItem = lastItem->prev;
  void* element = owner_->InsertNewElement(itemTag_, owner_->OrderedPlace(itemTag_, lastItem), this);
  TXMLNode* node = Document()->NodeFor(element, owner_);
  items_.push_back(node);
  return node;
}

TXMLNode* TXMLNodeCollection::InsertItem(int Index) {
  Gather();
  // Index counts child nodes here, including those that are not items, and a negative one appends.
  void* before = Index < 0 ? nullptr : owner_->DOMNode().ChildAt(Index).Handle();
  void* element = owner_->InsertNewElement(itemTag_, before, this);
  TXMLNode* node = Document()->NodeFor(element, owner_);
  const int count = static_cast<int>(items_.size());
  if (Index == 0) {
    items_.insert(items_.begin(), node);
  } else if (Index > 0 && Index < count) {
    // Since other nodes may stand between the items, the list position is taken from the next
    // sibling that is a listed item and not from Index.
    for (xmlNodePtr s = N(element)->next; s != nullptr; s = s->next) {
      if (!IsItemName(s)) continue;
      auto it = std::find_if(items_.begin(), items_.end(), [s](TXMLNode* item) { return item->DomHandle() == s; });
      if (it != items_.end()) {
        items_.insert(it, node);
        return node;
      }
    }
    items_.push_back(node);
  } else {
    items_.push_back(node);
  }
  return node;
}

void TXMLNodeCollection::Delete(int Index) {
  // Fetched first, because the entry is gone after the erase and ItemAt also rejects an index out
  // of range. Passing this as source then keeps RemoveDomChild from looking for the item here
  // again.
  TXMLNode* item = ItemAt(Index);
  items_.erase(items_.begin() + Index);
  owner_->RemoveDomChild(item->DomHandle(), this);
}

// Returns the former index, or -1 for null or a node that is not in this list, in which case
// nothing is removed.
int TXMLNodeCollection::Remove(const std::shared_ptr<IXMLNode>& Item) {
  Gather();
  auto* node = dynamic_cast<TXMLNode*>(Item.get());
  auto it = std::find(items_.begin(), items_.end(), node);
  if (it == items_.end()) return -1;
  const int index = static_cast<int>(it - items_.begin());
  Delete(index);
  return index;
}

// Deletes from the back, so no remaining entries have to move up. Children that are not items stay
// in place.
void TXMLNodeCollection::Clear() {
  Gather();
  while (!items_.empty()) Delete(static_cast<int>(items_.size()) - 1);
}

// ---------------------------------------------------------------------------------------------
// TXMLDoubleList

std::shared_ptr<IXMLNode> TXMLDoubleList::Add(double Value) {
  // Converted before the item is created, so a number without a text form throws and leaves both
  // tree and list unchanged.
  const QString text = NumberText(Value, ElementHolder(ItemTag()));
  TXMLNode* node = AddItem();
  node->SetText(text);
  return Document()->Handle<IXMLNode>(node);
}

std::shared_ptr<IXMLNode> TXMLDoubleList::Insert(int Index, double Value) {
  // Same order as in Add: a failed conversion must not leave an empty item.
  const QString text = NumberText(Value, ElementHolder(ItemTag()));
  TXMLNode* node = InsertItem(Index);
  node->SetText(text);
  return Document()->Handle<IXMLNode>(node);
}

// Index counts items, and one out of range throws before any text is read.
double TXMLDoubleList::Items(int Index) { return XMLTextToFloat(*ItemAt(Index)); }
