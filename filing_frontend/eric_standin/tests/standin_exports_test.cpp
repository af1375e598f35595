// The stand-in's exported entry points are C functions: a C++ exception inside one never reaches
// the caller. Each is called straight through the loaded library with the first allocation it
// makes failing; it answers with the code of an internal error and writes the fault to eric.log.
// Documents handed to it as bytes in an encoding of their own are checked as the parser reads them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "filing_frontend/eric/eric_entry_points.h"
#include "filing_frontend/eric_standin/standin_codes.h"
#include "tests/support/costly_xml.h"
#include "tests/support/test_environment.h"

namespace {
// Armed by a test: the next allocation of this thread fails once.
thread_local bool tFailNextAllocation = false;
}  // namespace

void* operator new(std::size_t size) {
  if (tFailNextAllocation) {
    tFailNextAllocation = false;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class StandinExports : public ::testing::Test {
 protected:
  void SetUp() override {
    const QByteArray path =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/dll/libericapi.so"));
    library_ = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    logFolder_ = dovrin::test::NewTempFolder(QStringLiteral("ericlog"));
    ASSERT_EQ(Entry<TEricEinstellungSetzen>("EricEinstellungSetzen")("basis.log_dir",
                                                                     QFile::encodeName(logFolder_).constData()),
              0);
  }
  void TearDown() override {
    if (library_) dlclose(library_);
  }
  template <typename F>
  F Entry(const char* name) {
    return reinterpret_cast<F>(dlsym(library_, name));
  }
  QString Log() const {
    QFile file(logFolder_ + QStringLiteral("/eric.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  void* library_ = nullptr;
  QString logFolder_;
};

TEST_F(StandinExports, AFaultInsideAnEntryPointIsAnsweredWithTheInternalErrorCode) {
  const std::int32_t internal = eric_standin::kInternalError;
  const TEricBufferHandle buffer = Entry<TEricRueckgabepufferErzeugen>("EricRueckgabepufferErzeugen")();
  ASSERT_NE(buffer, 0u);
  const char* document =
      "<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\"><TransferHeader version=\"11\">"
      "<Verfahren>ElsterAnmeldung</Verfahren><DatenArt>UStVA</DatenArt><Vorgang>send-Auth</Vorgang>"
      "<HerstellerID>74931</HerstellerID></TransferHeader><DatenTeil/></Elster>";
  const struct {
    const char* function;
    std::function<std::int64_t()> call;
    std::int64_t failure;
  } cases[] = {
      {"EricRueckgabepufferErzeugen",
       [&] { return static_cast<std::int64_t>(Entry<TEricRueckgabepufferErzeugen>("EricRueckgabepufferErzeugen")()); },
       0},
      {"EricVersion", [&] { return Entry<TEricVersion>("EricVersion")(buffer); }, internal},
      {"EricHoleFehlerText",
       [&] { return Entry<TEricHoleFehlerText>("EricHoleFehlerText")(eric_standin::kInvalidParameters, buffer); },
       internal},
      {"EricEinstellungSetzen",
       [&] {
         return Entry<TEricEinstellungSetzen>("EricEinstellungSetzen")("http.proxy_host", "proxy.example.invalid");
       },
       internal},
      {"EricGetHandleToCertificate",
       [&] {
         TEricHandle handle = 0;
         std::int32_t pinRequired = 0;
         return Entry<TEricGetHandleToCertificate>("EricGetHandleToCertificate")(&handle, &pinRequired,
                                                                                  "/nonexistent/folder/cert.pfx");
       },
       internal},
      {"EricCloseHandleToCertificate",
       [&] { return Entry<TEricCloseHandleToCertificate>("EricCloseHandleToCertificate")(12345); }, internal},
      {"EricPruefeSteuernummer",
       [&] { return Entry<TEricPruefeSteuernummer>("EricPruefeSteuernummer")("9198011310010"); }, internal},
      {"EricCreateTH",
       [&] {
         return Entry<TEricCreateTH>("EricCreateTH")(document, "ElsterAnmeldung", "UStVA", "send-Auth", "700000004",
                                                     "74931", "Musterfirma", "1", "", buffer);
       },
       internal},
      {"EricBearbeiteVorgang",
       [&] {
         TEricHandle transfer = 0;
         const TEricBufferHandle answer = Entry<TEricRueckgabepufferErzeugen>("EricRueckgabepufferErzeugen")();
         tFailNextAllocation = true;
         const std::int32_t code = Entry<TEricBearbeiteVorgang>("EricBearbeiteVorgang")(
             document, "UStVA_2014", ERIC_VALIDIERE, nullptr, nullptr, &transfer, buffer, answer);
         Entry<TEricRueckgabepufferFreigeben>("EricRueckgabepufferFreigeben")(answer);
         return static_cast<std::int64_t>(code);
       },
       internal},
  };
  for (const auto& c : cases) {
    std::int64_t result = -1;
    tFailNextAllocation = std::string(c.function) != "EricBearbeiteVorgang";  // that call arms itself
    try {
      result = c.call();
    } catch (...) {
      ADD_FAILURE() << c.function << ": an exception left the entry point";
    }
    tFailNextAllocation = false;
    EXPECT_EQ(result, c.failure) << c.function;
    EXPECT_TRUE(Log().contains(QStringLiteral("%1 -> %2: ").arg(QLatin1String(c.function)).arg(internal)))
        << c.function << ": " << Log().toStdString();
  }
  // Unharmed by the faults, the library goes on answering, and it knows the code's text.
  EXPECT_EQ(Entry<TEricHoleFehlerText>("EricHoleFehlerText")(internal, buffer), 0);
  EXPECT_STRNE(Entry<TEricRueckgabepufferInhalt>("EricRueckgabepufferInhalt")(buffer), "");
  EXPECT_EQ(Entry<TEricRueckgabepufferFreigeben>("EricRueckgabepufferFreigeben")(buffer), 0);
}

// A document with a DTD, in an encoding the stand-in cannot check as the parser reads it, or with
// an element of 200,000 attributes behind a fault the parser reads on after, is refused with the
// frame check's reason (the frame check's own tests count that its parse ends at the fault, where
// the parser alone would take tens of seconds); one in ISO-8859-15, in which ELSTER
// documents also come, is read and has its attributes counted. What the parser reads as
// well-formed without a DTD is read; an entity that only an external DTD could declare is not.
TEST_F(StandinExports, DocumentsWithADtdOrInAnEncodingTheChecksCannotReadAreRefusedFast) {
  using dovrin::test::InEncoding;
  const auto document = [](const QByteArray& doctype, const QByteArray& attributes,
                           const QByteArray& supplier = "Baeckerei") {
    return doctype +
           "<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\"><TransferHeader version=\"11\">"
           "<Verfahren>ElsterAnmeldung</Verfahren><DatenArt>UStVA</DatenArt><Vorgang>send-Auth</Vorgang>"
           "<HerstellerID>74931</HerstellerID><DatenLieferant>" +
           supplier + "</DatenLieferant></TransferHeader>\n<DatenTeil><Nutzdatenblock><Anmeldungssteuern" + attributes +
           "><Jahr>2014</Jahr></Anmeldungssteuern></Nutzdatenblock></DatenTeil></Elster>\n";
  };
  const QByteArray crowded = document("", dovrin::test::ManyAttributes(100000));
  const QByteArray umlaut = "Bäckerei €";
  const QByteArray koi8r = "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>";
  const auto unreadable = [](const char* name) {
    return "Der Datensatz ist in der Zeichenkodierung '" + std::string(name) +
           "' geschrieben; die Gegenstelle liest UTF-8, UTF-16, ISO-8859-x und Windows-125x.";
  };
  struct Case {
    std::string name;
    QByteArray bytes;
    std::int32_t code;
    std::string mentioned;
  };
  std::vector<Case> cases = {
      {"200,000 attribute defaults",
       document("<?xml version=\"1.0\"?>\n" +
                    dovrin::test::DoctypeWithAttributeDefaults("Elster", "Anmeldungssteuern", 200000) + "\n",
                ""),
       eric_standin::kDtdDeclared,
       "Der Datensatz enthält eine DTD in seinem DOCTYPE (Zeile 2); solche Datensätze nimmt die Gegenstelle nicht an."},
      {"UTF-7", InEncoding(crowded, "UTF-7", true), eric_standin::kUnreadableEncoding, unreadable("UTF-7")},
      {"EBCDIC", InEncoding(crowded, "IBM037"), eric_standin::kUnreadableEncoding, unreadable("IBM037")},
      {"EBCDIC, declared KOI8-R", dovrin::test::Converted(koi8r + crowded, "IBM037"), eric_standin::kUnreadableEncoding,
       unreadable("EBCDIC")},
      {"KOI8-R declared after a mark of UTF-8", "\xEF\xBB\xBF" + koi8r + crowded, eric_standin::kUnreadableEncoding,
       "Der Datensatz gibt die Zeichenkodierung 'KOI8-R' an, seine Bytes sind aber in UTF-8 geschrieben; Angabe und "
       "Bytes müssen übereinstimmen."},
      {"ISO-2022-JP", InEncoding(crowded, "ISO-2022-JP"), eric_standin::kUnreadableEncoding, unreadable("ISO-2022-JP")},
      {"ISO-8859-15, 257 attributes",
       InEncoding(document("", dovrin::test::ManyAttributes(257), umlaut), "ISO-8859-15"),
       eric_standin::kTooManyAttributes, "Ein Element des Datensatzes hat mehr als 256 Attribute (Zeile 3)"},
      {"ISO-8859-15, 256 attributes",
       InEncoding(document("", dovrin::test::ManyAttributes(256), umlaut), "ISO-8859-15"), eric_standin::kOk, ""},
      {"UTF-16 declared in UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + document("", ""),
       eric_standin::kUnreadableEncoding,
       "Der Datensatz gibt die Zeichenkodierung 'UTF-16' an, seine Bytes sind aber in UTF-8 oder einer "
       "Ein-Byte-Kodierung geschrieben; Angabe und Bytes müssen übereinstimmen."},
      {"ISO-8859-1 named L1", InEncoding(document("", "", "Bäckerei"), "L1"), eric_standin::kOk, ""},
      {"a DOCTYPE in a comment", document("<!-- <!DOCTYPE Elster [<!ATTLIST Elster a CDATA \"x\">]> -->\n", ""),
       eric_standin::kOk, ""},
      {"a DOCTYPE in a CDATA section",
       document("", "").replace("<Jahr>", "<![CDATA[<!DOCTYPE Elster [ ]>]]><Jahr>"), eric_standin::kOk, ""},
      {"an entity of an external DTD",
       document("<!DOCTYPE Elster SYSTEM \"elster.dtd\">\n", "").replace("2014", "&x;"),
       eric_standin::kXmlNotWellFormed, "Der Datensatz ist kein wohlgeformtes XML (Zeile 3): Entity 'x' not defined"},
  };
  for (const auto& form : dovrin::test::MarkupHiding("<y" + dovrin::test::ManyAttributes(200000) + "/>")) {
    cases.push_back({form.name, document("", "").replace("<Jahr>", form.xml + "<Jahr>"), eric_standin::kXmlNotWellFormed,
                     std::string("Der Datensatz ist kein wohlgeformtes XML (Zeile 2): ") + form.fault});
  }
  const auto process = Entry<TEricBearbeiteVorgang>("EricBearbeiteVorgang");
  const auto create = Entry<TEricRueckgabepufferErzeugen>("EricRueckgabepufferErzeugen");
  const auto contents = Entry<TEricRueckgabepufferInhalt>("EricRueckgabepufferInhalt");
  const auto release = Entry<TEricRueckgabepufferFreigeben>("EricRueckgabepufferFreigeben");
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.contains('\0')) << c.name;
    const TEricBufferHandle returned = create();
    const TEricBufferHandle answer = create();
    TEricHandle transfer = 0;
    EXPECT_EQ(process(c.bytes.constData(), "UStVA_2014", ERIC_VALIDIERE, nullptr, nullptr, &transfer, returned, answer),
              c.code)
        << c.name;
    const std::string errors = contents(returned);
    EXPECT_NE(errors.find(c.mentioned), std::string::npos) << c.name << ": " << errors;
    if (c.code == eric_standin::kOk) {
      EXPECT_EQ(errors, "") << c.name;
    }
    release(returned);
    release(answer);
  }
}

// A fault late in a document handed over as a text, after a line of more than 128 kB, is answered
// as not well-formed with its first fault as libxml2 names it, for every kind of fatal error the
// parser raises.
TEST_F(StandinExports, ALateFaultIsAnsweredWithItsFirstFault) {
  const auto process = Entry<TEricBearbeiteVorgang>("EricBearbeiteVorgang");
  const auto create = Entry<TEricRueckgabepufferErzeugen>("EricRueckgabepufferErzeugen");
  const auto contents = Entry<TEricRueckgabepufferInhalt>("EricRueckgabepufferInhalt");
  const auto release = Entry<TEricRueckgabepufferFreigeben>("EricRueckgabepufferFreigeben");
  for (const auto& c : dovrin::test::LateFaults()) {
    if (c.xml.contains('\0')) continue;  // UTF-16: no text of C characters
    const std::string name = std::string(c.kind) + ": " + c.name;
    const TEricBufferHandle returned = create();
    const TEricBufferHandle answer = create();
    TEricHandle transfer = 0;
    EXPECT_EQ(process(c.xml.constData(), "UStVA_2014", ERIC_VALIDIERE, nullptr, nullptr, &transfer, returned, answer),
              eric_standin::kXmlNotWellFormed)
        << name;
    const std::string errors = contents(returned);
    // As the list of errors writes it, in XML.
    const std::string fault = QString(QStringLiteral("Der Datensatz ist kein wohlgeformtes XML (Zeile %1): ")
                                          .arg(c.line) +
                                      c.fault)
                                  .toHtmlEscaped()
                                  .toStdString();
    EXPECT_NE(errors.find(fault), std::string::npos) << name << ": " << errors;
    release(returned);
    release(answer);
  }
}

}  // namespace
