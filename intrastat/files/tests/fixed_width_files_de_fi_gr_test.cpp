// The fixed-width files of Germany, Finland and Greece.

#include "intrastat/files/fixed_width_files_de_fi_gr.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

const QStringList kGermanData = {QStringLiteral("EditBundeslandschlussel=09"), QStringLiteral("EditUmsatzsteuernummer=12345678901"),
                                 QStringLiteral("EditUnterscheidungsnummer=001"), QStringLiteral("EditSteuerNummer=123"),
                                 QStringLiteral("EditUnterScheidungsNummer=7")};

}  // namespace

TEST(GermanFile, GoldenRecordsOfBothLayouts) {
  ScriptedUserInterface ui;
  for (TIntrastatReportType type : {it_Sales, it_Purchase}) {
    for (int year : {2014, 2006}) {
      const auto r = FixtureReturn(laDE, type, EncodeDate(year, 3, 1));
      // A German partner country cannot be declared: the line is reported and left out.
      r->Lines(laDE, type)[3]->SetActionCountry(laDE);
      const QString file = OutputPath(QStringLiteral("de.asc"));
      TIntrastatFixedWidthFilesDEFIGR(*r).SaveAsAsciiFileDE(&kGermanData, type, file);
      const QString name = QStringLiteral("ascii_de_%1_%2.txt").arg(type == it_Sales ? "sales" : "purchases").arg(year);
      ExpectMatchesGoldenBytes(GoldenPath("files", name), ReadFileBytes(file));
      const QStringList records = FileRecords(file);
      // Lines 1 and 2 only: 0.3 rounds to 0, the credit is negative, the last goes to Germany.
      ASSERT_EQ(records.size(), 1) << name.toStdString();
      EXPECT_EQ(records[0].size(), year >= 2008 ? 359 : 128);
      if (year >= 2008) {
        const int from = type == it_Sales ? 16 : 15;
        EXPECT_EQ(records[0].mid(from - 1, 32 - from + 1), QStringLiteral("0912345678901001").leftJustified(32 - from + 1));
        EXPECT_EQ(records[0].mid(type == it_Sales ? 118 : 116, 5), QStringLiteral("03142"));
      } else {
        EXPECT_EQ(records[0].mid(type == it_Sales ? 15 : 14, 2), QStringLiteral("07"));
      }
    }
  }
  ASSERT_EQ(ui.Dialogs.size(), 4u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("Failed to add line: The value for the country of arrival is \"DE\". This is "
                                               "also the country for which this declaration is being created."));
  EXPECT_TRUE(ui.Dialogs[2].Text.contains(QLatin1String("country of departure")));
}

TEST(GermanFile, RecordNumbersSkipLeftOutLines) {
  const auto r = FixtureReturn(laDE, it_Sales, EncodeDate(2006, 3, 1));
  r->Lines(laDE, it_Sales)[0]->SetCommercialValue(0.4);
  const QString file = OutputPath(QStringLiteral("de.asc"));
  TIntrastatFixedWidthFilesDEFIGR(*r).SaveAsAsciiFileDE(&kGermanData, it_Sales, file);
  const QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 1);  // only the last line
  EXPECT_EQ(records[0].mid(7, 6), QStringLiteral("000001"));
  // A one-character region gets its "0" behind it.
  TIntrastatLine line;
  line.Region = QStringLiteral("5");
  line.ActionCountry = laFR;
  EXPECT_EQ(line.AsTextAsciiDE(it_Sales, 1, nullptr, 2006).mid(15, 2), QStringLiteral("50"));
}

TEST(FinnishAndGreekFiles, GoldenFiles) {
  ScriptedUserInterface ui;
  const QStringList data = {QStringLiteral("EditAdditionCode=A1"), QStringLiteral("EditRegistrationNumber=R7"),
                            QStringLiteral("EditOrderNumber=9")};
  const auto fi = FixtureReturn(laFI, it_Sales);
  const QString file = OutputPath(QStringLiteral("fi.asc"));
  TIntrastatFixedWidthFilesDEFIGR(*fi).SaveAsAsciiFileFI(&data, it_Sales, file, QStringLiteral("fi01234567"));
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("ascii_fi_sales.txt")), ReadFileBytes(file));
  QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 6);
  EXPECT_EQ(records[0].mid(7, 8), QStringLiteral("01234567"));
  EXPECT_EQ(records[1].size(), 101);
  EXPECT_EQ(records[2].size(), 90);
  EXPECT_EQ(records[2].mid(18, 4), QStringLiteral("FRFR"));
  EXPECT_EQ(records[5], QStringLiteral("SUM000000000000000003000000000002551.05"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);

  const auto purchases = FixtureReturn(laFI, it_Purchase);
  TIntrastatFixedWidthFilesDEFIGR(*purchases).SaveAsAsciiFileFI(&data, it_Purchase, file, QStringLiteral("01234567"));
  EXPECT_EQ(FileRecords(file)[2].mid(18, 4), QStringLiteral("    "));

  const auto gr = FixtureReturn(laGR, it_Purchase);
  TIntrastatFixedWidthFilesDEFIGR(*gr).SaveAsAsciiFileGR(nullptr, it_Purchase, file, QStringLiteral("EL 094-123-456 9"));
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("ascii_gr_purchases.txt")), ReadFileBytes(file));
  records = FileRecords(file);
  ASSERT_EQ(records.size(), 3);
  EXPECT_EQ(records[0].size(), 87);
  EXPECT_EQ(records[0].left(10), QStringLiteral("094123456D"));
  TIntrastatFixedWidthFilesDEFIGR(*gr).SaveAsAsciiFileGR(nullptr, it_Purchase, file, QStringLiteral("123456789012"));
  EXPECT_EQ(FileRecords(file)[0].left(9), QStringLiteral("123456789"));
}
