#include "foundation/dialogs/busy_screen.h"

#include "foundation/dialogs/room_to_draw.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {
TBusyScreen* g_screen = nullptr;
int g_ticks = 17;

QFont TahomaBold(int pixelHeight) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelHeight);
  font.setBold(true);
  return font;
}
}  // namespace

TBusyScreen::TBusyScreen() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(QStringLiteral("BusyScreen"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowOpacity(191.0 / 255.0);
  setFixedSize(396, 198);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  labelPleaseWait_ = new QLabel(QStringLiteral("Please wait...."), this);
  labelPleaseWait_->setObjectName(QStringLiteral("LabelPleaseWait"));
  labelPleaseWait_->setGeometry(32, 22, 332, 73);
  labelPleaseWait_->setFont(TahomaBold(29));
  labelPleaseWait_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  labelPleaseWait_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  labelPleaseWait_->setWordWrap(true);

  labelMsg_ = new QLabel(QStringLiteral("LabelMsg"), this);
  labelMsg_->setObjectName(QStringLiteral("LabelMsg"));
  labelMsg_->setGeometry(32, 101, 332, 73);
  labelMsg_->setFont(TahomaBold(16));
  labelMsg_->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
  labelMsg_->setAlignment(Qt::AlignCenter);
  labelMsg_->setWordWrap(true);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(250);
  connect(timer1_, &QTimer::timeout, this, &TBusyScreen::Timer1Timer);
  FormCreate();
  timer1_->start();

  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void TBusyScreen::FormCreate() {
  labelMsg_->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TBusyScreen::paintEvent(QPaintEvent*) {
  // The blue panel, darker at the top, with a bevelled edge.
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor(20, 60, 130));
  gradient.setColorAt(1, QColor(90, 150, 220));
  painter.fillRect(rect(), gradient);
  painter.setPen(QColor(160, 200, 240));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(QColor(10, 30, 80));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

void TBusyScreen::Timer1Timer() {
  if (!RoomToDraw()) return;
  if (g_ticks < 17) {
    ++g_ticks;
    labelPleaseWait_->setText(labelPleaseWait_->text() + QLatin1Char('.'));
  } else {
    g_ticks = 0;
    labelPleaseWait_->setText(QStringLiteral("Please wait"));
  }
  QCoreApplication::processEvents();
  QThread::msleep(1);
}

int TBusyScreen::TickCounter() { return g_ticks; }
void TBusyScreen::SetTickCounter(int value) { g_ticks = value; }
TBusyScreen* TBusyScreen::Current() { return g_screen; }

void TBusyScreen::ShowBusyScreen(const QString& text) {
  // Without room to draw it the screen is not shown, nor a shown one drawn anew: the work it
  // stands for goes on without it.
  if (!RoomToDraw()) return;
  if (!g_screen) {
    g_screen = new TBusyScreen();
    g_screen->show();
  }
  g_screen->labelMsg_->setText(text);
  QCoreApplication::processEvents();
  QThread::msleep(1);
}

void TBusyScreen::HideBusyScreen() {
  if (!g_screen) return;
  QApplication::restoreOverrideCursor();
  TBusyScreen* screen = g_screen;
  g_screen = nullptr;
  screen->close();
  delete screen;
}
