// The main window's submission workflow against the local ERiC stand-in, offscreen.
#include "filing_frontend/main_window.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "filing_frontend/tests/window_user.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/secret_protection.h"
#include "platform/registry.h"
#include "platform/xml_dom.h"
#include "tests/support/costly_xml.h"
#include "tests/support/loader_reason.h"
#include "tests/support/qt_printers.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "tests/support/xmllint_verdict.h"

namespace {

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~WorkingDirectory() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

// The window with the shell answered by the test, or with the desktop's opener when asked.
class TestFormMain : public TFormMain {
 public:
  std::vector<std::pair<QString, QString>> Opened;
  bool UseDesktopOpener = false;

 protected:
  void ShellOpen(const QString& file, const QString& folder) override {
    Opened.emplace_back(file, folder);
    if (UseDesktopOpener) TFormMain::ShellOpen(file, folder);
  }
};

using dovrin::test::WaitFor;

// The lines of the on-screen log.
QStringList LogLines(const QPlainTextEdit* log) { return log->toPlainText().split(QLatin1Char('\n')); }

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
  // What the stand-in wrote into its log: one line for each call.
  QByteArray EricLog() const {
    QFile file(ericLogFolder_ + QStringLiteral("/eric.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The run ended before ERiC was given anything: the reason in the window's log, then the end line.
  void ExpectRefusedBeforeAnythingIsSent(const QString& reason, const std::string& name) {
    const QStringList lines = LogLines(window_->RichEditLog);
    ASSERT_GE(lines.size(), 2) << name;
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("  Document not accepted: ") + reason))
        << name << ": " << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral("  * END *  not OK")))
        << name << ": " << lines.back().toStdString();
    EXPECT_FALSE(Log().contains(QStringLiteral("Document loaded"))) << name;
    EXPECT_FALSE(Log().contains(QStringLiteral("*** Validiere Steuerdatensatz ***"))) << name;
    EXPECT_FALSE(EricLog().contains("EricBearbeiteVorgang")) << name << ": nothing went to ERiC's processing call";
    EXPECT_FALSE(EricLog().contains("EricCreateTH")) << name;
    EXPECT_TRUE(window_->DocumentForEric().isEmpty()) << name;
    EXPECT_FALSE(window_->ButtonView->isEnabled()) << name;
    EXPECT_TRUE(window_->ButtonSubmit->isEnabled()) << name;
    EXPECT_TRUE(ui_.Dialogs.empty()) << name;
  }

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

// While it lives, no file of this process grows past Bytes: a write beyond fails with EFBIG part-way,
// as a write on a full disk fails with ENOSPC.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &former_);
    formerHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = former_;
    limited.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &former_);
    ::signal(SIGXFSZ, formerHandler_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit former_{};
  sighandler_t formerHandler_ = SIG_DFL;
};

// The server accepted the return, but its print could not be written: the window reports the send
// as done, with its ticket, and the print failure apart, with the file and the reason, so that
// nobody files the return again. The print file of the earlier submission keeps its bytes, no
// half-written file is left beside it, and View offers nothing of this submission.
TEST_F(MainWindowTest, AcceptedSendWithAFailedPrintIsReportedAsSent) {
  struct Case {
    const char* name;
    bool folderInItsPlace;  // else ERiC's write stops at the file size limit
    QStringList reason;     // the lines after "Print file: not written"
  };
  const QString file = window_->PrintFile();
  const Case cases[] = {
      {"a folder where the print file goes", true,
       {QStringLiteral("Cannot write the file \"%1\": %2").arg(file, QString::fromLocal8Bit(std::strerror(EISDIR)))}},
      {"a write that stops part-way", false,
       {QStringLiteral("Die Druckdatei (PDF) konnte nicht geschrieben werden."),
        QStringLiteral("Die Druckdatei (PDF) \"%1\" konnte nicht geschrieben werden: %2")
            .arg(file, QString::fromLocal8Bit(std::strerror(EFBIG)))}},
  };
  for (const Case& c : cases) {
    QByteArray former;
    if (c.folderInItsPlace) {
      QFile::remove(file);
      ASSERT_TRUE(QDir().mkpath(file));
      Submit(Document("700000004"));
      QDir(file).removeRecursively();
    } else {
      Submit(Document("700000004"));
      QFile print(file);
      ASSERT_TRUE(print.open(QIODevice::ReadOnly)) << c.name;
      former = print.readAll();
      window_->EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), Document("700000004")));
      const TFileSizeLimit limit(256);
      window_->ButtonSubmit->click();
    }
    const QStringList lines = LogLines(window_->RichEditLog);
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (lines[i].endsWith(QStringLiteral("  Print file: not written"))) at = i;
    ASSERT_GE(at, 0) << c.name << ": " << Log().toStdString();
    for (qsizetype i = 0; i < c.reason.size(); ++i) {
      ASSERT_LT(at + 1 + i, lines.size()) << c.name;
      EXPECT_TRUE(lines[at + 1 + i].endsWith(c.reason[i]))
          << c.name << ": " << lines[at + 1 + i].toStdString();
    }
    const QString log = Log();
    // The document is valid, whatever becomes of a print.
    EXPECT_TRUE(log.contains(QStringLiteral("steuersatz.xml: ok"))) << c.name << ": " << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("nicht ok"))) << c.name << ": " << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Sende: ok"))) << c.name << ": " << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TransferTicket = LOKAL-"))) << c.name;
    EXPECT_FALSE(log.contains(QStringLiteral("Print file = "))) << c.name;
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK"))) << c.name << ": " << log.toStdString();
    EXPECT_FALSE(window_->ButtonView->isEnabled()) << c.name;
    EXPECT_TRUE(window_->ButtonSubmit->isEnabled()) << c.name;
    window_->ButtonViewClick();
    EXPECT_TRUE(window_->Opened.empty()) << c.name;
    if (!c.folderInItsPlace) {
      QFile print(file);
      const QByteArray now = print.open(QIODevice::ReadOnly) ? print.readAll() : QByteArray();
      EXPECT_TRUE(now == former) << c.name << ": " << now.size() << " bytes, were " << former.size();
    }
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(file).fileName()}.mid(0, c.folderInItsPlace ? 0 : 1))
        << c.name;
  }
}

// View opens the print that this copy's last submission wrote, and nothing else. After a
// submission that wrote none (stopped at the key store, refused by ERiC, not transmitted, or with
// no document) it is disabled and opens nothing, and the print file of the earlier submission
// keeps its bytes; after one that wrote its print, View opens it, with that submission's ticket.
TEST_F(MainWindowTest, ViewOpensOnlyThePrintOfTheLastSubmission) {
  enum TRun { Accepted, KeyStoreNotOpened, NotWellFormed, NotTransmitted, NoDocument };
  struct Case {
    const char* name;
    std::vector<TRun> runs;
  };
  const Case cases[] = {
      {"accepted, then a key store that cannot be opened", {Accepted, KeyStoreNotOpened}},
      {"accepted, then a document that is not XML", {Accepted, NotWellFormed}},
      {"accepted, then a return that is not transmitted", {Accepted, NotTransmitted}},
      {"accepted, then no document", {Accepted, NoDocument}},
      {"a key store that cannot be opened, then accepted", {KeyStoreNotOpened, Accepted}},
      {"a document that is not XML, then accepted", {NotWellFormed, Accepted}},
      {"accepted twice", {Accepted, Accepted}},
  };
  static const QRegularExpression ticketLine(QStringLiteral("TransferTicket = (LOKAL-\\d+)"));
  for (const Case& c : cases) {
    window_ = std::make_unique<TestFormMain>();
    QFile::remove(window_->PrintFile());
    QByteArray acceptedPrint;  // the print file as the last accepted submission left it
    QString ticket;
    for (const TRun run : c.runs) {
      window_->EditCertificate->setText(QStringLiteral("/no/such/cert.pfx"));
      switch (run) {
        case Accepted: Submit(Document("700000004")); break;
        case KeyStoreNotOpened: Submit(Document("700000004"), true); break;
        case NotWellFormed: Submit("<Elster><TransferHeader><DatenArt>UStVA</DatenArt>"); break;
        case NotTransmitted: Submit(Document("000000000")); break;
        case NoDocument:
          window_->EditDocumentPath->setText(QStringLiteral("/no/such/steuersatz.xml"));
          window_->ButtonSubmit->click();
          break;
      }
      EXPECT_EQ(Log().contains(QStringLiteral("* END *  OK")), run == Accepted) << c.name << ": " << Log().toStdString();
      if (run == Accepted) {
        ticket = ticketLine.match(Log()).captured(1);
        QFile print(window_->PrintFile());
        EXPECT_TRUE(print.open(QIODevice::ReadOnly)) << c.name;
        acceptedPrint = print.readAll();
      }
    }
    const bool lastWrotePrint = c.runs.back() == Accepted;
    EXPECT_EQ(window_->HasPrintFileOfThisRun(), lastWrotePrint) << c.name;
    EXPECT_EQ(window_->ButtonView->isEnabled(), lastWrotePrint) << c.name;
    window_->ButtonView->click();
    window_->ButtonViewClick();
    QFile print(window_->PrintFile());
    const QByteArray printNow = print.open(QIODevice::ReadOnly) ? print.readAll() : QByteArray();
    if (lastWrotePrint) {
      ASSERT_EQ(window_->Opened.size(), 2u) << c.name;
      EXPECT_EQ(window_->Opened[0].first, window_->PrintFile()) << c.name;
      ASSERT_FALSE(ticket.isEmpty()) << c.name;
      EXPECT_TRUE(printNow.contains("Transferticket " + ticket.toLatin1() + ")")) << c.name << ": " << ticket.toStdString();
    } else {
      EXPECT_TRUE(window_->Opened.empty()) << c.name;
      // What the earlier submission printed is kept, byte for byte.
      EXPECT_FALSE(acceptedPrint.isEmpty()) << c.name;
      EXPECT_TRUE(printNow == acceptedPrint)
          << c.name << ": " << printNow.size() << " bytes, were " << acceptedPrint.size();
    }
  }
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

// The example document with "Bäckerei Müller €" as its data supplier, in UTF-8 with the
// declaration `declared` names (none where it is empty).
QByteArray BakeryExample(const QByteArray& declared = "UTF-8") {
  QFile file(QStringLiteral(DOVRIN_EXAMPLES_DIR "/UStVA_2024_Testfall.xml"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray example = file.readAll();
  example.replace("<DatenLieferant>Musterfirma GmbH</DatenLieferant>",
                  "<DatenLieferant>B\u00E4ckerei M\u00FCller \u20AC</DatenLieferant>");
  if (declared.isEmpty())
    example.remove(0, example.indexOf('\n') + 1);
  else
    example.replace("encoding=\"UTF-8\"", "encoding=\"" + declared + "\"");
  return example;
}

// The window reads what it submits through the checked read of every route: a document that read
// refuses ends the submission and the transfer header not OK, with the reason in the log, before
// ERiC is given anything. A byte-order mark against the declared encoding (UTF-8 bytes after a
// UTF-8 mark declaring ISO-8859-1 or windows-1252, a UTF-16LE mark declaring UTF-8, a UTF-8 mark
// declaring UTF-16), and a file over the size limit, which is refused before it is read.
TEST_F(MainWindowTest, WhatTheCheckedReadRefusesEndsTheRunBeforeAnythingIsSent) {
  const QString disagreeing = QStringLiteral(
      "The document declares the encoding \"%1\", but its bytes are written in %2; a document whose declaration "
      "and bytes disagree is not accepted.");
  const struct {
    const char* name;
    QByteArray document;
    QString reason;
  } cases[] = {
      {"a UTF-8 mark declaring ISO-8859-1", "\xEF\xBB\xBF" + BakeryExample("ISO-8859-1"),
       disagreeing.arg(QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"))},
      {"a UTF-8 mark declaring windows-1252", "\xEF\xBB\xBF" + BakeryExample("windows-1252"),
       disagreeing.arg(QStringLiteral("windows-1252"), QStringLiteral("UTF-8"))},
      {"a UTF-16LE mark declaring UTF-8",
       QByteArray("\xFF\xFE", 2) + dovrin::test::Converted(BakeryExample(), "UTF-16LE"),
       disagreeing.arg(QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE"))},
      {"a UTF-8 mark declaring UTF-16", "\xEF\xBB\xBF" + BakeryExample("UTF-16"),
       disagreeing.arg(QStringLiteral("UTF-16"), QStringLiteral("UTF-8"))},
  };
  for (const auto& c : cases) {
    Submit(c.document);
    ExpectRefusedBeforeAnythingIsSent(c.reason, std::string(c.name) + ", submitted");
    window_->ButtonCreateTH->click();
    ExpectRefusedBeforeAnythingIsSent(c.reason, std::string(c.name) + ", its transfer header");
  }

  const QString large = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("large.xml"));
  constexpr qint64 kSize = qint64{1} << 31;
  {
    QFile out(large);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(BakeryExample()), BakeryExample().size());
    ASSERT_TRUE(out.resize(kSize)) << out.errorString().toStdString();
  }
  rusage before{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
  window_->EditDocumentPath->setText(large);
  window_->CheckBoxCertificate->setChecked(false);
  window_->ButtonSubmit->click();
  rusage after{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
  ExpectRefusedBeforeAnythingIsSent(QStringLiteral("The document is larger than the limit of 2147483647 bytes."),
                                    "a file of 2,147,483,648 bytes");
  // ru_maxrss counts kilobytes.
  EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * qint64{1024}, kSize / 8);
  QFile::remove(large);
}

// ERiC is handed exactly the document that the checked read accepted: its characters as the
// parser decoded them, every line end as it stands, without a byte-order mark, in UTF-8 (the
// encoding of ERiC's strings), the declaration's encoding named UTF-8. The example with
// "Bäckerei Müller €" in every way of writing it that is accepted; the stand-in reads the data
// supplier back (its print is in Latin-1, where "€" is "?").
TEST_F(MainWindowTest, EricIsHandedTheAcceptedDocumentInUtf8) {
  using dovrin::test::Converted;
  const QByteArray declared = BakeryExample();
  const QByteArray undeclared = BakeryExample(QByteArray());
  const QByteArray stylesheet =
      "<?xml-stylesheet type=\"text/xsl\" encoding=\"ISO-8859-1\" href=\"a.xsl\"?>\r\n" + undeclared;
  const struct {
    const char* name;
    QByteArray document;
    QByteArray handed;  // what ERiC gets, written here in UTF-8
  } cases[] = {
      {"UTF-8", declared, declared},
      {"UTF-8 after its mark", "\xEF\xBB\xBF" + declared, declared},
      {"UTF-8 after its mark, undeclared", "\xEF\xBB\xBF" + undeclared, undeclared},
      {"ISO-8859-15", Converted(BakeryExample("ISO-8859-15"), "ISO-8859-15"), declared},
      {"windows-1252", Converted(BakeryExample("windows-1252"), "windows-1252"), declared},
      {"windows-1252 with CR line ends", Converted(BakeryExample("windows-1252").replace('\n', '\r'), "windows-1252"),
       QByteArray(declared).replace('\n', '\r')},
      {"UTF-16LE after its mark", QByteArray("\xFF\xFE", 2) + Converted(BakeryExample("UTF-16"), "UTF-16LE"), declared},
      {"UTF-16BE after its mark, undeclared", QByteArray("\xFE\xFF", 2) + Converted(undeclared, "UTF-16BE"),
       undeclared},
      {"an instruction xml-stylesheet naming ISO-8859-1 before it, after the UTF-8 mark", "\xEF\xBB\xBF" + stylesheet,
       stylesheet},
  };
  for (const auto& c : cases) {
    Submit(c.document);
    const QString log = Log();
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")))
        << c.name << ": " << log.right(1500).toStdString();
    EXPECT_EQ(window_->DocumentForEric().toUtf8(), c.handed) << c.name;
    EXPECT_TRUE(log.contains(QStringLiteral("<DatenLieferant>B\u00E4ckerei M\u00FCller \u20AC</DatenLieferant>")))
        << c.name;
    QFile print(window_->PrintFile());
    ASSERT_TRUE(print.open(QIODevice::ReadOnly)) << c.name;
    // The print is in Latin-1.
    const QByteArray supplier = QByteArray("DatenLieferant: B\xE4") + "ckerei M\xFC" + "ller ?";
    EXPECT_TRUE(print.readAll().contains(supplier)) << c.name;
  }
}

// Only "<?xml" and a blank open the declaration: a first processing instruction whose target
// merely begins with "xml" is an instruction, whatever encoding its data names, after any mark and
// without one. The window submits what xmllint accepts, handing ERiC its characters as they are
// (the instruction's data untouched), and refuses before sending what xmllint refuses, with
// xmllint's first fault; one that opens with the declaration is refused, as by xmllint.
TEST_F(MainWindowTest, AFirstInstructionWhoseTargetBeginsWithXmlIsNoDeclaration) {
  for (const auto& c : dovrin::test::LeadingInstructions(BakeryExample(QByteArray()))) {
    const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(c.xml);
    QFile::remove(ericLogFolder_ + QStringLiteral("/eric.log"));
    Submit(c.xml);
    if (lint.WellFormed) {
      EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  OK")))
          << c.name << ": " << Log().right(1500).toStdString();
      EXPECT_EQ(window_->DocumentForEric(), c.text) << c.name;
    } else {
      ExpectRefusedBeforeAnythingIsSent(c.declaration ? QString() : lint.FirstError, c.name);
    }
  }
}

// Bytes that are not text in the declared encoding end the run with the parser's reason in the
// log, as xmllint names it, before anything is sent.
TEST_F(MainWindowTest, DocumentThatIsNotTextInItsEncodingIsRefused) {
  QByteArray broken = Document("700000004");
  broken.replace("<HerstellerID>", "<DatenLieferant>M\xFC" "ller</DatenLieferant><HerstellerID>");  // Latin-1 in UTF-8
  Submit(broken);
  ExpectRefusedBeforeAnythingIsSent(dovrin::test::XmllintVerdict(broken).FirstError, "Latin-1 in UTF-8");
}

// A document that would keep a parser busy for tens of seconds is refused by the checks of every
// route before it is parsed, and the run ends not OK before anything is sent: one with a DTD, one
// with a crowded element in UTF-8, one in an encoding the checks do not read, and one with a
// crowded element behind a fault the parser would read on after (refused at that fault).
TEST_F(MainWindowTest, DocumentWithADtdOrACrowdedElementIsRefusedAtOnceInAnyEncoding) {
  const QByteArray crowded = Document("700000004", "<Anmeldungssteuern" + dovrin::test::ManyAttributes(100000) +
                                                       "><Jahr>2014</Jahr></Anmeldungssteuern>");
  const QByteArray undeclared = crowded.mid(crowded.indexOf('\n') + 1);
  const QString encoding = QStringLiteral(
      "The document is in the encoding \"%1\", which is not accepted; a document is read in UTF-8, UTF-16, "
      "ISO-8859-x or Windows-125x.");
  const struct {
    const char* name;
    QByteArray document;
    QString reason;
  } cases[] = {
      {"200,000 attribute defaults",
       Document("700000004")
           .replace("<Elster xmlns",
                    dovrin::test::DoctypeWithAttributeDefaults("Elster", "Elster", 200000) + "\r\n<Elster xmlns"),
       QStringLiteral("The document declares a DTD in its DOCTYPE (line 2); a document with an internal DTD subset is "
                      "not accepted.")},
      {"UTF-8", crowded,
       QStringLiteral("An element of the document has more attributes than the limit of 256 (line 4).")},
      {"UTF-7", dovrin::test::InEncoding(undeclared, "UTF-7", true), encoding.arg(QStringLiteral("UTF-7"))},
      {"UTF-32BE", dovrin::test::InEncoding(undeclared, "UTF-32BE"), encoding.arg(QStringLiteral("UTF-32BE"))},
      {"ISO-2022-JP", dovrin::test::InEncoding(undeclared, "ISO-2022-JP"), encoding.arg(QStringLiteral("ISO-2022-JP"))},
      {"behind a processing instruction without a target",
       Document("700000004", "<? <y" + dovrin::test::ManyAttributes(200000) + "/> ?><Jahr>2014</Jahr>"),
       QStringLiteral("xmlParsePI : no target name (line 4, column ")},
  };
  for (const auto& c : cases) {
    Submit(c.document);
    ExpectRefusedBeforeAnythingIsSent(c.reason, c.name);
  }
}

// A document with a fault late in it, after a line of more than 128 kB, ends the run not OK with
// its first fault and line as xmllint names them, whichever kind the fault is, before anything
// is sent.
TEST_F(MainWindowTest, DocumentWithALateFaultEndsTheRunNotOk) {
  const QByteArray large(140000, 'x');
  for (const char* fault : {"a]]>b", "<e a=\"<\"/>", "&nope;", "&#xD800;", "</x>"}) {
    const QByteArray document =
        Document("700000004", "<Jahr>2014</Jahr><Anlage>\r\n" + large + "\r\n" + fault + "</Anlage>");
    Submit(document);
    const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(document);
    ASSERT_FALSE(lint.WellFormed) << fault;
    ExpectRefusedBeforeAnythingIsSent(lint.FirstError + QStringLiteral(" (line %1, column ").arg(lint.Line), fault);
  }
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

// A large document: the application log keeps its whole text, the window shows its start and a
// line that says how much was left out and where the whole text is.
TEST_F(MainWindowTest, LargeDocumentIsShownInPartAndLoggedWhole) {
  const QByteArray filler(2'000'000, 'x');
  const QByteArray document = Document("700000004", "<Jahr>2014</Jahr><Anlage>" + filler + "</Anlage>");
  Submit(document);
  const qsizetype characters = QByteArray(document).replace("\r\n", "").size();
  const qsizetype left = characters - TFormMain::kShownDocumentCharacters;
  ASSERT_GT(left, 0);
  const QString log = Log();
  EXPECT_LT(log.size(), 2 * TFormMain::kShownDocumentCharacters) << "the window holds only the start";
  EXPECT_TRUE(log.contains(QStringLiteral("<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\">")));
  EXPECT_TRUE(log.contains(QStringLiteral("... %1 of the document's %2 characters are not shown here; the whole text "
                                          "is in the application log %3")
                               .arg(left)
                               .arg(characters)
                               .arg(LogFileName())))
      << log.left(300).toStdString();
  EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("* END *  OK")));
  const QByteArray applicationLog = ApplicationLogText();
  EXPECT_TRUE(applicationLog.contains(filler + "</Anlage></Nutzdaten></DatenTeil></Elster>"));
  EXPECT_FALSE(applicationLog.contains("are not shown here"));
}

// A document that is not well-formed is refused as every route refuses it, at its first fault as
// xmllint names it: the submission and the transfer header end not OK, and ERiC is given nothing.
TEST_F(MainWindowTest, MalformedDocumentIsNotSentAndEndsNotOk) {
  const QByteArray malformed = "<Elster><TransferHeader><DatenArt>UStVA</DatenArt>";
  const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(malformed);
  ASSERT_FALSE(lint.WellFormed);
  Submit(malformed);
  ExpectRefusedBeforeAnythingIsSent(lint.FirstError, "submitted");
  EXPECT_FALSE(window_->HasPrintFileOfThisRun());
  window_->ButtonCreateTH->click();
  ExpectRefusedBeforeAnythingIsSent(lint.FirstError, "its transfer header");
  EXPECT_FALSE(Log().contains(QStringLiteral("*** Sende TransferHeader Anfrage ***")));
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

// A certificate the user chose that cannot be opened stops the run before anything is sent: a
// send without it would end "OK" for a return the user meant to sign. What is no file (a FIFO that
// no process writes to, a folder) is not waited on.
TEST_F(MainWindowTest, CertificateThatCannotBeOpenedStopsTheRunNotOk) {
  struct Case {
    const char* name;
    QString keyStore;
  };
  const QString pipe =
      QDir(dovrin::test::NewTempFolder(QStringLiteral("keystore"))).filePath(QStringLiteral("cert.pfx"));
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << std::strerror(errno);
  const Case cases[] = {
      {"missing file", QStringLiteral("/no/such/cert.pfx")},
      {"not a key store", WriteFile(QStringLiteral("broken.pfx"), "not a PKCS#12 file")},
      {"a FIFO that no process writes to", pipe},
      {"a folder", QFileInfo(pipe).path()},
  };
  for (const Case& c : cases) {
    window_->EditCertificate->setText(c.keyStore);
    window_->EditPin->setText(QStringLiteral("739182"));
    Submit(Document("700000004"), true);
    const QStringList lines = LogLines(window_->RichEditLog);
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (lines[i].endsWith(QStringLiteral("  Kann Zertifikat nicht laden von ") + c.keyStore)) at = i;
    ASSERT_GE(at, 0) << c.name << ": " << Log().toStdString();
    // ERiC's text follows on a line of its own.
    ASSERT_LT(at + 1, lines.size()) << c.name;
    EXPECT_TRUE(lines[at + 1].contains(QStringLiteral("  Fehler in Funktion 'EricGetHandleToCertificate', Fehler kode ")))
        << c.name << ": " << lines[at + 1].toStdString();
    EXPECT_FALSE(Log().contains(QStringLiteral("*** Sende Steuerdatensatz ***"))) << c.name;
    EXPECT_FALSE(Log().contains(QStringLiteral("Sende: ok"))) << c.name;
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  not OK"))) << c.name << ": " << Log().toStdString();
    EXPECT_TRUE(window_->ButtonSubmit->isEnabled()) << c.name;
  }
  QFile ericLog(ericLogFolder_ + QStringLiteral("/eric.log"));
  ASSERT_TRUE(ericLog.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ericLog.readAll().contains("EricBearbeiteVorgang")) << "nothing went to ERiC's processing call";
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

// What exists at the path but is no regular file (a folder, a device, a socket, a pipe, a
// terminal) is the checked read's to refuse, with its own reason, as every other refusal is, and at
// once: nothing it opens or reads waits for another side. "File not found" is for a path where
// nothing is (a symbolic link that leads nowhere too). The reasons are the system's, as xmllint
// gives them, and libxml2's for an empty document (a FIFO that no process writes to reads as one);
// the pipe with a writer carries a document whose mark contradicts its declaration.
TEST_F(MainWindowTest, WhatExistsButIsNoFileIsRefusedAtOnceWithTheSystemsReason) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("special"));
  const QString socketPath = QDir(folder).filePath(QStringLiteral("socket"));
  const dovrin::test::TBoundSocket listening(socketPath);
  const QString lonelyPipe = QDir(folder).filePath(QStringLiteral("lonely pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(lonelyPipe).constData(), 0600), 0) << std::strerror(errno);
  const QString fedPipe = QDir(folder).filePath(QStringLiteral("fed pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fedPipe).constData(), 0600), 0) << std::strerror(errno);
  const dovrin::test::TPseudoTerminal terminal;
  const QString dangling = QDir(folder).filePath(QStringLiteral("dangling"));
  ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("gone.xml")), dangling));
  const int isADirectory = dovrin::test::XmllintIoError(folder);
  const int noSuchDevice = dovrin::test::XmllintIoError(socketPath);
  ASSERT_NE(isADirectory, 0);
  ASSERT_NE(noSuchDevice, 0);
  const QString empty = dovrin::test::XmllintVerdict(QByteArray()).FirstError;
  ASSERT_FALSE(empty.isEmpty());
  const struct {
    const char* name;
    QString path;
    QString reason;
  } cases[] = {
      {"a folder", folder, dovrin::test::SystemErrorText(isADirectory)},
      {"a device", QStringLiteral("/dev/null"), empty},
      {"a socket", socketPath, dovrin::test::SystemErrorText(noSuchDevice)},
      {"a pipe that no process writes to", lonelyPipe, empty},
      {"a terminal", terminal.Path(), QStringLiteral("The file is a terminal; a document is not read from a terminal.")},
      {"a pipe with a writer", fedPipe,
       QStringLiteral("The document declares the encoding \"ISO-8859-1\", but its bytes are written in UTF-8; a "
                      "document whose declaration and bytes disagree is not accepted.")},
  };
  for (const auto& c : cases) {
    if (c.path.isEmpty()) continue;  // no terminal on this system (said above)
    // The writer is at the pipe before the window opens it: a reader keeps it from waiting for one,
    // and is let go once the window's read has taken every byte, so that the writer's end is the
    // pipe's end.
    int keeper = -1;
    std::thread writer;
    if (c.path == fedPipe) {
      keeper = ::open(QFile::encodeName(fedPipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(keeper, 0) << std::strerror(errno);
      const int fd = ::open(QFile::encodeName(fedPipe).constData(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0) << std::strerror(errno);
      const QByteArray bytes = "\xEF\xBB\xBF" + BakeryExample("ISO-8859-1");
      ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
      writer = std::thread([fd] {
        int unread = 1;
        dovrin::test::LookUntil([&] { return ::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0; });
        ::close(fd);
      });
    }
    window_->EditDocumentPath->setText(c.path);
    window_->CheckBoxCertificate->setChecked(false);
    window_->ButtonSubmit->click();
    if (writer.joinable()) writer.join();
    if (keeper >= 0) ::close(keeper);
    ExpectRefusedBeforeAnythingIsSent(c.reason, c.name);
    EXPECT_FALSE(Log().contains(QStringLiteral("File not found"))) << c.name;
  }
  window_->EditDocumentPath->setText(dangling);
  window_->ButtonSubmit->click();
  EXPECT_TRUE(Log().contains(QStringLiteral("--- File not found: Please select a valid document! ---")))
      << Log().toStdString();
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

// "View 'eric.log'" finds the log where ERiC writes it: in ERIC_LOG_HOME when that is set, and after
// a restart, before any run, in the folder a run hands ERiC.
TEST_F(MainWindowTest, EricLogIsFoundWhereEricWritesIt) {
  Submit(Document("700000004"));
  window_->ButtonViewEricLogClick();
  ASSERT_EQ(window_->Opened.size(), 1u);
  EXPECT_EQ(window_->Opened[0].first, ericLogFolder_ + QStringLiteral("/eric.log"));
  EXPECT_TRUE(ui_.Dialogs.empty());

  qunsetenv("ERIC_LOG_HOME");
  Submit(Document("700000004"));  // the run hands ERiC the log folder of the settings
  const QString settingFolder = window_->EricLogFileName().chopped(QStringLiteral("eric.log").size());
  ASSERT_TRUE(QFile::exists(settingFolder + QStringLiteral("eric.log")));
  window_ = std::make_unique<TestFormMain>();  // a restart
  window_->ButtonViewEricLogClick();
  ASSERT_EQ(window_->Opened.size(), 1u);
  EXPECT_EQ(window_->Opened[0].first, settingFolder + QStringLiteral("eric.log"));
  EXPECT_EQ(window_->Opened[0].second, settingFolder);
  EXPECT_TRUE(ui_.Dialogs.empty());
}

// When no program opens the file, the log says which file could not be opened and why.
TEST_F(MainWindowTest, FileThatNoProgramOpensIsNamedInTheLog) {
  Submit(Document("700000004"));
  ASSERT_TRUE(window_->HasPrintFileOfThisRun());
  const QString pathBefore = qEnvironmentVariable("PATH");
  struct Case {
    const char* name;
    const char* opener;  // the script standing in for xdg-open; nullptr: none on PATH
    bool viewEricLog;
    QString reason;  // empty: nothing is logged
    bool script = true;  // false: the opener is a file of that text that no system can start
  };
  const Case cases[] = {
      {"no opener", nullptr, false, QStringLiteral("the desktop's opener xdg-open is not installed")},
      {"opener that cannot be started", "neither a script nor a program", false,
       QStringLiteral("the desktop's opener xdg-open cannot be started (%1)")
           .arg(dovrin::test::SystemErrorText(ENOEXEC)),
       false},
      {"no program for the file", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", true,
       QStringLiteral("no program to open this kind of file is installed")},
      {"program failed", "exit 4", false, QStringLiteral("the program that opens it reported a failure")},
      {"opened", "exit 0", false, QString()},
  };
  for (const Case& c : cases) {
    const QString bin = dovrin::test::NewTempFolder(QStringLiteral("bin"));
    const QString marker = bin + QStringLiteral("/ran");
    if (c.opener) {
      const QByteArray start = c.script ? "#!/bin/sh\necho $$ > '" + marker.toLocal8Bit() + "'\n" : QByteArray();
      ASSERT_TRUE(dovrin::test::WriteExecutableFile(bin + QStringLiteral("/xdg-open"), start + c.opener + "\n"));
    }
    qputenv("PATH", bin.toLocal8Bit());
    window_->UseDesktopOpener = true;
    const qsizetype linesBefore = LogLines(window_->RichEditLog).size();
    if (c.viewEricLog)
      window_->ButtonViewEricLog->click();
    else
      window_->ButtonView->click();
    const QString file = c.viewEricLog ? window_->EricLogFileName() : window_->PrintFile();
    const QString expected = QStringLiteral("Cannot open ") + file + QStringLiteral(": ") + c.reason;
    if (c.reason.isEmpty()) {
      // Once the window has collected the opener's end, its process is gone.
      EXPECT_TRUE(WaitFor([&] {
        QFile ran(marker);
        const int pid = ran.open(QIODevice::ReadOnly) ? ran.readAll().trimmed().toInt() : 0;
        return pid > 0 && ::kill(pid, 0) != 0;
      })) << c.name;
      EXPECT_EQ(LogLines(window_->RichEditLog).size(), linesBefore) << c.name << ": " << Log().toStdString();
    } else {
      EXPECT_TRUE(WaitFor([&] { return LogLines(window_->RichEditLog).last().endsWith(expected); }))
          << c.name << ": " << Log().toStdString();
    }
  }
  qputenv("PATH", pathBefore.toLocal8Bit());
  EXPECT_TRUE(ui_.Dialogs.empty());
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
  const QString old = dovrin::test::NewTempFolder(QStringLiteral("old"));
  window_->EditDocumentPath->setText(old + QStringLiteral("/steuersatz.xml"));
  window_->EditCertificate->setText(QStringLiteral("/data/cert.pfx"));
  window_->ButtonSelect->click();
  window_->ButtonSelectCertificate->click();  // cancelled
  SetFileChoiceHook(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[0].Save);
  EXPECT_EQ(asked[0].Title, QStringLiteral("Open from..."));
  EXPECT_EQ(asked[0].Filter, QStringLiteral("VAT Return (*.xml)|*.XML"));
  EXPECT_EQ(asked[0].Folder, old);
  EXPECT_EQ(asked[0].FileName, QString());
  EXPECT_EQ(asked[1].Filter, QStringLiteral("Certificate (*.pfx)|*.PFX"));
  EXPECT_EQ(asked[1].FileName, QStringLiteral("/data/cert.pfx"));
  EXPECT_EQ(window_->EditDocumentPath->text(), QStringLiteral("/data/new.xml"));
  EXPECT_EQ(window_->EditCertificate->text(), QStringLiteral("/data/cert.pfx"));
}

// The document dialog opens in the folder of the last document, or the examples beside the
// program when there is none (the first time) or its folder has gone.
TEST_F(MainWindowTest, DocumentDialogOpensInTheLastFolderOrTheExamples) {
  const QString examples = QDir::currentPath() + QStringLiteral("/examples");
  ASSERT_TRUE(QDir().mkpath(examples));
  const QString last = dovrin::test::NewTempFolder(QStringLiteral("documents"));
  const std::pair<QString, QString> cases[] = {
      {QString(), examples},
      {last + QStringLiteral("/steuersatz.xml"), last},
      {QStringLiteral("/no/such/folder/steuersatz.xml"), examples},
  };
  for (const auto& [path, folder] : cases) {
    QString asked;
    SetFileChoiceHook([&asked](const TFileChoiceRequest& request) {
      asked = request.Folder;
      return QString();
    });
    window_->EditDocumentPath->setText(path);
    window_->ButtonSelect->click();
    SetFileChoiceHook(nullptr);
    EXPECT_EQ(QDir::cleanPath(asked), QDir::cleanPath(folder)) << path.toStdString();
  }
}

TEST_F(MainWindowTest, CertificateCheckBoxEnablesItsControls) {
  window_->CheckBoxCertificate->click();
  EXPECT_FALSE(window_->CheckBoxCertificate->isChecked());
  EXPECT_FALSE(window_->EditCertificate->isEnabled());
  EXPECT_FALSE(window_->EditPin->isEnabled());
  window_->CheckBoxCertificate->click();
  EXPECT_TRUE(window_->EditPin->isEnabled());
}

// The calls of ERiC's processing and transfer-header functions that the stand-in's log gained
// after its first Mark bytes, without their time stamps and with the ticket numbers left out.
QStringList EricCallsSince(const QByteArray& ericLog, qsizetype mark) {
  static const QRegularExpression ticket(QStringLiteral("LOKAL-\\d+"));
  QStringList calls;
  for (const QByteArray& line : ericLog.mid(mark).split('\n')) {
    const QString text = QString::fromUtf8(line);
    const qsizetype at = text.indexOf(QStringLiteral("  Eric"));
    if (at < 0 ||
        !(text.contains(QStringLiteral("EricBearbeiteVorgang")) || text.contains(QStringLiteral("EricCreateTH"))))
      continue;
    calls << text.mid(at + 2).replace(ticket, QStringLiteral("LOKAL-n"));
  }
  return calls;
}

// The tickets of the accepted sends in the stand-in's log after its first Mark bytes.
QList<int> TicketsSince(const QByteArray& ericLog, qsizetype mark) {
  static const QRegularExpression ticket(QStringLiteral("simulierte Annahme LOKAL-(\\d+)"));
  QList<int> tickets;
  for (auto it = ticket.globalMatch(QString::fromUtf8(ericLog.mid(mark))); it.hasNext();)
    tickets << it.next().captured(1).toInt();
  return tickets;
}

// The window's log lines that hold Text.
qsizetype LinesHolding(const QPlainTextEdit* log, const QString& text) {
  qsizetype count = 0;
  for (const QString& line : LogLines(log)) count += line.contains(text) ? 1 : 0;
  return count;
}

// A return of the test case for the year, of about Megabytes MB: its data part holds that many
// thousand elements of 1,000 characters each.
QByteArray LargeDocument(int megabytes, const QByteArray& year) {
  const QByteArray element = "<Anlage>" + QByteArray(1000, 'x') + "</Anlage>";
  QByteArray data = "<Jahr>" + year + "</Jahr>";
  data.reserve(qsizetype(megabytes) * 1024 * element.size());
  for (int i = 0; i < megabytes * 1024; ++i) data += element;
  return Document("700000004", data);
}

// The user acts while the window loads a large document for a run that a click on Submit began:
// a second click, another document typed in and submitted, a click on Create TH, another PIN,
// the certificate cleared or another one typed. The run of the click is the only one, with what
// the fields held at the click: one validation and one send of that document, signed with that
// certificate and PIN, and one end line; the fields keep what they held. The input is dropped,
// not done once the run has ended; the same input while no run goes on takes effect.
TEST_F(MainWindowTest, InputWhileARunLoadsItsDocumentIsRefused) {
  using dovrin::test::QueueClick;
  using dovrin::test::QueueTyping;
  struct Case {
    const char* name;
    std::function<void(TestFormMain&, const QString& other)> user;
    // Whether the same input took effect, done while no run goes on (calls: ERiC's since then).
    std::function<bool(TestFormMain&, const QStringList& calls)> tookEffect;
  };
  const auto sends = [](const QStringList& calls, const char* dataKind) {
    return calls.contains(QStringLiteral("EricBearbeiteVorgang (Flags 4, Datenart %1) -> 0 (mit Zertifikat), "
                                         "simulierte Annahme LOKAL-n")
                              .arg(QLatin1String(dataKind)));
  };
  const Case cases[] = {
      {"a second click on Submit", [](TestFormMain& w, const QString&) { QueueClick(w.ButtonSubmit); },
       [&](TestFormMain&, const QStringList& calls) { return sends(calls, "UStVA_2014"); }},
      {"another document typed in and Submit clicked",
       [](TestFormMain& w, const QString& other) {
         QueueTyping(w.EditDocumentPath, other);
         QueueClick(w.ButtonSubmit);
       },
       [&](TestFormMain&, const QStringList& calls) { return sends(calls, "UStVA_2015"); }},
      {"a click on Create TH", [](TestFormMain& w, const QString&) { QueueClick(w.ButtonCreateTH); },
       [](TestFormMain&, const QStringList& calls) {
         return calls.contains(QStringLiteral("EricCreateTH UStVA -> 0"));
       }},
      {"another PIN typed", [](TestFormMain& w, const QString&) { QueueTyping(w.EditPin, QStringLiteral("111111")); },
       [](TestFormMain& w, const QStringList&) { return w.EditPin->text() == QLatin1String("111111"); }},
      {"the certificate check box clicked", [](TestFormMain& w, const QString&) { QueueClick(w.CheckBoxCertificate); },
       [](TestFormMain& w, const QStringList&) {
         return !w.CheckBoxCertificate->isChecked() && !w.EditPin->isEnabled();
       }},
      {"another certificate typed",
       [](TestFormMain& w, const QString&) { QueueTyping(w.EditCertificate, QStringLiteral("/no/such/cert.pfx")); },
       [](TestFormMain& w, const QStringList&) {
         return w.EditCertificate->text() == QLatin1String("/no/such/cert.pfx");
       }},
  };
  const QString keyStore = MakeKeyStore("739182");
  const QString document = WriteFile(QStringLiteral("steuersatz.xml"), LargeDocument(11, "2014"));
  const QString other = WriteFile(QStringLiteral("andere.xml"), Document("700000004", "<Jahr>2015</Jahr>"));
  window_->show();
  for (const Case& c : cases) {
    window_->EditDocumentPath->setText(document);
    window_->EditCertificate->setText(keyStore);
    window_->EditPin->setText(QStringLiteral("739182"));
    window_->CheckBoxCertificate->setChecked(true);
    window_->CheckBoxCertificateClick();
    const qsizetype mark = EricLog().size();
    // The document is read and its text is being logged when the user acts.
    dovrin::test::WhenTheLogShows(*window_, QStringLiteral("<Elster xmlns="), [&] { c.user(*window_, other); });
    // The click is delivered as the test lets the window's events run; its run goes to its end
    // before the window waits again. Whatever the window still held of the user's input would
    // come after it.
    QueueClick(window_->ButtonSubmit);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    EXPECT_EQ(EricCallsSince(EricLog(), mark),
              (QStringList{QStringLiteral("EricBearbeiteVorgang (Flags 2, Datenart UStVA_2014) -> 0 (mit Zertifikat)"),
                           QStringLiteral("EricBearbeiteVorgang (Flags 4, Datenart UStVA_2014) -> 0 (mit Zertifikat), "
                                          "simulierte Annahme LOKAL-n")}))
        << c.name;
    EXPECT_EQ(LinesHolding(window_->RichEditLog, QStringLiteral("* END *")), 1)
        << c.name << ": " << Log().toStdString();
    EXPECT_EQ(LinesHolding(window_->RichEditLog, QStringLiteral("TransferTicket = LOKAL-")), 1) << c.name;
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  OK"))) << c.name;
    EXPECT_EQ(window_->EditDocumentPath->text(), document) << c.name;
    EXPECT_EQ(window_->EditCertificate->text(), keyStore) << c.name;
    EXPECT_EQ(window_->EditPin->text(), QStringLiteral("739182")) << c.name;
    EXPECT_TRUE(window_->CheckBoxCertificate->isChecked()) << c.name;
    EXPECT_TRUE(window_->EditPin->isEnabled()) << c.name;
    EXPECT_TRUE(window_->ButtonSubmit->isEnabled()) << c.name;
    EXPECT_FALSE(window_->Running()) << c.name;

    // The same input while the window waits.
    const qsizetype idle = EricLog().size();
    c.user(*window_, other);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(c.tookEffect(*window_, EricCallsSince(EricLog(), idle))) << c.name << ": " << Log().toStdString();
  }
}

// Two whole clicks on Submit, one after the other's run has ended, are two runs: each validates
// and sends the document once, with a ticket of its own, and ends OK.
TEST_F(MainWindowTest, TwoWholeClicksAreTwoRuns) {
  window_->EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), LargeDocument(11, "2014")));
  window_->CheckBoxCertificate->setChecked(false);
  window_->show();
  const qsizetype mark = EricLog().size();
  for (int run = 1; run <= 2; ++run) {
    dovrin::test::QueueClick(window_->ButtonSubmit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->Running()) << run;
    EXPECT_EQ(LinesHolding(window_->RichEditLog, QStringLiteral("* END *")), 1) << run;
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  OK"))) << run;
  }
  const QString validate = QStringLiteral("EricBearbeiteVorgang (Flags 2, Datenart UStVA_2014) -> 0");
  const QString send =
      QStringLiteral("EricBearbeiteVorgang (Flags 4, Datenart UStVA_2014) -> 0, simulierte Annahme LOKAL-n");
  EXPECT_EQ(EricCallsSince(EricLog(), mark), (QStringList{validate, send, validate, send}));
  const QList<int> tickets = TicketsSince(EricLog(), mark);
  ASSERT_EQ(tickets.size(), 2);
  EXPECT_EQ(tickets[1], tickets[0] + 1);
}

// A document larger than the window shows: the line after its start says that the whole text is
// in the application log only where the log took it; where it did not (a log folder that may not
// be written, logging switched off), the line names the document's own file. The run goes on.
TEST_F(MainWindowTest, TheWholeTextIsSaidToBeInTheLogOnlyWhereTheLogTookIt) {
  enum TLogState { Writable, FolderNotWritable, SwitchedOff };
  struct Case {
    const char* name;
    TLogState state;
  };
  const QByteArray filler(100'000, 'x');
  const QByteArray text = Document("700000004", "<Jahr>2014</Jahr><Anlage>" + filler + "</Anlage>");
  const qsizetype characters = QByteArray(text).replace("\r\n", "").size();
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  const QString formerFolder = registry.ReadString(QStringLiteral("Log File Directory Talvik"));
  for (const Case c :
       {Case{"a log that takes the text", Writable}, Case{"a log folder that may not be written", FolderNotWritable},
        Case{"logging switched off", SwitchedOff}}) {
    const QString folder = dovrin::test::NewTempFolder(QStringLiteral("log"));
    registry.WriteString(QStringLiteral("Log File Directory Talvik"), folder + QLatin1Char('/'));
    registry.WriteInteger(QStringLiteral("Log Reporting Applications"), c.state == SwitchedOff ? 0 : 1);
    FreeApplicationLog();  // the log reads its folder and its switch again
    if (c.state == FolderNotWritable) {
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    }
    const QString path = WriteFile(QStringLiteral("steuersatz.xml"), text);
    {
      const dovrin::test::TFilePermissionsApply permissions;
      window_->EditDocumentPath->setText(path);
      window_->CheckBoxCertificate->setChecked(false);
      window_->ButtonSubmit->click();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString logFile = LogFileName();
    // What the folder holds, as the system lists it.
    QByteArray kept;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      QFile f(file.filePath());
      if (f.open(QIODevice::ReadOnly)) kept += f.readAll();
    }
    const bool logged = kept.contains(filler + "</Anlage>");
    EXPECT_EQ(logged, c.state == Writable) << c.name;
    const QString where = logged ? QStringLiteral("the application log ") + logFile : path;
    EXPECT_EQ(LinesHolding(window_->RichEditLog,
                           QStringLiteral("... %1 of the document's %2 characters are not shown here; the whole text "
                                          "is in %3")
                               .arg(characters - TFormMain::kShownDocumentCharacters)
                               .arg(characters)
                               .arg(where)),
              1)
        << c.name << ": " << Log().left(200).toStdString() << " ... " << Log().right(3000).toStdString();
    EXPECT_EQ(LinesHolding(window_->RichEditLog, QStringLiteral("the application log")), logged ? 1 : 0) << c.name;
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("* END *  OK"))) << c.name;
    if (c.state == FolderNotWritable) {
      EXPECT_EQ(LinesHolding(window_->RichEditLog, QStringLiteral("Error: The log file \"%1\" cannot be written: %2")
                                                       .arg(logFile, QString::fromLocal8Bit(std::strerror(EACCES)))),
                1)
          << c.name << ": " << Log().right(3000).toStdString();
    }
  }
  registry.WriteString(QStringLiteral("Log File Directory Talvik"), formerFolder);
  registry.WriteInteger(QStringLiteral("Log Reporting Applications"), 1);
  FreeApplicationLog();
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

// A library the binding cannot use: the log line, then a box that says so, then the window closes.
// A library that cannot be loaded, and a missing function, come with the loader's reason.
TEST(MainWindowHealthTest, UnusableLibraryIsShownInABoxAndClosesTheWindow) {
  const QString missing = dovrin::test::NewTempFolder(QStringLiteral("nolibrary"));
  const QString damaged = dovrin::test::NewTempFolder(QStringLiteral("damagedlibrary"));
  ASSERT_TRUE(QDir(damaged).mkdir(QStringLiteral("dll")));
  {
    QFile library(damaged + QStringLiteral("/dll/libericapi.so"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write(QByteArray("Not a library, a note about one.\n").repeated(20));
  }
  const QString incomplete = QString::fromUtf8(DOVRIN_ERIC_INCOMPLETE_DIR);
  struct Case {
    QString folder;
    QString line;
  };
  const Case cases[] = {
      {missing, QStringLiteral("Error loading \"libericapi.so\": the library cannot be loaded (%1)")
                    .arg(dovrin::test::LoaderReason(missing + QStringLiteral("/dll/libericapi.so")))},
      {damaged, QStringLiteral("Error loading \"libericapi.so\": the library cannot be loaded (%1)")
                    .arg(dovrin::test::LoaderReason(damaged + QStringLiteral("/dll/libericapi.so")))},
      // The line names the version the library reports.
      {incomplete, QStringLiteral("(libericapi.so) Error loading DLL function \"EricPruefeSteuernummer\": the library "
                                  "does not export it (%1) - Dovrin local ERiC stand-in (transmits nothing) version "
                                  "1.0.0.0")
                       .arg(dovrin::test::LoaderReason(incomplete + QStringLiteral("/dll/libericapi.so"),
                                                       "EricPruefeSteuernummer"))},
      // A release of the current interface.
      {QString::fromUtf8(DOVRIN_ERIC_INITIALISING_DIR),
       QStringLiteral("(libericapi.so) This ERiC release needs \"EricInitialisiere\" before any other call and "
                      "parameter records that begin with a version field; this program speaks the interface "
                      "without them")},
  };
  for (const Case& c : cases) {
    WorkingDirectory cwd(c.folder);
    dovrin::test::ScriptedUserInterface ui;
    const qsizetype logBefore = ApplicationLogText().size();
    TFormMain window;
    window.show();
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); })) << c.folder.toStdString();
    EXPECT_TRUE(window.RichEditLog->toPlainText().contains(c.line)) << window.RichEditLog->toPlainText().toStdString();
    EXPECT_TRUE(ApplicationLogText().mid(logBefore).contains(c.line.toLocal8Bit())) << c.folder.toStdString();
    EXPECT_TRUE(window.EricLibraryProblem().startsWith(c.line)) << window.EricLibraryProblem().toStdString();
    ASSERT_EQ(ui.Dialogs.size(), 1u) << c.folder.toStdString();
    EXPECT_EQ(ui.Dialogs[0].DlgType, mtError);
    EXPECT_TRUE(ui.Dialogs[0].Text.contains(c.line)) << ui.Dialogs[0].Text.toStdString();
    EXPECT_TRUE(ui.Dialogs[0].Text.contains(c.folder + QStringLiteral("/dll/libericapi.so cannot be used")))
        << ui.Dialogs[0].Text.toStdString();
  }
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
  EXPECT_TRUE(window.EricLibraryProblem().isEmpty());
  EXPECT_TRUE(window.RichEditLog->toPlainText().endsWith(
      QStringLiteral("--> Select document (e.g. UStVA_2024_Testfall.xml) and press 'Submit'")));
  EXPECT_TRUE(window.isVisible());
  window.close();
  SetProgramFolder(QString());
}

// The log shows its lines from their start: neither the long library line nor a document on one
// line pushes the view sideways.
TEST(MainWindowLogViewTest, LongLinesDoNotScrollTheViewSideways) {
  WorkingDirectory cwd(OwnProgramFolder());
  qputenv("ERIC_LOG_HOME", dovrin::test::NewTempFolder(QStringLiteral("ericlog")).toLocal8Bit());
  dovrin::test::ScriptedUserInterface ui;
  TFormMain window;
  window.show();
  QCoreApplication::processEvents();
  const QScrollBar* sideways = window.RichEditLog->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0) << "the library line is wider than the view";
  EXPECT_EQ(sideways->value(), 0);

  window.EditDocumentPath->setText(WriteFile(QStringLiteral("steuersatz.xml"), Document("700000004")));
  window.CheckBoxCertificate->setChecked(false);
  window.ButtonSubmit->click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.RichEditLog->toPlainText().trimmed().endsWith(QStringLiteral("* END *  OK")));
  EXPECT_EQ(sideways->value(), 0);
  const QScrollBar* down = window.RichEditLog->verticalScrollBar();
  EXPECT_EQ(down->value(), down->maximum()) << "the last line is in view";
  qunsetenv("ERIC_LOG_HOME");
  window.close();
  SetProgramFolder(QString());
}

}  // namespace
