// The database inbox on a real warehouse file: queueing, collecting, the look-up by name, the
// conditional claim, release and removal, the rows of copies that ended while they held them,
// and the move of an error-log document back into the queue.

#include "warehouse/store/database_inbox.h"

#include "foundation/engine_registry.h"
#include "foundation/instance_name.h"
#include "foundation/system_utils.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

class DatabaseInbox : public store_test::StoredRows {
 protected:
  static void SetDatabaseTypeSetting(int type) {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(GetSentrixRegistryRoot());
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true));
    reg.WriteInteger(QStringLiteral("Database type"), type);
  }
};

TEST_F(DatabaseInbox, QueuedRowsCarryTheirDataAndComeBackOldestFirst) {
  TDatabaseInbox inbox(*m);
  const QString xml = QStringLiteral("<ReportingDocument>\r\n\t<Note>it's 'quoted'; DROP TABLE Inbox</Note>\r\n</ReportingDocument>");
  ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("first.xml"), xml, 7, QString(60, u'r')));
  ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("second.xml"), QStringLiteral("<R/>"), 8, QStringLiteral("rep")));
  TNumberedLines names, xmls, parents, reporters;
  inbox.CollectFilesFromDBInbox(&names, &xmls, &parents, &reporters);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].Text, QStringLiteral("first.xml"));
  EXPECT_LT(names[0].Number, names[1].Number);
  EXPECT_EQ(xmls[0].Text, xml);  // kept as it is (the registry does not say SQL Server)
  EXPECT_EQ(xmls[0].Number, names[0].Number);
  EXPECT_EQ(parents[0].Number, 7);
  EXPECT_EQ(parents[1].Text, QStringLiteral("second.xml"));
  EXPECT_EQ(reporters[0].Text, QString(50, u'r'));
  EXPECT_EQ(inbox.GetNumberOfFilesInDBInbox(), 2);
  EXPECT_TRUE(inbox.CheckForDataInInbox());

  QString owner;
  TParentFilesStatus status = pfsDone;
  EXPECT_EQ(inbox.FindDBInboxFile(QStringLiteral("second.xml"), owner, status), names[1].Number);
  EXPECT_EQ(owner, InstanceName());
  EXPECT_EQ(status, pfsFound);  // no status written on insert
  owner = QStringLiteral("kept");
  EXPECT_EQ(inbox.FindDBInboxFile(QStringLiteral("third.xml"), owner, status), -1);
  EXPECT_EQ(owner, QStringLiteral("kept"));

  ASSERT_TRUE(inbox.DeleteInboxEntry(names[0].Number));
  ASSERT_TRUE(inbox.DeleteInboxEntry(names[1].Number));
  EXPECT_FALSE(inbox.CheckForDataInInbox());
}

TEST_F(DatabaseInbox, OnSqlServerTheXmlLosesLineBreaksAndTabs) {
  SetDatabaseTypeSetting(dt_SqlServer);
  ASSERT_EQ(ReadDatabaseTypeSetting(), dt_SqlServer);
  TDatabaseInbox inbox(*m);
  ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("a.xml"), QStringLiteral("<R>\r\n\t<A>1\t2</A>\r\n</R>"), 0,
                                          QString()));
  SetDatabaseTypeSetting(dt_Access);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM Inbox")).toString(), QStringLiteral("<R><A>12</A></R>"));
}

TEST_F(DatabaseInbox, LongNamesAreFoundAsTheyWereStored) {
  TDatabaseInbox inbox(*m);
  const QString name = QString(200, u'a') + QString(100, u'z');
  ASSERT_TRUE(inbox.InsertDocumentInInbox(name, QStringLiteral("<R/>"), 0, QString()));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Document Name] FROM Inbox")).toString(), QString(100, u'z'));
  QString owner;
  TParentFilesStatus status = pfsFound;
  EXPECT_GT(inbox.FindDBInboxFile(name, owner, status), 0);
}

TEST_F(DatabaseInbox, OnlyOneClaimOfARowSucceedsAndOnlyItsOwnerReleasesIt) {
  TDatabaseInbox inbox(*m);
  ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("a.xml"), QStringLiteral("<R/>"), 0, QString()));
  QString owner;
  TParentFilesStatus status = pfsFound;
  const int id = inbox.FindDBInboxFile(QStringLiteral("a.xml"), owner, status);
  auto other = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  TDatabaseInbox otherInbox(*other);

  EXPECT_TRUE(inbox.ClaimDBInboxFile(id, QStringLiteral("COPY1")));
  EXPECT_FALSE(otherInbox.ClaimDBInboxFile(id, QStringLiteral("COPY2")));
  EXPECT_FALSE(inbox.ClaimDBInboxFile(id, QStringLiteral("COPY1")));  // taken is taken, also for its owner
  EXPECT_EQ(otherInbox.FindDBInboxFile(QStringLiteral("a.xml"), owner, status), id);
  EXPECT_EQ(owner, QStringLiteral("COPY1"));
  EXPECT_EQ(status, pfsProcessing);
  EXPECT_FALSE(otherInbox.ReleaseDBInboxFile(id, QStringLiteral("COPY2"), pfsFound));
  EXPECT_FALSE(inbox.ClaimDBInboxFile(id + 1, QStringLiteral("COPY1")));  // no such row
  // Handed back, the row can be taken again.
  EXPECT_TRUE(inbox.ReleaseDBInboxFile(id, QStringLiteral("COPY1"), pfsFound));
  EXPECT_TRUE(otherInbox.ClaimDBInboxFile(id, QStringLiteral("COPY2")));
  EXPECT_TRUE(otherInbox.ReleaseDBInboxFile(id, QStringLiteral("COPY2"), pfsDone));
  EXPECT_FALSE(inbox.ClaimDBInboxFile(id, QStringLiteral("COPY1")));
  // A row written by a program that leaves the status empty counts as waiting.
  Sql(QStringLiteral("UPDATE Inbox SET Status = NULL"));
  EXPECT_TRUE(inbox.ClaimDBInboxFile(id, QStringLiteral("COPY1")));
}

TEST_F(DatabaseInbox, OnlyTheClaimerRemovesARowItIsProcessing) {
  TDatabaseInbox inbox(*m);
  ASSERT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("a.xml"), QStringLiteral("<R/>"), 0, QString()));
  QString owner;
  TParentFilesStatus status = pfsFound;
  const int id = inbox.FindDBInboxFile(QStringLiteral("a.xml"), owner, status);
  EXPECT_FALSE(inbox.RemoveClaimedDBInboxFile(id, owner));  // waiting, not claimed
  ASSERT_TRUE(inbox.ClaimDBInboxFile(id, QStringLiteral("COPY1")));
  EXPECT_FALSE(inbox.RemoveClaimedDBInboxFile(id, QStringLiteral("COPY2")));
  EXPECT_EQ(Count(QStringLiteral("Inbox")), 1);
  EXPECT_TRUE(inbox.RemoveClaimedDBInboxFile(id, QStringLiteral("COPY1")));
  EXPECT_EQ(Count(QStringLiteral("Inbox")), 0);
}

TEST_F(DatabaseInbox, RowsOfCopiesThatEndedOnThisComputerGoBackToTheQueue) {
  const QString host = GetComputerHostName();
  ASSERT_FALSE(host.isEmpty());
  // Another copy of this computer that still runs holds its instance lock.
  bool held = false;
  const int running = AcquireNamedLock(host + QStringLiteral("(7)"), held);
  ASSERT_GE(running, 0);
  const struct {
    QString Owner;
    int Status;
    int Expected;
  } rows[] = {
      {QStringLiteral("ME"), pfsProcessing, pfsFound},                        // the caller's own, from before
      {host + QStringLiteral("(3)"), pfsProcessing, pfsFound},                // a copy of this computer that ended
      {InstanceName(), pfsProcessing, pfsProcessing},                         // this test program, running
      {host + QStringLiteral("(7)"), pfsProcessing, pfsProcessing},           // another copy that still runs
      {host + QStringLiteral("(x)"), pfsProcessing, pfsProcessing},           // no instance name of this computer
      {QStringLiteral("OTHERPC"), pfsProcessing, pfsProcessing},              // another computer's copy
      {QStringLiteral("OTHERPC(2)"), pfsProcessing, pfsProcessing},
      {host + QStringLiteral("(3)"), pfsDone, pfsDone},                       // done rows stay done
  };
  std::vector<int> ids;
  for (const auto& row : rows) {
    Sql(QStringLiteral("INSERT INTO Inbox ([Document Name], XML, Owner, Status) VALUES ('d.xml', '<R/>', %1, %2)")
            .arg(Text(row.Owner))
            .arg(row.Status));
    ids.push_back(Last());
  }
  EXPECT_EQ(TDatabaseInbox(*m).GiveBackAbandonedDBInboxFiles(QStringLiteral("ME")), 2);
  for (std::size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(Count(QStringLiteral("Inbox"), QStringLiteral("ID = %1 AND Status = %2").arg(ids[i]).arg(rows[i].Expected)), 1)
        << rows[i].Owner.toStdString();
  // The ended copy's name is free again afterwards.
  bool inUse = true;
  const int again = AcquireNamedLock(host + QStringLiteral("(3)"), inUse);
  EXPECT_GE(again, 0);
  ReleaseNamedLock(again);
  ReleaseNamedLock(running);
  EXPECT_EQ(TDatabaseInbox(*m).GiveBackAbandonedDBInboxFiles(QStringLiteral("ME")), 1);
}

TEST_F(DatabaseInbox, AnErrorLogDocumentMovesBackWholeOrNotAtAll) {
  AddCompany(10, QStringLiteral("REP1"));
  const int first = AddError(QStringLiteral("REP1"), QStringLiteral("I-9"), EncodeDate(2014, 2, 1), 4,
                             QStringLiteral("bad.xml"), 0, 0, QStringLiteral("<ReportingDocument/>"));
  AddError(QStringLiteral("REP1"), QStringLiteral("I-9"), EncodeDate(2014, 2, 1), 4, QStringLiteral("bad.xml"));
  const int otherYear = AddError(QStringLiteral("REP1"), QStringLiteral("I-9"), EncodeDate(2015, 2, 1), 4,
                                 QStringLiteral("bad.xml"));
  TErrorLogObject error;
  error.ID = first;
  error.DocumentName = QStringLiteral("bad.xml");
  error.InvoiceNumber = QStringLiteral("I-9");
  error.ReporterID = QStringLiteral("REP1");
  error.TransactionDate = EncodeDate(2014, 2, 1);
  error.ParentFileID = 4;
  error.XML = QStringLiteral("<ReportingDocument><InvoiceNumber>I-9</InvoiceNumber></ReportingDocument>");
  error.AddChangeLogItem(QStringLiteral("Currency"), QStringLiteral("EUX"), QStringLiteral("EUR"));
  TDatabaseInbox inbox(*m);

  TErrorLogObject empty = error;
  empty.XML = QStringLiteral("   ");
  EXPECT_FALSE(inbox.MoveDocumentToInbox(empty, QStringLiteral("rep")));
  TErrorLogObject nameless = error;
  nameless.DocumentName.clear();
  EXPECT_FALSE(inbox.MoveDocumentToInbox(nameless, QStringLiteral("rep")));
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 3);

  // The queue insert fails: the deleted error rows are back.
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER no_inbox BEFORE INSERT ON Inbox BEGIN SELECT RAISE(ABORT, 'full'); END")));
  EXPECT_FALSE(inbox.MoveDocumentToInbox(error, QStringLiteral("rep")));
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 3);
  EXPECT_EQ(Count(QStringLiteral("Inbox")), 0);
  EXPECT_EQ(Count(QStringLiteral("Changes Log")), 0);
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("DROP TRIGGER no_inbox")));

  EXPECT_TRUE(inbox.MoveDocumentToInbox(error, QStringLiteral("rep")));
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 1);
  EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("ID = %1").arg(otherYear)), 1);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM Inbox")).toString(), error.XML);
  EXPECT_EQ(Count(QStringLiteral("Changes Log"), QStringLiteral("[Tag Name] = 'Currency' AND [User Change] <> 0")), 1);
  EXPECT_EQ(Count(QStringLiteral("TransactionLog"), QStringLiteral("Message LIKE '%MoveDocumentToInbox%'")), 3);
}

}  // namespace
