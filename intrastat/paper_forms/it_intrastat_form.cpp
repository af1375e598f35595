#include "intrastat/paper_forms/it_intrastat_form.h"

#include "foundation/additional_data.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/form_drawing/form_background.h"
#include "foundation/form_drawing/form_geometry.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/log.h"
#include "foundation/number_text.h"
#include "foundation/reporting_settings.h"
#include "foundation/text_utils.h"
#include "foundation/transaction_types.h"
#include "intrastat/paper_forms/intrastat_form_support.h"
#include "platform/exception.h"
#include "foundation/exchange_rate_fetcher.h"

#include <QDate>

namespace {

constexpr int kLinesPerPage = 10;

// The columns of the continuation pages: where a text ends, or where its cell starts and how
// long it is, as fractions of the page height; a negative position is not drawn.
struct TITColumns {
  double PeriodY, YearY, QuarterY, PeriodStep, TaxNumberY, TotalEnd, PageNumberEnd;
  double LineNumberEnd, PartnerCountryEnd, PartnerVATStart, PartnerVATLength, ValueEnd, ForeignValueEnd, NatureStart,
      NatureLength, CodeEnd, MassEnd, UnitStart, UnitLength, StatisticalEnd, TermsStart, TransportStart, StateStart,
      StateLength, OriginStart, RegionStart;
};

constexpr TITColumns kArrivals = {0.287, 0.501, 0.4085, 0.0185, 0.65, 0.305, 0.985, 0.039, 0.07, 0.078, 0.12,
                                  0.305, 0.408, 0.41,   0.028, 0.515, 0.63,  0.635, 0.08,  0.825, 0.828, 0.855,
                                  0.89,  0.037, 0.92,  0.957};
constexpr TITColumns kDispatches = {0.323, 0.537, 0.444, 0.02,  0.68,  0.37, 0.91,  0.079, 0.12, 0.143, 0.119,
                                    0.371, -1,    0.373, 0.027, 0.48,  0.592, 0.595, 0.102, 0.787, 0.79, 0.817,
                                    0.869, 0.04,  -1,    0.882};

// Text running downwards on a continuation page: X in pixels, Y given as fractions of the
// page height.
class TITColumnText {
 public:
  TITColumnText(QPainter* Canvas, int Height) : FCanvas(Canvas), FHeight(Height) {}

  // Starting at the fraction Y.
  void From(int X, double Y, const QString& Text) const { TextOutDown(FCanvas, X, FormRound(Y * FHeight), Text); }
  // Ending at the fraction End.
  void Ends(int X, double End, const QString& Text) const {
    if (End >= 0) TextOutDownEndingAt(FCanvas, X, FormRound(End * FHeight), Text);
  }
  // Centred in the cell from Start, Length long.
  void Centred(int X, double Start, double Length, const QString& Text) const {
    if (Start < 0 || Text.isEmpty()) return;
    TextOutDown(FCanvas, X, FormRound((Length * FHeight - TextWidth(FCanvas, Text)) / 2 + Start * FHeight), Text);
  }

 private:
  QPainter* FCanvas;
  int FHeight;
};

QString WithoutFirstIT(const QString& Value) {
  QString text = Value;
  const qsizetype at = text.indexOf(QStringLiteral("IT"), 0, Qt::CaseInsensitive);
  if (at >= 0) text.remove(at, 2);
  return text.toUpper();
}

struct TITDeclarant {
  QString Kind;  // "M", "T" or "A"
  QString Period, Year;
  QString TaxNumber, VATNumber;
};

void DrawSummaryPage(QPainter* Canvas, const TFormGeometry& G, const QStringList* Data, const TITDeclarant& D,
                     int Lines, const QString& Total, TDateTime Today) {
  TextOut(Canvas, G.X(0.4926), G.Y(0.1965), D.Kind);
  const int pitch = G.StepX(0.027);
  if (D.Kind == u"M")
    TextOutBoxes(Canvas, G.X(0.495), G.Y(0.166), pitch, PadLeftZeros(D.Period, 2));
  else if (D.Kind == u"T")
    TextOut(Canvas, G.X(0.673), G.Y(0.166), D.Period);
  TextOutBoxes(Canvas, G.X(0.808), G.Y(0.166), pitch, PadLeftZeros(D.Year, 2));
  TextOut(Canvas, G.X(0.04), G.Y(0.305), D.TaxNumber);
  TextOut(Canvas, G.X(0.7), G.Y(0.305), D.VATNumber);
  TextOut(Canvas, G.X(0.04), G.Y(0.46), AdditionalDataValue(Data, QStringLiteral("EditReporterName")));
  TextOut(Canvas, G.X(0.85), G.Y(0.46), AdditionalDataValue(Data, QStringLiteral("EditReporterPhone")));

  const QString street = AdditionalDataValue(Data, QStringLiteral("EditReporterStreet"));
  const QString number = AdditionalDataValue(Data, QStringLiteral("EditReporterNumber"));
  const QString zip = AdditionalDataValue(Data, QStringLiteral("EditReporterZip"));
  const QString city = AdditionalDataValue(Data, QStringLiteral("EditReporterCity"));
  const QString country = AdditionalDataValue(Data, QStringLiteral("EditReporterCountry"));
  const int addressY = G.Y(0.505);
  if (country.trimmed().toUpper().left(2) != u"IT") {
    TextOut(Canvas, G.X(0.04), addressY,
            QStringLiteral("%1 %2 - %3 %4 - %5").arg(street, number, zip, city, country));
  } else {
    TextOut(Canvas, G.X(0.04), addressY, street + u' ' + number);
    TextOutBoxes(Canvas, G.X(0.51), addressY, G.StepX(0.027), zip);
    TextOut(Canvas, G.X(0.645), addressY, city);
    TextOutBoxes(Canvas, G.X(0.92), addressY, G.StepX(0.023), country);
  }
  if (AdditionalDataValue(Data, QStringLiteral("CheckBoxFirstDeclaration")) == u"1")
    TextOut(Canvas, G.X(0.065), G.Y(0.54), QStringLiteral("X"));
  if (AdditionalDataValue(Data, QStringLiteral("CheckBoxDiscontinuation")) == u"1")
    TextOut(Canvas, G.X(0.526), G.Y(0.54), QStringLiteral("X"));

  const int pages = static_cast<int>(RoundAwayFromZero(static_cast<long double>(Lines) / kLinesPerPage));
  TextOut(Canvas, G.X(0.12), G.Y(0.79), QString::number(pages));
  TextOut(Canvas, G.X(0.2), G.Y(0.79), QString::number(Lines));
  TextOut(Canvas, G.X(0.32), G.Y(0.79), Total);
  TextOut(Canvas, G.X(0.05), G.Y(0.843), SerialToDate(Today).toString(QStringLiteral("dd-MM-yyyy")));
}

// Two characters of Text, one step apart downwards from From.
void DrawTwoCharacters(QPainter* Canvas, int X, int From, int Step, const QString& Text) {
  for (int i = 0; i < 2 && i < Text.size(); ++i) TextOutDown(Canvas, X, From + i * Step, Text.mid(i, 1));
}

void DrawContinuationHeader(QPainter* Canvas, const TITColumnText& T, const TFormGeometry& G, const TITColumns& C,
                            const TITDeclarant& D, const QString& Carried, int PageNumber) {
  const int x = G.X(0.73);
  const int step = G.StepY(C.PeriodStep);
  if (D.Kind == u"M")
    DrawTwoCharacters(Canvas, x, G.Y(C.PeriodY), step, PadLeftZeros(D.Period, 2));
  else if (D.Kind == u"T")
    T.From(x, C.QuarterY, D.Period);
  DrawTwoCharacters(Canvas, x, G.Y(C.YearY), step, PadLeftZeros(D.Year, 2));
  T.From(x, C.TaxNumberY, D.TaxNumber);
  T.Ends(G.X(0.125), C.TotalEnd, Carried);
  T.Ends(G.X(0.07), C.PageNumberEnd, QString::number(PageNumber));
}

// The value of an arrival in the currency of a partner outside the euro area; empty for a euro
// partner, and when no rate is found.
class TPartnerCurrencyValue {
 public:
  TPartnerCurrencyValue(const TIntrastatReturn& Return)
      : FRates(Return.NewDataSource()->ExchangeRates()),
        FCheckXDays(ReadGlobalReportingSetting(rsCheckexchangeratedate) == u"1") {}

  QString Text(const TIntrastatLine& Line, int Index) {
    const TCurrency currency = GetCountryCurrency(Line.ActionCountry, Line.Period);
    if (currency == cuEUR) return QString();
    if (Line.CommercialValueForeignCurrency != 0) return FormatFixed(Line.CommercialValueForeignCurrency, 2);
    const QString code = CurrencyToCode(currency);
    double rate = -1;
    if (FRates) rate = TExchangeRateFetcher(FRates).GetExchangeRate2(QStringLiteral("EUR"), code, Line.Period,
                                                                      &FBuffer, FCheckXDays, QString());
    if (rate <= 0) {
      LogMessage(QStringLiteral("Italian Intrastat form, line %1: no exchange rate from EUR to %2 on %3; the value "
                                "in the partner's currency is left empty.")
                     .arg(Index)
                     .arg(code, SerialToDate(Line.Period).toString(QStringLiteral("dd-MM-yyyy"))));
      return QString();
    }
    return FormatFixed(Line.CommercialValue * rate, 2);
  }

 private:
  std::shared_ptr<IExchangeRateProvider> FRates;
  bool FCheckXDays;
  QStringList FBuffer;
};

void DrawLine(const TITColumnText& T, const TFormGeometry& G, const TITColumns& C, bool Arrivals,
              int Row, int Index, const TIntrastatLine& Line, const QString& Value, TDateTime StartDate,
              TPartnerCurrencyValue& PartnerCurrency) {
  const int x = G.X(0.58) - (Row - 1) * G.StepX(0.0455);
  T.Ends(x, C.LineNumberEnd, QString::number(Index));
  T.Ends(x, C.PartnerCountryEnd, Line.PartnerVAT.left(2));
  T.Centred(x, C.PartnerVATStart, C.PartnerVATLength, Line.PartnerVAT.mid(2));
  T.Ends(x, C.ValueEnd, Value);
  if (Arrivals) T.Ends(x, C.ForeignValueEnd, PartnerCurrency.Text(Line, Index));
  T.Centred(x, C.NatureStart, C.NatureLength, GetNatureOfTransactionA(Line.TransactionType, Line.ReportCountry));
  T.Ends(x, C.CodeEnd, Line.GetIntrastatCode());
  T.Ends(x, C.MassEnd, FormatFixed(Line.Quantity1, 2));
  T.Centred(x, C.UnitStart, C.UnitLength, Line.Unit2.trimmed());
  T.Ends(x, C.StatisticalEnd, FormatFixed(Line.StatisticalValue, 2));
  if (Line.DeliveryConditions != kNoDeliveryConditions)
    T.Centred(x, C.TermsStart, 0.028,
              GetTermsOfDeliveryCode(static_cast<TDeliveryConditions>(Line.DeliveryConditions), Line.ReportCountry,
                                     StartDate)
                  .left(1));
  T.Centred(x, C.TransportStart, 0.028, ModeOfTransportToCode(Line.ModeOfTransport, Line.ReportCountry));
  T.Centred(x, C.StateStart, C.StateLength, CountryToCode(Line.ActionCountry));
  T.Centred(x, C.OriginStart, 0.037, CountryToCode(Line.CountryOrigin));
  T.Centred(x, C.RegionStart, 0.037, Line.Region);
}

}  // namespace

void DrawIntrastatReturnIT(const TIntrastatReturn& Return, const QStringList* AdditionalData,
                           TIntrastatReportType ReturnType, QPainter* Canvas, int Height, int Width, double Scale,
                           const TNextPageFunction& NextPageFunction) {
  if (!IsIntrastatFormFlow(ReturnType) || !Canvas) return;
  if (!AdditionalData)
    throw Exception(QStringLiteral("The Italian Intrastat form needs the declarant's data of the Intrastat dialog."));
  const bool arrivals = ReturnType == it_Purchase;
  const TITColumns& columns = arrivals ? kArrivals : kDispatches;
  const QString summaryPicture =
      IntrastatFiguresFileName(arrivals ? QStringLiteral("Arrivals_IT.bmp") : QStringLiteral("Dispatch_IT.bmp"));
  const QString continuationPicture = IntrastatFiguresFileName(arrivals ? QStringLiteral("Arrivals_IT_bis.bmp")
                                                                        : QStringLiteral("Dispatch_IT_bis.bmp"));
  TITDeclarant declarant;
  declarant.Kind = AdditionalDataValue(AdditionalData, QStringLiteral("RadioButtonMonthlyReturn")) == u"1"     ? "M"
                   : AdditionalDataValue(AdditionalData, QStringLiteral("RadioButtonQuarterlyReturn")) == u"1" ? "T"
                                                                                                               : "A";
  declarant.Period = AdditionalDataValue(AdditionalData, QStringLiteral("SpinEditPeriod"));
  declarant.Year = AdditionalDataValue(AdditionalData, QStringLiteral("SpinEditYear"));
  declarant.TaxNumber = WithoutFirstIT(AdditionalDataValue(AdditionalData, QStringLiteral("EditReporterTAXNumber")));
  declarant.VATNumber = WithoutFirstIT(AdditionalDataValue(AdditionalData, QStringLiteral("EditReporterVATNumber")));

  const auto lines = IntrastatFormLines(Return, laIT, ReturnType);
  const int n = static_cast<int>(lines.size());
  // The values as the pages print them; every total is the sum of printed values.
  QStringList values;
  TPrintedAmountSum total(2);
  for (const TIntrastatLine* line : lines) {
    values << FormatFixed(line->CommercialValue, 2);
    total.Add(values.last());
  }
  const TFormGeometry g = TFormGeometry::Page(Width, Height);
  TFormBackgrounds backgrounds;

  BeginIntrastatFormPage(backgrounds, Canvas, Width, Height, Scale, summaryPicture);
  SetFormFont(Canvas, QStringLiteral("Arial"), ScaledFontSize(11, Scale));
  SetFormBrushClear(Canvas);
  DrawSummaryPage(Canvas, g, AdditionalData, declarant, n, FormatFixed(total.Value(), 2),
                  DateOf(Return.CurrentDateTime()));

  TPartnerCurrencyValue partnerCurrency(Return);
  TPrintedAmountSum running(2);
  QPainter* canvas = Canvas;
  int page = 0;
  for (int index = 1; index <= n; ++index) {
    int row = index % kLinesPerPage;
    if (row == 0) row = kLinesPerPage;
    if (row == 1) {
      canvas = NextPageFunction();
      ++page;
      BeginIntrastatFormPage(backgrounds, canvas, Width, Height, Scale, continuationPicture);
      DrawContinuationHeader(canvas, TITColumnText(canvas, Height), g, columns, declarant,
                             FormatFixed(running.Value(), 2), page);
    }
    const TITColumnText text(canvas, Height);
    const QString& value = values[index - 1];
    DrawLine(text, g, columns, arrivals, row, index, *lines[static_cast<size_t>(index - 1)], value,
             Return.StartDate(), partnerCurrency);
    running.Add(value);
    if (row == kLinesPerPage || index == n) text.Ends(g.X(0.08), columns.TotalEnd, FormatFixed(running.Value(), 2));
  }
}
