#include "foundation/translator.h"

#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace {

class FakeControl : public ITranslatableComponent {
 public:
  FakeControl(QString name, QSet<TTranslatableClass> classes, int tag = 0)
      : name_(std::move(name)), classes_(std::move(classes)), tag_(tag) {}
  QString Name() const override { return name_; }
  int Tag() const override { return tag_; }
  bool IsClass(TTranslatableClass kind) const override { return classes_.contains(kind); }
  QString Caption() const override { return caption; }
  void SetCaption(const QString& text) override { caption = text; ++changes; }
  QString Hint() const override { return hint; }
  void SetHint(const QString& text) override { hint = text; ++changes; }
  QStringList Items() const override { return items; }
  void SetItems(const QStringList& value) override { items = value; }
  int ItemIndex() const override { return itemIndex; }
  void SetItemIndex(int index) override { itemIndex = index; }

  QString caption, hint;
  QStringList items;
  int itemIndex = -1;
  int changes = 0;

 private:
  QString name_;
  QSet<TTranslatableClass> classes_;
  int tag_;
};

class FakeForm : public ITranslatableForm {
 public:
  explicit FakeForm(QString name) : self_(std::move(name), {tcForm}) {}
  FakeControl& Add(const QString& name, QSet<TTranslatableClass> classes, int tag = 0) {
    controls_.push_back(std::make_unique<FakeControl>(name, std::move(classes), tag));
    return *controls_.back();
  }
  std::vector<ITranslatableComponent*> Components() const override {
    std::vector<ITranslatableComponent*> result;
    for (const auto& c : controls_) result.push_back(c.get());
    return result;
  }
  QString Name() const override { return self_.Name(); }
  int Tag() const override { return 0; }
  bool IsClass(TTranslatableClass kind) const override { return kind == tcForm; }
  QString Caption() const override { return self_.caption; }
  void SetCaption(const QString& text) override { self_.SetCaption(text); }
  QString Hint() const override { return {}; }
  void SetHint(const QString&) override {}
  QStringList Items() const override { return {}; }
  void SetItems(const QStringList&) override {}
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}
  int Changes() const { return self_.changes; }

 private:
  FakeControl self_;
  std::vector<std::unique_ptr<FakeControl>> controls_;
};

QByteArray Header(const QByteArray& form) { return form + "|\t\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n"; }
QByteArray Line(const QByteArray& form, const QByteArray& comp, const QByteArray& kind, const QByteArray& nl,
                const QByteArray& fr, const QByteArray& en) {
  return form + "|" + comp + "\t" + kind + "\t" + nl + "\t" + fr + "\t" + en + "\t*\t*\t*\t*\t*\t*\t*\t*\t*\r\n";
}

QString WriteTranslations(const QString& folder, const QByteArray& content) {
  QFile file(folder + "/TaalStr.Txt");
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return folder + u'/';
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

const QByteArray kStrings = Header("Strings") + Line("Strings", "1", "Caption", "Een", "Un", "One") +
                            Line("Strings", "2", "Caption", "\"\"\"Twee\"\"\"", "*", "Two") +
                            Line("Strings", "3", "Caption", "Drie", "Trois", "Analyse favourite") +
                            Line("Strings", "4", "Caption", "*", "*", "*");

TEST(TranslatorTest, CachedNumberedTexts) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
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
  EXPECT_EQ(box.GetString(3, 3), "analyze favorite");
  box.SetLanguageNumber(1);
  EXPECT_EQ(box.GetString(1, -1), "Een");
  box.OnFindString = [](TTaalBox*, int index, QString& text) { text += QString::number(index); };
  EXPECT_EQ(box.GetString(1, -1), "Een1");
  EXPECT_TRUE(ui.Dialogs.empty());
}

TEST(TranslatorTest, UncachedNumberedTexts) {
  dovrin::test::ScriptedUserInterface ui;
  TTaalBox box;
  box.SetPathTaalBestand(WriteTranslations(dovrin::test::NewTempFolder(), Header("Other") + kStrings));
  EXPECT_EQ(box.GetString(3, 2), "Trois");
  EXPECT_TRUE(box.GetString(2, 2).isEmpty());  // no fallback column without the cache
  EXPECT_TRUE(box.GetString(-1, 2).isEmpty());
  EXPECT_TRUE(ui.Dialogs.empty());
}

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
    FAIL() << "no exception";
  } catch (const ELanguageException& e) {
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
  ASSERT_EQ(ui.Dialogs.size(), 1u);  // the cache is not loaded again
  EXPECT_TRUE(ui.Dialogs[0].Text.startsWith("Problem while trying to acces the translation file:"));
}

class TranslateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  FakeControl& fixed = form.Add("Fixed", {tcButton}, -1);
  FakeControl& minus = form.Add("Minus2", {tcButton}, -2);
  FakeControl& combo = form.Add("Combo", {tcComboBox});
  combo.items = {"Other", "JA", "Yes", "Last"};
  combo.itemIndex = 2;
  FakeControl& radio = form.Add("Radio", {tcRadioGroup});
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

  box.Execute(1, false, folder_);
  EXPECT_EQ(label.caption, "Naam");
  EXPECT_EQ(label.hint, "Naam...");
  EXPECT_FALSE(box.Vertaald());
}

TEST_F(TranslateFormTest, OnlyWhenNeeded) {
  FakeForm form("Main");
  FakeControl& label = form.Add("Label1", {tcCustomLabel});
  TTaalBox box(&form);
  box.Execute(2, false, folder_);
  const int afterFirst = label.changes;
  EXPECT_GT(afterFirst, 0);
  box.Execute(2, false, folder_);
  EXPECT_EQ(label.changes, afterFirst);
  box.Execute(1, false, folder_);
  EXPECT_GT(label.changes, afterFirst);
  EXPECT_EQ(label.caption, "Naam");
}

TEST_F(TranslateFormTest, NameEndingInUnderscoreIsKept) {
  FakeForm form("Main_");
  FakeControl& label = form.Add("Label1", {tcCustomLabel});
  TTaalBox box(&form);
  box.Execute(2, false, folder_);
  EXPECT_EQ(label.changes, 0);
}

// Regeneration is run directly: the form designer never runs beside the program.
class RegenerateTest : public ::testing::Test {
 protected:
  dovrin::test::ScriptedUserInterface ui_;
};

TEST_F(RegenerateTest, RewritesTheOwnersBlockAtTheEnd) {
  const QString folder = WriteTranslations(
      dovrin::test::NewTempFolder(),
      Header("Main") + Line("Main", "Btn", "Caption", "Oud", "Vieux", "Old") + Header("Other") +
          Line("Other", "X", "Caption", "Opslaan", "Enregistrer", "Save") + Line("Other", "Y", "Item", "Ja", "Oui", "Yes"));
  FakeForm form("Main");
  form.SetCaption("Hoofdvenster");
  FakeControl& label = form.Add("Label1", {tcCustomLabel, tcLabel});
  label.caption = "A";
  label.hint = "Hints";
  FakeControl& button = form.Add("Btn", {tcButton});
  button.caption = "Opslaan";
  button.hint = "Een hint";
  form.Add("Neg", {tcButton}, -2).caption = "Negatief";
  form.Add("SkipMe", {tcButton}).caption = "Overslaan";
  FakeControl& combo = form.Add("Combo", {tcComboBox});
  combo.items = {"Ja", "Onbekend", "Ook onbekend"};

  TTaalBox box(&form);
  box.SetPathTaalBestand(folder);
  box.SetDesign(true);
  box.SetExclusionChars("Skip");
  box.BuildFormTranslations();
  const QByteArray expected =
      Header("Other") + Line("Other", "X", "Caption", "Opslaan", "Enregistrer", "Save") +
      Line("Other", "Y", "Item", "Ja", "Oui", "Yes") + Header("Main") +
      Line("Main", "Main", "Caption", "Hoofdvenster", "*", "*") + Line("Main", "Label1", "Hint", "Hints", "*", "*") +
      Line("Main", "Btn", "Caption", "Opslaan", "Enregistrer", "Save") +
      Line("Main", "Btn", "Hint", "Een hint", "Vieux", "Old") + Line("Main", "Combo", "Item", "Ja", "Oui", "Yes") +
      Line("Main", "Combo", "Item", "Onbekend", "Oui", "Yes") + Line("Main", "Combo", "Item", "Ook onbekend", "Oui", "Yes");
  QByteArray written = ReadAll(folder + "TaalStr.Txt");
  written.replace("\r", "\r\n");
  EXPECT_EQ(QString::fromLatin1(written), QString::fromLatin1(expected));
  EXPECT_FALSE(QFile::exists(folder + "TaalStr.TMP"));
  EXPECT_TRUE(ui_.Dialogs.empty());

  box.SetOnlyPositiveTag(false);
  box.BuildFormTranslations();
  EXPECT_TRUE(ReadAll(folder + "TaalStr.Txt").contains("Main|Neg\tCaption\tNegatief"));
}

TEST_F(RegenerateTest, CreatesMissingFileAndRefusesTranslatedForms) {
  const QString folder = dovrin::test::NewTempFolder() + u'/';
  FakeForm form("Main");
  form.Add("Btn", {tcButton}).caption = "OK knop";
  TTaalBox box(&form);
  box.SetPathTaalBestand(folder);
  box.BuildFormTranslations();  // design mode off
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, "Het is onmogelijk een vertalingenbestand te maken met een vertaald form");
  EXPECT_FALSE(QFile::exists(folder + "TaalStr.Txt"));

  box.SetDesign(true);
  box.BuildFormTranslations();
  QByteArray written = ReadAll(folder + "TaalStr.Txt");
  written.replace("\r", "\r\n");
  EXPECT_EQ(written, Header("Main") + Line("Main", "Btn", "Caption", "OK knop", "*", "*"));
}

}  // namespace
