// The topic validators installed in the validation driver: a document's statistical and VAT-book
// findings reach the error log through a whole validation run, and the installation keeps the
// steps installed before.

#include "document_processing/validation/topic_validators.h"

#include "foundation/intrastat_reference.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/tests/topic_validation_fixture.h"

namespace validation_test {
namespace {

// Runs ValidateContent with the installed topic validators behind a counting general step, so a
// test sees the result and the error-log rows of a whole run.
class InstalledValidators : public TopicValidation {
 protected:
  void SetUp() override {
    TopicValidation::SetUp();
    settings.Set(rsAutoFillReporting, QStringLiteral("0"));
    TContentValidationSteps steps;
    // This step records no finding and returns 1, and the tests expect the topic validators to run
    // after it. The rows in the error log therefore come from the rest of the run.
    steps.GeneralValidation = [this](TReportingDocument&, TLog*, TEngineWarehouseDataModule*) {
      ++generalValidations;
      return 1;
    };
    // These steps must be set before the installation, which copies the current ones and replaces
    // only the topic validators. The other way round, this set, which holds just the general step,
    // would overwrite the installed validators.
    SetContentValidationSteps(steps);
    InstallTopicValidators();
  }
  void TearDown() override {
    // The general step has captured this, so it is dropped while the fixture still exists; a later
    // run would otherwise count into a destroyed object.
    SetContentValidationSteps({});
    SetIntrastatDataModuleFactory(nullptr);
    TopicValidation::TearDown();
  }
  // The document is already tied by SetUp to the same warehouse and item buffer that the driver
  // gets here. The answer is the driver's verdict; the findings are read from the warehouse
  // afterwards.
  int Validate(const QString& xml) {
    Load(xml);
    return ValidateContent(doc, &run.log, &buffer, m.get());
  }
  int generalValidations = 0;
};

// The one bad Direction leads to two rows. Reading the field records that X is not among the
// allowed values; turning it into a number then fails, and the text of that failure is recorded
// under EXTRASTAT.
TEST_F(InstalledValidators, AnExtrastatReturnThatCannotBeReadFailsTheDocument) {
  const QString xml = QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-02-14</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>X-1</InvoiceNumber><DocumentType>1</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency></InvoiceValues></InvoiceProperties>"
      "<ExtrastatReturn><ExtrastatCountry>BE</ExtrastatCountry><Direction>X</Direction></ExtrastatReturn>"
      "</ReportingDocument>");
  EXPECT_EQ(Validate(xml), kValidationFailed);
  // A count of 1 shows that the step set before the installation was kept.
  EXPECT_EQ(generalValidations, 1);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Message, QStringLiteral("ReportingType/Direction should be 1, 2, 3, 5, 6 or 7 for extrastat"));
  EXPECT_EQ(f[1].Code, QStringLiteral("EXTRASTAT"));
  EXPECT_EQ(f[1].Message, QStringLiteral("'X' is not a valid integer value"));
}

TEST_F(InstalledValidators, TheSlovakVATBookRunsOnceForTheDocument) {
  const QString xml = QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-02-14</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>X-2</InvoiceNumber><DocumentType>0</DocumentType>"
      "<DocumentIndicator>7</DocumentIndicator><InvoiceValues><Currency>EUR</Currency></InvoiceValues>"
      "<InvoiceLines><Flow>IN</Flow><CountryMainTransaction>SK</CountryMainTransaction></InvoiceLines>"
      "</InvoiceProperties></ReportingDocument>");
  // The document indicator 7 is refused. A second run of the check would record it again, so the
  // count of one row is what proves the single run.
  EXPECT_EQ(Validate(xml), kValidationFailed);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Code, QStringLiteral("VBDOCIND"));
}

TEST_F(InstalledValidators, AnUnknownLedgerCounterpartyEndsTheLedgerChecksBesideTheBoxLines) {
  const QString ledger = QStringLiteral(
      "<Ledger><LedgerCountry>DE</LedgerCountry><LedgerType>S</LedgerType></Ledger>");
  // The marker %1 stands twice and arg replaces both, so the document holds two equal German
  // ledgers. With no CustomerData and no invoice lines, the first ledger raises at its
  // counterparty, before the check for lines that it would fail next.
  const QString xml = QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-02-14</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>X-4</InvoiceNumber><DocumentType>0</DocumentType>"
      "<CustomerID>NOBODY</CustomerID><InvoiceValues><Currency>EUR</Currency></InvoiceValues></InvoiceProperties>"
      "<VATReturn><BoxType>X</BoxType></VATReturn>%1%1</ReportingDocument>")
      .arg(ledger);
  EXPECT_EQ(Validate(xml), kValidationFailed);
  const auto f = Findings();
  // The second ledger is not checked: one counterparty finding, no missing invoice lines.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Code, QStringLiteral("BOXTYPE"));
  EXPECT_EQ(f[1].Code, QStringLiteral("LEDGERS"));
  EXPECT_EQ(f[1].Message, QStringLiteral("Unknown customer for sales ledger."));
}

TEST_F(InstalledValidators, AnIntrastatReturnThatRaisesEndsTheIntrastatChecks) {
  AddCode("84713000", "p/st", "Portable automatic data-processing machines, weighing not more than 10 kg");
  const QString detail = QStringLiteral(
      "<IntrastatDetails><IntrastatCode>84713000</IntrastatCode><Quantity1>12</Quantity1><Unit1>KG</Unit1>"
      "<Quantity2>6</Quantity2><Unit2>p/st</Unit2><DetailValues><CommercialValue>5400</CommercialValue>"
      "</DetailValues><ModeOfTransport>1</ModeOfTransport></IntrastatDetails>");
  const QString intrastatReturn = QStringLiteral(
      "<IntrastatReturn><IntrastatCountry>AT</IntrastatCountry><ReportingType>1</ReportingType>"
      "<TransactionType>11</TransactionType><CountryArrival>DE</CountryArrival><CountryDispatch>AT</CountryDispatch>%1</IntrastatReturn>").arg(detail);
  // Both returns carry transport mode 1 for AT, so the second would raise the same message if it
  // were checked; one row means that the exception ended the loop.
  const QString xml = QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-02-14</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>X-3</InvoiceNumber><DocumentType>0</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency></InvoiceValues></InvoiceProperties>%1%1</ReportingDocument>")
      .arg(intrastatReturn);
  EXPECT_EQ(Validate(xml), kValidationFailed);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);  // the second return is not checked
  EXPECT_EQ(f[0].Code, QStringLiteral("INTRASTAT"));
  EXPECT_EQ(f[0].Message, QStringLiteral("Sea transport is not possible for AT"));
}

// A correction written to nodes of the earlier binding would not show in the document bound at the
// end, so the codes are read back from that one.
TEST_F(InstalledValidators, CorrectionsAfterTheValueSetsMovedReachTheDocument) {
  AddCode("84713000", "p/st", "Portable automatic data-processing machines, weighing not more than 10 kg");
  AddCode("09012100", "-", "Roasted coffee, not decaffeinated");
  // The first British return brings the pound set to the front and so binds the document anew;
  // the codes of the second return and of the British Extrastat return, whose sets are already
  // in pounds, are corrected after that.
  const QString intrastatReturn = QStringLiteral(
      "<IntrastatReturn><IntrastatCountry>GB</IntrastatCountry><ReportingType>1</ReportingType>"
      "<TransactionType>11</TransactionType><CountryArrival>DE</CountryArrival><CountryDispatch>GB</CountryDispatch>"
      "<IntrastatDetails><IntrastatCode>%1</IntrastatCode><Quantity1>12</Quantity1><Unit1>KG</Unit1>"
      "<Quantity2>6</Quantity2><Unit2>p/st</Unit2><DetailValues><CommercialValue>5400</CommercialValue></DetailValues>"
      "<DetailValues><CommercialValue>4800</CommercialValue></DetailValues><ModeOfTransport>3</ModeOfTransport>"
      "<DeliveryConditions>DAP</DeliveryConditions></IntrastatDetails></IntrastatReturn>");
  const QString extrastatReturn = QStringLiteral(
      "<ExtrastatReturn><ExtrastatCountry>GB</ExtrastatCountry><CustomsProcedureCode>4000</CustomsProcedureCode>"
      "<Direction>3</Direction><PreferentialTreatment>100</PreferentialTreatment>"
      "<StatisticalProcedure>0</StatisticalProcedure><TransactionType>11</TransactionType><ExtrastatDetails>"
      "<Container>false</Container><CountryCustomsDeclaration>GB</CountryCustomsDeclaration>"
      "<CountryOrigin>BR</CountryOrigin><ExtrastatCode>09012100</ExtrastatCode>"
      "<InternalModeOfTransport>3</InternalModeOfTransport><LineCountryArrival>GB</LineCountryArrival>"
      "<LineCountryDispatch>BR</LineCountryDispatch><ModeOfTransport>1</ModeOfTransport><Quantity1>1200</Quantity1>"
      "<Unit1>KG</Unit1><ExtrastatDetailValues><CommercialValue>5400</CommercialValue>"
      "<StatisticalValue>5400</StatisticalValue></ExtrastatDetailValues><ExtrastatDetailValues>"
      "<CommercialValue>4800</CommercialValue><StatisticalValue>4800</StatisticalValue></ExtrastatDetailValues>"
      "</ExtrastatDetails></ExtrastatReturn>");
  // The header lists the euro set before the pound set, 5400 and 4800, and the details follow the
  // same order; this is why the first British return has to move the sets.
  const QString xml = QStringLiteral(
      "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2019-06-03</TransactionDate>"
      "<InvoiceProperties><InvoiceNumber>X-5</InvoiceNumber><DocumentType>1</DocumentType>"
      "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>5400</TotalValueExclVAT></InvoiceValues>"
      "<InvoiceValues><Currency>GBP</Currency><TotalValueExclVAT>4800</TotalValueExclVAT></InvoiceValues>"
      "</InvoiceProperties>%1%2%3</ReportingDocument>")
      .arg(intrastatReturn.arg(QStringLiteral("84713000")), intrastatReturn.arg(QStringLiteral("8471.30.00")),
           extrastatReturn);
  EXPECT_EQ(Validate(xml), kValidationValid) << Messages().join(QLatin1Char('\n')).toStdString();
  // The second return arrived with 8471.30.00 and must end as 84713000. The first was given in
  // that form already, so it would prove nothing.
  EXPECT_EQ(Bound("//IntrastatReturn[2]/IntrastatDetails/IntrastatCode"), QStringLiteral("84713000"));
  // The eight digits 09012100 are filled up with two zeros to ten for the Extrastat return.
  EXPECT_EQ(Bound("//ExtrastatDetails/ExtrastatCode"), QStringLiteral("0901210000"));
}

TEST_F(InstalledValidators, TheReferenceDataAreMadeWhenTheFieldConversionFirstAsks) {
  // SetUp has already made the module, so it is released and given a new file to bring back the
  // state before first use. The fixture's reference still holds the earlier pointer, so this test
  // does not use it.
  ReleaseIntrastatDataModule();
  dovrin::test::UseNewReferenceFile();
  ASSERT_NE(IntrastatDataModule(), nullptr);
  EXPECT_EQ(IntrastatDataModule(), GlobalIntrastatDataModule());
}

}  // namespace
}  // namespace validation_test
