#include "reporting_document/binding/dom_read_back.h"

#include "platform/xml_dom_internal.h"
#include "platform/per_thread.h"

#include <libxml/tree.h>


#include <cstring>
#include <unordered_map>

using dovrin::dom_detail::DocumentImpl;
using dovrin::dom_detail::TNoRoomWatch;

namespace {

// Well inside the parser's limits (attributes per element, depth, name and text length): a tree
// beyond them takes the way through the text, which refuses it as the parser does.
constexpr int kMaxAttributes = 64;
constexpr int kMaxDepth = 128;
constexpr std::size_t kMaxNameBytes = 1000;
constexpr std::size_t kMaxTextBytes = 1000000;

// The bytes of names and texts a tree may hold and still be taken as it is: a tree whose text
// could pass the bound on the bytes of a document (each byte counted here written as at most
// six, as "&quot;" writes one) takes the way through the text, which refuses it. A document of
// any ordinary size is taken as it is, whatever number of lines it holds: going through its text
// would cost a writing and a parse of the whole of it.
std::size_t MaxTreeBytes() { return static_cast<std::size_t>(dovrin::dom_detail::DocumentSizeLimit()) / 6; }

bool IsBlank(const xmlChar* s) {
  if (s == nullptr) return true;
  for (; *s; ++s) {
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  }
  return true;
}

// Whether the bytes are UTF-8 of characters that XML allows in text; adds their number to Bytes.
bool IsXMLText(const xmlChar* s, std::size_t& Bytes) {
  if (s == nullptr) return true;
  const xmlChar* start = s;
  while (*s) {
    const unsigned c = *s;
    unsigned code = 0;
    int more = 0;
    if (c < 0x80) {
      if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) return false;
      ++s;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      code = c & 0x1F;
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      code = c & 0x0F;
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      code = c & 0x07;
      more = 3;
    } else {
      return false;
    }
    ++s;
    for (int i = 0; i < more; ++i, ++s) {
      if ((*s & 0xC0) != 0x80) return false;
      code = (code << 6) | (*s & 0x3F);
    }
    const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
      return false;
  }
  const auto length = static_cast<std::size_t>(s - start);
  Bytes += length;
  return length <= kMaxTextBytes;
}

bool IsPlainName(const xmlChar* Name) {
  return Name != nullptr && std::strlen(reinterpret_cast<const char*>(Name)) <= kMaxNameBytes &&
         xmlValidateNCName(Name, 0) == 0;
}

bool IsReservedPrefix(const xmlChar* Prefix) {
  return xmlStrEqual(Prefix, BAD_CAST "xml") || xmlStrEqual(Prefix, BAD_CAST "xmlns");
}

// The declaration of that prefix (null: the default namespace) nearest to the element, as the
// text writes them; null when none is in scope.
xmlNsPtr DeclarationInScope(xmlNodePtr Element, const xmlChar* Prefix) {
  for (xmlNodePtr e = Element; e != nullptr && e->type == XML_ELEMENT_NODE; e = e->parent) {
    for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next) {
      if (xmlStrEqual(ns->prefix, Prefix)) return ns;
    }
  }
  return nullptr;
}

// Whether a node's namespace is the one the text gives it back: the declaration in scope for its
// prefix. An element without namespace must have no default namespace (or xmlns="") in scope.
bool NamespaceReadsBack(xmlNodePtr Element, xmlNsPtr Ns, bool IsAttribute) {
  if (Ns == nullptr) {
    if (IsAttribute) return true;
    const xmlNsPtr declared = DeclarationInScope(Element, nullptr);
    return declared == nullptr || declared->href == nullptr || declared->href[0] == 0;
  }
  if (Ns->type != XML_NAMESPACE_DECL || Ns->href == nullptr || Ns->href[0] == 0) return false;
  if (Ns->prefix == nullptr ? IsAttribute : IsReservedPrefix(Ns->prefix)) return false;
  return DeclarationInScope(Element, Ns->prefix) == Ns;
}

bool DeclarationsReadBack(xmlNodePtr Element, std::size_t& Bytes, int& Count) {
  for (xmlNsPtr ns = Element->nsDef; ns != nullptr; ns = ns->next) {
    ++Count;
    if (ns->type != XML_NAMESPACE_DECL || ns->href == nullptr) return false;
    if (ns->prefix != nullptr && (!IsPlainName(ns->prefix) || IsReservedPrefix(ns->prefix) || ns->href[0] == 0))
      return false;
    if (!IsXMLText(ns->href, Bytes)) return false;
    Bytes += (ns->prefix != nullptr ? std::strlen(reinterpret_cast<const char*>(ns->prefix)) : 0) + 10;
    for (xmlNsPtr other = ns->next; other != nullptr; other = other->next) {
      if (xmlStrEqual(other->prefix, ns->prefix)) return false;
    }
  }
  return true;
}

bool AttributesReadBack(xmlNodePtr Element, bool Bound, std::size_t& Bytes, int& Count) {
  for (xmlAttrPtr a = Element->properties; a != nullptr; a = a->next) {
    ++Count;
    if (a->type != XML_ATTRIBUTE_NODE || (a->_private != nullptr && !Bound) || !IsPlainName(a->name) ||
        xmlStrEqual(a->name, BAD_CAST "xmlns") || !NamespaceReadsBack(Element, a->ns, true))
      return false;
    for (xmlNodePtr c = a->children; c != nullptr; c = c->next) {
      if (c->type != XML_TEXT_NODE || (c->_private != nullptr && !Bound) || !IsXMLText(c->content, Bytes)) return false;
    }
    Bytes += std::strlen(reinterpret_cast<const char*>(a->name)) + 4 +
             (a->ns != nullptr && a->ns->prefix != nullptr ? std::strlen(reinterpret_cast<const char*>(a->ns->prefix)) + 1 : 0);
    // Two attributes of one name and namespace cannot be written.
    for (xmlAttrPtr other = a->next; other != nullptr; other = other->next) {
      if (!xmlStrEqual(other->name, a->name)) continue;
      const xmlChar* uri = a->ns != nullptr ? a->ns->href : nullptr;
      const xmlChar* otherUri = other->ns != nullptr ? other->ns->href : nullptr;
      if (xmlStrEqual(uri, otherUri)) return false;
    }
  }
  return Count <= kMaxAttributes;
}

// Bound: the nodes may carry the binding's node objects (a copy leaves them behind).
bool ChildrenReadBack(xmlNodePtr Parent, int Depth, bool Bound, std::size_t& Bytes) {
  if (Depth > kMaxDepth) return false;
  xmlNodePtr previous = nullptr;
  for (xmlNodePtr c = Parent->children; c != nullptr; previous = c, c = c->next) {
    if ((c->_private != nullptr && !Bound) || c->parent != Parent) return false;
    switch (c->type) {
      case XML_ELEMENT_NODE: {
        int count = 0;
        if (!IsPlainName(c->name) || !NamespaceReadsBack(c, c->ns, false) || !DeclarationsReadBack(c, Bytes, count) ||
            !AttributesReadBack(c, Bound, Bytes, count) || !ChildrenReadBack(c, Depth + 1, Bound, Bytes))
          return false;
        Bytes += 2 * (std::strlen(reinterpret_cast<const char*>(c->name)) +
                      (c->ns != nullptr && c->ns->prefix != nullptr ? std::strlen(reinterpret_cast<const char*>(c->ns->prefix)) + 1 : 0)) +
                 5;
        break;
      }
      case XML_TEXT_NODE:
        // A text written without escaping would not read back as its characters.
        if (!xmlStrEqual(c->name, BAD_CAST "text") || !IsXMLText(c->content, Bytes)) return false;
        break;
      case XML_CDATA_SECTION_NODE:
        // "]]>" would split the section in two; two sections in a row, or an empty one, may be
        // read back otherwise.
        if (c->content == nullptr || c->content[0] == 0 || std::strstr(reinterpret_cast<const char*>(c->content), "]]>") ||
            (previous != nullptr && previous->type == XML_CDATA_SECTION_NODE) || !IsXMLText(c->content, Bytes))
          return false;
        break;
      case XML_COMMENT_NODE: {
        const char* text = reinterpret_cast<const char*>(c->content);
        const std::size_t length = text == nullptr ? 0 : std::strlen(text);
        if (length > 0 && (std::strstr(text, "--") != nullptr || text[length - 1] == '-')) return false;
        if (!IsXMLText(c->content, Bytes)) return false;
        break;
      }
      default:
        return false;
    }
  }
  return Bytes <= MaxTreeBytes();
}

// Whether the whole tree reads back from its text into the same nodes, up to text nodes.
bool TreeReadsBack(xmlDocPtr Doc, bool Bound) {
  if (Doc == nullptr || Doc->intSubset != nullptr || Doc->extSubset != nullptr || Doc->version == nullptr ||
      (Doc->_private != nullptr && !Bound))
    return false;
  std::size_t bytes = 0;
  if (!IsXMLText(Doc->version, bytes) || !IsXMLText(Doc->encoding, bytes)) return false;
  int elements = 0;
  for (xmlNodePtr c = Doc->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) {
      ++elements;
    } else if (c->type != XML_COMMENT_NODE) {
      return false;
    }
  }
  return elements == 1 && ChildrenReadBack(reinterpret_cast<xmlNodePtr>(Doc), 0, Bound, bytes);
}

// What a parse makes of the text nodes: adjacent ones joined, whitespace-only ones gone. A node
// taken out stays with the document until it goes, as every node the DOM takes out does.
void SettleTextNodes(DocumentImpl& Impl, xmlNodePtr Parent) {
  xmlNodePtr c = Parent->children;
  while (c != nullptr) {
    if (c->type == XML_ELEMENT_NODE) {
      SettleTextNodes(Impl, c);
      c = c->next;
      continue;
    }
    if (c->type != XML_TEXT_NODE) {
      c = c->next;
      continue;
    }
    while (c->next != nullptr && c->next->type == XML_TEXT_NODE) {
      xmlNodePtr next = c->next;
      {
        // The neighbour goes only once its text is in the first one.
        const TNoRoomWatch watch;
        xmlNodeAddContent(c, next->content);
        watch.Refuse(u"Memory allocation failed : joining the texts");
      }
      Impl.Detach(next);
    }
    xmlNodePtr after = c->next;
    if (IsBlank(c->content)) Impl.Detach(c);
    c = after;
  }
}

// The version, encoding and standalone that a parse of the document's declaration gives, as
// TDomDocument::Xml writes it and TDomDocument::LoadXml reads it; kept per declaration.
struct TDeclaration {
  QByteArray Version;
  QByteArray Encoding;
  bool HasEncoding = false;
  int Standalone = -1;
};

bool DeclarationAsReadBack(xmlDocPtr Doc, TDeclaration& Result) {
  TDomDocument probe;
  xmlDocPtr p = probe.Impl()->doc;
  {
    const TNoRoomWatch watch;
    xmlChar* version = xmlStrdup(Doc->version);
    watch.Refuse(u"Memory allocation failed : reading the declaration", version);
    xmlFree(const_cast<xmlChar*>(p->version));
    p->version = version;
    if (Doc->encoding != nullptr) {
      p->encoding = xmlStrdup(Doc->encoding);
      watch.Refuse(u"Memory allocation failed : reading the declaration", p->encoding);
    }
  }
  p->standalone = Doc->standalone;
  const QString text = probe.Xml() + QStringLiteral("<r/>\n");
  static TPerThread<std::unordered_map<QString, TDeclaration>> knownOfThreads;
  std::unordered_map<QString, TDeclaration>& known = knownOfThreads.Get();
  if (const auto it = known.find(text); it != known.end()) {
    Result = it->second;
    return true;
  }
  TDomDocument parsed;
  if (!parsed.LoadXml(text)) return false;
  xmlDocPtr d = parsed.Impl()->doc;
  TDeclaration declaration;
  declaration.Version = QByteArray(reinterpret_cast<const char*>(d->version));
  declaration.HasEncoding = d->encoding != nullptr;
  if (declaration.HasEncoding) declaration.Encoding = QByteArray(reinterpret_cast<const char*>(d->encoding));
  declaration.Standalone = d->standalone;
  known.insert_or_assign(text, declaration);
  Result = declaration;
  return true;
}

void SetDeclaration(xmlDocPtr Doc, const TDeclaration& Declaration) {
  const TNoRoomWatch watch;
  xmlChar* version = xmlStrdup(BAD_CAST Declaration.Version.constData());
  xmlChar* encoding = Declaration.HasEncoding ? xmlStrdup(BAD_CAST Declaration.Encoding.constData()) : nullptr;
  if (watch.Failed() || version == nullptr || (Declaration.HasEncoding && encoding == nullptr)) {
    xmlFree(version);
    xmlFree(encoding);
    watch.Refuse(u"Memory allocation failed : setting the declaration", nullptr);
  }
  if (Doc->version != nullptr) xmlFree(const_cast<xmlChar*>(Doc->version));
  Doc->version = version;
  if (Doc->encoding != nullptr) xmlFree(const_cast<xmlChar*>(Doc->encoding));
  Doc->encoding = encoding;
  Doc->standalone = Declaration.Standalone;
}

// Clears what a copy took over from the nodes of the tree it copied.
void ClearCopiedMarks(xmlNodePtr Parent) {
  for (xmlNodePtr c = Parent->children; c != nullptr; c = c->next) {
    c->_private = nullptr;
    if (c->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr a = c->properties; a != nullptr; a = a->next) {
        a->_private = nullptr;
        for (xmlNodePtr t = a->children; t != nullptr; t = t->next) t->_private = nullptr;
      }
      ClearCopiedMarks(c);
    }
  }
}

}  // namespace

bool SettleAsReadBack(TDomDocument& Dom) {
  DocumentImpl& impl = *Dom.Impl();
  TDeclaration declaration;
  if (!TreeReadsBack(impl.doc, false) || !DeclarationAsReadBack(impl.doc, declaration)) return false;
  SettleTextNodes(impl, reinterpret_cast<xmlNodePtr>(impl.doc));
  SetDeclaration(impl.doc, declaration);
  return true;
}

bool CopyAsReadBack(const TDomDocument& Source, TDomDocument& Copy) {
  xmlDocPtr source = Source.Impl()->doc;
  TDeclaration declaration;
  if (!TreeReadsBack(source, true) || !DeclarationAsReadBack(source, declaration)) return false;
  const TNoRoomWatch watch;
  xmlDocPtr copy = xmlCopyDoc(source, 1);
  if (watch.Failed()) {
    if (copy != nullptr) xmlFreeDoc(copy);
    watch.Refuse(u"Memory allocation failed : copying the document");
  }
  if (copy == nullptr) return false;
  copy->_private = nullptr;
  if (copy->URL != nullptr) {
    xmlFree(const_cast<xmlChar*>(copy->URL));
    copy->URL = nullptr;
  }
  ClearCopiedMarks(reinterpret_cast<xmlNodePtr>(copy));
  TDomDocument result;
  DocumentImpl& impl = *result.Impl();
  xmlFreeDoc(impl.doc);
  impl.doc = copy;
  SettleTextNodes(impl, reinterpret_cast<xmlNodePtr>(copy));
  SetDeclaration(copy, declaration);
  Copy = result;
  return true;
}
