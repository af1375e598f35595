// The program on a warehouse of the test server, pointed at it as a user does: the settings
// "Database type" (3, the MySQL family) and "EngineWarehouse Connection String" in the user's
// file of machine-wide settings, through the MySQL driver and through an ODBC data source. A
// database that holds no warehouse is refused at the start, with the message on standard error
// and in the log, exit code 1, and nothing made in it (the server's own client lists its tables);
// once the database holds a warehouse, the program starts on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <string>

#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

namespace {

struct TRun {
  int exitCode = -1;
  QString errors;
  QString log;
};

class ServerWarehouseStart : public ::testing::TestWithParam<dovrin::test::ServerRoad> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<dovrin::test::ServerDatabase>(GetParam().variable);
    DOVRIN_REQUIRE_SERVER_DATABASE(*server_);
    QDir().mkpath(root_ + QStringLiteral("/registry"));
    // The user's file of machine-wide settings, with the two values and nothing else.
    const QJsonObject values{
        {QStringLiteral("software\\quenlo\\zarn assistant"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("Software\\Quenlo\\Zarn Assistant")},
                     {QStringLiteral("values"),
                      QJsonObject{{QStringLiteral("database type"),
                                   QJsonObject{{QStringLiteral("name"), QStringLiteral("Database type")},
                                               {QStringLiteral("type"), QStringLiteral("integer")},
                                               {QStringLiteral("data"), 3}}}}}}},
        {QStringLiteral("software\\quenlo\\sentrix\\settings"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("SOFTWARE\\Quenlo\\Sentrix\\Settings")},
                     {QStringLiteral("values"),
                      QJsonObject{{QStringLiteral("enginewarehouse connection string"),
                                   QJsonObject{{QStringLiteral("name"), QStringLiteral("EngineWarehouse Connection String")},
                                               {QStringLiteral("type"), QStringLiteral("string")},
                                               {QStringLiteral("data"), server_->ConnectionString()}}}}}}},
    };
    QFile hive(root_ + QStringLiteral("/registry/HKEY_LOCAL_MACHINE.json"));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
    hive.write(QJsonDocument(QJsonObject{{QStringLiteral("keys"), values}}).toJson());
  }

  TRun Start() {
    QDir(root_ + QStringLiteral("/state")).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DOVRIN_EXIT_AFTER_START"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DOVRIN_REGISTRY_DIR"), root_ + QStringLiteral("/registry"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_ + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), root_ + QStringLiteral("/state"));
    environment.insert(QStringLiteral("DOVRIN_DATA_DIR"), root_ + QStringLiteral("/data"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin"), {});
    TRun run;
    if (!dovrin::test::WaitForEnd(process)) {
      process.kill();
      process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    const QString logs = root_ + QStringLiteral("/state/dovrin");
    for (const QString& name : QDir(logs).entryList({QStringLiteral("Log dovrin (*")}, QDir::Files)) {
      if (name.endsWith(QStringLiteral("-EXCEPT-.txt"))) continue;
      QFile file(logs + u'/' + name);
      if (file.open(QIODevice::ReadOnly)) run.log += QString::fromLocal8Bit(file.readAll());
    }
    return run;
  }

  std::vector<QStringList> Tables() { return dovrin::test::ServerClientRows(server_->Name(), QStringLiteral("SHOW TABLES")); }

  const QString root_ = dovrin::test::NewTempFolder(QStringLiteral("user"));
  std::unique_ptr<dovrin::test::ServerDatabase> server_;
};

TEST_P(ServerWarehouseStart, AnEmptyDatabaseIsRefusedUntilItHoldsAWarehouse) {
  const QString refusal = QStringLiteral("The database that the setting \"EngineWarehouse Connection String\" names "
                                         "holds no warehouse: it lacks the tables Documents, ");
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const TRun run = Start();
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(refusal)) << run.errors.toStdString();
    EXPECT_TRUE(run.log.contains(refusal)) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("Database version @ start"))) << run.log.toStdString();
    EXPECT_TRUE(Tables().empty());
  }
  warehouse_test::CreateServerWarehouse(dt_MySQL, server_->ConnectionString());
  const TRun run = Start();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(run.log.contains(QStringLiteral("Database type: MySQL"))) << run.log.toStdString();
  EXPECT_TRUE(run.log.contains(QStringLiteral("Database version: 435 - no update required"))) << run.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerWarehouseStart, ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
