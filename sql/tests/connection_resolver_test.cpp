#include "sql/connection_resolver.h"

#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/reporting_settings_secrets.h"
#include "platform/registry.h"
#include "sql/connection_store.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Lines : ILogView {
  void Clear() override {}
  void AppendLine(const QString& line, const TLogColor&) override { lines << line; }
  int Count(const QString& part) const {
    int n = 0;
    for (const QString& l : lines) n += l.contains(part) ? 1 : 0;
    return n;
  }
  QStringList lines;
};

class ConnectionResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.DeleteKey("\\SOFTWARE");
    ResetConnectionResolver();
    EnsureApplicationLog()->SetLogLines(&log_);
  }
  void TearDown() override { EnsureApplicationLog()->SetLogLines(nullptr); }
  static void Set(const QString& key, const QString& name, const QVariant& value) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(key, true));
    if (value.typeId() == QMetaType::Int) {
      reg.WriteInteger(name, value.toInt());
    } else {
      reg.WriteString(name, value.toString());
    }
  }
  Lines log_;
};

TEST_F(ConnectionResolverTest, MissingTypeMeansSqlServerAndTheStandardEntryBecomesActive) {
  TDatabaseConnectionEntry e;
  e.Description = "Standard";
  e.DatabaseType = 1;
  e.EngineWarehouseConnectionString = "Provider=SQLOLEDB.1;Server=db;Password=topsecret";
  ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry("0000000000", e));

  TDatabaseType type = dt_Access;
  QString cs;
  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(type, dt_SqlServer);
  EXPECT_EQ(cs, "Provider=SQLOLEDB.1;Server=db;Password=topsecret");
  EXPECT_EQ(GetDatabaseTypeName(), "SqlServer");
  EXPECT_EQ(ActiveConnectionDescription(), "");  // read before the entry was made active
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Quenlo\\Zarn Assistant", false));
  EXPECT_EQ(reg.ReadInteger("Database type"), 1);

  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(ActiveConnectionDescription(), "Standard");
  EXPECT_EQ(log_.Count("Database type: SqlServer"), 1);
  EXPECT_EQ(log_.Count("Server=db"), 1);
  EXPECT_EQ(log_.Count("topsecret"), 0);
}

TEST_F(ConnectionResolverTest, AccessFiles) {
  Set("\\SOFTWARE\\Quenlo\\Zarn Assistant", "Database type", 0);
  Set("SOFTWARE\\ODBC\\ODBC.INI\\PelmoEngineWarehouse", "DBQ", "/data/w.mdb");
  TDatabaseType type = dt_SqlServer;
  QString cs;
  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(type, dt_Access);
  EXPECT_EQ(cs, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/w.mdb;Persist Security Info=False");
  GetEngineWarehouseConnectionString(type, cs, "/other/x.mdb", "9000");
  EXPECT_EQ(cs, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/other/x.mdb;Persist Security Info=False"
                ";Jet OLEDB:Max Locks Per File=9000");

  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.DeleteKey("SOFTWARE\\ODBC");
  // Without the data source every road to an Access warehouse reaches the embedded file.
  EXPECT_EQ(DefaultAccessDatabaseFile(), qEnvironmentVariable("DOVRIN_DATA_DIR") + "/EngineWarehouse.mdb");
  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(cs, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + EmbeddedWarehouseFileName() +
                    ";Persist Security Info=False");
}

TEST_F(ConnectionResolverTest, OtherSystemsAndUnknownTypes) {
  Set("\\SOFTWARE\\Quenlo\\Zarn Assistant", "Database type", 3);
  TDatabaseType type = dt_Access;
  QString cs = "kept";
  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(cs, "Provider=MSDASQL;DRIVER={MySQL ODBC 3.51 Driver};SERVER=localhost;DATABASE=enginewarehouse;UID=root;"
                "PASSWORD=mysql;OPTION=3");
  EXPECT_EQ(log_.Count("PASSWORD=*****"), 1);
  EXPECT_EQ(log_.Count("PASSWORD=mysql"), 0);

  Set("\\SOFTWARE\\Quenlo\\Zarn Assistant", "Database type", 7);
  cs = "kept";
  GetEngineWarehouseConnectionString(type, cs, QString(), QString());
  EXPECT_EQ(static_cast<int>(type), 7);
  EXPECT_EQ(cs, "kept");
  EXPECT_EQ(log_.Count("Database type: Unknown (7)"), 1);
}

// A start logs the connection string with its password masked whole, in every form a text may
// enclose it: the log holds no three characters of it in a row. The password is kept protected
// and comes back as written.
TEST_F(ConnectionResolverTest, TheLogOfAStartHoldsNothingOfThePassword) {
  const QString password = QStringLiteral("Sommer;2024!");
  const QString forms[] = {QStringLiteral("PWD=\"Sommer;2024!\""), QStringLiteral("PWD='Sommer;2024!'"),
                           QStringLiteral("PWD={Sommer;2024!}"), QStringLiteral("Password = \"Sommer;2024!\" "),
                           QStringLiteral("PWD={Sommer;2024!};PWD={Sommer;2024!}")};
  Set("\\SOFTWARE\\Quenlo\\Zarn Assistant", "Database type", 3);
  for (const QString& form : forms) {
    const QString text = QStringLiteral("Provider=MSDASQL;DSN=Warehouse;UID=u;") + form + QStringLiteral(";Database=w");
    Set("\\SOFTWARE\\Quenlo\\Sentrix\\Settings", "EngineWarehouse Connection String",
        ProtectConnectionStringPassword(text));
    log_.lines.clear();
    TDatabaseType type = dt_Access;
    QString cs;
    GetEngineWarehouseConnectionString(type, cs, QString(), QString());
    EXPECT_EQ(cs, text);
    ASSERT_EQ(log_.Count("Database=w"), 1) << form.toStdString();
    // The texts of the lines, after their time stamps.
    for (const QString& line : log_.lines) {
      const QString text = line.section(QStringLiteral("  "), 1);
      for (qsizetype i = 0; i + 3 <= password.size(); ++i)
        EXPECT_FALSE(text.contains(password.mid(i, 3))) << form.toStdString() << ": " << text.toStdString();
    }
  }
}

}  // namespace
