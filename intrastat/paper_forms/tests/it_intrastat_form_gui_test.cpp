#include <gtest/gtest.h>

#include <QLocale>
#include <QPainter>

#include "foundation/log.h"
#include "intrastat/paper_forms/it_intrastat_form.h"
#include "intrastat/paper_forms/tests/intrastat_form_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_canvas.h"

namespace {

using namespace dovrin::test;

// A4 at 300 dpi; expected positions worked out by hand from the form's fractions.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kRowX = 1438;     // Round(0.58 * 2480) = Round(1438.4)
constexpr int kRowStep = 113;   // Round(0.0455 * 2480) = Round(112.84)

QStringList Declarant() {
  return {QStringLiteral("RadioButtonMonthlyReturn=1"),   QStringLiteral("SpinEditPeriod=3"),
          QStringLiteral("SpinEditYear=2014"),            QStringLiteral("EditReporterTAXNumber=it rssmra80a01"),
          QStringLiteral("EditReporterVATNumber=IT01234567890"), QStringLiteral("EditReporterName=Rossi Srl"),
          QStringLiteral("EditReporterPhone=06 1234"),    QStringLiteral("EditReporterCountry=IT"),
          QStringLiteral("EditReporterStreet=Via Roma"),  QStringLiteral("EditReporterNumber=5"),
          QStringLiteral("EditReporterZip=00184"),        QStringLiteral("EditReporterCity=Roma"),
          QStringLiteral("CheckBoxFirstDeclaration=1")};
}

// Rates of EUR to SEK only.
class TSEKRates : public IExchangeRateProvider {
 public:
  double GetExchangeRate(const QString& From, const QString& To, int, QStringList*, bool, const QString&) override {
    return From == u"EUR" && To == u"SEK" ? 10.5 : -1;
  }
  bool CheckExchangeRateDate(const QString&, const QString&, TDateTime, QStringList*, const QString&) override {
    return true;
  }
};

class TSourceWithRates : public TMemoryIntrastatSource {
 public:
  using TMemoryIntrastatSource::TMemoryIntrastatSource;
  std::shared_ptr<IExchangeRateProvider> ExchangeRates() override { return std::make_shared<TSEKRates>(); }
};

struct ITForm : ::testing::Test {
  TFormSettings settings;
  TRecordingDocument doc;
  QStringList data = Declarant();

  // Lines whose invoiced value ends in half a cent: 100 * n + 0.125, printed as n00.13.
  std::unique_ptr<TFormReturn> Return(TIntrastatReportType Flow, int Lines) {
    auto r = std::make_unique<TFormReturn>(laIT, Flow, EncodeDate(2014, 3, 1), 0);
    r->Return = std::make_unique<TIntrastatReturn>([w = r->Warehouse] { return std::make_unique<TSourceWithRates>(w); });
    r->Return->SetStartDate(EncodeDate(2014, 3, 1));
    r->Return->SetClock([] { return EncodeDate(2014, 4, 9) + 0.5; });
    for (int n = 1; n <= Lines; ++n) {
      auto line = FormLine(laIT, n);
      line->ReportCountry = laIT;
      line->CommercialValue = 100 * n + 0.125;
      line->Period = EncodeDate(2014, 3, 1);
      r->Add(laIT, Flow, std::move(line));
    }
    return r;
  }
  void Draw(TFormReturn& R, TIntrastatReportType Flow) {
    DrawIntrastatReturnIT(*R.Return, &data, Flow, doc.First(), kHeight, kWidth, 1.0, doc.Next());
    doc.End();
  }
  // The downward texts of a continuation page at the row's X.
  std::vector<TDrawnText> Row(int Page, int RowNumber) {
    std::vector<TDrawnText> found;
    for (const TDrawnText& t : doc.Page(Page).Texts)
      if (t.Down && t.X == kRowX - (RowNumber - 1) * kRowStep) found.push_back(t);
    return found;
  }
  // The downward text at X that ends at End (within a pixel).
  QString EndingAt(int Page, int X, int End) {
    for (const TDrawnText& t : doc.Page(Page).Texts)
      if (t.Down && t.X == X && std::abs(t.Bottom() - End) <= 1) return t.Text;
    return QStringLiteral("<none>");
  }
};

TEST_F(ITForm, ThreeContinuationPagesCarryTheTotalOfThePrintedLines) {
  auto r = Return(it_Purchase, 23);
  Draw(*r, it_Purchase);
  ASSERT_EQ(doc.PageCount(), 4);  // the summary and three continuation pages
  // every line once, in its row: the line number ends at Round(0.039 * 3508) = 137
  for (int index = 1; index <= 23; ++index) {
    const int page = 1 + (index - 1) / 10;
    const int row = (index - 1) % 10 + 1;
    const int x = kRowX - (row - 1) * kRowStep;
    EXPECT_EQ(EndingAt(page, x, 137), QString::number(index)) << index;
    // the invoiced value ending at Round(0.305 * 3508) = 1070
    EXPECT_EQ(EndingAt(page, x, 1070), QStringLiteral("%1.13").arg(100 * index)) << index;
  }
  int linesDrawn = 0;
  for (int p = 1; p < 4; ++p)
    for (int row = 1; row <= 10; ++row) linesDrawn += Row(p, row).empty() ? 0 : 1;
  EXPECT_EQ(linesDrawn, 23);
  // running totals (X Round(198.4)) and carried totals (X 310), all ending at 1070: sums of the
  // printed values, 5500 + 10 * 0.13 after ten lines
  EXPECT_EQ(EndingAt(1, 198, 1070), QStringLiteral("5501.30"));
  EXPECT_EQ(EndingAt(1, 310, 1070), QStringLiteral("0.00"));
  EXPECT_EQ(EndingAt(2, 310, 1070), QStringLiteral("5501.30"));
  EXPECT_EQ(EndingAt(2, 198, 1070), QStringLiteral("21002.60"));
  EXPECT_EQ(EndingAt(3, 310, 1070), QStringLiteral("21002.60"));
  EXPECT_EQ(EndingAt(3, 198, 1070), QStringLiteral("27602.99"));
  // continuation page numbers at X Round(173.6) ending at Round(3455.38)
  for (int p = 1; p < 4; ++p) EXPECT_EQ(EndingAt(p, 174, 3455), QString::number(p));
  // the summary: 3 pages, 23 lines and the same total as the last page
  const auto& summary = doc.Page(0);
  EXPECT_EQ(summary.TextAt(298, 2771), QStringLiteral("3"));
  EXPECT_EQ(summary.TextAt(496, 2771), QStringLiteral("23"));
  EXPECT_EQ(summary.TextAt(794, 2771), QStringLiteral("27602.99"));
}

TEST_F(ITForm, SummaryPageOfAMonthlyItalianDeclarant) {
  auto r = Return(it_Sales, 1);
  Draw(*r, it_Sales);
  const auto& page = doc.Page(0);
  EXPECT_EQ(page.TextAt(1222, 689), QStringLiteral("M"));
  EXPECT_EQ(page.At(1222, 689).front().PixelSize, 46);  // 11 points at 300 dpi
  EXPECT_EQ(page.RowText(582, 1200, 1400), QStringLiteral("03"));  // boxes from 1228, 67 apart
  EXPECT_EQ(page.TextAt(1228 + 67, 582), QStringLiteral("3"));
  EXPECT_EQ(page.RowText(582, 1990, 2200), QStringLiteral("14"));  // the year's last two digits
  EXPECT_EQ(page.TextAt(99, 1070), QStringLiteral(" RSSMRA80A01"));
  EXPECT_EQ(page.TextAt(1736, 1070), QStringLiteral("01234567890"));
  EXPECT_EQ(page.TextAt(99, 1614), QStringLiteral("Rossi Srl"));
  EXPECT_EQ(page.TextAt(2108, 1614), QStringLiteral("06 1234"));
  // an Italian address: street, postcode boxes from Round(1264.8), city, country boxes
  EXPECT_EQ(page.TextAt(99, 1772), QStringLiteral("Via Roma 5"));
  EXPECT_EQ(page.RowText(1772, 1250, 1580), QStringLiteral("00184"));
  EXPECT_EQ(page.TextAt(1600, 1772), QStringLiteral("Roma"));  // Round(1599.6)
  EXPECT_EQ(page.RowText(1772, 2280, 2480), QStringLiteral("IT"));  // from Round(2281.6), 57 apart
  EXPECT_EQ(page.TextAt(2282 + 57, 1772), QStringLiteral("T"));
  EXPECT_EQ(page.TextAt(161, 1894), QStringLiteral("X"));  // Round(161.2), Round(1894.32)
  EXPECT_TRUE(page.At(1304, 1894).empty());
  EXPECT_EQ(page.TextAt(124, 2957), QStringLiteral("09-04-2014"));
  // the continuation page of dispatches: period from Round(0.323 * 3508) = 1133, 70 apart;
  // the year from 1884; the TAX number from Round(2385.44)
  const auto& cont = doc.Page(1);
  EXPECT_EQ(cont.TextAt(1810, 1133), QStringLiteral("0"));
  EXPECT_EQ(cont.TextAt(1810, 1203), QStringLiteral("3"));
  EXPECT_EQ(cont.TextAt(1810, 1884), QStringLiteral("1"));
  EXPECT_EQ(cont.TextAt(1810, 1954), QStringLiteral("4"));
  EXPECT_EQ(cont.TextAt(1810, 2385), QStringLiteral(" RSSMRA80A01"));
  // dispatch columns: line number ending at 277, value at 1301, totals at 1298
  EXPECT_EQ(EndingAt(1, kRowX, 277), QStringLiteral("1"));
  EXPECT_EQ(EndingAt(1, kRowX, 1301), QStringLiteral("100.13"));
  EXPECT_EQ(EndingAt(1, 198, 1298), QStringLiteral("100.13"));
  EXPECT_EQ(EndingAt(1, 174, 3192), QStringLiteral("1"));
}

TEST_F(ITForm, QuarterlyForeignDeclarant) {
  data = {QStringLiteral("RadioButtonQuarterlyReturn=1"), QStringLiteral("SpinEditPeriod=2"),
          QStringLiteral("SpinEditYear=2014"), QStringLiteral("EditReporterStreet=Hauptstr."),
          QStringLiteral("EditReporterNumber=1"), QStringLiteral("EditReporterZip=10115"),
          QStringLiteral("EditReporterCity=Berlin"), QStringLiteral("EditReporterCountry=Germania")};
  auto r = Return(it_Purchase, 1);
  Draw(*r, it_Purchase);
  EXPECT_EQ(doc.Page(0).TextAt(1222, 689), QStringLiteral("T"));
  EXPECT_EQ(doc.Page(0).TextAt(1669, 582), QStringLiteral("2"));  // Round(1669.04)
  EXPECT_EQ(doc.Page(0).TextAt(99, 1772), QStringLiteral("Hauptstr. 1 - 10115 Berlin - Germania"));
  EXPECT_EQ(doc.Page(1).TextAt(1810, 1433), QStringLiteral("2"));  // Round(1433.018)
}

TEST_F(ITForm, ArrivalsFromOutsideTheEuroAreaCarryThePartnersCurrency) {
  auto r = Return(it_Purchase, 4);
  auto& lines = r->Return->Lines(laIT, it_Purchase);
  auto line = [&](int i) { return static_cast<TIntrastatLine*>(lines[static_cast<size_t>(i)].get()); };
  line(0)->ActionCountry = laDE;  // euro: no value
  line(1)->ActionCountry = laSE;  // converted: 200.125 * 10.5 = 2101.3125
  line(2)->ActionCountry = laSE;
  line(2)->CommercialValueForeignCurrency = 77.7;
  line(3)->ActionCountry = laPL;  // no rate
  Draw(*r, it_Purchase);
  // the value in the partner's currency ends at Round(0.408 * 3508) = 1431
  EXPECT_EQ(EndingAt(1, kRowX, 1431), QStringLiteral("<none>"));
  EXPECT_EQ(EndingAt(1, kRowX - kRowStep, 1431), QStringLiteral("2101.31"));
  EXPECT_EQ(EndingAt(1, kRowX - 2 * kRowStep, 1431), QStringLiteral("77.70"));
  EXPECT_EQ(EndingAt(1, kRowX - 3 * kRowStep, 1431), QStringLiteral("<none>"));
  // origin (centred from Round(3227.36)) for arrivals only
  bool origin = false;
  for (const TDrawnText& t : Row(1, 1)) origin |= t.Text == u"CN";
  EXPECT_TRUE(origin);
}

TEST_F(ITForm, PageBreaksAtTenLines) {
  auto ten = Return(it_Sales, 10);
  Draw(*ten, it_Sales);
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(EndingAt(1, 198, 1298), doc.Page(0).TextAt(794, 2771));

  TRecordingDocument doc2;
  auto eleven = Return(it_Sales, 11);
  DrawIntrastatReturnIT(*eleven->Return, &data, it_Sales, doc2.First(), kHeight, kWidth, 1.0, doc2.Next());
  doc2.End();
  ASSERT_EQ(doc2.PageCount(), 3);
  EXPECT_EQ(doc2.Page(0).TextAt(298, 2771), QStringLiteral("2"));
  int onThird = 0;
  for (const TDrawnText& t : doc2.Page(2).Texts)
    if (t.Down && t.X == kRowX && std::abs(t.Bottom() - 277) <= 1) onThird += t.Text == u"11";
  EXPECT_EQ(onThird, 1);
}

TEST_F(ITForm, NoLinesASummaryOnlyAndNoDataNoForm) {
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  auto r = Return(it_Sales, 0);
  Draw(*r, it_Sales);
  QLocale::setDefault(QLocale::c());
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Page(0).TextAt(298, 2771), QStringLiteral("0"));
  EXPECT_EQ(doc.Page(0).TextAt(496, 2771), QStringLiteral("0"));
  EXPECT_EQ(doc.Page(0).TextAt(794, 2771), QStringLiteral("0.00"));

  TRecordingDocument none;
  EXPECT_THROW(DrawIntrastatReturnIT(*r->Return, nullptr, it_Sales, none.First(), kHeight, kWidth, 1.0, none.Next()),
               Exception);
  DrawIntrastatReturnIT(*r->Return, &data, it_Correction, none.First(), kHeight, kWidth, 1.0, none.Next());
  none.End();
  EXPECT_TRUE(none.Page(0).Texts.empty());
}

}  // namespace
