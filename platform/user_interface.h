#pragma once
// The seam between engine code and the user. Engine libraries never open a window: they ask
// this interface for a message dialog, an input question or the busy screen. The front end
// installs the Qt implementation; tests install a scripted one; without any implementation
// every dialog takes its default answer and the busy screen is not shown.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };

// A set of buttons, one bit per TMsgDlgBtn ordinal.
using TMsgDlgButtons = std::uint32_t;
constexpr TMsgDlgButtons ButtonSet(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : buttons) set |= (1u << static_cast<unsigned>(b));
  return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & (1u << static_cast<unsigned>(b))) != 0; }

// Modal results with the ordinals the engine stores and compares.
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// The modal result a button gives.
TModalResult ModalResultOfButton(TMsgDlgBtn button);

// One message dialog as engine code asks for it.
struct TMessageDialogRequest {
  QString Caption;                 // window title; empty means the application title
  QString Text;                    // the message
  TMsgDlgType DlgType = mtInformation;
  TMsgDlgButtons Buttons = ButtonSet({mbOK});
  TMsgDlgBtn DefaultButton = mbOK;
  std::vector<QString> ButtonCaptions;  // own captions, in the order of the buttons shown; empty keeps the standard ones
  int CountDownSeconds = 0;        // > 0: the dialog closes with its default button after this many seconds
  QString Details;                 // longer report text shown below the message (report dialogs)
};

// One input question (a line of text).
struct TInputQueryRequest {
  QString Caption;
  QString Prompt;
  QString Value;       // the proposed value
  bool Secret = false; // typed characters are not shown (passwords, passphrases)
};

class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  // Shows the dialog and returns the modal result of the button pressed.
  virtual int MessageDialog(const TMessageDialogRequest& request) = 0;
  // Asks for a text; false when the user cancelled. On true, value holds the answer.
  virtual bool InputQuery(const TInputQueryRequest& request, QString& value) = 0;
  // The busy screen: shown with a text, its text replaced, hidden.
  virtual void ShowBusy(const QString& text) = 0;
  virtual void HideBusy() = 0;
  // Lets the window system handle pending events during long work.
  virtual void ProcessMessages() = 0;
};

// The installed implementation, or nullptr (headless: default answers). The caller keeps ownership.
IUserInterface* UserInterface();
void SetUserInterface(IUserInterface* ui);

// Convenience calls that fall back to the defaults when no implementation is installed.
int ShowMessageDialog(const TMessageDialogRequest& request);
bool AskInputQuery(const TInputQueryRequest& request, QString& value);
void ShowBusyScreen(const QString& text);
void HideBusyScreen();
void ProcessPendingMessages();
