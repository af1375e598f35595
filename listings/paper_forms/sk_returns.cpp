/*
 * Prints a Slovak EC sales listing as one summary page followed by pages of lines.
 * DrawSlovakECListingForm counts the pages and adds up the total before it draws any line, because
 * the summary page comes first and carries both. The drawing methods of TSKReturns each build a
 * short-lived TSKPlaces that scales layout coordinates to the page, so the numbers in their calls
 * are layout units and not pixels of the page. Page, row and total live in the driving function;
 * the methods keep nothing between calls.
 */
#include "listings/paper_forms/sk_returns.h"

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/health_check_paths.h"
#include "foundation/number_text.h"
#include "foundation/vat_number_parts.h"
#include "listings/dialog_values.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"
#include "vat_numbers/vat_number_syntax.h"

#include <QDate>

namespace {

constexpr int kLinesPerPage = 27;
constexpr double kLayoutWidth = 794;
constexpr double kLayoutHeight = 1123;
constexpr int kPitch = 18;

// Positions of the layout on the page being drawn.
class TSKPlaces {
 public:
  // The divisors are doubles, so the factors keep their fraction: a page 1588 wide gives FX = 2,
  // and one 2480 wide gives about 3.12.
  TSKPlaces(QPainter* Canvas, int Width, int Height)
      : FCanvas(Canvas), FX(Width / kLayoutWidth), FY(Height / kLayoutHeight) {}
  int X(int LayoutX) const { return FormRound(LayoutX * FX); }
  int Y(int LayoutY) const { return FormRound(LayoutY * FY); }
  // Scaled with the horizontal factor because boxes follow each other across the page. It is
  // rounded before it is multiplied, so all boxes of a field are equally far apart.
  int Pitch() const { return FormRound(kPitch * FX); }

  void Plain(int X, int Y, const QString& Text) const { TextOut(FCanvas, this->X(X), this->Y(Y), Text); }
  void Boxes(int X, int Y, const QString& Text) const { TextOutBoxes(FCanvas, this->X(X), this->Y(Y), Pitch(), Text); }
  void BoxesRightToLeft(int X, int Y, const QString& Text) const {
    TextOutBoxesRightToLeft(FCanvas, this->X(X), this->Y(Y), Pitch(), Text);
  }
  // An amount: "," as ".", no "+", each character ending one box further left than the next.
  void Amount(int X, int Y, QString Text) const {
    Text.replace(u',', u'.');
    Text.remove(u'+');
    const qsizetype n = Text.size();
    // For "1234" the "4" ends at X, the "3" one pitch to the left and the "1" three pitches to the
    // left. An empty text draws nothing.
    for (qsizetype i = 0; i < n; ++i)
      TextOutRight(FCanvas, this->X(X) - static_cast<int>(n - 1 - i) * Pitch(), this->Y(Y), Text.mid(i, 1));
  }

 private:
  QPainter* FCanvas;
  double FX;
  double FY;
};

// Used by the summary page and by the page headers, so both print the number in the same form.
QString DeclarantVATNumber(const QStringList* Data) {
  return NormalizeVATNumber(TDialogValues(Data).Value(QStringLiteral("EditVATNumber")), true);
}

}  // namespace

QString TSKReturns::FormatVATNumber(const QString& Value) { return CleanedVATNumber(Value, QStringLiteral("SK"), false); }

// Lines and grand total both go through this text, which is what lets the total match the printed
// lines.
QString TSKReturns::AmountText(double Value) { return FormatFixed(RoundUp(Value), 0); }

void TSKReturns::DrawPage1(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth, int AvailableHeight,
                           int ReturnYear) {
  Q_UNUSED(ReturnYear);
  if (!Canvas || !ReporterData) return;
  const TDialogValues v(ReporterData);
  const TSKPlaces p(Canvas, AvailableWidth, AvailableHeight);
  p.BoxesRightToLeft(270, 250, DeclarantVATNumber(ReporterData));
  // The buttons are tried in order and the first one chosen sets the height. With none chosen the
  // mark stands at 250, level with the correction.
  int kindY = 250;
  if (v.IsChosen(QStringLiteral("rbTypeNormal")))
    kindY = 230;
  else if (v.IsChosen(QStringLiteral("rbTypeCorrection")))
    kindY = 250;
  else if (v.IsChosen(QStringLiteral("rbTypeAdditional")))
    kindY = 275;
  p.Plain(402, kindY, QStringLiteral("X"));
  p.Plain(585, 255, QString::number(v.IndexPlusOne(QStringLiteral("cboReturnPeriod"))));
  // Only the fourth character of the year is printed: "2014" gives "4", and a shorter text gives
  // nothing.
  p.Plain(690, 255, v.Value(QStringLiteral("EditReturnYear")).mid(3, 1));
  const int nameRows[] = {327, 357, 387, 417};
  for (int i = 0; i < 4; ++i) p.Boxes(63, nameRows[i], v.Value(QStringLiteral("EditNameLine%1").arg(i + 1)));
  p.Boxes(63, 485, v.Value(QStringLiteral("EditStreet")));
  p.Boxes(590, 485, v.Value(QStringLiteral("EditNumber")));
  QString zip = v.Value(QStringLiteral("EditZip"));
  // A blank would take up a box of its own: "811 01" is written as "81101".
  zip.remove(u' ');
  p.BoxesRightToLeft(135, 530, zip);
  p.Boxes(172, 530, v.Value(QStringLiteral("EditCity")));
  // mid(1) leaves out the first character of the prefix, so "02" is written as "2". The fax prefix
  // is treated alike.
  p.BoxesRightToLeft(118, 575, v.Value(QStringLiteral("EditPhoneNrPrefix")).mid(1));
  p.BoxesRightToLeft(280, 575, v.Value(QStringLiteral("EditPhoneNrSuffix")));
  p.BoxesRightToLeft(355, 575, v.Value(QStringLiteral("EditFaxNrPrefix")).mid(1));
  p.BoxesRightToLeft(525, 575, v.Value(QStringLiteral("EditFaxNrSuffix")));
  p.Boxes(63, 673, v.Value(QStringLiteral("EditMeno")));
  // Day, month and the last digit of the year of dd.mm.yyyy.
  const QString date = SerialToDate(v.Date(QStringLiteral("DateTimePickerSubscriptionDate"))).toString(QStringLiteral("dd.MM.yyyy"));
  // Pairs of character index and layout X. For 19.07.2014 they place "1" and "9", "0" and "7",
  // then "4"; the dots and the first three digits of the year are skipped. An invalid date gives
  // an empty text and so no digits.
  const int positions[][2] = {{0, 82}, {1, 100}, {3, 128}, {4, 146}, {9, 228}};
  for (const auto& [index, x] : positions) p.Plain(x, 810, date.mid(index, 1));
}

void TSKReturns::DrawPage1Totals(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int ReturnYear,
                                 int PageCount, double TotalValue) {
  Q_UNUSED(ReturnYear);
  const TSKPlaces p(Canvas, AvailableWidth, AvailableHeight);
  p.Boxes(700, 615, PaddedNumber(PageCount, 2));
  // The total is already a sum of whole printed amounts, so AmountText rounds nothing further
  // here.
  p.Amount(572, 615, AmountText(TotalValue));
}

void TSKReturns::DrawPage2Headers(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int ReturnYear,
                                  int PageNr, int TotalPages, const QStringList* ReporterData) {
  Q_UNUSED(ReturnYear);
  const TSKPlaces p(Canvas, AvailableWidth, AvailableHeight);
  p.Boxes(147, 70, PaddedNumber(PageNr, 2));
  p.Boxes(202, 70, PaddedNumber(TotalPages, 2));
  if (ReporterData) p.BoxesRightToLeft(505, 85, DeclarantVATNumber(ReporterData));
}

void TSKReturns::DrawDataLineQS(QPainter* Canvas, const TICListingLine* QuarterlySalesListingLine, int BitmapWidth,
                                int BitmapHeight, int LineNr) {
  if (!Canvas || !QuarterlySalesListingLine) return;
  const TICListingLine& line = *QuarterlySalesListingLine;
  const TSKPlaces p(Canvas, BitmapWidth, BitmapHeight);
  // Rows are 32 units apart: row 1 stands at 185 and row 27 at 26 * 32 + 185 = 1017, within the
  // layout height of 1123.
  const int y = (LineNr - 1) * 32 + 185;
  // Country code and the rest of the number go into separate groups of boxes, so the number is
  // split after its second character.
  p.BoxesRightToLeft(98, y, VATNumberFirstTwo(line.VATNumber));
  p.BoxesRightToLeft(375, y, VATNumberFromThird(line.VATNumber));
  p.Amount(645, y, AmountText(line.Amount));
  if (line.ListingLineType == iclltTriangulation) p.Plain(698, y, QStringLiteral("1"));
}

void DrawSlovakECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  const QString first = GetBaseReturnsFileName(2, laSK, 2007, QStringLiteral("SKICListingI.bmp"), false);
  const QString further = GetBaseReturnsFileName(2, laSK, 2007, QStringLiteral("SKICListingII.bmp"), false);
  const int w = Pages.Width();
  const int h = Pages.Height();
  Pages.DrawPictureFile(first);
  if (!AdditionalData) return;
  const int year = TDialogValues(AdditionalData).Integer(QStringLiteral("EditReturnYear"));
  TSKReturns::DrawPage1(Pages.Canvas(), AdditionalData, w, h, year);
  const auto lines = ListingLinesOf(Listing, laSK);
  const int n = static_cast<int>(lines.size());
  // Counts only the pages of lines, not the summary page: 27 lines give 1 and 28 give 2. With no
  // lines the count is 1, though the loop below adds no page.
  const int pages = std::max(1, (n + kLinesPerPage - 1) / kLinesPerPage);
  // The grand total is the sum of the amounts as the lines print them.
  TPrintedAmountSum total(0);
  for (const TICListingLine* line : lines) total.Add(TSKReturns::AmountText(line->Amount));
  TSKReturns::DrawPage1Totals(Pages.Canvas(), w, h, year, pages, total.Value());
  int page = 0;
  for (int index = 1; index <= n; ++index) {
    // Runs from 1 to 27 and starts again: index 27 is row 27, index 28 is row 1.
    const int row = (index - 1) % kLinesPerPage + 1;
    // The first line already opens a new page, so no line ever lands on the summary page.
    if (row == 1) {
      Pages.NextPage();
      Pages.DrawPictureFile(further);
      ++page;
      TSKReturns::DrawPage2Headers(Pages.Canvas(), w, h, year, page, pages, AdditionalData);
    }
    TSKReturns::DrawDataLineQS(Pages.Canvas(), lines[static_cast<size_t>(index - 1)], w, h, row);
  }
}
