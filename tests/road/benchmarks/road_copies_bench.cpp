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
// With --doubles the settings have a double invoice number replace the stored copy, a fifth as
// many documents as the run takes are stored before it (by one copy, not timed), and the inbox
// holds, among the distinct documents, a later delivery of each of half of them and a delete task
// of each of the others: the documents per second count those too, and the warehouse must then
// hold each later delivery in place of its copy and none of the deleted ones, with a delete-log
// row for each and no error row. A copy whose pass a lock of another copy ends takes its next
// pass, as the program takes the inbox again; the table says how many passes ended so.
// With --copies-of <program> the copies are that program (another build's benchmark, a
// baseline) started with --copy, on the warehouse and inbox that this one makes.
//
// Run by hand beside the test command's server, from the build folder:
//
//   bash ../scripts/with_test_database.sh "$PWD/test-database" bin/dovrin_road_road_copies_bench \
//     [<documents> [<runs>]] [--doubles] [--copies-of <program>]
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
#include "foundation/reporting_settings_catalogue.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_copies.h"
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
// inbox down the road under its own instance name, pass after pass while a lock of another copy
// ends one, and says "done <stored> <failed> <stopped> <passes ended by a lock>".
int Copy(const QString& ConnectionString) {
  try {
    MakeInstanceNameUnique();
    road::TRoadWarehouse road(dt_MySQL, ConnectionString);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    road::TInboxRun run;
    int endedByALock = 0;
    for (;;) {
      try {
        run = road.ProcessInbox(InstanceName());
        break;
      } catch (const Exception& e) {
        if (e.Kind() != TFailureKind::Lock || ++endedByALock > 100) throw;
      }
    }
    std::printf("done %d %d %d %d\n", run.Stored, run.Failed, run.Stopped, endedByALock);
    std::fflush(stdout);
    for (const QString& refused : run.NotStored) std::fprintf(stderr, "not stored: %s\n", qPrintable(refused));
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "copy: %s\n", qPrintable(e.Message()));
    return 1;
  }
}

// What the run's options ask for.
struct TOptions {
  int Documents = 2000;
  int Runs = 1;
  bool Doubles = false;
  QString CopyProgram;  // empty: this program
};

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
  int EndedByALock = 0;                      // passes that a lock of another copy ended
  int Items = 0;                             // documents of the inbox when the copies start
  long long Documents = -1, InboxLeft = -1, ErrorRows = -1, DistinctInvoices = -1, DeleteLogRows = -1;
  long long ExpectedDocuments = 0, ExpectedDeleteLogRows = 0;
  bool CopiesEnded = true;
};

// A copy of this program started with --copy.
class TCopyProcess {
 public:
  bool Start(const QString& Program, const QString& ConnectionString) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(Program, {QStringLiteral("--copy"), ConnectionString});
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

// The road of a new server warehouse for --doubles: a fifth as many documents as Documents stored
// with the settings that have a double replace the stored copy, then the inbox of the Documents
// distinct ones with, after every fifth, a later delivery of one of the stored (the even ones) or
// its delete task (the odd ones).
road::TQueuedRoad QueuedRoadWithDoubles(std::unique_ptr<dovrin::test::ServerDatabase>& Database, int Documents,
                                        TRound& Round) {
  road::TQueuedRoad queued;
  std::unique_ptr<road::TRoadWarehouse> w = road::NewRoadWarehouse(road::kMySQLWarehouse, Database);
  if (!w) {
    std::printf("The test server cannot be had: %s\n", qPrintable(Database->Problem()));
    return queued;
  }
  dovrin::test::TReportingDocumentGenerator generator(42);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  queued.Company = w->AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  w->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  w->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  w->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  const int stored = Documents / 5;
  std::vector<dovrin::test::TGeneratedDocument> before;
  for (int i = 1; i <= stored; ++i) {
    before.push_back(generator.Next(kLines));
    if (!w->Queue(before.back(), QStringLiteral("stored%1.xml").arg(i))) return queued;
  }
  if (w->ProcessInbox().Stored != stored) {
    std::printf("the documents stored before the run were not all stored\n");
    return queued;
  }
  int again = 0;
  for (int i = 1; i <= Documents; ++i) {
    const dovrin::test::TGeneratedDocument document = generator.Next(kLines);
    queued.LastInvoice = document.InvoiceNumber;
    if (!w->Queue(document, QStringLiteral("doc%1.xml").arg(i))) return queued;
    if (i % 5 != 0 || again >= stored) continue;
    const dovrin::test::TGeneratedDocument& copy = before[again];
    const bool task = again % 2 == 1;
    if (!w->Queue(task ? road::DeleteTask(copy) : road::Variant(copy, copy.InvoiceNumber),
                  QStringLiteral("again%1.xml").arg(++again)))
      return queued;
  }
  Round.Items = Documents + again;
  Round.ExpectedDocuments = stored + Documents - again / 2;
  Round.ExpectedDeleteLogRows = again;
  queued.Road = std::move(w);
  return queued;
}

// One number of copies on a new warehouse; false when the server cannot be had.
bool RunCopies(int Copies, const TOptions& Options, TRound& Round, QString& Plan) {
  Round.Copies = Copies;
  std::unique_ptr<dovrin::test::ServerDatabase> database;
  road::TQueuedRoad queued;
  if (Options.Doubles) {
    queued = QueuedRoadWithDoubles(database, Options.Documents, Round);
  } else {
    queued = road::NewQueuedRoad(road::kMySQLWarehouse, database, Options.Documents, kLines);
    Round.Items = Options.Documents;
    Round.ExpectedDocuments = Options.Documents;
  }
  if (!queued.Road) return false;
  road::TRoadWarehouse* const w = queued.Road.get();
  const int company = queued.Company;
  const QString& lastInvoice = queued.LastInvoice;
  const QString name = database->Name();
  const QString program = Options.CopyProgram.isEmpty() ? QCoreApplication::applicationFilePath() : Options.CopyProgram;
  std::vector<std::unique_ptr<TCopyProcess>> copies;
  for (int c = 0; c < Copies; ++c) {
    copies.push_back(std::make_unique<TCopyProcess>());
    if (!copies.back()->Start(program, database->ConnectionString())) {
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
      Round.EndedByALock += done.value(4).toInt();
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
  Round.DeleteLogRows = ClientValue(name, QStringLiteral("SELECT COUNT(*) FROM DeleteLog"));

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
  TOptions options;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--doubles") {
      options.Doubles = true;
    } else if (arg == "--copies-of" && i + 1 < argc) {
      options.CopyProgram = QString::fromLocal8Bit(argv[++i]);
    } else {
      numbers.push_back(std::atoi(argv[i]));
    }
  }
  if (!numbers.empty()) options.Documents = numbers[0];
  if (numbers.size() > 1) options.Runs = numbers[1];
  if (options.Documents <= 0 || options.Runs <= 0 || numbers.size() > 2) {
    std::fprintf(stderr, "usage: %s [<documents> [<runs>]] [--doubles] [--copies-of <program>]\n", argv[0]);
    return 2;
  }
  if (!road::RoadCanRun()) return 1;
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("load average of the machine at the start: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::vector<TRound> rounds;
  QString plan;
  for (int run = 1; run <= options.Runs; ++run)
    for (int copies = 1; copies <= kMaxCopies; ++copies) {
      TRound round;
      if (!RunCopies(copies, options, round, plan)) return 1;
      std::printf("run %d, %d copies: %.1f documents/s\n", run, copies, round.Items / round.Seconds);
      std::fflush(stdout);
      rounds.push_back(round);
    }
  getloadavg(load, 3);
  std::printf("load average of the machine at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);

  std::printf("\n%d distinct documents of %d lines on a MySQL warehouse of the test server%s%s\n", options.Documents, kLines,
              options.Doubles ? ", with later deliveries and delete tasks of stored invoices among them" : "",
              options.CopyProgram.isEmpty() ? "" : qPrintable(QStringLiteral(", copies of ") + options.CopyProgram));
  std::printf("copies  documents/s  row lock waits  wait time (s)  statements  stored  failed  stopped  passes ended  "
              "Documents  invoices  inbox left  error rows  delete log  not kept\n");
  std::printf("                 (per 2,000 documents)           (per stored)                    by a lock\n");
  bool lost = false;
  for (const TRound& r : rounds) {
    const double per = 2000.0 / r.Items;
    const long long missing = r.ExpectedDocuments - r.Documents +
                              (options.Doubles ? r.ExpectedDeleteLogRows - r.DeleteLogRows + r.ErrorRows + r.InboxLeft : 0);
    lost = lost || missing != 0 || !r.CopiesEnded;
    std::printf("%6d  %11.1f  %14.0f  %13.1f  %10.2f  %6d  %6d  %7d  %12d  %9lld  %8lld  %10lld  %10lld  %10lld  %8lld%s\n",
                r.Copies, r.Items / r.Seconds, r.Locks.Waits * per, r.Locks.Milliseconds * per / 1000.0,
                r.Stored > 0 ? static_cast<double>(r.Locks.Statements) / r.Stored : 0.0, r.Stored, r.Failed, r.Stopped,
                r.EndedByALock, r.Documents, r.DistinctInvoices, r.InboxLeft, r.ErrorRows, r.DeleteLogRows, missing,
                r.CopiesEnded ? "" : "  (a copy did not end well)");
  }
  std::printf("\nThe server's plan of the double-invoice count on the last warehouse (EXPLAIN):\n%s", qPrintable(plan));
  return lost ? 1 : 0;
}
