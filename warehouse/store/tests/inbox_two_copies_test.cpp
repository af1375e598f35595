// Two running copies, each a process of its own with its own connection, claim from one inbox of
// 200 documents at the same moment: every document is claimed exactly once, none is lost, and
// each row ends done under the name of the copy that claimed it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <map>
#include <set>

#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

namespace {

struct TCopy {
  std::unique_ptr<QProcess> Process;
  QString Name;
  std::set<int> Claimed;
};

class InboxTwoCopies : public store_test::StoredRows {};

TEST_F(InboxTwoCopies, EveryDocumentIsClaimedByExactlyOneCopy) {
  constexpr int kDocuments = 200;
  {
    TDatabaseInbox inbox(*m);
    TWarehouseTransaction transaction(*m);
    for (int i = 0; i < kDocuments; ++i)
      ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("doc%1.xml").arg(i),
                                              QStringLiteral("<ReportingDocument><N>%1</N></ReportingDocument>").arg(i),
                                              3, QStringLiteral("rep")));
    transaction.Commit();
  }
  std::set<int> queued;
  TNumberedLines names, xml, parents, reporters;
  TDatabaseInbox(*m).CollectFilesFromDBInbox(&names, &xml, &parents, &reporters);
  for (const TNumberedLine& line : names) queued.insert(line.Number);
  ASSERT_EQ(queued.size(), static_cast<size_t>(kDocuments));

  const QString go = dovrin::test::NewTempFolder(QStringLiteral("go")) + QStringLiteral("/go");
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_inbox_claimer");
  std::vector<TCopy> copies(2);
  for (TCopy& copy : copies) {
    copy.Process = std::make_unique<QProcess>();
    copy.Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each copy works a moment on every document it got, as a real copy validates and stores it,
    // so that the other copy meets the warehouse unlocked between two claims; neither goes on
    // past its first claim before the other has made one, however late it is scheduled.
    copy.Process->start(program, {file, go, QStringLiteral("collect"), QStringLiteral("2000"),
                                  QString::number(copies.size())});
    ASSERT_TRUE(copy.Process->waitForStarted(dovrin::test::kHangMilliseconds)) << program.toStdString();
  }
  for (TCopy& copy : copies) {
    while (!copy.Process->canReadLine()) ASSERT_TRUE(copy.Process->waitForReadyRead(dovrin::test::kHangMilliseconds));
    const QString line = QString::fromUtf8(copy.Process->readLine()).trimmed();
    ASSERT_TRUE(line.startsWith(QStringLiteral("ready "))) << line.toStdString();
    copy.Name = line.mid(6);
  }
  EXPECT_NE(copies[0].Name, copies[1].Name);
  {
    QFile start(go);
    ASSERT_TRUE(start.open(QIODevice::WriteOnly));
  }
  for (TCopy& copy : copies) {
    ASSERT_TRUE(dovrin::test::WaitForEnd(*copy.Process));
    ASSERT_EQ(copy.Process->exitCode(), 0);
    for (const QString& line : QString::fromUtf8(copy.Process->readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("claimed "))) {
        const int id = line.mid(8).toInt();
        EXPECT_TRUE(copy.Claimed.insert(id).second) << "claimed twice by one copy: " << id;
      }
  }

  // No document claimed twice, none left over.
  std::set<int> all = copies[0].Claimed;
  for (const int id : copies[1].Claimed) EXPECT_TRUE(all.insert(id).second) << "claimed by both copies: " << id;
  EXPECT_EQ(all, queued);
  EXPECT_FALSE(copies[0].Claimed.empty());
  EXPECT_FALSE(copies[1].Claimed.empty());

  // The warehouse agrees: each row is done and owned by the copy that reported it.
  std::map<int, QString> ownerOf;
  for (const TCopy& copy : copies)
    for (const int id : copy.Claimed) ownerOf[id] = copy.Name;
  QSqlQuery rows(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(rows.exec(QStringLiteral("SELECT ID, Owner, Status FROM Inbox")));
  int seen = 0;
  while (rows.next()) {
    ++seen;
    EXPECT_EQ(rows.value(2).toInt(), pfsDone);
    EXPECT_EQ(rows.value(1).toString(), ownerOf[rows.value(0).toInt()]);
  }
  EXPECT_EQ(seen, kDocuments);
}

}  // namespace
