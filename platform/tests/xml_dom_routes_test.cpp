// Every route into the DOM reads a document as libxml2's read of the whole document from memory
// reads it: bytes as their declaration or byte-order mark says, a text as the characters it holds
// (its declaration ignored), whatever construct falls at whatever offset, in every encoding the
// checks accept. The reference is computed in each test from xmlCtxtReadMemory itself.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <string>
#include <vector>

#include "platform/xml_dom.h"
#include "tests/support/costly_xml.h"
#include "tests/support/parse_work.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "tests/support/xmllint_verdict.h"

namespace {

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool IsBlank(const xmlChar* s) {
  for (; s != nullptr && *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  return true;
}

QString FromXml(const xmlChar* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

// The tree as one line: elements with their attributes, then text (T), CDATA (C), comments (M)
// and processing instructions (P) with their values. Whitespace-only text is left out, as the
// DOM drops it.
void Walk(xmlNodePtr parent, QString& out) {
  for (xmlNodePtr c = parent->children; c != nullptr; c = c->next) {
    switch (c->type) {
      case XML_ELEMENT_NODE: {
        out += u'<' + FromXml(c->name);
        for (xmlAttrPtr a = c->properties; a != nullptr; a = a->next) {
          xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
          out += u' ' + FromXml(a->name) + u'=' + FromXml(value);
          xmlFree(value);
        }
        out += u'>';
        Walk(c, out);
        out += QStringLiteral("</>");
        break;
      }
      case XML_TEXT_NODE:
        if (!IsBlank(c->content)) out += QStringLiteral("[T:") + FromXml(c->content) + u']';
        break;
      case XML_CDATA_SECTION_NODE:
        out += QStringLiteral("[C:") + FromXml(c->content) + u']';
        break;
      case XML_COMMENT_NODE:
        out += QStringLiteral("[M:") + FromXml(c->content) + u']';
        break;
      case XML_PI_NODE:
        out += QStringLiteral("[P:") + FromXml(c->name) + u':' + FromXml(c->content) + u']';
        break;
      default:
        break;
    }
  }
}

void Walk(const TDomNode& parent, QString& out) {
  for (const TDomNode& c : parent.ChildNodes()) {
    switch (c.NodeType()) {
      case TDomNodeType::Element:
        out += u'<' + c.NodeName();
        for (const TDomNode& a : c.Attributes()) out += u' ' + a.NodeName() + u'=' + a.Text();
        out += u'>';
        Walk(c, out);
        out += QStringLiteral("</>");
        break;
      case TDomNodeType::Text:
        out += QStringLiteral("[T:") + c.NodeValue() + u']';
        break;
      case TDomNodeType::CData:
        out += QStringLiteral("[C:") + c.NodeValue() + u']';
        break;
      case TDomNodeType::Comment:
        out += QStringLiteral("[M:") + c.NodeValue() + u']';
        break;
      case TDomNodeType::ProcessingInstruction:
        out += QStringLiteral("[P:") + c.NodeName() + u':' + c.NodeValue() + u']';
        break;
      default:
        break;
    }
  }
}

// What one read gave: whether the document loaded, its tree, or its first fatal error and line.
struct TReading {
  bool Loaded = false;
  QString Tree;
  QString Fault;
  int Line = 0;
};

std::ostream& operator<<(std::ostream& os, const TReading& r) {
  return os << (r.Loaded ? "loaded: " + r.Tree.left(300).toStdString()
                         : "refused at line " + std::to_string(r.Line) + ": " + r.Fault.toStdString());
}

bool operator==(const TReading& a, const TReading& b) {
  return a.Loaded == b.Loaded && a.Tree == b.Tree && a.Fault == b.Fault && a.Line == b.Line;
}

// libxml2's read of the whole document from memory, with the first fatal error it reports.
TReading ReadWhole(const QByteArray& bytes, const char* forcedEncoding, int options) {
  struct Errors {
    QString fault;
    int line = 0;
    void Note(xmlErrorPtr error) {
      if (error->level == XML_ERR_FATAL && fault.isNull()) {
        fault = QString::fromUtf8(error->message).trimmed();
        line = error->line;
      }
    }
  } errors;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  // The parser's reports come with its context, the decoders' with the thread's handler's data.
  context->_private = &errors;
  context->sax->serror = [](void* parser, xmlErrorPtr error) {
    static_cast<Errors*>(static_cast<xmlParserCtxtPtr>(parser)->_private)->Note(error);
  };
  xmlSetStructuredErrorFunc(&errors, [](void* data, xmlErrorPtr error) { static_cast<Errors*>(data)->Note(error); });
  xmlDocPtr doc =
      xmlCtxtReadMemory(context, bytes.constData(), static_cast<int>(bytes.size()), nullptr, forcedEncoding, options);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  TReading reading;
  reading.Loaded = doc != nullptr && context->wellFormed && errors.fault.isNull();
  if (reading.Loaded) {
    Walk(reinterpret_cast<xmlNodePtr>(doc), reading.Tree);
  } else {
    reading.Fault = errors.fault;
    reading.Line = errors.line;
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlFreeParserCtxt(context);
  return reading;
}

TReading ReadingOf(const TDomDocument& doc, bool loaded) {
  TReading reading;
  reading.Loaded = loaded;
  if (loaded) {
    Walk(doc.AsNode(), reading.Tree);
  } else {
    reading.Fault = doc.ParseError().Reason;
    reading.Line = doc.ParseError().Line;
  }
  return reading;
}

QByteArray Encoded(const QString& text, const char* encoding) {
  if (std::strcmp(encoding, "UTF-16") == 0)
    return QByteArray("\xFF\xFE", 2) + dovrin::test::Converted(text.toUtf8(), "UTF-16LE");
  return dovrin::test::Converted(text.toUtf8(), encoding);
}

// One construct of the table: `before` and `after` it the document's own text; the construct's
// key point (where the marker "|" stands) is put at a given byte offset by filler before it.
struct TConstruct {
  const char* name;
  QString markup;  // with "|" at its key point
  bool inDeclaration = false;
};

std::vector<TConstruct> Constructs() {
  return {
      {"the end of a CDATA section", QStringLiteral("<![CDATA[a<b|]]>")},
      {"']]>' in character data", QStringLiteral("a|]]>b")},
      {"']]' without '>' in character data", QStringLiteral("a|]]b")},
      {"a decimal character reference", QStringLiteral("|&#252;")},
      {"a hexadecimal character reference", QStringLiteral("|&#x20AC;")},
      {"an entity reference", QStringLiteral("|&amp;&lt;")},
      {"an undefined entity reference", QStringLiteral("|&nope;")},
      {"characters beyond ASCII", QStringLiteral("|äöüß")},
      {"the end of a comment", QStringLiteral("<!-- c |-->")},
      {"'--' inside a comment", QStringLiteral("<!-- a|--b -->")},
      {"the end of a processing instruction", QStringLiteral("<?p d|?>")},
      {"a reference in an attribute value", QStringLiteral("<e a=\"v|&amp;w\" b='ä'/>")},
      {"a repeated attribute", QStringLiteral("<e a='1' |a='2'/>")},
      {"a start tag", QStringLiteral("|<e>x</e>")},
      {"an end tag", QStringLiteral("<e>x|</e>")},
      {"the document's end", QStringLiteral("|")},
      {"the encoding of the declaration", QStringLiteral("|"), true},
  };
}

// The document holding the construct with its key point at `offset` in the bytes of the
// encoding, or an empty text where the offset cannot be reached (before the filler's start, or
// between the two bytes of a UTF-16 unit).
QString DocumentAt(const TConstruct& c, const char* encoding, int offset) {
  const QString declared = QString::fromLatin1(encoding);
  const int marker = static_cast<int>(c.markup.indexOf(u'|'));
  const QString head = c.markup.left(marker);
  const QString tail = c.markup.mid(marker + 1);
  const auto build = [&](int filler) {
    if (c.inDeclaration) {
      const QString before = QStringLiteral("<?xml version=\"1.0\"") + QString(filler + 1, u' ');
      return std::pair{before, before + QStringLiteral("encoding=\"%1\"?><r>äöüß text</r>").arg(declared)};
    }
    const QString before =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r>").arg(declared) + QString(filler, u'x') + head;
    return std::pair{before, before + tail + QStringLiteral("äöüß") + QString(300, u'y') + QStringLiteral("ü</r>")};
  };
  const int base = static_cast<int>(Encoded(build(0).first, encoding).size());
  const int unit = std::strcmp(encoding, "UTF-16") == 0 ? 2 : 1;
  if (offset < base || (offset - base) % unit != 0) return QString();
  return build((offset - base) / unit).second;
}

std::vector<int> OffsetsAroundTheEdges() {
  std::vector<int> offsets;
  for (const int edge : {4000, 4096, 8000, 8192})
    for (int d = -10; d <= 10; ++d) offsets.push_back(edge + d);
  return offsets;
}

// Each construct at each offset around the first two edges of a read in pieces of 4,000 or 4,096
// bytes, in UTF-8, two single-byte encodings and UTF-16: the bytes, the same characters as a
// text, and the program's read-back of the text it writes give what the whole document read from
// memory gives.
TEST(XmlDomRoutes, EveryConstructAtEveryOffsetReadsAsTheWholeDocumentFromMemory) {
  int compared = 0;
  for (const TConstruct& c : Constructs()) {
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "windows-1252", "UTF-16"}) {
      for (const int offset : OffsetsAroundTheEdges()) {
        const QString text = DocumentAt(c, encoding, offset);
        if (text.isEmpty()) continue;
        const std::string name = std::string(c.name) + " in " + encoding + " at " + std::to_string(offset);
        const QByteArray bytes = Encoded(text, encoding);

        const TReading wholeBytes = ReadWhole(bytes, nullptr, kOptions);
        TDomDocument fromBytes;
        const TReading routeBytes = ReadingOf(fromBytes, fromBytes.LoadXmlBytes(bytes));
        EXPECT_EQ(routeBytes, wholeBytes) << name << ", from bytes";

        const TReading wholeText = ReadWhole(text.toUtf8(), "UTF-8", kOptions | XML_PARSE_IGNORE_ENC);
        TDomDocument fromText;
        const TReading routeText = ReadingOf(fromText, fromText.LoadXml(text));
        EXPECT_EQ(routeText, wholeText) << name << ", from a text";
        // The characters are the same either way.
        EXPECT_EQ(routeText.Tree, routeBytes.Tree) << name;

        if (routeBytes.Loaded) {
          TDomDocument back;
          EXPECT_EQ(ReadingOf(back, back.LoadXml(fromBytes.Xml())), routeBytes) << name << ", read back";
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

// Every single-byte encoding the checks accept, in a document of several times 4,000 bytes read
// as the program reads its documents back: from the file, then the text it writes, read as
// characters. Every line keeps the characters the encoding gives its bytes (iconv's reading).
TEST(XmlDomRoutes, TheProgramsReadBackKeepsEveryCharacterOfEverySingleByteEncoding) {
  std::vector<std::string> encodings;
  for (int n = 1; n <= 16; ++n)
    if (n != 12) encodings.push_back("ISO-8859-" + std::to_string(n));
  for (int n = 1250; n <= 1258; ++n) encodings.push_back("windows-" + std::to_string(n));
  const QString folder = dovrin::test::NewTempFolder();
  for (const std::string& encoding : encodings) {
    // The bytes 0x80 to 0xFF that the encoding defines, and the characters iconv reads in them
    // (a converter may join a letter and the combining mark after it into one).
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const QString character = dovrin::test::Decoded(QByteArray(1, static_cast<char>(b)), encoding.c_str());
      if (character.size() == 1 && character.at(0).category() != QChar::Other_Control) bytes += static_cast<char>(b);
    }
    const QString characters = dovrin::test::Decoded(bytes, encoding.c_str());
    ASSERT_GT(characters.size(), 40) << encoding;
    QByteArray document = "<?xml version=\"1.0\" encoding=\"" + QByteArray::fromStdString(encoding) + "\"?>\n<r>\n";
    constexpr int kLines = 300;
    for (int i = 0; i < kLines; ++i) document += "<l n=\"" + bytes + "\">" + bytes + "</l>\n";
    document += "</r>\n";
    ASSERT_GT(document.size(), 4 * 4000) << encoding;
    const QString file = QDir(folder).filePath(QString::fromStdString(encoding) + QStringLiteral(".xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(document);
    out.close();

    TDomDocument loaded;
    ASSERT_TRUE(loaded.Load(file)) << encoding << ": " << loaded.ParseError().Reason.toStdString();
    TDomDocument back;
    ASSERT_TRUE(back.LoadXml(loaded.Xml())) << encoding << ": " << back.ParseError().Reason.toStdString();
    for (const TDomDocument* doc : {&loaded, &back}) {
      const std::vector<TDomNode> lines = doc->DocumentElement().ChildNodes();
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines)) << encoding;
      int wrong = 0;
      for (const TDomNode& line : lines)
        wrong += line.Text() != characters || line.GetAttribute(QStringLiteral("n")) != characters;
      EXPECT_EQ(wrong, 0) << encoding << (doc == &back ? ", read back" : ", from the file");
    }
  }
}

// A text is read as the characters it holds: no declaration switches its reading, not one naming
// UTF-7 (whose "+ADw-" would be "<" for a decoder), nor an encoding the parser does not know. Each
// reads as the whole text read from memory as UTF-8 with its declaration ignored, the parser taking
// only the names of its markup.
TEST(XmlDomRoutes, ATextsDeclarationChangesNothingOfItsReading) {
  using dovrin::test::Converted;
  const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<r>" + QByteArray(5000, 'x');
  const struct {
    const char* name;
    QByteArray utf8;
  } cases[] = {
      {"an element of 100,000 attributes written in UTF-7",
       start + Converted("<e" + dovrin::test::ManyAttributes(100000) + "/>", "UTF-7") + "</r>"},
      {"an internal subset written in UTF-7",
       "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n" + QByteArray(5000, ' ') +
           Converted(dovrin::test::DoctypeWithAttributeDefaults("r", "r", 100000), "UTF-7") + "<r/>"},
      {"an encoding the parser does not know",
       "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<r>" + QByteArray(5000, 'x') + "\xC3\xA4</r>"},
      {"ISO-8859-1 over characters beyond it",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>" + QByteArray(5000, 'x') + "\xE2\x82\xAC\xC5\x81</r>"},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    TReading route;
    const TXmlParseTally work =
        dovrin::test::ParseWorkOf([&] { route = ReadingOf(doc, doc.LoadXml(QString::fromUtf8(c.utf8))); });
    // The few names of the document's markup, none of the 100,000 its UTF-7 writes as text.
    EXPECT_EQ(work.NamesAfterStop, 0) << c.name;
    EXPECT_LE(work.Names, 8) << c.name;
    EXPECT_EQ(route, ReadWhole(c.utf8, "UTF-8", kOptions | XML_PARSE_IGNORE_ENC)) << c.name;
  }
}

// A byte-order mark says what the bytes are written in, and a declaration naming another encoding
// contradicts it, which XML 1.0 makes a fatal error. A UTF-8 mark before a declared single-byte
// encoding is refused from the bytes and from the file, with the message of the mirror cases (a
// UTF-16 mark declaring UTF-8); declared UTF-8, the document loads with its characters. The same
// characters given as a text, the mark its first character, are read as characters whatever the
// declaration names, as the whole text read from memory in UTF-8 reads them.
TEST(XmlDomRoutes, AUtf8MarkAgainstTheDeclaredEncodingIsRefusedFromBytes) {
  const QString text = QStringLiteral("M\u00FCller Stra\u00DFe \u20AC");
  const QString disagreeing = QStringLiteral(
      "The document declares the encoding \"%1\", but its bytes are written in UTF-8; a document whose declaration "
      "and bytes disagree is not accepted.");
  struct TMarked {
    QByteArray declared;
    bool loads;
  };
  std::vector<TMarked> cases;
  for (const QByteArray& name : dovrin::test::SingleByteEncodingNames()) cases.push_back({name, false});
  for (const char* name : {"UTF-8", "utf8"}) cases.push_back({name, true});
  cases.push_back({"UTF-16", false});
  const QString folder = dovrin::test::NewTempFolder();
  for (const TMarked& c : cases) {
    const QString declared = QString::fromLatin1(c.declared);
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<r>%2</r>\n").arg(declared, text);
    const QByteArray bytes = "\xEF\xBB\xBF" + document.toUtf8();
    const QString file = QDir(folder).filePath(declared + QStringLiteral(".xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    TDomDocument fromBytes;
    TDomDocument fromFile;
    const struct {
      const char* route;
      const TDomDocument& doc;
      bool loaded;
    } routes[] = {{"from bytes", fromBytes, fromBytes.LoadXmlBytes(bytes)},
                  {"from the file", fromFile, fromFile.Load(file)}};
    for (const auto& [route, doc, loaded] : routes) {
      EXPECT_EQ(loaded, c.loads) << c.declared.constData() << ", " << route;
      if (c.loads) {
        EXPECT_EQ(doc.DocumentElement().Text(), text) << c.declared.constData() << ", " << route;
      } else {
        EXPECT_EQ(doc.ParseError().Reason, disagreeing.arg(declared)) << c.declared.constData() << ", " << route;
        EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.declared.constData() << ", " << route;
      }
    }

    const QString asText = QChar(0xFEFF) + document;
    TDomDocument fromText;
    EXPECT_EQ(ReadingOf(fromText, fromText.LoadXml(asText)),
              ReadWhole(asText.toUtf8(), "UTF-8", kOptions | XML_PARSE_IGNORE_ENC))
        << c.declared.constData() << ", from a text";
    EXPECT_EQ(fromText.DocumentElement().Text(), text) << c.declared.constData() << ", from a text";
  }
}

// A text's declaration is read as the bytes of its characters in the encoding it names are read.
// Where that encoding is one the parser decodes (any but UTF-8 and UTF-16), the parser asks for
// the blank that XML 1.0 puts after the encoding declaration, before "standalone" or anything but
// "?>" ("Blank needed here"); a text gets the same first fault, at the same line and column, and
// keeps a fault that comes before it. The reference is the bytes read whole from memory.
TEST(XmlDomRoutes, ATextsDeclarationAsksForTheBlanksItsBytesWould) {
  const struct {
    const char* name;
    const char* xml;  // "%1" the encoding
  } forms[] = {
      {"no blank before standalone", "<?xml version=\"1.0\" encoding=\"%1\"standalone=\"yes\"?><r/>"},
      {"no blank before standalone, then a later fault",
       "<?xml version=\"1.0\" encoding=\"%1\"standalone=\"no\"?><r><a></r>"},
      {"no blank before standalone, then an entity nothing declares",
       "<?xml version=\"1.0\" encoding=\"%1\"standalone='yes'?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>&x;</r>"},
      {"no blank before standalone on the declaration's second line",
       "<?xml version=\"1.0\"\n  encoding='%1'standalone=\"yes\"  ?>\n<r/>"},
      {"no blank before anything else", "<?xml version=\"1.0\" encoding=\"%1\"x?><r/>"},
      {"no blank before the end without '?'", "<?xml version=\"1.0\" encoding=\"%1\">\n<r/>"},
      {"an earlier fault: no blank before the encoding",
       "<?xml version=\"1.0\"encoding=\"%1\"standalone=\"yes\"?><r/>"},
      {"an earlier fault: a version the parser cannot read",
       "<?xml\tversion=\"x.0\" encoding=\"%1\"standalone=\"yes\"?><r/>"},
      {"blanks everywhere", "<?xml version=\"1.0\" encoding=\"%1\" standalone=\"yes\"?><r/>"},
      {"blanks before the end", "<?xml version=\"1.0\" encoding=\"%1\" \r\n?><r/>"},
      {"no blank before the end", "<?xml version=\"1.0\" encoding=\"%1\"?><r/>"},
  };
  std::vector<QByteArray> encodings = dovrin::test::SingleByteEncodingNames();
  for (const char* encoding : {"UTF-8", "utf8", "UTF_8", "UTF-16"}) encodings.push_back(encoding);
  for (const QByteArray& encoding : encodings) {
    for (const auto& form : forms) {
      const std::string name = std::string(form.name) + " in " + encoding.toStdString();
      const QString text = QString::fromLatin1(form.xml).arg(QLatin1String(encoding));
      // The forms are ASCII, which every encoding but UTF-16 writes alike.
      const QByteArray bytes = encoding == "UTF-16" ? Encoded(text, "UTF-16") : text.toLatin1();
      TDomDocument fromBytes;
      const TReading whole = ReadWhole(bytes, nullptr, kOptions);
      // The parser reads no bytes in a name it does not know; a text is read whatever it names.
      if (whole.Fault.startsWith(QLatin1String("Unsupported encoding"))) continue;
      EXPECT_EQ(ReadingOf(fromBytes, fromBytes.LoadXmlBytes(bytes)), whole) << name << ", from bytes";
      TDomDocument fromText;
      EXPECT_EQ(ReadingOf(fromText, fromText.LoadXml(text)), whole) << name << ", from a text";
      EXPECT_EQ(fromText.ParseError().LinePos, fromBytes.ParseError().LinePos) << name;
      EXPECT_EQ(fromText.ParseError().ErrorCode, fromBytes.ParseError().ErrorCode) << name;
      // The same text after U+FEFF, for which the parser counts no column.
      TDomDocument marked;
      EXPECT_EQ(ReadingOf(marked, marked.LoadXml(QChar(0xFEFF) + text)), whole) << name << ", after U+FEFF";
      EXPECT_EQ(marked.ParseError().LinePos, fromBytes.ParseError().LinePos) << name << ", after U+FEFF";
    }
  }
}

// Only "<?xml" and a blank open the XML declaration (XML 1.0 [23]): a first processing
// instruction whose target merely begins with "xml" is an instruction, whatever encoding its data
// names, after any mark and without one; a target "xml" in another case, or without a blank
// after it, is the parser's error. Every route gives what the whole document read from memory
// gives (verdict, tree, first fault and line), whose verdict and first fault are xmllint's: the
// bytes, the file, the file with its characters (those of the document), and the characters as a
// text. Where the document opens with the declaration, the verdict is the reference's (the checks
// may name the declaration's encoding against a mark first).
TEST(XmlDomRoutes, AFirstInstructionWhoseTargetBeginsWithXmlIsNoDeclaration) {
  const QString folder = dovrin::test::NewTempFolder();
  for (const auto& c : dovrin::test::LeadingInstructions("<r a=\"\u00E4\">B\u00E4ckerei M\u00FCller \u20AC</r>\n")) {
    const TReading whole = ReadWhole(c.xml, nullptr, kOptions);
    const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(c.xml);
    ASSERT_EQ(whole.Loaded, lint.WellFormed) << c.name << ": the reference is xmllint's";
    if (!whole.Loaded) {
      EXPECT_EQ(whole.Fault, lint.FirstError) << c.name;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("document.xml"));
    ASSERT_TRUE(dovrin::test::WriteFileBytes(file, c.xml));

    TDomDocument fromBytes;
    TDomDocument fromFile;
    TDomDocument withText;
    QString text;
    const struct {
      const char* route;
      TReading reading;
    } routes[] = {{"from bytes", ReadingOf(fromBytes, fromBytes.LoadXmlBytes(c.xml))},
                  {"from the file", ReadingOf(fromFile, fromFile.Load(file))},
                  {"from the file with its text", ReadingOf(withText, withText.Load(file, text))}};
    for (const auto& [route, reading] : routes) {
      if (c.declaration) {
        EXPECT_EQ(reading.Loaded, whole.Loaded) << c.name << ", " << route;
      } else {
        EXPECT_EQ(reading, whole) << c.name << ", " << route;
      }
    }
    EXPECT_EQ(text, whole.Loaded ? c.text : QString()) << c.name;
    TDomDocument fromText;
    EXPECT_EQ(ReadingOf(fromText, fromText.LoadXml(c.text)),
              ReadWhole(c.text.toUtf8(), "UTF-8", kOptions | XML_PARSE_IGNORE_ENC))
        << c.name << ", from a text";
  }
}

}  // namespace
