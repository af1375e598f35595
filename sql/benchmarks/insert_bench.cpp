// Bulk insert into an Access-dialect SQLite file: rows built by the statement builders and run
// through the dialect translation, against the same rows through bare prepared inserts. Twenty
// columns of numbers, texts and dates and one Yes/No column, whose values the translation keeps
// as -1 or 0.
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "platform/numeric_locale.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
double g_builderRate = 0;
double g_bareRate = 0;

// Column names as a caller writes them: fixed texts.
const QString& Column(int i) {
  static const std::vector<QString> names = [] {
    std::vector<QString> v;
    for (int k = 0; k < 20; ++k) v.push_back(QStringLiteral("Col %1").arg(k, 2, 10, QLatin1Char('0')));
    return v;
  }();
  return names[i];
}

void CreateTable(TADOConnection& db) {
  TCreateTableQuery create(dt_Access);
  create.SetTable("Bench Rows");
  for (int i = 0; i < 20; ++i) {
    switch (i % 4) {
      case 0: create.AddIntegerColumn(Column(i), true); break;
      case 1: create.AddDecimalColumn(Column(i), 18, 2, true); break;
      case 2: create.AddNVarCharColumn(Column(i), 50, true); break;
      case 3: create.AddDateTimeColumn(Column(i), true); break;
    }
  }
  db.Execute(create.GetQueryText());
  db.Execute("ALTER TABLE [Bench Rows] ADD COLUMN Active YESNO");
}

bool Active(int row) { return row % 3 == 0; }

QString Text(int row, int col) { return QStringLiteral("text %1/%2 O'Neil").arg(row).arg(col); }
double Amount(int row, int col) { return row * 0.25 + col; }
TDateTime When(int row) { return 40000 + row % 3000 + 0.5; }

void BM_BuilderInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    TADOConnection db("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QDir(dir.path()).filePath("b.mdb"));
    CreateTable(db);
    state.ResumeTiming();
    TADOTransaction tx(db);
    for (int r = 0; r < kRows; ++r) {
      TInsertQuery ins("Bench Rows", dt_Access);
      for (int i = 0; i < 20; ++i) {
        switch (i % 4) {
          case 0: ins.AddIntegerField(Column(i), r + i); break;
          case 1: ins.AddDoubleField(Column(i), Amount(r, i), 2); break;
          case 2: ins.AddUnicodeStringField(Column(i), Text(r, i)); break;
          case 3: ins.AddDateTimeField(Column(i), When(r)); break;
        }
      }
      ins.AddBooleanField("Active", Active(r));
      db.Execute(ins.GetQueryText());
    }
    tx.Commit();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BarePreparedInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    TADOConnection db("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QDir(dir.path()).filePath("b.mdb"));
    CreateTable(db);
    QSqlDatabase raw = db.Database();
    state.ResumeTiming();
    raw.transaction();
    QSqlQuery q(raw);
    QStringList names, marks;
    for (int i = 0; i < 20; ++i) {
      names << u'"' + Column(i) + u'"';
      marks << QStringLiteral("?");
    }
    names << QStringLiteral("\"Active\"");
    marks << QStringLiteral("?");
    q.prepare("INSERT INTO \"Bench Rows\" (" + names.join(u',') + ") VALUES (" + marks.join(u',') + ")");
    for (int r = 0; r < kRows; ++r) {
      for (int i = 0; i < 20; ++i) {
        switch (i % 4) {
          case 0: q.bindValue(i, r + i); break;
          case 1: q.bindValue(i, Amount(r, i)); break;
          case 2: q.bindValue(i, Text(r, i)); break;
          case 3: q.bindValue(i, When(r)); break;  // the day serial the file keeps
        }
      }
      q.bindValue(20, Active(r) ? -1 : 0);
      q.exec();
    }
    q.finish();
    raw.commit();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The rates are the medians of the repetitions, which run interleaved so that the load of a
// shared machine falls on both alike.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const double rate = kRows / seconds;
      if (run.benchmark_name().find("Builder") != std::string::npos) g_builderRate = rate;
      if (run.benchmark_name().find("Bare") != std::string::npos) g_bareRate = rate;
    }
  }
};

}  // namespace

BENCHMARK(BM_BuilderInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("builders + translation: %.0f rows/s\nbare prepared inserts:  %.0f rows/s\nratio: %.2f (goal >= 0.50)\n",
              g_builderRate, g_bareRate, g_bareRate > 0 ? g_builderRate / g_bareRate : 0.0);
  return 0;
}
