#include "platform/xml_dom.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <malloc.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/out_of_memory.h"
#include "platform/outside_file.h"
#include "platform/per_thread.h"
#include "platform/save_file.h"
#include "platform/xml_dom_internal.h"
#include "platform/xml_preparse_check.h"

namespace dovrin::dom_detail {

namespace {

struct ParserInit {
  ParserInit() { xmlInitParser(); }
};

void EnsureParser() { static ParserInit init; }

// libxml2 makes its tables (the encodings among them) at its first use, and where it finds no room
// there its report of the failure reads a name it could not make and ends the process. Made as the
// program starts, while there is room, before any document or allocation that may find none.
[[maybe_unused]] const bool g_parserMadeAtStart = (EnsureParser(), true);

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool IsBlank(const xmlChar* s) {
  if (s == nullptr) return true;
  for (; *s; ++s) {
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  }
  return true;
}

// Drops whitespace-only text nodes of the whole tree (not CDATA sections). Out of line: inlined
// into the load around it, its walk over every node takes more instructions.
[[gnu::noinline]] void DropBlankText(xmlNodePtr first) {
  std::vector<xmlNodePtr> stack;
  for (xmlNodePtr n = first; n != nullptr; n = n->next) stack.push_back(n);
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    if (n->type != XML_ELEMENT_NODE) continue;
    xmlNodePtr c = n->children;
    while (c != nullptr) {
      xmlNodePtr next = c->next;
      if (c->type == XML_TEXT_NODE && IsBlank(c->content)) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      } else if (c->type == XML_ELEMENT_NODE) {
        stack.push_back(c);
      }
      c = next;
    }
  }
}

// The parser's safety limits, as the engine reports them. libxml2 measures a text, a value and a
// name by the bytes it takes in UTF-8, whatever the document's encoding.
QString LimitMessage(const TXmlParseWatch& watch, const QString& message) {
  const QString line = QString::number(watch.Line);
  if (message.startsWith(QLatin1String("Excessive depth in document")) ||
      (message.contains(QLatin1String("depth")) && message.contains(QLatin1String("too deep")))) {
    // The parser lets the document element hold that many levels below it.
    return QStringLiteral("The document nests its elements deeper than the limit of %1 levels (line %2).")
        .arg(xmlParserMaxDepth + 1)
        .arg(line);
  }
  const auto longer = [&line](const char* what, int limit) {
    return QStringLiteral("%1 in the document takes more than the limit of %2 bytes in UTF-8 (line %3).")
        .arg(QLatin1String(what))
        .arg(limit)
        .arg(line);
  };
  // The parser bounds the literals of a DOCTYPE by the bound on names and names them after the
  // production ("Name too long: SystemLiteral", "Name too long: Public ID").
  if (message == QLatin1String("Name too long: SystemLiteral"))
    return longer("A system identifier", XML_MAX_NAME_LENGTH);
  if (message == QLatin1String("Name too long: Public ID")) return longer("A public identifier", XML_MAX_NAME_LENGTH);
  if (watch.Code == XML_ERR_NAME_TOO_LONG || message.startsWith(QLatin1String("Name too long")))
    return longer("A name", XML_MAX_NAME_LENGTH);
  if (message.startsWith(QLatin1String("AttValue length too long"))) return longer("An attribute value", XML_MAX_TEXT_LENGTH);
  if (message.startsWith(QLatin1String("CData section too big"))) return longer("A CDATA section", XML_MAX_TEXT_LENGTH);
  if (message.contains(QLatin1String("huge text node")) || message.contains(QLatin1String("text too long")))
    return longer("A text", XML_MAX_TEXT_LENGTH);
  if (message.startsWith(QLatin1String("Comment too big"))) return longer("A comment", XML_MAX_TEXT_LENGTH);
  if (message.startsWith(QLatin1String("PI ")) && message.endsWith(QLatin1String("too big found")))
    return longer("A processing instruction", XML_MAX_TEXT_LENGTH);
  if (message.contains(QLatin1String("Huge input lookup")))  // "internal error: Huge input lookup"
    return longer("A markup item", XML_MAX_LOOKUP_LIMIT);
  return QString();
}

// A text read with its declared encoding ignored is read as the bytes of its characters in that
// encoding are, where the parser then asks for a blank after the encoding declaration: a text
// without it is refused there, as its bytes are ("Blank needed here"), unless the parse met a fault
// before it.
void AskForTheBlankAfterTheEncoding(const QByteArray& text, xmlDocPtr& parsed, TXmlParseWatch& watch) {
  const TXmlPosition blank = BlankMissingAfterDeclaredEncoding(text.constData(), static_cast<std::size_t>(text.size()));
  if (blank.Line == 0) return;
  const bool faultBefore = parsed == nullptr && watch.EntityLine == 0 && watch.Level != 0 &&
                           (watch.Line < blank.Line || (watch.Line == blank.Line && watch.Column < blank.Column));
  if (faultBefore) return;
  if (parsed != nullptr) xmlFreeDoc(parsed);
  parsed = nullptr;
  watch = TXmlParseWatch{};
  watch.Level = XML_ERR_FATAL;
  watch.Code = XML_ERR_SPACE_REQUIRED;
  watch.Line = blank.Line;
  watch.Column = blank.Column;
  watch.Message = "Blank needed here";
  watch.Stopped = true;
}

// The bound on a document's bytes: what the parser reads at once, unless a test has lowered it.
std::atomic<qint64> documentSizeLimit{INT_MAX};

TDomParseError TooLarge(const QString& url) {
  return TDomParseError{XML_ERR_INTERNAL_ERROR,
                        QString::fromStdString(XmlTooLargeMessage(static_cast<std::size_t>(DocumentSizeLimit()))), 0, 0,
                        url};
}

// The bytes of a document in `encoding` converted to UTF-8 by libxml2's own converter for that
// encoding (the one the parser took); false where the converter cannot be had or fails. Raises
// std::bad_alloc where the conversion finds no room; what it holds of libxml2's goes with it.
bool ConvertedToUtf8(const QByteArray& bytes, const std::string& encoding, QByteArray& utf8) {
  const std::unique_ptr<xmlCharEncodingHandler, decltype(&xmlCharEncCloseFunc)> handler(
      xmlFindCharEncodingHandler(encoding.c_str()), &xmlCharEncCloseFunc);
  if (handler == nullptr) return false;
  // The converter writes into libxml2's buffers, whose sizes are ints: the bytes go in by pieces,
  // and what is left of a piece (the start of a character, or what did not fit) goes on with the
  // next one.
  constexpr qsizetype kPiece = 1 << 20;
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> in(xmlBufferCreateSize(kPiece), &xmlBufferFree);
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> out(xmlBufferCreateSize(2 * kPiece), &xmlBufferFree);
  if (in == nullptr || out == nullptr) throw std::bad_alloc();
  for (qsizetype at = 0;;) {
    if (at < bytes.size() && xmlBufferLength(in.get()) < kPiece) {
      const qsizetype piece = std::min(kPiece, bytes.size() - at);
      const auto* from = reinterpret_cast<const xmlChar*>(bytes.constData() + at);
      if (xmlBufferAdd(in.get(), from, static_cast<int>(piece)) != 0) throw std::bad_alloc();
      at += piece;
    }
    const int left = xmlBufferLength(in.get());
    if (left == 0) return true;
    const int written = xmlCharEncInFunc(handler.get(), out.get(), in.get());
    utf8.append(reinterpret_cast<const char*>(xmlBufferContent(out.get())), xmlBufferLength(out.get()));
    xmlBufferEmpty(out.get());
    if (written < 0 && written != -3) return false;
    // Nothing converted and nothing more to give: the piece ends in the start of a character,
    // which the parser did not read either.
    if (xmlBufferLength(in.get()) == left && at >= bytes.size()) return true;
  }
}

// The characters of a document that the parser read in `encoding`, decoded by libxml2's own
// converter for that encoding, without a byte-order mark; false where the converter cannot be had
// or fails. Raises std::bad_alloc where the characters find no room.
bool DecodedAsTheParserReadIt(const QByteArray& bytes, const std::string& encoding, QString& text) {
  if (encoding == "UTF-8") {
    text = QString::fromUtf8(bytes);
  } else {
    QByteArray utf8;
    // The converter and its buffers go before the characters are made, which then take their room.
    if (!ConvertedToUtf8(bytes, encoding, utf8)) return false;
    text = QString::fromUtf8(utf8);
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return true;
}

// What a file is read with beyond what it has given: a regular file is read in one block of its
// size and one piece, so that the read sees it end (or grow); anything else grows by pieces.
constexpr qint64 kReadPiece = qint64{1} << 20;

// The bytes of a document file, read once, without waiting on what it is (see outside_file.h):
// refused with the system's reason where it cannot be opened or read, a regular file larger than
// the bound by its size before it is read, and whatever else it is (a pipe, a device, a file that
// grows while it is read) once one byte past the bound has been read.
// The block grows by exact sizes, never by the container's own growth, which doubles it: it never
// holds more than what was read and one piece. The allocator moves a block of that size by
// remapping its pages, without a copy. Raises std::bad_alloc where the block cannot be had.
bool ReadDocumentFile(const QString& fileName, QByteArray& bytes, TDomParseError& error) {
  TOutsideFile file;
  if (!file.Open(fileName)) {
    error = TDomParseError{file.Missing() ? -2 : -3, file.Reason(), 0, 0, fileName};
    return false;
  }
  const qint64 limit = DocumentSizeLimit();
  const qint64 size = file.IsRegular() ? file.Size() : 0;
  if (size > limit) {
    error = TooLarge(fileName);
    return false;
  }
  bytes.clear();
  qsizetype filled = 0;
  for (qint64 grow = size + kReadPiece;; grow = kReadPiece) {
    if (filled > limit) {
      bytes = QByteArray();
      error = TooLarge(fileName);
      return false;
    }
    const qsizetype block = filled + static_cast<qsizetype>(std::min<qint64>(grow, limit + 1 - filled));
    bytes.reserve(block);
    bytes.resize(block);
    // The block is filled before it grows again: a pipe gives a few kilobytes at a time.
    while (filled < block) {
      const qint64 read = file.Read(bytes.data() + filled, block - filled);
      if (read < 0) {
        bytes = QByteArray();
        error = TDomParseError{-3, file.Reason(), 0, 0, fileName};
        return false;
      }
      if (read == 0) {
        bytes.resize(filled);
        return true;
      }
      filled += static_cast<qsizetype>(read);
    }
  }
}

TDomParseError FailureOf(const TXmlParseWatch& watch, const QString& url) {
  TDomParseError result;
  result.Url = url;
  if (watch.EntityLine != 0) {
    result.ErrorCode = -8;
    result.Line = watch.EntityLine;
    result.Reason = QStringLiteral(
                        "The document declares entities in its DOCTYPE (line %1); a document with entity "
                        "declarations is not accepted.")
                        .arg(watch.EntityLine);
    return result;
  }
  if (watch.Level == 0 || watch.Code == 0) {
    result.ErrorCode = -1;
    result.Reason = QStringLiteral("The document could not be parsed.");
    return result;
  }
  result.ErrorCode = watch.Code;
  result.Line = watch.Line;
  result.LinePos = watch.Column;
  const QString message = QString::fromStdString(watch.Message);
  const QString limit = LimitMessage(watch, message);
  // A report of no room is named "Memory allocation failed : ..." by the watched parse.
  result.Reason = limit.isEmpty() ? message : limit;
  return result;
}

}  // namespace

namespace {

// Set where a report of the evaluation under way told of memory: libxml2 2.9.14 goes on after
// some of them (a node set that could not grow, a value that could not be made) and may end with
// another error or a result that lacks nodes.
thread_local bool selectionFoundNoRoom = false;

void NoteSelectionError(void*, xmlErrorPtr error) {
  if (error != nullptr && error->code == XML_ERR_NO_MEMORY) selectionFoundNoRoom = true;
}

}  // namespace

DocumentImpl::DocumentImpl() {
  EnsureParser();
  doc = xmlNewDoc(BAD_CAST "1.0");
}

// After the read of a large document, gives what the allocator holds free back to the system: the
// read frees the document's bytes and the parser's buffers, which glibc keeps (it raises the bound
// at which it gives memory back to the size of the largest block freed), and the next read would
// peak above them.
class TGiveBackAfterLargeRead {
 public:
  TGiveBackAfterLargeRead() = default;
  TGiveBackAfterLargeRead(const TGiveBackAfterLargeRead&) = delete;
  TGiveBackAfterLargeRead& operator=(const TGiveBackAfterLargeRead&) = delete;
  ~TGiveBackAfterLargeRead() {
    if (bytes_ >= kLarge) malloc_trim(0);
  }
  void Read(qsizetype bytes) { bytes_ = bytes; }

 private:
  static constexpr qsizetype kLarge = qsizetype{1} << 20;
  qsizetype bytes_ = 0;
};

DocumentImpl::~DocumentImpl() {
  // Only the nodes still outside any tree are freed here, each once; the others go with their tree.
  // Sorted in place: a destructor asks for no memory, which it could not refuse.
  std::sort(orphans.begin(), orphans.end());
  orphans.erase(std::unique(orphans.begin(), orphans.end()), orphans.end());
  const auto roots = std::partition(orphans.begin(), orphans.end(), [](xmlNodePtr n) { return n->parent == nullptr; });
  for (auto n = orphans.begin(); n != roots; ++n) xmlFreeNode(*n);
  if (xpath != nullptr) xmlXPathFreeContext(xpath);
  for (xmlDocPtr d : retired) xmlFreeDoc(d);
  if (doc != nullptr) xmlFreeDoc(doc);
  TGiveBackAfterLargeRead freed;
  freed.Read(largestRead);
}

void DocumentImpl::ReplaceDoc(xmlDocPtr newDoc) {
  // Handles to nodes of the former tree stay valid until this object goes away.
  if (doc != nullptr) retired.push_back(doc);
  doc = newDoc;
}

void DocumentImpl::Orphan(xmlNodePtr node) { orphans.push_back(node); }

xmlXPathContextPtr DocumentImpl::XPathContextFor(xmlNodePtr node) {
  if (xpath == nullptr) {
    xpath = xmlXPathNewContext(node->doc);
    if (xpath == nullptr) RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    xpath->error = &NoteSelectionError;
    xpathNamespacesStale = true;
  }
  if (xpathNamespacesStale) {
    xmlXPathRegisteredNsCleanup(xpath);
    for (const auto& [prefix, uri] : selectionNamespaces) {
      xmlXPathRegisterNs(xpath, BAD_CAST prefix.constData(), BAD_CAST uri.constData());
    }
    xpathNamespacesStale = false;
  }
  // The node may belong to a tree the document has since replaced; what a former selection left
  // in the context counts for nothing.
  xpath->doc = node->doc;
  xpath->node = node;
  xpath->contextSize = -1;
  xpath->proximityPosition = -1;
  return xpath;
}

void DocumentImpl::Detach(xmlNodePtr node) {
  xmlUnlinkNode(node);
  orphans.push_back(node);
}

void DocumentImpl::Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before) {
  if (node->parent != nullptr || node->prev != nullptr || node->next != nullptr) xmlUnlinkNode(node);
  if (node->doc != parent->doc) xmlSetTreeDoc(node, parent->doc);
  node->parent = parent;
  if (before != nullptr) {
    node->next = before;
    node->prev = before->prev;
    if (before->prev != nullptr) {
      before->prev->next = node;
    } else {
      parent->children = node;
    }
    before->prev = node;
  } else {
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last != nullptr) {
      parent->last->next = node;
    } else {
      parent->children = node;
    }
    parent->last = node;
  }
}

qint64 DocumentSizeLimit() { return documentSizeLimit.load(); }

qint64 SetDocumentSizeLimit(qint64 bytes) { return documentSizeLimit.exchange(std::clamp<qint64>(bytes, 0, INT_MAX)); }

void DocumentImpl::RefuseForMemory(const std::string& reason, const QString& url) {
  ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
  lastError = TDomParseError{XML_ERR_NO_MEMORY, QString::fromStdString(reason), 0, 0, url};
}

bool DocumentImpl::LoadFile(const QString& fileName, QString* text) {
  TGiveBackAfterLargeRead giveBack;  // made first, so that it ends after the bytes
  QByteArray bytes;
  TDomParseError error;
  bool read = false;
  if (const auto refusal = RefusedForMemory("reading the file", [&] { read = ReadDocumentFile(fileName, bytes, error); })) {
    bytes = QByteArray();
    RefuseForMemory(*refusal, fileName);
    return false;
  }
  if (!read) {
    ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
    lastError = error;
    return false;
  }
  giveBack.Read(bytes.size());
  return ParseBytes(bytes, fileName, nullptr, 0, text);
}

bool DocumentImpl::ParseBytes(const QByteArray& bytes, const QString& url, const char* forcedEncoding, int extraOptions,
                              QString* text) {
  bool loaded = false;
  std::optional<std::string> decoding;  // the decoding of the characters ran out of memory
  std::optional<std::string> refusal = RefusedForMemory(
      "parsing the document", [&] { loaded = ParseHeldBytes(bytes, url, forcedEncoding, extraOptions, text, decoding); });
  if (decoding) refusal = decoding;
  if (!refusal) return loaded;
  if (text != nullptr) *text = QString();
  RefuseForMemory(*refusal, url);
  return false;
}

bool DocumentImpl::ParseHeldBytes(const QByteArray& bytes, const QString& url, const char* forcedEncoding,
                                  int extraOptions, QString* text, std::optional<std::string>& refusal) {
  if (bytes.size() > DocumentSizeLimit()) {
    ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
    lastError = TooLarge(url);
    return false;
  }
  // Checked before the parser sees the document: it takes time by the square of the attributes
  // of an element, including those an internal DTD subset adds. The parse ends at its first fatal
  // error, so that it does not read on through markup the check read otherwise.
  const TXmlPreparseFinding finding =
      CheckXmlBeforeParsing(bytes.constData(), static_cast<std::size_t>(bytes.size()), forcedEncoding);
  if (finding.Kind != TXmlPreparseFinding::xpNone) {
    lastError = TDomParseError{};
    lastError.Url = url;
    lastError.Line = finding.Line;
    switch (finding.Kind) {
      case TXmlPreparseFinding::xpUnreadableEncoding:
      case TXmlPreparseFinding::xpEncodingDisagrees:
        lastError.ErrorCode = -11;
        lastError.Line = 1;
        lastError.Reason =
            finding.Kind == TXmlPreparseFinding::xpUnreadableEncoding
                ? QStringLiteral("The document is in the encoding \"%1\", which is not accepted; a document is read "
                                 "in UTF-8, UTF-16, ISO-8859-x or Windows-125x.")
                      .arg(QString::fromStdString(finding.Encoding))
                : QStringLiteral("The document declares the encoding \"%1\", but its bytes are written in %2; a "
                                 "document whose declaration and bytes disagree is not accepted.")
                      .arg(QString::fromStdString(finding.Encoding),
                           finding.BytesEncoding.empty() ? QStringLiteral("UTF-8 or a single-byte encoding")
                                                         : QString::fromStdString(finding.BytesEncoding));
        break;
      case TXmlPreparseFinding::xpInternalSubset:
        lastError.ErrorCode = -10;
        lastError.Reason = QStringLiteral(
                               "The document declares a DTD in its DOCTYPE (line %1); a document with an internal "
                               "DTD subset is not accepted.")
                               .arg(finding.Line);
        break;
      default:
        lastError.ErrorCode = -9;
        lastError.Reason =
            QStringLiteral("An element of the document has more attributes than the limit of %1 (line %2).")
                .arg(kXmlMaxAttributesPerElement)
                .arg(finding.Line);
        break;
    }
    ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
    return false;
  }
  largestRead = std::max(largestRead, bytes.size());
  TXmlParseWatch watch;
  const QByteArray urlBytes = QFile::encodeName(url);
  xmlDocPtr read =
      ParseXmlWatched(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                      url.isEmpty() ? nullptr : urlBytes.constData(), forcedEncoding, kParseOptions | extraOptions,
                      watch, finding.ReadIn.c_str());
  if ((extraOptions & XML_PARSE_IGNORE_ENC) != 0) AskForTheBlankAfterTheEncoding(bytes, read, watch);
  if (read == nullptr) {
    lastError = FailureOf(watch, url);
    ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
    return false;
  }
  // Freed with this function, unless it becomes the document's tree.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> parsed(read, &xmlFreeDoc);
  // The document keeps nothing of a DOCTYPE, so that none is ever written.
  for (xmlDtdPtr dtd : {parsed->intSubset, parsed->extSubset}) {
    if (dtd == nullptr) continue;
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(dtd));
    xmlFreeDtd(dtd);
  }
  parsed->intSubset = nullptr;
  parsed->extSubset = nullptr;
  if (text != nullptr) {
    bool decoded = false;
    refusal = RefusedForMemory("decoding the document's characters",
                               [&] { decoded = DecodedAsTheParserReadIt(bytes, finding.ReadIn, *text); });
    if (refusal) return false;
    if (!decoded) {
      *text = QString();
      ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
      lastError = TDomParseError{-1, QStringLiteral("The document could not be parsed."), 0, 0, url};
      return false;
    }
  }
  DropBlankText(parsed->children);
  retired.reserve(retired.size() + 1);  // the former tree finds room before the new one is taken
  ReplaceDoc(parsed.release());
  lastError = TDomParseError{};
  lastError.Url = url;
  return true;
}

QString ToQString(const xmlChar* s) { return s == nullptr ? QString() : QString::fromUtf8(reinterpret_cast<const char*>(s)); }

// The refusal of a text of the document that finds no room.
[[noreturn]] void NoRoomToWrite() {
  RaiseOutOfMemory(u"Memory allocation failed : writing the document's text");
}

// What write() gives: the text or the bytes of a document or a node, made whole, or refused
// (NoRoomToWrite) where any of it finds no room.
template <typename Write>
auto WrittenWhole(Write&& write) -> decltype(write()) {
  decltype(write()) written;
  if (RefusedForMemory("writing the document's text", [&] { written = write(); })) NoRoomToWrite();
  return written;
}

// Writes nodes of a document as XML text (no indentation), as xmlNodeDump writes each, with the
// bytes between them, into one buffer of UTF-8 of which the text is made at its end: in time linear
// in the number and the size of the nodes, and holding the text once in UTF-8 and once in
// characters at the most. xmlNodeDumpOutput writes into the buffer itself, as xmlNodeDump does; a
// save context would write through a second buffer and copy every byte once more. Raises
// EOutOfMemory (NoRoomToWrite) where the text finds no room.
class TNodeWriter {
 public:
  explicit TNodeWriter(xmlDocPtr doc);
  ~TNodeWriter();
  TNodeWriter(const TNodeWriter&) = delete;
  TNodeWriter& operator=(const TNodeWriter&) = delete;
  // Appends the node, with its subtree.
  void Append(xmlNodePtr node);
  // Appends bytes of UTF-8 as they stand (nothing where utf8 is null).
  void AppendBytes(const char* utf8);
  void AppendBytes(const xmlChar* utf8) { AppendBytes(reinterpret_cast<const char*>(utf8)); }
  // The text written, whole.
  QString Text() const;

 private:
  xmlOutputBufferPtr out_ = nullptr;
  // The one thing xmlNodeDumpOutput reads of the document is its document type (one of XHTML 1.0
  // has the elements written as XHTML), which it looks for among the top-level nodes, on every
  // call, before the internal subset. The document type of this DOM's documents is their internal
  // subset (a load keeps none, and SetDocumentType links the one it makes as a top-level node
  // too): a document of nothing but that subset gives the same answer without the walk.
  xmlDoc typeOnly_{};
};

TNodeWriter::TNodeWriter(xmlDocPtr doc) {
  typeOnly_.type = XML_DOCUMENT_NODE;
  typeOnly_.intSubset = doc != nullptr ? doc->intSubset : nullptr;
  out_ = xmlAllocOutputBuffer(nullptr);
  if (out_ == nullptr) NoRoomToWrite();
}

TNodeWriter::~TNodeWriter() { xmlOutputBufferClose(out_); }

void TNodeWriter::Append(xmlNodePtr node) { xmlNodeDumpOutput(out_, &typeOnly_, node, 0, 0, nullptr); }

void TNodeWriter::AppendBytes(const char* utf8) {
  if (utf8 != nullptr) xmlOutputBufferWriteString(out_, utf8);
}

QString TNodeWriter::Text() const {
  // A buffer that found no room has lost what it was given, and gives no content: the text would
  // lack part of it.
  const xmlChar* content = xmlOutputBufferGetContent(out_);
  if (content == nullptr || out_->error != 0) NoRoomToWrite();
  return QString::fromUtf8(reinterpret_cast<const char*>(content), static_cast<qsizetype>(xmlOutputBufferGetSize(out_)));
}

QString NodeToXml(xmlDocPtr doc, xmlNodePtr node) {
  return WrittenWhole([&] {
    TNodeWriter writer(doc);
    writer.Append(node);
    return writer.Text();
  });
}

QString QualifiedName(xmlNodePtr node) {
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    return ToQString(node->ns->prefix) + QLatin1Char(':') + ToQString(node->name);
  }
  return ToQString(node->name);
}

bool HasPrefixedName(xmlNodePtr node, const char* name) {
  const char* colon = std::strchr(name, ':');
  if (colon == nullptr) return false;
  const auto prefixLength = static_cast<int>(colon - name);
  return xmlStrncmp(node->ns->prefix, BAD_CAST name, prefixLength) == 0 && node->ns->prefix[prefixLength] == 0 &&
         xmlStrEqual(node->name, BAD_CAST(colon + 1));
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const char* name) {
  if (element == nullptr || element->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
    if (HasQualifiedName(reinterpret_cast<xmlNodePtr>(a), name)) return a;
  }
  return nullptr;
}

namespace {

void NoteNoRoom(void* watch, xmlErrorPtr error) { static_cast<TNoRoomWatch*>(watch)->Note(error); }

}  // namespace

TNoRoomWatch::TNoRoomWatch() : formerHandler_(xmlStructuredError), formerContext_(xmlStructuredErrorContext) {
  xmlSetStructuredErrorFunc(this, &NoteNoRoom);
}

TNoRoomWatch::~TNoRoomWatch() { xmlSetStructuredErrorFunc(formerContext_, formerHandler_); }

void TNoRoomWatch::Note(const xmlError* error) {
  if (error != nullptr && error->code == XML_ERR_NO_MEMORY) {
    failed_ = true;
    return;
  }
  if (formerHandler_ != nullptr) formerHandler_(formerContext_, const_cast<xmlErrorPtr>(error));
}

xmlNodePtr WholeNewNode(xmlNodePtr node, bool withText) {
  if (node != nullptr && (node->type != XML_ELEMENT_NODE || node->name != nullptr) && (!withText || node->content != nullptr))
    return node;
  if (node != nullptr) xmlFreeNode(node);
  RaiseOutOfMemory(u"Memory allocation failed : making the node");
}

void SetNodeText(xmlNodePtr node, const char* utf8) {
  constexpr const char16_t* kReason = u"Memory allocation failed : setting the text";
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
      node->type == XML_PI_NODE) {
    xmlNodeSetContent(node, BAD_CAST utf8);
    if (node->content == nullptr) RaiseOutOfMemory(kReason);
    return;
  }
  const TNoRoomWatch watch;
  xmlNodeSetContent(node, BAD_CAST utf8);
  watch.Refuse(kReason);
}

void TNoRoomWatch::Refuse(const char16_t* reason, const void* made) const {
  if (failed_ || made == nullptr) RaiseOutOfMemory(reason);
}

void TNoRoomWatch::RefuseFreeing(const char16_t* reason, xmlNodePtr made) const {
  if (!failed_) return;
  if (made != nullptr) xmlFreeNode(made);
  RaiseOutOfMemory(reason);
}

}  // namespace dovrin::dom_detail

using dovrin::dom_detail::DocumentImpl;
using dovrin::dom_detail::ToQString;
using dovrin::dom_detail::TNoRoomWatch;

namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

void RequireElement(xmlNodePtr n, const char* what) {
  if (n == nullptr || n->type != XML_ELEMENT_NODE) {
    throw EDomError(QStringLiteral("%1 needs an element node").arg(QLatin1String(what)));
  }
}

bool CanHaveChildren(xmlNodePtr n) {
  return n != nullptr && (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE ||
                          n->type == XML_DOCUMENT_FRAG_NODE);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDomNode

TDomNode TDomNode::FromHandle(const std::shared_ptr<DocumentImpl>& doc, void* node) {
  return node == nullptr ? TDomNode() : TDomNode(doc, node);
}

TDomNodeType TDomNode::NodeType() const {
  if (node_ == nullptr) return TDomNodeType::Null;
  switch (N(node_)->type) {
    case XML_ELEMENT_NODE: return TDomNodeType::Element;
    case XML_ATTRIBUTE_NODE: return TDomNodeType::Attribute;
    case XML_TEXT_NODE: return TDomNodeType::Text;
    case XML_CDATA_SECTION_NODE: return TDomNodeType::CData;
    case XML_PI_NODE: return TDomNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return TDomNodeType::Comment;
    case XML_DOCUMENT_NODE: return TDomNodeType::Document;
    default: return TDomNodeType::Other;
  }
}

int TDomNode::LineNumber() const {
  // The parser keeps lines up to 65534; a later line is not known.
  if (node_ == nullptr) return 0;
  switch (N(node_)->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return N(node_)->line >= 65535 ? 0 : N(node_)->line;
    default: return 0;  // documents and attributes keep no line
  }
}

QString TDomNode::NodeName() const {
  if (node_ == nullptr) return QString();
  switch (N(node_)->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return dovrin::dom_detail::QualifiedName(N(node_));
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return ToQString(N(node_)->name);
  }
}

QString TDomNode::LocalName() const {
  if (node_ == nullptr) return QString();
  const auto t = N(node_)->type;
  if (t == XML_ELEMENT_NODE || t == XML_ATTRIBUTE_NODE) return ToQString(N(node_)->name);
  return NodeName();
}

QString TDomNode::Prefix() const {
  if (node_ == nullptr) return QString();
  const auto t = N(node_)->type;
  if ((t == XML_ELEMENT_NODE || t == XML_ATTRIBUTE_NODE) && N(node_)->ns != nullptr) return ToQString(N(node_)->ns->prefix);
  return QString();
}

QString TDomNode::NamespaceURI() const {
  if (node_ == nullptr) return QString();
  const auto t = N(node_)->type;
  if ((t == XML_ELEMENT_NODE || t == XML_ATTRIBUTE_NODE) && N(node_)->ns != nullptr) return ToQString(N(node_)->ns->href);
  return QString();
}

QString TDomNode::Text() const {
  if (node_ == nullptr) return QString();
  xmlChar* content = xmlNodeGetContent(N(node_));
  QString result = ToQString(content);
  xmlFree(content);
  return result;
}

void TDomNode::SetText(const QString& value) {
  xmlNodePtr n = N(node_);
  if (n == nullptr) throw EDomError(QStringLiteral("SetText on a null node"));
  const QByteArray utf8 = value.toUtf8();
  if (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE) {
    if (n->children != nullptr && n->children == n->last && n->children->type == XML_TEXT_NODE) {
      dovrin::dom_detail::SetNodeText(n->children, utf8.constData());
      return;
    }
    // The new text is made before the former children go.
    xmlNodePtr text = nullptr;
    if (!value.isEmpty()) text = dovrin::dom_detail::WholeNewNode(xmlNewDocText(n->doc, BAD_CAST utf8.constData()), true);
    while (n->children != nullptr) doc_->Detach(n->children);
    if (text != nullptr) DocumentImpl::Link(n, text, nullptr);
    return;
  }
  if (n->type == XML_ATTRIBUTE_NODE) {
    const TNoRoomWatch watch;
    xmlAttrPtr a = reinterpret_cast<xmlAttrPtr>(n);
    xmlNodePtr owner = a->parent;
    if (owner != nullptr) {
      watch.Refuse(u"Memory allocation failed : setting the attribute", xmlSetNsProp(owner, a->ns, a->name, BAD_CAST utf8.constData()));
    } else {
      xmlNodeSetContent(n, BAD_CAST utf8.constData());
      watch.Refuse(u"Memory allocation failed : setting the attribute");
    }
    return;
  }
  dovrin::dom_detail::SetNodeText(n, utf8.constData());
}

QString TDomNode::NodeValue() const {
  if (node_ == nullptr) return QString();
  switch (N(node_)->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ATTRIBUTE_NODE: return Text();
    default: return QString();
  }
}

void TDomNode::SetNodeValue(const QString& value) {
  if (node_ == nullptr) return;
  switch (N(node_)->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ATTRIBUTE_NODE: SetText(value); break;
    default: throw EDomError(QStringLiteral("This node has no value"));
  }
}

QString TDomNode::Xml() const {
  if (node_ == nullptr) return QString();
  if (N(node_)->type == XML_DOCUMENT_NODE) return TDomDocument(doc_).Xml();
  return dovrin::dom_detail::NodeToXml(N(node_)->doc, N(node_));
}

TDomDocument TDomNode::OwnerDocument() const { return TDomDocument(doc_); }

TDomNode TDomNode::ParentNode() const {
  if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE) return TDomNode();
  return FromHandle(doc_, N(node_)->parent);
}

TDomNode TDomNode::FirstChild() const {
  if (!CanHaveChildren(N(node_))) return TDomNode();
  return FromHandle(doc_, N(node_)->children);
}

TDomNode TDomNode::LastChild() const {
  if (!CanHaveChildren(N(node_))) return TDomNode();
  return FromHandle(doc_, N(node_)->last);
}

TDomNode TDomNode::NextSibling() const {
  if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE) return TDomNode();
  return FromHandle(doc_, N(node_)->next);
}

TDomNode TDomNode::PreviousSibling() const {
  if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE) return TDomNode();
  return FromHandle(doc_, N(node_)->prev);
}

std::vector<TDomNode> TDomNode::ChildNodes() const {
  std::vector<TDomNode> result;
  if (!CanHaveChildren(N(node_))) return result;
  for (xmlNodePtr c = N(node_)->children; c != nullptr; c = c->next) result.push_back(TDomNode(doc_, c));
  return result;
}

int TDomNode::ChildCount() const {
  if (!CanHaveChildren(N(node_))) return 0;
  int count = 0;
  for (xmlNodePtr c = N(node_)->children; c != nullptr; c = c->next) ++count;
  return count;
}

TDomNode TDomNode::ChildAt(int index) const {
  if (!CanHaveChildren(N(node_)) || index < 0) return TDomNode();
  xmlNodePtr c = N(node_)->children;
  for (; c != nullptr && index > 0; c = c->next) --index;
  return FromHandle(doc_, c);
}

TDomNode TDomNode::FirstChildElement(const QString& name) const {
  if (!CanHaveChildren(N(node_))) return TDomNode();
  const QByteArray utf8 = name.toUtf8();
  for (xmlNodePtr c = N(node_)->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && dovrin::dom_detail::HasQualifiedName(c, utf8.constData())) return TDomNode(doc_, c);
  }
  return TDomNode();
}

TDomNode TDomNode::AppendChild(const TDomNode& newChild) { return InsertBefore(newChild, TDomNode()); }

TDomNode TDomNode::InsertBefore(const TDomNode& newChild, const TDomNode& refChild) {
  xmlNodePtr parent = N(node_);
  xmlNodePtr child = N(newChild.node_);
  if (!CanHaveChildren(parent)) throw EDomError(QStringLiteral("This node cannot have children"));
  if (child == nullptr || child->type == XML_ATTRIBUTE_NODE || child->type == XML_DOCUMENT_NODE) {
    throw EDomError(QStringLiteral("The node cannot be inserted here"));
  }
  if (newChild.doc_ != doc_) throw EDomError(QStringLiteral("The node belongs to another document"));
  for (xmlNodePtr p = parent; p != nullptr; p = p->parent) {
    if (p == child) throw EDomError(QStringLiteral("A node cannot be inserted below itself"));
  }
  xmlNodePtr before = N(refChild.node_);
  if (before != nullptr && before->parent != parent) throw EDomError(QStringLiteral("The reference node is not a child of this node"));
  if (before == child) return newChild;
  if (parent->type == XML_DOCUMENT_NODE && child->type == XML_ELEMENT_NODE && xmlDocGetRootElement(parent->doc) != nullptr &&
      xmlDocGetRootElement(parent->doc) != child) {
    throw EDomError(QStringLiteral("Only one top level element is allowed in an XML document."));
  }
  DocumentImpl::Link(parent, child, before);
  return newChild;
}

TDomNode TDomNode::RemoveChild(const TDomNode& oldChild) {
  xmlNodePtr child = N(oldChild.node_);
  if (child == nullptr || child->parent != N(node_) || child->type == XML_ATTRIBUTE_NODE) {
    throw EDomError(QStringLiteral("The node to remove is not a child of this node"));
  }
  doc_->Detach(child);
  return oldChild;
}

TDomNode TDomNode::ReplaceChild(const TDomNode& newChild, const TDomNode& oldChild) {
  InsertBefore(newChild, oldChild);
  RemoveChild(oldChild);
  return oldChild;
}

TDomNode TDomNode::CloneNode(bool deep) const {
  if (node_ == nullptr) return TDomNode();
  const TNoRoomWatch watch;
  xmlNodePtr copy = xmlDocCopyNode(N(node_), N(node_)->doc, deep ? 1 : 2);
  watch.RefuseFreeing(u"Memory allocation failed : copying the node", copy);
  if (copy == nullptr) throw EDomError(QStringLiteral("The node cannot be copied"));
  doc_->Orphan(copy);
  return TDomNode(doc_, copy);
}

bool TDomNode::HasAttribute(const QString& name) const {
  return dovrin::dom_detail::FindAttribute(N(node_), name.toUtf8().constData()) != nullptr;
}

QString TDomNode::GetAttribute(const QString& name) const {
  xmlAttrPtr a = dovrin::dom_detail::FindAttribute(N(node_), name.toUtf8().constData());
  if (a == nullptr) return QString();
  xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
  QString result = ToQString(value);
  xmlFree(value);
  return result;
}

void TDomNode::SetAttribute(const QString& name, const QString& value) {
  xmlNodePtr n = N(node_);
  RequireElement(n, "SetAttribute");
  const QByteArray nameUtf8 = name.toUtf8();
  const QByteArray valueUtf8 = value.toUtf8();
  const TNoRoomWatch watch;
  if (xmlAttrPtr a = dovrin::dom_detail::FindAttribute(n, nameUtf8.constData())) {
    watch.Refuse(u"Memory allocation failed : setting the attribute", xmlSetNsProp(n, a->ns, a->name, BAD_CAST valueUtf8.constData()));
    return;
  }
  if (xmlValidateQName(BAD_CAST nameUtf8.constData(), 0) != 0) {
    throw EDomError(QStringLiteral("\"%1\" is not a valid attribute name").arg(name));
  }
  watch.Refuse(u"Memory allocation failed : setting the attribute", xmlSetProp(n, BAD_CAST nameUtf8.constData(), BAD_CAST valueUtf8.constData()));
}

void TDomNode::RemoveAttribute(const QString& name) {
  xmlAttrPtr a = dovrin::dom_detail::FindAttribute(N(node_), name.toUtf8().constData());
  if (a != nullptr) doc_->Detach(reinterpret_cast<xmlNodePtr>(a));
}

TDomNode TDomNode::GetAttributeNode(const QString& name) const {
  return FromHandle(doc_, dovrin::dom_detail::FindAttribute(N(node_), name.toUtf8().constData()));
}

std::vector<TDomNode> TDomNode::Attributes() const {
  std::vector<TDomNode> result;
  if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE) return result;
  for (xmlAttrPtr a = N(node_)->properties; a != nullptr; a = a->next) result.push_back(TDomNode(doc_, a));
  return result;
}

namespace dovrin::dom_detail {
namespace {

// A selection the tree walk answers: an optional start at the document ("/") or at the context
// node ("./"), child steps, at most one descendant step and only as the last element step, then
// optionally an attribute. Names carry no prefix.
struct TSimpleStep {
  bool Descendant = false;  // "//name", "descendant::name"; otherwise the child axis
  bool AnyElement = false;  // "*"
  QByteArray Name;
  int Position = 0;  // [n]; 0: none
  bool HasAttributeTest = false;  // [@name='value']
  QByteArray TestAttribute;
  QByteArray TestValue;
  bool HasChildTest = false;  // [name=n] with a whole number n
  QByteArray TestChild;
  double TestNumber = 0;
};

struct TSimplePath {
  bool FromDocument = false;
  std::vector<TSimpleStep> Steps;
  QByteArray Attribute;  // the final "@name"; empty: the elements themselves
};

bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; }

class TSimplePathParser {
 public:
  explicit TSimplePathParser(const QString& text) : text_(text) {}

  // The path, or nothing for an expression of any other form (XPath answers those, and raises
  // their errors).
  std::optional<TSimplePath> Parse() {
    TSimplePath path;
    bool descendant = false;  // the step to come follows "//"
    if (At(0) == u'/') {
      path.FromDocument = true;
      descendant = At(1) == u'/';
      pos_ = descendant ? 2 : 1;
    } else if (At(0) == u'.') {
      if (At(1) != u'/') return std::nullopt;
      descendant = At(2) == u'/';
      pos_ = descendant ? 3 : 2;
    }
    for (;;) {
      if (At(pos_) == u'@') {
        // "//@name" only from the document: elsewhere it would take in the node it starts from.
        if (descendant && !(path.FromDocument && path.Steps.empty())) return std::nullopt;
        ++pos_;
        path.Attribute = Name();
        if (path.Attribute.isEmpty() || pos_ != text_.size()) return std::nullopt;
        if (descendant) {
          TSimpleStep any;
          any.Descendant = true;
          any.AnyElement = true;
          path.Steps.push_back(any);
        }
        return path;
      }
      // After a descendant step further element steps would leave document order.
      if (!path.Steps.empty() && path.Steps.back().Descendant) return std::nullopt;
      TSimpleStep step;
      step.Descendant = descendant;
      if (text_.mid(pos_, 12) == QLatin1String("descendant::")) {
        if (descendant) return std::nullopt;
        step.Descendant = true;
        pos_ += 12;
      }
      if (At(pos_) == u'*') {
        step.AnyElement = true;
        ++pos_;
      } else {
        step.Name = Name();
        if (step.Name.isEmpty()) return std::nullopt;
      }
      if (At(pos_) == u'[') {
        if (step.Descendant || !Predicate(step)) return std::nullopt;
      }
      path.Steps.push_back(step);
      if (pos_ == text_.size()) return path;
      if (At(pos_) != u'/') return std::nullopt;
      descendant = At(pos_ + 1) == u'/';
      pos_ += descendant ? 2 : 1;
    }
  }

 private:
  char16_t At(qsizetype i) const { return i < text_.size() ? text_[i].unicode() : u'\0'; }

  QByteArray Name() {
    const qsizetype start = pos_;
    if (!IsNameStart(At(pos_))) return QByteArray();
    while (IsNameChar(At(pos_))) ++pos_;
    return text_.mid(start, pos_ - start).toLatin1();
  }

  void Blanks() {
    while (At(pos_) == u' ') ++pos_;
  }

  // Up to 9 digits; -1 where there are none or more.
  int Digits() {
    const qsizetype start = pos_;
    while (At(pos_) >= u'0' && At(pos_) <= u'9') ++pos_;
    if (pos_ == start || pos_ - start > 9) return -1;
    return text_.mid(start, pos_ - start).toInt();
  }

  // "[n]" with a positive n, "[@name='value']" (the value may stand in double quotes) or
  // "[name=n]" with a whole number n ("=" may have blanks around it).
  bool Predicate(TSimpleStep& step) {
    ++pos_;
    if (IsNameStart(At(pos_))) {
      step.TestChild = Name();
      Blanks();
      if (At(pos_) != u'=') return false;
      ++pos_;
      Blanks();
      const int number = Digits();
      if (number < 0) return false;
      step.TestNumber = number;
      step.HasChildTest = true;
    } else if (At(pos_) == u'@') {
      ++pos_;
      step.TestAttribute = Name();
      if (step.TestAttribute.isEmpty()) return false;
      Blanks();
      if (At(pos_) != u'=') return false;
      ++pos_;
      Blanks();
      const char16_t quote = At(pos_);
      if (quote != u'\'' && quote != u'"') return false;
      const qsizetype end = text_.indexOf(QChar(quote), pos_ + 1);
      if (end < 0) return false;
      step.TestValue = text_.mid(pos_ + 1, end - pos_ - 1).toUtf8();
      step.HasAttributeTest = true;
      pos_ = end + 1;
    } else {
      step.Position = Digits();
      if (step.Position < 1) return false;
    }
    if (At(pos_) != u']') return false;
    ++pos_;
    return true;
  }

  const QString& text_;
  qsizetype pos_ = 0;
};

// The nodes a tree walk may pass by; any other (an entity reference, a DTD, an XInclude marker)
// makes the walk step aside for XPath.
bool IsPlainNode(xmlNodePtr n) {
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return true;
    default: return false;
  }
}

bool IsNamed(const xmlChar* name, const QByteArray& expected) {
  return name != nullptr && name[0] == static_cast<xmlChar>(expected.constData()[0]) &&
         std::strcmp(reinterpret_cast<const char*>(name), expected.constData()) == 0;
}

xmlAttrPtr PlainAttribute(xmlNodePtr element, const QByteArray& name) {
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
    if (a->ns == nullptr && IsNamed(a->name, name)) return a;
  }
  return nullptr;
}

// The text of a node that holds nothing but one text (or nothing); null where it holds more.
const xmlChar* SingleText(xmlNodePtr n) {
  xmlNodePtr c = n->children;
  if (c == nullptr) return BAD_CAST "";
  if (c->type != XML_TEXT_NODE || c->next != nullptr) return nullptr;
  return c->content != nullptr ? c->content : BAD_CAST "";
}

class TSimplePathWalk {
 public:
  TSimplePathWalk(const TSimplePath& path, bool firstOnly, std::vector<xmlNodePtr>& found)
      : path_(path), firstOnly_(firstOnly), found_(found) {}

  // False where the walk met a node it does not know.
  bool Run(xmlNodePtr start) {
    Visit(0, start);
    NoteNodesWalked(walked_);
    return plain_;
  }

 private:
  bool Stopped() const { return !plain_ || (firstOnly_ && !found_.empty()); }

  bool Matches(const TSimpleStep& step, xmlNodePtr n) {
    if (n->type != XML_ELEMENT_NODE) return false;
    if (!step.AnyElement && (n->ns != nullptr || !IsNamed(n->name, step.Name))) return false;
    if (step.HasAttributeTest) {
      xmlAttrPtr a = PlainAttribute(n, step.TestAttribute);
      if (a == nullptr) return false;
      const xmlChar* value = SingleText(reinterpret_cast<xmlNodePtr>(a));
      if (value == nullptr) {
        plain_ = false;
        return false;
      }
      return xmlStrEqual(value, BAD_CAST step.TestValue.constData());
    }
    if (step.HasChildTest) {
      // True where a child of that name holds the number, read as XPath reads a number.
      for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
        if (!IsPlainNode(c)) {
          plain_ = false;
          return false;
        }
        if (c->type != XML_ELEMENT_NODE || c->ns != nullptr || !IsNamed(c->name, step.TestChild)) continue;
        const xmlChar* value = SingleText(c);
        if (value == nullptr) {
          plain_ = false;
          return false;
        }
        if (xmlXPathStringEvalNumber(value) == step.TestNumber) return true;
      }
      return false;
    }
    return true;
  }

  // node: one of the nodes the steps before step k selected.
  void Visit(std::size_t k, xmlNodePtr node) {
    if (k == path_.Steps.size()) {
      if (path_.Attribute.isEmpty()) {
        found_.push_back(node);
      } else if (node->type == XML_ELEMENT_NODE) {
        if (xmlAttrPtr a = PlainAttribute(node, path_.Attribute)) found_.push_back(reinterpret_cast<xmlNodePtr>(a));
      }
      return;
    }
    const TSimpleStep& step = path_.Steps[k];
    if (!step.Descendant) {
      int count = 0;
      for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (!IsPlainNode(c)) {
          plain_ = false;
          return;
        }
        ++walked_;
        if (!Matches(step, c)) {
          if (!plain_) return;
          continue;
        }
        ++count;
        if (step.Position != 0 && count != step.Position) continue;
        Visit(k + 1, c);
        if (Stopped() || step.Position != 0) return;
      }
      return;
    }
    // Every element below node, in document order.
    xmlNodePtr c = node->children;
    while (c != nullptr) {
      if (!IsPlainNode(c)) {
        plain_ = false;
        return;
      }
      ++walked_;
      if (Matches(step, c)) {
        Visit(k + 1, c);
        if (Stopped()) return;
      } else if (!plain_) {
        return;
      }
      if (c->type == XML_ELEMENT_NODE && c->children != nullptr) {
        c = c->children;
        continue;
      }
      while (c->next == nullptr) {
        c = c->parent;
        if (c == node || c == nullptr) return;
      }
      c = c->next;
    }
  }

  const TSimplePath& path_;
  const bool firstOnly_;
  std::vector<xmlNodePtr>& found_;
  bool plain_ = true;
  long long walked_ = 0;
};

// The selections by their text, kept per thread: the engine asks the same few over and over.
// Each is parsed once as a simple path; the others, and the simple ones where the tree walk
// steps aside, are compiled once (compiling costs about as much as evaluating on a document).
// Neither holds a document: a compiled expression resolves its prefixes when it is evaluated.
// The cache starts anew when it is full (texts built from data hardly repeat). It is a standard
// map, whose insert reports a want of memory: Qt's hash finds its room inside functions it declares
// noexcept, where a failed allocation ends the program.
class TSelectionCache {
 public:
  struct TEntry {
    std::optional<TSimplePath> Simple;
    xmlXPathCompExprPtr Compiled = nullptr;
  };

  ~TSelectionCache() {
    Clear();
    if (compiler_ != nullptr) xmlXPathFreeContext(compiler_);
  }

  // The entry of the expression; null for one that does not compile. Valid until the next call. A
  // want of memory is refused, the cache left as it was.
  const TEntry* Find(const QString& xpath) {
    if (const auto it = entries_.find(xpath); it != entries_.end()) return &it->second;
    TEntry entry;
    try {
      entry.Simple = TSimplePathParser(xpath).Parse();
      if (!entry.Simple) {
        entry.Compiled = Compile(xpath);
        if (entry.Compiled == nullptr) return nullptr;
      }
      if (entries_.size() >= kCapacity) Clear();
      return &entries_.emplace(xpath, std::move(entry)).first->second;
    } catch (const std::bad_alloc&) {
      if (entry.Compiled != nullptr) xmlXPathFreeCompExpr(entry.Compiled);
      RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    }
  }

  // The compiled expression, owned by the cache; null for an expression that does not compile.
  xmlXPathCompExprPtr Compiled(const QString& xpath) {
    if (Find(xpath) == nullptr) return nullptr;
    TEntry& entry = entries_.find(xpath)->second;
    if (entry.Compiled == nullptr) entry.Compiled = Compile(xpath);
    return entry.Compiled;
  }

 private:
  static constexpr std::size_t kCapacity = 1024;

  xmlXPathCompExprPtr Compile(const QString& xpath) {
    if (compiler_ == nullptr) {
      compiler_ = xmlXPathNewContext(nullptr);
      if (compiler_ == nullptr) RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
      compiler_->error = [](void*, xmlErrorPtr) {};
      compiler_->dict = nullptr;
    }
    xmlResetError(&compiler_->lastError);
    const QByteArray text = xpath.toUtf8();
    // An expression that found no room is no invalid one. Reports of memory go to the compiler's
    // context, or, where libxml2 names none (the parts of a compiled expression), to the thread.
    TNoRoomWatch watch;
    xmlXPathCompExprPtr compiled = xmlXPathCtxtCompile(compiler_, BAD_CAST text.constData());
    if (watch.Failed() || (compiled == nullptr && compiler_->lastError.code == XML_ERR_NO_MEMORY)) {
      if (compiled != nullptr) xmlXPathFreeCompExpr(compiled);
      RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    }
    return compiled;
  }

  void Clear() {
    for (const auto& [text, e] : entries_) {
      if (e.Compiled != nullptr) xmlXPathFreeCompExpr(e.Compiled);
    }
    entries_.clear();
  }

  xmlXPathContextPtr compiler_ = nullptr;
  std::unordered_map<QString, TEntry> entries_;
};

TSelectionCache& Selections() {
  static TPerThread<TSelectionCache> cache;
  return cache.Get();
}

// The selection's nodes in document order; throws EDomError as the selection does.
void Select(DocumentImpl& doc, xmlNodePtr context, const QString& xpath, bool firstOnly, std::vector<xmlNodePtr>& found) {
  if (SelectSimplePath(xpath, context, firstOnly, found)) return;
  found.clear();
  xmlXPathContextPtr ctx = doc.XPathContextFor(context);
  xmlXPathCompExprPtr comp = Selections().Compiled(xpath);
  xmlResetError(&ctx->lastError);
  xmlXPathObjectPtr obj = nullptr;
  if (comp != nullptr) {
    // libxml2 2.9.14 evaluates a compiled expression in a context of its own that it makes first
    // (the context and its stack of ten values), and reads that context where it found no room
    // for it. The room for both is asked for first and given back at once: the evaluation's first
    // two allocations take it again.
    void* evaluation = std::malloc(sizeof(xmlXPathParserContext));
    void* values = evaluation == nullptr ? nullptr : std::malloc(10 * sizeof(xmlXPathObjectPtr));
    std::free(values);
    std::free(evaluation);
    if (values == nullptr) RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    // Reports of memory go to the context's handler, or, where libxml2 names no context (a node
    // set that could not grow), to the thread's.
    TNoRoomWatch watch;
    selectionFoundNoRoom = false;
    obj = xmlXPathCompiledEval(comp, ctx);
    if (watch.Failed() || selectionFoundNoRoom || (obj == nullptr && ctx->lastError.code == XML_ERR_NO_MEMORY)) {
      if (obj != nullptr) xmlXPathFreeObject(obj);
      RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    }
  }
  if (obj == nullptr) throw EDomError(QStringLiteral("Invalid XPath expression: %1").arg(xpath));
  if (obj->type == XPATH_NODESET && obj->nodesetval != nullptr) {
    try {
      NoteNodesWalked(obj->nodesetval->nodeNr);
      for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
        xmlNodePtr n = obj->nodesetval->nodeTab[i];
        if (n->type == XML_NAMESPACE_DECL) continue;
        found.push_back(n);
      }
    } catch (const std::bad_alloc&) {
      xmlXPathFreeObject(obj);
      RaiseOutOfMemory(u"Memory allocation failed : selecting nodes");
    }
  } else if (obj->type != XPATH_NODESET) {
    xmlXPathFreeObject(obj);
    throw EDomError(QStringLiteral("The XPath expression does not select nodes: %1").arg(xpath));
  }
  xmlXPathFreeObject(obj);
}

}  // namespace

namespace {

thread_local long long nodesWalkedOfThisThread = 0;

}  // namespace

void NoteNodesWalked(long long Count) { nodesWalkedOfThisThread += Count; }

bool SelectSimplePath(const QString& xpath, xmlNodePtr context, bool firstOnly, std::vector<xmlNodePtr>& found) {
  found.clear();
  if (context == nullptr || (context->type != XML_ELEMENT_NODE && context->type != XML_DOCUMENT_NODE)) return false;
  const TSelectionCache::TEntry* entry = Selections().Find(xpath);
  if (entry == nullptr || !entry->Simple) return false;
  const TSimplePath& path = *entry->Simple;
  xmlNodePtr start = path.FromDocument ? reinterpret_cast<xmlNodePtr>(context->doc) : context;
  if (start == nullptr) return false;
  if (TSimplePathWalk(path, firstOnly, found).Run(start)) return true;
  found.clear();
  return false;
}

}  // namespace dovrin::dom_detail

long long DomNodesWalkedOfThisThread() { return dovrin::dom_detail::nodesWalkedOfThisThread; }

std::vector<TDomNode> TDomNode::SelectNodes(const QString& xpath) const {
  std::vector<TDomNode> result;
  if (node_ == nullptr) return result;
  std::vector<xmlNodePtr> found;
  dovrin::dom_detail::Select(*doc_, N(node_), xpath, false, found);
  result.reserve(found.size());
  for (xmlNodePtr n : found) result.push_back(TDomNode(doc_, n));
  return result;
}

TDomNode TDomNode::SelectSingleNode(const QString& xpath) const {
  if (node_ == nullptr) return TDomNode();
  std::vector<xmlNodePtr> found;
  dovrin::dom_detail::Select(*doc_, N(node_), xpath, true, found);
  return found.empty() ? TDomNode() : TDomNode(doc_, found.front());
}

// ---------------------------------------------------------------------------------------------
// TDomDocument

TDomDocument::TDomDocument() : impl_(std::make_shared<DocumentImpl>()) {}

bool TDomDocument::Load(const QString& fileName) { return impl_->LoadFile(fileName, nullptr); }

bool TDomDocument::Load(const QString& fileName, QString& text) {
  text.clear();
  return impl_->LoadFile(fileName, &text);
}

bool TDomDocument::LoadXml(const QString& xml) {
  // Every character takes at least one byte in UTF-8: a text of more characters than the bound is
  // refused without its bytes.
  if (xml.size() > dovrin::dom_detail::DocumentSizeLimit()) {
    impl_->ReplaceDoc(xmlNewDoc(BAD_CAST "1.0"));
    impl_->lastError = dovrin::dom_detail::TooLarge(QString());
    return false;
  }
  dovrin::dom_detail::TGiveBackAfterLargeRead giveBack;  // made first, so that it ends after the bytes
  QByteArray bytes;
  if (const auto refusal = RefusedForMemory("converting the text to UTF-8", [&] { bytes = xml.toUtf8(); })) {
    impl_->RefuseForMemory(*refusal, QString());
    return false;
  }
  giveBack.Read(bytes.size());
  return impl_->ParseBytes(bytes, QString(), "UTF-8", XML_PARSE_IGNORE_ENC);
}

bool TDomDocument::LoadXmlBytes(const QByteArray& xml) {
  dovrin::dom_detail::TGiveBackAfterLargeRead giveBack;
  giveBack.Read(xml.size());
  return impl_->ParseBytes(xml, QString(), nullptr);
}

TDomParseError TDomDocument::ParseError() const { return impl_->lastError; }

void TDomDocument::RaiseWhereOutOfMemory() const {
  if (impl_->lastError.OutOfMemory()) throw EDomError(impl_->lastError);
}

QString TDomDocument::Xml() const {
  return dovrin::dom_detail::WrittenWhole([this] {
    xmlDocPtr doc = impl_->doc;
    dovrin::dom_detail::TNodeWriter writer(doc);
    writer.AppendBytes("<?xml version=\"");
    writer.AppendBytes(doc->version);
    writer.AppendBytes("\"");
    if (doc->encoding != nullptr) {
      writer.AppendBytes(" encoding=\"");
      writer.AppendBytes(doc->encoding);
      writer.AppendBytes("\"");
    }
    if (doc->standalone == 1) writer.AppendBytes(" standalone=\"yes\"");
    if (doc->standalone == 0) writer.AppendBytes(" standalone=\"no\"");
    writer.AppendBytes("?>\n");
    for (xmlNodePtr c = doc->children; c != nullptr; c = c->next) {
      if (c->type == XML_DTD_NODE) continue;
      writer.Append(c);
      writer.AppendBytes("\n");
    }
    return writer.Text();
  });
}

QByteArray TDomDocument::SaveToBytes(bool indent) const {
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(impl_->doc, &mem, &size, nullptr, indent ? 1 : 0);
  if (mem == nullptr) {
    // No bytes at all: the writer found no room, or (as before) the encoding cannot be written.
    const char* encoding = reinterpret_cast<const char*>(impl_->doc->encoding);
    const std::unique_ptr<xmlCharEncodingHandler, decltype(&xmlCharEncCloseFunc)> handler(
        encoding != nullptr ? xmlFindCharEncodingHandler(encoding) : nullptr, &xmlCharEncCloseFunc);
    if (encoding == nullptr || handler != nullptr) dovrin::dom_detail::NoRoomToWrite();
    return QByteArray();
  }
  const auto free = [](xmlChar* text) { xmlFree(text); };
  const std::unique_ptr<xmlChar, decltype(free)> written(mem, free);
  return dovrin::dom_detail::WrittenWhole([&] { return QByteArray(reinterpret_cast<const char*>(mem), size); });
}

QByteArray TDomDocument::SaveToBytesWithoutEmptyTags(bool indent) const {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) dovrin::dom_detail::NoRoomToWrite();
  int options = XML_SAVE_NO_EMPTY;
  if (indent) options |= XML_SAVE_FORMAT;
  const char* encoding = reinterpret_cast<const char*>(impl_->doc->encoding);
  xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, encoding, options);
  if (ctxt == nullptr) {
    xmlBufferFree(buffer);
    throw EDomError(QStringLiteral("The encoding \"%1\" cannot be written").arg(QString::fromUtf8(encoding)));
  }
  const long written = xmlSaveDoc(ctxt, impl_->doc);
  // A buffer that found no room has lost what it was given.
  const bool whole = xmlSaveClose(ctxt) >= 0;
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> held(buffer, &xmlBufferFree);
  if (written < 0) throw EDomError(QStringLiteral("The document cannot be written"));
  if (!whole) dovrin::dom_detail::NoRoomToWrite();
  return dovrin::dom_detail::WrittenWhole(
      [&] { return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer)); });
}

void TDomDocument::SetDocumentType(const QString& name, const QString& publicId, const QString& systemId) {
  xmlDocPtr doc = impl_->doc;
  if (xmlDtdPtr old = xmlGetIntSubset(doc)) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(old));
    xmlFreeDtd(old);
  }
  const QByteArray n = name.toUtf8();
  const QByteArray p = publicId.toUtf8();
  const QByteArray s = systemId.toUtf8();
  xmlCreateIntSubset(doc, BAD_CAST n.constData(), publicId.isEmpty() ? nullptr : BAD_CAST p.constData(),
                     systemId.isEmpty() ? nullptr : BAD_CAST s.constData());
}

void TDomDocument::Save(const QString& fileName, bool indent) const {
  QString reason;
  if (!SaveFileAtOnce(fileName, SaveToBytes(indent), reason))
    throw EDomError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, reason));
}

QString TDomDocument::Version() const { return ToQString(impl_->doc->version); }

void TDomDocument::SetVersion(const QString& version) {
  const TNoRoomWatch watch;
  xmlChar* copy = xmlStrdup(BAD_CAST version.toUtf8().constData());
  watch.Refuse(u"Memory allocation failed : setting the declaration", copy);
  if (impl_->doc->version != nullptr) xmlFree(const_cast<xmlChar*>(impl_->doc->version));
  impl_->doc->version = copy;
}

QString TDomDocument::Encoding() const { return ToQString(impl_->doc->encoding); }

void TDomDocument::SetEncoding(const QString& encoding) {
  xmlChar* copy = nullptr;
  if (!encoding.isEmpty()) {
    const TNoRoomWatch watch;
    copy = xmlStrdup(BAD_CAST encoding.toUtf8().constData());
    watch.Refuse(u"Memory allocation failed : setting the declaration", copy);
  }
  if (impl_->doc->encoding != nullptr) xmlFree(const_cast<xmlChar*>(impl_->doc->encoding));
  impl_->doc->encoding = copy;
}

TDomNode TDomDocument::DocumentElement() const { return TDomNode::FromHandle(impl_, xmlDocGetRootElement(impl_->doc)); }

void TDomDocument::SetDocumentElement(const TDomNode& element) {
  xmlNodePtr n = N(element.node_);
  RequireElement(n, "SetDocumentElement");
  if (element.doc_ != impl_) throw EDomError(QStringLiteral("The node belongs to another document"));
  xmlNodePtr old = xmlDocGetRootElement(impl_->doc);
  if (old == n) return;
  if (old != nullptr) {
    DocumentImpl::Link(reinterpret_cast<xmlNodePtr>(impl_->doc), n, old);
    impl_->Detach(old);
  } else {
    DocumentImpl::Link(reinterpret_cast<xmlNodePtr>(impl_->doc), n, nullptr);
  }
}

TDomNode TDomDocument::AsNode() const { return TDomNode(impl_, reinterpret_cast<xmlNodePtr>(impl_->doc)); }

TDomNode TDomDocument::CreateElement(const QString& name, const QString& namespaceURI) {
  const QByteArray utf8 = name.toUtf8();
  if (xmlValidateQName(BAD_CAST utf8.constData(), 0) != 0) {
    throw EDomError(QStringLiteral("\"%1\" is not a valid element name").arg(name));
  }
  xmlNodePtr n = nullptr;
  if (namespaceURI.isEmpty()) {
    n = dovrin::dom_detail::WholeNewNode(xmlNewDocNode(impl_->doc, nullptr, BAD_CAST utf8.constData(), nullptr), false);
  } else {
    const TNoRoomWatch watch;
    const int colon = utf8.indexOf(':');
    const QByteArray prefix = colon < 0 ? QByteArray() : utf8.left(colon);
    const QByteArray local = colon < 0 ? utf8 : utf8.mid(colon + 1);
    n = xmlNewDocNode(impl_->doc, nullptr, BAD_CAST local.constData(), nullptr);
    if (n != nullptr) {
      xmlNsPtr ns = xmlNewNs(n, BAD_CAST namespaceURI.toUtf8().constData(), prefix.isEmpty() ? nullptr : BAD_CAST prefix.constData());
      xmlSetNs(n, ns);
    }
    watch.RefuseFreeing(u"Memory allocation failed : making the node", n);
    watch.Refuse(u"Memory allocation failed : making the node", n);
  }
  impl_->Orphan(n);
  return TDomNode(impl_, n);
}

TDomNode TDomDocument::CreateTextNode(const QString& text) {
  xmlNodePtr n = dovrin::dom_detail::WholeNewNode(xmlNewDocText(impl_->doc, BAD_CAST text.toUtf8().constData()), true);
  impl_->Orphan(n);
  return TDomNode(impl_, n);
}

TDomNode TDomDocument::CreateCDataSection(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  xmlNodePtr n =
      dovrin::dom_detail::WholeNewNode(xmlNewCDataBlock(impl_->doc, BAD_CAST utf8.constData(), static_cast<int>(utf8.size())), true);
  impl_->Orphan(n);
  return TDomNode(impl_, n);
}

TDomNode TDomDocument::CreateComment(const QString& text) {
  xmlNodePtr n = dovrin::dom_detail::WholeNewNode(xmlNewDocComment(impl_->doc, BAD_CAST text.toUtf8().constData()), true);
  impl_->Orphan(n);
  return TDomNode(impl_, n);
}

TDomNode TDomDocument::CreateProcessingInstruction(const QString& target, const QString& data) {
  const TNoRoomWatch watch;
  xmlNodePtr n = xmlNewDocPI(impl_->doc, BAD_CAST target.toUtf8().constData(), BAD_CAST data.toUtf8().constData());
  watch.RefuseFreeing(u"Memory allocation failed : making the node", n);
  if (n == nullptr) throw EDomError(QStringLiteral("\"%1\" is not a valid processing instruction").arg(target));
  impl_->Orphan(n);
  return TDomNode(impl_, n);
}

void TDomDocument::SetSelectionNamespaces(const QString& declarations) {
  impl_->selectionNamespaces.clear();
  impl_->xpathNamespacesStale = true;
  // xmlns:prefix='uri' or xmlns:prefix="uri", separated by blanks.
  int pos = 0;
  const QString text = declarations;
  while (true) {
    const int start = text.indexOf(QLatin1String("xmlns:"), pos);
    if (start < 0) break;
    const int eq = text.indexOf(QLatin1Char('='), start);
    if (eq < 0 || eq + 1 >= text.size()) break;
    const QChar quote = text.at(eq + 1);
    const int end = text.indexOf(quote, eq + 2);
    if (end < 0) break;
    impl_->selectionNamespaces.emplace_back(text.mid(start + 6, eq - start - 6).trimmed().toUtf8(),
                                            text.mid(eq + 2, end - eq - 2).toUtf8());
    pos = end + 1;
  }
}

void TDomDocument::SetSchemas(const TDomSchemaCache& schemas) { impl_->schemas = std::make_shared<TDomSchemaCache>(schemas); }

TDomParseError TDomDocument::Validate() {
  if (!impl_->schemas) {
    impl_->lastError = TDomParseError{-4, QStringLiteral("No schema is attached to the document."), 0, 0, QString()};
    return impl_->lastError;
  }
  impl_->lastError = impl_->schemas->Validate(*this);
  return impl_->lastError;
}

// ---------------------------------------------------------------------------------------------
// TDomSchemaCache

namespace dovrin::dom_detail {

struct SchemaCacheImpl {
  struct Entry {
    QString namespaceURI;
    xmlSchemaPtr schema = nullptr;
  };
  std::vector<Entry> entries;
  ~SchemaCacheImpl() {
    for (auto& e : entries) xmlSchemaFree(e.schema);
  }
};

namespace {

// The errors of a schema's compilation or of a validation. The handler is called from inside
// libxml2, where no exception may pass: a message that finds no room is noted, and the caller
// refuses the work for memory once libxml2 has returned.
struct ErrorCollector {
  QStringList messages;
  int firstCode = 0;
  int firstLine = 0;
  bool noRoom = false;
  static void Handler(void* data, xmlErrorPtr error) {
    auto* self = static_cast<ErrorCollector*>(data);
    if (error == nullptr) return;
    if (error->code == XML_ERR_NO_MEMORY) self->noRoom = true;
    try {
      if (self->messages.isEmpty()) {
        self->firstCode = error->code;
        self->firstLine = error->line;
      }
      self->messages << QString::fromUtf8(error->message).trimmed();
    } catch (const std::bad_alloc&) {
      self->noRoom = true;
    }
  }
};

void AddSchema(SchemaCacheImpl& impl, const QString& namespaceURI, xmlSchemaParserCtxtPtr pctxt, const QString& what) {
  if (pctxt == nullptr) throw EDomError(QStringLiteral("The schema \"%1\" cannot be read").arg(what));
  ErrorCollector errors;
  xmlSchemaSetParserStructuredErrors(pctxt, &ErrorCollector::Handler, &errors);
  xmlSchemaPtr schema = xmlSchemaParse(pctxt);
  xmlSchemaFreeParserCtxt(pctxt);
  if (errors.noRoom) {
    if (schema != nullptr) xmlSchemaFree(schema);
    RaiseOutOfMemory(u"Memory allocation failed : compiling the schema");
  }
  if (schema == nullptr) {
    throw EDomError(QStringLiteral("The schema \"%1\" cannot be compiled: %2").arg(what, errors.messages.value(0)));
  }
  for (auto& e : impl.entries) {
    if (e.namespaceURI == namespaceURI) {
      xmlSchemaFree(e.schema);
      e.schema = schema;
      return;
    }
  }
  impl.entries.push_back({namespaceURI, schema});
}

}  // namespace
}  // namespace dovrin::dom_detail

TDomSchemaCache::TDomSchemaCache() : impl_(std::make_shared<dovrin::dom_detail::SchemaCacheImpl>()) {
  dovrin::dom_detail::EnsureParser();
}

void TDomSchemaCache::Add(const QString& namespaceURI, const QString& schemaFileName) {
  QFile file(schemaFileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EDomError(QStringLiteral("The schema \"%1\" cannot be read").arg(schemaFileName));
  }
  const QByteArray bytes = file.readAll();
  // Parsed from memory with the file name as base, so that includes resolve beside it.
  xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()),
                                QFile::encodeName(schemaFileName).constData(), nullptr,
                                dovrin::dom_detail::kParseOptions);
  if (doc == nullptr) throw EDomError(QStringLiteral("The schema \"%1\" is not well-formed XML").arg(schemaFileName));
  xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewDocParserCtxt(doc);
  try {
    dovrin::dom_detail::AddSchema(*impl_, namespaceURI, pctxt, schemaFileName);
  } catch (...) {
    xmlFreeDoc(doc);
    throw;
  }
  xmlFreeDoc(doc);
}

void TDomSchemaCache::AddFromText(const QString& namespaceURI, const QByteArray& schemaText) {
  xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewMemParserCtxt(schemaText.constData(), static_cast<int>(schemaText.size()));
  dovrin::dom_detail::AddSchema(*impl_, namespaceURI, pctxt, QStringLiteral("(text)"));
}

int TDomSchemaCache::Length() const { return static_cast<int>(impl_->entries.size()); }

TDomParseError TDomSchemaCache::Validate(const TDomDocument& document) const {
  TDomParseError result;
  const TDomNode root = document.DocumentElement();
  if (root.IsNull()) {
    result.ErrorCode = -5;
    result.Reason = QStringLiteral("The document has no document element.");
    return result;
  }
  const QString ns = root.NamespaceURI();
  xmlSchemaPtr schema = nullptr;
  for (const auto& e : impl_->entries) {
    if (e.namespaceURI == ns) schema = e.schema;
  }
  if (schema == nullptr) {
    result.ErrorCode = -6;
    result.Reason = QStringLiteral("No schema is loaded for the namespace \"%1\".").arg(ns);
    return result;
  }
  xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema);
  dovrin::dom_detail::ErrorCollector errors;
  int rc = -1;
  if (vctxt != nullptr) {
    xmlSchemaSetValidStructuredErrors(vctxt, &dovrin::dom_detail::ErrorCollector::Handler, &errors);
    rc = xmlSchemaValidateDoc(vctxt, document.Impl()->doc);
    xmlSchemaFreeValidCtxt(vctxt);
  }
  if (vctxt == nullptr || errors.noRoom) {
    // Not a fault of the document: it may be validated once there is room.
    result.ErrorCode = XML_ERR_NO_MEMORY;
    result.Reason = QStringLiteral("Memory allocation failed : validating the document");
    return result;
  }
  if (rc != 0) {
    result.ErrorCode = errors.firstCode != 0 ? errors.firstCode : (rc < 0 ? -7 : rc);
    result.Reason = errors.messages.isEmpty() ? QStringLiteral("The document is not valid.") : errors.messages.front();
    result.Line = errors.firstLine;
  }
  return result;
}
