#pragma once
// The node layer of the XML data binding: typed node objects over the elements of a DOM
// document. A node object wraps one element; its properties reach child elements and attributes
// by name, creating them when absent, and its lists gather the repeated children of one name.
// A node class may carry the order of its child elements (the schema's sequence): an element
// the layer creates without being given a position then goes to its place in that order.
// Node objects are made once per element, the first time the layer reaches it, and live as long
// as their document; every handle to a node keeps the document alive.

#include "platform/exception.h"
#include "platform/xml_dom.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class IXMLNode;
class TXMLNode;
class TXMLDocument;
class TXMLNodeCollection;
class TXMLNode;

// Makes a node object of one class; the node layer attaches it to its element.
using TXMLNodeFactory = TXMLNode* (*)();

template <class T>
TXMLNode* NewXMLNode() {
  return new T();
}

// A node object as one of its interfaces; "Interface not supported" when it is not one.
Exception InterfaceNotSupported();
template <class I>
I* CastNode(TXMLNode* Node) {
  if (Node == nullptr) return nullptr;
  I* result = dynamic_cast<I*>(Node);
  if (result == nullptr) throw InterfaceNotSupported();
  return result;
}

// One child-node registration: the element name and the class of its node objects.
struct TXMLChildNodeClass {
  const char* Name;
  TXMLNodeFactory Factory;
};

// The generic node interface, available on every node.
class IXMLNode {
 public:
  virtual ~IXMLNode() = default;

  virtual QString NodeName() const = 0;
  virtual QString LocalName() const = 0;
  virtual QString NamespaceURI() const = 0;
  virtual TDomNodeType NodeType() const = 0;

  // The text of an element whose only child is a text or CDATA node ("" without children; an
  // empty text node is added then). Any other content fails with
  // "Element "<name>" does not contain a single text node".
  virtual QString Text() = 0;
  virtual void SetText(const QString& Value) = 0;
  // Whether the element has exactly one child and it is text or CDATA.
  virtual bool IsTextElement() const = 0;
  virtual bool HasChildNodes() const = 0;

  // The child nodes (any node type) in document order: their number, and one of them by its
  // place. Both walk the children from the first, for a node at a known place; a walk over the
  // children takes ChildElements, which passes each of them once.
  virtual int ChildNodeCount() const = 0;
  virtual std::shared_ptr<IXMLNode> ChildNode(int Index) = 0;
  // The child elements in document order: all of them, or those of one qualified name (as
  // FindChildNode matches it). Nodes of other types (comments, text) are passed over.
  virtual std::vector<std::shared_ptr<IXMLNode>> ChildElements() = 0;
  virtual std::vector<std::shared_ptr<IXMLNode>> ChildElements(const QString& Name) = 0;
  // The first child element of that name, or null.
  virtual std::shared_ptr<IXMLNode> FindChildNode(const QString& Name) = 0;
  // The first child element of that name, created empty when absent: at its place in the
  // node's child order, or last when the order does not know the name.
  virtual std::shared_ptr<IXMLNode> ChildNodeByName(const QString& Name) = 0;
  // A new empty child element, appended (Index < 0 or past the end) or inserted before the
  // Index-th child node.
  virtual std::shared_ptr<IXMLNode> AddChild(const QString& Name, int Index = -1) = 0;
  virtual void RemoveChild(const std::shared_ptr<IXMLNode>& Child) = 0;

  virtual bool HasAttribute(const QString& Name) const = 0;
  // "" when absent; reading does not create the attribute.
  virtual QString GetAttribute(const QString& Name) const = 0;
  virtual void SetAttribute(const QString& Name, const QString& Value) = 0;
  virtual void RemoveAttribute(const QString& Name) = 0;

  virtual std::shared_ptr<IXMLNode> ParentNode() = 0;
  virtual std::shared_ptr<TXMLDocument> OwnerDocument() = 0;
  // The element serialised as XML text.
  virtual QString XML() const = 0;
  virtual TDomNode DOMNode() const = 0;
};

// The members every list has.
class IXMLNodeCollection {
 public:
  virtual ~IXMLNodeCollection() = default;
  virtual int Count() = 0;
  virtual void Delete(int Index) = 0;
  virtual int Remove(const std::shared_ptr<IXMLNode>& Item) = 0;
  virtual void Clear() = 0;
  // The Index-th item as a generic node.
  virtual std::shared_ptr<IXMLNode> Nodes(int Index) = 0;
  // The element name of the items.
  virtual QString ItemTag() const = 0;
};

// One document of the node layer: a DOM document and the node objects made over it.
class TXMLDocument : public std::enable_shared_from_this<TXMLDocument> {
 public:
  static std::shared_ptr<TXMLDocument> Create();
  ~TXMLDocument();
  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  TDomDocument& DOMDocument() { return dom_; }

  // The class of the document element, by its name (qualified, or else local).
  void RegisterDocBinding(const char* ElementName, TXMLNodeFactory Factory);

  // Parses the file or the text; a load or parse error is raised as Exception with the
  // parser's reason. Text, when given, gets the file's characters as the parser decoded them.
  void LoadFromFile(const QString& FileName, QString* Text = nullptr);
  void LoadFromXML(const QString& XML);
  // Takes Dom's tree as the document's own instead of parsing Dom.Xml(), for a document that
  // has loaded nothing yet: when the tree reads back from its text as itself (dom_read_back.h),
  // it is brought into the form the parse gives and shared with Dom from then on. False, and
  // nothing taken, when it may not read back so, or when Dom carries selection namespaces or
  // schemas, which a parsed document would not.
  bool ShareDOM(TDomDocument& Dom);

  // The document element as a node object; null when the document has none.
  std::shared_ptr<IXMLNode> DocumentElement();
  // Adds the document element (the document must have none yet).
  std::shared_ptr<IXMLNode> AddDocumentElement(const QString& Name);

  QString XML() const { return dom_.Xml(); }
  void SaveToFile(const QString& FileName, bool Indent = false) const { dom_.Save(FileName, Indent); }

  // The node object of a DOM node of this document, made on first reach. parent gives the
  // registrations; null means the node's DOM parent.
  TXMLNode* NodeFor(void* DomNode, TXMLNode* Parent = nullptr);

  // A handle that keeps this document alive.
  template <class I>
  std::shared_ptr<I> Handle(I* Node) {
    if (Node == nullptr) return nullptr;
    return std::shared_ptr<I>(shared_from_this(), Node);
  }

 private:
  TXMLDocument() = default;
  TDomDocument dom_;
  const char* docElementName_ = nullptr;
  TXMLNodeFactory docFactory_ = nullptr;
  // Declared after dom_, so the node objects go before the DOM they point into.
  std::vector<std::unique_ptr<TXMLNode>> nodes_;
};

// The generic node class; every node type derives from it.
class TXMLNode : public virtual IXMLNode {
 public:
  TXMLNode() = default;
  ~TXMLNode() override;
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;

  QString NodeName() const override;
  QString LocalName() const override;
  QString NamespaceURI() const override;
  TDomNodeType NodeType() const override;
  QString Text() override;
  void SetText(const QString& Value) override;
  bool IsTextElement() const override;
  bool HasChildNodes() const override;
  int ChildNodeCount() const override;
  std::shared_ptr<IXMLNode> ChildNode(int Index) override;
  std::vector<std::shared_ptr<IXMLNode>> ChildElements() override;
  std::vector<std::shared_ptr<IXMLNode>> ChildElements(const QString& Name) override;
  std::shared_ptr<IXMLNode> FindChildNode(const QString& Name) override;
  std::shared_ptr<IXMLNode> ChildNodeByName(const QString& Name) override;
  std::shared_ptr<IXMLNode> AddChild(const QString& Name, int Index = -1) override;
  void RemoveChild(const std::shared_ptr<IXMLNode>& Child) override;
  bool HasAttribute(const QString& Name) const override;
  QString GetAttribute(const QString& Name) const override;
  void SetAttribute(const QString& Name, const QString& Value) override;
  void RemoveAttribute(const QString& Name) override;
  std::shared_ptr<IXMLNode> ParentNode() override;
  std::shared_ptr<TXMLDocument> OwnerDocument() override;
  QString XML() const override;
  TDomNode DOMNode() const override;

  // For the node layer.
  void* DomHandle() const { return node_; }
  TXMLDocument* Document() const { return document_; }
  TXMLNodeFactory ChildClassFor(void* DomElement) const;
  void Attach(TXMLDocument* Document, void* DomNode);
  void RunAfterConstruction() { AfterConstruction(); }
  // Called by the layer when a child element joins or leaves this node.
  void ChildAdded(void* DomChild, const TXMLNodeCollection* Source);
  void ChildRemoved(void* DomChild, const TXMLNodeCollection* Source);
  // Links a new element under this node before `before` (null appends) and tells the lists.
  void* InsertNewElement(const char* Name, void* Before, const TXMLNodeCollection* Source);
  // The child before which a new element Name goes to keep this node's child order: the first
  // child element after From (from the start when From is null) that the order puts after Name.
  // Null, for appending, when none does or the order does not know Name; elements the order does
  // not know are passed over and keep their place.
  void* OrderedPlace(const char* Name, void* From) const;
  void RemoveDomChild(void* DomChild, const TXMLNodeCollection* Source);

 protected:
  // Runs once, right after the object is attached: registers child classes, creates lists.
  virtual void AfterConstruction() {}
  void RegisterChildNodes(std::span<const TXMLChildNodeClass> Classes) { childClasses_ = Classes; }
  // The element names of the node's children in the order of its schema sequence.
  void SetChildOrder(std::span<const char* const> Names) { childOrder_ = Names; }
  // Creates a list over this node and keeps it with the node's lists.
  template <class L>
  L* CreateCollection(const char* ItemTag, TXMLNodeFactory ItemFactory) {
    auto* list = new L();
    AdoptCollection(list, ItemTag, ItemFactory);
    return list;
  }
  void AdoptCollection(TXMLNodeCollection* List, const char* ItemTag, TXMLNodeFactory ItemFactory);

  template <class I>
  std::shared_ptr<I> HandleTo(I* Node) const {
    return document_->Handle(Node);
  }

  // Property access by kind. Element properties reach the first child element of that name
  // (created empty at its place in the child order when absent); attribute properties the
  // attribute (added empty).
  QString GetChildText(const char* Name);
  void SetChildText(const char* Name, const QString& Value);
  int GetChildInteger(const char* Name);
  void SetChildInteger(const char* Name, int Value);
  double GetChildNumber(const char* Name);
  void SetChildNumber(const char* Name, double Value);
  bool GetChildBoolean(const char* Name);
  void SetChildBoolean(const char* Name, bool Value);
  QString GetAttrText(const char* Name);
  void SetAttrText(const char* Name, const QString& Value);
  int GetAttrInteger(const char* Name);
  void SetAttrInteger(const char* Name, int Value);
  double GetAttrNumber(const char* Name);
  void SetAttrNumber(const char* Name, double Value);
  bool GetAttrBoolean(const char* Name);
  void SetAttrBoolean(const char* Name, bool Value);
  // The child node of that element name, created empty at its place when absent.
  TXMLNode* GetChildNodeObject(const char* Name);
  template <class I>
  std::shared_ptr<I> GetChildNodeAs(const char* Name) {
    return HandleTo(CastNode<I>(GetChildNodeObject(Name)));
  }

 private:
  void* ChildElement(const char* Name);
  void* Attribute(const char* Name);
  // The child elements of that qualified name (all of them for null), in one walk.
  std::vector<std::shared_ptr<IXMLNode>> ChildElementsNamed(const char* Name);

  TXMLDocument* document_ = nullptr;
  void* node_ = nullptr;
  std::span<const TXMLChildNodeClass> childClasses_;
  std::span<const char* const> childOrder_;
  std::vector<std::unique_ptr<TXMLNodeCollection>> collections_;
};

// The list class: the child elements of one name under the list's parent node.
class TXMLNodeCollection : public virtual IXMLNodeCollection {
 public:
  int Count() override;
  void Delete(int Index) override;
  int Remove(const std::shared_ptr<IXMLNode>& Item) override;
  void Clear() override;
  std::shared_ptr<IXMLNode> Nodes(int Index) override;
  QString ItemTag() const override { return QString::fromUtf8(itemTag_); }

  // For the node layer.
  void Init(TXMLNode* Owner, const char* ItemTag, TXMLNodeFactory ItemFactory);
  bool IsItemName(void* DomElement) const;
  void Added(void* DomChild);
  void Removed(void* DomChild);

 protected:
  TXMLNode* ItemAt(int Index);
  // A new item after the list's last one in the document, at its place in the parent's child
  // order; last in the list.
  TXMLNode* AddItem();
  TXMLNode* InsertItem(int Index);
  TXMLDocument* Document() const { return owner_->Document(); }

 private:
  void Gather();
  TXMLNode* owner_ = nullptr;
  const char* itemTag_ = nullptr;
  TXMLNodeFactory itemFactory_ = nullptr;
  bool gathered_ = false;
  std::vector<TXMLNode*> items_;
};

// A list whose items are node objects of one type.
template <class IList, class IItem>
class TXMLTypedNodeCollection : public TXMLNodeCollection, public IList {
 public:
  std::shared_ptr<IItem> Add() override { return Document()->Handle(CastNode<IItem>(AddItem())); }
  std::shared_ptr<IItem> Insert(int Index) override { return Document()->Handle(CastNode<IItem>(InsertItem(Index))); }
  std::shared_ptr<IItem> Items(int Index) override { return Document()->Handle(CastNode<IItem>(ItemAt(Index))); }
};

// The list of plain numbers: items are generic nodes that each hold one number.
class IXMLDoubleList : public virtual IXMLNodeCollection {
 public:
  virtual std::shared_ptr<IXMLNode> Add(double Value) = 0;
  virtual std::shared_ptr<IXMLNode> Insert(int Index, double Value) = 0;
  virtual double Items(int Index) = 0;
};

class TXMLDoubleList : public TXMLNodeCollection, public IXMLDoubleList {
 public:
  std::shared_ptr<IXMLNode> Add(double Value) override;
  std::shared_ptr<IXMLNode> Insert(int Index, double Value) override;
  double Items(int Index) override;
};

// Adds a new empty child element Name to Parent at its place in an element order: before the
// first child element that Later puts after it, or last when none does. Later sees child
// elements only, in document order.
std::shared_ptr<IXMLNode> AddChildInOrder(IXMLNode& Parent, const QString& Name,
                                          const std::function<bool(const TDomNode&)>& Later);

// A load or parse error of the DOM, raised unchanged with the parser's reason; a load that found
// no room in memory is a failure of resources (TDomParseError::OutOfMemory), not of the document.
class EDOMParseError : public Exception {
 public:
  explicit EDOMParseError(const TDomParseError& Error)
      : Exception(Error.Reason, Error.OutOfMemory() ? TFailureKind::Memory : TFailureKind::Fault), error_(Error) {}
  const TDomParseError& ParseError() const { return error_; }

 private:
  TDomParseError error_;
};

// The messages of the node layer's failures.
EConvertError ConversionError(const QString& FromType, const QString& ToType);
Exception ListIndexError(int Index);

// A conversion error for the value of Holder ("element "BoxValue"", "attribute "Flag""): the
// same message, naming Holder.
EConvertError NamedConversionError(const EConvertError& Error, const QString& Holder);

// Converts the text of a property held by Holder. An empty text fails (or not) as the kind says;
// a conversion error of any other text names Holder.
template <class T>
T ConvertPropertyText(const QString& Text, const QString& Holder, T (*Convert)(const QString&)) {
  if (Text.isEmpty()) return Convert(Text);
  try {
    return Convert(Text);
  } catch (const EConvertError& error) {
    throw NamedConversionError(error, Holder);
  }
}
