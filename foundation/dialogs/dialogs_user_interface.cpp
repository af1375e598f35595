#include "foundation/dialogs/dialogs_user_interface.h"

#include "foundation/dialogs/busy_screen.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/dialogs/message_report_dialog.h"

#include <QApplication>
#include <QInputDialog>

#include <utility>

TDialogsUserInterface::TDialogsUserInterface(QString applicationTitle) : title_(std::move(applicationTitle)) {}

int TDialogsUserInterface::MessageDialog(const TMessageDialogRequest& request) {
  const QString caption = request.Caption.isEmpty() ? title_ : request.Caption;
  std::vector<TMsgDlgBtn> buttons;
  std::vector<QString> captions;
  for (int b = mbYes; b <= mbClose; ++b) {
    const auto button = static_cast<TMsgDlgBtn>(b);
    if (!HasButton(request.Buttons, button)) continue;
    const std::size_t index = buttons.size();
    buttons.push_back(button);
    captions.push_back(index < request.ButtonCaptions.size() ? request.ButtonCaptions[index] : MsgDlgBtnCaption(button));
  }
  if (buttons.empty()) {
    buttons.push_back(mbOK);
    captions.push_back(MsgDlgBtnCaption(mbOK));
  }
  // The busy screen stays on top of everything: a question must be seen above it.
  const bool busy = TBusyScreen::Current() != nullptr;
  if (busy) TBusyScreen::Current()->hide();
  int result = mrNone;
  if (!request.Details.isEmpty()) {
    std::vector<std::uint8_t> kinds;
    std::vector<QString> reportCaptions;
    for (std::size_t i = 0; i < buttons.size() && i < 10; ++i) {
      if (buttons[i] > mbYesToAll) continue;
      kinds.push_back(static_cast<std::uint8_t>(buttons[i]));
      reportCaptions.push_back(captions[i]);
    }
    result = ShowMessageReport(QString(), caption, request.Text, request.Details, request.DlgType, kinds,
                               reportCaptions, 0, Qt::ScrollBarAsNeeded);
  } else {
    result = MessageDlgCustom(request.Text, caption, request.DlgType, buttons, captions, 0, 50,
                              request.CountDownSeconds * 1000, ModalResultOfButton(request.DefaultButton),
                              request.DefaultButton);
  }
  if (busy && TBusyScreen::Current()) TBusyScreen::Current()->show();
  return result;
}

bool TDialogsUserInterface::InputQuery(const TInputQueryRequest& request, QString& value) {
  bool ok = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(),
                                               request.Caption.isEmpty() ? title_ : request.Caption, request.Prompt,
                                               request.Secret ? QLineEdit::Password : QLineEdit::Normal,
                                               request.Value, &ok);
  if (ok) value = answer;
  return ok;
}

void TDialogsUserInterface::ShowBusy(const QString& text) { TBusyScreen::ShowBusyScreen(text); }

void TDialogsUserInterface::HideBusy() { TBusyScreen::HideBusyScreen(); }

void TDialogsUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }
