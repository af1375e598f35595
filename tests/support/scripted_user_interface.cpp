/*
 * Each object installs itself as the current user interface and puts back the one it found when it
 * is destroyed, so nested objects must end in the reverse order of their creation.
 */
#include "tests/support/scripted_user_interface.h"

namespace dovrin::test {

ScriptedUserInterface::ScriptedUserInterface() : previous_(UserInterface()) { SetUserInterface(this); }

ScriptedUserInterface::~ScriptedUserInterface() { SetUserInterface(previous_); }

int ScriptedUserInterface::MessageDialog(const TMessageDialogRequest& request) {
  Dialogs.push_back(request);
  if (dialogAnswers_.empty()) return ModalResultOfButton(request.DefaultButton);
  const int answer = dialogAnswers_.front();
  dialogAnswers_.pop_front();
  return answer;
}

bool ScriptedUserInterface::InputQuery(const TInputQueryRequest& request, QString& value) {
  Inputs.push_back(request);
  // A query without a queued answer counts as cancelled but still sets value to the request's own;
  // a queued cancel leaves value as the caller had it.
  if (inputAnswers_.empty()) {
    value = request.Value;
    return false;
  }
  const InputAnswer answer = inputAnswers_.front();
  inputAnswers_.pop_front();
  if (answer.cancelled) return false;
  value = answer.value;
  return true;
}

void ScriptedUserInterface::ShowBusy(const QString& text) {
  BusyShown = true;
  BusyTexts.push_back(text);
}

void ScriptedUserInterface::HideBusy() { BusyShown = false; }

}  // namespace dovrin::test
