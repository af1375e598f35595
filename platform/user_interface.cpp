/*
 * Keeps one process-wide pointer to the installed front end and tests it on each forwarded call,
 * so engine code runs the same with or without one.
 */
#include "platform/user_interface.h"

namespace {
// Not owned: whoever installed the object sets this back to nullptr before destroying it.
IUserInterface* g_ui = nullptr;
}

TModalResult ModalResultOfButton(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
  }
  // Reached only by a value outside the enumerators.
  return mrNone;
}

IUserInterface* UserInterface() { return g_ui; }
void SetUserInterface(IUserInterface* ui) { g_ui = ui; }

int ShowMessageDialog(const TMessageDialogRequest& request) {
  if (g_ui) return g_ui->MessageDialog(request);
  // A request that leaves DefaultButton unset gives mrOk (1), whatever Buttons holds.
  return ModalResultOfButton(request.DefaultButton);
}

bool AskInputQuery(const TInputQueryRequest& request, QString& value) {
  if (g_ui) return g_ui->InputQuery(request, value);
  // The proposal overwrites value although the answer counts as cancelled.
  value = request.Value;
  return false;
}

void ShowBusyScreen(const QString& text) {
  if (g_ui) g_ui->ShowBusy(text);
}

void HideBusyScreen() {
  if (g_ui) g_ui->HideBusy();
}

void ProcessPendingMessages() {
  if (g_ui) g_ui->ProcessMessages();
}
