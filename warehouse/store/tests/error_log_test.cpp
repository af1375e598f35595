// The error log on a real warehouse file: what a row keeps, reading rows back, their status,
// deleting a document's rows and the scanned file it names.

#include "warehouse/store/error_log.h"

#include "foundation/documents_inbox.h"
#include "platform/xml_dom.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace warehouse_test;
using store_test::Row;

namespace {

class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  // One row with the given kind, type, tag and texts; the other arguments fixed.
  void Store(TErrorMessageType kind, TErrorType type, const QString& tag, const QString& tagValue,
             const QString& message, const QString& shortMessage, const QString& xml = QStringLiteral("<X/>"),
             const QString& invoice = QStringLiteral("INV-1"), TDateTime date = EncodeDate(2021, 5, 6),
             const QString& document = QStringLiteral("doc.xml")) {
    TErrorLog(*m).StoreError(document, invoice, rdtLevel2, date, QStringLiteral("SUP1"), tag, tagValue, message,
                             QStringLiteral("/errors/doc.xml"), QStringLiteral("REP1"), QStringLiteral("REF-7"), xml,
                             12, type, kind, shortMessage, QStringLiteral("{11111111-2222-3333-4444-555555555555}"),
                             laBE);
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(ErrorLog, WarningKeepsNeitherXMLNorReferenceAndTakesTheTagValueAsShortText) {
  Store(etWarning, etCURRENCY, QString(), QStringLiteral("X"), QString(), QString());
  const QVariantList r = Row(*m, QStringLiteral("SELECT SubType, MessageType, XML, AdditionalDocumentReference, ErrorID, "
                                                "ErrorStatus, CountryUsedByReporter, ParentFileID FROM [Error Log]"));
  ASSERT_EQ(r.size(), 8);
  EXPECT_EQ(r[0].toString(), QStringLiteral("X"));
  EXPECT_EQ(r[1].toInt(), 1);
  EXPECT_TRUE(r[2].isNull());
  EXPECT_TRUE(r[3].isNull());
  EXPECT_EQ(r[4].toString(), QStringLiteral("CURRENCY"));
  EXPECT_EQ(r[5].toInt(), 0);
  EXPECT_EQ(r[6].toString(), QStringLiteral("BE"));
  EXPECT_EQ(r[7].toInt(), 12);
}

TEST_F(ErrorLog, TagNameComesFromTheTypeUnlessItHasNone) {
  Store(etError, etNoType, QStringLiteral("FileName"), QString(), QStringLiteral("m"), QString());
  Store(etError, etREPDATA, QStringLiteral("FileName"), QString(), QStringLiteral("m"), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Tag Name] FROM [Error Log] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("FileName"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("ReporterData"));
}

TEST_F(ErrorLog, TextsAreCutAndEmptyOnesReplaced) {
  TErrorLog(*m).StoreError(QStringLiteral("d"), QStringLiteral("I"), rdtUnknown, EncodeDate(2021, 1, 1), QString(150, u'p'),
                           QString(), QString(300, u'v'), QString(300, u'm'), QString(), QString(), QString(), QString(),
                           0, etINVNR, etError, QString(), QString(), laNoCountry);
  TErrorLog(*m).StoreError(QStringLiteral("d"), QStringLiteral("I"), rdtUnknown, EncodeDate(2021, 1, 1), QString(), QString(),
                           QString(), QString(), QString(), QString(), QString(), QString(), 0, etINVNR, etError,
                           QString(), QString(), laNoCountry);
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Partner ID], [Tag Value], Message, [Error Path], SubType, ParentFileID "
                                    "FROM [Error Log] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QString(99, u'p'));
  EXPECT_EQ(q.value(1).toString(), QString(240, u'v'));
  EXPECT_EQ(q.value(2).toString(), QString(240, u'm'));
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("Error path unknown"));
  EXPECT_EQ(q.value(4).toString(), QString(240, u'm'));
  EXPECT_TRUE(q.value(5).isNull());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral(" "));
}

TEST_F(ErrorLog, DocumentXMLGoesInAsAParameterAndComesBackUnchanged) {
  const QString xml = QStringLiteral(
      "<ReportingDocument><InvoiceProperties><InvoiceNumber>O'Brien'); DROP TABLE [Error Log]; --</InvoiceNumber>"
      "<Description>:xmldoc and :other</Description></InvoiceProperties></ReportingDocument>");
  Store(etError, etNoType, QStringLiteral("T"), QStringLiteral("it's"), QStringLiteral("Value :abc is 'bad'"),
        QString(), xml);
  const QVariantList r = Row(*m, QStringLiteral("SELECT XML, Message, [Tag Value], AdditionalDocumentReference FROM [Error Log]"));
  ASSERT_EQ(r.size(), 4);
  EXPECT_EQ(r[0].toString(), xml);
  EXPECT_EQ(r[1].toString(), QStringLiteral("Value :abc is 'bad'"));
  EXPECT_EQ(r[2].toString(), QStringLiteral("it's"));
  EXPECT_EQ(r[3].toString(), QStringLiteral("REF-7"));
}

TEST_F(ErrorLog, OnlyNumberValuesTakeTheDecimalSeparatorOfTheSettings) {
  store_test::SettingsScope settings;
  settings.Set(rsUsedDecimalSeparator, QStringLiteral(","));
  const QString xml = QStringLiteral(
      "<ReportingDocument><InvoiceProperties><InvoiceNumber>2020.001</InvoiceNumber>"
      "<AdditionalDocumentReference ClearingDocumentAmount=\"10.25\" ReferenceType=\"1.5\"/>"
      "<InvoiceLines><Description>False 1.5</Description><ValueExclVAT>100.5</ValueExclVAT>"
      "<ValueExclVAT>-0.75</ValueExclVAT></InvoiceLines></InvoiceProperties>"
      "<VATReturn><BoxName>1.2</BoxName><BoxValue>12.5</BoxValue></VATReturn>"
      "<QuarterlySalesListing><Triangulation>True</Triangulation></QuarterlySalesListing></ReportingDocument>");
  Store(etError, etNoType, QString(), QString(), QStringLiteral("m"), QString(), xml);
  TDomDocument stored;
  ASSERT_TRUE(stored.LoadXml(Row(*m, QStringLiteral("SELECT XML FROM [Error Log]")).value(0).toString()));
  auto text = [&](const char* path) { return stored.SelectSingleNode(QString::fromLatin1(path)).Text(); };
  EXPECT_EQ(text("//InvoiceNumber"), QStringLiteral("2020.001"));
  EXPECT_EQ(text("//Description"), QStringLiteral("False 1.5"));
  EXPECT_EQ(text("//BoxName"), QStringLiteral("1.2"));
  EXPECT_EQ(text("//ValueExclVAT[1]"), QStringLiteral("100,5"));
  EXPECT_EQ(text("//ValueExclVAT[2]"), QStringLiteral("-0,75"));
  EXPECT_EQ(text("//BoxValue"), QStringLiteral("12,5"));
  EXPECT_EQ(text("//Triangulation"), QStringLiteral("true"));
  EXPECT_EQ(text("//AdditionalDocumentReference/@ClearingDocumentAmount"), QStringLiteral("10,25"));
  EXPECT_EQ(text("//AdditionalDocumentReference/@ReferenceType"), QStringLiteral("1.5"));

  // With the engine's own separator nothing but the Boolean texts changes.
  EXPECT_EQ(ConvertDocumentNumberSeparators(QStringLiteral("<ReportingDocument><BoxValue>1.5</BoxValue></ReportingDocument>"),
                                            QStringLiteral("."), QStringLiteral(".")),
            QStringLiteral("<ReportingDocument><BoxValue>1.5</BoxValue></ReportingDocument>"));
  EXPECT_EQ(ConvertDocumentNumberSeparators(QStringLiteral("<broken"), QStringLiteral("."), QStringLiteral(",")),
            QStringLiteral("<broken"));
}

TEST_F(ErrorLog, RowReadsBackIntoTheRecord) {
  Store(etError, etVATRETURN, QString(), QStringLiteral("B1"), QStringLiteral("Invalid box"), QStringLiteral("box"));
  const int id = Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM [Error Log]")).toInt();
  TErrorLog log(*m);
  std::unique_ptr<TErrorLogObject> e = log.GetErrorFromID(id);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ID, id);
  EXPECT_EQ(e->DocumentName, QStringLiteral("doc.xml"));
  EXPECT_EQ(e->InvoiceNumber, QStringLiteral("INV-1"));
  EXPECT_EQ(e->TransactionDate, EncodeDate(2021, 5, 6));
  EXPECT_EQ(e->PartnerID, QStringLiteral("SUP1"));
  EXPECT_EQ(e->TagName, QStringLiteral("VAT Returns"));
  EXPECT_EQ(e->TagValue, QStringLiteral("B1"));
  EXPECT_EQ(e->ErrorMessage, QStringLiteral("Invalid box"));
  EXPECT_EQ(e->ErrorPath, QStringLiteral("/errors/doc.xml"));
  EXPECT_EQ(e->ReporterID, QStringLiteral("REP1"));
  EXPECT_EQ(e->AdditionalDocumentReference, QStringLiteral("REF-7"));
  EXPECT_EQ(e->XML, QStringLiteral("<X/>"));
  EXPECT_EQ(e->ParentFileID, 12);
  EXPECT_EQ(e->ErrorMessageType, etError);
  EXPECT_EQ(e->DatabaseVersion, TargetDatabaseVersion);
  EXPECT_EQ(e->ErrorID, etVATRETURN);
  EXPECT_EQ(e->SubType, QStringLiteral("box"));
  EXPECT_EQ(e->ReportingDocumentType, rdtLevel2);
  EXPECT_EQ(e->ErrorStatus, rsNormal);
  EXPECT_EQ(e->UUID, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(log.GetErrorFromID(id + 100), nullptr);
  EXPECT_EQ(log.GetErrorFileFileName(id), QStringLiteral("doc.xml"));
  EXPECT_EQ(log.GetErrorFileFileName(id + 100), QString());

  // A stored code that names no finding reads as no type.
  ASSERT_TRUE(Exec(*m, QStringLiteral("UPDATE [Error Log] SET ErrorID = 'BOGUS'")));
  EXPECT_EQ(log.GetErrorFromID(id)->ErrorID, etNoType);
}

TEST_F(ErrorLog, StatusDecidesWhatTheLookupsSelect) {
  ASSERT_TRUE(Exec(*m, QStringLiteral("INSERT INTO Companies (Code, Name) VALUES ('REP1', 'Reporter')")));
  const int company = Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
  for (int i = 0; i < 3; ++i) Store(etError, etINVNR, QString(), QString(), QStringLiteral("m"), QString());
  Store(etWarning, etINVNR, QString(), QString(), QStringLiteral("w"), QString());
  QList<int> ids;
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM [Error Log] ORDER BY ID")));
  while (q.next()) ids << q.value(0).toInt();
  TErrorLog log(*m);
  log.ChangeErrorLogEntryStatus(ids[0], rsDeleted);
  std::unique_ptr<TErrorLogObject> hidden = log.GetErrorFromID(ids[1]);
  log.ChangeErrorLogEntryStatus(hidden.get(), rsHidden);
  EXPECT_EQ(hidden->ErrorStatus, rsHidden);
  log.ChangeErrorLogEntryStatus(nullptr, rsHidden);

  EXPECT_EQ(TErrorLog::GetErrorLogRecordStatusString(false), QStringLiteral("0"));
  EXPECT_EQ(TErrorLog::GetErrorLogRecordStatusString(true), QStringLiteral("0, 2"));
  TErrorLogObjects list;
  log.GetErrorsWarningsForInvoiceNumber(QStringLiteral("INV-1"), company, etError, list, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ID, ids[2]);
  log.GetErrorsWarningsForInvoiceNumber(QStringLiteral("INV-1"), company, etError, list, true);
  EXPECT_EQ(list.size(), 2u);
  log.GetErrorsWarningsForInvoiceNumber(QStringLiteral("INV-1"), company + 1, etError, list, true);
  EXPECT_TRUE(list.empty());

  EXPECT_TRUE(log.GetErrorsWarningsForErrorLogID(ids[3], company, etWarning, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ErrorMessage, QStringLiteral("w"));
  EXPECT_TRUE(log.GetErrorsWarningsForErrorLogID(ids[3], -1, etError, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(ErrorLog, DeletingAnEntryRemovesItsDocumentsRowsOfTheBookYearAndItsPlainScannedFile) {
  store_test::SettingsScope settings;
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("inbox"));
  settings.Set(rsInboxFolder, root);
  const QString inbox = GetDocumentsInboxFolder();
  ASSERT_TRUE(QDir().mkpath(inbox));
  auto touch = [](const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("scan");
  };
  touch(inbox + QStringLiteral("scan.pdf"));
  touch(root + QStringLiteral("/outside.pdf"));
  QFile::link(root + QStringLiteral("/outside.pdf"), inbox + QStringLiteral("link.pdf"));

  auto xmlNaming = [](const QString& file) {
    return QStringLiteral("<ReportingDocument><InvoiceProperties><AdditionalDocumentReference ScannedDocumentFileName=\"") +
           file + QStringLiteral("\"/></InvoiceProperties></ReportingDocument>");
  };
  Store(etError, etNoType, QString(), QString(), QStringLiteral("a"), QString(), xmlNaming(QStringLiteral("scan.pdf")));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("b"), QString(), QString(), QStringLiteral("INV-1"),
        EncodeDate(2021, 12, 31));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("c"), QString(), QString(), QStringLiteral("INV-1"),
        EncodeDate(2022, 1, 1));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("d"), QString(), QString(), QStringLiteral("INV-2"));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("e"), QString(), xmlNaming(QStringLiteral("../outside.pdf")),
        QStringLiteral("INV-3"));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("f"), QString(), xmlNaming(QStringLiteral("link.pdf")),
        QStringLiteral("INV-4"));
  Store(etError, etNoType, QString(), QString(), QStringLiteral("g"), QString(), xmlNaming(root + QStringLiteral("/outside.pdf")),
        QStringLiteral("INV-5"));
  auto idOf = [&](const char* message) {
    return Scalar(*m, QStringLiteral("SELECT ID FROM [Error Log] WHERE Message = '%1'").arg(QString::fromUtf8(message))).toInt();
  };
  TErrorLog log(*m);
  LogCapture capture;
  EXPECT_TRUE(log.DeleteErrorLogEntry(idOf("a"), true));
  EXPECT_EQ(capture.Count(QStringLiteral("Begin deleting error log entry INV-1")), 1);
  EXPECT_EQ(capture.Count(QStringLiteral("Deletion of error log entry succeeded")), 1);
  EXPECT_FALSE(QFile::exists(inbox + QStringLiteral("scan.pdf")));
  // The same document in the same (calendar) book year is gone; the next year and other
  // documents stay.
  EXPECT_EQ(idOf("b"), 0);
  EXPECT_NE(idOf("c"), 0);
  EXPECT_NE(idOf("d"), 0);

  for (const char* message : {"e", "f", "g"}) EXPECT_TRUE(log.DeleteErrorLogEntry(idOf(message), true)) << message;
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("/outside.pdf")));
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 2);

  EXPECT_FALSE(log.DeleteErrorLogEntry(999999, true));

  // The book year is the reporter's: starting on 1 July, May and June belong to the year before.
  Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
  m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (Code, Name, ReporterType, NamespaceID, BookYearStartMonth, "
                                 "BookYearStartDay) VALUES ('REP1', 'r', 1, -1, 7, 1)"));
  for (int month : {5, 6, 7})
    Store(etError, etNoType, QString(), QString(), QStringLiteral("m%1").arg(month), QString(), QString(),
          QStringLiteral("INV-8"), EncodeDate(2021, month, 15));
  EXPECT_TRUE(log.DeleteErrorLogEntry(idOf("m5"), false));
  EXPECT_EQ(idOf("m6"), 0);
  EXPECT_NE(idOf("m7"), 0);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE [Error Log]")));
  TErrorLogObject gone;
  EXPECT_FALSE(log.DeleteErrorLogEntry(gone, false));
  EXPECT_EQ(capture.CountStartingWith(QStringLiteral("An exception occured in the \"DeleteErrorLogEntry\" method: ")), 1);
}

}  // namespace
