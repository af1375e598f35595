// The road's inbox worked through by a copy of the program whose warehouse lies on a disk that
// fills up on the way: every document is stored whole or kept in the error log with the disk's
// own reason, and once there is room again the documents that were not stored are stored when
// they come again, each once (also those delivered without a UUID, which get a new one at every
// load), while another document of a stored invoice number is still refused.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <vector>

#include "tests/road/road_warehouse.h"
#include "tests/support/full_disk.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

constexpr int kDocuments = 60;

void Run(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

// Gives the warehouse's write-ahead log room for about a megabyte and a half of new pages in a log
// file that is already that long, as a run leaves it that once wrote much more, so that a copy on
// a full disk stores documents until the log needs to grow.
void LeaveRoomInTheLog(const QString& warehouse) {
  const QString work = dovrin::test::NewTempFolder(QStringLiteral("slack")) + QStringLiteral("/w.mdb");
  ASSERT_TRUE(QFile::copy(warehouse, work));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("slack"));
    db.setDatabaseName(work);
    ASSERT_TRUE(db.open());
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0", "CREATE TABLE Slack (b BLOB)",
                            "INSERT INTO Slack VALUES (zeroblob(1500000))", "PRAGMA wal_checkpoint(PASSIVE)",
                            "DROP TABLE Slack"})
      Run(db, QString::fromLatin1(sql));
    // Copied while the connection is open, the three files are what a run leaves that was killed.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      QFile::remove(warehouse + QLatin1String(suffix));
      ASSERT_TRUE(QFile::copy(work + QLatin1String(suffix), warehouse + QLatin1String(suffix))) << suffix;
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("slack"));
}

// The XML texts of the documents that wait in the inbox.
QString InboxXML(TEngineWarehouseDataModule& m) {
  QString waiting;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT XML FROM Inbox"));
  while (q.next()) waiting += q.value(0).toString();
  return waiting;
}

// The messages of the error log by the invoice number of their document.
std::map<QString, QStringList> ErrorMessages(TEngineWarehouseDataModule& m) {
  std::map<QString, QStringList> messages;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT [Invoice Number], Message FROM [Error Log] ORDER BY ID"));
  while (q.next()) messages[q.value(0).toString()] << q.value(1).toString();
  return messages;
}

// The stored documents by their invoice number, each with the number of its rows.
std::map<QString, int> StoredInvoices(TEngineWarehouseDataModule& m) {
  std::map<QString, int> stored;
  QSqlQuery q(m.EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT [Invoice Number] FROM [Invoice Properties]"));
  while (q.next()) ++stored[q.value(0).toString()];
  return stored;
}

QString InvoiceElement(const dovrin::test::TGeneratedDocument& Document) {
  return QStringLiteral("<InvoiceNumber>") + Document.InvoiceNumber + QStringLiteral("</InvoiceNumber>");
}

// With WithUUIDs false every document but the first is delivered without a UUID.
void DocumentsNotStoredForTheDiskAreStoredWhenTheyComeAgain(bool WithUUIDs) {
  std::vector<dovrin::test::TGeneratedDocument> documents;
  QString file;
  {
    road::TRoadWarehouse w;
    if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
    file = w.FileName();
    dovrin::test::TReportingDocumentGenerator generator(6161);
    generator.SetPlainDocuments(true);
    generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
    for (int i = 0; i < kDocuments; ++i) {
      documents.push_back(generator.Next(6));
      if (!WithUUIDs && i > 0) {
        dovrin::test::TGeneratedDocument& d = documents.back();
        const QString element = QStringLiteral("<ZarnUUID>") + d.UUID + QStringLiteral("</ZarnUUID>");
        ASSERT_TRUE(d.XML.contains(element));
        d.XML.remove(element);
        d.UUID.clear();
      }
      ASSERT_TRUE(w.Queue(documents.back(), QStringLiteral("doc%1.xml").arg(i + 1)));
    }
  }
  ASSERT_NO_FATAL_FAILURE(LeaveRoomInTheLog(file));

  const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_road_inbox_worker");
  const dovrin::test::TFullDiskRun run = dovrin::test::RunOnFullDisk(QFileInfo(file).absolutePath(), {worker, file});
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  // The copy ends when the disk leaves it no room even to take a document out of the inbox.
  EXPECT_TRUE(run.errors.contains(QStringLiteral("database or disk is full"))) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains(QStringLiteral("cannot rollback"))) << run.errors.toStdString();

  road::TRoadWarehouse w(file);
  TEngineWarehouseDataModule& m = w.Module();
  std::map<QString, int> stored = StoredInvoices(m);
  const std::map<QString, QStringList> errors = ErrorMessages(m);
  const QString waiting = InboxXML(m);
  EXPECT_GT(stored.size(), 0u) << "the log had room for some documents";
  EXPECT_LT(stored.size(), documents.size()) << "the disk filled up on the way";
  // A document is stored once, or still waits in the inbox, or the error log keeps it with the
  // disk's own reason (or both, where the disk had room for its error row but not for taking it
  // out of the inbox).
  std::vector<int> kept;
  for (int i = 0; i < kDocuments; ++i) {
    const QString& number = documents[i].InvoiceNumber;
    if (stored.count(number)) {
      EXPECT_EQ(stored.at(number), 1) << number.toStdString();
      EXPECT_EQ(errors.count(number), 0u) << number.toStdString();
      EXPECT_FALSE(waiting.contains(InvoiceElement(documents[i]))) << number.toStdString();
      continue;
    }
    if (errors.count(number)) {
      const QStringList& messages = errors.at(number);
      ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
      // Where the statement or the commit found the disk full.
      EXPECT_TRUE(messages.first().contains(QStringLiteral("database or disk is full")) &&
                  messages.first().contains(
                      QStringLiteral(" (database file \"%1\")").arg(QFileInfo(file).canonicalFilePath())))
          << messages.first().toStdString();
      if (!waiting.contains(InvoiceElement(documents[i]))) kept.push_back(i);
      continue;
    }
    EXPECT_TRUE(waiting.contains(InvoiceElement(documents[i]))) << number.toStdString() << " is lost";
  }
  EXPECT_FALSE(errors.empty()) << "a document failed on the full disk";

  // With room again the documents come again, those of the error log sent anew as they were
  // delivered, and are stored, each once; another document of an invoice number that is stored is
  // still refused as a double.
  for (const int i : kept) ASSERT_TRUE(w.Queue(documents[i], QStringLiteral("again%1.xml").arg(i + 1)));
  dovrin::test::TGeneratedDocument other = documents[0];
  const QString otherUUID = QStringLiteral("{6161AAAA-0000-4000-8000-000000000001}");
  other.XML.replace(other.UUID, otherUUID);
  ASSERT_TRUE(w.Queue(other, QStringLiteral("other.xml")));
  const road::TInboxRun again = w.ProcessInbox();
  EXPECT_EQ(again.Stored, kDocuments - static_cast<int>(stored.size())) << again.NotStored.join(u'\n').toStdString();
  ASSERT_EQ(again.NotStored.size(), 1) << again.NotStored.join(u'\n').toStdString();
  EXPECT_TRUE(again.NotStored.first().startsWith(QStringLiteral("other.xml: Invoice number is already in database: ") +
                                                 documents[0].InvoiceNumber))
      << again.NotStored.first().toStdString();
  stored = StoredInvoices(m);
  for (const auto& document : documents) EXPECT_EQ(stored[document.InvoiceNumber], 1) << document.InvoiceNumber.toStdString();
  const std::map<QString, int> uuids = road::StoredUUIDs(m);
  for (const auto& document : documents) {
    if (!document.UUID.isEmpty()) {
      EXPECT_EQ(uuids.count(document.UUID), 1u) << document.UUID.toStdString();
    }
  }
  EXPECT_EQ(uuids.count(otherUUID), 0u);
}

TEST(RoadOnAFullDisk, DocumentsNotStoredForTheDiskAreStoredWhenTheyComeAgain) {
  DocumentsNotStoredForTheDiskAreStoredWhenTheyComeAgain(true);
}

// Such a document gets a new UUID at every load: it is known again by its delivered text.
TEST(RoadOnAFullDisk, DocumentsWithoutAUUIDAreStoredWhenTheyComeAgain) {
  DocumentsNotStoredForTheDiskAreStoredWhenTheyComeAgain(false);
}

}  // namespace
