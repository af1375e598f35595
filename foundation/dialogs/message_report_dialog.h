#pragma once
// The message report: a resizable modal dialog with an icon, a short message, a large detail
// text and up to ten buttons chosen by the caller. Besides buttons that close it, three kinds
// act without closing: mail the report to support, save it as a text file, copy the details.

#include "platform/user_interface.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The modal result of a button of that kind (the dialog's kind codes 0 to 23); -1 for a kind
// above 23, whose button keeps its modal result.
int MessageReportKindModalResult(int kind);

class TFrmAdvMessageReport : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAdvMessageReport(QWidget* parent = nullptr);

  QString cProgram;
  bool cButtonClicked = false;

  QLabel* Image1() const { return image1_; }
  QPlainTextEdit* Memo1() const { return memo1_; }
  QPlainTextEdit* Memo2() const { return memo2_; }
  // Button1 ... Button10; nullptr for any other number.
  QPushButton* Button(int number) const;
  static int ButtonModalResult(const QPushButton* button);
  static void SetButtonModalResult(QPushButton* button, int result);

  void ButtonClick(QPushButton* button);
  bool MailReport();
  bool SaveReport();
  bool CopyReport();
  static bool SplitIntoLines(const QString& Text, QChar Delimiter, QStringList& List);

  // The mailto address of a report: the subject and body percent-encoded.
  static QString MailLink(const QString& SupportAddress, const QString& Subject, const QString& Body);
  // The support address (engine setting "Support Mail Address").
  static QString SupportMailAddress();

  int ModalResult() const { return modalResult_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateMessageScrollBar();
  QLabel* image1_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  std::vector<QPushButton*> buttons_;
  int modalResult_ = mrNone;
};

// Called with the dialog once it is set up and before it runs (tests press its buttons).
using TMessageReportHook = void (*)(TFrmAdvMessageReport& dialog);
void SetMessageReportHook(TMessageReportHook hook);

// Shows the report and returns its modal result. Buttons holds a caption per kind; an empty
// caption hides its button. In the texts a line ends at a carriage return or line feed, and
// "[tab]" in Details stands for a tab.
int ShowMessageReport(const QString& ProgramName, const QString& Caption, const QString& Message,
                      const QString& Details, TMsgDlgType DlgType, const std::vector<std::uint8_t>& ButtonKinds,
                      const std::vector<QString>& Buttons, int Reserved, Qt::ScrollBarPolicy DetailScrollBars);
