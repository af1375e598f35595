// The change, delete and transaction logs on a real warehouse file.

#include "warehouse/store/document_logs.h"

#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>


using namespace warehouse_test;

namespace {

class DocumentLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  void TearDown() override { StartDatabaseVersion = TargetDatabaseVersion; }
  QVariantList Row(const QString& sql) { return store_test::Row(*m, sql); }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(DocumentLogs, ChangeRowKeepsTheStoredWidths) {
  TDocumentLogs logs(*m);
  const QString tag = QString(20, u'a') + QString(100, u'b');
  const QString oldValue = QString(250, u'o') + QStringLiteral("CUT");
  const QString name = QStringLiteral("folder/") + QString(100, u'n');
  ASSERT_TRUE(logs.StoreChangement(name, QStringLiteral("INV-1"), tag, oldValue, QStringLiteral("new"), false,
                                   QStringLiteral("Zarn Sentrix/SXCL"), QStringLiteral("REP1"), EncodeDate(2021, 3, 4)));
  const QVariantList r = Row(QStringLiteral(
      "SELECT [Tag Name], [Old Value], [New Value], [User Change], ReporterName, ReporterID, [Document Name], "
      "[Invoice Number] FROM [Changes Log]"));
  ASSERT_EQ(r.size(), 8);
  EXPECT_EQ(r[0].toString(), QString(100, u'b'));
  EXPECT_EQ(r[1].toString(), QString(250, u'o'));
  EXPECT_EQ(r[2].toString(), QStringLiteral("new"));
  EXPECT_EQ(r[3].toInt(), 0);
  EXPECT_EQ(r[4].toString(), QStringLiteral("Zarn Sentrix/SXCL"));
  EXPECT_EQ(r[5].toString(), QStringLiteral("REP1"));
  EXPECT_EQ(r[6].toString(), QString(100, u'n'));  // the rightmost 100 characters on Access
  EXPECT_EQ(r[7].toString(), QStringLiteral("INV-1"));
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT TransactionDate FROM [Changes Log]"));
  EXPECT_EQ(q->Fields(0).AsDateTime(), EncodeDate(2021, 3, 4));
  q->Close();

  // A failing statement is answered by false.
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE [Changes Log]")));
  EXPECT_FALSE(logs.StoreChangement(name, QString(), tag, QString(), QString(), true, QString(), QString(), 0));
}

TEST_F(DocumentLogs, ErrorRecordChangesBecomeUserChangesInOrder) {
  TErrorLogObject error;
  error.DocumentName = QStringLiteral("doc.xml");
  error.InvoiceNumber = QStringLiteral("I1");
  error.ReporterID = QStringLiteral("REP");
  error.AddChangeLogItem(QStringLiteral("Currency"), QStringLiteral("EUX"), QStringLiteral("EUR"));
  error.AddChangeLogItem(QStringLiteral("VATCode"), QStringLiteral("A"), QStringLiteral("B"));
  error.AddChangeLogItem(QStringLiteral("Unit"), QString(), QStringLiteral("KGM"));
  TDocumentLogs logs(*m);
  EXPECT_TRUE(logs.InsertErrorChangeLog(error, QStringLiteral("Anna")));
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Tag Name], [New Value], [User Change], ReporterName FROM [Changes Log] ORDER BY rowid")));
  QStringList seen;
  while (q.next()) {
    seen << q.value(0).toString() + u'=' + q.value(1).toString();
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Anna"));
  }
  EXPECT_EQ(seen, (QStringList{"Currency=EUR", "VATCode=B", "Unit=KGM"}));
  EXPECT_TRUE(logs.InsertErrorChangeLog(TErrorLogObject(), QStringLiteral("Anna")));
}

TEST_F(DocumentLogs, DeleteRowCarriesTheColumnsOfTheKnownSchemaVersion) {
  TDocumentLogs logs(*m);
  const struct {
    int version;
    bool documentName, transactionDate, uuid, processed;
  } cases[] = {{435, true, true, true, true}, {405, true, false, false, true}, {-1, false, false, false, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Exec(*m, QStringLiteral("DELETE FROM DeleteLog")));
    StartDatabaseVersion = c.version;
    logs.AddDeleteLogItem(QStringLiteral("INV-9"), EncodeDate(2020, 1, 31), 4, 5, QStringLiteral("double"),
                          QStringLiteral("AB"), QStringLiteral("REP"), QStringLiteral("file.xml"),
                          EncodeDate(2020, 2, 1), QString());
    const QVariantList r = Row(QStringLiteral("SELECT DocumentName, TransactionDate, UUID, ProcessedV, ID FROM DeleteLog"));
    ASSERT_EQ(r.size(), 5) << c.version;
    EXPECT_EQ(!r[0].isNull(), c.documentName) << c.version;
    EXPECT_EQ(!r[1].isNull(), c.transactionDate) << c.version;
    EXPECT_EQ(!r[2].isNull(), c.uuid) << c.version;
    EXPECT_EQ(!r[3].isNull(), c.processed) << c.version;
    std::unique_ptr<TDeleteLog> back = logs.GetDeleteLogItemFromID(r[4].toInt());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->InvoiceNr, QStringLiteral("INV-9"));
    EXPECT_EQ(back->InvoiceDate, EncodeDate(2020, 1, 31));
    EXPECT_EQ(back->SupplierID, 4);
    EXPECT_EQ(back->CustomerID, 5);
    EXPECT_EQ(back->Reason, QStringLiteral("double"));
    EXPECT_EQ(back->DocumentName, c.documentName ? QStringLiteral("file.xml") : QString());
    EXPECT_EQ(back->TransactionDate, c.transactionDate ? EncodeDate(2020, 2, 1) : -1.0);
    EXPECT_EQ(back->UUID(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
  }
  StartDatabaseVersion = TargetDatabaseVersion;
  EXPECT_EQ(logs.GetDeleteLogItemFromID(987654), nullptr);
}

TEST_F(DocumentLogs, FailedDeleteRowIsLoggedAndRaised) {
  TDocumentLogs logs(*m);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE DeleteLog")));
  LogCapture log;
  EXPECT_THROW(logs.AddDeleteLogItem(QStringLiteral("INV-7"), 0, -1, -1, QString(), QString(), QString(), QString(), 0,
                                     QString()),
               Exception);
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("EXCEPTION: Logging to delete log failed for invoice INV-7. ")), 1);
}

TEST_F(DocumentLogs, TransactionLogLinesKeepTheirTimeToTheTenthDecimal) {
  TDocumentLogs logs(*m);
  const TDateTime moment = EncodeDate(2022, 6, 1) + EncodeTime(13, 14, 15, 167);
  logs.SaveTransactionLogItem(moment, QStringLiteral("moved back"));
  logs.SaveTransactionLogItem(moment, QStringLiteral("claimed"), QStringLiteral("INV-3"));
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT LogDate, Message, InvoiceNumber FROM TransactionLog ORDER BY rowid")));
  ASSERT_TRUE(q.next());
  EXPECT_NEAR(q.value(0).toDouble(), moment, 1e-10);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("moved back"));
  EXPECT_TRUE(q.value(2).isNull());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("INV-3"));
}

}  // namespace

namespace {

class LogLists : public DocumentLogs {
 protected:
  void SetUp() override {
    DocumentLogs::SetUp();
    for (const char* code : {"PARENT", "DIV"})
      m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (Code, Name, ReporterType, NamespaceID) VALUES ('%1', 'n', 1, -1)")
                          .arg(QLatin1String(code)));
    parent = Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'PARENT'")).toInt();
    const int division = Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'DIV'")).toInt();
    m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1, %2)").arg(parent).arg(division));
  }
  QStringList Read(TWarehouseQuery* q, int column) {
    EXPECT_FALSE(q->Active());
    q->Open();
    QStringList values;
    for (q->First(); !q->Eof(); q->Next()) values << q->Fields(column).AsString();
    q->Close();
    return values;
  }
  int parent = 0;
};

TEST_F(LogLists, DeleteLogListOfOneCompanyItsDivisionsOrAll) {
  TDocumentLogs logs(*m);
  const struct {
    const char* invoice;
    const char* reporter;
    int day;
  } rows[] = {{"P1", "PARENT", 10}, {"D1", "DIV", 11}, {"O1", "OTHER", 12}, {"E1", "", 13}, {"LATE", "PARENT", 30}};
  for (const auto& r : rows)
    logs.AddDeleteLogItem(QLatin1String(r.invoice), EncodeDate(2021, 3, r.day), -1, -1, QString(), QString(),
                          QLatin1String(r.reporter), QString(), 0, QString());
  const TDateTime from = EncodeDate(2021, 3, 1), to = EncodeDate(2021, 3, 20);
  EXPECT_EQ(Read(logs.GetDeleteLogList(from, to, -1, false), 1), (QStringList{"P1", "D1", "O1", "E1"}));
  EXPECT_EQ(Read(logs.GetDeleteLogList(from, to, parent, false), 1), (QStringList{"P1"}));
  EXPECT_EQ(Read(logs.GetDeleteLogList(from, to, parent, true), 1), (QStringList{"P1", "D1"}));
  // An ID that names no company reads an empty code: only rows without reporter.
  EXPECT_EQ(Read(logs.GetDeleteLogList(from, to, 987654, false), 1), (QStringList{"E1"}));
}

TEST_F(LogLists, ChangeLogListShowsUserChangesUpToTheStartOfTheEndDay) {
  TDocumentLogs logs(*m);
  ASSERT_TRUE(logs.StoreChangement(QStringLiteral("a.xml"), QString(), QStringLiteral("UserTag"), QString(), QString(), true,
                                   QString(), QStringLiteral("PARENT"), 0));
  ASSERT_TRUE(logs.StoreChangement(QStringLiteral("b.xml"), QString(), QStringLiteral("EngineTag"), QString(), QString(), false,
                                   QString(), QStringLiteral("PARENT"), 0));
  ASSERT_TRUE(logs.StoreChangement(QStringLiteral("c.xml"), QString(), QStringLiteral("DivisionTag"), QString(), QString(), true,
                                   QString(), QStringLiteral("DIV"), 0));
  const TDateTime today = Date();
  EXPECT_EQ(Read(logs.GetChangeLogList(today - 1, today + 1, -1, false), 0), (QStringList{"UserTag", "DivisionTag"}));
  EXPECT_EQ(Read(logs.GetChangeLogList(today - 1, today + 1, parent, false), 0), (QStringList{"UserTag"}));
  EXPECT_EQ(Read(logs.GetChangeLogList(today - 1, today + 1, parent, true), 0), (QStringList{"UserTag", "DivisionTag"}));
  // Changes made today lie after the start of today.
  EXPECT_TRUE(Read(logs.GetChangeLogList(today - 1, today, -1, false), 0).isEmpty());
}

}  // namespace
