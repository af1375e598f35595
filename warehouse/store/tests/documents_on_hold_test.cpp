// Documents and countries on hold on a real warehouse file: which holds apply, parking a
// document, releasing a country and the move back into the inbox, and the look-ups.

#include "warehouse/store/documents_on_hold.h"

#include "reporting_document/document/reporting_document.h"
#include "tests/support/qt_printers.h"
#include "warehouse/master_data/countries_on_hold.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

class DocumentsOnHold : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(11, QStringLiteral("REP2"));
  }
  void Hold(TCountry country, TDateTime date) { ASSERT_TRUE(TCountriesOnHold(*m).SetOnHoldDateForCountry(country, date)); }
  // Parks a document of REP1 reporting the country.
  bool Park(const QString& invoice, const QString& transactionDate, TCountry country, TDateTime until = 0) {
    TReportingDocument document;
    document.LoadFromXMLString(QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>%1</"
                                              "TransactionDate><InvoiceProperties><InvoiceNumber>%2</InvoiceNumber>"
                                              "</InvoiceProperties></ReportingDocument>")
                                   .arg(transactionDate, invoice));
    document.SetXMLFileName(invoice + QStringLiteral(".xml"));
    document.SetReporterID(10);
    document.SetParentFileID(5);
    return TDocumentsOnHold(*m).PutDocumentOnHold(document, until == 0 ? EncodeDate(2014, 1, 1) : until, country);
  }
};

TEST_F(DocumentsOnHold, WhichHoldApplies) {
  Hold(laBE, EncodeDate(2014, 1, 1));
  Hold(laFR, EncodeDate(2014, 3, 1));
  Hold(lrESGC, EncodeDate(2014, 1, 1));
  TDocumentsOnHold holds(*m);
  TDateTime until = -5;
  TCountry country = laGG;
  EXPECT_TRUE(holds.IsOneOfCountriesOnHold(EncodeDate(2014, 2, 15), {"BE", "FR"}, until, country));
  EXPECT_EQ(until, EncodeDate(2014, 1, 1));
  EXPECT_EQ(country, laBE);
  EXPECT_TRUE(holds.IsOneOfCountriesOnHold(EncodeDate(2014, 4, 1), {"BE", "FR"}, until, country));
  EXPECT_EQ(until, EncodeDate(2014, 3, 1));
  EXPECT_EQ(country, laFR);
  country = laGG;
  EXPECT_FALSE(holds.IsOneOfCountriesOnHold(EncodeDate(2013, 12, 31), {"BE", "FR"}, until, country));
  EXPECT_EQ(until, 0);
  EXPECT_EQ(country, laGG);
  // A region on hold is found whether the document names it by its reporting code or its own.
  EXPECT_TRUE(holds.IsOneOfCountriesOnHold(EncodeDate(2014, 2, 1), {"E1"}, until, country));
  EXPECT_EQ(country, lrESGC);
  EXPECT_FALSE(holds.IsOneOfCountriesOnHold(EncodeDate(2014, 2, 1), {"DE", "x' OR '1'='1"}, until, country));
  EXPECT_EQ(holds.GetOnHoldDateForCountry(laFR), EncodeDate(2014, 3, 1));
  EXPECT_EQ(holds.GetOnHoldDateForCountry(laDE), 0);
}

TEST_F(DocumentsOnHold, AParkedDocumentKeepsItsDataAndLosesItsOldErrorRows) {
  AddError(QStringLiteral("REP1"), QStringLiteral("H-1"), EncodeDate(2014, 2, 15), 0, QString());
  ASSERT_TRUE(Park(QStringLiteral("H-1"), QStringLiteral("2014-02-15"), lrESGC, EncodeDate(2014, 1, 1)));
  const QVariantList row = store_test::Row(
      *m, QStringLiteral("SELECT DocumentName, ParentDocumentID, ReporterID, InvoiceNr, Country FROM DocumentsOnHold"));
  ASSERT_EQ(row.size(), 5);
  EXPECT_EQ(row[0].toString(), QStringLiteral("H-1.xml"));
  EXPECT_EQ(row[1].toInt(), 5);
  EXPECT_EQ(row[2].toInt(), 10);
  EXPECT_EQ(row[3].toString(), QStringLiteral("H-1"));
  EXPECT_EQ(row[4].toString(), QStringLiteral("E1"));
  TDocumentOnHoldList list;
  TDocumentsOnHold holds(*m);
  const int id = warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM DocumentsOnHold")).toInt();
  ASSERT_TRUE(holds.GetDocumentOnHoldFromID(id, &list, true));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->TransactionDate, EncodeDate(2014, 2, 15));
  EXPECT_EQ(list[0]->NoProcessingBefore, EncodeDate(2014, 1, 1));
  EXPECT_TRUE(list[0]->XML.contains(QStringLiteral("<InvoiceNumber>H-1</InvoiceNumber>")));
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 0);
  EXPECT_FALSE(holds.GetDocumentOnHoldFromID(id, nullptr, false));

  // A date that cannot be read holds the document with the current moment.
  ASSERT_TRUE(Park(QStringLiteral("H-2"), QStringLiteral("soon"), laBE));
  EXPECT_NEAR(warehouse_test::Scalar(*m, QStringLiteral("SELECT TransactionDate FROM DocumentsOnHold WHERE InvoiceNr = 'H-2'"))
                  .toDouble(),
              Now(), 0.01);
}

TEST_F(DocumentsOnHold, AFailedParkingIsRecordedAndHoldsNothing) {
  ASSERT_TRUE(warehouse_test::Exec(
      *m, QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON DocumentsOnHold BEGIN SELECT RAISE(ABORT, 'full'); END")));
  EXPECT_FALSE(Park(QStringLiteral("H-3"), QStringLiteral("2014-02-15"), laBE));
  EXPECT_EQ(Count(QStringLiteral("DocumentsOnHold")), 0);
  EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("[Tag Name] = 'FileName' AND [Tag Value] = 'H-3.xml' "
                                                                "AND ErrorID = 'NoType' AND [Invoice Number] = 'H-3'")),
            1);
}

TEST_F(DocumentsOnHold, HoldAndReleaseACountry) {
  Hold(lrESGC, EncodeDate(2014, 1, 1));
  Hold(laBE, EncodeDate(2014, 1, 1));
  ASSERT_TRUE(Park(QStringLiteral("R-1"), QStringLiteral("2014-02-15"), lrESGC));
  ASSERT_TRUE(Park(QStringLiteral("B-1"), QStringLiteral("2014-02-15"), laBE));
  ASSERT_TRUE(Park(QStringLiteral("N-1"), QStringLiteral("2014-02-15"), laNoCountry));
  Sql(QStringLiteral("UPDATE DocumentsOnHold SET Country = NULL WHERE InvoiceNr = 'N-1'"));
  TDocumentsOnHold holds(*m);
  EXPECT_EQ(holds.GetNumberOfDocumentsOnHold(), 3);

  // The held region stays held although its rows write its code in two forms; the document
  // without a country goes.
  holds.Move_DocumentsOnHold_To_Inbox();
  EXPECT_EQ(holds.GetNumberOfDocumentsOnHold(), 2);
  EXPECT_EQ(Count(QStringLiteral("Inbox"), QStringLiteral("[Document Name] = 'N-1.xml'")), 1);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT ReporterName FROM Inbox")).toString(),
            QStringLiteral("DocumentOnHold RepID: 10"));

  // Released, the region's document goes back into the inbox; Belgium's stays.
  Hold(lrESGC, 0);
  EXPECT_EQ(Count(QStringLiteral("CountriesOnHold")), 1);
  holds.Move_DocumentsOnHold_To_Inbox();
  EXPECT_EQ(Count(QStringLiteral("Inbox"), QStringLiteral("[Document Name] = 'R-1.xml'")), 1);
  QStringList invoices;
  holds.GetDocumentsOnHoldForCompany(10, invoices);
  EXPECT_EQ(invoices, QStringList{"B-1"});

  // A hold moved past the document's date releases it too.
  Hold(laBE, EncodeDate(2014, 3, 1));
  holds.Move_DocumentsOnHold_To_Inbox();
  EXPECT_FALSE(holds.DocumentsOnHoldFound());
  EXPECT_EQ(TDatabaseInbox(*m).GetNumberOfFilesInDBInbox(), 3);
}

TEST_F(DocumentsOnHold, AFailedInboxInsertKeepsTheDocumentHeld) {
  ASSERT_TRUE(Park(QStringLiteral("N-2"), QStringLiteral("2014-02-15"), laBE));
  ASSERT_TRUE(warehouse_test::Exec(
      *m, QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Inbox BEGIN SELECT RAISE(ABORT, 'full'); END")));
  TDocumentsOnHold(*m).Move_DocumentsOnHold_To_Inbox();
  EXPECT_EQ(Count(QStringLiteral("DocumentsOnHold")), 1);
}

TEST_F(DocumentsOnHold, CollectingAndOverview) {
  ASSERT_TRUE(Park(QStringLiteral("P-1"), QStringLiteral("2014-02-15"), laBE, EncodeDate(2014, 1, 1)));
  ASSERT_TRUE(Park(QStringLiteral("F-1"), QStringLiteral("2014-02-15"), laBE, Date() + 30));
  TNumberedLines names, xml, parents, reporters;
  TDocumentsOnHold holds(*m);
  holds.CollectDocumentsOnHold(&names, &xml, &parents, &reporters, false);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].Text, QStringLiteral("P-1.xml"));
  EXPECT_EQ(parents[0].Number, 5);
  EXPECT_EQ(reporters[0].Text, QStringLiteral("10"));
  holds.CollectDocumentsOnHold(&names, &xml, &parents, &reporters, true);
  EXPECT_EQ(names.size(), 2u);
  QStringList overview;
  holds.GetDocumentsOnHoldOverview(overview);
  EXPECT_EQ(overview, QStringList{"10,\"REP1\",\"Name of REP1\",2"});
  EXPECT_TRUE(holds.DeleteDocumentOnHold(names[0].Number));
  EXPECT_EQ(holds.GetNumberOfDocumentsOnHold(), 1);
}

}  // namespace
