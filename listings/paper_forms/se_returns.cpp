/*
 * Prints a Swedish EC sales listing on form pages. DrawSwedishECListingForm first gathers the
 * listing lines into one row per buyer and works out the page count. It then walks the rows once,
 * closing each full page with total, page numbers and contact person before it opens the next. The
 * TSEReturns methods only place text at fractions of the given width and height and keep nothing
 * between calls. The font size has to be set before the rows are laid out, because the row height
 * is measured from it.
 */
#include "listings/paper_forms/se_returns.h"

#include "foundation/form_drawing/form_canvas.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "listings/dialog_values.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"
#include "platform/exception.h"
#include <unordered_map>


namespace {

// Both the page count and the page break in DrawSwedishECListingForm rest on this value, so the
// printed count agrees with the pages drawn.
constexpr int kRowsPerPage = 25;
constexpr int kFontSize = 10;

// Kind 1 to 4 is a quarter and 5 the whole year. Any other value gives an empty text, which also
// keeps Kind - 1 inside the table.
QString PeriodText(int Kind) {
  static const char* const kTexts[] = {"JAN-MAR", "APR-JUN", "JUL-SEP", "OKT-DEC", "JAN-DEC"};
  return Kind >= 1 && Kind <= 5 ? QString::fromLatin1(kTexts[Kind - 1]) : QString();
}

}  // namespace

QString TSEReturns::FormatVATNumber(const QString& Value) {
  QString text = Value;
  RemoveChar(text, u' ');
  text.remove(u'.');
  return text;
}

// Measured in the font the canvas has at the time of the call: a "W" 40 high gives rows of 52.
int TSEReturns::RowHeight(QPainter* Canvas) { return FormRound(1.3 * TextHeight(Canvas, QStringLiteral("W"))); }

void TSEReturns::DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                              int AvailableHeight) {
  if (!Canvas || !ReporterData) return;
  const TDialogValues values(ReporterData);
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const int y0 = g.Y(0.1);
  const int r = RowHeight(Canvas);
  int kind = 0;  // not set
  QString year;
  // An EConvertError from these reads drops kind and year together. The code below then stays
  // empty, while VAT number, name and address are still drawn.
  try {
    kind = values.IsChosen(QStringLiteral("cbYearlyDeclaration")) ? 5 : values.IndexPlusOne(QStringLiteral("cboQuarter"));
    year = values.Value(QStringLiteral("EditReturnYear"));
    TextOut(Canvas, g.X(0.57), y0, PeriodText(kind) + u' ' + year);
  } catch (const EConvertError&) {
    kind = 0;
    year.clear();
  }
  TextOut(Canvas, g.X(0.78), y0, FormatVATNumber(values.Value(QStringLiteral("EditVATNumber"))));
  // "2014" with kind 2 gives "14-2", and the yearly declaration gives "14-5".
  QString code = year.size() > 2 ? year.right(2) : QString();
  if (kind > 0) code += u'-' + QString::number(kind);
  TextOut(Canvas, g.X(0.78), g.Y(0.125), code);
  const int nameY = g.Y(0.16);
  TextOut(Canvas, g.X(0.57), nameY, values.Value(QStringLiteral("EditName")));
  TextOut(Canvas, g.X(0.57), nameY + 2 * r,
          values.Value(QStringLiteral("EditAddress")) + u' ' + values.Value(QStringLiteral("EditNumber")));
  TextOut(Canvas, g.X(0.57), nameY + 3 * r,
          values.Value(QStringLiteral("EditZip")) + u' ' + values.Value(QStringLiteral("EditCity")));
}

void TSEReturns::DrawDataLineQS(QPainter* Canvas, const QString& VATNumber, double AmountWithoutTriangulation,
                                double AmountWithTriangulation, int AvailableWidth, int AvailableHeight, int VertPos) {
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  TextOut(Canvas, g.X(0.13), VertPos, FormatVATNumber(VATNumber).left(20));
  // The test is on the rounded amount, so 0.4 or 0.5 leaves the cell blank just as 0 does, and 1.5
  // counts as 2.
  if (RoundHalfEven64(AmountWithoutTriangulation) != 0)
    TextOutRight(Canvas, g.X(0.65), VertPos, RoundedText(AmountWithoutTriangulation));
  if (RoundHalfEven64(AmountWithTriangulation) != 0)
    TextOutRight(Canvas, g.X(0.92), VertPos, RoundedText(AmountWithTriangulation));
}

// Shares the right edge 0.65 with the ordinary supplies, the column it sums. There is no test for
// zero here, unlike in the cells of a row.
void TSEReturns::DrawTotal(QPainter* Canvas, double TotalAmount, int AvailableWidth, int AvailableHeight) {
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  TextOutRight(Canvas, g.X(0.65), g.Y(0.84), RoundedText(TotalAmount));
}

void TSEReturns::DrawPageNumber(QPainter* Canvas, int PageNr, int PageCount, int AvailableWidth, int AvailableHeight) {
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  TextOutRight(Canvas, g.X(0.9), g.Y(0.84), QString::number(PageNr));
  TextOutRight(Canvas, g.X(0.97), g.Y(0.84), QString::number(PageCount));
}

void TSEReturns::DrawFooterQS(QPainter* Canvas, const QStringList* ContactPersonData, int AvailableWidth,
                              int AvailableHeight) {
  if (!Canvas || !ContactPersonData) return;
  const TDialogValues values(ContactPersonData);
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  TextOut(Canvas, g.X(0.72), g.Y(0.905), values.Value(QStringLiteral("EditPhoneNumber")));
  TextOut(Canvas, g.X(0.25), g.Y(0.935), values.Value(QStringLiteral("EditContactName")));
  TextOut(Canvas, g.X(0.72), g.Y(0.935), values.Value(QStringLiteral("EditFaxNumber")));
}

void DrawSwedishECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  // Drawn ahead of the check, so without dialog data the page still shows the empty form.
  Pages.DrawPicture(QStringLiteral("Kwartaalaangifte SE.bmp"));
  if (!AdditionalData) return;
  const int w = Pages.Geometry().BaseWidth();
  const int h = Pages.Geometry().BaseHeight();
  SetFormFontSize(Pages.Canvas(), kFontSize);
  TSEReturns::DrawHeaderQS(Pages.Canvas(), AdditionalData, w, h);
  const int y0 = Pages.Geometry().Y(0.31);
  // Measured once and used on all pages, which is why each new page is given the same font size.
  const int r = TSEReturns::RowHeight(Pages.Canvas());

  // One row per cleaned VAT number (compared without regard to case), in the order of its first
  // line; a correction counts against its buyer.
  const auto lines = ListingLinesOf(Listing, laSE);
  struct TRow {
    QString VATNumber;
    double Without = 0;
    double With = 0;
  };
  std::vector<TRow> rows;
  // Holds indexes into rows and not pointers, since push_back may move the rows in memory.
  std::unordered_map<QString, size_t> rowOf;
  for (const TICListingLine* line : lines) {
    const QString cleaned = TSEReturns::FormatVATNumber(line->VATNumber);
    const QString key = cleaned.toUpper();
    auto found = rowOf.find(key);
    if (found == rowOf.end()) {
      // rows.size() is taken before the push_back and so is the index the new row will get.
      found = rowOf.emplace(key, rows.size()).first;
      rows.push_back({cleaned, 0, 0});
    }
    // A supply of 100 and a correction of 30 for one buyer leave 70 in the row. The line type
    // picks the column for corrections too.
    const double amount = line->CorrectionType == iclctCorrection ? -line->Amount : line->Amount;
    (line->ListingLineType == iclltTriangulation ? rows[found->second].With : rows[found->second].Without) += amount;
  }
  // Rounds up: 25 rows give 49 / 25 = 1 page and 26 rows give 50 / 25 = 2. No rows still make one
  // page.
  const int pageCount = std::max<int>(1, static_cast<int>((rows.size() + kRowsPerPage - 1) / kRowsPerPage));

  // The running total goes on from page to page; it adds the ordinary supplies as printed.
  TPrintedAmountSum total(0);
  int page = 1;
  int y = y0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Breaks only when a further row is waiting, so exactly 25 rows don't leave an empty second
    // page. The total drawn here covers all rows so far.
    if (i > 0 && i % kRowsPerPage == 0) {
      TSEReturns::DrawTotal(Pages.Canvas(), total.Value(), w, h);
      TSEReturns::DrawPageNumber(Pages.Canvas(), page, pageCount, w, h);
      TSEReturns::DrawFooterQS(Pages.Canvas(), AdditionalData, w, h);
      Pages.NextPage();
      Pages.DrawPicture(QStringLiteral("Kwartaalaangifte SE.bmp"));
      SetFormFontSize(Pages.Canvas(), kFontSize);
      ++page;
      TSEReturns::DrawHeaderQS(Pages.Canvas(), AdditionalData, w, h);
      y = y0;
    }
    // Moves down before drawing, so the first row stands one row height below y0.
    y += r;
    const TRow& row = rows[i];
    // Uses the same test and text as the cell. Cells printed as 1, 1 and 1 give a total of 3,
    // whatever fractions were rounded away.
    if (RoundHalfEven64(row.Without) != 0) total.Add(RoundedText(row.Without));
    TSEReturns::DrawDataLineQS(Pages.Canvas(), row.VATNumber, row.Without, row.With, w, h, y);
  }
  // Closes the last page, which the loop leaves open; with no rows this is the first page.
  TSEReturns::DrawTotal(Pages.Canvas(), total.Value(), w, h);
  TSEReturns::DrawPageNumber(Pages.Canvas(), page, pageCount, w, h);
  TSEReturns::DrawFooterQS(Pages.Canvas(), AdditionalData, w, h);
}
