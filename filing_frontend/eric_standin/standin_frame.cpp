/*
 * Decides whether a byte buffer is a complete ELSTER document and gathers its header values and
 * data fields. The outer function runs the real check under a guard that turns a lack of memory
 * into a refused frame. The check itself goes from cheap to costly: size, a scan of the raw bytes,
 * the parse, then the structure; a fault found before the structure ends it at once. Structural
 * faults are collected together, so one answer can name several of them.
 */
#include "filing_frontend/eric_standin/standin_frame.h"

#include "platform/out_of_memory.h"
#include "platform/xml_preparse_check.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace eric_standin {

const char* const RequiredHeaderElements[4] = {"Verfahren", "DatenArt", "Vorgang", "HerstellerID"};

namespace {

// A data set whose reading ran out of memory, the parser's or the check's own: refused with the
// cause, as a fault inside the stand-in.
ElsterFrame RefusedForLackOfMemory(const std::string& reason) {
  // WellFormed stays false, so Complete() is false in addition to Refused being set.
  ElsterFrame frame;
  frame.Refused = kInternalError;
  frame.Errors.push_back("Für den Datensatz reicht der Arbeitsspeicher nicht (" + reason + ").");
  return frame;
}

// Compares the local name; libxml2 keeps a namespace prefix apart from it, so the namespace itself
// is not checked.
bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string TextOf(const xmlNode* node) {
  // The content is a fresh allocation that xmlFree releases after the copy; it includes the text
  // of nested elements.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return Trimmed(text);
}

// A declaration's data field: "Kz" followed by digits.
bool IsDataField(const xmlNode* node) {
  if (node->type != XML_ELEMENT_NODE) return false;
  const char* name = reinterpret_cast<const char*>(node->name);
  // Kz81 passes; Kz alone and Kz8a do not.
  if (std::strncmp(name, "Kz", 2) != 0 || name[2] == '\0') return false;
  for (const char* c = name + 2; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

void CollectDataFields(const xmlNode* node, std::vector<std::pair<std::string, std::string>>& fields) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    // A field is not searched further, as its nested text is already in TextOf. Other elements are
    // descended into, which yields the fields in document order at whatever depth they stand.
    if (IsDataField(child))
      fields.emplace_back(reinterpret_cast<const char*>(child->name), TextOf(child));
    else if (child->type == XML_ELEMENT_NODE)
      CollectDataFields(child, fields);
  }
}

}  // namespace

namespace {

ElsterFrame CheckHeldFrame(const char* data, std::size_t length) {
  ElsterFrame frame;
  // An empty or oversized buffer is reported through Errors alone; Refused stays kOk.
  if (!data || length == 0) {
    frame.Errors.push_back("Der Datensatz ist leer.");
    return frame;
  }
  // libxml2 takes the size of a memory buffer as an int.
  if (length > static_cast<std::size_t>(INT_MAX)) {
    frame.Errors.push_back("Der Datensatz ist zu groß.");
    return frame;
  }
  // Must come before the parse: it looks at the raw bytes, so a document with an internal DTD or
  // too many attributes is turned away before libxml2 builds a tree of it.
  const TXmlPreparseFinding finding = CheckXmlBeforeParsing(data, length);
  switch (finding.Kind) {
    case TXmlPreparseFinding::xpNone:
      break;
    case TXmlPreparseFinding::xpUnreadableEncoding:
      frame.Refused = kUnreadableEncoding;
      frame.Errors.push_back("Der Datensatz ist in der Zeichenkodierung '" + finding.Encoding +
                             "' geschrieben; die Gegenstelle liest UTF-8, UTF-16, ISO-8859-x und Windows-125x.");
      return frame;
    case TXmlPreparseFinding::xpEncodingDisagrees:
      frame.Refused = kUnreadableEncoding;
      frame.Errors.push_back("Der Datensatz gibt die Zeichenkodierung '" + finding.Encoding +
                             "' an, seine Bytes sind aber in " + (finding.BytesEncoding.empty() ? "UTF-8 oder einer Ein-Byte-Kodierung" : finding.BytesEncoding) +
                             " geschrieben; Angabe und Bytes müssen übereinstimmen.");
      return frame;
    case TXmlPreparseFinding::xpInternalSubset:
      frame.Refused = kDtdDeclared;
      frame.Errors.push_back("Der Datensatz enthält eine DTD in seinem DOCTYPE (Zeile " + std::to_string(finding.Line) +
                             "); solche Datensätze nimmt die Gegenstelle nicht an.");
      return frame;
    case TXmlPreparseFinding::xpTooManyAttributes:
      frame.Refused = kTooManyAttributes;
      frame.Errors.push_back("Ein Element des Datensatzes hat mehr als " + std::to_string(kXmlMaxAttributesPerElement) +
                             " Attribute (Zeile " + std::to_string(finding.Line) +
                             "); kein ELSTER-Datensatz hat so viele.");
      return frame;
  }
  TXmlParseWatch watch;
  xmlDocPtr document = ParseXmlWatched(data, length, "datensatz.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, watch,
                                       finding.ReadIn.c_str());
  // Freed with the check, also where a copy of its texts finds no room.
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> owned(document, &xmlFreeDoc);
  // The entity test comes first because it applies whether or not a document was built.
  // XML_ERR_NO_MEMORY counts as a lack of memory only without the words "huge text node": that
  // message carries the same code but concerns the document's own size, so it falls through to the
  // not-well-formed branch.
  if (watch.EntityLine != 0) {
    frame.Refused = kEntitiesDeclared;
    frame.Errors.push_back("Der Datensatz deklariert Entitäten in seinem DOCTYPE (Zeile " +
                           std::to_string(watch.EntityLine) + "); solche Datensätze nimmt die Gegenstelle nicht an.");
  } else if (!document && watch.Code == XML_ERR_NO_MEMORY && watch.Message.find("huge text node") == std::string::npos) {
    // The parser's own allocation failed ("Memory allocation failed : growing buffer").
    return RefusedForLackOfMemory(watch.Message);
  } else if (!document) {
    // An entity that no declaration read here defines (one of an external DTD) has no known text.
    std::string message = "Der Datensatz ist kein wohlgeformtes XML";
    if (watch.Level != 0) message += " (Zeile " + std::to_string(watch.Line) + "): " + watch.Message;
    frame.Errors.push_back(message);
  }
  if (!frame.Errors.empty()) return frame;
  frame.WellFormed = true;

  const xmlNode* root = xmlDocGetRootElement(document);
  if (!root || !IsElement(root, "Elster")) {
    frame.Errors.push_back("Das Wurzelelement ist nicht 'Elster'.");
  } else {
    const xmlNode* header = nullptr;
    // Position counts: a DatenTeil satisfies the frame only after the first TransferHeader. The
    // second flag just selects the more exact message.
    bool dataPartAfterHeader = false;
    bool dataPartBeforeHeader = false;
    for (const xmlNode* child = root->children; child; child = child->next) {
      if (IsElement(child, "TransferHeader") && !header) header = child;
      if (IsElement(child, "DatenTeil")) {
        (header ? dataPartAfterHeader : dataPartBeforeHeader) = true;
        CollectDataFields(child, frame.DataFields);
      }
    }
    if (!header) {
      frame.Errors.push_back("Das Element 'TransferHeader' fehlt.");
    } else {
      for (const xmlNode* child = header->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
          const std::string name = reinterpret_cast<const char*>(child->name);
          // The first of repeated elements wins, even if it is empty and a later one has text.
          if (!frame.Header.count(name)) frame.Header[name] = TextOf(child);
        }
      }
      // Absent and empty are told apart: without a HerstellerID the message says "fehlt", with one
      // that holds only blanks it says "leer".
      for (const char* required : RequiredHeaderElements) {
        const auto found = frame.Header.find(required);
        if (found == frame.Header.end())
          frame.Errors.push_back(std::string("Im TransferHeader fehlt das Element '") + required + "'.");
        else if (found->second.empty())
          frame.Errors.push_back(std::string("Im TransferHeader ist das Element '") + required + "' leer.");
      }
    }
    if (!dataPartAfterHeader) {
      frame.Errors.push_back(dataPartBeforeHeader ? "Das Element 'DatenTeil' steht vor dem 'TransferHeader'."
                                                  : "Das Element 'DatenTeil' fehlt.");
    }
  }
  return frame;
}

}  // namespace

ElsterFrame CheckElsterFrame(const char* data, std::size_t length) {
  // The frame is filled through the reference capture; if a reason comes back, whatever was filled
  // so far is discarded for a fresh refused frame.
  ElsterFrame frame;
  const std::optional<std::string> reason =
      RefusedForMemory("reading the data set", [&] { frame = CheckHeldFrame(data, length); });
  return reason ? RefusedForLackOfMemory(*reason) : frame;
}

}  // namespace eric_standin
