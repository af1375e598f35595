#pragma once
// The Qt answer to the engine's dialog requests: the engine's message dialog (own captions and
// count-down), the message report for requests with details, a line input and the busy screen.
// The program installs one for its whole run.

#include "platform/user_interface.h"

#include <QString>

class TDialogsUserInterface : public IUserInterface {
 public:
  // applicationTitle captions every dialog that brings no caption of its own.
  explicit TDialogsUserInterface(QString applicationTitle);
  int MessageDialog(const TMessageDialogRequest& request) override;
  bool InputQuery(const TInputQueryRequest& request, QString& value) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void ProcessMessages() override;

 private:
  QString title_;
};
