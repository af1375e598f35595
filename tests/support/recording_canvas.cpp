#include "tests/support/recording_canvas.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

class TRecordingPaintEngine : public QPaintEngine {
 public:
  explicit TRecordingPaintEngine(dovrin::test::TRecordingPage& Page) : QPaintEngine(AllFeatures), FPage(Page) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }
  void updateState(const QPaintEngineState&) override {}

  void drawTextItem(const QPointF& P, const QTextItem& Item) override {
    const QTransform transform = state->transform();
    dovrin::test::TDrawnText text;
    text.Text = Item.text();
    const QPointF corner = transform.map(QPointF(P.x(), P.y() - Item.ascent()));
    text.X = static_cast<int>(std::lround(corner.x()));
    text.Y = static_cast<int>(std::lround(corner.y()));
    text.Width = static_cast<int>(std::lround(Item.width()));
    text.Down = std::abs(transform.m11()) < 0.5 && transform.m12() > 0.5;
    text.Family = Item.font().family();
    text.PixelSize = Item.font().pixelSize();
    text.Color = state->pen().color();
    text.Opaque = state->backgroundMode() == Qt::OpaqueMode;
    FPage.Texts.push_back(text);
  }
  void drawImage(const QRectF& R, const QImage& Image, const QRectF&, Qt::ImageConversionFlags) override {
    FPage.Pictures.push_back({state->transform().mapRect(R).toRect(), Image.size()});
  }
  void drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF&) override {
    FPage.Pictures.push_back({state->transform().mapRect(R).toRect(), Pixmap.size()});
  }
  void drawRects(const QRectF* Rects, int Count) override {
    for (int i = 0; i < Count; ++i)
      FPage.Fills.emplace_back(state->transform().mapRect(Rects[i]).toRect(), state->brush().color());
  }
  void drawRects(const QRect* Rects, int Count) override {
    for (int i = 0; i < Count; ++i) FPage.Fills.emplace_back(state->transform().mapRect(Rects[i]), state->brush().color());
  }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawEllipse(const QRectF&) override {}

 private:
  dovrin::test::TRecordingPage& FPage;
};

namespace dovrin::test {

TRecordingPage::TRecordingPage(int Width, int Height, int Dpi)
    : FWidth(Width), FHeight(Height), FDpi(Dpi), FEngine(std::make_unique<TRecordingPaintEngine>(*this)) {}

TRecordingPage::~TRecordingPage() = default;

QPaintEngine* TRecordingPage::paintEngine() const { return FEngine.get(); }

int TRecordingPage::metric(PaintDeviceMetric Metric) const {
  switch (Metric) {
    case PdmWidth: return FWidth;
    case PdmHeight: return FHeight;
    case PdmWidthMM: return static_cast<int>(std::lround(FWidth * 25.4 / FDpi));
    case PdmHeightMM: return static_cast<int>(std::lround(FHeight * 25.4 / FDpi));
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(Metric);
  }
}

std::vector<TDrawnText> TRecordingPage::All(const QString& Text) const {
  std::vector<TDrawnText> found;
  for (const TDrawnText& t : Texts)
    if (t.Text == Text) found.push_back(t);
  return found;
}

TDrawnText TRecordingPage::One(const QString& Text) const {
  const auto found = All(Text);
  EXPECT_EQ(found.size(), 1u) << "text \"" << Text.toStdString() << "\"";
  return found.empty() ? TDrawnText{} : found.front();
}

std::vector<TDrawnText> TRecordingPage::At(int X, int Y, int Tolerance) const {
  std::vector<TDrawnText> found;
  for (const TDrawnText& t : Texts)
    if (std::abs(t.X - X) <= Tolerance && std::abs(t.Y - Y) <= Tolerance) found.push_back(t);
  return found;
}

QString TRecordingPage::TextAt(int X, int Y, int Tolerance) const {
  const auto found = At(X, Y, Tolerance);
  return found.empty() ? QStringLiteral("<none>") : found.front().Text;
}

QString TRecordingPage::RowText(int Y, int FromX, int ToX) const {
  std::vector<TDrawnText> row;
  for (const TDrawnText& t : Texts)
    if (!t.Down && std::abs(t.Y - Y) <= 1 && t.X >= FromX && t.X < ToX) row.push_back(t);
  std::stable_sort(row.begin(), row.end(), [](const TDrawnText& a, const TDrawnText& b) { return a.X < b.X; });
  QString text;
  for (const TDrawnText& t : row) text += t.Text;
  return text;
}

TRecordingDocument::TRecordingDocument(int Width, int Height, int Dpi) : FWidth(Width), FHeight(Height), FDpi(Dpi) {}

TRecordingDocument::~TRecordingDocument() { End(); }

QPainter* TRecordingDocument::NewPage() {
  if (!FPainters.empty() && FPainters.back()->isActive()) FPainters.back()->end();
  FPages.push_back(std::make_unique<TRecordingPage>(FWidth, FHeight, FDpi));
  FPainters.push_back(std::make_unique<QPainter>(FPages.back().get()));
  return FPainters.back().get();
}

QPainter* TRecordingDocument::First() { return FPages.empty() ? NewPage() : FPainters.front().get(); }

std::function<QPainter*()> TRecordingDocument::Next() {
  return [this]() {
    ++NextCalls;
    return NewPage();
  };
}

void TRecordingDocument::End() {
  for (auto& painter : FPainters)
    if (painter->isActive()) painter->end();
}

}  // namespace dovrin::test
