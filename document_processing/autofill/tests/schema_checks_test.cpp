// The schema checks of a reporting document against the program's schema: a valid document, a
// too-long text and a text that is no date (strict and relaxed), a missing schema, a schema that
// cannot be used, and the reporter completion that stays in the document. One document holds
// every element and attribute that the engine reads from a reporting document or writes into
// one, and passes the program's schema as xmllint reads it and as the program's check does.

#include "document_processing/autofill/schema_checks.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "document_processing/autofill/tests/autofill_test_support.h"
#include "document_processing/validation/content_validation.h"
#include "foundation/program_folders.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

using namespace autofill_test;

namespace {

// Inside goes into the invoice properties, After behind them.
QString Document(const QString& Inside, const QString& Reporter = QStringLiteral("<ReporterID>REP</ReporterID>"),
                 const QString& After = QString()) {
  // The three texts go in by one arg() call, so a "%" in one of them is not read as a marker. A
  // null Reporter leaves the document without any reporter, which the tests of the completion rely
  // on.
  return QStringLiteral("<?xml version=\"1.0\"?><ReportingDocument>%1<TransactionDate>2024-02-15</TransactionDate>"
                        "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber>%2</InvoiceProperties>%3"
                        "</ReportingDocument>")
      .arg(Reporter, Inside, After);
}

// Turns the schema check on for each test and lets a test swap the program folder, from which the
// schema is read. That folder is set through a free function, not through a member, so it has to
// be put back.
class SchemaChecks : public AutoFillFixture {
 protected:
  void SetUp() override {
    // The base class comes first, as the settings used on the next line belong to it.
    AutoFillFixture::SetUp();
    settings.Set(rsDoXMLSchemaValidation, QStringLiteral("1"));
  }
  void TearDown() override {
    // Drops the folder a test may have set, so that a later test does not look for its schema in
    // this one's temporary folder.
    SetProgramFolder(QString());
    AutoFillFixture::TearDown();
  }
  // A program folder of its own, holding the given schema text (none for a null text).
  QString ProgramFolderWith(const QByteArray& Schema) {
    // A new folder per call, returned so that the tests can build the paths they expect from it.
    const QString folder = dovrin::test::NewTempFolder();
    // Null and empty differ here: a null text leaves the schema file out altogether, while an
    // empty but non-null one would create an empty file.
    if (!Schema.isNull()) {
      // The file object ends with this block, which closes the file and flushes its content before
      // the folder is put to use.
      QFile file(QDir(folder).filePath(QStringLiteral("ReportingDocument.xsd")));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Schema);
    }
    // From here on ProgramFolder() is expected to lead to the new folder, also for helpers such as
    // ProgramSchema() and XmllintFindings().
    SetProgramFolder(folder);
    return folder;
  }
  // Reads from the folder in force at the moment of the call, so it has to run before a test swaps
  // the folder.
  QByteArray ProgramSchema() {
    // The name is simply appended, which relies on ProgramFolder() ending with a separator.
    QFile file(ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

// Each row goes through both checks. "GERMANY" as a country and 31.03.2024 as a date fail the
// strict check but pass the relaxed one; a document type "x" fails both, so relaxed does not mean
// unchecked.
TEST_F(SchemaChecks, StrictAndRelaxedChecksTellValidFromInvalidDocuments) {
  struct Case {
    const char* name;
    QString xml;
    // Expected of SchemaValidation(), which answers through ErrorsInValidation and the findings.
    bool strictValid;
    // Expected of SchemaValidationLight(), which answers through its return value, a message and
    // an error flag.
    bool lightValid;
  };
  const Case cases[] = {
      {"valid", Document(QStringLiteral("<DocumentType>0</DocumentType>")), true, true},
      {"country past its length",
       Document(QStringLiteral("<DocumentType>0</DocumentType>"), QStringLiteral("<ReporterID>REP</ReporterID>"),
                QStringLiteral("<VATReturn><VATReturnCountry>GERMANY</VATReturnCountry></VATReturn>")),
       false, true},
      {"exchange-rate date that is no date",
       Document(QStringLiteral("<ExchangeRateDate>31.03.2024</ExchangeRateDate><DocumentType>0</DocumentType>")), false,
       true},
      {"document type that is no number", Document(QStringLiteral("<DocumentType>x</DocumentType>")), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Findings pile up over the rows because the fixture lives for the whole test, so each row
    // compares with the count it started from.
    const auto before = Findings().size();
    // The two checks get a document each, since the strict one may change its document and sets
    // its error flag.
    auto strict = Load(c.xml);
    SchemaValidation(*strict, &log.log);
    const auto findings = Findings();
    EXPECT_EQ(strict->ErrorsInValidation, !c.strictValid);
    if (!c.strictValid) {
      // An ASSERT, as back() on an empty list would be undefined.
      ASSERT_EQ(findings.size(), before + 1);
      // The long message is the short one followed by a space and the details. Only the fixed part
      // is compared, because the details depend on the validator's wording.
      EXPECT_TRUE(findings.back().Message.startsWith("XML reporting document was not validated. ")) << findings.back().Message.toStdString();
      EXPECT_EQ(findings.back().ShortMessage, "XML reporting document was not validated.");
      EXPECT_EQ(findings.back().MessageType, etError);
    } else {
      // A valid document must leave no trace, not even a warning.
      EXPECT_EQ(findings.size(), before);
    }

    auto light = Load(c.xml);
    QString message;
    // Starts as true so that a valid document shows the check writing false into it.
    bool isError = true;
    EXPECT_EQ(SchemaValidationLight(*light, message, isError), c.lightValid) << message.toStdString();
    // For these rows the flag mirrors the return value. The tests of an absent and of a broken
    // schema below show the other pairing, where both are false.
    EXPECT_EQ(isError, !c.lightValid);
    if (!c.lightValid) {
      EXPECT_TRUE(message.startsWith("XML reporting document was not validated. ")) << message.toStdString();
    }
  }
}

// Works in a folder of its own, so that the file looked for at the end can only come from this
// run.
TEST_F(SchemaChecks, TheRelaxedCheckLeavesNoSchemaFileBehind) {
  // The argument is evaluated before the helper's body runs, so the schema is still read from the
  // original folder and then written into the new one.
  const QString folder = ProgramFolderWith(ProgramSchema());
  auto document = Load(Document(QStringLiteral("<DocumentType>0</DocumentType>")));
  QString message;
  bool isError = false;
  // The check has to succeed first; a run that stopped early would leave no file either and prove
  // nothing about the tidying up.
  EXPECT_TRUE(SchemaValidationLight(*document, message, isError)) << message.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("temp/ReportingDocumentLight.xsd"))));
}

// The document type "x" fails both checks when a schema is there. That it raises no error here
// shows that nothing was checked, not that the document passed.
TEST_F(SchemaChecks, AMissingSchemaIsAWarningAndChecksNothing) {
  const QString folder = ProgramFolderWith(QByteArray());
  auto document = Load(Document(QStringLiteral("<DocumentType>x</DocumentType>")));
  SchemaValidation(*document, &log.log);
  const auto findings = Findings();
  // Guards the index below and also demands that the absence is reported once only.
  ASSERT_EQ(findings.size(), 1u);
  // The message quotes the full path, so the expected path is built from the very folder that the
  // helper returned.
  EXPECT_EQ(findings[0].Message, QStringLiteral("No schema to check. (File not found \"%1\")")
                                     .arg(QDir(folder).filePath(QStringLiteral("ReportingDocument.xsd"))));
  EXPECT_EQ(findings[0].MessageType, etWarning);
  EXPECT_FALSE(document->ErrorsInValidation);

  QString message;
  // Set to true beforehand, so that the false expected below must have been written by the check.
  bool isError = true;
  // Return value and flag together tell three outcomes apart: true and false is valid, false and
  // true is invalid, false and false means that the document was not checked.
  EXPECT_FALSE(SchemaValidationLight(*document, message, isError));
  EXPECT_EQ(message, "No schema to check");
  EXPECT_FALSE(isError);
}

// A schema file that exists but is not well-formed XML. The strict check treats this as an error
// of the document, unlike an absent file, which is only a warning.
TEST_F(SchemaChecks, ADocumentThatCannotBeValidatedFails) {
  // The text breaks off inside its first tag, so no parser can make a schema of it. The returned
  // folder is not needed here.
  ProgramFolderWith("<xs:schema this is no schema");
  // The document itself is valid, as the first row of the table above shows, so the failure can
  // only come from the schema.
  auto document = Load(Document(QStringLiteral("<DocumentType>0</DocumentType>")));
  SchemaValidation(*document, &log.log);
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  // A beginning of its own, different from "XML reporting document was not validated.", lets a
  // reader tell a broken check from a failed document.
  EXPECT_TRUE(findings[0].Message.startsWith("Unable to validate XML document. ")) << findings[0].Message.toStdString();
  EXPECT_EQ(findings[0].MessageType, etError);
  // A document that could not be checked is marked just like an invalid one, so that it does not
  // go on as if it had passed.
  EXPECT_TRUE(document->ErrorsInValidation);

  QString message;
  bool isError = true;
  // The relaxed check returns false without raising the flag. A caller that looks at the flag
  // alone would miss that no validation took place, so the return value has to be read as well.
  EXPECT_FALSE(SchemaValidationLight(*document, message, isError));
  EXPECT_TRUE(message.startsWith("Unable to validate XML document. ")) << message.toStdString();
  EXPECT_FALSE(isError);
}

// The document would betray a check in two ways: its type "x" would bring a finding, and its
// absent reporter would be filled in.
TEST_F(SchemaChecks, OffUnlessTheSettingAsksNotEvenCompletingTheReporter) {
  // SetUp() has switched the setting on, so it has to be switched off again here.
  settings.Set(rsDoXMLSchemaValidation, QStringLiteral("0"));
  // The null second argument replaces the default reporter, which leaves the document without a
  // ReporterID.
  auto document = Load(Document(QStringLiteral("<DocumentType>x</DocumentType>"), QString()));
  SchemaValidation(*document, &log.log);
  EXPECT_TRUE(Findings().empty());
  EXPECT_TRUE(Texts(*document, "/ReportingDocument/ReporterID").isEmpty());
}

// The reporter is completed before the schema has its say, and the completion is not taken back
// when the document fails. Code behind the check may therefore find a reporter that was not
// delivered.
TEST_F(SchemaChecks, TheCompletedReporterStaysEvenWhenTheDocumentFails) {
  // The supplier is the only party in the document, and its identifier and name are what the
  // reporter receives. The date "nonsense" makes the strict check fail.
  const QString parties = QStringLiteral(
      "<SupplierID>SUP</SupplierID><SupplierData><Name>Supplier</Name><Country>BE</Country></SupplierData>"
      "<DocumentType>0</DocumentType><ExchangeRateDate>nonsense</ExchangeRateDate>");
  auto document = Load(Document(parties, QString()));
  SchemaValidation(*document, &log.log);
  // Checked first, as the expectations below only mean something for a document that did fail.
  EXPECT_TRUE(document->ErrorsInValidation);
  // Comparing with a list of one also shows that the element was added once and not twice.
  EXPECT_EQ(Texts(*document, "/ReportingDocument/ReporterID"), QStringList{"SUP"});
  EXPECT_EQ(Texts(*document, "/ReportingDocument/ReporterData/Name"), QStringList{"Supplier"});
  // The XML declaration of Document() names no encoding, yet the document carries this one
  // afterwards.
  EXPECT_EQ(document->GetInterface()->OwnerDocument()->DOMDocument().Encoding(), "ISO-8859-1");
}

// Goes through ValidateContent() rather than calling the schema check directly, so it covers the
// way from the failed check to the stored finding.
TEST_F(SchemaChecks, AValidatedDocumentThatFailsTheSchemaIsKeptWithItsFinding) {
  auto document = Load(Document(QStringLiteral("<ExchangeRateDate>31.03.2024</ExchangeRateDate><DocumentType>0</DocumentType>")));
  document->SetXMLFileName(QStringLiteral("late.xml"));
  // The failed schema check has to reach the caller as the overall result, even though the
  // document has been written to the error log.
  EXPECT_EQ(ValidateContent(*document, &log.log, nullptr, m.get()), kValidationFailed);
  // The row has to hold both the message and the document: the date 31.03.2024 is searched in the
  // XML column, where it stands as delivered. The "%" after the message leaves room for the
  // validator's details, and a count of 1 rules out a second row for the same failure.
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE Message LIKE "
                                                      "'XML reporting document was not validated.%' AND XML LIKE '%31.03.2024%'"))
                .toInt(),
            1);
}

// The company data of the reporter, the supplier and the customer, with one VAT registration.
#define COMPANY_DATA                                                                                          \
  "<UserID>C1</UserID><Name>Name</Name><Address>Street</Address><ZIP>1000</ZIP><City>City</City>"             \
  "<Country>BE</Country><Telephone>1</Telephone><Fax>2</Fax><Email>a@b.example</Email>"                     \
  "<RegisterOfCommerce>R</RegisterOfCommerce><HouseNumber>1</HouseNumber><POBox>9</POBox>"                  \
  "<VATNumber><VATNumber>BE0123456749</VATNumber><VATNumberCountry>BE</VATNumberCountry>"                   \
  "<VATNumberType>1</VATNumberType><NameRepresentative>N</NameRepresentative>"                              \
  "<AddressRepresentative>A</AddressRepresentative><HouseNumberRepresentative>2</HouseNumberRepresentative>" \
  "<ZIPRepresentative>Z</ZIPRepresentative><CityRepresentative>C</CityRepresentative>"                      \
  "<TelephoneRepresentative>T</TelephoneRepresentative><FaxRepresentative>F</FaxRepresentative>"            \
  "<EmailRepresentative>E</EmailRepresentative><TaxNumber>TX</TaxNumber>"                                   \
  "<TaxNumberCountry>BE</TaxNumberCountry></VATNumber>"

// The goods details of an invoice line and of a delivered Intrastat line.
#define INTRASTAT_DETAIL                                                                                          \
  "<IntrastatCode>84713000</IntrastatCode><AdditionalDescription>Laptops</AdditionalDescription>"             \
  "<Quantity1>12.5</Quantity1><Unit1>KG</Unit1><Quantity2>3</Quantity2><Unit2>p/st</Unit2>"                   \
  "<DetailValues><CommercialValue>100</CommercialValue><StatisticalValue>110</StatisticalValue>"              \
  "<HireWorkValue>0</HireWorkValue></DetailValues><DetailValues><CommercialValue>120</CommercialValue>"       \
  "</DetailValues><ModeOfTransport>3</ModeOfTransport><DeliveryConditions>DAP</DeliveryConditions>"           \
  "<LineCountryDispatch>BE</LineCountryDispatch><LineCountryArrival>NL</LineCountryArrival>"                  \
  "<RegionDispatch>1</RegionDispatch><HarbourDispatch>BEANR</HarbourDispatch><RegionArrival>2</RegionArrival>" \
  "<HarbourArrival>NLRTM</HarbourArrival><CountryOrigin>CN</CountryOrigin>"                                   \
  "<DataReferenceDocument>INV-0</DataReferenceDocument><DataReferenceDocumentLine>1</DataReferenceDocumentLine>" \
  "<ServiceCode>S</ServiceCode><ItemType>1</ItemType><NationalityTransportVehicle>BE</NationalityTransportVehicle>"

// Every element and attribute of a reporting document that the engine reads or writes: the
// format's node types with all their elements and attributes; the attributes of an SAP extract
// (its document type, reference document, tax country, header text and transfer VAT number on
// the document reference, each line's third currency and its VAT code's tax country) and the
// other piece's tax country that the split per currency writes; the base and tax amounts of an
// SAP FI extract; the tax date of a document as its transaction date's additional date; what
// auto-fill writes (a second generic VAT code in front of the one the line had, a transaction per
// main combination, the reverse-charge mark, the MOSS lines) and the UUID element under the name
// the program writes into the document's text.
const char* const kEveryElement =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<ReportingDocument Action=\"Add\">"
    "<ReporterID>REP</ReporterID><ReporterData>" COMPANY_DATA "</ReporterData>"
    "<CountryVATNumberUsedByReporter>BE</CountryVATNumberUsedByReporter><VATCode>S21</VATCode><VATCode2>S06</VATCode2>"
    "<TransactionDate OriginalTransactionDate=\"2024-03-10\" CorrectionDocumentType=\"1\""
    " AdditionalTransactionDate=\"2024-03-20\">2024-03-15</TransactionDate>"
    "<IncomingPostingDate>2024-03-15</IncomingPostingDate>"
    "<InvoiceProperties>"
    "<InvoiceNumber>SAP-1|2</InvoiceNumber><InvoiceDate>2024-03-15</InvoiceDate><ExchangeRateDate>2024-03-14</ExchangeRateDate>"
    "<SupplierID>SUP</SupplierID><SupplierData>" COMPANY_DATA "</SupplierData>"
    "<CountryVATNumberUsedBySupplier>BE</CountryVATNumberUsedBySupplier><CustomerID>CUS</CustomerID>"
    "<CustomerData>" COMPANY_DATA "</CustomerData><CountryVATNumberUsedByCustomer>NL</CountryVATNumberUsedByCustomer>"
    "<DocumentType>70</DocumentType><OriginalDocumentType>70</OriginalDocumentType>"
    "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>200</TotalValueExclVAT><TotalValue>242</TotalValue>"
    "<TotalValueDeductibleVAT>42</TotalValueDeductibleVAT><TotalValueNonDeductibleVAT>0</TotalValueNonDeductibleVAT>"
    "<TotalValueReversed>0</TotalValueReversed><TotalValueVAT>42</TotalValueVAT></InvoiceValues>"
    "<InvoiceValues><Currency>USD</Currency><TotalValueExclVAT>220</TotalValueExclVAT></InvoiceValues>"
    "<InvoiceValues><Currency>GBP</Currency><TotalValueExclVAT>180</TotalValueExclVAT></InvoiceValues>"
    "<DocumentCurrency>EUR</DocumentCurrency><TaxCurrency>EUR</TaxCurrency>"
    "<ReferenceInvoiceNumber>SAP-0</ReferenceInvoiceNumber><ReferenceInvoiceDate>2024-02-01</ReferenceInvoiceDate>"
    "<AdditionalDocumentReference ReferenceType=\"SOURCE\" ProducedByInvoiceItem=\"1\" SAPDocumentType=\"DR\""
    " ScannedDocumentFileName=\"scan.pdf\" ScannedDocumentFileDescription=\"Scan\" ClearingDocumentNumber=\"CL-1\""
    " ClearingDocumentDate=\"2024-04-15\" ClearingDocumentAmount=\"242\" ClearingDocumentCurrency=\"EUR\""
    " ClearingDocumentAccountInformation=\"BE71096123456769\" ClearingDocumentPayementMethod=\"1\""
    " ReferenceDocument=\"5100000123\" TaxCountry=\"BE\" DocHeadText=\"20.03.2024\""
    " TransferVATNumer=\"NL123456789B01\" Task=\"DELETEORIGINALDOCUMENT\">SAP_FI_Extract_V3</AdditionalDocumentReference>"
    "<AdditionalDocumentReference ReferenceType=\"DISABLEVATRATECHECK\">1</AdditionalDocumentReference>"
    "<IntrastatDocumentData><TransactionType>11</TransactionType><AdditionalTransactionType>1</AdditionalTransactionType>"
    "<CountryDispatch>BE</CountryDispatch><CountryArrival>NL</CountryArrival><VATNumberSupplier>BE0123456749</VATNumberSupplier>"
    "<VATNumberCustomer>NL123456789B01</VATNumberCustomer><FiscalNumber>F</FiscalNumber><ReportingType>D</ReportingType>"
    "</IntrastatDocumentData>"
    "<InvoiceLines ThirdSAPCurrency=\"GBP\">"
    "<Description>Laptops</Description><ValueExclVAT>200</ValueExclVAT><ValueExclVAT>220</ValueExclVAT>"
    "<ItemType>1</ItemType><GoodType>1</GoodType><ValueTaxableBasis>200</ValueTaxableBasis>"
    "<ValueTaxableBasis>220</ValueTaxableBasis><ValueVAT>42</ValueVAT><ValueVAT>46.2</ValueVAT>"
    "<ValueDeductibleVAT>42</ValueDeductibleVAT><ValueDeductibleVAT>46.2</ValueDeductibleVAT>"
    "<ValueNonDeductibleVAT>0</ValueNonDeductibleVAT><ValueNonDeductibleVAT>0</ValueNonDeductibleVAT>"
    "<VATReversed>0</VATReversed><VATReversed>0</VATReversed>"
    "<BaseAmount>200</BaseAmount><BaseAmount>220</BaseAmount><TaxAmount>42</TaxAmount><TaxAmount>46.2</TaxAmount>"
    "<AppliedVATRate>21</AppliedVATRate><AppliedVATCode>S</AppliedVATCode><CountryAppliedVAT>BE</CountryAppliedVAT>"
    "<ExemptionReason>none</ExemptionReason><IntrastatData>" INTRASTAT_DETAIL "</IntrastatData>"
    "<LineFlowType>ICS</LineFlowType><LineVATCode TaxCountry=\"BE\" OtherTaxCountry=\"NL\">S21</LineVATCode>"
    "<LineVATCode2>S21B</LineVATCode2><SequenceNumberToUse>7</SequenceNumberToUse><AccountNumber>700000</AccountNumber>"
    "<AccountNumberVAT>451000</AccountNumberVAT><AccountNumberDeductVAT>411000</AccountNumberDeductVAT>"
    "<AccountNumberNonDeductVAT>611000</AccountNumberNonDeductVAT><AccountNumberReversedVAT>452000</AccountNumberReversedVAT>"
    "<LineGenericVATCode></LineGenericVATCode><LineGenericVATCode>GS21</LineGenericVATCode><Flow>OUT</Flow>"
    "<RefundData><RefundNatureOfitem>010101</RefundNatureOfitem><DescriptionLanguage>EN</DescriptionLanguage>"
    "<RefundDescription>Petrol</RefundDescription><ImportDocumentNumber>IMP-1</ImportDocumentNumber>"
    "<ImportReferenceInformation>R</ImportReferenceInformation><DeductionRate>50</DeductionRate></RefundData>"
    "<ServiceCode>S</ServiceCode><TransactionID>1300</TransactionID><TransactionID>2026</TransactionID>"
    "<ReferenceTaxableBasis>100</ReferenceTaxableBasis><ReferenceVAT>21</ReferenceVAT>"
    "<CountryMainTransaction>BE</CountryMainTransaction>"
    "<Quantity>3</Quantity><Unit>p/st</Unit><ItemIdentifier>SKU-1</ItemIdentifier><ReverseChargeDocument>1</ReverseChargeDocument>"
    "<AdditionalLineInfo InfoType=\"Base doc curr\">200</AdditionalLineInfo>"
    "<AdditionalLineInfo InfoType=\"Tax doc curr\">42</AdditionalLineInfo>"
    "<AdditionalLineInfo InfoType=\"BSegVATNumber\">NL123456789B01</AdditionalLineInfo>"
    "<AdditionalLineInfo InfoType=\"d/c\">H</AdditionalLineInfo>"
    "<ExtraDocumentData><Any kind=\"x\">text<Inner/></Any></ExtraDocumentData>"
    "</InvoiceLines>"
    "<AutoFatturaNumber>AF-1</AutoFatturaNumber><SupplierInvoiceNumber>5100000123</SupplierInvoiceNumber>"
    "<CreditNoteCertificate>1</CreditNoteCertificate><CreditNoteOriginalDocument>SAP-0</CreditNoteOriginalDocument>"
    "<CreditNoteReason>Return</CreditNoteReason><DocumentIndicator>1</DocumentIndicator>"
    "<CashRegisterNumber>K1</CashRegisterNumber>"
    "<BookingInformation><AccountNumber>700000</AccountNumber><Amount>200</Amount><Currency>EUR</Currency>"
    "<VATCode>S21</VATCode><Description>Sales</Description></BookingInformation>"
    "<ExtraDocumentData><Any>text</Any></ExtraDocumentData>"
    "</InvoiceProperties>"
    "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>03</BoxName><BoxValue>200.000000</BoxValue>"
    "<BoxType>1</BoxType><DeclarationType>1</DeclarationType><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
    "<ProducedByVATCode>S21</ProducedByVATCode></VATReturn>"
    "<Ledger><LedgerCountry>BE</LedgerCountry><LedgerType>S</LedgerType><ECommerceData><ECommerceCountry>NL</ECommerceCountry>"
    "</ECommerceData><SequenceNumberToUse>7</SequenceNumberToUse><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
    "<VATCodeExtraDescription>Sales</VATCodeExtraDescription></Ledger>"
    "<IntrastatReturn><IntrastatCountry>BE</IntrastatCountry><ReportingType>D</ReportingType>"
    "<TransactionType>11</TransactionType><AdditionalTransactionType>1</AdditionalTransactionType>"
    "<CountryDispatch>BE</CountryDispatch><CountryArrival>NL</CountryArrival><VATNumberSupplier>BE0123456749</VATNumberSupplier>"
    "<VATNumberCustomer>NL123456789B01</VATNumberCustomer><FiscalNumber>F</FiscalNumber>"
    "<IntrastatDetails>" INTRASTAT_DETAIL "</IntrastatDetails><ProducedByInvoiceItem>1</ProducedByInvoiceItem></IntrastatReturn>"
    "<QuarterlySalesListing><QuarterlySalesListingCountry>BE</QuarterlySalesListingCountry><VATNumber>NL123456789B01</VATNumber>"
    "<Triangulation>false</Triangulation><Amount>200.000000</Amount><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
    "<ListingType>0</ListingType><ListingLineType>1</ListingLineType><ServiceCode>S</ServiceCode></QuarterlySalesListing>"
    "<CutomerListing><CustomerListingCountry>BE</CustomerListingCountry><VATNumberCustomer>BE0123456749</VATNumberCustomer>"
    "<ProducedByInvoiceItem>1</ProducedByInvoiceItem><ListingType>0</ListingType></CutomerListing>"
    "<ReverseChargeListing><ReverseChargeListingCountry>BE</ReverseChargeListingCountry>"
    "<VATNumberCustomer>BE0123456749</VATNumberCustomer><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
    "<ListingType>0</ListingType><Currency>EUR</Currency><TaxableBasis>200.000000</TaxableBasis>"
    "<VATReversed>42.000000</VATReversed></ReverseChargeListing>"
    "<ExtrastatReturn><ExtrastatCountry>BE</ExtrastatCountry><Direction>1</Direction><TransactionType>11</TransactionType>"
    "<ExtrastatDetails><ExtrastatCode>84713000</ExtrastatCode><AdditionalDescription>Laptops</AdditionalDescription>"
    "<LineCountryDispatch>BE</LineCountryDispatch><LineCountryArrival>CH</LineCountryArrival>"
    "<EUCountryDispatch>BE</EUCountryDispatch><EUCountryArrival>NL</EUCountryArrival><Container>true</Container>"
    "<Quantity1>12.5</Quantity1><Unit1>KG</Unit1><Quantity2>3</Quantity2><Unit2>p/st</Unit2>"
    "<ExtrastatDetailValues><CommercialValue>100</CommercialValue><StatisticalValue>110</StatisticalValue>"
    "</ExtrastatDetailValues><ModeOfTransport>3</ModeOfTransport><NationalityTransportMeans>BE</NationalityTransportMeans>"
    "<DeliveryConditions>DAP</DeliveryConditions><RegionDispatch>1</RegionDispatch><HarbourDispatch>BEANR</HarbourDispatch>"
    "<RegionArrival>2</RegionArrival><HarbourArrival>CHBSL</HarbourArrival><CountryOrigin>CN</CountryOrigin>"
    "<CountryCustomsDeclaration>BE</CountryCustomsDeclaration><InternalModeOfTransport>3</InternalModeOfTransport>"
    "<ServiceCode>S</ServiceCode><ItemType>1</ItemType></ExtrastatDetails><ProducedByInvoiceItem>1</ProducedByInvoiceItem>"
    "<EORINRPSI>BE0123456749</EORINRPSI><EORINRPSIAgent>BE0987654321</EORINRPSIAgent>"
    "<CustomsProcedureCode>10</CustomsProcedureCode><PreferentialTreatment>100</PreferentialTreatment>"
    "<VATNumberSupplier>BE0123456749</VATNumberSupplier><VATNumberCustomer>CHE123</VATNumberCustomer>"
    "<FiscalNumber>F</FiscalNumber><StatisticalProcedure>1</StatisticalProcedure></ExtrastatReturn>"
    "<RefundReturn><RefundCountry>BE</RefundCountry><NatureOfItem>010101</NatureOfItem><Description>Petrol</Description>"
    "<DescriptionLanguage>EN</DescriptionLanguage><TaxableBasis>200.000000</TaxableBasis><VAT>42.000000</VAT>"
    "<VATAmount>21.000000</VATAmount><VATDeductible>21.000000</VATDeductible><Currency>EUR</Currency>"
    "<DeductionRate>50</DeductionRate><SupplierVATNumberIssuedBy>NL</SupplierVATNumberIssuedBy>"
    "<SupplierInvoiceIssuedBy></SupplierInvoiceIssuedBy><SupplierCountry>NL</SupplierCountry>"
    "<RefundDocumentType>1</RefundDocumentType><RefundingCountry>NL</RefundingCountry>"
    "<ImportDocumentNumber>IMP-1</ImportDocumentNumber><ImportReferenceInformation>R</ImportReferenceInformation>"
    "<ProRata>100.00</ProRata><ProducedByVATCode>S21</ProducedByVATCode></RefundReturn>"
    "<MossReturn><MOSSReturnCountry>BE</MOSSReturnCountry><TransactionCountry>NL</TransactionCountry></MossReturn>"
    "<OwnReference>OWN-1</OwnReference><ZarnUUID>{0F8FAD5B-D9CB-469F-A165-70867728950E}</ZarnUUID>"
    "<ZARNUUID>{0F8FAD5B-D9CB-469F-A165-70867728950E}</ZARNUUID>"
    "</ReportingDocument>";

// xmllint's verdict on the document against the program's schema: empty when it validates.
QString XmllintFindings(const QByteArray& Document) {
  // A folder per call keeps the documents of several runs apart.
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("document.xml"));
  QFile out(file);
  // Comparing the written size catches a partial write. The text returned is not empty, so a
  // caller that expects a valid document fails with the reason in view.
  if (!out.open(QIODevice::WriteOnly) || out.write(Document) != Document.size()) return QStringLiteral("not written");
  // Closed before the other process starts, as buffered content would otherwise not yet be in the
  // file that xmllint opens.
  out.close();
  QProcess xmllint;
  // --noout keeps the document itself from being printed, and --nonet keeps xmllint from fetching
  // anything over the network. The schema is the one of the current program folder, the same that
  // the program's own check is meant to use.
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                            ProgramFolder() + QStringLiteral("ReportingDocument.xsd"), file});
  // A process that did not start or did not end is reported as text too, so a machine without
  // xmllint cannot pass for a valid document.
  if (!dovrin::test::WaitForEnd(xmllint)) return QStringLiteral("xmllint did not run: ") + xmllint.errorString();
  // The exit code only means something after a normal exit, so both are asked for. xmllint returns
  // 0 when the document validates.
  if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0) return QString();
  // xmllint writes its validation messages to the error channel, not to the standard output.
  return QString::fromLocal8Bit(xmllint.readAllStandardError());
}

// Holds two independent readers against each other. When the engine starts to read or write a new
// element or attribute, it belongs in kEveryElement and in the schema, or this test no longer
// covers it.
TEST_F(SchemaChecks, EveryElementAndAttributeOfTheEnginesDocumentsHasItsPlace) {
  // Compared with an empty text instead of a flag, so that a failure prints what xmllint had to
  // say. It also proves that xmllint runs here, which the refusals further down build on.
  EXPECT_EQ(XmllintFindings(kEveryElement), QString());
  // The text is decoded as UTF-8, which is also the encoding its XML declaration names.
  auto document = Load(QString::fromUtf8(kEveryElement));
  SchemaValidation(*document, &log.log);
  EXPECT_FALSE(document->ErrorsInValidation);
  // Turns each finding into a failure of its own, so that the output names the offending element
  // and not just the flag. It stands before the refused documents, because those add findings to
  // the same log.
  for (const auto& finding : Findings()) ADD_FAILURE() << finding.Message.toStdString();

  // The tax date is an integer where the binding reads one.
  const QByteArray integer = QByteArray(kEveryElement).replace("AdditionalTransactionDate=\"2024-03-20\"",
                                                                "AdditionalTransactionDate=\"1\"");
  // The same attribute thus takes a date and an integer. The strangers below include 20.03.2024,
  // which is neither and has to be refused.
  EXPECT_EQ(XmllintFindings(integer), QString());
  // Strangers are refused by both: an attribute of the line and an element of the VAT code that
  // the engine knows nothing of, an amount that is no number and a second UUID of either name.
  const struct {
    // Shown by SCOPED_TRACE when a row fails, since the checks in the loop are the same for all
    // rows.
    const char* name;
    // Replaced wherever it occurs, and case matters: "<TaxAmount>42</TaxAmount>" hits the first
    // tax amount but not the one of 46.2, and "<ZARNUUID>" does not hit "<ZarnUUID>".
    const char* from;
    // For the UUID rows this adds an empty element beside the one already present: "<ZarnUUID/>"
    // in front of "<ZARNUUID>" makes two of the mixed-case name, and "<ZARNUUID/>" before the
    // closing tag makes two in upper case.
    const char* to;
  } strangers[] = {
      {"line attribute", "<InvoiceLines ThirdSAPCurrency=", "<InvoiceLines Stranger=\"1\" ThirdSAPCurrency="},
      {"VAT-code attribute", "OtherTaxCountry=\"NL\"", "OtherTaxCountry=\"NL\" TaxCode=\"S\""},
      {"tax amount", "<TaxAmount>42</TaxAmount>", "<TaxAmount>42,00</TaxAmount>"},
      {"tax date", "AdditionalTransactionDate=\"2024-03-20\"", "AdditionalTransactionDate=\"20.03.2024\""},
      {"two UUIDs", "<ZARNUUID>", "<ZarnUUID/><ZARNUUID>"},
      {"two upper-case UUIDs", "</ReportingDocument>", "<ZARNUUID/></ReportingDocument>"},
  };
  for (const auto& stranger : strangers) {
    SCOPED_TRACE(stranger.name);
    // Starts from the full document each time, so a refusal can only be due to the one change of
    // this row.
    const QByteArray xml = QByteArray(kEveryElement).replace(stranger.from, stranger.to);
    // Catches a search text that no longer occurs in kEveryElement after an edit there. Without it
    // the unchanged, valid document would be checked and the row would fail for a misleading
    // reason.
    ASSERT_NE(xml, QByteArray(kEveryElement));
    // Any text counts as a refusal, as the exact wording is xmllint's own.
    EXPECT_NE(XmllintFindings(xml), QString());
    // A fresh document per row, so that the error flag read below was set by this row's check.
    auto refused = Load(QString::fromUtf8(xml));
    SchemaValidation(*refused, &log.log);
    // Asked after xmllint's verdict on the same bytes: a stranger that only one of the two refuses
    // shows that the program's check and the schema have drifted apart.
    EXPECT_TRUE(refused->ErrorsInValidation);
  }
}

}  // namespace
