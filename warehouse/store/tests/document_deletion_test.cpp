// Deleting documents and clearing data on a small warehouse: a document with every row it has,
// the error-log path, the closed-period refusal, the caller's transaction, and the two clearings.

#include "warehouse/store/document_deletion.h"

#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/test_engine_parts.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const kChildTables[] = {"Invoice Properties", "Invoice Lines", "Intrastat", "Intrastat Lines", "Extrastat",
                                    "Extrastat Lines", "Ledgers", "VAT Returns", "Customer Listing",
                                    "Quarterly Sales Listing", "RefundListing", "ExtraReport", "Reconciliation",
                                    "BookingInformation", "ReverseChargeListing", "MossReturn"};

class DocumentDeletion : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(11, QStringLiteral("REP2"));
    AddCompany(12, QStringLiteral("PARTY"), 0);
    parent = AddParentFile(QStringLiteral("C:\\in\\batch.xml"), 41000, 2);
    doc = AddFullDocument(10, QStringLiteral("<ManualCorrection>123"), QStringLiteral("{00000000-0000-0000-0000-0000000000A1}"));
    other = AddFullDocument(11, QStringLiteral("OTHER"), QStringLiteral("{00000000-0000-0000-0000-0000000000B1}"));
  }
  // A document with a row in every table that keeps rows of a stored document, and an attachment.
  int AddFullDocument(int company, const QString& invoice, const QString& uuid) {
    const int id = AddDocument(company, invoice, EncodeDate(2014, 2, 15), parent, uuid);
    const int header = InvoicePropertiesID(id);
    Sql(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                       "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate]) VALUES (%1, "
                       "100, 100, 21, 21, 0, 21)")
            .arg(header));
    const int line = Last();
    Sql(QStringLiteral("INSERT INTO Intrastat ([Document ID], Country) VALUES (%1, 'DE')").arg(id));
    const int intrastat = Last();
    Sql(QStringLiteral("INSERT INTO [Intrastat Lines] ([Intrastat ID]) VALUES (%1)").arg(intrastat));
    Sql(QStringLiteral("INSERT INTO [Intrastat Lines] ([Invoice Line ID]) VALUES (%1)").arg(line));
    Sql(QStringLiteral("INSERT INTO Extrastat (ID, [Document ID]) VALUES (%1, %1)").arg(id));
    Sql(QStringLiteral("INSERT INTO [Extrastat Lines] ([Extrastat ID]) VALUES (%1)").arg(id));
    for (const char* table : {"Ledgers", "VAT Returns", "Customer Listing", "Quarterly Sales Listing"})
      Sql(QStringLiteral("INSERT INTO [%1] ([Document ID], Country) VALUES (%2, 'BE')").arg(QLatin1String(table)).arg(id));
    for (const char* table : {"RefundListing", "ExtraReport", "ReverseChargeListing", "MossReturn"})
      Sql(QStringLiteral("INSERT INTO [%1] (DocumentID) VALUES (%2)").arg(QLatin1String(table)).arg(id));
    Sql(QStringLiteral("INSERT INTO Reconciliation (DocumentID, Country, LedgerType, Currency, Total, TaxableBasis, VAT, "
                       "DeductibleVAT, NonDeductibleVAT, ReversedVAT) VALUES (%1, 'BE', 1, 'EUR', 121, 100, 21, 21, 0, 0)")
            .arg(id));
    Sql(QStringLiteral("INSERT INTO BookingInformation (AccountNumber, InvPropID) VALUES ('400', %1)").arg(header));
    Sql(QStringLiteral("INSERT INTO Attachments (UUID, AttachmentName, AttachmentData) VALUES (%1, 'scan.pdf', 'x')")
            .arg(Text(uuid)));
    return id;
  }
  int RowsOf(int document) {
    int n = Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(document));
    for (const char* table : {"Intrastat", "Ledgers", "VAT Returns", "Customer Listing", "Quarterly Sales Listing",
                              "Extrastat", "Invoice Properties"})
      n += Count(QString::fromLatin1(table), QStringLiteral("[Document ID] = %1").arg(document));
    for (const char* table : {"RefundListing", "ExtraReport", "Reconciliation", "ReverseChargeListing", "MossReturn"})
      n += Count(QString::fromLatin1(table), QStringLiteral("DocumentID = %1").arg(document));
    return n;
  }
  int AllChildRows() {
    int n = 0;
    for (const char* table : kChildTables) n += Count(QString::fromLatin1(table));
    return n;
  }
  store_test::EngineParts parts;
  int parent = 0, doc = 0, other = 0;
};

TEST_F(DocumentDeletion, ADocumentGoesWithEveryRowAndLeavesItsDeleteLogEntry) {
  AddError(QStringLiteral("REP1"), QStringLiteral("<ManualCorrection>123"), EncodeDate(2014, 2, 15));
  AddError(QStringLiteral("REP2"), QStringLiteral("<ManualCorrection>123"), EncodeDate(2014, 2, 15));
  const int before = AllChildRows();
  QString status;
  ASSERT_TRUE(TDocumentDeletion(*m).DeleteDocument(doc, QStringLiteral("because"), QStringLiteral("AB"), status,
                                                   QStringLiteral("ignored")));
  EXPECT_EQ(status, QStringLiteral("Invoice <ManualCorrection>123 found and removed (DocID: %1).").arg(doc));
  EXPECT_EQ(RowsOf(doc), 0);
  // Every table lost the deleted document's rows and kept the other document's.
  EXPECT_EQ(AllChildRows(), before / 2);
  EXPECT_EQ(RowsOf(other), 13);
  EXPECT_EQ(Count(QStringLiteral("Attachments")), 2);  // tied by UUID to a later delivery
  // The error row of the same number of another company stays.
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 1);
  EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("[Reporter ID] = 'REP2'")), 1);

  const QVariantList log = store_test::Row(
      *m, QStringLiteral("SELECT InvoiceNr, Reason, Initials, ReporterID, SupplierID, CustomerID, DocumentName, UUID FROM "
                         "DeleteLog"));
  ASSERT_EQ(log.size(), 8);
  EXPECT_EQ(log[0].toString(), QStringLiteral("123"));
  EXPECT_EQ(log[1].toString(), QStringLiteral("because"));
  EXPECT_EQ(log[2].toString(), QStringLiteral("AB"));
  EXPECT_EQ(log[3].toString(), QStringLiteral("REP1"));
  EXPECT_EQ(log[4].toInt(), 10);
  EXPECT_EQ(log[5].toInt(), 99);
  EXPECT_EQ(log[6].toString(), QStringLiteral("batch.xml"));
  EXPECT_EQ(log[7].toString(), QStringLiteral("{00000000-0000-0000-0000-0000000000A1}"));
}

TEST_F(DocumentDeletion, WithoutInvoiceDataOnlyTheErrorRowsOfTheInvoiceGo) {
  AddError(QStringLiteral("REP1"), QStringLiteral("LOST-1"), EncodeDate(2014, 5, 1));
  AddError(QStringLiteral("REP1"), QStringLiteral("LOST-1"), EncodeDate(2014, 5, 1), 0, QStringLiteral("doc2.xml"));
  AddError(QStringLiteral("REP2"), QStringLiteral("LOST-1"), EncodeDate(2014, 5, 1));
  QString status;
  TDocumentDeletion deletion(*m);
  ASSERT_TRUE(deletion.DeleteDocument(9999, QStringLiteral("r"), QStringLiteral("i"), status, QStringLiteral("LOST-1")));
  EXPECT_EQ(status, QStringLiteral("Invoice LOST-1 found and removed (DocID: -1)."));
  EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("[Invoice Number] = 'LOST-1'")), 1);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("SupplierID = -1 AND CustomerID = -1")), 1);
  EXPECT_EQ(AllChildRows() % 2, 0);

  EXPECT_FALSE(deletion.DeleteDocument(9999, QStringLiteral("r"), QStringLiteral("i"), status, QStringLiteral("NONE")));
  EXPECT_EQ(status, QStringLiteral("No invoice data found for document id: 9999 with invoice nr: NONE"));
  EXPECT_FALSE(deletion.DeleteDocument(9999, QStringLiteral("r"), QStringLiteral("i"), status, QString()));
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 1);
}

TEST_F(DocumentDeletion, AClosedPeriodRefusesTheDeletion) {
  FileVATReturn(10, "BE", EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31));
  QString status;
  EXPECT_FALSE(TDocumentDeletion(*m).DeleteDocument(doc, QStringLiteral("r"), QStringLiteral("i"), status, QString()));
  EXPECT_EQ(status, QStringLiteral("Unable to delete this document. Period already closed for BE."));
  EXPECT_EQ(RowsOf(doc), 13);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
}

TEST_F(DocumentDeletion, AFailureInsideTheCallersTransactionIsLeftToTheCaller) {
  ASSERT_TRUE(warehouse_test::Exec(
      *m, QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Reconciliation BEGIN SELECT RAISE(ABORT, 'kept'); END")));
  TADOConnection& connection = m->EngineWarehouseConnection();
  connection.BeginTrans();
  QString status;
  EXPECT_FALSE(TDocumentDeletion(*m).DeleteDocument(doc, QStringLiteral("r"), QStringLiteral("i"), status, QString()));
  EXPECT_TRUE(status.startsWith(QStringLiteral("Error removing document id: %1\r\nException: ").arg(doc)))
      << status.toStdString();
  EXPECT_TRUE(connection.InTransaction());
  connection.RollbackTrans();
  EXPECT_EQ(RowsOf(doc), 13);

  // In a transaction of its own the same failure leaves everything as it was.
  EXPECT_FALSE(TDocumentDeletion(*m).DeleteDocument(doc, QStringLiteral("r"), QStringLiteral("i"), status, QString()));
  EXPECT_FALSE(connection.InTransaction());
  EXPECT_EQ(RowsOf(doc), 13);
}

TEST_F(DocumentDeletion, EmptyingTheWarehouse) {
  TDocumentDeletion deletion(*m);
  deletion.ClearAllData(edbrtTruncate, edbtVAT, false);  // touches no table
  EXPECT_EQ(Count(QStringLiteral("Documents")), 2);
  EXPECT_EQ(Count(QStringLiteral("Companies")), 3);

  // A failing table undoes the whole emptying and is reported.
  ASSERT_TRUE(warehouse_test::Exec(
      *m, QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Ledgers BEGIN SELECT RAISE(ABORT, 'kept'); END")));
  EXPECT_THROW(deletion.ClearAllData(edbrtTruncate, edbtAll, false), Exception);
  EXPECT_EQ(Count(QStringLiteral("Documents")), 2);
  EXPECT_EQ(Count(QStringLiteral("ParentFiles")), 1);
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("DROP TRIGGER keep")));

  deletion.ClearAllData(edbrtTruncate, edbtAll, false);
  EXPECT_EQ(Count(QStringLiteral("Documents")), 0);
  EXPECT_EQ(AllChildRows(), 0);
  EXPECT_EQ(Count(QStringLiteral("Attachments")), 0);
  EXPECT_EQ(Count(QStringLiteral("Companies")), 2);  // the reporters stay
  deletion.ClearAllData(edbrtDelete, edbtHistory, true);
  EXPECT_EQ(Count(QStringLiteral("Companies")), 0);
}

TEST_F(DocumentDeletion, ClearingOneCompany) {
  AddError(QStringLiteral("REP1"), QStringLiteral("E"), EncodeDate(2014, 2, 15));
  AddError(QStringLiteral("REP2"), QStringLiteral("E"), EncodeDate(2014, 2, 15));
  TDocumentDeletion deletion(*m);
  deletion.ClearAllDataForSelectedCompany(10);
  EXPECT_EQ(RowsOf(doc), 0);
  EXPECT_EQ(RowsOf(other), 13);
  EXPECT_EQ(AllChildRows(), 17);  // the other company's, invoice and Intrastat lines included
  EXPECT_EQ(Count(QStringLiteral("Attachments")), 1);
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 1);
  // A company without documents is cleared without complaint.
  EXPECT_NO_THROW(deletion.ClearAllDataForSelectedCompany(12));
  EXPECT_EQ(RowsOf(other), 13);
}

TEST_F(DocumentDeletion, LedgerQuestionAndBaseReturnCache) {
  TDocumentDeletion deletion(*m);
  EXPECT_TRUE(deletion.DeleteDocumentPartOfLedger(doc));
  EXPECT_FALSE(deletion.DeleteDocumentPartOfLedger(9999));
  EXPECT_EQ(Count(QStringLiteral("Ledgers")), 2);
  EXPECT_TRUE(deletion.ClearBaseReturnCache());
}

}  // namespace
