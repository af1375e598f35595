#include <gtest/gtest.h>

#include <QPainter>

#include "intrastat/paper_forms/gb_intrastat_form.h"
#include "intrastat/paper_forms/tests/intrastat_form_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_canvas.h"

namespace {

using namespace dovrin::test;

// A4 at 300 dpi; expected positions worked out by hand from the form's fractions.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kFirstRow = 1494;  // Round(0.426 * 3508) = Round(1494.408)
constexpr int kRowStep = 159;    // Round(0.0452 * 3508) = Round(158.56)
constexpr int kHeaderY = 481;    // Round(0.137 * 3508) = Round(480.596)

const QString kCompany = QStringLiteral(
    "<CompanyData><Name>Harbour Goods Ltd</Name><Address>1 Dock Road</Address><ZIP>L1 2AB</ZIP>"
    "<City>Liverpool</City><VATNumber><VATNumber>GB123456789 000</VATNumber><VATNumberCountry>GB</VATNumberCountry>"
    "</VATNumber></CompanyData>");

struct GBForm : ::testing::Test {
  TFormSettings settings;
  TRecordingDocument doc;
  void Draw(TFormReturn& R, TIntrastatReportType Flow = it_Sales) {
    R.Warehouse->CompanyXML = kCompany;
    DrawIntrastatReturnGB(*R.Return, Flow, doc.First(), kHeight, kWidth, 1.0, doc.Next());
    doc.End();
  }
  // The references of the lines drawn on a page, from the top.
  QStringList References(int Page) {
    QStringList refs;
    for (const TDrawnText& t : doc.Page(Page).Texts)
      if (t.Text.startsWith(QStringLiteral("REF-"))) refs << t.Text;
    return refs;
  }
};

// The texts on the row Y that start and end between the two X.
std::vector<TDrawnText> InCell(const TRecordingPage& Page, int Y, int FromX, int ToX) {
  std::vector<TDrawnText> found;
  for (const TDrawnText& t : Page.Texts)
    if (t.Y == Y && t.X >= FromX && t.Right() <= ToX) found.push_back(t);
  return found;
}

QStringList Refs(int From, int To) {
  QStringList refs;
  for (int i = From; i <= To; ++i) refs << QStringLiteral("REF-%1").arg(i, 2, 10, QLatin1Char('0'));
  return refs;
}

TEST_F(GBForm, TwentyOneLinesMakeThreeSheetsWithEveryLineOnceAndTheirNumbers) {
  settings.Set(rsShowPageNumbers, QStringLiteral("1"));
  TFormReturn r(laGB, it_Sales, EncodeDate(2014, 3, 1), 21);
  Draw(r);
  ASSERT_EQ(doc.PageCount(), 3);
  EXPECT_EQ(References(0), Refs(1, 8));
  EXPECT_EQ(References(1), Refs(9, 20));
  EXPECT_EQ(References(2), Refs(21, 21));
  // rows: line 8 in row 8 of the first sheet, lines 9 and 21 in row 1 of theirs, 20 in row 12
  EXPECT_EQ(doc.Page(0).One(QStringLiteral("REF-08")).Y, kFirstRow + 7 * kRowStep);
  EXPECT_EQ(doc.Page(1).One(QStringLiteral("REF-09")).Y, kFirstRow);
  EXPECT_EQ(doc.Page(1).One(QStringLiteral("REF-20")).Y, kFirstRow + 11 * kRowStep);
  EXPECT_EQ(doc.Page(2).One(QStringLiteral("REF-21")).Y, kFirstRow);

  // the first sheet: period boxes from X Round(401.76), pitch Round(52.08); 21 items in boxes
  // right to left ending at X Round(969.68), pitch Round(59.52)
  EXPECT_EQ(doc.Page(0).RowText(kHeaderY, 390, 620), QStringLiteral("0314"));
  EXPECT_EQ(doc.Page(0).TextAt(402 + 3 * 52, kHeaderY), QStringLiteral("4"));
  EXPECT_EQ(doc.Page(0).RowText(kHeaderY, 800, 1000), QStringLiteral("021"));
  EXPECT_EQ(doc.Page(0).TextAt(970, kHeaderY), QStringLiteral("1"));
  EXPECT_EQ(doc.Page(0).TextAt(850, kHeaderY), QStringLiteral("0"));
  // continuation sheets: period from X Round(414.16); sheet numbers ending at X Round(892.8)
  // and Round(1016.8): 01 of 02, 02 of 02
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(doc.Page(p).TextAt(414, kHeaderY), QStringLiteral("0"));
    EXPECT_EQ(doc.Page(p).RowText(kHeaderY, 800, 900), QStringLiteral("0%1").arg(p));
    EXPECT_EQ(doc.Page(p).TextAt(893, kHeaderY), QString::number(p));
    EXPECT_EQ(doc.Page(p).RowText(kHeaderY, 940, 1100), QStringLiteral("02"));
    EXPECT_EQ(doc.Page(p).TextAt(1017, kHeaderY), QStringLiteral("2"));
  }
  // the trader on every sheet: X Round(377.456), from Y Round(666.52), Round(87.7) apart
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(doc.Page(p).One(QStringLiteral("Harbour Goods Ltd")).X, 377);
    EXPECT_EQ(doc.Page(p).One(QStringLiteral("Harbour Goods Ltd")).Y, 667);
    EXPECT_EQ(doc.Page(p).One(QStringLiteral("1 Dock Road")).Y, 755);
    EXPECT_EQ(doc.Page(p).One(QStringLiteral("L1 2AB Liverpool")).Y, 843);
    // "GB" dropped, then the first 9 characters in boxes of Round(52.824)
    EXPECT_EQ(doc.Page(p).RowText(1047, 370, 900), QStringLiteral("123456789"));  // Y Round(1047.138)
    EXPECT_EQ(doc.Page(p).TextAt(377 + 8 * 53, 1047), QStringLiteral("9"));
  }
}

TEST_F(GBForm, EightLinesFitOnOneSheetAndNineNeedTwo) {
  settings.Set(rsShowPageNumbers, QStringLiteral("1"));
  TFormReturn eight(laGB, it_Sales, EncodeDate(2014, 3, 1), 8);
  Draw(eight);
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Page(0).RowText(kHeaderY, 800, 1000), QStringLiteral("008"));

  TRecordingDocument doc2;
  TFormReturn nine(laGB, it_Sales, EncodeDate(2014, 3, 1), 9);
  nine.Warehouse->CompanyXML = kCompany;
  DrawIntrastatReturnGB(*nine.Return, it_Sales, doc2.First(), kHeight, kWidth, 1.0, doc2.Next());
  doc2.End();
  ASSERT_EQ(doc2.PageCount(), 2);
  EXPECT_EQ(doc2.Page(1).One(QStringLiteral("REF-09")).Y, kFirstRow);
  EXPECT_EQ(doc2.Page(1).RowText(kHeaderY, 800, 900), QStringLiteral("01"));
  EXPECT_EQ(doc2.Page(1).RowText(kHeaderY, 940, 1100), QStringLiteral("01"));
}

TEST_F(GBForm, NegativeLinesAreNeitherDrawnNorCountedAndValuesAreRoundedUp) {
  settings.Set(rsShowPageNumbers, QStringLiteral("1"));
  TFormReturn r(laGB, it_Purchase, EncodeDate(2014, 3, 1), 0);
  auto negative = FormLine(laGB, 1);
  negative->CommercialValue = -5;
  auto zero = FormLine(laGB, 2);
  zero->CommercialValue = 0;
  auto small = FormLine(laGB, 3);
  small->CommercialValue = 10.01;
  small->Quantity1 = 0.2;
  small->Quantity2 = 0;
  r.Add(laGB, it_Purchase, std::move(negative));
  r.Add(laGB, it_Purchase, std::move(zero));
  r.Add(laGB, it_Purchase, std::move(small));
  Draw(r, it_Purchase);
  EXPECT_EQ(References(0), (QStringList{QStringLiteral("REF-02"), QStringLiteral("REF-03")}));
  EXPECT_EQ(doc.Page(0).RowText(kHeaderY, 800, 1000), QStringLiteral("002"));
  const int row2 = kFirstRow + kRowStep;
  // invoiced value ending at X Round(977.12), net mass at Round(1666.56)
  const auto value = doc.Page(0).One(QStringLiteral("11"));
  EXPECT_EQ(value.Y, row2);
  EXPECT_NEAR(value.Right(), 977, 1);
  const auto mass = doc.Page(0).All(QStringLiteral("1"));
  ASSERT_FALSE(mass.empty());
  EXPECT_NEAR(mass.back().Right(), 1667, 1);
  EXPECT_EQ(mass.back().Y, row2);
  // the zero line's value, and the supplementary units only where above 0
  const auto zeroValue = InCell(doc.Page(0), kFirstRow, 700, 980);
  ASSERT_EQ(zeroValue.size(), 1u);
  EXPECT_EQ(zeroValue.front().Text, QStringLiteral("0"));
  EXPECT_TRUE(doc.Page(0).Has(QStringLiteral("2.00")));
  EXPECT_FALSE(doc.Page(0).Has(QStringLiteral("0.00")));
}

TEST_F(GBForm, ColumnsOfALine) {
  TFormReturn r(laGB, it_Sales, EncodeDate(2014, 3, 1), 1);
  Draw(r);
  const auto& page = doc.Page(0);
  // goods code in boxes from X Round(210.8) = 211, pitch 53
  EXPECT_EQ(page.RowText(kFirstRow, 200, 640), QStringLiteral("84710001"));
  EXPECT_EQ(page.TextAt(211, kFirstRow), QStringLiteral("8"));
  EXPECT_NEAR(page.One(QStringLiteral("101")).Right(), 977, 1);  // 100.25 rounded up
  EXPECT_NEAR(page.One(QStringLiteral("11")).Right(), 1667, 1);  // 10.125 rounded up
  // centred cells: delivery terms from X 992 over 198.4, nature (11 is reported as 10 in the
  // United Kingdom) from 1190 over 220.72,
  // units from 1691 over 243.04, partner state from 1937 over 205.84, reference from 2143 over 280.24
  struct Cell {
    const char* text;
    int x;
    double width;
  } cells[] = {{"DAP", 992, 198.4}, {"10", 1190, 220.72}, {"1.00", 1691, 243.04}, {"DE", 1937, 205.84},
               {"REF-01", 2143, 280.24}};
  for (const Cell& c : cells) {
    const auto found = InCell(page, kFirstRow, c.x, c.x + static_cast<int>(c.width));
    ASSERT_EQ(found.size(), 1u) << c.text;
    const auto& t = found.front();
    EXPECT_EQ(t.Text, QString::fromLatin1(c.text));
    EXPECT_NEAR(t.X - c.x, c.x + c.width - t.Right(), 2) << c.text;
    EXPECT_EQ(t.Y, kFirstRow) << c.text;
  }
  // without the page-number setting no item count is drawn
  EXPECT_EQ(page.RowText(kHeaderY, 800, 1000), QString());
}

TEST_F(GBForm, MissingPicturesLeaveWhitePagesAndPresentOnesFillTheMargin) {
  SavePicture(settings.BaseReturns + QStringLiteral("IntrastatFigures/Dispatch.bmp"));
  TFormReturn r(laGB, it_Sales, EncodeDate(2014, 3, 1), 9);
  Draw(r);
  ASSERT_EQ(doc.PageCount(), 2);
  ASSERT_EQ(doc.Page(0).Pictures.size(), 1u);
  EXPECT_EQ(doc.Page(0).Pictures[0].Target, QRect(1, 1, kWidth - 2, kHeight - 2));
  EXPECT_TRUE(doc.Page(1).Pictures.empty());  // no Dispatch_2.bmp
  EXPECT_TRUE(doc.Page(1).Has(QStringLiteral("REF-09")));
}

}  // namespace
