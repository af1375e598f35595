/*
 * Draws the Belgian listing onto a recording document and compares the recorded texts with
 * positions computed by hand. The BEForm fixture holds the listing, the recorder and the dialog
 * values; a test adds lines or replaces values first, because Draw hands both to the drawing, and
 * reads the pages afterwards. Column gathers the texts at one X from top to bottom, while EndingAt
 * finds a right-aligned text by its end. The tests cover page breaks, page totals, headers,
 * corrections, the older layout, absent pictures and unusable dialog data.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Expected positions are worked out by hand: the picture is drawn 2356 x 3333 pixels large at
// 62, 87 of an A4 page at 300 dpi, and every X (Y) is Round(f * 2356) + 62 (Round(f * 3333) + 87).
constexpr int kDigitsX = 521;    // 0.195
// Amounts are right-aligned, so this X is where their text ends, not where it starts: 0.75 * 2356
// = 1767, plus 62.
constexpr int kAmountX = 1829;   // 0.75

// Only the year varies, because it selects the layout: 2006 gives the old one. cboQuarter is a
// zero-based index, so 1 prints as quarter 2.
QStringList Dialog(const QString& Year = QStringLiteral("2014")) {
  return {QStringLiteral("EditYear=") + Year,      QStringLiteral("RadioGroupDeclarationLanguage=1"),
          QStringLiteral("EditVATNumber=BE 0123.456.789"), QStringLiteral("cboQuarter=1"),
          QStringLiteral("EditName=Brasserie Dupont"),     QStringLiteral("EditAddress=Grand-Place"),
          QStringLiteral("EditNumber=7"),                   QStringLiteral("EditZip=1000"),
          QStringLiteral("EditCity=Bruxelles"),             QStringLiteral("DateTimePickerSubscriptionDate=41839"),
          QStringLiteral("EditContactName=A. Dupont"),      QStringLiteral("EditContactFunction=Gérant"),
          QStringLiteral("EditContactPhone=02 123")};
}

struct BEForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc;
  // Draw passes the address of this list, so a test that needs other values must assign them
  // before it draws.
  QStringList data = Dialog();
  void Draw() {
    DrawQuarterlySalesListing(f.Listing, laBE, doc.First(), kPageHeight, kPageWidth, 1.0, doc.Next(), &data, false);
    doc.End();
  }
};

TEST_F(BEForm, ThirtyThreeLinesOnThreePagesEachOnceWithPageTotalsOfThePrintedAmounts) {
  // Amounts of 100 * n + 0.006 print as n00.01: the totals add what is printed.
  f.AddLines(laBE, 33, QStringLiteral("FR"), 0.006);
  Draw();
  ASSERT_EQ(doc.PageCount(), 3);
  QStringList all;
  for (int p = 0; p < 3; ++p) all += Column(doc.Page(p), kDigitsX);
  QStringList expected;
  // Comparing the whole sequence catches a line that is lost, repeated or out of order at a page
  // break, which the counts per page would miss.
  for (int n = 1; n <= 33; ++n) expected << QString::number(100000000 + n);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(Column(doc.Page(0), kDigitsX).size(), 10);
  EXPECT_EQ(Column(doc.Page(1), kDigitsX).size(), 22);
  // rows: 0.647 and 0.921 on the first page, 0.203 and 0.907 on further pages
  EXPECT_EQ(EndingAt(doc.Page(0), kAmountX, 2243), QStringLiteral("100.01"));
  EXPECT_EQ(EndingAt(doc.Page(0), kAmountX, 3157), QStringLiteral("1000.01"));
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 764), QStringLiteral("1100.01"));
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 3110), QStringLiteral("3200.01"));
  EXPECT_EQ(EndingAt(doc.Page(2), kAmountX, 764), QStringLiteral("3300.01"));
  // totals: first page at 0.74, 0.962; further pages at 0.75, 0.948; each page its own
  EXPECT_EQ(EndingAt(doc.Page(0), 1805, 3293), QStringLiteral("5500.10"));
  // The numbers 11 to 32 sum to 43 * 11 = 473, which gives 47300 plus 22 printed cents. Adding the
  // raw 0.006 instead would give 47300.13.
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 3247), QStringLiteral("47300.22"));  // lines 11 to 32
  EXPECT_EQ(EndingAt(doc.Page(2), kAmountX, 3247), QStringLiteral("3300.01"));
  // the country code of every line
  EXPECT_EQ(Column(doc.Page(2), 286), QStringList{QStringLiteral("FR")});
}

TEST_F(BEForm, HeaderOnEveryPageAndTheDeclarantOnTheFirst) {
  // One line more than the first page holds, so that a second header is drawn.
  f.AddLines(laBE, 11, QStringLiteral("NL"));
  Draw();
  ASSERT_EQ(doc.PageCount(), 2);
  const auto& first = doc.Page(0);
  EXPECT_EQ(first.TextAt(887, 260), QStringLiteral("0123456789"));
  // The page number and the page count are both padded to three digits: 001 of 002 here, 002 of
  // 002 on the next page.
  EXPECT_EQ(first.TextAt(427, 364), QStringLiteral("001"));
  EXPECT_EQ(first.TextAt(1179, 364), QStringLiteral("002"));
  EXPECT_EQ(first.TextAt(1770, 260), QStringLiteral("2"));  // quarter: index 1 + 1, Round(1708.1) + 62
  EXPECT_EQ(first.TextAt(2135, 260), QStringLiteral("2014"));
  EXPECT_EQ(first.TextAt(227, 737), QStringLiteral("Brasserie Dupont"));
  EXPECT_EQ(first.TextAt(227, 794), QStringLiteral("Grand-Place 7"));
  EXPECT_EQ(first.TextAt(227, 851), QStringLiteral("1000  Bruxelles"));
  // day 41839 is 19 July 2014 (41640 is 1 January 2014)
  EXPECT_EQ(first.TextAt(1711, 977), QStringLiteral("19"));
  EXPECT_EQ(first.TextAt(1864, 977), QStringLiteral("07"));
  EXPECT_EQ(first.TextAt(2045, 977), QStringLiteral("2014"));
  EXPECT_EQ(first.TextAt(227, 1187), QStringLiteral("A. Dupont"));
  EXPECT_EQ(first.TextAt(227, 1301), QStringLiteral("02 123"));
  const auto& second = doc.Page(1);
  EXPECT_EQ(second.TextAt(863, 259), QStringLiteral("0123456789"));
  EXPECT_EQ(second.TextAt(439, 365), QStringLiteral("002"));
  EXPECT_EQ(second.TextAt(1169, 365), QStringLiteral("002"));
  // Further pages repeat the VAT number but not the declarant's name.
  EXPECT_FALSE(second.Has(QStringLiteral("Brasserie Dupont")));
  EXPECT_EQ(second.One(QStringLiteral("0123456789")).PixelSize, 50);  // the font is set again
}

TEST_F(BEForm, TenLinesFitOnePageAndACorrectionShowsItsQuarter) {
  f.AddLines(laBE, 9, QStringLiteral("DE"));
  // The correction's date lies in the third quarter of 2013, outside the listing's own period of
  // April to June 2014. Its row must show the quarter and year of that date, not those of the
  // listing.
  AddListingLine(f.Listing, laBE, QStringLiteral("DE999"), 50, iclltTriangulation, true, EncodeDate(2013, 8, 20));
  Draw();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Page(0).TextAt(1179, 364), QStringLiteral("001"));
  // the tenth row: "T", the correction's quarter and year
  EXPECT_EQ(doc.Page(0).TextAt(1099, 3157), QStringLiteral("T"));
  EXPECT_EQ(doc.Page(0).TextAt(2053, 3157), QStringLiteral("3"));
  EXPECT_EQ(doc.Page(0).TextAt(2135, 3157), QStringLiteral("2013"));
  EXPECT_EQ(EndingAt(doc.Page(0), 1805, 3293), QStringLiteral("4552.25"));
}

TEST_F(BEForm, TheOldLayoutLeavesThe12thRowOfFurtherPagesEmpty) {
  data = Dialog(QStringLiteral("2006"));
  // Ten lines go to the first page and twelve to the second, so the last one has to step over the
  // empty row.
  f.AddLines(laBE, 22, QStringLiteral("FR"));
  Draw();
  ASSERT_EQ(doc.PageCount(), 2);
  // old layout: digits at X Round(424.08) + 62; further rows from Round(513.282) + 87, 101 apart
  const int x = 486;
  EXPECT_EQ(doc.Page(1).TextAt(x, 600 + 10 * 101), QString::number(100000021));
  EXPECT_TRUE(doc.Page(1).At(x, 600 + 11 * 101).empty());
  // Number 22 is the twelfth line of this page but stands in the thirteenth row, 12 steps below
  // the first.
  EXPECT_EQ(doc.Page(1).TextAt(x, 600 + 12 * 101), QString::number(100000022));
  // first page rows from Round(2141.4525) + 87
  EXPECT_EQ(doc.Page(0).TextAt(x, 2228), QString::number(100000001));
}

TEST_F(BEForm, MissingPicturesLeaveWhitePagesAndMissingDataRaises) {
  // Only the first page's picture is saved, and it has to exist before Draw. The second page must
  // still get its texts without one.
  SaveFormPicture(f.FiguresFolder() + QStringLiteral("QSLBE2007FR1.bmp"));
  f.AddLines(laBE, 11, QStringLiteral("FR"));
  Draw();
  ASSERT_EQ(doc.PageCount(), 2);
  ASSERT_EQ(doc.Page(0).Pictures.size(), 1u);
  EXPECT_EQ(doc.Page(0).Pictures[0].Target, QRect(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight));
  EXPECT_TRUE(doc.Page(1).Pictures.empty());
  EXPECT_EQ(Column(doc.Page(1), kDigitsX), QStringList{QString::number(100000011)});

  TRecordingDocument none;
  EXPECT_THROW(DrawQuarterlySalesListing(f.Listing, laBE, none.First(), kPageHeight, kPageWidth, 1.0, none.Next(),
                                         nullptr, false),
               Exception);
  // A year that is not a number must raise a conversion error, not fall back to one of the
  // layouts.
  QStringList badYear = {QStringLiteral("EditYear=twenty")};
  EXPECT_THROW(DrawQuarterlySalesListing(f.Listing, laBE, none.First(), kPageHeight, kPageWidth, 1.0, none.Next(),
                                         &badYear, false),
               EConvertError);
  // a country without a form draws nothing
  TRecordingDocument nl;
  DrawQuarterlySalesListing(f.Listing, laNL, nl.First(), kPageHeight, kPageWidth, 1.0, nl.Next(), &data, false);
  nl.End();
  EXPECT_TRUE(nl.Page(0).Texts.empty());
  // The drawing must not ask for another page either.
  EXPECT_EQ(nl.NextCalls, 0);
}

}  // namespace
