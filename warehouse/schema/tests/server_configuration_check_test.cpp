// The configuration check on a database of the test server, through either driver: a database
// that holds no warehouse is refused before anything is written to it (the server's own client
// lists what it holds), at every start; one that holds a warehouse starts as before.

#include "warehouse/schema/warehouse_data_module.h"

#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tables of a warehouse that every version holds, as a MySQL-family server names them.
const QString kBaseTables = QStringLiteral(
    "Documents, Invoice_Properties, VAT_Returns, Ledgers, Intrastat, Intrastat_Lines, Quarterly_Sales_Listing, "
    "Customer_Listing, Error_Log, Changes_Log, Companies, VAT_Numbers");

class ServerConfigurationCheck : public ::testing::TestWithParam<dovrin::test::ServerRoad> {
 protected:
  // What the database holds, as the server's own client lists it: each table with its rows.
  static std::vector<QStringList> Holds(const dovrin::test::ServerDatabase& Database) {
    std::vector<QStringList> held;
    for (const QStringList& table : dovrin::test::ServerClientRows(Database.Name(), QStringLiteral("SHOW TABLES")))
      for (const QStringList& row : dovrin::test::ServerClientRows(
               Database.Name(), QStringLiteral("SELECT * FROM `%1`").arg(table.value(0))))
        held.push_back(QStringList{table.value(0)} + row);
    return held;
  }
  static std::vector<QStringList> Tables(const dovrin::test::ServerDatabase& Database) {
    return dovrin::test::ServerClientRows(Database.Name(), QStringLiteral("SHOW TABLES"));
  }

  // The message of the configuration check of a new run; empty where it passed.
  static QString Start(const dovrin::test::ServerDatabase& Database) {
    ResetWarehouseUnitState();
    TEngineWarehouseDataModule module(dt_MySQL, Database.ConnectionString());
    try {
      module.CheckDatabaseConfiguration();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
};

TEST_P(ServerConfigurationCheck, ADatabaseWithoutAWarehouseIsRefusedAndLeftAsItIs) {
  const struct {
    const char* name;
    std::vector<const char*> setUp;  // run by the server's own client
    QString missing;
  } cases[] = {
      {"an empty database", {}, kBaseTables},
      {"the tables that a failed first start of an earlier version left",
       {"CREATE TABLE Database_State (Version int NULL)", "INSERT INTO Database_State (Version) VALUES (1)",
        "CREATE TABLE Extrastat (ID int NOT NULL, Extrastat_Code varchar(20))"},
       kBaseTables},
      {"another program's tables", {"CREATE TABLE Customers (ID int, Name varchar(50))", "INSERT INTO Customers VALUES (1, 'A')"},
       kBaseTables},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dovrin::test::ServerDatabase database(GetParam().variable);
    DOVRIN_REQUIRE_SERVER_DATABASE(database);
    for (const char* statement : c.setUp) dovrin::test::ServerClientRows(database.Name(), QLatin1String(statement));
    const std::vector<QStringList> before = Holds(database);
    const std::size_t tables = Tables(database).size();
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      warehouse_test::LogCapture log;
      const QString message = Start(database);
      EXPECT_TRUE(message.startsWith(
          QStringLiteral("The database that the setting \"EngineWarehouse Connection String\" names holds no warehouse: "
                         "it lacks the tables ") +
          c.missing +
          QStringLiteral(", which every warehouse holds. The program makes no warehouse on a database server: the "
                         "setting must name the database that holds the warehouse. Nothing was written to the "
                         "database. (Documents: ")))
          << message.toStdString();
      // The server's own answer, as MariaDB words it.
      EXPECT_TRUE(message.contains(QStringLiteral("Table '%1.Documents' doesn't exist").arg(database.Name())))
          << message.toStdString();
      EXPECT_EQ(log.Count(message), 1);
      EXPECT_EQ(Tables(database).size(), tables);
      EXPECT_EQ(Holds(database), before);
    }
  }
}

// A warehouse that lacks one of the tables is none either; the message names the table.
TEST_P(ServerConfigurationCheck, AWarehouseWithoutItsDocumentsIsRefused) {
  dovrin::test::ServerDatabase database(GetParam().variable);
  DOVRIN_REQUIRE_SERVER_DATABASE(database);
  warehouse_test::CreateServerWarehouse(dt_MySQL, database.ConnectionString());
  dovrin::test::ServerClientRows(database.Name(), QStringLiteral("DROP TABLE Documents"));
  const std::size_t tables = Tables(database).size();
  const QString message = Start(database);
  EXPECT_TRUE(message.contains(QStringLiteral("it lacks the tables Documents, which every warehouse holds.")))
      << message.toStdString();
  EXPECT_EQ(Tables(database).size(), tables);
}

TEST_P(ServerConfigurationCheck, AWarehouseStartsAsBefore) {
  dovrin::test::ServerDatabase database(GetParam().variable);
  DOVRIN_REQUIRE_SERVER_DATABASE(database);
  warehouse_test::CreateServerWarehouse(dt_MySQL, database.ConnectionString());
  warehouse_test::LogCapture log;
  EXPECT_EQ(Start(database), QString());
  EXPECT_EQ(log.Count(QStringLiteral("Database version: 435 - no update required")), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerConfigurationCheck, ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
