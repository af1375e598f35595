// Paging through the VAT-box details of 100,000 stored VAT-return rows, 500 rows a page, on the
// embedded warehouse: the time of one GetPage (range read on the ID column and the formatted
// lines) against bare prepared statements over the same temporary table in the same run, read
// by keyset (ID > ? … LIMIT 500) and by LIMIT/OFFSET, each fetching every column of every row.
// Prints the first, last, mean and median page times, the ratios to the bare reads and how the
// last pages compare with the first.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "platform/numeric_locale.h"
#include "sql/paging/vat_box_details_temp_tables.h"
#include "tests/support/test_environment.h"
#include "tests/support/warehouse_report_rows.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// The page size has to divide the row count: kPages is a whole-number division, 100000 / 500 =
// 200, and any remainder would be rows that the loops never read.
constexpr int kRows = 100000;
constexpr int kPageSize = 500;
constexpr int kPages = kRows / kPageSize;
constexpr int kRounds = 5;

struct Series {
  // One slot per page, reached as page - 1. The start value lies far above any real page time, so
  // the first round's std::min always replaces it.
  std::vector<double> perPage = std::vector<double>(kPages, 1e18);  // best of the rounds, in ms
  double Mean() const { return std::accumulate(perPage.begin(), perPage.end(), 0.0) / perPage.size(); }
  // Works on a copy because nth_element reorders its range, while perPage has to stay in page
  // order for the first, last and ten-page figures. With 200 pages it takes index 100, the upper
  // of the two middle values.
  double Median() const {
    std::vector<double> v = perPage;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
};

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Runs a prepared SELECT and reads every column of every row, as a bare client would.
int FetchAll(QSqlQuery& q) {
  if (!q.exec()) {
    std::fprintf(stderr, "bare query failed\n");
    std::exit(1);
  }
  int rows = 0;
  // The column count and the value buffer are set up once per result, so the row loop only fetches
  // and assigns. The caller times the whole call, exec included.
  const int columns = q.record().count();
  std::vector<QVariant> values(columns);
  while (q.next()) {
    for (int c = 0; c < columns; ++c) values[c] = q.value(c);
    ++rows;
  }
  return rows;
}

void Print(const char* name, const Series& s) {
  std::printf("%-28s first %7.3f ms  last %7.3f ms  mean %7.3f ms  median %7.3f ms\n", name, s.perPage.front(),
              s.perPage.back(), s.Mean(), s.Median());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Comes after the application object, whose construction on Unix adopts the environment's
  // locale, decimal separator included.
  KeepCNumericLocale();
  dovrin::test::SetUpTestEnvironment();
  ResetWarehouseUnitState();
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("bench")) + QStringLiteral("/EngineWarehouse.mdb");
  TEngineWarehouseDataModule module(dt_Access, JetConnectionString(file));
  module.CheckDatabaseConfiguration();

  QElapsedTimer t;
  t.start();
  dovrin::test::AddVATBoxRows(module.EngineWarehouseConnection(), kRows);
  std::printf("stored %d VAT-return rows in %.0f ms\n", kRows, Ms(t));

  // The selection has to cover all the stored rows: a page with fewer than 500 ends the run with
  // exit code 1.
  TVATBoxDetailsSelection s;
  s.UsersSQL = QStringLiteral("1");
  s.Country = laNL;
  s.BoxName = QStringLiteral("01");
  s.StartDate = EncodeDate(2013, 1, 1);
  s.EndDate = EncodeDate(2013, 1, 31);
  s.BoxTimeTypeSelected = 1;
  auto table =
      std::make_shared<TVATBoxDetailsTempTableOnAccess>(module.FindAvailableGenericQuery(), module.SessionID(), s);
  module.RegisterSessionTempTable(table->GetTableName());
  t.restart();
  // Has to run before the two bare statements are prepared, since they name the table that it
  // creates.
  table->Initialize();
  std::printf("Initialize (create and fill the table): %.0f ms, %d rows\n", Ms(t), table->GetRecordCount());

  // Both bare statements are prepared once, outside the timings, on the module's own connection;
  // in the loop only their bound values change.
  QSqlQuery keyset(module.EngineWarehouseConnection().Database());
  keyset.prepare(QStringLiteral("SELECT * FROM ") + table->GetTableName() +
                 QStringLiteral(" WHERE ID > ? ORDER BY ID LIMIT ?"));
  QSqlQuery offset(module.EngineWarehouseConnection().Database());
  offset.prepare(QStringLiteral("SELECT * FROM ") + table->GetTableName() +
                 QStringLiteral(" ORDER BY ID LIMIT ? OFFSET ?"));

  Series paged, bareKeyset, bareOffset;
  qint64 lines = 0;
  // Each page keeps its fastest of the five rounds, so a disturbance during one round does not
  // show in the figures. The three reads of a page follow each other directly, which puts them
  // under similar conditions.
  for (int round = 0; round < kRounds; ++round) {
    for (int page = 1; page <= kPages; ++page) {
      QStringList result;
      int count = 0;
      t.restart();
      table->GetPage(page, kPageSize, result, u';', count);
      paged.perPage[page - 1] = std::min(paged.perPage[page - 1], Ms(t));
      lines += result.size();
      // A short page would make its time incomparable with the bare reads, so the run stops
      // instead of printing misleading ratios.
      if (count != kPageSize) {
        std::fprintf(stderr, "page %d has %d rows\n", page, count);
        return 1;
      }

      // Page 3 binds 1000 and reads IDs 1001 to 1500. This matches the OFFSET page only while the
      // IDs run from 1 without gaps.
      keyset.bindValue(0, (page - 1) * kPageSize);
      keyset.bindValue(1, kPageSize);
      t.restart();
      const int k = FetchAll(keyset);
      bareKeyset.perPage[page - 1] = std::min(bareKeyset.perPage[page - 1], Ms(t));

      offset.bindValue(0, kPageSize);
      // Page 3 skips 1000 rows. SQLite steps over the skipped rows one by one, so this read grows
      // dearer towards the last page, unlike the keyset read.
      offset.bindValue(1, (page - 1) * kPageSize);
      t.restart();
      const int o = FetchAll(offset);
      bareOffset.perPage[page - 1] = std::min(bareOffset.perPage[page - 1], Ms(t));
      if (k != kPageSize || o != kPageSize) {
        std::fprintf(stderr, "bare page %d has %d / %d rows\n", page, k, o);
        return 1;
      }
    }
  }
  std::printf("%d pages of %d rows, best of %d rounds per page (%lld lines formatted)\n", kPages, kPageSize, kRounds,
              lines);
  Print("GetPage", paged);
  Print("bare keyset (ID > ? LIMIT)", bareKeyset);
  Print("bare LIMIT/OFFSET", bareOffset);
  std::printf("ratio GetPage / bare keyset:       mean %.2f  median %.2f\n", paged.Mean() / bareKeyset.Mean(),
              paged.Median() / bareKeyset.Median());
  std::printf("ratio GetPage / bare LIMIT/OFFSET: mean %.2f  median %.2f\n", paged.Mean() / bareOffset.Mean(),
              paged.Median() / bareOffset.Median());
  // The mean of n pages from a zero-based index: kPages - 10 = 190 covers pages 191 to 200. It
  // needs at least ten pages.
  const auto meanOf = [](const std::vector<double>& v, int from, int n) {
    return std::accumulate(v.begin() + from, v.begin() + from + n, 0.0) / n;
  };
  std::printf("GetPage last page / first page: %.2f; last 10 pages / first 10 pages: %.2f (bare LIMIT/OFFSET %.2f)\n",
              paged.perPage.back() / paged.perPage.front(),
              meanOf(paged.perPage, kPages - 10, 10) / meanOf(paged.perPage, 0, 10),
              meanOf(bareOffset.perPage, kPages - 10, 10) / meanOf(bareOffset.perPage, 0, 10));
  return 0;
}
