// Copies of the program killed at random moments while they work through the road's inbox: after
// every kill each document is stored exactly once or still waits in the inbox, every document
// the copy had done before it was killed is stored, and at most the one document it was working
// on is still claimed; the next copy gives that one back, and in the end every document is
// stored exactly once and the inbox is empty. Two copies that work through one inbox at the same
// time store each document once between them. The moment of each kill is a point in the copy's
// own work (after so many documents and part of the next), so that every copy is killed on a
// fast disk or a slow one, however busy the machine.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <algorithm>
#include <csignal>
#include <map>
#include <random>

#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

constexpr int kDocuments = 300;
constexpr int kKills = 12;

int Scalar(TEngineWarehouseDataModule& m, const QString& sql) {
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Starts a copy on the warehouse (with the worker's further arguments, such as the point of its
// kill) and waits until it has opened it; false when it did not start.
bool StartCopy(QProcess& copy, const QString& file, const QStringList& more = {}) {
  copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  copy.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_road_inbox_worker"),
             QStringList{file} + more);
  if (!copy.waitForStarted(dovrin::test::kHangMilliseconds)) return false;
  while (!copy.canReadLine())
    if (!copy.waitForReadyRead(dovrin::test::kHangMilliseconds)) return false;
  return QString::fromUtf8(copy.readLine()).startsWith(QStringLiteral("ready "));
}

TEST(RoadInboxKill, ACopyKilledAtAnyMomentLosesNothingAndLeavesNothingStuck) {
  road::TRoadWarehouse w;
  if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  dovrin::test::TReportingDocumentGenerator generator(4343);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  std::vector<QString> uuids;
  for (int i = 0; i < kDocuments; ++i) {
    const dovrin::test::TGeneratedDocument document = generator.Next(6);
    ASSERT_TRUE(w.Queue(document, QStringLiteral("doc%1.xml").arg(i + 1)));
    uuids.push_back(document.UUID);
  }
  TEngineWarehouseDataModule& m = w.Module();

  // Each document is stored once and gone from the inbox, or not stored and still in it.
  auto expectEachOnceOrWaiting = [&](int kill) {
    const std::map<QString, int> stored = road::StoredUUIDs(m);
    QString waiting;
    QSqlQuery q(m.EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT XML FROM Inbox"));
    while (q.next()) waiting += q.value(0).toString();
    for (const QString& uuid : uuids) {
      const auto it = stored.find(uuid);
      const int times = it == stored.end() ? 0 : it->second;
      EXPECT_LE(times, 1) << "stored twice after kill " << kill << ": " << uuid.toStdString();
      EXPECT_NE(times == 1, waiting.contains(uuid)) << "after kill " << kill << ": " << uuid.toStdString();
    }
    EXPECT_LE(Scalar(m, QStringLiteral("SELECT COUNT(*) FROM Inbox WHERE Status = 1")), 1) << "after kill " << kill;
  };

  std::mt19937 random(20240917);
  int killed = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    // The waiting documents (the one a killed copy held among them): the copy is killed at the
    // latest when the document after the chosen number is done, so one more than that must wait.
    const int waiting = Scalar(m, QStringLiteral("SELECT COUNT(*) FROM Inbox"));
    ASSERT_GE(waiting, 1) << "kill " << kill;
    const int storedBefore = static_cast<int>(road::StoredUUIDs(m).size());
    // Some copies die before their first claim; the others after a number of documents spread
    // so that most of the inbox is still there for the last kills, a quarter of them just after
    // a commit and the rest within the next document.
    auto oneIn = [&](int n) { return std::uniform_int_distribution<int>(1, n)(random) == 1; };
    const int most = std::min(waiting - 1, 2 * waiting / (kKills - kill + 2));
    const int documents = most < 1 || oneIn(6) ? 0 : std::uniform_int_distribution<int>(1, most)(random);
    const double fraction = oneIn(4) ? 0.0 : std::uniform_real_distribution<double>(0, 1)(random);
    QProcess copy;
    ASSERT_TRUE(StartCopy(copy, w.FileName(), {QString::number(documents), QString::number(fraction, 'f', 6)}));
    ASSERT_TRUE(dovrin::test::WaitForEnd(copy)) << "kill " << kill;
    if (copy.exitStatus() == QProcess::CrashExit) {
      // Its kill, not a crash on the way.
      EXPECT_EQ(copy.exitCode(), SIGKILL) << "kill " << kill;
      ++killed;
    } else {
      ADD_FAILURE() << "kill " << kill << ": the copy ended by itself with " << copy.exitCode() << " after "
                    << copy.readAllStandardOutput().toStdString();
    }
    // What the copy had done before its kill stays; the document it was on is stored or waits.
    const int storedNow = static_cast<int>(road::StoredUUIDs(m).size());
    EXPECT_GE(storedNow - storedBefore, documents) << "kill " << kill;
    EXPECT_LE(storedNow - storedBefore, documents + 1) << "kill " << kill;
    expectEachOnceOrWaiting(kill);
  }
  EXPECT_EQ(killed, kKills);

  // A last copy works to the end.
  QProcess last;
  ASSERT_TRUE(StartCopy(last, w.FileName()));
  ASSERT_TRUE(dovrin::test::WaitForEnd(last));
  EXPECT_EQ(last.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(last.readAllStandardOutput()).startsWith(QStringLiteral("done ")));

  const std::map<QString, int> stored = road::StoredUUIDs(m);
  EXPECT_EQ(stored.size(), static_cast<std::size_t>(kDocuments));
  for (const QString& uuid : uuids) {
    const auto it = stored.find(uuid);
    EXPECT_EQ(it == stored.end() ? 0 : it->second, 1) << uuid.toStdString();
  }
  EXPECT_EQ(Scalar(m, QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
}

TEST(RoadInboxKill, TwoCopiesAtOnceStoreEachDocumentOnce) {
  road::TRoadWarehouse w;
  if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  dovrin::test::TReportingDocumentGenerator generator(4344);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  constexpr int kQueued = 120;
  for (int i = 0; i < kQueued; ++i) ASSERT_TRUE(w.Queue(generator.Next(6), QStringLiteral("doc%1.xml").arg(i + 1)));
  QProcess copies[2];
  for (QProcess& copy : copies) ASSERT_TRUE(StartCopy(copy, w.FileName()));
  int stored = 0;
  for (QProcess& copy : copies) {
    ASSERT_TRUE(dovrin::test::WaitForEnd(copy));
    EXPECT_EQ(copy.exitCode(), 0);
    const QStringList done = QString::fromUtf8(copy.readAllStandardOutput()).trimmed().split(u' ');
    ASSERT_EQ(done.value(0), QStringLiteral("done"));
    stored += done.value(1).toInt();
  }
  EXPECT_EQ(stored, kQueued);
  TEngineWarehouseDataModule& m = w.Module();
  const std::map<QString, int> uuids = road::StoredUUIDs(m);
  EXPECT_EQ(uuids.size(), static_cast<std::size_t>(kQueued));
  for (const auto& [uuid, times] : uuids) EXPECT_EQ(times, 1) << uuid.toStdString();
  EXPECT_EQ(Scalar(m, QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
}

}  // namespace
