#include "foundation/form_drawing/form_pages.h"

#include "platform/exception.h"
#include "platform/save_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <memory>

namespace {

constexpr double kA4WidthMM = 210.0;
constexpr double kA4HeightMM = 297.0;

}  // namespace

void DrawFormToPdf(const QString& FileName, const TFormDrawing& Drawing, int Resolution) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    if (!painter.isActive()) throw Exception(QStringLiteral("The PDF file could not be started: ") + FileName);
    const QRect page = writer.pageLayout().paintRectPixels(Resolution);
    TNextPageFunction next = [&writer, &painter]() -> QPainter* {
      writer.newPage();
      return &painter;
    };
    Drawing(&painter, page.width(), page.height(), 1.0, next);
    painter.end();
  }
  QString reason;
  if (!SaveFileAtOnce(FileName, buffer.data(), reason))
    throw Exception(QStringLiteral("The PDF file could not be written: ") + FileName + QStringLiteral(": ") + reason);
}

std::vector<QImage> DrawFormToImages(int Width, const TFormDrawing& Drawing) {
  const int height = static_cast<int>(std::lround(Width * kA4HeightMM / kA4WidthMM));
  const int dotsPerMeter = static_cast<int>(std::lround(Width / (kA4WidthMM / 1000.0)));
  std::vector<QImage> pages;
  std::unique_ptr<QPainter> painter;
  auto newPage = [&]() -> QPainter* {
    QFont font;
    if (painter) {
      font = painter->font();
      painter->end();
    }
    QImage image(Width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    pages.push_back(std::move(image));
    painter = std::make_unique<QPainter>(&pages.back());
    if (pages.size() > 1) painter->setFont(font);
    return painter.get();
  };
  pages.reserve(8);
  QPainter* first = newPage();
  Drawing(first, Width, height, 1.0, [&]() { return newPage(); });
  if (painter) painter->end();
  return pages;
}
