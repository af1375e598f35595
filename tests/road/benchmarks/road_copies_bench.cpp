// Copies of the program side by side on one MySQL warehouse of the test command's server: 1, 2
// and 3 copies (processes of their own, this program started again with --copy) take 2,000
// distinct generated documents of ten lines, all of one quarter and one reporter, from the
// database inbox, each in its own passes over the inbox as the program takes it. The documents
// are queued before the copies start; the copies are let go at one moment. Per number of copies,
// in one table: documents per second from that moment until the last copy is done, InnoDB's row
// lock waits and their time (the server's Innodb_row_lock_waits and Innodb_row_lock_time, read
// before and after by the server's own client) per 2,000 documents, the statements that the
// server was sent meanwhile (its Questions, a few of them the reads of this program's own client)
// per stored document, and what the warehouse holds
// then, counted by the server's own client: stored documents and their distinct invoice numbers,
// inbox rows left, error-log rows, and the documents not stored. Then
// the server's plan (EXPLAIN) of the double-invoice count on the filled warehouse.
//
// Run by hand beside the test command's server, from the build folder:
//
//   bash ../scripts/with_test_database.sh "$PWD/test-database" bin/dovrin_road_road_copies_bench [<documents> [<runs>]]
//
// <runs> (1 by default) repeats the three, each on a new warehouse. Exit code 1 where the server
// cannot be had, a copy fails or a document is not stored.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/instance_name.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/invoice_counts.h"

namespace {

constexpr int kLines = 10;
constexpr int kMaxCopies = 3;

// A copy: opens the warehouse, says "ready", waits for a line, takes every document of the
// inbox down the road under its own instance name and says "done <stored> <failed> <stopped>".
int Copy(const QString& ConnectionString) {
  try {
    MakeInstanceNameUnique();
    road::TRoadWarehouse road(dt_MySQL, ConnectionString);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    const road::TInboxRun run = road.ProcessInbox(InstanceName());
    std::printf("done %d %d %d\n", run.Stored, run.Failed, run.Stopped);
    std::fflush(stdout);
    for (const QString& refused : run.NotStored) std::fprintf(stderr, "not stored: %s\n", qPrintable(refused));
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "copy: %s\n", qPrintable(e.Message()));
    return 1;
  }
}

// The first value of a statement as the server's own client prints it; -1 without one.
long long ClientValue(const QString& Database, const QString& Sql, int Column = 0) {
  const std::vector<QStringList> rows = dovrin::test::ServerClientRows(Database, Sql);
  if (rows.empty() || rows[0].size() <= Column) return -1;
  bool ok = false;
  const long long value = rows[0][Column].toLongLong(&ok);
  return ok ? value : -1;
}

struct TRowLocks {
  long long Waits = 0;
  long long Milliseconds = 0;
  long long Statements = 0;
};

TRowLocks RowLocks(const QString& Database) {
  return {ClientValue(Database, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_row_lock_waits'"), 1),
          ClientValue(Database, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_row_lock_time'"), 1),
          ClientValue(Database, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"), 1)};
}

struct TRound {
  int Copies = 0;
  double Seconds = 0;
  TRowLocks Locks;
  int Stored = 0, Failed = 0, Stopped = 0;  // as the copies say
  long long Documents = -1, InboxLeft = -1, ErrorRows = -1, DistinctInvoices = -1;
  bool CopiesEnded = true;
};

// A copy of this program started with --copy.
class TCopyProcess {
 public:
  bool Start(const QString& ConnectionString) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--copy"), ConnectionString});
    return process_.waitForStarted(30000) && Line() == QLatin1String("ready");
  }
  void Go() {
    process_.write("go\n");
    process_.waitForBytesWritten(10000);
  }
  QString Line() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(-1)) return QString();
    return QString::fromUtf8(process_.readLine()).trimmed();
  }
  bool End() {
    process_.closeWriteChannel();
    return process_.waitForFinished(-1) && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }

 private:
  QProcess process_;
};

// One number of copies on a new warehouse; false when the server cannot be had.
bool RunCopies(int Copies, int Documents, TRound& Round, QString& Plan) {
  Round.Copies = Copies;
  std::unique_ptr<dovrin::test::ServerDatabase> database;
  const road::TQueuedRoad queued = road::NewQueuedRoad(road::kMySQLWarehouse, database, Documents, kLines);
  if (!queued.Road) return false;
  road::TRoadWarehouse* const w = queued.Road.get();
  const int company = queued.Company;
  const QString& lastInvoice = queued.LastInvoice;
  const QString name = database->Name();
  std::vector<std::unique_ptr<TCopyProcess>> copies;
  for (int c = 0; c < Copies; ++c) {
    copies.push_back(std::make_unique<TCopyProcess>());
    if (!copies.back()->Start(database->ConnectionString())) {
      std::printf("copy %d did not start\n", c + 1);
      return false;
    }
  }
  const TRowLocks before = RowLocks(name);
  QElapsedTimer clock;
  clock.start();
  for (auto& copy : copies) copy->Go();
  for (auto& copy : copies) {
    const QStringList done = copy->Line().split(u' ');
    if (done.value(0) == QLatin1String("done")) {
      Round.Stored += done.value(1).toInt();
      Round.Failed += done.value(2).toInt();
      Round.Stopped += done.value(3).toInt();
    } else {
      Round.CopiesEnded = false;
    }
  }
  Round.Seconds = clock.nsecsElapsed() / 1e9;
  for (auto& copy : copies) Round.CopiesEnded = copy->End() && Round.CopiesEnded;
  const TRowLocks after = RowLocks(name);
  Round.Locks = {after.Waits - before.Waits, after.Milliseconds - before.Milliseconds,
                 after.Statements - before.Statements};
  Round.Documents = ClientValue(name, QStringLiteral("SELECT COUNT(*) FROM Documents"));
  Round.DistinctInvoices = ClientValue(name, QStringLiteral("SELECT COUNT(DISTINCT Invoice_Number) FROM Invoice_Properties"));
  Round.InboxLeft = ClientValue(name, QStringLiteral("SELECT COUNT(*) FROM Inbox"));
  Round.ErrorRows = ClientValue(name, QStringLiteral("SELECT COUNT(*) FROM Error_Log WHERE MessageType = 0"));

  // The server's plan of the double-invoice count on the filled warehouse.
  QString count;
  w->Module().EngineWarehouseConnection().SetStatementHook([&](const QString& sql) { count = sql; });
  TInvoiceCounts(w->Module()).GetNumberOfInvoicesInPeriod(company, lastInvoice, EncodeDate(2021, 1, 1),
                                                          EncodeDate(2021, 12, 31), rdtLevel2);
  w->Module().EngineWarehouseConnection().SetStatementHook({});
  Plan.clear();
  for (const QStringList& row : dovrin::test::ServerClientRows(name, QStringLiteral("EXPLAIN ") + count))
    Plan += QStringLiteral("  ") + row.join(QStringLiteral(" | ")) + u'\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--copy") {
    QCoreApplication application(argc, argv);
    KeepCNumericLocale();
    return Copy(QString::fromLocal8Bit(argv[2]));
  }
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  const int documents = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
  if (documents <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: %s [<documents> [<runs>]]\n", argv[0]);
    return 2;
  }
  if (!road::RoadCanRun()) return 1;
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("load average of the machine at the start: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::vector<TRound> rounds;
  QString plan;
  for (int run = 1; run <= runs; ++run)
    for (int copies = 1; copies <= kMaxCopies; ++copies) {
      TRound round;
      if (!RunCopies(copies, documents, round, plan)) return 1;
      std::printf("run %d, %d copies: %.1f documents/s\n", run, copies, documents / round.Seconds);
      std::fflush(stdout);
      rounds.push_back(round);
    }
  getloadavg(load, 3);
  std::printf("load average of the machine at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);

  std::printf("\n%d distinct documents of %d lines on a MySQL warehouse of the test server\n", documents, kLines);
  std::printf("copies  documents/s  row lock waits  wait time (s)  statements  stored  failed  stopped  Documents  "
              "invoices  inbox left  error rows  not stored\n");
  std::printf("                 (per 2,000 documents)           (per stored)\n");
  bool lost = false;
  for (const TRound& r : rounds) {
    const double per = 2000.0 / documents;
    const long long missing = documents - r.Documents;
    lost = lost || missing != 0 || !r.CopiesEnded;
    std::printf("%6d  %11.1f  %14.0f  %13.1f  %10.2f  %6d  %6d  %7d  %9lld  %8lld  %10lld  %10lld  %10lld%s\n",
                r.Copies, documents / r.Seconds, r.Locks.Waits * per, r.Locks.Milliseconds * per / 1000.0,
                r.Stored > 0 ? static_cast<double>(r.Locks.Statements) / r.Stored : 0.0, r.Stored, r.Failed, r.Stopped,
                r.Documents, r.DistinctInvoices, r.InboxLeft, r.ErrorRows, missing,
                r.CopiesEnded ? "" : "  (a copy did not end well)");
  }
  std::printf("\nThe server's plan of the double-invoice count on the last warehouse (EXPLAIN):\n%s", qPrintable(plan));
  return lost ? 1 : 0;
}
