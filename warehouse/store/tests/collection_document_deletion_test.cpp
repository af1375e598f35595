// Deleting whole collections and the documents of companies in a date range on a real warehouse
// file: everything of the chosen documents goes with its delete-log entries and everything of
// the others stays; a failure part-way leaves the warehouse as it was.

#include "warehouse/store/collection_document_deletion.h"
#include "warehouse/store/company_documents_deletion.h"

#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/tests/stored_rows_fixture.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

namespace {

class BulkDeletion : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(1, QStringLiteral("REP1"));
    AddCompany(2, QStringLiteral("REP2"));
    chosen = AddParentFile(QStringLiteral("chosen.xml"), 44000, 2);
    other = AddParentFile(QStringLiteral("other.xml"), 44001, 2);
    a = Document(1, QStringLiteral("A-1"), EncodeDate(2021, 3, 1), chosen);
    b = Document(1, QStringLiteral("A-2"), EncodeDate(2021, 3, 2), chosen);
    c = Document(2, QStringLiteral("B-1"), EncodeDate(2021, 3, 1), other);
    for (int i = 0; i < 3; ++i) AddError(QStringLiteral("REP1"), QStringLiteral("E-%1").arg(i), EncodeDate(2021, 3, 5), chosen);
    AddError(QStringLiteral("REP1"), QStringLiteral("W-1"), EncodeDate(2021, 3, 5), chosen, QStringLiteral("doc.xml"), 1);
    AddError(QStringLiteral("REP2"), QStringLiteral("E-9"), EncodeDate(2021, 3, 5), other);
    for (const int parent : {chosen, other}) {
      Sql(QStringLiteral("INSERT INTO Inbox ([Document Name], XML, ParentDocumentID) VALUES ('i.xml', '<x/>', %1)").arg(parent));
      Sql(QStringLiteral("INSERT INTO DocumentsOnHold (DocumentName, XML, ParentDocumentID, ReporterID) VALUES "
                         "('h.xml', '<x/>', %1, 1)")
              .arg(parent));
      Sql(QStringLiteral("INSERT INTO IntrastatToVATReference (IntrastatNumber, VATNumber, UserID, FiscalYear, ParentFileID) "
                         "VALUES ('I', 'V', 1, 2021, %1)")
              .arg(parent));
      Sql(QStringLiteral("INSERT INTO SAPFeedback (CompanyCode, FiscalYear, ProcessingDate, ParentDocumentID) VALUES "
                         "('REP1', 2021, #2021-03-01#, %1)")
              .arg(parent));
    }
  }
  // A stored document with a VAT-return row, an invoice line with its goods line and an
  // attachment.
  int Document(int company, const QString& invoice, TDateTime date, int parent, bool vat = true, bool intrastat = false) {
    const int id = AddDocument(company, invoice, date, parent, QStringLiteral("{00000000-0000-0000-0000-%1}").arg(invoice.size() + 100 * ++n, 12, 10, QLatin1Char('0')));
    if (vat) Sql(QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], [Box Name], [Box Value]) VALUES (%1, '03', 100)").arg(id));
    if (intrastat) Sql(QStringLiteral("INSERT INTO Intrastat ([Document ID], Country) VALUES (%1, 'DE')").arg(id));
    Sql(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                       "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate]) VALUES (%1, "
                       "100, 100, 21, 21, 0, 21)")
            .arg(InvoicePropertiesID(id)));
    const int line = Last();
    Sql(QStringLiteral("INSERT INTO [Intrastat Lines] ([Invoice Line ID]) VALUES (%1)").arg(line));
    Sql(QStringLiteral("INSERT INTO Attachments (OldRefID, UUID, AttachmentType, AttachmentName, AttachmentData) VALUES (%1, '{00000000-0000-0000-0000-00000000AAAA}', 0, 'scan.pdf', 'x')").arg(id));
    return id;
  }
  // The rows that name the collection or one of its documents, in every table that keeps them.
  int RowsOf(int parent) {
    const QString docs = QStringLiteral("(SELECT ID FROM Documents WHERE ParentDocumentID = %1)").arg(parent);
    return Count(QStringLiteral("Documents"), QStringLiteral("ParentDocumentID = %1").arg(parent)) +
           Count(QStringLiteral("Invoice Properties"), QStringLiteral("[Document ID] IN ") + docs) +
           Count(QStringLiteral("VAT Returns"), QStringLiteral("[Document ID] IN ") + docs) +
           Count(QStringLiteral("Attachments"), QStringLiteral("OldRefID IN ") + docs) +
           Count(QStringLiteral("Error Log"), QStringLiteral("ParentFileID = %1").arg(parent)) +
           Count(QStringLiteral("ParentFiles"), QStringLiteral("ID = %1").arg(parent)) +
           Count(QStringLiteral("Inbox"), QStringLiteral("ParentDocumentID = %1").arg(parent)) +
           Count(QStringLiteral("DocumentsOnHold"), QStringLiteral("ParentDocumentID = %1").arg(parent)) +
           Count(QStringLiteral("IntrastatToVATReference"), QStringLiteral("ParentFileID = %1").arg(parent)) +
           Count(QStringLiteral("SAPFeedback"), QStringLiteral("ParentDocumentID = %1").arg(parent));
  }
  // Rows of lines whose invoice header is gone.
  int OrphanLines() {
    return Count(QStringLiteral("Invoice Lines"), QStringLiteral("[Invoice properties ID] NOT IN (SELECT ID FROM [Invoice Properties])")) +
           Count(QStringLiteral("Intrastat Lines"), QStringLiteral("[Invoice Line ID] NOT IN (SELECT ID FROM [Invoice Lines])"));
  }
  QString Delete(int parent, bool silent) { return TCollectionDocumentDeletion(*m).DeleteCollectionDocument(parent, silent); }

  store_test::EngineParts parts;
  int chosen = 0, other = 0, a = 0, b = 0, c = 0, n = 0;
};

TEST_F(BulkDeletion, ACollectionGoesWithEverythingThatCameFromIt) {
  const int others = RowsOf(other);
  EXPECT_EQ(Delete(chosen, false), QString());
  EXPECT_EQ(RowsOf(chosen), 0);
  EXPECT_EQ(RowsOf(other), others);
  EXPECT_EQ(OrphanLines(), 0);
  EXPECT_EQ(Count(QStringLiteral("Invoice Lines")), 1);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 6);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"),
                  QStringLiteral("Reason = 'This document was automatically removed when deleting collection document chosen.xml' "
                                 "AND DocumentName = 'chosen.xml' AND ReporterID = 'REP1'")),
            2);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"),
                  QStringLiteral("Reason = 'This error was automatically removed when deleting collection document chosen.xml'")),
            3);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"),
                  QStringLiteral("Reason = 'This warning was automatically removed when deleting collection document chosen.xml' "
                                 "AND InvoiceNr = 'W-1' AND SupplierID = -1")),
            1);
}

TEST_F(BulkDeletion, RefusalsChangeNothing) {
  const int rows = RowsOf(chosen);
  EXPECT_EQ(Delete(999, false), "Unable to delete: collection document ID not found in table \"ParentFiles\".");
  FileVATReturn(1, "BE", EncodeDate(2021, 1, 1), EncodeDate(2021, 3, 31));
  Sql(QStringLiteral("UPDATE [VAT Returns] SET Country = 'BE'"));
  EXPECT_EQ(Delete(chosen, false), "Unable to delete. Period already closed for country BE.");
  Sql(QStringLiteral("UPDATE ParentFiles SET Status = 1 WHERE ID = %1").arg(chosen));
  const QString busy = QStringLiteral("Skipped - The processing of collection document \"chosen.xml\" was still busy");
  EXPECT_EQ(Delete(chosen, true), busy);  // silent: no question, and filed periods are not asked
  {
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueDialogAnswer(mrNo);
    Sql(QStringLiteral("DELETE FROM VATReturnHistory"));
    EXPECT_EQ(Delete(chosen, false), busy);
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    EXPECT_TRUE(ui.Dialogs[0].Text.startsWith(QStringLiteral("The processing of collection document \"chosen.xml\"\r\n is still busy.")));
  }
  EXPECT_EQ(RowsOf(chosen), rows);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
}

TEST_F(BulkDeletion, ASilentDeletionWritesNoDeleteLog) {
  FileVATReturn(1, "BE", EncodeDate(2021, 1, 1), EncodeDate(2021, 3, 31));
  EXPECT_EQ(TCollectionDocumentDeletion(*m).DeleteLastProcessedCollectionDocument(), "\"other.xml\" successfully deleted");
  EXPECT_EQ(RowsOf(other), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
  EXPECT_GT(RowsOf(chosen), 0);
}

TEST_F(BulkDeletion, AFailurePartWayRollsTheCollectionBack) {
  const int rows = RowsOf(chosen);
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER KeepInbox BEFORE DELETE ON Inbox BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  EXPECT_EQ(Delete(chosen, false), QStringLiteral("Function TEngineWarehouseDataModule.DeleteCollectionDocument(%1) failed.").arg(chosen));
  EXPECT_EQ(RowsOf(chosen), rows);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
  EXPECT_EQ(Count(QStringLiteral("Invoice Lines")), 3);
}

TEST_F(BulkDeletion, ATableTheWarehouseLacksIsPassedOver) {
  Sql(QStringLiteral("DROP TABLE ExtraReport"));
  EXPECT_EQ(Delete(chosen, true), QString());
  EXPECT_EQ(RowsOf(chosen), 0);
}

TEST_F(BulkDeletion, DocumentsOfCompaniesInARange) {
  const int late = Document(1, QStringLiteral("A-3"), EncodeDate(2021, 4, 1), chosen);
  TCompanyDocumentsDeletion deletion(*m);
  EXPECT_EQ(deletion.DeleteDocuments(EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), {}), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents")), 4);
  EXPECT_EQ(deletion.DeleteDocuments(EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), {1}), QString());
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT ID FROM Documents WHERE [User ID] = 1")), (QVariantList{late}));
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(c)), 1);
  EXPECT_EQ(OrphanLines(), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"),
                  QStringLiteral("Reason = 'This document was automatically removed when deleting all documents from period "
                                 "2021-03-01 until 2021-03-31' AND DocumentName = 'chosen.xml'")),
            2);
  EXPECT_EQ(deletion.DeleteDocuments(-1, EncodeDate(2021, 3, 31), {1, 2}), QString());  // one date missing: no range
  EXPECT_EQ(Count(QStringLiteral("Documents")), 0);
}

TEST_F(BulkDeletion, AllDocumentsAndErrorsOfARange) {
  TCompanyDocumentsDeletion deletion(*m);
  EXPECT_EQ(deletion.DeleteDocumentsInDateRange(edbtAll, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), {1}), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 1);  // REP2's error stays
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Initials = 'Zarn Reporting' AND Reason = 'This error was "
                                                              "automatically removed when deleting all documents from period "
                                                              "2021-03-01 until 2021-03-31'")),
            4);
}

TEST_F(BulkDeletion, VATOrIntrastatDocumentsOnly) {
  const int both = Document(1, QStringLiteral("M-1"), EncodeDate(2021, 3, 3), chosen, true, true);
  const int goods = Document(1, QStringLiteral("G-1"), EncodeDate(2021, 3, 3), chosen, false, true);
  TCompanyDocumentsDeletion deletion(*m);
  EXPECT_EQ(deletion.DeleteDocumentsInDateRange(edbtVAT, -1, -1, {1}), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("[User ID] = 1")), 2);
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID IN (%1, %2)").arg(both).arg(goods)), 2);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"),
                  QStringLiteral("Reason = 'This document was automatically removed when deleting all VAT documents'")),
            2);
  EXPECT_EQ(deletion.DeleteDocumentsInDateRange(edbtIntrastat, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), {1}), QString());
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT ID FROM Documents WHERE [User ID] = 1")), (QVariantList{both}));
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 5);
}

TEST_F(BulkDeletion, ARangeDeletionThatFailsRollsBackWhole) {
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER KeepErrors BEFORE DELETE ON [Error Log] BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  EXPECT_THROW(TCompanyDocumentsDeletion(*m).DeleteDocumentsInDateRange(edbtAll, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), {1}),
               Exception);
  EXPECT_EQ(Count(QStringLiteral("Documents")), 3);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
}

// A generic-data file of general-ledger lines or balances on the embedded warehouse, whose set-up
// makes those tables: its rows go with the collection, the reconciliation statuses that pointed to
// its lines are reset, the rows of other files stay, and rows that carry a status are removed only
// once the user agrees.
TEST_F(BulkDeletion, AGeneralLedgerFileGoesWithItsRows) {
  const int lines = AddParentFile(QStringLiteral("gl.xml"), 44002, 2, tGenericDataDocument, 2, 2, QStringLiteral("GLLines"));
  const int balances =
      AddParentFile(QStringLiteral("bal.xml"), 44003, 2, tGenericDataDocument, 1, 1, QStringLiteral("GLBalances"));
  for (const int parent : {lines, lines, other}) Sql(QStringLiteral("INSERT INTO GLLines (ParentDocumentID) VALUES (%1)").arg(parent));
  for (const int parent : {balances, other})
    Sql(QStringLiteral("INSERT INTO GLBalances (ParentDocumentID, Recon_Status) VALUES (%1, 'matched')").arg(parent));
  Sql(QStringLiteral("INSERT INTO DocumentsReconStatus (DocumentID, GLLinesID, Recon_Status) VALUES (%1, 1, 'matched')").arg(c));
  const auto left = [&](const char* table, int parent) {
    return Count(QLatin1String(table), QStringLiteral("ParentDocumentID = %1").arg(parent));
  };
  {
    dovrin::test::ScriptedUserInterface ui;
    ui.QueueDialogAnswer(mrNo);
    EXPECT_EQ(Delete(lines, false), "Skipped - the deletion of generic collection document \"gl.xml\" was canceled by the user");
    EXPECT_EQ(left("GLLines", lines), 2);
    ui.QueueDialogAnswer(mrYes);
    EXPECT_EQ(Delete(lines, false), QString());
    ASSERT_EQ(ui.Dialogs.size(), 2u);
    EXPECT_EQ(ui.Dialogs[1].Caption, QStringLiteral("Deleting GLLines collection document"));
  }
  EXPECT_EQ(left("GLLines", lines), 0);
  EXPECT_EQ(left("GLLines", other), 1);
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT DocumentID, GLLinesID, Recon_Status FROM DocumentsReconStatus"))),
            (QVariantList{c, "NULL", "NULL"}));
  EXPECT_EQ(Count(QStringLiteral("ParentFiles"), QStringLiteral("ID = %1").arg(lines)), 0);
  EXPECT_EQ(Delete(balances, true), QString());  // silent: the status rows go without a question
  EXPECT_EQ(left("GLBalances", balances), 0);
  EXPECT_EQ(left("GLBalances", other), 1);
}

TEST(CollectionDeletionStatements, ReconciliationOnlyOnSqlServer) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule access{dt_Access, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere.mdb")};
  TCollectionDocumentDeletion local(access);
  // The embedded dialect answers 0 for a collection of documents, and for a generic-data file
  // where the tables cannot be found (here there is no file at all).
  EXPECT_EQ(local.CheckForGLLinesRecordsWithReconStatus(5, tCollectionDocumentType), 0);
  EXPECT_EQ(local.CheckForGLBalancesRecordsWithReconStatus(5, tGenericDataDocument), 0);
  TGenericDataUse use = gduGLLinesRecon;
  QString result = QStringLiteral("x");
  EXPECT_FALSE(local.UseDeleteAndUpdateQueryForGenericDataTables(5, QStringLiteral("f.xml"), tCollectionDocumentType, QString(),
                                                                 use, result, true));
  EXPECT_EQ(use, gduNone);
  EXPECT_EQ(result, QString());

  TEngineWarehouseDataModule server{dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere")};
  TWarehouseStatementRecorder recorder;
  EXPECT_EQ(TCollectionDocumentDeletion(server).CheckForGLBalancesRecordsWithReconStatus(5, tCollectionDocumentType), -1);
  EXPECT_FALSE(TCollectionDocumentDeletion(server).UseDeleteAndUpdateQueryForGenericDataTables(
      5, QStringLiteral("bal.xml"), tGenericDataDocument, QStringLiteral("GLBalances"), use, result, true));
  EXPECT_EQ(result, "Skipped - the deletion of collection document \"bal.xml\" was canceled because table GLBalances does not exist.");
  ASSERT_EQ(recorder.Statements.size(), 1);
  EXPECT_TRUE(recorder.Statements[0].startsWith(
      QStringLiteral("IF (EXISTS(SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'GLBalances')) BEGIN IF (EXISTS(")));
  EXPECT_EQ(TCollectionDocumentDeletion::GetDeleteAndUpdateQueryForGenericData(5, tGenericDataDocument, gduGLBalancesRecon),
            "DELETE FROM GLBalances WHERE ParentDocumentID = 5;");
  EXPECT_EQ(TCollectionDocumentDeletion::GetDeleteAndUpdateQueryForGenericData(5, tGenericDataDocument, gduNone), QString());
}

}  // namespace
