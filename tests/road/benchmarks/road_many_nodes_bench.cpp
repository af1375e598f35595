// One inbox document with many small comments taken down the engine's road on an embedded
// warehouse: loaded, validated and auto-filled, stored with the removal of its inbox row. The
// comments stand inside the document element (after its last child, or before its first),
// before it, at the top of the document, or inside the invoice's properties (before their first
// child); a document of four lines holds them. Prints what the pass did and its time. The road's
// work is linear in the size of the document where its instructions per comment stay flat from
// the smallest number of comments to the largest:
//
//   build/bin/dovrin_road_road_many_nodes_bench <end|start|before|properties> <comments>
//
// Instructions inclusive in the road's processing function, as valgrind's callgrind counts them
// (repeatable on a busy machine):
//
//   valgrind --tool=callgrind --toggle-collect='road::TRoadWarehouse::ProcessInbox*' \
//     build/bin/dovrin_road_road_many_nodes_bench end 10000

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/exception.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"

namespace {

constexpr unsigned kSeed = 8484;
constexpr int kLines = 4;

using dovrin::test::TCommentPlace;

struct TPlaceName {
  TCommentPlace Place;
  const char* Said;
};

const std::map<std::string, TPlaceName> kPlaces = {
    {"end", {TCommentPlace::EndOfRoot, "at the end of the document element"}},
    {"start", {TCommentPlace::StartOfRoot, "at the start of the document element"}},
    {"before", {TCommentPlace::BeforeRoot, "before the document element"}},
    {"properties", {TCommentPlace::StartOfInvoiceProperties, "at the start of the invoice's properties"}},
};

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  const auto place = kPlaces.find(argc > 1 ? argv[1] : "end");
  const int comments = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (place == kPlaces.end()) {
    std::fprintf(stderr, "usage: %s <end|start|before|properties> <comments>\n", argv[0]);
    return 2;
  }
  road::TRoadWarehouse w;
  if (const QStringList missing = w.MissingParts(); !missing.isEmpty()) {
    std::fprintf(stderr, "the road cannot run: %s\n", qPrintable(missing.join(QStringLiteral("; "))));
    return 1;
  }
  dovrin::test::TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  dovrin::test::TGeneratedDocument document = generator.Next(kLines);
  document.XML = dovrin::test::WithComments(document.XML, place->second.Place, comments);
  if (document.XML.isEmpty() || !w.Queue(document, QStringLiteral("many-nodes.xml"))) {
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
  std::printf("%d comments %s, a document of %lld characters: stored %d of %d in %.3f s%s%s\n", comments,
              place->second.Said, static_cast<long long>(document.XML.size()), run.Stored, run.Claimed,
              timer.nsecsElapsed() / 1e9, run.NotStored.isEmpty() ? "" : ": ",
              qPrintable(run.NotStored.join(QStringLiteral(" / ")).left(300)));
  return run.Stored == 1 ? 0 : 1;
}
