#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "foundation/form_drawing/form_background.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/form_drawing/form_pages.h"
#include "foundation/log.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/test_environment.h"

namespace {

using dovrin::test::TRecordingDocument;

struct PlacementCase {
  const char* name;
  TFormPlacement placement;
  double scale;
  QRect expected;
};

// A4 at 300 dpi: 2480 x 3508 pixels. Expected rectangles worked out by hand from the rules.
TEST(FormGeometry, PictureRectangles) {
  const PlacementCase cases[] = {
      {"full page", fpFullPage, 1, QRect(0, 0, 2480, 3508)},
      // w = Round(2356) = 2356, h = Round(3332.6) = 3333, left = 124 div 2, top = 175 div 2
      {"95 % centred", fpCentred95, 1, QRect(62, 87, 2356, 3333)},
      // Round(2.5) is 2: halves go to the even neighbour
      {"scale margin", fpScaleMargin, 2.5, QRect(2, 2, 2476, 3504)},
      {"scale margin 3.5", fpScaleMargin, 3.5, QRect(4, 4, 2472, 3500)},
      // a = Round(111.6) = 112; right edge 2480 - Round(99.2) = 2381; bottom edge 3508 - 112
      {"client listing", fpClientListingMargin, 1, QRect(112, 112, 2381 - 112, 3396 - 112)},
  };
  for (const PlacementCase& c : cases)
    EXPECT_EQ(FormPictureRect(c.placement, 2480, 3508, c.scale), c.expected) << c.name;
}

TEST(FormGeometry, FractionsRoundHalvesToEvenAndAddTheOffset) {
  const TFormGeometry g(2, 10, 100, 200);
  EXPECT_EQ(g.X(0.25), 100);  // 0.5 -> 0
  EXPECT_EQ(g.X(0.75), 102);  // 1.5 -> 2
  EXPECT_EQ(g.Y(0.25), 202);  // 2.5 -> 2
  EXPECT_EQ(g.Y(0.35), 204);  // 3.5 -> 4
  EXPECT_EQ(g.YOfWidth(0.75), 202);
  EXPECT_EQ(g.StepY(0.35), 4);
  // A sum rounded once: 0.25 * 10 + 0.1 * 10 = 3.5 -> 4, where rounding each part gives 2 + 1.
  EXPECT_EQ(g.YSum(0.25, 0.1), 204);
  const TFormGeometry centred = TFormGeometry::Picture(FormPictureRect(fpCentred95, 2480, 3508), true);
  EXPECT_EQ(centred.X(0.35), 62 + 825);  // Round(0.35 * 2356) = Round(824.6)
  EXPECT_EQ(TFormGeometry::Picture(QRect(62, 87, 2356, 3333), false).X(0.35), 825);
}

TEST(FormCanvas, FontSizesArePointsOfTheDevice) {
  TRecordingDocument doc(2480, 3508, 300);
  QPainter* canvas = doc.First();
  SetFormFont(canvas, QStringLiteral("Arial"), 12);
  EXPECT_EQ(canvas->font().pixelSize(), 50);  // 12 pt at 300 dpi
  EXPECT_EQ(canvas->font().family(), QStringLiteral("Arial"));
  TRecordingDocument screen(794, 1123, 96);
  SetFormFont(screen.First(), QStringLiteral("Courier New"), 12);
  EXPECT_EQ(screen.First()->font().pixelSize(), 16);
  EXPECT_EQ(ScaledFontSize(12, 0.625), 8);  // 7.5 -> 8
  EXPECT_EQ(ScaledFontSize(10, 0.25), 2);   // 2.5 -> 2
}

TEST(FormCanvas, TextPrimitivesPlaceTheirCells) {
  TRecordingDocument doc;
  QPainter* canvas = doc.First();
  SetFormFont(canvas, QStringLiteral("Arial"), 12);
  TextOut(canvas, 100, 200, QStringLiteral("plain"));
  TextOutRight(canvas, 900, 300, QStringLiteral("1234,50"));
  TextOutCentred(canvas, 1000, 400, 400, QStringLiteral("DAP"));
  TextOutBoxes(canvas, 100, 500, 60, QStringLiteral("0312"));
  TextOutBoxesRightToLeft(canvas, 1000, 600, 50, QStringLiteral("456"));
  TextOutDown(canvas, 1500, 700, QStringLiteral("down"));
  TextOutDownEndingAt(canvas, 1600, 2000, QStringLiteral("ends"));
  doc.End();
  const auto& page = doc.Page(0);

  const auto plain = page.One(QStringLiteral("plain"));
  EXPECT_EQ(plain.X, 100);
  EXPECT_EQ(plain.Y, 200);
  EXPECT_FALSE(plain.Down);
  EXPECT_EQ(plain.PixelSize, 50);

  EXPECT_NEAR(page.One(QStringLiteral("1234,50")).Right(), 900, 1);
  const auto dap = page.One(QStringLiteral("DAP"));
  EXPECT_NEAR(dap.X - 1000, 1400 - dap.Right(), 2);  // as much room on both sides

  EXPECT_EQ(page.RowText(500), QStringLiteral("0312"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page.At(100 + 60 * i, 500).size(), 1u) << i;
  EXPECT_EQ(page.TextAt(1000, 600), QStringLiteral("6"));
  EXPECT_EQ(page.TextAt(900, 600), QStringLiteral("4"));

  const auto down = page.One(QStringLiteral("down"));
  EXPECT_TRUE(down.Down);
  EXPECT_EQ(down.X, 1500);
  EXPECT_EQ(down.Y, 700);
  EXPECT_NEAR(page.One(QStringLiteral("ends")).Bottom(), 2000, 1);
}

class CapturedLog : public ILogView {
 public:
  CapturedLog() { EnsureApplicationLog()->SetLogLines(this); }
  ~CapturedLog() override { EnsureApplicationLog()->SetLogLines(nullptr); }
  void Clear() override {}
  void AppendLine(const QString& line, const TLogColor&) override { Lines << line; }
  QStringList Lines;
};

TEST(FormBackground, PicturesFromBitmapAndJPEGFiles) {
  const QString folder = dovrin::test::NewTempFolder();
  QImage source(40, 20, QImage::Format_RGB32);
  source.fill(QColor(200, 30, 30));
  ASSERT_TRUE(source.save(folder + "/form.bmp", "BMP"));
  // Written by Qt's own encoder, read back by ours.
  ASSERT_TRUE(source.save(folder + "/form.jpg", "JPEG", 95));
  QFile garbage(folder + "/broken.jpg");
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not a picture");
  garbage.close();

  const QImage bmp = LoadFormPicture(folder + "/form.bmp");
  EXPECT_EQ(bmp.size(), QSize(40, 20));
  const QImage jpg = LoadFormPicture(folder + "/form.jpg");
  ASSERT_EQ(jpg.size(), QSize(40, 20));
  const QColor middle = jpg.pixelColor(20, 10);
  EXPECT_NEAR(middle.red(), 200, 8);
  EXPECT_NEAR(middle.green(), 30, 8);
  EXPECT_NEAR(middle.blue(), 30, 8);

  QString error;
  EXPECT_TRUE(LoadFormPicture(folder + "/broken.jpg", &error).isNull());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(LoadFormPicture(folder + "/absent.bmp").isNull());
}

TEST(FormBackground, AMissingPictureLeavesWhitePagesAndIsLoggedOnce) {
  const QString folder = dovrin::test::NewTempFolder();
  QImage source(10, 10, QImage::Format_RGB32);
  source.fill(Qt::black);
  ASSERT_TRUE(source.save(folder + "/there.bmp", "BMP"));
  CapturedLog log;
  TRecordingDocument doc(1000, 1400, 120);
  TFormBackgrounds backgrounds;
  const QRect rect = FormPictureRect(fpCentred95, 1000, 1400);
  backgrounds.DrawPage(doc.First(), 1000, 1400, rect, folder + "/there.bmp");
  auto next = doc.Next();
  backgrounds.DrawPage(next(), 1000, 1400, rect, folder + "/gone.bmp");
  backgrounds.DrawPage(next(), 1000, 1400, rect, folder + "/gone.bmp");
  doc.End();

  ASSERT_EQ(doc.Page(0).Pictures.size(), 1u);
  EXPECT_EQ(doc.Page(0).Pictures[0].Target, rect);
  for (int p = 1; p < 3; ++p) {
    EXPECT_TRUE(doc.Page(p).Pictures.empty());
    ASSERT_FALSE(doc.Page(p).Fills.empty());
    EXPECT_EQ(doc.Page(p).Fills.front().first, QRect(0, 0, 1000, 1400));
    EXPECT_EQ(doc.Page(p).Fills.front().second, QColor(Qt::white));
  }
  EXPECT_EQ(backgrounds.Missing(), QStringList{folder + "/gone.bmp"});
  EXPECT_EQ(log.Lines.filter(QStringLiteral("gone.bmp")).size(), 1);
}

TEST(FormPages, PdfHasOnePagePerCanvasAndAFailedDrawingLeavesNoFile) {
  const QString folder = dovrin::test::NewTempFolder();
  const QString file = folder + "/form.pdf";
  int width = 0, height = 0;
  DrawFormToPdf(file, [&](QPainter* canvas, int w, int h, double scale, const TNextPageFunction& next) {
    width = w, height = h;
    EXPECT_EQ(scale, 1.0);
    SetFormFont(canvas, QStringLiteral("Arial"), 12);
    TextOut(canvas, 100, 100, QStringLiteral("page one"));
    TextOut(next(), 100, 100, QStringLiteral("page two"));
    TextOut(next(), 100, 100, QStringLiteral("page three"));
  });
  // A4 (595 x 842 points) at 300 dpi
  EXPECT_NEAR(width, 2480, 1);
  EXPECT_NEAR(height, 3508, 1);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(pdf.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("%PDF")));
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);

  const QString failed = folder + "/failed.pdf";
  EXPECT_ANY_THROW(DrawFormToPdf(failed, [](QPainter*, int, int, double, const TNextPageFunction&) {
    throw std::runtime_error("drawing failed");
  }));
  EXPECT_FALSE(QFile::exists(failed));
}

TEST(FormPages, ImagesAreA4AndKeepTheFontOfThePageBefore) {
  const auto pages = DrawFormToImages(827, [](QPainter* canvas, int w, int h, double, const TNextPageFunction& next) {
    EXPECT_EQ(w, 827);
    EXPECT_EQ(h, 1170);  // 827 * 297 / 210
    SetFormFont(canvas, QStringLiteral("Arial"), 12);
    QPainter* second = next();
    EXPECT_EQ(second->font().pixelSize(), 17);  // 12 pt at 100 dpi
    TextOut(second, 10, 10, QStringLiteral("X"));
  });
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].pixelColor(400, 600), QColor(Qt::white));
}

}  // namespace
