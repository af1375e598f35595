#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/pl_returns.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Fractions of the whole page (A4 at 300 dpi), worked out by hand.
constexpr int kMainNumberX = 441;        // Round(0.128 * 2480) + Round(0.05 * 2480)
constexpr int kAttachmentNumberX = 446;  // Round(0.13 * 2480) + 124
constexpr int kCorrectionNumberX = 620;  // Round(0.2 * 2480) + 124
constexpr int kFooterY = 1588;           // 0.4527

QStringList Dialog() {
  return {QStringLiteral("EditVATNumber=PL 526-000.12.46"), QStringLiteral("cboQuarter=0"),
          QStringLiteral("EditReturnYear=2014"),             QStringLiteral("rbLegalPerson=1"),
          QStringLiteral("EditPersonName=Kowalski"),         QStringLiteral("EditRepName=Jan"),
          QStringLiteral("DateTimePickerSubscriptionDate=41839")};
}

struct PLForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc;
  QStringList data = Dialog();
  void Draw(const QStringList* Data) {
    DrawQuarterlySalesListing(f.Listing, laPL, doc.First(), kPageHeight, kPageWidth, 1.0, doc.Next(), Data, false);
    doc.End();
  }
  void Add(const QString& VAT, double Amount, TICListingType Type, bool Correction = false) {
    AddListingLine(f.Listing, laPL, VAT, Amount, iclltNormal, Correction).ListingType = Type;
  }
};

QStringList Numbers(int From, int To) {
  QStringList numbers;
  for (int n = From; n <= To; ++n) numbers << QString::number(100000000 + n);
  return numbers;
}

TEST_F(PLForm, SixtySixSuppliesFillTwoAttachments) {
  f.AddLines(laPL, 66, QStringLiteral("DE"));
  Draw(&data);
  // main form (2 pages), attachment 1 (supplies 13 to 65), attachment 2 (supply 66) and its closing page
  ASSERT_EQ(doc.PageCount(), 6);
  EXPECT_EQ(Column(doc.Page(0), kMainNumberX), Numbers(1, 10));
  EXPECT_EQ(Column(doc.Page(1), kMainNumberX), Numbers(11, 12));
  EXPECT_EQ(Column(doc.Page(2), kAttachmentNumberX), Numbers(13, 33));
  EXPECT_EQ(Column(doc.Page(3), kAttachmentNumberX), Numbers(34, 65));
  EXPECT_EQ(Column(doc.Page(4), kAttachmentNumberX), Numbers(66, 66));
  EXPECT_EQ(Column(doc.Page(5), kAttachmentNumberX), QStringList());
  // rows: supply 1 at Round(2388.948), 11 at Round(184.5208), 13 in row 1 of its attachment at
  // Round(1157.64 + 100), 34 in row 1 of the second page at Round(52.62 + 100)
  EXPECT_EQ(doc.Page(0).TextAt(kMainNumberX, 2389), QString::number(100000001));
  EXPECT_EQ(doc.Page(1).TextAt(kMainNumberX, 185), QString::number(100000011));
  EXPECT_EQ(doc.Page(1).TextAt(kMainNumberX, 281), QString::number(100000012));
  EXPECT_EQ(doc.Page(2).TextAt(kAttachmentNumberX, 1258), QString::number(100000013));
  EXPECT_EQ(doc.Page(3).TextAt(kAttachmentNumberX, 153), QString::number(100000034));
  // the footer counts two supplies attachments and none for acquisitions
  EXPECT_EQ(doc.Page(1).RowText(kFooterY, 600, 800), QStringLiteral("02"));
  EXPECT_EQ(doc.Page(1).RowText(kFooterY, 1700, 1900), QStringLiteral("00"));
  // the attachment number in boxes ending at X Round(2095.6), Y Round(463.056)
  EXPECT_EQ(doc.Page(4).RowText(463, 1980, 2200), QStringLiteral("02"));
  // the amount in boxes of Round(32.24) ending at the anchor + Round(0.66 * 2480): 1300 for 13
  EXPECT_EQ(doc.Page(2).RowText(1258, 1800, 2000), QStringLiteral("1300"));
  EXPECT_EQ(doc.Page(2).TextAt(322 + 1637, 1258), QStringLiteral("0"));
}

TEST_F(PLForm, ThirteenSuppliesAndNoAcquisitions) {
  f.AddLines(laPL, 13, QStringLiteral("DE"));
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 4);  // main form, one attachment with its closing page
  EXPECT_EQ(doc.Page(1).RowText(kFooterY, 600, 800), QStringLiteral("01"));
  EXPECT_EQ(Column(doc.Page(2), kAttachmentNumberX), Numbers(13, 13));
  // the main header: the VAT number in boxes ending at Round(1000.7544), the quarter, the year,
  // the legal person's mark at X 0.2837
  // (blanks and dots go, other marks stay), boxes Round(62.496) apart
  EXPECT_EQ(doc.Page(0).RowText(196, 300, 1100), QStringLiteral("526-0001246"));  // Y Round(196.448)
  EXPECT_EQ(doc.Page(0).TextAt(1001, 196), QStringLiteral("6"));
  EXPECT_EQ(doc.Page(0).TextAt(885, 497), QStringLiteral("1"));   // Round(885.112), Round(496.7328)
  EXPECT_EQ(doc.Page(0).TextAt(704, 1490), QStringLiteral("X"));  // Round(703.576), Round(1490.1984)
  EXPECT_EQ(doc.Page(0).TextAt(219, 1656), QStringLiteral("Kowalski  "));
}

TEST_F(PLForm, CorrectedSuppliesGoToCorrectionFormsAndCorrectedAcquisitionsNowhere) {
  Add(QStringLiteral("DE200000001"), 10, icltAcquisition);
  Add(QStringLiteral("DE200000002"), 20, icltAcquisitionGoods);
  Add(QStringLiteral("DE200000003"), 30, icltAcquisition, true);
  for (int n = 1; n <= 7; ++n) Add(QStringLiteral("FR%1").arg(300000000 + n), n, icltSales, true);
  Draw(&data);
  // main form, correction form 1 (4 + 2 corrections), correction form 2 (1) and its closing page
  ASSERT_EQ(doc.PageCount(), 6);
  QStringList acquisitions = Column(doc.Page(1), kMainNumberX);
  EXPECT_EQ(acquisitions, (QStringList{QStringLiteral("200000001"), QStringLiteral("200000002")}));
  for (int p = 0; p < 6; ++p) EXPECT_FALSE(doc.Page(p).Has(QStringLiteral("200000003"))) << p;
  // two rows per correction: the number twice, 298 apart from Round(2164.436)
  EXPECT_EQ(doc.Page(2).TextAt(kCorrectionNumberX, 2164), QStringLiteral("300000001"));
  EXPECT_EQ(doc.Page(2).TextAt(kCorrectionNumberX, 2264), QStringLiteral("300000001"));
  EXPECT_EQ(doc.Page(2).TextAt(kCorrectionNumberX, 2164 + 3 * 298), QStringLiteral("300000004"));
  EXPECT_EQ(doc.Page(3).TextAt(kCorrectionNumberX, 253), QStringLiteral("300000005"));  // Round(252.576)
  EXPECT_EQ(doc.Page(4).TextAt(kCorrectionNumberX, 2164), QStringLiteral("300000007"));
  // K: two correction forms, in boxes ending at Round(1946.8); the forms' numbers at Round(1780.64)
  EXPECT_EQ(doc.Page(2).RowText(554, 1850, 2000), QStringLiteral("02"));
  EXPECT_EQ(doc.Page(4).RowText(554, 1700, 1800), QStringLiteral("02"));
  // the representative on both closing pages: "EditRepName" at X 0.1, Y 0.79
  EXPECT_EQ(doc.Page(3).TextAt(248, 2771), QStringLiteral("Jan"));
  EXPECT_EQ(doc.Page(5).TextAt(248, 2771), QStringLiteral("Jan"));
  // the signing date 19.07.2014 from the right: 2014 ending at Round(1289.6), 60 apart, with 32
  // more between the year and the month and between the month and the day
  EXPECT_EQ(doc.Page(5).TextAt(1290, 2912), QStringLiteral("4"));  // Y Round(2911.64)
  EXPECT_EQ(doc.Page(5).TextAt(1290 - 3 * 60, 2912), QStringLiteral("2"));
  EXPECT_EQ(doc.Page(5).TextAt(1290 - 4 * 60 - 32, 2912), QStringLiteral("7"));
  EXPECT_EQ(doc.Page(5).TextAt(1290 - 7 * 60 - 64, 2912), QStringLiteral("1"));
}

TEST_F(PLForm, TenSuppliesAndNoDataAtAll) {
  f.AddLines(laPL, 10, QStringLiteral("DE"));
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.Page(1).RowText(kFooterY, 600, 800), QStringLiteral("00"));
  EXPECT_EQ(Column(doc.Page(1), kMainNumberX), QStringList());

  TRecordingDocument none;
  DrawQuarterlySalesListing(f.Listing, laPL, none.First(), kPageHeight, kPageWidth, 1.0, none.Next(), nullptr, false);
  none.End();
  EXPECT_EQ(none.PageCount(), 1);
  EXPECT_TRUE(none.Page(0).Texts.empty());
  EXPECT_EQ(TPLReturns::FormatVATNumber(QStringLiteral("pl 12.3")), QStringLiteral("123"));
}

}  // namespace
