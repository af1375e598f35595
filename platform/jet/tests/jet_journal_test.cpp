#include "platform/jet/jet_journal.h"

#include "platform/ado.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

namespace {

QString Connection(const QString& file) { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file; }

QString Pragma(TADOConnection& c, const char* name) {
  QSqlQuery q(c.Database());
  return q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) && q.next() ? q.value(0).toString() : QString();
}

void* Handle(TADOConnection& c) { return *static_cast<void* const*>(c.Database().driver()->handle().constData()); }

TEST(JetJournal, AFileOnALocalDiskRunsInTheWriteAheadLogWithFullSync) {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("wal")) + QStringLiteral("/w.mdb");
  ASSERT_TRUE(NetworkFileSystemOf(file).isEmpty());
  TADOConnection writer(Connection(file));
  writer.Open();
  writer.Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Name TEXT)"));
  EXPECT_EQ(Pragma(writer, "journal_mode"), QStringLiteral("wal"));
  EXPECT_EQ(Pragma(writer, "synchronous"), QStringLiteral("2"));  // FULL
  const TJetJournal journal = CurrentJetJournal(Handle(writer), file);
  EXPECT_EQ(journal.Mode, TJetJournalMode::WriteAheadLog);
  EXPECT_EQ(journal.Description(), QStringLiteral("write-ahead log (WAL), synchronous=FULL"));

  // A second copy reads what was committed while the first holds a write transaction open, and
  // sees the new row once it is committed.
  writer.Execute(QStringLiteral("INSERT INTO T VALUES (1, 'one')"));
  writer.BeginTrans();
  writer.Execute(QStringLiteral("INSERT INTO T VALUES (2, 'two')"));
  TADOConnection reader(Connection(file));
  reader.SetConnectionTimeout(1);
  reader.Open();
  EXPECT_EQ(Pragma(reader, "synchronous"), QStringLiteral("2"));
  QSqlQuery count(reader.Database());
  ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && count.next());
  EXPECT_EQ(count.value(0).toInt(), 1);
  writer.CommitTrans();
  ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && count.next());
  EXPECT_EQ(count.value(0).toInt(), 2);
}

TEST(JetJournal, AnEmptyFileOrAnotherFileIsNotWrittenWhenOpened) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("wal"));
  const QString empty = folder + QStringLiteral("/empty.mdb");
  const QString notes = folder + QStringLiteral("/notes.mdb");
  {
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QFile g(notes);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(4096, 'x'));
  }
  for (const QString& file : {empty, notes}) {
    TADOConnection c(Connection(file));
    c.Open();
    c.Close();
  }
  EXPECT_EQ(QFileInfo(empty).size(), 0);
  EXPECT_EQ(QFileInfo(notes).size(), 4096);
  QFile g(notes);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_EQ(g.readAll(), QByteArray(4096, 'x'));
}

}  // namespace
