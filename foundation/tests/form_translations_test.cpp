/*
 * Checks how TTaalBox rebuilds a form's part of TaalStr.Txt from the texts its controls carry now.
 * The tests fill a FakeForm, point the box at a new temporary folder, switch design mode on, run
 * the rebuild directly or through Execute, and then look at the file. A line there names form and
 * control, then the property, then tab-separated texts: the first is the form's own text, the
 * others are translations, with * where there is none. Messages to the user end up in ui_.Dialogs.
 */
#include "foundation/form_translations.h"

#include "foundation/tests/fake_translatable_form.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace dovrin::test;

// Regeneration is run directly: the form designer never runs beside the program.
class RegenerateTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so Dialogs holds only what the running test
  // caused.
  dovrin::test::ScriptedUserInterface ui_;
};

// The old Main block stands first in the file and has to end up last, while the lines of Other
// come through unchanged and lend their translations to equal texts on Main.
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
  // The exclusion looks at the control's name: SkipMe is dropped although its caption, Overslaan,
  // does not contain Skip.
  box.SetExclusionChars("Skip");
  box.BuildFormTranslations();
  // Btn's caption Opslaan equals the text of Other|X and takes Enregistrer and Save from there.
  // Its hint matches no text and takes Vieux and Old from the former Main|Btn line. Label1's hint
  // has neither source and gets * twice.
  const QByteArray expected =
      Header("Other") + Line("Other", "X", "Caption", "Opslaan", "Enregistrer", "Save") +
      Line("Other", "Y", "Item", "Ja", "Oui", "Yes") + Header("Main") +
      Line("Main", "Main", "Caption", "Hoofdvenster", "*", "*") + Line("Main", "Label1", "Hint", "Hints", "*", "*") +
      Line("Main", "Btn", "Caption", "Opslaan", "Enregistrer", "Save") +
      Line("Main", "Btn", "Hint", "Een hint", "Vieux", "Old") + Line("Main", "Combo", "Item", "Ja", "Oui", "Yes") +
      Line("Main", "Combo", "Item", "Onbekend", "Oui", "Yes") + Line("Main", "Combo", "Item", "Ook onbekend", "Oui", "Yes");
  QByteArray written = ReadAll(folder + "TaalStr.Txt");
  // Each carriage return read back becomes CR LF before the comparison, so a file that already
  // held CR LF would come out as CR CR LF and not match.
  written.replace("\r", "\r\n");
  EXPECT_EQ(QString::fromLatin1(written), QString::fromLatin1(expected));
  EXPECT_FALSE(QFile::exists(folder + "TaalStr.TMP"));
  EXPECT_TRUE(ui_.Dialogs.empty());

  // Neg, added with -2, was held back by the default setting. The second run works on the file the
  // first one wrote.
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
  // ASSERT ends the test here when no dialog came, because Dialogs[0] would then read past the
  // end.
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, "Het is onmogelijk een vertalingenbestand te maken met een vertaald form");
  EXPECT_FALSE(QFile::exists(folder + "TaalStr.Txt"));

  box.SetDesign(true);
  box.BuildFormTranslations();
  QByteArray written = ReadAll(folder + "TaalStr.Txt");
  written.replace("\r", "\r\n");
  // The form's caption was never set, so there is no Main|Main line as in the first test.
  EXPECT_EQ(written, Header("Main") + Line("Main", "Btn", "Caption", "OK knop", "*", "*"));
}

// Its caption can still be read, so a rebuild gets through part of the control before the
// exception comes.
class ThrowingControl : public FakeControl {
 public:
  using FakeControl::FakeControl;
  QString Hint() const override { throw Exception("hint unavailable"); }
};

TEST_F(RegenerateTest, FailingControlIsReportedAndTheOthersFollow) {
  const QString folder = dovrin::test::NewTempFolder() + u'/';
  FakeForm form("Main");
  form.Add("First", {tcButton}).caption = "Eerste";
  auto& broken = form.AddControl(std::make_unique<ThrowingControl>("Broken", QSet<TTranslatableClass>{tcButton}));
  broken.caption = "Kapot";
  form.Add("Last", {tcButton}).caption = "Laatste";
  TTaalBox box(&form);
  box.SetPathTaalBestand(folder);
  box.SetDesign(true);
  box.BuildFormTranslations();
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].Text, "Mis");
  QByteArray written = ReadAll(folder + "TaalStr.Txt");
  written.replace("\r", "\r\n");
  // Broken keeps its caption line because that text is handled before the hint is asked for, and
  // Last shows that the run went on after the dialog.
  EXPECT_EQ(written, Header("Main") + Line("Main", "First", "Caption", "Eerste", "*", "*") +
                         Line("Main", "Broken", "Caption", "Kapot", "*", "*") +
                         Line("Main", "Last", "Caption", "Laatste", "*", "*"));
}

TEST_F(RegenerateTest, ExecuteRegeneratesOnlyBesideTheDesigner) {
  const QString folder = WriteTranslations(dovrin::test::NewTempFolder(),
                                           Header("Main") + Line("Main", "Btn", "Caption", "Oud", "Vieux", "Old"));
  FakeForm form("Main");
  FakeControl& button = form.Add("Btn", {tcButton});
  button.caption = "Nieuw";
  TTaalBox box(&form);
  box.SetDesign(true);
  // Number 2 picks the second text column: of Oud, Vieux and Old the button gets Vieux.
  box.Execute(2, false, folder);  // no designer: design mode is switched off and the form translated
  EXPECT_FALSE(box.Design());
  EXPECT_EQ(button.caption, "Vieux");

  // The hook is static, so it outlives the boxes. It is cleared right after Execute, before a
  // failing ASSERT could leave the test and let later tests find a designer.
  TTaalBox::SetDesignerPresent([] { return true; });
  // The first Execute left Vieux on the button. A rebuild takes the text on the form as the source
  // text, so a Dutch one is put back.
  button.caption = "Nieuw";
  TTaalBox designer(&form);
  designer.SetDesign(true);
  designer.Execute(0, false, folder);
  TTaalBox::SetDesignerPresent(nullptr);
  EXPECT_EQ(designer.GetLanguageNumber(), 1);
  ASSERT_FALSE(ui_.Dialogs.empty());
  EXPECT_EQ(ui_.Dialogs.back().Text, "Het taalbestand werd aangepast voor Main");
  // Only the first column follows the new caption; the translations that belonged to Oud stay with
  // Btn.
  EXPECT_TRUE(ReadAll(folder + "TaalStr.Txt").contains("Main|Btn\tCaption\tNieuw\tVieux\tOld"));
}

}  // namespace
