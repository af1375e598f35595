// The tab-separated spreadsheet text of Hungary and Slovakia.

#include "intrastat/files/spreadsheet_text_file.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

// Checks the spreadsheet text through the file writer and through AsTextXLS, which builds the text
// of one line. Sums and the removed flag come back through reference arguments that the caller
// sets beforehand, so the tests start them at values that show whether they are added to or left
// alone. Hungary and Slovakia get a file; for Germany the call does nothing.
TEST(SpreadsheetTextFile, GoldenHungarianText) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laHU, it_Purchase);
  const QString file = OutputPath(QStringLiteral("hu.xls"));
  bool removed = false;
  double negative = 1, positive = 2;
  const QStringList first = {QStringLiteral("Header line")};
  TIntrastatSpreadsheetTextFile(*r).SaveAsXLSFile(laHU, it_Purchase, file, removed, negative, positive, &first);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("spreadsheet_hu_purchases.txt")), ReadFileBytes(file));
  // The sums add to what was passed in; the line numbers count the written lines.
  EXPECT_TRUE(removed);
  EXPECT_DOUBLE_EQ(negative, 121);
  // 2 passed in, plus 2500.75 + 0.3 + 50. The removed credit line goes to the other sum as 1 +
  // 120.
  EXPECT_DOUBLE_EQ(positive, 2553.05);
  EXPECT_TRUE(FileRecords(file)[3].startsWith(QLatin1String("3\t")));
  EXPECT_TRUE(ui.Dialogs.empty());
}

TEST(SpreadsheetTextFile, SlovakLinesOfEachFlow) {
  const auto purchase = FixtureLine(laSK, 1, EncodeDate(2014, 3, 1));
  EXPECT_EQ(purchase->AsTextXLS(it_Purchase).split(u'\t').size(), 11);
  // The flow is an argument, not part of the line: the same line gives 11 fields as a purchase and
  // 10 as a sale.
  EXPECT_EQ(purchase->AsTextXLS(it_Sales).split(u'\t').size(), 10);
  EXPECT_EQ(purchase->AsTextXLS(it_Sales).split(u'\t')[7], QStringLiteral("1,1"));
  const auto r = FixtureReturn(laSK, it_Sales);
  const QString file = OutputPath(QStringLiteral("sk.xls"));
  bool removed = false;
  double negative = 0, positive = 0;
  TIntrastatSpreadsheetTextFile(*r).SaveAsXLSFile(laSK, it_Sales, file, removed, negative, positive, nullptr);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("spreadsheet_sk_sales.txt")), ReadFileBytes(file));
}

TEST(SpreadsheetTextFile, OtherCountriesWriteNothing) {
  const auto r = FixtureReturn(laDE, it_Sales);
  const QString file = OutputPath(QStringLiteral("de.xls"));
  bool removed = false;
  double negative = 3, positive = 4;
  TIntrastatSpreadsheetTextFile(*r).SaveAsXLSFile(laDE, it_Sales, file, removed, negative, positive, nullptr);
  EXPECT_FALSE(QFileInfo::exists(file));
  // No file is made, and flag and sums keep the values they had before the call.
  EXPECT_FALSE(removed);
  EXPECT_DOUBLE_EQ(negative, 3);
  EXPECT_DOUBLE_EQ(positive, 4);
}
