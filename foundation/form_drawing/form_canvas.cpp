#include "foundation/form_drawing/form_canvas.h"

#include "foundation/drawing.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

int FormRound(double Value) { return static_cast<int>(std::nearbyint(Value)); }

int ScaledFontSize(int NominalSize, double Scale) { return FormRound(NominalSize * Scale); }

QString PaddedNumber(int Value, int Digits) { return QString::number(Value).rightJustified(Digits, u'0'); }

void SetFormFont(QPainter* Canvas, const QString& Name, int Size) {
  if (!Canvas) return;
  QFont font = Canvas->font();
  font.setFamily(Name);
  Canvas->setFont(font);
  SetFormFontSize(Canvas, Size);
}

void SetFormFontSize(QPainter* Canvas, int Size) {
  if (!Canvas) return;
  // Points to device pixels, once: a point is 1/72 inch of the device.
  const int dpi = Canvas->device() ? Canvas->device()->logicalDpiY() : 96;
  QFont font = Canvas->font();
  font.setPixelSize(std::max(1, FormRound(Size * dpi / 72.0)));
  Canvas->setFont(font);
}

void SetFormFontColor(QPainter* Canvas, const QColor& Color) {
  if (Canvas) Canvas->setPen(Color);
}

void SetFormBrushClear(QPainter* Canvas) {
  if (Canvas) Canvas->setBackgroundMode(Qt::TransparentMode);
}

int TextWidth(QPainter* Canvas, const QString& Text) {
  return Canvas ? Canvas->fontMetrics().horizontalAdvance(Text) : 0;
}

int TextHeight(QPainter* Canvas, const QString& Text) {
  Q_UNUSED(Text);
  return Canvas ? Canvas->fontMetrics().height() : 0;
}

void TextOut(QPainter* Canvas, int X, int Y, const QString& Text) {
  if (!Canvas || Text.isEmpty()) return;
  const QFontMetricsF metrics(Canvas->font(), Canvas->device());
  Canvas->drawText(QPointF(X, Y + metrics.ascent()), Text);
}

void TextOutRight(QPainter* Canvas, int X, int Y, const QString& Text) {
  TextOut(Canvas, X - TextWidth(Canvas, Text), Y, Text);
}

void TextOutCentred(QPainter* Canvas, int X, double CellWidth, int Y, const QString& Text) {
  TextOut(Canvas, X + FormRound((CellWidth - TextWidth(Canvas, Text)) / 2), Y, Text);
}

void TextOutBoxes(QPainter* Canvas, int X, int Y, int Pitch, const QString& Text) {
  for (qsizetype i = 0; i < Text.size(); ++i) TextOut(Canvas, X + static_cast<int>(i) * Pitch, Y, Text.mid(i, 1));
}

void TextOutBoxesRightToLeft(QPainter* Canvas, int X, int Y, int Pitch, const QString& Text) {
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) TextOut(Canvas, X - static_cast<int>(n - 1 - i) * Pitch, Y, Text.mid(i, 1));
}

void TextOutDown(QPainter* Canvas, int X, int Y, const QString& Text) {
  if (!Text.isEmpty()) TextOutRotated(Canvas, X, Y, 2700, Text);
}

void TextOutDownEndingAt(QPainter* Canvas, int X, int Y, const QString& Text) {
  TextOutDown(Canvas, X, Y - TextWidth(Canvas, Text), Text);
}
