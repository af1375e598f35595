// The code pages of the countries' files. Expected bytes are those of the code pages' published
// tables (Windows-1250, -1251, -1252, -1253, -1257, ISO 8859-2 and ISO 8859-7).

#include "foundation/national_text_file.h"

#include "fake_settings_warehouse.h"
#include "foundation/log.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(NationalTextFile, EachCountryHasTheCodePageOfItsDesktopSystems) {
  const std::pair<TCountry, const char*> cases[] = {
      {laCZ, "windows-1250"}, {laSK, "windows-1250"}, {laHU, "windows-1250"}, {laPL, "windows-1250"},
      {laSI, "windows-1250"}, {laHR, "windows-1250"}, {laRO, "windows-1250"}, {laEE, "windows-1257"},
      {laLV, "windows-1257"}, {laLT, "windows-1257"}, {laGR, "windows-1253"}, {laCY, "windows-1253"},
      {laBG, "windows-1251"}, {laDE, "windows-1252"}, {laFR, "windows-1252"}, {laSE, "windows-1252"},
      {laFI, "windows-1252"}, {laNL, "windows-1252"}, {laGB, "windows-1252"}, {laNoCountry, "windows-1252"},
      // a region is written as its country
      {lrGREZ, "windows-1253"}, {lrESGC, "windows-1252"}};
  for (const auto& [country, codePage] : cases) {
    EXPECT_STREQ(CountryAnsiCodePage(country), codePage) << CountryToCode(country).toStdString();
    EXPECT_EQ(NationalFileCodePage(country), QLatin1String(codePage)) << CountryToCode(country).toStdString();
  }
}

TEST(NationalTextFile, TheLettersOfEachCountryAreTheirBytesInItsCodePage) {
  struct Case {
    TCountry Country;
    const char16_t* Text;
    QByteArray Bytes;
  };
  const Case cases[] = {
      {laPL, u"Łódź Spółka", QByteArray("\xA3\xF3" "d" "\x9F" " Sp" "\xF3\xB3" "ka")},
      {laHU, u"Kovács Ödön", QByteArray("Kov" "\xE1" "cs " "\xD6" "d" "\xF6" "n")},
      {laSK, u"čokoláda", QByteArray("\xE8" "okol" "\xE1" "da")},
      {laRO, u"Şoşea Ţară", QByteArray("\xAA" "o" "\xBA" "ea " "\xDE" "ar" "\xE3")},
      {laCZ, u"Příliš žluťoučký kůň", QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2")},
      {laHR, u"Đurđevac", QByteArray("\xD0" "ur" "\xF0" "evac")},
      {laEE, u"Õismäe", QByteArray("\xD5" "ism" "\xE4" "e")},
      {laLV, u"Rīga Ķemeri Ļaudona", QByteArray("R" "\xEE" "ga " "\xCD" "emeri " "\xCF" "audona")},
      {laLT, u"Šiaulių Ąžuolas", QByteArray("\xD0" "iauli" "\xF8" " " "\xC0\xFE" "uolas")},
      {laGR, u"Αθήνα", QByteArray("\xC1\xE8\xDE\xED\xE1")},
      {laCY, u"Λευκωσία", QByteArray("\xCB\xE5\xF5\xEA\xF9\xF3\xDF\xE1")},
      {laBG, u"София Пловдив", QByteArray("\xD1\xEE\xF4\xE8\xFF \xCF\xEB\xEE\xE2\xE4\xE8\xE2")},
      {laDE, u"Müller Straße Café Œuvre €", QByteArray("M" "\xFC" "ller Stra" "\xDF" "e Caf" "\xE9" " " "\x8C" "uvre " "\x80")},
  };
  for (const Case& c : cases) {
    TNationalFileEncoder encoder(c.Country);
    EXPECT_EQ(encoder.Encode(QString::fromUtf16(c.Text)), c.Bytes) << CountryToCode(c.Country).toStdString();
    EXPECT_EQ(encoder.ReplacedCharacters(), 0) << CountryToCode(c.Country).toStdString();
  }
}

// The text of the last line of the application log, after its time stamp.
QString LastLogLine() {
  QFile file(LogFileName());
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return QString();
  const QString last = lines.last().trimmed();
  const qsizetype text = last.indexOf(QLatin1String("  "));
  return text < 0 ? last : last.mid(text + 2);
}

TEST(NationalTextFile, ALetterTheCodePageLacksIsItsBaseLetterOrAQuestionMarkAndIsCounted) {
  // Logging on, into a folder of this test.
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  registry.WriteString(QStringLiteral("Log File Directory Talvik"), dovrin::test::NewTempFolder(QStringLiteral("log")));
  registry.WriteInteger(QStringLiteral("Log Reporting Applications"), 1);
  FreeApplicationLog();

  // Romanian letters with a comma below are not in Windows-1250; the eng, a Chinese letter and a
  // letter beyond the 16-bit range are in none of the code pages.
  TNationalFileEncoder polish(laPL);
  EXPECT_EQ(polish.Encode(QStringLiteral(u"Șoseaua Ţ ț Ø Ŋ 語 𝄞 ?")), QByteArray("Soseaua \xDE t O ? ? ? ?"));
  EXPECT_EQ(polish.ReplacedCharacters(), 6);
  polish.LogWrittenFile(QStringLiteral("/tmp/pl.txt"));
  EXPECT_EQ(LastLogLine(), QStringLiteral("Saved \"/tmp/pl.txt\" in windows-1250; 6 characters that code page lacks were "
                                         "written as their base letters or \"?\""));

  // The Polish name in a German file: the letters with a stroke and an accent lose them.
  TNationalFileEncoder german(laDE);
  EXPECT_EQ(german.EncodeLines({QStringLiteral(u"Łódź"), QStringLiteral(u"Gdańsk")}), QByteArray("L\xF3" "dz\r\nGdansk\r\n"));
  EXPECT_EQ(german.ReplacedCharacters(), 3);

  TNationalFileEncoder clean(laCZ);
  clean.Encode(QStringLiteral(u"Brno"));
  clean.LogWrittenFile(QStringLiteral("/tmp/cz.txt"));
  EXPECT_EQ(LastLogLine(), QStringLiteral("Saved \"/tmp/cz.txt\" in windows-1250"));
  FreeApplicationLog();
  registry.WriteInteger(QStringLiteral("Log Reporting Applications"), 0);
}

class NationalCodePageSetting : public ::testing::Test {
 protected:
  void Set(const QString& Value) { ASSERT_TRUE(settings_.Set(rsNationalFileCodePages, Value)); }
  static QString Refusal(TCountry Country) {
    try {
      TNationalFileEncoder encoder(Country);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  dovrin::test::SettingsScope settings_;
};

TEST_F(NationalCodePageSetting, NamesAnotherCodePageForACountryAndItsRegions) {
  EXPECT_EQ(GetReportingSettingStorageName(rsNationalFileCodePages), QStringLiteral("National File Code Pages"));
  Set(QStringLiteral(" pl = ISO-8859-2 ;GR=ISO-8859-7;"));
  EXPECT_EQ(TNationalFileEncoder(laPL).Encode(QStringLiteral(u"Łódź")), QByteArray("\xA3\xF3" "d" "\xBC"));
  EXPECT_EQ(TNationalFileEncoder(lrGREZ).Encode(QStringLiteral(u"Άρτα")), QByteArray("\xB6\xF1\xF4\xE1"));
  EXPECT_EQ(TNationalFileEncoder(laCY).Encode(QStringLiteral(u"Άρτα")), QByteArray("\xA2\xF1\xF4\xE1"));
  EXPECT_EQ(NationalFileCodePage(laCZ), QStringLiteral("windows-1250"));
  // A format that names its code page keeps it.
  EXPECT_EQ(TNationalFileEncoder::ForCodePage(QString::fromLatin1(kLatin1CodePage)).Encode(QStringLiteral(u"Åsa")),
            QByteArray("\xC5" "sa"));
}

TEST_F(NationalCodePageSetting, ASettingThatCannotBeUsedIsRefusedWhenTheFileIsMade) {
  Set(QStringLiteral("PL=windows-9999"));
  EXPECT_EQ(Refusal(laPL),
            QStringLiteral("The code page \"windows-9999\" that the setting \"National File Code Pages\" names for PL is not known."));
  EXPECT_EQ(Refusal(laDE), QString());
  Set(QStringLiteral("PL"));
  EXPECT_EQ(Refusal(laDE), QStringLiteral("The setting \"National File Code Pages\" cannot be read: \"PL\" is not a country "
                                          "code, \"=\" and a code page name."));
  Set(QStringLiteral("XQ=windows-1250"));
  EXPECT_EQ(Refusal(laDE), QStringLiteral("The setting \"National File Code Pages\" names the country \"XQ\", which is not known."));
  EXPECT_THROW(TNationalFileEncoder::ForCodePage(QStringLiteral("no-such-page")), Exception);
}

}  // namespace
