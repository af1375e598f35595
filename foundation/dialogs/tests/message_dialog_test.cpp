/*
 * Runs real message dialogs and answers them from a hook, checking captions, button geometry,
 * results and the count-down. The fixture installs one fixed hook that passes the dialog to
 * g_action, which a test fills with what should happen. Most actions wait on a timer until the
 * dialog's event loop runs; others read the dialog or click at once. The count-down's arithmetic
 * is also tested without a running dialog, by calling its tick by hand.
 */
#include "foundation/dialogs/dialogs_user_interface.h"
#include "foundation/dialogs/message_dialog.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// What the running dialog should do, set per test.
std::function<void(TMessageDialogForm&)> g_action;
// Kept outside the dialog because the caption has to be compared after the dialog has closed.
QString g_lastCaptionSeen;

void RunAction(TMessageDialogForm& dialog) {
  if (g_action) g_action(dialog);
}

// Looks for the object name, which stays the same when a test gives the button its own caption.
// Gives null if the dialog has no such button.
QPushButton* ButtonNamed(TMessageDialogForm& dialog, const QString& name) {
  for (QPushButton* b : dialog.DialogButtons())
    if (b->objectName() == name) return b;
  return nullptr;
}

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageDialogHook(&RunAction); }
  void TearDown() override {
    SetMessageDialogHook(nullptr);
    // Actions may hold references to a test's local variables, so none may stay set for the next
    // test.
    g_action = nullptr;
  }
  // Presses the named button once the dialog runs, after recording its caption.
  static void PressLater(const QString& name) {
    // The name is copied into both lambdas, since they run after PressLater has returned.
    g_action = [name](TMessageDialogForm& dialog) {
      QTimer::singleShot(0, &dialog, [&dialog, name]() {
        QPushButton* b = ButtonNamed(dialog, name);
        ASSERT_NE(b, nullptr);
        g_lastCaptionSeen = b->text();
        b->click();
      });
    };
  }
};

// Captions go to the buttons by their position in the list, so "Stop" belongs to mbYes. The result
// follows the button's kind and not its caption: pressing "Stop" gives mrYes.
TEST_F(MessageDialogTest, OwnCaptionsKeepTheButtonsModalResults) {
  struct Case {
    const char* button;
    const char* caption;
    int result;
  } cases[] = {{"Yes", "Stop", mrYes}, {"No", "Continue", mrNo}};
  for (const Case& c : cases) {
    PressLater(QString::fromLatin1(c.button));
    const int result = MessageDlgCustom(QStringLiteral("Go on?"), QStringLiteral("Question"), mtConfirmation,
                                        {mbYes, mbNo}, {QStringLiteral("Stop"), QStringLiteral("Continue")}, 0, 50, 0,
                                        mrYes);
    EXPECT_EQ(result, c.result) << c.button;
    EXPECT_EQ(g_lastCaptionSeen, QString::fromLatin1(c.caption)) << c.button;
  }
}

// The repeated kind makes one OK button, and the caption at the second position is not used.
TEST_F(MessageDialogTest, KindListedTwiceTakesTheCaptionOfItsFirstPosition) {
  PressLater(QStringLiteral("OK"));
  MessageDlgCustom(QStringLiteral("m"), QStringLiteral("c"), mtInformation, {mbOK, mbOK},
                   {QStringLiteral("First"), QStringLiteral("Second")}, 0, 50, 0, mrOk);
  EXPECT_EQ(g_lastCaptionSeen, QStringLiteral("First"));
}

// The left button keeps its right edge and grows to the left, while the right button moves right
// by the width it gains: one that was 75 wide would move by 55 for a width of 130.
TEST_F(MessageDialogTest, WidthWidensTheLeftButtonLeftwardsAndMovesTheRightOne) {
  QRect yesBefore, noBefore, yesAfter, noAfter;
  g_action = [&](TMessageDialogForm& dialog) {
    yesAfter = ButtonNamed(dialog, QStringLiteral("Yes"))->geometry();
    noAfter = ButtonNamed(dialog, QStringLiteral("No"))->geometry();
    ButtonNamed(dialog, QStringLiteral("No"))->click();
  };
  {
    // A dialog without custom captions or width supplies the geometry to compare with.
    TMessageDialogForm plain(QStringLiteral("Go on?"), mtConfirmation, ButtonSet({mbYes, mbNo}));
    yesBefore = ButtonNamed(plain, QStringLiteral("Yes"))->geometry();
    noBefore = ButtonNamed(plain, QStringLiteral("No"))->geometry();
  }
  MessageDlgCustom(QStringLiteral("Go on?"), QStringLiteral("Question"), mtConfirmation, {mbYes, mbNo},
                   {QStringLiteral("Stop"), QStringLiteral("Continue")}, 0, 130, 0, mrYes);
  EXPECT_EQ(yesAfter.width(), 130);
  EXPECT_EQ(yesAfter.left() + yesAfter.width(), yesBefore.left() + yesBefore.width());
  EXPECT_EQ(noAfter.width(), 130);
  EXPECT_EQ(noAfter.left(), noBefore.left() + 130 - noBefore.width());

  g_action = [&](TMessageDialogForm& dialog) {
    yesAfter = ButtonNamed(dialog, QStringLiteral("Yes"))->geometry();
    ButtonNamed(dialog, QStringLiteral("No"))->click();
  };
  MessageDlgCustom(QStringLiteral("Go on?"), QStringLiteral("Question"), mtConfirmation, {mbYes, mbNo},
                   {QStringLiteral("Stop"), QStringLiteral("Continue")}, 0, 50, 0, mrYes);
  // A width below the button's own does not shrink it: asking for 50 leaves the geometry as it
  // was.
  EXPECT_EQ(yesAfter, yesBefore);
}

TEST_F(MessageDialogTest, CountDownPressesTheTimeoutButton) {
  QString captionDuringCountDown;
  g_action = [&](TMessageDialogForm& dialog) {
    // Reads the title while the count-down runs, after the first ticks have added the time left to
    // it.
    QTimer::singleShot(50, &dialog, [&]() { captionDuringCountDown = dialog.windowTitle(); });
  };
  QElapsedTimer clock;
  clock.start();
  const int result = MessageDlgCustom(QStringLiteral("Continue?"), QStringLiteral("Wait"), mtConfirmation,
                                      {mbYes, mbNo}, {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 50, 400, mrNo);
  EXPECT_EQ(result, mrNo);
  // The limit is below the 400 ms asked for, which leaves room for timers that fire a little
  // early.
  EXPECT_GE(clock.elapsed(), 350);
  EXPECT_TRUE(captionDuringCountDown.startsWith(QStringLiteral("Wait - "))) << captionDuringCountDown.toStdString();
  EXPECT_TRUE(captionDuringCountDown.endsWith(QStringLiteral("s left")));
}

// The count-down would answer No after ten seconds, so mrYes can only come from the click.
TEST_F(MessageDialogTest, UserAnswerBeforeTheTimeIsUpWins) {
  PressLater(QStringLiteral("Yes"));
  EXPECT_EQ(MessageDlgCustom(QStringLiteral("m"), QStringLiteral("c"), mtConfirmation, {mbYes, mbNo},
                             {QStringLiteral("Y"), QStringLiteral("N")}, 0, 50, 10000, mrNo),
            mrYes);
}

TEST_F(MessageDialogTest, TooShortCountDownGivesNoTick) {
  // 40 ms make a period of 0: no tick comes, so after 200 ms the dialog still waits.
  bool stillOpen = false;
  g_action = [&](TMessageDialogForm& dialog) {
    QTimer::singleShot(200, &dialog, [&]() {
      stillOpen = dialog.isVisible();
      ButtonNamed(dialog, QStringLiteral("Yes"))->click();
    });
  };
  EXPECT_EQ(MessageDlgCustom(QStringLiteral("m"), QStringLiteral("c"), mtConfirmation, {mbYes, mbNo},
                             {QStringLiteral("Y"), QStringLiteral("N")}, 0, 50, 40, mrNo),
            mrYes);
  EXPECT_TRUE(stillOpen);
}

// The timer is never started, so the result does not depend on real time. The event starts with
// 10000 ms, and a tick takes off the timer's interval of 100 ms.
TEST(DialogTimerEventTest, FirstTickShowsTheRoundedSecondsLeft) {
  QDialog dialog;
  QPushButton button(&dialog);
  bool clicked = false;
  QObject::connect(&button, &QPushButton::clicked, [&]() { clicked = true; });
  QTimer timer;
  timer.setInterval(100);
  TDialogTimerEvent event(&timer, QStringLiteral("Question"), &dialog, 10000, &button);
  EXPECT_FALSE(event.Fired);
  event.OnTimer();
  EXPECT_TRUE(event.Fired);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Question - 10s left"));  // 9.9 s rounds to 10
  // Together with the tick above this makes 99, which uses 9900 of the 10000 ms. The button must
  // not be pressed while 100 ms are left.
  for (int i = 1; i < 99; ++i) event.OnTimer();
  EXPECT_FALSE(clicked);
  event.OnTimer();  // the hundredth tick
  EXPECT_TRUE(clicked);
}

// A half goes to the even neighbour, where ordinary rounding away from zero would give 1, 2 and 3.
// The status bar's panel widths are rounded with the same function.
TEST(DialogTimerEventTest, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
}

TEST_F(MessageDialogTest, UserInterfaceCountDownEndsWithTheDefaultButton) {
  TDialogsUserInterface ui(QStringLiteral("Title"));
  TMessageDialogRequest request;
  request.Text = QStringLiteral("Delete?");
  request.Buttons = ButtonSet({mbYes, mbNo});
  request.DefaultButton = mbNo;
  request.ButtonCaptions = {QStringLiteral("Delete"), QStringLiteral("Keep")};
  // This request counts in seconds, while MessageDlgCustom takes milliseconds.
  request.CountDownSeconds = 1;
  QString title, yesCaption;
  // The action presses nothing, so only the count-down can end the dialog, and it does so with the
  // default button, No. The title is read before the first tick and therefore still lacks the time
  // left.
  g_action = [&](TMessageDialogForm& dialog) {
    title = dialog.windowTitle();
    yesCaption = ButtonNamed(dialog, QStringLiteral("Yes"))->text();
  };
  EXPECT_EQ(ui.MessageDialog(request), mrNo);
  EXPECT_EQ(title, QStringLiteral("Title"));
  EXPECT_EQ(yesCaption, QStringLiteral("Delete"));
}

}  // namespace
