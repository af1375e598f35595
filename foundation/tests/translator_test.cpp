/*
 * Exercises TTaalBox against translation files written to temporary folders: numbered texts
 * fetched with GetString, with and without the Strings cache, and whole forms translated by
 * Execute. The numbered-text tests build their own box and file, while the form tests share a
 * fixture that writes one file whose folder goes to Execute. Fake controls keep their caption,
 * hint, items and a count of changes, so a test can tell a skipped write from a repeated one. A
 * scripted user interface collects dialogs for the tests that expect none or exactly one.
 */
#include "foundation/translator.h"

#include "foundation/tests/fake_translatable_form.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace dovrin::test;

// The last three fields are the language columns, which GetString numbers 1 to 3. A "*" marks a
// column without a text, so record 2 has no text of its own in column 2.
const QByteArray kStrings = Header("Strings") + Line("Strings", "1", "Caption", "Een", "Un", "One") +
                            Line("Strings", "2", "Caption", "\"\"\"Twee\"\"\"", "*", "Two") +
                            Line("Strings", "3", "Caption", "Drie", "Trois", "Analyse favourite") +
                            Line("Strings", "4", "Caption", "*", "*", "*");

TEST(TranslatorTest, CachedNumberedTexts) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  // The Other block also has a number 1, so reading "Un" below, and not "y", shows that the cache
  // holds the Strings block alone.
  box.SetPathTaalBestand(WriteTranslations(dovrin::test::NewTempFolder(), kStrings + Header("Other") +
                                                                             Line("Other", "1", "Caption", "x", "y", "z")));
  box.SetContainStrings(true);
  EXPECT_TRUE(box.GetString(1, -1).isEmpty());  // no column chosen yet
  EXPECT_TRUE(box.GetString(1, 13).isEmpty());
  EXPECT_EQ(box.GetString(1, 2), "Un");
  EXPECT_EQ(box.GetString(2, 2), "Two");  // empty column falls back to English
  EXPECT_EQ(box.GetString(2, 1), "Twee");  // quotes removed when read and again when served
  EXPECT_TRUE(box.GetString(99, 1).isEmpty());
  box.SetUseAmericanEnglish(true);
  // Both words get their American spelling, and the expected text begins with a small letter
  // although the record holds "Analyse".
  EXPECT_EQ(box.GetString(3, 3), "analyze favorite");
  // From here -1 stands for column 1; the same call gave an empty text while no language was set.
  box.SetLanguageNumber(1);
  EXPECT_EQ(box.GetString(1, -1), "Een");
  // The handler receives the text already looked up and may change it in place: "Een" with index 1
  // becomes "Een1".
  box.OnFindString = [](TTaalBox*, int index, QString& text) { text += QString::number(index); };
  EXPECT_EQ(box.GetString(1, -1), "Een1");
  EXPECT_TRUE(ui.Dialogs.empty());
}

TEST(TranslatorTest, UncachedNumberedTexts) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  // SetContainStrings is not called in this test, and the Strings block stands second, so the
  // search has to get past another block first.
  box.SetPathTaalBestand(WriteTranslations(dovrin::test::NewTempFolder(), Header("Other") + kStrings));
  EXPECT_EQ(box.GetString(3, 2), "Trois");
  EXPECT_TRUE(box.GetString(2, 2).isEmpty());  // no fallback column without the cache
  EXPECT_TRUE(box.GetString(-1, 2).isEmpty());
  EXPECT_TRUE(ui.Dialogs.empty());
}

// Record 1 is good and is the one asked for, yet the call fails: filling the cache reads the whole
// block and meets "zwei" where a number must stand.
TEST(TranslatorTest, BrokenStringsRecordRaisesLanguageException) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  const QString folder = WriteTranslations(dovrin::test::NewTempFolder(),
                                           Header("Strings") + Line("Strings", "1", "Caption", "a", "b", "c") +
                                               Line("Strings", "zwei", "Caption", "a", "b", "c"));
  box.SetPathTaalBestand(folder);
  box.SetContainStrings(true);
  try {
    box.GetString(1, 1);
    // FAIL records the failure and returns from the test; it throws nothing the handler below
    // could catch.
    FAIL() << "no exception";
  } catch (const ELanguageException& e) {
    // Folder and file name are joined without a separator, so the folder from WriteTranslations
    // has to end in one.
    EXPECT_EQ(e.Message(), "Error in translation file: nr. 1 in " + folder + "TaalStr.Txt");
  }
}

TEST(TranslatorTest, MissingFileGivesEmptyTextsAndOneMessage) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  box.SetPathTaalBestand(dovrin::test::NewTempFolder() + u'/');
  box.SetContainStrings(true);
  EXPECT_TRUE(box.GetString(1, 1).isEmpty());
  EXPECT_TRUE(box.GetString(2, 1).isEmpty());
  // ASSERT ends the test on a wrong count, so Dialogs[0] is read only when it exists.
  ASSERT_EQ(ui.Dialogs.size(), 1u);  // the cache is not loaded again
  EXPECT_TRUE(ui.Dialogs[0].Text.startsWith("Problem while trying to acces the translation file:"));
}

// Gives each form test a fresh file in its own folder. Block Other comes first and has its own
// Label1 with different words, so a lookup that ignored the form name would yield "faux" instead
// of "Nom".
class TranslateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes c2 85 are UTF-8 for U+0085, which is expected back as three dots. The "*" in the
    // same record forces the French hint to come from column 3.
    folder_ = WriteTranslations(
        dovrin::test::NewTempFolder(),
        Header("Other") + Line("Other", "Label1", "Caption", "fout", "faux", "wrong") + Header("Main") +
            Line("Main", "Main", "Caption", "Hoofd", "Principal", "Main") +
            Line("Main", "Label1", "Caption", "Naam", "Nom", "Name") +
            Line("Main", "Label1", "Hint", "Naam\xc2\x85", "*", "Name hint") +
            Line("Main", "Fixed", "Caption", "Vast", "Fixe", "Fixed") +
            Line("Main", "Minus2", "Caption", "Min", "Moins", "Minus") +
            Line("Main", "Combo", "Item", "Ja", "Oui", "Yes") +
            Line("Main", "Radio", "Item", "Nee", "Non", "No") + Header("Strings"));
  }
  QString folder_;
  dovrin::test::ScriptedUserInterface ui_;
};

TEST_F(TranslateFormTest, AppliesColumnAndFallsBack) {
  FakeForm form("Main_2");  // copies of a form share its block
  FakeControl& label = form.Add("Label1", {tcCustomLabel, tcLabel});
  // The last argument can exclude a control: with -1 Fixed stays untouched although the file has a
  // caption for it, while Minus2 with -2 is translated.
  FakeControl& fixed = form.Add("Fixed", {tcButton}, -1);
  FakeControl& minus = form.Add("Minus2", {tcButton}, -2);
  FakeControl& combo = form.Add("Combo", {tcComboBox});
  // "JA" and "Yes" match columns 1 and 3 of one Item record, regardless of case. Both are removed
  // and "Oui" goes to the end. The selected entry, "Yes" at 2, was one of them, so the selection
  // moves to "Oui", which again stands at 2.
  combo.items = {"Other", "JA", "Yes", "Last"};
  combo.itemIndex = 2;
  FakeControl& radio = form.Add("Radio", {tcRadioGroup});
  // "Nee" is column 1 and "No" is column 3 of the same record. Column 1 is tried first, so entry 2
  // is replaced where it stands and "No" remains, unlike in the combo box.
  radio.items = {"Maybe", "No", "Nee"};
  radio.itemIndex = 0;
  QStringList translated;
  TTaalBox box(&form);
  box.OnFormTranslated = [&](TTaalBox*, const QString& name) { translated << name; };
  box.Execute(2, false, folder_);
  EXPECT_EQ(form.Caption(), "Principal");
  EXPECT_EQ(label.caption, "Nom");
  EXPECT_EQ(label.hint, "Name hint");
  EXPECT_EQ(fixed.changes, 0);
  EXPECT_EQ(minus.caption, "Moins");
  EXPECT_EQ(combo.items, (QStringList{"Other", "Last", "Oui"}));
  EXPECT_EQ(combo.itemIndex, 2);
  EXPECT_EQ(radio.items, (QStringList{"Maybe", "No", "Non"}));  // only the first column found is replaced
  EXPECT_EQ(translated, QStringList{"Main"});
  EXPECT_TRUE(box.Vertaald());

  // Going back to column 1 restores the file's first language, and Vertaald then answers false.
  box.Execute(1, false, folder_);
  EXPECT_EQ(label.caption, "Naam");
  EXPECT_EQ(label.hint, "Naam...");
  EXPECT_FALSE(box.Vertaald());
}

TEST_F(TranslateFormTest, EventsAndAllScreenForms) {
  FakeForm main("Main");
  FakeControl& label = main.Add("Label1", {tcCustomLabel});
  FakeForm other("Other");
  FakeControl& otherLabel = other.Add("Label1", {tcCustomLabel});
  TTaalBox::SetScreenForms([&] { return std::vector<ITranslatableForm*>{&main, &other}; });
  TTaalBox box(&main);
  std::vector<ITranslatableComponent*> newComponents;
  box.OnProcessNewComponent = [&](TTaalBox*, ITranslatableComponent* comp) { newComponents.push_back(comp); };
  box.OnTranslateComponent = [](TTaalBox*, ITranslatableComponent*, const QString& kind, QString& text) {
    text += " (" + kind + ")";
  };
  QStringList translated;
  box.OnFormTranslated = [&](TTaalBox*, const QString& name) { translated << name; };
  // With true as second argument the box handles the forms the provider returns, not just the one
  // it was constructed with.
  box.Execute(2, true, folder_);
  // The provider belongs to the class, not to this box, and its lambda refers to local forms, so
  // it has to be cleared before they go out of scope.
  TTaalBox::SetScreenForms(nullptr);
  EXPECT_EQ(translated, (QStringList{"Main", "Other"}));
  // once per form for a component with two records
  EXPECT_EQ(newComponents, (std::vector<ITranslatableComponent*>{&label, &otherLabel}));
  EXPECT_EQ(label.caption, "Nom (Caption)");
  EXPECT_EQ(label.hint, "Name hint (Hint)");
  EXPECT_EQ(otherLabel.caption, "faux (Caption)");
}

TEST_F(TranslateFormTest, OnlyWhenNeeded) {
  FakeForm form("Main");
  FakeControl& label = form.Add("Label1", {tcCustomLabel});
  TTaalBox box(&form);
  box.Execute(2, false, folder_);
  // The number of writes for one translation is left open; what counts is that repeating the same
  // language adds none.
  const int afterFirst = label.changes;
  EXPECT_GT(afterFirst, 0);
  box.Execute(2, false, folder_);
  EXPECT_EQ(label.changes, afterFirst);
  box.Execute(1, false, folder_);
  EXPECT_GT(label.changes, afterFirst);
  EXPECT_EQ(label.caption, "Naam");
}

// "Main_2" is shortened to "Main", but nothing follows the underscore here, so the name is looked
// up whole, matches no block and leaves the label alone.
TEST_F(TranslateFormTest, NameEndingInUnderscoreIsKept) {
  FakeForm form("Main_");
  FakeControl& label = form.Add("Label1", {tcCustomLabel});
  TTaalBox box(&form);
  box.Execute(2, false, folder_);
  EXPECT_EQ(label.changes, 0);
}

}  // namespace
