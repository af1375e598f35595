// A document of many small nodes goes down the road (loaded, validated and auto-filled, stored) in
// work linear in its size: the comment in the middle of 1,000 or of 4,000 comments inside the
// document element, before it or inside the invoice's properties is passed as often by every
// walk over its siblings, whatever their number. The passes are counted by a watchpoint of the
// processor on the comment's link to its next sibling in each tree the road makes of the
// document, which counts what the code does, however fast the machine is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"
#include "tests/support/watchpoint.h"

namespace {

using dovrin::test::TCommentPlace;

constexpr unsigned kSeed = 8484;

class ManyNodesRoad : public ::testing::TestWithParam<road::TWarehouseKind> {};

TEST_P(ManyNodesRoad, EachCommentIsPassedAsOftenWhateverTheNumberOfItsSiblings) {
  const struct {
    const char* name;
    TCommentPlace place;
  } places[] = {
      {"at the end of the document element", TCommentPlace::EndOfRoot},
      {"at the start of the document element", TCommentPlace::StartOfRoot},
      {"before the document element", TCommentPlace::BeforeRoot},
      {"at the start of the invoice's properties", TCommentPlace::StartOfInvoiceProperties},
  };
  for (const auto& p : places) {
    std::vector<long long> reads;
    for (const int comments : {1000, 4000}) {
      const std::string name = std::to_string(comments) + " comments " + p.name;
      // A new warehouse for each, which meets the same document as the first of its kind.
      std::unique_ptr<dovrin::test::ServerDatabase> server;
      const std::unique_ptr<road::TRoadWarehouse> w = road::NewRoadWarehouse(GetParam(), server);
      if (server) DOVRIN_REQUIRE_SERVER_DATABASE(*server);
      if (const QStringList missing = w->MissingParts(); !missing.isEmpty())
        GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
      dovrin::test::TReportingDocumentGenerator generator(kSeed);
      generator.SetPlainDocuments(true);
      generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
      w->AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
      dovrin::test::TGeneratedDocument document = generator.Next(4);
      document.XML = dovrin::test::WithComments(document.XML, p.place, comments, comments / 2);
      ASSERT_FALSE(document.XML.isEmpty()) << name;
      ASSERT_TRUE(w->Queue(document, QStringLiteral("many-nodes.xml"))) << name;

      dovrin::test::TMarkedCommentReads counter("mark");
      road::TInboxRun run;
      const long long count = counter.Count([&] { run = w->ProcessInbox(); });
      if (!counter.Reason().empty()) GTEST_SKIP() << counter.Reason();
      ASSERT_EQ(run.Stored, 1) << name << ": " << run.NotStored.join(u'\n').toStdString();
      ASSERT_GT(counter.Marked(), 0) << name << ": the road made no tree of the document";
      reads.push_back(count);
    }
    EXPECT_GT(reads[0], 0) << p.name;
    EXPECT_EQ(reads[1], reads[0]) << p.name << ": with 1,000 comments passed " << reads[0] << " times, with 4,000 "
                                  << reads[1] << " times";
  }
}

INSTANTIATE_TEST_SUITE_P(Warehouses, ManyNodesRoad, ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
