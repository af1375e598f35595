#pragma once
// Inside the XML DOM: the document state behind the handles of xml_dom.h, for the units of
// platform/ that work on the library's tree directly. Nothing outside platform/ includes it.

#include "platform/xml_dom.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dovrin::dom_detail {

struct DocumentImpl {
  DocumentImpl();
  ~DocumentImpl();
  DocumentImpl(const DocumentImpl&) = delete;
  DocumentImpl& operator=(const DocumentImpl&) = delete;

  xmlDocPtr doc = nullptr;
  TDomParseError lastError;
  std::vector<std::pair<QByteArray, QByteArray>> selectionNamespaces;
  // The one XPath context of the document's selections, made by the first and freed with the
  // document; its namespaces are registered again after SetSelectionNamespaces.
  xmlXPathContextPtr xpath = nullptr;
  bool xpathNamespacesStale = true;
  // The bytes of the largest document read into this object: its tree, once freed, is given back.
  qsizetype largestRead = 0;
  std::shared_ptr<TDomSchemaCache> schemas;
  // Nodes made or taken out of the tree: freed with the document, unless back in a tree.
  std::vector<xmlNodePtr> orphans;
  std::vector<xmlDocPtr> retired;

  void ReplaceDoc(xmlDocPtr newDoc);
  void Orphan(xmlNodePtr node);
  void Detach(xmlNodePtr node);
  // Puts node (detached or elsewhere in the same document) under parent, before `before`
  // (appended when null), without merging text nodes.
  static void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before);
  // Reads the file once (ReadDocumentFile) and parses its bytes; text, when given, gets the
  // document's characters as the parser decoded them. A read, a parse or a decoding that runs out
  // of memory is refused (RefuseForMemory).
  bool LoadFile(const QString& fileName, QString* text);
  bool ParseBytes(const QByteArray& bytes, const QString& url, const char* forcedEncoding, int extraOptions = 0,
                  QString* text = nullptr);
  // The document left empty, refused with the reason of a read that ran out of memory
  // (out_of_memory.h), under libxml2's code for it (XML_ERR_NO_MEMORY).
  void RefuseForMemory(const std::string& reason, const QString& url);
  // The XPath context set up for a selection with node as its context node.
  xmlXPathContextPtr XPathContextFor(xmlNodePtr node);

 private:
  // ParseBytes without its refusal: raises std::bad_alloc where memory runs out; `decoding` gets
  // the reason where the decoding of the characters for text ran out of it.
  bool ParseHeldBytes(const QByteArray& bytes, const QString& url, const char* forcedEncoding, int extraOptions,
                      QString* text, std::optional<std::string>& decoding);
};

// The bound on the bytes of a document on every route: 2,147,483,647 (INT_MAX), what the parser
// reads at once. A test lowers it to try the bound without gigabytes (between 0 and INT_MAX); the
// result is the former bound.
qint64 DocumentSizeLimit();
qint64 SetDocumentSizeLimit(qint64 bytes);

QString ToQString(const xmlChar* s);
// The node serialised as XML text (no declaration, no indentation), as xmlNodeDump writes it.
QString NodeToXml(xmlDocPtr doc, xmlNodePtr node);
QString QualifiedName(xmlNodePtr node);
// Whether an element or attribute whose namespace has a prefix has the name prefix:local.
bool HasPrefixedName(xmlNodePtr node, const char* name);
// Whether an element or attribute has the qualified name (prefix:local or local), exactly.
// Inline: the lookups by name ask it for every child they pass.
inline bool HasQualifiedName(xmlNodePtr node, const char* name) {
  if (node->ns != nullptr && node->ns->prefix != nullptr) return HasPrefixedName(node, name);
  const xmlChar* local = node->name;
  return local != nullptr && local[0] == static_cast<xmlChar>(name[0]) &&
         std::strcmp(reinterpret_cast<const char*>(local), name) == 0;
}
xmlAttrPtr FindAttribute(xmlNodePtr element, const char* name);

// Adds to the nodes that walks of this thread have passed by (DomNodesWalkedOfThisThread).
void NoteNodesWalked(long long Count);

// Answers a simple selection by walking the tree, as XPath 1.0 would: child steps with
// unprefixed names, each optionally with a position [n], a test [@name='value'] or a test
// [name=n] with a whole number n, after "./", "/" or nothing; at most one descendant step
// ("//name", "descendant::name"), as the last element step; optionally a final "@name"
// ("//@name" from the document too). found gets the nodes in document order (only the first
// when firstOnly). False, with found empty, where the expression has another form or the walk
// meets a node it does not know (an entity reference, a DTD): the XPath engine answers those.
bool SelectSimplePath(const QString& xpath, xmlNodePtr context, bool firstOnly, std::vector<xmlNodePtr>& found);

// Sets the text of a node as xmlNodeSetContent does, and refuses with "Memory allocation failed :
// setting the text" where libxml2 found no room for it: a node that holds its text itself (a
// text, CDATA, comment or processing instruction node) is then left without one, which tells;
// for any other node the call runs under TNoRoomWatch.
void SetNodeText(xmlNodePtr node, const char* utf8);
// A node that one of libxml2's constructors made (xmlNewDocNode, xmlNewDocText and the like), whole:
// where it found no room for the node, its name or its text (it gives null, or a node without
// them), the node is freed and refused with "Memory allocation failed : making the node".
xmlNodePtr WholeNewNode(xmlNodePtr node, bool withText);

// A call of libxml2's tree functions whose result does not show what it found no room for (a
// copy of a tree, an attribute's value set, a namespace, the declaration): libxml2 reports every
// allocation it cannot have as XML_ERR_NO_MEMORY to the thread's error handler and goes on with
// what it has, a copy without the children or the text it found no room for. While the watch
// lives the thread's reports come to it (others pass on to the former handler); Refuse throws
// EOutOfMemory with the reason given where one told of memory or where what the call made is
// null, so that nothing is taken shorter than it was given.
class TNoRoomWatch {
 public:
  TNoRoomWatch();
  ~TNoRoomWatch();
  TNoRoomWatch(const TNoRoomWatch&) = delete;
  TNoRoomWatch& operator=(const TNoRoomWatch&) = delete;

  bool Failed() const { return failed_; }
  // reason: a literal, "Memory allocation failed : " and what found no room.
  void Refuse(const char16_t* reason, const void* made) const;
  void Refuse(const char16_t* reason) const { Refuse(reason, this); }
  // Where one told of memory, frees the node the call made (if any) and refuses.
  void RefuseFreeing(const char16_t* reason, xmlNodePtr made) const;
  void Note(const xmlError* error);

 private:
  xmlStructuredErrorFunc formerHandler_;
  void* formerContext_;
  bool failed_ = false;
};

}  // namespace dovrin::dom_detail
