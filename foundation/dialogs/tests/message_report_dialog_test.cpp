#include "foundation/dialogs/dialogs_user_interface.h"
#include "foundation/dialogs/email_form.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/dialogs/message_dialog.h"
#include "foundation/dialogs/message_report_dialog.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

std::function<void(TFrmAdvMessageReport&)> g_reportAction;
void RunReportAction(TFrmAdvMessageReport& dialog) {
  if (g_reportAction) g_reportAction(dialog);
}
// Message boxes opened from the report are answered with their first button.
QStringList g_messages;
void AnswerFirst(TMessageDialogForm& dialog) {
  g_messages << dialog.windowTitle();
  QTimer::singleShot(0, &dialog, [&dialog]() { dialog.DialogButtons().front()->click(); });
}

class MessageReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageReportHook(&RunReportAction);
    SetMessageDialogHook(&AnswerFirst);
    g_messages.clear();
  }
  void TearDown() override {
    SetMessageReportHook(nullptr);
    SetMessageDialogHook(nullptr);
    SetFileChoiceHook(nullptr);
    g_reportAction = nullptr;
  }
};

TEST_F(MessageReportTest, ButtonsFollowTheirKindsAndHiddenOnesShiftTheRest) {
  struct Seen {
    QString caption;
    bool visible;
    int result;
    int top;
  };
  std::vector<Seen> seen;
  int designTop4 = 0;
  g_reportAction = [&](TFrmAdvMessageReport& d) {
    for (int i = 1; i <= 10; ++i) {
      QPushButton* b = d.Button(i);
      seen.push_back({b->text(), !b->isHidden(), TFrmAdvMessageReport::ButtonModalResult(b), b->y()});
    }
    designTop4 = 303 + d.height() - 412;
    QTimer::singleShot(0, &d, [&d]() { d.Button(2)->click(); });
  };
  const int result = ShowMessageReport(QStringLiteral("Prog"), QStringLiteral("Report"), QStringLiteral("msg"),
                                       QStringLiteral("details"), mtWarning, {1, 0, 22, 21},
                                       {QStringLiteral("Stop"), QStringLiteral("Continue"), QString(),
                                        QStringLiteral("Save...")},
                                       0, Qt::ScrollBarAsNeeded);
  EXPECT_EQ(result, mrYes);
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[0].caption, QStringLiteral("Stop"));
  EXPECT_EQ(seen[0].result, mrNo);
  EXPECT_EQ(seen[1].caption, QStringLiteral("Continue"));
  EXPECT_EQ(seen[1].result, mrYes);
  EXPECT_FALSE(seen[2].visible);
  EXPECT_TRUE(seen[3].visible);
  EXPECT_EQ(seen[3].result, 112);
  EXPECT_EQ(seen[3].top, designTop4 + 14);  // two thirds of 21
  for (int i = 4; i < 10; ++i) EXPECT_FALSE(seen[static_cast<std::size_t>(i)].visible) << i;
}

TEST_F(MessageReportTest, ElevenKindsReportTheMissingButton) {
  QString caption;
  g_reportAction = [&](TFrmAdvMessageReport& d) {
    caption = d.windowTitle();
    QTimer::singleShot(0, &d, [&d]() { d.Button(1)->click(); });
  };
  std::vector<std::uint8_t> kinds(11, 2);
  std::vector<QString> captions(11, QStringLiteral("OK"));
  EXPECT_EQ(ShowMessageReport(QString(), QStringLiteral("c"), QString(), QString(), mtInformation, kinds, captions, 0,
                              Qt::ScrollBarAsNeeded),
            mrOk);
  EXPECT_EQ(caption, QStringLiteral("Button not found"));
}

TEST_F(MessageReportTest, ClosingWithoutAButtonAnswersCancel) {
  g_reportAction = [](TFrmAdvMessageReport& d) { QTimer::singleShot(0, &d, [&d]() { d.close(); }); };
  EXPECT_EQ(ShowMessageReport(QString(), QStringLiteral("c"), QString(), QString(), mtInformation, {0},
                              {QStringLiteral("Yes")}, 0, Qt::ScrollBarAsNeeded),
            mrCancel);
}

TEST_F(MessageReportTest, DetailsLoseEmptyLinesAndGetTabs) {
  QString details, message;
  Qt::ScrollBarPolicy messageBar = Qt::ScrollBarAlwaysOn;
  g_reportAction = [&](TFrmAdvMessageReport& d) {
    details = d.Memo1()->toPlainText();
    message = d.Memo2()->toPlainText();
    messageBar = d.Memo2()->verticalScrollBarPolicy();
    QTimer::singleShot(0, &d, [&d]() { d.Button(1)->click(); });
  };
  ShowMessageReport(QString(), QStringLiteral("c"), QStringLiteral("one\rtwo\rthree"),
                    QStringLiteral("first line\r\n\r\n[tab]x \"quoted\" end\n"), mtError, {2}, {QStringLiteral("OK")},
                    0, Qt::ScrollBarAsNeeded);
  EXPECT_EQ(details, QStringLiteral("first line\n\tx \"quoted\" end"));  // quotes inside an item stay
  EXPECT_EQ(message, QStringLiteral("one\ntwo\nthree"));
  EXPECT_EQ(messageBar, Qt::ScrollBarAlwaysOff);
}

TEST_F(MessageReportTest, SaveAndCopyKeepTheDialogOpen) {
  const QString file = dovrin::test::NewTempFolder() + QStringLiteral("/report.txt");
  SetFileChoiceHook([&](const TFileChoiceRequest& r) {
    EXPECT_EQ(r.Title, QStringLiteral("Save file as text..."));
    return file;
  });
  bool openAfterActions = false;
  g_reportAction = [&](TFrmAdvMessageReport& d) {
    QTimer::singleShot(0, &d, [&]() {
      d.Button(1)->click();  // save
      d.Button(2)->click();  // copy
      openAfterActions = d.isVisible();
      d.Button(3)->click();
    });
  };
  const int result = ShowMessageReport(QString(), QStringLiteral("Checks"), QStringLiteral("Box check"),
                                       QStringLiteral("line 1\rline 2"), mtInformation, {21, 23, 3},
                                       {QStringLiteral("Save..."), QStringLiteral("Copy"), QStringLiteral("Close")},
                                       0, Qt::ScrollBarAsNeeded);
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(openAfterActions);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 1\nline 2"));
  EXPECT_EQ(g_messages, QStringList{QStringLiteral("Save...")});
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLocal8Bit(saved.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Saved log ")));
  EXPECT_EQ(lines[1], QStringLiteral("Caption=Checks"));
  EXPECT_EQ(lines[2], QStringLiteral("Message=Box check"));
  EXPECT_EQ(lines[3], QStringLiteral("Text=line 1"));
  EXPECT_EQ(lines[4], QStringLiteral("line 2"));
}

TEST_F(MessageReportTest, RequestsWithDetailsShowTheReport) {
  QString details, caption, second;
  g_reportAction = [&](TFrmAdvMessageReport& d) {
    details = d.Memo1()->toPlainText();
    caption = d.windowTitle();
    second = d.Button(2)->text();
    QTimer::singleShot(0, &d, [&d]() { d.Button(2)->click(); });
  };
  TDialogsUserInterface ui(QStringLiteral("Program"));
  TMessageDialogRequest request;
  request.Text = QStringLiteral("Checks done");
  request.Details = QStringLiteral("box 1 ok\rbox 2 wrong");
  request.Buttons = ButtonSet({mbYes, mbNo});
  EXPECT_EQ(ui.MessageDialog(request), mrNo);
  EXPECT_EQ(details, QStringLiteral("box 1 ok\nbox 2 wrong"));
  EXPECT_EQ(caption, QStringLiteral("Program"));
  EXPECT_EQ(second, QStringLiteral("&No"));
}

TEST(MessageReportMailTest, LinkIsPercentEncoded) {
  EXPECT_EQ(TFrmAdvMessageReport::MailLink(QStringLiteral("help@example.org"), QStringLiteral("A & B"),
                                           QStringLiteral("x=1 / 50%\r\nnext?")),
            QStringLiteral("mailto:help@example.org?Subject=A%20%26%20B&Body=x%3D1%20%2F%2050%25%0D%0Anext%3F"));
}

TEST(SplitIntoLinesTest, QuotedItemsAndControlCharacters) {
  QStringList list{QStringLiteral("stale")};
  // Blanks are protected before the split, so leading blanks of a line stay.
  EXPECT_TRUE(TFrmAdvMessageReport::SplitIntoLines(QStringLiteral("\r\n  a b\r\"c\"\"d\"\r\r\te"), QLatin1Char('\r'), list));
  EXPECT_EQ(list, (QStringList{QStringLiteral("  a b"), QStringLiteral("c\"d"), QStringLiteral("e")}));
}

// The details form, answered through its own buttons.
class EmailFormTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageDialogHook(nullptr); }
  static void FillAll(TEmailForm& form) {
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) edit->setText(QStringLiteral("x"));
  }
};

TEST_F(EmailFormTest, CompleteDetailsCloseWithOk) {
  TEmailForm form;
  FillAll(form);
  QTimer::singleShot(0, &form, [&form]() { form.Button2()->click(); });
  EXPECT_EQ(form.exec(), mrOk);
}

TEST_F(EmailFormTest, IncompleteDetailsAskFirstWhenWarned) {
  struct Case {
    const char* answer;  // the warning's button pressed
    bool closes;
  } cases[] = {{"Cancel", false}, {"OK", true}};
  for (const Case& c : cases) {
    TEmailForm form;
    form.WaarschuwenIndienOnvolledig();
    FillAll(form);
    form.FindEdit(QStringLiteral("Edit6b"))->clear();
    static QString answer;
    answer = QString::fromLatin1(c.answer);
    static int warnings;
    warnings = 0;
    SetMessageDialogHook([](TMessageDialogForm& dialog) {
      ++warnings;
      QTimer::singleShot(0, &dialog, [&dialog]() {
        for (QPushButton* b : dialog.DialogButtons())
          if (b->objectName() == answer) b->click();
      });
    });
    bool open = false;
    QTimer::singleShot(0, &form, [&]() {
      form.Button2()->click();
      open = form.isVisible();
      if (open) form.Button1()->click();
    });
    const int result = form.exec();
    EXPECT_EQ(warnings, 1) << c.answer;
    EXPECT_EQ(open, !c.closes) << c.answer;
    EXPECT_EQ(result, c.closes ? mrOk : mrCancel) << c.answer;
    EXPECT_TRUE(form.FindEdit(QStringLiteral("Edit6b"))->text().isEmpty());
  }
}

TEST_F(EmailFormTest, WithoutTheWarningIncompleteDetailsAreAccepted) {
  TEmailForm form;
  QTimer::singleShot(0, &form, [&form]() { form.Button2()->click(); });
  EXPECT_EQ(form.exec(), mrOk);
  EXPECT_EQ(form.ComponentCount() / 2, 12);
}

}  // namespace
