#include <gtest/gtest.h>

#include <QLocale>
#include <QPainter>

#include "intrastat/paper_forms/fr_intrastat_form.h"
#include "intrastat/paper_forms/tests/intrastat_form_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_canvas.h"

namespace {

using namespace dovrin::test;

// A4 at 300 dpi; every expected position below is worked out by hand from the form's
// fractions of 2480 x 3508 pixels.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;

const QString kCompany = QStringLiteral(
    "<CompanyData><Name>Atelier Dubois</Name><Address>Rue Haute</Address><HouseNumber>12</HouseNumber>"
    "<POBox>B4</POBox><ZIP>75001</ZIP><City>Paris</City><Telephone>0140</Telephone><Fax>0141</Fax>"
    "<Email>a@d.fr</Email><VATNumber><VATNumber>FR12345678901</VATNumber><VATNumberCountry>FR</VATNumberCountry>"
    "<NameRepresentative>M. Petit</NameRepresentative></VATNumber></CompanyData>");

void Draw(TFormReturn& R, TIntrastatReportType Flow, TRecordingDocument& Doc) {
  DrawIntrastatReturnFR(*R.Return, Flow, Doc.First(), kHeight, kWidth, 1.0, Doc.Next());
  Doc.End();
}

TEST(FRIntrastatForm, ThreePagesOfTheJPEGLayoutHoldEveryLineOnce) {
  TFormSettings settings;
  TFormReturn r(laFR, it_Purchase, EncodeDate(2014, 3, 1), 23);
  r.Warehouse->CompanyXML = kCompany;
  TRecordingDocument doc;
  Draw(r, it_Purchase, doc);
  ASSERT_EQ(doc.PageCount(), 3);
  EXPECT_EQ(doc.NextCalls, 2);
  // The line-number column (X Round(0.044 * 2480) = 109), page by page, holds 1 to 23 once each.
  QStringList numbers;
  for (int p = 0; p < 3; ++p)
    for (const TDrawnText& t : doc.Page(p).Texts)
      if (t.X == 109) numbers << QStringLiteral("%1:%2").arg(p).arg(t.Text);
  QStringList expected;
  for (int index = 1; index <= 23; ++index) expected << QStringLiteral("%1:%2").arg((index - 1) / 10).arg(index);
  EXPECT_EQ(numbers, expected);
  for (int index = 1; index <= 23; ++index) {
    const auto& page = doc.Page((index - 1) / 10);
    // rows from Round(0.46 * 3508) = 1614, Round(0.035 * 3508) = 123 apart
    const int y = 1614 + ((index - 1) % 10) * 123;
    const auto number = page.At(109, y);
    ASSERT_EQ(number.size(), 1u) << index;
    EXPECT_EQ(number.front().Text, QString::number(index));
    EXPECT_EQ(number.front().PixelSize, 50);  // 12 points at 300 dpi
    // the invoiced value in its column, written with "."
    const auto value = page.One(QStringLiteral("%1.25").arg(100 * index));
    EXPECT_EQ(value.X, 620);
    EXPECT_EQ(value.Y, y);
  }
  // 2011 layout: no statistical value and no delivery terms; the origin only for arrivals
  EXPECT_FALSE(doc.Page(0).Has(QStringLiteral("100.5")));
  EXPECT_FALSE(doc.Page(0).Has(QStringLiteral("DAP")));
  EXPECT_EQ(doc.Page(0).All(QStringLiteral("CN")).size(), 10u);
  EXPECT_EQ(doc.Page(0).All(QStringLiteral("CN")).front().X, 1886);  // Round(0.7605 * 2480) = Round(1886.04)
  EXPECT_EQ(doc.Page(0).One(QStringLiteral("DE100000001")).X, 1996);  // Round(0.805 * 2480)
}

TEST(FRIntrastatForm, HeaderOfThe2011LayoutOnEveryPage) {
  TFormSettings settings;
  TFormReturn r(laFR, it_Sales, EncodeDate(2014, 3, 1), 11);
  r.Warehouse->CompanyXML = kCompany;
  TRecordingDocument doc;
  Draw(r, it_Sales, doc);
  ASSERT_EQ(doc.PageCount(), 2);
  for (int p = 0; p < 2; ++p) {
    const auto& page = doc.Page(p);
    // year and month boxes from X Round(322.4), pitch Round(44.64) = 45
    EXPECT_EQ(page.RowText(509, 300, 600), QStringLiteral("2014"));      // Y Round(508.66)
    EXPECT_EQ(page.TextAt(322 + 3 * 45, 509), QStringLiteral("4"));
    EXPECT_EQ(page.RowText(638, 300, 600), QStringLiteral("03"));        // Y Round(638.456)
    // dispatches: the mark at X Round(0.242 * 2480) = 600, Y Round(929.62) = 930
    EXPECT_EQ(page.TextAt(600, 930), QStringLiteral("X"));
    EXPECT_TRUE(page.At(417, 930).empty());
    // the VAT number without "FR", from the right: 44 apart, 32 more before the 4th, 7th and
    // 10th character from the right
    const int xs[] = {1217, 1261, 1337, 1381, 1425, 1501, 1545, 1589, 1665, 1709, 1753};
    const QString digits = QStringLiteral("12345678901");
    for (int i = 0; i < 11; ++i) {
      const auto at = page.At(xs[i], 526);  // Y Round(0.15 * 3508)
      ASSERT_EQ(at.size(), 1u) << i;
      EXPECT_EQ(at.front().Text, digits.mid(i, 1)) << i;
    }
    EXPECT_EQ(page.One(QStringLiteral("Atelier Dubois")).X, 967);  // Round(0.39 * 2480)
    EXPECT_EQ(page.One(QStringLiteral("Atelier Dubois")).PixelSize, 42);  // 10 points
    EXPECT_EQ(page.One(QStringLiteral("Rue Haute 12 B4")).Y, 737);  // Round(0.21 * 3508) = Round(736.68)
    EXPECT_EQ(page.One(QStringLiteral("75001 Paris")).X, 1044);     // Round(1044.08)
    EXPECT_EQ(page.One(QStringLiteral("M. Petit")).Y, 940);          // Round(940.144)
    EXPECT_EQ(page.One(QStringLiteral("a@d.fr")).X, 1096);           // Round(1096.16)
  }
  // the origin is not drawn for dispatches
  EXPECT_FALSE(doc.Page(0).Has(QStringLiteral("CN")));
}

TEST(FRIntrastatForm, The2010LayoutHolds15LinesAndMarksTheFlow) {
  TFormSettings settings;
  TFormReturn r(laFR, it_Sales, EncodeDate(2010, 12, 1), 16);
  r.Warehouse->CompanyXML = kCompany;
  TRecordingDocument doc;
  Draw(r, it_Sales, doc);
  ASSERT_EQ(doc.PageCount(), 2);
  // rows from Round(0.508 * 3508) = 1782, Round(105.24) = 105 apart; line 16 in row 1 of page 2
  // (line numbers at X Round(0.045 * 2480) = Round(111.6) = 112)
  EXPECT_EQ(doc.Page(0).TextAt(112, 1782 + 14 * 105), QStringLiteral("15"));
  EXPECT_EQ(doc.Page(1).TextAt(112, 1782), QStringLiteral("16"));
  EXPECT_EQ(doc.Page(1).At(112, 1782).size(), 1u);
  // statistical value and delivery terms are drawn in this layout
  EXPECT_EQ(doc.Page(0).One(QStringLiteral("100.5")).X, 818);  // Round(0.33 * 2480) = Round(818.4)
  EXPECT_EQ(doc.Page(0).One(QStringLiteral("100.5")).Y, 1782);
  EXPECT_EQ(doc.Page(0).All(QStringLiteral("DAP")).size(), 15u);
  // two-digit year and month boxes at X Round(282.72) = 283, pitch 45
  EXPECT_EQ(doc.Page(0).RowText(698, 250, 400), QStringLiteral("10"));  // Y Round(698.092)
  EXPECT_EQ(doc.Page(0).RowText(796, 250, 400), QStringLiteral("12"));  // Y Round(796.316)
  // the flow mark: X 45 + 283 - 17; dispatches 110 pixels below the arrivals' Y Round(999.78)
  EXPECT_EQ(doc.Page(0).TextAt(311, 1110), QStringLiteral("X"));
  // the VAT number without its leading "FR"
  EXPECT_EQ(doc.Page(0).One(QStringLiteral("12345678901")).X, 942);  // Round(0.38 * 2480) = Round(942.4)

  TFormReturn arrivals(laFR, it_Purchase, EncodeDate(2010, 12, 1), 1);
  TRecordingDocument doc2;
  Draw(arrivals, it_Purchase, doc2);
  EXPECT_EQ(doc2.Page(0).TextAt(311, 1000), QStringLiteral("X"));
}

TEST(FRIntrastatForm, NoLinesOnePageWithTheHeaderAndOtherFlowsNothing) {
  TFormSettings settings;
  TFormReturn r(laFR, it_Sales, EncodeDate(2014, 3, 1), 0);
  r.Warehouse->CompanyXML = kCompany;
  TRecordingDocument doc;
  Draw(r, it_Sales, doc);
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_TRUE(doc.Page(0).Has(QStringLiteral("Atelier Dubois")));
  for (const TDrawnText& t : doc.Page(0).Texts) EXPECT_LT(t.Y, 1614) << t.Text.toStdString();

  TFormReturn corrections(laFR, it_Correction, EncodeDate(2014, 3, 1), 3);
  for (TIntrastatReportType flow : {it_Correction, it_Temp}) {
    TRecordingDocument none;
    DrawIntrastatReturnFR(*corrections.Return, flow, none.First(), kHeight, kWidth, 1.0, none.Next());
    none.End();
    EXPECT_TRUE(none.Page(0).Texts.empty());
    EXPECT_EQ(none.NextCalls, 0);
  }
}

TEST(FRIntrastatForm, ACompanyWithoutFrenchRegistrationPrintsNoNumber) {
  TFormSettings settings;
  TFormReturn r(laFR, it_Sales, EncodeDate(2014, 3, 1), 1);
  r.Warehouse->CompanyXML = CompanyXML(QStringLiteral("Only German"), QStringLiteral("1"), {QStringLiteral("DE=DE999")});
  TRecordingDocument doc;
  Draw(r, it_Sales, doc);
  EXPECT_TRUE(doc.Page(0).Has(QStringLiteral("Only German")));
  EXPECT_EQ(doc.Page(0).RowText(526, 1000, 1800), QString());  // no VAT boxes
}

TEST(FRIntrastatForm, PicturesOfBothLayoutsWithinTheScaleMargin) {
  TFormSettings settings;
  SavePicture(settings.ProgramFolder + QStringLiteral("BaseReturns/Intrastat/FR/2011/FR_Intrastat_2011.jpg"),
              QSize(31, 47));
  TFormReturn r(laFR, it_Sales, EncodeDate(2014, 3, 1), 0);
  TRecordingDocument doc;
  DrawIntrastatReturnFR(*r.Return, it_Sales, doc.First(), kHeight, kWidth, 2.0, doc.Next());
  doc.End();
  ASSERT_EQ(doc.Page(0).Pictures.size(), 1u);
  EXPECT_EQ(doc.Page(0).Pictures[0].Size, QSize(31, 47));  // read through libjpeg
  EXPECT_EQ(doc.Page(0).Pictures[0].Target, QRect(2, 2, kWidth - 4, kHeight - 4));

  // the 2010 bitmap is missing: the page is white and still carries its text
  TFormReturn old(laFR, it_Sales, EncodeDate(2010, 1, 1), 1);
  TRecordingDocument doc2;
  Draw(old, it_Sales, doc2);
  EXPECT_TRUE(doc2.Page(0).Pictures.empty());
  EXPECT_EQ(doc2.Page(0).TextAt(112, 1782), QStringLiteral("1"));
}

TEST(FRIntrastatForm, NumbersKeepTheirPointUnderAGermanLocale) {
  TFormSettings settings;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TFormReturn r(laFR, it_Sales, EncodeDate(2014, 3, 1), 2);
  TRecordingDocument doc;
  Draw(r, it_Sales, doc);
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(doc.Page(0).Has(QStringLiteral("200.25")));
  EXPECT_TRUE(doc.Page(0).Has(QStringLiteral("20.125")));
}

}  // namespace
