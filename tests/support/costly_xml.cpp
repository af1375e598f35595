/*
 * Builds XML byte strings in memory for parser tests: elements with very many attributes,
 * documents with one planned fault and the message expected for it, large well-formed documents,
 * and the same text in several encodings. The fault tables pair each document with its
 * expectation, and FaultsInsideAnItem adds a harmless twin of equal size from WellFormedTwin.
 * Whatever needs another encoding goes through Converted and the local Iconv, which works on a
 * whole byte string at a time. The functions share no state and can be called in any order, but
 * Converted reports to GoogleTest, so its callers belong inside a running test.
 */
#include "tests/support/costly_xml.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>

namespace dovrin::test {

// Each attribute brings its own leading blank, so the result can follow an element name directly.
// The running number keeps the names distinct; a repeated name would be a fault of its own. A
// count of 0 gives an empty string.
QByteArray ManyAttributes(int count) {
  QByteArray attributes;
  for (int i = 0; i < count; ++i) attributes += " a" + QByteArray::number(i) + "=\"1\"";
  return attributes;
}

// All defaults go into a single ATTLIST. The names a0, a1 and so on are those ManyAttributes
// writes, so an element carrying both has its written values override the defaults of the same
// name. A count of 0 leaves a declaration without attributes.
QByteArray DoctypeWithAttributeDefaults(const QByteArray& root, const QByteArray& element, int count) {
  QByteArray doctype = "<!DOCTYPE " + root + " [<!ATTLIST " + element;
  for (int i = 0; i < count; ++i) doctype += " a" + QByteArray::number(i) + " CDATA \"x\"";
  return doctype + ">]>";
}

QByteArray CrowdedElement(int count) {
  QByteArray element = "<y";
  for (int i = 0; i < count; ++i) element += " a" + QByteArray::number(i) + "='1'";
  return element + "/>";
}

// The wrapper takes 7 bytes in front and 6 behind, so the data gets size - 13 bytes, and a given
// size must be at least 13. Every later step fills or overwrites exactly that room, which keeps
// the result at the wanted length.
QByteArray WellFormedTwin(const QByteArray& utf8, qsizetype size) {
  const QByteArray open = "<r><?t ";
  const QByteArray close = "?></r>";
  const QByteArray between = "?><?t ";
  const qsizetype room = (size < 0 ? utf8.size() : size) - open.size() - close.size();
  // Decided once for the whole input: a single bad byte turns every byte from 0x80 up into a
  // blank, one blank per byte, even those of intact characters. An "é" beside a stray 0xFF thus
  // becomes two blanks.
  const bool valid = QByteArrayView(utf8).isValidUtf8();
  QByteArray text;
  text.reserve(room);
  for (qsizetype i = 0; i < utf8.size() && text.size() < room; ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80 && valid) {
      // The lead byte gives the length: 0xC3 starts 2 bytes, 0xE2 starts 3, 0xF0 starts 4. No
      // bounds check is needed because the input is valid here, and the index stands on a lead
      // byte since whole characters are skipped.
      const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      // A character that no longer fits is left out whole, as half of it would not be UTF-8. With
      // room 5 and 4 bytes written, a 3-byte character ends the copying and the padding below adds
      // one blank.
      if (text.size() + length > room) break;
      text += utf8.mid(i, length);
      i += length - 1;
    } else if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      text += ' ';
    } else {
      // With no "?" left in the data, no "?>" can end the instruction early.
      text += c == '?' ? '_' : static_cast<char>(c);
    }
  }
  // Fills up what a shorter input, or a character left out at the end, leaves open.
  text.append(room - text.size(), ' ');
  // One instruction ends and the next begins every 4,000,000 bytes, between ASCII characters.
  const auto ascii = [&](qsizetype from) {
    // Reads six bytes without a bounds check, so the loop below tests the length before each call.
    // Six ASCII bytes in a row are whole characters, so overwriting them cuts none apart.
    for (qsizetype k = from; k < from + between.size(); ++k)
      if (static_cast<unsigned char>(text[k]) >= 0x80) return false;
    return true;
  };
  // The six bytes are overwritten in place, not inserted, so the length stays. About 10.9 million
  // bytes of ASCII data are split at 4,000,000 and 8,000,000 into three instructions, each well
  // below the limit of 10,000,000. After a shift past other characters, the next step counts from
  // the shifted position.
  for (qsizetype at = 4000000; at + between.size() <= text.size(); at += 4000000) {
    while (at + between.size() <= text.size() && !ascii(at)) ++at;
    // Tested again because the search may have run to the end without finding six ASCII bytes;
    // then no split is made.
    if (at + between.size() <= text.size()) text.replace(at, between.size(), between);
  }
  return open + text + close;
}

// The fault stands before the crowded element in each form, so a parser that stops at its first
// fault never reaches the attributes.
std::vector<TFaultInsideAnItem> FaultsInsideAnItem() {
  const QByteArray element = CrowdedElement(100000);
  QByteArray elements;
  // One element of 100,000 attributes is 1,088,894 bytes; ten of them, each with a blank, make
  // 10,888,950, which takes the comment past 10,000,000 bytes.
  for (int i = 0; i < 10; ++i) elements += element + ' ';
  const auto form = [](const char* name, const QByteArray& xml, const char* fault, bool limit) {
    return TFaultInsideAnItem{name, xml, WellFormedTwin(xml), QString::fromUtf8(fault), limit};
  };
  // The same double hyphen is expected under another message once a character beyond ASCII
  // precedes it. The 10,000,010 letters of the instruction exceed the limit by themselves, before
  // the element begins.
  return {
      form("a double hyphen in a comment", "<r><!-- -- " + element + " --></r>", "Double hyphen within comment: <!--",
           false),
      form("a double hyphen in a comment after a character beyond ASCII", "<r><!--\xC3\xA9 -- " + element + " --></r>",
           "Comment must not contain '--' (double-hyphen)", false),
      form("the same in the prolog", "<!--\xC3\xA9 -- " + element + " --><r/>",
           "Comment must not contain '--' (double-hyphen)", false),
      form("a processing instruction past its limit",
           "<r><?pi " + QByteArray(10000010, 'p') + " " + element + " ?></r>", "PI pi too big found", true),
      // 10.9 MB: libxml2 alone reads on inside the comment after its limit, too.
      form("a double hyphen in a comment that passes its limit", "<r><!-- -- " + elements + " --></r>",
           "Double hyphen within comment: <!--", false),
  };
}

// The fault lies in the first characters of each form, ahead of the element. The element must not
// hold a double quote, "?>" or "]]>", which would end the quoted part, the instruction or the
// section too soon. The last form has no closing part of its own.
std::vector<TMarkupHiding> MarkupHiding(const QByteArray& element) {
  return {
      {"a declaration in content", "<!x \" " + element + " \">", "StartTag: invalid element name"},
      {"a processing instruction without a target", "<? " + element + " ?>", "xmlParsePI : no target name"},
      {"a CDATA section in lower case", "<![cdata[ " + element + " ]]>", "StartTag: invalid element name"},
      {"a quote among the attributes", "<a \" " + element + " \"></a>", "error parsing attribute name"},
      {"a comment with one dash", "<!-x " + element, "StartTag: invalid element name"},
  };
}

std::vector<TLateFault> LateFaults(int largeLine) {
  const QByteArray large(largeLine, 'x');
  // In the document element, on the line after the large one.
  const auto inContent = [&large](const QByteArray& markup) { return "<r>\n" + large + "\n" + markup + "</r>\n"; };
  // In the prolog, after a large comment.
  const auto inProlog = [&large](const QByteArray& markup) { return "<!--\n" + large + "-->\n" + markup + "<r/>\n"; };
  const QByteArray externalDtd = "<!DOCTYPE r SYSTEM \"r.dtd\">\n";
  // Kept in UTF-8 here and converted where it is used. The declaration says UTF-16 without a byte
  // order, so the mark put in front must tell it; the UTF-16LE and UTF-16BE converters write none.
  const QByteArray utf16Start = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r>" + large + "\n";
  const QByteArray mark16le("\xFF\xFE", 2);
  const QByteArray mark16be("\xFE\xFF", 2);
  const QByteArray cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>" + large + "\n";
  const auto mismatch = [](int line) {
    return QStringLiteral("Opening and ending tag mismatch: r line %1 and x").arg(line);
  };
  // Decoding messages quote the bad byte and the three after it: "\x81yz<" gives 0x81 0x79 0x7A
  // 0x3C, so text after a bad byte is part of the expectation. Those letters are also no
  // hexadecimal digits, which the escape would swallow. Surrogates need the explicit length 2
  // because a zero byte would end the string. The last field is false for an ASCII-only document
  // too if its declaration names another encoding, and true for U+FFFE, whose UTF-8 form is valid.
  return {
      {"content", "]]> in text", inContent("a]]>b"), QStringLiteral("Sequence ']]>' not allowed in content"), 3, true},
      {"content", "a control character", inContent("a\x01"), QStringLiteral("PCDATA invalid Char value 1"), 3, true},
      {"content", "the end tag of another element", inContent("</x>"), mismatch(1), 3, true},
      {"content", "a second document element", inContent("</r><r/>"),
       QStringLiteral("Extra content at the end of the document"), 3, true},
      {"content", "a double hyphen in a comment", inContent("<!-- a -- b -->"),
       QStringLiteral("Double hyphen within comment: <!-- a"), 3, true},
      {"content", "a comment not closed", inContent("<!-- a "), QStringLiteral("Comment not terminated"), 4, true},
      {"content", "a processing instruction without a target", inContent("<? x?>"),
       QStringLiteral("xmlParsePI : no target name"), 3, true},
      {"content", "an XML declaration in the document element", inContent("<?xml version=\"1.0\"?>"),
       QStringLiteral("XML declaration allowed only at the start of the document"), 3, true},
      {"content", "a processing instruction not closed", inContent("<?p a "),
       QStringLiteral("ParsePI: PI p never end ..."), 4, true},
      {"content", "a CDATA section not closed", inContent("<![CDATA[ a "),
       QStringLiteral("CData section not finished\n a </r"), 4, true},
      {"content", "an element name beginning with a digit", inContent("<1a/>"),
       QStringLiteral("StartTag: invalid element name"), 3, true},
      {"content", "a declaration in content", inContent("<!x a>"), QStringLiteral("StartTag: invalid element name"), 3,
       true},
      {"content", "an end tag not closed", "<r>\n" + large + "\n</r", QStringLiteral("expected '>'"), 3, true},
      {"content", "the document's end inside an element", "<r>\n" + large + "\n<a>",
       QStringLiteral("Premature end of data in tag a line 3"), 3, true},
      {"attribute value", "a \"<\"", inContent("<e a=\"<\"/>"),
       QStringLiteral("Unescaped '<' not allowed in attributes values"), 3, true},
      {"attribute value", "an attribute without a value", inContent("<e a/>"),
       QStringLiteral("Specification mandates value for attribute a"), 3, true},
      {"attribute value", "an attribute given twice", inContent("<e a=\"1\" a=\"2\"/>"),
       QStringLiteral("Attribute a redefined"), 3, true},
      {"attribute value", "a value without quotes", inContent("<e a=1/>"), QStringLiteral("AttValue: \" or ' expected"),
       3, true},
      {"attribute value", "no blank between attributes", inContent("<e a=\"1\"b=\"2\"/>"),
       QStringLiteral("attributes construct error"), 3, true},
      {"attribute value", "a reference to a control character", inContent("<e a=\"&#1;\"/>"),
       QStringLiteral("xmlParseCharRef: invalid xmlChar value 1"), 3, true},
      {"attribute value", "an undeclared entity", inContent("<e a=\"&nope;\"/>"),
       QStringLiteral("Entity 'nope' not defined"), 3, true},
      {"attribute value", "an entity only an external DTD could declare", externalDtd + inContent("<e a=\"&nope;\"/>"),
       QStringLiteral("Entity 'nope' not defined"), 4, true},
      {"attribute value", "a reference without a name", inContent("<e a=\"&;\"/>"),
       QStringLiteral("xmlParseEntityRef: no name"), 3, true},
      {"attribute value", "a fault at the end of a large value", "<r a=\"\n" + large + "\n&#0;\"/>\n",
       QStringLiteral("xmlParseCharRef: invalid xmlChar value 0"), 3, true},
      {"reference", "a reference without a name", inContent("&;"), QStringLiteral("xmlParseEntityRef: no name"), 3,
       true},
      {"reference", "a reference without its \";\"", inContent("&amp "), QStringLiteral("EntityRef: expecting ';'"), 3,
       true},
      {"reference", "an undeclared entity", inContent("&nope;"), QStringLiteral("Entity 'nope' not defined"), 3, true},
      {"reference", "an entity only an external DTD could declare", externalDtd + inContent("&nope;"),
       QStringLiteral("Entity 'nope' not defined"), 4, true},
      {"reference", "a hexadecimal reference that is not one", inContent("&#xZZ;"),
       QStringLiteral("CharRef: invalid hexadecimal value"), 3, true},
      {"reference", "a decimal reference that is not one", inContent("&#12a;"),
       QStringLiteral("CharRef: invalid decimal value"), 3, true},
      {"reference", "a reference to a surrogate", inContent("&#xD800;"),
       QStringLiteral("xmlParseCharRef: invalid xmlChar value 55296"), 3, true},
      {"reference", "a reference beyond Unicode", inContent("&#x110000;"),
       QStringLiteral("xmlParseCharRef: character reference out of bounds"), 3, true},
      {"declaration", "an XML declaration after a comment", inProlog("<?xml version=\"1.0\"?>\n"),
       QStringLiteral("XML declaration allowed only at the start of the document"), 3, true},
      {"declaration", "a second DOCTYPE", inProlog(externalDtd + externalDtd),
       QStringLiteral("StartTag: invalid element name"), 4, true},
      {"declaration", "a DOCTYPE after the document element", "<r>\n" + large + "\n</r>\n" + externalDtd,
       QStringLiteral("Extra content at the end of the document"), 4, true},
      {"declaration", "text before the document element", inProlog("text"),
       QStringLiteral("Start tag expected, '<' not found"), 3, true},
      {"declaration", "a standalone declaration neither yes nor no",
       "<?xml version=\"1.0\" standalone=\"maybe\"?>\n" + inProlog(""),
       QStringLiteral("standalone accepts only 'yes' or 'no'"), 1, true},
      {"declaration", "an XML declaration without its version", "<?xml encoding=\"UTF-8\"?>\n" + inProlog(""),
       QStringLiteral("Malformed declaration expecting version"), 1, true},
      {"declaration", "an XML declaration not closed", "<?xml version=\"1.0\"\n" + inProlog(""),
       QStringLiteral("parsing XML declaration: '?>' expected"), 2, true},
      {"encoding", "bytes that are not UTF-8", inContent("\xFF\xFE"),
       QStringLiteral("Input is not proper UTF-8, indicate encoding !\nBytes: 0xFF 0xFE 0x3C 0x2F"), 3, false},
      {"encoding", "a UTF-8 sequence cut short", inContent("\xC3"),
       QStringLiteral("Input is not proper UTF-8, indicate encoding !\nBytes: 0xC3 0x3C 0x2F 0x72"), 3, false},
      {"encoding", "U+FFFE in UTF-8", inContent("\xEF\xBF\xBE"), QStringLiteral("Char 0xFFFE out of allowed range"), 3,
       true},
      {"encoding", "0x81 in windows-1252", cp1252 + "a\x81yz</r>\n",
       QStringLiteral("input conversion failed due to input error, bytes 0x81 0x79 0x7A 0x3C"), 3, false},
      {"encoding", "0x81 in windows-1252 after the document element", cp1252 + "</r>\n\x81xyz\n",
       QStringLiteral("input conversion failed due to input error, bytes 0x81 0x78 0x79 0x7A"), 4, false},
      {"encoding", "0x81 in windows-1252 in an attribute value", cp1252 + "<e a=\"\x81yz\"/></r>\n",
       QStringLiteral("input conversion failed due to input error, bytes 0x81 0x79 0x7A 0x22"), 3, false},
      // The decoder meets the byte first, the parser the mismatch before it.
      {"encoding", "a fault before 0x81 in windows-1252", cp1252 + "</x>\n\x81xyz</r>\n", mismatch(2), 3, false},
      {"encoding", "a control character in ISO-8859-1",
       QByteArray(cp1252).replace("windows-1252", "ISO-8859-1") + "a\x0Cyz</r>\n",
       QStringLiteral("PCDATA invalid Char value 12"), 3, false},
      {"encoding", "a lone high surrogate in UTF-16LE",
       mark16le + Converted(utf16Start + "a", "UTF-16LE") + QByteArray("\x00\xD8", 2) +
           Converted("bc</r>\n", "UTF-16LE"),
       QStringLiteral("input conversion failed due to input error, bytes 0x00 0xD8 0x62 0x00"), 3, false},
      {"encoding", "a lone low surrogate in UTF-16LE",
       mark16le + Converted(utf16Start + "a", "UTF-16LE") + QByteArray("\x00\xDC", 2) +
           Converted("bc</r>\n", "UTF-16LE"),
       QStringLiteral("Char 0xDC00 out of allowed range"), 3, false},
      {"encoding", "a lone high surrogate in UTF-16BE",
       mark16be + Converted(utf16Start + "a", "UTF-16BE") + QByteArray("\xD8\x00", 2) +
           Converted("bc</r>\n", "UTF-16BE"),
       QStringLiteral("input conversion failed due to input error, bytes 0xD8 0x00 0x00 0x62"), 3, false},
  };
}

// Converts the opening, the two kinds of line and the end once each, then joins the bytes, so a
// large document costs little conversion. The encoding must be able to write the umlauts of the
// first line, or Converted fails the test.
TLargeDocument LargeDocument(int megabytes, const char* encoding, const QByteArray& before, const QByteArray& after,
                             const QByteArray& element) {
  TLargeDocument document;
  const auto repeated = [](const QString& words) {
    QString text;
    while (text.size() < 999) text += words;
    // The cut may fall inside a word: the 26 characters of the first phrase are repeated 39 times
    // to 1,014, cut to 999, and the full stop makes 1,000.
    return text.left(999) + QLatin1Char('.');
  };
  document.firstText = repeated(QStringLiteral("Größe Maß Bäckerei Müller "));
  document.text = repeated(QStringLiteral("Groesse Mass Baeckerei Mueller "));
  const bool utf16 = std::strcmp(encoding, "UTF-16") == 0;
  // A converter named plain UTF-16 may write a mark at the start of every piece, which would
  // scatter marks through the document. The pieces are therefore made without one, and a single
  // mark is added in front.
  const char* pieces = utf16 ? "UTF-16LE" : encoding;
  const auto line = [&](const QString& text) {
    return Converted("<" + element + ">" + text.toUtf8() + "</" + element + ">\n", pieces);
  };
  const QByteArray first = line(document.firstText);
  const QByteArray other = line(document.text);
  const QByteArray start =
      Converted("<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\n" + before, pieces);
  const QByteArray end = Converted(after, pieces);
  // Widened before multiplying, since an int would overflow from 2,148 megabytes on.
  const qsizetype size = qsizetype{megabytes} * 1000000;
  // The division rounds down, so of the 2 added, one is for the first line and one for the
  // remainder. For 1 megabyte of UTF-8 with the default markup: (1000000 - 43 - 1201 - 5) / 1008 =
  // 990, so 992 lines and 1,000,177 bytes. The opening, first line and end have to fit into the
  // size for the count to hold.
  document.lines = static_cast<int>((size - start.size() - first.size() - end.size()) / other.size() + 2);
  document.xml.reserve(2 + start.size() + first.size() + (document.lines - 1) * other.size() + end.size());
  if (utf16) document.xml += QByteArray("\xFF\xFE", 2);
  document.xml += start;
  document.xml += first;
  for (int i = 1; i < document.lines; ++i) document.xml += other;
  document.xml += end;
  return document;
}

namespace {

// The bytes converted by iconv from one encoding to another (flushed, so that a converter that
// holds a character back gives it); nullopt when iconv does not know an encoding or cannot
// convert the bytes.
std::optional<QByteArray> Iconv(const QByteArray& bytes, const char* from, const char* to) {
  // iconv_open takes the target encoding first, the reverse of this function's parameters.
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Eight bytes for each input byte, and 16 more so that a mark or flushed character has room even
  // for tiny input. The buffer is never enlarged: running out makes iconv fail, and the result is
  // nullopt.
  std::vector<char> out(static_cast<std::size_t>(bytes.size()) * 8 + 16);
  // iconv asks for a non-const pointer but does not write to the input.
  char* in = const_cast<char*>(bytes.constData());
  std::size_t inLeft = static_cast<std::size_t>(bytes.size());
  char* target = out.data();
  std::size_t outLeft = out.size();
  // The flush runs after a successful conversion only, and writes behind it because both calls
  // advance the same target and outLeft. A positive return value, the number of inexact
  // conversions, counts as success.
  const bool done = iconv(converter, &in, &inLeft, &target, &outLeft) != static_cast<std::size_t>(-1) &&
                    iconv(converter, nullptr, nullptr, &target, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!done || inLeft != 0) return std::nullopt;
  return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

}  // namespace

// The names are spelled out without trying them on iconv; passing one that iconv does not know to
// Converted fails the test.
std::vector<QByteArray> SingleByteEncodingNames() {
  std::vector<QByteArray> names;
  for (int n = 1; n <= 16; ++n) names.push_back("ISO-8859-" + QByteArray::number(n));
  for (int n = 1250; n <= 1258; ++n) {
    names.push_back("windows-" + QByteArray::number(n));
    names.push_back("CP" + QByteArray::number(n));
  }
  for (int n = 1; n <= 10; ++n) {
    names.push_back("Latin" + QByteArray::number(n));
    names.push_back("L" + QByteArray::number(n));
  }
  for (const char* name : {"iso-8859-1", "ISO_8859-15", "ISO8859-2", "latin-1", "Windows_1252", "IBM819", "CP819",
                           "ASCII", "US-ASCII", "us-ascii"})
    names.push_back(name);
  return names;
}

// EXPECT_TRUE, as ASSERT_TRUE cannot be used in a function that returns a value. The caller
// therefore goes on with an empty array after the failure is recorded.
QByteArray Converted(const QByteArray& utf8, const char* encoding) {
  const std::optional<QByteArray> converted = Iconv(utf8, "UTF-8", encoding);
  EXPECT_TRUE(converted.has_value()) << "iconv cannot write the text in " << encoding;
  return converted.value_or(QByteArray());
}

// Unlike Converted, records no test failure when the bytes cannot be read, so the caller has to
// look at the result.
QString Decoded(const QByteArray& bytes, const char* encoding) {
  const std::optional<QByteArray> utf8 = Iconv(bytes, encoding, "UTF-8");
  return utf8.has_value() ? QString::fromUtf8(*utf8) : QString();
}

// Yields 7 targets by 4 data strings by 5 writings, 140 documents, with the writing changing
// fastest. An encoding named in the data does not affect how the bytes are written, so the two can
// disagree, as with encoding="UTF-16" in a UTF-8 document.
std::vector<TLeadingInstruction> LeadingInstructions(const QByteArray& body) {
  const struct {
    const char* name;
    QByteArray mark;
    const char* encoding;
  } writings[] = {
      {"UTF-8", "", "UTF-8"},
      {"UTF-16LE without a mark", "", "UTF-16LE"},
      {"UTF-8 after its mark", "\xEF\xBB\xBF", "UTF-8"},
      {"UTF-16LE after its mark", "\xFF\xFE", "UTF-16LE"},
      {"UTF-16BE after its mark", "\xFE\xFF", "UTF-16BE"},
  };
  std::vector<TLeadingInstruction> documents;
  for (const char* target : {"xml-stylesheet", "xml-model", "xml-foo", "xmlfoo", "XML", "Xml", "xml"}) {
    for (const char* data : {"", " type=\"text/xsl\" href=\"a.xsl\"",
                             " type=\"text/xsl\" encoding=\"ISO-8859-1\" href=\"a.xsl\"", " encoding=\"UTF-16\""}) {
      // Each non-empty data string begins with its own blank, so empty data puts "?>" right behind
      // the target.
      const QByteArray utf8 = "<?" + QByteArray(target) + data + "?>\n" + body;
      for (const auto& writing : writings) {
        TLeadingInstruction document;
        document.name = std::string("<?") + target + data + "?> in " + writing.name;
        document.xml = writing.mark + Converted(utf8, writing.encoding);
        document.text = QString::fromUtf8(utf8);
        // The comparison is case-sensitive, so "XML" and "Xml" stay instructions, as does
        // "<?xml?>" without data. That leaves 3 of the 28 combinations, or 15 documents, marked as
        // declarations.
        document.declaration = std::strcmp(target, "xml") == 0 && *data != 0;
        documents.push_back(std::move(document));
      }
    }
  }
  return documents;
}

QByteArray InEncoding(const QByteArray& utf8, const char* encoding, bool asciiDeclaration) {
  const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\n";
  // Declaration and text are joined before converting, so a converter that writes a mark puts it
  // at the very front. With asciiDeclaration such a mark lands behind the declaration, and for
  // UTF-16 the one-byte characters of the declaration are followed by two-byte units.
  return asciiDeclaration ? declaration + Converted(utf8, encoding) : Converted(declaration + utf8, encoding);
}

}  // namespace dovrin::test
