#include "foundation/drawing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

void TextOutRotated(QPainter* Canvas, int X, int Y, int Angle, const QString& Text) {
  if (!Canvas || QCoreApplication::closingDown()) return;
  const int escapement = static_cast<int>(static_cast<unsigned>(Angle) & 0xFFFFu);
  Canvas->save();
  Canvas->setBackgroundMode(Qt::TransparentMode);
  Canvas->translate(X, Y);
  Canvas->rotate(-escapement / 10.0);
  Canvas->drawText(0, QFontMetrics(Canvas->font()).ascent(), Text);
  Canvas->restore();
}
