#pragma once
// The checks of a document's bytes before it is parsed, and the watch on the parse itself, shared
// by the DOM and the local ERiC stand-in (free of Qt for the stand-in's sake). No document this
// program reads needs what they refuse:
// - an encoding the checks cannot read as the parser will: they read UTF-8, UTF-16 and the
//   ISO-8859 and Windows single-byte encodings, in which every character that matters to them
//   is one code unit of its ASCII value; and a declared encoding that disagrees with the bytes
//   or with their byte-order mark;
// - an internal DTD subset: the attribute defaults of an <!ATTLIST> are added to each element
//   of that name as it is parsed, past the bound on the attributes; reporting and ELSTER
//   documents have no DTD (a DOCTYPE naming only an external one stays accepted: it is never
//   read);
// - an element with more attributes than kXmlMaxAttributesPerElement: libxml2 compares each
//   attribute of an element with all the others, so a document with tens of thousands of them
//   on one element takes minutes to parse. ReportingDocument.xsd gives no element more than 12
//   attributes (AdditionalDocumentReference, which also takes a few free ones), and the elements
//   of an ELSTER document carry a handful (version, art, id and namespace declarations).
// The checks read the document as the grammar reads it (a "<!DOCTYPE" inside a comment is text).
// Where a document is not well-formed, the parser reads on after its first fatal error, through
// markup the checks read otherwise; the watched parse (ParseXmlWatched) ends the parse there.

#include <cstddef>
#include <string>

struct _xmlDoc;

inline constexpr int kXmlMaxAttributesPerElement = 256;

// The reason given for a document larger than the bound on a document's bytes, which is at most
// what the parser reads at once (INT_MAX bytes).
std::string XmlTooLargeMessage(std::size_t limit);

// What the checks before parsing found in a document's bytes.
struct TXmlPreparseFinding {
  enum TKind { xpNone, xpUnreadableEncoding, xpEncodingDisagrees, xpInternalSubset, xpTooManyAttributes };
  TKind Kind = xpNone;
  int Line = 0;          // the line (from 1) of the DOCTYPE or of the element with too many attributes
  // The encoding that cannot be read or that disagrees, as the document names it; for bytes whose
  // byte-order mark or first four bytes tell an encoding the checks do not read (UTF-32, EBCDIC),
  // the bytes' own where the declared one does not read them as such.
  std::string Encoding;
  // For xpEncodingDisagrees: what the bytes are written in, "UTF-16LE" or "UTF-16BE", or "UTF-8"
  // where a byte-order mark says so; empty for UTF-8 or a single-byte encoding without a mark.
  std::string BytesEncoding;
  // Where the encoding is neither unreadable nor disagrees: the encoding the parser reads the bytes
  // in, "UTF-8", "UTF-16LE", "UTF-16BE" or the single-byte encoding as the declaration names it.
  std::string ReadIn;
};

// Checks the bytes as the parser will read them: in the forced encoding when one is given (the
// parser then ignores the declaration), else as libxml2 tells the encoding (the byte-order mark or
// the first four bytes, then the declaration). The first finding of: an unreadable encoding or one
// that disagrees with the bytes, an internal DTD subset, an element with more attributes than the
// limit.
TXmlPreparseFinding CheckXmlBeforeParsing(const char* data, std::size_t size, const char* forcedEncoding = nullptr,
                                          int limit = kXmlMaxAttributesPerElement);

// A place in a document: its line and column (from 1) as the parser counts them.
struct TXmlPosition {
  int Line = 0;  // 0 for none
  int Column = 0;
};

// Where the XML declaration of a text in UTF-8 lacks the blank that XML 1.0 puts after the
// encoding declaration, as the parser asks for it where it reads the declared encoding: after the
// name of any encoding but UTF-8 and UTF-16 it wants a blank or "?>", and says "Blank needed here"
// at what stands there instead. A parse with the declared encoding ignored asks for nothing there,
// so its caller asks for it. The place of the character after the encoding's closing quote; none
// where the blank or "?>" is there, or where the declaration does not come that far in the form
// "<?xml" S version Eq value S encoding Eq value (a declaration that holds a fault before that
// place meets the parser's own report of it first).
TXmlPosition BlankMissingAfterDeclaredEncoding(const char* data, std::size_t size);

// What one parse met: the fault that stopped it (where none did, the first of its most severe
// errors), and where the document first declared an entity.
struct TXmlParseWatch {
  int Level = 0;  // libxml2's xmlErrorLevel of the error kept; 0 for none
  int Code = 0;
  int Line = 0;
  int Column = 0;
  std::string Message;  // trimmed
  int EntityLine = 0;   // the line of the first entity declaration, 0 for none
  // The parse was stopped before the document's end: it is not accepted. Besides a fatal error
  // (also one of the decoder, at a byte the document's encoding cannot decode), the tree
  // builder's report that it ran out of room (a text past its limit) and an entity declaration,
  // a reference to an entity that no declaration read here defines (one of an external DTD,
  // which is never read) stops it: its text is not known, and it would be saved as a reference
  // nothing declares. What the parser reports after the stop leaves the fault kept.
  bool Stopped = false;
  int Errors = 0;  // errors and warnings reported, also after the stop
};

// What the watched parses of the calling thread have read, counted in figures that no machine's
// speed changes: the parses, and the names the parser took in them (each element, attribute,
// target and entity name, once per parse), in all and after the parse was stopped. Markup costs
// the parser by its names: the attributes of one element by the square of their number.
struct TXmlParseTally {
  long long Parses = 0;
  long long Names = 0;
  long long NamesAfterStop = 0;
};
TXmlParseTally XmlParseTallyOfThisThread();

// Parses the document with libxml2's parser as it parses a document held in memory
// (xmlCtxtReadMemory with the options given; the encoding forced when one is given) and notes in
// the watch what the parse meets, libxml2's own reports included (none of them reaches standard
// error). At the first fatal error, the first entity declaration or the first undeclared entity
// the parse ends where it stands: nothing of libxml2 is halted from inside the parse (a halt frees
// the text that the function meeting the fault still reads); the parser's state is set to its end
// and every character of its input becomes the NUL that ends it, so that no function reads on,
// not even one that sets its own state again after a fault. Once past the declaration, the whole
// document is decoded and the parser reads it as one piece in memory, as it reads a document in
// UTF-8: a document of more than 10,000,000 bytes in another encoding is not taken for a file
// read in pieces. A text of more than XML_MAX_TEXT_LENGTH bytes ends the parse, also where the
// parser hands it over in one piece. The tree, or nullptr when the document is not well-formed or
// the watch stopped the parse. A document of more than INT_MAX bytes is not parsed. A parse that
// runs out of memory ends there, its fault named "Memory allocation failed : ..."; readIn (what
// the checks found the document read in, TXmlPreparseFinding::ReadIn) tells whether the parser
// decodes it, for which the room is asked for before the parse, and whether it is UTF-16: a
// document in UTF-16 that ends in the middle of a character (an odd byte, or the first half of a
// surrogate pair), whose end libxml2 would drop unread, is refused there (a fatal error at the
// line and column of its end) where the parse met no fault before.
_xmlDoc* ParseXmlWatched(const char* data, std::size_t size, const char* url, const char* forcedEncoding, int options,
                         TXmlParseWatch& watch, const char* readIn = nullptr);
