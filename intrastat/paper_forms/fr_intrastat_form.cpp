#include "intrastat/paper_forms/fr_intrastat_form.h"

#include "foundation/date_time.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/health_check_paths.h"
#include "foundation/transaction_types.h"
#include "foundation/number_text.h"
#include "intrastat/paper_forms/intrastat_form_support.h"

#include <QDate>

namespace {

// The columns of a line in the two layouts; a negative position is not drawn.
struct TFRLayout {
  int LinesPerPage;
  double FirstRow, RowStep;
  double LineNumber, Code, PartnerState, InvoicedValue, AdditionalType, StatisticalValue, NetMass, Units, Nature,
      DeliveryTerms, Transport, Region, Origin, PartnerVAT;
};

constexpr TFRLayout k2010 = {15, 0.508, 0.03, 0.045, 0.07, 0.152, 0.2,  0.29, 0.33, 0.41,
                             0.5, 0.58,  0.62, 0.68,  0.725, 0.7605, 0.805};
constexpr TFRLayout k2011 = {10, 0.46, 0.035, 0.044, 0.08, 0.205, 0.25, 0.38, -1, 0.415,
                             0.5, 0.58, -1,    0.65,  0.705, 0.7605, 0.805};

void DrawText(QPainter* Canvas, const TFormGeometry& G, double X, int Y, const QString& Text) {
  if (X >= 0) TextOut(Canvas, G.X(X), Y, Text);
}

void DrawHeader2010(QPainter* Canvas, const TFormGeometry& G, int Width, const QDate& Start, bool Arrivals,
                    const TIntrastatFormDeclarant& D, const QString& AddressLine, const QString& PlaceLine) {
  const int pitch = G.StepX(0.018);
  TextOutBoxes(Canvas, G.X(0.114), G.Y(0.199), pitch, Start.toString(QStringLiteral("yy")));
  TextOutBoxes(Canvas, G.X(0.114), G.Y(0.227), pitch, Start.toString(QStringLiteral("MM")));
  const int flowY = G.Y(0.285) + (Arrivals ? 0 : 110);
  TextOut(Canvas, FormRound(0.018 * Width) + FormRound(0.114 * Width) - 17, flowY, QStringLiteral("X"));
  QString vat = D.VATNumber;
  if (vat.startsWith(QStringLiteral("FR"))) vat.remove(0, 2);
  TextOut(Canvas, G.X(0.38), G.Y(0.2), vat);
  TextOut(Canvas, G.X(0.28), G.Y(0.23), D.Name);
  TextOut(Canvas, G.X(0.3), G.Y(0.255), AddressLine);
  TextOut(Canvas, G.X(0.3), G.Y(0.285), PlaceLine);
  TextOut(Canvas, G.X(0.32), G.Y(0.32), D.NameRepresentative);
  TextOut(Canvas, G.X(0.32), G.Y(0.343), D.Telephone);
  TextOut(Canvas, G.X(0.32), G.Y(0.37), D.Fax);
  TextOut(Canvas, G.X(0.32), G.Y(0.395), D.Email);
}

void DrawHeader2011(QPainter* Canvas, const TFormGeometry& G, const QDate& Start, bool Arrivals,
                    const TIntrastatFormDeclarant& D, const QString& AddressLine, const QString& PlaceLine) {
  const int pitch = G.StepX(0.018);
  TextOutBoxes(Canvas, G.X(0.13), G.Y(0.145), pitch, Start.toString(QStringLiteral("yyyy")));
  TextOutBoxes(Canvas, G.X(0.13), G.Y(0.182), pitch, Start.toString(QStringLiteral("MM")));
  TextOut(Canvas, G.X(Arrivals ? 0.168 : 0.242), G.Y(0.265), QStringLiteral("X"));
  // The VAT number's boxes from the right, in groups: a wider gap before the 4th, 7th and 10th
  // character counted from the right.
  QString vat = D.VATNumber;
  const qsizetype fr = vat.indexOf(QStringLiteral("FR"));
  if (fr >= 0) vat.remove(fr, 2);
  const int step = G.StepX(0.0177);
  const int gap = G.StepX(0.013);
  int x = G.X(0.707);
  for (qsizetype k = 1; k <= vat.size(); ++k) {
    if (k == 4 || k == 7 || k == 10) x -= gap;
    TextOut(Canvas, x, G.Y(0.15), vat.mid(vat.size() - k, 1));
    x -= step;
  }
  TextOut(Canvas, G.X(0.39), G.Y(0.183), D.Name);
  TextOut(Canvas, G.X(0.345), G.Y(0.21), AddressLine);
  TextOut(Canvas, G.X(0.421), G.Y(0.238), PlaceLine);
  TextOut(Canvas, G.X(0.425), G.Y(0.268), D.NameRepresentative);
  TextOut(Canvas, G.X(0.38), G.Y(0.292), D.Telephone);
  TextOut(Canvas, G.X(0.57), G.Y(0.292), D.Fax);
  TextOut(Canvas, G.X(0.442), G.Y(0.317), D.Email);
}

void DrawLine(QPainter* Canvas, const TFormGeometry& G, const TFRLayout& L, int Y, int Index,
              const TIntrastatLine& Line, bool Arrivals) {
  DrawText(Canvas, G, L.LineNumber, Y, QString::number(Index));
  DrawText(Canvas, G, L.Code, Y, Line.GetIntrastatCode());
  DrawText(Canvas, G, L.PartnerState, Y, CountryToCode(Line.ActionCountry));
  DrawText(Canvas, G, L.InvoicedValue, Y, GeneralNumberText(Line.CommercialValue));
  DrawText(Canvas, G, L.AdditionalType, Y, Line.AdditionalTransactionType);
  DrawText(Canvas, G, L.StatisticalValue, Y, GeneralNumberText(Line.StatisticalValue));
  DrawText(Canvas, G, L.NetMass, Y, GeneralNumberText(Line.Quantity1));
  DrawText(Canvas, G, L.Units, Y, GeneralNumberText(Line.Quantity2));
  DrawText(Canvas, G, L.Nature, Y, GetNatureOfTransactionA(Line.TransactionType, laFR));
  if (L.DeliveryTerms >= 0 && Line.DeliveryConditions != kNoDeliveryConditions)
    DrawText(Canvas, G, L.DeliveryTerms, Y,
             IncotermToCode(static_cast<TDeliveryConditions>(Line.DeliveryConditions), laFR));
  DrawText(Canvas, G, L.Transport, Y, ModeOfTransportToCode(Line.ModeOfTransport, laFR));
  DrawText(Canvas, G, L.Region, Y, Line.Region);
  DrawText(Canvas, G, L.Origin, Y, Arrivals ? CountryToCode(Line.CountryOrigin) : QString());
  DrawText(Canvas, G, L.PartnerVAT, Y, Line.PartnerVAT);
}

}  // namespace

void DrawIntrastatReturnFR(const TIntrastatReturn& Return, TIntrastatReportType ReportType, QPainter* Canvas,
                           int Height, int Width, double Scale, const TNextPageFunction& NextPageFunction) {
  if (!IsIntrastatFormFlow(ReportType) || !Canvas) return;
  const QDate start = SerialToDate(Return.StartDate());
  const bool layout2010 = start.year() < 2011;
  const TFRLayout& layout = layout2010 ? k2010 : k2011;
  const QString picture = layout2010
                              ? GetBaseReturnsFileName(1, laFR, 2010, QStringLiteral("FR_Intrastat_2010.bmp"), false)
                              : GetBaseReturnsFileName(1, laFR, 2011, QStringLiteral("FR_Intrastat_2011.jpg"), false);
  const bool arrivals = ReportType == it_Purchase;
  const auto lines = IntrastatFormLines(Return, laFR, ReportType);
  const int n = static_cast<int>(lines.size());
  const int pages = std::max(1, (n + layout.LinesPerPage - 1) / layout.LinesPerPage);
  const TIntrastatFormDeclarant declarant = ReadIntrastatFormDeclarant(Return, laFR);
  const QString addressLine =
      QStringLiteral("%1 %2 %3").arg(declarant.Address, declarant.HouseNumber, declarant.POBox);
  const QString placeLine = QStringLiteral("%1 %2").arg(declarant.ZIP, declarant.City);
  const TFormGeometry g = TFormGeometry::Page(Width, Height);
  TFormBackgrounds backgrounds;

  QPainter* canvas = Canvas;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) canvas = NextPageFunction();
    BeginIntrastatFormPage(backgrounds, canvas, Width, Height, Scale, picture);
    SetFormFont(canvas, QStringLiteral("Arial"), ScaledFontSize(10, Scale));
    SetFormBrushClear(canvas);
    if (layout2010)
      DrawHeader2010(canvas, g, Width, start, arrivals, declarant, addressLine, placeLine);
    else
      DrawHeader2011(canvas, g, start, arrivals, declarant, addressLine, placeLine);
    SetFormFontSize(canvas, ScaledFontSize(12, Scale));
    const int firstRow = g.Y(layout.FirstRow);
    const int rowStep = g.StepY(layout.RowStep);
    for (int row = 1; row <= layout.LinesPerPage; ++row) {
      const int index = (page - 1) * layout.LinesPerPage + row;
      if (index > n) break;
      DrawLine(canvas, g, layout, firstRow + (row - 1) * rowStep, index, *lines[static_cast<size_t>(index - 1)],
               arrivals);
    }
  }
}
