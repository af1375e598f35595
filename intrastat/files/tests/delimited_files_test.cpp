// The delimited files of the Czech Republic, Estonia, Spain, Finland, the United Kingdom,
// Hungary, Poland and Slovakia.

#include "intrastat/files/delimited_files.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

struct GoldenCase {
  const char* golden;
  TCountry country;
  TIntrastatReportType type;
  int negativeMessages;
};

// Writes the country's file of the fixture return.
void Write(const TIntrastatDelimitedFiles& Files, TCountry Country, TIntrastatReportType Type, const QString& File) {
  const QStringList data = {QStringLiteral("EditRegistrationNumber=HU 1234-5678.9"), QStringLiteral("EditContactPerson=Kiss Anna"),
                            QStringLiteral("EditEmail=anna@example.hu"), QStringLiteral("EditTelephone=+36 1 234"),
                            QStringLiteral("EditRemarks=none"), QStringLiteral("EditReportingUnit=1"),
                            QStringLiteral("EditRegistrationNumberThirdParty=TP9")};
  switch (Country) {
    case laCZ: Files.SaveAsCSVFileCZ(Type, File, QStringLiteral("CZ 12.345-678")); break;
    case laEE: Files.SaveAsTXTFileEE(&data, Type, File); break;
    case laES: Files.SaveAsCSVFileES(Type, File); break;
    case laFI: Files.SaveAsCSVFileFI(Type, File); break;
    case laHU: Files.SaveAsCSVFileHU(&data, Type, File); break;
    case laPL: Files.SaveAsCSVFilePL(Type, File); break;
    case laSK: Files.SaveAsCSVFileSK(Type, File); break;
    default: break;
  }
}

}  // namespace

TEST(DelimitedFiles, GoldenFiles) {
  const GoldenCase cases[] = {{"csv_cz_sales.txt", laCZ, it_Sales, 0},       {"csv_ee_purchases.txt", laEE, it_Purchase, 1},
                              {"csv_es_purchases.txt", laES, it_Purchase, 1}, {"csv_fi_purchases.txt", laFI, it_Purchase, 1},
                              {"csv_hu_sales.txt", laHU, it_Sales, 1},       {"csv_pl_purchases.txt", laPL, it_Purchase, 1},
                              {"csv_sk_corrections.txt", laSK, it_Correction, 1}};
  for (const GoldenCase& c : cases) {
    ScriptedUserInterface ui;
    const auto r = FixtureReturn(c.country, c.type);
    const QString file = OutputPath(QString::fromLatin1(c.golden));
    Write(TIntrastatDelimitedFiles(*r), c.country, c.type, file);
    ExpectMatchesGoldenBytes(GoldenPath("files", QString::fromLatin1(c.golden)), ReadFileBytes(file));
    EXPECT_EQ(static_cast<int>(ui.Dialogs.size()), c.negativeMessages) << c.golden;
  }
}

TEST(DelimitedFiles, CzechSpecialGoodsAndYears) {
  TIntrastatLine line;
  line.ReportCountry = laCZ;
  line.Period = EncodeDate(2012, 5, 1);
  line.SetIntrastatCode(QStringLiteral("99500000"));
  line.Quantity1 = 4;
  line.CommercialValue = 10;
  QStringList fields = line.AsTextCSV(it_Sales).split(u';');
  ASSERT_EQ(fields.size(), 17);  // 16 fields, each followed by ";"
  EXPECT_EQ(fields[3], QString());
  EXPECT_EQ(fields[4], QString());
  EXPECT_EQ(fields[5], QString());  // no delivery terms needed for these goods
  EXPECT_EQ(fields[6], QStringLiteral("MZ"));
  line.SetIntrastatCode(QStringLiteral("27160000"));
  line.DeliveryConditions = itEXW;
  line.Quantity1 = 1234;
  fields = line.AsTextCSV(it_Sales).split(u';');
  EXPECT_EQ(fields[10], QStringLiteral("0.001"));
  EXPECT_EQ(fields[5], QStringLiteral("K"));
  line.Period = EncodeDate(2010, 5, 1);
  EXPECT_EQ(line.AsTextCSV(it_Sales).split(u';')[10], QStringLiteral("1234"));
}

TEST(DelimitedFiles, EstonianCurrencyChangesWithTheEuro) {
  TIntrastatLine line;
  line.ReportCountry = laEE;
  line.DeliveryConditions = itEXW;
  line.Period = EncodeDate(2010, 12, 1);
  QStringList fields = line.AsTextCSVEE(it_Sales, {}, FixtureNow()).split(u';');
  EXPECT_EQ(fields[15], QStringLiteral("ZZZ"));
  EXPECT_EQ(fields[17], QStringLiteral("EEK"));
  EXPECT_EQ(fields[19], QStringLiteral("EEK"));
  line.Period = EncodeDate(2011, 1, 1);
  EXPECT_EQ(line.AsTextCSVEE(it_Sales, {}, FixtureNow()).split(u';')[17], QStringLiteral("EUR"));
}

TEST(DelimitedFiles, GoldenBritishFile) {
  auto data = std::make_shared<TMemoryIntrastatData>();
  data->CompanyXML = CompanyXML(QStringLiteral("Bristol Ltd"), QString(), {QStringLiteral("GB=GB123456789")});
  const auto r = FixtureReturn(laGB, it_Sales, EncodeDate(2014, 3, 1), MemorySourceFactory(data));
  const QString file = OutputPath(QStringLiteral("gb.csv"));
  const QStringList agent = {QStringLiteral("EditIdentificationNumber=987"), QStringLiteral("EditAgentBranchID=001")};
  TIntrastatDelimitedFiles(*r).SaveAsCSVFileGB(&agent, it_Sales, file);
  ExpectMatchesGoldenBytes(GoldenPath("files", QStringLiteral("csv_gb_sales.txt")), ReadFileBytes(file));
  TIntrastatDelimitedFiles(*r).SaveAsCSVFileGB(nullptr, it_Sales, file);
  const QStringList records = FileRecords(file);
  EXPECT_TRUE(records[0].startsWith(QLatin1String("T,123456789,000,Bristol Ltd,X,D,100414,0314,CSV02")));
  EXPECT_EQ(records[2], QStringLiteral("61091000,1,EXW,20,1,,CH,,"));
  EXPECT_EQ(data->LiveInstances, 0);
  data->CompanyXML = CompanyXML(QStringLiteral("Bristol Ltd"), QString(), {});
  EXPECT_THROW(TIntrastatDelimitedFiles(*r).SaveAsCSVFileGB(nullptr, it_Sales, OutputPath(QStringLiteral("no.csv"))), Exception);
}

TEST(DelimitedFiles, HungarianHeaderCountsTheWrittenLines) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laHU, it_Sales);
  const QString file = OutputPath(QStringLiteral("hu.csv"));
  Write(TIntrastatDelimitedFiles(*r), laHU, it_Sales, file);
  const QStringList records = FileRecords(file);
  ASSERT_EQ(records.size(), 4);
  EXPECT_TRUE(records[0].endsWith(QLatin1String(";2014;03;3;")));
  EXPECT_TRUE(records[3].startsWith(QLatin1String("3;")));
  r->Lines(laHU, it_Sales)[0]->SetTransactionType(tt12);
  EXPECT_THROW(Write(TIntrastatDelimitedFiles(*r), laHU, it_Sales, file), Exception);
  EXPECT_EQ(FileRecords(file), records);  // the former file stays
}

TEST(DelimitedFiles, AMissingDeclarantNumberIsRefused) {
  const auto r = FixtureReturn(laCZ, it_Sales);
  const QString file = OutputPath(QStringLiteral("cz.csv"));
  EXPECT_THROW(TIntrastatDelimitedFiles(*r).SaveAsCSVFileCZ(it_Sales, file, QStringLiteral("CZ")), Exception);
  EXPECT_THROW(TIntrastatDelimitedFiles(*r).SaveAsCSVFileHU(nullptr, it_Sales, file), Exception);
  EXPECT_FALSE(QFileInfo::exists(file));
}
