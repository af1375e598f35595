#include "listings/ec_listing/listing_file_import.h"

#include "listings/ec_listing/ec_listing.h"
#include "platform/exception.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QByteArray& content) {
  static int n = 0;
  const QString path = dovrin::test::NewTempFolder(QStringLiteral("import")) + QStringLiteral("/listing%1.txt").arg(++n);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

QString FailureOf(TImportQSListingFile& import, const QString& path) {
  try {
    import.LoadFile(path);
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

TEST(ListingFileImport, TheHeaderNamesTheColumnsWhateverTheirCaseAndBlanks) {
  const QString path = WriteFile(
      "\r\n vat number \tTOTAL SALES AMOUNT\tECType\tTriangulation\tCorrection\tCorrection Date\r\n"
      "FR 123\t1.234,56\t3\tfalse\t1\t2014-03-15\r\n"
      "DE1\t10\t5\t1\t0\t\r\n"
      "\tNL9\t7\r\n"
      "\t \t\r\n");
  TImportQSListingFile import;
  import.LoadFile(path);
  ASSERT_EQ(import.ListingLinesCount(), 2);
  const TICListingLine* first = import.GetLine(1);
  EXPECT_EQ(first->VATNumber, QStringLiteral("FR123"));
  EXPECT_DOUBLE_EQ(first->Amount, 1234.56);
  EXPECT_EQ(first->ListingLineType, iclltService);
  EXPECT_EQ(first->CorrectionType, iclctCorrection);
  EXPECT_DOUBLE_EQ(first->CorrectionDate, EncodeDate(2014, 3, 15));
  const TICListingLine* second = import.GetLine(2);
  EXPECT_EQ(second->ListingLineType, iclltTriangulation);  // EC type 5 is no type; the triangulation column decides
  EXPECT_EQ(second->CorrectionType, iclctNone);
  EXPECT_EQ(import.GetLine(3), nullptr);
  EXPECT_THROW(import.GetLine(0), Exception);
}

TEST(ListingFileImport, ALineThatCannotBeReadIsRefusedWithItsLineNumber) {
  const struct {
    const char* content;
    const char* message;
  } cases[] = {
      {"VAT Number\tTotal sales amount\r\nFR1\t10\r\nDE1\tabc\r\n",
       "Error importing file at line 3 : Invalid value for Total Sales Amount: abc"},
      {"VAT Number\tTotal sales amount\r\n\r\nFR1\t\r\n", "Error importing file at line 3 : Missing value for Total Sales Amount"},
      {"VAT Number\tTotal sales amount\tCorrection Date\r\nFR1\t1\t31/31/2014x\r\n",
       "Error importing file at line 2 : Could not read date value."},
      {"VAT Number\tTotal\r\nFR1\t1\r\n", "Error importing file at line 1 : The header has no column \"Total sales amount\""},
  };
  for (const auto& c : cases) {
    TImportQSListingFile import;
    EXPECT_TRUE(FailureOf(import, WriteFile(c.content)).startsWith(QLatin1String(c.message))) << c.content;
  }
}

TEST(ListingFileImport, TheModelAddsNoLineOfAFileThatFailsAndOnlyLinesWithAVATNumber) {
  TECListing listing;
  EXPECT_THROW(listing.SetTextFileData(laNL, WriteFile("VAT Number\tTotal sales amount\r\nFR1\t10\r\nDE1\tx\r\n")), Exception);
  EXPECT_EQ(listing.GetNumberOfLines(laNL), 0);
  listing.SetTextFileData(laNL, WriteFile("Triangulation\tVAT Number\tTotal sales amount\r\n0\tFR1\t10\r\n0\t\t5\r\n"));
  ASSERT_EQ(listing.GetNumberOfLines(laNL), 1);
  EXPECT_EQ(listing.GetLine(laNL, 1)->VATNumber, QStringLiteral("FR1"));
  listing.SetTextFileData(laNL, dovrin::test::TestRoot() + QStringLiteral("/no such file.txt"));
  EXPECT_EQ(listing.GetNumberOfLines(laNL), 1);
}

TEST(ListingFileImport, AGrandTotalFileMustAddUpToItsTotal) {
  const QByteArray body = "Report of sales\r\nVATNumber\tTotal\tECType\r\nFR1\t60,20\t3\r\nDE1\t40.20\t\r\n";
  TGruskQSListingFile good;
  good.LoadFile(WriteFile(body + "Grand Total\t100,00\t\r\nignored\tx\r\n"));
  ASSERT_EQ(good.ListingLinesCount(), 2);
  EXPECT_EQ(good.GetLine(1)->ListingLineType, iclltNormal);  // "ECType" is no column of this layout
  EXPECT_DOUBLE_EQ(good.SubmittedTotalValue(), 100);
  EXPECT_DOUBLE_EQ(good.CalculatedTotalValue(), 100.4);
  TGruskQSListingFile wrong;
  EXPECT_EQ(FailureOf(wrong, WriteFile(body + "GrandTotal\t99\r\n")), QStringLiteral("Import failed: Grand Total is incorrect"));
  TGruskQSListingFile bad;
  EXPECT_EQ(FailureOf(bad, WriteFile(body + "DE2\tx\r\nGrandTotal\t99\r\n")),
            QStringLiteral("Error importing file at line 5 : Invalid value for Total Sales Amount: x"));
}

TEST(ListingFileImport, TheLayoutWithoutHeaderStartsAtTheFirstNumberAndStopsAtAnEmptyFirstCell) {
  TECListing listing;
  listing.SetULKATextFileData(WriteFile("BTW overzicht\tq2\r\n\tnotes\r\nNL123\tx\ty\t1.500,00\r\nDE9\t\t\t2\r\n\tend\r\nFR1\t\t\t9\r\n"));
  ASSERT_EQ(listing.GetNumberOfLines(laNL), 2);
  EXPECT_DOUBLE_EQ(listing.GetLine(laNL, 1)->Amount, 1500);
  EXPECT_EQ(listing.GetLine(laNL, 2)->VATNumber, QStringLiteral("DE9"));
  TECListing none;
  none.SetULKATextFileData(WriteFile("BTW\r\nNL123 without tab\r\n"));
  EXPECT_EQ(none.GetNumberOfLines(laNL), 0);
}

}  // namespace
