// After a document's first fault libxml2 reads on from where its cursor stands, and several of
// its functions set their own state again after a fault: the watched parse ends there, so that
// what follows the fault costs no more than a linear read of it, wherever the fault lies, on
// every route. The verdict and the first fault stay those of libxml2's read of the whole document
// from memory, which each test computes itself. Each time is measured against a well-formed twin
// of the same size read by the same route in the same test.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "platform/xml_dom.h"
#include "platform/xml_preparse_check.h"
#include "tests/support/costly_xml.h"
#include "tests/support/parse_work.h"
#include "tests/support/test_environment.h"

namespace {

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The names a document of these tests holds before its fault, beyond the twin's: the document
// element's, an element's and an attribute's, a target's.
constexpr long long kNamesBeforeTheFault = 4;

// Whether a document loaded, and its first fatal error with its line where it did not.
struct TVerdict {
  bool Loaded = false;
  QString Fault;
  int Line = 0;
};

std::ostream& operator<<(std::ostream& os, const TVerdict& v) {
  return os << (v.Loaded ? std::string("loaded")
                         : "refused at line " + std::to_string(v.Line) + ": " + v.Fault.toStdString());
}

// The verdict and first fault of libxml2's read, `whole`, and the line it gives. A decoder reports
// a byte it cannot decode without a line; the watch then names the line where the parser reached
// the end of the decoded text.
bool operator==(const TVerdict& a, const TVerdict& whole) {
  return a.Loaded == whole.Loaded && a.Fault == whole.Fault && (a.Line == whole.Line || whole.Line == 0);
}

void NoteFirstFatalError(TVerdict& verdict, xmlErrorPtr error) {
  if (error->level == XML_ERR_FATAL && verdict.Fault.isNull()) {
    verdict.Fault = QString::fromUtf8(error->message).trimmed();
    verdict.Line = error->line;
  }
}

// libxml2's read of the whole document from memory, without any stop.
TVerdict WholeRead(const QByteArray& bytes, const char* forcedEncoding, int options) {
  TVerdict verdict;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  // The parser's reports come with its context, the decoders' with the thread's handler's data.
  context->_private = &verdict;
  context->sax->serror = [](void* parser, xmlErrorPtr error) {
    NoteFirstFatalError(*static_cast<TVerdict*>(static_cast<xmlParserCtxtPtr>(parser)->_private), error);
  };
  xmlSetStructuredErrorFunc(
      &verdict, [](void* data, xmlErrorPtr error) { NoteFirstFatalError(*static_cast<TVerdict*>(data), error); });
  xmlDocPtr doc =
      xmlCtxtReadMemory(context, bytes.constData(), static_cast<int>(bytes.size()), nullptr, forcedEncoding, options);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  verdict.Loaded = doc != nullptr && context->wellFormed && verdict.Fault.isNull();
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlFreeParserCtxt(context);
  return verdict;
}

TVerdict WatchedRead(const QByteArray& bytes, const char* forcedEncoding, int options) {
  TXmlParseWatch watch;
  xmlDocPtr doc = ParseXmlWatched(bytes.constData(), static_cast<std::size_t>(bytes.size()), nullptr, forcedEncoding,
                                  options, watch);
  TVerdict verdict;
  verdict.Loaded = doc != nullptr;
  if (doc != nullptr) xmlFreeDoc(doc);
  if (!verdict.Loaded) {
    verdict.Fault = QString::fromStdString(watch.Message);
    verdict.Line = watch.Line;
  }
  return verdict;
}

TVerdict VerdictOf(const TDomDocument& doc, bool loaded) {
  TVerdict verdict;
  verdict.Loaded = loaded;
  if (!loaded) {
    verdict.Fault = doc.ParseError().Reason;
    verdict.Line = doc.ParseError().Line;
  }
  return verdict;
}

// One route into the parser: it reads the bytes and tells its verdict.
struct TRoute {
  const char* name;
  TVerdict (*read)(const QByteArray& bytes);
};

const TRoute kWatch = {"the watched parse",
                       [](const QByteArray& bytes) { return WatchedRead(bytes, nullptr, kOptions); }};
const TRoute kBytes = {"LoadXmlBytes", [](const QByteArray& bytes) {
                         TDomDocument doc;
                         return VerdictOf(doc, doc.LoadXmlBytes(bytes));
                       }};
const TRoute kText = {"LoadXml", [](const QByteArray& utf8) {
                        TDomDocument doc;
                        return VerdictOf(doc, doc.LoadXml(QString::fromUtf8(utf8)));
                      }};

// The verdict of a route is that of libxml2's read, `whole`; where the fault is an item passing
// libxml2's limit on its length, the program names the limit in its own words, at the same line.
void ExpectTheVerdict(const TVerdict& verdict, const TVerdict& whole, bool limit, const std::string& name) {
  if (limit) {
    EXPECT_FALSE(verdict.Loaded) << name;
    EXPECT_EQ(verdict.Line, whole.Line) << name;
  } else {
    EXPECT_EQ(verdict, whole) << name;
  }
}

// The work the route does over the document, counted in the names the parser takes (an element's
// attributes cost it by the square of their number), no more than over its well-formed twin: the
// parse takes no name after its stop, and in all no more than the twin's, but for the few it meets
// up to the fault.
void ExpectNoMoreWorkThanTheTwin(const TRoute& route, const QByteArray& xml, const QByteArray& twin,
                                 const std::string& name) {
  TVerdict twinVerdict;
  const TXmlParseTally twinWork = dovrin::test::ParseWorkOf([&] { twinVerdict = route.read(twin); });
  ASSERT_TRUE(twinVerdict.Loaded) << name << ", the twin by " << route.name << ": " << twinVerdict;
  const TXmlParseTally work = dovrin::test::ParseWorkOf([&] { route.read(xml); });
  EXPECT_EQ(work.NamesAfterStop, 0) << name << " by " << route.name;
  EXPECT_LE(work.Names, twinWork.Names + kNamesBeforeTheFault)
      << name << " by " << route.name << ": " << work.Names << " names, the twin " << twinWork.Names;
}

// The forms in which a parser reading on after the fault takes 3 to 40 s here (libxml2 alone
// takes as long after a processing instruction or a comment past its limit): each route ends
// its read at the fault, with libxml2's first fault, and takes no longer than its twin.
TEST(XmlAfterFirstFault, AFaultInsideAnItemCostsNoMoreThanReadingTheDocument) {
  const QString folder = dovrin::test::NewTempFolder();
  for (const auto& form : dovrin::test::FaultsInsideAnItem()) {
    ASSERT_EQ(form.twin.size(), form.xml.size()) << form.name;
    EXPECT_EQ(CheckXmlBeforeParsing(form.xml.constData(), static_cast<std::size_t>(form.xml.size())).Kind,
              TXmlPreparseFinding::xpNone)
        << form.name;
    const QString file = QDir(folder).filePath(QStringLiteral("form.xml"));
    const QString twinFile = QDir(folder).filePath(QStringLiteral("twin.xml"));
    for (const auto& [path, bytes] : {std::pair{file, form.xml}, std::pair{twinFile, form.twin}}) {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      ASSERT_EQ(out.write(bytes), bytes.size());
    }
    const TRoute fromFile = {"Load", [](const QByteArray& path) {
                               TDomDocument doc;
                               return VerdictOf(doc, doc.Load(QString::fromUtf8(path)));
                             }};
    TVerdict expected;
    expected.Fault = form.fault;
    expected.Line = 1;
    for (const TRoute* route : {&kWatch, &kBytes, &kText, &fromFile}) {
      const bool byFile = route == &fromFile;
      ExpectTheVerdict(route->read(byFile ? file.toUtf8() : form.xml), expected, form.limit && route != &kWatch,
                       std::string(form.name) + " by " + route->name);
      ExpectNoMoreWorkThanTheTwin(*route, byFile ? file.toUtf8() : form.xml, byFile ? twinFile.toUtf8() : form.twin,
                                  form.name);
    }
  }
}

// An item in which a document's first fault can fall, written around the element hidden in it
// or after it: `open` up to and with the fault, `close` the rest of the item.
struct TFaultyItem {
  const char* name;
  enum TPlace { Content, InElement, Prolog, Epilog, Subset, Declaration } place;
  QByteArray open;
  QByteArray close;
  // The checks before parsing read the element inside the item as part of it, so that the
  // document reaches the parser on the program's routes.
  bool hidden;
  // The fault is the item passing libxml2's limit on its length, which the program names in its
  // own words. The element is then one of 30,000 attributes, which takes longer than a linear read
  // of the 10 MB before it.
  bool limit = false;
  // The one encoding the document is read in; empty for each of UTF-8, ISO-8859-1 and UTF-16.
  const char* only = "";
  // The bytes are written as given, in that encoding; not a text.
  bool raw = false;
};

std::vector<TFaultyItem> FaultyItems() {
  using I = TFaultyItem;
  const QByteArray control("\x01", 1);
  return {
      {"a double hyphen in a comment", I::Content, "<!-- --", " -->", true},
      {"a double hyphen in a comment after a character beyond ASCII", I::Content, "<!--\xC3\xA9 --", " -->", true},
      {"a double hyphen in a comment in the prolog", I::Prolog, "<!-- --", " -->", true},
      {"a double hyphen in a comment in the prolog after a character beyond ASCII", I::Prolog, "<!--\xC3\xA9 --",
       " -->", true},
      {"a double hyphen in a comment in the epilog", I::Epilog, "<!-- --", " -->", true},
      {"a double hyphen in a comment in the epilog after a character beyond ASCII", I::Epilog, "<!--\xC3\xA9 --",
       " -->", true},
      {"a control character in a comment", I::Content, "<!-- " + control, " -->", true},
      {"a double hyphen in a comment in the internal subset", I::Subset, "<!-- --", " -->", false},
      {"a byte that is not UTF-8 in a comment", I::Content, "<!-- \xFF", " -->", true, false, "UTF-8", true},
      {"a byte windows-1252 does not define in a comment", I::Content, "<!-- \x81", " -->", true, false, "windows-1252",
       true},
      {"a control character in a processing instruction", I::Content, "<?pi " + control, " ?>", true},
      {"a control character in a processing instruction in the prolog", I::Prolog, "<?pi " + control, " ?>", true},
      {"a processing instruction without a target", I::Content, "<?", " ?>", true},
      {"a control character in a CDATA section", I::Content, "<![CDATA[" + control, " ]]>", true},
      // The limits are counted in the UTF-8 of the text, whatever the encoding.
      {"a CDATA section past its limit", I::Content, "<![CDATA[" + QByteArray(10000001, 'c'), " ]]>", true, true,
       "UTF-8"},
      {"a '<' in an attribute value", I::Content, "<e a=\"<", "\"/>", true},
      {"a control character in an attribute value", I::Content, "<e a=\"" + control, "\"/>", true},
      {"an attribute value past its limit", I::Content, "<e a=\"" + QByteArray(10000001, 'v'), "\"/>", true, true,
       "UTF-8"},
      {"a reference to a control character in an attribute value", I::Content, "<e a=\"&#1;", "\"/>", true},
      {"an undeclared entity in an attribute value", I::Content, "<e a=\"&nope;", "\"/>", true},
      {"a reference to a control character", I::Content, "&#1;", "", false},
      {"an undeclared entity", I::Content, "&nope;", "", false},
      {"no blank between attributes", I::Content, "<e a='1'b=\"", "\"/>", true},
      {"an attribute without a value", I::Content, "<e a", " b='1'/>", false},
      {"an end tag with more than its name", I::InElement, "</e \"", "\">", true},
      {"a DOCTYPE with more than its external ID", I::Prolog, "<!DOCTYPE r SYSTEM \"x\" \"", "\">", true},
      {"a control character in a system literal", I::Prolog, "<!DOCTYPE r SYSTEM \"" + control, "\">", true},
      {"a system literal past its limit", I::Prolog, "<!DOCTYPE r SYSTEM \"" + QByteArray(50001, 's'), "\">", true,
       true, "UTF-8"},
      {"a character a public ID may not hold", I::Prolog, "<!DOCTYPE r PUBLIC \"{", "\" \"x\">", true},
      {"an XML declaration with more than its pseudo-attributes", I::Declaration, " \"", "\"?>", true},
  };
}

// The document's bytes in the encoding, from its UTF-8: UTF-16 is little-endian with its
// byte-order mark.
QByteArray Encoded(const QByteArray& utf8, const char* encoding) {
  if (std::strcmp(encoding, "UTF-8") == 0) return utf8;
  if (std::strcmp(encoding, "UTF-16") == 0)
    return QByteArray("\xFF\xFE", 2) + dovrin::test::Converted(utf8, "UTF-16LE");
  return dovrin::test::Converted(utf8, encoding);
}

// An element of 5,000 attributes (30,000 after an item past its limit) hidden inside an item
// after its fault, or standing after the item, in every place and every item a first fault can
// fall in (the fast and the complex read of a comment among them), in UTF-8, a single-byte
// encoding and UTF-16. Each route gives the verdict and first fault of libxml2's read of the whole
// document from memory, and takes no longer than a well-formed document of the same size. Where
// the checks before parsing read the element as markup (it stands after the item, or the item
// does not hide it), they refuse the document on the program's routes before it reaches the
// parser, and the watched parse is read alone.
TEST(XmlAfterFirstFault, AnElementInOrAfterTheItemOfTheFaultCostsNoMoreThanReadingIt) {
  const QByteArray element = dovrin::test::CrowdedElement(5000);
  const QByteArray large = dovrin::test::CrowdedElement(30000);
  const QByteArray text(20000, 't');
  for (const TFaultyItem& item : FaultyItems()) {
    for (const bool inside : {true, false}) {
      const QByteArray& hidden = item.limit ? large : element;
      const QByteArray inItem =
          inside ? item.open + " " + hidden + " " + item.close : item.open + item.close + " " + hidden;
      for (const char* encoding : {"UTF-8", "ISO-8859-1", "UTF-16"}) {
        if (*item.only != 0 && std::strcmp(encoding, "UTF-8") != 0) continue;
        const char* declared = *item.only != 0 ? item.only : encoding;
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"" + QByteArray(declared) + "\"";
        QByteArray body;
        switch (item.place) {
          case TFaultyItem::Content:
            body = "<r>" + inItem + text + "</r>";
            break;
          case TFaultyItem::InElement:
            body = "<r><e>" + inItem + text + "</r>";
            break;
          case TFaultyItem::Prolog:
            body = inItem + "<r>" + text + "</r>";
            break;
          case TFaultyItem::Epilog:
            body = "<r>" + text + "</r>" + inItem;
            break;
          case TFaultyItem::Subset:
            body = "<!DOCTYPE r [" + inItem + "]><r>" + text + "</r>";
            break;
          case TFaultyItem::Declaration:
            body = declaration + inItem + "<r>" + text + "</r>";
            break;
        }
        const QByteArray start = item.place == TFaultyItem::Declaration ? QByteArray() : declaration + "?>";
        const QByteArray utf8 = start + body;
        const QByteArray twinUtf8 =
            declaration + "?>" + dovrin::test::WellFormedTwin(utf8, utf8.size() - declaration.size() - 2);
        const QByteArray xml = item.raw ? utf8 : Encoded(utf8, encoding);
        const QByteArray twin = item.raw ? dovrin::test::WellFormedTwin(utf8) : Encoded(twinUtf8, encoding);
        const std::string name =
            std::string(item.name) + (inside ? ", the element inside" : ", the element after") + ", in " + declared;

        const TVerdict whole = WholeRead(xml, nullptr, kOptions);
        ASSERT_FALSE(whole.Loaded) << name;
        EXPECT_EQ(WatchedRead(xml, nullptr, kOptions), whole) << name;
        ExpectNoMoreWorkThanTheTwin(kWatch, xml, twin, name);

        const bool passes = CheckXmlBeforeParsing(xml.constData(), static_cast<std::size_t>(xml.size())).Kind ==
                            TXmlPreparseFinding::xpNone;
        EXPECT_EQ(passes, inside && item.hidden) << name;
        if (!passes) continue;
        ExpectTheVerdict(kBytes.read(xml), whole, item.limit, name + " by " + kBytes.name);
        ExpectNoMoreWorkThanTheTwin(kBytes, xml, twin, name);
        if (item.raw || std::strcmp(encoding, "UTF-8") != 0) continue;
        // The same characters as a text, read as UTF-8 with the declaration ignored.
        ExpectTheVerdict(kText.read(utf8), WholeRead(utf8, "UTF-8", kOptions | XML_PARSE_IGNORE_ENC), item.limit,
                         name + " by " + kText.name);
        ExpectNoMoreWorkThanTheTwin(kText, utf8, twinUtf8, name);
      }
    }
  }
}

// A parameter entity whose text is an XML declaration, referenced in the internal subset (a form
// of the conformance suite): libxml2 refuses the declaration there, and a parser stopped only by
// its state then spins in the entity's blanks for ever. The watched parse ends at the entity's
// declaration, before the reference (the checks before parsing refuse any internal subset, so
// only the watch itself reads such a document).
TEST(XmlAfterFirstFault, AParameterEntityWhoseTextIsADeclarationEndsTheParseAtItsDeclaration) {
  for (const auto& [xml, line] :
       {std::pair{QByteArray("<!DOCTYPE d [<!ENTITY % e \"<?xml version='1.0'?>\"> %e; ]>\n<d/>\n"), 1},
        std::pair{
            QByteArray("<!DOCTYPE d [\n<!ENTITY % e \"<?xml version='1.0' encoding='UTF-8'?>\">\n%e;\n]>\n<d/>\n"),
            2}}) {
    EXPECT_FALSE(WholeRead(xml, nullptr, kOptions).Loaded) << xml.toStdString();
    TXmlParseWatch watch;
    xmlDocPtr doc =
        ParseXmlWatched(xml.constData(), static_cast<std::size_t>(xml.size()), nullptr, nullptr, kOptions, watch);
    EXPECT_EQ(doc, nullptr) << xml.toStdString();
    if (doc != nullptr) xmlFreeDoc(doc);
    EXPECT_TRUE(watch.Stopped) << xml.toStdString();
    EXPECT_EQ(watch.EntityLine, line) << xml.toStdString();
  }
}

}  // namespace
