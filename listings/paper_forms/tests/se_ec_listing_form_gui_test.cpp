#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/se_returns.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Fractions of the drawn picture (2356 x 3333 on A4 at 300 dpi) from the page's corner,
// worked out by hand.
constexpr int kVATX = 306;       // 0.13
constexpr int kWithoutX = 1531;  // 0.65
constexpr int kWithX = 2168;     // 0.92
constexpr int kFirstRowBase = 1033;  // 0.31
constexpr int kFooterY = 2800;   // 0.84

QStringList Dialog() {
  return {QStringLiteral("cboQuarter=1"),          QStringLiteral("EditReturnYear=2014"),
          QStringLiteral("EditVATNumber=SE 5560.1234.5601"), QStringLiteral("EditName=Svensk AB"),
          QStringLiteral("EditAddress=Storgatan"), QStringLiteral("EditNumber=3"),
          QStringLiteral("EditZip=111 22"),        QStringLiteral("EditCity=Stockholm"),
          QStringLiteral("EditPhoneNumber=08 1"),  QStringLiteral("EditContactName=Anna"),
          QStringLiteral("EditFaxNumber=08 2")};
}

struct SEForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc;
  QStringList data = Dialog();
  void Draw(const QStringList* Data) {
    DrawQuarterlySalesListing(f.Listing, laSE, doc.First(), kPageHeight, kPageWidth, 1.0, doc.Next(), Data, false);
    doc.End();
  }
  // The row height, from where the first row was drawn.
  int RowHeight() { return doc.Page(0).All(QStringLiteral("FI100000001")).at(0).Y - kFirstRowBase; }
};

TEST_F(SEForm, TwentySixBuyersOnTwoPagesWithARunningTotalOfThePrintedAmounts) {
  // 100 * n + 0.5 is printed 100 * n (halves to the even neighbour).
  f.AddLines(laSE, 26, QStringLiteral("FI"), 0.5);
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 2);
  const int r = RowHeight();
  EXPECT_GT(r, 40);
  QStringList first, second;
  for (const QString& t : Column(doc.Page(0), kVATX)) first << t;
  for (const QString& t : Column(doc.Page(1), kVATX)) second << t;
  EXPECT_EQ(first.size(), 25);
  EXPECT_EQ(first.front(), QStringLiteral("FI100000001"));
  EXPECT_EQ(first.back(), QStringLiteral("FI100000025"));
  EXPECT_EQ(second, QStringList{QStringLiteral("FI100000026")});
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, kFirstRowBase + 25 * r), QStringLiteral("2500"));
  EXPECT_EQ(doc.Page(1).One(QStringLiteral("FI100000026")).Y, kFirstRowBase + r);
  // page 1 of 2 with the total of its 25 rows, page 2 of 2 with the total of all 26
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, kFooterY), QStringLiteral("32500"));
  EXPECT_EQ(EndingAt(doc.Page(1), kWithoutX, kFooterY), QStringLiteral("35100"));
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(EndingAt(doc.Page(p), 2120, kFooterY), QString::number(p + 1));
    EXPECT_EQ(EndingAt(doc.Page(p), 2285, kFooterY), QStringLiteral("2"));
    EXPECT_EQ(doc.Page(p).TextAt(589, 3116), QStringLiteral("Anna"));
    // the header on both pages: period and year, VAT number, period code, name
    EXPECT_EQ(doc.Page(p).TextAt(1343, 333), QStringLiteral("APR-JUN 2014"));
    EXPECT_EQ(doc.Page(p).TextAt(1838, 333), QStringLiteral("SE556012345601"));
    EXPECT_EQ(doc.Page(p).TextAt(1838, 417), QStringLiteral("14-2"));
    EXPECT_EQ(doc.Page(p).TextAt(1343, 533), QStringLiteral("Svensk AB"));
    EXPECT_EQ(doc.Page(p).One(QStringLiteral("Svensk AB")).PixelSize, 42);  // 10 points at 300 dpi
  }
  // the address two and three rows below the name (a further page keeps the font family it
  // comes with, so its rows are measured in that font)
  EXPECT_EQ(doc.Page(0).TextAt(1343, 533 + 2 * r), QStringLiteral("Storgatan 3"));
  EXPECT_EQ(doc.Page(0).TextAt(1343, 533 + 3 * r), QStringLiteral("111 22 Stockholm"));
}

TEST_F(SEForm, LinesOfOneBuyerMakeOneRowAndCorrectionsCountAgainstIt) {
  AddListingLine(f.Listing, laSE, QStringLiteral("FI100000001"), 1, iclltNormal);
  AddListingLine(f.Listing, laSE, QStringLiteral("SE 5566.7788"), 1000, iclltNormal);
  AddListingLine(f.Listing, laSE, QStringLiteral("se55667788"), 400, iclltTriangulation);
  AddListingLine(f.Listing, laSE, QStringLiteral("SE55667788"), 100, iclltNormal, true);
  AddListingLine(f.Listing, laSE, QStringLiteral("DK 1"), 0.4, iclltNormal);
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 1);
  const int r = RowHeight();
  const int row2 = kFirstRowBase + 2 * r;
  EXPECT_EQ(doc.Page(0).TextAt(kVATX, row2), QStringLiteral("SE55667788"));
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, row2), QStringLiteral("900"));
  EXPECT_EQ(EndingAt(doc.Page(0), kWithX, row2), QStringLiteral("400"));
  // a sum that rounds to 0 leaves its column empty
  const int row3 = kFirstRowBase + 3 * r;
  EXPECT_EQ(doc.Page(0).TextAt(kVATX, row3), QStringLiteral("DK1"));
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, row3), QStringLiteral("<none>"));
  // triangular sums are not totalled
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, kFooterY), QStringLiteral("901"));
  EXPECT_EQ(Column(doc.Page(0), kVATX).size(), 3);
}

TEST_F(SEForm, NoLinesAndNoData) {
  data << QStringLiteral("cbYearlyDeclaration=1");
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Page(0).TextAt(1343, 333), QStringLiteral("JAN-DEC 2014"));
  EXPECT_EQ(doc.Page(0).TextAt(1838, 417), QStringLiteral("14-5"));
  EXPECT_EQ(EndingAt(doc.Page(0), kWithoutX, kFooterY), QStringLiteral("0"));
  EXPECT_EQ(EndingAt(doc.Page(0), 2120, kFooterY), QStringLiteral("1"));
  EXPECT_EQ(EndingAt(doc.Page(0), 2285, kFooterY), QStringLiteral("1"));
  // a quarter that is no number leaves the period out, and the year from the period code
  TRecordingDocument bad;
  QStringList badQuarter = {QStringLiteral("cboQuarter=x"), QStringLiteral("EditReturnYear=2014"),
                            QStringLiteral("EditVATNumber=SE1")};
  DrawQuarterlySalesListing(f.Listing, laSE, bad.First(), kPageHeight, kPageWidth, 1.0, bad.Next(), &badQuarter, false);
  bad.End();
  EXPECT_EQ(bad.Page(0).TextAt(1343, 333), QStringLiteral("<none>"));
  EXPECT_EQ(bad.Page(0).TextAt(1838, 333), QStringLiteral("SE1"));
  EXPECT_EQ(bad.Page(0).TextAt(1838, 417), QStringLiteral("<none>"));

  TRecordingDocument none;
  DrawQuarterlySalesListing(f.Listing, laSE, none.First(), kPageHeight, kPageWidth, 1.0, none.Next(), nullptr, false);
  none.End();
  EXPECT_TRUE(none.Page(0).Texts.empty());
  EXPECT_EQ(TSEReturns::FormatVATNumber(QStringLiteral("se 12.3\u00a04")), QStringLiteral("se1234"));
}

}  // namespace
