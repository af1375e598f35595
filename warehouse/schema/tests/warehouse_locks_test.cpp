// The locks of what copies of the program decide on: the rows an identity and a period take, the
// statements that take them on each server dialect (and none on the embedded warehouse), the
// fall-back to the row of [Database State], and the table of lock rows made on a server warehouse
// where it is missing, read back with the server's own client.

#include "warehouse/schema/warehouse_locks.h"

#include "foundation/date_utils.h"
#include "platform/ado.h"
#include "tests/support/server_database.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/tests/warehouse_test_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

TDateTime Day(int Year, int Month, int Day) { return DateToSerial(QDate(Year, Month, Day)); }

// The published test values of the 32-bit FNV-1a hash.
TEST(WarehouseLocks, TheRowOfAnIdentityIsItsFnv1aHash) {
  EXPECT_EQ(WarehouseLockHash(QString()), 0x811c9dc5u);
  EXPECT_EQ(WarehouseLockHash(QStringLiteral("a")), 0xe40c292cu);
  EXPECT_EQ(WarehouseLockHash(QStringLiteral("foobar")), 0xbf9cf968u);
}

TEST(WarehouseLocks, AnIdentityTakesOneRowWhateverItsCaseAndBlanks) {
  TWarehouseLocks locks;
  locks.Add(QStringLiteral("company S1"));
  locks.Add(QStringLiteral("  COMPANY s1 "));
  // FNV-1a of "COMPANY S1" is 0x9aed237c, 892 of 8192.
  EXPECT_EQ(locks.Rows(), (std::set<int>{892}));
}

TEST(WarehouseLocks, StoresOfAPeriodTakeARowOfItsBlockEachAndItsCloseTakesTheBlock) {
  TWarehouseLocks january;
  january.AddClose(7, Day(2021, 1, 1), Day(2021, 1, 31));
  ASSERT_EQ(january.Rows().size(), static_cast<std::size_t>(kWarehouseLockStripes));
  EXPECT_EQ(*january.Rows().begin() % kWarehouseLockStripes, 0);
  EXPECT_EQ(*january.Rows().rbegin() - *january.Rows().begin(), kWarehouseLockStripes - 1);
  std::set<int> stores;
  for (int document = 0; document < 40; ++document) {
    TWarehouseLocks store;
    store.AddStoreIntoPeriod(7, Day(2021, 1, 1 + document % 31), QStringLiteral("doc %1").arg(document));
    ASSERT_EQ(store.Rows().size(), 1u);
    EXPECT_TRUE(january.Rows().count(*store.Rows().begin())) << document;
    stores.insert(*store.Rows().begin());
  }
  // Documents of one period go side by side: they spread over the block.
  EXPECT_GT(stores.size(), 20u);

  // A quarter's close takes the block of each of its months.
  TWarehouseLocks quarter;
  quarter.AddClose(7, Day(2021, 1, 1), Day(2021, 3, 31));
  for (int month = 1; month <= 3; ++month) {
    TWarehouseLocks store;
    store.AddStoreIntoPeriod(7, Day(2021, month, 15), QStringLiteral("doc"));
    EXPECT_TRUE(quarter.Rows().count(*store.Rows().begin())) << month;
  }
  // Ten years of months take no more than the whole table.
  TWarehouseLocks decade;
  decade.AddClose(7, Day(2011, 1, 1), Day(2020, 12, 31));
  EXPECT_LE(decade.Rows().size(), static_cast<std::size_t>(kWarehouseLockRows));
}

class WarehouseLockStatements : public ::testing::Test {
 protected:
  void SetUp() override { ResetWarehouseUnitState(); }
  void TearDown() override { ResetWarehouseUnitState(); }
};

TEST_F(WarehouseLockStatements, OneUpdateOfTheRowsInTheirOrderOnEveryServerAndNoneOnTheFile) {
  TWarehouseLocks locks;
  locks.Add(QStringLiteral("company S1"));                         // 892
  locks.Add(QStringLiteral("company numbers"));                    // 5058
  locks.Add(QStringLiteral("invoice S2021-000001"));               // 3798
  const struct {
    TDatabaseType dialect;
    const char* statement;
  } cases[] = {
      {dt_SqlServer, "UPDATE [Warehouse Locks] SET Turn = Turn WHERE ID IN (892, 3798, 5058)"},
      {dt_MySQL, "UPDATE Warehouse_Locks SET Turn = Turn WHERE ID IN (892, 3798, 5058)"},
      {dt_Oracle, "UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (892, 3798, 5058)"},
      {dt_DB2, "UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (892, 3798, 5058)"},
  };
  for (const auto& c : cases) {
    TEngineWarehouseDataModule module(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    TWarehouseStatementRecorder recorder;
    locks.Take(module);
    EXPECT_EQ(recorder.Statements, QStringList{QString::fromLatin1(c.statement)}) << c.dialect;
    // A warehouse whose table could not be made: every lock is the one row of [Database State].
    recorder.Statements.clear();
    module.WarehouseLocksMissing = true;
    locks.Take(module);
    ASSERT_EQ(recorder.Statements.size(), 1);
    EXPECT_TRUE(recorder.Statements[0].contains(QLatin1String("SET VERSION = VERSION"), Qt::CaseInsensitive))
        << recorder.Statements[0].toStdString();
  }
  TEngineWarehouseDataModule file(dt_Access, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=nowhere.mdb"));
  TWarehouseStatementRecorder recorder;
  locks.Take(file);
  EXPECT_TRUE(recorder.Statements.isEmpty());
}

// Oracle takes at most 1000 values in an IN list; the statements keep the rows' order.
TEST_F(WarehouseLockStatements, ALongCloseTakesItsRowsInStatementsOfAtMostAThousand) {
  TWarehouseLocks locks;
  locks.AddClose(7, Day(2019, 1, 1), Day(2021, 12, 31));
  TEngineWarehouseDataModule module(dt_Oracle, QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  locks.Take(module);
  int last = -1;
  std::size_t taken = 0;
  for (const QString& statement : recorder.Statements) {
    const int open = statement.indexOf(u'(');
    const QStringList ids = statement.mid(open + 1, statement.lastIndexOf(u')') - open - 1).split(QStringLiteral(", "));
    EXPECT_LE(ids.size(), 1000);
    for (const QString& id : ids) {
      EXPECT_GT(id.toInt(), last);
      last = id.toInt();
    }
    taken += ids.size();
  }
  EXPECT_EQ(taken, locks.Rows().size());
}

TEST_F(WarehouseLockStatements, TheTableIsMadeAndFilledOnceUnderTheStateRow) {
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  // The recorder's reads find no rows: the table counts as empty.
  EnsureWarehouseLocks(module);
  QStringList expected{QStringLiteral("SELECT COUNT(*) FROM [Warehouse Locks]"),
                       QStringLiteral("UPDATE [Database State] SET Version = Version"),
                       QStringLiteral("SELECT COUNT(*) FROM [Warehouse Locks]"),
                       QStringLiteral("INSERT INTO [Warehouse Locks] (ID, Turn) VALUES (0, 0)")};
  for (int rows = 1; rows < 8192; rows *= 2)
    expected << QStringLiteral("INSERT INTO [Warehouse Locks] (ID, Turn) SELECT ID + %1, Turn FROM [Warehouse Locks]").arg(rows);
  EXPECT_EQ(recorder.Statements, expected);
  EXPECT_FALSE(module.WarehouseLocksMissing);
}

// On the test command's server: a warehouse made without the table gets it at its check, with
// every row once; a check that finds it whole changes nothing; one that finds it short fills it.
class WarehouseLocksOnTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    DOVRIN_REQUIRE_SERVER_DATABASE(server_);
    warehouse_test::CreateServerWarehouse(dt_MySQL, server_.ConnectionString());
  }
  void TearDown() override { ResetWarehouseUnitState(); }
  void Check() {
    ResetWarehouseUnitState();
    TEngineWarehouseDataModule module(dt_MySQL, server_.ConnectionString());
    module.SetUpgradeSteps(&warehouse_test::NoUpgradeSteps());
    module.CheckDatabaseConfiguration();
    EXPECT_FALSE(module.WarehouseLocksMissing);
  }
  QStringList Rows() {
    const auto rows = dovrin::test::ServerClientRows(
        server_.Name(), QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID), MIN(ID), MAX(ID), SUM(Turn) FROM Warehouse_Locks"));
    return rows.size() == 1 ? rows[0] : QStringList();
  }
  dovrin::test::ServerDatabase server_{"DOVRIN_MYSQL_TEST"};
};

TEST_F(WarehouseLocksOnTheServer, ACheckMakesTheTableOfEveryRowOnce) {
  Check();
  EXPECT_EQ(Rows(), (QStringList{"8192", "8192", "0", "8191", "0"}));
  Check();
  EXPECT_EQ(Rows(), (QStringList{"8192", "8192", "0", "8191", "0"}));
  TADOConnection(server_.ConnectionString()).Execute(QStringLiteral("DELETE FROM Warehouse_Locks WHERE ID > 4000"));
  Check();
  EXPECT_EQ(Rows(), (QStringList{"8192", "8192", "0", "8191", "0"}));
}

}  // namespace
