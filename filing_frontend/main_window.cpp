#include "filing_frontend/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>

#include "filing_frontend/elster_document_text.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/out_of_memory.h"
#include "platform/save_file.h"
#include "platform/shell_open.h"
#include "platform/user_interface.h"
#include "platform/xml_dom.h"

namespace {

const QString kHeadingStyle = QStringLiteral(
    "QLabel { background-color: rgb(58, 110, 165); color: white; font-family: Tahoma; font-size: 8pt;"
    " font-weight: bold; border: 1px solid black; }");
const QString kGreyStyle = QStringLiteral("QLabel { color: grey; }");

QWidget* Panel(QWidget* parent, const QString& heading, int height, QLayout* controls) {
  auto* panel = new QWidget(parent);
  if (height > 0) panel->setFixedHeight(height);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->setSpacing(6);
  auto* title = new QLabel(heading, panel);
  title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  title->setStyleSheet(kHeadingStyle);
  title->setFixedHeight(20);
  layout->addWidget(title);
  controls->setContentsMargins(6, 0, 6, 0);
  layout->addLayout(controls, height > 0 ? 0 : 1);
  if (height > 0) layout->addStretch(1);
  return panel;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setCursor(Qt::PointingHandCursor);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// The user's locale format for a date and time, as the log shows it.
QString LocalDateTimeText(const QDateTime& now) {
  const QLocale locale = QLocale::system();
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QLatin1Char('t'));
  return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + now.time().toString(time.trimmed());
}

// The server's part of a processing call's answer ("Server response = ..." up to the returned XML).
QString ServerResponseOf(const QString& Antwort) {
  static const QString head = QStringLiteral("Server response = ");
  if (!Antwort.startsWith(head)) return QString();
  const qsizetype end = Antwort.indexOf(QStringLiteral("\n\rReturned XML = "));
  return end < 0 ? Antwort.mid(head.size()) : Antwort.mid(head.size(), end - head.size());
}

// The texts of the errors that ERiC returned with its answer, in their order.
QStringList ReturnedErrorTexts(const QString& Antwort) {
  static const QString head = QStringLiteral("Returned XML = ");
  const qsizetype at = Antwort.indexOf(head);
  TDomDocument returned;
  if (at < 0 || !returned.LoadXml(Antwort.mid(at + head.size()))) return {};
  QStringList texts;
  for (const TDomNode& text : returned.SelectNodes(QStringLiteral("//Text"))) texts << text.Text();
  return texts;
}

// Whether the server's answer reports its result codes and every one of them is 0.
bool ServerReportsSuccess(const QString& response) {
  static const QRegularExpression codes(QStringLiteral("<Code>\\s*([^<]*?)\\s*</Code>"));
  bool any = false;
  for (QRegularExpressionMatchIterator it = codes.globalMatch(response); it.hasNext();) {
    if (it.next().captured(1) != QLatin1String("0")) return false;
    any = true;
  }
  return any;
}

QString Stars(const QString& secret) { return QString(secret.size(), QLatin1Char('*')); }

// The log's line for a document the checked read refused: the reason, one line, with the place
// of a fault that the reason does not name itself.
QString RefusalLine(const TDomParseError& error) {
  QString line =
      QStringLiteral("Document not accepted: ") + QString(error.Reason).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (error.Line > 0 && error.LinePos > 0 && !error.Reason.contains(QLatin1String("(line ")))
    line += QStringLiteral(" (line %1, column %2)").arg(error.Line).arg(error.LinePos);
  return line;
}

// The default error message of an unexpected failure in a run.
void ShowFailure(const QString& text) {
  TMessageDialogRequest request;
  request.Text = text;
  request.DlgType = mtError;
  ShowMessageDialog(request);
}

void ShowText(const QString& text) {
  TMessageDialogRequest request;
  request.Text = text;
  ShowMessageDialog(request);
}

// The message of an unexpected failure of a run; empty when it ran to its end.
template <typename Body>
QString FailureOf(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  return QString();
}

// The user's input: what a click, a key, the wheel, a drop, a touch or an input method hands to
// a widget. Moves of the pointer, the window's own events and its painting are not.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
      return true;
    default:
      return false;
  }
}

}  // namespace

// One run of the window, from the click on Submit or Create TH to the end of what that click
// does, whichever way it ends. While it goes on, the buttons are disabled, the hourglass shows,
// and no input of the user reaches the window or any of its controls, nor does a handler of the
// window act: the window keeps painting, because every line the run logs lets pending events run
// (ShowLine), and those events would otherwise hand the window a second click (a second run inside
// this one) or keys that change the document, the certificate or the PIN this run works with.
// Input that comes during the run is dropped, not kept for later: a double click files once. At
// its end the pending events run once more, so that input of the run's last moments is dropped too.
class TFormMain::TRun {
 public:
  explicit TRun(TFormMain& window) : window_(window) {
    window_.fRun = this;
    QCoreApplication::instance()->installEventFilter(&window_);
    window_.EnableButtons(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  ~TRun() {
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    window_.EnableButtons(true);
    QCoreApplication::instance()->removeEventFilter(&window_);
    window_.fRun = nullptr;
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

 private:
  TFormMain& window_;
};

TFormMain::TFormMain(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildControls();
  FormCreate();
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::BuildControls() {
  setWindowTitle(QStringLiteral("Dovrin DE"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(784, 602);

  auto* documentRow = new QHBoxLayout;
  EditDocumentPath = new QLineEdit(this);
  EditDocumentPath->setToolTip(QStringLiteral("The XML document you wish to submit"));
  ButtonSelect =
      Button(this, QStringLiteral("S&elect document..."), QStringLiteral("Click here to browse for a document"));
  documentRow->addWidget(EditDocumentPath, 1);
  documentRow->addWidget(ButtonSelect);

  auto* authentication = new QVBoxLayout;
  auto* certificateRow = new QHBoxLayout;
  CheckBoxCertificate = new QCheckBox(QStringLiteral("Certificate :"), this);
  CheckBoxCertificate->setChecked(true);
  CheckBoxCertificate->setToolTip(QStringLiteral("Enable/Disable use of Certificate"));
  EditCertificate = new QLineEdit(this);
  ButtonSelectCertificate =
      Button(this, QStringLiteral("Se&lect certificate..."), QStringLiteral("Click here to browse for a certificate"));
  auto* certificateExample = new QLabel(QStringLiteral("(e.g.: cert.pfx)"), this);
  certificateExample->setStyleSheet(kGreyStyle);
  certificateRow->addWidget(CheckBoxCertificate);
  certificateRow->addWidget(EditCertificate, 1);
  certificateRow->addWidget(ButtonSelectCertificate);
  certificateRow->addWidget(certificateExample);
  auto* pinRow = new QHBoxLayout;
  LabelPin = new QLabel(QStringLiteral("PIN :"), this);
  EditPin = new QLineEdit(this);
  EditPin->setEchoMode(QLineEdit::Password);
  EditPin->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*", whatever the style
  EditPin->setMaximumWidth(160);
  auto* pinExample = new QLabel(QStringLiteral("(e.g.: 739182)"), this);
  pinExample->setStyleSheet(kGreyStyle);
  pinRow->addWidget(LabelPin);
  pinRow->addWidget(EditPin);
  pinRow->addWidget(pinExample);
  pinRow->addStretch(1);
  authentication->addLayout(certificateRow);
  authentication->addLayout(pinRow);

  auto* logArea = new QVBoxLayout;
  RichEditLog = new QPlainTextEdit(this);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(8);
  RichEditLog->setFont(courier);
  RichEditLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEditLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logArea->addWidget(RichEditLog);

  auto* actions = new QHBoxLayout;
  ButtonCreateTH = Button(this, QStringLiteral("Create TH"), QStringLiteral("Create xml Transfer Header"));
  ButtonViewEricLog = Button(this, QStringLiteral("View 'eric.log'"), QString());
  ButtonSubmit = Button(this, QStringLiteral("&Submit"), QStringLiteral("Submit the document"));
  ButtonSubmit->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  ButtonView = Button(this, QStringLiteral("&View"), QStringLiteral("View ericprint.pdf"));
  ButtonView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  ButtonView->setEnabled(false);
  actions->addWidget(ButtonCreateTH);
  actions->addWidget(ButtonViewEricLog);
  actions->addStretch(1);
  actions->addWidget(ButtonSubmit);
  actions->addWidget(ButtonView);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel(this, QStringLiteral("Document to submit"), 67, documentRow));
  layout->addWidget(Panel(this, QStringLiteral("Authentication"), 94, authentication));
  layout->addWidget(Panel(this, QStringLiteral("Log"), 0, logArea), 1);
  layout->addWidget(Panel(this, QStringLiteral("Actions"), 67, actions));

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }

  connect(ButtonSubmit, &QPushButton::clicked, this, &TFormMain::ButtonSubmitClick);
  connect(ButtonCreateTH, &QPushButton::clicked, this, &TFormMain::ButtonCreateTHClick);
  connect(ButtonSelect, &QPushButton::clicked, this, &TFormMain::ButtonSelectClick);
  connect(ButtonSelectCertificate, &QPushButton::clicked, this, &TFormMain::ButtonSelectCertificateClick);
  connect(ButtonView, &QPushButton::clicked, this, &TFormMain::ButtonViewClick);
  connect(ButtonViewEricLog, &QPushButton::clicked, this, &TFormMain::ButtonViewEricLogClick);
  connect(CheckBoxCertificate, &QCheckBox::clicked, this, &TFormMain::CheckBoxCertificateClick);
}

void TFormMain::FormCreate() {
  aHabeCertificate = false;
  EricZertifikatHandle = 0;
  StartDocumentPath = ReadRememberedValue(QString::fromLatin1(RememberedDocumentPath));
  StartCertificate = ReadRememberedValue(QString::fromLatin1(RememberedCertificate));
  const QString storedPin = ReadRememberedValue(QString::fromLatin1(RememberedPin));
  StartPin = UnprotectPin(storedPin);
  PinStoredInClear = !IsPinProtected(storedPin);
  EditDocumentPath->setText(StartDocumentPath);
  EditCertificate->setText(StartCertificate);
  EditPin->setText(StartPin);
  PrintFileNameOfThisCopy = PrintFileName();
  FobjEricDLL = std::make_unique<TEricDLL>();
  EricProxyHTTP = std::make_unique<THttpProxyParameters>();
  SetProxyFromSettings(EricProxyHTTP.get());
  // A log file that cannot be written is said here too, also when the start said it before the
  // window came; the line waits for the window's events, as the log may be writing one of its own.
  SetLogProblemReceiver([this](const QString& problem) {
    QMetaObject::invokeMethod(this, [this, problem] { ShowLine(problem); }, Qt::QueuedConnection);
  });
}

void TFormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormMain::FormShow() {
  const QString problem = FobjEricDLL->CheckHealth();
  // The health check's line names the library's version whenever it can be read.
  const QString version = FobjEricDLL->ReadableVersion();
  if (!problem.isEmpty()) {
    fEricLibraryProblem = version.isEmpty() ? problem : problem + QStringLiteral(" - ") + version;
    LogLine(fEricLibraryProblem);
    // Once the show has finished, the reason is shown in a box and the window closes; closing the
    // only window ends the program.
    QMetaObject::invokeMethod(
        this,
        [this] {
          ShowFailure(QStringLiteral("The ERiC library %1 cannot be used, so nothing can be validated or sent:\n\n%2"
                                     "\n\nThe program ends.")
                          .arg(FobjEricDLL->LibraryPath(), fEricLibraryProblem));
          close();
        },
        Qt::QueuedConnection);
  } else {
    LogLine(QStringLiteral("ERiC library = ") + FobjEricDLL->LibraryPath() + QStringLiteral(" - ") +
            (version.isEmpty() ? QStringLiteral("version not readable") : version));
  }
  AppendLine(QStringLiteral(" "));
  AppendLine(QStringLiteral("--> Select document (e.g. UStVA_2024_Testfall.xml) and press 'Submit'"));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (fRun && watched->isWidgetType() && IsUserInput(event->type())) {
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget == this || isAncestorOf(widget)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
  QCoreApplication::processEvents();
  QWidget::closeEvent(event);
}

void TFormMain::FormDestroy() {
  SetLogProblemReceiver(nullptr);
  QCoreApplication::processEvents();
  if (EditDocumentPath->text() != StartDocumentPath)
    WriteRememberedValue(QString::fromLatin1(RememberedDocumentPath), EditDocumentPath->text());
  if (EditCertificate->text() != StartCertificate)
    WriteRememberedValue(QString::fromLatin1(RememberedCertificate), EditCertificate->text());
  // A PIN that an earlier version left in clear is stored protected now, changed or not.
  if (EditPin->text() != StartPin || PinStoredInClear)
    WriteRememberedValue(QString::fromLatin1(RememberedPin), ProtectPin(EditPin->text()));
  FobjEricDLL.reset();
  SLXmlDoc.clear();
  EricProxyHTTP.reset();
}

void TFormMain::AppendLine(const QString& Text) {
  RichEditLog->appendPlainText(Text);
  // The view shows its lines from their start: a long line never pushes it sideways.
  RichEditLog->horizontalScrollBar()->setValue(0);
}

void TFormMain::LogLine(const QString& Text) {
  QString line = Text;
  line.remove(QStringLiteral("\r\n"));
  LogMessage(line);
  ShowLine(line);
}

void TFormMain::LogLines(const QString& Text) {
  for (const QString& line : Text.split(QStringLiteral("\r\n"))) LogLine(line);
}

void TFormMain::ShowLine(const QString& line) {
  AppendLine(LocalDateTimeText(QDateTime::currentDateTime()) + QStringLiteral("  ") + line);
  RichEditLog->setFocus();
  // The caret at the start of the last line keeps that line in view from its first character.
  RichEditLog->moveCursor(QTextCursor::End);
  RichEditLog->moveCursor(QTextCursor::StartOfBlock);
  RichEditLog->ensureCursorVisible();
  RichEditLog->horizontalScrollBar()->setValue(0);
  QCoreApplication::processEvents();
}

void TFormMain::LogDocument(const QString& path) {
  QString line = DocumentTextOfRun;
  line.remove(QStringLiteral("\r\n"));
  const QString logFile = LogMessageWrittenTo(line);
  if (line.size() <= kShownDocumentCharacters) {
    ShowLine(line);
    return;
  }
  // A large document would take the window seconds and hundreds of megabytes: it shows the start.
  // The application log is named as holding the whole text only where the log took it; else the
  // document's own file is named.
  ShowLine(line.left(kShownDocumentCharacters));
  ShowLine(QStringLiteral("... %1 of the document's %2 characters are not shown here; the whole text is in %3")
               .arg(line.size() - kShownDocumentCharacters)
               .arg(line.size())
               .arg(logFile.isEmpty() ? path : QStringLiteral("the application log ") + logFile));
}

void TFormMain::EnableButtons(bool Enabled) {
  ButtonSelect->setEnabled(Enabled);
  ButtonViewEricLog->setEnabled(Enabled);
  ButtonCreateTH->setEnabled(Enabled);
  ButtonSubmit->setEnabled(Enabled);
  // View offers only a print file that the last submission wrote.
  ButtonView->setEnabled(Enabled && PrintFileOfThisRun);
}

QString TFormMain::DocumentText() const { return DocumentTextOfRun; }

QString TFormMain::ZoekXmlNodeValue(const QString& NodeName) {
  const QString text = DocumentText();
  const QString open = QLatin1Char('<') + NodeName + QLatin1Char('>');
  QString value;
  const qsizetype start = text.indexOf(open);
  if (start >= 0) {
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(QStringLiteral("</") + NodeName + QLatin1Char('>'), from);
    value = end >= 0 ? text.mid(from, end - from) : text.mid(from);
  }
  LogLine(NodeName + (value.isEmpty() ? QStringLiteral(" = (empty)") : QStringLiteral(" = ") + value));
  return value;
}

QString TFormMain::EricLogFolderSetting() {
  QString folder = ReadLogFolderSetting();
  if (folder.contains(QStringLiteral(".TXT"), Qt::CaseInsensitive)) folder = QFileInfo(folder).path();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString TFormMain::EricLogFileName() const {
  // ERiC writes its log into ERIC_LOG_HOME when that is set, else into the folder a run handed it,
  // which before the first run is the one the run will hand it.
  QString folder = qEnvironmentVariable("ERIC_LOG_HOME");
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (folder.isEmpty()) folder = LogPath.isEmpty() ? EricLogFolderSetting() : LogPath;
  return folder + QStringLiteral("eric.log");
}

void TFormMain::SetEricLogFolder() {
  if (!qEnvironmentVariableIsEmpty("ERIC_LOG_HOME")) return;
  LogPath = EricLogFolderSetting();
  const std::int32_t code = FobjEricDLL->MyEinstellungSetzen(QStringLiteral("basis.log_dir"), LogPath);
  if (code == 0) {
    LogLine(QStringLiteral("ERiC log path = ") + LogPath);
  } else {
    LogLine(QStringLiteral("Failed to set ERiC log path: ") + LogPath);
    LogLine(FobjEricDLL->MyHoleFehlerText(QStringLiteral("EricEinstellungSetzen"), code));
  }
}

void TFormMain::SetEricProxy() {
  const THttpProxyParameters& proxy = *EricProxyHTTP;
  if (proxy.ProxyServer.isEmpty() || proxy.ProxyPort <= 0) return;
  struct Setting {
    QString name;
    QString shortName;
    QString value;
    QString shown;
  };
  const Setting settings[] = {
      {QStringLiteral("http.proxy_host"), QStringLiteral("proxy_host"), proxy.ProxyServer, proxy.ProxyServer},
      {QStringLiteral("http.proxy_port"), QStringLiteral("proxy_port"), QString::number(proxy.ProxyPort),
       QString::number(proxy.ProxyPort)},
      {QStringLiteral("http.proxy_username"), QStringLiteral("proxy_username"), proxy.ProxyUsername,
       proxy.ProxyUsername},
      {QStringLiteral("http.proxy_password"), QStringLiteral("proxy_password"), proxy.ProxyPassword,
       Stars(proxy.ProxyPassword)},
      {QStringLiteral("http.proxy_auth"), QStringLiteral("proxy_auth"), QStringLiteral("any"), QStringLiteral("any")},
  };
  for (const Setting& setting : settings) {
    const std::int32_t code = FobjEricDLL->MyEinstellungSetzen(setting.name, setting.value);
    if (code == 0) {
      LogLine(setting.shortName + QStringLiteral(": ") + setting.shown);
    } else {
      LogLine(QStringLiteral("Failed to set ") + setting.shortName + QStringLiteral(": ") + setting.shown);
      LogLine(FobjEricDLL->MyHoleFehlerText(QStringLiteral("EricEinstellungSetzen"), code));
    }
  }
}

std::int32_t TFormMain::CloseCertificate() {
  if (aHabeCertificate) return FobjEricDLL->MyCloseHandleToCertificate(EricZertifikatHandle);
  return 0;
}

std::int32_t TFormMain::OpenCertificate(const QString& Path) {
  const std::int32_t closed = CloseCertificate();
  if (closed != 0) return closed;
  aHabeCertificate = false;
  std::int32_t code = 0;
  if (CheckBoxCertificate->isChecked() && !Path.isEmpty()) {
    code = FobjEricDLL->MyGetHandleToCertificate(EricZertifikatHandle, 0, Path);
    if (code == 0) aHabeCertificate = true;
  }
  return code;
}

std::int32_t TFormMain::ProcessDocument(TEricHandle Handle, std::uint8_t Flags, QString& Antwort) {
  const eric_druck_parameter_t print{0, 0, PrintFileNameForEric.isEmpty() ? nullptr : PrintFileNameForEric.constData(),
                                     nullptr};
  const QByteArray pin = EditPin->text().toLocal8Bit();
  eric_verschluesselungs_parameter_t crypto{0, nullptr, nullptr};
  if (aHabeCertificate) crypto = {EricZertifikatHandle, pin.constData(), nullptr};
  TEricHandle transfer = Handle;
  return FobjEricDLL->MyBearbeiteVorgang(DocumentForEricOfRun, aDatenArt, Flags, print, crypto, transfer, Antwort);
}

void TFormMain::ReportResult(const QString& Caption, const QString& FunctionName, std::int32_t Code,
                             const QString& Antwort) {
  if (Code != 0) {
    LogLine(Caption + QStringLiteral(": nicht ok"));
    LogLine(FobjEricDLL->MyHoleFehlerText(FunctionName, Code));
  } else {
    LogLine(Caption + QStringLiteral(": ok"));
  }
  if (FunctionName != QLatin1String("EricBearbeiteVorgang") && FunctionName != QLatin1String("EricSend"))
    LogLine(Antwort);
}

bool TFormMain::LoadDocument(const QString& heading, const QString& emptyPathText) {
  bool read = false;
  // The document's text and lines, which the window keeps beside the checked read, may find no
  // room: refused as the checked read refuses a document it has no room for.
  if (const auto refusal =
          RefusedForMemory("holding the document's text", [&] { read = ReadDocument(heading, emptyPathText); })) {
    SLXmlDoc = QStringList();
    DocumentTextOfRun = QString();
    DocumentForEricOfRun = QString();
    TDomParseError refused;
    refused.Reason = QString::fromStdString(*refusal);
    LogLine(RefusalLine(refused));
    LogLine(QStringLiteral("* END *  not OK"));
    return false;
  }
  return read;
}

bool TFormMain::ReadDocument(const QString& heading, const QString& emptyPathText) {
  RichEditLog->clear();
  SLXmlDoc.clear();
  DocumentTextOfRun.clear();
  DocumentForEricOfRun.clear();
  const QString path = EditDocumentPath->text().trimmed();
  LogLine(QStringLiteral("*"));
  LogLine(heading + path);
  LogLine(QStringLiteral("*"));
  if (path.isEmpty()) {
    LogLine(emptyPathText);
    EditDocumentPath->setFocus();
    return false;
  }
  // Whatever exists at the path (a pipe, a device, a folder, a socket too) is the checked read's to
  // refuse, with its own reason.
  if (!QFileInfo::exists(path)) {
    LogLine(QStringLiteral("--- File not found: Please select a valid document! ---"));
    EditDocumentPath->setFocus();
    return false;
  }
  // The same checked read as every other route: what ERiC is handed is exactly what it accepted.
  TDomDocument document;
  QString text;
  if (!document.Load(path, text)) {
    LogLine(RefusalLine(document.ParseError()));
    LogLine(QStringLiteral("* END *  not OK"));
    return false;
  }
  DocumentForEricOfRun = WithUtf8Declaration(text);
  SLXmlDoc = DocumentLines(text);
  for (const QString& line : SLXmlDoc) DocumentTextOfRun += line + QStringLiteral("\r\n");
  LogDocument(path);
  LogLine(QStringLiteral("Document loaded"));
  return true;
}

void TFormMain::ButtonSubmitClick() {
  if (Running()) return;
  QString failure;
  {
    const TRun run(*this);
    failure = FailureOf([this] { Submission(); });
  }
  if (!failure.isEmpty()) ShowFailure(failure);
}

void TFormMain::Submission() {
  // From here on View offers nothing of an earlier submission, also when this one stops early.
  PrintFileOfThisRun = false;
  if (!LoadDocument(QStringLiteral("** Processing XML file = "),
                    QStringLiteral("--- Please select a valid XML document to submit! ---")))
    return;
  const QString path = EditDocumentPath->text().trimmed();
  LogLines(FobjEricDLL->MyVersion());
  SetEricLogFolder();
  SetEricProxy();
  LogLine(QStringLiteral(" "));
  LogLine(QStringLiteral("*** Validiere Steuerdatensatz ***"));
  LogLine(QStringLiteral(" "));

  aDatenArt = ZoekXmlNodeValue(QStringLiteral("DatenArt"));
  if (!aDatenArt.contains(QLatin1Char('_'))) {
    const QString year = ZoekXmlNodeValue(QStringLiteral("Jahr"));
    if (!year.isEmpty()) {
      aDatenArt += QLatin1Char('_') + year;
    } else {
      const QString period = ZoekXmlNodeValue(QStringLiteral("Zeitraum"));
      if (!period.isEmpty())
        aDatenArt += QLatin1Char('_') + period;
      else
        aDatenArt = QStringLiteral("ESt_2011");
    }
    LogLine(QStringLiteral(" -> DatenArt changed to ") + aDatenArt);
  }

  const QString taxNumber = ZoekXmlNodeValue(QStringLiteral("Steuernummer"));
  if (!taxNumber.isEmpty()) {
    if (FobjEricDLL->MyPruefeSteuernummer(taxNumber) != 0)
      LogLine(QStringLiteral(" NOK - Fehler: Steuernummer ist nicht gültig"));
    else
      LogLine(QStringLiteral(" OK - Steuernummer ist gültig"));
  }

  const QString certificate = EditCertificate->text().trimmed();
  const std::int32_t certificateCode = OpenCertificate(certificate);
  if (!CheckBoxCertificate->isChecked()) {
    LogLine(QStringLiteral("Certificate = (not used)"));
  } else if (certificateCode != 0) {
    // The user asked for this certificate: a send without it would be reported as done.
    LogLine(QStringLiteral("Kann Zertifikat nicht laden von %1").arg(certificate));
    LogLine(FobjEricDLL->MyHoleFehlerText(QStringLiteral("EricGetHandleToCertificate"), certificateCode));
    LogLine(
        QStringLiteral("--- Nothing was sent: choose a certificate that can be opened, or clear "
                       "'Certificate :' to send without one ---"));
    LogLine(QStringLiteral("* END *  not OK"));
    return;
  } else {
    LogLine(QStringLiteral("Certificate = ") + certificate);
  }
  LogLine(CheckBoxCertificate->isChecked() ? QStringLiteral("PIN = ") + Stars(EditPin->text())
                                           : QStringLiteral("PIN = (not used)"));

  const TEricBufferHandle buffer = FobjEricDLL->MyRueckgabepufferErzeugen();
  std::int32_t sendCode = 0;
  bool sent = false;
  try {
    QString answer;
    // The validation asks for no print: the print file is the send's, with its ticket, and a
    // print that would be thrown away cannot fail a valid document (on a full disk, say).
    PrintFileNameForEric.clear();
    const std::int32_t validateCode = ProcessDocument(buffer, ERIC_VALIDIERE, answer);
    ReportResult(QStringLiteral("Validiere ") + path, QStringLiteral("EricBearbeiteVorgang"), validateCode, answer);
    LogLine(QStringLiteral(" "));
    LogLine(QStringLiteral("*** Sende Steuerdatensatz ***"));
    LogLine(QStringLiteral(" "));
    // ERiC writes the print as "ericprint.pdf" in a folder of its own, from where it replaces the
    // print file only once the send has written it whole: a print that fails half-way leaves the
    // former file as it was.
    TFileAtOnce print(PrintFileNameOfThisCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString printProblem;
    const bool printPrepared = PreparePrintFile(print, printProblem);
    sendCode = ProcessDocument(buffer, ERIC_SENDE, answer);
    PrintFileNameForEric.clear();
    // The send and the print are two results: a return the server accepted is sent, with its
    // ticket, even when the print file could not be written afterwards.
    const QString response = ServerResponseOf(answer);
    const QString ticket = GetTagValue(response, QStringLiteral("TransferTicket"));
    sent = sendCode == 0 || (!ticket.isEmpty() && ServerReportsSuccess(response));
    if (sent)
      LogLine(QStringLiteral("Sende: ok"));
    else
      ReportResult(QStringLiteral("Sende"), QStringLiteral("EricSend"), sendCode, answer);
    if (sent && !ticket.isEmpty()) LogLine(QStringLiteral("TransferTicket = ") + ticket);
    // An empty file is none: a library that could not write the print may leave one. A call that
    // answered an error is not taken to have finished its print.
    if (printPrepared && sendCode == 0 && QFileInfo(print.TemporaryName()).size() > 0)
      PrintFileOfThisRun = print.Commit(printProblem);
    if (PrintFileOfThisRun) {
      LogLine(QStringLiteral("Print file = ") + PrintFileNameOfThisCopy);
    } else {
      LogLine(QStringLiteral("Print file: not written"));
      if (!printProblem.isEmpty())
        LogLine(QStringLiteral("Cannot write the file \"%1\": %2").arg(PrintFileNameOfThisCopy, printProblem));
      if (sent && sendCode != 0) {
        // ERiC's code says what failed, its answer which file and why; the file it was writing is
        // the print file's new content, so it goes by the print file's name.
        LogLine(FobjEricDLL->MyHoleFehlerText(QStringLiteral("EricSend"), sendCode));
        const QString written = print.TemporaryName();
        for (QString text : ReturnedErrorTexts(answer))
          LogLine(written.isEmpty() ? text : text.replace(written, PrintFileNameOfThisCopy));
      }
    }
  } catch (...) {
    FobjEricDLL->MyRueckgabepufferFreigeben(buffer);
    throw;
  }
  FobjEricDLL->MyRueckgabepufferFreigeben(buffer);

  if (CloseCertificate() == 0) aHabeCertificate = false;
  LogLine(sent ? QStringLiteral("* END *  OK") : QStringLiteral("* END *  not OK"));
}

void TFormMain::ButtonCreateTHClick() {
  if (Running()) return;
  QString failure;
  {
    const TRun run(*this);
    failure = FailureOf([this] { TransferHeader(); });
  }
  if (!failure.isEmpty()) ShowFailure(failure);
}

void TFormMain::TransferHeader() {
  if (!LoadDocument(QStringLiteral("** CREATE TRANSFER HEADER for XML file = "),
                    QStringLiteral("--- Please select a valid XML document! ---")))
    return;
  LogLines(FobjEricDLL->MyVersion());
  SetEricLogFolder();
  SetEricProxy();
  const TEricBufferHandle buffer = FobjEricDLL->MyRueckgabepufferErzeugen();
  std::int32_t code = 0;
  try {
    LogLine(QStringLiteral(" "));
    LogLine(QStringLiteral("*** Sende TransferHeader Anfrage ***"));
    LogLine(QStringLiteral(" "));
    const QString datenArt = ZoekXmlNodeValue(QStringLiteral("DatenArt"));
    const QString vorgang = ZoekXmlNodeValue(QStringLiteral("Vorgang"));
    const QString testmerker = ZoekXmlNodeValue(QStringLiteral("Testmerker"));
    const QString herstellerId = ZoekXmlNodeValue(QStringLiteral("HerstellerID"));
    const QString datenLieferant = ZoekXmlNodeValue(QStringLiteral("DatenLieferant"));
    QString answer;
    code = FobjEricDLL->MyCreateTH(DocumentForEricOfRun, QStringLiteral("ElsterErklaerung"), datenArt, vorgang,
                                   testmerker, herstellerId, datenLieferant, QString(), QString(), answer);
    ReportResult(QStringLiteral("Sende"), QStringLiteral("CreateTH"), code, answer);
  } catch (...) {
    FobjEricDLL->MyRueckgabepufferFreigeben(buffer);
    throw;
  }
  FobjEricDLL->MyRueckgabepufferFreigeben(buffer);
  LogLine(code != 0 ? QStringLiteral("* END *  not OK") : QStringLiteral("* END *  OK"));
}

void TFormMain::ShellOpen(const QString& file, const QString& workingFolder) {
  // Nothing shows on screen when no program opens the file: the log says which file and why. The
  // answer may come after the window has gone; then only the application log gets it.
  const QPointer<TFormMain> window(this);
  ::ShellOpen(file, QString(), false, workingFolder, [window, file](const QString& reason) {
    const QString line = QStringLiteral("Cannot open ") + file + QStringLiteral(": ") + reason;
    if (window)
      window->LogLine(line);
    else
      LogMessage(line);
  });
}

void TFormMain::ButtonSelectClick() {
  if (Running()) return;
  // The folder of the last document, or the examples beside the program the first time.
  const QString current = EditDocumentPath->text().trimmed();
  QString folder = current.isEmpty() ? QString() : QFileInfo(current).path();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    const QString examples = ProgramFolder() + QStringLiteral("examples");
    folder = QFileInfo(examples).isDir() ? examples : QString();
  }
  TFileChoiceRequest request;
  request.Save = false;
  request.Title = QStringLiteral("Open from...");
  request.Filter = QStringLiteral("VAT Return (*.xml)|*.XML");
  request.Folder = folder;
  const QString chosen = ChooseFile(this, request);
  if (!chosen.isEmpty()) EditDocumentPath->setText(chosen);
}

void TFormMain::ButtonSelectCertificateClick() {
  if (Running()) return;
  TFileChoiceRequest request;
  request.Save = false;
  request.Title = QStringLiteral("Open from...");
  request.Filter = QStringLiteral("Certificate (*.pfx)|*.PFX");
  request.FileName = EditCertificate->text();
  const QString chosen = ChooseFile(this, request);
  if (!chosen.isEmpty()) EditCertificate->setText(chosen);
}

void TFormMain::CheckBoxCertificateClick() {
  if (Running()) return;
  const bool enabled = CheckBoxCertificate->isChecked();
  EditCertificate->setEnabled(enabled);
  ButtonSelectCertificate->setEnabled(enabled);
  LabelPin->setEnabled(enabled);
  EditPin->setEnabled(enabled);
}

bool TFormMain::PreparePrintFile(TFileAtOnce& Print, QString& Reason) {
  CreatePrivateFolder(QFileInfo(PrintFileNameOfThisCopy).path());
  const bool made = Print.Open(Reason);
  PrintFileNameForEric = made ? QFile::encodeName(Print.TemporaryName()) : QByteArray();
  return made;
}

void TFormMain::ButtonViewClick() {
  if (Running()) return;
  // Only the file of the last submission of this copy is shown, never one left from before.
  const QString file = PrintFileNameOfThisCopy;
  if (PrintFileOfThisRun && QFileInfo(file).isFile())
    ShellOpen(file, QFileInfo(file).path() + QLatin1Char('/'));
  else
    ShowText(QStringLiteral("File not found: ") + file);
}

void TFormMain::ButtonViewEricLogClick() {
  if (Running()) return;
  const QString file = EricLogFileName();
  if (QFileInfo::exists(file)) {
    LogMessage(QStringLiteral("Show file: ") + file);
    ShellOpen(file, QFileInfo(file).path() + QLatin1Char('/'));
  } else {
    LogMessage(QStringLiteral("File not found: ") + file);
    ShowText(QStringLiteral("File not found: ") + file);
  }
}
