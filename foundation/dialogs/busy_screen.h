#pragma once
// The busy screen: a borderless, semi-transparent window that stays on top during long database
// work, with an animated "Please wait" text and a message. At most one exists at a time.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class TBusyScreen : public QWidget {
  Q_OBJECT
 public:
  // Shows the screen (made on first use) with the message; a second call only changes the text.
  // Where the program has no room to draw (room_to_draw.h) nothing is shown or drawn.
  static void ShowBusyScreen(const QString& text);
  // Closes and frees the screen; does nothing when none is shown.
  static void HideBusyScreen();
  // The screen on display, nullptr when none.
  static TBusyScreen* Current();

  QLabel* LabelPleaseWait() const { return labelPleaseWait_; }
  QLabel* LabelMsg() const { return labelMsg_; }
  QTimer* Timer1() const { return timer1_; }

  // One tick of the animation (every 250 ms).
  void Timer1Timer();
  // The tick counter shared by every busy screen of the run; starts at 17.
  static int TickCounter();
  static void SetTickCounter(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBusyScreen();
  void FormCreate();

  QLabel* labelPleaseWait_ = nullptr;
  QLabel* labelMsg_ = nullptr;
  QTimer* timer1_ = nullptr;
};
