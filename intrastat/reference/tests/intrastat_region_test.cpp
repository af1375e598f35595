#include "intrastat/reference/intrastat_region.h"

#include "foundation/intrastat_reference.h"
#include "foundation/transaction_types.h"
#include "foundation/xml_reporting_field.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/intrastat_harbour_airport.h"
#include "intrastat/reference/tests/reference_database_fixture.h"
#include "tests/support/qt_printers.h"

#include <QMap>

namespace dovrin::test {
namespace {

class Postcodes : public ReferenceDatabase {
 protected:
  void SetUp() override {
    ReferenceDatabase::SetUp();
    // The Belgian table numbers Flanders 1, Brussels 2 and Wallonia 3.
    AddPostcodeTable("BE");
    AddPostcode("BE", 1, "1000", "Brussel", "2");
    AddPostcode("BE", 2, "9000", "Gent", "1");
    AddPostcode("BE", 3, "4000", "Liège", "3");
    AddPostcodeTable("SK");
    AddPostcode("SK", 1, "81101", "Bratislava", "1");
    AddPostcode("SK", 2, "81106", "Bratislava", "1");
    AddPostcode("SK", 3, "04001", "Košice", "8");
    AddPostcode("SK", 4, "01001", "Žilina", "5");
    AddPostcode("SK", 5, "01701", "Považská Bystrica", "4");
    AddPostcodeTable("PT", true);
    AddPostcode("PT", 1, "1000", "Lisboa", "11", "001");
    AddPostcode("PT", 2, "4000", "Porto", "17", "001");
    AddPostcodeTable("CZ");
    AddPostcode("CZ", 1, "11000", "Praha", "11");
  }

  QString Region(TCountry country, const char* region, bool withModule = true) {
    return TIntrastatRegion(country, QString::fromUtf8(region), withModule ? module.get() : nullptr).Region();
  }
};

TEST_F(Postcodes, RegionsFromPostcodesAndCodes) {
  struct Case {
    TCountry country;
    const char* region;
    const char* expected;
  };
  const Case cases[] = {
      {laBE, "ZIP_1000", "3"},  // Brussels
      {laBE, "ZIP_4000", "2"},  // Wallonia
      {laBE, "ZIP_9000", "1"},
      {laBE, "ZIP_B-9000", "1"},  // a country letter and a dash in front
      {laBE, "01", "1"},
      {laBE, "09", "9"},
      {laBE, "4", ""},
      {laFR, "ZIP_1000", "01"},
      {laFR, "ZIP_75008", "75"},
      {laFR, "100", ""},
      {laES, "ZIP_28001", "28"},
      {laIT, "ZIP_00120", "VA"},
      {laIT, "ZIP_00100", ""},
      {laIT, "ZIP_20121", "MI"},
      {laIT, "ZIP_47890", ""},  // San Marino's "SM" is no Italian province
      {laIT, "rm", "rm"},
      {laIT, "XX", ""},
      {laDE, "ZIP_50667", "05"},  // Köln
      {laDE, "ZIP_80331", "09"},  // München
      {laDE, "ZIP_62000", ""},
      {laDE, "5", "5"},
      {laDE, "17", ""},
      {laPT, "ZIP_1000 001", "11"},
      {laPT, "ZIP_1000-999", "11"},  // no row for both parts: the row of the first four digits
      {laCZ, "5", ""},
      {laCZ, "ZIP_110 00", "11"},
      {laSK, "ZIP_81108", "1"},   // unique region of the first three digits
      {laSK, "ZIP_04001", "8"},
      {laSK, "ZIP_01099", "5"},   // 010 leads to one region; 01 to two, which decides nothing
      {laSK, "ZIP_01999", ""},    // 019 to none, 01 to two
      {laSK, "9", ""},
      {laNL, "3", ""},
      {laBG, "any text", "any text"},
      {laLT, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Region(c.country, c.region), QString::fromUtf8(c.expected)) << CountryToCode(c.country).toStdString()
                                                                           << " " << c.region;
}

TEST_F(Postcodes, BelgianRegionsAreSwappedAlsoWithoutTheDataModule) {
  for (const auto& [zip, region] : {std::pair{"1000", "3"}, std::pair{"4000", "2"}, std::pair{"9000", "1"}}) {
    TZIPCode code(laBE, QString::fromUtf8(zip));
    EXPECT_EQ(code.GetIntrastatRegion(), QString::fromUtf8(region)) << zip;
    EXPECT_EQ(module->GetIntrastatRegion(QString::fromUtf8(zip), laBE), QString::fromUtf8(region)) << zip;
  }
  EXPECT_EQ(Region(laBE, "ZIP_1000", false), QStringLiteral("3"));
  QStringList cities;
  TZIPCode(laBE, QStringLiteral("B-4000")).GetCityList(&cities);
  EXPECT_EQ(cities, QStringList{QStringLiteral("Liège")});
}

// The German states by the first two digits of a postcode, as the statistics office lists them.
const std::pair<const char*, const char*> kGermanStateRows[] = {
    {"01", "23, 24, 25"},
    {"02", "20, 21, 22"},
    {"03", "26, 29, 30, 31, 37, 38, 49"},
    {"04", "27, 28"},
    {"05", "32, 33, 40, 41, 42, 44 to 48, 50 to 53, 57, 58, 59"},
    {"06", "34, 35, 36, 60, 61, 64, 65"},
    {"07", "54, 55, 56, 67"},
    {"08", "68 to 79, 88, 89"},
    {"09", "63, 80 to 87, 90 to 97"},
    {"10", "66"},
    {"11", "10, 12, 13"},
    {"12", "3, 14, 15, 16"},
    {"13", "17, 18, 19"},
    {"14", "1, 2, 4, 8, 9"},
    {"15", "6, 39"},
    {"16", "7, 98, 99"},
    {"", "0, 5, 11, 43, 62"},
};

TEST_F(Postcodes, EveryGermanAreaGivesTheStateOfItsFirstTwoDigits) {
  QMap<int, QString> expected;
  for (const auto& [state, areas] : kGermanStateRows)
    for (const QString& item : QString::fromUtf8(areas).split(QStringLiteral(", "))) {
      const QStringList bounds = item.split(QStringLiteral(" to "));
      for (int area = bounds.first().toInt(); area <= bounds.last().toInt(); ++area) {
        EXPECT_FALSE(expected.contains(area)) << area;
        expected.insert(area, QString::fromUtf8(state));
      }
    }
  ASSERT_EQ(expected.size(), 100);
  // The reference database has no German postcode table.
  for (int area = 0; area <= 99; ++area) {
    const QString zip = QStringLiteral("%1").arg(area, 2, 10, QLatin1Char('0')) + QStringLiteral("345");
    TZIPCode code(laDE, zip);
    EXPECT_EQ(code.GetIntrastatRegion(), expected.value(area)) << zip.toStdString();
    code.SetZIPDataModule(module.get());
    EXPECT_EQ(code.GetIntrastatRegion(), expected.value(area)) << zip.toStdString();
  }
  // Dresden, Mainz, Wiesbaden and Ulm given as postcodes; 62 holds no postcodes.
  for (const auto& [zip, state] : {std::pair{"ZIP_01067", "14"}, std::pair{"ZIP_55116", "07"},
                                   std::pair{"ZIP_65183", "06"}, std::pair{"ZIP_89073", "08"},
                                   std::pair{"ZIP_62000", ""}}) {
    EXPECT_EQ(Region(laDE, zip), QString::fromUtf8(state)) << zip;
    EXPECT_EQ(Region(laDE, zip, false), QString::fromUtf8(state)) << zip;
  }
}

TEST_F(Postcodes, AGermanPostcodeTableNamesTheStateOfThePostcodesItHolds) {
  AddPostcodeTable("DE");
  AddPostcode("DE", 1, "63450", "Hanau", "06");
  AddPostcode("DE", 2, "89231", "Neu-Ulm", "09");
  AddPostcode("DE", 3, "55246", "Mainz-Kostheim", "06");
  struct Case {
    const char* zip;
    const char* state;
  };
  // 63739 (Aschaffenburg) and 89073 (Ulm) are not in the table: the state of their area stands.
  for (const Case& c : {Case{"ZIP_63450", "06"}, Case{"ZIP_63739", "09"}, Case{"ZIP_89231", "09"},
                        Case{"ZIP_89073", "08"}, Case{"ZIP_55246", "06"}, Case{"ZIP_55116", "07"}}) {
    EXPECT_EQ(Region(laDE, c.zip), QString::fromUtf8(c.state)) << c.zip;
    EXPECT_EQ(Region(laDE, c.zip, false), QString::fromUtf8(c.state)) << c.zip;
  }
}

TEST_F(Postcodes, RegionTablesAndTheirErrors) {
  EXPECT_TRUE(module->DoesRegionExist(QStringLiteral("8"), laSK));
  EXPECT_FALSE(module->DoesRegionExist(QStringLiteral("9"), laSK));
  EXPECT_FALSE(module->DoesRegionExist(QStringLiteral("1"), laAT));  // no table: no answer, no failure
  EXPECT_THROW(module->GetIntrastatRegion(QStringLiteral("1"), laAT), Exception);
  EXPECT_THROW(TZIPCode(laIT, QStringLiteral("2012A")).GetIntrastatRegion(), EConvertError);
  EXPECT_THROW(module->GetIntrastatRegion(QStringLiteral("AB12"), laPT), EConvertError);
  EXPECT_EQ(TZIPCode(laDE, QStringLiteral("x1234")).GetIntrastatRegion(), QString());
}

TEST(PostcodesWithoutDatabase, RaiseWhenTheReferenceFileIsMissing) {
  UseNewReferenceFile();
  try {
    TZIPCode code(laBE, QStringLiteral("1000"));
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Source file with ZIP codes doesn't exist."));
  }
  EXPECT_THROW(TIntrastatRegion(laFR, QStringLiteral("ZIP_75008"), nullptr), Exception);
  EXPECT_EQ(TIntrastatRegion(laFR, QStringLiteral("75"), nullptr).Region(), QStringLiteral("75"));
}

TEST_F(Postcodes, HarboursAndAirports) {
  struct Case {
    TCountry country;
    const char* text;
    const char* harbour;
    const char* airport;
  };
  const Case cases[] = {
      {laPT, "ZIP_4450", "PCX", "ACP"}, {laPT, "ZIP_9950", "PZH", "AZH"}, {laPT, "ZIP_3085", "PCA", "ACO"},
      {laPT, "ZIP_1000", "PCO", "ACO"}, {laPT, "pcx", "", ""},            {laPT, "PCX", "PCX", ""},
      {laPT, "AC?", "AC?", "AC?"},      {laES, "ZIP_7450", "0717", "0708"}, {laES, "ZIP_28001", "2811", "2801"},
      {laES, "ZIP_02001", "", ""},      {laES, "ZIP_15150", "1521", "1501"}, {laES, "ZIP_46520", "4621", "4621"},
      {laES, "4611", "4611", "4611"},   {laES, "46A1", "", ""},             {laIT, "ZIP_20121", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TIntrastatHarbour(c.country, QString::fromUtf8(c.text)).Harbour(), QString::fromUtf8(c.harbour)) << c.text;
    EXPECT_EQ(TIntrastatAirport(c.country, QString::fromUtf8(c.text)).Airport(), QString::fromUtf8(c.airport)) << c.text;
  }
  EXPECT_THROW(TIntrastatHarbour(laPT, QStringLiteral("ZIP_4450-123")), EConvertError);
}

TEST_F(Postcodes, TheFieldConversionAsksTheInstalledDataModule) {
  AddCode("01012100", "p/st", "Pure-bred breeding horses", EncodeDate(2012, 1, 1));
  InstallIntrastatDataModule();
  EXPECT_EQ(TXMLReportingField(xfIntrastatCode).ConvertField(QStringLiteral("0101.21.00"), 2024, 0),
            QVariant(QStringLiteral("01012100")));
  EXPECT_THROW(TXMLReportingField(xfIntrastatCode).ConvertField(QStringLiteral("0101.21.99"), 2024, 0),
               EConversionException);
  EXPECT_EQ(TXMLReportingField(xfRegionDispatch).ConvertField(QStringLiteral("ZIP_1000"), laBE, 0),
            QVariant(QStringLiteral("3")));
  EXPECT_EQ(TXMLReportingField(xfHarbourDispatch).ConvertField(QStringLiteral("ZIP_4450"), laPT, 1),
            QVariant(QStringLiteral("PCX")));
  EXPECT_EQ(TXMLReportingField(xfHarbourDispatch).ConvertField(QStringLiteral("ZIP_4450"), laPT, 2),
            QVariant(QStringLiteral("ACP")));
  ReleaseIntrastatDataModule();
  SetIntrastatDataModuleFactory(nullptr);
  EXPECT_EQ(IntrastatDataModule(), nullptr);
}

}  // namespace
}  // namespace dovrin::test
