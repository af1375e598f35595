/*
 * Checks the busy screen's single shared instance and the layout of the main window's status bar.
 * The busy screen is driven through static calls, so its current screen, its tick counter and the
 * application's override cursor carry over from one test to the next, and each test that shows it
 * hides it again. The status bar tests compare the computed widths and texts and then run the
 * progress driver on a real bar.
 */
#include "foundation/dialogs/busy_screen.h"
#include "foundation/dialogs/progress_status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TEST(BusyScreenTest, OneScreenAtATimeWithTheLatestMessage) {
  TBusyScreen::HideBusyScreen();  // nothing shown: nothing happens
  EXPECT_EQ(TBusyScreen::Current(), nullptr);
  TBusyScreen::ShowBusyScreen(QStringLiteral("Upgrading"));
  TBusyScreen* first = TBusyScreen::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  TBusyScreen::ShowBusyScreen(QStringLiteral("Step 2"));
  EXPECT_EQ(TBusyScreen::Current(), first);
  EXPECT_EQ(first->LabelMsg()->text(), QStringLiteral("Step 2"));
  int screens = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TBusyScreen*>(w)) ++screens;
  EXPECT_EQ(screens, 1);
  TBusyScreen::HideBusyScreen();
  EXPECT_EQ(TBusyScreen::Current(), nullptr);
  // Override cursors form a stack. Null here means that two calls to show and one to hide left no
  // wait cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyScreenTest, PleaseWaitRunsThroughSeventeenDots) {
  // Starting at 17 makes the first tick wrap to no dots, so caption i has i dots up to 17 and the
  // nineteenth tick starts again.
  TBusyScreen::SetTickCounter(17);
  TBusyScreen::ShowBusyScreen(QString());
  TBusyScreen* screen = TBusyScreen::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LabelPleaseWait()->text(), QStringLiteral("Please wait...."));
  // Real ticks would slip in between the calls made by hand and shift the captions.
  screen->Timer1()->stop();
  QStringList captions;
  for (int i = 0; i < 19; ++i) {
    screen->Timer1Timer();
    captions << screen->LabelPleaseWait()->text();
  }
  EXPECT_EQ(captions[0], QStringLiteral("Please wait"));
  EXPECT_EQ(captions[1], QStringLiteral("Please wait."));
  EXPECT_EQ(captions[17], QStringLiteral("Please wait") + QString(17, QLatin1Char('.')));
  EXPECT_EQ(captions[18], QStringLiteral("Please wait"));
  TBusyScreen::HideBusyScreen();
}

// The text needs 20 pixels more than it measures. The cases are a text that fits the normal share,
// one that borrows from panel 1, one that just reaches the limit of 453 and one far beyond it.
TEST(ProgressStatusBarTest, MainWindowPanelWidths) {
  struct Case {
    int textWidth;
    std::vector<int> widths;
  } cases[] = {
      {50, {349, 104, 299, 199, 49}},
      {380, {400, 53, 299, 199, 49}},
      {433, {448, 5, 299, 199, 49}},
      {900, {448, 5, 299, 199, 49}},
  };
  for (const Case& c : cases) EXPECT_EQ(TPelmoProgressStatusBar::MainFormPanelWidths(1000, c.textWidth), c.widths) << c.textWidth;
}

TEST(ProgressStatusBarTest, ConnectionTextAndLayoutFromTheRegistry) {
  EXPECT_EQ(TPelmoProgressStatusBar::MainFormPanelText(QStringLiteral("Test DB"), 1, 435),
            QStringLiteral("Current Database used: Test DB  -  Test Database  -  Database version 435"));
  EXPECT_EQ(TPelmoProgressStatusBar::MainFormPanelText(QStringLiteral("Prod"), 0, -1),
            QStringLiteral("Current Database used: Prod  -  Production Database"));

  TStatusBar bar;
  bar.resize(1000, 20);
  // Declared after the bar so that it is destroyed first: the driver makes it a child of the bar,
  // and a parent deletes the children it still has.
  QProgressBar progress;
  TPelmoProgressStatusBar driver(&progress, &bar, 3, 2);
  driver.SetStatusBarFieldsMainForm(-1);
  ASSERT_EQ(bar.Panels().size(), 5u);
  EXPECT_FALSE(bar.SimplePanel());
  // These are the fallback values for the description and the sort, so the registry used by the
  // test must hold no others.
  EXPECT_TRUE(bar.Panels()[0].Text.startsWith(QStringLiteral("Current Database used: Talvik  -  Production Database")));
  int sum = 0;
  for (const TStatusPanel& p : bar.Panels()) sum += p.Width;
  EXPECT_EQ(sum, 1000);
  EXPECT_EQ(bar.Panels()[3].Style, psOwnerDraw);
  EXPECT_EQ(progress.parentWidget(), &bar);
  const QRect panel = bar.PanelRect(3);
  // The bar is never shown, so this position comes from the direct placement and not from a paint.
  EXPECT_EQ(progress.geometry().left(), panel.left());
  EXPECT_EQ(progress.width(), panel.width() - 15);

  driver.SetProgressBarFields(10, QStringLiteral("Renumbering"));
  EXPECT_EQ(bar.Panels()[2].Text, QStringLiteral("Renumbering"));
  driver.AddValueToProgressBarPosition(4);
  EXPECT_EQ(progress.value(), 4);
  driver.ResetProgressBarFields();
  EXPECT_EQ(progress.maximum(), 0);
  EXPECT_TRUE(bar.Panels()[2].Text.isEmpty());
}
