// The auto-fill pass on a real warehouse file: the document type it settles, the documents it
// leaves alone, the line guard, the closed-period end (also through the validation driver) and
// the end of a completed pass.

#include "document_processing/autofill/autofill_pass.h"

#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "document_processing/autofill/tests/autofill_test_support.h"
#include "document_processing/validation/content_validation.h"
#include "tests/support/address_limit.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

using namespace autofill_test;

namespace {

// Runs the auto-fill pass over small invoice documents built as XML text and checks three results:
// the return code, the document bound afterwards and the rows of the error log. Tests load a
// document through the fixture and hand it to Fill or, in one case, to ValidateContent, then read
// it back by XPath. The base SetUp has to run first, since it opens the warehouse that the set-up
// rows go into. Tests that look inside the pass change the program-wide step list, which TearDown
// resets. The program folder is not reset there, so the tests that set it also clear it.
class AutoFillPass : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    // The flows as the code's flow is read: 2 a sale, 1 a purchase, 0 neither.
    Combination(1, 10, "S21", "BE", 101, 2);
    Combination(2, 10, "P21", "BE", 201, 1);
    // Flow 0 gives the code no direction of its own. The cases with types 50, 51 and 52 need such
    // a row to reach the rules that apply when the code's flow settles nothing.
    Combination(3, 10, "B21", "BE", 301, 0);
  }
  // Adds a reporting step that marks every line it reaches.
  void MarkLines() {
    // The marker goes at the end of a copy of the installed steps, so it runs after the reporting
    // steps already there. A Marked element therefore shows that the line came through those
    // steps, not just that the line was begun.
    TAutoFillSteps steps = AutoFillSteps();
    steps.ReportingSteps.push_back([](TAutoFillPass& pass, TAutoFillLine& line) {
      line.LineNode.AppendChild(pass.WorkingDOM.CreateElement(QStringLiteral("Marked")));
      return TAutoFillStepResult::Continue;
    });
    SetAutoFillSteps(steps);
  }
};

// Each case fills a one-line document and compares the type written with the one delivered. Type
// 50 with code B21 shows the fallback: the code has flow 0, so VATReversed decides, and 0 gives
// type 0 while 5 or no element gives type 1. Types 51 and 52 with the same code give 0 and 1
// without VATReversed.
TEST_F(AutoFillPass, SettlesTheDocumentTypeFromItsTextAndTheFirstCode) {
  struct Case {
    const char* name;
    const char* type;
    const char* code;
    const char* lineExtra;
    const char* written;   // DocumentType afterwards
    // Null stands for an absent element, which differs from an empty one. The question-mark cases
    // expect no OriginalDocumentType, whereas a numeric type is kept there even when it is
    // unchanged, as 0 is in the first case.
    const char* original;  // OriginalDocumentType afterwards, null when none
  };
  // The type 4 case writes its reversed VAT as 0.00 and still expects type 0, so the amount has to
  // be compared as a number. A comparison with the text "0" would let it through as a purchase.
  const Case cases[] = {
      {"plain sales invoice", "0", "S21", "", "0", "0"},
      {"purchase credit note", "3", "P21", "", "3", "3"},
      {"question mark, purchase code", "?", "P21", "", "1", nullptr},
      {"question mark, sales code", "?", "S21", "", "0", nullptr},
      {"ten is a purchase", "10", "B21", "", "1", "10"},
      {"eleven is a purchase", "11", "B21", "", "1", "11"},
      {"seventy follows the code's flow", "70", "S21", "", "0", "70"},
      {"fifty with the code's flow", "50", "P21", "", "1", "50"},
      {"fifty without flow, reversed VAT 0", "50", "B21", "<VATReversed>0</VATReversed>", "0", "50"},
      {"fifty without flow, reversed VAT", "50", "B21", "<VATReversed>5</VATReversed>", "1", "50"},
      {"fifty without flow nor reversed VAT", "50", "B21", "", "1", "50"},
      {"four reads as fifty", "4", "B21", "<VATReversed>0.00</VATReversed>", "0", "4"},
      {"fifty-one without flow", "51", "B21", "", "0", "51"},
      {"fifty-two without flow", "52", "B21", "", "1", "52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = Load(DocumentXml(QLatin1String(c.type), {{QLatin1String(c.code), "100", "21", QLatin1String(c.lineExtra)}}));
    EXPECT_EQ(Fill(*document), kAutoFillGoOn);
    EXPECT_EQ(Texts(*document, "//InvoiceProperties/DocumentType"), QStringList{QLatin1String(c.written)});
    // A missing element is compared with an empty list. A list holding one empty string would
    // instead demand an OriginalDocumentType element without text.
    EXPECT_EQ(Texts(*document, "//InvoiceProperties/OriginalDocumentType"),
              c.original ? QStringList{QLatin1String(c.original)} : QStringList());
  }
  EXPECT_TRUE(Findings().empty());
}

TEST_F(AutoFillPass, TypeNinetyNineStopsWithoutTouchingTheDocument) {
  const QString xml = DocumentXml("99", {{"S21"}});
  auto document = Load(xml);
  // The bound interface is remembered because the pass binds a document anew when it completes.
  // The same pointer afterwards shows that no working copy was bound, which comparing a few texts
  // alone would not prove.
  const auto before = document->GetInterface();
  EXPECT_EQ(Fill(*document), kAutoFillStop);
  EXPECT_EQ(document->GetInterface(), before);
  EXPECT_EQ(Texts(*document, "//DocumentType"), QStringList{"99"});
  EXPECT_TRUE(Texts(*document, "//Flow").isEmpty());
  EXPECT_TRUE(log.lines.contains("Document type 99 is not processed"));
  EXPECT_TRUE(Findings().empty());
}

// Both ways of failing leave a finding before the exception leaves the pass. The exception for
// type 7 reports -1, while the finding keeps the delivered text "7", so the error log is where the
// original value can be read.
TEST_F(AutoFillPass, AnUnknownOrMissingTypeIsRecordedAndThenRaised) {
  auto seven = Load(DocumentXml("7", {{"S21"}}));
  try {
    Fill(*seven);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("DocumentType has an invalid value: -1"));
  }
  // A null QString makes DocumentXml leave out the DocumentType element, so this is a missing type
  // and not an empty one. It has its own message in the log.
  auto missing = Load(DocumentXml(QString(), {{"S21"}}));
  EXPECT_THROW(Fill(*missing), Exception);
  const auto findings = Findings();
  // The two documents share one warehouse, and Findings reads by ID. Two rows in this order mean
  // that each failure was recorded exactly once.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].ErrorID, ErrorTypeToName(etDOCTYPE));
  EXPECT_EQ(findings[0].TagValue, "7");
  EXPECT_EQ(findings[0].Message, "When AutoFillReporting is used, DocumentType must be 0, 1, 2 or 3.");
  EXPECT_EQ(findings[1].Message, "DocumentType is required for AutoFillReporting");
}

TEST_F(AutoFillPass, ADocumentWithReportingElementsTakesItsOwnRoad) {
  int preGenerated = 0;
  TAutoFillSteps steps = AutoFillSteps();
  // The installed step is replaced by a counter, so the test shows which way the document went
  // without depending on what the real step does. Returning Continue lets the pass end with
  // kAutoFillGoOn.
  steps.PreGeneratedDocument = [&](TAutoFillPass&) {
    ++preGenerated;
    return TAutoFillStepResult::Continue;
  };
  SetAutoFillSteps(steps);
  QString xml = DocumentXml("0", {{"S21"}});
  // The Ledger element under the root is what turns this otherwise ordinary document into one with
  // reporting elements. The absent Flow and LineGenericVATCode below show that the normal filling
  // of lines was passed over.
  xml.replace("</ReportingDocument>", "<Ledger><LedgerCountry>BE</LedgerCountry></Ledger></ReportingDocument>");
  auto document = Load(xml);
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(preGenerated, 1);
  EXPECT_TRUE(Texts(*document, "//Flow").isEmpty());
  EXPECT_TRUE(Texts(*document, "//LineGenericVATCode").isEmpty());
}

TEST_F(AutoFillPass, TheLineGuardKeepsTheLinesMadeSoFarAndRecordsOneError) {
  MarkLines();
  auto document = Load(DocumentXml("0", {{"S21"}, {"S21"}, {"XX9"}, {"S21"}, {"S21"}}));
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  // Lines 1 and 2 were completed; line 3 failed; 4 and 5 were not reached.
  const auto lines = document->GetInterface()->DOMNode().OwnerDocument().SelectNodes("//InvoiceLines");
  ASSERT_EQ(lines.size(), 5u);
  const bool marked[] = {true, true, false, false, false};
  const bool flowed[] = {true, true, true, false, false};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(!lines[i].SelectSingleNode("./Marked").IsNull(), marked[i]);
    EXPECT_EQ(!lines[i].SelectSingleNode("./Flow").IsNull(), flowed[i]);
  }
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ErrorID, ErrorTypeToName(etTAXCODEUS2));
  EXPECT_EQ(findings[0].TagValue, "XX9");
  EXPECT_EQ(findings[0].Message, "Unable to check for missing reporting data. Unknown VAT Code: \"XX9\", cannot match "
                                 "combination code.");
}

// A document whose working copy finds no room in memory is refused as a failure of resources, in
// the words of every read that runs out of memory (it may be filled once there is room), never as a
// document that cannot be read for auto-fill nor by a failed allocation that no one names. The pass
// runs in a child process whose address space is bounded to what it has mapped and a room, at rooms
// from too little to enough, on a document loaded before.
TEST_F(AutoFillPass, ADocumentWithoutRoomForItsWorkingCopyIsRefusedForMemory) {
  QString xml = DocumentXml(QStringLiteral("0"), {{QStringLiteral("S21"), "100", "21", QString()}});
  // The comment adds 8 << 20, or 8,388,608, characters to the document without giving the pass
  // more lines to fill. It makes the working copy large enough that the smaller rooms cannot hold
  // it.
  xml.insert(xml.lastIndexOf(QLatin1String("</ReportingDocument>")),
             QStringLiteral("<!--") + QString(8 << 20, u'c') + QStringLiteral("-->"));
  auto document = Load(xml);
  int refused = 0;
  int filled = 0;
  // The rooms rise from 1 to 256 MiB, and the shift by 20 turns each into bytes. Because the
  // filling takes place in the child process, the parent's document stays unfilled and serves
  // again for the next room.
  for (const long long mebibytes : {1, 4, 8, 16, 24, 32, 48, 64, 96, 128, 256}) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(mebibytes << 20, [&] {
      try {
        return "filled " + std::to_string(Fill(*document));
      } catch (const Exception& e) {
        return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") + e.Message().toStdString();
      } catch (const std::exception& e) {
        return std::string("ended by ") + e.what();
      }
    });
    const std::string name = "room of " + std::to_string(mebibytes) + " MiB";
    ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    if (outcome.Text == "filled " + std::to_string(kAutoFillGoOn)) {
      ++filled;
      continue;
    }
    ++refused;
    // Calling rfind with position 0 tests only the start of the text, so the result is 0 exactly
    // when the prefix matches. The rest of the message may vary with the room.
    EXPECT_EQ(outcome.Text.rfind("refused, a resource: Memory allocation failed : ", 0), 0u)
        << name << ": " << outcome.Text.substr(0, 300);
  }
  // Both counts must be above zero, or the rooms would lie wholly on one side of the limit and the
  // loop would prove only half of the behaviour.
  EXPECT_GT(refused, 0);
  EXPECT_GT(filled, 0);
}

TEST_F(AutoFillPass, ACompletedDocumentIsBoundAgainFromTheWorkingDOM) {
  MarkLines();
  auto document = Load(DocumentXml("2", {{"S21"}, {"P21"}}));
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  // The purchase code's line follows its code.
  EXPECT_EQ(Texts(*document, "//InvoiceLines/Flow"), (QStringList{"OUT", "IN"}));
  EXPECT_EQ(Texts(*document, "//InvoiceLines/Marked").size(), 2);
  // The date is the document's own TransactionDate, noted by the pass in a new element under the
  // root.
  EXPECT_EQ(Texts(*document, "/ReportingDocument/IncomingPostingDate"), QStringList{"2024-02-15"});
  EXPECT_EQ(document->GetInterface()->DOMNode().OwnerDocument().Encoding(), "ISO-8859-1");
  // The document holds its DOM in a second place besides the interface. Both must show the marked
  // lines, or later readers would see different versions depending on which one they use.
  ASSERT_TRUE(document->FActualDomDoc.has_value());
  EXPECT_FALSE(document->FActualDomDoc->SelectSingleNode("//Marked").IsNull());
  // A purchase document's lines flow in.
  auto purchase = Load(DocumentXml("1", {{"P21"}}));
  EXPECT_EQ(Fill(*purchase), kAutoFillGoOn);
  EXPECT_EQ(Texts(*purchase, "//InvoiceLines/Flow"), QStringList{"IN"});
}

TEST_F(AutoFillPass, TheCompletedDocumentKeepsEveryCharacterWhenWritten) {
  // Three of these characters, the stroked L, the accented z and the euro sign, do not exist in
  // ISO-8859-1, the encoding a completed document carries. Writing them naively in that encoding
  // would lose them.
  const QString name = QStringLiteral("\u0141\u00f3d\u017a Sp. z o.o. \u20ac");
  auto document = Load(DocumentXml("0", {{"S21"}}, QStringLiteral("<SupplierName>%1</SupplierName>").arg(name)));
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Texts(*document, "//SupplierName"), QStringList{name});
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("written")) + QStringLiteral("/filled.xml");
  document->SaveToXMLFile(file);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  TDomDocument again;
  // The file is parsed from its raw bytes, so the parser decodes it by the file's own XML
  // declaration. This checks that the declared encoding and the written bytes agree.
  ASSERT_TRUE(again.LoadXmlBytes(written.readAll()));
  EXPECT_EQ(again.SelectSingleNode(QStringLiteral("//SupplierName")).Text(), name);
}

// The order is one of precedence, not of the calendar: InvoiceDate, then ExchangeRateDate, then
// OriginalTransactionDate, then TransactionDate. The original date 2023-11-30 wins over the later
// 2024-02-15, and an unreadable one falls through to the transaction date. The first two count
// only while their settings are "1".
TEST_F(AutoFillPass, TheExchangeRateDateTakesTheLatestSourceThatApplies) {
  TDateTime seen = 0;
  TAutoFillSteps steps = AutoFillSteps();
  steps.ReportingSteps.push_back([&](TAutoFillPass&, TAutoFillLine& line) {
    // The date is taken from the line as a reporting step sees it, since the choice is not read
    // from the filled document here.
    seen = line.ExchangeRateDate;
    return TAutoFillStepResult::Continue;
  });
  SetAutoFillSteps(steps);
  struct Case {
    const char* name;
    const char* original;  // OriginalTransactionDate attribute, null when none
    const char* rateDate;
    const char* invoiceDate;
    const char* useRateDate;
    const char* useInvoiceDate;
    const char* expected;
  };
  const Case cases[] = {
      {"transaction date", nullptr, "", "", "1", "1", "2024-02-15"},
      {"original transaction date", "2023-11-30", "", "", "1", "1", "2023-11-30"},
      {"unreadable original date", "someday", "", "", "1", "1", "2024-02-15"},
      {"exchange-rate date", nullptr, "2024-02-01", "", "1", "1", "2024-02-01"},
      {"invoice date over exchange-rate date", nullptr, "2024-02-01", "2024-02-10", "1", "1", "2024-02-10"},
      {"invoice date switched off", nullptr, "2024-02-01", "2024-02-10", "1", "0", "2024-02-01"},
      {"both switched off", "2023-11-30", "2024-02-01", "2024-02-10", "0", "0", "2023-11-30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Set(rsUseexchangeratedateifavailable, QLatin1String(c.useRateDate));
    settings.Set(rsUseInvoicedateForExchangeRateDate, QLatin1String(c.useInvoiceDate));
    QString extra;
    if (*c.rateDate) extra += QStringLiteral("<ExchangeRateDate>%1</ExchangeRateDate>").arg(QLatin1String(c.rateDate));
    if (*c.invoiceDate) extra += QStringLiteral("<InvoiceDate>%1</InvoiceDate>").arg(QLatin1String(c.invoiceDate));
    QString xml = DocumentXml("0", {{"S21"}}, extra);
    // Only the opening tag matches this text, so the attribute is added there and the closing tag
    // stays intact.
    if (c.original)
      xml.replace("<TransactionDate>",
                  QStringLiteral("<TransactionDate OriginalTransactionDate=\"%1\">").arg(QLatin1String(c.original)));
    auto document = Load(xml);
    EXPECT_EQ(Fill(*document), kAutoFillGoOn);
    EXPECT_EQ(seen, ParseISOOrDottedDate(QLatin1String(c.expected)));
  }
}

TEST_F(AutoFillPass, SAPDocumentsGetTheirPartyCodesAndSupplierInvoiceNumber) {
  QString xml = DocumentXml("0", {{"S21"}},
                            "<AdditionalDocumentReference ReferenceType=\"SAP\" SAPDocumentType=\"DR\" "
                            "ReferenceDocument=\"4711\">x</AdditionalDocumentReference>"
                            "<CustomerData><VATNumber TransferVATNumer=\"NL001B01\"/></CustomerData>"
                            "<CountryVATNumberUsedByCustomer>old</CountryVATNumberUsedByCustomer>");
  // The helper normally writes CUST. Emptying the element is what lets the test see the pass
  // supply the code "Customer".
  xml.replace("<CustomerID>CUST</CustomerID>", "<CustomerID></CustomerID>");
  auto document = Load(xml);
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Texts(*document, "//CustomerID"), QStringList{"Customer"});
  EXPECT_EQ(Texts(*document, "//SupplierInvoiceNumber"), QStringList{"4711"});
  // The TransferVATNumer attribute becomes a child element of the same VATNumber node. Its value
  // also replaces the "old" text in CountryVATNumberUsedByCustomer, so a number already present
  // there does not win.
  EXPECT_EQ(Texts(*document, "//CustomerData/VATNumber/VATNumber"), QStringList{"NL001B01"});
  EXPECT_EQ(Texts(*document, "//CountryVATNumberUsedByCustomer"), QStringList{"NL001B01"});
}

// A document whose period is closed is never stored: with the error shown the validation fails,
// without it the document stops.
class ClosedPeriod : public AutoFillPass {
 protected:
  void SetUp() override {
    AutoFillPass::SetUp();
    // The filed quarter includes 2024-02-15, the date DocumentXml gives its documents, so an
    // unchanged test document falls into the closed period.
    FiledReturn(10, "BE", "2024-01-01", "2024-03-31");
  }
};

TEST_F(ClosedPeriod, ShownAsAnErrorItFailsTheDocument) {
  settings.Set(rsPeriodalreadyblocked_Showerror, "1");
  auto document = Load(DocumentXml("0", {{"S21"}}));
  const auto before = document->GetInterface();
  // The return code is still kAutoFillGoOn. The refusal shows only in ErrorsInValidation and the
  // finding, so the code alone does not mean that the document was filled.
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_TRUE(document->ErrorsInValidation);
  EXPECT_EQ(document->GetInterface(), before);
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ErrorID, ErrorTypeToName(etPERCLOSED));
  EXPECT_EQ(findings[0].TagValue, "2024-02-15");
  EXPECT_EQ(findings[0].Message, "Invoice Line 1: This period is already closed (2024-02-15) since a VAT Return was "
                                 "already made in BE (used VAT Code: S21) between 2024-01-01 and 2024-03-31");
  EXPECT_EQ(findings[0].ShortMessage, "This period is already closed");
}

TEST_F(ClosedPeriod, NotShownItStopsTheDocumentInsteadOfLettingItGoOnUnfilled) {
  settings.Set(rsPeriodalreadyblocked_Showerror, "0");
  auto document = Load(DocumentXml("0", {{"S21"}}));
  // With the error hidden there is neither a flag nor a finding, which leaves the return code as
  // the only sign that the document must not go on.
  EXPECT_EQ(Fill(*document), kAutoFillStop);
  EXPECT_FALSE(document->ErrorsInValidation);
  EXPECT_TRUE(Findings().empty());
  EXPECT_TRUE(Texts(*document, "//Flow").isEmpty());
}

// The validation driver with this pass: the stopped document is neither valid nor failed.
class DriverWithPass : public store_test::TestAutoFill {
 public:
  int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log, TEngineWarehouseDataModule* m) override {
    // The leading :: selects the free function. Without it the name would find this member, which
    // takes the same arguments, and the call would recurse without end.
    return ::AutoFillReporting(Document, CompanyID, Log, m);
  }
};

TEST_F(ClosedPeriod, TheValidationDriverDoesNotPassTheDocumentOn) {
  DriverWithPass driver;
  SetReportingDocumentAutoFill(&driver);
  settings.Set(rsAutoFillReporting, "1");
  settings.Set(rsPeriodalreadyblocked_Showerror, "0");
  auto closed = Load(DocumentXml("0", {{"S21"}}));
  EXPECT_EQ(ValidateContent(*closed, &log.log, nullptr, m.get()), kValidationStop);
  // Only the date differs from the closed document. 2024-04-15 lies after the period's end on
  // 2024-03-31, so the different outcome comes from the period and not from the content.
  auto open = Load(DocumentXml("0", {{"S21"}}).replace("2024-02-15", "2024-04-15"));
  EXPECT_EQ(ValidateContent(*open, &log.log, nullptr, m.get()), kValidationValid);
  EXPECT_EQ(Texts(*open, "//InvoiceLines/Flow"), QStringList{"OUT"});
}

TEST_F(ClosedPeriod, WithoutTheHistoriesThePeriodCountsAsClosed) {
  // This undoes the registration made in SetUp. When the filed periods cannot be looked up, the
  // pass fails with a finding and does not assume that the period is open.
  SetReturnHistories(nullptr);
  auto document = Load(DocumentXml("0", {{"S21"}}));
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].Message,
            "Unable to check for missing reporting data. The return histories are not available");
}

TEST_F(AutoFillPass, TheTestFileIsWrittenAndTheAnswerNoSwitchesItOff) {
  // The trailing slash is needed because the file name is appended directly to the folder, here
  // and in the later check.
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program")) + QLatin1Char('/');
  SetProgramFolder(folder);
  dovrin::test::ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrNo);
  settings.Set(rsStoreAutoFillFilesForTesting, "1");
  auto document = Load(DocumentXml("0", {{"S21"}}));
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  QFile file(folder + QStringLiteral("Auto Filled Document.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("<Flow>OUT</Flow>"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Caption, "Test file");
  EXPECT_EQ(ui.Dialogs[0].Text, "Test file saved.\n\rDo you wish to save further test files?");
  // The answer No is stored in the global settings, not just obeyed once. The second document
  // relies on it: it must bring no file and no further dialog.
  EXPECT_EQ(GlobalReportingSettings()->GetReportingSetting(rsStoreAutoFillFilesForTesting), "0");
  // The first file has to go, or the later check for its absence would find this one and fail.
  file.remove();
  auto next = Load(DocumentXml("0", {{"S21"}}));
  EXPECT_EQ(Fill(*next), kAutoFillGoOn);
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Auto Filled Document.xml")));
  EXPECT_EQ(ui.Dialogs.size(), 1u);
  SetProgramFolder(QString());
}

// A test file that cannot be written is not reported as saved: the question names the file and
// the system's reason.
TEST_F(AutoFillPass, ATestFileThatCannotBeWrittenSaysWhichFileAndWhy) {
  // The "gone" folder is never created, so opening the file fails with ENOENT. The pass still
  // returns kAutoFillGoOn, as a test file that cannot be written does not fail the document.
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("program")) + QStringLiteral("/gone/");
  SetProgramFolder(folder);
  dovrin::test::ScriptedUserInterface ui;
  settings.Set(rsStoreAutoFillFilesForTesting, "1");
  auto document = Load(DocumentXml("0", {{"S21"}}));
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  // The reason is built from strerror because its wording depends on the platform and locale. A
  // fixed English text would tie the test to one system.
  EXPECT_EQ(ui.Dialogs[0].Text,
            QStringLiteral("Test file not saved: cannot write the file \"%1\": %2\n\rDo you wish to save further "
                           "test files?")
                .arg(folder + QStringLiteral("Auto Filled Document.xml"),
                     QString::fromLocal8Bit(std::strerror(ENOENT))));
  SetProgramFolder(QString());
}

}  // namespace
