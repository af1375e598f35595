// Fills the periodic VAT return template (three pages, its SQL data sources read from an open
// warehouse, its formulas, choice group and rules) 1,000 times, each time in a new declaration
// as the program makes one per return, and prints declarations per second and the time of one.
// The bare baseline in the same run does the least the same result needs: the template file
// parsed by libxml2 alone, the three statements run through QtSql on the same warehouse file, and
// every box amount written with snprintf. Times are the best of three runs.

#include "generic_forms/tests/periodic_return_fixture.h"
#include "platform/numeric_locale.h"
#include "tests/support/stopwatch.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDeclarations = 1000;
constexpr int kRuns = 3;

// Fills every box of every page; the number of boxes with a value.
int FillAll(TGenericFormDeclaration& d) {
  int filled = 0;
  for (int p = 0; p < d.PageCount(); ++p) {
    d.CurrentPageNumber = p + 1;
    for (int b = 0; b < d.BoxesOnPageCount(p); ++b) {
      bool numeric = false, hidden = false;
      QString value;
      d.GetBoxValue(d.GetBox(p, b), numeric, false, hidden, value);
      filled += value.isEmpty() ? 0 : 1;
    }
  }
  return filled;
}

template <typename F>
double Best(F&& work) {
  double best = 1e300;
  for (int r = 0; r < kRuns; ++r) best = std::min(best, dovrin::test::SecondsOf(work));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();

  formtest::TPeriodicReturnSources sources;
  int filled = 0;
  std::vector<QString> findings;
  const double declarations = Best([&] {
    for (int i = 0; i < kDeclarations; ++i) {
      const std::unique_ptr<TGenericFormDeclaration> d = sources.NewDeclaration();
      filled = FillAll(*d);
      if (!d->FillFindings().isEmpty()) findings.push_back(d->FillFindings().join(u'\n'));
    }
  });

  // The bare work on the same warehouse and template.
  const QByteArray templateFile = formtest::DataFile(QStringLiteral("periodic_vat_return.xml")).toLocal8Bit();
  const QString statements[] = {
      QStringLiteral("SELECT Count(*), Sum(p.[Total Value]) FROM Documents d JOIN [Invoice Properties] p ON d.ID = p.[Document ID] "
                     "WHERE d.[User ID] IN (7, 8) AND d.[Transaction Date] >= ? AND d.[Transaction Date] <= ?"),
      QStringLiteral("SELECT p.[Invoice Number], d.[Transaction Date], p.[Total Value] FROM Documents d JOIN [Invoice Properties] p "
                     "ON d.ID = p.[Document ID] WHERE d.[User ID] IN (7, 8) AND d.[Transaction Date] >= ? AND "
                     "d.[Transaction Date] <= ? AND p.[Total Value] >= 500 ORDER BY 1"),
      QStringLiteral("SELECT Count(DISTINCT l.[VAT Number Customer]), Sum(l.Amount) FROM Documents d JOIN [Quarterly Sales Listing] l "
                     "ON d.ID = l.[Document ID] WHERE d.[User ID] IN (7, 8) AND d.[Transaction Date] >= ? AND "
                     "d.[Transaction Date] <= ? AND l.Country = 'BE'")};
  QSqlDatabase db = sources.Module().EngineWarehouseConnection().Database();
  volatile double sink = 0;
  const double bare = Best([&] {
    char text[64];
    for (int i = 0; i < kDeclarations; ++i) {
      xmlDocPtr doc = xmlReadFile(templateFile.constData(), nullptr, XML_PARSE_NONET);
      double sum = 0;
      for (const QString& sql : statements) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(sources.profile->StartDate);
        q.addBindValue(sources.profile->EndDate);
        q.exec();
        while (q.next()) sum += q.value(q.record().count() - 1).toDouble();
      }
      for (int b = 0; b < filled; ++b) std::snprintf(text, sizeof text, "%.2f", sum + b);
      sink = sink + text[0];
      xmlFreeDoc(doc);
    }
  });

  std::printf("declarations filled:   %d in %.3f s: %.0f declarations/s, %.2f ms each (%d boxes with a value)\n",
              kDeclarations, declarations, kDeclarations / declarations, 1000 * declarations / kDeclarations, filled);
  std::printf("bare baseline:         %d in %.3f s: %.0f per second, %.3f ms each\n", kDeclarations, bare,
              kDeclarations / bare, 1000 * bare / kDeclarations);
  std::printf("ratio declaration / bare: %.1f times the time\n", declarations / bare);
  if (!findings.empty()) {
    std::printf("findings: %s\n", findings.front().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
