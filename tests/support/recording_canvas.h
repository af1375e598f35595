#pragma once
// A canvas that records what a paper form draws on it instead of painting pixels: every text
// with the top-left corner of its cell, its advance width, its direction and font, every
// picture with its target rectangle, every filled rectangle. A document of such pages plays the
// caller of a form: it hands out the first page and makes every further page on request.

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TRecordingPaintEngine;

namespace dovrin::test {

struct TDrawnText {
  QString Text;
  int X = 0;      // the corner of the text's cell: left and top for level text,
  int Y = 0;      // right and top for text running downwards
  int Width = 0;  // the advance of the text
  bool Down = false;
  QString Family;
  int PixelSize = 0;
  QColor Color;
  bool Opaque = false;
  int Right() const { return X + Width; }  // where level text ends
  int Bottom() const { return Y + Width; }  // where downward text ends
};

struct TDrawnPicture {
  QRect Target;
  QSize Size;
};

class TRecordingPage : public QPaintDevice {
 public:
  TRecordingPage(int Width, int Height, int Dpi);
  ~TRecordingPage() override;

  QPaintEngine* paintEngine() const override;

  std::vector<TDrawnText> Texts;
  std::vector<TDrawnPicture> Pictures;
  std::vector<std::pair<QRect, QColor>> Fills;

  // The texts equal to Text, in drawing order.
  std::vector<TDrawnText> All(const QString& Text) const;
  // The only text equal to Text; fails the test when there is none or more than one.
  TDrawnText One(const QString& Text) const;
  bool Has(const QString& Text) const { return !All(Text).empty(); }
  // The texts drawn at the point (within Tolerance pixels), in drawing order.
  std::vector<TDrawnText> At(int X, int Y, int Tolerance = 1) const;
  // The text of the first of them, or "<none>".
  QString TextAt(int X, int Y, int Tolerance = 1) const;
  // The characters drawn one by one on the row Y (within one pixel) whose corners lie from X on,
  // joined in the order of their X.
  QString RowText(int Y, int FromX = 0, int ToX = 1 << 30) const;

 protected:
  int metric(PaintDeviceMetric Metric) const override;

 private:
  int FWidth;
  int FHeight;
  int FDpi;
  std::unique_ptr<TRecordingPaintEngine> FEngine;
};

// The pages of one drawing, each with its own painter. A new page comes with the painter's
// default font, as a fresh canvas would.
class TRecordingDocument {
 public:
  TRecordingDocument(int Width = 2480, int Height = 3508, int Dpi = 300);
  ~TRecordingDocument();

  QPainter* First();
  std::function<QPainter*()> Next();
  void End();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TRecordingPage& Page(int Index) { return *FPages.at(static_cast<size_t>(Index)); }
  // Calls of Next.
  int NextCalls = 0;

 private:
  QPainter* NewPage();

  int FWidth;
  int FHeight;
  int FDpi;
  std::vector<std::unique_ptr<TRecordingPage>> FPages;
  std::vector<std::unique_ptr<QPainter>> FPainters;
};

}  // namespace dovrin::test
