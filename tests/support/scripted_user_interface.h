#pragma once
// A user interface for tests: answers dialogs from a queue and records what was asked.
// Installed for the lifetime of the object.

#include "platform/user_interface.h"

#include <deque>
#include <vector>

namespace dovrin::test {

class ScriptedUserInterface : public IUserInterface {
 public:
  ScriptedUserInterface();
  ~ScriptedUserInterface() override;

  // Answers are taken in order; with the queue empty the dialog's default is taken.
  void QueueDialogAnswer(int modalResult) { dialogAnswers_.push_back(modalResult); }
  // An input answer; cancelled = true answers as if the user pressed Cancel.
  void QueueInput(const QString& value, bool cancelled = false) { inputAnswers_.push_back({value, cancelled}); }

  int MessageDialog(const TMessageDialogRequest& request) override;
  bool InputQuery(const TInputQueryRequest& request, QString& value) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void ProcessMessages() override {}

  std::vector<TMessageDialogRequest> Dialogs;
  std::vector<TInputQueryRequest> Inputs;
  std::vector<QString> BusyTexts;
  bool BusyShown = false;

 private:
  struct InputAnswer {
    QString value;
    bool cancelled;
  };
  std::deque<int> dialogAnswers_;
  std::deque<InputAnswer> inputAnswers_;
  IUserInterface* previous_;
};

}  // namespace dovrin::test
