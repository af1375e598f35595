// Copies of the program that remove stored documents at the same moment: later deliveries of
// stored invoices, each of which replaces the stored copy (the settings remove an older copy of a
// double invoice number), and delete tasks of other stored invoices, taken by two and three copies
// (processes of their own) at once. Each invoice ends as it ends with one copy taking the
// documents in turn: a replaced invoice with the new delivery stored and the older copy in the
// delete log, a deleted one with no document and its copy in the delete log; no error row, no row
// left in the inbox. A copy whose pass a lock of another copy ends takes the document again with
// its next pass. And a deadlock provoked inside the removal of a replaced copy and inside a delete
// task: nothing of the store or the task is kept, the document or the task stays in the inbox,
// and the next pass ends it as one copy in turn ends it. On the embedded warehouse and on a MySQL
// warehouse through both drivers; what the warehouse holds is read by SQLite's own library or the
// server's own client, and on the server the plans of the removal's deletions by its EXPLAIN.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/reporting_settings_catalogue.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "tests/road/road_copies.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// Stored invoices per round, half of them delivered again and half deleted by a task.
constexpr int kInvoices = 60;
// The documents of a warehouse in use.
constexpr int kWarehouseInUse = 300;

class RemovalsAtOnce : public road::TRoadOfEachKind {
 protected:
  RemovalsAtOnce() : TRoadOfEachKind(8731) {}
  void SetUp() override {
    TRoadOfEachKind::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
    road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
    road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  }

  int Count(const QString& Sql) {
    const int count = reader_->Integer(Sql);
    EXPECT_TRUE(reader_->Problem.isEmpty()) << reader_->Problem.toStdString();
    return count;
  }

  // Documents of the generator's, stored by the road of the test, one after the other.
  std::vector<dovrin::test::TGeneratedDocument> Stored(int Documents) {
    std::vector<dovrin::test::TGeneratedDocument> stored;
    for (int i = 0; i < Documents; ++i) {
      stored.push_back(generator_.Next(4));
      Queue(stored.back());
    }
    const road::TInboxRun run = road_->ProcessInbox();
    EXPECT_EQ(run.Stored, Documents) << run.NotStored.join(u'\n').toStdString();
    return stored;
  }

  // What the warehouse holds of an invoice: its stored documents (the UUID of the first), and
  // its delete-log rows of a replacement and of a task.
  struct TInvoice {
    int Documents = 0;
    QString UUID;
    int Replaced = 0;
    int DeletedByTask = 0;
    bool operator==(const TInvoice&) const = default;
  };
  friend void PrintTo(const TInvoice& I, std::ostream* os) {
    *os << "{documents " << I.Documents << " " << I.UUID.toStdString() << ", replaced " << I.Replaced
        << ", deleted by a task " << I.DeletedByTask << '}';
  }
  TInvoice InvoiceOf(const QString& Number) {
    const QString number = road::SqlText(Number);
    const QString removed =
        QStringLiteral("SELECT COUNT(*) FROM DeleteLog WHERE InvoiceNr = ") + number + QStringLiteral(" AND Reason LIKE ");
    TInvoice invoice;
    const std::vector<QStringList> uuids =
        reader_->Rows(QStringLiteral("SELECT d.UUID FROM Documents d JOIN [Invoice Properties] p ON p.[Document ID] = d.ID "
                                     "WHERE p.[Invoice Number] = ") + number);
    invoice.Documents = static_cast<int>(uuids.size());
    if (!uuids.empty()) invoice.UUID = uuids.front().value(0);
    invoice.Replaced = Count(removed + QStringLiteral("'%''AutomaticallyRemoveDoubleInvoiceNumbers''%'"));
    invoice.DeletedByTask = Count(removed + QStringLiteral("'Removed from ''Documents'' because ''Task: DeleteOriginalDocument''%'"));
    return invoice;
  }

  // Takes every document of the inbox with the road of the test, pass after pass while a lock
  // that another program holds ends one; the passes that it took.
  int ProcessUntilDone(road::TInboxRun& Run) {
    for (int passes = 1; passes <= 5; ++passes) {
      try {
        Run = road_->ProcessInbox();
        return passes;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Kind(), TFailureKind::Lock) << e.Message().toStdString();
        if (e.Kind() != TFailureKind::Lock) return passes;
      }
    }
    ADD_FAILURE() << "five passes ended for a lock";
    return 5;
  }

};

TEST_P(RemovalsAtOnce, CopiesReplaceAndDeleteAsOneCopyInTurn) {
  for (const int copies : {2, 3}) {
    SCOPED_TRACE(std::to_string(copies) + " copies");
    const std::vector<dovrin::test::TGeneratedDocument> stored = Stored(kInvoices);
    std::vector<dovrin::test::TGeneratedDocument> again;
    for (int i = 0; i < kInvoices; ++i) {
      again.push_back(i % 2 == 0 ? road::Variant(stored[i], stored[i].InvoiceNumber) : road::DeleteTask(stored[i]));
      Queue(again.back());
    }
    std::vector<road::TCopy> workers(copies);
    for (road::TCopy& worker : workers) ASSERT_TRUE(worker.Start(road::CopyArguments(*road_, database_.get())));
    for (road::TCopy& worker : workers) worker.Send(QStringLiteral("all"));
    std::array<int, 3> together{};
    int passesEndedByALock = 0;
    for (road::TCopy& worker : workers) {
      for (QString line = worker.Line();; line = worker.Line()) {
        if (line.startsWith(QStringLiteral("error "))) {
          // Another copy's lock ended the pass: the copy's next pass takes the document again.
          ++passesEndedByALock;
          ASSERT_LE(passesEndedByALock, 10 * copies) << line.toStdString();
          worker.Send(QStringLiteral("all"));
          continue;
        }
        const std::array<int, 3> done = road::DoneCounts(line);
        ASSERT_NE(done[0], -1) << line.toStdString();
        for (int i = 0; i < 3; ++i) together[i] += done[i];
        break;
      }
    }
    for (road::TCopy& worker : workers) EXPECT_TRUE(worker.End());
    // The documents that a copy left claimed when a lock ended its last pass (none, where the
    // copies ended their passes in order) are taken by the road of the test.
    road::TInboxRun rest;
    ProcessUntilDone(rest);
    together[0] += rest.Stored;
    together[1] += rest.Failed;
    together[2] += rest.Stopped;
    EXPECT_EQ(together, (std::array<int, 3>{kInvoices / 2, 0, kInvoices / 2}));
    for (int i = 0; i < kInvoices; ++i) {
      SCOPED_TRACE(stored[i].InvoiceNumber.toStdString());
      const TInvoice expected = i % 2 == 0 ? TInvoice{1, again[i].UUID, 1, 0} : TInvoice{0, QString(), 0, 1};
      EXPECT_EQ(InvoiceOf(stored[i].InvoiceNumber), expected);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
  }
}

// A session of its own on the test server, in a thread of its own, that writes many rows (so that
// the server ends the other transaction of a deadlock with it), takes the rows of the statement
// the road is about to run, and then asks for the lock rows that the road's transaction holds:
// the road's statement then ends in a deadlock.
class TDeadlockMaker {
 public:
  explicit TDeadlockMaker(const QString& ConnectionString) : connection_(ConnectionString) {}
  ~TDeadlockMaker() { End(); }
  // Before the road's statement; Rows is a statement that locks the rows it will take. True once
  // the session holds them and asks for the lock rows.
  bool Prepare(const QString& Rows) {
    session_ = std::thread([this, Rows] {
      TADOConnection session(connection_);
      try {
        session.Open();
        session.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Deadlock_Weight (ID INT PRIMARY KEY, V INT) ENGINE=InnoDB"));
        session.Execute(QStringLiteral("INSERT IGNORE INTO Deadlock_Weight (ID, V) WITH RECURSIVE n (i) AS (SELECT 1 UNION "
                                       "ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i, 0 FROM n"));
        session.Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 60"));
        session.BeginTrans();
        // The server ends the transaction of a deadlock that has written less.
        session.Execute(QStringLiteral("UPDATE Deadlock_Weight SET V = V + 1"));
        session.Execute(Rows);
        holds_ = true;
        session.Execute(QStringLiteral("UPDATE Warehouse_Locks SET Turn = Turn"));
        session.RollbackTrans();
      } catch (const Exception& e) {
        failure_ = e.Message();
      }
      done_ = true;
    });
    return dovrin::test::LookUntil([&] { return holds_ || done_; }) && holds_;
  }
  // Waits for the session to end (it rolls its transaction back once it has its lock rows).
  void End() {
    if (session_.joinable()) session_.join();
  }
  QString Failure() const { return failure_; }

 private:
  QString connection_;
  std::thread session_;
  std::atomic<bool> holds_ = false;
  std::atomic<bool> done_ = false;
  QString failure_;
};

// The statements of the test's database that the server runs now and that wait for a lock.
int WaitingStatements(const QString& Database) {
  const std::vector<QStringList> rows = dovrin::test::ServerClientRows(
      Database, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                               "INFO = 'UPDATE Warehouse_Locks SET Turn = Turn'")
                    .arg(Database));
  return rows.size() == 1 ? rows[0].value(0).toInt() : 0;
}

// A later delivery that replaces a stored copy, and a delete task: a deadlock ends the removal
// of the copy; then the road's next pass replaces, or deletes, as one copy in turn.
TEST_P(RemovalsAtOnce, ADeadlockInsideARemovalLeavesTheDocumentToComeAgain) {
  if (!database_) GTEST_SKIP() << "a deadlock is a server's";
  // Among the documents of a warehouse in use, so that the server's plans are those of tables of
  // many rows.
  const std::vector<dovrin::test::TGeneratedDocument> stored = Stored(kWarehouseInUse);
  TEngineWarehouseDataModule& m = road_->Module();
  for (const bool task : {false, true}) {
    SCOPED_TRACE(task ? "a delete task" : "a later delivery");
    const dovrin::test::TGeneratedDocument& older = stored[task ? 1 : 0];
    const dovrin::test::TGeneratedDocument delivery =
        task ? road::DeleteTask(older) : road::Variant(older, older.InvoiceNumber);
    Queue(delivery);
    const std::vector<QStringList> ids =
        reader_->Rows(QStringLiteral("SELECT ID FROM Documents WHERE UUID = ") + road::SqlText(older.UUID));
    const QString olderID = ids.empty() ? QString() : ids.front().value(0);
    ASSERT_FALSE(olderID.isEmpty());
    TDeadlockMaker maker(database_->ConnectionString());
    bool made = false;
    m.EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
      static const QRegularExpression lines(QStringLiteral("^DELETE FROM Invoice_Lines\\b"));
      if (made || !lines.match(sql).hasMatch()) return;
      made = true;
      ASSERT_TRUE(maker.Prepare(QStringLiteral("SELECT ID FROM Invoice_Lines WHERE Invoice_properties_ID IN (SELECT ID "
                                               "FROM Invoice_Properties WHERE Document_ID = %1) FOR UPDATE")
                                    .arg(olderID)))
          << maker.Failure().toStdString();
      ASSERT_TRUE(dovrin::test::LookUntil([&] { return WaitingStatements(database_->Name()) >= 1; }))
          << "the other session never came to wait";
    });
    QString ended;
    TFailureKind kind = TFailureKind::Fault;
    try {
      road_->ProcessInbox();
    } catch (const Exception& e) {
      ended = e.Message();
      kind = e.Kind();
    }
    m.EngineWarehouseConnection().SetStatementHook({});
    maker.End();
    ASSERT_TRUE(made) << "no removal of invoice lines";
    EXPECT_TRUE(maker.Failure().isEmpty()) << maker.Failure().toStdString();
    EXPECT_EQ(kind, TFailureKind::Lock) << ended.toStdString();
    EXPECT_TRUE(ended.contains(QStringLiteral("Deadlock"))) << ended.toStdString();
    // Nothing of the store or the task is kept: the older copy is stored as before, and the
    // document waits in the inbox.
    EXPECT_EQ(InvoiceOf(older.InvoiceNumber), (TInvoice{1, older.UUID, 0, 0}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0")), 0);

    std::vector<QString> removals;
    m.EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
      if (sql.startsWith(QLatin1String("DELETE")) && !sql.startsWith(QLatin1String("DELETE FROM Inbox")))
        removals.push_back(sql);
    });
    road::TInboxRun run;
    EXPECT_EQ(ProcessUntilDone(run), 1);
    m.EngineWarehouseConnection().SetStatementHook({});
    EXPECT_EQ(run.Stored + run.Stopped, 1) << run.NotStored.join(u'\n').toStdString();
    EXPECT_EQ(InvoiceOf(older.InvoiceNumber), task ? (TInvoice{0, QString(), 0, 1}) : (TInvoice{1, delivery.UUID, 1, 0}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0")), 0);

    // Every deletion of the removal reaches its rows through an index of its table.
    EXPECT_GE(removals.size(), 3u);
    for (const QString& removal : removals) {
      for (const QStringList& plan : dovrin::test::ServerClientRows(database_->Name(), QStringLiteral("EXPLAIN ") + removal)) {
        // id, select_type, table, type, possible_keys, key, ...
        EXPECT_NE(plan.value(3).toStdString(), "ALL") << removal.toStdString() << ": " << plan.join(u' ').toStdString();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Warehouses, RemovalsAtOnce,
                         ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse, road::kODBCWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
