/*
 * Builds a message box, runs it modally and returns the modal result of the button that ended it.
 * MessageDlgCustom turns the requested kinds into a set, from which the form makes one button
 * each, in kind order. It then matches the buttons to the caller's captions by object name,
 * adjusts width and default, and may start a count-down that clicks a button. A click stores the
 * answer in modalResult_ before ending the dialog, so the answer can be read whether or not exec
 * has run.
 */
#include "foundation/dialogs/message_dialog.h"

#include "foundation/dialogs/busy_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 12;
constexpr int kMargin = 16;
// Each button keeps its modal result under this key, for the click handler and for the search for
// the time-out button.
const char* const kModalResultProperty = "dovrinModalResult";

TMessageDialogHook g_hook = nullptr;

// The window a dialog belongs to: the active one, never the busy screen (which goes away on its own).
QWidget* DialogParent() {
  QWidget* active = QApplication::activeWindow();
  return qobject_cast<TBusyScreen*>(active) ? nullptr : active;
}

// When hasIcon comes back false the returned pixmap is a mere filler, which the caller must not
// show.
QStyle::StandardPixmap IconOf(TMsgDlgType type, bool& hasIcon) {
  hasIcon = true;
  switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
  }
  hasIcon = false;
  return QStyle::SP_MessageBoxInformation;
}

}  // namespace

// These names become the buttons' object names, by which MessageDlgCustom finds them again. They
// must stay distinct, and stay apart from the captions, which the caller may replace.
QString MsgDlgBtnName(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return QStringLiteral("Yes");
    case mbNo: return QStringLiteral("No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAbort: return QStringLiteral("Abort");
    case mbRetry: return QStringLiteral("Retry");
    case mbIgnore: return QStringLiteral("Ignore");
    case mbAll: return QStringLiteral("All");
    case mbNoToAll: return QStringLiteral("NoToAll");
    case mbYesToAll: return QStringLiteral("YesToAll");
    case mbHelp: return QStringLiteral("Help");
    case mbClose: return QStringLiteral("Close");
  }
  return QString();
}

QString MsgDlgBtnCaption(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return QStringLiteral("&Yes");
    case mbNo: return QStringLiteral("&No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAbort: return QStringLiteral("&Abort");
    case mbRetry: return QStringLiteral("&Retry");
    case mbIgnore: return QStringLiteral("&Ignore");
    case mbAll: return QStringLiteral("&All");
    case mbNoToAll: return QStringLiteral("N&o to All");
    case mbYesToAll: return QStringLiteral("Yes to &All");
    case mbHelp: return QStringLiteral("&Help");
    case mbClose: return QStringLiteral("&Close");
  }
  return QString();
}

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void SetMessageDialogHook(TMessageDialogHook hook) { g_hook = hook; }

TMessageDialogForm::TMessageDialogForm(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("MessageDialog"));
  bool hasIcon = false;
  const QStyle::StandardPixmap pixmap = IconOf(DlgType, hasIcon);
  int textLeft = kMargin;
  if (hasIcon) {
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    image->setGeometry(kMargin, kMargin, 32, 32);
    textLeft = kMargin + 32 + kMargin;
  }
  auto* message = new QLabel(Msg, this);
  message->setObjectName(QStringLiteral("Message"));
  message->setTextFormat(Qt::PlainText);
  const QRect textRect = QFontMetrics(message->font()).boundingRect(QRect(0, 0, 480, 10000), Qt::TextWordWrap, Msg);
  message->setWordWrap(true);
  message->setGeometry(textLeft, kMargin, textRect.width() + 4, std::max(textRect.height(), 32));

  // Collected in the order of the enumeration, so the order in which the caller listed the kinds
  // does not affect their place in the row.
  std::vector<TMsgDlgBtn> kinds;
  for (int b = mbYes; b <= mbClose; ++b)
    if (HasButton(Buttons, static_cast<TMsgDlgBtn>(b))) kinds.push_back(static_cast<TMsgDlgBtn>(b));
  const int count = static_cast<int>(kinds.size());
  // Three buttons need 3 * 75 + 2 * 12 = 249 pixels. With both margins that is 281, and unless the
  // text is wider the row starts at (281 - 249) / 2 = 16.
  const int rowWidth = count * kButtonWidth + std::max(0, count - 1) * kButtonSpacing;
  const int width = std::max({textLeft + textRect.width() + kMargin, rowWidth + 2 * kMargin, 200});
  const int top = kMargin + std::max(textRect.height(), 32) + kMargin;
  int left = (width - rowWidth) / 2;

  // Gives the first kind in the order of preference that the dialog has. The -1 matches no kind,
  // which leaves the default or cancel button null. Yes, No and Cancel together make Yes the
  // default and Cancel the button for Esc.
  auto pick = [&kinds](std::initializer_list<TMsgDlgBtn> order) -> int {
    for (TMsgDlgBtn b : order)
      for (TMsgDlgBtn k : kinds)
        if (k == b) return b;
    return -1;
  };
  const int defaultKind = pick({mbOK, mbYes, mbRetry});
  const int cancelKind = pick({mbCancel, mbNo, mbOK});
  for (TMsgDlgBtn kind : kinds) {
    auto* button = new QPushButton(MsgDlgBtnCaption(kind), this);
    button->setObjectName(MsgDlgBtnName(kind));
    button->setProperty(kModalResultProperty, static_cast<int>(ModalResultOfButton(kind)));
    // Push buttons in a QDialog are auto-default unless told otherwise; turned off, the default
    // stays where SetDefaultDialogButton puts it.
    button->setAutoDefault(false);
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonSpacing;
    connect(button, &QPushButton::clicked, this, [this, button]() {
      modalResult_ = ButtonModalResult(button);
      done(modalResult_);
    });
    if (kind == defaultKind) SetDefaultDialogButton(button);
    if (kind == cancelKind) cancel_ = button;
  }
  setFixedSize(width, top + kButtonHeight + kMargin);
}

// children() lists the buttons in the order they were created, which is kind order and not the
// caller's.
std::vector<QPushButton*> TMessageDialogForm::DialogButtons() const {
  std::vector<QPushButton*> buttons;
  for (QObject* child : children())
    if (auto* button = qobject_cast<QPushButton*>(child)) buttons.push_back(button);
  return buttons;
}

int TMessageDialogForm::ButtonModalResult(const QPushButton* button) {
  if (!button) return mrNone;
  const QVariant value = button->property(kModalResultProperty);
  return value.isValid() ? value.toInt() : mrNone;
}

// Focus moves along with the default because keyPressEvent lets a focused button take Enter first.
// Null leaves the dialog without a default.
void TMessageDialogForm::SetDefaultDialogButton(QPushButton* button) {
  if (default_) default_->setDefault(false);
  default_ = button;
  if (button) {
    button->setDefault(true);
    button->setFocus();
  }
}

// Esc and Enter are turned into clicks, so they take the same path as the mouse and return the
// button's own result: Esc in a Yes/No box answers No. Both return before QDialog handles the key,
// which would otherwise act on it as well. With no cancel button, reject leaves modalResult_ at
// mrNone and MessageDlgCustom answers mrCancel.
void TMessageDialogForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (cancel_) cancel_->click();
    else reject();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused) focused->click();
    else if (default_) default_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMessageDialogForm::closeEvent(QCloseEvent* event) {
  // Closing the window without a button gives mrCancel, as the class library does.
  if (modalResult_ == mrNone) {
    modalResult_ = mrCancel;
    setResult(mrCancel);
  }
  QDialog::closeEvent(event);
}

TDialogTimerEvent::TDialogTimerEvent(QTimer* HTimer, const QString& Caption, QDialog* Dialog, int MaxShowTime,
                                     QPushButton* ButtonToClickAfterTimer)
    : fTimer(HTimer), FDialog(Dialog), fMaxShowTime(MaxShowTime), fResultButton(ButtonToClickAfterTimer),
      fCaption(Caption) {}

// Time is counted in ticks and not read from a clock. With MaxShowTime 5000 and a 50 ms interval,
// tick 20 gives 1000 ms elapsed and "4s left", and tick 100 presses the button. Halves round to
// even, so 4.5 and 3.5 seconds both show as 4.
void TDialogTimerEvent::OnTimer() {
  Fired = true;
  ++IntervalCount;
  if (!FDialog) return;
  const long long elapsed = static_cast<long long>(fTimer ? fTimer->interval() : 0) * IntervalCount;
  if (elapsed < fMaxShowTime) {
    const int secondsLeft = RoundHalfEven((fMaxShowTime - elapsed) / 1000.0);
    FDialog->setWindowTitle(fCaption + QStringLiteral(" - ") + QString::number(secondsLeft) + QStringLiteral("s left"));
    return;
  }
  // Stopped before the click, so that no later tick presses the button again.
  if (fTimer) fTimer->stop();
  if (fResultButton) fResultButton->click();
}

int MessageDlgCustom(const QString& Msg, const QString& Caption, TMsgDlgType DlgType,
                     const std::vector<TMsgDlgBtn>& Buttons, const std::vector<QString>& ButtonCaptions, int HelpCtx,
                     int ButtonWidth, int MaxShowTime, int TimeoutResult, int DefaultButton) {
  (void)HelpCtx;  // no help system is attached to the dialogs
  TMsgDlgButtons set = 0;
  // A kind listed twice sets the same bit and gives one button; a kind above 15 is ignored.
  for (TMsgDlgBtn b : Buttons)
    if (static_cast<int>(b) <= 15) set |= (1u << static_cast<unsigned>(b));
  TMessageDialogForm dialog(Msg, DlgType, set, DialogParent());
  dialog.setWindowTitle(Caption);

  QPushButton* timeoutButton = nullptr;
  const int half = dialog.width() / 2;
  for (QPushButton* button : dialog.DialogButtons()) {
    // If several buttons give TimeoutResult, the last one in kind order is taken.
    if (TMessageDialogForm::ButtonModalResult(button) == TimeoutResult) timeoutButton = button;
    if (DefaultButton >= 0 && button->objectName().compare(MsgDlgBtnName(static_cast<TMsgDlgBtn>(DefaultButton)),
                                                           Qt::CaseInsensitive) == 0)
      dialog.SetDefaultDialogButton(button);
    // Recovers the kind from the object name, then its position in Buttons, since captions follow
    // the caller's order and the row does not. For {mbNo, mbYes} the Yes button takes the second
    // caption. A repeated kind uses its first position, and a kind without a caption keeps the
    // standard one.
    for (int k = mbYes; k <= mbClose; ++k) {
      const auto kind = static_cast<TMsgDlgBtn>(k);
      if (!HasButton(set, kind) || button->objectName().compare(MsgDlgBtnName(kind), Qt::CaseInsensitive) != 0)
        continue;
      for (std::size_t pos = 0; pos < Buttons.size(); ++pos) {
        if (Buttons[pos] != kind) continue;
        if (pos < ButtonCaptions.size()) button->setText(ButtonCaptions[pos]);
        // A button left of the middle keeps its right edge and grows outwards, one right of it
        // moves by the change in width, and one across the middle keeps its left edge. In a
        // 281-wide dialog with buttons at 16, 103 and 190, width 80 puts them at 11, 103 and 195,
        // still 12 apart.
        if (ButtonWidth != 50) {
          const QRect g = button->geometry();
          int newLeft = g.left();
          if (g.left() + g.width() < half) newLeft = g.left() + g.width() - ButtonWidth;
          else if (g.left() > half + 5) newLeft = g.left() + ButtonWidth - g.width();
          button->setGeometry(newLeft, g.top(), ButtonWidth, g.height());
        }
        break;
      }
      break;
    }
  }

  // Declared after the dialog and so destroyed before it. The timer's slot holds a bare pointer to
  // this handler, which must live as long as exec can deliver ticks.
  std::unique_ptr<TDialogTimerEvent> timerEvent;
  if (MaxShowTime != 0 && timeoutButton) {
    auto* timer = new QTimer(&dialog);
    // The time is cut into about a hundred ticks: 5000 gives 50 ms. A MaxShowTime of 1 to 50
    // rounds to 0.
    timer->setInterval(RoundHalfEven(MaxShowTime / 100.0));
    timerEvent = std::make_unique<TDialogTimerEvent>(timer, Caption, &dialog, MaxShowTime, timeoutButton);
    TDialogTimerEvent* handler = timerEvent.get();
    QObject::connect(timer, &QTimer::timeout, &dialog, [handler]() { handler->OnTimer(); });
    // A period of 0 gives no tick at all: the dialog waits for the user.
    if (timer->interval() > 0) timer->start();
  }
  // The hook runs last, on the finished dialog. If it presses a button the result is already set,
  // and exec must not be entered, as it would wait for a second answer.
  if (g_hook) g_hook(dialog);
  if (dialog.ModalResult() != mrNone) return dialog.ModalResult();
  const int result = dialog.exec();
  return dialog.ModalResult() != mrNone ? dialog.ModalResult() : (result == 0 ? mrCancel : result);
}

// The single OK button is both default and cancel button, so Esc gives the same result as Enter.
// With MaxShowTime 0 the mrOk passed for the time-out has no effect.
int MessageDlgOK(const QString& Msg, const QString& Caption, TMsgDlgType DlgType) {
  return MessageDlgCustom(Msg, Caption, DlgType, {mbOK}, {QStringLiteral("&OK")}, 0, 50, 0, mrOk);
}
