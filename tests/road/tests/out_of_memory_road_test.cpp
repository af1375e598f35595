// A document that the road finds no room in memory for is not lost and is never written as its
// own fault: the document stays in the inbox, nothing of it is written, and it comes again; a pass
// that finds no room for one document takes the documents after it that do not depend on it, and
// one that found no room in as many passes as the inbox allows is refused with the reason, its
// text kept in the error log. Each pass runs in a child process whose address space is bounded to
// what it has mapped and a room; the rooms are swept finely around the places where the road runs
// out of it (their windows move with the machine, so they are found by a coarser sweep first), and
// what the warehouse file holds after each pass is read by SQLite's own command-line program.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/address_limit.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/sqlite_answer.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/database_inbox.h"

namespace {

constexpr unsigned kSeed = 8383;
constexpr long long kMB = 1024 * 1024;

using dovrin::test::SqliteAnswer;

// The inbox rows, stored documents and error-log rows of the warehouse, as "inbox documents errors".
std::string Rows(const QString& file) {
  return SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM Inbox")) + " " +
         SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM Documents")) + " " +
         SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM [Error Log]"));
}

// A copy of the warehouse file (made by a road that has ended, so that its log is folded in).
QString CopyOf(const QString& file) {
  const QString copy = dovrin::test::NewTempFolder(QStringLiteral("room")) + QStringLiteral("/EngineWarehouse.mdb");
  EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
  return copy;
}

std::string RoomName(long long Room) { return "room of " + std::to_string(Room / 1024) + " kB"; }

bool EndedForMemory(const std::string& Text) { return Text.rfind("ended, a resource: Memory allocation failed : ", 0) == 0; }

// Which ends of a pass for want of memory PassOverTheInbox takes again.
enum class TTakenAgain {
  InboxRead,  // a pass that ran out of room while it read the inbox's rows
  AnyWant     // any pass that ended for want of memory
};

// A pass over a copy of the warehouse that File then names. A pass that ran out of room while it
// read the inbox's rows (where a copy of the rows finds room to grow in place depends on where the
// process's maps lie, which differs from one run of the test to the next), or with AnyWant one
// that ended for want of memory anywhere, is taken again, on the warehouse as it was, with a
// megabyte more, up to eight times.
dovrin::test::TChildOutcome PassOverTheInbox(QString& File, long long Room, TTakenAgain Again = TTakenAgain::InboxRead) {
  for (int again = 0;; ++again) {
    const QString copy = CopyOf(File);
    dovrin::test::TChildOutcome outcome = road::PassWithRoom(copy, Room + again * kMB);
    const bool takenAgain = EndedForMemory(outcome.Text) && (Again == TTakenAgain::AnyWant ||
                                                             outcome.Text.find("FROM Inbox ORDER BY ID") != std::string::npos);
    if (again == 8 || !takenAgain) {
      File = copy;
      return outcome;
    }
  }
}

// The road of a new warehouse file whose inbox holds the documents, under the names given; the
// file, once the road has ended.
QString Queued(const std::vector<dovrin::test::TGeneratedDocument>& Documents, const QStringList& Names) {
  road::TRoadWarehouse w;
  dovrin::test::TReportingDocumentGenerator generator(kSeed);
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  for (std::size_t i = 0; i < Documents.size(); ++i) EXPECT_TRUE(w.Queue(Documents[i], Names[static_cast<int>(i)]));
  return w.FileName();
}

dovrin::test::TReportingDocumentGenerator Generator() {
  dovrin::test::TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  return generator;
}

// A generated document with that many comments of that size before its end.
dovrin::test::TGeneratedDocument WithComments(dovrin::test::TGeneratedDocument Document, int Comments, int Bytes) {
  const QString comment = QStringLiteral("<!--") + QString(Bytes, u'c') + QStringLiteral("-->");
  const QString close = QStringLiteral("</ReportingDocument>");
  Document.XML.insert(Document.XML.lastIndexOf(close), comment.repeated(Comments));
  return Document;
}

bool RoadRuns() {
  if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
    ADD_FAILURE() << "no sqlite3 program (scripts/install-deps.sh installs it)";
    return false;
  }
  road::TRoadWarehouse w;
  return w.MissingParts().isEmpty();
}

// The documents: six comments each below the bound on one comment (24 MB), and 100,000 small
// ones (1.3 MB), whose nodes and their copies take the most memory by the document's size.
struct TDocumentShape {
  const char* Name;
  int Comments;
  int CommentBytes;
  std::vector<double> Rooms;  // times the document's size: the coarse sweep
};

std::vector<double> RoomsFrom(double first, double last, double step) {
  std::vector<double> rooms;
  for (double room = first; room <= last + 1e-9; room += step) rooms.push_back(room);
  return rooms;
}

class OutOfMemoryRoad : public ::testing::TestWithParam<TDocumentShape> {};

// Every room from too little to enough, each on the warehouse as it was queued: the document is
// stored, or the pass ends naming the cause with nothing of the document written and its row
// waiting. Between the last room of the coarse sweep that was too little and the first that was
// enough (where the store itself runs out of room), the fine sweep takes forty rooms.
TEST_P(OutOfMemoryRoad, ADocumentWithoutRoomStaysInTheInboxAndComesAgain) {
  if (!RoadRuns()) GTEST_SKIP() << "the road cannot run yet";
  const TDocumentShape& shape = GetParam();
  dovrin::test::TReportingDocumentGenerator generator = Generator();
  const dovrin::test::TGeneratedDocument document = WithComments(generator.Next(4), shape.Comments, shape.CommentBytes);
  const QString queued = Queued({document}, {QStringLiteral("large.xml")});
  const long long size = document.XML.size();
  ASSERT_EQ(Rows(queued), "1 0 0");

  auto judge = [&](long long room) {
    const QString file = CopyOf(queued);
    const dovrin::test::TChildOutcome outcome = road::PassWithRoom(file, room);
    EXPECT_TRUE(outcome.Ended) << RoomName(room) << ": " << outcome.HowItEnded;
    if (outcome.Text == "stored 1 of 1: ") {
      EXPECT_EQ(Rows(file), "0 1 0") << RoomName(room);
      EXPECT_EQ(SqliteAnswer(file, QStringLiteral("SELECT UUID FROM Documents")), document.UUID.toStdString());
      return true;
    }
    // The pass ends naming the cause; nothing of the document is written, and its row waits.
    EXPECT_TRUE(EndedForMemory(outcome.Text)) << RoomName(room) << ": " << outcome.Text;
    EXPECT_EQ(Rows(file), "1 0 0") << RoomName(room) << ": " << outcome.Text;
    return false;
  };
  long long tooLittle = 0, enough = 0;
  for (const double times : shape.Rooms) {
    const long long room = static_cast<long long>(times * size);
    if (judge(room)) {
      enough = room;
      break;
    }
    tooLittle = room;
  }
  ASSERT_GT(tooLittle, 0) << "the least room was enough";
  ASSERT_GT(enough, 0) << "the most room was too little";
  for (int step = 1; step < 40; ++step) judge(tooLittle + (enough - tooLittle) * step / 40);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, OutOfMemoryRoad,
    ::testing::Values(TDocumentShape{"LargeComments", 6, 4'000'000,
                                     {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0, 12.0, 14.0, 16.0, 20.0, 24.0, 32.0, 48.0}},
                      // The nodes' rooms, finely: the copies of the tree and the first use of each
                      // thread's state lie between 20 and 40 times such a document.
                      TDocumentShape{"ManySmallComments", 100'000, 1, RoomsFrom(2.0, 60.0, 1.0)}),
    [](const auto& info) { return std::string(info.param.Name); });

// What the warehouse holds of each queued document after a pass, read by sqlite3: stored once,
// waiting in the inbox, or refused by a fault of its own with its text kept; refused for memory
// only after as many passes without room as the inbox allows, its text kept too.
void ExpectEachDocumentKept(const QString& File, const std::vector<dovrin::test::TGeneratedDocument>& Documents,
                            const std::string& Step) {
  auto lines = [&](const QString& sql) { return QString::fromStdString(SqliteAnswer(File, sql)).split(u'\n', Qt::SkipEmptyParts); };
  const QStringList inbox = lines(QStringLiteral("SELECT [Document Name] FROM Inbox"));
  const QStringList uuids = lines(QStringLiteral("SELECT UUID FROM Documents"));
  // Per document name its error rows, as "<length of the XML kept>|<message>".
  std::map<QString, QStringList> errors;
  for (const QString& row : lines(QStringLiteral("SELECT [Document Name], length(XML), replace(replace(Message, char(10), "
                                                 "' '), char(13), ' ') FROM [Error Log] WHERE MessageType = 0")))
    errors[row.section(u'|', 0, 0)] << row.section(u'|', 1);
  std::map<QString, int> passesWithoutRoom;
  for (const QString& note : lines(QStringLiteral("SELECT Message FROM TransactionLog WHERE Message LIKE 'Inbox row %'")))
    ++passesWithoutRoom[note.section(u'(', 1).section(u')', 0, 0)];
  for (std::size_t i = 0; i < Documents.size(); ++i) {
    const QString name = QStringLiteral("doc%1.xml").arg(i + 1);
    const int stored = static_cast<int>(uuids.count(Documents[i].UUID));
    const bool waiting = inbox.contains(name);
    const QStringList& refused = errors[name];
    const std::string what = Step + ", " + name.toStdString();
    EXPECT_EQ(stored + (waiting ? 1 : 0) + (refused.isEmpty() ? 0 : 1), 1)
        << what << ": stored " << stored << ", waiting " << waiting << ", errors " << refused.join(u'\n').toStdString();
    for (const QString& error : refused) {
      EXPECT_EQ(error.section(u'|', 0, 0).toInt(), Documents[i].XML.size()) << what << ": the error row keeps no text";
      // Refused for memory (whatever names it first): only after the passes without room that the
      // inbox allows.
      if (error.section(u'|', 1).contains(QStringLiteral("Memory allocation failed :"))) {
        EXPECT_EQ(passesWithoutRoom[name], kPassesWithoutRoom - 1) << what << ": refused for memory: " << error.toStdString();
      }
    }
  }
}

// Ordinary documents, each pass on the warehouse as they were queued, with rooms through those in
// which a pass runs out of room part-way (the first documents of a pass take more than the later
// ones: the schema, the first use of each cache), found by a coarser search first: the least room
// in which a pass stores a document and the least in which it stores them all.
TEST(OutOfMemoryRoadOfManyDocuments, NoDocumentIsLostOrRefusedForMemory) {
  if (!RoadRuns()) GTEST_SKIP() << "the road cannot run yet";
  constexpr int kDocuments = 120;
  dovrin::test::TReportingDocumentGenerator generator = Generator();
  std::vector<dovrin::test::TGeneratedDocument> documents;
  QStringList names;
  for (int i = 0; i < kDocuments; ++i) {
    documents.push_back(generator.Next(3));
    names << QStringLiteral("doc%1.xml").arg(i + 1);
  }
  const QString queued = Queued(documents, names);
  auto stored = [](const QString& file) {
    return QString::fromStdString(SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM Documents"))).toInt();
  };
  // The least room, to 10 kB, in which one pass stores at least that many documents.
  auto leastRoomFor = [&](int Documents) {
    long long enough = 4 * kMB;
    auto passStores = [&](long long room) {
      const QString file = CopyOf(queued);
      road::PassWithRoom(file, room);
      return stored(file) >= Documents;
    };
    while (!passStores(enough)) {
      enough *= 2;
      if (enough > 2048 * kMB) return -1LL;
    }
    long long tooLittle = 0;
    while (enough - tooLittle > 10 * 1024) {
      const long long middle = (tooLittle + enough) / 2;
      (passStores(middle) ? enough : tooLittle) = middle;
    }
    return enough;
  };
  const long long first = leastRoomFor(1);
  const long long all = leastRoomFor(kDocuments);
  ASSERT_GT(first, 0) << "no room stores a document";
  ASSERT_GE(all, first) << "no room stores them all";
  const long long from = std::max(0LL, first - (all - first) / 4 - 100 * 1024);
  int partWay = 0;
  std::string sweep;
  for (int step = 0; step <= 40; ++step) {
    const long long room = from + (all - from) * step / 40;
    const QString file = CopyOf(queued);
    const dovrin::test::TChildOutcome outcome = road::PassWithRoom(file, room);
    EXPECT_TRUE(outcome.Ended) << RoomName(room) << ": " << outcome.HowItEnded;
    EXPECT_TRUE(outcome.Text.rfind("stored ", 0) == 0 || EndedForMemory(outcome.Text)) << RoomName(room) << ": " << outcome.Text;
    ASSERT_NO_FATAL_FAILURE(ExpectEachDocumentKept(file, documents, RoomName(room)));
    const int now = stored(file);
    sweep += RoomName(room) + ": " + std::to_string(now) + " stored; " + outcome.Text.substr(0, 100) + '\n';
    if (EndedForMemory(outcome.Text) && now > 0) ++partWay;
  }
  EXPECT_GT(partWay, 0) << "no pass ran out of room part-way:\n" << sweep;
}

// A document that never finds room, a small one queued behind it and a later document of its
// invoice: the small one is stored at the first pass, the later one waits for the large one, and
// the large one is refused at the third pass that finds no room for it, its text kept.
TEST(OutOfMemoryRoadOfManyDocuments, ADocumentThatNeverFitsHoldsBackOnlyItsInvoice) {
  if (!RoadRuns()) GTEST_SKIP() << "the road cannot run yet";
  dovrin::test::TReportingDocumentGenerator generator = Generator();
  const dovrin::test::TGeneratedDocument large = WithComments(generator.Next(4), 200'000, 1);
  const dovrin::test::TGeneratedDocument small = generator.Next(4);
  dovrin::test::TGeneratedDocument later = generator.Next(4);
  later.XML.replace(QStringLiteral("<InvoiceNumber>") + later.InvoiceNumber + QStringLiteral("</InvoiceNumber>"),
                    QStringLiteral("<InvoiceNumber>") + large.InvoiceNumber + QStringLiteral("</InvoiceNumber>"));
  const QString queued = Queued({large, small, later}, {QStringLiteral("large.xml"), QStringLiteral("small.xml"),
                                                        QStringLiteral("later.xml")});
  // The least room, to a megabyte, in which the first pass over the three stores the small one
  // beside the large one (from the least in which a pass over the small one alone stores it), with
  // ten times the large one's size more (its error row, which takes a few times its size); the large
  // document finds no room in it (its tree and copies take some tens of times its size).
  const QString smallOnly = Queued({small}, {QStringLiteral("small.xml")});
  long long room = kMB;
  auto firstPass = [](QString File, long long Room) { return PassOverTheInbox(File, Room).Text; };
  while (firstPass(smallOnly, room) != "stored 1 of 1: ") {
    room += kMB;
    ASSERT_LE(room, 256 * kMB) << "no room stores a small document";
  }
  while (firstPass(queued, room) != "stored 1 of 2, 1 without room: ") {
    room += kMB;
    ASSERT_LE(room, 256 * kMB) << "no room stores the small document beside the large one";
  }
  room += 10 * static_cast<long long>(large.XML.size());
  ASSERT_TRUE(EndedForMemory(firstPass(Queued({large}, {QStringLiteral("large.xml")}), room + 2 * kMB)));

  QString file = queued;
  auto inbox = [&] { return SqliteAnswer(file, QStringLiteral("SELECT group_concat([Document Name], ' ') FROM Inbox")); };
  auto stored = [&] { return SqliteAnswer(file, QStringLiteral("SELECT group_concat(UUID, ' ') FROM Documents")); };
  dovrin::test::TChildOutcome outcome = PassOverTheInbox(file, room);
  EXPECT_EQ(outcome.Text, "stored 1 of 2, 1 without room: ") << RoomName(room);
  EXPECT_EQ(stored(), small.UUID.toStdString());
  EXPECT_EQ(inbox(), "large.xml later.xml");
  EXPECT_EQ(SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0")), "0");
  // Nothing else to take: the pass ends with the reason.
  outcome = PassOverTheInbox(file, room + kMB);
  EXPECT_TRUE(EndedForMemory(outcome.Text)) << outcome.Text;
  EXPECT_EQ(inbox(), "large.xml later.xml");
  EXPECT_EQ(SqliteAnswer(file, QStringLiteral("SELECT COUNT(*) FROM TransactionLog WHERE Message LIKE 'Inbox row %'")), "2");
  // The refusal writes the large text to the error log in the room that the failed document left
  // behind; how much of it that document's pieces leave unused differs from one pass to the next
  // (the pass ends for want of memory, the document kept in the inbox), so a pass whose refusal
  // found no room is taken again with a megabyte more.
  outcome = PassOverTheInbox(file, room + 2 * kMB, TTakenAgain::AnyWant);
  EXPECT_EQ(outcome.Text.rfind("stored 0 of 1: large.xml: Memory allocation failed : ", 0), 0u) << outcome.Text;
  EXPECT_EQ(inbox(), "later.xml");
  EXPECT_EQ(SqliteAnswer(file, QStringLiteral("SELECT [Invoice Number], UUID, SubType, length(XML), substr(XML, 1, 100), "
                                         "Message LIKE 'Memory allocation failed : %% (no room in 3 passes over the "
                                         "inbox)' FROM [Error Log] WHERE MessageType = 0")),
            QStringLiteral("%1|%2|The warehouse could not store the document|%3|%4|1")
                .arg(large.InvoiceNumber, large.UUID)
                .arg(large.XML.size())
                .arg(large.XML.left(100))
                .toStdString());
}

}  // namespace
