// What the database server of the test command is asked for by the engine's road and by the opens
// of the database layer's connections, counted by the server itself (its Questions, the statements
// its clients sent, and Com_stmt_prepare, the statements they prepared), read by the server's own
// client before and after; the reads themselves are taken off.
//   - The road: <documents> distinct generated documents of ten lines, all of one quarter, queued
//     in the inbox of a new MySQL warehouse, then taken down the road in one pass (claimed,
//     validated with auto-fill, stored), through the MySQL driver and through ODBC. Per document:
//     the server's statements and prepared statements while the road works.
//   - The opens: <opens> connections opened and closed of each kind of source: the MySQL driver,
//     and through ODBC a data source as it stands, one whose session takes latin1, one that asks
//     the driver to reconnect by itself, one with an initial statement of its own, one that runs
//     several statements of a text. Per open: the server's statements and prepared statements.
//
// Run by hand beside the test command's server, from the build folder:
//
//   bash ../scripts/with_test_database.sh "$PWD/test-database" bin/dovrin_road_road_server_bench
//     [--road MySQL|ODBC] [<documents> [<opens>]]
//
// With --road, only that road runs, and no opens: for the instructions per document, inclusive in
// the road's processing function, as valgrind's callgrind counts them (its total divided by the
// documents) under valgrind --tool=callgrind --toggle-collect='road::TRoadWarehouse::ProcessInbox*'.
// Exit code 1 where the server cannot be had or a document is not stored.

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"

namespace {

constexpr int kLines = 10;

// The server's statements and prepared statements so far.
struct TServerCounts {
  long long Statements = -1;
  long long Prepared = -1;
  TServerCounts operator-(const TServerCounts& Other) const {
    return {Statements - Other.Statements, Prepared - Other.Prepared};
  }
};

TServerCounts ServerCounts(const QString& Database) {
  TServerCounts counts;
  for (const QStringList& row : dovrin::test::ServerClientRows(
           Database, QStringLiteral("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                    "WHERE VARIABLE_NAME IN ('QUESTIONS', 'COM_STMT_PREPARE')"))) {
    if (row.size() < 2) continue;
    if (row[0] == QLatin1String("QUESTIONS")) counts.Statements = row[1].toLongLong();
    if (row[0] == QLatin1String("COM_STMT_PREPARE")) counts.Prepared = row[1].toLongLong();
  }
  return counts;
}

// What a read of the counts adds to them.
TServerCounts ReadCost(const QString& Database) {
  const TServerCounts first = ServerCounts(Database);
  return ServerCounts(Database) - first;
}

// The road on a new warehouse of that kind; false where it cannot run.
bool Road(const road::TWarehouseKind& Kind, int Documents) {
  std::unique_ptr<dovrin::test::ServerDatabase> database;
  const road::TQueuedRoad queued = road::NewQueuedRoad(Kind, database, Documents, kLines);
  if (!queued.Road) return false;
  road::TRoadWarehouse* const w = queued.Road.get();
  const QString name = database->Name();
  const TServerCounts cost = ReadCost(name);
  const TServerCounts before = ServerCounts(name);
  const road::TInboxRun run = w->ProcessInbox();
  const TServerCounts used = ServerCounts(name) - before - cost;
  std::printf("road on the %s warehouse, %d documents: %.2f statements and %.2f prepared statements per document "
              "(stored %d, failed %d, stopped %d)\n",
              Kind.Name, Documents, double(used.Statements) / Documents, double(used.Prepared) / Documents,
              run.Stored, run.Failed, run.Stopped);
  for (const QString& refused : run.NotStored) std::printf("  not stored: %s\n", qPrintable(refused));
  return run.Stored == Documents;
}

// Opens and closes connections of each kind of source.
bool Opens(int Count) {
  const dovrin::test::ServerDatabase database("DOVRIN_ODBC_TEST");
  const QString mysql = qEnvironmentVariable("DOVRIN_MYSQL_TEST");
  if (!database.Ready() || mysql.isEmpty()) {
    std::printf("The test server cannot be had: %s\n", qPrintable(database.Problem()));
    return false;
  }
  const QString odbc = database.ConnectionString();
  const struct {
    const char* name;
    QString connectionString;
  } sources[] = {
      {"MySQL driver", dovrin::test::WithDatabase(mysql, database.Name())},
      {"ODBC data source", odbc},
      {"ODBC, session in latin1", odbc + QStringLiteral(";CHARSET=latin1")},
      {"ODBC, AUTO_RECONNECT=1", odbc + QStringLiteral(";AUTO_RECONNECT=1")},
      {"ODBC, INITSTMT of its own", odbc + QStringLiteral(";INITSTMT={SET @own = 1}")},
      {"ODBC, MULTI_STATEMENTS", odbc + QStringLiteral(";OPTION=67108864")},
  };
  const TServerCounts cost = ReadCost(database.Name());
  for (const auto& source : sources) {
    const TServerCounts before = ServerCounts(database.Name());
    try {
      for (int i = 0; i < Count; ++i) {
        TADOConnection c(source.connectionString);
        c.Open();
        c.Close();
      }
    } catch (const Exception& e) {
      std::printf("%s: %s\n", source.name, qPrintable(e.Message()));
      return false;
    }
    const TServerCounts used = ServerCounts(database.Name()) - before - cost;
    std::printf("%d opens, %s: %.2f statements and %.2f prepared statements per open\n", Count, source.name,
                double(used.Statements) / Count, double(used.Prepared) / Count);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  std::string only;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--road") == 0 && i + 1 < argc)
      only = argv[++i];
    else
      numbers.push_back(std::atoi(argv[i]));
  }
  const int documents = numbers.size() > 0 ? numbers[0] : 200;
  const int opens = numbers.size() > 1 ? numbers[1] : 200;
  if (documents <= 0 || opens <= 0 || (!only.empty() && only != "MySQL" && only != "ODBC")) {
    std::fprintf(stderr, "usage: %s [--road MySQL|ODBC] [<documents> [<opens>]]\n", argv[0]);
    return 2;
  }
  if (!road::RoadCanRun()) return 1;
  bool ok = true;
  for (const road::TWarehouseKind& kind : {road::kMySQLWarehouse, road::kODBCWarehouse}) {
    if (only.empty() || only == kind.Name) ok = Road(kind, documents) && ok;
  }
  if (only.empty()) ok = Opens(opens) && ok;
  return ok ? 0 : 1;
}
