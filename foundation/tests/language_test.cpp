/*
 * Checks the mapping between languages and codes, the choice of invoice language per country, the
 * text helpers, and the country names looked up through a translation file. Two pieces of state
 * outlive a single test: the registry key with the invoice settings, which the test that writes it
 * deletes again, and the global translator, which the country name tests point at a generated
 * file. The last test leaves both alone and reads the shipped file through a box of its own.
 */
#include "foundation/language.h"

#include "platform/registry.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QVariant>

namespace {

// Several codes may lead to one language (dk and DA, su and FI, CZ and cs), in lower or upper
// case, and an unknown or empty code gives taEngels. The way back yields a single code, and an
// empty string for a number that is no language, such as 23.
TEST(LanguageTest, Codes) {
  const struct {
    const char* code;
    TTaal language;
  } cases[] = {{"dk", taDeens}, {"DA", taDeens}, {"su", taFins}, {"FI", taFins}, {"CZ", taTsjechisch},
               {"cs", taTsjechisch}, {"XX", taEngels}, {"", taEngels}, {"tr", taTurks}, {"GR", taGrieks}};
  for (const auto& c : cases) EXPECT_EQ(CodeToLanguage(QString::fromLatin1(c.code)), c.language) << c.code;
  EXPECT_EQ(LanguageToCode(taGrieks), "GR");
  EXPECT_EQ(LanguageToCode(taZweeds), "SE");
  EXPECT_TRUE(LanguageToCode(static_cast<TTaal>(23)).isEmpty());
  // A language without a code would give an empty string, which reads back as taEngels, so the
  // round trip exposes such a gap for every language but English.
  for (int i = 0; i < kLanguageCount; ++i) {
    EXPECT_EQ(CodeToLanguage(LanguageToCode(static_cast<TTaal>(i))), static_cast<TTaal>(i));
  }
}

// The type of the variant decides the type of the registry value, which lets a case store the text
// "4" instead of the number 4. A failing ASSERT in here leaves only this helper; the calling test
// goes on.
void SetInvoiceLanguage(const QString& name, const QVariant& value) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Quenlo\\Zarn Engine\\Settings Invoice", true));
  if (value.typeId() == QMetaType::Int) {
    registry.WriteInteger(name, value.toInt());
  } else {
    registry.WriteString(name, value.toString());
  }
}

// The number 0x104 has to act like 4, its low byte, and give taDuits. The text "4" is of the wrong
// type and falls back to Belgium's default, taNederlands. Luxembourg does not take 2 as Dutch but
// stays with taFrans.
TEST(LanguageTest, InvoiceLanguageSettingsOfBelgiumAndLuxembourg) {
  const struct {
    const char* value;
    QVariant setting;
    TTaal expected;
  } cases[] = {
      {"Invoice language in BE", 4, taDuits},      {"Invoice language in BE", 1, taFrans},
      {"Invoice language in BE", 2, taNederlands}, {"Invoice language in BE", 0x104, taDuits},
      {"Invoice language in BE", "4", taNederlands}, {"Invoice language in LU", 0, taFrans},
      {"Invoice language in LU", 4, taDuits},      {"Invoice language in LU", 2, taFrans},
  };
  for (const auto& c : cases) {
    SetInvoiceLanguage(c.value, c.setting);
    // The last two letters of the value's name tell which country reads it.
    const TCountry country = QByteArray(c.value).endsWith("BE") ? laBE : laLU;
    EXPECT_EQ(GetInvoiceLanguage(country), c.expected) << c.value << " " << c.setting.toString().toStdString();
  }
  // The registry outlasts this test, and the next one expects the defaults, so the whole key is
  // removed. The checks above are EXPECTs, so a failed case does not skip this step.
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.DeleteKey("\\SOFTWARE\\Quenlo\\Zarn Engine\\Settings Invoice");
}

// A language of its own is not enough to be used on invoices: taFins and taGrieks exist, yet laFI
// and laGR get taEngels.
TEST(LanguageTest, InvoiceLanguagesWithoutSettings) {
  EXPECT_EQ(GetInvoiceLanguage(laBE), taNederlands);
  EXPECT_EQ(GetInvoiceLanguage(laLU), taFrans);
  EXPECT_EQ(GetInvoiceLanguage(laCH), taDuits);
  EXPECT_EQ(GetInvoiceLanguage(laCZ), taTsjechisch);
  EXPECT_EQ(GetInvoiceLanguage(laFI), taEngels);
  EXPECT_EQ(GetInvoiceLanguage(laGR), taEngels);
  EXPECT_EQ(GetInvoiceLanguage(lrFRDO), taEngels);
}

TEST(LanguageTest, TextHelpers) {
  EXPECT_EQ(SplitToStringList("a;;b", ";"), (QStringList{"a", "", "b"}));
  // Splitting an empty text gives one empty element, not an empty list.
  EXPECT_EQ(SplitToStringList("", ";"), QStringList{""});
  EXPECT_EQ(SplitToStringList("a<>b<>", "<>"), (QStringList{"a", "b", ""}));
  // This overload adds to the list it is given and keeps what was in it.
  QStringList list{"x"};
  SplitToStringList("y;z", ";", &list);
  EXPECT_EQ(list, (QStringList{"x", "y", "z"}));
  EXPECT_THROW(SplitToStringList("a", ""), Exception);

  // Separators go first, then the code is brought to eight characters: 847 gets five zeros in
  // front, 8471300010 loses its last two digits, and the seven letters of the last case get one
  // zero.
  EXPECT_EQ(NormalizeGoodsCode("8471.30 00"), "84713000");
  EXPECT_EQ(NormalizeGoodsCode("847"), "00000847");
  EXPECT_EQ(NormalizeGoodsCode("8471300010"), "84713000");
  EXPECT_EQ(NormalizeGoodsCode(""), "00000000");
  EXPECT_EQ(NormalizeGoodsCode("a-b/c_d:e;f,g"), "0abcdefg");
  EXPECT_EQ(RemoveSemicolons("a;b;;c"), "abc");
}

// The global translator reads the country names from a translation file written here: every
// number has the text "<column>:<number>".
class CountryNameTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the fixture. A text such as 2:185 shows which column and
  // number a lookup used; 328 and 346 get real words so that the searches by name have something
  // to find.
  static void SetUpTestSuite() {
    const QString folder = dovrin::test::NewTempFolder("names") + u'/';
    QFile file(folder + "TaalStrShared.Txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Strings|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n");
    for (int number = 1; number <= 1300; ++number) {
      QByteArray line = "Strings|" + QByteArray::number(number) + "\tCaption";
      for (int column = 1; column <= 12; ++column) {
        line += '\t';
        line += number == 328 ? QByteArray(column == 3 ? "Monaco" : "*")         // laMC
                : number == 346 ? QByteArray(column == 3 ? "Norway" : "Noorwegen")  // laNO
                                : QByteArray::number(column) + ':' + QByteArray::number(number);
      }
      file.write(line + "\r\n");
    }
    // Closing writes out what QFile still buffers, so the translator finds the complete file.
    file.close();
    GetTranslator()->SetPathTaalBestand(folder);
  }
};

TEST_F(CountryNameTest, NumbersOfTheNames) {
  // Names without the column:number form, such as Guernsey, are not in the generated file and so
  // cannot come from it. The literal of laCW is split because a hex escape swallows all hex digits
  // that follow, and the a of "ao" is one.
  const struct {
    TCountry country;
    const char* name;
  } cases[] = {
      {laBE, "2:185"}, {laDE, "2:199"}, {laSE, "2:198"}, {laAN, "2:337"}, {laMP, "2:345"}, {laOM, "2:347"},
      {laZW, "2:420"}, {laNoCountry, "2:1250"}, {lrESAN, "2:204"}, {lrESNV, "2:1249"}, {laCS, "2:1241"},
      {lrFRMO, "Monaco"}, {laCW, "Cura\xc3\xa7" "ao"}, {lrESLV, "\xc3\x81lava"}, {laGG, "Guernsey"},
      {laMC, "- obsolete -Monaco - Use other Monaco in this list"}, {lrATJU, ""}, {laYT, ""}, {laGS, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetCountryName(c.country, 2), QString::fromUtf8(c.name)) << static_cast<int>(c.country);
  }
  EXPECT_TRUE(GetCountryName(static_cast<TCountry>(264), 2).isEmpty());
}

TEST_F(CountryNameTest, CurrentColumnAndReverseLookup) {
  // A column of -1 means the translator's current language number. With 0 there is no name; with 4
  // the text comes from column 4.
  GetTranslator()->SetLanguageNumber(0);
  EXPECT_TRUE(GetCountryName(laDE, -1).isEmpty());
  GetTranslator()->SetLanguageNumber(4);
  EXPECT_EQ(GetCountryName(laDE, -1), "4:199");

  // Upper and lower case are alike in the search, and Monaco leads to the region lrFRMO, not to
  // laMC. With true as second argument, Monaco and Norway both give EX, while Poland keeps PL.
  EXPECT_EQ(CountryNameToCode("monaco", false), "FRMO");
  EXPECT_EQ(CountryNameToCode("MONACO", true), "EX");
  EXPECT_EQ(CountryNameToCode("noorwegen", true), "EX");
  EXPECT_EQ(CountryNameToCode("7:356", true), "PL");  // Poland, column 7
  EXPECT_EQ(CountryNameToCode("nowhere", false), "");
  EXPECT_EQ(CountryNameToCode("", false), "");
  EXPECT_EQ(CountryNameToCountry("Monaco"), lrFRMO);
  EXPECT_EQ(CountryNameToCountry("1:1249"), lrESNV);
  EXPECT_EQ(CountryNameToCountry("11:185"), laNoCountry);  // column 11 is not searched

  // The stale entry shows that filling replaces the list: had it been kept, there would be 26
  // lines with "old" in front. The names follow the current language number, still 4 from above.
  QList<TCountryListLine> list{{"old", 1}};
  FillCountryList(list, EncodeDate(2005, 1, 1));
  ASSERT_EQ(list.size(), 25);
  EXPECT_EQ(list.first().Name, "4:185");
  EXPECT_EQ(list.first().Country, laBE);
  EXPECT_EQ(list.last().Country, laSI);
}

}  // namespace

namespace {

// The translation file shipped beside the program holds every country name the engine asks for.
TEST(ShippedTranslationsTest, CountryNamesAndNumberedTexts) {
  // Declared before the box, so that a dialog raised by any step below is recorded for the last
  // check.
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  box.SetPathTaalBestand(QCoreApplication::applicationDirPath() + u'/');
  box.SetTranslationFile("TaalStrShared.Txt");
  box.SetContainStrings(true);
  EXPECT_EQ(box.GetString(199, 5), "Deutschland");
  EXPECT_EQ(box.GetString(198, 1), "Zweden");
  EXPECT_EQ(box.GetString(346, 3), "Norway");
  EXPECT_EQ(box.GetString(1085, 3), "Sea transport");
  // These numbers lie outside the unbroken range 185 to 420 that the next loop covers. Both loops
  // ask only for some text in column 3, not for a particular one.
  for (int number : {681, 682, 683, 684, 1078, 1079, 1241, 1245, 1246, 1247, 1248, 1249, 1250}) {
    EXPECT_FALSE(box.GetString(number, 3).isEmpty()) << number;
  }
  for (int number = 185; number <= 420; ++number) {
    EXPECT_FALSE(box.GetString(number, 3).isEmpty()) << number;
  }
  EXPECT_TRUE(ui.Dialogs.empty());
}

}  // namespace
