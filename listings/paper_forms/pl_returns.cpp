/*
 * Draws the Polish paper listing as a two-page main form, then attachments for the lines that do
 * not fit on it, then separate forms for corrections. DrawPolishECListingForm sorts the lines into
 * supplies, acquisitions and corrections, turns the pages and counts the rows; the TPLReturns
 * methods only place text on the canvas they are given and turn no page themselves. Headers share
 * DrawHeader with a table of places per form, and lines share DrawColumns. The row limits, the row
 * formulas and the driver's page turns depend on one another and must be changed together.
 */
#include "listings/paper_forms/pl_returns.h"

#include "foundation/date_time.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/number_text.h"
#include "foundation/returns_formatting.h"
#include "foundation/vat_number_parts.h"
#include "listings/dialog_values.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"

#include <QDate>

namespace {

// 10 supplies on the first page of the main form and 2 on the second.
constexpr int kMainSupplies = 12;
constexpr int kMainAcquisitions = 9;
// 21 rows on an attachment's first page plus 32 on its second. AttachmentCount and the driver's
// page turns both rest on this sum.
constexpr int kAttachmentLines = 53;

// The columns of one kind of line: the anchor, the row's Y, and the offsets of the amount's last
// box and of the triangulation mark from the anchor.
struct TPLColumns {
  int Anchor, Y, AmountOffset, MarkOffset;
};

// Amount is passed apart from Line because a correction draws the same line twice, with the new
// and the former amount.
void DrawColumns(QPainter* Canvas, const TFormGeometry& G, const TPLColumns& C, const TICListingLine& Line,
                 double Amount) {
  QString country, number;
  TReturnsFormattingUtils::SplitVATNumber(Line.VATNumber, country, number);
  // Anchor is the box of the last country letter; the boxes fill leftwards from it, and the number
  // starts 0.05 to its right.
  TextOutBoxesRightToLeft(Canvas, C.Anchor, C.Y, G.StepX(0.02), country.toUpper());
  TextOut(Canvas, C.Anchor + G.StepX(0.05), C.Y, number);
  TextOutBoxesRightToLeft(Canvas, C.Anchor + C.AmountOffset, C.Y, G.StepX(0.013), FormatFixed(Amount, 0));
  const QString mark = TPLReturns::QSTransactionTypeToString(Line);
  if (!mark.isEmpty()) TextOut(Canvas, C.Anchor + C.MarkOffset, C.Y, mark);
}

// Round(F * Height + Row * Round(Step * Height)): a row of a table whose rows are Step apart.
int RowY(const TFormGeometry& G, double F, double Row, double Step) {
  // The step is rounded before it is multiplied, which keeps the rows evenly spaced. With a base
  // height of 1000, F 0.681, step 0.0284 and row 9 give 681 + 9 * 28 = 933.
  return FormRound(F * G.BaseHeight() + Row * G.StepY(Step));
}

// One header's places; a negative X is not drawn.
struct TPLHeaderPlaces {
  // The tables below fill these members by position and all but one are double, so a changed order
  // would still compile. LegalY comes before LegalX, unlike the other pairs.
  double VATX, VATY, QuarterX, QuarterY, YearX, YearY, AttachmentX, AttachmentY, TotalPagesX, TotalPagesY;
  double TaxOfficeX, TaxOfficeY, LegalY, LegalX, NaturalX, NameX, NameY;
  bool Address;
  double CountryY, CommuneY, LocalityY, StreetX;
};

// Serves the main form, both kinds of attachment and the correction form. P decides which optional
// fields appear, so a caller may pass 0 or an empty text for a field whose X is negative.
void DrawHeader(QPainter* Canvas, const QStringList* ReporterData, int W, int H, const TPLHeaderPlaces& P,
                int AttachmentNr, const QString& TotalPages) {
  if (!Canvas || !ReporterData) return;
  const TDialogValues v(ReporterData);
  const TFormGeometry g(W, H);
  const int c = g.StepX(0.0252);
  TextOutBoxesRightToLeft(Canvas, g.X(P.VATX), g.Y(P.VATY), c,
                          TPLReturns::FormatVATNumber(v.Value(QStringLiteral("EditVATNumber"))));
  TextOutBoxes(Canvas, g.X(P.QuarterX), g.Y(P.QuarterY), c,
               QString::number(v.IndexPlusOne(QStringLiteral("cboQuarter"))));
  TextOutBoxesRightToLeft(Canvas, g.X(P.YearX), g.Y(P.YearY), c, v.Value(QStringLiteral("EditReturnYear")));
  if (P.AttachmentX >= 0)
    TextOutBoxesRightToLeft(Canvas, g.X(P.AttachmentX), g.Y(P.AttachmentY), c, PaddedNumber(AttachmentNr, 2));
  if (P.TotalPagesX >= 0) TextOutBoxesRightToLeft(Canvas, g.X(P.TotalPagesX), g.Y(P.TotalPagesY), c, TotalPages);
  if (P.TaxOfficeX >= 0)
    TextOut(Canvas, g.X(P.TaxOfficeX), g.Y(P.TaxOfficeY), v.Value(QStringLiteral("EditTaxOfficeDetails")));
  // One of the two boxes gets the cross in any case: whatever is not chosen as a legal person
  // counts as a natural one.
  TextOut(Canvas, g.X(v.IsChosen(QStringLiteral("rbLegalPerson")) ? P.LegalX : P.NaturalX), g.Y(P.LegalY),
          QStringLiteral("X"));
  TextOut(Canvas, g.X(P.NameX), g.Y(P.NameY),
          v.Value(QStringLiteral("EditPersonName")) + u' ' + v.Value(QStringLiteral("EditPersonFirstname")) + u' ' +
              v.Value(QStringLiteral("EditPersonDateOfBirth")));
  if (!P.Address) return;
  const int countryY = g.Y(P.CountryY);
  TextOut(Canvas, g.X(0.0883), countryY, v.Value(QStringLiteral("EditCountry")));
  TextOut(Canvas, g.X(0.284), countryY, v.Value(QStringLiteral("EditVoivodship")));
  TextOut(Canvas, g.X(0.668), countryY, v.Value(QStringLiteral("EditLocalAdmin")));
  const int communeY = g.Y(P.CommuneY);
  TextOut(Canvas, g.X(0.0883), communeY, v.Value(QStringLiteral("EditCommune")));
  TextOut(Canvas, g.X(P.StreetX), communeY, v.Value(QStringLiteral("EditStreet")));
  TextOut(Canvas, g.X(0.769), communeY, v.Value(QStringLiteral("EditNumberBuilding")));
  TextOut(Canvas, g.X(0.87), communeY, v.Value(QStringLiteral("EditNumberOfficeFlat")));
  const int localityY = g.Y(P.LocalityY);
  TextOut(Canvas, g.X(0.0883), localityY, v.Value(QStringLiteral("EditLocality")));
  TextOut(Canvas, g.X(0.47), localityY, v.Value(QStringLiteral("EditZipCode")));
  TextOut(Canvas, g.X(0.62), localityY, v.Value(QStringLiteral("EditPostOffice")));
}

constexpr TPLHeaderPlaces kMainHeader = {0.40353, 0.056, 0.3569, 0.1416, 0.514,  0.1416, -1, 0, -1, 0,
                                         0.0883,  0.3402, 0.4248, 0.2837, 0.71, 0.0883, 0.472, true,
                                         0.5387,  0.568,  0.5984, 0.384};
constexpr TPLHeaderPlaces kSalesHeader = {0.41, 0.047, 0.425, 0.132, 0.58, 0.132, 0.845, 0.132, -1, 0,
                                          -1,   0,     0.218, 0.285, 0.71, 0.09,  0.27,  false, 0, 0, 0, 0};
constexpr TPLHeaderPlaces kPurchaseHeader = {0.4, 0.055, 0.41, 0.14, 0.565, 0.14, 0.825, 0.14, -1, 0,
                                             -1,  0,     0.224, 0.22, 0.64, 0.09, 0.255, false, 0, 0, 0, 0};
// The one table with a place for the total number of forms.
constexpr TPLHeaderPlaces kCorrectionHeader = {0.41,   0.045, 0.31,   0.158, 0.49, 0.158, 0.718, 0.158, 0.785, 0.158,
                                               0.0883, 0.273, 0.36,   0.2837, 0.71, 0.0883, 0.4,  true,
                                               0.476,  0.5,   0.532,  0.325};

// The signing date: the eight digits of dd/MM/yyyy from the last to the first, the last at X,
// a wider gap between year and month and between month and day.
void DrawDate(QPainter* Canvas, const TFormGeometry& G, const QStringList* Data, double X, double Y) {
  const QString digits =
      SerialToDate(TDialogValues(Data).Date(QStringLiteral("DateTimePickerSubscriptionDate"))).toString(QStringLiteral("ddMMyyyy"));
  const int pitch = G.StepX(0.024);
  const int gap = G.StepX(0.013);
  int x = G.X(X);
  // For 25032024 the year's digits go from X to three pitches left of it, then the month and the
  // day follow. An empty text gives a start index of -1, so nothing is drawn.
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    TextOut(Canvas, x, G.Y(Y), digits.mid(i, 1));
    x -= pitch;
    // Index 4 is the first digit of the year and index 2 the first of the month, so the extra gap
    // opens between the groups.
    if (i == 4 || i == 2) x -= gap;
  }
}

void DrawRepresentative(QPainter* Canvas, const TFormGeometry& G, const QStringList* Data, double NameY,
                        double PhoneY, double DateX) {
  const TDialogValues v(Data);
  TextOut(Canvas, G.X(0.1), G.Y(NameY), v.Value(QStringLiteral("EditRepName")));
  TextOut(Canvas, G.X(0.545), G.Y(NameY), v.Value(QStringLiteral("EditRepSurName")));
  TextOut(Canvas, G.X(0.1), G.Y(PhoneY), v.Value(QStringLiteral("EditRepPhone")));
  DrawDate(Canvas, G, Data, DateX, PhoneY);
}

// The number of attachments of Count lines of which the main form holds Main.
int AttachmentCount(int Count, int Main) {
  // Rounds up: of 66 supplies 12 are on the main form, and the other 54 need (54 + 52) / 53 = 2
  // attachments. The driver has to open the same number.
  return Count <= Main ? 0 : (Count - Main + kAttachmentLines - 1) / kAttachmentLines;
}

// A line that is neither a supply nor an acquisition appears nowhere on the form.
bool IsSupply(const TICListingLine& Line) {
  return Line.ListingType == icltSales || Line.ListingType == icltSalesGoods || Line.ListingType == icltSalesServices;
}

bool IsAcquisition(const TICListingLine& Line) {
  return Line.ListingType == icltAcquisition || Line.ListingType == icltAcquisitionGoods ||
         Line.ListingType == icltAcquisitionServices;
}

}  // namespace

QString TPLReturns::FormatVATNumber(const QString& Value) { return CleanedVATNumber(Value, QStringLiteral("PL"), false); }

QString TPLReturns::QSTransactionTypeToString(const TICListingLine& QSLine) {
  return QSLine.ListingLineType == iclltTriangulation ? QStringLiteral("X") : QString();
}

void TPLReturns::DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                              int AvailableHeight) {
  DrawHeader(Canvas, ReporterData, AvailableWidth, AvailableHeight, kMainHeader, 0, QString());
}

// The result tells whether the line belongs on the second page. The caller must already have
// turned to that page, since only the position is chosen here.
bool TPLReturns::DrawSalesDataLine(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                   int AvailableHeight, int SalesLineNr, const QStringList* ReporterData) {
  if (!Canvas || !QSLine || !ReporterData || SalesLineNr < 1 || SalesLineNr > kMainSupplies) return false;
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const bool second = SalesLineNr > 10;
  const int y = second ? RowY(g, 0.0526, SalesLineNr - 11, 0.0275) : RowY(g, 0.681, SalesLineNr - 1, 0.0284);
  DrawColumns(Canvas, g, {g.X(0.128), y, g.StepX(second ? 0.68 : 0.665), g.StepX(0.77)}, *QSLine, QSLine->Amount);
  return second;
}

// The acquisitions stand below supplies 11 and 12 on the second page: the ninth falls at 0.17 + 8
// * 0.0275 = 0.39, above the footer at 0.4527.
void TPLReturns::DrawPurchaseDataLine(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                      int AvailableHeight, int PurchaseLineNr, const QStringList* ReporterData) {
  if (!Canvas || !QSLine || !ReporterData || PurchaseLineNr < 1 || PurchaseLineNr > kMainAcquisitions) return;
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  DrawColumns(Canvas, g, {g.X(0.128), RowY(g, 0.17, PurchaseLineNr - 1, 0.0275), g.StepX(0.665), g.StepX(0.77)},
              *QSLine, QSLine->Amount);
}

// SalesLineNr and PurchaseLineNr are the full counts of lines here, not row numbers; the numbers
// of attachments are derived from them.
void TPLReturns::DrawFooterQS(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int SalesLineNr,
                              int PurchaseLineNr, const QStringList* ReporterData) {
  if (!Canvas || !ReporterData) return;
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const int pitch = g.StepX(0.023);
  TextOutBoxesRightToLeft(Canvas, g.X(0.309), g.Y(0.4527), pitch,
                          PaddedNumber(AttachmentCount(SalesLineNr, kMainSupplies), 2));
  TextOutBoxesRightToLeft(Canvas, g.X(0.745), g.Y(0.4527), pitch,
                          PaddedNumber(AttachmentCount(PurchaseLineNr, kMainAcquisitions), 2));
  DrawRepresentative(Canvas, g, ReporterData, 0.51, 0.55, 0.53);
}

void TPLReturns::DrawHeaderSalesAttachement(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                            int AvailableHeight, int AttachmentNr) {
  DrawHeader(Canvas, ReporterData, AvailableWidth, AvailableHeight, kSalesHeader, AttachmentNr, QString());
}

bool TPLReturns::DrawSalesDataLineAttachment(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                             int AvailableHeight, int SalesLineNr, int PageType) {
  if (Canvas && QSLine) {
    const TFormGeometry g(AvailableWidth, AvailableHeight);
    // Rows count from 1 on both pages, so the base lies one step above the first row, which falls
    // at 0.3585 on the first page and at 0.0435 on the second.
    const int y = RowY(g, PageType == 2 ? 0.015 : 0.33, SalesLineNr, 0.0285);
    DrawColumns(Canvas, g, {g.X(0.13), y, g.StepX(0.66), g.StepX(0.765)}, *QSLine, QSLine->Amount);
  }
  return PageType == 2;
}

void TPLReturns::DrawHeaderPurchaseAttachement(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                               int AvailableHeight, int AttachmentNr) {
  DrawHeader(Canvas, ReporterData, AvailableWidth, AvailableHeight, kPurchaseHeader, AttachmentNr, QString());
}

bool TPLReturns::DrawPurchaseDataLineAttachment(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                                int AvailableHeight, int PurchaseLineNr, int PageType) {
  if (Canvas && QSLine) {
    const TFormGeometry g(AvailableWidth, AvailableHeight);
    int y;
    // On the second page the base drops by 0.0024 from row 30 on, so rows 30 to 32 sit slightly
    // higher than the even step would put them.
    if (PageType == 2)
      y = RowY(g, PurchaseLineNr >= 30 ? 0.021 : 0.0234, PurchaseLineNr, 0.0282);
    else
      y = RowY(g, 0.335, PurchaseLineNr, 0.0285);
    const bool second = PageType == 2;
    DrawColumns(Canvas, g, {g.X(0.13), y, g.StepX(second ? 0.67 : 0.65), g.StepX(second ? 0.758 : 0.752)}, *QSLine,
                QSLine->Amount);
  }
  return PageType == 2;
}

void TPLReturns::DrawHeaderCorrections(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                       int AvailableHeight, int AttachmentNr, const QString& TotalPages) {
  DrawHeader(Canvas, ReporterData, AvailableWidth, AvailableHeight, kCorrectionHeader, AttachmentNr, TotalPages);
}

void TPLReturns::DrawCorrectionLines(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                     int AvailableHeight, int LineNr, int PageType) {
  if (!Canvas || !QSLine) return;
  const TFormGeometry g(AvailableWidth, AvailableHeight);
  const int s = g.StepY(0.085);
  const bool second = PageType == 2;
  // LineNr runs from 1 to 6 through both pages of a form. Place 4 lies at about 0.617 + 3 * 0.085
  // = 0.872, and place 5 opens the second page at 0.072, hence LineNr - 5.
  const int y = second ? FormRound(0.072 * AvailableHeight + (LineNr - 5) * s)
                       : FormRound(0.617 * AvailableHeight + (LineNr - 1) * s);
  const TPLColumns columns = {g.X(0.2), y, g.StepX(0.59), g.StepX(second ? 0.692 : 0.7)};
  DrawColumns(Canvas, g, columns, *QSLine, QSLine->Amount);
  TPLColumns before = columns;
  // The amount before the correction goes one row below the new one, with country, number and mark
  // repeated.
  before.Y = y + g.StepY(0.0285);
  DrawColumns(Canvas, g, before, *QSLine, QSLine->AmountBeforeCorrection);
}

void TPLReturns::DrawFooterCorrections(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                       int AvailableHeight) {
  if (!Canvas || !ReporterData) return;
  DrawRepresentative(Canvas, TFormGeometry(AvailableWidth, AvailableHeight), ReporterData, 0.79, 0.83, 0.52);
}

void DrawPolishECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  const int w = Pages.Width();
  const int h = Pages.Height();
  // Returns the new canvas so that a header or footer can be drawn in the same call. The font is
  // set again because the page has a new canvas.
  auto beginPage = [&](const char* Picture) {
    Pages.NextPage();
    Pages.SetArial12();
    Pages.DrawPicture(QString::fromLatin1(Picture));
    return Pages.Canvas();
  };
  Pages.DrawPicture(QStringLiteral("kwartaalaangifte PL I.bmp"));
  // Without data the first picture remains the only output.
  if (!AdditionalData) return;
  TPLReturns::DrawHeaderQS(Pages.Canvas(), AdditionalData, w, h);

  // Corrections are collected for supplies only; an acquisition marked as a correction joins none
  // of the three lists.
  std::vector<const TICListingLine*> supplies, acquisitions, corrections;
  for (const TICListingLine* line : ListingLinesOf(Listing, laPL)) {
    const bool corrected = line->CorrectionType == iclctCorrection;
    if (IsSupply(*line)) (corrected ? corrections : supplies).push_back(line);
    else if (IsAcquisition(*line) && !corrected) acquisitions.push_back(line);
  }
  const int S = static_cast<int>(supplies.size());
  const int A = static_cast<int>(acquisitions.size());
  const int C = static_cast<int>(corrections.size());

  // The main form: supplies 1 to 10 on its first page, 11 and 12 and the acquisitions on its second.
  for (int n = 1; n <= std::min(S, kMainSupplies); ++n) {
    // Supply 11 opens the second page here; with fewer than 11 supplies the test after the loop
    // opens it. Just one of the two happens, so the acquisitions and the footer find the second
    // page current.
    if (n == 11) beginPage("kwartaalaangifte PL II.bmp");
    TPLReturns::DrawSalesDataLine(Pages.Canvas(), supplies[n - 1], w, h, n, AdditionalData);
  }
  if (S < 11) beginPage("kwartaalaangifte PL II.bmp");
  for (int n = 1; n <= std::min(A, kMainAcquisitions); ++n)
    TPLReturns::DrawPurchaseDataLine(Pages.Canvas(), acquisitions[n - 1], w, h, n, AdditionalData);
  TPLReturns::DrawFooterQS(Pages.Canvas(), w, h, S, A, AdditionalData);

  // Attachments: 21 lines on a first page, 32 on a second, each attachment begun on a first page.
  auto attachments = [&](const std::vector<const TICListingLine*>& Lines, int Main, const char* FirstPicture,
                         const char* SecondPicture, bool Sales) {
    const int first = Main + 1;
    int attachment = 0, row = 0, pageType = 1;
    for (int n = first; n <= static_cast<int>(Lines.size()); ++n) {
      if ((n - first) % kAttachmentLines == 0) {
        ++attachment;
        QPainter* c = beginPage(FirstPicture);
        if (Sales)
          TPLReturns::DrawHeaderSalesAttachement(c, AdditionalData, w, h, attachment);
        else
          TPLReturns::DrawHeaderPurchaseAttachement(c, AdditionalData, w, h, attachment);
        pageType = 1, row = 1;
      } else if ((n - first - 21) % kAttachmentLines == 0) {
        beginPage(SecondPicture);
        pageType = 2, row = 1;
      }
      if (Sales)
        TPLReturns::DrawSalesDataLineAttachment(Pages.Canvas(), Lines[n - 1], w, h, row, pageType);
      else
        TPLReturns::DrawPurchaseDataLineAttachment(Pages.Canvas(), Lines[n - 1], w, h, row, pageType);
      ++row;
    }
    // An attachment of up to 21 lines still gets its second page, so attachments come as complete
    // pairs of pages.
    if (attachment > 0 && pageType == 1) beginPage(SecondPicture);
  };
  attachments(supplies, kMainSupplies, "kwartaalaangifte PL lev I.bmp", "kwartaalaangifte PL lev II.bmp", true);
  attachments(acquisitions, kMainAcquisitions, "kwartaalaangifte PL verw I.bmp", "kwartaalaangifte PL verw II.bmp",
              false);

  // Correction forms: 4 corrections on a first page, 2 on a second.
  if (C < 1) return;
  // Six corrections fill a form: 7 give (7 + 5) / 6 = 2, printed in the header of each form.
  const QString forms = PaddedNumber((C + 5) / 6, 2);
  int form = 1, row = 0;
  TPLReturns::DrawHeaderCorrections(beginPage("kwartaalaangifte PL corr I.bmp"), AdditionalData, w, h, form, forms);
  for (const TICListingLine* line : corrections) {
    ++row;
    // The fifth correction needs the second page, and the footer is drawn as that page opens,
    // ahead of the lines. A seventh sets row back to 1 on a new form.
    if (row == 5) {
      TPLReturns::DrawFooterCorrections(beginPage("kwartaalaangifte PL corr II.bmp"), AdditionalData, w, h);
    } else if (row > 6) {
      ++form;
      row = 1;
      TPLReturns::DrawHeaderCorrections(beginPage("kwartaalaangifte PL corr I.bmp"), AdditionalData, w, h, form, forms);
    }
    TPLReturns::DrawCorrectionLines(Pages.Canvas(), line, w, h, row, row <= 4 ? 1 : 2);
  }
  // If the last form ended on its first page, its second page is added here, because the footer
  // stands there. With 7 corrections row ends at 1 and this applies.
  if (row <= 4) TPLReturns::DrawFooterCorrections(beginPage("kwartaalaangifte PL corr II.bmp"), AdditionalData, w, h);
}
