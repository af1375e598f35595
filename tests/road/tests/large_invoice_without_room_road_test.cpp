// An ordinary invoice of 2,500 lines that the road finds no room in memory for is refused for it,
// never the end of the program, and is stored once there is room. Each pass runs in a child
// process whose address space is bounded to what it has mapped and a room; what the warehouse file
// holds after each is read by SQLite's own command-line program. The test is a program of its own:
// run after other large documents, the child would find the memory they left free in the heap.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <string>

#include "platform/exception.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/address_limit.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/sqlite_answer.h"

namespace {

constexpr unsigned kSeed = 8383;

using dovrin::test::SqliteAnswer;

}  // namespace

namespace {

// An ordinary invoice of 2,500 lines, validated, auto-filled and stored with every room from too
// little to enough, in steps of half a megabyte: wherever memory runs out (the document's copies,
// the selections of its lines, the lines it writes, a node freed with its document), the pass ends
// naming the want of memory and nothing of the document is stored; it never ends the program. The
// document waits in the inbox; where the store itself refuses it (its refusal names the want of
// memory too), it is queued again, so that the sweep goes on to the room that stores it.
TEST(OutOfMemoryLargeInvoice, EveryRoomStoresItOrRefusesItForMemoryNeverAborts) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
      << "no sqlite3 program (scripts/install-deps.sh installs it)";
  QString file;
  dovrin::test::TGeneratedDocument document;
  {
    road::TRoadWarehouse w;
    if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
    file = w.FileName();
    dovrin::test::TReportingDocumentGenerator generator(kSeed);
    generator.SetPlainDocuments(true);
    generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
    document = generator.Next(2500);
    ASSERT_TRUE(w.Queue(document, QStringLiteral("large-invoice.xml")));
  }
  const char* kRows = "SELECT (SELECT COUNT(*) FROM Inbox) || ' ' || (SELECT COUNT(*) FROM Documents)";
  int refused = 0;
  bool stored = false;
  for (long long room = 1 << 19; room <= (400LL << 20) && !stored; room += 1 << 19) {
    const std::string name = "room of " + std::to_string(room >> 10) + " KiB";
    const auto outcome = road::PassWithRoom(file, room);
    ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    const std::string rows = SqliteAnswer(file, kRows);
    if (outcome.Text == "stored 1 of 1: ") {
      EXPECT_EQ(rows, "0 1") << name;
      stored = true;
      continue;
    }
    ++refused;
    if (outcome.Text.rfind("stored 0 of 1: large-invoice.xml: ", 0) == 0) {
      EXPECT_NE(outcome.Text.find("Memory allocation failed : "), std::string::npos) << name << ": " << outcome.Text;
      ASSERT_EQ(rows, "0 0") << name << ": " << outcome.Text;
      road::TRoadWarehouse w(file);
      ASSERT_TRUE(w.Queue(document, QStringLiteral("large-invoice.xml")));
      continue;
    }
    EXPECT_EQ(outcome.Text.rfind("ended, a resource: Memory allocation failed : ", 0), 0u) << name << ": " << outcome.Text;
    ASSERT_EQ(rows, "1 0") << name << ": " << outcome.Text;
  }
  EXPECT_TRUE(stored) << "not stored with " << refused << " rooms";
  EXPECT_GT(refused, 0) << "the least room was enough";
  EXPECT_EQ(SqliteAnswer(file, "SELECT UUID FROM Documents"), document.UUID.toStdString());
}

}  // namespace
