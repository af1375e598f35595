// One large invoice taken down the engine's road on an embedded warehouse: a generated document of
// N lines queued in the database inbox, then claimed, loaded, validated and auto-filled, and
// stored with the removal of its inbox row. Prints what the pass did, its time and the rows it
// wrote. The road's work is linear in the number of lines where its instructions per line stay
// flat from the smallest document to the largest. With --rows the warehouse's stored rows (as
// TRoadWarehouse::StoredRows gives them, without the columns that change from run to run) are
// written to a file, one document size after another, so that two builds can be compared; with
// --seed the generator draws another document (a purchase, a second currency, goods lines); with
// --reporting-lines auto-fill writes EC sales listing lines of the intra-EU supplies and Intrastat
// lines of the goods supplies and acquisitions too, as a company that files them has it set up.
//
//   build/bin/dovrin_road_road_many_lines_bench [--rows <file>] [--seed <seed>] [--reporting-lines] [<lines> ...]
//
// Instructions per line, inclusive in the road's processing function, as valgrind's callgrind
// counts them (repeatable on a busy machine), for documents of 1,000, 4,000 and 10,000 lines:
//
//   bash tests/road/benchmarks/road_many_lines_instructions.sh build/bin/dovrin_road_road_many_lines_bench

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/reporting_settings_catalogue.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

constexpr unsigned kSeed = 8787;


}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  std::vector<int> sizes;
  QString rowsFile;
  unsigned seed = kSeed;
  bool reportingLines = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
      rowsFile = QString::fromLocal8Bit(argv[++i]);
    else if (std::strcmp(argv[i], "--reporting-lines") == 0)
      reportingLines = true;
    else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else
      sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = {1000};
  QFile rows(rowsFile);
  if (!rowsFile.isEmpty() && !rows.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "%s cannot be written\n", qPrintable(rowsFile));
    return 2;
  }
  int status = 0;
  for (const int lines : sizes) {
    road::TRoadWarehouse w;
    if (const QStringList missing = w.MissingParts(); !missing.isEmpty()) {
      std::fprintf(stderr, "the road cannot run: %s\n", qPrintable(missing.join(QStringLiteral("; "))));
      return 1;
    }
    dovrin::test::TReportingDocumentGenerator generator(seed);
    generator.SetPlainDocuments(true);
    generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
    if (reportingLines) w.FileReportingLines();
    const dovrin::test::TGeneratedDocument document = generator.Next(lines);
    if (!w.Queue(document, QStringLiteral("large-invoice.xml"))) {
      std::fprintf(stderr, "the document could not be queued\n");
      return 1;
    }
    QElapsedTimer timer;
    timer.start();
    road::TInboxRun run;
    try {
      run = w.ProcessInbox();
    } catch (const Exception& e) {
      std::fprintf(stderr, "the pass ended: %s\n", qPrintable(e.Message()));
      return 1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString stored = w.StoredRows();
    std::printf("%d lines, a document of %lld characters: stored %d of %d in %.3f s (validation and auto-fill %.3f s, "
                "store %.3f s), %lld lines of stored rows%s%s\n",
                lines, static_cast<long long>(document.XML.size()), run.Stored, run.Claimed, seconds,
                run.ValidationSeconds, run.StoreSeconds, static_cast<long long>(stored.count(u'\n')),
                run.NotStored.isEmpty() ? "" : ": ", qPrintable(run.NotStored.join(QStringLiteral(" / ")).left(300)));
    if (rows.isOpen()) {
      rows.write(QStringLiteral("=== %1 lines\n").arg(lines).toUtf8());
      rows.write(stored.toUtf8());
    }
    if (run.Stored != 1) status = 1;
  }
  return status;
}
