// The Intrastat text files in the code page of the country they go to. Expected bytes are those of
// the code pages' published tables.

#include "intrastat/files/delimited_files.h"
#include "intrastat/files/idep_text_iris_files.h"

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// Writes national files with letters outside ASCII and searches the raw bytes for the expected
// encoding, since decoding the file first could hide a wrong code page. TextFile covers the plain
// text file: it puts a description on the first line of a fixture return, saves it and returns the
// bytes. The Hungarian and Slovak files have writers of their own and are built inside their test.
// The code page follows from the country unless the setting names another, so a test that needs
// one sets it before saving.
class NationalCodePages : public ::testing::Test {
 protected:

  // The text file of the country's sales with the description of the first line, as bytes.
  static QByteArray TextFile(TCountry Country, const QString& Description) {
    const auto r = FixtureReturn(Country, it_Sales);
    r->Lines(Country, it_Sales)[0]->SetAdditionDescription(Description);
    const QString file = OutputPath(QStringLiteral("intrastat.txt"));
    bool removed = false;
    double negative = 0, positive = 0;
    TIntrastatIDEPFiles(*r).SaveAsTXTFile(Country, it_Sales, file, removed, negative, positive);
    return ReadFileBytes(file);
  }

  ScriptedUserInterface ui_;
  TInstalledReferenceData reference_;
  SettingsScope settings_;
};

TEST_F(NationalCodePages, EachCodePageWritesTheLettersOfItsCountries) {
  struct Case {
    TCountry Country;
    const char16_t* Description;
    // The literals are cut after a hex escape because the escape takes in every hex digit that
    // follows: "\x9F" or "\xF3" directly before a letter such as "d" would be read as one longer
    // number.
    QByteArray Bytes;
  };
  const Case cases[] = {
      {laPL, u"Łódź Spółka", QByteArray("\xA3\xF3" "d" "\x9F" " Sp" "\xF3\xB3" "ka")},
      {laRO, u"Şoşea Ţară", QByteArray("\xAA" "o" "\xBA" "ea " "\xDE" "ar" "\xE3")},
      {laLT, u"Šiaulių Ąžuolas", QByteArray("\xD0" "iauli" "\xF8" " " "\xC0\xFE" "uolas")},
      {laGR, u"Αθήνα", QByteArray("\xC1\xE8\xDE\xED\xE1")},
      {laBG, u"София", QByteArray("\xD1\xEE\xF4\xE8\xFF")},
      {laDE, u"Müller Straße", QByteArray("M" "\xFC" "ller Stra" "\xDF" "e")},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = TextFile(c.Country, QString::fromUtf16(c.Description));
    // The tabs on both sides prove that the bytes are the whole field, with nothing added, lost or
    // doubled around them.
    EXPECT_TRUE(bytes.contains("\t" + c.Bytes + "\t")) << CountryToCode(c.Country).toStdString() << ": " << bytes.toStdString();
  }
}

TEST_F(NationalCodePages, TheNamesOfTheHungarianAndSlovakFilesSurvive) {
  const auto hu = FixtureReturn(laHU, it_Sales);
  // Form data reaches the writer as "name=value" strings; the contact person is the one with
  // accented letters.
  const QStringList data = {QStringLiteral(u"EditContactPerson=Kovács Ödön"), QStringLiteral("EditRegistrationNumber=HU12345678")};
  const QString huFile = OutputPath(QStringLiteral("hu.csv"));
  TIntrastatDelimitedFiles(*hu).SaveAsCSVFileHU(&data, it_Sales, huFile);
  EXPECT_TRUE(ReadFileBytes(huFile).contains(QByteArray("Kov" "\xE1" "cs " "\xD6" "d" "\xF6" "n")));

  const auto sk = FixtureReturn(laSK, it_Sales);
  sk->Lines(laSK, it_Sales)[0]->SetAdditionDescription(QStringLiteral(u"čokoláda"));
  const QString skFile = OutputPath(QStringLiteral("sk.csv"));
  TIntrastatDelimitedFiles(*sk).SaveAsCSVFileSK(it_Sales, skFile);
  // Byte E8 is č in the Central European page but è in Latin-1, so this check tells the two apart.
  EXPECT_TRUE(ReadFileBytes(skFile).contains(QByteArray("\xE8" "okol" "\xE1" "da")));
}

TEST_F(NationalCodePages, ASettingNamesAnotherCodePageAndAnUnknownOneStopsTheFile) {
  // The setting pairs a country code with the name of a code page, and applies to the next file
  // written.
  ASSERT_TRUE(settings_.Set(rsNationalFileCodePages, QStringLiteral("PL=ISO-8859-2")));
  // ISO 8859-2 has ź at 0xBC where Windows-1250 has it at 0x9F; a letter no code page has is "?".
  EXPECT_TRUE(TextFile(laPL, QStringLiteral(u"Łódź 語")).contains(QByteArray("\t\xA3\xF3" "d" "\xBC" " ?\t")));
  ASSERT_TRUE(settings_.Set(rsNationalFileCodePages, QStringLiteral("PL=ISO-8859-99")));
  const QString file = OutputPath(QStringLiteral("pl.txt"));
  const auto r = FixtureReturn(laPL, it_Sales);
  bool removed = false;
  double negative = 0, positive = 0;
  // A try block is used instead of EXPECT_THROW because the message is compared too. If the writer
  // returns normally, ADD_FAILURE fails the test.
  try {
    TIntrastatIDEPFiles(*r).SaveAsTXTFile(laPL, it_Sales, file, removed, negative, positive);
    ADD_FAILURE() << "the file was made";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("The code page \"ISO-8859-99\" that the setting \"National File Code Pages\" names for PL is not known."));
  }
  EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
