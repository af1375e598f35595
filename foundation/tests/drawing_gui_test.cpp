#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "foundation/drawing.h"

namespace {

TEST(Drawing, RotatedTextRunsDownwards) {
  QImage image(200, 200, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(20);
  painter.setFont(font);
  TextOutRotated(&painter, 100, 20, 2700, QStringLiteral("MMMMMM"));
  EXPECT_EQ(painter.font(), font);
  painter.end();
  int minX = 200, maxX = -1, minY = 200, maxY = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0);
  EXPECT_GE(minY, 20);                  // starts at the point and goes down
  EXPECT_GT(maxY - minY, maxX - minX);  // taller than wide
  EXPECT_LE(maxX, 100);                 // downwards text lies left of the point
}

}  // namespace
