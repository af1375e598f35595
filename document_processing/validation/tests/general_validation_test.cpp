// The general validation on a real warehouse file: dates, the reporter, the invoice number, the
// scanned file, the parties, currencies and exchange rates, and the two invoice-number stages
// (delete task, double invoice numbers) with the store removing replaced copies.

#include "document_processing/validation/general_validation.h"

#include "foundation/documents_inbox.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/tests/validation_test_support.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/master_data/exchange_rate_store.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/tests/stored_rows_fixture.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

namespace {

QString BaseDocument() {
  return QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-05-06</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber><InvoiceDate>2021-05-04</InvoiceDate>"
      "<SupplierID>REP1</SupplierID><CountryVATNumberUsedBySupplier>BE</CountryVATNumberUsedBySupplier>"
      "<CustomerID>CUST1</CustomerID><CustomerData><UserID>CUST1</UserID><Name>Customer One</Name><Country>DE</Country>"
      "</CustomerData><CountryVATNumberUsedByCustomer>DE</CountryVATNumberUsedByCustomer><DocumentType>0</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>100</TotalValueExclVAT><TotalValue>121</TotalValue>"
      "</InvoiceValues><InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueTaxableBasis>100</ValueTaxableBasis>"
      "<ValueVAT>21</ValueVAT><AppliedVATRate>21</AppliedVATRate><LineVATCode>V21</LineVATCode></InvoiceLines>"
      "</InvoiceProperties><VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>03</BoxName><BoxValue>100"
      "</BoxValue><BoxType>B</BoxType><ProducedByInvoiceItem>1</ProducedByInvoiceItem></VATReturn>"
      "<ZarnUUID>{5D1C4A2E-1111-4222-8333-444455556666}</ZarnUUID></ReportingDocument>");
}

QString Replace(QString text, const QString& from, const QString& to) {
  EXPECT_TRUE(text.contains(from)) << from.toStdString();
  return text.replace(from, to);
}

class GeneralValidationTest : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    Sql(QStringLiteral("INSERT INTO Companies (ID, Code, Name, Country, ReporterType, NamespaceID) VALUES (10, 'REP1', "
                       "'Reporter NV', 'BE', 1, -1)"));
    Sql(QStringLiteral("INSERT INTO Companies (ID, Code, Name, Country, ReporterType, NamespaceID) VALUES (13, 'PARTY', "
                       "'A party', 'FR', 0, -1)"));
  }
  // Loads and validates the text; the result of the general validation.
  int Validate(const QString& xml) {
    doc = std::make_unique<TReportingDocument>();
    doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
    doc->LoadFromXMLString(xml);
    doc->DetermineDocumentType();
    doc->SetRunDataModule(m.get());
    return GeneralValidation(*doc, &run.log, m.get());
  }
  QStringList Messages() { return validation_test::ErrorMessages(*m); }
  QString Element(const char* path) {
    TDomDocument dom;
    dom.LoadXml(doc->GetInterface()->XML());
    const TDomNode node = dom.AsNode().SelectSingleNode(QString::fromLatin1(path));
    return node.IsNull() ? QStringLiteral("<none>") : node.Text();
  }
  // Stores the validated document through the real store; its message when refused.
  QString Store() {
    try {
      TDocumentStore(*m).StoreReportingDocument(doc.get(), false, 0, EncodeDate(2021, 6, 1), false);
      return QString();
    } catch (const EDocumentNotStored& e) {
      return e.Message();
    }
  }
  // Stores it while the first write of its rows fails: as the file does when its disk is full
  // (OutsideTheDocument), or as a refusal of what the document holds.
  QString FailStore(bool OutsideTheDocument) {
    m->EngineWarehouseConnection().SetStatementHook([OutsideTheDocument](const QString& sql) {
      if (!sql.startsWith(QStringLiteral("Insert into [Invoice Properties]"), Qt::CaseInsensitive)) return;
      if (OutsideTheDocument)
        throw EADOError(QStringLiteral("The statement failed: database or disk is full"), TFailureKind::Resource);
      throw Exception(QStringLiteral("Invalid invoice data"));
    });
    const QString message = Store();
    m->EngineWarehouseConnection().SetStatementHook({});
    return message;
  }

  store_test::EngineParts parts;
  validation_test::RunLog run;
  std::unique_ptr<TReportingDocument> doc;
};

TEST_F(GeneralValidationTest, ACompleteDocumentIsValidAndKnowsItsParties) {
  EXPECT_EQ(Validate(BaseDocument()), 1);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
  EXPECT_EQ(doc->ReporterID(), 10);
  EXPECT_EQ(doc->SupplierCode, QStringLiteral("REP1"));
  EXPECT_EQ(doc->CustomerCode, QStringLiteral("CUST1"));
  EXPECT_EQ(doc->CountryVATNumberUsed, laBE);
  EXPECT_FALSE(doc->PossibleTransferDocument);
}

TEST_F(GeneralValidationTest, DatesMustBeThereAndReadable) {
  struct Case {
    QString xml;
    int result;
    const char* message;
  };
  const QString base = BaseDocument();
  const Case cases[] = {
      {Replace(Replace(Replace(base, "<ReporterID>REP1</ReporterID>", "<ReporterID/>"),
                       "<TransactionDate>2021-05-06</TransactionDate>", "<TransactionDate/>"),
               "<InvoiceDate>2021-05-04</InvoiceDate>", "<InvoiceDate/>"),
       2, nullptr},
      {Replace(base, "<TransactionDate>2021-05-06</TransactionDate>", ""), 0, "There is no transaction date"},
      {Replace(base, "<TransactionDate>2021-05-06</TransactionDate>", "<TransactionDate>06/05/2021</TransactionDate>"), 0,
       "Transaction date is not in a valid format YYYY-MM-DD"},
      {Replace(base, "<TransactionDate>2021-05-06</TransactionDate>", "<TransactionDate>2021-5-6</TransactionDate>"), 0,
       "Transaction date is not in a valid format YYYY-MM-DD"},
      {Replace(base, "<InvoiceDate>2021-05-04</InvoiceDate>", ""), 0, "There is no invoice date"},
      {Replace(base, "<InvoiceDate>2021-05-04</InvoiceDate>", "<InvoiceDate>2021-02-30</InvoiceDate>"), 0,
       "Invoice date is not in a valid format YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    EXPECT_EQ(Validate(c.xml), c.result) << (c.message ? c.message : "empty");
    EXPECT_EQ(Messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
  }
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Tag Value] FROM [Error Log]")).toString(),
            QStringLiteral("2021-02-30"));
}

TEST_F(GeneralValidationTest, TheReporterMustBeAKnownReportingCompany) {
  const QString base = BaseDocument();
  // No reporter at all: the supplier of a sales document becomes the reporter.
  EXPECT_EQ(Validate(Replace(base, "<ReporterID>REP1</ReporterID>", "")), 1);
  EXPECT_EQ(Element("/ReportingDocument/ReporterID"), QStringLiteral("REP1"));
  EXPECT_EQ(doc->ReporterID(), 10);

  EXPECT_EQ(Validate(Replace(base, "<ReporterID>REP1</ReporterID>", "<ReporterID>NOBODY</ReporterID>")), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Unknown user: NOBODY"));
  EXPECT_EQ(Validate(Replace(base, "<ReporterID>REP1</ReporterID>", "<ReporterID>PARTY</ReporterID>")), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("This reporter hasn't been setup as Reporter in Zarn: PARTY User ID = 13"));
  EXPECT_EQ(Validate(Replace(base, "<InvoiceNumber>INV-1</InvoiceNumber>", "<InvoiceNumber> </InvoiceNumber>")), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("No InvoiceNumber supplied"));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Tag Name] FROM [Error Log] ORDER BY ID DESC")).toString(),
            QStringLiteral("InvoiceNumber"));
}

TEST_F(GeneralValidationTest, TheScannedFileMustBeAPlainFileOfTheDocumentsInbox) {
  settings.Set(rsInboxFolder, dovrin::test::NewTempFolder(QStringLiteral("inbox")));
  QDir().mkpath(GetDocumentsInboxFolder());
  QFile scan(GetDocumentsInboxFolder() + QStringLiteral("scan.pdf"));
  ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
  scan.close();
  QFile outside(GetDocumentsInboxFolder() + QStringLiteral("../outside.pdf"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  const QString withScan = QStringLiteral("<DocumentType>0</DocumentType><AdditionalDocumentReference "
                                          "ScannedDocumentFileName=\"%1\">x</AdditionalDocumentReference>");
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", withScan.arg("scan.pdf"))), 1);
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", withScan.arg("missing.pdf"))), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Cannot find referenced scanned file."));
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", withScan.arg("../outside.pdf"))), 0);
  EXPECT_EQ(Messages().size(), 2);
}

TEST_F(GeneralValidationTest, PartiesAreCompletedFromTheReporter) {
  // A sales document without customer: the reporter becomes the customer, in its own country.
  QString sale = Replace(BaseDocument(),
                         "<CustomerID>CUST1</CustomerID><CustomerData><UserID>CUST1</UserID><Name>Customer One</Name>"
                         "<Country>DE</Country></CustomerData><CountryVATNumberUsedByCustomer>DE</CountryVATNumberUsedByCustomer>",
                         "");
  sale = Replace(sale, "<SupplierID>REP1</SupplierID>", "<SupplierID>NA</SupplierID><SupplierData><UserID>X</UserID></SupplierData>");
  EXPECT_EQ(Validate(sale), 1);
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/SupplierID"), QStringLiteral("REP1"));
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/SupplierData"), QStringLiteral("<none>"));
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/CustomerID"), QStringLiteral("REP1"));
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/CustomerData/Country"), QStringLiteral("BE"));
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/CountryVATNumberUsedByCustomer"), QStringLiteral("BE"));
  EXPECT_TRUE(doc->PossibleTransferDocument);

  // Without a document type it becomes a booking document.
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", "")), 1);
  EXPECT_EQ(Element("/ReportingDocument/InvoiceProperties/DocumentType"), QStringLiteral("50"));
  EXPECT_TRUE(run.lines.contains(QStringLiteral("No documenttype available for transfer, converted to booking document")));
}

TEST_F(GeneralValidationTest, CurrenciesAndExchangeRates) {
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<Currency>EUR</Currency>", "<Currency>EUQ</Currency>")), 0);
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("General Validation - Invalid value (EUQ) for tag: Currency")))
      << Messages().last().toStdString();

  settings.Set(rsDetectAbnormalExchangeRate, QStringLiteral("1"));
  settings.Set(rsAllowedExchangeRateDifference, QStringLiteral("1"));
  ASSERT_TRUE(TExchangeRateStore(*m).SaveExchangeRate(TExchangeRates(cuEUR, cuUSD, 1.1, EncodeDate(2021, 1, 1), QString()), -1));
  const QString two = Replace(BaseDocument(), "</InvoiceValues>",
                              "</InvoiceValues><InvoiceValues><Currency>USD</Currency><TotalValue>%1</TotalValue>"
                              "</InvoiceValues>");
  Sql(QStringLiteral("DELETE FROM [Error Log]"));
  EXPECT_EQ(Validate(two.arg(QStringLiteral("133.1"))), 1);  // 121 * 1.1
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Validate(two.arg(QStringLiteral("145.2"))), 1);  // a warning does not fail the document
  EXPECT_EQ(Messages(), QStringList{"Unacceptable exchange rate (Exchange rate found in database: 1.1 - Deviation: 8.333 %)"});
  EXPECT_EQ(Validate(two.arg(QStringLiteral("0"))), 1);
  EXPECT_EQ(Messages().last(), QStringLiteral("Unacceptable exchange rate (Exchange rate found in database: 1.1 - Deviation: 100.000 %)"));
}

TEST_F(GeneralValidationTest, DoubleSupplierInvoiceNumbers) {
  settings.Set(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  const QString purchase =
      Replace(Replace(BaseDocument(), "<SupplierID>REP1</SupplierID>", "<SupplierID>SUPP</SupplierID>"),
              "<CustomerID>CUST1</CustomerID>", "<CustomerID>REP1</CustomerID><SupplierInvoiceNumber>S-9</SupplierInvoiceNumber>");
  Sql(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID) VALUES (20, 'SUPP', 'S', 0, 10)"));
  const int stored = AddDocument(10, QStringLiteral("OTHER"), EncodeDate(2021, 5, 4));
  Sql(QStringLiteral("UPDATE [Invoice Properties] SET [Supplier ID] = 20, SupplierInvoiceNumber = 'S-9' WHERE [Document ID] = %1")
          .arg(stored));
  EXPECT_EQ(Validate(purchase), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Supplier invoice number is already in database: S-9"));
  const QString off = Replace(purchase, "<DocumentType>0</DocumentType>",
                              "<DocumentType>0</DocumentType><AdditionalDocumentReference ReferenceType="
                              "\"DISABLEDOUBLESUPPLIERINVOICENUMBERCHECK\">1</AdditionalDocumentReference>");
  // The refused document's own error row would count as a copy of its invoice number.
  Sql(QStringLiteral("DELETE FROM [Error Log]"));
  EXPECT_EQ(Validate(off), 1);
}

TEST_F(GeneralValidationTest, TheDeleteTaskDeletesTheOneEarlierCopy) {
  const QString task = Replace(BaseDocument(), "<DocumentType>0</DocumentType>",
                               "<DocumentType>0</DocumentType><AdditionalDocumentReference Task=\"DeleteOriginalDocument\">"
                               "</AdditionalDocumentReference>");
  EXPECT_EQ(Validate(task), 2);  // nothing to delete
  const int first = AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 3, 1));
  const int second = AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 4, 1));
  EXPECT_EQ(Validate(task), 0);  // two copies: nothing deleted
  EXPECT_EQ(Count(QStringLiteral("Documents")), 2);
  QString status;
  ASSERT_TRUE(TDocumentDeletion(*m).DeleteDocument(second, QStringLiteral("test"), QStringLiteral("T"), status, QString()));
  EXPECT_EQ(Validate(task), 2);
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(first)), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Reason LIKE 'Removed from ''Documents'' because ''Task: "
                                                              "DeleteOriginalDocument'' received in file ''inbox/doc.xml'' for "
                                                              "invoice ''INV-1'' on %'")),
            1);
  // Only an error-log entry left: that entry goes, with a delete-log row of its own.
  AddError(QStringLiteral("REP1"), QStringLiteral("INV-1"), EncodeDate(2021, 5, 1));
  EXPECT_EQ(Validate(task), 2);
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Reason LIKE 'Removed from ''Error Log'' because%' AND "
                                                              "SupplierID = -1")),
            1);
}

// A delete task that cannot delete the copy it finds (a filed return covers its period) is
// refused, and the run's log and the error log say why. A failure of the deletion (another copy's
// lock, a statement that the database refuses) reaches the caller of its kind, and nothing of the
// deletion stays; the task deletes the copy when it comes again.
TEST_F(GeneralValidationTest, ADeleteTaskThatCannotDeleteSaysWhy) {
  const QString task = Replace(BaseDocument(), "<DocumentType>0</DocumentType>",
                               "<DocumentType>0</DocumentType><AdditionalDocumentReference Task=\"DeleteOriginalDocument\">"
                               "</AdditionalDocumentReference>");
  const int copy = AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 5, 1));
  Sql(QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], Country) VALUES (%1, 'BE')").arg(copy));
  Sql(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                     "VATReturnStartDate, VATReturnEndDate) VALUES (10, #2021-07-10#, 'BE', '03', 0, 0, #2021-04-01#, "
                     "#2021-06-30#)"));
  EXPECT_EQ(Validate(task), 0);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                            "InvoiceNumber INV-1 NOT removed: Unable to delete this document. Period already closed for BE.")});
  EXPECT_TRUE(run.lines.contains(QStringLiteral(
      "Error: InvoiceNumber INV-1 NOT removed: Unable to delete this document. Period already closed for BE.")))
      << run.lines.join(u'\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
  Sql(QStringLiteral("DELETE FROM VATReturnHistory"));
  Sql(QStringLiteral("DELETE FROM [Error Log]"));

  for (const TFailureKind kind : {TFailureKind::Lock, TFailureKind::Fault}) {
    m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
      if (sql.startsWith(QStringLiteral("DELETE FROM [VAT Returns]"))) throw EADOError(QStringLiteral("Injected"), kind);
    });
    std::optional<TFailureKind> failed;
    try {
      Validate(task);
    } catch (const Exception& e) {
      failed = e.Kind();
    }
    m->EngineWarehouseConnection().SetStatementHook({});
    EXPECT_EQ(failed, kind);
    EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
    EXPECT_EQ(Count(QStringLiteral("Invoice Properties")), 1);
    EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
  }
  EXPECT_EQ(Validate(task), 2);
  EXPECT_EQ(Count(QStringLiteral("Documents")), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 1);
}

TEST_F(GeneralValidationTest, DoubleInvoiceNumbersByTheSettings) {
  AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 2, 1));
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  EXPECT_EQ(Validate(BaseDocument()), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Invoice number is already in database: INV-1"));
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("2"));
  EXPECT_EQ(Validate(BaseDocument()), 1);
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("0"));
  EXPECT_EQ(Validate(BaseDocument()), 2);
  const QString disabled = QStringLiteral("<DocumentType>0</DocumentType><AdditionalDocumentReference ReferenceType="
                                          "\"DISABLEDOUBLEINVOICENUMBERCHECK\">%1</AdditionalDocumentReference>");
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", disabled.arg(1))), 1);
  EXPECT_EQ(Validate(Replace(BaseDocument(), "<DocumentType>0</DocumentType>", disabled.arg(0))), 2);
  settings.Set(rsAllowdoubleinvoicenumbers, QStringLiteral("1"));
  EXPECT_EQ(Validate(BaseDocument()), 1);
  // Another book year is another invoice.
  settings.Set(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  EXPECT_EQ(Validate(Replace(BaseDocument(), "2021-05-06", "2022-05-06")), 1);
}

// A store that the warehouse could not do (a full disk, another program's lock) leaves an error
// row of its own kind: the same document is stored when it comes again, while the rule on doubles
// stays for every other row of the invoice number, a failed store of another document among them.
TEST_F(GeneralValidationTest, ADocumentThatTheWarehouseCouldNotStoreIsNoDoubleOfItself) {
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  // Its own failed stores are looked for only where error rows of the invoice number are known,
  // not for every document.
  int ownFailedStoreReads = 0;
  auto validateCounting = [&](const QString& xml) {
    ownFailedStoreReads = 0;
    m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
      if (sql.contains(QStringLiteral("[SubType] ="))) ++ownFailedStoreReads;
    });
    const int result = Validate(xml);
    m->EngineWarehouseConnection().SetStatementHook({});
    return result;
  };
  ASSERT_EQ(validateCounting(BaseDocument()), 1);
  EXPECT_EQ(ownFailedStoreReads, 0);
  EXPECT_EQ(FailStore(true), QStringLiteral("Document Not Stored: The statement failed: database or disk is full"));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT SubType FROM [Error Log]")).toString(),
            QString::fromLatin1(kNotStoredByTheWarehouse));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT Message FROM [Error Log]")).toString(),
            QStringLiteral("The statement failed: database or disk is full"));
  // It comes again, twice over, and is stored.
  ASSERT_EQ(validateCounting(BaseDocument()), 1) << Messages().join(u'\n').toStdString();
  EXPECT_EQ(ownFailedStoreReads, 1);
  EXPECT_EQ(FailStore(true).isEmpty(), false);
  ASSERT_EQ(Validate(BaseDocument()), 1) << Messages().join(u'\n').toStdString();
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
  // Stored, it is the copy that the next one doubles, whatever the error rows.
  EXPECT_EQ(validateCounting(BaseDocument()), 0);
  EXPECT_EQ(ownFailedStoreReads, 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Invoice number is already in database: INV-1"));

  // Without a stored copy, the rows that still make it a double.
  const QString otherUUID = QStringLiteral("{5D1C4A2E-1111-4222-8333-444455559999}");
  const QString mine = QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}");
  const struct {
    const char* name;
    QString uuid;
    bool outsideTheDocument;
  } doubles[] = {
      {"another document the warehouse could not store", otherUUID, true},
      {"this document, refused for what it holds", mine, false},
  };
  for (const auto& c : doubles) {
    Sql(QStringLiteral("DELETE FROM Documents"));
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    ASSERT_EQ(Validate(Replace(BaseDocument(), mine, c.uuid)), 1) << c.name;
    EXPECT_FALSE(FailStore(c.outsideTheDocument).isEmpty()) << c.name;
    EXPECT_EQ(Validate(BaseDocument()), 0) << c.name;
    EXPECT_EQ(Messages().last(), QStringLiteral("Invoice number is already in database: INV-1")) << c.name;
  }
}

// A document delivered without a UUID gets a new one at every load. Its row of a store that the
// warehouse could not do keeps it under the UUID that its delivered text names (a name-based UUID
// of the text, fixed for every version of the program, as rows outlive them), so that the same
// text is stored when it comes again, and so is the row's own XML; another text of the invoice
// number is still a double.
TEST_F(GeneralValidationTest, ADocumentDeliveredWithoutAUUIDIsKnownByItsTextWhenItComesAgain) {
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  const QString delivered = Replace(BaseDocument(), "<ZarnUUID>{5D1C4A2E-1111-4222-8333-444455556666}</ZarnUUID>", "");
  // uuid5(bcbec0a8-ee81-4148-a00d-abe59fa09ac4, the text), worked out apart from the program.
  const QString textUUID = QStringLiteral("{B998430D-CB2C-551D-99A0-49D7BDBA06AE}");
  const QString other = Replace(delivered, "<InvoiceDate>2021-05-04</InvoiceDate>", "<InvoiceDate>2021-05-05</InvoiceDate>");
  auto failOnAFullDisk = [this](const QString& xml) {
    ASSERT_EQ(Validate(xml), 1) << Messages().join(u'\n').toStdString();
    ASSERT_FALSE(FailStore(true).isEmpty());
  };
  auto clear = [this] {
    Sql(QStringLiteral("DELETE FROM Documents"));
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
  };

  ASSERT_NO_FATAL_FAILURE(failOnAFullDisk(delivered));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT UUID FROM [Error Log]")).toString(), textUUID);
  TDomDocument kept;
  ASSERT_TRUE(kept.LoadXml(warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM [Error Log]")).toString()));
  EXPECT_EQ(kept.AsNode().SelectSingleNode(QStringLiteral("/ReportingDocument/ZARNUUID")).Text(), textUUID);
  // Delivered again, it has another new UUID and is stored under it; then it is a double.
  ASSERT_EQ(Validate(delivered), 1) << Messages().join(u'\n').toStdString();
  const QString again = doc->GetZarnUUID();
  EXPECT_NE(again, textUUID);
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT UUID FROM Documents")).toString(), again);
  EXPECT_EQ(Validate(delivered), 0);
  EXPECT_EQ(Messages().last(), QStringLiteral("Invoice number is already in database: INV-1"));

  // The row's own XML, sent again from the error log, is stored.
  clear();
  ASSERT_NO_FATAL_FAILURE(failOnAFullDisk(delivered));
  const QString rowXML = warehouse_test::Scalar(*m, QStringLiteral("SELECT XML FROM [Error Log]")).toString();
  ASSERT_EQ(Validate(rowXML), 1) << Messages().join(u'\n').toStdString();
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT UUID FROM Documents")).toString(), textUUID);

  // Another text of the invoice number, not stored for the disk, or this text refused for what
  // it holds: a double either way.
  for (const bool outside : {true, false}) {
    clear();
    ASSERT_EQ(Validate(outside ? other : delivered), 1) << outside;
    ASSERT_FALSE(FailStore(outside).isEmpty()) << outside;
    EXPECT_EQ(Validate(delivered), 0) << outside;
    EXPECT_EQ(Messages().last(), QStringLiteral("Invoice number is already in database: INV-1")) << outside;
  }
}

// Another copy of the program stores the invoice, or removes or replaces the older copy that this
// document replaces or is warned of, after the validation has counted the invoice's copies and
// before this document is stored: the store finds it in its own transaction, and the document
// takes the outcome that the settings give what it finds, as if the other copy had stored or
// removed before the validation.
TEST_F(GeneralValidationTest, ACopyStoredAfterTheValidationMakesTheDocumentADoubleAtItsStore) {
  const QString mine = QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}");
  const QString known = QStringLiteral("Invoice number is already in database: INV-1");
  const struct {
    const char* name;
    const char* showError;
    const char* removal;  // automatic removal, and its forced setting
    const char* forced;
    bool olderCopy;       // stored before the validation, removed meanwhile
    int storedMeanwhile;
    QString refusal;      // the store's; "stored" or "left" where it refuses nothing
    int documents, errors, warnings, removals;
  } cases[] = {
      {"error", "1", "0", "0", false, 1, "Document Not Stored: " + known, 1, 1, 0, 0},
      {"warning", "2", "0", "0", false, 1, "stored", 2, 0, 1, 0},
      {"ignored", "0", "0", "0", false, 1, "left", 1, 0, 0, 0},
      {"removed", "1", "1", "0", false, 1, "stored", 1, 0, 0, 1},
      {"two removed, forced", "1", "1", "1", false, 2, "stored", 1, 0, 0, 2},
      {"two found, not forced", "1", "1", "0", false, 2,
       "Document Not Stored: Invoice INV-1 found multiple times in database. Automatic removal FAILED. This error is "
       "ignored, and invoice is NOT stored in database.",
       2, 0, 0, 0},
      {"the older copy replaced meanwhile", "1", "1", "0", true, 1, "stored", 1, 0, 0, 1},
      {"warned of the older copy, removed meanwhile", "2", "0", "0", true, 0, "stored", 1, 0, 0, 0},
      {"warned of the older copy, replaced meanwhile", "2", "0", "0", true, 1, "stored", 2, 0, 1, 0},
      {"nothing meanwhile", "1", "0", "0", false, 0, "stored", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Sql(QStringLiteral("DELETE FROM Documents"));
    Sql(QStringLiteral("DELETE FROM [Invoice Properties]"));
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    Sql(QStringLiteral("DELETE FROM DeleteLog"));
    settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QString::fromLatin1(c.showError));
    settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbers, QString::fromLatin1(c.removal));
    settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbersForced, QString::fromLatin1(c.forced));
    const int older = c.olderCopy ? AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 2, 1)) : -1;
    ASSERT_EQ(Validate(BaseDocument()), 1) << c.name;
    if (c.olderCopy) {
      Sql(QStringLiteral("DELETE FROM [Invoice Properties] WHERE [Document ID] = %1").arg(older));
      Sql(QStringLiteral("DELETE FROM Documents WHERE ID = %1").arg(older));
    }
    for (int i = 0; i < c.storedMeanwhile; ++i) AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 3, 1));
    QString outcome;
    try {
      outcome = TDocumentStore(*m).StoreReportingDocument(doc.get(), false, 0, EncodeDate(2021, 6, 1), false)
                    ? QStringLiteral("stored")
                    : QStringLiteral("left");
    } catch (const EDocumentNotStored& e) {
      outcome = e.Message();
    }
    EXPECT_EQ(outcome, c.refusal) << c.name;
    EXPECT_EQ(Count(QStringLiteral("Documents")), c.documents) << c.name;
    EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("UUID = '%1'").arg(mine)), c.refusal == "stored" ? 1 : 0)
        << c.name;
    EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("MessageType = 0 AND ErrorID = 'INVNR' AND Message = '%1'").arg(known)),
              c.errors)
        << c.name;
    EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("MessageType = 1 AND ErrorID = 'INVNR' AND Message = '%1'").arg(known)),
              c.warnings)
        << c.name;
    EXPECT_EQ(Count(QStringLiteral("Error Log")), c.errors + c.warnings) << c.name;
    EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Reason LIKE 'Removed from ''Documents'' because "
                                                                "''AutomaticallyRemoveDoubleInvoiceNumbers'' enabled on %'")),
              c.removals)
        << c.name;
  }
}

// A purchase of the party PARTY with its own supplier invoice number.
QString PurchaseWithSupplierInvoiceNumber() {
  QString xml = Replace(BaseDocument(), "<SupplierID>REP1</SupplierID>", "<SupplierID>PARTY</SupplierID>");
  xml = Replace(xml,
                "<CustomerID>CUST1</CustomerID><CustomerData><UserID>CUST1</UserID><Name>Customer One</Name><Country>DE"
                "</Country></CustomerData>",
                "<CustomerID>REP1</CustomerID>");
  xml = Replace(xml, "<DocumentType>0</DocumentType>", "<DocumentType>1</DocumentType>");
  return Replace(xml, "</InvoiceLines>", "</InvoiceLines><SupplierInvoiceNumber>SI-9</SupplierInvoiceNumber>");
}

// Another copy of the program stores a document of the same supplier with the same supplier
// invoice number and invoice date after the validation has looked for one: the store finds it in
// its own transaction, and refuses the document as the validation refuses it. The store looks
// again only where the warehouse file changed since the validation looked.
TEST_F(GeneralValidationTest, ASupplierInvoiceNumberStoredAfterTheValidationRefusesTheDocumentAtItsStore) {
  settings.Set(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  const QString known = QStringLiteral("Supplier invoice number is already in database: SI-9");
  int looks = 0;
  m->EngineWarehouseConnection().SetStatementHook([&looks](const QString& sql) {
    if (sql.contains(QLatin1String("SupplierInvoiceNumber = "))) ++looks;
  });
  const struct {
    const char* name;
    bool storedMeanwhile;   // the other document of the number
    bool otherMeanwhile;    // something else that another connection commits
    QString outcome;
    int looksAtTheStore;  // in its transaction, and once more where the finding is made anew
  } cases[] = {
      {"nothing meanwhile", false, false, QString(), 0},
      {"something else meanwhile", false, true, QString(), 1},
      {"the number meanwhile", true, false, "Document Not Stored: " + known, 2},
  };
  for (const auto& c : cases) {
    Sql(QStringLiteral("DELETE FROM Documents"));
    Sql(QStringLiteral("DELETE FROM [Invoice Properties]"));
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    ASSERT_EQ(Validate(PurchaseWithSupplierInvoiceNumber()), 1) << c.name;
    EXPECT_EQ(looks, 1) << c.name << ": the validation's look";
    TADOConnection other(m->EngineWarehouseConnection().ConnectionString());
    if (c.storedMeanwhile) {
      const int id = AddDocument(13, QStringLiteral("INV-OTHER"), EncodeDate(2021, 5, 4));
      other.Execute(QStringLiteral("UPDATE [Invoice Properties] SET SupplierInvoiceNumber = 'SI-9' WHERE [Document ID] = %1").arg(id));
    }
    if (c.otherMeanwhile) other.Execute(QStringLiteral("UPDATE Companies SET Name = 'Renamed' WHERE ID = 13"));
    looks = 0;
    EXPECT_EQ(Store(), c.outcome) << c.name;
    EXPECT_EQ(looks, c.looksAtTheStore) << c.name;
    looks = 0;
    EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("UUID = '{5D1C4A2E-1111-4222-8333-444455556666}'")),
              c.outcome.isEmpty() ? 1 : 0)
        << c.name;
    EXPECT_EQ(Count(QStringLiteral("Error Log"), QStringLiteral("MessageType = 0 AND ErrorID = 'SUPINV' AND Message = '%1'").arg(known)),
              c.storedMeanwhile ? 1 : 0)
        << c.name;
  }
  m->EngineWarehouseConnection().SetStatementHook({});
}

// A document refused on what the warehouse holds (a double of a stored copy, a supplier invoice
// number that a stored document carries), or refused for what it holds after those checks let it
// go on, has the rows of its refusal written in one transaction with those findings asked again:
// not where nothing was committed to the warehouse file since the validation looked, and where
// something was, the findings are asked; where another copy of the program changed what one
// found, nothing of the refusal is written and the document is validated again as it came, as if
// it had come after that copy.
TEST_F(GeneralValidationTest, ARefusalIsWrittenOneStepWithWhatItRestsOn) {
  TContentValidationSteps steps;
  AddGeneralValidationSteps(steps);
  SetContentValidationSteps(steps);
  settings.Set(rsAutoFillReporting, QStringLiteral("0"));
  settings.Set(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  settings.Set(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  const QString double_ = QStringLiteral("Invoice number is already in database: INV-1");
  const QString supplier = QStringLiteral("Supplier invoice number is already in database: SI-9");
  const QString currency =
      QStringLiteral("General Validation - Invalid value (EUQ) for tag: Currency - Exception: Invalid currency value.");
  const QString euq = Replace(BaseDocument(), "<Currency>EUR</Currency>", "<Currency>EUQ</Currency>");
  int copy = -1;
  // The stored copy of the invoice, and the stored purchase of the supplier invoice number.
  auto storeCopy = [&] { copy = AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 2, 1)); };
  auto storePurchase = [&] {
    copy = AddDocument(10, QStringLiteral("INV-OTHER"), EncodeDate(2021, 5, 4));
    Sql(QStringLiteral("UPDATE [Invoice Properties] SET [Supplier ID] = 13, SupplierInvoiceNumber = 'SI-9' WHERE "
                       "[Document ID] = %1")
            .arg(copy));
  };
  auto removeCopy = [&] {
    Sql(QStringLiteral("DELETE FROM [Invoice Properties] WHERE [Document ID] = %1").arg(copy));
    Sql(QStringLiteral("DELETE FROM Documents WHERE ID = %1").arg(copy));
  };
  auto renameParty = [&] { Sql(QStringLiteral("UPDATE Companies SET Name = 'Renamed' WHERE ID = 13")); };
  const std::function<void()> nothing;
  const struct {
    const char* name;
    QString xml;
    std::function<void()> before, meanwhile;  // before the validation; between its refusal and its rows
    int result;
    QStringList messages;  // of the error log, in their order
    int looks;             // of the invoice's copies, from the refusal on
  } cases[] = {
      {"a double, nothing meanwhile", BaseDocument(), storeCopy, nothing, 0, {double_}, 0},
      {"a double, something else meanwhile", BaseDocument(), storeCopy, renameParty, 0, {double_}, 1},
      // Asked at the refusal, and once more by the validation that runs again.
      {"a double whose copy is removed meanwhile", BaseDocument(), storeCopy, removeCopy, 1, {}, 2},
      {"a supplier invoice number whose purchase is removed meanwhile", PurchaseWithSupplierInvoiceNumber(),
       storePurchase, removeCopy, 1, {}, 2},
      {"a supplier invoice number, something else meanwhile", PurchaseWithSupplierInvoiceNumber(), storePurchase,
       renameParty, 0, {supplier}, 1},
      {"refused for its currency, nothing meanwhile", euq, nothing, nothing, 0, {currency}, 0},
      {"refused for its currency, a copy stored meanwhile", euq, nothing, storeCopy, 0, {double_, currency}, 2},
  };
  int looks = 0;
  bool refused = false;
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (refused && sql.contains(QLatin1String("FROM Documents INNER JOIN [Invoice Properties]"))) ++looks;
  });
  for (const auto& c : cases) {
    Sql(QStringLiteral("DELETE FROM Documents"));
    Sql(QStringLiteral("DELETE FROM [Invoice Properties]"));
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    if (c.before) c.before();
    looks = 0;
    refused = false;
    doc = std::make_unique<TReportingDocument>();
    doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
    doc->LoadFromXMLString(c.xml);
    const int result = ValidateContent(*doc, &run.log, nullptr, m.get(), [&] {
      if (refused) return;
      refused = true;
      if (c.meanwhile) c.meanwhile();
    });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(Messages(), c.messages) << c.name;
    EXPECT_EQ(looks, c.looks) << c.name;
    if (result == 1) {
      EXPECT_EQ(Store(), QString()) << c.name;
    }
  }
  m->EngineWarehouseConnection().SetStatementHook({});
  SetContentValidationSteps({});
}

TEST_F(GeneralValidationTest, AutomaticRemovalReplacesTheOldCopyOnlyWhenTheNewOneIsStored) {
  settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  const int old = AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 2, 1));
  EXPECT_EQ(Validate(BaseDocument()), 1);
  // Validated but not stored: the old copy is still there.
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(old)), 1);
  ASSERT_EQ(doc->ReplacedCopies.size(), 1u);

  // A store that fails leaves the old copy too.
  ASSERT_TRUE(warehouse_test::Exec(
      *m, QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON [VAT Returns] BEGIN SELECT RAISE(ABORT, 'full'); END")));
  EXPECT_FALSE(Store().isEmpty());
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(old)), 1);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 0);
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("DROP TRIGGER full")));

  // Stored, the new document replaces it in the same transaction.
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents"), QStringLiteral("ID = %1").arg(old)), 0);
  EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Reason LIKE 'Removed from ''Documents'' because "
                                                              "''AutomaticallyRemoveDoubleInvoiceNumbers'' enabled on %'")),
            1);
}

TEST_F(GeneralValidationTest, AutomaticRemovalOfSeveralCopiesNeedsTheForcedSetting) {
  settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbersForced, QStringLiteral("0"));
  AddDocument(10, QStringLiteral("INV-1"), EncodeDate(2021, 2, 1));
  AddDocument(10, QStringLiteral("INV-1|2"), EncodeDate(2021, 3, 1));
  EXPECT_EQ(Validate(BaseDocument()), 0);
  EXPECT_TRUE(doc->ReplacedCopies.empty());
  settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbersForced, QStringLiteral("1"));
  EXPECT_EQ(Validate(BaseDocument()), 1);
  EXPECT_EQ(doc->ReplacedCopies.size(), 2u);
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(Count(QStringLiteral("Documents")), 1);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog")), 2);
}

TEST_F(GeneralValidationTest, AutomaticRemovalOfAnErrorLogEntry) {
  settings.Set(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  AddError(QStringLiteral("REP1"), QStringLiteral("INV-1"), EncodeDate(2021, 3, 1));
  EXPECT_EQ(Validate(BaseDocument()), 1);
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 1);
  EXPECT_EQ(Store(), QString());
  EXPECT_EQ(Count(QStringLiteral("Error Log")), 0);
  EXPECT_EQ(Count(QStringLiteral("DeleteLog"), QStringLiteral("Reason LIKE 'Removed from ''Error Log''%' AND "
                                                              "DocumentName = 'inbox/doc.xml'")),
            1);
}

}  // namespace
