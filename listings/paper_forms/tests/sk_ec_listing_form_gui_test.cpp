#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/sk_returns.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// The form's own pixels: A4 at 96 dpi.
constexpr int kWidth = 794;
constexpr int kHeight = 1123;

QStringList Dialog() {
  return {QStringLiteral("EditReturnYear=2014"),       QStringLiteral("EditVATNumber=SK 2020.123.456"),
          QStringLiteral("rbTypeNormal=1"),            QStringLiteral("cboReturnPeriod=1"),
          QStringLiteral("EditNameLine1=Firma"),       QStringLiteral("EditZip=811 01"),
          QStringLiteral("EditPhoneNrPrefix=02"),      QStringLiteral("EditPhoneNrSuffix=123"),
          QStringLiteral("EditMeno=Jan Novak"),        QStringLiteral("DateTimePickerSubscriptionDate=41839")};
}

struct SKForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc{kWidth, kHeight, 96};
  QStringList data = Dialog();
  void Draw() {
    DrawQuarterlySalesListing(f.Listing, laSK, doc.First(), doc.Height(), doc.Width(), 1.0, doc.Next(), &data, false);
    doc.End();
  }
};

// The characters of an amount, each ending one box (18 pixels) further left than the next.
QString AmountEndingAt(const TRecordingPage& Page, int X, int Y) {
  QString text;
  for (int x = X;; x -= 18) {
    const QString c = EndingAt(Page, x, Y);
    if (c == u"<none>") break;
    text.prepend(c);
  }
  return text;
}

TEST_F(SKForm, TwentyEightLinesOnTwoContinuationPagesAndTheirTotalAsPrinted) {
  f.AddLines(laSK, 28, QStringLiteral("AT"), 0.2);  // 100 * n + 0.2 is printed rounded up
  Draw();
  ASSERT_EQ(doc.PageCount(), 3);
  // rows 32 pixels apart from 185; the number's last box at 375
  for (int n = 1; n <= 28; ++n) {
    const auto& page = doc.Page(n <= 27 ? 1 : 2);
    const int y = ((n - 1) % 27) * 32 + 185;
    EXPECT_EQ(AmountEndingAt(page, 645, y), QString::number(100 * n + 1)) << n;
    EXPECT_EQ(page.TextAt(375, y), QString::number(n % 10)) << n;
  }
  EXPECT_EQ(doc.Page(2).RowText(185, 0, 120), QStringLiteral("AT"));
  EXPECT_EQ(doc.Page(2).TextAt(80, 185), QStringLiteral("A"));
  // the summary: 2 pages, the total of the printed amounts (40600 + 28, not 40606 rounded up)
  EXPECT_EQ(doc.Page(0).RowText(615, 690, 794), QStringLiteral("02"));
  EXPECT_EQ(AmountEndingAt(doc.Page(0), 572, 615), QStringLiteral("40628"));
  // continuation headers: page and count from 147 and 202, the declarant's number ending at 505
  EXPECT_EQ(doc.Page(2).RowText(70, 140, 190), QStringLiteral("02"));
  EXPECT_EQ(doc.Page(2).RowText(70, 195, 260), QStringLiteral("02"));
  EXPECT_EQ(doc.Page(1).RowText(70, 140, 190), QStringLiteral("01"));
  EXPECT_EQ(doc.Page(1).TextAt(505, 85), QStringLiteral("6"));
  EXPECT_EQ(doc.Page(1).RowText(85, 200, 520), QStringLiteral("2020123456"));
}

TEST_F(SKForm, SummaryPageFieldsAndRoundingUp) {
  AddListingLine(f.Listing, laSK, QStringLiteral("HU1"), 10.00000001, iclltTriangulation);
  AddListingLine(f.Listing, laSK, QStringLiteral("HU2"), 10.2);
  Draw();
  const auto& summary = doc.Page(0);
  EXPECT_EQ(summary.TextAt(402, 230), QStringLiteral("X"));
  EXPECT_EQ(summary.TextAt(585, 255), QStringLiteral("2"));
  EXPECT_EQ(summary.TextAt(690, 255), QStringLiteral("4"));
  EXPECT_EQ(summary.RowText(327, 60, 400), QStringLiteral("Firma"));
  EXPECT_EQ(summary.RowText(530, 0, 150), QStringLiteral("81101"));
  EXPECT_EQ(summary.TextAt(118, 575), QStringLiteral("2"));  // the prefix without its leading 0
  EXPECT_EQ(summary.TextAt(280, 575), QStringLiteral("3"));
  // 19.07.2014: day, month and the year's last digit
  EXPECT_EQ(summary.TextAt(82, 810) + summary.TextAt(100, 810) + summary.TextAt(128, 810) +
                summary.TextAt(146, 810) + summary.TextAt(228, 810),
            QStringLiteral("19074"));
  EXPECT_EQ(AmountEndingAt(summary, 572, 615), QStringLiteral("21"));  // 10 + 11
  EXPECT_EQ(AmountEndingAt(doc.Page(1), 645, 185), QStringLiteral("10"));
  EXPECT_EQ(AmountEndingAt(doc.Page(1), 645, 217), QStringLiteral("11"));
  EXPECT_EQ(doc.Page(1).TextAt(698, 185), QStringLiteral("1"));
  EXPECT_EQ(doc.Page(1).TextAt(698, 217), QStringLiteral("<none>"));
}

TEST_F(SKForm, NoLinesAndOtherPageSizes) {
  Draw();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Page(0).RowText(615, 690, 794), QStringLiteral("01"));
  EXPECT_EQ(AmountEndingAt(doc.Page(0), 572, 615), QStringLiteral("0"));

  // On an A4 page at 300 dpi the same places, scaled: row 1 at Round(185 * 3508 / 1123).
  AddListingLine(f.Listing, laSK, QStringLiteral("HU1"), 5, iclltTriangulation);
  TRecordingDocument big;
  DrawQuarterlySalesListing(f.Listing, laSK, big.First(), kPageHeight, kPageWidth, 1.0, big.Next(), &data, false);
  big.End();
  ASSERT_EQ(big.PageCount(), 2);
  EXPECT_EQ(big.Page(1).TextAt(2180, 578), QStringLiteral("1"));  // Round(698 * 2480 / 794)
  EXPECT_EQ(TSKReturns::FormatVATNumber(QStringLiteral("sk 12.3")), QStringLiteral("123"));
}

}  // namespace
