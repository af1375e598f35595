// Redelivery on a real warehouse file: a stored document goes back into the inbox as it was
// stored (or as changed), leaves the store with its delete-log entry only together with its
// inbox row, and comes back whole when it is stored again, its attachment included; whole
// collections go back with their error documents.

#include "warehouse/store/redelivery.h"

#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/attachments.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/stored_document_xml.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;
using store_test::Row;

namespace {

class Redelivery : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    collection = TCollectionDocuments(*m).NewParentFilesStatusAndOwner(QStringLiteral("file.xml"), QStringLiteral("HOST"), pfsDone,
                                                                         tCollectionDocumentType);
    ASSERT_GT(collection, 0);
  }
  int Inbox() { return store_test::Count(*m, QStringLiteral("Inbox")); }
  QString StoredXML(int id) { return TStoredDocumentXML(*m).GetSituationData(id); }
  void CloseThePeriod() {
    m->ExecuteQuery(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, VATReturnStartDate, "
                                   "VATReturnEndDate) VALUES (%1, #2021-07-10#, 'BE', '03', 0, 0, #2021-04-01#, #2021-06-30#)")
                        .arg(reporter));
  }

  int collection = 0;
};

TEST_F(Redelivery, RefusalsLeaveTheDocumentStored) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  const int id = LastDocumentID();
  const int rows = DocumentRows();
  TRedelivery redelivery(*m);
  QString message;
  EXPECT_FALSE(redelivery.RedeliverDocument(0, rdVATCode, message, false, 0));
  EXPECT_EQ(message, QStringLiteral("Unable to redeliver document. DocumentID is '0'"));

  Exec(*m, QStringLiteral("UPDATE Documents SET DatabaseVersion = 100"));
  EXPECT_FALSE(redelivery.RedeliverDocument(id, rdVATCode, message, false, 0));
  EXPECT_EQ(message, QStringLiteral("Unable to redeliver document. Document's database version is lower than 117."));
  Exec(*m, QStringLiteral("UPDATE Documents SET DatabaseVersion = 435"));

  const QString xml = StoredXML(id);
  Exec(*m, QStringLiteral("UPDATE Documents SET SituationData = ''"));
  EXPECT_FALSE(redelivery.RedeliverDocument(id, rdVATCode, message, false, 0));
  EXPECT_EQ(message, QStringLiteral("Unable to redeliver document. DocumentXML is empty."));
  TStoredDocumentXML(*m).SetSituationData(id, xml);

  // A change asked for is kept in the stored XML when the redelivery is then refused.
  CloseThePeriod();
  EXPECT_FALSE(redelivery.RedeliverDocumentWithChanges(id, QStringLiteral("test"), QStringLiteral("TS"), message,
                                                       {{QStringLiteral("/ReportingDocument/OwnReference"), QStringLiteral("x")},
                                                        {QStringLiteral("//InvoiceNumber"), QStringLiteral("INV-CHANGED")}},
                                                       QString(), false, 0));
  EXPECT_EQ(message, QStringLiteral("Unable to redeliver document. Period already closed for BE."));
  EXPECT_TRUE(StoredXML(id).contains(QStringLiteral("<InvoiceNumber>INV-CHANGED</InvoiceNumber>")));
  // Skipping the checks does not skip the deletion's own refusal of a closed period.
  EXPECT_FALSE(redelivery.RedeliverDocument(id, rdVATCode, message, true, 0));
  EXPECT_EQ(message, QStringLiteral("Unable to delete this document. Period already closed for BE."));

  EXPECT_EQ(DocumentRows(), rows);
  EXPECT_EQ(Inbox(), 0);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("DeleteLog")), 0);
}

TEST_F(Redelivery, TheDocumentGoesToTheInboxAsStoredAndComesBackWhole) {
  store_test::SettingsScope settings;
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("inbox")) + u'/';
  settings.Set(rsInboxFolder, root);
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("DocumentsInbox")));
  QByteArray scan(1024 * 1024, Qt::Uninitialized);
  QRandomGenerator random(1133);
  for (char& c : scan) c = static_cast<char>(random.bounded(256));
  QFile file(root + QStringLiteral("DocumentsInbox/scan-0042.pdf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(scan);
  file.close();

  ASSERT_EQ(Store(store_test::FullDocument(), collection), QString());
  const int id = LastDocumentID();
  const QString stored = StoredXML(id);
  const int rows = DocumentRows();
  // Schema version 100 is no refusal when the checks are skipped.
  Exec(*m, QStringLiteral("UPDATE Documents SET DatabaseVersion = 100"));
  QString message = QStringLiteral("old");
  ASSERT_TRUE(TRedelivery(*m).RedeliverDocument(id, rdVATCode, message, true, 0)) << message.toStdString();
  EXPECT_EQ(message, QString());

  const QVariantList inbox = Row(*m, QStringLiteral("SELECT [Document Name], XML, ParentDocumentID, ReporterName FROM Inbox"));
  EXPECT_EQ(inbox.value(0).toString(), QStringLiteral("file.xml"));
  EXPECT_EQ(inbox.value(1).toString(), stored);
  EXPECT_EQ(inbox.value(2).toInt(), collection);
  EXPECT_EQ(inbox.value(3).toString(), QStringLiteral("Zarn Reporting"));
  // Out of the store with its delete-log entry; the attachment stays, tied by the UUID.
  EXPECT_EQ(DocumentRows(), 1);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Attachments")), 1);
  const QVariantList log = Row(*m, QStringLiteral("SELECT InvoiceNr, Initials, Reason FROM DeleteLog"));
  EXPECT_EQ(log.value(0).toString(), QStringLiteral("INV-2021-0042"));
  EXPECT_EQ(log.value(1).toString(), QStringLiteral("Zarn Reporting"));
  EXPECT_TRUE(log.value(2).toString().endsWith(QStringLiteral(" Document redelivered to the database inbox for VAT Code redelivery")));

  // Processed again from the inbox, it is the same document with the same rows.
  ASSERT_EQ(Store(inbox.value(1).toString(), collection), QString());
  EXPECT_EQ(DocumentRows(), rows);
  EXPECT_EQ(StoredXML(LastDocumentID()), stored);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Attachments")), 1);  // no empty copy of the gone file
  TAttachment attachment;
  TAttachments(*m).GetAttachmentDetails(LastDocumentID(), true, attachment);
  EXPECT_EQ(attachment.AttachmentData, scan);
  const QString out = dovrin::test::NewTempFolder(QStringLiteral("out"));
  TAttachments(*m).SaveAttachmentsToFolder(LastDocumentID(), out);
  QFile saved(out + QStringLiteral("/scan-0042.pdf"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), scan);
}

TEST_F(Redelivery, WithChangesTheInboxHoldsTheChangedStoredXML) {
  QString xml = Replace(BaseDocument(), QStringLiteral("<InvoiceNumber>INV-2021-0042</InvoiceNumber>"),
                        QStringLiteral("<InvoiceNumber>INV-2021-0042</InvoiceNumber><AdditionalDocumentReference>R</AdditionalDocumentReference>"));
  ASSERT_EQ(Store(xml, collection), QString());
  const int id = LastDocumentID();
  // A document that a payment cleared keeps its clearing data.
  Exec(*m, QStringLiteral("UPDATE Documents SET ClearingDocumentNumber = 'PAY-9', ClearingDate = '2021-06-15 00:00:00', "
                          "ClearingDocumentAmount = 171, ClearingCurrency = 'EUR', ClearingDocumentPayementMethod = 1 WHERE ID = %1")
           .arg(id));
  QString message;
  ASSERT_TRUE(TRedelivery(*m).RedeliverDocumentWithChanges(
      id, QStringLiteral("new combinations"), QStringLiteral("TS"), message,
      {{QStringLiteral("/ReportingDocument/InvoiceProperties/InvoiceNumber"), QStringLiteral("INV-2021-0042-B")},
       {QStringLiteral("//NoSuchElement"), QStringLiteral("x")}},
      QString(), false, 3))
      << message.toStdString();
  const QVariantList inbox = Row(*m, QStringLiteral("SELECT [Document Name], XML, ReporterName FROM Inbox"));
  EXPECT_EQ(inbox.value(0).toString(), QStringLiteral("file.xml_[Item3]"));
  EXPECT_EQ(inbox.value(2).toString(), QStringLiteral("TS"));
  TReportingDocument queued;
  queued.LoadFromXMLString(inbox.value(1).toString());
  const auto properties = queued.GetInterface()->InvoiceProperties();
  EXPECT_EQ(properties->InvoiceNumber(), QStringLiteral("INV-2021-0042-B"));
  const auto reference = properties->AdditionalDocumentReference()->Items(0);
  EXPECT_EQ(reference->GetAttribute(QStringLiteral("ClearingDocumentNumber")), QStringLiteral("PAY-9"));
  EXPECT_EQ(reference->GetAttribute(QStringLiteral("ClearingDocumentDate")), QStringLiteral("2021-06-15"));
  EXPECT_EQ(reference->GetAttribute(QStringLiteral("ClearingDocumentPayementMethod")), QStringLiteral("1"));
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT InvoiceNr, Reason FROM DeleteLog")),
            (QVariantList{"INV-2021-0042", "new combinations"}));

  // Without clearing data no clearing attributes are added: the inbox holds the stored text.
  Exec(*m, QStringLiteral("DELETE FROM Inbox"));
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  const QString stored = StoredXML(LastDocumentID());
  ASSERT_TRUE(TRedelivery(*m).RedeliverDocument(LastDocumentID(), rdManualDocument, message, false, 0));
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT XML FROM Inbox")).value(0).toString(), stored);
}

TEST_F(Redelivery, AFailingInboxInsertLeavesTheDocumentStored) {
  ASSERT_EQ(Store(store_test::FullDocument(), collection), QString());
  const int id = LastDocumentID();
  const auto before = Snapshot();
  m->EngineWarehouseConnection().SetStatementHook([](const QString& sql) {
    if (sql.startsWith(QStringLiteral("Insert into Inbox"))) throw EADOError(QStringLiteral("Injected failure of the inbox insert"));
  });
  QString message;
  EXPECT_FALSE(TRedelivery(*m).RedeliverDocument(id, rdVATCode, message, false, 0));
  m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(message, QStringLiteral("An exception occured when inserting the document in the inbox (See logfile)"));
  EXPECT_FALSE(m->EngineWarehouseConnection().InTransaction());
  const auto after = Snapshot();
  for (const auto& [table, fingerprint] : before) EXPECT_EQ(after.at(table), fingerprint) << table.toStdString();
  // The document can still be redelivered afterwards.
  EXPECT_TRUE(TRedelivery(*m).RedeliverDocument(id, rdVATCode, message, false, 0)) << message.toStdString();
  EXPECT_EQ(Inbox(), 1);
}

TEST_F(Redelivery, ACollectionGoesBackWithItsErrorDocuments) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  ASSERT_EQ(Store(Replace(Replace(BaseDocument(), QStringLiteral("INV-2021-0042"), QStringLiteral("INV-2021-0043")),
                          QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"), QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556667}")),
                  collection),
            QString());
  // One failed document with two errors, and a warning.
  for (const char* message : {"first error", "second error"})
    m->ExecuteQuery(QStringLiteral("INSERT INTO [Error Log] ([Invoice Number], [Transaction Date], Message, [Document Name], XML, ParentFileID, "
                                   "[Reporter ID], MessageType, ErrorStatus, UUID) VALUES ('INV-E', #2021-05-06#, '%1', 'err.xml', "
                                   "'<ReportingDocument><ReporterID>REP1</ReporterID></ReportingDocument>', %2, 'REP1', 0, 0, "
                                   "'{00000000-0000-0000-0000-0000000000E1}')")
                        .arg(QLatin1String(message))
                        .arg(collection));
  m->ExecuteQuery(QStringLiteral("INSERT INTO [Error Log] ([Invoice Number], [Document Name], XML, ParentFileID, [Reporter ID], MessageType) "
                                 "VALUES ('INV-W', 'warn.xml', '<ReportingDocument/>', %1, 'REP1', 1)")
                      .arg(collection));
  dovrin::test::ScriptedUserInterface ui;
  QString message;
  ASSERT_TRUE(TRedelivery(*m).RedeliverCollectionDocument(collection, rdCollectionDocument, message)) << message.toStdString();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Document Name] FROM Inbox ORDER BY ID")));
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  EXPECT_EQ(names, (QStringList{"file.xml_[Item1]", "file.xml_[Item2]", "err.xml"}));  // the failed document once
  EXPECT_EQ(Documents(), 0);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0")).toInt(), 0);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 1")).toInt(), 1);
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_EQ(ui.Dialogs.back().Text, QStringLiteral("Collection has been redelivered."));
  EXPECT_EQ(ui.BusyTexts, (std::vector<QString>{"Redeliver document 1 / 2", "Redeliver document 2 / 2", "Redeliver error document 1 / 2",
                                                "Redeliver error document 2 / 2"}));
  EXPECT_FALSE(ui.BusyShown);
}

TEST_F(Redelivery, ABusyCollectionIsRedeliveredOnlyWhenTheUserSaysSo) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  TCollectionDocuments(*m).SetParentFilesStatus(collection, pfsProcessing);
  const QString busy = QStringLiteral("Skipped - The processing of collection document \"file.xml\" was still busy");
  QString message;
  // Without a user to ask.
  EXPECT_FALSE(TRedelivery(*m).RedeliverCollectionDocument(collection, rdCollectionDocument, message));
  EXPECT_EQ(message, busy);
  dovrin::test::ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrNo);
  EXPECT_FALSE(TRedelivery(*m).RedeliverCollectionDocument(collection, rdCollectionDocument, message));
  EXPECT_EQ(message, busy);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("The processing of collection document \"file.xml\"\r\n is still busy. Do you really "
                                               "want to delete it now? (Not recommended)"));
  EXPECT_EQ(Documents(), 1);
  LogCapture log;
  ui.QueueDialogAnswer(mrYes);
  EXPECT_TRUE(TRedelivery(*m).RedeliverCollectionDocument(collection, rdCollectionDocument, message));
  EXPECT_EQ(log.Count(QStringLiteral("Collection document \"file.xml\" deleted, while processing was still busy")), 1);
  EXPECT_EQ(Documents(), 0);
  EXPECT_EQ(Inbox(), 1);

  // A filed return that covers the collection refuses it.
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  CloseThePeriod();
  EXPECT_FALSE(TRedelivery(*m).RedeliverCollectionDocument(collection, rdCollectionDocument, message));
  EXPECT_EQ(message, QStringLiteral("Unable to Redeliver. Period already closed for country BE."));
}

}  // namespace
