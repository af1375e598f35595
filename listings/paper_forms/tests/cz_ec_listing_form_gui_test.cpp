/*
 * Draws the Czech listing onto a recording document and checks its texts against fractions of the
 * whole page. The first page and the further pages have different layouts, hence two sets of
 * column and row constants. The CZForm fixture keeps the listing, the recorder and the dialog
 * values, which must be complete before Draw; the row height is then measured from the drawn page.
 * Besides page breaks and totals, the tests cover texts spread over boxes, the signer's block
 * after the first page, and the value functions of TCZReturns.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/cz_returns.h"
#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Fractions of the whole page (A4 at 300 dpi), worked out by hand.
constexpr int kFirstValueX = 2344;    // 0.945
// Values are right-aligned, so both value constants are where a text ends; the number constants
// are where a text starts.
constexpr int kFurtherValueX = 2170;  // 0.875
constexpr int kFirstNumberX = 670;    // 0.27
constexpr int kFurtherNumberX = 496;  // 0.2
// Both bases lie one row height above the first row: row n is at base + n * height, so row 20 of
// the first page is at 2077 + 20 * height.
constexpr int kFirstRowBase = 2077;   // 0.592
constexpr int kFurtherRowBase = 361;  // 0.103

// Several values are longer than their boxes or contain blanks and dots, which the header test
// relies on. cboQuarter is zero-based, so 2 prints as quarter 3.
QStringList Dialog() {
  return {QStringLiteral("EditReturnYear=2014"),
          QStringLiteral("EditLocalTaxOffice=Praha 1"),
          QStringLiteral("EditVATNumber=cz 123.456 78"),
          QStringLiteral("cboQuarter=2"),
          QStringLiteral("EditPersonName=Novakova-Svobodova Marie"),
          QStringLiteral("EditPersonSurname=Alexandra Anna"),
          QStringLiteral("EditPersonTitle=Ing. Dr."),
          QStringLiteral("EditCity=Praha"),
          QStringLiteral("EditZip=110 00"),
          QStringLiteral("EditStreet=Vodickova"),
          QStringLiteral("EditStreetNr=12"),
          QStringLiteral("EditBox=3"),
          QStringLiteral("EditCountry=Ceska republika"),
          QStringLiteral("EditSubscriberName=Jan"),
          QStringLiteral("EditSubscriberSurname=Novak"),
          QStringLiteral("EditSubscriberPosition=jednatel"),
          QStringLiteral("DateTimePickerSubmissionDate=41839"),
          QStringLiteral("EditSubscriberPhone=+420 1")};
}

struct CZForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc;
  QStringList data = Dialog();
  void Draw() {
    DrawQuarterlySalesListing(f.Listing, laCZ, doc.First(), kPageHeight, kPageWidth, 1.0, doc.Next(), &data, false);
    doc.End();
  }
  int RowHeight() { return doc.Page(0).One(QString::number(100000001)).Y - kFirstRowBase; }
};

TEST_F(CZForm, FortyOneLinesOnThreePagesWithPageTotalsAndTheSignerAfterTheFirst) {
  f.AddLines(laCZ, 41, QStringLiteral("SK"), 0.5);  // 100 * n + 0.5 is rounded to 100 * n
  Draw();
  ASSERT_EQ(doc.PageCount(), 3);
  QStringList all = Column(doc.Page(0), kFirstNumberX);
  all += Column(doc.Page(1), kFurtherNumberX);
  all += Column(doc.Page(2), kFurtherNumberX);
  QStringList expected;
  for (int n = 1; n <= 41; ++n) expected << QString::number(100000000 + n);
  EXPECT_EQ(all, expected);
  const int r = RowHeight();
  EXPECT_EQ(EndingAt(doc.Page(0), kFirstValueX, kFirstRowBase + 20 * r), QStringLiteral("2000"));
  EXPECT_EQ(EndingAt(doc.Page(1), kFurtherValueX, kFurtherRowBase + r), QStringLiteral("2100"));
  EXPECT_EQ(EndingAt(doc.Page(2), kFurtherValueX, kFurtherRowBase + r), QStringLiteral("4100"));
  // page totals: X 0.945, Y 0.95 on the first page, X 0.875, Y 0.46 on the others
  EXPECT_EQ(EndingAt(doc.Page(0), kFirstValueX, 3333), QStringLiteral("21000"));
  // The numbers 21 to 40 sum to 61 * 10 = 610, which gives 61000. Adding the unrounded amounts
  // would give 61010, so the totals add the printed values.
  EXPECT_EQ(EndingAt(doc.Page(1), kFurtherValueX, 1614), QStringLiteral("61000"));
  EXPECT_EQ(EndingAt(doc.Page(2), kFurtherValueX, 1614), QStringLiteral("4100"));
  // page numbers: 1 of 3 at 0.89 / 0.907, Y 0.0486; the others at 0.82 / 0.835, Y 0.036
  EXPECT_EQ(EndingAt(doc.Page(0), 2207, 170), QStringLiteral("1"));
  EXPECT_EQ(doc.Page(0).TextAt(2249, 170), QStringLiteral("3"));
  EXPECT_EQ(EndingAt(doc.Page(2), 2034, 126), QStringLiteral("3"));
  EXPECT_EQ(doc.Page(2).TextAt(2071, 126), QStringLiteral("3"));
  // the signer on every page after the first: "Jan Novak" at X 0.16, Y 0.803
  EXPECT_EQ(doc.Page(0).TextAt(397, 2817), QStringLiteral("<none>"));
  EXPECT_EQ(doc.Page(1).TextAt(397, 2817), QStringLiteral("Jan Novak"));
  EXPECT_EQ(doc.Page(2).TextAt(397, 2817), QStringLiteral("Jan Novak"));
}

// Twenty lines just fill the first page, but the signer's block is printed only after it, so a
// second page follows that has no line.
TEST_F(CZForm, TwentyLinesMakeASecondPageForTheSignerAlone) {
  f.AddLines(laCZ, 20, QStringLiteral("SK"));
  Draw();
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.Page(1).TextAt(2071, 126), QStringLiteral("1"));
  EXPECT_EQ(EndingAt(doc.Page(1), 2034, 126), QStringLiteral("2"));
  EXPECT_EQ(Column(doc.Page(1), kFurtherNumberX), QStringList());
  // A page without lines shows no total at all, not a zero.
  EXPECT_EQ(EndingAt(doc.Page(1), kFurtherValueX, 1614), QStringLiteral("<none>"));
  EXPECT_EQ(doc.Page(1).TextAt(397, 2817), QStringLiteral("Jan Novak"));
}

TEST_F(CZForm, HeaderBoxesAreCutToTheirLengthAndValuesRoundHalvesToEven) {
  // The prefix, blank and dot are split off or dropped: DE goes to its own column and 123456 to
  // the number column.
  AddListingLine(f.Listing, laCZ, QStringLiteral("DE 123.456"), 2.5, iclltTriangulation).AggregatedLinesCount = 4;
  AddListingLine(f.Listing, laCZ, QStringLiteral("AT1"), 3.5);
  Draw();
  const auto& page = doc.Page(0);
  // The helper RowHeight looks for 100000001, which this listing does not have, so the height
  // comes from its own first number.
  const int r = page.One(QStringLiteral("123456")).Y - kFirstRowBase;
  EXPECT_EQ(page.TextAt(533, kFirstRowBase + r), QStringLiteral("DE"));  // X 0.215
  EXPECT_EQ(EndingAt(page, 1518, kFirstRowBase + r), QStringLiteral("2"));  // triangulation code
  EXPECT_EQ(EndingAt(page, 1696, kFirstRowBase + r), QStringLiteral("4"));  // supplies in the line
  EXPECT_EQ(EndingAt(page, kFirstValueX, kFirstRowBase + r), QStringLiteral("2"));
  // Halves go to the even neighbour: 2.5 becomes 2 above, while 3.5 becomes 4 here.
  EXPECT_EQ(EndingAt(page, kFirstValueX, kFirstRowBase + 2 * r), QStringLiteral("4"));
  EXPECT_EQ(EndingAt(page, 1518, kFirstRowBase + 2 * r), QStringLiteral("0"));
  EXPECT_EQ(EndingAt(page, kFirstValueX, 3333), QStringLiteral("6"));

  // the declarant, boxes 58 apart (Round(0.0234 * 2480))
  EXPECT_EQ(page.TextAt(303, 360), QStringLiteral("Praha 1"));           // Y 0.145 of the width
  EXPECT_EQ(page.RowText(521, 400, 1000), QStringLiteral("12345678"));  // Y 0.21 of the width
  // The eighth digit stands seven steps after the first box, at 427 + 406 = 833.
  EXPECT_EQ(page.TextAt(427 + 7 * 58, 521), QStringLiteral("8"));
  EXPECT_EQ(page.TextAt(1488, 992), QStringLiteral("3"));     // quarter, Y 0.4 of the width
  EXPECT_EQ(page.TextAt(1910, 992), QStringLiteral("2014"));
  // The name is cut after 19 characters. The hyphenated part has 18, so the last box gets the
  // blank and "Marie" is lost.
  EXPECT_EQ(page.RowText(1403, 290, 1450), QStringLiteral("Novakova-Svobodova "));  // 19 boxes
  EXPECT_EQ(page.RowText(1403, 1480, 2100), QStringLiteral("Alexandra A"));         // 11 boxes, 52 apart
  EXPECT_EQ(page.TextAt(1488 + 10 * 52, 1403), QStringLiteral("A"));
  EXPECT_EQ(page.RowText(1403, 2140, 2480), QStringLiteral("Ing."));
  EXPECT_EQ(page.RowText(1561, 290, 2000), QStringLiteral("Praha"));
  // The blank inside the postcode takes a box too, so only five of the six characters fit.
  EXPECT_EQ(page.RowText(1561, 2090, 2480), QStringLiteral("110 0"));
  // Street, number and box share one row of boxes, joined by single blanks.
  EXPECT_EQ(page.RowText(1684, 300, 2480), QStringLiteral("Vodickova 12 3"));
  EXPECT_EQ(page.RowText(1807, 300, 2480), QStringLiteral("Ceska republika"));
  // the signer's block on the second page: the date 19 July 2014 in boxes from X 0.1
  EXPECT_EQ(doc.Page(1).RowText(2719, 240, 900), QStringLiteral("19072014"));
  EXPECT_EQ(doc.Page(1).TextAt(1686, 2817), QStringLiteral("+420 1"));
  EXPECT_EQ(doc.Page(1).RowText(2301, 120, 2480), QStringLiteral("jednatel"));
}

TEST_F(CZForm, ACorporateBodyAndTheValueFunctions) {
  // The personal names stay in the data, so the empty row checked below shows that the corporate
  // mark suppresses them.
  data << QStringLiteral("cbCorporateBody=1") << QStringLiteral("EditCorporateBodyName=Firma s.r.o.");
  Draw();
  EXPECT_EQ(doc.Page(0).RowText(1158, 290, 2480), QStringLiteral("Firma s.r.o."));  // Y 0.33
  EXPECT_EQ(doc.Page(0).RowText(1403, 290, 2480), QString());
  // A no-break space is removed just like an ordinary blank, along with the dots and the country
  // letters.
  EXPECT_EQ(TCZReturns::FormatVATNumber(QStringLiteral("cz 12.34\u00a05")), QStringLiteral("12345"));
  // Blanks around the code do not matter; 0 is the code printed for an ordinary supply and 2 the
  // one for triangulation.
  EXPECT_TRUE(TCZReturns::IsSalesTransaction(QStringLiteral(" 0 ")));
  EXPECT_FALSE(TCZReturns::IsSalesTransaction(QStringLiteral("2")));
  EXPECT_EQ(TCZReturns::RoundQSListingValue(2.5), 2);
  EXPECT_EQ(TCZReturns::RoundQSListingValue(3.5), 4);

  TRecordingDocument none;
  // Without dialog data the drawing raises an exception; there is no fallback to stored values.
  EXPECT_THROW(DrawQuarterlySalesListing(f.Listing, laCZ, none.First(), kPageHeight, kPageWidth, 1.0, none.Next(),
                                         nullptr, false),
               Exception);
}

}  // namespace
