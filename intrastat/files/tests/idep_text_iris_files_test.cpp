// The IDEP table, the plain text file and the Dutch IRIS files.

#include "intrastat/files/idep_text_iris_files.h"

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// Runs the writers of TIntrastatIDEPFiles, and the text methods of single lines, on the four-line
// fixture return and reads the results back from disk. Whole files are compared byte for byte with
// golden files, and single columns or character positions are checked where one rule needs its own
// proof. The user interface, reference data and settings are passed to no writer, yet dialogs,
// region codes and rounding go through them, so they have to exist before a writer runs.
// GoogleTest builds a new fixture object for each test, so the list of dialogs starts empty.
class IDEPFiles : public ::testing::Test {
 protected:
  ScriptedUserInterface ui_;
  TInstalledReferenceData reference_{[](TTableReferenceData& data) {
    data.Regions.insert(QStringLiteral("ES|07"), QStringLiteral("07"));
    data.Regions.insert(QStringLiteral("ES|7"), QStringLiteral("07"));
  }};
  SettingsScope settings_;
};

// Empty fields are kept by split, so a column keeps its zero-based index even when fields before
// it are blank.
QStringList Columns(const QString& Row) { return Row.split(u'\t'); }

}  // namespace

TEST_F(IDEPFiles, GoldenIDEPFileOfSpain) {
  const auto r = FixtureReturn(laES, it_Sales);
  const QString file = OutputPath(QStringLiteral("idep.txt"));
  TIntrastatIDEPFiles(*r).SaveAsIDEPFile(laES, it_Sales, file);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("idep_es_sales.txt")), ReadFileBytes(file));
  // Lines with a value of 0 or below, or without quantities, are left out and reported.
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  // The credit line is left out and its -120 reported as a positive 120.00. The declared sum is
  // 2500.75 + 0.3 + 50 = 2551.05, so the line without a goods code stays in.
  EXPECT_TRUE(ui_.Dialogs[0].Text.contains(QLatin1String("Sum of removed negative values: 120.00\r\nSum of declaration: 2551.05")))
      << ui_.Dialogs[0].Text.toStdString();
}

TEST_F(IDEPFiles, SmallValuesCountAsOneWithTheSetting) {
  const auto r = FixtureReturn(laES, it_Sales);
  const QString file = OutputPath(QStringLiteral("idep.txt"));
  TIntrastatIDEPFiles(*r).SaveAsIDEPFile(laES, it_Sales, file);
  QStringList rows = FileRecords(file);
  ASSERT_EQ(rows.size(), 4);  // titles and three lines
  QStringList small = Columns(rows[2]);
  EXPECT_EQ(small[8], QStringLiteral("0,4000"));
  EXPECT_EQ(small[11], QStringLiteral("0,3000"));
  EXPECT_EQ(small[12], QString());  // a statistical value below 1
  EXPECT_EQ(small[7], QStringLiteral("ESBCN").isEmpty() ? QString() : QString());  // by sea, but no harbour given
  EXPECT_EQ(Columns(rows[1])[7], QString());  // a harbour, but by road
  EXPECT_EQ(Columns(rows[1])[6], QStringLiteral("07"));
  EXPECT_EQ(small[6], QStringLiteral("07"));
  // The setting takes effect when a file is written, not when the return is built: the same
  // return, saved again, now gives 1 for both 0.4 and 0.3.
  settings_.Set(rsRoundIDEPValuesTo1, QStringLiteral("1"));
  TIntrastatIDEPFiles(*r).SaveAsIDEPFile(laES, it_Sales, file);
  small = Columns(FileRecords(file)[2]);
  EXPECT_EQ(small[8], QStringLiteral("1,0000"));
  EXPECT_EQ(small[11], QStringLiteral("1,0000"));
}

TEST_F(IDEPFiles, BothLineClassesGiveTheSameRow) {
  const auto classic = FixtureLine(laDE, 1, EncodeDate(2014, 3, 1));
  TIntrastatLineRecord_New current;
  // Filling the line through an IIntrastatLine pointer makes the copy use the setters of the
  // interface that both line classes share.
  for (IIntrastatLine* line : {static_cast<IIntrastatLine*>(&current)}) {
    line->SetIntrastatCode(classic->GetIntrastatCode());
    line->SetAdditionDescription(classic->GetAdditionDescription());
    line->SetQuantity1(classic->Quantity1);
    line->SetQuantity2(classic->Quantity2);
    line->SetActionCountry(classic->ActionCountry);
    line->SetReportCountry(classic->ReportCountry);
    line->SetTransactionType(classic->TransactionType);
    line->SetRegion(classic->Region);
    line->SetModeOfTransport(classic->ModeOfTransport);
    line->SetDeliveryConditions(classic->DeliveryConditions);
    line->SetCountryOrigin(classic->CountryOrigin);
    line->SetCommercialValue(classic->CommercialValue);
    line->SetStatisticalValue(classic->StatisticalValue);
    line->SetVATNumber(classic->VATNumber);
    line->SetPartnerVAT(classic->PartnerVAT);
    line->SetPeriod(classic->Period);
  }
  QStringList a = Columns(classic->AsTextIDEP(it_Sales, laNL));
  QStringList b = Columns(current.AsTextIDEP(it_Sales, laNL));
  // Column 13 is the one expected difference: the classic line writes its InvoiceReference, while
  // the reference was not copied to the other line. The column is removed from both rows before
  // they are compared.
  EXPECT_EQ(a[13], QStringLiteral("REF-1"));
  EXPECT_EQ(b[13], QString());
  a.removeAt(13);
  b.removeAt(13);
  EXPECT_EQ(a, b);
  // The country passed in decides about the reference: the same line gives REF-1 for laNL and a
  // blank for laBE.
  EXPECT_EQ(Columns(classic->AsTextIDEP(it_Sales, laBE))[13], QString());
}

TEST_F(IDEPFiles, GoldenPlainTextFile) {
  const auto r = FixtureReturn(laFR, it_Correction);
  const QString file = OutputPath(QStringLiteral("Intra2014.txt"));
  bool removed = false;
  // Starting at -1 shows that the sums are overwritten, not added to; adding would give 119 and
  // 2550.05.
  double negative = -1, positive = -1;
  EXPECT_FALSE(TIntrastatIDEPFiles(*r).SaveAsTXTFile(laFR, it_Correction, file, removed, negative, positive));
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("text_fr_corrections.txt")), ReadFileBytes(file));
  EXPECT_TRUE(removed);
  EXPECT_DOUBLE_EQ(negative, 120);
  EXPECT_DOUBLE_EQ(positive, 2551.05);
  // The removed lines are reported through the output arguments alone, whereas SaveAsIDEPFile
  // shows a dialog.
  EXPECT_TRUE(ui_.Dialogs.empty());
}

TEST_F(IDEPFiles, PlainTextFileKeepsNegativeSalesOfFrance) {
  const auto r = FixtureReturn(laFR, it_Sales);
  const QString file = OutputPath(QStringLiteral("IntraNL.txt"));
  bool removed = true;
  double negative = 0, positive = 0;
  TIntrastatIDEPFiles(*r).SaveAsTXTFile(laFR, it_Sales, file, removed, negative, positive);
  const QStringList rows = FileRecords(file);
  EXPECT_EQ(rows[0], QStringLiteral("IntraNL"));
  EXPECT_EQ(rows[1], QString());
  EXPECT_EQ(rows.size(), 7);
  EXPECT_FALSE(removed);
  // The credit line lowers this sum instead of being removed: 2500.75 + 0.3 - 120 + 50 = 2431.05.
  EXPECT_DOUBLE_EQ(positive, 2431.05);
  EXPECT_THROW(TIntrastatIDEPFiles(*r).SaveAsTXTFile(laFR, it_Temp, file, removed, negative, positive), Exception);
}

TEST_F(IDEPFiles, GoldenIRISFiles) {
  const auto r = FixtureReturn(laNL, it_Purchase);
  TReportingCompany company;
  company.LoadFromXMLString(CompanyXML(QStringLiteral("Noord & Zuid Handel BV"), QStringLiteral("+31 10 1234567"),
                                       {QStringLiteral("NL=NL123456789B01")}));
  const QString file = OutputPath(QStringLiteral("iris.txt"));
  TIntrastatIDEPFiles(*r).SaveAsCBSIRISFileNL(it_Purchase, company, file);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("iris_nl_purchases.txt")), ReadFileBytes(file));
  const QStringList records = FileRecords(file);
  // A header, the four fixture lines and a trailer. Header and trailer have 115 characters, a
  // detail record 116.
  ASSERT_EQ(records.size(), 6);
  EXPECT_EQ(records[0].size(), 115);
  EXPECT_EQ(records[5], QStringLiteral("9899") + QString(111, u' '));
  EXPECT_EQ(records[0].mid(4, 12), QStringLiteral("123456789B01"));
  const QString small = records[2];
  EXPECT_EQ(small.size(), 116);
  EXPECT_EQ(small.mid(7, 12), QStringLiteral("123456789   "));  // no country letters in the detail records
  EXPECT_EQ(small.mid(48, 11), QStringLiteral("+0000000000"));  // 0.4 kg rounds to 0
  const QString credit = records[3];
  EXPECT_EQ(credit.mid(70, 11), QStringLiteral("-0000000120"));
  // Mass has its own sign at position 48. This line weighs a positive 5 kg, so the minus follows
  // from its negative value.
  EXPECT_EQ(credit.mid(48, 1), QStringLiteral("-"));

  const QString filter = OutputPath(QStringLiteral("zarn.txt"));
  TIntrastatIDEPFiles(*r).SaveAsCBSIRISZarnFilterFileNL(it_Purchase, filter);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("iris_filter_nl_purchases.txt")), ReadFileBytes(filter));
}

TEST_F(IDEPFiles, IRISRecordsOfZeroMassAndOfTheOlderLayout) {
  TIntrastatLine line;
  line.Period = EncodeDate(2014, 3, 1);
  line.Quantity1 = 0;
  line.CommercialValue = -250.6;
  line.VATNumber = QStringLiteral("123456789B01");
  const QString record = line.AsTextIRIS(it_Purchase, EncodeDate(2014, 3, 1));
  // A mass of exactly 0 is written as 1, while 0.4 kg in the golden file rounds to 0. The minus
  // again comes from the value, where -250.6 rounds to -251.
  EXPECT_EQ(record.mid(48, 11), QStringLiteral("-0000000001"));
  EXPECT_EQ(record.mid(70, 11), QStringLiteral("-0000000251"));
  EXPECT_EQ(record.mid(7, 12), QStringLiteral("123456789B01"));
  // The date argument picks the layout, not the line's own Period, which is still March 2014. In
  // the older layout the length also depends on the flow: 139 characters for sales, 137 for
  // corrections.
  const QString older = line.AsTextIRIS(it_Sales, EncodeDate(2006, 12, 1));
  EXPECT_EQ(older.size(), 139);
  EXPECT_EQ(line.AsTextIRIS(it_Correction, EncodeDate(2006, 12, 1)).size(), 137);

  const auto r = FixtureReturn(laNL, it_Sales, EncodeDate(2006, 12, 1));
  const QString file = OutputPath(QStringLiteral("iris2006.txt"));
  // A company with nothing loaded will do for 2006; for 2014 a missing Dutch registration stops
  // the file.
  TReportingCompany company;
  TIntrastatIDEPFiles(*r).SaveAsCBSIRISFileNL(it_Sales, company, file);
  const QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 4);  // no header and no trailer before 2007
  EXPECT_EQ(records[0].size(), 139);
}

TEST_F(IDEPFiles, IRISFileNeedsADutchRegistration) {
  const auto r = FixtureReturn(laNL, it_Sales);
  const QString file = OutputPath(QStringLiteral("none.txt"));
  TReportingCompany company;
  company.LoadFromXMLString(CompanyXML(QStringLiteral("X"), QString(), {QStringLiteral("BE=BE0123456789")}));
  EXPECT_THROW(TIntrastatIDEPFiles(*r).SaveAsCBSIRISFileNL(it_Sales, company, file), Exception);
  // The exception must leave no file behind, not even an empty one.
  EXPECT_FALSE(QFileInfo::exists(file));
}
