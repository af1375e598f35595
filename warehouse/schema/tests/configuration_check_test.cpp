// The configuration check and the upgrade driver on SQLite warehouses.

#include "warehouse/schema/warehouse_data_module.h"

#include "foundation/engine_registry.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "warehouse/schema/warehouse_ddl.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include "tests/support/qt_printers.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

// A module on an existing warehouse file, as a later run of the program finds it.
std::unique_ptr<TEngineWarehouseDataModule> Reopen(const QString& file, const TUpgradeStepTable* steps = nullptr) {
  ResetWarehouseUnitState();
  auto m = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  if (steps) m->SetUpgradeSteps(steps);
  return m;
}

void SetStoredVersion(const QString& file, int version) {
  auto m = Reopen(file);
  m->EngineWarehouseConnection().Open();
  ASSERT_TRUE(Exec(*m, QStringLiteral("UPDATE [Database State] SET Version = %1").arg(version)));
}

TEST(ConfigurationCheck, UpToDateWarehouseLogsOneLineAndRunsNoTransaction) {
  QString file;
  NewWarehouseModule(&file);
  auto m = Reopen(file);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_EQ(log.Count(QStringLiteral("Database version: 435 - no update required")), 1);
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("Transaction")), 0);
  EXPECT_EQ(StartDatabaseVersion, 435);
  EXPECT_FALSE(m->EngineWarehouseConnection().Connected());  // the check closes what it opened
}

TEST(ConfigurationCheck, NewerWarehouseIsLoggedAndLeftAlone) {
  QString file;
  NewWarehouseModule(&file);
  SetStoredVersion(file, 436);
  auto m = Reopen(file);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_EQ(log.Count(QStringLiteral("Database version: 436 - Warning: This executable was compiled for database "
                                     "version 435 - NOT RECOMMENDED !!!!!")),
            1);
  EXPECT_EQ(m->GetDatabaseVersion(), 436);
}

TEST(ConfigurationCheck, SecondModuleOnTheSameDatabaseDoesNotCheckAgain) {
  QString file;
  NewWarehouseModule(&file);
  auto first = Reopen(file);
  first->CheckDatabaseConfiguration();
  TEngineWarehouseDataModule second(dt_Access, JetConnectionString(file));
  LogCapture log;
  second.CheckDatabaseConfiguration();
  EXPECT_TRUE(log.lines.filter(QStringLiteral("Database version")).isEmpty());
}

TEST(ConfigurationCheck, SwitchedOffCheckStillReadsTheVersion) {
  QString file;
  NewWarehouseModule(&file);
  SetStoredVersion(file, 430);
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
    reg.WriteBool(QStringLiteral("Check database configuration at start"), false);
  }
  TUpgradeStepTable steps;
  bool ran = false;
  steps.Add(430, [&](TUpgradeStepContext&) { ran = true; });
  auto m = Reopen(file, &steps);
  m->CheckDatabaseConfiguration();
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
    reg.DeleteValue(QStringLiteral("Check database configuration at start"));
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(StartDatabaseVersion, 430);
}

// A step that fails rolls back its own changes only; the steps before it stay committed, the
// stored version stays at the failed step, and a later run resumes there.
TEST(UpgradeDriver, FailingStepRollsBackThatStepAlone) {
  QString file;
  NewWarehouseModule(&file);
  SetStoredVersion(file, 431);
  TUpgradeStepTable steps;
  steps.Add(431, [](TUpgradeStepContext& c) {
    c.Query.SetSQL(QStringLiteral("CREATE TABLE StepOne (ID int)"));
    c.Query.ExecSQL();
  });
  bool fail = true;
  steps.Add(432, [&](TUpgradeStepContext& c) {
    c.Query.SetSQL(QStringLiteral("CREATE TABLE StepTwo (ID int)"));
    c.Query.ExecSQL();
    c.Query.SetSQL(QStringLiteral("INSERT INTO StepTwo (ID) VALUES (1)"));
    c.Query.ExecSQL();
    if (fail) throw Exception(QStringLiteral("step two failed"));
  });
  {
    auto m = Reopen(file, &steps);
    LogCapture log;
    EXPECT_THROW(m->CheckDatabaseConfiguration(), Exception);
    EXPECT_EQ(log.Count(QStringLiteral("RollBack transaction 432 with message: step two failed")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("Transaction 432 rollbacked")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("!! DATABASE UPGRADE FAILED !!")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("Transaction 431 committed")), 1);
    EXPECT_EQ(StartDatabaseVersion, 432);
    m->EngineWarehouseConnection().Open();
    EXPECT_EQ(m->GetDatabaseVersion(), 432);
    EXPECT_TRUE(TableExists(*m, QStringLiteral("StepOne")));
    EXPECT_FALSE(TableExists(*m, QStringLiteral("StepTwo")));
  }
  fail = false;
  auto m = Reopen(file, &steps);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_EQ(log.Count(QStringLiteral("Database version @ start: 432")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("Transaction 434 committed")), 1);
  m->EngineWarehouseConnection().Open();
  EXPECT_EQ(m->GetDatabaseVersion(), 435);
  EXPECT_TRUE(TableExists(*m, QStringLiteral("StepTwo")));
  // History rows for 434 and 435 besides the one of the new warehouse.
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM DatabaseUpdateHistory WHERE uDbVersion = 435")).toInt(), 2);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM DatabaseUpdateHistory WHERE uDbVersion = 434")).toInt(), 1);
}

// A step that sets the version itself: the pass of 25 ends at 27, so the step of 26 never runs.
TEST(UpgradeDriver, StepMaySetTheVersionItself) {
  QString file;
  NewWarehouseModule(&file);
  SetStoredVersion(file, 25);
  TUpgradeStepTable steps;
  bool ran26 = false;
  int dialectStep = -1;
  steps.Add(25, [](TUpgradeStepContext&) { StartDatabaseVersion = 26; });
  steps.Add(26, [&](TUpgradeStepContext&) { ran26 = true; });
  steps.Add(300, [&](TUpgradeStepContext&) { dialectStep = 0; });
  steps.Add(300, dt_Access, [&](TUpgradeStepContext& c) { dialectStep = static_cast<int>(c.DatabaseType) + 10; });
  auto m = Reopen(file, &steps);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_FALSE(ran26);
  EXPECT_EQ(dialectStep, 10);  // the Access step takes precedence over the common one
  EXPECT_EQ(log.Count(QStringLiteral("Transaction 26 committed")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("DB Version 26")), 0);
  EXPECT_EQ(log.Count(QStringLiteral("DB Version 27")), 1);
  EXPECT_EQ(StartDatabaseVersion, 435);
}

TEST(DatabaseVersion, MissingStateTableIsMinusOneButAnUnreadableOneRaises) {
  auto m = NewWarehouseModule();
  m->EngineWarehouseConnection().Open();
  ASSERT_TRUE(Exec(*m, QStringLiteral("DELETE FROM [Database State]")));
  EXPECT_EQ(m->GetDatabaseVersion(), 0);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE [Database State]")));
  ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TABLE [Database State] (Other int)")));
  EXPECT_THROW(m->GetDatabaseVersion(), Exception);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE [Database State]")));
  EXPECT_EQ(m->GetDatabaseVersion(), -1);
}

TEST(DatabaseCheckKey, DataSourceAndCatalogue) {
  struct Row {
    const char* connection;
    const char* key;
  } rows[] = {
      {"Provider=SQLOLEDB.1;Data Source=srv1; Initial Catalog = EW ;User Id=x", "SRV1-EW"},
      {"Provider=SQLOLEDB.1;;initial catalog=ew", "-EW"},
      {"Provider=Microsoft.Jet.OLEDB.4.0", "-"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TEngineWarehouseDataModule::DatabaseCheckKey(QLatin1String(r.connection)).toStdString(), r.key) << r.connection;
}

TEST(UpgradeHelpers, BracketSpacedName) {
  for (auto [in, out] : {std::pair{"Invoice Lines", "[Invoice Lines]"}, std::pair{"[Invoice Lines]", "[Invoice Lines]"},
                         std::pair{"InvoiceLines", "InvoiceLines"}}) {
    QString name = QLatin1String(in);
    TEngineWarehouseDataModule::BracketSpacedName(name);
    EXPECT_EQ(name.toStdString(), out);
  }
}

TEST(UpgradeHelpers, VATReturnHistoryPeriod) {
  struct Row {
    int type, period, year;
    QDate start, end;
  } rows[] = {
      {2, 3, 2012, QDate(2012, 7, 1), QDate(2012, 9, 30)},
      {2, 9, 2012, QDate(2012, 10, 1), QDate(2012, 12, 31)},
      {1, 2, 2012, QDate(2012, 2, 1), QDate(2012, 2, 29)},
      {5, 1, 2013, QDate(2013, 1, 1), QDate(2013, 12, 31)},
  };
  for (const auto& r : rows) {
    TDateTime s = 0, e = 0;
    TEngineWarehouseDataModule::GetVATReturnHistoryPeriod(r.type, r.period, r.year, s, e);
    EXPECT_EQ(SerialToDate(s), r.start) << r.type << "/" << r.period;
    EXPECT_EQ(SerialToDate(e), r.end) << r.type << "/" << r.period;
  }
}

}  // namespace

namespace {

// With nothing configured, the module resolves the embedded warehouse in the data folder, and the
// first check creates it there at version 435 (here straight from the description).
TEST(EmbeddedWarehouse, FirstCheckCreatesTheFileInTheDataFolder) {
  ResetWarehouseUnitState();
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("data"));
  qputenv("DOVRIN_DATA_DIR", folder.toUtf8());
  const QString file = folder + QStringLiteral("/EngineWarehouse.mdb");
  ASSERT_FALSE(QFileInfo::exists(file));
  TEngineWarehouseDataModule m;
  m.SetUpgradeSteps(&NoUpgradeSteps());
  EXPECT_EQ(m.GetDatabaseType(), dt_Access);
  EXPECT_EQ(JetDatabaseFile(m.GetConnectionString()), file);
  LogCapture log;
  m.CheckDatabaseConfiguration();
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(StartDatabaseVersion, 435);
  EXPECT_EQ(log.Count(QStringLiteral("Database version: 435 - no update required")), 1);
  // On a local disk: the write-ahead log, as the log says.
  EXPECT_EQ(log.Count(QStringLiteral("Warehouse journal: write-ahead log (WAL), synchronous=FULL")), 1);
}

// With upgrade steps present, a new file gets only the base tables, and the steps carry it from
// the start; the driver then runs every pass from -1.
TEST(EmbeddedWarehouse, WithStepsANewFileStartsFromTheBaseTables) {
  ResetWarehouseUnitState();
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("base")) + QStringLiteral("/w.mdb");
  TUpgradeStepTable steps;
  std::vector<int> ran;
  steps.Add(-1, [&](TUpgradeStepContext& c) {
    ran.push_back(-1);
    c.Query.SetSQL(QStringLiteral("CREATE TABLE [Database State] (Version int)"));
    c.Query.ExecSQL();
    c.Query.SetSQL(QStringLiteral("INSERT INTO [Database State] (Version) VALUES (-1)"));
    c.Query.ExecSQL();
  });
  steps.Add(433, [&](TUpgradeStepContext& c) {
    ran.push_back(433);
    const auto* t = FindWarehouseTable(QStringLiteral("DatabaseUpdateHistory"));
    for (const QString& s : WarehouseCreateTableStatements(*t, c.DatabaseType)) {
      c.Query.SetSQL(s);
      c.Query.ExecSQL();
    }
  });
  TEngineWarehouseDataModule m(dt_Access, JetConnectionString(file));
  m.SetUpgradeSteps(&steps);
  m.CheckDatabaseConfiguration();
  EXPECT_EQ(ran, (std::vector<int>{-1, 433}));
  m.EngineWarehouseConnection().Open();
  EXPECT_EQ(m.GetDatabaseVersion(), 435);
  EXPECT_TRUE(TableExists(m, QStringLiteral("Documents")));
  EXPECT_FALSE(TableExists(m, QStringLiteral("Inbox")));  // no step here creates it
  EXPECT_EQ(Scalar(m, QStringLiteral("SELECT COUNT(*) FROM DatabaseUpdateHistory")).toInt(), 2);  // 434 and 435
}

// An empty file (a first start killed before its base tables were committed) is made into a
// warehouse; a file that is not a warehouse at all makes the check fail and stays as it was.
TEST(EmbeddedWarehouse, EmptyFileIsCompletedAndAForeignFileIsLeftAlone) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("left"));
  const QString empty = folder + QStringLiteral("/empty.mdb");
  QFile(empty).open(QIODevice::WriteOnly);
  ASSERT_EQ(QFileInfo(empty).size(), 0);
  {
    LogCapture log;
    Reopen(empty, &NoUpgradeSteps())->CheckDatabaseConfiguration();
    EXPECT_EQ(StartDatabaseVersion, 435);
    // Made a database only by the check, the file gets its journal within the same check.
    EXPECT_EQ(log.Count(QStringLiteral("Warehouse journal: write-ahead log (WAL), synchronous=FULL")), 1);
  }

  const QString foreign = folder + QStringLiteral("/foreign.mdb");
  const QByteArray bytes(4096, 'x');
  {
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  EXPECT_THROW(Reopen(foreign, &NoUpgradeSteps())->CheckDatabaseConfiguration(), Exception);
  QFile file(foreign);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes);
}

// A database file of another program (tables, but none of a warehouse's) is refused at every start
// and left as it was, byte for byte, its journal mode too (as sqlite3 reads it), whether it keeps a
// rollback journal or a write-ahead log.
TEST(EmbeddedWarehouse, AFileOfOtherTablesIsRefusedAndLeftAsItWas) {
  for (const char* mode : {"delete", "wal"}) {
    SCOPED_TRACE(mode);
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("other")) + QStringLiteral("/EngineWarehouse.mdb");
    auto sqlite3 = [&](const QString& sql) {
      QProcess client;
      client.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file, sql});
      EXPECT_TRUE(client.waitForFinished() && client.exitCode() == 0) << client.readAllStandardError().toStdString();
      return QString::fromUtf8(client.readAllStandardOutput());
    };
    sqlite3(QStringLiteral("PRAGMA journal_mode=%1; CREATE TABLE Notes (ID integer, Note text); INSERT INTO Notes "
                           "VALUES (1, 'kept');")
                .arg(QLatin1String(mode)));
    auto bytes = [&] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    const QString expected = QStringLiteral(
        "The file %1 holds no warehouse: it lacks the tables Documents, Invoice Properties, VAT Returns, Ledgers, "
        "Intrastat, Intrastat Lines, Quarterly Sales Listing, Customer Listing, Error Log, Changes Log, Companies, VAT "
        "Numbers, which every warehouse holds. Move the file away, and the next start creates a new, empty warehouse "
        "in its place; nothing was written to the file.")
                                 .arg(file);
    for (int start = 1; start <= 2; ++start) {
      LogCapture log;
      try {
        Reopen(file)->CheckDatabaseConfiguration();
        ADD_FAILURE() << "start " << start << " passed";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), expected) << start;
      }
      EXPECT_EQ(log.Count(expected), 1) << start;
      EXPECT_EQ(bytes(), before) << start;
      for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        EXPECT_FALSE(QFileInfo::exists(file + suffix)) << start << suffix.toStdString();
    }
    EXPECT_EQ(sqlite3(QStringLiteral("PRAGMA journal_mode; SELECT name FROM sqlite_master; SELECT * FROM Notes;")),
              QLatin1String(mode) + QStringLiteral("\nNotes\n1|kept\n"));
  }
}

// The planner statistics of the invoice-number index as a connection of its own reads them from
// the file: "" without a row.
QString InvoiceNumberStatistics(const QString& file) {
  QString stat;
  const QString name = QStringLiteral("statistics-") + file;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_TRUE(db.open()) << file.toStdString();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = 'Invoice Properties' AND idx = "
                              "'IX_InvoiceProperties_InvoiceNumber'")) &&
        q.next())
      stat = q.value(0).toString();
  }
  QSqlDatabase::removeDatabase(name);
  return stat;
}

// The set-up's planner statistics of the invoice-number index: a new warehouse has them, an
// earlier one without them gets them at its next check, and the statistics that the planner's
// pass wrote from the warehouse's own rows stay as they are.
TEST(EmbeddedWarehouse, TheInvoiceNumberIndexHasPlannerStatisticsFromTheSetUp) {
  QString file;
  NewWarehouseModule(&file);
  const QString setUp = InvoiceNumberStatistics(file);
  ASSERT_FALSE(setUp.isEmpty());
  {
    auto m = Reopen(file);
    m->EngineWarehouseConnection().Open();
    ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE sqlite_stat1")));
  }
  ASSERT_EQ(InvoiceNumberStatistics(file), QString());
  Reopen(file)->CheckDatabaseConfiguration();
  EXPECT_EQ(InvoiceNumberStatistics(file), setUp);
  {
    auto m = Reopen(file);
    m->EngineWarehouseConnection().Open();
    ASSERT_TRUE(Exec(*m, QStringLiteral("UPDATE sqlite_stat1 SET stat = '2000 1 1' WHERE idx = "
                                        "'IX_InvoiceProperties_InvoiceNumber'")));
  }
  Reopen(file)->CheckDatabaseConfiguration();
  EXPECT_EQ(InvoiceNumberStatistics(file), QStringLiteral("2000 1 1"));
}

}  // namespace

namespace {

// Access named as the database type, with no stored connection string: still the embedded file;
// a stored connection string wins.
TEST(EmbeddedWarehouse, ConfiguredAccessWithoutConnectionUsesTheEmbeddedFile) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("data2"));
  qputenv("DOVRIN_DATA_DIR", folder.toUtf8());
  TRegistry reg;
  reg.SetRootKey(GetSentrixRegistryRoot());
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true));
  reg.WriteInteger(QStringLiteral("Database type"), dt_Access);
  {
    TEngineWarehouseDataModule m;
    EXPECT_EQ(m.GetDatabaseType(), dt_Access);
    EXPECT_EQ(JetDatabaseFile(m.GetConnectionString()), folder + QStringLiteral("/EngineWarehouse.mdb"));
  }
  TRegistry settings;
  settings.SetRootKey(GetSentrixRegistryRoot());
  ASSERT_TRUE(settings.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
  settings.WriteString(QStringLiteral("EngineWarehouse Connection String"), JetConnectionString(QStringLiteral("/srv/w.mdb")));
  {
    TEngineWarehouseDataModule m;
    EXPECT_EQ(JetDatabaseFile(m.GetConnectionString()), QStringLiteral("/srv/w.mdb"));
  }
  settings.DeleteValue(QStringLiteral("EngineWarehouse Connection String"));
  reg.DeleteValue(QStringLiteral("Database type"));
}

}  // namespace

namespace {

TEST(UpgradeDriver, TimedStepOfTheSecondRoutineLogsItsDuration) {
  QString file;
  NewWarehouseModule(&file);
  SetStoredVersion(file, 410);
  TUpgradeStepTable steps;
  steps.Add(411, [](TUpgradeStepContext& c) { c.Timed = true; });
  auto m = Reopen(file, &steps);
  LogCapture log;
  m->CheckDatabaseConfiguration();
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("--> Timing for database update 411 took: 0 hours, 0 minutes, 0.")), 1);
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("--> Timing")), 1);
}

}  // namespace
