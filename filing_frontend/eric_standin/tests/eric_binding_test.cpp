// The ERiC binding against the project's local stand-in library.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <memory>

#include "filing_frontend/eric/eric_dll.h"
#include "filing_frontend/eric_standin/standin_codes.h"
#include "tests/support/loader_reason.h"
#include "tests/support/test_environment.h"

namespace {

// The result has fixed line numbers that the tests rely on: 1 the XML declaration, 2 the Elster
// tag, 3 the whole TransferHeader, 4 the DatenTeil. All three values go in with one arg call, so a
// percent sign in a value is not taken for a placeholder.
QString Document(const QString& testmerker, const QString& datenArt = QStringLiteral("UStVA"),
                 const QString& body = QStringLiteral("<Anmeldungssteuern><Jahr>2014</Jahr></Anmeldungssteuern>")) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\">\n"
             "<TransferHeader version=\"11\"><Verfahren>ElsterAnmeldung</Verfahren><DatenArt>%1</DatenArt>"
             "<Vorgang>send-Auth</Vorgang><Testmerker>%2</Testmerker><HerstellerID>74931</HerstellerID>"
             "</TransferHeader>\n<DatenTeil><Nutzdatenblock>%3</Nutzdatenblock></DatenTeil>\n</Elster>\n")
      .arg(datenArt, testmerker, body);
}

// A document that declares an entity of the text and uses it in a data field that many times.
QString Entities(const QString& text, int uses) {
  return Document(QStringLiteral("700000004"), QStringLiteral("UStVA"),
                  QStringLiteral("<Kz81>") + QStringLiteral("&e;").repeated(uses) + QStringLiteral("</Kz81>"))
      .replace(QStringLiteral("<Elster xmlns"),
               QStringLiteral("<!DOCTYPE Elster [<!ENTITY e \"") + text + QStringLiteral("\">]>\n<Elster xmlns"));
}

// A data part whose one element carries that many attributes.
QString Crowded(int attributes) {
  QString element = QStringLiteral("<Anmeldungssteuern");
  // The names a0, a1 and so on differ, because a repeated attribute would make the document
  // malformed and hide the limit under test.
  for (int i = 0; i < attributes; ++i) element += QStringLiteral(" a%1=\"1\"").arg(i);
  return element + QStringLiteral("><Jahr>2014</Jahr></Anmeldungssteuern>");
}

// Runs each test in the given working directory, restoring the old one afterwards.
class WorkingDirectory {
 public:
  // The old path is read in the initialiser, before the body changes the directory. The folder
  // matters because the binding looks for dll/libericapi.so below the working directory, so
  // choosing a folder chooses the library. The working directory belongs to the whole process;
  // objects of this class have to be nested, not overlapped.
  explicit WorkingDirectory(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~WorkingDirectory() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

QString ProgramDir() { return QCoreApplication::applicationDirPath(); }

// A PKCS#12 key store with a fresh EC key and a self-signed certificate, protected by pin.
QString MakeKeyStore(const QString& folder, const char* pin) {
  // The certificate's fields are filled before X509_sign, since the signature covers them; a field
  // changed later would no longer match it.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509_sign(certificate, key, EVP_sha256());
  // The zeros leave the encryption methods, iteration counts and key type to OpenSSL's defaults.
  PKCS12* p12 = PKCS12_create(pin, "test", key, certificate, nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  // With a null der, i2d_PKCS12 allocates the buffer itself; hence OPENSSL_free below, once the
  // bytes have been written.
  const int length = i2d_PKCS12(p12, &der);
  const QString path = folder + QStringLiteral("/cert.pfx");
  QFile file(path);
  // EXPECT, because the fatal ASSERT forms return without a value and cannot be used in a function
  // that returns a path.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(der), length);
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(certificate);
  EVP_PKEY_free(key);
  return path;
}

eric_druck_parameter_t NoPrint() { return {0, 0, nullptr, nullptr}; }
eric_verschluesselungs_parameter_t NoCrypto() { return {0, nullptr, nullptr}; }

// The cross-reference table of a PDF points at each object's "n 0 obj".
void ExpectConsistentPdf(const QByteArray& pdf) {
  // An ASSERT here ends this helper only; the calling test goes on and is still marked as failed.
  ASSERT_TRUE(pdf.startsWith("%PDF-1.4"));
  ASSERT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  // Follows the path a PDF reader takes: from the last startxref to the number after it (10 is the
  // length of the keyword with its line end), from there to the table, and from the table to the
  // objects.
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  ASSERT_GT(startxref, 0);
  const qsizetype xref = pdf.mid(startxref + 10).split('\n').first().toLongLong();
  ASSERT_EQ(pdf.mid(xref, 5), QByteArray("xref\n"));
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  const int count = lines[1].split(' ')[1].toInt();
  ASSERT_EQ(count, 6);
  for (int object = 1; object < count; ++object) {
    const QByteArray entry = lines[2 + object];
    // Splitting took the line feed away, leaving 18 characters and the carriage return.
    ASSERT_EQ(entry.size(), 19) << entry.constData();  // 20 bytes with the "\n"
    const qsizetype offset = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj")) << object;
  }
}

class EricBindingTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running.
  void SetUp() override {
    // Keep the stand-in's own log out of the program folder.
    ASSERT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("basis.log_dir"), dovrin::test::NewTempFolder()), 0);
  }
  // Declared before eric_ and therefore constructed before and destroyed after it: the library's
  // folder is the working directory for the whole life of the binding.
  WorkingDirectory cwd_{ProgramDir()};
  TEricDLL eric_;
};

TEST(EricHealthTest, ReportsMissingLibraryAndFirstMissingEntryPoint) {
  {
    WorkingDirectory cwd(ProgramDir());
    EXPECT_EQ(TEricDLL().CheckHealth(), QString());
  }
  // Each with the loader's reason.
  {
    // The new folder holds no library. The loader's own wording is fetched at run time rather than
    // written into the test, as it depends on the system.
    const QString folder = dovrin::test::NewTempFolder();
    WorkingDirectory cwd(folder);
    EXPECT_EQ(TEricDLL().CheckHealth(),
              QStringLiteral("Error loading \"libericapi.so\": the library cannot be loaded (%1)")
                  .arg(dovrin::test::LoaderReason(folder + QStringLiteral("/dll/libericapi.so"))));
  }
  {
    // This library loads but lacks an entry point, so the failure moves from loading to the lookup
    // of a function, and the message names that function.
    WorkingDirectory cwd(QStringLiteral(DOVRIN_ERIC_INCOMPLETE_DIR));
    EXPECT_EQ(TEricDLL().CheckHealth(),
              QStringLiteral("(libericapi.so) Error loading DLL function \"EricPruefeSteuernummer\": the library does "
                             "not export it (%1)")
                  .arg(dovrin::test::LoaderReason(QStringLiteral(DOVRIN_ERIC_INCOMPLETE_DIR "/dll/libericapi.so"),
                                                  "EricPruefeSteuernummer")));
  }
}

// A library that wants "EricInitialisiere" first would misread the records this binding passes:
// the health check refuses it, and its version is not asked for before it is initialised.
TEST(EricHealthTest, ReleaseThatNeedsAnInitialisationCallIsRefused) {
  WorkingDirectory cwd(QStringLiteral(DOVRIN_ERIC_INITIALISING_DIR));
  TEricDLL eric;
  EXPECT_EQ(eric.CheckHealth(),
            QStringLiteral("(libericapi.so) This ERiC release needs \"EricInitialisiere\" before any other call and "
                           "parameter records that begin with a version field; this program speaks the interface "
                           "without them"));
  EXPECT_EQ(eric.ReadableVersion(), QString());
}

TEST(EricHealthTest, VersionIsReadableFromALibraryOfThisInterface) {
  const QString standIn = QStringLiteral("Dovrin local ERiC stand-in (transmits nothing) version 1.0.0.0");
  {
    WorkingDirectory cwd(ProgramDir());
    EXPECT_EQ(TEricDLL().ReadableVersion(), standIn);
  }
  {
    WorkingDirectory cwd(QStringLiteral(DOVRIN_ERIC_INCOMPLETE_DIR));
    EXPECT_EQ(TEricDLL().ReadableVersion(), standIn) << "also when another entry point is missing";
  }
  {
    WorkingDirectory cwd(dovrin::test::NewTempFolder());
    EXPECT_EQ(TEricDLL().ReadableVersion(), QString());
  }
}

TEST(EricTextTest, GetTagValueAndCleanVersionNumber) {
  // The tag is found whatever its case, in the opening as in the closing form.
  EXPECT_EQ(GetTagValue(QStringLiteral("<a><produktversion>26, 1</PRODUKTVERSION>"), QStringLiteral("Produktversion")),
            QStringLiteral("26, 1"));
  EXPECT_EQ(GetTagValue(QStringLiteral("<Name>x</Name>"), QStringLiteral("Version")), QString());
  // No closing tag follows, so the value runs on to the end of the text and is cut to 255 of its
  // 300 characters.
  const QString open = QStringLiteral("<Name>") + QString(300, QLatin1Char('x'));
  EXPECT_EQ(GetTagValue(open, QStringLiteral("Name")), QString(255, QLatin1Char('x')));
  // Commas become dots, and both the plain and the no-break space (A0) vanish.
  EXPECT_EQ(CleanVersionNumber(QStringLiteral("26, 1, 4,") + QChar(0xA0) + QStringLiteral("0")),
            QStringLiteral("26.1.4.0"));
}

TEST_F(EricBindingTest, VersionNamesTheStandIn) {
  EXPECT_EQ(eric_.MyVersion(), QStringLiteral("Dovrin local ERiC stand-in (transmits nothing) version 1.0.0.0"));
}

TEST_F(EricBindingTest, ValidationOfAValidDocumentAnswersWithTheCode) {
  TEricHandle transfer = 0;
  QString answer;
  EXPECT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004")), QStringLiteral("UStVA_2014"),
                                     ERIC_VALIDIERE, NoPrint(), NoCrypto(), transfer, answer),
            0);
  // A validation that succeeds gives no XML here, so the binding's answer is just the code in
  // words; the failures in the next test start with "Returned XML = " instead.
  EXPECT_EQ(answer, QStringLiteral("Return value of function 'EricBearbeiteVorgang' = 0"));
  // As many attributes on one element as the stand-in takes.
  EXPECT_EQ(
      eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004"), QStringLiteral("UStVA"), Crowded(256)),
                               QStringLiteral("UStVA_2014"), ERIC_VALIDIERE, NoPrint(), NoCrypto(), transfer, answer),
      0);
}

TEST_F(EricBindingTest, FrameErrorsGiveACodeAndAnErrorList) {
  struct Case {
    const char* name;
    QString document;
    QString dataKind;
    std::int32_t code;
    QString mentioned;
  };
  // Removing 74931 leaves an empty HerstellerID, so the message says "leer"; renaming DatenTeil
  // changes both of its tags and keeps the XML well-formed. The entity cases end in kDtdDeclared,
  // as the check before parsing meets the DOCTYPE before the parser could report an entity; 5000
  // uses of 5000 characters would otherwise expand to 25 million. 257 attributes is the first
  // count above the limit; the test before this one shows that 256 are accepted.
  const Case cases[] = {
      {"malformed", QStringLiteral("<Elster><TransferHeader>"), QStringLiteral("UStVA_2014"),
       eric_standin::kXmlNotWellFormed, QStringLiteral("wohlgeformtes XML")},
      {"other root", QStringLiteral("<Steuer/>"), QStringLiteral("UStVA_2014"), eric_standin::kFrameIncomplete,
       QStringLiteral("'Elster'")},
      {"no maker", Document(QStringLiteral("700000004")).replace(QStringLiteral("74931"), QString()),
       QStringLiteral("UStVA_2014"), eric_standin::kFrameIncomplete, QStringLiteral("'HerstellerID' leer")},
      {"no data part", Document(QStringLiteral("700000004")).replace(QStringLiteral("DatenTeil"), QStringLiteral("X")),
       QStringLiteral("UStVA_2014"), eric_standin::kFrameIncomplete, QStringLiteral("'DatenTeil' fehlt")},
      {"data kind", Document(QStringLiteral("700000004")), QStringLiteral("ESt_2011"), eric_standin::kDataKindMismatch,
       QStringLiteral("ESt_2011")},
      {"an entity", Entities(QStringLiteral("x"), 1), QStringLiteral("UStVA_2014"), eric_standin::kDtdDeclared,
       QStringLiteral("Der Datensatz enthält eine DTD in seinem DOCTYPE (Zeile 2)")},
      {"an entity used thousands of times", Entities(QString(5000, u'x'), 5000), QStringLiteral("UStVA_2014"),
       eric_standin::kDtdDeclared, QStringLiteral("Der Datensatz enthält eine DTD in seinem DOCTYPE (Zeile 2)")},
      {"an element of 257 attributes", Document(QStringLiteral("700000004"), QStringLiteral("UStVA"), Crowded(257)),
       QStringLiteral("UStVA_2014"), eric_standin::kTooManyAttributes,
       QStringLiteral("Ein Element des Datensatzes hat mehr als 256 Attribute (Zeile 4)")},
  };
  for (const Case& c : cases) {
    TEricHandle transfer = 0;
    QString answer;
    EXPECT_EQ(eric_.MyBearbeiteVorgang(c.document, c.dataKind, ERIC_VALIDIERE, NoPrint(), NoCrypto(), transfer, answer),
              c.code)
        << c.name;
    EXPECT_TRUE(answer.startsWith(QStringLiteral("Returned XML = "))) << c.name;
    EXPECT_TRUE(answer.contains(c.mentioned)) << c.name << ": " << answer.toStdString();
  }
}

TEST_F(EricBindingTest, SendingAcceptsOnlyTheTestCaseAndWritesThePrintFile) {
  const QString folder = dovrin::test::NewTempFolder();
  // A named variable, because print keeps only the pointer: a temporary would be gone before the
  // calls.
  const QByteArray pdfName = QFile::encodeName(folder + QStringLiteral("/ericprint.pdf"));
  const eric_druck_parameter_t print{0, 0, pdfName.constData(), "Fußzeile"};
  TEricHandle transfer = 0;
  QString answer;

  // The refused call comes first: the missing file afterwards shows that a refusal prints nothing,
  // which could not be seen once the accepted call has written to the same path.
  EXPECT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("000000000")), QStringLiteral("UStVA_2014"), ERIC_SENDE,
                                     print, NoCrypto(), transfer, answer),
            eric_standin::kNoTransmission);
  EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(pdfName)));
  EXPECT_TRUE(eric_.MyHoleFehlerText(QStringLiteral("EricSend"), eric_standin::kNoTransmission)
                  .startsWith(QStringLiteral("Fehler in Funktion 'EricSend', Fehler kode 610101005, Fehlertext: "
                                             "Keine Übermittlung")));

  EXPECT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004")), QStringLiteral("UStVA_2014"), ERIC_SENDE,
                                     print, NoCrypto(), transfer, answer),
            0);
  EXPECT_TRUE(answer.startsWith(QStringLiteral("Server response = "))) << answer.toStdString();
  EXPECT_TRUE(answer.contains(QStringLiteral("Simulierte Annahme")));
  QFile pdf(QString::fromLocal8Bit(pdfName));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  ExpectConsistentPdf(pdf.readAll());
}

// A document without test marker is an ordinary document: it validates, and only its transmission
// is refused, with the text that nothing is transmitted.
TEST_F(EricBindingTest, DocumentWithoutTestMarkerValidatesAndIsNotTransmitted) {
  // An empty marker leaves the element as an empty pair of tags, which is the exact string removed
  // here. The loop thus covers both forms, the empty element and the absent one.
  QString withoutElement = Document(QString());
  withoutElement.remove(QStringLiteral("<Testmerker></Testmerker>"));
  for (const QString& document : {Document(QString()), withoutElement}) {
    TEricHandle transfer = 0;
    QString answer;
    EXPECT_EQ(eric_.MyBearbeiteVorgang(document, QStringLiteral("UStVA_2014"), ERIC_VALIDIERE, NoPrint(), NoCrypto(),
                                       transfer, answer),
              0)
        << answer.toStdString();
    EXPECT_EQ(eric_.MyBearbeiteVorgang(document, QStringLiteral("UStVA_2014"), ERIC_SENDE, NoPrint(), NoCrypto(),
                                       transfer, answer),
              eric_standin::kNoTransmission);
    EXPECT_TRUE(answer.contains(QStringLiteral("Keine Übermittlung"))) << answer.toStdString();
  }
}

// Depends on XDG_STATE_HOME being set for the test; unset, it would yield a path directly under
// the root folder.
QString StandInSettingsFile() { return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/dovrin/eric-standin.ini"); }

void WriteStandInSettings(const QByteArray& contents) {
  QDir().mkpath(QFileInfo(StandInSettingsFile()).path());
  QFile file(StandInSettingsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(contents);
}

// The transfer-ticket counter lives in the stand-in's settings file, not in the process: a new
// process goes on where the last one stopped.
TEST_F(EricBindingTest, TransferTicketsCountOnInTheSettingsFile) {
  // A foreign entry is placed before the counter to see that it survives. The first sending takes
  // 41 and stores 42, the second takes 42 and stores 43.
  WriteStandInSettings("Other=kept\nNextTransferTicket=41\n");
  TEricHandle transfer = 0;
  QString answer;
  for (const char* expected : {"LOKAL-41", "LOKAL-42"}) {
    ASSERT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004")), QStringLiteral("UStVA_2014"), ERIC_SENDE,
                                       NoPrint(), NoCrypto(), transfer, answer),
              0);
    EXPECT_EQ(GetTagValue(answer, QStringLiteral("TransferTicket")), QString::fromLatin1(expected));
  }
  QFile file(StandInSettingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Comparing every byte also shows that the counter's line was replaced in place and not added a
  // second time.
  EXPECT_EQ(file.readAll(), QByteArray("Other=kept\nNextTransferTicket=43\n"));
}

// The print shows the declaration's data fields; a print that cannot be written after the
// server accepted the return fails the call, but the server's acceptance and ticket stay in the answer.
TEST_F(EricBindingTest, PrintShowsTheDataFieldsAndItsFailureKeepsTheAcceptance) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString body = QStringLiteral("<Anmeldungssteuern><Jahr>2014</Jahr><Kz81>1000</Kz81><Kz83>190.00</Kz83>"
                                      "</Anmeldungssteuern>");
  const QByteArray pdfName = QFile::encodeName(folder + QStringLiteral("/ericprint.pdf"));
  TEricHandle transfer = 0;
  QString answer;
  ASSERT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004"), QStringLiteral("UStVA"), body),
                                     QStringLiteral("UStVA_2014"), ERIC_VALIDIERE, {0, 0, pdfName.constData(), nullptr},
                                     NoCrypto(), transfer, answer),
            0);
  QFile pdf(QString::fromLocal8Bit(pdfName));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray printed = pdf.readAll();
  // The page's content stream is stored uncompressed, so the drawing operators can be searched for
  // as plain bytes.
  EXPECT_TRUE(printed.contains("(  Kz81: 1000) Tj")) << printed.constData();
  EXPECT_TRUE(printed.contains("(  Kz83: 190.00) Tj"));
  // Mode 0600 from mkostemp survives the rename, so group and others have no read access.
  EXPECT_EQ(pdf.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

  const QString blocked = dovrin::test::NewTempFolder(QStringLiteral("ericprint.pdf"));  // a folder: not writable as a file
  const QByteArray blockedName = QFile::encodeName(blocked);
  // The temporary file beside the folder can be created; the rename onto a folder is what fails,
  // with EISDIR. By then the sending has been accepted, so the call's result is kPrintFailed while
  // the answer still holds Code 0 and the ticket.
  EXPECT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004"), QStringLiteral("UStVA"), body),
                                     QStringLiteral("UStVA_2014"), ERIC_SENDE, {0, 0, blockedName.constData(), nullptr},
                                     NoCrypto(), transfer, answer),
            eric_standin::kPrintFailed);
  EXPECT_TRUE(answer.startsWith(QStringLiteral("Server response = "))) << answer.toStdString();
  EXPECT_FALSE(GetTagValue(answer, QStringLiteral("TransferTicket")).isEmpty());
  EXPECT_EQ(GetTagValue(answer, QStringLiteral("Code")), QStringLiteral("0"));
  // The answer says which file and why; nothing is left beside it.
  EXPECT_TRUE(answer.contains(QStringLiteral("Die Druckdatei (PDF) &quot;%1&quot; konnte nicht geschrieben werden: %2")
                                  .arg(blocked, QString::fromLocal8Bit(std::strerror(EISDIR)))))
      << answer.toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  EXPECT_TRUE(QDir(QFileInfo(blocked).path())
                  .entryList({QFileInfo(blocked).fileName() + QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden)
                  .isEmpty());
}

TEST_F(EricBindingTest, UnknownCodesAndFunctionNamesInErrorTexts) {
  EXPECT_EQ(
      eric_.MyHoleFehlerText(QStringLiteral("X"), 4711),
      QStringLiteral("Fehler in Funktion 'EricHoleFehlerText', Fehlertext: Keine Klartextfehlermeldung vorhanden"));
}

TEST_F(EricBindingTest, CertificatePinIsCheckedOnUseAndNeverLogged) {
  const QString folder = dovrin::test::NewTempFolder();
  // Replaces the folder chosen in SetUp, so that this test can read the log it causes.
  ASSERT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("basis.log_dir"), folder + QLatin1Char('/')), 0);
  ASSERT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("http.proxy_password"), QStringLiteral("geheim42")), 0);
  const QString keyStore = MakeKeyStore(folder, "739182");

  TEricHandle certificate = 0;
  // The file is examined when the handle is requested, hence a missing one fails here; the PIN is
  // not asked for until the handle is used.
  EXPECT_NE(eric_.MyGetHandleToCertificate(certificate, 0, folder + QStringLiteral("/missing.pfx")), 0);
  ASSERT_EQ(eric_.MyGetHandleToCertificate(certificate, 0, keyStore), 0);

  // These outlive the table below, which holds bare pointers. An empty QByteArray still points to
  // a terminating zero, so the empty PIN differs from the null pointer of the last case.
  const QByteArray goodPin("739182"), badPin("111111"), emptyPin("");
  struct Case {
    const char* name;
    const char* pin;
    std::int32_t code;
  };
  // A record without a PIN is not handed over at all, so its certificate is not checked.
  const Case cases[] = {{"right PIN", goodPin.constData(), 0},
                        {"wrong PIN", badPin.constData(), eric_standin::kWrongPin},
                        {"empty PIN is passed", emptyPin.constData(), eric_standin::kWrongPin},
                        {"no PIN: record not passed", nullptr, 0}};
  for (const Case& c : cases) {
    TEricHandle transfer = 0;
    QString answer;
    // The document carries the test marker and would be accepted, so a failure here comes from the
    // PIN alone.
    EXPECT_EQ(eric_.MyBearbeiteVorgang(Document(QStringLiteral("700000004")), QStringLiteral("UStVA_2014"), ERIC_SENDE,
                                       NoPrint(), {certificate, c.pin, nullptr}, transfer, answer),
              c.code)
        << c.name;
  }
  EXPECT_EQ(eric_.MyCloseHandleToCertificate(certificate), 0);
  EXPECT_NE(eric_.MyCloseHandleToCertificate(certificate), 0);

  QFile log(folder + QStringLiteral("/eric.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // Shows first that the calls were logged at all; without it the absence of the secrets would
  // mean nothing.
  EXPECT_TRUE(text.contains("EricBearbeiteVorgang"));
  EXPECT_TRUE(text.contains("http.proxy_password = ********"));
  EXPECT_FALSE(text.contains("739182"));
  EXPECT_FALSE(text.contains("geheim42"));
}

TEST_F(EricBindingTest, TransferHeaderFromTheArguments) {
  QString answer;
  EXPECT_EQ(eric_.MyCreateTH(Document(QStringLiteral("700000004")), QStringLiteral("ElsterErklaerung"),
                             QStringLiteral("UStVA"), QStringLiteral("send-Auth"), QStringLiteral("700000004"),
                             QStringLiteral("74931"), QStringLiteral("Müller & Söhne"), QString(), QString(), answer),
            0);
  EXPECT_TRUE(answer.startsWith(QStringLiteral("Returned XML = ")));
  EXPECT_TRUE(answer.contains(QStringLiteral("<DatenArt>UStVA</DatenArt>")));
  // The ampersand has to be escaped, or the header would not be well-formed XML.
  EXPECT_TRUE(answer.contains(QStringLiteral("<DatenLieferant>Müller &amp; Söhne</DatenLieferant>")));
  // The two empty arguments at the end leave no VersionClient element, not even an empty one.
  EXPECT_FALSE(answer.contains(QStringLiteral("VersionClient")));

  EXPECT_EQ(eric_.MyCreateTH(QString(), QString(), QStringLiteral("UStVA"), QStringLiteral("send-Auth"), QString(),
                             QStringLiteral("74931"), QString(), QString(), QString(), answer),
            eric_standin::kInvalidParameters);
  EXPECT_EQ(answer, QStringLiteral("Return value of function 'EricCreateTH' = 610001222"));
}

TEST_F(EricBindingTest, TaxNumberFormat) {
  EXPECT_EQ(eric_.MyPruefeSteuernummer(QStringLiteral("9198011310010")), 0);
  // Twelve digits, fourteen digits, thirteen characters with the letter l in place of a digit, and
  // no text at all.
  for (const char* bad : {"919801131001", "91980113100100", "91980113l0010", ""})
    EXPECT_EQ(eric_.MyPruefeSteuernummer(QString::fromLatin1(bad)), eric_standin::kInvalidTaxNumber) << bad;
}

TEST_F(EricBindingTest, SettingsAreChecked) {
  EXPECT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("http.proxy_port"), QStringLiteral("8080")), 0);
  // 80a begins with a number, so this shows that the whole value is checked and not just its
  // start.
  EXPECT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("http.proxy_port"), QStringLiteral("80a")),
            eric_standin::kInvalidSettingValue);
  EXPECT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("basis.log_dir"), QStringLiteral("/nonexistent/folder/")),
            eric_standin::kInvalidSettingValue);
  EXPECT_EQ(eric_.MyEinstellungSetzen(QStringLiteral("no.such.setting"), QStringLiteral("1")),
            eric_standin::kUnknownSetting);
}

}  // namespace
