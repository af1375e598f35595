// Clearing documents on a real warehouse file: the clearing data written once onto the stored
// invoice, a document waiting for its clearing redelivered, and parked clearing documents moved
// into the inbox once their invoice is stored.

#include "warehouse/store/clearing_documents.h"

#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

using store_test::BaseDocument;
using store_test::Count;
using store_test::Replace;
using store_test::Row;

namespace {

class ClearingDocuments : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    collection = TCollectionDocuments(*m).NewParentFilesStatusAndOwner(QStringLiteral("erp-extract.xml"), QStringLiteral("HOST"),
                                                                         pfsDone, tCollectionDocumentType);
    ASSERT_GT(collection, 0);
  }
  static TClearingDocumentData Clearing(const QString& number, TCurrency currency = cuEUR) {
    TClearingDocumentData c;
    c.ClearingDocumentNumber = number;
    c.ClearingDocumentDate = EncodeDate(2021, 7, 15);
    c.ClearingAmount = 171.125;
    c.AccountInformation = QStringLiteral("BE71 0961 2345 6769");
    c.PaymentMethod = static_cast<TClearingDocumentPaymentMethod>(2);
    c.ClearingCurrency = currency;
    return c;
  }
  QVariantList ClearingColumns(int id) {
    return Row(*m, QStringLiteral("SELECT ClearingDocumentNumber, ClearingDocumentAmount, ClearingDocumentAccountInformation, "
                                  "ClearingDocumentPayementMethod, ClearingCurrency FROM Documents WHERE ID = %1")
                       .arg(id));
  }
  // A parked clearing document of the reporter for the invoice; the XML names what is given.
  bool Park(const QString& reporter, const QString& invoice, const QString& date, int parent) {
    TReportingDocument clearing;
    QString xml = QStringLiteral("<ReportingDocument>");
    if (!reporter.isEmpty()) xml += QStringLiteral("<ReporterID>%1</ReporterID>").arg(reporter);
    if (!date.isEmpty()) xml += QStringLiteral("<TransactionDate>%1</TransactionDate>").arg(date);
    xml += QStringLiteral("<InvoiceProperties><InvoiceNumber>%1</InvoiceNumber></InvoiceProperties></ReportingDocument>").arg(invoice);
    clearing.SetOriginalXMLString(xml);
    clearing.SetXMLFileName(QStringLiteral("clearing-17.xml"));
    clearing.SetParentFileID(parent);
    return TClearingDocuments(*m).SaveSAPClearingDocumentInDatabase(clearing);
  }

  int collection = 0;
};

TEST_F(ClearingDocuments, TheFirstClearingIsWrittenOntoTheStoredInvoice) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  const int id = LastDocumentID();
  TClearingDocuments clearing(*m);
  EXPECT_EQ(clearing.StoreClearingDocument(id, Clearing(QStringLiteral("CLR-1"))), 0);
  EXPECT_EQ(ClearingColumns(id), (QVariantList{"CLR-1", 171.125, "BE71 0961 2345 6769", 2, "EUR"}));
  EXPECT_EQ(SerialToDate(warehouse_test::Scalar(*m, QStringLiteral("SELECT ClearingDate FROM Documents")).toDouble()),
            QDate(2021, 7, 15));
  // A second clearing leaves the first in place; lines that need no clearance redeliver nothing.
  EXPECT_EQ(clearing.StoreClearingDocument(id, Clearing(QStringLiteral("CLR-2"), cuNoCurrency)), 0);
  EXPECT_EQ(ClearingColumns(id).value(0), QVariant("CLR-1"));
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);
  EXPECT_EQ(Documents(), 1);
}

TEST_F(ClearingDocuments, NoCurrencyIsWrittenAsAnEmptyText) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  EXPECT_EQ(TClearingDocuments(*m).StoreClearingDocument(LastDocumentID(), Clearing(QStringLiteral("CLR-1"), cuNoCurrency)), 0);
  EXPECT_EQ(ClearingColumns(LastDocumentID()).value(4), QVariant(QString()));
}

TEST_F(ClearingDocuments, ADocumentWaitingForItsClearingIsRedelivered) {
  ASSERT_EQ(Store(Replace(BaseDocument(), QStringLiteral("<TransactionDate>2021-05-06"),
                          QStringLiteral("<TransactionDate>9000-01-01")),
                  collection),
            QString());
  const int id = LastDocumentID();
  m->ExecuteQuery(QStringLiteral("UPDATE [Invoice Lines] SET CountryMainTransaction = 'BE'"));
  m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (UserID, VATCode, Country, MainVATCode, DocumentClearance) "
                                 "VALUES (%1, 'V21', 'BE', 1, 1)")
                      .arg(reporter));
  EXPECT_EQ(TClearingDocuments(*m).StoreClearingDocument(id, Clearing(QStringLiteral("CLR-9"))), 0);
  EXPECT_EQ(Documents(), 0);
  ASSERT_EQ(Count(*m, QStringLiteral("Inbox")), 1);
  // The document goes back with its clearing data.
  EXPECT_TRUE(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM Inbox")).toString().contains(QStringLiteral("CLR-9")));
  EXPECT_EQ(Count(*m, QStringLiteral("DeleteLog")), 1);
}

TEST_F(ClearingDocuments, AFailedUpdateIsReported) {
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER Locked BEFORE UPDATE ON Documents BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  EXPECT_EQ(TClearingDocuments(*m).StoreClearingDocument(LastDocumentID(), Clearing(QStringLiteral("CLR-1"))), -1);
}

TEST_F(ClearingDocuments, ParkedDocumentsGoToTheInboxOnceTheirInvoiceIsStored) {
  ASSERT_TRUE(Park(QStringLiteral("rep1"), QStringLiteral("inv-2021-0042"), QStringLiteral("2021-05-04"), collection));
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT DocumentName, ParentDocumentID, ClearingDocumentType, ReporterID, InvoiceNumber "
                                   "FROM ClearingDocuments")),
            (QVariantList{"clearing-17.xml", collection, 1, "rep1", "inv-2021-0042"}));
  // Without a transaction date the row can never be matched.
  ASSERT_TRUE(Park(QStringLiteral("REP1"), QStringLiteral("INV-2021-0042"), QString(), collection));
  EXPECT_TRUE(Row(*m, QStringLiteral("SELECT InvoiceDate FROM ClearingDocuments WHERE ID = 2")).value(0).isNull());
  // Its collection is gone: it stays parked instead of being dropped.
  ASSERT_TRUE(Park(QStringLiteral("REP1"), QStringLiteral("INV-2021-0042"), QStringLiteral("2021-05-04"), 999));

  TClearingDocuments clearing(*m);
  clearing.ProcessClearingDocuments(0);
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);  // the invoice is not stored yet

  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  clearing.ProcessClearingDocuments(LastDocumentID());  // only documents stored after the start count
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);
  clearing.ProcessClearingDocuments(-1);
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);

  clearing.ProcessClearingDocuments(0);
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT [Document Name], ParentDocumentID FROM Inbox")),
            (QVariantList{"erp-extract.xml", collection}));
  EXPECT_TRUE(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM Inbox")).toString().contains(QStringLiteral("inv-2021-0042")));
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 1);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM ClearingDocuments WHERE ID IN (2, 3)")).toInt(), 2);
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 2);
}

TEST_F(ClearingDocuments, AFailedMoveLeavesBothTablesAsTheyWere) {
  ASSERT_TRUE(Park(QStringLiteral("REP1"), QStringLiteral("INV-2021-0042"), QStringLiteral("2021-05-04"), collection));
  ASSERT_EQ(Store(BaseDocument(), collection), QString());
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER NoDelete BEFORE DELETE ON ClearingDocuments BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  TClearingDocuments(*m).ProcessClearingDocuments(0);
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 1);
}

TEST_F(ClearingDocuments, AnUnreadableDocumentIsNotParked) {
  TReportingDocument clearing;
  clearing.SetOriginalXMLString(QStringLiteral("<ReportingDocument><ReporterID>"));
  EXPECT_FALSE(TClearingDocuments(*m).SaveSAPClearingDocumentInDatabase(clearing));
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 0);
}

TEST(ClearingDocumentStatements, OnlySqlServerIsToldTheCollation) {
  for (const TDatabaseType db : {dt_SqlServer, dt_MySQL, dt_Oracle}) {
    TEngineWarehouseDataModule server{db, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere")};
    TWarehouseStatementRecorder recorder;
    TClearingDocuments(server).ProcessClearingDocuments(0);
    ASSERT_EQ(recorder.Statements.size(), 1);
    EXPECT_EQ(recorder.Statements[0].contains(QStringLiteral("COLLATE")), db == dt_SqlServer) << recorder.Statements[0].toStdString();
    EXPECT_EQ(recorder.Statements[0].contains(QStringLiteral("UPPER(")), db == dt_Oracle) << recorder.Statements[0].toStdString();
  }
}

}  // namespace
