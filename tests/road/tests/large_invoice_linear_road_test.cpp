// A large invoice takes the road in work proportional to its lines: validation, auto-fill and the
// store of one generated document of 1,200 lines walk the document's children no more per line
// than those of a document of 300 lines. The work is counted in nodes the walks pass by (the DOM's
// selections and the binding's lookups of children), which no machine's speed changes. Each
// document is ordinary: sales or purchases with the road's VAT codes, some of them with EC sales
// listing and Intrastat lines filed too; the stored rows are read with SQLite's own program.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <ostream>
#include <string>

#include "foundation/reporting_settings_catalogue.h"
#include "platform/xml_dom.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/sqlite_answer.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::SqliteAnswer;

struct TShape {
  const char* Name;
  unsigned Seed;
  bool ReportingLines;  // EC sales listing and Intrastat lines filed
};
void PrintTo(const TShape& Shape, std::ostream* os) { *os << Shape.Name; }

// The nodes walked per line on the road of one document of that many lines; the document's
// invoice lines as the warehouse holds them in Lines.
double WalkedPerLine(const TShape& Shape, int LineCount, std::string& Lines) {
  road::TRoadWarehouse w;
  dovrin::test::TReportingDocumentGenerator generator(Shape.Seed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  if (Shape.ReportingLines) w.FileReportingLines();
  EXPECT_TRUE(w.Queue(generator.Next(LineCount), QStringLiteral("large-invoice.xml")));
  const long long before = DomNodesWalkedOfThisThread();
  const road::TInboxRun run = w.ProcessInbox();
  const long long walked = DomNodesWalkedOfThisThread() - before;
  EXPECT_EQ(run.Stored, 1) << run.NotStored.join(u'\n').toStdString();
  Lines = SqliteAnswer(w.FileName(), "SELECT COUNT(*) FROM [Invoice Lines]");
  return static_cast<double>(walked) / LineCount;
}

class LargeInvoiceRoad : public ::testing::TestWithParam<TShape> {};

TEST_P(LargeInvoiceRoad, WalksTheDocumentInProportionToItsLines) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
      << "no sqlite3 program (scripts/install-deps.sh installs it)";
  {
    road::TRoadWarehouse probe;
    if (const QStringList missing = probe.MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  }
  std::string smallLines, largeLines;
  const double small = WalkedPerLine(GetParam(), 300, smallLines);
  const double large = WalkedPerLine(GetParam(), 1200, largeLines);
  EXPECT_EQ(smallLines, "300");
  EXPECT_EQ(largeLines, "1200");
  // Work that grows with the number of lines shows as a figure per line four times as large.
  EXPECT_LT(large, 1.1 * small) << "nodes walked per line: " << small << " with 300 lines, " << large
                                << " with 1,200";
}

INSTANTIATE_TEST_SUITE_P(Documents, LargeInvoiceRoad,
                         ::testing::Values(TShape{"Sales", 8787, false}, TShape{"Purchases", 2, false},
                                           TShape{"SalesWithListingsAndIntrastat", 8787, true},
                                           TShape{"PurchasesWithIntrastat", 2, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
