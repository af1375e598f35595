// The content-validation driver and the recording of findings and field changes, on a real
// warehouse file, with small real implementations of the general validation and of auto-fill.

#include "document_processing/validation/content_validation.h"

#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/transaction_types.h"
#include "intrastat/reference/intrastat_item_buffer.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/tests/run_log.h"
#include "tests/support/test_environment.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace warehouse_test;
using store_test::Row;

namespace {

using validation_test::RunLog;

// Auto-fill as far as these tests need it: the closed-period check of each VAT-return country,
// and the schema check against the program's schema.
class FillingAutoFill : public store_test::TestAutoFill {
 public:
  // Counts the call and notes the company before it can return, so a test can tell whether the
  // driver got this far and with which company. A preset answer other than kValidationValid is
  // given back at once, without the closed-period check; recordBeforeAnswer puts an error on
  // record first.
  int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log, TEngineWarehouseDataModule* m) override {
    ++calls;
    companyAsked = CompanyID;
    if (answer != kValidationValid) {
      if (recordBeforeAnswer) AddError(Document, Log, etLINEVATCO1, QString(), QString(), QStringLiteral("line"), etError, QString());
      return answer;
    }
    const TDateTime date = GetTransactionDate(Document);
    const auto list = Document.GetInterface()->VATReturn();
    for (int i = 0; i < list->Count(); ++i) {
      const TCountry country = CodeToCountry(list->Items(i)->VATReturnCountry());
      TDateTime start = 0, end = 0;
      // The period is looked up by the transaction date for the country of each VATReturn element.
      // The first closed period returns, so a document with several boxes for a closed country
      // still gets a single finding.
      if (ReturnHistories().VATReturnHistoryExistsOnDate(*m, CompanyID, country, date, start, end)) {
        auto ymd = [](TDateTime d) { return SerialToDate(d).toString(QStringLiteral("yyyy-MM-dd")); };
        // After the error type come the additional document reference, the tag value and the
        // message; the last argument becomes the SubType. The tests below read these back from the
        // columns of [Error Log], so the order matters.
        AddError(Document, Log, etPERCLOSED, QString(), ymd(date),
                 QStringLiteral("%1 (%2) since a VAT Return was already made in %3 (used VAT Code: %4) between %5 and %6")
                     .arg(QStringLiteral("This period is already closed"), ymd(date), CountryToCode(country),
                          list->Items(i)->ProducedByVATCode(), ymd(start), ymd(end)),
                 etError, QStringLiteral("This period is already closed"));
        return kValidationFailed;
      }
    }
    return kValidationValid;
  }
  // Works on a fresh parse of the document's XML, and only with the setting at 1 and a log given.
  // It returns nothing, so a failed check reaches the driver only through the error recorded here.
  void SchemaValidation(TReportingDocument& Document, TLog* Log) override {
    if (StoreSetting(rsDoXMLSchemaValidation) != QLatin1String("1") || !Log) return;
    TDomDocument dom;
    dom.LoadXml(Document.GetInterface()->OwnerDocument()->XML());
    TDomSchemaCache schemas;
    schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
    const TDomParseError error = schemas.Validate(dom);
    if (error.ErrorCode != 0) {
      AddError(Document, Log, etNoType, QString(), QString(),
               QStringLiteral("%1 %2").arg(QStringLiteral("XML reporting document was not validated."), error.Reason),
               etError, QStringLiteral("XML reporting document was not validated."));
    }
  }
  // Leaves the document as it is and only counts, so that a test can see whether the driver came
  // as far as reversing signs: 1 after one valid document, 0 after a failed one.
  void ReverseSignsOfCreditDocument(TReportingDocument&) override { ++reversals; }
  int answer = kValidationValid;
  bool recordBeforeAnswer = false;
  int calls = 0;
  // Starts at -2 because -1 already means an unknown company in the lookup below; an untouched
  // value can thus be told from a call with an unknown company.
  int companyAsked = -2;
  int reversals = 0;
};

// The general validation as far as these tests need it: an empty document stops, an unknown
// reporter fails.
int SmallGeneralValidation(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule* m) {
  const auto root = Document.GetInterface();
  const auto properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
  // All three fields must be empty for a stop. One filled field is enough to send the document on
  // to the reporter lookup, where it can fail with a finding instead of stopping silently.
  if (store_test::ChildText(root, "ReporterID").isEmpty() && store_test::ChildText(root, "TransactionDate").isEmpty() &&
      store_test::ChildText(properties, "InvoiceDate").isEmpty())
    return kValidationStop;
  const QString reporter = store_test::ChildText(root, "ReporterID");
  // Stays 0 when the transaction date cannot be read: the exception is swallowed below, so the
  // reporter lookup decides the result and not the date.
  TDateTime date = 0;
  try {
    date = ParseISOOrDottedDate(store_test::ChildText(root, "TransactionDate"));
  } catch (const Exception&) {
  }
  // The lookup is handed -1 as its last argument, and a result of -1 is taken to mean that no
  // company has this code.
  if (TCompanyStore(*m).GetCompanyID(reporter, date, -1) == -1) {
    AddError(Document, Log, etREPDATA, QString(), QString(), QStringLiteral("Unknown user: ") + reporter, etError,
             QStringLiteral("Unknown user"));
    return kValidationFailed;
  }
  return kValidationValid;
}

// Builds the document that the tests vary. The reporter is also the supplier, which makes CUST9
// the partner, and the amount fills both the value set and the line. Return elements go in through
// extra, after InvoiceProperties. rootAttributes is pasted directly behind the element name, so it
// must begin with a space.
QString Document(const QString& reporter = QStringLiteral("REP1"), const QString& amount = QStringLiteral("100.5"),
                 const QString& extra = QString(), const QString& rootAttributes = QString()) {
  // One arg call with four values fills the markers in a single pass, so a percent sign inside an
  // inserted value is not mistaken for another marker.
  return QStringLiteral(
             "<ReportingDocument%4><ReporterID>%1</ReporterID><TransactionDate>2021-05-06</TransactionDate>"
             "<InvoiceProperties><InvoiceNumber>INV-77</InvoiceNumber><InvoiceDate>2021-05-06</InvoiceDate>"
             "<SupplierID>%1</SupplierID><CustomerID>CUST9</CustomerID><DocumentType>0</DocumentType>"
             "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>%2</TotalValueExclVAT></InvoiceValues>"
             "<InvoiceLines><ValueExclVAT>%2</ValueExclVAT><LineVATCode>V21</LineVATCode></InvoiceLines>"
             "</InvoiceProperties>%3<ZarnUUID>{0A1B2C3D-0000-4000-8000-000000000001}</ZarnUUID></ReportingDocument>")
      .arg(reporter, amount, extra, rootAttributes);
}

// The BoxName element is searched for by its exact text in a later test that derives boxes 01 and
// 02 from this one; changing its spelling here would make that replacement do nothing.
const QString kBox = QStringLiteral(
    "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>03</BoxName><BoxValue>100.5</BoxValue>"
    "<BoxType>B</BoxType><ProducedByInvoiceItem>1</ProducedByInvoiceItem><ProducedByVATCode>V21</ProducedByVATCode>"
    "</VATReturn>");

// Each test gets a new warehouse with one Belgian company, REP1, and a driver that has the general
// validation as its only step. Tests that need more steps add them to this set. The document
// object is shared by all Validate calls of a test, and so are the run log and the [Error Log]
// table, which keep growing until a test clears them.
class ContentValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES "
                                   "('REP1', 'Reporter', 'BE', 1, -1)"));
    // The database assigns the ID, so it is read back to be compared with the company that
    // auto-fill is asked about.
    reporterID = Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
    TContentValidationSteps steps;
    steps.GeneralValidation = SmallGeneralValidation;
    SetContentValidationSteps(steps);
  }
  // The steps are held outside the fixture, and tests install lambdas that refer to their own
  // local variables. Emptying the steps here keeps a later test from calling into variables that
  // are gone.
  void TearDown() override { SetContentValidationSteps({}); }
  // Loads the text into the shared document and runs the driver on it. The two file names are
  // recorded with a finding, as [Document Name] and [Error Path], and the first also appears in
  // the opening and closing lines of the run log.
  int Validate(const QString& xml, TLog* log) {
    doc.SetXMLFileName(QStringLiteral("in/doc.xml"));
    doc.SetXMLErrorFileName(QStringLiteral("errors/doc.xml"));
    doc.LoadFromXMLString(xml);
    return ValidateContent(doc, log, &buffer, m.get());
  }
  int Rows() { return store_test::Count(*m, QStringLiteral("Error Log")); }

  store_test::SettingsScope settings;
  FillingAutoFill autoFill;
  // Holds the address of autoFill and therefore has to be declared after it: members are destroyed
  // in reverse order, so this one goes first.
  store_test::EngineParts parts{&autoFill};
  std::unique_ptr<TEngineWarehouseDataModule> m;
  int reporterID = 0;
  TReportingDocument doc;
  TIntrastatItemBuffer buffer;
  RunLog run;
};

// Follows a document all the way through: the general validation knows REP1, auto-fill is asked
// with the ID of that company, the signs step runs once, and the log holds just the opening and
// closing lines.
TEST_F(ContentValidation, ValidDocumentGoesOnWithTheReportersCompany) {
  EXPECT_EQ(Validate(Document(), &run.log), kValidationValid);
  EXPECT_EQ(autoFill.companyAsked, reporterID);
  EXPECT_EQ(autoFill.reversals, 1);
  EXPECT_EQ(run.lines, (QStringList{"*** Validating in/doc.xml", "--- Validation ok for in/doc.xml"}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(doc.IntrastatItemBuffer(), &buffer);
  EXPECT_EQ(doc.RunDataModule(), nullptr);  // the run's module is kept only while the run lasts
}

TEST_F(ContentValidation, WithoutARunLogNothingIsChecked) {
  // NOBODY is an unknown reporter and would fail with a log, as the next test shows. Using it here
  // proves that the valid answer comes from skipping the checks, not from passing them.
  EXPECT_EQ(Validate(Document(QStringLiteral("NOBODY")), nullptr), kValidationValid);
  EXPECT_EQ(autoFill.calls, 0);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ContentValidation, MissingReporterFailsWithItsFinding) {
  EXPECT_EQ(Validate(Document(QStringLiteral("NOBODY")), &run.log), kValidationFailed);
  EXPECT_TRUE(run.lines.contains(QStringLiteral("Error: Unknown user: NOBODY")));
  // The general validation has already failed, so auto-fill must not be reached with a company
  // that does not exist.
  EXPECT_EQ(autoFill.calls, 0);
  const QVariantList r = Row(*m, QStringLiteral("SELECT Message, SubType, ErrorID, [Reporter ID], [Invoice Number], "
                                                "[Document Name], [Error Path], XML, [Partner ID] FROM [Error Log]"));
  ASSERT_EQ(r.size(), 9);
  EXPECT_EQ(r[0].toString(), QStringLiteral("Unknown user: NOBODY"));
  EXPECT_EQ(r[1].toString(), QStringLiteral("Unknown user"));
  // The ErrorID column holds the name of the error type without its et prefix, here for etREPDATA.
  EXPECT_EQ(r[2].toString(), QStringLiteral("REPDATA"));
  EXPECT_EQ(r[3].toString(), QStringLiteral("NOBODY"));
  EXPECT_EQ(r[4].toString(), QStringLiteral("INV-77"));
  EXPECT_EQ(r[5].toString(), QStringLiteral("in/doc.xml"));
  EXPECT_EQ(r[6].toString(), QStringLiteral("errors/doc.xml"));
  // The row carries the whole original text of the document, so the expected value is taken from
  // the document object and not from the literal that was loaded.
  EXPECT_EQ(r[7].toString(), doc.OriginalXMLString());
  EXPECT_EQ(r[8].toString(), QStringLiteral("CUST9"));  // the reporter is the supplier: the customer is the partner
  EXPECT_TRUE(doc.ErrorsInValidation);
}

TEST_F(ContentValidation, BadAmountFailsTheSchemaCheck) {
  // Checked first, so that a schema file missing from the program folder is reported as such and
  // not as a wrong result for the amount.
  ASSERT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("ReportingDocument.xsd")));
  settings.Set(rsDoXMLSchemaValidation, QStringLiteral("1"));
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("12,3x")), &run.log), kValidationFailed);
  ASSERT_EQ(run.lines.size(), 2);  // no closing line after a schema failure
  EXPECT_TRUE(run.lines[1].startsWith(QStringLiteral("Error: XML reporting document was not validated. "))) << run.lines[1].toStdString();
  const QVariantList r = Row(*m, QStringLiteral("SELECT SubType, MessageType FROM [Error Log]"));
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("XML reporting document was not validated."));
  // An etError finding is stored as message type 0; the schema-loading test below relies on the
  // same number.
  EXPECT_EQ(r.value(1).toInt(), 0);
  EXPECT_EQ(autoFill.reversals, 0);

  // The same document with a sound amount passes.
  run.lines.clear();
  EXPECT_EQ(Validate(Document(), &run.log), kValidationValid);
}

// The checks place the elements they add by the program's schema: a schema that is missing or
// cannot be loaded fails the document with one finding that names the file, before anything is
// checked. Once the schema is there the same document object validates.
TEST_F(ContentValidation, ASchemaThatCannotBeLoadedFailsTheDocumentNamingItsFile) {
  const struct {
    const char* name;
    const char* content;  // null: no file
    const char* problem;
  } cases[] = {
      {"missing", nullptr, " does not exist"},
      {"malformed", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">", " cannot be loaded: "},
      {"no schema", "<ReportingDocument/>", " holds no XML schema"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program")) + QLatin1Char('/');
    const QString file = folder + QStringLiteral("ReportingDocument.xsd");
    if (c.content) {
      QFile xsd(file);
      ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
      // The file is closed when xsd leaves this block, which writes out its buffer before the
      // driver reads the schema.
      xsd.write(c.content);
    }
    SetProgramFolder(folder);
    Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    run.lines.clear();
    const int result = Validate(Document(), &run.log);
    // The folder is put back before the first check of the result. A failing ASSERT leaves the
    // test at once and would otherwise hand the broken folder to the tests that follow.
    SetProgramFolder(QString());
    EXPECT_EQ(result, kValidationFailed);
    EXPECT_EQ(autoFill.calls, 0);
    ASSERT_EQ(run.lines.size(), 3) << run.lines.join(u'\n').toStdString();
    const QString message = run.lines[1].mid(QStringLiteral("Error: ").size());
    EXPECT_TRUE(run.lines[1].startsWith(QStringLiteral("Error: The reporting-document schema \"") + file + u'"'))
        << run.lines[1].toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(c.problem))) << message.toStdString();
    EXPECT_EQ(run.lines[2], QStringLiteral("--- Validation failed for in/doc.xml"));
    // The table keeps the first 240 characters of a message while the run log has it in full,
    // hence the cut. COUNT(*) beside plain columns makes SQLite return a single row, so one query
    // checks both content and number.
    EXPECT_EQ(Row(*m, QStringLiteral("SELECT Message, MessageType, COUNT(*) FROM [Error Log]")),
              (QVariantList{message.left(240), 0, 1}));
  }
  run.lines.clear();
  EXPECT_EQ(Validate(Document(), &run.log), kValidationValid);
}

TEST_F(ContentValidation, ClosedPeriodFailsInAutoFill) {
  // The saved return covers 2021-04-01 to 2021-06-30. The document's date, 2021-05-06, lies inside
  // and fails; 2021-07-06, used at the end, lies after it and passes. The box is needed because
  // auto-fill takes the countries to check from the VATReturn elements.
  m->ExecuteQuery(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                                 "VATReturnStartDate, VATReturnEndDate) VALUES (%1, #2021-07-10#, 'BE', '03', 0, 0, "
                                 "#2021-04-01#, #2021-06-30#)")
                      .arg(reporterID));
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("100.5"), kBox), &run.log), kValidationFailed);
  const QString message = QStringLiteral(
      "This period is already closed (2021-05-06) since a VAT Return was already made in BE (used VAT Code: V21) between "
      "2021-04-01 and 2021-06-30");
  EXPECT_TRUE(run.lines.contains(QStringLiteral("Error: ") + message));
  const QVariantList r = Row(*m, QStringLiteral("SELECT Message, [Tag Value], ErrorID FROM [Error Log]"));
  EXPECT_EQ(r.value(0).toString(), message.left(240));
  EXPECT_EQ(r.value(1).toString(), QStringLiteral("2021-05-06"));
  EXPECT_EQ(r.value(2).toString(), QStringLiteral("PERCLOSED"));
  // A quarter later the period is open.
  run.lines.clear();
  // The replacement hits both the transaction date and the invoice date, so the two stay equal.
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("100.5"), kBox).replace(QStringLiteral("2021-05-06"),
                                                                                             QStringLiteral("2021-07-06")),
                     &run.log),
            kValidationValid);
}

TEST_F(ContentValidation, WrongDocumentTypeStopsWithOneFinding) {
  // Neither the small general validation nor the auto-fill of these tests looks at DocumentType,
  // so the stop and its finding come from the content validation itself.
  EXPECT_EQ(Validate(Document().replace(QStringLiteral("<DocumentType>0</DocumentType>"),
                                        QStringLiteral("<DocumentType>90</DocumentType>")),
                     &run.log),
            kValidationStop);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT [Tag Name] FROM [Error Log]")).value(0).toString(), QStringLiteral("DocumentType"));
}

TEST_F(ContentValidation, EmptyDocumentStopsBeforeAutoFill) {
  // DocumentType stays 0 here, so the stop cannot come from the type check of the previous test,
  // which would leave a row. The three empty fields make the general validation stop without a
  // finding.
  EXPECT_EQ(Validate(QStringLiteral("<ReportingDocument><ReporterID/><TransactionDate/><InvoiceProperties><InvoiceDate/>"
                                    "<DocumentType>0</DocumentType></InvoiceProperties></ReportingDocument>"),
                     &run.log),
            kValidationStop);
  EXPECT_EQ(autoFill.calls, 0);
  EXPECT_EQ(Rows(), 0);
}

// Shows that the error flag follows the answer: a stop ends with the flag cleared although an
// error was recorded, and a failure ends with it set although auto-fill recorded nothing.
TEST_F(ContentValidation, AutoFillAnswersDecide) {
  autoFill.answer = kValidationStop;
  autoFill.recordBeforeAnswer = true;
  EXPECT_EQ(Validate(Document(), &run.log), kValidationStop);
  EXPECT_FALSE(doc.ErrorsInValidation);  // a stop clears what auto-fill recorded before it
  autoFill.answer = kValidationFailed;
  autoFill.recordBeforeAnswer = false;
  EXPECT_EQ(Validate(Document(), &run.log), kValidationFailed);
  EXPECT_TRUE(doc.ErrorsInValidation);
}

// Of boxes 01, 02 and 03 the second raises, so 03 is not seen. The ledger list is still checked,
// but the Intrastat step is held back by the failure. The exception becomes one finding with the
// ID of the list it came from and its own text as the message.
TEST_F(ContentValidation, RaisingValidatorEndsItsListOnlyAndBlocksTheStatisticalChecks) {
  QStringList seen;
  // Starts from the steps that SetUp installed, so the general validation stays in place; an empty
  // set would lose it.
  TContentValidationSteps steps = ContentValidationSteps();
  steps.ValidateVATReturn = [&](TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_VATReturn>& box) {
    seen << QStringLiteral("box ") + box->BoxName();
    if (box->BoxName() == QLatin1String("02")) throw Exception(QStringLiteral("Box 02 is not allowed"));
  };
  steps.ValidateLedger = [&](TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_Ledger>&,
                             TEngineWarehouseDataModule*, TLedgerLineReads&) { seen << QStringLiteral("ledger"); };
  steps.ValidateIntrastatReturn = [&](TReportingDocument&, TLog*, const auto&, int, TEngineWarehouseDataModule*,
                                      TIntrastatReturnReads&) {
    seen << QStringLiteral("intrastat");
  };
  SetContentValidationSteps(steps);
  QString boxes;
  // QString::replace changes the string it is called on, so each box starts from a copy of kBox.
  for (const char* name : {"01", "02", "03"})
    boxes += QString(kBox).replace(QStringLiteral("<BoxName>03</BoxName>"),
                                   QStringLiteral("<BoxName>%1</BoxName>").arg(QLatin1String(name)));
  const QString extra = boxes + QStringLiteral("<Ledger><LedgerCountry>BE</LedgerCountry></Ledger>"
                                               "<IntrastatReturn><IntrastatCountry>BE</IntrastatCountry></IntrastatReturn>");
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("100.5"), extra), &run.log), kValidationFailed);
  EXPECT_EQ(seen, (QStringList{"box 01", "box 02", "ledger"}));
  EXPECT_EQ(autoFill.reversals, 0);
  EXPECT_EQ(run.lines.last(), QStringLiteral("--- Validation failed for in/doc.xml"));
  const QVariantList r = Row(*m, QStringLiteral("SELECT ErrorID, Message, COUNT(*) FROM [Error Log]"));
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("VATRETURN"));
  EXPECT_EQ(r.value(1).toString(), QStringLiteral("Box 02 is not allowed"));
  EXPECT_EQ(r.value(2).toInt(), 1);
}

// Unlike the plain exception of the previous test, this type is not recorded with its own text
// under the ID of the list: the offending code, Q7, becomes the tag value, and the message is a
// fixed one.
TEST_F(ContentValidation, InvalidTransactionTypeOfAnIntrastatReturnIsItsOwnFinding) {
  TContentValidationSteps steps = ContentValidationSteps();
  steps.ValidateIntrastatReturn = [](TReportingDocument&, TLog*, const auto&, int, TEngineWarehouseDataModule*,
                                     TIntrastatReturnReads&) {
    throw EInvalidTransactionType(QStringLiteral("Q7"));
  };
  SetContentValidationSteps(steps);
  const QString extra = QStringLiteral("<IntrastatReturn><IntrastatCountry>BE</IntrastatCountry></IntrastatReturn>");
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("100.5"), extra), &run.log), kValidationFailed);
  const QVariantList r = Row(*m, QStringLiteral("SELECT ErrorID, [Tag Value], Message FROM [Error Log]"));
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("TRANSTYPE"));
  EXPECT_EQ(r.value(1).toString(), QStringLiteral("Q7"));
  EXPECT_EQ(r.value(2).toString(), QStringLiteral("Invalid transaction type"));
}

TEST_F(ContentValidation, ReferenceDocumentStepFollowsTheTransactionTypeSetting) {
  int asked = 0;
  TContentValidationSteps steps = ContentValidationSteps();
  steps.UseIntrastatDataFromReferenceDocument = [&](TReportingDocument&, TEngineWarehouseDataModule*) { ++asked; };
  SetContentValidationSteps(steps);
  settings.Set(rsTransactionsWithReferenceDocuments, QStringLiteral("21"));
  // Puts the transaction type next to DocumentType by replacing that element's exact text, so it
  // depends on the spelling used in Document().
  auto withType = [](const char* type) {
    return Document().replace(QStringLiteral("<DocumentType>0</DocumentType>"),
                              QStringLiteral("<DocumentType>0</DocumentType><IntrastatDocumentData><TransactionType>%1"
                                             "</TransactionType></IntrastatDocumentData>")
                                  .arg(QLatin1String(type)));
  };
  EXPECT_EQ(Validate(withType("21"), &run.log), kValidationValid);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Validate(withType("11"), &run.log), kValidationValid);
  EXPECT_EQ(Validate(Document(), &run.log), kValidationValid);
  // The count stays at 1: type 11 is not in the setting, and the last document has no transaction
  // type at all.
  EXPECT_EQ(asked, 1);
}

TEST_F(ContentValidation, ForcedErrorFailsAnOtherwiseValidDocument) {
  EXPECT_EQ(Validate(Document(QStringLiteral("REP1"), QStringLiteral("100.5"), QString(), QStringLiteral(" Action=\"ForceErr\"")),
                     &run.log),
            kValidationFailed);
  // The log closes with ok because the checks themselves passed. That the document failed shows in
  // the answer and in the recorded row, so the closing line alone does not tell the result.
  EXPECT_EQ(run.lines.last(), QStringLiteral("--- Validation ok for in/doc.xml"));
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT ErrorID, Message FROM [Error Log]")),
            (QVariantList{QStringLiteral("FORCEERR"), QStringLiteral("Forced move to Error Documents")}));
}

TEST_F(ContentValidation, FindingOutsideARunKeepsThePartnerRulesAndGivesTheDocumentAUUID) {
  // ValidateContent sets the module only for the length of a run. AddError is called directly
  // here, so the test supplies the module itself and takes it away again at the end.
  doc.SetRunDataModule(m.get());
  const struct {
    const char* supplier;
    const char* customer;
    const char* partner;
  } cases[] = {{"REP1", "C2", "C2"}, {"S3", "REP1", "S3"}, {"REP1", "REP1", "REP1/REP1"}};
  for (const auto& c : cases) {
    Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    // Two things are left out on purpose for the checks below: there is no ZarnUUID, so recording
    // a finding has to create one, and the date 2021-1-5 lacks its leading zeros and cannot be
    // read.
    doc.LoadFromXMLString(QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-1-5"
                                         "</TransactionDate><InvoiceProperties><SupplierID>%1</SupplierID><CustomerID>%2"
                                         "</CustomerID></InvoiceProperties></ReportingDocument>")
                              .arg(QLatin1String(c.supplier), QLatin1String(c.customer)));
    AddError(doc, &run.log, etUNIT2, QStringLiteral("X"), QString(), QStringLiteral("Unit missing"), etError, QString());
    const QVariantList r = Row(*m, QStringLiteral("SELECT [Partner ID], AdditionalDocumentReference, UUID, [Transaction Date] FROM [Error Log]"));
    EXPECT_EQ(r.value(0).toString(), QLatin1String(c.partner));
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("X"));
    const QString uuid = r.value(2).toString();
    // 38 characters are 32 hexadecimal digits, 4 hyphens and 2 braces.
    EXPECT_EQ(uuid.size(), 38);
    EXPECT_NE(uuid, QLatin1String(kZeroGUID));
    // The new UUID must be the same in the row, in the bound document and in the original text;
    // otherwise the finding could not be matched to its document later.
    EXPECT_EQ(doc.GetInterface()->ZarnUUID(), uuid);
    EXPECT_TRUE(doc.OriginalXMLString().contains(uuid));
  }
  // An unreadable transaction date is recorded as today.
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT [Transaction Date] FROM [Error Log]"));
  // DateOf drops the time of day, so only the day is compared.
  EXPECT_EQ(DateOf(q->Fields(0).AsDateTime()), Date());
  q->Close();
  doc.SetRunDataModule(nullptr);
}

TEST_F(ContentValidation, FindingSurvivesTheRollbackOfTheCallersTransaction) {
  doc.LoadFromXMLString(Document());
  doc.SetRunDataModule(m.get());
  // The finding is recorded while this transaction is open. That its row is still there after the
  // rollback shows that it was written outside the transaction.
  m->EngineWarehouseConnection().BeginTrans();
  AddError(doc, nullptr, etINVNR, QString(), QString(), QStringLiteral("kept"), etWarning, QString());
  m->EngineWarehouseConnection().RollbackTrans();
  doc.SetRunDataModule(nullptr);
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT Message FROM [Error Log]")).value(0).toString(), QStringLiteral("kept"));
  EXPECT_FALSE(doc.ErrorsInValidation);  // a warning does not fail the document
}

TEST_F(ContentValidation, TheFindingsOfARunAreWrittenTogetherInOneTransaction) {
  TContentValidationSteps steps;
  // Takes the place of the small general validation and records three warnings within one run.
  // Warnings leave the answer valid, so the run goes through to its normal end.
  steps.GeneralValidation = [](TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule*) {
    for (const char* text : {"first", "second", "third"})
      AddError(Document, Log, etINVNR, QString(), QString(), QString::fromLatin1(text), etWarning, QString());
    return kValidationValid;
  };
  SetContentValidationSteps(steps);
  int commits = 0, insertsInTransaction = 0, insertsAlone = 0;
  // Watches the statements on the run's connection and sorts each insert into the error table by
  // whether a transaction is open at that moment. Three inserts and a single commit show that the
  // findings are written as one group.
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql == QLatin1String("COMMIT")) ++commits;
    if (!sql.startsWith(QLatin1String("Insert into [Error Log]"), Qt::CaseInsensitive)) return;
    ++(m->EngineWarehouseConnection().InTransaction() ? insertsInTransaction : insertsAlone);
  });
  EXPECT_EQ(Validate(Document(), &run.log), kValidationValid);
  // Removed before the second half, whose statements would be counted too, and before the counters
  // it refers to go out of scope.
  m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(insertsInTransaction, 3);
  EXPECT_EQ(insertsAlone, 0);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(run.lines.filter(QStringLiteral("Warning: ")).size(), 3);  // the run log has each at once

  // A batch that ends while the run's connection is in a transaction writes through a module of
  // its own: the findings survive the rollback.
  ASSERT_TRUE(Exec(*m, QStringLiteral("DELETE FROM [Error Log]")));
  doc.LoadFromXMLString(Document());
  doc.SetRunDataModule(m.get());
  m->EngineWarehouseConnection().BeginTrans();
  {
    // The inner block makes the batch end, and so write its findings, while the transaction is
    // still open. Without the block it would end after the rollback and the test would prove
    // nothing.
    TFindingBatch batch(doc);
    AddError(doc, nullptr, etINVNR, QString(), QString(), QStringLiteral("kept one"), etWarning, QString());
    AddError(doc, nullptr, etINVNR, QString(), QString(), QStringLiteral("kept two"), etError, QString());
    EXPECT_TRUE(doc.ErrorsInValidation);  // an error fails the document at once
  }
  m->EngineWarehouseConnection().RollbackTrans();
  doc.SetRunDataModule(nullptr);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(ContentValidation, FieldChangesFollowTheSetting) {
  doc.LoadFromXMLString(Document());
  doc.SetRunDataModule(m.get());
  settings.Set(rsStoreNonUserChangesInLog, QStringLiteral("0"));
  // Of the three calls two leave a row. A change not made by a user is dropped while the setting
  // is 0, a user's change is stored in spite of the 0, and with the setting at 1 the non-user
  // change is stored as well.
  LogFieldChange(doc, xfCurrency, QStringLiteral("EUX"), QStringLiteral("EUR"), false, QStringLiteral("REP1"), 0);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Changes Log")), 0);
  LogFieldChange(doc, xfCurrency, QStringLiteral("EUX"), QStringLiteral("EUR"), true, QStringLiteral("REP1"), 0);
  settings.Set(rsStoreNonUserChangesInLog, QStringLiteral("1"));
  LogFieldChange(doc, xfCurrency, QStringLiteral("USX"), QStringLiteral("USD"), false, QStringLiteral("REP1"), 0);
  // Two rows have to be read, so the query is run directly; ordering by rowid returns them in the
  // order of insertion, the user's change first.
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Tag Name], [User Change], ReporterName, [Invoice Number] FROM [Changes Log] ORDER BY rowid")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("Currency"));
  EXPECT_EQ(q.value(1).toInt(), 1);
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("Zarn Sentrix/SXCL"));
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("INV-77"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toInt(), 0);
  EXPECT_FALSE(q.next());
  doc.SetRunDataModule(nullptr);
}

// The text is cut behind the word data or behind Unknown VAT Code, and a full stop is added. With
// both present, as in the third case, it is cut at data. A text with neither comes back unchanged,
// without a full stop.
TEST(ShortErrorMessage, CutsAfterDataOrTheUnknownCode) {
  const struct {
    const char* text;
    const char* shortText;
  } cases[] = {
      {"Invalid supplier data (name too long)", "Invalid supplier data."},
      {"Unknown VAT Code: \"X1\", cannot match combination code.", "Unknown VAT Code."},
      {"Bad data (x) and Unknown VAT Code: Y", "Bad data."},
      {"Nothing to cut here", "Nothing to cut here"},
  };
  for (const auto& c : cases) {
    QString shortText;
    GetShortErrorMessage(QString::fromLatin1(c.text), shortText);
    EXPECT_EQ(shortText, QString::fromLatin1(c.shortText)) << c.text;
  }
}

}  // namespace
