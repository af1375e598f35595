#include "listings/formats/delimited/ec_listing_delimited_files.h"

#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FileLines(const QString& path) {
  QString text = QString::fromLatin1(FileBytes(path));
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  return text.split(QStringLiteral("\r\n"));
}

class DelimitedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = NewTempFolder(QStringLiteral("csv"));
    listing.SetStartDate(EncodeDate(2014, 4, 1));
  }
  QString Save(TCountry country, const QStringList& settings) {
    const QString path = folder + QStringLiteral("/listing.csv");
    QFile::remove(path);
    SaveAsCSV(listing, country, &settings, path);
    return path;
  }

  QString folder;
  TECListing listing;
};

QStringList Settings() {
  return DialogSettings({{"EditVATNumber", QStringLiteral("DK 12.34.56.78")},
                         {"DateTimePickerEndDate", Serial(2014, 6, 30)},
                         {"EditReturnYear", QStringLiteral("2014")},
                         {"cbQuarterlyDeclaration", QStringLiteral("1")},
                         {"cboQuarter", QStringLiteral("1")},
                         {"EditContactName", QStringLiteral("Åsa Öberg & Co")},
                         {"EditPhoneNumber", QStringLiteral("+46 (0)8-123 45 67")},
                         {"EditEMail", QStringLiteral("asa@example.se")},
                         {"ComboBoxMonth", QStringLiteral("5")},
                         {"EditYear", QStringLiteral("2014")},
                         {"CheckBoxCorrection", QStringLiteral("1")}});
}

TEST_F(DelimitedFile, EachCountrysFileOfTheSmallListingIsTheReviewedFile) {
  for (const auto& [country, file] : {std::pair{laDK, "dk.csv"}, std::pair{laDE, "de.csv"}, std::pair{laSE, "se.csv"},
                                      std::pair{laRO, "ro.csv"}}) {
    FillSmallListing(listing, country);
    QStringList settings = Settings();
    if (country == laSE) SetDialogSetting(settings, QStringLiteral("EditVATNumber"), QStringLiteral("se556677889901"));
    ExpectMatchesGolden(FileBytes(Save(country, settings)), QStringLiteral("formats/delimited/tests/data/") + QLatin1String(file));
  }
}

TEST_F(DelimitedFile, TheSwedishFileIsLatin1AndAddsAPartnersLinesIntoOneLine) {
  AddListingLine(listing, laSE, QStringLiteral("DK1"), 100, iclltTriangulation);
  AddListingLine(listing, laSE, QStringLiteral("FI2"), 7);
  AddListingLine(listing, laSE, QStringLiteral("dk1"), 50.4);
  QStringList settings = Settings();
  SetDialogSetting(settings, QStringLiteral("cbQuarterlyDeclaration"), QStringLiteral("0"));
  SetDialogSetting(settings, QStringLiteral("cboMonth"), QStringLiteral("8"));
  SetDialogSetting(settings, QStringLiteral("EditVATNumber"), QStringLiteral("se556677889901"));
  const QString path = Save(laSE, settings);
  const QStringList lines = FileLines(path);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[1], QString::fromLatin1("556677889901;1409;\xC5sa \xD6""berg & Co;+468-1234567;asa@example.se"));
  EXPECT_EQ(lines[2], QStringLiteral("FI2;7;0;0;"));
  EXPECT_EQ(lines[3], QStringLiteral("dk1;50;100;0;"));
}

TEST_F(DelimitedFile, TheRomanianFileIsInTheRomanianCodePage) {
  // Windows-1250, as its published table gives the letters; the comma-below letters it lacks are
  // written as their base letters.
  AddListingLine(listing, laRO, QStringLiteral("RO1"), 1, iclltNormal, false, 0, QStringLiteral(u"Şoşea Ţară"));
  AddListingLine(listing, laRO, QStringLiteral("RO2"), 1, iclltNormal, false, 0, QStringLiteral(u"Șoseaua Țării"));
  const QByteArray bytes = FileBytes(Save(laRO, Settings()));
  EXPECT_TRUE(bytes.contains(QByteArray("#\xAA" "o" "\xBA" "ea " "\xDE" "ar" "\xE3" "#"))) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains(QByteArray("#Soseaua T" "\xE3" "rii#"))) << bytes.toStdString();
}

TEST_F(DelimitedFile, ADanishListingWritesThePartnerInOneOrTwoColumnsByItsStart) {
  AddListingLine(listing, laDK, QStringLiteral("SE556677889901"), 2.5);
  AddListingLine(listing, laDK, QStringLiteral("DE1"), 3.5, iclltService);
  listing.SetStartDate(EncodeDate(2011, 5, 1));
  QStringList lines = FileLines(Save(laDK, Settings()));
  EXPECT_EQ(lines[1], QStringLiteral("2,1,2014-06-30,12345678,SE556677889901,2,0,0"));
  EXPECT_EQ(lines[2], QStringLiteral("2,2,2014-06-30,12345678,DE1,0,0,4"));
  listing.SetStartDate(EncodeDate(2011, 6, 1));
  lines = FileLines(Save(laDK, Settings()));
  EXPECT_EQ(lines[1], QStringLiteral("2,1,2014-06-30,12345678,SE,556677889901,2,0,0"));
  EXPECT_EQ(lines.last(), QStringLiteral("10,2,7,,,,,,"));
}

TEST_F(DelimitedFile, ARomanianListingCountsPagesOfThirtyAndPartnersOnce) {
  for (int i = 0; i < 31; ++i) AddListingLine(listing, laRO, QStringLiteral("HU%1").arg(i % 30), 1, i == 30 ? iclltService : iclltNormal);
  const QStringList lines = FileLines(Save(laRO, Settings()));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("390,DK 12.34.56.78,06,2014,#X#,2,30,30,0,0,1,0,31"))) << lines[0].toStdString();
}

TEST_F(DelimitedFile, OtherCountriesGetNoFileAndABadQuarterWritesNothing) {
  FillSmallListing(listing, laFR);
  EXPECT_FALSE(QFile::exists(Save(laFR, Settings())));
  QStringList settings = Settings();
  SetDialogSetting(settings, QStringLiteral("cboQuarter"), QStringLiteral("x"));
  EXPECT_THROW(Save(laSE, settings), EConvertError);
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/listing.csv")));
  EXPECT_THROW(SaveAsCSV(listing, laDE, nullptr, folder + QStringLiteral("/missing/x.csv")), Exception);
}

}  // namespace
