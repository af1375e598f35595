/*
 * Draws the Czech paper listing by placing text at fractions of the page over a picture of the
 * form. DrawCzechECListingForm drives the work: the return year from the dialog values selects the
 * layout, page one gets the header, and the lines are spread over pages of up to 20. The
 * TCZReturns methods keep no state and draw on the canvas they are handed, so the current page,
 * the row position and the running total live in the driver.
 */
#include "listings/paper_forms/cz_returns.h"

#include "foundation/date_time.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/returns_formatting.h"
#include "listings/dialog_values.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"
#include "platform/exception.h"

#include <QDate>

namespace {

constexpr int kLinesPerPage = 20;
constexpr int kFontSize = 10;

bool Layout2007(int ReturnYear) { return ReturnYear >= 2007; }

// The two layouts' values of one field.
double Pick(int ReturnYear, double Old, double Of2007) { return Layout2007(ReturnYear) ? Of2007 : Old; }

// The cast drops the fraction instead of rounding, so callers pass values that RoundQSListingValue
// has already rounded.
QString WholeText(double Value) { return QString::number(static_cast<qint64>(Value)); }

}  // namespace

void TCZReturns::DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                              int AvailableHeight, int ReturnYear) {
  if (!Canvas || !ReporterData) return;
  const TDialogValues v(ReporterData);
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const int pitch = g.StepX(0.0234);
  const int y = ReturnYear;
  TextOut(Canvas, g.X(0.122), g.YOfWidth(Pick(y, 0.11, 0.145)), v.Value(QStringLiteral("EditLocalTaxOffice")));
  TextOutBoxes(Canvas, g.X(0.172), g.YOfWidth(Pick(y, 0.163, 0.21)), pitch,
               FormatVATNumber(v.Value(QStringLiteral("EditVATNumber"))));
  const int periodY = g.YOfWidth(Pick(y, 0.39, 0.4));
  TextOut(Canvas, g.X(Pick(y, 0.522, 0.6)), periodY, QString::number(v.IndexPlusOne(QStringLiteral("cboQuarter"))));
  TextOut(Canvas, g.X(Pick(y, 0.67, 0.77)), periodY, v.Value(QStringLiteral("EditReturnYear")));
  if (v.Value(QStringLiteral("cbCorporateBody")).toUpper() != u"1") {
    const int nameY = g.Y(Pick(y, 0.395, 0.4));
    // The cuts keep neighbouring fields apart: 19 boxes from 0.122 at 0.0234 each end near 0.567,
    // before the surname at 0.6, and 11 narrower boxes end near 0.831, before the title at 0.865.
    TextOutBoxes(Canvas, g.X(0.122), nameY, pitch, v.Value(QStringLiteral("EditPersonName")).left(19));
    TextOutBoxes(Canvas, g.X(0.6), nameY, g.StepX(0.021), v.Value(QStringLiteral("EditPersonSurname")).left(11));
    TextOutBoxes(Canvas, g.X(0.865), nameY, pitch, v.Value(QStringLiteral("EditPersonTitle")).left(4));
  } else {
    TextOutBoxes(Canvas, g.X(0.122), g.Y(Pick(y, 0.32, 0.33)), pitch, v.Value(QStringLiteral("EditCorporateBodyName")));
  }
  const int cityY = g.Y(Pick(y, 0.44, 0.445));
  TextOutBoxes(Canvas, g.X(0.122), cityY, pitch, v.Value(QStringLiteral("EditCity")).left(29));
  TextOutBoxes(Canvas, g.X(0.845), cityY, pitch, v.Value(QStringLiteral("EditZip")).left(5));
  const QString street = v.Value(QStringLiteral("EditStreet")) + u' ' + v.Value(QStringLiteral("EditStreetNr")) + u' ' +
                         v.Value(QStringLiteral("EditBox"));
  TextOutBoxes(Canvas, g.X(0.125), g.Y(Pick(y, 0.475, 0.48)), pitch, street.left(35));
  TextOutBoxes(Canvas, g.X(0.125), g.Y(Pick(y, 0.51, 0.515)), pitch, v.Value(QStringLiteral("EditCountry")).left(15));
}

// VertPos is a finished canvas position, unlike the fractions that place the columns. On a further
// page the columns lie about 0.07 further left than on the first.
void TCZReturns::DrawDataLineQS(QPainter* Canvas, const TICListingLine* QSLine, int PageNumber, int AvailableWidth,
                                int AvailableHeight, int VertPos) {
  if (!Canvas || !QSLine) return;
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const bool first = PageNumber == 1;
  QString country, number;
  TReturnsFormattingUtils::SplitVATNumber(QSLine->VATNumber, country, number);
  TextOut(Canvas, g.X(first ? 0.215 : 0.14), VertPos, country);
  TextOut(Canvas, g.X(first ? 0.27 : 0.2), VertPos, number);
  TextOutRight(Canvas, g.X(first ? 0.612 : 0.54), VertPos, QSTransactionTypeToString(*QSLine));
  TextOutRight(Canvas, g.X(first ? 0.684 : 0.615), VertPos, QString::number(QSLine->AggregatedLinesCount));
  // The amount is rounded exactly as the driver rounds it for the page total, so the printed
  // column adds up to the printed sum.
  TextOutRight(Canvas, g.X(first ? 0.945 : 0.875), VertPos, WholeText(RoundQSListingValue(QSLine->Amount)));
}

void TCZReturns::DrawSubmissionData(QPainter* Canvas, const QStringList* SubscriberData, int AvailableWidth,
                                    int AvailableHeight, int ReturnYear) {
  if (!Canvas || !SubscriberData) return;
  const TDialogValues v(SubscriberData);
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const int pitch = g.StepX(0.0234);
  const QString name = v.Value(QStringLiteral("EditSubscriberName"));
  const QString surname = v.Value(QStringLiteral("EditSubscriberSurname"));
  TextOutBoxes(Canvas, g.X(0.052), g.Y(0.61), pitch, name.left(23));
  TextOutBoxes(Canvas, g.X(0.626), g.Y(0.61), pitch, surname.left(11));
  TextOutBoxes(Canvas, g.X(0.052), g.Y(0.656), pitch, v.Value(QStringLiteral("EditSubscriberPosition")).left(35));
  const QDate date = SerialToDate(v.Date(QStringLiteral("DateTimePickerSubmissionDate")));
  TextOutBoxes(Canvas, g.X(0.1), g.Y(Pick(ReturnYear, 0.78, 0.775)), pitch,
               date.toString(QStringLiteral("ddMMyyyy")).left(10));
  const int phoneY = g.Y(Pick(ReturnYear, 0.812, 0.803));
  TextOut(Canvas, g.X(0.68), phoneY, v.Value(QStringLiteral("EditSubscriberPhone")).left(25));
  TextOut(Canvas, g.X(0.16), phoneY, (name + u' ' + surname).left(25));
}

// The total closes page one at 0.95 but stands at 0.46 on further pages, above the signature block
// that DrawSubmissionData starts at 0.61.
void TCZReturns::DrawTotal(QPainter* Canvas, double Total, int PageNumber, int AvailableWidth, int AvailableHeight) {
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const bool first = PageNumber == 1;
  TextOutRight(Canvas, g.X(first ? 0.945 : 0.875), g.Y(first ? 0.95 : 0.46), WholeText(RoundQSListingValue(Total)));
}

void TCZReturns::DrawPageNumber(QPainter* Canvas, int PageNr, int PageCount, int AvailableWidth, int AvailableHeight,
                                int ReturnYear) {
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const bool l2007 = Layout2007(ReturnYear);
  // The page number is right-aligned up to numberX and the count starts at countX, so both grow
  // outwards from the gap between them when they gain digits.
  double numberX, countX, y;
  if (PageNr == 1) {
    numberX = l2007 ? 0.89 : 0.897, countX = 0.907, y = l2007 ? 0.0486 : 0.046;
  } else {
    numberX = l2007 ? 0.82 : 0.825, countX = 0.835, y = l2007 ? 0.036 : 0.035;
  }
  TextOutRight(Canvas, g.X(numberX), g.Y(y), QString::number(PageNr));
  TextOut(Canvas, g.X(countX), g.Y(y), QString::number(PageCount));
}

void DrawCzechECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  if (!AdditionalData)
    throw Exception(QStringLiteral("The Czech EC sales listing form needs the declarant's data of the listing dialog."));
  const TDialogValues values(AdditionalData);
  const int year = values.Integer(QStringLiteral("EditReturnYear"));
  const bool l2007 = Layout2007(year);
  const QString firstPicture = l2007 ? QStringLiteral("CZICSales2007-1.bmp") : QStringLiteral("Kwartaalaangifte CZ 1.bmp");
  const QString furtherPicture = l2007 ? QStringLiteral("CZICSales2007-2.bmp") : QStringLiteral("Kwartaalaangifte CZ 2.bmp");
  const int w = Pages.Width();
  const int h = Pages.Height();
  const TFormGeometry& g = Pages.Geometry();

  Pages.DrawPicture(firstPicture);
  SetFormFontSize(Pages.Canvas(), kFontSize);
  // The row pitch is measured from the font, so the size must be set first. beginPage sets the
  // same size again, which keeps r valid for the further pages.
  const int r = FormRound((l2007 ? 1.21 : 1.283) * TextHeight(Pages.Canvas(), QStringLiteral("W")));
  const int furtherBase = g.Y(l2007 ? 0.103 : 0.075);
  const auto lines = ListingLinesOf(Listing, laCZ);
  const int n = static_cast<int>(lines.size());
  // Rounds up: 45 lines give (45 + 19) / 20 = 3, and an empty listing still gives 1.
  const int pageCount = std::max(1, (n + kLinesPerPage - 1) / kLinesPerPage);

  int page = 1;
  TCZReturns::DrawPageNumber(Pages.Canvas(), 1, pageCount, w, h, year);
  TCZReturns::DrawHeaderQS(Pages.Canvas(), AdditionalData, w, h, year);
  // NextPage comes first because it replaces the canvas that the calls after it draw on, and page
  // is raised before its number is printed.
  auto beginPage = [&]() {
    Pages.NextPage();
    ++page;
    Pages.DrawPicture(furtherPicture);
    SetFormFontSize(Pages.Canvas(), kFontSize);
    TCZReturns::DrawPageNumber(Pages.Canvas(), page, pageCount, w, h, year);
  };
  double total = 0;
  int onPage = 0;
  int y = g.Y(l2007 ? 0.592 : 0.558);
  for (const TICListingLine* line : lines) {
    // The page is turned only when a 21st line arrives, so exactly 20 lines leave their total to
    // the call after the loop. The total restarts at 0 because it covers one page only.
    if (onPage == kLinesPerPage) {
      TCZReturns::DrawTotal(Pages.Canvas(), total, page, w, h);
      if (page > 1) TCZReturns::DrawSubmissionData(Pages.Canvas(), AdditionalData, w, h, year);
      beginPage();
      total = 0;
      onPage = 0;
      y = furtherBase;
    }
    ++onPage;
    // y starts one pitch above the first row, so it moves on before drawing. In the old layout the
    // raise stays in y: with h = 1000 rows 10 to 19 sit 2 higher and row 20 sits 4 higher.
    y += r;
    // The old layout raises every 10th line a little.
    if (!l2007 && onPage % 10 == 0) y -= FormRound(0.002 * h);
    TCZReturns::DrawDataLineQS(Pages.Canvas(), line, page, w, h, y);
    total += TCZReturns::RoundQSListingValue(line->Amount);
  }
  // Covers the last page, and prints 0 on page one when there are no lines.
  TCZReturns::DrawTotal(Pages.Canvas(), total, page, w, h);
  // The signature block stands on a page after the first.
  if (page == 1) beginPage();
  // With up to 20 lines the signature block therefore stands on a page without lines.
  TCZReturns::DrawSubmissionData(Pages.Canvas(), AdditionalData, w, h, year);
}
