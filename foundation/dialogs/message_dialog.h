#pragma once
// The engine's message dialog: the standard message box with button captions chosen by the
// caller, an optional common button width and an optional count-down after which a chosen button
// is pressed on the user's behalf. The dialog is built like the class library's own: one push
// button per requested kind, named after the kind ("Yes", "NoToAll", ...), laid out in a row.

#include "platform/user_interface.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

class QPushButton;
class QTimer;

// A message dialog with an icon, the message and one button per kind in the set, in the order of
// the kinds. Each button carries its modal result; the default is mbOK, else mbYes, else mbRetry,
// and Esc presses mbCancel, else mbNo, else mbOK (the class library's choice).
class TMessageDialogForm : public QDialog {
  Q_OBJECT
 public:
  TMessageDialogForm(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, QWidget* parent = nullptr);

  // The push buttons in the dialog's component order.
  std::vector<QPushButton*> DialogButtons() const;
  // The modal result a button of this dialog gives.
  static int ButtonModalResult(const QPushButton* button);
  QPushButton* DefaultDialogButton() const { return default_; }
  QPushButton* CancelDialogButton() const { return cancel_; }
  void SetDefaultDialogButton(QPushButton* button);

  int ModalResult() const { return modalResult_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPushButton* default_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int modalResult_ = mrNone;
};

// The count-down of one dialog: every tick shows the seconds left in the caption and, once the
// time is up, presses the result button.
class TDialogTimerEvent {
 public:
  TDialogTimerEvent(QTimer* HTimer, const QString& Caption, QDialog* Dialog, int MaxShowTime,
                    QPushButton* ButtonToClickAfterTimer);
  void OnTimer();

  QTimer* fTimer;
  bool Fired = false;
  QPointer<QDialog> FDialog;
  int fMaxShowTime;
  QPointer<QPushButton> fResultButton;
  QString fCaption;
  int IntervalCount = 0;
};

// The platform's rounding of halves to the even neighbour.
int RoundHalfEven(double value);

// Called once the dialog is built and before it runs; tests use it to press buttons or inspect
// the layout. Empty by default.
using TMessageDialogHook = void (*)(TMessageDialogForm& dialog);
void SetMessageDialogHook(TMessageDialogHook hook);

// Shows the dialog modally and returns its modal result. ButtonCaptions runs parallel to
// Buttons; ButtonWidth 50 keeps the standard width; MaxShowTime 0 means no count-down, otherwise
// after that many milliseconds the button whose modal result is TimeoutResult is pressed (no
// count-down runs when no requested button gives TimeoutResult). DefaultButton, when given, is
// the button that Enter presses instead of the standard choice.
int MessageDlgCustom(const QString& Msg, const QString& Caption, TMsgDlgType DlgType,
                     const std::vector<TMsgDlgBtn>& Buttons, const std::vector<QString>& ButtonCaptions, int HelpCtx,
                     int ButtonWidth, int MaxShowTime, int TimeoutResult, int DefaultButton = -1);

// The one-button form: "&OK", standard width, no count-down.
int MessageDlgOK(const QString& Msg, const QString& Caption, TMsgDlgType DlgType);

// The kind's name without its two-letter prefix ("OK", "NoToAll").
QString MsgDlgBtnName(TMsgDlgBtn button);
// The class library's caption of a kind ("&Yes", "OK", "N&o to All").
QString MsgDlgBtnCaption(TMsgDlgBtn button);
