// The Intrastat forms drawn through the program's own page makers: PDF pages for files and
// printing, images for previews.

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include "foundation/form_drawing/form_pages.h"
#include "intrastat/paper_forms/fr_intrastat_form.h"
#include "intrastat/paper_forms/gb_intrastat_form.h"
#include "intrastat/paper_forms/it_intrastat_form.h"
#include "intrastat/paper_forms/tests/intrastat_form_fixture.h"

namespace {

using namespace dovrin::test;

using TFormEntry = void (*)(const TIntrastatReturn&, TIntrastatReportType, QPainter*, int, int, double,
                            const TNextPageFunction&);

struct OutputCase {
  const char* name;
  TCountry country;
  TFormEntry draw;
  int lines;
  int pages;
};

const QStringList kItalianDeclarant = {QStringLiteral("RadioButtonMonthlyReturn=1"), QStringLiteral("SpinEditPeriod=3"),
                                       QStringLiteral("SpinEditYear=2014")};

void DrawItalian(const TIntrastatReturn& Return, TIntrastatReportType Flow, QPainter* Canvas, int Height, int Width,
                 double Scale, const TNextPageFunction& Next) {
  DrawIntrastatReturnIT(Return, &kItalianDeclarant, Flow, Canvas, Height, Width, Scale, Next);
}

const OutputCase kCases[] = {
    {"French", laFR, DrawIntrastatReturnFR, 23, 3},
    {"United Kingdom", laGB, DrawIntrastatReturnGB, 21, 3},
    {"Italian", laIT, DrawItalian, 23, 4},
};

// The share of the image's pixels that are not white.
double InkShare(const QImage& Image) {
  qint64 ink = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
  return double(ink) / (double(Image.width()) * Image.height());
}

TEST(IntrastatFormOutput, PdfPagesAndPreviewImages) {
  for (const OutputCase& c : kCases) {
    TFormSettings settings;
    TFormReturn r(c.country, it_Sales, EncodeDate(2014, 3, 1), c.lines);
    r.Warehouse->CompanyXML = CompanyXML(QStringLiteral("Declarant"), QStringLiteral("01"), {});
    auto drawing = [&](QPainter* canvas, int w, int h, double scale, const TNextPageFunction& next) {
      c.draw(*r.Return, it_Sales, canvas, h, w, scale, next);
    };
    const QString file = NewTempFolder() + QStringLiteral("/form.pdf");
    DrawFormToPdf(file, drawing);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_EQ(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))),
              c.pages)
        << c.name;

    const auto images = DrawFormToImages(1240, drawing);
    ASSERT_EQ(static_cast<int>(images.size()), c.pages) << c.name;
    for (const QImage& page : images) {
      const double ink = InkShare(page);
      EXPECT_GT(ink, 0.001) << c.name;  // text was drawn
      EXPECT_LT(ink, 0.2) << c.name;    // on a white page
    }
  }
}

}  // namespace
