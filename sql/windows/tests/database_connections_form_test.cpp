/*
 * Calls the handlers of the connections dialog directly and then compares its list, the recorded
 * message texts and the stored registry entries. The fixture writes three entries and makes the
 * second one active. A test picks a row through RefreshConnectionList or the list itself, queues
 * the answer that the next message box will get, and calls the handler. The answer has to be
 * queued first, because the handler asks for it while it runs.
 */
#include "sql/windows/database_connections_form.h"

#include "foundation/constants.h"
#include "foundation/dialogs/file_choice.h"
#include "foundation/user_rights.h"
#include "platform/registry.h"
#include "foundation/engine_registry.h"
#include "sql/connection_store.h"
#include "sql/windows/new_database_wizard.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class DatabaseConnectionsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests count on keys and list rows running in step: row 0 is key 0000000000 "Standard",
    // row 1 is "Test copy", row 2 is "Archive".
    for (const auto& [key, name] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("0000000000"), QStringLiteral("Standard")},
             {QStringLiteral("0000000001"), QStringLiteral("Test copy")},
             {QStringLiteral("0000000002"), QStringLiteral("Archive")}}) {
      TDatabaseConnectionEntry e;
      e.Description = name;
      e.DatabaseType = 1;
      e.EngineWarehouseConnectionString = QStringLiteral("Provider=SQLOLEDB;Data Source=s;Initial Catalog=") + name + ';';
      e.IntrastatConnectionString = e.EngineWarehouseConnectionString;
      e.DBSort = key == QStringLiteral("0000000000") ? 0 : 1;
      // A failed write ends SetUp, and GoogleTest then skips the test body, so no test runs on a
      // partial list.
      ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry(key, e));
    }
    TRegistry reg;
    reg.SetRootKey(GetSentrixRegistryRoot());
    ASSERT_TRUE(reg.OpenKey(TDatabaseConnectionStore::StoreKey(), true));
    reg.WriteInteger(QStringLiteral("DBConState"), 4);
    // The active connection is named by its description, not by its key; here that makes row 1 the
    // active line.
    SetActiveConnectionDescription(QStringLiteral("Test copy"));
    form_._RestartApp = false;
  }
  void TearDown() override {
    // Covers 0000000000 to 0000000004, and so also the key 0000000003 that the deletion test adds.
    for (int i = 0; i < 5; ++i) TDatabaseConnectionStore::DeleteConnectionKey(QStringLiteral("000000000%1").arg(i));
    // The current user and the file hook outlive a test and can refer to its local variables, so
    // both are reset here.
    SetCurrentUser(nullptr);
    SetFileChoiceHook(nullptr);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const TMessageDialogRequest& r : ui_.Dialogs) texts << r.Text;
    return texts;
  }
  dovrin::test::ScriptedUserInterface ui_;
  // Declared after ui_, so the form is built when the scripted interface already exists and is
  // destroyed before it.
  TDatabaseConnectionsForm form_;
};

TEST_F(DatabaseConnectionsFormTest, ListsEntriesAndPreselectsTheActiveOne) {
  // -1 names no line, so the active one is selected.
  form_.RefreshConnectionList(-1);
  ASSERT_EQ(form_.lbDBList->count(), 3);
  EXPECT_EQ(form_.lbDBList->item(2)->text(), QStringLiteral("Archive"));
  EXPECT_EQ(form_.lbDBList->currentRow(), 1);
  EXPECT_EQ(form_.GetSelectedConnectionKey(), QStringLiteral("0000000001"));
  form_.RefreshConnectionList(7);  // beyond the list: the active line
  EXPECT_EQ(form_.lbDBList->currentRow(), 1);
}

TEST_F(DatabaseConnectionsFormTest, ButtonsFollowTheRightAndTheErrorFlag) {
  struct Case {
    bool right;
    bool fromError;
    bool edit;
    // The error flag alone opens editing, deleting and creating, but not the XML exchange; that
    // needs the right.
    bool xml;
  } cases[] = {{false, false, false, false}, {false, true, true, false}, {true, false, true, true}};
  TCurrentUser user;
  user.Rights = {fnDBConnection_Controls};
  for (const Case& c : cases) {
    SetCurrentUser(c.right ? &user : nullptr);
    form_._FromError = c.fromError;
    // The refresh comes after the user and the flag are set, so the states read below belong to
    // this case.
    form_.RefreshConnectionList(-1);
    EXPECT_EQ(form_.btnEditDB->isEnabled(), c.edit);
    EXPECT_EQ(form_.btnDeleteDB->isEnabled(), c.edit);
    EXPECT_EQ(form_.btnNewDB->isEnabled(), c.right || c.fromError);
    EXPECT_EQ(form_.btnImportXML->isEnabled(), c.xml);
    EXPECT_EQ(form_.btnExportXML->isEnabled(), c.xml);
    EXPECT_EQ(form_.cbClearExisting->isEnabled(), c.xml);
  }
}

TEST_F(DatabaseConnectionsFormTest, UsingAnEntryMakesItActive) {
  form_.RefreshConnectionList(2);
  ui_.QueueDialogAnswer(mrOk);
  EXPECT_TRUE(form_.UseSelectedConnection());
  EXPECT_EQ(ReadSentrixRegistryString(QStringLiteral("Description"), QString(), QStringLiteral("\\Settings")),
            QStringLiteral("Archive"));
  EXPECT_EQ(form_.lbDBList->currentRow(), 2);
  EXPECT_FALSE(ui_.Dialogs[0].Text.contains(QStringLiteral("restart")));

  // A cancelled question leaves the registry as it was: row 0 is selected, yet "Archive" stays the
  // active description.
  ui_.QueueDialogAnswer(mrCancel);
  form_.lbDBList->setCurrentRow(0);
  EXPECT_FALSE(form_.UseSelectedConnection());
  EXPECT_EQ(ReadSentrixRegistryString(QStringLiteral("Description"), QString(), QStringLiteral("\\Settings")),
            QStringLiteral("Archive"));

  // With no line selected even an OK answer cannot succeed, and the last message reports the
  // error.
  form_.lbDBList->setCurrentRow(-1);
  ui_.Dialogs.clear();
  ui_.QueueDialogAnswer(mrOk);
  EXPECT_FALSE(form_.UseSelectedConnection());
  EXPECT_EQ(Texts().last(), QStringLiteral("There was an error replacing the DatabaseConnection."));
}

TEST_F(DatabaseConnectionsFormTest, TheStandardEntryCannotBeDeleted) {
  struct Case {
    int row;
    const char* message;
    bool gone;
  } cases[] = {{0, "The standard DatabaseConnection can not be deleted.", false},
               {2, "The DatabaseConnection has been deleted.", true}};
  for (const Case& c : cases) {
    form_.RefreshConnectionList(c.row);
    // Read before the deletion, since afterwards the selection stands on another line.
    const QString key = form_.GetSelectedConnectionKey();
    ui_.Dialogs.clear();
    ui_.QueueDialogAnswer(mrOk);
    // Without the right or the error flag a refresh leaves this button off, so the test turns it
    // on itself.
    form_.btnDeleteDB->setEnabled(true);
    form_.btnDeleteDBClick();
    EXPECT_EQ(Texts().last(), QString::fromLatin1(c.message));
    TRegistry reg(KEY_READ);
    reg.SetRootKey(GetSentrixRegistryRoot());
    EXPECT_EQ(reg.KeyExists(TDatabaseConnectionStore::StoreKey() + QLatin1Char('\\') + key), !c.gone) << c.row;
    // Both outcomes end on row 0, although the active connection is on row 1.
    EXPECT_EQ(form_.lbDBList->currentRow(), 0);
  }
  // A line reading "Standard" under another key is the standard connection too.
  TDatabaseConnectionEntry e;
  e.Description = QStringLiteral("STANDARD");
  e.EngineWarehouseConnectionString = QStringLiteral("x");
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry(QStringLiteral("0000000003"), e));
  // "Archive" was deleted in the loop, so the new entry now takes row 2. Its capitals show that
  // the name is compared without regard to case.
  form_.RefreshConnectionList(2);
  ASSERT_EQ(form_.lbDBList->currentItem()->text(), QStringLiteral("STANDARD"));
  ui_.QueueDialogAnswer(mrOk);
  form_.btnDeleteDBClick();
  EXPECT_EQ(Texts().last(), QStringLiteral("The standard DatabaseConnection can not be deleted."));
}

TEST_F(DatabaseConnectionsFormTest, NewEntrySelectsTheLineCountedBefore) {
  form_.RefreshConnectionList(0);
  // Has to be scheduled before the click: the handler stays inside the modal wizard, whose event
  // loop then runs this and closes it.
  QTimer::singleShot(0, []() {
    auto* wizard = qobject_cast<TNewDatabaseWizard*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr);
    wizard->btnClose->click();
  });
  form_.btnNewDBClick();
  // Nothing was saved, so there are still three lines; the selection moves from row 0 to the last
  // one, not to the active row 1.
  EXPECT_EQ(form_.lbDBList->currentRow(), 2);
}

TEST_F(DatabaseConnectionsFormTest, ExportAndImportThroughTheStore) {
  const QString file = dovrin::test::NewTempFolder() + QStringLiteral("/connections.xml");
  TFileChoiceRequest asked;
  // Export and import both get this same path, so the import reads what the export wrote.
  SetFileChoiceHook([&](const TFileChoiceRequest& r) {
    asked = r;
    return file;
  });
  form_.btnExportXMLClick();
  EXPECT_TRUE(asked.FileName.startsWith(QStringLiteral("DatabaseConnections_")));
  EXPECT_TRUE(asked.FileName.endsWith(QStringLiteral(".xml")));
  EXPECT_EQ(Texts().last(), QStringLiteral("XML-File successfully created.\r\n") + file);
  ASSERT_TRUE(QFileInfo::exists(file));

  TDatabaseConnectionStore::DeleteConnectionKey(QStringLiteral("0000000002"));
  form_.cbClearExisting->setChecked(true);
  form_.btnImportXMLClick();
  EXPECT_EQ(Texts().last(), QStringLiteral("XML-File successfully imported.\r\n") + file);
  form_.RefreshConnectionList(-1);
  // Three lines mean that "Archive" came back from the file and that the two entries still present
  // were not doubled.
  EXPECT_EQ(form_.lbDBList->count(), 3);
}

}  // namespace
