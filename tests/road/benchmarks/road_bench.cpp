// The engine's road on an embedded SQLite warehouse over 1,000 and 10,000 generated documents of
// ten lines, all of one quarter: claimed from the database inbox, validated and auto-filled,
// stored; then the quarter's Belgian return calculated. Beside each, in the same run, its bare
// baseline: (a) the same rows written by bare prepared INSERTs into a new warehouse made by the
// same schema code, one transaction per document's share of rows, and (b) a bare GROUP BY over
// the same box rows with the return's join and filters. Prints documents per second, the time
// per document at both sizes, the return's time, the peak memory and the query plan of the
// return's statement. Sizes may be given as arguments. A build whose auto-fill still lacks an
// operation the road needs says which, and measures the store and the return on documents that
// already carry their reporting lines instead.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "foundation/date_time.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_translator.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_store.h"

namespace {

double Seconds(const std::function<void()>& Work) {
  QElapsedTimer timer;
  timer.start();
  Work();
  return timer.nsecsElapsed() / 1e9;
}

// The fastest of a few runs.
double Best(int Runs, const std::function<void()>& Work) {
  double best = 1e30;
  for (int i = 0; i < Runs; ++i) best = std::min(best, Seconds(Work));
  return best;
}

long PeakMemoryKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

QStringList Tables(QSqlDatabase& db) {
  QStringList tables;
  QSqlQuery q(db);
  q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
  while (q.next()) tables << q.value(0).toString();
  return tables;
}

int Rows(QSqlDatabase& db, const QString& table) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && q.next() ? q.value(0).toInt() : 0;
}

// (a) The rows that the road wrote (every table that grew, the inbox aside) written again by
// bare prepared INSERTs into a new warehouse, one transaction per document's share; seconds.
double BareInserts(QSqlDatabase& source, const std::map<QString, int>& RowsBefore, int Documents, long long& RowCount) {
  const std::unique_ptr<TEngineWarehouseDataModule> target = road::NewEmbeddedWarehouse();
  QSqlDatabase db = target->EngineWarehouseConnection().Database();
  struct TTableRows {
    QString Table;
    QString Insert;
    std::vector<QVariantList> Values;
  };
  std::vector<TTableRows> all;
  RowCount = 0;
  for (const QString& table : Tables(source)) {
    if (table == QLatin1String("Inbox")) continue;
    const auto before = RowsBefore.find(table);
    const int old = before == RowsBefore.end() ? 0 : before->second;
    if (Rows(source, table) <= old) continue;
    QSqlQuery read(source);
    read.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT -1 OFFSET %2").arg(table).arg(old));
    TTableRows rows;
    rows.Table = table;
    const QSqlRecord record = read.record();
    QStringList columns, marks;
    for (int c = 0; c < record.count(); ++c) {
      columns << u'"' + record.fieldName(c) + u'"';
      marks << QStringLiteral("?");
    }
    rows.Insert =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u','));
    while (read.next()) {
      QVariantList values;
      for (int c = 0; c < record.count(); ++c) values << read.value(c);
      rows.Values.push_back(values);
    }
    RowCount += static_cast<long long>(rows.Values.size());
    all.push_back(std::move(rows));
  }
  QSqlQuery clear(db);
  // The new warehouse's own first rows make way for the copied ones.
  for (const TTableRows& rows : all) clear.exec(QStringLiteral("DELETE FROM \"%1\"").arg(rows.Table));
  const long long perTransaction = std::max<long long>(1, RowCount / std::max(1, Documents));
  return Seconds([&] {
    std::vector<QSqlQuery> inserts;
    for (const TTableRows& rows : all) {
      inserts.emplace_back(db);
      inserts.back().prepare(rows.Insert);
    }
    long long written = 0;
    db.transaction();
    for (std::size_t t = 0; t < all.size(); ++t) {
      for (const QVariantList& values : all[t].Values) {
        for (int c = 0; c < values.size(); ++c) inserts[t].bindValue(c, values[c]);
        if (!inserts[t].exec())
          std::fprintf(stderr, "bare insert failed: %s\n", qPrintable(inserts[t].lastError().text()));
        if (++written % perTransaction == 0) {
          db.commit();
          db.transaction();
        }
      }
    }
    db.commit();
  });
}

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

// The plan of the return's statement as SQLite runs it, after the Access dialect is translated.
void PrintPlan(QSqlDatabase& db, const QString& Statement) {
  void* handle = *static_cast<void* const*>(db.driver()->handle().constData());
  TJetSqliteCatalogue catalogue(handle);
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
  double RoadSeconds = 0;
  double BareInsertSeconds = 0;
  long long Rows = 0;
  int BoxRows = 0;
  double ReturnSeconds = 0;
  double GroupBySeconds = 0;
  long PeakKB = 0;
  long long Statements = 0;
  long long Commits = 0;
};

// With Road the documents go from the inbox down the whole road; without it (a build whose
// auto-fill still lacks operations) documents that already carry their reporting lines are
// handed to the store directly, so that the store, the return and their baselines still measure.
TFigures Run(int Documents, bool ShowPlan, bool Road) {
  TFigures f;
  f.Documents = Documents;
  road::TRoadWarehouse w;
  dovrin::test::TReportingDocumentGenerator generator(42);
  generator.SetPlainDocuments(Road);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  const int company = w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  QSqlDatabase db = w.Module().EngineWarehouseConnection().Database();
  std::vector<QString> direct;
  for (int i = 0; i < Documents; ++i) {
    if (Road)
      w.Queue(generator.Next(10), QStringLiteral("doc%1.xml").arg(i + 1));
    else
      direct.push_back(generator.Next(10).XML);
  }
  std::map<QString, int> before;
  for (const QString& table : Tables(db)) before[table] = Rows(db, table);

  road::TInboxRun run;
  // Statements and commits of the road, counted by the connection.
  w.Module().EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql == QLatin1String("COMMIT"))
      ++f.Commits;
    else
      ++f.Statements;
  });
  f.RoadSeconds = Seconds([&] {
    if (Road) {
      run = w.ProcessInbox();
      return;
    }
    TDocumentStore store(w.Module());
    for (const QString& xml : direct) {
      TReportingDocument document;
      document.LoadFromXMLString(xml);
      try {
        if (store.StoreReportingDocument(&document, false, 0, Now(), false)) ++run.Stored;
      } catch (const Exception& e) {
        if (run.NotStored.isEmpty()) run.NotStored << e.Message();
      }
    }
  });
  if (run.Stored != Documents)
    std::printf("  %d of %d documents stored; first refusal: %s\n", run.Stored, Documents,
                run.NotStored.isEmpty() ? "" : qPrintable(run.NotStored.first()));
  w.Module().EngineWarehouseConnection().SetStatementHook({});
  // The road's peak, before the baseline holds its copy of the rows in memory.
  f.PeakKB = PeakMemoryKB();
  f.BareInsertSeconds = BareInserts(db, before, Documents, f.Rows);

  const TDateTime start = EncodeDate(2021, 1, 1), end = EncodeDate(2021, 3, 31);
  f.BoxRows = Rows(db, QStringLiteral("VAT Returns"));
  QString statement;
  w.Module().EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (statement.isEmpty() && sql.startsWith(QLatin1String("SELECT [VAT Returns].[Box Name], Sum("))) statement = sql;
  });
  f.ReturnSeconds = Best(3, [&] { w.CalculateReturn(company, laBE, start, end); });
  w.Module().EngineWarehouseConnection().SetStatementHook({});
  f.GroupBySeconds = Best(3, [&] { BareGroupBy(db, company, start, end); });
  if (ShowPlan) {
    std::printf("Query plan of the return's statement:\n");
    PrintPlan(db, statement);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  bool road = true;
  {
    road::TRoadWarehouse probe;
    if (const QStringList missing = probe.MissingParts(); !missing.isEmpty()) {
      std::printf(
          "The road cannot run yet (%s): documents with their reporting lines go to the store directly, "
          "without inbox, validation and auto-fill.\n",
          qPrintable(missing.join(QStringLiteral("; "))));
      road = false;
    }
  }
  std::vector<int> sizes = {1000, 10000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  }
  std::vector<TFigures> figures;
  for (std::size_t i = 0; i < sizes.size(); ++i) figures.push_back(Run(sizes[i], i + 1 == sizes.size(), road));

  std::printf("\n%9s %10s %12s %8s %12s %12s %8s %10s %12s %8s %9s\n", "documents", "road s", "road doc/s", "ms/doc",
              "bare ins s", "bare doc/s", "ratio", "box rows", "return ms", "GROUP BY", "ratio");
  for (const TFigures& f : figures) {
    std::printf("%9d %10.2f %12.1f %8.3f %12.3f %12.1f %8.3f %10d %12.2f %8.2f %9.2f\n", f.Documents, f.RoadSeconds,
                f.Documents / f.RoadSeconds, 1000 * f.RoadSeconds / f.Documents, f.BareInsertSeconds,
                f.Documents / f.BareInsertSeconds, f.BareInsertSeconds / f.RoadSeconds, f.BoxRows,
                1000 * f.ReturnSeconds, 1000 * f.GroupBySeconds, f.ReturnSeconds / f.GroupBySeconds);
  }
  std::printf(
      "(ratio of the road: bare inserts' time / road's time, the share of (a) the road reaches; ratio of the "
      "return: its time / the bare GROUP BY's)\n");
  if (figures.size() >= 2) {
    const TFigures& a = figures.front();
    const TFigures& b = figures.back();
    std::printf(
        "time per document at %d vs %d: %.3f ms vs %.3f ms (x%.2f); return time per box row: %.2f us vs %.2f us\n",
        a.Documents, b.Documents, 1000 * a.RoadSeconds / a.Documents, 1000 * b.RoadSeconds / b.Documents,
        (b.RoadSeconds / b.Documents) / (a.RoadSeconds / a.Documents), 1e6 * a.ReturnSeconds / a.BoxRows,
        1e6 * b.ReturnSeconds / b.BoxRows);
  }
  for (const TFigures& f : figures)
    std::printf(
        "peak memory of the process after the road of %d documents: %.1f MB; rows written: %lld; statements "
        "per document: %.1f, explicit commits per document: %.1f\n",
        f.Documents, f.PeakKB / 1024.0, f.Rows, double(f.Statements) / f.Documents, double(f.Commits) / f.Documents);
  return 0;
}
