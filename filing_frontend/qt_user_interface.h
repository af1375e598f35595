#pragma once
// The Qt answer to the engine's dialog requests: message boxes, line input, the busy cursor.
// The program installs it for its whole run.

#include "platform/user_interface.h"

#include <utility>

class TQtUserInterface : public IUserInterface {
 public:
  // applicationTitle captions every box that brings no caption of its own.
  explicit TQtUserInterface(QString applicationTitle) : title_(std::move(applicationTitle)) {}
  int MessageDialog(const TMessageDialogRequest& request) override;
  bool InputQuery(const TInputQueryRequest& request, QString& value) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void ProcessMessages() override;

 private:
  QString title_;
  bool busy_ = false;
};
