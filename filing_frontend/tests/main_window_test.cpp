// The main window's submission workflow against the local ERiC stand-in, offscreen.
#include "filing_frontend/main_window.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>
#include <vector>

#include "foundation/dialogs/file_choice.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/secret_protection.h"
#include "platform/registry.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

namespace {

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~WorkingDirectory() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

// The window with the shell answered by the test.
class TestFormMain : public TFormMain {
 public:
  std::vector<std::pair<QString, QString>> Opened;

 protected:
  void ShellOpen(const QString& file, const QString& folder) override { Opened.emplace_back(file, folder); }
};

QString WriteFile(const QString& name, const QByteArray& contents) {
  const QString path = dovrin::test::NewTempFolder() + QLatin1Char('/') + name;
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(contents);
  return path;
}

QByteArray Document(const QByteArray& testmerker, const QByteArray& data = "<Jahr>2014</Jahr>",
                    const QByteArray& datenArt = "<DatenArt>UStVA</DatenArt>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\">\r\n"
         "<TransferHeader version=\"11\"><Verfahren>ElsterAnmeldung</Verfahren>" +
         datenArt + "<Vorgang>send-Auth</Vorgang><Testmerker>" + testmerker +
         "</Testmerker><HerstellerID>74931</HerstellerID></TransferHeader>\r\n"
         "<DatenTeil><Nutzdaten><Steuernummer>9198011310010</Steuernummer>" +
         data + "</Nutzdaten></DatenTeil>\r\n</Elster>\r\n";
}

QString MakeKeyStore(const char* pin) {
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
  PKCS12* p12 = PKCS12_create(pin, "test", key, certificate, nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  const int length = i2d_PKCS12(p12, &der);
  const QString path = WriteFile(QStringLiteral("cert.pfx"), QByteArray(reinterpret_cast<const char*>(der), length));
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(certificate);
  EVP_PKEY_free(key);
  return path;
}

// The application log of this test program goes to a temporary folder.
class LogFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
    registry.WriteString(QStringLiteral("Log File Directory Talvik"),
                         dovrin::test::NewTempFolder(QStringLiteral("log")) + QLatin1Char('/'));
  }
};
::testing::Environment* const kLogFolder = ::testing::AddGlobalTestEnvironment(new LogFolderEnvironment);

QByteArray ApplicationLogText() {
  QFile file(LogFileName());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder of its own for each test (test cases may run at the same time), with the
// stand-in ERiC under dll/.
QString OwnProgramFolder() {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program"));
  QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/dll"), folder + QStringLiteral("/dll"));
  SetProgramFolder(folder + QLatin1Char('/'));
  return folder;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("ERIC_LOG_HOME", ericLogFolder_.toLocal8Bit()); }
  void TearDown() override {
    qunsetenv("ERIC_LOG_HOME");
    SetProgramFolder(QString());
  }

  QString Log() const { return window_->RichEditLog->toPlainText(); }

  void Submit(const QByteArray& document, bool useCertificate = false) {
    window_->EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), document));
    window_->CheckBoxCertificate->setChecked(useCertificate);
    window_->ButtonSubmit->click();
  }

  WorkingDirectory cwd_{OwnProgramFolder()};
  QString ericLogFolder_ = dovrin::test::NewTempFolder(QStringLiteral("ericlog"));
  dovrin::test::ScriptedUserInterface ui_;
  std::unique_ptr<TestFormMain> window_ = std::make_unique<TestFormMain>();
};

TEST_F(MainWindowTest, SubmissionOfTheTestCaseEndsOkAndWritesThePrintFile) {
  Submit(Document("700000004"));
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Dovrin local ERiC stand-in (transmits nothing) version 1.0.0.0")));
  EXPECT_TRUE(log.contains(QStringLiteral(" OK - Steuernummer ist gültig")));
  EXPECT_TRUE(log.contains(QStringLiteral("steuersatz.xml: ok")));
  EXPECT_TRUE(log.contains(QStringLiteral("Sende: ok")));
  EXPECT_FALSE(log.contains(QStringLiteral("Server response = "))) << "answers of validate and send are not shown";
  EXPECT_TRUE(log.contains(QStringLiteral("TransferTicket = LOKAL-"))) << "an accepted send names its ticket";
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK"))) << log.toStdString();
  // The print file is the user's, not the program folder's (which may be read-only).
  EXPECT_TRUE(window_->PrintFile().startsWith(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/dovrin/")));
  EXPECT_TRUE(window_->PrintFile().endsWith(QStringLiteral("/ericprint.pdf")));
  EXPECT_TRUE(log.contains(QStringLiteral("Print file = ") + window_->PrintFile()));
  EXPECT_TRUE(QFile::exists(window_->PrintFile()));
  EXPECT_FALSE(QFile::exists(QStringLiteral("ericprint.pdf")));
  EXPECT_TRUE(window_->ButtonView->isEnabled());
  EXPECT_TRUE(window_->ButtonSubmit->isEnabled());

  window_->ButtonViewClick();
  ASSERT_EQ(window_->Opened.size(), 1u);
  EXPECT_EQ(window_->Opened[0].first, window_->PrintFile());
}

// The sample document that the README offers a newcomer goes through as the test case.
TEST_F(MainWindowTest, SampleDocumentIsSubmittedAsTheTestCase) {
  window_->EditDocumentPath->setText(QStringLiteral(DOVRIN_EXAMPLES_DIR "/UStVA_2024_Testfall.xml"));
  window_->CheckBoxCertificate->setChecked(false);
  window_->ButtonSubmit->click();
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral(" -> DatenArt changed to UStVA_2024")));
  EXPECT_TRUE(log.contains(QStringLiteral(" OK - Steuernummer ist gültig")));
  EXPECT_TRUE(log.contains(QStringLiteral("UStVA_2024_Testfall.xml: ok")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK"))) << log.toStdString();
  QFile print(window_->PrintFile());
  ASSERT_TRUE(print.open(QIODevice::ReadOnly));
  EXPECT_TRUE(print.readAll().contains("(  Kz83: 95.00) Tj"));
}

// The server accepted the return, but its print could not be written: the window reports the send
// as done, with its ticket, and the print failure apart, so that nobody files the return again.
TEST_F(MainWindowTest, AcceptedSendWithAFailedPrintIsReportedAsSent) {
  QFile::remove(window_->PrintFile());
  ASSERT_TRUE(QDir().mkpath(window_->PrintFile()));  // a folder where the print file would go
  Submit(Document("700000004"));
  QDir(window_->PrintFile()).removeRecursively();
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Sende: ok"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Sende: nicht ok")));
  EXPECT_TRUE(log.contains(QStringLiteral("TransferTicket = LOKAL-")));
  EXPECT_TRUE(log.contains(QStringLiteral("Print file: not written")));
  EXPECT_TRUE(log.contains(QStringLiteral("Die Druckdatei (PDF) konnte nicht geschrieben werden.")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK"))) << log.toStdString();
  window_->ButtonViewClick();
  EXPECT_TRUE(window_->Opened.empty());
}

// View shows the print file of this copy's last submission only: the file of an earlier run is
// removed before ERiC is called, so a run that writes none leaves nothing to show.
TEST_F(MainWindowTest, ViewShowsOnlyThePrintFileOfThisRun) {
  Submit(Document("700000004"));
  ASSERT_TRUE(window_->HasPrintFileOfThisRun());
  Submit("<Elster><TransferHeader><DatenArt>UStVA</DatenArt>");
  EXPECT_FALSE(QFile::exists(window_->PrintFile()));
  window_->ButtonViewClick();
  EXPECT_TRUE(window_->Opened.empty());
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, QStringLiteral("File not found: ") + window_->PrintFile());
}

// A document saved as ISO-8859-1 is read in the encoding its declaration names: its umlauts reach
// the log and ERiC intact (the stand-in prints the data supplier's name in Latin-1).
TEST_F(MainWindowTest, DocumentIsReadInTheEncodingItsDeclarationNames) {
  QByteArray latin1 = Document("700000004");
  latin1.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
  latin1.replace("<HerstellerID>", "<DatenLieferant>B\xE4" "ckerei M\xFC" "ller</DatenLieferant><HerstellerID>");
  Submit(latin1);
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("<DatenLieferant>Bäckerei Müller</DatenLieferant>"))) << log.toStdString();
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));
  QFile print(window_->PrintFile());
  ASSERT_TRUE(print.open(QIODevice::ReadOnly));
  EXPECT_TRUE(print.readAll().contains("DatenLieferant: B\xE4" "ckerei M\xFC" "ller"));
}

// Bytes that are not text in the declared encoding stop the run with a clear error.
TEST_F(MainWindowTest, DocumentThatIsNotTextInItsEncodingIsRefused) {
  QByteArray broken = Document("700000004");
  broken.replace("<HerstellerID>", "<DatenLieferant>M\xFC" "ller</DatenLieferant><HerstellerID>");  // Latin-1 in UTF-8
  Submit(broken);
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, QStringLiteral("The document is not valid UTF-8 text"));
  EXPECT_FALSE(Log().contains(QStringLiteral("*** Validiere Steuerdatensatz ***")));
}

// An installed program run by an ordinary user: nothing is written beside the executable. The
// application log, ERiC's log and the print file go to the user's own folder.
TEST_F(MainWindowTest, NothingIsWrittenIntoTheProgramFolder) {
  qunsetenv("ERIC_LOG_HOME");
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  const QString previous = registry.ReadString(QStringLiteral("Log File Directory Talvik"));
  registry.DeleteValue(QStringLiteral("Log File Directory Talvik"));
  FreeApplicationLog();  // the log finds its folder again
  const QString programFolder = QDir::currentPath();
  QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  Submit(Document("700000004"));
  QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  registry.WriteString(QStringLiteral("Log File Directory Talvik"), previous);
  const QString logFile = LogFileName();
  FreeApplicationLog();

  const QString log = Log();
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK"))) << log.toStdString();
  EXPECT_EQ(QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("dll")});
  const QString userFolder = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/dovrin/");
  EXPECT_TRUE(log.contains(QStringLiteral("ERiC log path = ") + userFolder)) << log.toStdString();
  EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("eric.log")));
  EXPECT_TRUE(logFile.startsWith(userFolder)) << logFile.toStdString();
  EXPECT_TRUE(QFile::exists(logFile));
  EXPECT_TRUE(window_->PrintFile().startsWith(userFolder));
  EXPECT_TRUE(QFile::exists(window_->PrintFile()));
}

TEST_F(MainWindowTest, MalformedDocumentIsStillSentAndEndsNotOk) {
  Submit("<Elster><TransferHeader><DatenArt>UStVA</DatenArt>");
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("steuersatz.xml: nicht ok")));
  EXPECT_TRUE(
      log.contains(QStringLiteral("Fehler in Funktion 'EricBearbeiteVorgang', Fehler kode 610101001, "
                                  "Fehlertext: Der Datensatz ist kein wohlgeformtes XML-Dokument.")));
  EXPECT_TRUE(log.contains(QStringLiteral("*** Sende Steuerdatensatz ***")));
  EXPECT_TRUE(log.contains(QStringLiteral("Fehler in Funktion 'EricSend', Fehler kode 610101001")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  not OK")));
  EXPECT_TRUE(log.contains(QStringLiteral("Print file: not written")));
  EXPECT_FALSE(window_->HasPrintFileOfThisRun());
}

TEST_F(MainWindowTest, OnlyTheSendDecidesTheEndLine) {
  // Valid frame, but not the test case: validation passes, the stand-in refuses to transmit.
  Submit(Document("000000000"));
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("steuersatz.xml: ok")));
  EXPECT_TRUE(log.contains(QStringLiteral("Sende: nicht ok")));
  EXPECT_TRUE(log.contains(QStringLiteral("Keine Übermittlung")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  not OK")));
}

TEST_F(MainWindowTest, DataKindRules) {
  struct Case {
    const char* name;
    QByteArray datenArt;
    QByteArray data;
    QString expected;
  };
  const Case cases[] = {
      {"year appended", "<DatenArt>UStVA</DatenArt>", "<Jahr>2014</Jahr>", QStringLiteral("UStVA_2014")},
      {"underscore kept", "<DatenArt>UStVA_2015</DatenArt>", "<Jahr>2014</Jahr>", QStringLiteral("UStVA_2015")},
      {"period when year empty", "<DatenArt>UStVA</DatenArt>", "<Jahr></Jahr><Zeitraum>01</Zeitraum>",
       QStringLiteral("UStVA_01")},
      {"fallback", "<DatenArt>UStVA</DatenArt>", "<Jahr></Jahr>", QStringLiteral("ESt_2011")},
      {"tag with attribute is not found", "<DatenArt version=\"1\">UStVA</DatenArt>", "<Jahr>2014</Jahr>",
       QStringLiteral("_2014")},
  };
  for (const Case& c : cases) {
    Submit(Document("700000004", c.data, c.datenArt));
    EXPECT_EQ(window_->DatenArt(), c.expected) << c.name;
    if (c.expected != QLatin1String("UStVA_2015")) {
      EXPECT_TRUE(Log().contains(QStringLiteral(" -> DatenArt changed to ") + c.expected)) << c.name;
    }
  }
}

TEST_F(MainWindowTest, PinIsShownAsStarsAndNeverInClear) {
  const QString keyStore = MakeKeyStore("739182");
  window_->EditCertificate->setText(keyStore);
  window_->EditPin->setText(QStringLiteral("739182"));
  EXPECT_EQ(window_->EditPin->displayText(), QStringLiteral("******"));
  Submit(Document("700000004"), true);
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Certificate = ") + keyStore));
  EXPECT_TRUE(log.contains(QStringLiteral("PIN = ******\n")));
  EXPECT_FALSE(log.contains(QStringLiteral("739182")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));

  QFile ericLog(ericLogFolder_ + QStringLiteral("/eric.log"));
  ASSERT_TRUE(ericLog.open(QIODevice::ReadOnly));
  const QByteArray ericText = ericLog.readAll();
  EXPECT_TRUE(ericText.contains("mit Zertifikat"));
  EXPECT_FALSE(ericText.contains("739182"));
  const QByteArray applicationLog = ApplicationLogText();
  EXPECT_TRUE(applicationLog.contains("PIN = ******"));
  EXPECT_FALSE(applicationLog.contains("739182"));

  window_->EditPin->setText(QStringLiteral("111111"));
  Submit(Document("700000004"), true);
  EXPECT_TRUE(Log().contains(QStringLiteral("Die PIN passt nicht zum Zertifikat.")));
  EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  not OK")));
}

TEST_F(MainWindowTest, WithoutCertificateNeitherCertificateNorPinIsUsed) {
  window_->EditCertificate->setText(QStringLiteral("/no/such/cert.pfx"));
  window_->EditPin->setText(QStringLiteral("1234"));
  Submit(Document("700000004"), false);
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Certificate = (not used)")));
  EXPECT_TRUE(log.contains(QStringLiteral("PIN = (not used)")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));
}

TEST_F(MainWindowTest, UnreadableCertificateDoesNotStopTheRun) {
  window_->EditCertificate->setText(QStringLiteral("/no/such/cert.pfx"));
  Submit(Document("700000004"), true);
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Kann Zertifikat nicht laden von /no/such/cert.pfx")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));
}

TEST_F(MainWindowTest, MissingOrAbsentDocument) {
  window_->EditDocumentPath->setText(QStringLiteral("  "));
  window_->ButtonSubmit->click();
  EXPECT_TRUE(Log().contains(QStringLiteral("--- Please select a valid XML document to submit! ---")));
  window_->EditDocumentPath->setText(QStringLiteral("/no/such/file.xml"));
  window_->ButtonCreateTH->click();
  EXPECT_TRUE(Log().contains(QStringLiteral("--- File not found: Please select a valid document! ---")));
  EXPECT_FALSE(Log().contains(QStringLiteral("Document loaded")));
}

TEST_F(MainWindowTest, TransferHeaderAnswerIsShown) {
  window_->EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), Document("700000004")));
  window_->ButtonCreateTH->click();
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("*** Sende TransferHeader Anfrage ***")));
  EXPECT_TRUE(log.contains(QStringLiteral("DatenLieferant = (empty)")));
  EXPECT_TRUE(log.contains(QStringLiteral("Sende: ok")));
  EXPECT_TRUE(log.contains(QStringLiteral("Returned XML = ")));
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));
}

TEST_F(MainWindowTest, EricLogIsLookedForInTheCurrentDirectoryBeforeTheFirstRun) {
  QFile::remove(QStringLiteral("eric.log"));
  window_->ButtonViewEricLogClick();
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, QStringLiteral("File not found: eric.log"));
  EXPECT_TRUE(window_->Opened.empty());
}

TEST_F(MainWindowTest, EricLogFolderComesFromTheLogFileSetting) {
  qunsetenv("ERIC_LOG_HOME");
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("logs"));
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  const QString previous = registry.ReadString(QStringLiteral("Log File Directory Talvik"));
  registry.WriteString(QStringLiteral("Log File Directory Talvik"), folder + QStringLiteral("/run.TXT"));
  Submit(Document("700000004"));
  registry.WriteString(QStringLiteral("Log File Directory Talvik"), previous);

  EXPECT_TRUE(Log().contains(QStringLiteral("ERiC log path = ") + folder + QLatin1Char('/'))) << Log().toStdString();
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/eric.log")));
  window_->ButtonViewEricLogClick();
  ASSERT_EQ(window_->Opened.size(), 1u);
  EXPECT_EQ(window_->Opened[0].first, folder + QStringLiteral("/eric.log"));
  EXPECT_EQ(window_->Opened[0].second, folder + QLatin1Char('/'));
}

TEST_F(MainWindowTest, SelectButtonsAskForAFileToOpen) {
  std::vector<TFileChoiceRequest> asked;
  SetFileChoiceHook([&asked](const TFileChoiceRequest& request) {
    asked.push_back(request);
    return asked.size() == 1 ? QStringLiteral("/data/new.xml") : QString();
  });
  window_->EditDocumentPath->setText(QStringLiteral("/data/old/steuersatz.xml"));
  window_->EditCertificate->setText(QStringLiteral("/data/cert.pfx"));
  window_->ButtonSelect->click();
  window_->ButtonSelectCertificate->click();  // cancelled
  SetFileChoiceHook(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[0].Save);
  EXPECT_EQ(asked[0].Title, QStringLiteral("Open from..."));
  EXPECT_EQ(asked[0].Filter, QStringLiteral("VAT Return (*.xml)|*.XML"));
  EXPECT_EQ(asked[0].Folder, QStringLiteral("/data/old"));
  EXPECT_EQ(asked[0].FileName, QString());
  EXPECT_EQ(asked[1].Filter, QStringLiteral("Certificate (*.pfx)|*.PFX"));
  EXPECT_EQ(asked[1].FileName, QStringLiteral("/data/cert.pfx"));
  EXPECT_EQ(window_->EditDocumentPath->text(), QStringLiteral("/data/new.xml"));
  EXPECT_EQ(window_->EditCertificate->text(), QStringLiteral("/data/cert.pfx"));
}

TEST_F(MainWindowTest, CertificateCheckBoxEnablesItsControls) {
  window_->CheckBoxCertificate->click();
  EXPECT_FALSE(window_->CheckBoxCertificate->isChecked());
  EXPECT_FALSE(window_->EditCertificate->isEnabled());
  EXPECT_FALSE(window_->EditPin->isEnabled());
  window_->CheckBoxCertificate->click();
  EXPECT_TRUE(window_->EditPin->isEnabled());
}

QString StoredValue(const QString& name) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Talvik\\Settings"))) return QStringLiteral("<no key>");
  return registry.ValueExists(name) ? registry.ReadString(name) : QStringLiteral("<no value>");
}

void StoreValue(const QString& name, const QString& value) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Talvik\\Settings"), true));
  registry.WriteString(name, value);
}

TEST(MainWindowRememberedValuesTest, PathsAndProtectedPinSurviveARestart) {
  {
    TFormMain window;
    window.EditDocumentPath->setText(QStringLiteral("/data/steuersatz.xml"));
    window.EditCertificate->setText(QStringLiteral("/data/cert.pfx"));
    window.EditPin->setText(QStringLiteral("739182"));
  }
  const QString storedPin = StoredValue(QString::fromLatin1(RememberedPin));
  EXPECT_NE(storedPin, QStringLiteral("739182"));
  EXPECT_FALSE(storedPin.contains(QStringLiteral("739182")));
  EXPECT_TRUE(IsProtectedForUser(storedPin)) << storedPin.toStdString();
  EXPECT_EQ(StoredValue(QString::fromLatin1(RememberedDocumentPath)), QStringLiteral("/data/steuersatz.xml"));

  TFormMain again;
  EXPECT_EQ(again.EditDocumentPath->text(), QStringLiteral("/data/steuersatz.xml"));
  EXPECT_EQ(again.EditCertificate->text(), QStringLiteral("/data/cert.pfx"));
  EXPECT_EQ(again.EditPin->text(), QStringLiteral("739182"));
}

TEST(MainWindowRememberedValuesTest, PinLeftInClearIsReadAndStoredProtected) {
  StoreValue(QString::fromLatin1(RememberedPin), QStringLiteral("4711"));
  {
    TFormMain window;
    EXPECT_EQ(window.EditPin->text(), QStringLiteral("4711"));
  }
  const QString storedPin = StoredValue(QString::fromLatin1(RememberedPin));
  EXPECT_TRUE(IsProtectedForUser(storedPin)) << storedPin.toStdString();
  EXPECT_EQ(RevealForUser(storedPin), QStringLiteral("4711"));
}

TEST(MainWindowProxyTest, ProxyGoesToEricWithThePasswordMasked) {
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Quenlo\\Zarn Assistant\\Settings\\"), true));
    registry.WriteString(QStringLiteral("Proxyserver"), QStringLiteral("proxy.example"));
    registry.WriteString(QStringLiteral("Proxyport"), QStringLiteral("3128"));
    registry.WriteString(QStringLiteral("Username"), QStringLiteral("anna"));
    registry.WriteString(QStringLiteral("Password"), QStringLiteral("geheim42"));
  }
  WorkingDirectory cwd(OwnProgramFolder());
  const QString ericLog = dovrin::test::NewTempFolder(QStringLiteral("ericlog"));
  qputenv("ERIC_LOG_HOME", ericLog.toLocal8Bit());
  dovrin::test::ScriptedUserInterface ui;
  TFormMain window;
  window.EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), Document("700000004")));
  window.CheckBoxCertificate->setChecked(false);
  window.ButtonSubmit->click();
  qunsetenv("ERIC_LOG_HOME");
  const QString log = window.RichEditLog->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("proxy_host: proxy.example")));
  EXPECT_TRUE(log.contains(QStringLiteral("proxy_port: 3128")));
  EXPECT_TRUE(log.contains(QStringLiteral("proxy_username: anna")));
  EXPECT_TRUE(log.contains(QStringLiteral("proxy_password: ********\n")));
  EXPECT_TRUE(log.contains(QStringLiteral("proxy_auth: any")));
  EXPECT_FALSE(log.contains(QStringLiteral("geheim42")));
  QFile file(ericLog + QStringLiteral("/eric.log"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("geheim42"));
  EXPECT_FALSE(ApplicationLogText().contains("geheim42"));
  SetProgramFolder(QString());
}

TEST(MainWindowHealthTest, LibraryWithoutAnEntryPointClosesTheWindow) {
  WorkingDirectory cwd(QStringLiteral(DOVRIN_ERIC_INCOMPLETE_DIR));
  TFormMain window;
  window.show();
  QCoreApplication::processEvents();
  // The line names the version the library reports.
  EXPECT_TRUE(window.RichEditLog->toPlainText().contains(
      QStringLiteral("(libericapi.so) Error loading DLL function \"EricPruefeSteuernummer\" - "
                     "Dovrin local ERiC stand-in (transmits nothing) version 1.0.0.0")))
      << window.RichEditLog->toPlainText().toStdString();
  EXPECT_FALSE(window.isVisible());
}

TEST(MainWindowHealthTest, HealthyLibraryIsLoggedWithItsVersion) {
  WorkingDirectory cwd(OwnProgramFolder());
  TFormMain window;
  window.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.RichEditLog->toPlainText().contains(
      QStringLiteral("ERiC library = ") + QDir::currentPath() +
      QStringLiteral("/dll/libericapi.so - Dovrin local ERiC stand-in (transmits nothing) version 1.0.0.0")))
      << window.RichEditLog->toPlainText().toStdString();
  EXPECT_TRUE(window.isVisible());
  window.close();
  SetProgramFolder(QString());
}

}  // namespace
