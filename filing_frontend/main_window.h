#pragma once
// The program's only window: pick an ELSTER document and optionally a certificate, validate
// and send it through ERiC, ask ERiC for a transfer header, open ERiC's print file and log.
// Every step goes to the on-screen log and to the application log.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "filing_frontend/eric/eric_dll.h"
#include "filing_frontend/frontend_environment.h"
#include "foundation/proxy_settings.h"

class QCheckBox;
class TFileAtOnce;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Names of the remembered values under HKEY_CURRENT_USER.
inline constexpr const char* RememberedDocumentPath = "Dovrin DE - DocumentPath";
inline constexpr const char* RememberedCertificate = "Dovrin DE - Certificate";
inline constexpr const char* RememberedPin = "Dovrin DE - Pin";

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // The text search for an element's value in the loaded document; logs "Name = value".
  QString ZoekXmlNodeValue(const QString& NodeName);

  // The document as the last run hands it to ERiC: the characters that the checked read of the
  // file accepted, every line end as it stands, its declaration naming UTF-8, the encoding of
  // ERiC's strings; empty when no document was accepted.
  const QString& DocumentForEric() const { return DocumentForEricOfRun; }
  // The data kind last used for ERiC's processing call.
  const QString& DatenArt() const { return aDatenArt; }
  // The print file ERiC is asked to write, and whether the last submission wrote it.
  const QString& PrintFile() const { return PrintFileNameOfThisCopy; }
  bool HasPrintFileOfThisRun() const { return PrintFileOfThisRun; }
  // Empty while the ERiC library is usable; else the health check's line, shown when the window
  // opened, after which it closed.
  const QString& EricLibraryProblem() const { return fEricLibraryProblem; }
  // Where ERiC writes its log, and so where "View 'eric.log'" looks for it.
  QString EricLogFileName() const;
  // True from the click on Submit or Create TH to the end of its run.
  bool Running() const { return fRun != nullptr; }

  // How much of a document the on-screen log shows; the application log keeps all of it.
  static constexpr qsizetype kShownDocumentCharacters = 20000;

  // Controls, named as the window's designer named them (tests drive them directly).
  QLineEdit* EditDocumentPath = nullptr;
  QPushButton* ButtonSelect = nullptr;
  QCheckBox* CheckBoxCertificate = nullptr;
  QLineEdit* EditCertificate = nullptr;
  QPushButton* ButtonSelectCertificate = nullptr;
  QLabel* LabelPin = nullptr;
  QLineEdit* EditPin = nullptr;
  QPlainTextEdit* RichEditLog = nullptr;
  QPushButton* ButtonCreateTH = nullptr;
  QPushButton* ButtonViewEricLog = nullptr;
  QPushButton* ButtonSubmit = nullptr;
  QPushButton* ButtonView = nullptr;

 public slots:
  void ButtonSubmitClick();
  void ButtonCreateTHClick();
  void ButtonSelectClick();
  void ButtonSelectCertificateClick();
  void ButtonViewClick();
  void ButtonViewEricLogClick();
  void CheckBoxCertificateClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // During a run, refuses the user's input to the window (see TRun).
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Opens a file with the shell's "open"; a failure is written to the log, not shown in a box.
  virtual void ShellOpen(const QString& file, const QString& workingFolder);

 private:
  // One run of the window, from the click that starts it to its end (see main_window.cpp).
  class TRun;

  void FormCreate();
  void FormShow();
  void FormDestroy();

  void LogLine(const QString& Text);
  // Each part of a text that ERiC's answers join with carriage return and line feed on its own line.
  void LogLines(const QString& Text);
  // A line of the on-screen log only, with its time stamp.
  void ShowLine(const QString& line);
  // The loaded document: whole into the application log, its start into the on-screen log with a
  // line that says where the whole text is (the application log only where it took the text).
  void LogDocument(const QString& path);
  void AppendLine(const QString& Text);
  void EnableButtons(bool Enabled);
  void SetEricLogFolder();
  // The folder the log-folder setting names for ERiC, with a trailing "/".
  static QString EricLogFolderSetting();
  void SetEricProxy();
  std::int32_t OpenCertificate(const QString& Path);
  std::int32_t CloseCertificate();
  std::int32_t ProcessDocument(TEricHandle Handle, std::uint8_t Flags, QString& Antwort);
  void ReportResult(const QString& Caption, const QString& FunctionName, std::int32_t Code, const QString& Antwort);
  // Steps 1 to 3 of both runs: false when there is no document to work on. The document is read
  // through the checked read of every route (TDomDocument::Load): one it refuses ends the run not
  // OK with the reason in the log, and nothing goes to ERiC.
  bool LoadDocument(const QString& heading, const QString& emptyPathText);
  // The bodies of the two runs, inside their TRun.
  void Submission();
  void TransferHeader();
  bool ReadDocument(const QString& heading, const QString& emptyPathText);
  QString DocumentText() const;
  void BuildControls();
  // Makes the new file that ERiC's next call writes its print into, beside the print file, and
  // hands its name to ProcessDocument; without one (Reason says why) ERiC is asked for no print.
  bool PreparePrintFile(TFileAtOnce& Print, QString& Reason);

  TRun* fRun = nullptr;  // the run going on, if any
  std::unique_ptr<TEricDLL> FobjEricDLL;
  QStringList SLXmlDoc;
  QString DocumentTextOfRun;  // the lines of SLXmlDoc, each ended by carriage return and line feed
  QString DocumentForEricOfRun;
  TEricHandle EricZertifikatHandle = 0;
  bool aHabeCertificate = false;
  QString LogPath;
  QString aDatenArt;
  QString fEricLibraryProblem;
  QString PrintFileNameOfThisCopy;
  QByteArray PrintFileNameForEric;
  bool PrintFileOfThisRun = false;

  QString StartDocumentPath;
  QString StartCertificate;
  QString StartPin;
  bool PinStoredInClear = false;
  std::unique_ptr<THttpProxyParameters> EricProxyHTTP;
};
