// The listing forms drawn through the program's own page makers: PDF pages for files and
// printing, images for previews.

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include "foundation/form_drawing/form_pages.h"
#include "listings/local_listing/local_listing.h"
#include "listings/paper_forms/be_client_listing_form.h"
#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"

namespace {

using namespace dovrin::test;

// One list serves every form drawn here. The forms use different names for the same value, such as
// EditYear and EditReturnYear, so the list carries each variant.
const QStringList kDialog = {QStringLiteral("EditYear=2014"),       QStringLiteral("EditReturnYear=2014"),
                             QStringLiteral("EditDeclarationYear=2014"), QStringLiteral("cboQuarter=1"),
                             QStringLiteral("cboReturnPeriod=1"),   QStringLiteral("RadioGroupDeclarationLanguage=0"),
                             QStringLiteral("EditVATNumber=XX 123456789"), QStringLiteral("EditName=Declarant"),
                             QStringLiteral("EditCompanyName=Declarant"), QStringLiteral("EditNameLine1=Declarant"),
                             QStringLiteral("EditCity=City")};

struct OutputCase {
  const char* name;
  TCountry country;
  int lines;
  int pages;
};

// Counts the page objects in the raw bytes. The final [^s] keeps the /Pages tree node out of the
// count. A file that cannot be opened gives -1, which matches no expected count.
int PdfPages(const QString& File) {
  QFile pdf(File);
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Looks at every second pixel in both directions, so a lone dot can be missed. An empty image has
// no ink.
bool HasInk(const QImage& Image) {
  for (int y = 0; y < Image.height(); y += 2)
    for (int x = 0; x < Image.width(); x += 2)
      if (Image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

TEST(ListingFormOutput, EveryFormAsPdfAndPreviewImages) {
  // The line counts run past the page breaks: Belgian 10 + 22 + 1, Czech 20 + 20 + 1, and German
  // 30 + 30 + 1 behind a cover sheet.
  const OutputCase cases[] = {{"Belgian", laBE, 33, 3}, {"German", laDE, 61, 4}, {"Swedish", laSE, 51, 3},
                              {"Czech", laCZ, 41, 3},   {"Polish", laPL, 45, 4}, {"Slovak", laSK, 55, 4}};
  for (const OutputCase& c : cases) {
    TFormListing f;
    f.AddLines(c.country, c.lines, QStringLiteral("FR"));
    // The page makers pass width before height, but the sales listing takes height first, so the
    // two are swapped in the call.
    auto drawing = [&](QPainter* canvas, int w, int h, double scale, const TNextPageFunction& next) {
      DrawQuarterlySalesListing(f.Listing, c.country, canvas, h, w, scale, next, &kDialog, false);
    };
    const QString file = NewTempFolder() + QStringLiteral("/listing.pdf");
    DrawFormToPdf(file, drawing);
    EXPECT_EQ(PdfPages(file), c.pages) << c.name;
    const auto images = DrawFormToImages(620, drawing);
    // A wrong count ends the whole test here, while the other checks let the remaining countries
    // run.
    ASSERT_EQ(static_cast<int>(images.size()), c.pages) << c.name;
    for (const QImage& page : images) EXPECT_TRUE(HasInk(page)) << c.name;
  }

  TLocalListing clients;
  for (int n = 1; n <= 33; ++n) {
    auto line = std::make_unique<TLocalListingLine>();
    line->VATNumberCustomer = QStringLiteral("BE%1").arg(n);
    line->AmountExclVAT = n;
    // The listing takes over the line, so the pointer must not be used after this call.
    clients.AddLine(laBE, std::move(line));
  }
  // DrawPdf takes width before height, unlike the sales listing, and gets no scale.
  auto drawing = [&](QPainter* canvas, int w, int h, double, const TNextPageFunction& next) {
    DrawPdf(clients, laBE, canvas, w, h, next, &kDialog);
  };
  const QString file = NewTempFolder() + QStringLiteral("/clients.pdf");
  DrawFormToPdf(file, drawing);
  EXPECT_EQ(PdfPages(file), 3);
  EXPECT_EQ(DrawFormToImages(620, drawing).size(), 3u);
}

}  // namespace
