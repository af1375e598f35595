// A date-range query over 100,000 rows of an Access-dialect SQLite file, without and with an
// index on the date column: the statement as the engine writes it (a date literal and a quoted
// date-time text, both of the builders) through the translation, against the same query as a
// bare prepared SQLite statement with day serials. The plan of the translated statement is shown,
// so that one sees it use the index.
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_translator.h"
#include "platform/numeric_locale.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;

void Fill(TADOConnection& db) {
  TCreateTableQuery create(dt_Access);
  create.SetTable("Bench Documents");
  create.AddAutoIncrementColumn("ID");
  create.AddIntegerColumn("User ID", 0, false);
  create.AddDateTimeColumn("Transaction Date", true);
  create.AddDecimalColumn("Amount", 18, 2, 0.0, false);
  db.Execute(create.GetQueryText());
  TADOTransaction tx(db);
  const TDateTime first = EncodeDate(2022, 1, 1);
  for (int r = 0; r < kRows; ++r) {
    TInsertQuery ins("Bench Documents", dt_Access);
    ins.AddIntegerField("User ID", r % 50);
    // Three years of documents, a few minutes apart.
    ins.AddDateTimeField("Transaction Date", first + (r * 1096.0) / kRows);
    ins.AddDoubleField("Amount", (r % 1000) * 1.25, 2);
    db.Execute(ins.GetQueryText());
  }
  tx.Commit();
}

struct Timing {
  double median_us = 0;
  QString result;
};

// The statement as the engine writes it for Access.
QString AccessStatement() {
  return QStringLiteral("SELECT Count(*) AS N, Sum(Amount) AS Total FROM [Bench Documents] WHERE [Transaction Date] >= ") +
         TQueryField::FormatQueryDateValue(EncodeDate(2024, 3, 1), dt_Access) + QStringLiteral(" AND [Transaction Date] <= ") +
         TQueryField::FormatQueryDateTimeValue(EncodeDate(2024, 3, 31) + EncodeTime(23, 59, 59, 0), dt_Access);
}

void PrintPlan(TADOConnection& db) {
  QSqlDatabase raw = db.Database();
  const QVariant handle = raw.driver()->handle();
  TJetSqliteCatalogue catalogue(*static_cast<void* const*>(handle.constData()));
  const TJetTranslation t = TranslateJetSql(AccessStatement(), &catalogue);
  const QString sql = t.Statements.front().Sql;
  std::printf("  translated: %s\n", qPrintable(sql));
  QSqlQuery q(raw);
  q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
  bool index = false;
  while (q.next()) {
    const QString detail = q.value(3).toString();
    if (detail.contains(QLatin1String("INDEX"))) index = true;
    std::printf("  EXPLAIN QUERY PLAN: %s\n", qPrintable(detail));
  }
  std::printf("  uses the index: %s\n", index ? "yes" : "no");
}

void Measure(TADOConnection& db, int repeats, const char* label) {
  QSqlDatabase raw = db.Database();
  QSqlQuery bare(raw);
  bare.prepare(QStringLiteral("SELECT count(*), sum(\"Amount\") FROM \"Bench Documents\" WHERE \"Transaction Date\" >= ? "
                              "AND \"Transaction Date\" <= ?"));
  const double from = EncodeDate(2024, 3, 1), to = EncodeDate(2024, 3, 31) + EncodeTime(23, 59, 59, 0);
  std::vector<double> ours, baseline;
  QString ourResult, bareResult;
  TADOQuery q(&db);
  q.SetSQL(AccessStatement());
  // Interleaved, so that the load of a shared machine falls on both alike.
  for (int k = 0; k < repeats; ++k) {
    QElapsedTimer t;
    t.start();
    q.Open();
    ours.push_back(t.nsecsElapsed() / 1000.0);
    ourResult = q.Fields(0).AsString() + u'/' + q.Fields(1).AsString();
    t.restart();
    bare.bindValue(0, from);
    bare.bindValue(1, to);
    bare.exec();
    bare.next();
    baseline.push_back(t.nsecsElapsed() / 1000.0);
    bareResult = bare.value(0).toString() + u'/' + bare.value(1).toString();
    bare.finish();
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double a = median(ours), b = median(baseline);
  std::printf("%s\n  translated query: %.1f us   bare prepared query: %.1f us   ratio: %.2f of the bare speed\n", label, a, b,
              b / a);
  std::printf("  rows counted / amount: %s (bare: %s)\n", qPrintable(ourResult), qPrintable(bareResult));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  QTemporaryDir dir;
  TADOConnection db("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QDir(dir.path()).filePath("range.mdb"));
  QElapsedTimer fill;
  fill.start();
  Fill(db);
  std::printf("%d rows written in %.0f ms\n", kRows, fill.elapsed() * 1.0);
  std::printf("Statement: %s\n", qPrintable(AccessStatement()));

  std::printf("\nWithout an index on [Transaction Date]:\n");
  PrintPlan(db);
  Measure(db, 41, "  medians of 41 interleaved runs");

  db.Execute(QStringLiteral("CREATE INDEX IX_Bench_Date ON [Bench Documents] ([Transaction Date])"));
  std::printf("\nWith the index IX_Bench_Date:\n");
  PrintPlan(db);
  Measure(db, 1001, "  medians of 1001 interleaved runs");
  return 0;
}
