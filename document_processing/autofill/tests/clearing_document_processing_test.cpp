// SAP clearing documents through validation and the warehouse: the clearing reaching its
// invoice whichever of the two arrives first, the invoice dated at its clearing in the end,
// and a clearing document that the warehouse refuses kept rather than lost.

#include "document_processing/autofill/clearing_document_processing.h"

#include "document_processing/autofill/tests/autofill_test_support.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/general_validation.h"
#include "warehouse/store/clearing_documents.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/document_store.h"

using namespace autofill_test;
using store_test::Count;
using warehouse_test::Exec;
using warehouse_test::Scalar;

namespace {

// Invoice INV-1 of REP, dated 2024-02-10, with one line whose VAT is due on payment.
const QString kInvoice = QStringLiteral(
    "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID><TransactionDate>2024-02-10</TransactionDate>"
    "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber><InvoiceDate>2024-02-10</InvoiceDate>"
    "<DocumentType>0</DocumentType><SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID>"
    "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>100</TotalValueExclVAT><TotalValue>121</TotalValue>"
    "</InvoiceValues><InvoiceLines><Description>Advice</Description><LineVATCode>CASH21</LineVATCode>"
    "<ValueExclVAT>100</ValueExclVAT><ValueTaxableBasis>100</ValueTaxableBasis><ValueVAT>21</ValueVAT></InvoiceLines></InvoiceProperties>"
    "<ZarnUUID>{6A1C4A2E-1111-4222-8333-444455556666}</ZarnUUID></ReportingDocument>");

// The clearing document of INV-1: paid on 2024-03-20 by bank transfer.
QString ClearingXml(const QString& attributes = QStringLiteral(
                        "ClearingDocumentNumber=\"CLR-9\" ClearingDocumentDate=\"2024-03-20\" "
                        "ClearingDocumentAmount=\"121\" ClearingDocumentCurrency=\"EUR\" "
                        "ClearingDocumentAccountInformation=\"BE71 0961 2345 6769\" ClearingDocumentPayementMethod=\"1\""),
                    const QString& date = QStringLiteral("2024-02-10")) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID><TransactionDate>%2</TransactionDate>"
             "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber><DocumentType>90</DocumentType>"
             "<AdditionalDocumentReference %1>CLR</AdditionalDocumentReference></InvoiceProperties></ReportingDocument>")
      .arg(attributes, date);
}

class ClearingDocumentArrival : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    // The program's validation, which finds the countries the reporter is registered in.
    steps = ContentValidationSteps();
    InstallGeneralValidation();
    settings.Set(rsAutoFillReporting, QStringLiteral("1"));
    // Registered in Belgium, where the line reports.
    VATNumber(10, "BE0123456749", "BE", 0);
    Combination(1, 10, "CASH21", "BE", 101, 2);
    // Dated at the clearing.
    m->ExecuteQuery(QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = 1 WHERE VATCode = 'CASH21'"));
    collection = TCollectionDocuments(*m).NewParentFilesStatusAndOwner(QStringLiteral("erp.xml"), QStringLiteral("HOST"),
                                                                         pfsDone, tCollectionDocumentType);
    ASSERT_GT(collection, 0);
  }

  void TearDown() override {
    SetContentValidationSteps(steps);
    AutoFillFixture::TearDown();
  }

  void Queue(const QString& xml) {
    ASSERT_TRUE(TDatabaseInbox(*m).InsertDocumentInInbox(QStringLiteral("erp.xml"), xml, collection, QString()));
  }
  // Takes every document of the inbox through validation and the store, as often as documents
  // come back into it; per document its validation result, "stored" or the store's refusal.
  QStringList ProcessInbox() {
    QStringList done;
    TDatabaseInbox inbox(*m);
    for (int round = 0; round < 8 && inbox.GetNumberOfFilesInDBInbox() > 0; ++round) {
      TNumberedLines names, texts, parents, reporters;
      inbox.CollectFilesFromDBInbox(&names, &texts, &parents, &reporters);
      for (std::size_t i = 0; i < names.size(); ++i) {
        const TDBInboxClaim claim{names[i].Number, QStringLiteral("CLEARING")};
        if (!inbox.ClaimDBInboxFile(claim.ID, claim.Owner)) continue;
        TReportingDocument document;
        document.SetXMLFileName(names[i].Text);
        document.SetParentFileID(parents[i].Number);
        document.LoadFromXMLString(texts[i].Text);
        const int result = ValidateContent(document, &log.log, nullptr, m.get());
        QString outcome = QString::number(result);
        bool stored = false;
        if (result == kValidationValid) {
          try {
            stored = TDocumentStore(*m).StoreInboxDocument(&document, claim, EncodeDate(2024, 4, 1));
            outcome = QStringLiteral("stored");
          } catch (const Exception& e) {
            outcome = e.Message();
          }
        }
        done << outcome;
        // A stored document left the inbox with its rows; the row of any other is ended here.
        if (!stored) {
          EXPECT_TRUE(inbox.RemoveClaimedDBInboxFile(claim.ID, claim.Owner)) << names[i].Text.toStdString();
        }
      }
    }
    return done;
  }
  // A date column of the one stored document as yyyy-mm-dd; empty when it has none.
  QString StoredDate(const char* column) {
    const QVariant value = Scalar(*m, QStringLiteral("SELECT %1 FROM Documents").arg(QLatin1String(column)));
    return value.isNull() ? QString() : SerialToDate(value.toDouble()).toString(Qt::ISODate);
  }
  // The clearing columns of the one stored document.
  QString Clearing() {
    QVariantList row = store_test::Row(*m, QStringLiteral("SELECT ClearingDocumentNumber, ClearingDocumentAmount, "
                                                          "ClearingCurrency, ClearingDocumentAccountInformation, "
                                                          "ClearingDocumentPayementMethod FROM Documents"));
    QStringList texts;
    for (const QVariant& v : row) texts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return texts.join(QLatin1Char('|'));
  }

  // The end of both orders of arrival: one stored invoice, dated and cleared on 2024-03-20,
  // with its reporting lines; nothing waits and nothing failed.
  void ExpectInvoiceDatedAtItsClearing() {
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);
    EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 0);
    ASSERT_EQ(Count(*m, QStringLiteral("Documents")), 1);
    EXPECT_EQ(StoredDate("[Transaction Date]"), "2024-03-20");
    EXPECT_EQ(StoredDate("ClearingDate"), "2024-03-20");
    EXPECT_EQ(Clearing(), "CLR-9|121|EUR|BE71 0961 2345 6769|1");
    EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT [Invoice Number] FROM [Invoice Properties]")).toString(), "INV-1");
    // Its box rows, and none left of the copy that waited.
    EXPECT_GT(Count(*m, QStringLiteral("VAT Returns")), 0);
    EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [VAT Returns] WHERE [Document ID] NOT IN "
                                        "(SELECT ID FROM Documents)"))
                  .toInt(),
              0);
  }

  int collection = 0;
  TContentValidationSteps steps;
};

TEST_F(ClearingDocumentArrival, AClearingAfterItsInvoiceDatesTheInvoiceAtItsClearing) {
  Queue(kInvoice);
  // The invoice waits in the warehouse, dated at the placeholder.
  EXPECT_EQ(ProcessInbox(), QStringList{"stored"});
  EXPECT_EQ(StoredDate("[Transaction Date]"), "9000-01-01");
  Queue(ClearingXml());
  // The clearing stops; the invoice comes back with it, is dated at it and sent round once more.
  EXPECT_EQ(ProcessInbox(), (QStringList{"2", "2", "stored"}));
  ExpectInvoiceDatedAtItsClearing();
}

TEST_F(ClearingDocumentArrival, AClearingBeforeItsInvoiceWaitsForIt) {
  Queue(ClearingXml());
  // Neither a finding nor a stored document: the clearing waits in the warehouse.
  EXPECT_EQ(ProcessInbox(), QStringList{"2"});
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 1);
  EXPECT_EQ(Count(*m, QStringLiteral("Documents")), 0);
  Queue(kInvoice);
  EXPECT_EQ(ProcessInbox(), QStringList{"stored"});
  // Back into the inbox once its invoice is stored.
  TClearingDocuments(*m).ProcessClearingDocuments(0);
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 0);
  EXPECT_EQ(ProcessInbox(), (QStringList{"2", "2", "stored"}));
  ExpectInvoiceDatedAtItsClearing();
}

TEST_F(ClearingDocumentArrival, AClearingIsMatchedOnlyByTheInvoiceDate) {
  Queue(kInvoice);
  ProcessInbox();
  Queue(ClearingXml(QStringLiteral("ClearingDocumentNumber=\"CLR-9\" ClearingDocumentDate=\"2024-03-20\""),
                    QStringLiteral("2024-02-11")));
  EXPECT_EQ(ProcessInbox(), QStringList{"2"});
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 1);
  EXPECT_EQ(StoredDate("[Transaction Date]"), "9000-01-01");
  EXPECT_EQ(Clearing(), "NULL|NULL|NULL|NULL|NULL");
}

// The clearing data as the clearing document gives them, attribute by attribute, on an invoice
// that does not wait for its clearing.
TEST_F(ClearingDocumentArrival, EachClearingAttributeIsReadOnItsOwn) {
  m->ExecuteQuery(QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = 0"));
  const struct {
    const char* name;
    const char* attributes;
    const char* clearing;  // number, amount, currency, account, method ("" for an empty text)
    const char* date;      // the clearing date
  } cases[] = {
      {"no payment method", "ClearingDocumentNumber=\"CLR-9\" ClearingDocumentDate=\"2024-03-20\"", "CLR-9|0|||0",
       "2024-03-20"},
      {"unreadable amount and method",
       "ClearingDocumentNumber=\"CLR-9\" ClearingDocumentDate=\"2024-03-20\" ClearingDocumentAmount=\"n/a\" "
       "ClearingDocumentPayementMethod=\"cash\" ClearingDocumentCurrency=\"USD\"",
       "CLR-9|0|USD||0", "2024-03-20"},
      {"a dotted date and a method past the known ones",
       "ClearingDocumentNumber=\"CLR-9\" ClearingDocumentDate=\"20.03.2024\" ClearingDocumentPayementMethod=\"9\"",
       "CLR-9|0|||0", "2024-03-20"},
      // Without a date the invoice keeps the empty date: it is not cleared yet.
      {"no clearing date", "ClearingDocumentNumber=\"CLR-9\" ClearingDocumentPayementMethod=\"4\"", "CLR-9|0|||4",
       "1899-12-30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m->ExecuteQuery(QStringLiteral("UPDATE Documents SET ClearingDate = NULL"));  // not cleared yet
    if (Count(*m, QStringLiteral("Documents")) == 0) {
      Queue(kInvoice);
      ASSERT_EQ(ProcessInbox(), QStringList{"stored"});
    }
    TReportingDocument clearing;
    clearing.LoadFromXMLString(ClearingXml(QLatin1String(c.attributes)));
    clearing.SetRunDataModule(m.get());
    AddClearingDataToDocument(clearing, Scalar(*m, QStringLiteral("SELECT ID FROM Documents")).toInt(), &log.log, *m);
    EXPECT_EQ(Clearing().replace(QStringLiteral("NULL"), QString()), QLatin1String(c.clearing));
    EXPECT_EQ(StoredDate("ClearingDate"), QLatin1String(c.date));
  }
  // So a clearing with a date still reaches it.
  TReportingDocument dated;
  dated.LoadFromXMLString(ClearingXml());
  dated.SetRunDataModule(m.get());
  AddClearingDataToDocument(dated, Scalar(*m, QStringLiteral("SELECT ID FROM Documents")).toInt(), &log.log, *m);
  EXPECT_EQ(StoredDate("ClearingDate"), "2024-03-20");
  EXPECT_EQ(StoredDate("[Transaction Date]"), "2024-02-10");
  EXPECT_EQ(Count(*m, QStringLiteral("Inbox")), 0);
  EXPECT_EQ(Messages(), QStringList());
}

TEST_F(ClearingDocumentArrival, ARefusedWriteKeepsTheClearingDocument) {
  // Waiting for its invoice, but the warehouse refuses to keep it: the error log keeps it.
  ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TRIGGER RefuseWaiting BEFORE INSERT ON ClearingDocuments BEGIN "
                                      "SELECT RAISE(ABORT, 'refused'); END")));
  Queue(ClearingXml());
  EXPECT_EQ(ProcessInbox(), QStringList{"2"});
  EXPECT_EQ(Messages(), QStringList{"Clearing document cannot be stored."});
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE XML LIKE '%CLR-9%'")).toInt(), 1);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TRIGGER RefuseWaiting")));
  m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));

  // Its invoice refuses the clearing data: a finding, and the clearing waits for another try.
  Queue(kInvoice);
  ProcessInbox();
  ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TRIGGER RefuseClearing BEFORE UPDATE OF ClearingDate ON Documents BEGIN "
                                      "SELECT RAISE(ABORT, 'refused'); END")));
  Queue(ClearingXml());
  EXPECT_EQ(ProcessInbox(), QStringList{"2"});
  EXPECT_EQ(Messages(), QStringList{"Clearing document cannot be stored."});
  EXPECT_EQ(Count(*m, QStringLiteral("ClearingDocuments")), 1);
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TRIGGER RefuseClearing")));
  m->ExecuteQuery(QStringLiteral("DELETE FROM ClearingDocuments"));

  // The invoice cannot go back into the inbox: it stays stored, waiting, with its clearing.
  ASSERT_TRUE(Exec(*m, QStringLiteral("CREATE TRIGGER RefuseInbox BEFORE INSERT ON Inbox BEGIN "
                                      "SELECT RAISE(ABORT, 'refused'); END")));
  TReportingDocument clearing;
  clearing.LoadFromXMLString(ClearingXml());
  clearing.SetRunDataModule(m.get());
  clearing.DetermineDocumentType();
  ProcessSAPClearingDocument(clearing, &log.log, *m);
  ASSERT_EQ(Count(*m, QStringLiteral("Documents")), 1);
  EXPECT_EQ(StoredDate("[Transaction Date]"), "9000-01-01");
  EXPECT_EQ(Clearing(), "CLR-9|121|EUR|BE71 0961 2345 6769|1");
  EXPECT_EQ(Count(*m, QStringLiteral("DeleteLog")), 0);
}

}  // namespace
