#include "sql/connection_store.h"

#include "foundation/reporting_settings_secrets.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kServer = "Provider=SQLOLEDB.1;Password=s3cr&t;Persist Security Info=True;User ID=sa;Initial Catalog=W";

class ConnectionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh machine-wide hive per test.
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.DeleteKey("\\SOFTWARE");
  }
  static TRegistry& Open(TRegistry& reg, const QString& key) {
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.OpenKey(key, true));
    return reg;
  }
  static TDatabaseConnectionEntry Entry(const QString& description, int type, const QString& cs) {
    TDatabaseConnectionEntry e;
    e.Description = description;
    e.DatabaseType = type;
    e.EngineWarehouseConnectionString = cs;
    e.IntrastatConnectionString = cs;
    e.DBSort = 1;
    return e;
  }
  static QString Str(const QString& entry, const QString& name) {
    TRegistry reg;
    return Open(reg, TDatabaseConnectionStore::StoreKey() + "\\" + entry).ReadString(name);
  }
  static int Int(const QString& entry, const QString& name) {
    TRegistry reg;
    return Open(reg, TDatabaseConnectionStore::StoreKey() + "\\" + entry).ReadInteger(name);
  }
  QString File(const QString& name) { return QDir(dovrin::test::NewTempFolder("xml")).filePath(name); }
};

TEST_F(ConnectionStoreTest, KeysAndPasswordsKeptProtected) {
  EXPECT_EQ(TDatabaseConnectionStore::NextFreeKey(), "0000000000");
  QString k = "12";
  TDatabaseConnectionStore::SetKeyNameLength(k);
  EXPECT_EQ(k, "0000000012");

  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", Entry("Prod", 1, kServer)));
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000001", Entry("Test", 1, kServer)));
  EXPECT_EQ(TDatabaseConnectionStore::NextFreeKey(), "0000000002");

  TRegistry reg;
  const QString stored = Open(reg, TDatabaseConnectionStore::StoreKey() + "\\0000000000")
                             .ReadString("EngineWarehouse Connection String");
  EXPECT_FALSE(stored.contains("s3cr&t"));
  EXPECT_EQ(RevealConnectionStringPassword(stored), kServer);
  EXPECT_EQ(TDatabaseConnectionStore::ReadConnectionFromRegistry("0000000000").EngineWarehouseConnectionString, kServer);

  ASSERT_TRUE(TDatabaseConnectionStore::UseNewConnection("0000000001"));
  TRegistry settings;
  Open(settings, TDatabaseConnectionStore::SettingsKey());
  EXPECT_EQ(settings.ReadString("Description"), "Test");
  EXPECT_FALSE(settings.ReadString("EngineWarehouse Connection String").contains("s3cr&t"));
  TRegistry assistant;
  EXPECT_EQ(Open(assistant, TDatabaseConnectionStore::AssistantKey()).ReadInteger("Database type"), 1);

  EXPECT_TRUE(TDatabaseConnectionStore::DeleteDatabaseWizard("0000000001"));
  EXPECT_EQ(TDatabaseConnectionStore::GetLastConnectionDirInRegistry(), "0000000000");
}

TEST_F(ConnectionStoreTest, UseOfAnEntryWithoutDBSortWritesNothing) {
  TRegistry reg;
  Open(reg, TDatabaseConnectionStore::StoreKey() + "\\0000000000");
  reg.WriteString("Description", "Broken");
  reg.WriteInteger("Database type", 1);
  reg.WriteInteger("Running on sql server 2005", 0);
  EXPECT_FALSE(TDatabaseConnectionStore::UseNewConnection("0000000000"));
  TRegistry settings;
  Open(settings, TDatabaseConnectionStore::SettingsKey());
  EXPECT_FALSE(settings.ValueExists("Description"));
  EXPECT_FALSE(TDatabaseConnectionStore::UseNewConnection("0000000009"));  // made empty, then fails
}

TEST_F(ConnectionStoreTest, ExportAndImportWithPassphrase) {
  TRegistry reg;
  Open(reg, TDatabaseConnectionStore::StoreKey()).WriteInteger("DBConState", 4);
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", Entry("A & B", 1, kServer)));
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000001", Entry("Second", 3, "Provider=MSDASQL")));
  const QString file = File("connections.xml");
  {
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueInput("correct horse");
    ASSERT_TRUE(TDatabaseConnectionStore::SaveAllConnectionsAsXML(file));
    ASSERT_EQ(ui.Inputs.size(), 1u);
    EXPECT_TRUE(ui.Inputs[0].Secret);
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(xml.contains("A &amp;amp; B")) << xml.toStdString();
  EXPECT_FALSE(xml.contains("s3cr")) << xml.toStdString();

  {
    // A wrong passphrase: nothing changes, not even with ClearData.
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueInput("wrong");
    EXPECT_FALSE(TDatabaseConnectionStore::ImportConnectionsAsXML(file, 1));
    EXPECT_EQ(TDatabaseConnectionStore::GetLastConnectionDirInRegistry(), "0000000001");
  }
  {
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueInput("correct horse");
    ASSERT_TRUE(TDatabaseConnectionStore::ImportConnectionsAsXML(file, 0));
  }
  EXPECT_EQ(TDatabaseConnectionStore::GetLastConnectionDirInRegistry(), "0000000003");
  const TDatabaseConnectionEntry back = TDatabaseConnectionStore::ReadConnectionFromRegistry("0000000002");
  EXPECT_EQ(back.Description, "A & B");
  EXPECT_EQ(back.EngineWarehouseConnectionString, kServer);
  EXPECT_EQ(back.DatabaseType, 1);
  EXPECT_EQ(TDatabaseConnectionStore::ReadConnectionFromRegistry("0000000003").DatabaseType, 3);
}

TEST_F(ConnectionStoreTest, NoPassphraseNoExport) {
  TRegistry reg;
  Open(reg, TDatabaseConnectionStore::StoreKey()).WriteInteger("DBConState", 4);
  const QString file = File("none.xml");
  // Without passwords nothing is asked.
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", Entry("Plain", 0, "Provider=x")));
  EXPECT_TRUE(TDatabaseConnectionStore::SaveAllConnectionsAsXML(file));
  // With a password and nobody to ask (headless) or a cancel, no file is written.
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000001", Entry("Secret", 1, kServer)));
  QFile::remove(file);
  EXPECT_FALSE(TDatabaseConnectionStore::SaveAllConnectionsAsXML(file));
  {
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueInput(QString(), true);
    EXPECT_FALSE(TDatabaseConnectionStore::SaveAllConnectionsAsXML(file));
  }
  EXPECT_FALSE(QFile::exists(file));
}

// An export file that cannot be written raises, naming the file and the system's reason, for the
// window to show.
TEST_F(ConnectionStoreTest, ExportThatCannotBeWrittenSaysWhichFileAndWhy) {
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", Entry("Plain", 0, "Provider=x")));
  const QString file = File("no folder/connections.xml");
  try {
    TDatabaseConnectionStore::SaveAllConnectionsAsXML(file);
    ADD_FAILURE() << "written";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot write the file \"%1\": %2")
                               .arg(file, QString::fromLocal8Bit(std::strerror(ENOENT))));
  }
}

TEST_F(ConnectionStoreTest, ImportOfAnOlderClearFile) {
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", Entry("Old", 1, "x")));
  const QString file = File("old.xml");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<DataBaseConnections><DBConnection><description>Moved</description>"
          "<EngineWarehouseConnectionString>Provider=SQLOLEDB.1;PWD=clear1</EngineWarehouseConnectionString>"
          "<DatabaseType>2</DatabaseType><Unknown>x</Unknown></DBConnection></DataBaseConnections>");
  f.close();
  ASSERT_TRUE(TDatabaseConnectionStore::ImportConnectionsAsXML(file, 1));
  TRegistry reg;
  Open(reg, TDatabaseConnectionStore::StoreKey());
  EXPECT_EQ(reg.ReadInteger("DBConState"), 0);
  Open(reg, TDatabaseConnectionStore::StoreKey() + "\\0000000000");
  EXPECT_EQ(reg.ReadString("Description"), "Moved");
  EXPECT_FALSE(reg.ValueExists("DBSort"));
  EXPECT_FALSE(reg.ReadString("EngineWarehouse Connection String").contains("clear1"));
  EXPECT_EQ(RevealConnectionStringPassword(reg.ReadString("EngineWarehouse Connection String")),
            "Provider=SQLOLEDB.1;PWD=clear1");

  // A text that is no number fails before anything is written.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<DataBaseConnections><DBConnection><DBSort>one</DBSort></DBConnection></DataBaseConnections>");
  f.close();
  EXPECT_FALSE(TDatabaseConnectionStore::ImportConnectionsAsXML(file, 1));
  EXPECT_EQ(Str("0000000000", "Description"), "Moved");
  EXPECT_FALSE(TDatabaseConnectionStore::ImportConnectionsAsXML(File("missing.xml"), 1));
}

TEST_F(ConnectionStoreTest, MigrationFromTheSingleConnectionLayout) {
  TRegistry reg;
  Open(reg, TDatabaseConnectionStore::AssistantKey()).WriteInteger("Database type", 1);
  Open(reg, "\\SOFTWARE\\Quenlo\\IntrastatData\\Settings").WriteString("ConnectionString", "old intrastat");
  Open(reg, TDatabaseConnectionStore::SettingsKey()).WriteString("Description", "Other");
  Open(reg, TDatabaseConnectionStore::StoreKey() + "\\0000000001");
  reg.WriteString("Description", "other");
  reg.WriteInteger("Database type", 2);
  reg.WriteString("EngineWarehouse Connection String", "oracle string");

  TDatabaseConnectionStore::ConvertOldDatabaseSystemToNew();

  const TDatabaseConnectionEntry standard = TDatabaseConnectionStore::ReadConnectionFromRegistry("0000000000");
  EXPECT_EQ(standard.Description, "Standard");
  EXPECT_EQ(standard.EngineWarehouseConnectionString, " ");  // no setting: a single blank
  EXPECT_EQ(standard.DBSort, 0);
  EXPECT_EQ(Int("0000000001", "DBSort"), 1);
  EXPECT_EQ(Str("0000000001", "Intrastat Connection String"), "oracle string");
  Open(reg, TDatabaseConnectionStore::SettingsKey());
  EXPECT_EQ(reg.ReadInteger("DBSort"), 1);  // the active entry's, matched without regard to case
  Open(reg, "\\SOFTWARE\\Quenlo\\IntrastatData\\Settings");
  EXPECT_EQ(reg.ReadString("ConnectionString"), "");  // replaced by the (empty) warehouse setting
  Open(reg, TDatabaseConnectionStore::StoreKey());
  EXPECT_EQ(reg.ReadInteger("DBConState"), 4);

  // Run again: nothing changes.
  Open(reg, TDatabaseConnectionStore::StoreKey() + "\\0000000000").WriteString("Description", "Renamed");
  TDatabaseConnectionStore::ConvertOldDatabaseSystemToNew();
  EXPECT_EQ(TDatabaseConnectionStore::ReadConnectionFromRegistry("0000000000").Description, "Renamed");
}

}  // namespace
