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

#include <algorithm>

namespace {

TDateTime Day(int Year, int Month, int Day) { return DateToSerial(QDate(Year, Month, Day)); }

// The published test values of the 32-bit FNV-1a hash.
TEST(WarehouseLocks, TheRowOfAnIdentityIsItsFnv1aHash) {
  EXPECT_EQ(WarehouseLockHash(QString()), 0x811c9dc5u);
  EXPECT_EQ(WarehouseLockHash(QStringLiteral("a")), 0xe40c292cu);
  EXPECT_EQ(WarehouseLockHash(QStringLiteral("foobar")), 0xbf9cf968u);
}

// DB2 in its default collation compares the bytes, blank-padded: the key of a text is made here,
// upper-cased and without its surrounding blanks (coarser than the server, which costs a shared
// row at most), and no statement is sent for it.
TEST(WarehouseLocks, OnDb2InItsDefaultCollationATextIsKeyedWithoutAStatement) {
  TEngineWarehouseDataModule module(dt_DB2, QStringLiteral("Provider=IBMDADB2;Data Source=nowhere"));
  module.LockTexts = std::make_shared<TWarehouseLockTexts>();
  for (const TLockedColumn& column : AllLockedColumns())
    module.LockTexts->Collations[QLatin1String(column.Table) + u'.' + QLatin1String(column.Column)] =
        QStringLiteral("IDENTITY");
  TWarehouseStatementRecorder recorder;
  TWarehouseLocks one, other, apart;
  one.Add(TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, QStringLiteral("S1")));
  other.Add(TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, QStringLiteral("  s1 ")));
  apart.Add(TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, QStringLiteral("S2")));
  // FNV-1a of "company", U+001F and "S1" is 0xa78f44dd, 1245 of 8192.
  EXPECT_EQ(one.RowsOn(module), (std::set<int>{1245}));
  EXPECT_EQ(other.RowsOn(module), one.RowsOn(module));
  EXPECT_NE(apart.RowsOn(module), one.RowsOn(module));
  EXPECT_TRUE(recorder.Statements.isEmpty()) << recorder.Statements.join(u'\n').toStdString();
}

TEST(WarehouseLocks, StoresOfAPeriodTakeARowOfItsBlockEachAndItsCloseTakesTheBlock) {
  TWarehouseLocks january;
  january.AddClose(7, Day(2021, 1, 1), Day(2021, 1, 31));
  ASSERT_EQ(january.PeriodRows().size(), static_cast<std::size_t>(kWarehouseLockStripes));
  EXPECT_EQ(*january.PeriodRows().begin() % kWarehouseLockStripes, 0);
  EXPECT_EQ(*january.PeriodRows().rbegin() - *january.PeriodRows().begin(), kWarehouseLockStripes - 1);
  std::set<int> stores;
  for (int document = 0; document < 40; ++document) {
    TWarehouseLocks store;
    store.AddStoreIntoPeriod(7, Day(2021, 1, 1 + document % 31), QStringLiteral("doc %1").arg(document));
    ASSERT_EQ(store.PeriodRows().size(), 1u);
    EXPECT_TRUE(january.PeriodRows().count(*store.PeriodRows().begin())) << document;
    stores.insert(*store.PeriodRows().begin());
  }
  // Documents of one period go side by side: they spread over the block.
  EXPECT_GT(stores.size(), 20u);

  // A quarter's close takes the block of each of its months.
  TWarehouseLocks quarter;
  quarter.AddClose(7, Day(2021, 1, 1), Day(2021, 3, 31));
  for (int month = 1; month <= 3; ++month) {
    TWarehouseLocks store;
    store.AddStoreIntoPeriod(7, Day(2021, month, 15), QStringLiteral("doc"));
    EXPECT_TRUE(quarter.PeriodRows().count(*store.PeriodRows().begin())) << month;
  }
  // Ten years of months take no more than the whole table.
  TWarehouseLocks decade;
  decade.AddClose(7, Day(2011, 1, 1), Day(2020, 12, 31));
  EXPECT_LE(decade.PeriodRows().size(), static_cast<std::size_t>(kWarehouseLockRows));
}

class WarehouseLockStatements : public ::testing::Test {
 protected:
  void SetUp() override { ResetWarehouseUnitState(); }
  void TearDown() override { ResetWarehouseUnitState(); }
};

// The texts' keys are asked for by one statement that reads no table, in the column's collation as
// the catalogue gave it; the recorder's reads give no keys, so the identities take the rows of
// their kinds. Without a collation no statement is sent, and the kind's row stands too.
TEST_F(WarehouseLockStatements, TheKeysOfTheTextsAndThenOneUpdateOfTheRowsOnEveryServerAndNoneOnTheFile) {
  TWarehouseLocks locks;
  locks.Add(TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, QStringLiteral("S1 ")));
  locks.Add(TLockIdentity(QStringLiteral("company numbers")));
  locks.Add(TLockIdentity(QStringLiteral("invoice")).AddText(ltInvoiceNumber, QStringLiteral("Ä1")));
  // FNV-1a of "company" is 0xaa62e8bc (2236 of 8192), of "company numbers" 0x7c0cf1c2 (4546), of
  // "invoice" 0x5a906110 (272).
  const struct {
    TDatabaseType dialect;
    const char* collation;
    const char* keys;
    const char* update;
  } cases[] = {
      {dt_SqlServer, "SQL_Latin1_General_CP1_CI_AS",
       "SELECT CHECKSUM(N'S1' COLLATE SQL_Latin1_General_CP1_CI_AS), CHECKSUM(N'\u00c41' COLLATE "
       "SQL_Latin1_General_CP1_CI_AS)",
       "UPDATE [Warehouse Locks] SET Turn = Turn WHERE ID IN (272, 2236, 4546)"},
      {dt_MySQL, "utf8mb4|utf8mb4_unicode_ci",
       "SELECT CRC32(WEIGHT_STRING(CONVERT('S1' USING utf8mb4) COLLATE utf8mb4_unicode_ci)), "
       "CRC32(WEIGHT_STRING(CONVERT(_utf8mb4 X'c38431' USING utf8mb4) COLLATE utf8mb4_unicode_ci))",
       "UPDATE Warehouse_Locks SET Turn = Turn WHERE ID IN (272, 2236, 4546)"},
      {dt_Oracle, "USING_NLS_COMP", "SELECT ORA_HASH(NLSSORT(N'S1')), ORA_HASH(NLSSORT(N'\u00c41')) FROM DUAL",
       "UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (272, 2236, 4546)"},
      {dt_DB2, "UCA500R1_S1",
       "SELECT HEX(COLLATION_KEY_BIT(N'S1', 'UCA500R1_S1')), HEX(COLLATION_KEY_BIT(N'\u00c41', 'UCA500R1_S1')) FROM "
       "SYSIBM.SYSDUMMY1",
       "UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (272, 2236, 4546)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialect);
    TEngineWarehouseDataModule module(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    module.LockTexts = std::make_shared<TWarehouseLockTexts>();
    // The invoice number's two columns in one collation: one key each.
    for (const char* column : {"Companies.Code", "Invoice Properties.Invoice Number", "Error Log.Invoice Number"})
      module.LockTexts->Collations[QLatin1String(column)] = QLatin1String(c.collation);
    TWarehouseStatementRecorder recorder;
    locks.Take(module);
    const QString keys = QString::fromUtf8(c.keys);
    ASSERT_EQ(recorder.Statements.size(), 2) << recorder.Statements.join(u'\n').toStdString();
    // The company's code without its trailing blank.
    EXPECT_EQ(recorder.Statements[0], keys) << recorder.Statements[0].toStdString();
    EXPECT_EQ(recorder.Statements[1], QString::fromLatin1(c.update));
    // Without the collations no key is asked for.
    recorder.Statements.clear();
    module.LockTexts->Collations.clear();
    module.LockTexts->Keys.clear();
    locks.Take(module);
    EXPECT_EQ(recorder.Statements, QStringList{QString::fromLatin1(c.update)});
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
  EXPECT_EQ(taken, locks.PeriodRows().size());
}

TEST_F(WarehouseLockStatements, TheTableIsMadeAndFilledOnceUnderTheStateRow) {
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  // The recorder's reads find no rows: the table counts as empty.
  EnsureWarehouseLocks(module);
  // First the collations of the texts that decisions are made on, from the catalogue.
  ASSERT_FALSE(recorder.Statements.isEmpty());
  EXPECT_TRUE(recorder.Statements[0].startsWith(QLatin1String("SELECT TABLE_NAME, COLUMN_NAME, COALESCE(COLLATION_NAME")))
      << recorder.Statements[0].toStdString();
  EXPECT_TRUE(recorder.Statements[0].contains(QLatin1String("'Invoice Properties', 'Error Log', 'Companies'")))
      << recorder.Statements[0].toStdString();
  QStringList expected{recorder.Statements[0], QStringLiteral("SELECT COUNT(*) FROM [Warehouse Locks]"),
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

// On the test command's server, through both drivers, with the warehouse's texts in each collation
// that a MySQL-family warehouse may have: two invoice numbers or company codes that the server's
// own comparison (asked through its own client, on a column of that collation) takes for one take
// one row; texts that it takes apart spread over the rows.
class WarehouseLockRowsOnTheServer : public ::testing::TestWithParam<dovrin::test::ServerRoad> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<dovrin::test::ServerDatabase>(GetParam().variable);
    DOVRIN_REQUIRE_SERVER_DATABASE(*server_);
    warehouse_test::CreateServerWarehouse(dt_MySQL, server_->ConnectionString());
  }
  void TearDown() override { ResetWarehouseUnitState(); }
  std::unique_ptr<dovrin::test::ServerDatabase> server_;
};

TEST_P(WarehouseLockRowsOnTheServer, TextsThatTheServerTakesForOneTakeOneRowInEveryCollation) {
  const QStringList values{QStringLiteral("INV-A0001"),  QStringLiteral("INV-\u00c40001"), QStringLiteral("inv-a0001"),
                           QStringLiteral("INV-A0001 "), QStringLiteral("INV-A0001   "),  QStringLiteral(" INV-A0001"),
                           QStringLiteral("\u00df"),     QStringLiteral("ss"),            QStringLiteral("s"),
                           QStringLiteral("\u00dc"),     QStringLiteral("Y"),             QStringLiteral("UE"),
                           QStringLiteral("U"),          QStringLiteral("\u00c6"),        QStringLiteral("AE"),
                           QStringLiteral("\ufb01"),     QStringLiteral("fi"),            QStringLiteral("a\u00adb"),
                           QStringLiteral("ab"),         QStringLiteral("\u0141"),        QStringLiteral("L"),
                           QStringLiteral("\uff11"),     QStringLiteral("1"),             QStringLiteral("\u20ac"),
                           QStringLiteral("E"),          QStringLiteral("\u00e9"),        QStringLiteral("\u212b"),
                           QStringLiteral("\u00c5")};
  const char* collations[] = {"utf8mb4 utf8mb4_unicode_ci", "utf8mb4 utf8mb4_general_ci", "utf8mb4 utf8mb4_uca1400_ai_ci",
                              "utf8mb4 utf8mb4_bin",        "utf8mb4 utf8mb4_nopad_bin",  "latin1 latin1_swedish_ci",
                              "latin1 latin1_german2_ci",   "utf8mb3 utf8mb3_general_ci"};
  const QString name = server_->Name();
  for (const char* setting : collations) {
    const QString set = QString::fromLatin1(setting).section(u' ', 0, 0);
    const QString collation = QString::fromLatin1(setting).section(u' ', 1, 1);
    SCOPED_TRACE(collation.toStdString());
    // The warehouse's columns in that collation, and a column of the same for the server's answers.
    for (const char* change : {"ALTER TABLE Invoice_Properties MODIFY Invoice_Number VARCHAR(100) CHARACTER SET %1 COLLATE %2",
                               "ALTER TABLE Error_Log MODIFY Invoice_Number VARCHAR(100) CHARACTER SET %1 COLLATE %2",
                               "ALTER TABLE Companies MODIFY Code VARCHAR(100) CHARACTER SET %1 COLLATE %2",
                               "DROP TABLE IF EXISTS Answers",
                               "CREATE TABLE Answers (N INT, T VARCHAR(100) CHARACTER SET %1 COLLATE %2)"})
      dovrin::test::ServerClientRows(name, QString::fromLatin1(change).replace(QLatin1String("%1"), set).replace(QLatin1String("%2"), collation));
    // The texts the column's character set carries; the server refuses a comparison with any other.
    QStringList carried;
    for (const QString& value : values)
      if (set != QLatin1String("latin1") || std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() <= 0xFF; }))
        carried << value;
    QString insert = QStringLiteral("INSERT INTO Answers (N, T) VALUES ");
    for (int i = 0; i < carried.size(); ++i)
      insert += QStringLiteral("%1(%2, _utf8mb4 X'%3')").arg(i == 0 ? "" : ", ").arg(i).arg(QString::fromLatin1(carried[i].toUtf8().toHex()));
    dovrin::test::ServerClientRows(name, insert);

    ResetWarehouseUnitState();
    TEngineWarehouseDataModule module(dt_MySQL, server_->ConnectionString());
    module.SetUpgradeSteps(&warehouse_test::NoUpgradeSteps());
    module.CheckDatabaseConfiguration();
    ASSERT_TRUE(module.LockTexts);
    EXPECT_EQ(module.LockTexts->Collations[QStringLiteral("Invoice Properties.Invoice Number")], set + u'|' + collation);
    std::vector<std::set<int>> invoices, companies;
    std::set<int> seen;
    for (const QString& value : carried) {
      TWarehouseLocks invoice, company;
      invoice.Add(TLockIdentity(QStringLiteral("invoice")).AddText(ltInvoiceNumber, value));
      company.Add(TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, value));
      invoices.push_back(invoice.RowsOn(module));
      companies.push_back(company.RowsOn(module));
      seen.insert(invoices.back().begin(), invoices.back().end());
    }
    // Each pair of texts that the server takes for one.
    const auto same = dovrin::test::ServerClientRows(
        name, QStringLiteral("SELECT a.N, b.N FROM Answers a JOIN Answers b ON a.T = b.T WHERE a.N < b.N"));
    std::set<int> apart;
    for (int i = 0; i < carried.size(); ++i) apart.insert(i);
    for (const QStringList& pair : same) {
      ASSERT_EQ(pair.size(), 2);
      const int a = pair[0].toInt(), b = pair[1].toInt();
      apart.erase(b);
      EXPECT_EQ(invoices[a], invoices[b]) << carried[a].toStdString() << " = " << carried[b].toStdString();
      EXPECT_EQ(companies[a], companies[b]) << carried[a].toStdString() << " = " << carried[b].toStdString();
    }
    // One row for each text in every collation; texts that the server tells apart do not all share one.
    for (const auto& rows : invoices) EXPECT_EQ(rows.size(), 1u);
    EXPECT_GE(seen.size() * 2, apart.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, WarehouseLockRowsOnTheServer, ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
