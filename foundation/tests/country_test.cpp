#include "foundation/country.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct CodeCase {
  const char* code;
  TCountry expected;
};

TEST(CountryTest, CodeToCountryReadsEveryInputForm) {
  const CodeCase cases[] = {
      {" be ", laBE}, {"\tBE\r\n", laBE}, {"gb", laGB},     {"UK", laGB},     {"MI", laGB},
      {"IM", laGB},   {"EL", laGR},       {"GR", laGR},     {"E1", lrESGC},   {"E4", lrESNV},
      {"E5", lrESVZ}, {"E7", lrESLV},     {"F1", lrFRDO},   {"F2", lrFRMO},   {"F3", lrFRCO},
      {"G1", lrGRAT}, {"G2", lrGREZ},     {"P1", lrPTMA},   {"p2", lrPTAZ},   {"E8", laNoCountry},
      {"F0", laNoCountry}, {"F4", laNoCountry}, {"G3", laNoCountry}, {"P3", laNoCountry},
      {"E?", laNoCountry}, {"ATJU", lrATJU}, {"frdo", lrFRDO}, {"laBE", laNoCountry},
      {"GRC", laGR}, {"gbr", laGB}, {"ROU", laRO}, {"SRB", laRS}, {"JEY", laJE}, {"PSE", laPS},
      {"MYT", laYT}, {"SGS", laGS}, {"IMN", laNoCountry}, {"GGY", laNoCountry},
      {"MNE", laNoCountry}, {"COD", laNoCountry}, {"ANT", laNoCountry}, {"XYZ", laNoCountry},
      {"", laNoCountry}, {"   ", laNoCountry}, {"BELGI", laNoCountry}, {"XX", laNoCountry},
      {"NoCountry", laNoCountry}, {"GG", laGG},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(CodeToCountry(QString::fromLatin1(c.code), laNoCountry), c.expected) << c.code;
  }
}

TEST(CountryTest, ExGivesTheCallersCountry) {
  EXPECT_EQ(CodeToCountry("EX", laNoCountry), laNoCountry);
  EXPECT_EQ(CodeToCountry(" ex", laCH), laCH);
}

TEST(CountryTest, EveryValueRoundTripsThroughItsCodes) {
  for (int i = 0; i < kCountryCount; ++i) {
    const auto country = static_cast<TCountry>(i);
    const QString code = CountryToCode(country);
    const QString reporting = CountryToReportingCode(country);
    if (country == laNoCountry) {
      EXPECT_TRUE(code.isEmpty());
      EXPECT_TRUE(reporting.isEmpty());
      continue;
    }
    ASSERT_TRUE(code.size() == 2 || code.size() == 4) << i;
    EXPECT_EQ(CodeToCountry(code, laNoCountry), country) << code.toStdString();
    EXPECT_EQ(reporting.size(), 2) << code.toStdString();
    if (country == lrATJU) {
      EXPECT_EQ(reporting, "E?");
      EXPECT_EQ(CodeToCountry(reporting, laNoCountry), laNoCountry);
    } else {
      EXPECT_EQ(CodeToCountry(reporting, laNoCountry), country) << reporting.toStdString();
    }
  }
}

TEST(CountryTest, FixedOrdinalsAndCodes) {
  EXPECT_EQ(static_cast<int>(laBE), 0);
  EXPECT_EQ(static_cast<int>(laSE), 14);
  EXPECT_EQ(static_cast<int>(laNoCountry), 236);
  EXPECT_EQ(static_cast<int>(lrFRDO), 242);
  EXPECT_EQ(static_cast<int>(lrESNV), 252);
  EXPECT_EQ(static_cast<int>(laGG), 263);
  EXPECT_EQ(CountryToCode(laGR), "GR");
  EXPECT_EQ(CountryToReportingCode(laGR), "GR");
  EXPECT_EQ(CountryToReportingCode(laGB), "GB");
  EXPECT_EQ(CountryToCode(lrESGC), "ESGC");
  EXPECT_EQ(CountryToReportingCode(lrESGC), "E1");
  EXPECT_EQ(CountryToReportingCode(lrFRDO), "F1");
  EXPECT_EQ(RegionCodeToCountry("ATJU"), lrATJU);
  EXPECT_EQ(RegionCodeToCountry("BEXX"), laNoCountry);
}

TEST(CountryTest, ItalianStateCodes) {
  EXPECT_EQ(CountryToItalianStateCode(laIT), "139");
  EXPECT_EQ(CountryToItalianStateCode(laBE), "009");
  EXPECT_EQ(CountryToItalianStateCode(lrESGC), "100");
  EXPECT_EQ(CountryToItalianStateCode(laRS), "289");
  for (TCountry none : {laGG, laNoCountry, lrFRDO, lrFRMO, lrFRCO, lrGRAT, lrGREZ, lrATJU, laME}) {
    EXPECT_TRUE(CountryToItalianStateCode(none).isEmpty()) << static_cast<int>(none);
  }
  EXPECT_EQ(CodeToItalianStateCode(" deu"), "094");
  EXPECT_TRUE(CodeToItalianStateCode("??").isEmpty());
  int withCode = 0;
  for (int i = 0; i < kCountryCount; ++i) {
    const QString code = CountryToItalianStateCode(static_cast<TCountry>(i));
    if (code.isEmpty()) continue;
    ++withCode;
    EXPECT_EQ(code.size(), 3);
  }
  EXPECT_EQ(withCode, 239);
}

// The alpha-2 and alpha-3 data agree with the ISO 3166-1 list that the system ships.
TEST(CountryTest, CodesAgreeWithIsoList) {
  QFile file("/usr/share/iso-codes/json/iso_3166-1.json");
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "iso-codes not installed";
  const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value("3166-1").toArray();
  ASSERT_FALSE(entries.isEmpty());
  const QStringList notRead = {"ALA", "BES", "BLM", "COD", "CUW", "GGY", "IMN", "MAF", "MNE", "SSD", "SXM", "TLS"};
  for (const auto& value : entries) {
    const QJsonObject entry = value.toObject();
    const QString alpha2 = entry.value("alpha_2").toString();
    const QString alpha3 = entry.value("alpha_3").toString();
    const TCountry fromAlpha3 = Alpha3CodeToCountry(alpha3);
    if (notRead.contains(alpha3)) {
      EXPECT_EQ(fromAlpha3, laNoCountry) << alpha3.toStdString();
      continue;
    }
    EXPECT_EQ(CountryToCode(fromAlpha3), alpha2) << alpha3.toStdString();
  }
}

}  // namespace
