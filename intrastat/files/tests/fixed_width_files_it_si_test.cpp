// The fixed-width files of Italy and Slovenia.

#include "intrastat/files/fixed_width_files_it_si.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

QStringList ItalianData(bool Quarterly) {
  return {QStringLiteral("EditVatNumber=01234567890"),
          QStringLiteral("EditAgentVATNumber="),
          QStringLiteral("EditAdministrationCode=42"),
          QStringLiteral("EditReportNumber=5"),
          QStringLiteral("DateTimePickerStartDate=%1").arg(EncodeDate(2014, 7, 1)),
          QStringLiteral("RadioGroupPeriodicity=%1").arg(Quarterly ? 1 : 0),
          QStringLiteral("ComboBoxFrequencyValue=1 - monthly"),
          QStringLiteral("ComboBoxSpecialCasesValue=")};
}

// The Italian fixture: its lines and two services.
std::unique_ptr<TIntrastatReturn> ItalianReturn(TIntrastatReportType Type) {
  auto r = FixtureReturn(laIT, Type, EncodeDate(2014, 7, 1));
  for (int i = 0; i < 2; ++i) {
    auto service = std::make_unique<TIntrastatLine>();
    service->ReportCountry = laIT;
    service->ItemType = itit_Service;
    service->PartnerVAT = QStringLiteral("FR12345678901");
    service->CommercialValue = i == 0 ? 0.3 : 1500.5;
    service->CommercialValueForeignCurrency = 1800;
    service->ForeignCurrency = cuUSD;
    service->InvoiceNr = QStringLiteral("S-%1").arg(i + 1);
    service->InvoiceDate = EncodeDate(2014, 7, 15);
    service->ServiceCode = QStringLiteral("620100");
    r->Lines(laIT, Type).push_back(std::move(service));
  }
  return r;
}

}  // namespace

TEST(ItalianFile, GoldenMonthlyFiles) {
  ScriptedUserInterface ui;
  for (TIntrastatReportType type : {it_Sales, it_Purchase}) {
    const auto r = ItalianReturn(type);
    const QString file = OutputPath(QStringLiteral("scambi.cee"));
    const QStringList data = ItalianData(false);
    TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileIT(&data, type, file, false);
    ExpectMatchesGoldenBytes(GoldenPath("files", type == it_Sales ? QStringLiteral("ascii_it_sales.txt")
                                                                    : QStringLiteral("ascii_it_purchases.txt")),
                             ReadFileBytes(file));
    const QStringList records = FileRecords(file);
    ASSERT_EQ(records.size(), 8);  // 0CVK, header, four goods, two services
    EXPECT_EQ(records[0].mid(70, 5), QStringLiteral("00008"));
    EXPECT_EQ(records[1].size(), 130);
    EXPECT_EQ(records[1].mid(58, 5), QStringLiteral("00004"));
    EXPECT_EQ(records[1].mid(94, 5), QStringLiteral("00002"));
    EXPECT_EQ(records[2].size(), type == it_Sales ? 103 : 118);
    // A goods value below one half counts as 1; a service value below one half gives zeros.
    EXPECT_EQ(records[3].mid(42, 13), QStringLiteral("0000000000001"));
    EXPECT_EQ(records[6].mid(42, 13), QStringLiteral("0000000000000"));
  }
  EXPECT_TRUE(ui.Dialogs.empty());
}

TEST(ItalianFile, QuarterlyFilesCarryTheQuarter) {
  const struct {
    int month;
    const char* period;
  } cases[] = {{1, "01"}, {3, "01"}, {4, "02"}, {7, "03"}, {9, "03"}, {10, "04"}, {12, "04"}};
  for (const auto& c : cases) {
    const auto r = ItalianReturn(it_Purchase);
    QStringList data = ItalianData(true);
    data[4] = QStringLiteral("DateTimePickerStartDate=%1").arg(EncodeDate(2014, c.month, 1));
    const QString file = OutputPath(QStringLiteral("q.cee"));
    TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileIT(&data, it_Purchase, file, true);
    const QStringList records = FileRecords(file);
    EXPECT_EQ(records[0].mid(31, 3), QStringLiteral("T") + QLatin1String(c.period)) << c.month;
    EXPECT_EQ(records[1].size(), 77);  // a quarterly purchase record ends after the goods code
  }
}

TEST(ItalianFile, PartnerStatesAndSanMarino) {
  const auto r = ItalianReturn(it_Sales);
  r->Lines(laIT, it_Sales)[0]->SetActionCountry(laGR);
  r->Lines(laIT, it_Sales)[1]->SetActionCountry(laSM);
  const QString file = OutputPath(QStringLiteral("gr.cee"));
  const QStringList data = ItalianData(false);
  TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileIT(&data, it_Sales, file, true);
  const QStringList records = FileRecords(file);
  EXPECT_EQ(records[1].mid(99, 2), QStringLiteral("EL"));
  EXPECT_EQ(records[2].mid(55), QStringLiteral(" 00000000000000000000000000000000000000000 0    "));
  // A monthly goods line needs its mode of transport.
  r->Lines(laIT, it_Sales)[0]->SetModeOfTransport(kNoModeOfTransport);
  EXPECT_THROW(TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileIT(&data, it_Sales, file, true), Exception);
}

TEST(SlovenianFile, GoldenFile) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laSI, it_Purchase);
  const QString file = OutputPath(QStringLiteral("si.txt"));
  const QStringList data = {QStringLiteral("EditVATNumber=si 1234 5678"), QStringLiteral("EditSerialNumber=x"),
                            QStringLiteral("EditOrganizationUnit=12")};
  TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileSI(&data, it_Purchase, file, QString());
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("ascii_si_purchases.txt")), ReadFileBytes(file));
  const QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 5);  // header, one group header, three items
  for (const QString& record : records) EXPECT_EQ(record.size(), 150);
  // The header counts what the file holds: 3 items and 1 group, 4 records.
  EXPECT_EQ(records[0].mid(31, 18), QStringLiteral("000004000001000003"));
  EXPECT_EQ(records[1].mid(58, 4), QStringLiteral("0031"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
}

TEST(SlovenianFile, GroupsOf999Items) {
  ScriptedUserInterface ui;
  auto r = std::make_unique<TIntrastatReturn>();
  r->SetStartDate(EncodeDate(2014, 3, 1));
  r->SetClock(FixtureNow);
  for (int i = 0; i < 1500; ++i) {
    auto line = FixtureLine(laSI, 1, r->StartDate());
    line->LineNumber = i + 1;
    r->Lines(laSI, it_Sales).push_back(std::move(line));
  }
  const QString file = OutputPath(QStringLiteral("si.txt"));
  TIntrastatFixedWidthFilesITSI(*r).SaveAsAsciiFileSI(nullptr, it_Sales, file, QString());
  const QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 1503);
  EXPECT_EQ(records[0].mid(31, 18), QStringLiteral("001502000002001500"));
  EXPECT_EQ(records[1].mid(0, 6), QStringLiteral("000001"));
  EXPECT_EQ(records[1].mid(58, 4), QStringLiteral("9990"));
  EXPECT_EQ(records[1001].mid(0, 6), QStringLiteral("001000"));
  EXPECT_EQ(records[1001].mid(6, 9), QStringLiteral("001000002"));
  EXPECT_EQ(records[1001].mid(58, 4), QStringLiteral("5011"));
  EXPECT_EQ(records[1002].mid(0, 18), QStringLiteral("001000002000002000"));
}
