/*
 * Tests the wizard in both directions: from its input fields to a connection string and a stored
 * entry, and from a stored entry back to the fields. A test first calls PrepareNew or PrepareEdit,
 * which decides whether a save takes the next key or the edited one, then sets the widgets
 * directly and calls a handler. Results are read from the built string, the recorded dialogs or
 * the registry store. The fixture supplies a folder for database files and removes the stored
 * entries afterwards.
 */
#include "sql/windows/new_database_wizard.h"

#include "sql/connection_store.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include "platform/ado.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Keeps the order of the dialogs, so comparing the whole list also catches a message too many or
// in the wrong place.
QStringList Texts(const dovrin::test::ScriptedUserInterface& ui) {
  QStringList texts;
  for (const TMessageDialogRequest& r : ui.Dialogs) texts << r.Text;
  return texts;
}

class NewDatabaseWizardTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = dovrin::test::NewTempFolder(QStringLiteral("wizard")); }
  void TearDown() override {
    // Stored entries outlive a test, and a leftover would shift the next free key: the saving test
    // expects 0000000001 because only 0000000000 is taken.
    for (const QString& key : {QStringLiteral("0000000000"), QStringLiteral("0000000001"), QStringLiteral("0000000002")})
      TDatabaseConnectionStore::DeleteConnectionKey(key);
  }
  // Creates an empty file, or empties an existing one; the file is closed when f goes out of
  // scope. The path is returned even if opening fails, as EXPECT_TRUE does not stop the function.
  QString TouchFile(const QString& name) {
    const QString path = folder_ + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  // Puts the same string in both the warehouse and the Intrastat field. A failed ASSERT_TRUE
  // leaves only this helper; the calling test goes on, marked as failed.
  static void Store(const QString& key, const QString& description, int type, const QString& warehouse) {
    TDatabaseConnectionEntry e;
    e.Description = description;
    e.DatabaseType = type;
    e.EngineWarehouseConnectionString = warehouse;
    e.IntrastatConnectionString = warehouse;
    ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry(key, e));
  }
  QString folder_;
  dovrin::test::ScriptedUserInterface ui_;
};

TEST_F(NewDatabaseWizardTest, TestConnectionOpensAWarehouseAndRefusesOtherFiles) {
  const QString warehouse = folder_ + QStringLiteral("/EngineWarehouse.mdb");
  {
    // A database file of the embedded kind, made without the program's own connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wizard-test"));
    db.setDatabaseName(warehouse);
    ASSERT_TRUE(db.open());
    // SQLite writes its file header only with the first change, so creating a table is what makes
    // this a real database file.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Settings (Name TEXT, Value TEXT)")));
    db.close();
  }
  // Called after the block above has ended, because Qt wants the QSqlDatabase and QSqlQuery
  // objects of a connection gone before the connection is removed.
  QSqlDatabase::removeDatabase(QStringLiteral("wizard-test"));
  ASSERT_TRUE(QFileInfo(warehouse).isFile());
  const QString notADatabase = TouchFile(QStringLiteral("notes.mdb"));
  {
    QFile f(notADatabase);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file would not do here, since SQLite opens one as an empty database. 4096 bytes of
    // 'x' do not form a valid header and have to be refused.
    f.write(QByteArray(4096, 'x'));
  }
  const QString missing = folder_ + QStringLiteral("/missing.mdb");

  TNewDatabaseWizard wizard;
  wizard.PrepareNew();
  struct Case {
    QString path;
    bool succeeds;
  } cases[] = {{warehouse, true}, {notADatabase, false}, {missing, false}};
  for (const Case& c : cases) {
    ui_.Dialogs.clear();
    // No system is selected in this test: PrepareNew starts with Access, which uses this path.
    wizard.EditEngineWarehousePath->setText(c.path);
    wizard.btnSQLServerTestConnectionClick();
    // Stops the test unless there is exactly one dialog, as the next lines read Dialogs[0].
    ASSERT_EQ(ui_.Dialogs.size(), 1u) << c.path.toStdString();
    // Only the success text is fixed; for a failure it is enough that the text differs and the
    // dialog is an error.
    EXPECT_EQ(ui_.Dialogs[0].Text == QStringLiteral("Connection successful!"), c.succeeds) << ui_.Dialogs[0].Text.toStdString();
    EXPECT_EQ(ui_.Dialogs[0].DlgType, c.succeeds ? mtInformation : mtError);
  }
  EXPECT_FALSE(QFileInfo::exists(missing));  // a test never makes a new database
}

TEST_F(NewDatabaseWizardTest, ConnectionStringsPerSystem) {
  TNewDatabaseWizard wizard;
  wizard.PrepareNew();
  wizard.rbSQLServer2000->setChecked(true);
  wizard.EditSQLServerServerName->setText(QStringLiteral("srv"));
  wizard.EditSQLServerDatabaseName->setText(QStringLiteral("EW "));  // trailing blanks of an item go
  // The first argument is the database type and goes with the radio button: 0 Access, 1 SQL
  // Server, 2 Oracle, 4 DB2. The second chooses the Intrastat database instead of the warehouse.
  // With no authentication chosen yet, Windows authentication applies and gives the SSPI item.
  EXPECT_EQ(wizard.BuildConnectionString(1, false),
            QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=EW;Integrated Security=SSPI;"));
  wizard.rbSQLServerSQLAuthentication->setChecked(true);
  wizard.EditSQLServerAuthUserName->setText(QStringLiteral("sa"));
  wizard.EditSQLServerAuthPassword->setText(QStringLiteral("s3cret"));
  EXPECT_EQ(wizard.BuildConnectionString(1, false),
            QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=EW;User Id=sa;Password=s3cret;"));
  // The example text follows the fields by itself and shows the password only as a mask.
  EXPECT_FALSE(wizard.MemoExample->toPlainText().contains(QStringLiteral("s3cret")));
  EXPECT_TRUE(wizard.MemoExample->toPlainText().contains(QStringLiteral("PASSWORD=*****")));
  // A value holding what would end its item goes in quotes, and is read back whole; the example
  // shows nothing of it.
  wizard.EditSQLServerAuthPassword->setText(QStringLiteral("Sommer;2024!"));
  EXPECT_EQ(wizard.BuildConnectionString(1, false),
            QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=EW;User Id=sa;Password=\"Sommer;2024!\";"));
  // Without the quotes the value would end at its semicolon and be read back as "Sommer".
  EXPECT_EQ(TADOConnectionString(wizard.BuildConnectionString(1, false)).Value(QStringLiteral("Password")),
            QStringLiteral("Sommer;2024!"));
  // Looks for the part behind the semicolon, which a mask that stopped at the first semicolon
  // would leave readable.
  EXPECT_FALSE(wizard.MemoExample->toPlainText().contains(QStringLiteral("2024")));

  wizard.rbDB2->setChecked(true);
  wizard.EditDB2DataSource->setText(QStringLiteral("DS"));
  // Fields left empty still give their items, such as "Password=;" and "Location=;".
  EXPECT_EQ(wizard.BuildConnectionString(4, false),
            QStringLiteral("Provider=IBMDADB2.DB2COPY1;Password=;Persist Security Info=True;User ID=;Data Source=DS;"
                           "Location=;Extended Properties=\"\";CurrentSchema=Pelmo;"));
  wizard.rbOracle->setChecked(true);
  EXPECT_EQ(wizard.BuildConnectionString(2, false),
            QStringLiteral("Provider=OraOLEDB.Oracle.1;Persist Security Info=True;Password=;User ID=;Data Source=;"));
  wizard.rbMSAccess->setChecked(true);
  wizard.EditIntrastatPath->setText(QStringLiteral("/data/intra.mdb"));
  // With true as the second argument the path comes from EditIntrastatPath, not from
  // EditEngineWarehousePath.
  EXPECT_EQ(wizard.BuildConnectionString(0, true),
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/data/intra.mdb;"));
}

TEST_F(NewDatabaseWizardTest, SelectingAnotherSystemEmptiesTheFieldsAndMarksAChange) {
  TNewDatabaseWizard wizard;
  wizard.PrepareNew();
  // Filling in the starting values does not count as a change; only what follows does.
  EXPECT_FALSE(wizard.DataChanged);
  EXPECT_TRUE(wizard.btnClose->isEnabled());
  wizard.EditEngineWarehousePath->setText(QStringLiteral("/x.mdb"));
  wizard.rbOracle->setChecked(true);
  EXPECT_TRUE(wizard.EditEngineWarehousePath->text().isEmpty());
  EXPECT_TRUE(wizard.DataChanged);
  EXPECT_FALSE(wizard.btnNew->isEnabled());
  EXPECT_FALSE(wizard.btnClose->isEnabled());
  // The wizard has not been shown yet, so isVisible would be false for both groups; isVisibleTo
  // tells whether a group would appear together with the wizard.
  EXPECT_FALSE(wizard.GroupAccess->isVisibleTo(&wizard));
  EXPECT_TRUE(wizard.GroupOracle->isVisibleTo(&wizard));
  // "New" with unsaved changes is refused.
  wizard.EditConnectioName->setText(QStringLiteral("kept"));
  // The button is disabled at this point, but the direct call still reaches the handler, which has
  // to refuse on its own.
  wizard.btnNewClick();
  EXPECT_EQ(wizard.EditConnectioName->text(), QStringLiteral("kept"));
  EXPECT_EQ(Texts(ui_).last(), QStringLiteral("You have changed data without saving.\r\nSave or discard changes first."));
  // Closing is refused too until the changes are discarded.
  wizard.show();
  wizard.close();
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(Texts(ui_).last(), QStringLiteral("You have changed data without saving first.\r\nSave or discard changes first."));
  wizard.btnDiscardClick();
  // Discarding ends the changed state, so closing works again, while the typed name stays in its
  // field.
  EXPECT_EQ(wizard.EditConnectioName->text(), QStringLiteral("kept"));
  EXPECT_TRUE(wizard.btnClose->isEnabled());
  wizard.close();
  EXPECT_FALSE(wizard.isVisible());
}

TEST_F(NewDatabaseWizardTest, SavesANewEntryUnderTheNextKeyAndRefusesADuplicateName) {
  // Takes the first key and the name "Standard", which gives the duplicate check something to find
  // and sends the new entry to 0000000001.
  Store(QStringLiteral("0000000000"), QStringLiteral("Standard"), 1,
        QStringLiteral("Provider=SQLOLEDB;Data Source=a;Initial Catalog=b;Integrated Security=SSPI;"));
  const QString wh = TouchFile(QStringLiteral("wh.mdb"));
  const QString intra = TouchFile(QStringLiteral("intra.mdb"));
  {
    TNewDatabaseWizard wizard;
    wizard.PrepareNew();
    // Differs from the stored name only in its capitals, so the check has to ignore case.
    wizard.EditConnectioName->setText(QStringLiteral("STANDARD"));
    wizard.EditEngineWarehousePath->setText(wh);
    wizard.EditIntrastatPath->setText(intra);
    EXPECT_FALSE(wizard.ValidateConnectionData());
    EXPECT_EQ(Texts(ui_), QStringList{QStringLiteral("There is already a connection with the same name, please give another name")});
    ui_.Dialogs.clear();
    wizard.EditConnectioName->setText(QStringLiteral("Local"));
    // This choice is stored as DBSort 1, which is read back below.
    wizard.rbDBSortTest->setChecked(true);
    wizard.btnSaveClick();
    EXPECT_EQ(Texts(ui_), QStringList{QStringLiteral("Connection data saved")});
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
  }
  const TDatabaseConnectionEntry saved = TDatabaseConnectionStore::ReadConnectionFromRegistry(QStringLiteral("0000000001"));
  EXPECT_EQ(saved.Description, QStringLiteral("Local"));
  EXPECT_EQ(saved.DatabaseType, 0);
  EXPECT_EQ(saved.DBSort, 1);
  EXPECT_EQ(saved.EngineWarehouseConnectionString,
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=") + wh + QLatin1Char(';'));
  EXPECT_TRUE(saved.IntrastatConnectionString.contains(intra));

  // Editing may take another entry's name; the save goes to the edited key.
  ui_.Dialogs.clear();
  TNewDatabaseWizard editor;
  editor.PrepareEdit(QStringLiteral("0000000001"));
  // The path is taken back out of the stored connection string, so this checks the reading against
  // the building.
  EXPECT_EQ(editor.EditEngineWarehousePath->text(), wh);
  EXPECT_TRUE(editor.rbDBSortTest->isChecked());
  // Loading an entry sets the same fields a user would type in, yet must not mark the data as
  // changed.
  EXPECT_FALSE(editor.DataChanged);
  // For a new entry this name would be refused, as "Standard" exists under 0000000000.
  editor.EditConnectioName->setText(QStringLiteral("standard"));
  editor.btnSaveClick();
  EXPECT_EQ(Texts(ui_), QStringList{QStringLiteral("Connection data saved")});
  EXPECT_EQ(TDatabaseConnectionStore::ReadConnectionFromRegistry(QStringLiteral("0000000001")).Description,
            QStringLiteral("standard"));
}

TEST_F(NewDatabaseWizardTest, ValidationMessagesPerSystem) {
  struct Case {
    // The object name of the radio button, by which findChild looks it up below.
    const char* system;
    QStringList messages;
  } cases[] = {
      {"rbDB2", {QStringLiteral("Please enter a name for the connection")}},
      {"rbOracle", {QStringLiteral("Please enter a name for the connection"), QStringLiteral("Please enter the oracle data source")}},
      {"rbSQLServer2005",
       {QStringLiteral("Please enter a name for the connection"), QStringLiteral("Please enter the SQL database name"),
        QStringLiteral("Please enter the SQL server name")}},
      {"rbMSAccess",
       {QStringLiteral("Please enter a name for the connection"), QStringLiteral("No EngineWarehouseDataBase selected"),
        QStringLiteral("No IntrastatDataBase selected")}},
  };
  for (const Case& c : cases) {
    ui_.Dialogs.clear();
    // A new wizard for each system, so that no input or state is carried over from the case
    // before.
    TNewDatabaseWizard wizard;
    wizard.PrepareNew();
    wizard.findChild<QRadioButton*>(QString::fromLatin1(c.system))->setChecked(true);
    EXPECT_FALSE(wizard.ValidateConnectionData()) << c.system;
    // Validation does not stop at the first gap: an empty SQL Server entry gives three dialogs, in
    // this order.
    EXPECT_EQ(Texts(ui_), c.messages) << c.system;
  }
  // A DB2 entry needs only its name.
  ui_.Dialogs.clear();
  TNewDatabaseWizard wizard;
  wizard.PrepareNew();
  wizard.rbDB2->setChecked(true);
  wizard.EditConnectioName->setText(QStringLiteral("db2"));
  EXPECT_TRUE(wizard.ValidateConnectionData());
  EXPECT_TRUE(ui_.Dialogs.empty());
}

TEST_F(NewDatabaseWizardTest, LoadsWindowsAuthenticationAndEmptyEntries) {
  Store(QStringLiteral("0000000000"), QStringLiteral("Server"), 1,
        QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=EW;Integrated Security=SSPI;"));
  TNewDatabaseWizard wizard;
  wizard.PrepareEdit(QStringLiteral("0000000000"));
  // Type 1 does not tell the two SQL Server buttons apart; loading selects the 2000 one.
  EXPECT_TRUE(wizard.rbSQLServer2000->isChecked());
  EXPECT_EQ(wizard.EditSQLServerServerName->text(), QStringLiteral("srv"));
  EXPECT_EQ(wizard.EditSQLServerDatabaseName->text(), QStringLiteral("EW"));
  // Follows from "Integrated Security=SSPI" in the stored string; the user name then stays empty
  // and its group hidden.
  EXPECT_TRUE(wizard.rbSQLServerWindowsAuth->isChecked());
  EXPECT_TRUE(wizard.EditSQLServerAuthUserName->text().isEmpty());
  EXPECT_FALSE(wizard.GroupSQLServerAuth->isVisibleTo(&wizard));

  Store(QStringLiteral("0000000001"), QStringLiteral("Empty"), 0, QString());
  TNewDatabaseWizard empty;
  empty.PrepareEdit(QStringLiteral("0000000001"));
  // An entry without connection strings loads as blank, and even its stored name "Empty" is not
  // shown.
  EXPECT_TRUE(empty.EditConnectioName->text().isEmpty());
  EXPECT_TRUE(empty.EditEngineWarehousePath->text().isEmpty());
  empty.rbDB2->setChecked(true);
  empty.EditConnectioName->setText(QStringLiteral("Now DB2"));
  empty.btnSaveClick();
  // The save changes the type under the same key, from 0 to 4.
  EXPECT_EQ(TDatabaseConnectionStore::ReadConnectionFromRegistry(QStringLiteral("0000000001")).DatabaseType, 4);
  // The last key is still the edited one, so the save added no further entry.
  EXPECT_EQ(TDatabaseConnectionStore::GetLastConnectionDirInRegistry(), QStringLiteral("0000000001"));
}

}  // namespace
