/*
 * Shows a resizable report with a short message, a detail text and up to ten buttons, and returns
 * the modal result. The constructor makes all ten buttons hidden and without a result;
 * ShowMessageReport then fills the texts, shows the captioned buttons and gives them a result by
 * kind code. Clicks go through ButtonClick, which either mails, saves or copies and leaves the
 * dialog open, or stores the result and ends it. Positions come from resizeEvent, which works from
 * a base size and a top kept on each button, so a changed top shows after the next such event.
 */
#include "foundation/dialogs/message_report_dialog.h"

#include "foundation/dialogs/email_form.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/engine_registry.h"
#include "foundation/file_utils.h"
#include "platform/save_file.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

// The size for which the coordinates in resizeEvent are written; the difference from it is added
// to them.
constexpr int kBaseWidth = 553;
constexpr int kBaseHeight = 412;
// The buttons stack upwards: Button1 is the lowest, and each later one stands above it.
constexpr int kButtonTops[10] = {383, 357, 330, 303, 276, 249, 222, 195, 168, 141};
const char* const kModalResultProperty = "dovrinModalResult";
// ShowMessageReport reads and writes this property through a literal of the same spelling, so the
// two must change together.
const char* const kTopProperty = "dovrinDesignTop";
// These three lie just above 101 to 110, the results of kinds 10 to 19, so ButtonClick can tell an
// acting button from a closing one.
constexpr int kMailResult = 111;
constexpr int kSaveResult = 112;
constexpr int kCopyResult = 113;

TMessageReportHook g_hook = nullptr;

QStringList SplitLines(const QString& text) {
  QStringList lines;
  TFrmAdvMessageReport::SplitIntoLines(text, QLatin1Char('\r'), lines);
  return lines;
}

}  // namespace

void SetMessageReportHook(TMessageReportHook hook) { g_hook = hook; }

// Kinds 0 to 9 map to the standard results and 10 to 19 to their own numbers: kind 12 gives 103.
// Kind 22 gives mrNone, which makes a button that can be clicked without effect. The -1 is no
// result but tells the caller to leave the button's value alone.
int MessageReportKindModalResult(int kind) {
  static constexpr int kResults[10] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll};
  if (kind >= 0 && kind <= 9) return kResults[kind];
  if (kind >= 10 && kind <= 19) return kind + 91;
  if (kind == 20) return kMailResult;
  if (kind == 21) return kSaveResult;
  if (kind == 22) return mrNone;
  if (kind == 23) return kCopyResult;
  return -1;
}

TFrmAdvMessageReport::TFrmAdvMessageReport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAdvMessageReport"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::WindowTitleHint);
  resize(kBaseWidth, kBaseHeight);
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(16, 16, 41, 41);
  memo2_ = new QPlainTextEdit(this);
  memo2_->setObjectName(QStringLiteral("Memo2"));
  memo2_->setReadOnly(true);
  memo2_->setFrameShape(QFrame::NoFrame);
  memo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setReadOnly(true);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setFont(QFont(QStringLiteral("Courier New")));
  for (int i = 0; i < 10; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    button->setProperty(kTopProperty, kButtonTops[i]);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->hide();
    button->setEnabled(false);
    SetButtonModalResult(button, mrNone);
    buttons_.push_back(button);
  }
  // Called directly to place the children at once, without waiting for a real event; this is why
  // resizeEvent accepts null.
  resizeEvent(nullptr);
}

QPushButton* TFrmAdvMessageReport::Button(int number) const {
  if (number < 1 || number > static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(number - 1)];
}

int TFrmAdvMessageReport::ButtonModalResult(const QPushButton* button) {
  return button ? button->property(kModalResultProperty).toInt() : mrNone;
}

void TFrmAdvMessageReport::SetButtonModalResult(QPushButton* button, int result) {
  if (button) button->setProperty(kModalResultProperty, result);
}

// The two texts take up the extra space while the buttons keep their size and follow the lower
// right corner. At 653 by 512 both differences are 100: the details become 491 by 432 and Button1
// moves to 560, 483. The limits at 0 keep a small window from giving negative sizes.
void TFrmAdvMessageReport::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  const int dw = width() - kBaseWidth;
  const int dh = height() - kBaseHeight;
  memo2_->setGeometry(63, 16, std::max(0, 482 + dw), 41);
  memo1_->setGeometry(63, 72, std::max(0, 391 + dw), std::max(0, 332 + dh));
  for (QPushButton* button : buttons_) button->setGeometry(460 + dw, button->property(kTopProperty).toInt() + dh, 85, 21);
  UpdateMessageScrollBar();
}

// Counts paragraphs, not wrapped lines: three long ones still show no scroll bar. Running from
// resizeEvent, it also replaces the policy set earlier.
void TFrmAdvMessageReport::UpdateMessageScrollBar() {
  memo2_->setVerticalScrollBarPolicy(memo2_->document()->blockCount() > 3 ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAlwaysOff);
}

// The flag is set for each click, even one that leaves the dialog open, so closeEvent must look at
// modalResult_ too: Copy followed by Esc still answers mrCancel.
void TFrmAdvMessageReport::ButtonClick(QPushButton* button) {
  cButtonClicked = true;
  const int result = ButtonModalResult(button);
  if (result == mrNone) return;
  if (result == kMailResult || result == kSaveResult || result == kCopyResult) {
    // These act and keep the dialog open.
    if (result == kMailResult) MailReport();
    else if (result == kSaveResult) SaveReport();
    else CopyReport();
    return;
  }
  modalResult_ = result;
  done(result);
}

// Esc goes through close so that closeEvent records mrCancel, as it does for the system menu.
void TFrmAdvMessageReport::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFrmAdvMessageReport::closeEvent(QCloseEvent* event) {
  // Closed without a button (system menu, Esc): the answer is mrCancel.
  if (!cButtonClicked || modalResult_ == mrNone) {
    modalResult_ = mrCancel;
    setResult(mrCancel);
  }
  QDialog::closeEvent(event);
}

// Splits text into items at the delimiter and at characters 1 to 32, so a line feed ends an item
// even when the delimiter is a carriage return. "one two", CR, LF, "three" gives two items. Blank
// lines vanish with a CR delimiter, because a run of line ends is skipped as a whole; with a
// comma, "a,,b" does keep its empty middle item.
bool TFrmAdvMessageReport::SplitIntoLines(const QString& Text, QChar Delimiter, QStringList& List) {
  static const QString kPlaceholder = QStringLiteral("*/*\\*");
  List.clear();
  QString text = Text;
  // Spaces would end an unquoted item, so they are hidden behind a placeholder and put back when
  // the item is stored. This also keeps a line's leading spaces.
  text.replace(QLatin1Char(' '), kPlaceholder);
  const QChar quote = QLatin1Char('"');
  auto isBlank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
  qsizetype p = 0;
  const qsizetype n = text.size();
  while (p < n && isBlank(text[p])) ++p;
  while (p < n) {
    QString item;
    // A quoted item keeps delimiters and line ends, and a doubled quote inside it stands for one
    // quote. Without a closing quote it runs to the end of the text.
    if (text[p] == quote) {
      ++p;
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p].unicode() > 32 && text[p] != Delimiter) ++p;
      item = text.mid(start, p - start);
    }
    List << item.replace(kPlaceholder, QStringLiteral(" "));
    while (p < n && isBlank(text[p])) ++p;
    if (p < n && text[p] == Delimiter) {
      ++p;
      while (p < n && isBlank(text[p])) ++p;
    }
  }
  return true;
}

QString TFrmAdvMessageReport::SupportMailAddress() {
  return ReadSentrixRegistryString(QStringLiteral("Support Mail Address"), QStringLiteral("support@quenlo.example"),
                                   QStringLiteral("\\Settings"));
}

// Encoding keeps characters such as "&" and line breaks in the texts from being read as link
// syntax: "A & B" becomes "A%20%26%20B". The "@" is put back in the address alone.
QString TFrmAdvMessageReport::MailLink(const QString& SupportAddress, const QString& Subject, const QString& Body) {
  auto encode = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
  return QStringLiteral("mailto:") + encode(SupportAddress).replace(QStringLiteral("%40"), QStringLiteral("@")) +
         QStringLiteral("?Subject=") + encode(Subject) + QStringLiteral("&Body=") + encode(Body);
}

// Returns true also when the form was cancelled; false means that an exception was caught and
// shown, after which the report stays open.
bool TFrmAdvMessageReport::MailReport() {
  try {
    TEmailForm form(this);
    form.WaarschuwenIndienOnvolledig();
    form.SetProgram(cProgram);
    if (form.exec() == mrOk) {
      QString details;
      // Fields are found by name, and numbers without one add nothing. Label1 with Edit1 "x" and
      // Label2 with Edit2a "1" and Edit2b "2" give ", x, 1 / 2".
      for (int n = 1; n <= form.ComponentCount() / 2; ++n) {
        if (form.HasLabel(QStringLiteral("Label%1").arg(n))) details += QStringLiteral(", ");
        if (const QLineEdit* e = form.FindEdit(QStringLiteral("Edit%1").arg(n))) details += e->text();
        if (const QLineEdit* e = form.FindEdit(QStringLiteral("Edit%1a").arg(n))) details += e->text();
        if (const QLineEdit* e = form.FindEdit(QStringLiteral("Edit%1b").arg(n))) details += QStringLiteral(" / ") + e->text();
      }
      const QString link =
          MailLink(SupportMailAddress(), windowTitle(), details + QStringLiteral(" / ") + memo1_->toPlainText());
      ExploreWeb(this, link, QString(), false);
    }
    return true;
  } catch (const std::exception& e) {
    MessageDlgOK(QStringLiteral("Sending mail message failed...\n\r") + QString::fromUtf8(e.what()),
                 QStringLiteral("Error"), mtError);
    return false;
  }
}

bool TFrmAdvMessageReport::SaveReport() {
  TFileChoiceRequest request;
  request.Save = true;
  request.Title = QStringLiteral("Save file as text...");
  request.Filter = QStringLiteral("Text file|*.txt");
  request.DefaultExtension = QStringLiteral("txt");
  const QString fileName = ChooseFile(this, request);
  if (fileName.isEmpty()) return false;
  // Existing CR LF pairs are first reduced to LF, otherwise their line feed would get a second
  // carriage return.
  auto crlf = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); };
  const QString text = QStringLiteral("Saved log ") + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm")) +
                       QStringLiteral("\r\nCaption=") + windowTitle() + QStringLiteral("\r\nMessage=") +
                       crlf(memo2_->toPlainText()) + QStringLiteral("\r\nText=") + crlf(memo1_->toPlainText()) +
                       QStringLiteral("\r\n");
  QString reason;
  // The text is written in the local 8-bit encoding. On failure the reason is shown and the report
  // stays open for another try.
  if (!SaveFileAtOnce(fileName, text.toLocal8Bit(), reason)) {
    MessageDlgOK(QStringLiteral("Cannot create file \"") + fileName + QStringLiteral("\". ") + reason,
                 QStringLiteral("Error"), mtError);
    return false;
  }
  MessageDlgOK(QStringLiteral("File Saved."), QStringLiteral("Save..."), mtInformation);
  return true;
}

// Copies the details alone, without caption or message. textCursor returns a copy, so the cleared
// selection takes effect through setTextCursor.
bool TFrmAdvMessageReport::CopyReport() {
  memo1_->selectAll();
  QApplication::clipboard()->setText(memo1_->toPlainText());
  QTextCursor cursor = memo1_->textCursor();
  cursor.clearSelection();
  memo1_->setTextCursor(cursor);
  return true;
}

int ShowMessageReport(const QString& ProgramName, const QString& Caption, const QString& Message,
                      const QString& Details, TMsgDlgType DlgType, const std::vector<std::uint8_t>& ButtonKinds,
                      const std::vector<QString>& Buttons, int Reserved, Qt::ScrollBarPolicy DetailScrollBars) {
  (void)Reserved;
  TFrmAdvMessageReport dialog(QApplication::activeWindow());
  dialog.cProgram = ProgramName;
  dialog.setWindowTitle(Caption);

  QStringList details = SplitLines(Details);
  // Done after splitting, because a real tab would end an item in SplitIntoLines.
  for (QString& line : details) line.replace(QStringLiteral("[tab]"), QStringLiteral("\t"));
  dialog.Memo1()->setPlainText(details.join(QStringLiteral("\n")));
  dialog.Memo1()->setVerticalScrollBarPolicy(DetailScrollBars);
  dialog.Memo1()->setHorizontalScrollBarPolicy(DetailScrollBars);
  const QStringList message = SplitLines(Message);
  dialog.Memo2()->setPlainText(message.join(QStringLiteral("\n")));
  if (message.size() < 4) dialog.Memo2()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
  bool hasIcon = true;
  switch (DlgType) {
    case mtWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case mtError: icon = QStyle::SP_MessageBoxCritical; break;
    case mtInformation: icon = QStyle::SP_MessageBoxInformation; break;
    case mtConfirmation: icon = QStyle::SP_MessageBoxQuestion; break;
    case mtCustom: hasIcon = false; break;
  }
  if (hasIcon) {
    const QPixmap pixmap = dialog.style()->standardIcon(icon).pixmap(41, 41);
    if (pixmap.isNull()) dialog.setWindowTitle(QStringLiteral("Exception in icon load"));
    else dialog.Image1()->setPixmap(pixmap);
  }

  // Each button without a caption moves the later ones down by two thirds of its height, 2 * 21 /
  // 3 = 14, which narrows the gap it leaves. If Button1 is empty, Button2 goes from 357 to 371.
  int shift = 0;
  const int count = static_cast<int>(ButtonKinds.size());
  for (int i = 1; i <= count; ++i) {
    QPushButton* button = dialog.Button(i);
    // There are ten buttons; a kind beyond them changes the window title and is skipped.
    if (!button) {
      dialog.setWindowTitle(QStringLiteral("Button not found"));
      continue;
    }
    // A kind with no entry in Buttons counts as having an empty caption, and its button stays
    // hidden.
    const QString caption = static_cast<std::size_t>(i - 1) < Buttons.size() ? Buttons[static_cast<std::size_t>(i - 1)] : QString();
    button->setText(caption);
    if (!caption.isEmpty()) {
      button->show();
      button->setEnabled(true);
      QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, button]() { dialog.ButtonClick(button); });
      button->setProperty("dovrinDesignTop", button->property("dovrinDesignTop").toInt() + shift);
      const int result = MessageReportKindModalResult(ButtonKinds[static_cast<std::size_t>(i - 1)]);
      // For -1 the button keeps the mrNone from the constructor, so clicking it does nothing.
      if (result >= 0) TFrmAdvMessageReport::SetButtonModalResult(button, result);
    } else {
      button->hide();
      button->setEnabled(false);
      TFrmAdvMessageReport::SetButtonModalResult(button, mrNone);
      shift += (2 * button->height()) / 3;
    }
  }
  for (int i = count + 1; i <= 10; ++i) {
    QPushButton* button = dialog.Button(i);
    button->setText(QString());
    button->hide();
    button->setEnabled(false);
    TFrmAdvMessageReport::SetButtonModalResult(button, mrNone);
  }
  dialog.resize(dialog.size());
  // The shifted tops reach the buttons in resizeEvent. Resizing to the current size does not lay
  // them out at once, so the event is sent by hand before the hook sees the dialog.
  QResizeEvent relayout(dialog.size(), dialog.size());
  QCoreApplication::sendEvent(&dialog, &relayout);
  if (g_hook) g_hook(dialog);
  if (dialog.ModalResult() != mrNone) return dialog.ModalResult();
  // exec's own value is ignored: the answer is in modalResult_, and mrCancel stands in when none
  // was stored.
  dialog.exec();
  return dialog.ModalResult() != mrNone ? dialog.ModalResult() : mrCancel;
}
