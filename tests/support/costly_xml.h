#pragma once
// Documents that would keep an XML parser busy for tens of seconds, and documents in other
// encodings, for the tests of the checks that every reader makes before parsing.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace dovrin::test {

// " a0=\"1\" a1=\"1\" ..." with that many attributes.
QByteArray ManyAttributes(int count);

// "<!DOCTYPE root [<!ATTLIST element a0 CDATA \"x\" ...>]>" giving the element that many default
// attributes.
QByteArray DoctypeWithAttributeDefaults(const QByteArray& root, const QByteArray& element, int count);

// Markup that a reading by the grammar takes as one item, but that the parser, after the fault it
// raises at its start, reads on into: each form holding the element, to stand in content.
struct TMarkupHiding {
  const char* name;
  QByteArray xml;
  const char* fault;  // the parser's message at the start of the form
};
std::vector<TMarkupHiding> MarkupHiding(const QByteArray& element);

// "<y a0='1' a1='1' .../>": an element of that many attributes, which a parser takes time by the
// square of to read as markup; its values are in single quotes, so that it fits into a value in
// double quotes.
QByteArray CrowdedElement(int count);

// A well-formed document of `size` bytes of UTF-8 (by default as many as `utf8` holds) that holds
// the characters of `utf8` as the data of processing instructions, each below libxml2's limit of
// 10,000,000 bytes: each "?" made "_", each character an instruction may not hold (a control
// character, a byte that is not UTF-8) a blank. libxml2 reads an instruction character by
// character, as it reads every item but text, a comment and an attribute value in ASCII: read by
// the same route, the twin tells what a linear read of a document of that size takes.
QByteArray WellFormedTwin(const QByteArray& utf8, qsizetype size = -1);

// A document whose first fault lies inside a comment or a processing instruction, before an
// element of 100,000 attributes that the item holds as its text (the checks before parsing read
// it so), with its well-formed twin of the same size.
struct TFaultInsideAnItem {
  const char* name;
  QByteArray xml;
  QByteArray twin;
  QString fault;  // the first fault as xmllint names it
  bool limit;     // the fault is the item passing libxml2's limit on its length
};
std::vector<TFaultInsideAnItem> FaultsInsideAnItem();

// A document that is well-formed up to a fault late in it, on its third line after a line of
// `largeLine` bytes (by default more than 128 kB, where the C library gives a buffer a mapping of
// its own, so that reading it after the parser freed it faults), one for each kind of fatal error
// the parser raises in content, attribute values, references, declarations and the decoding of
// bytes.
struct TLateFault {
  const char* kind;  // "content", "attribute value", "reference", "declaration", "encoding"
  const char* name;
  QByteArray xml;
  // The first fault as libxml2 names it: xmllint's message, trimmed; where libxml2's decoder
  // reports a byte before the parser finds an earlier fault, that fault.
  QString fault;
  int line;   // the line libxml2 gives
  bool text;  // valid UTF-8 that names no other encoding: it can be given as a text too
};
std::vector<TLateFault> LateFaults(int largeLine = 140000);

// A well-formed document of at least `megabytes` million bytes in the encoding ("UTF-8",
// "ISO-8859-1" or "UTF-16", this one little-endian with its byte-order mark), which its
// declaration names: `before` (UTF-8 markup that opens the document element), then `lines` lines
// of one `element` each, the first holding `firstText` (umlauts and "ß" among its characters),
// every other `text` (ASCII), each of 1,000 characters ending in ".", then `after`.
struct TLargeDocument {
  QByteArray xml;
  int lines = 0;
  QString firstText;
  QString text;
};
TLargeDocument LargeDocument(int megabytes, const char* encoding, const QByteArray& before = "<r>\n",
                             const QByteArray& after = "</r>\n", const QByteArray& element = "l");

// The UTF-8 text in the encoding (an iconv name), after the declaration
// <?xml version="1.0" encoding="<encoding>"?> and a line end, which is written in the encoding too
// unless asciiDeclaration: then only what follows it is converted. Fails the test when iconv
// cannot convert the text.
QByteArray InEncoding(const QByteArray& utf8, const char* encoding, bool asciiDeclaration = false);

// Every name of a single-byte encoding that the readers take, in the spellings a declaration
// uses: ISO-8859-1 to ISO-8859-16, windows-1250 to windows-1258 and CP1250 to CP1258, Latin1 to
// Latin10 and L1 to L10, IBM819 and CP819, ASCII and US-ASCII, some in lower case or with "_".
std::vector<QByteArray> SingleByteEncodingNames();

// A document whose first item is a processing instruction whose target begins with "xml" in some
// case: xml-stylesheet, xml-model, xml-foo, xmlfoo, XML and Xml, and "xml" itself, right before
// "?>" and before a blank (where it is the XML declaration). Each target without data and with
// data holding `encoding="ISO-8859-1"`, `encoding="UTF-16"` or none; then `body` (UTF-8). Each is
// written in UTF-8 and in UTF-16LE without a mark, and after the mark of UTF-8, UTF-16LE and
// UTF-16BE in the encoding the mark names.
struct TLeadingInstruction {
  std::string name;
  QByteArray xml;
  QString text;      // the document's characters, without the mark
  bool declaration;  // "<?xml" and a blank: the XML declaration, not an instruction
};
std::vector<TLeadingInstruction> LeadingInstructions(const QByteArray& body);

// The UTF-8 text converted by iconv, with nothing added.
QByteArray Converted(const QByteArray& utf8, const char* encoding);

// The bytes in the encoding as iconv reads them (a converter may join a letter and the combining
// mark after it into one character); a null text where iconv cannot read them.
QString Decoded(const QByteArray& bytes, const char* encoding);

}  // namespace dovrin::test
