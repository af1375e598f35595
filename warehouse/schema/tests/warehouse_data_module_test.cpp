// The data module's query pool, statements, IDs, company-ID cache and text helpers.

#include "warehouse/schema/warehouse_data_module.h"

#include "foundation/engine_registry.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace warehouse_test;

namespace {

class DataModule : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(DataModule, PoolOfEighteenRaisesWhenAllAreOpenAndHandsOutTheOneClosedAgain) {
  std::vector<TWarehouseQuery*> open;
  for (int i = 0; i < TEngineWarehouseDataModule::PoolSize; ++i) {
    TWarehouseQuery* q = m->FindAvailableGenericQuery();
    q->SetSQL(QStringLiteral("SELECT 1"));
    q->Open();
    open.push_back(q);
  }
  try {
    m->FindAvailableGenericQuery();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("No available dataset to perform operation."));
  }
  open[7]->Close();
  EXPECT_EQ(m->FindAvailableGenericQuery(), open[7]);
  EXPECT_EQ(m->FindAvailableGenericQuery(), open[7]);  // nothing is reserved by handing out
  EXPECT_EQ(open[7]->Name(), QStringLiteral("GenericEngineWarehouseData8"));
  EXPECT_EQ(m->GetGenericQueryByIndex(19), nullptr);
  EXPECT_EQ(m->GetGenericQueryByIndex(0), nullptr);
}

TEST_F(DataModule, OpenQueryIsFoundByItsExactTextAndTag100QueriesAreClosedTogether) {
  TWarehouseQuery* kept = m->FindAvailableGenericQuery();
  kept->SetSQL(QStringLiteral("SELECT ID FROM Companies\r\n"));
  kept->Open();
  kept->Tag = 100;
  TWarehouseQuery* other = m->FindAvailableGenericQuery();
  other->SetSQL(QStringLiteral("SELECT 2"));
  other->Open();
  EXPECT_EQ(m->FindOpenGenericQueryBySQL(QStringLiteral("SELECT ID FROM Companies")), kept);
  EXPECT_EQ(m->FindOpenGenericQueryBySQL(QStringLiteral("SELECT ID FROM Companies\r\n")), kept);
  EXPECT_EQ(m->FindOpenGenericQueryBySQL(QStringLiteral("select id from companies")), nullptr);
  m->CloseAllGenericSQLQueries();
  EXPECT_FALSE(kept->Active());
  EXPECT_EQ(kept->Tag, 0);
  EXPECT_TRUE(other->Active());
}

TEST_F(DataModule, MaxIDAutoIncrementAndIdentityOfTheLastInsert) {
  EXPECT_EQ(m->GetMaxIDForTable(QStringLiteral("Inbox")), 0);
  EXPECT_EQ(m->GetMaxIDForTable(QStringLiteral("NoSuchTable")), -1);
  LogCapture log;
  EXPECT_EQ(m->GetAutoIncrementValue(QStringLiteral("NoSuchTable")), -1);
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("Unable to Get AutoIncrementValue, with message: ")), 1);
  m->ExecuteQuery(QStringLiteral("INSERT INTO Inbox ([Document Name], XML) VALUES ('a', '<x/>')"));
  m->ExecuteQuery(QStringLiteral("INSERT INTO Inbox ([Document Name], XML) VALUES ('b', '<y/>')"));
  const int id = m->GetLastInsertedID(QStringLiteral("Inbox"));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT ID FROM Inbox WHERE [Document Name] = 'b'")).toInt(), id);
  EXPECT_EQ(m->GetMaxIDForTable(QStringLiteral("Inbox")), id);
}

TEST_F(DataModule, ExecuteQueryAndOpenDataSetHandsTheOpenQueryToTheCaller) {
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT TOP 1 Version FROM [Database State]"));
  ASSERT_TRUE(q->Active());
  EXPECT_EQ(q->Fields(0).AsInteger(), 435);
  EXPECT_NE(m->FindAvailableGenericQuery(), q);
  q->Close();
  EXPECT_THROW(m->ExecuteQuery(QStringLiteral("DELETE FROM NoSuchTable")), Exception);
  EXPECT_EQ(m->FindAvailableGenericQuery(), m->GetGenericQueryByIndex(1));  // closed after the failure
}

TEST_F(DataModule, SqlScriptFillsItsParametersAndReports) {
  struct Lines : ILogView {
    void Clear() override {}
    void AppendLine(const QString& line, const TLogColor&) override { lines << line; }
    QStringList lines;
  };
  TLog logging;
  Lines view;
  logging.SetLogLines(&view);
  EXPECT_FALSE(m->ExecuteSQLScript(QStringLiteral("/no/such/script.sql"), &logging, 0));
  ASSERT_FALSE(view.lines.isEmpty());
  EXPECT_TRUE(view.lines.last().endsWith(QStringLiteral("SQL script execution error: file /no/such/script.sql not found")));

  const QString script = dovrin::test::NewTempFolder() + QStringLiteral("/s.sql");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("INSERT INTO LogMessages (DateTimeStamp, Message, ProcessedP, ProcessedV, Owner) "
          "VALUES ('2020-01-01 00:00:00', 'Logged by script: hello', :PROCESSEDP, :ProcessedV, :owner)");
  f.close();
  view.lines.clear();
  EXPECT_TRUE(m->ExecuteSQLScript(script, &logging, 65535));
  EXPECT_TRUE(view.lines.first().contains(QStringLiteral(": bad timeout value (65535). The value has to be > 0 and < 65535.")));
  EXPECT_TRUE(view.lines.last().endsWith(QStringLiteral("Logged by script: hello")));  // copied back from the table
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM LogMessages WHERE Owner <> ''")).toInt(), 1);
  EXPECT_FALSE(m->GetGenericQueryByIndex(1)->ParamCheck());
}

TEST(DataModuleText, LogQueryFlattensTheStatement) {
  LogCapture log;
  TEngineWarehouseDataModule::LogQuery(QStringLiteral("SELECT *\r\nFROM  Documents\r\nWHERE    ID = 1\n"));
  EXPECT_EQ(log.Count(QStringLiteral("Query: SELECT * FROM Documents WHERE ID = 1")), 1);
}

TEST(DataModuleText, CompanyTexts) {
  EXPECT_EQ(TEngineWarehouseDataModule::NormalizeCompanyText(QStringLiteral("Acme N.V. 2")), QStringLiteral("ACMENV2"));
  EXPECT_EQ(TEngineWarehouseDataModule::CompanyIDCacheKey(QStringLiteral("00012"), 3, 41275 + 14.0 / 24),
            QStringLiteral("00012-/-41275-/-3"));
  EXPECT_EQ(TEngineWarehouseDataModule::PadCompanyCode(QStringLiteral("12")), QStringLiteral("12"));  // default -1
}

TEST(DataModuleText, CompanyIDCache) {
  TEngineWarehouseDataModule m(dt_Access, JetConnectionString(dovrin::test::NewTempFolder() + QStringLiteral("/c.mdb")));
  m.AddToCompanyIDCache(0, QStringLiteral("a"));
  m.AddToCompanyIDCache(-1, QStringLiteral("b"));
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("a")), -1);
  m.AddToCompanyIDCache(5, QStringLiteral("key"));
  m.AddToCompanyIDCache(6, QStringLiteral("KEY"));  // same key (letter case ignored): replaced
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("Key")), 6);
  for (int i = 0; i < 100; ++i) m.AddToCompanyIDCache(100 + i, QStringLiteral("k%1").arg(i));
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("key")), -1);  // the oldest gave way at 100 entries
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("k0")), 100);
}

// The cache keeps at most 100 keys; a key given again (in any letter case) takes the newest
// place with its new ID; the oldest gives way to a new key.
TEST(DataModuleText, CompanyIDCacheKeepsItsOrderOfEviction) {
  TEngineWarehouseDataModule m(dt_Access, JetConnectionString(dovrin::test::NewTempFolder() + QStringLiteral("/c.mdb")));
  m.AddToCompanyIDCache(1, QStringLiteral("A"));
  m.AddToCompanyIDCache(2, QStringLiteral("b"));
  m.AddToCompanyIDCache(3, QStringLiteral("a"));  // A moves behind b
  for (int i = 0; i < 98; ++i) m.AddToCompanyIDCache(10 + i, QStringLiteral("f%1").arg(i));
  // Full: b, a, f0 ... f97.
  m.AddToCompanyIDCache(200, QStringLiteral("g"));
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("B")), -1);
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("A")), 3);
  m.AddToCompanyIDCache(4, QStringLiteral("F0"));  // a, f1 ... f97, g, F0
  m.AddToCompanyIDCache(201, QStringLiteral("h"));
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("a")), -1);
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("f0")), 4);
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("f1")), 11);
  m.AddToCompanyIDCache(202, QStringLiteral("i"));
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("f1")), -1);
  for (const char* kept : {"f2", "f97", "g", "h", "i"}) EXPECT_GT(m.FindInCompanyIDCache(QString::fromLatin1(kept)), 0) << kept;
  m.ClearCompanyIDCache();
  EXPECT_EQ(m.FindInCompanyIDCache(QStringLiteral("i")), -1);
}

// A cached key is found by exactly the keys that Qt's comparison without letter case finds equal
// to it, also for letters that fold across scripts or lie beyond the Basic Multilingual Plane.
TEST(DataModuleText, CompanyIDCacheFindsKeysAsTheComparisonWithoutCase) {
  const std::vector<std::pair<QString, QString>> pairs = {
      {QStringLiteral("c0001-/-44271-/-1"), QStringLiteral("C0001-/-44271-/-1")},
      {QStringLiteral("k"), QString(QChar(0x212A))},          // the Kelvin sign
      {QStringLiteral("s"), QString(QChar(0x017F))},          // the long s
      {QStringLiteral("STRASSE"), QStringLiteral("stra\u00DFe")},
      {QStringLiteral("\u00DF"), QStringLiteral("\u1E9E")},   // sharp s, small and capital
      {QStringLiteral("i"), QStringLiteral("\u0130")},
      {QStringLiteral("\u03C3"), QStringLiteral("\u03A3")}, {QStringLiteral("\u03C2"), QStringLiteral("\u03C3")},
      {QStringLiteral("\u01C5"), QStringLiteral("\u01C6")},
      {QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428X")},  // Deseret
      {QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010401")},
      {QString(QChar(0xD801)), QString(QChar(0xD801))},  // a lone half of a pair
      {QString(QChar(0xDC00)) + u'a', QString(QChar(0xDC28)) + u'A'},
      {QStringLiteral("ab"), QStringLiteral("abc")},
  };
  for (const auto& [cached, asked] : pairs) {
    TEngineWarehouseDataModule m(dt_Access, JetConnectionString(dovrin::test::NewTempFolder() + QStringLiteral("/c.mdb")));
    m.AddToCompanyIDCache(7, cached);
    const bool same = cached.compare(asked, Qt::CaseInsensitive) == 0;
    EXPECT_EQ(m.FindInCompanyIDCache(asked), same ? 7 : -1) << cached.toStdString() << " / " << asked.toStdString();
    m.AddToCompanyIDCache(8, asked);  // replaces the first only when the two are the same key
    EXPECT_EQ(m.FindInCompanyIDCache(cached), same ? 8 : 7);
  }
}

TEST(DataModuleText, ConnectionTextsAndLimits) {
  TEngineWarehouseDataModule server(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=EW"));
  EXPECT_EQ(server.GetDotNetConnectionString(),
            QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=EW;Data Source=srv"));
  EXPECT_EQ(server.GetMaxDocumentNameLength(), 255);
  TEngineWarehouseDataModule withUser(dt_SqlServer, QStringLiteral("Data Source=srv;Initial Catalog=EW;User Id=u;Password=p"));
  EXPECT_TRUE(withUser.GetDotNetConnectionString().endsWith(QStringLiteral(";Data Source=srv; User Id=u; Password=p")));
  TEngineWarehouseDataModule access(dt_Access, JetConnectionString(QStringLiteral("/tmp/x.mdb")));
  EXPECT_EQ(access.GetMaxDocumentNameLength(), 100);
  EXPECT_EQ(access.SessionID().size(), 32);
}

}  // namespace

namespace {

TEST(DataModuleRegistry, DatabaseFileNameOfTheRegisteredType) {
  TEngineWarehouseDataModule m(dt_Access, JetConnectionString(QStringLiteral("/tmp/unused.mdb")));
  EXPECT_EQ(JetDatabaseFile(m.GetDatabaseFileName()), EmbeddedWarehouseFileName());
  {
    TRegistry reg;
    reg.SetRootKey(GetSentrixRegistryRoot());
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Database type")), 0);  // written back
    reg.WriteInteger(QStringLiteral("Database type"), 2);
  }
  EXPECT_EQ(m.GetDatabaseFileName(), QString());  // Oracle has no default
  EXPECT_EQ(m.GetDatabaseType(), dt_Oracle);
  TRegistry reg;
  reg.SetRootKey(GetSentrixRegistryRoot());
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true));
  reg.DeleteValue(QStringLiteral("Database type"));
}

}  // namespace
