/*
 * Shows the engine's dialog requests as modal Qt boxes over the active window and hands the user's
 * choice back as a modal result or a text. The busy flag ties the methods together: ShowBusy and
 * HideBusy put one wait cursor on and take it off, and MessageDialog lifts that cursor while its
 * box is open.
 */
#include "filing_frontend/qt_user_interface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

QString StandardCaption(TMsgDlgBtn button) {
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

}  // namespace

int TQtUserInterface::MessageDialog(const TMessageDialogRequest& request) {
  QMessageBox box(IconOf(request.DlgType), request.Caption.isEmpty() ? title_ : request.Caption,
                  request.Text, QMessageBox::NoButton, QApplication::activeWindow());
  if (!request.Details.isEmpty()) box.setDetailedText(request.Details);
  std::vector<std::pair<QPushButton*, TMsgDlgBtn>> buttons;
  std::size_t index = 0;
  // Buttons are visited in the order of the enum's values, and index counts just the requested
  // ones, so ButtonCaptions must follow that same order. With two buttons and one caption, the
  // second button gets its standard caption.
  for (int b = mbYes; b <= mbClose; ++b) {
    const auto button = static_cast<TMsgDlgBtn>(b);
    if (!HasButton(request.Buttons, button)) continue;
    const QString caption =
        index < request.ButtonCaptions.size() ? request.ButtonCaptions[index] : StandardCaption(button);
    ++index;
    QPushButton* push = box.addButton(caption, QMessageBox::ActionRole);
    buttons.emplace_back(push, button);
    if (button == request.DefaultButton) box.setDefaultButton(push);
  }
  // Without this, QMessageBox would add an OK button of its own, which the search after exec could
  // not match.
  if (buttons.empty()) buttons.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mbOK);
  QTimer countDown;
  if (request.CountDownSeconds > 0) {
    countDown.setSingleShot(true);
    // The timeout clicks the default button, so exec returns as if the user had pressed it; with
    // no default button set, the box stays open.
    QObject::connect(&countDown, &QTimer::timeout, &box, [&box]() {
      if (box.defaultButton()) box.defaultButton()->click();
    });
    countDown.start(request.CountDownSeconds * 1000);
  }
  if (busy_) QApplication::restoreOverrideCursor();
  box.exec();
  if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const auto& [push, button] : buttons)
    if (box.clickedButton() == push) return ModalResultOfButton(button);
  // Reached when the box was closed without one of the listed buttons, such as by Esc: Cancel wins
  // if it was offered, otherwise the default button's result.
  return HasButton(request.Buttons, mbCancel) ? mrCancel : ModalResultOfButton(request.DefaultButton);
}

bool TQtUserInterface::InputQuery(const TInputQueryRequest& request, QString& value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(QApplication::activeWindow(), request.Caption.isEmpty() ? title_ : request.Caption, request.Prompt,
                            request.Secret ? QLineEdit::Password : QLineEdit::Normal, request.Value, &ok);
  // A cancelled input leaves the caller's value as it was.
  if (ok) value = answer;
  return ok;
}

void TQtUserInterface::ShowBusy(const QString& text) {
  (void)text;
  // Qt stacks override cursors, so the flag keeps repeated calls to one entry that a single
  // HideBusy can remove.
  if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
}

void TQtUserInterface::HideBusy() {
  if (busy_) QApplication::restoreOverrideCursor();
  busy_ = false;
}

void TQtUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }
