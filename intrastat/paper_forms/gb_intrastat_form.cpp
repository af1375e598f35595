#include "intrastat/paper_forms/gb_intrastat_form.h"

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/form_drawing/form_background.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/reporting_settings.h"
#include "foundation/transaction_types.h"
#include "foundation/number_text.h"
#include "intrastat/paper_forms/intrastat_form_support.h"

#include <QDate>

namespace {

constexpr int kFirstPageLines = 8;
constexpr int kContinuationLines = 12;

// The value rounded up to a whole number, written without "." and ",".
QString RoundedUpText(double Value) {
  QString text = GeneralNumberText(RoundUp(Value));
  text.remove(u'.');
  text.remove(u',');
  return text;
}

void DrawTrader(QPainter* Canvas, const TFormGeometry& G, const TIntrastatFormDeclarant& D) {
  const int x = G.X(0.1522);
  const int step = G.StepY(0.025);
  TextOut(Canvas, x, G.Y(0.19), D.Name);
  TextOut(Canvas, x, G.Y(0.19) + step, D.Address);
  TextOut(Canvas, x, G.Y(0.19) + 2 * step, D.ZIP + u' ' + D.City);
  QString vat = D.VATNumber;
  if (vat.contains(QStringLiteral("GB"))) vat.remove(0, 2);
  TextOutBoxes(Canvas, x, G.Y(0.2985), G.StepX(0.0213), vat.left(9));
}

void DrawLine(QPainter* Canvas, const TFormGeometry& G, int Row, const TIntrastatLine& Line, TDateTime StartDate) {
  const int y = G.Y(0.426) + (Row - 1) * G.StepY(0.0452);
  TextOutBoxes(Canvas, G.X(0.085), y, G.StepX(0.0213), Line.GetIntrastatCode());
  TextOutRight(Canvas, G.X(0.394), y, RoundedUpText(Line.CommercialValue));
  if (Line.DeliveryConditions != kNoDeliveryConditions)
    TextOutCentred(Canvas, G.X(0.4), 0.08 * G.BaseWidth(), y,
                   GetTermsOfDeliveryCode(static_cast<TDeliveryConditions>(Line.DeliveryConditions), laGB, StartDate));
  TextOutCentred(Canvas, G.X(0.48), 0.089 * G.BaseWidth(), y, GetNatureOfTransactionA(Line.TransactionType, laGB));
  TextOutRight(Canvas, G.X(0.672), y, RoundedUpText(Line.Quantity1));
  if (Line.Quantity2 > 0) TextOutCentred(Canvas, G.X(0.682), 0.098 * G.BaseWidth(), y, FormatFixed(Line.Quantity2, 2));
  TextOutCentred(Canvas, G.X(0.781), 0.083 * G.BaseWidth(), y, CountryToCode(Line.ActionCountry));
  TextOutCentred(Canvas, G.X(0.864), 0.113 * G.BaseWidth(), y, Line.InvoiceReference);
}

}  // namespace

void DrawIntrastatReturnGB(const TIntrastatReturn& Return, TIntrastatReportType ReportType, QPainter* Canvas,
                           int Height, int Width, double Scale, const TNextPageFunction& NextPageFunction) {
  if (!IsIntrastatFormFlow(ReportType) || !Canvas) return;
  const bool dispatches = ReportType == it_Sales;
  const QString firstPicture = IntrastatFiguresFileName(dispatches ? QStringLiteral("Dispatch.bmp")
                                                                   : QStringLiteral("Arrivals.bmp"));
  const QString nextPicture = IntrastatFiguresFileName(dispatches ? QStringLiteral("Dispatch_2.bmp")
                                                                  : QStringLiteral("Arrivals_2.bmp"));
  const QString period = SerialToDate(Return.StartDate()).toString(QStringLiteral("MMyy"));
  const bool showPageNumbers = ReadGlobalReportingSetting(rsShowPageNumbers) == u"1";
  const auto all = IntrastatFormLines(Return, laGB, ReportType);
  std::vector<const TIntrastatLine*> lines;
  for (const TIntrastatLine* line : all)
    if (line->CommercialValue >= 0) lines.push_back(line);
  const int m = static_cast<int>(lines.size());
  const int pages = m <= kFirstPageLines ? 1
                                         : 1 + (m - kFirstPageLines) / kContinuationLines +
                                               ((m - kFirstPageLines) % kContinuationLines > 0 ? 1 : 0);
  const TIntrastatFormDeclarant trader = ReadIntrastatFormDeclarant(Return, laGB);
  const TFormGeometry g = TFormGeometry::Page(Width, Height);
  TFormBackgrounds backgrounds;

  QPainter* canvas = Canvas;
  BeginIntrastatFormPage(backgrounds, canvas, Width, Height, Scale, firstPicture);
  SetFormFont(canvas, QStringLiteral("Arial"), ScaledFontSize(12, Scale));
  SetFormBrushClear(canvas);
  TextOutBoxes(canvas, g.X(0.162), g.Y(0.137), g.StepX(0.021), period);
  if (showPageNumbers) TextOutBoxesRightToLeft(canvas, g.X(0.391), g.Y(0.137), g.StepX(0.024), PaddedNumber(m, 3));
  DrawTrader(canvas, g, trader);

  int sheet = 0;
  for (int c = 1; c <= m; ++c) {
    int row = c;
    if (c > kFirstPageLines) {
      row = (c - kFirstPageLines) % kContinuationLines;
      if (row == 0) row = kContinuationLines;
      if (row == 1) {
        canvas = NextPageFunction();
        ++sheet;
        BeginIntrastatFormPage(backgrounds, canvas, Width, Height, Scale, nextPicture);
        const int pitch = g.StepX(0.021);
        TextOutBoxes(canvas, g.X(0.167), g.Y(0.137), pitch, period);
        if (showPageNumbers) {
          TextOutBoxesRightToLeft(canvas, g.X(0.36), g.Y(0.137), pitch, PaddedNumber(sheet, 2));
          TextOutBoxesRightToLeft(canvas, g.X(0.41), g.Y(0.137), pitch, PaddedNumber(pages - 1, 2));
        }
        DrawTrader(canvas, g, trader);
      }
    }
    DrawLine(canvas, g, row, *lines[static_cast<size_t>(c - 1)], Return.StartDate());
  }
}
