// Goods-code validity checks through the reference database's buffer: 150 goods codes asked
// one million times in all once their answers are buffered, against the bare baseline of the
// same question as one prepared SQLite statement per check, and the first, unbuffered pass.
#include "foundation/date_time.h"
#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_location.h"
#include "platform/numeric_locale.h"
#include "platform/registry.h"
#include "tests/support/stopwatch.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  constexpr int kCodes = 150;
  constexpr int kChecks = 1000000;

  TIntrastatDataModule module;
  std::vector<QString> codes;
  for (int i = 0; i < kCodes; ++i) {
    TIntrastatCodeRecord record;
    record.SetIntrastatCode(QStringLiteral("8471%1").arg(i * 37 % 10000, 4, 10, QLatin1Char('0')));
    record.SetIntrastatUnit(QStringLiteral("p/st"));
    record.SetDescriptionEN(QStringLiteral("Goods %1").arg(i));
    record.SetStartDate(EncodeDate(2000, 1, 1));
    record.SetEndDate(EncodeDate(2099, 12, 31));
    module.StoreIntrastatCodeRecord(record);
    // Every third code asked is unknown to the table.
    codes.push_back(i % 3 == 2 ? QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')) : record.IntrastatCode());
  }

  int valid = 0;
  const double first = dovrin::test::SecondsOf([&] {
    for (const QString& code : codes) valid += module.IsValidIntrastatCode(code, 2024) ? 1 : 0;
  });
  const double buffered = dovrin::test::SecondsOf([&] {
    for (int i = 0; i < kChecks; ++i) valid += module.IsValidIntrastatCode(codes[i % kCodes], 2024) ? 1 : 0;
  });

  // Bare baseline: the same question as one prepared statement with bound values per check.
  QSqlQuery bare(module.IntrastatConnection().Database());
  bare.prepare(QStringLiteral("SELECT 1 FROM \"Intrastat Codes\" WHERE (\"Intrastat Code\" = ? OR \"Intrastat Code\" = ?) "
                              "AND StartDate <= ? AND EndDate >= ? LIMIT 1"));
  // The bounds as the table stores dates, whatever form the database layer gives them.
  QSqlQuery bounds(module.IntrastatConnection().Database());
  bounds.exec(QStringLiteral("SELECT StartDate, EndDate FROM \"Intrastat Codes\" LIMIT 1"));
  bounds.next();
  const QVariant from = bounds.value(0);
  const QVariant to = bounds.value(1);
  constexpr int kBareChecks = 20000;
  int bareValid = 0;
  const double bareTime = dovrin::test::SecondsOf([&] {
    for (int i = 0; i < kBareChecks; ++i) {
      const QString& code = codes[i % kCodes];
      bare.bindValue(0, code);
      bare.bindValue(1, code.mid(1));
      bare.bindValue(2, from);
      bare.bindValue(3, to);
      bare.exec();
      bareValid += bare.next() ? 1 : 0;
    }
  });

  const double bufferedRate = kChecks / buffered;
  const double bareRate = kBareChecks / bareTime;
  std::printf("goods codes asked:                   %d (a third of them unknown), %d checks\n", kCodes, kChecks);
  std::printf("first pass, through the database:    %.0f checks/s\n", kCodes / first);
  std::printf("buffered checks:                     %.0f checks/s (%.0f ns each)\n", bufferedRate, buffered * 1e9 / kChecks);
  std::printf("bare prepared statement per check:   %.0f checks/s\n", bareRate);
  std::printf("ratio buffered/bare:                 %.1f\n", bufferedRate / bareRate);
  return valid > 0 && bareValid > 0 ? 0 : 1;
}
