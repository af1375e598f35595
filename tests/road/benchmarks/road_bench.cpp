// The engine's road on an embedded SQLite warehouse over 1,000 and 10,000 generated documents of
// ten lines, all of one quarter: claimed from the database inbox, validated and auto-filled,
// stored with the removal of their inbox rows; then the quarter's Belgian return calculated.
// Beside each, in the same run:
//   - a bare road that does the same durable work by bare prepared statements in the same
//     journal mode, on an inbox that holds the same document texts: per document one claim
//     UPDATE committed, then the document's rows and the DELETE of its inbox row in one
//     transaction. The two take turns a block of 100 documents at a time (road, bare, road,
//     bare, ...), so that a disk that changes its speed meets both, and the medians of the
//     blocks' times per document are compared;
//   - the earlier baseline: the same rows by bare prepared INSERTs alone into a new warehouse,
//     one transaction per document's share, in the same turns;
//   - a bare GROUP BY over the same box rows with the return's join and filters, in turns with
//     the return's calculation.
// Prints the times per document and their ratios, the road's time split, the statements and the
// durable commits per document, the road's peak memory and the query plans of the return's
// statement and of the double-invoice check (as the warehouse's first documents meet it, and
// after the batches' planner statistics). Sizes may be given as arguments. A build whose
// auto-fill still lacks an operation the road needs says which and stops.
//
// With --one-pass the documents of each size are all in the inbox before the road takes them in
// one pass (one batch of the inbox, the planner statistics brought up to date only at its end),
// and the bare road takes the same documents in one go after it.
//
//   build/bin/dovrin_road_road_bench [--one-pass] [<documents> ...]
//
// Instructions per document, inclusive in the road's processing function, as valgrind's callgrind
// counts them (repeatable on a busy machine): one pass over 600 queued documents, and 1,000
// documents in blocks of 100, each printed as "<mode>: <instructions per document>":
//
//   bash tests/road/benchmarks/road_instructions.sh build/bin/dovrin_road_road_bench

#include <sqlite3.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "foundation/date_time.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_journal.h"
#include "platform/jet/jet_translator.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/invoice_counts.h"

namespace {

constexpr int kBlock = 100;
constexpr int kLines = 10;

double Seconds(const std::function<void()>& Work) {
  QElapsedTimer timer;
  timer.start();
  Work();
  return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const std::size_t n = Values.size();
  return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// The peak resident memory of the process since the last reset, in kB.
long PeakMemoryKB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Starts the peak memory anew (where the system lets it), so that a phase measures its own.
void ResetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

sqlite3* Handle(QSqlDatabase Db) { return *static_cast<sqlite3* const*>(Db.driver()->handle().constData()); }

// What SQLite itself does on one connection: the statements it runs (the database layer's own
// among them), the commits that wrote something (each one waits for the disk: a COMMIT after
// changes, or a change made outside a transaction), and the time of the COMMIT statements. A
// commit is judged when the statement that made it has ended, once SQLite has counted the
// statement's own changes.
struct TSqliteCounts {
  sqlite3* Db = nullptr;
  long long Statements = 0;
  long long DurableCommits = 0;
  double CommitSeconds = 0;
  long long Changes = 0;
  bool CommitPending = false;

  void Attach(sqlite3* Handle) {
    Db = Handle;
    Changes = sqlite3_total_changes64(Db);
    sqlite3_trace_v2(Db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &TSqliteCounts::Trace, this);
    sqlite3_commit_hook(Db, &TSqliteCounts::Commit, this);
  }
  void Detach() {
    sqlite3_trace_v2(Db, 0, nullptr, nullptr);
    sqlite3_commit_hook(Db, nullptr, nullptr);
  }
  static int Trace(unsigned Type, void* Context, void* Statement, void* X) {
    auto* counts = static_cast<TSqliteCounts*>(Context);
    if (Type == SQLITE_TRACE_STMT) {
      const char* text = static_cast<const char*>(X);
      if (text && std::strncmp(text, "--", 2) != 0) ++counts->Statements;  // a trigger's part is no statement
    } else if (Type == SQLITE_TRACE_PROFILE) {
      const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(Statement));
      if (text && sqlite3_stricmp(text, "COMMIT") == 0) counts->CommitSeconds += *static_cast<sqlite3_int64*>(X) / 1e9;
      if (counts->CommitPending) {
        counts->CommitPending = false;
        const long long changes = sqlite3_total_changes64(counts->Db);
        if (changes != counts->Changes) ++counts->DurableCommits;
        counts->Changes = changes;
      }
    }
    return 0;
  }
  static int Commit(void* Context) {
    static_cast<TSqliteCounts*>(Context)->CommitPending = true;
    return 0;
  }
};

// The rows a block of documents added to one table.
struct TTableRows {
  QString Table;
  QStringList Columns;
  std::vector<QVariantList> Values;
};

QStringList Tables(QSqlDatabase& Db) {
  QStringList tables;
  QSqlQuery q(Db);
  q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
  while (q.next()) tables << q.value(0).toString();
  return tables;
}

// Reads the rows that the road added since the last call, table by table (the inbox aside), with
// every column but a table's own row number, which the copy's database gives anew.
class TNewRows {
 public:
  explicit TNewRows(QSqlDatabase Db) : db_(Db) {
    for (const QString& table : Tables(db_)) {
      if (table == QLatin1String("Inbox")) continue;
      QSqlQuery q(db_);
      q.exec(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"%1\"").arg(table));
      last_[table] = q.next() ? q.value(0).toLongLong() : 0;
    }
  }
  std::vector<TTableRows> Take() {
    std::vector<TTableRows> all;
    for (auto& [table, last] : last_) {
      QStringList columns;
      QSqlQuery info(db_);
      info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
      while (info.next())
        if (!(info.value(5).toInt() == 1 && info.value(2).toString().toUpper().contains(QLatin1String("INT"))))
          columns << u'"' + info.value(1).toString() + u'"';
      QSqlQuery read(db_);
      read.exec(QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE rowid > %3 ORDER BY rowid")
                    .arg(columns.join(u','), table)
                    .arg(last));
      TTableRows rows{table, columns, {}};
      while (read.next()) {
        last = read.value(0).toLongLong();
        QVariantList values;
        for (int c = 1; c <= columns.size(); ++c) values << read.value(c);
        rows.Values.push_back(values);
      }
      if (!rows.Values.empty()) all.push_back(std::move(rows));
    }
    return all;
  }

 private:
  QSqlDatabase db_;
  std::map<QString, long long> last_;
};

// Prepared INSERTs of the copied tables on a database, made on first use.
class TBareInserts {
 public:
  explicit TBareInserts(QSqlDatabase Db) : db_(Db) {}
  QSqlQuery& For(const TTableRows& Rows) {
    auto it = inserts_.find(Rows.Table);
    if (it == inserts_.end()) {
      QStringList marks;
      for (int i = 0; i < Rows.Columns.size(); ++i) marks << QStringLiteral("?");
      it = inserts_.emplace(Rows.Table, QSqlQuery(db_)).first;
      it->second.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                             .arg(Rows.Table, Rows.Columns.join(u','), marks.join(u',')));
    }
    return it->second;
  }
  void Insert(const TTableRows& Rows, std::size_t From, std::size_t To) {
    QSqlQuery& insert = For(Rows);
    for (std::size_t r = From; r < To; ++r) {
      for (int c = 0; c < Rows.Values[r].size(); ++c) insert.bindValue(c, Rows.Values[r][c]);
      if (!insert.exec()) std::fprintf(stderr, "bare insert failed: %s\n", qPrintable(insert.lastError().text()));
    }
  }

 private:
  QSqlDatabase db_;
  std::map<QString, QSqlQuery> inserts_;
};

// The bare road: a new warehouse of the same schema code, so in the same journal mode, whose
// inbox receives each block's documents with the road's texts; per document one claim UPDATE
// committed, then its share of a block's rows and the DELETE of its inbox row in one transaction.
class TBareRoad {
 public:
  TBareRoad() : module_(road::NewEmbeddedWarehouse()) {
    db_ = module_->EngineWarehouseConnection().Database();
    inserts_ = std::make_unique<TBareInserts>(db_);
    queue_ = QSqlQuery(db_);
    queue_.prepare(QStringLiteral(
        "INSERT INTO Inbox ([Document Name], XML, ParentDocumentID, ReporterName, Owner) VALUES (?, ?, 0, ?, 'LOADER')"));
    claim_ = QSqlQuery(db_);
    claim_.prepare(QStringLiteral("UPDATE Inbox SET Owner = ?, Status = 1 WHERE (ID = ?) AND (Status IS NULL OR Status = 0)"));
    remove_ = QSqlQuery(db_);
    remove_.prepare(QStringLiteral("DELETE FROM Inbox WHERE (ID = ?) AND (Owner = ?) AND (Status = 1)"));
  }
  // Queues a block's documents with the texts the road's inbox holds (not timed): the claim
  // rewrites and the removal frees a row of the document's own size, as on the road.
  void Queue(const std::vector<dovrin::test::TGeneratedDocument>& Documents, int First) {
    db_.transaction();
    for (std::size_t i = 0; i < Documents.size(); ++i) {
      queue_.addBindValue(QStringLiteral("doc%1.xml").arg(First + static_cast<int>(i) + 1));
      queue_.addBindValue(Documents[i].XML);
      queue_.addBindValue(Documents[i].ReporterCode.left(50));
      if (!queue_.exec()) std::fprintf(stderr, "bare queue failed: %s\n", qPrintable(queue_.lastError().text()));
      ids_.push_back(queue_.lastInsertId().toInt());
    }
    db_.commit();
  }
  QString Journal() { return CurrentJetJournal(Handle(db_), module_->GetDatabaseFileName()).Description(); }
  // The next Documents of the queue with the rows of their block; seconds.
  double Run(const std::vector<TTableRows>& Rows, int Documents) {
    return Seconds([&] {
      for (int d = 0; d < Documents; ++d) {
        const int id = ids_[next_++];
        claim_.addBindValue(QStringLiteral("BARE"));
        claim_.addBindValue(id);
        if (!claim_.exec() || claim_.numRowsAffected() != 1) std::fprintf(stderr, "bare claim of %d failed\n", id);
        db_.transaction();
        for (const TTableRows& rows : Rows)
          inserts_->Insert(rows, rows.Values.size() * d / Documents, rows.Values.size() * (d + 1) / Documents);
        remove_.addBindValue(id);
        remove_.addBindValue(QStringLiteral("BARE"));
        if (!remove_.exec() || remove_.numRowsAffected() != 1) std::fprintf(stderr, "bare removal of %d failed\n", id);
        db_.commit();
      }
    });
  }
  TSqliteCounts Counts;
  void Count() { Counts.Attach(Handle(db_)); }

 private:
  std::unique_ptr<TEngineWarehouseDataModule> module_;
  QSqlDatabase db_;
  std::unique_ptr<TBareInserts> inserts_;
  QSqlQuery queue_, claim_, remove_;
  std::vector<int> ids_;
  std::size_t next_ = 0;
};

// The earlier baseline: the rows by bare INSERTs alone into a new warehouse, one transaction per
// document's share.
class TBareInsertsAlone {
 public:
  TBareInsertsAlone() : module_(road::NewEmbeddedWarehouse()) {
    db_ = module_->EngineWarehouseConnection().Database();
    inserts_ = std::make_unique<TBareInserts>(db_);
  }
  // Seconds.
  double Run(const std::vector<TTableRows>& Rows, int Documents) {
    for (const TTableRows& rows : Rows) inserts_->For(rows);
    return Seconds([&] {
      for (int d = 0; d < Documents; ++d) {
        db_.transaction();
        for (const TTableRows& rows : Rows)
          inserts_->Insert(rows, rows.Values.size() * d / Documents, rows.Values.size() * (d + 1) / Documents);
        db_.commit();
      }
    });
  }

 private:
  std::unique_ptr<TEngineWarehouseDataModule> module_;
  QSqlDatabase db_;
  std::unique_ptr<TBareInserts> inserts_;
};

// (b) The return's join and filters, summed per box by a bare GROUP BY; the number of box rows.
int BareGroupBy(QSqlDatabase& db, int Company, double Start, double End) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT r.\"Box Name\", r.\"Box Type\", r.DeclarationType, Sum(r.\"Box Value\") FROM Documents d "
      "JOIN \"Invoice Properties\" p ON d.ID = p.\"Document ID\" JOIN \"VAT Returns\" r ON d.ID = r.\"Document ID\" "
      "WHERE d.\"User ID\" = ? AND r.Country = 'BE' AND d.\"Transaction Date\" >= ? AND d.\"Transaction Date\" <= ? "
      "AND (r.DeclarationType = 1 OR r.DeclarationType IS NULL) GROUP BY r.\"Box Name\", r.\"Box Type\", "
      "r.DeclarationType"));
  q.addBindValue(Company);
  q.addBindValue(Start);
  q.addBindValue(End);
  q.exec();
  int groups = 0;
  while (q.next()) ++groups;
  return groups;
}

// The plan of a statement as SQLite runs it, after the Access dialect is translated.
void PrintPlan(QSqlDatabase& db, const QString& Statement) {
  TJetSqliteCatalogue catalogue(Handle(db));
  const TJetTranslation translation = TranslateJetSql(Statement, &catalogue);
  for (const TJetStatement& statement : translation.Statements) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.Sql);
    for (const TJetBinding& binding : statement.Bindings) q.addBindValue(binding.Value);
    if (!q.exec()) {
      std::printf("  (no plan: %s)\n", qPrintable(q.lastError().text()));
      continue;
    }
    while (q.next()) std::printf("  %s\n", qPrintable(q.value(3).toString()));
  }
}

struct TFigures {
  int Documents = 0;
  int Block = kBlock;  // documents queued before each turn of the road
  int Stored = 0;
  std::vector<double> Road, Bare, Alone;  // seconds per document of each block
  double RoadSeconds = 0, BareSeconds = 0, BareInsertSeconds = 0;
  road::TInboxRun Split;
  double CommitSeconds = 0;
  long long Statements = 0;     // through the database layer
  TSqliteCounts Sqlite;         // of the road's connection
  long long BareStatements = 0, BareCommits = 0;
  long long Rows = 0;
  long PeakKB = 0;
  int BoxRows = 0;
  double ReturnSeconds = 0, GroupBySeconds = 0;
  QString Journal, BareJournal;
};

TFigures Run(int Documents, bool OnePass, bool ShowPlans) {
  TFigures f;
  f.Block = OnePass ? Documents : kBlock;
  f.Documents = Documents;
  road::TRoadWarehouse w;
  dovrin::test::TReportingDocumentGenerator generator(42);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  const int company = w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  QSqlDatabase db = w.Module().EngineWarehouseConnection().Database();
  TBareRoad bare;
  f.Journal = CurrentJetJournal(Handle(db), w.FileName()).Description();
  f.BareJournal = bare.Journal();
  TBareInsertsAlone alone;
  TNewRows newRows(db);

  QString doubleInvoiceCheck;
  const TADOConnection::TStatementHook count = [&](const QString& sql) {
    ++f.Statements;
    if (doubleInvoiceCheck.isEmpty() &&
        sql.startsWith(QLatin1String("SELECT [Invoice Properties].[Invoice Number], Documents.[User ID]")))
      doubleInvoiceCheck = sql;
  };
  f.Sqlite.Attach(Handle(db));
  bare.Count();
  ResetPeakMemory();
  for (int done = 0; done < Documents; done += f.Block) {
    const int block = std::min(f.Block, Documents - done);
    // A block's documents arrive in the inbox before its turn (not timed), so that the inbox
    // holds one block, as a steady flow of documents keeps it.
    f.Sqlite.Detach();
    w.Module().EngineWarehouseConnection().SetStatementHook({});
    std::vector<dovrin::test::TGeneratedDocument> documents;
    for (int i = done; i < done + block; ++i) {
      documents.push_back(generator.Next(kLines));
      w.Queue(documents.back(), QStringLiteral("doc%1.xml").arg(i + 1));
    }
    bare.Counts.Detach();
    bare.Queue(documents, done);
    bare.Count();
    // The plan of the double-invoice count as the first documents meet it: on the new warehouse,
    // before the road brings the planner's statistics up to date.
    if (done == 0 && ShowPlans) {
      QString first;
      w.Module().EngineWarehouseConnection().SetStatementHook([&](const QString& sql) { first = sql; });
      TInvoiceCounts(w.Module()).GetNumberOfInvoicesInPeriod(company, documents.front().InvoiceNumber,
                                                             EncodeDate(2021, 1, 1), EncodeDate(2021, 12, 31), rdtLevel2);
      std::printf("Query plan of the double-invoice check as the new warehouse meets it (before the road's planner statistics):\n");
      PrintPlan(db, first);
    }
    w.Module().EngineWarehouseConnection().SetStatementHook(count);
    f.Sqlite.Attach(Handle(db));
    road::TInboxRun run;
    const double road = Seconds([&] { run = w.ProcessInbox(QStringLiteral("ROAD"), block); });
    f.RoadSeconds += road;
    f.Road.push_back(road / block);
    f.Stored += run.Stored;
    f.Split.ClaimSeconds += run.ClaimSeconds;
    f.Split.ValidationSeconds += run.ValidationSeconds;
    f.Split.StoreSeconds += run.StoreSeconds;
    if (run.Stored != block && f.Split.NotStored.isEmpty()) f.Split.NotStored = run.NotStored;
    f.Sqlite.Detach();
    std::vector<TTableRows> rows = newRows.Take();
    const double bareSeconds = bare.Run(rows, block);
    f.BareSeconds += bareSeconds;
    f.Bare.push_back(bareSeconds / block);
    const double aloneSeconds = alone.Run(rows, block);
    f.BareInsertSeconds += aloneSeconds;
    f.Alone.push_back(aloneSeconds / block);
    for (const TTableRows& table : rows) f.Rows += static_cast<long long>(table.Values.size());
    f.Sqlite.Attach(Handle(db));
  }
  f.PeakKB = PeakMemoryKB();
  f.Sqlite.Detach();
  bare.Counts.Detach();
  f.BareStatements = bare.Counts.Statements;
  f.BareCommits = bare.Counts.DurableCommits;
  f.CommitSeconds = f.Sqlite.CommitSeconds;
  w.Module().EngineWarehouseConnection().SetStatementHook({});
  if (f.Stored != Documents)
    std::printf("  %d of %d documents stored; first not stored: %s\n", f.Stored, Documents,
                f.Split.NotStored.isEmpty() ? "" : qPrintable(f.Split.NotStored.first()));

  const TDateTime start = EncodeDate(2021, 1, 1), end = EncodeDate(2021, 3, 31);
  QSqlQuery boxes(db);
  boxes.exec(QStringLiteral("SELECT COUNT(*) FROM \"VAT Returns\""));
  f.BoxRows = boxes.next() ? boxes.value(0).toInt() : 0;
  QString returnStatement;
  w.Module().EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (returnStatement.isEmpty() && sql.startsWith(QLatin1String("SELECT [VAT Returns].[Box Name], Sum(")))
      returnStatement = sql;
  });
  // The two take turns (return, bare, return, bare, ...) and the medians are compared, so that
  // the machine's other work meets both alike.
  std::vector<double> returns, groupBys;
  for (int i = 0; i < 9; ++i) {
    returns.push_back(Seconds([&] { w.CalculateReturn(company, laBE, start, end); }));
    if (i == 0) w.Module().EngineWarehouseConnection().SetStatementHook({});
    groupBys.push_back(Seconds([&] { BareGroupBy(db, company, start, end); }));
  }
  f.ReturnSeconds = Median(returns);
  f.GroupBySeconds = Median(groupBys);
  if (ShowPlans) {
    std::printf("Query plan of the return's statement:\n");
    PrintPlan(db, returnStatement);
    std::printf("Query plan of the double-invoice check (after the batches' planner statistics):\n");
    PrintPlan(db, doubleInvoiceCheck);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  if (!road::RoadCanRun()) return 1;
  std::vector<int> sizes;
  bool onePass = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--one-pass") == 0)
      onePass = true;
    else
      sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = onePass ? std::vector<int>{600} : std::vector<int>{1000, 10000};
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("load average of the machine at the start: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::vector<TFigures> figures;
  for (std::size_t i = 0; i < sizes.size(); ++i) figures.push_back(Run(sizes[i], onePass, i + 1 == sizes.size()));
  getloadavg(load, 3);
  std::printf("load average of the machine at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);

  for (const TFigures& f : figures) {
    const double n = f.Documents;
    const double road = Median(f.Road), bare = Median(f.Bare);
    std::printf("\n%d documents of %d lines (road: %s; bare road: %s)\n", f.Documents, kLines, qPrintable(f.Journal),
                qPrintable(f.BareJournal));
    std::printf("  road:                  %8.3f ms per document (median of %zu blocks of %d; mean %.3f), %.1f documents/s\n",
                1000 * road, f.Road.size(), f.Block, 1000 * f.RoadSeconds / n, n / f.RoadSeconds);
    std::printf("  bare road:             %8.3f ms per document (median; mean %.3f), in turns with the road\n", 1000 * bare,
                1000 * f.BareSeconds / n);
    std::printf("  ratio bare/road:       %8.2f  (goal: at least 0.30)\n", bare / road);
    std::printf("  bare inserts alone:    %8.3f ms per document (median; the earlier baseline, in turns too), ratio %.2f\n",
                1000 * Median(f.Alone), Median(f.Alone) / road);
    std::printf("  time of the road per document: validation and auto-fill %.3f ms, store %.3f ms (of which "
                "COMMIT statements %.3f ms), claims %.3f ms; the rest %.3f ms\n",
                1000 * f.Split.ValidationSeconds / n, 1000 * f.Split.StoreSeconds / n, 1000 * f.CommitSeconds / n,
                1000 * f.Split.ClaimSeconds / n,
                1000 * (f.RoadSeconds - f.Split.ValidationSeconds - f.Split.StoreSeconds - f.Split.ClaimSeconds) / n);
    std::printf("  per document: %.1f statements through the database layer, %.1f run by SQLite, %.2f durable commits "
                "(bare road: %.1f statements, %.2f durable commits)\n",
                f.Statements / n, f.Sqlite.Statements / n, f.Sqlite.DurableCommits / n, f.BareStatements / n,
                f.BareCommits / n);
    std::printf("  peak memory of the road: %.1f MB; rows written: %lld\n", f.PeakKB / 1024.0, f.Rows);
    std::printf("  return of the quarter over %d box rows: %.2f ms, bare GROUP BY %.2f ms (medians of 9 in turns), ratio %.2f "
                "(goal: at most 2)\n",
                f.BoxRows, 1000 * f.ReturnSeconds, 1000 * f.GroupBySeconds, f.ReturnSeconds / f.GroupBySeconds);
  }
  if (figures.size() >= 2) {
    const TFigures& a = figures.front();
    const TFigures& b = figures.back();
    std::printf("\ntime per document of the road at %d against %d documents: %.3f ms against %.3f ms, x%.2f (goal: at "
                "most 1.2); the bare road: x%.2f\n",
                b.Documents, a.Documents, 1000 * Median(b.Road), 1000 * Median(a.Road), Median(b.Road) / Median(a.Road),
                Median(b.Bare) / Median(a.Bare));
  }
  // Figures of a road that stored only part of its documents measure something else.
  for (const TFigures& f : figures)
    if (f.Stored != f.Documents) return 1;
  return 0;
}
