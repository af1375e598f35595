// A document that the road finds no room in memory for is not lost: the copy that takes it down
// the road ends its pass with a reason that names the cause, and the document's row stays in the
// inbox, so that it comes again and is stored once there is room. Each pass runs in a child
// process whose address space is bounded to what it has mapped and a room, from too little to
// enough; what the warehouse file holds after each is read by SQLite's own command-line program.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <string>
#include <vector>

#include "platform/exception.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/address_limit.h"
#include "tests/support/reporting_document_generator.h"

namespace {

constexpr unsigned kSeed = 8383;
// The documents: six comments each below the bound on one comment (24 MB), and 100,000 small
// ones (1.3 MB), whose nodes and their copies take the most memory by the document's size.
struct TDocumentShape {
  const char* Name;
  int Comments;
  int CommentBytes;
  std::vector<double> Rooms;
};

std::vector<double> RoomsFrom(double first, double last, double step) {
  std::vector<double> rooms;
  for (double room = first; room <= last + 1e-9; room += step) rooms.push_back(room);
  return rooms;
}

// The answer of sqlite3 to the statement on the warehouse file, trimmed.
std::string Sqlite3(const QString& file, const char* sql) {
  QProcess client;
  client.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-readonly"), file, QLatin1String(sql)});
  if (!client.waitForFinished(120'000) || client.exitCode() != 0)
    return "sqlite3 failed: " + client.readAllStandardError().toStdString();
  return client.readAllStandardOutput().trimmed().toStdString();
}

class OutOfMemoryRoad : public ::testing::TestWithParam<TDocumentShape> {};

TEST_P(OutOfMemoryRoad, ADocumentWithoutRoomStaysInTheInboxAndComesAgain) {
  const TDocumentShape& shape = GetParam();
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
    document = generator.Next(4);
    const QString comment = QStringLiteral("<!--") + QString(shape.CommentBytes, u'c') + QStringLiteral("-->");
    const QString close = QStringLiteral("</ReportingDocument>");
    ASSERT_TRUE(document.XML.endsWith(close) || document.XML.trimmed().endsWith(close));
    document.XML.insert(document.XML.lastIndexOf(close), comment.repeated(shape.Comments));
    ASSERT_TRUE(w.Queue(document, QStringLiteral("large.xml")));
  }
  const long long size = document.XML.size();
  ASSERT_EQ(Sqlite3(file, "SELECT COUNT(*) FROM Inbox"), "1");

  int refused = 0;
  bool stored = false;
  // Rooms through every read of the road that takes memory by the document's size: the inbox's rows,
  // the text in UTF-8, its characters as the parser decoded them, the parse, the copies of auto-fill
  // and the store.
  for (const double room : shape.Rooms) {
    const std::string name = "room for " + std::to_string(room) + " times the document";
    const auto outcome = dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * size), [&file] {
      try {
        road::TRoadWarehouse w(file);
        const road::TInboxRun run = w.ProcessInbox();
        return "stored " + std::to_string(run.Stored) + " of " + std::to_string(run.Claimed) + ": " +
               run.NotStored.join(QStringLiteral(" / ")).left(300).toStdString();
      } catch (const Exception& e) {
        return std::string(e.ResourceFailure() ? "ended, a resource: " : "ended: ") + e.Message().left(300).toStdString();
      } catch (const std::exception& e) {
        return std::string("ended with ") + e.what();
      }
    });
    ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    const std::string inbox = Sqlite3(file, "SELECT COUNT(*) FROM Inbox");
    const std::string documents = Sqlite3(file, "SELECT COUNT(*) FROM Documents");
    const std::string errors = Sqlite3(file, "SELECT COUNT(*) FROM [Error Log]");
    if (outcome.Text == "stored 1 of 1: ") {
      EXPECT_EQ(inbox + " " + documents + " " + errors, "0 1 0") << name;
      stored = true;
      break;
    }
    ++refused;
    // The pass ends naming the cause; nothing of the document is written, and its row waits.
    EXPECT_EQ(outcome.Text.rfind("ended, a resource: Memory allocation failed : ", 0), 0u) << name << ": " << outcome.Text;
    EXPECT_EQ(inbox + " " + documents + " " + errors, "1 0 0") << name << ": " << outcome.Text;
  }
  EXPECT_GT(refused, 0) << "the least room was enough";
  if (!stored) {
    // With every room it has, the copy stores the document that waited.
    road::TRoadWarehouse w(file);
    const road::TInboxRun run = w.ProcessInbox();
    EXPECT_EQ(run.Stored, 1) << run.NotStored.join(u'\n').toStdString();
  }
  const std::string uuid = Sqlite3(file, "SELECT UUID FROM Documents");
  EXPECT_EQ(uuid, document.UUID.toStdString());
  EXPECT_EQ(Sqlite3(file, "SELECT COUNT(*) FROM Inbox"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, OutOfMemoryRoad,
    ::testing::Values(TDocumentShape{"LargeComments", 6, 4'000'000,
                                     {1.0, 2.0, 3.0, 4.0, 5.0, 5.5, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0,
                                      16.0, 20.0, 24.0, 32.0, 48.0}},
                      // The nodes' rooms, finely: the copies of the tree and the first use of each
                      // thread's state lie between 20 and 40 times such a document.
                      TDocumentShape{"ManySmallComments", 100'000, 1, RoomsFrom(2.0, 60.0, 0.5)}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
