// Lists and look-ups of stored documents on a small warehouse.

#include "warehouse/store/document_lists.h"

#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

class DocumentLists : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(11, QStringLiteral("REP2"));
    AddCompany(12, QStringLiteral("SUPPLIER"), 0);
    done = AddParentFile(QStringLiteral("done.xml"), 41000.5, 2);
    busy = AddParentFile(QStringLiteral("busy.xml"), 41001.25, 1);
    dictionary = AddParentFile(QStringLiteral("dictionary.xml"), 40999, 2, 1, 0, 7);
    generic = AddParentFile(QStringLiteral("generic.xml"), 40998, 2, 4, 10, 8, QStringLiteral("GLLines"));
    a = AddDocument(10, QStringLiteral("A-1"), EncodeDate(2014, 3, 1), done);
    b = AddDocument(11, QStringLiteral("B'1"), EncodeDate(2014, 3, 2), done);
    AddDocument(10, QStringLiteral("C-1"), EncodeDate(2014, 5, 1), busy);
    AddError(QStringLiteral("REP1"), QStringLiteral("E-1"), EncodeDate(2014, 3, 3), done, QStringLiteral("e1.xml"));
    AddError(QStringLiteral("REP1"), QStringLiteral("E-2"), EncodeDate(2014, 3, 3), done, QStringLiteral("e2.xml"), 1);
    AddError(QStringLiteral("REP1"), QStringLiteral("E-3"), EncodeDate(2014, 3, 3), done, QStringLiteral("e3.xml"), 0, 1);
  }
  int done = 0, busy = 0, dictionary = 0, generic = 0, a = 0, b = 0;
};

TEST_F(DocumentLists, DetailsOfOneFile) {
  TDynamicCollectionLines lines;
  TDocumentLists(*m).Get_Dynamic_Details_List(QStringLiteral("done.xml"), lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->InvoiceNumber, QStringLiteral("A-1"));
  EXPECT_EQ(lines[0]->Currency, QStringLiteral("EUR"));
  EXPECT_EQ(lines[0]->TotalValue, 121.5);
  EXPECT_EQ(lines[0]->Msg, QString());
  EXPECT_EQ(lines[0]->InvoiceDate, EncodeDate(2014, 3, 1));
  EXPECT_EQ(lines[1]->InvoiceNumber, QStringLiteral("B'1"));
  EXPECT_EQ(lines[1]->CompanyCode, QStringLiteral("REP2"));
  // Only the open error: the warning and the deleted row are left out.
  EXPECT_EQ(lines[2]->InvoiceNumber, QStringLiteral("E-1"));
  EXPECT_EQ(lines[2]->Msg, QStringLiteral("In Error"));
  EXPECT_EQ(lines[2]->TotalValue, 0);
  TDocumentLists(*m).Get_Dynamic_Details_List(QStringLiteral("nothing' OR ''='"), lines);
  EXPECT_TRUE(lines.empty());
}

TEST_F(DocumentLists, DeliveredFilesWithTheirCounts) {
  TProcessedCollectionDocumentsList files;
  TDocumentLists lists(*m);
  lists.GetListOfAllProcessedDocuments(files, {"StartDate=-1", "EndDate=-1"});
  // The error-count rows come first, newest file first, one per company and message type;
  // the document counts are added to the first item of their file.
  auto find = [&](int id) -> std::vector<const TProcessedCollectionDocuments*> {
    std::vector<const TProcessedCollectionDocuments*> found;
    for (const auto& f : files)
      if (f->ParentFileID == id) found.push_back(f.get());
    return found;
  };
  ASSERT_EQ(find(busy).size(), 1u);
  EXPECT_EQ(find(busy)[0]->Date, -1);  // not done yet
  EXPECT_EQ(find(busy)[0]->NrOfDocumentsProcessed, 1);
  EXPECT_EQ(find(busy)[0]->UserCode, QStringLiteral("REP1"));
  const auto doneItems = find(done);
  ASSERT_FALSE(doneItems.empty());
  EXPECT_EQ(doneItems[0]->Date, 41000.5);
  // The error messages of the file, deleted ones too; the warning does not count.
  EXPECT_EQ(doneItems[0]->NrOfDocumentsError, 2);
  int processed = 0;
  for (const auto* item : doneItems) processed += item->NrOfDocumentsProcessed;
  EXPECT_EQ(processed, 2);
  ASSERT_EQ(find(dictionary).size(), 1u);
  EXPECT_EQ(find(dictionary)[0]->UserName, QStringLiteral("Dictionary file"));
  EXPECT_EQ(find(dictionary)[0]->NrOfDocumentsProcessed, 7);
  ASSERT_EQ(find(generic).size(), 1u);
  EXPECT_EQ(find(generic)[0]->NrOfDocumentsError, -2);  // xProcessed - xFound
  EXPECT_EQ(find(generic)[0]->UserName, QStringLiteral("Generic data"));

  lists.GetListOfAllProcessedDocuments(files, {"StartDate=41000", "EndDate=41001", "FilterFilename=1",
                                               "Filename=done"});
  for (const auto& f : files) EXPECT_EQ(f->ParentFileID, done);
  EXPECT_FALSE(files.empty());
  EXPECT_THROW(lists.GetListOfAllProcessedDocuments(files, {"StartDate=-1"}), EConvertError);
}

TEST_F(DocumentLists, ManuallyCorrectedDocuments) {
  AddDocument(10, QStringLiteral("<ManualCorrection>77"), EncodeDate(2014, 4, 1), 0,
              QStringLiteral("{00000000-0000-0000-0000-000000000002}"), EncodeDate(2014, 4, 2));
  Sql(QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], Country) VALUES (%1, 'BE')").arg(Last() - 0));
  TProcessedManualDocumentsList docs;
  TDocumentLists lists(*m);
  lists.GetListOfAllManualDocuments(docs, {"StartDate=-1", "EndDate=-1"});
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0]->InvNr, QStringLiteral("<ManualCorrection>77"));
  EXPECT_EQ(docs[0]->UserCode, QStringLiteral("REP1"));
  EXPECT_EQ(docs[0]->Date, EncodeDate(2014, 4, 2));
  EXPECT_EQ(docs[0]->ReporterType, ctReporter);
  lists.GetListOfAllManualDocuments(docs, {"StartDate=-1", "EndDate=-1", "FilterCompany=1", "CompanyID=11"});
  EXPECT_TRUE(docs.empty());
}

TEST_F(DocumentLists, LookUps) {
  TDocumentLists lists(*m);
  EXPECT_EQ(lists.GetReportingDocumentID(QStringLiteral("B'1")), b);
  EXPECT_EQ(lists.GetReportingDocumentID(QStringLiteral("b'1")), b);  // text compares without case on Access
  EXPECT_EQ(lists.GetReportingDocumentID(QStringLiteral("none")), -1);
  EXPECT_EQ(lists.GetDocumentIDFromInvoiceNumber(10, QStringLiteral("A-1"), EncodeDate(2014, 3, 1)), a);
  EXPECT_EQ(lists.GetDocumentIDFromInvoiceNumber(11, QStringLiteral("A-1"), EncodeDate(2014, 3, 1)), -1);
  EXPECT_EQ(lists.GetDocumentIDFromInvoiceNumberInvoiceDate(10, QStringLiteral("A-1"), EncodeDate(2014, 3, 1)), a);

  TErrorLogObject error;
  error.ReporterID = QStringLiteral("REP1");
  error.InvoiceNumber = QStringLiteral("A-1");
  error.TransactionDate = EncodeDate(2014, 3, 1);
  error.ParentFileID = done;
  EXPECT_EQ(lists.GetDocumentIdFromError(error), a);
  AddDocument(10, QStringLiteral("A-1"), EncodeDate(2014, 3, 1), done);  // now twice
  EXPECT_EQ(lists.GetDocumentIdFromError(error), -1);

  int user = 0;
  TDateTime date = 0;
  EXPECT_TRUE(lists.GetDocumentsTableValues(dtProcessedNonCollectionDocuments, b, user, date));
  EXPECT_EQ(user, 11);
  EXPECT_EQ(date, EncodeDate(2014, 3, 2));
  EXPECT_TRUE(lists.GetDocumentsTableValues(dtProcessedCollectionDocuments, busy, user, date));
  EXPECT_EQ(user, 10);
  EXPECT_FALSE(lists.GetDocumentsTableValues(dtProcessedNonCollectionDocuments, 999, user, date));
  EXPECT_EQ(user, 10);

  std::vector<int> ids;
  lists.GetReportingDocuments(10, EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31), ids);
  EXPECT_EQ(ids.size(), 2u);
  TNumberedLines numbers;
  lists.GetListOfDocumentsWithTransactionDate(EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 31), 11, numbers);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].Text, QStringLiteral("B'1"));
  EXPECT_EQ(numbers[0].Number, b);
}

TEST_F(DocumentLists, CurrencySettingsOfACompany) {
  TDocumentLists lists(*m);
  EXPECT_EQ(lists.GetCurrencyPriority(999), 3);
  EXPECT_EQ(lists.GetUseFirstCurrencyIfValid(999), 1);
  Sql(QStringLiteral("UPDATE Companies SET CurrencyPriority = 2, UseFirstCurrencyIfValid = 0 WHERE ID = 10"));
  EXPECT_EQ(lists.GetCurrencyPriority(10), 2);
  EXPECT_EQ(lists.GetUseFirstCurrencyIfValid(10), 0);

  // While a document is judged each is read once; outside, every time.
  int reads = 0;
  m->EngineWarehouseConnection().SetStatementHook([&](const QString&) { ++reads; });
  m->DocumentAnswersKept = true;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lists.GetCurrencyPriority(10), 2);
    EXPECT_EQ(lists.GetUseFirstCurrencyIfValid(10), 0);
  }
  EXPECT_EQ(reads, 2);
  m->DocumentAnswersKept = false;
  m->DocumentAnswers.clear();
  Sql(QStringLiteral("UPDATE Companies SET CurrencyPriority = 1 WHERE ID = 10"));
  reads = 0;
  EXPECT_EQ(lists.GetCurrencyPriority(10), 1);
  EXPECT_EQ(lists.GetCurrencyPriority(10), 1);
  EXPECT_EQ(reads, 2);
  m->EngineWarehouseConnection().SetStatementHook({});
}

}  // namespace
