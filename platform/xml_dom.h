#pragma once
// The XML DOM the engine works on: documents, elements, attributes, text, XPath selection and a
// schema cache that validates a document against an XSD. It keeps the behaviour engine code
// expects of a DOM: whitespace-only text nodes are dropped on load, adjacent text nodes are never
// merged behind the caller's back, a node removed from its tree stays valid until its document
// goes away, and loading reports failure through a parse error instead of throwing.
//
// All types are cheap value handles. A node handle keeps its document alive. The selections of a
// document share one XPath context, so a document and its nodes serve one thread at a time.

#include "platform/exception.h"
#include "platform/out_of_memory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDomDocument;
class TDomNode;
class TDomSchemaCache;

namespace dovrin::dom_detail {
struct DocumentImpl;
struct SchemaCacheImpl;
}  // namespace dovrin::dom_detail

enum class TDomNodeType {
  Null,
  Element,
  Attribute,
  Text,
  CData,
  ProcessingInstruction,
  Comment,
  Document,
  Other
};

// The outcome of a load, a parse or a validation. ErrorCode 0 means success.
struct TDomParseError {
  int ErrorCode = 0;
  QString Reason;  // the parser's or validator's message, empty on success
  int Line = 0;
  int LinePos = 0;
  QString Url;     // the file name, when there was one
  // The load found no room in memory: ErrorCode 2 (libxml2's XML_ERR_NO_MEMORY) with a reason
  // "Memory allocation failed : <what>". Not a fault of the document, which may load once there is
  // room; under code 2 a document beyond one of the parser's bounds gives a reason naming the bound.
  bool OutOfMemory() const { return ErrorCode == 2 && NamesMemoryAllocationFailed(Reason.toStdString()); }
};

// Raised by operations that cannot report failure by their result (an invalid name, an XPath
// expression that does not compile, a node from another document inserted, a file not writable,
// a schema that cannot be compiled), and for a load's failure where its caller raises it. One of
// the engine's exceptions, as the platform's DOM errors are; a failure for want of memory is one of
// resources (Exception::ResourceFailure).
class EDomError : public Exception {
 public:
  explicit EDomError(QString message, TFailureKind kind = TFailureKind::Fault) : Exception(std::move(message), kind) {}
  // A load's failure, with its reason.
  explicit EDomError(const TDomParseError& error)
      : Exception(error.Reason, error.OutOfMemory() ? TFailureKind::Memory : TFailureKind::Fault) {}
};

class TDomNode {
 public:
  TDomNode() = default;

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const TDomNode& other) const { return node_ == other.node_; }
  bool operator!=(const TDomNode& other) const { return node_ != other.node_; }

  TDomNodeType NodeType() const;
  bool IsElement() const { return NodeType() == TDomNodeType::Element; }
  // The qualified name (prefix:local) of an element or attribute; "#text", "#cdata-section",
  // "#comment", "#document" for the others, the target of a processing instruction.
  QString NodeName() const;
  // The line of the file or text on which the node began; 0 for a node that was made, not read,
  // and for one beyond line 65534.
  int LineNumber() const;
  QString LocalName() const;
  QString Prefix() const;
  QString NamespaceURI() const;

  // The concatenated text of every text and CDATA descendant (for an attribute: its value).
  QString Text() const;
  // Replaces the children by one text node holding value.
  // For a text, CDATA, comment or attribute node: sets its value.
  void SetText(const QString& value);
  // The value of a text, CDATA, comment, processing instruction or attribute node; "" otherwise.
  QString NodeValue() const;
  void SetNodeValue(const QString& value);

  // The node serialised as XML text (no declaration, no indentation).
  QString Xml() const;

  TDomDocument OwnerDocument() const;
  TDomNode ParentNode() const;
  TDomNode FirstChild() const;
  TDomNode LastChild() const;
  TDomNode NextSibling() const;
  TDomNode PreviousSibling() const;
  bool HasChildNodes() const { return !FirstChild().IsNull(); }
  std::vector<TDomNode> ChildNodes() const;
  int ChildCount() const;
  // The index-th child node (every node type counts), null when out of range.
  TDomNode ChildAt(int index) const;
  // The first child element with that qualified name (exact, case-sensitive), null when none.
  TDomNode FirstChildElement(const QString& name) const;

  // Tree changes. newChild may be a node of this document that is detached or elsewhere in the
  // tree (it is moved). The result is newChild.
  TDomNode AppendChild(const TDomNode& newChild);
  // Inserts before refChild (a child of this node); a null refChild appends.
  TDomNode InsertBefore(const TDomNode& newChild, const TDomNode& refChild);
  // Detaches oldChild (it stays usable until the document is released).
  TDomNode RemoveChild(const TDomNode& oldChild);
  TDomNode ReplaceChild(const TDomNode& newChild, const TDomNode& oldChild);
  // A copy of this node (with its subtree when deep), detached, in the same document.
  TDomNode CloneNode(bool deep) const;

  // Attributes of an element, by qualified name.
  bool HasAttribute(const QString& name) const;
  QString GetAttribute(const QString& name) const;  // "" when absent
  void SetAttribute(const QString& name, const QString& value);
  void RemoveAttribute(const QString& name);
  TDomNode GetAttributeNode(const QString& name) const;  // null when absent
  std::vector<TDomNode> Attributes() const;

  // XPath 1.0 selection with this node as the context node. Prefixes in the expression resolve
  // through the document's selection namespaces.
  std::vector<TDomNode> SelectNodes(const QString& xpath) const;
  TDomNode SelectSingleNode(const QString& xpath) const;

  // The underlying library's node (xmlNodePtr), for code inside platform/ only.
  void* Handle() const { return node_; }
  static TDomNode FromHandle(const std::shared_ptr<dovrin::dom_detail::DocumentImpl>& doc, void* node);

 private:
  friend class TDomDocument;
  TDomNode(std::shared_ptr<dovrin::dom_detail::DocumentImpl> doc, void* node) : doc_(std::move(doc)), node_(node) {}
  std::shared_ptr<dovrin::dom_detail::DocumentImpl> doc_;
  void* node_ = nullptr;
};

class TDomDocument {
 public:
  // An empty document without a document element, with the declaration version "1.0".
  TDomDocument();

  // Load a file or a text. On failure the document is left empty and the result is false;
  // ParseError() tells why. Whitespace-only text nodes are dropped (CDATA is kept). Refused
  // before parsing (xml_preparse_check.h): a document of more than 2,147,483,647 bytes (what
  // libxml2 reads at once), an encoding other than UTF-8, UTF-16, ISO-8859-x and Windows-125x or
  // one the bytes disagree with, an internal DTD subset, an element with more than
  // kXmlMaxAttributesPerElement attributes; while parsing: entity declarations, references to
  // entities nothing read here declares and the parser's limits on what a document holds. The
  // reason is the first fault as libxml2 names it, a byte the encoding cannot decode included
  // (before it, the first error of the highest level); the parse stops there. Every route reads a
  // document as libxml2 reads the whole of it from memory. A file is read once, without waiting
  // on what it is (outside_file.h), a failure with the system's reason: a regular file over the
  // bound is refused by its size before it is read, anything else (a pipe, a device) once one
  // byte past the bound has been read; the read holds no more than what it has read and a piece of
  // 1 MiB. A read, a parse or a decoding that finds no room in memory is refused with
  // ErrorCode 2 (libxml2's XML_ERR_NO_MEMORY) and a reason "Memory allocation failed : <what>".
  // A document in UTF-16 that ends in the middle of a character is refused at its end.
  bool Load(const QString& fileName);
  // The same, and text gets the document's characters as the parser decoded them (without a
  // byte-order mark, every line end as it stands) when it loads: the text of exactly the bytes
  // that were checked and parsed, however the file changes afterwards. Empty when it does not.
  bool Load(const QString& fileName, QString& text);
  // The text is taken as the characters it holds; an encoding in its declaration is ignored.
  bool LoadXml(const QString& xml);
  // Bytes are decoded as their declaration (or a byte-order mark) says, UTF-8 by default.
  bool LoadXmlBytes(const QByteArray& xml);
  TDomParseError ParseError() const;
  // Raises the last load's failure (EDomError) where it found no room in memory; nothing
  // otherwise. For a caller that takes a text that does not load for one without what it looks for:
  // a lack of memory is no such answer.
  void RaiseWhereOutOfMemory() const;

  // The whole document as text: the declaration (version, and encoding/standalone when set),
  // then the top-level nodes, each on its own line. Written in time linear in its size. This and
  // the other writings of a document or a node raise EOutOfMemory ("Memory allocation failed :
  // writing the document's text") where the text or the bytes find no room, never give less.
  QString Xml() const;
  // The document in its declared encoding (UTF-8 when none is declared), optionally indented.
  QByteArray SaveToBytes(bool indent = false) const;
  // The same, but an element without content is written as a start tag directly followed by its
  // end tag, never as an empty-element tag (national message formats ask for it).
  QByteArray SaveToBytesWithoutEmptyTags(bool indent) const;
  // Writes SaveToBytes to the file; raises EDomError when the file cannot be written.
  void Save(const QString& fileName, bool indent = false) const;

  QString Version() const;
  void SetVersion(const QString& version);
  QString Encoding() const;  // "" when the declaration names none
  void SetEncoding(const QString& encoding);

  // The document type declaration <!DOCTYPE name PUBLIC publicId systemId> (identifiers may be
  // empty), replacing any former one.
  void SetDocumentType(const QString& name, const QString& publicId, const QString& systemId);

  TDomNode DocumentElement() const;
  // Makes element the document element, replacing any former one.
  void SetDocumentElement(const TDomNode& element);
  // The document node itself (its children are the top-level nodes).
  TDomNode AsNode() const;
  TDomNode FirstChild() const { return AsNode().FirstChild(); }
  TDomNode LastChild() const { return AsNode().LastChild(); }
  std::vector<TDomNode> ChildNodes() const { return AsNode().ChildNodes(); }

  // New detached nodes of this document. Element names may carry a prefix; namespaceURI
  // (optional) binds the element to a namespace.
  TDomNode CreateElement(const QString& name, const QString& namespaceURI = QString());
  TDomNode CreateTextNode(const QString& text);
  TDomNode CreateCDataSection(const QString& text);
  TDomNode CreateComment(const QString& text);
  TDomNode CreateProcessingInstruction(const QString& target, const QString& data);

  std::vector<TDomNode> SelectNodes(const QString& xpath) const { return AsNode().SelectNodes(xpath); }
  TDomNode SelectSingleNode(const QString& xpath) const { return AsNode().SelectSingleNode(xpath); }
  // Namespace prefixes for XPath, in the form "xmlns:a='uri1' xmlns:b='uri2'".
  void SetSelectionNamespaces(const QString& declarations);

  // Validation against the attached schema cache; the result is also kept as ParseError().
  void SetSchemas(const TDomSchemaCache& schemas);
  TDomParseError Validate();

  bool operator==(const TDomDocument& other) const { return impl_ == other.impl_; }

  const std::shared_ptr<dovrin::dom_detail::DocumentImpl>& Impl() const { return impl_; }

 private:
  friend class TDomNode;
  explicit TDomDocument(std::shared_ptr<dovrin::dom_detail::DocumentImpl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<dovrin::dom_detail::DocumentImpl> impl_;
};

// The nodes that walks over a document's children have passed by in this thread since it started:
// those of the selections' walks and of the binding's lookups of child elements by name. A figure
// of their work that no machine's speed changes, for the tests that keep the work on a document in
// proportion to its size.
long long DomNodesWalkedOfThisThread();

// A set of compiled XSD schemas, one per target namespace.
class TDomSchemaCache {
 public:
  TDomSchemaCache();
  // Compiles the schema file for namespaceURI ("" for no namespace), replacing a former one.
  // Raises EDomError with the compiler's message when the schema cannot be read or compiled.
  void Add(const QString& namespaceURI, const QString& schemaFileName);
  // The same from a schema held in memory.
  void AddFromText(const QString& namespaceURI, const QByteArray& schemaText);
  int Length() const;

  // Validates a document; the result's ErrorCode is 0 when it is valid.
  TDomParseError Validate(const TDomDocument& document) const;

 private:
  std::shared_ptr<dovrin::dom_detail::SchemaCacheImpl> impl_;
};
