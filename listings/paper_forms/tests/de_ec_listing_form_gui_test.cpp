#include <gtest/gtest.h>

#include <QPainter>

#include "listings/paper_forms/ec_listing_paper_forms.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Positions on the picture drawn 2356 x 3333 at 62, 87 (A4 at 300 dpi), worked out by hand.
constexpr int kDigitsX = 486;   // 0.18
constexpr int kAmountX = 1829;  // 0.75
constexpr int kTotalY = 3287;   // 0.96

QStringList Dialog() {
  return {QStringLiteral("EditVATNumber=DE 123 456 789"), QStringLiteral("cboQuarter=1"),
          QStringLiteral("EditReturnYear=2014"),          QStringLiteral("EditCompanyName=Muster GmbH"),
          QStringLiteral("EditStreet=Hauptstr."),         QStringLiteral("EditNumber=5"),
          QStringLiteral("EditZip=10115"),                QStringLiteral("EditCity=Berlin"),
          QStringLiteral("EditContactName=Frau Muster"),  QStringLiteral("EditContactFunction=Buchhaltung"),
          QStringLiteral("EditContactPhone=030 1")};
}

struct DEForm : ::testing::Test {
  TFormListing f;
  TRecordingDocument doc;
  QStringList data = Dialog();
  void Draw(const QStringList* Data) {
    DrawQuarterlySalesListing(f.Listing, laDE, doc.First(), kPageHeight, kPageWidth, 1.0, doc.Next(), Data, false);
    doc.End();
  }
};

TEST_F(DEForm, SixtyOneLinesOnThreeSheetsAfterTheCover) {
  // 100 * n + 0.5 prints as 100 * n + 1: the sheet totals add what is printed.
  f.AddLines(laDE, 61, QStringLiteral("FR"), 0.5);
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 4);
  EXPECT_EQ(doc.Page(0).TextAt(2241, 2047), QStringLiteral("3"));  // sheets, on the cover
  QStringList all;
  for (int p = 1; p <= 3; ++p) {
    all += Column(doc.Page(p), kDigitsX);
    EXPECT_EQ(doc.Page(p).TextAt(1405, 170), QString::number(p));
  }
  QStringList expected;
  for (int n = 1; n <= 61; ++n) expected << QString::number(100000000 + n);
  EXPECT_EQ(all, expected);
  // rows 1 and 17 from Round(879.912) + 87, 80 apart; row 18 from Round(1001.5665) + 87 plus
  // 17 steps of 73
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 967), QStringLiteral("101"));
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 2247), QStringLiteral("1701"));
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, 2330), QStringLiteral("1801"));
  EXPECT_EQ(EndingAt(doc.Page(1), kAmountX, kTotalY), QStringLiteral("46530"));
  EXPECT_EQ(EndingAt(doc.Page(2), kAmountX, kTotalY), QStringLiteral("136530"));
  EXPECT_EQ(EndingAt(doc.Page(3), kAmountX, kTotalY), QStringLiteral("6101"));
  EXPECT_EQ(doc.Page(3).One(QString::number(100000061)).PixelSize, 50);  // each sheet sets its font
}

TEST_F(DEForm, CoverAndSheetHeadersFromTheDialog) {
  AddListingLine(f.Listing, laDE, QStringLiteral("AT U123"), 10, iclltTriangulation, true);
  Draw(&data);
  ASSERT_EQ(doc.PageCount(), 2);
  const auto& cover = doc.Page(0);
  // VAT number at Y Round(433.29) + 87: the letters Round(176.7) left of the digits at 463
  EXPECT_EQ(cover.TextAt(286, 520), QStringLiteral("DE"));
  EXPECT_EQ(cover.TextAt(463, 520), QStringLiteral("123456789"));
  // the year's last digit in the row of the second quarter: Round(3333 * 0.3776 + 3333 * 0.028)
  EXPECT_EQ(cover.TextAt(2222, 1439), QStringLiteral("4"));
  EXPECT_EQ(cover.TextAt(180, 1439), QStringLiteral("Muster GmbH"));
  EXPECT_EQ(cover.TextAt(180, 1496), QStringLiteral("Hauptstr.  5"));
  EXPECT_EQ(cover.TextAt(180, 1553), QStringLiteral("10115  Berlin"));
  EXPECT_EQ(cover.TextAt(2241, 1897), QStringLiteral("1"));  // the first line corrects
  EXPECT_EQ(cover.TextAt(180, 2853), QStringLiteral("Frau Muster"));
  const auto& sheet = doc.Page(1);
  EXPECT_EQ(sheet.TextAt(463, 387), QStringLiteral("123456789"));
  EXPECT_EQ(sheet.TextAt(1853, 394), QStringLiteral("4"));
  EXPECT_EQ(sheet.TextAt(2194, 437), QStringLiteral("1"));  // correction, Round(2132.18) + 62, Round(349.965) + 87
  // the line: code, the digits after dropping at most two letters, the triangulation mark
  EXPECT_EQ(sheet.TextAt(321, 967), QStringLiteral("AT"));  // Round(259.16) + 62
  EXPECT_EQ(sheet.TextAt(kDigitsX, 967), QStringLiteral("U123"));
  EXPECT_EQ(sheet.TextAt(2241, 967), QStringLiteral("1"));
}

TEST_F(DEForm, WithoutDialogTheStoredCompanyAndTheListingsQuarter) {
  TInstalledListingWarehouse warehouse;
  warehouse->Company.Name = QStringLiteral("Lager AG");
  warehouse->Company.Address = QStringLiteral("Ring 1");
  warehouse->Company.ZIP = QStringLiteral("20095");
  warehouse->Company.City = QStringLiteral("Hamburg");
  // without a German registration the drawing ends with the company's message
  try {
    Draw(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("User (Lager AG) has no VAT Number in DE."));
  }
  EXPECT_EQ(doc.NextCalls, 0);
  TVATNumbers registration;
  registration.Country = QStringLiteral("DE");
  registration.VATNumber = QStringLiteral("DE987654321");
  warehouse->CompanyVATNumbers.push_back(registration);

  TRecordingDocument doc2;
  DrawQuarterlySalesListing(f.Listing, laDE, doc2.First(), kPageHeight, kPageWidth, 1.0, doc2.Next(), nullptr, false);
  doc2.End();
  // no lines: the cover shows 1 sheet, one empty sheet follows without a total
  ASSERT_EQ(doc2.PageCount(), 2);
  EXPECT_EQ(doc2.Page(0).TextAt(463, 520), QStringLiteral("987654321"));
  EXPECT_EQ(doc2.Page(0).TextAt(2222, 1439), QStringLiteral("4"));  // April 2014: quarter 2
  EXPECT_EQ(doc2.Page(0).TextAt(180, 1496), QStringLiteral("Ring 1"));
  EXPECT_EQ(doc2.Page(0).TextAt(180, 1553), QStringLiteral("20095  Hamburg"));
  EXPECT_EQ(doc2.Page(0).TextAt(2241, 2047), QStringLiteral("1"));
  EXPECT_FALSE(doc2.Page(0).Has(QStringLiteral("Frau Muster")));
  EXPECT_EQ(EndingAt(doc2.Page(1), kAmountX, kTotalY), QStringLiteral("<none>"));
}

}  // namespace
