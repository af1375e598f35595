// The combinations that an invoice line's VAT code resolves to, with the fall-backs for unknown
// codes, the generic schemes' letter checks, and the checks of credit notes, impossible
// transactions and sales where the reporter is not established.

#include "document_processing/autofill/line_vat_code_resolution.h"

#include "platform/exception.h"
#include "document_processing/autofill/generic_tax_codes.h"
#include "document_processing/autofill/tests/autofill_test_support.h"

using namespace autofill_test;

namespace {

// Generic codes as "G-" + the code; a refund code books BE 901/902; a generic code adds BE 851/852
// to the generic set-up rows, or fails as the test asks.
class FakeGenericTaxCodes : public IGenericTaxCodes {
 public:
  // The prefix ties the fake to the set-up rows: XXAN becomes G-XXAN, the code under which the
  // fixture stores a generic row.
  QString ConvertToGenericTaxCode(const QString&, const QString& VATCode, TDateTime) override {
    return QStringLiteral("G-") + VATCode;
  }
  // The schema is recorded before the exception, so a test can see that the codes were asked for
  // even when building them fails. On failure the list is left as it came in.
  void CompleteTransactions_CODAGeneric(const QString& Schema, int, TDomDocument*, const QString&, const QString&,
                                        TReportingCombinationList& List, TDateTime, TCountry) override {
    calls << Schema;
    if (!failure.isEmpty()) throw Exception(failure);
    auto combination = std::make_unique<TReportingCombination>();
    combination->SetCountry(laBE);
    combination->SetCombinationIDInvoice(851);
    combination->SetCombinationIDCredit(852);
    // Main code 2 makes this a derived combination, so that the set-up row found before it stays
    // the main one, as in "G-101*,BE:851/852".
    combination->SetMainVATCode(2);
    List.push_back(std::move(combination));
  }
  // The combination is added without a main code. It is the sole one in the list in the refund
  // cases, and the expected "BE:901/902*" shows that it then becomes the main combination.
  void CompleteRefundTransaction(const QString& TaxCodeUsed, TReportingCombinationList& List) override {
    calls << QStringLiteral("refund ") + TaxCodeUsed;
    auto combination = std::make_unique<TReportingCombination>();
    combination->SetCountry(laBE);
    combination->SetCombinationIDInvoice(901);
    combination->SetCombinationIDCredit(902);
    List.push_back(std::move(combination));
  }
  QStringList calls;
  QString failure;
};

// The fixture stores a small set of combinations, puts in the fake generic codes and adds a step
// of its own to the pass. That step copies what the line resolved to into resolved and reversed,
// which the tests read after Fill.
class LineResolution : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    // The rows are chosen for the cases: V21 has a main row in BE and a further one in NL, V21_TRA
    // is the transfer variant of V21, and M2 has two rows of which neither is main. NLV9 and DEV5
    // can be reached when a country is put in front of V9 or V5.
    Combination(1, 10, "V21", "BE", 101, 2);
    Combination(2, 10, "V21", "NL", 201, 2, 2);
    Combination(3, 10, "V21_TRA", "DE", 301, 2);
    Combination(4, 10, "M2", "FR", 401, 2, 2);
    Combination(5, 10, "M2", "IT", 501, 2, 2);
    Combination(6, 10, "NLV9", "NL", 601, 2);
    Combination(7, 10, "DEV5", "DE", 701, 2);
    // The two rows with a negative user ID belong to the generic set-up and carry converted codes,
    // with the "G-" that the fake adds.
    Combination(8, -101, "G-XXAN", "BE", 801, 2);
    Combination(9, -100, "G-XXSI", "BE", 811, 2);
    // What is registered here is a pointer to a member of the fixture, so TearDown has to take it
    // back before the fixture is gone.
    SetGenericTaxCodes(&generic);
    // The replacement and refund combinations carry no VAT rate nor deductible share: the VAT
    // amounts of these lines are not what these tests are about.
    settings.Set(rsCheckAppliedVATAmountInData, QStringLiteral("0"));
    settings.Set(rsCheckSumOfDeductibleAndNonDeductibleVAT, QStringLiteral("0"));
    // The capturing step is appended to a copy of the current steps, so it runs behind the
    // reporting steps already there and sees the combinations as they leave them.
    TAutoFillSteps steps = AutoFillSteps();
    steps.ReportingSteps.push_back([this](TAutoFillPass&, TAutoFillLine& line) {
      QStringList parts;
      // A generic set-up row shows as G and its user ID.
      for (const auto& c : line.Combinations) {
        // The main combination is recognised by its address, because two combinations of one line
        // may share a country.
        const QString main = c.get() == line.MainCombination ? QStringLiteral("*") : QString();
        parts << (c->UserID() < 0 ? QStringLiteral("G%1").arg(c->UserID()) + main
                                  : QStringLiteral("%1:%2/%3")
                                            .arg(CountryToCode(c->Country()))
                                            .arg(c->CombinationIDInvoice())
                                            .arg(c->CombinationIDCredit()) +
                                        main);
      }
      resolved = parts.join(u',');
      // When an earlier step gives up on the line, this step is not reached and both fields keep
      // their former values. The tests use that to see that nothing was resolved.
      reversed = line.ReverseSign;
      return TAutoFillStepResult::Continue;
    });
    SetAutoFillSteps(steps);
  }
  void TearDown() override {
    // The registration is cleared first, so that no pointer to the fake outlives the test.
    SetGenericTaxCodes(nullptr);
    AutoFillFixture::TearDown();
  }
  FakeGenericTaxCodes generic;
  QString resolved;
  bool reversed = false;
};

// Each case is a document with one line of 100, run through the whole pass. An empty resolved text
// also stands for an expected failure of Fill, so a case needs no separate column for the result.
TEST_F(LineResolution, TableOfLineCases) {
  struct Case {
    const char* name;
    const char* reporter;
    const char* type;
    const char* code;
    const char* vat;
    const char* extraProperties;
    const char* resolved;  // country:invoice/credit, "*" the main combination; empty when the line failed
    const char* finding;   // the one finding, empty for none
    bool reversed;
  };
  const char* none = "";
  // Replacement depends on the reporter, the document type, the VAT and the letters of the code.
  // For the Belgian reporters XXS1 with VAT 0 becomes 8/11 but fails with VAT 21. Among the
  // purchase codes XXPCG gives 32/52, XXPMG 26/46 and XXP1 the general 20/40. A code starting with
  // BE is refused for both lists, and the two-character XS is too short. The GEN and CODA OCS
  // cases show that a letter that does not fit the document type yields a finding but still
  // resolves.
  const Case cases[] = {
      {"known code, main first", "REP", "0", "V21", "21", none, "BE:101/102*,NL:201/202", none, false},
      {"no main code: the last is main", "REP", "1", "M2", "21", none, "FR:401/402,IT:501/502*", none, false},
      {"unknown code", "REP", "0", "XX9", "21", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"XX9\", cannot match combination code.", false},
      {"Belgian sales replacement", "011", "0", "XXS1", "0", none, "BE:8/11*",
       "Invoice Line 1: Unknown code \"XXS1\" replaced by standard sales transaction outside BE.", false},
      {"Belgian sales replacement needs VAT 0", "011", "0", "XXS1", "21", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"XXS1\", cannot match combination code.", false},
      {"Belgian capital goods", "005", "1", "XXPCG", "21", none, "BE:32/52*",
       "Invoice Line 1: Unknown code \"XXPCG\" replaced by standard purchase transaction outside BE. (Capital Goods)",
       false},
      {"Belgian miscellaneous goods", "012", "1", "XXPMG", "21", none, "BE:26/46*",
       "Invoice Line 1: Unknown code \"XXPMG\" replaced by standard purchase transaction outside BE. (Miscelaneous "
       "Goods)",
       false},
      {"Belgian trade goods", "028", "1", "XXP1", "21", none, "BE:20/40*",
       "Invoice Line 1: Unknown code \"XXP1\" replaced by standard purchase transaction outside BE. (Trade Goods).",
       false},
      {"a BE code is never replaced for the first list", "011", "0", "BES1", "0", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"BES1\", cannot match combination code.", false},
      {"a Dutch code of the second list", "029", "0", "NLS1", "0", none, "BE:8/11*",
       "Invoice Line 1: Unknown code \"NLS1\" replaced by standard sales transaction outside BE.", false},
      {"a BE code of the second list", "029", "0", "BES1", "0", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"BES1\", cannot match combination code.", false},
      {"too short to replace", "011", "0", "XS", "0", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"XS\", cannot match combination code.", false},
      {"German sales replacement", "092", "0", "XXS1", "0", none, "DE:30/70*", none, false},
      {"purchases are not replaced in Germany", "092", "1", "XXP1", "0", none, "",
       "Unable to check for missing reporting data. Unknown VAT Code: \"XXP1\", cannot match combination code.", false},
      // JDE delivers sales negative: this positive one is reported as a cancellation.
      {"JDE code the company knows", "REP", "0", "V21", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">JDE</AdditionalDocumentReference>",
       "BE:101/102*,NL:201/202", none, true},
      {"GEN refund code on a sales invoice", "REP", "0", "XXSK", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>", "BE:901/902*",
       "Invoice Line 1: DocumentType not valid for a refund VAT Code (\"XXSK\").", false},
      {"GEN refund code of a purchase", "REP", "1", "XXPK", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>", "BE:901/902*", none,
       false},
      {"GEN refund letter not for purchases", "REP", "1", "XXSK", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>", "BE:901/902*",
       "Invoice Line 1: This VAT code (\"XXSK\") is not valid for refund.", true},
      {"GEN credit-note code on an invoice", "REP", "0", "XXAN", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>", "G-101*,BE:851/852",
       "Invoice Line 1: This VAT code (\"XXAN\") is for a credit note, while the documenttype is an invoice.", true},
      {"CODA OCS invoice code on a credit note", "REP", "2", "XXSI", "21",
       "<AdditionalDocumentReference ReferenceType=\"SOURCE\">CODA OCS</AdditionalDocumentReference>", "G-100*,BE:851/852",
       "Invoice Line 1: This VAT code (\"XXSI\") is for an invoice, while the documenttype is a credit.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The findings are kept in a table that outlives a call of Fill, so those of the previous case
    // would be counted in this one.
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    // A failing case never reaches the capturing step; without the reset it would be compared with
    // the result of the case before it.
    resolved.clear();
    reversed = false;
    auto document = Load(DocumentXml(QLatin1String(c.type), {{QLatin1String(c.code), "100", QLatin1String(c.vat)}},
                                     QLatin1String(c.extraProperties), QLatin1String(c.reporter)));
    const int result = Fill(*document);
    EXPECT_EQ(result, *c.resolved ? kAutoFillGoOn : kAutoFillFailed);
    EXPECT_EQ(resolved, QLatin1String(c.resolved));
    // The whole list is compared, so an additional finding fails the case as surely as a missing
    // one.
    EXPECT_EQ(Messages(), *c.finding ? QStringList{QLatin1String(c.finding)} : QStringList());
    EXPECT_EQ(reversed, c.reversed);
  }
}

// The Belgian replacement is stored as a warning, the German one goes to the log alone. The table
// is not emptied between the two documents, which is why one finding is still the right count
// after the second.
TEST_F(LineResolution, ReplacementsCarryTheirShortMessagesAndTheGermanOneOnlyALogLine) {
  auto belgian = Load(DocumentXml("1", {{"XXPMG", "100", "21"}}, QString(), "500"));
  EXPECT_EQ(Fill(*belgian), kAutoFillGoOn);
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ErrorID, ErrorTypeToName(etTAXCODEUS2));
  EXPECT_EQ(findings[0].TagValue, "XXPMG");
  EXPECT_EQ(findings[0].MessageType, static_cast<int>(etWarning));
  // The short message leaves out the line number and the code itself, which is found in TagValue
  // instead.
  EXPECT_EQ(findings[0].ShortMessage, "Unknown code replaced by standard purchase transaction outside BE. (Miscelaneous Goods)");
  auto german = Load(DocumentXml("0", {{"FIS2", "100", "0"}}, QString(), "156"));
  EXPECT_EQ(Fill(*german), kAutoFillGoOn);
  EXPECT_EQ(Findings().size(), 1u);
  EXPECT_TRUE(log.lines.contains("Unknown code \"FIS2\" replaced by standard sales transaction outside DE."));
}

// The order of the look-ups matters: the company's own code wins. For V21 the LineGenericVATCode
// element is there but empty and the fake is not called, although the source is GEN. XXAN is
// unknown to the company, so G-XXAN is written and the fake is asked once.
TEST_F(LineResolution, GenericCodesAreWrittenAndAskedOnlyWhenTheCompanyDoesNotKnowTheCode) {
  const QString gen = QStringLiteral("<AdditionalDocumentReference ReferenceType=\"SOURCE\">GEN</AdditionalDocumentReference>");
  auto known = Load(DocumentXml("0", {{"V21"}}, gen));
  Fill(*known);
  EXPECT_EQ(Texts(*known, "//LineGenericVATCode"), QStringList{""});
  EXPECT_TRUE(generic.calls.isEmpty());
  auto unknown = Load(DocumentXml("0", {{"XXAN"}}, gen));
  Fill(*unknown);
  EXPECT_EQ(Texts(*unknown, "//LineGenericVATCode"), QStringList{"G-XXAN"});
  EXPECT_EQ(generic.calls, QStringList{"GEN"});
  // A generic code that cannot be built is a finding of its own; the line goes on.
  generic.failure = QStringLiteral("Cannot build this generic code");
  // This clears the findings of the XXAN document, so that the first one read below belongs to the
  // failing document.
  m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
  auto failing = Load(DocumentXml("1", {{"XXPN"}}, gen));
  // This row lets G-XXPN resolve without the fake's combination. It has to exist before Fill runs,
  // or the line would have nothing to go on with after the exception.
  Combination(20, -101, "G-XXPN", "BE", 821, 2);
  EXPECT_EQ(Fill(*failing), kAutoFillGoOn);
  // Further findings about the line may follow, so the test looks at the first one and does not
  // fix their number.
  ASSERT_FALSE(Findings().empty());
  EXPECT_EQ(Findings()[0].ErrorID, ErrorTypeToName(etIMPTRANS));
  EXPECT_EQ(Findings()[0].Message, "Invoice Line 1: Cannot build this generic code");
  // Without the generic codes an unknown code stays unknown.
  SetGenericTaxCodes(nullptr);
  auto alone = Load(DocumentXml("0", {{"XXAN"}}, gen));
  EXPECT_EQ(Fill(*alone), kAutoFillFailed);
}

// V21 is first looked up as V21_TRA, which has one row in DE, so its BE and NL rows do not appear.
// M2 has no such variant and falls back to its own rows in FR and IT.
TEST_F(LineResolution, TransferDocumentsTryTheTransferCodeFirst) {
  for (const auto& [code, expected] : {std::pair{"V21", "DE:301/302*"}, std::pair{"M2", "FR:401/402,IT:501/502*"}}) {
    auto document = Load(DocumentXml("0", {{QLatin1String(code)}}));
    document->PossibleTransferDocument = true;
    EXPECT_EQ(Fill(*document), kAutoFillGoOn);
    EXPECT_EQ(resolved, QLatin1String(expected));
  }
}

// Three documents share one fixture, and the settings switched on for one stay on for the next.
// They do not disturb each other because the last document carries no TaxCountry.
TEST_F(LineResolution, TheCodeMayComeFromTheDocumentTheTaxCountryOrTheCountryUsed) {
  // Without line codes the document's VATCode serves every line.
  QString xml = DocumentXml("0", {{QString()}});
  xml.replace("<ReporterID>", "<VATCode>V21</VATCode><ReporterID>");
  auto documentCode = Load(xml);
  EXPECT_EQ(Fill(*documentCode), kAutoFillGoOn);
  EXPECT_EQ(resolved, "BE:101/102*,NL:201/202");

  // An SAP line code gets its tax country in front.
  settings.Set(rsCombineTaxCountryAndVATCode, "1");
  // The blanks around " DE " are dropped before the country is put in front, so V5 becomes DEV5.
  // The combined code is also written back to the line, as the check of LineVATCode shows.
  auto sap = Load(DocumentXml("0", {{"V5"}},
                              "<AdditionalDocumentReference SAPDocumentType=\"DR\" TaxCountry=\" DE \">x"
                              "</AdditionalDocumentReference>"));
  EXPECT_EQ(Fill(*sap), kAutoFillGoOn);
  EXPECT_EQ(resolved, "DE:701/702*");
  EXPECT_EQ(Texts(*sap, "//LineVATCode"), QStringList{"DEV5"});

  // An unknown code is tried with the country of the VAT number used in front.
  settings.Set(rsConcatenateUsedCountryToVATCode, "1");
  // V9 is not stored. The NL at the start of the VAT number NL001B01 makes it NLV9, which finds
  // the row 601.
  auto used = Load(DocumentXml("0", {{"V9"}}, "<CountryVATNumberUsedBySupplier>NL001B01</CountryVATNumberUsedBySupplier>"));
  EXPECT_EQ(Fill(*used), kAutoFillGoOn);
  EXPECT_EQ(resolved, "NL:601/602*");
}

// V21 has its main combination in BE, one of the countries in the setting. A finding needs a sales
// credit note, a VAT other than 0 and a certificate that is not exactly "1"; the cases without a
// finding each lack one of these. The finding does not stop the line: Fill goes on in all of them.
TEST_F(LineResolution, SalesCreditNotesNeedACertificateWhereTheCountryAsksForIt) {
  settings.Set(rsUnknownCustomerCertificateStatusForSalesCreditNote, "BE;FR");
  struct Case {
    const char* name;
    const char* type;
    const char* vat;
    const char* certificate;
    int findings;
  };
  const Case cases[] = {
      {"sales credit note with VAT", "2", "21", "", 1},
      {"certified", "2", "21", "<CreditNoteCertificate>1</CreditNoteCertificate>", 0},
      {"certificate other than 1", "2", "21", "<CreditNoteCertificate>yes</CreditNoteCertificate>", 1},
      {"no VAT", "2", "0", "", 0},
      {"sales invoice", "0", "21", "", 0},
      {"purchase credit note", "3", "21", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    auto document = Load(DocumentXml(QLatin1String(c.type), {{"V21", "100", QLatin1String(c.vat)}}, QLatin1String(c.certificate)));
    EXPECT_EQ(Fill(*document), kAutoFillGoOn);
    const auto messages = Messages();
    // The number is checked first, since the loop over the texts would pass on an empty list.
    EXPECT_EQ(messages.size(), c.findings);
    for (const QString& message : messages)
      EXPECT_EQ(message, "Invoice Line 1: Credit notes not allowed for this country without certificate");
  }
}

// These tests do not go through Fill. They call a single check on a pass and a line set up by
// hand, so they can give it transaction numbers and main codes of their own choice.
class LineChecks : public AutoFillFixture {
 protected:
  // A pass and its first line over a document, as the box steps see them.
  struct Prepared {
    // The pass is built on a reference to this document, and members are destroyed in reverse
    // order, so the document has to be declared before the pass. Returning the struct by value is
    // fine for that reference, because the document stays where it is on the heap.
    std::unique_ptr<TReportingDocument> document;
    std::unique_ptr<TAutoFillPass> pass;
    TAutoFillLine line;
  };
  Prepared Prepare(const QString& flow, const QString& supplierUsed) {
    Prepared p;
    p.document = Load(DocumentXml("0", {{"V21"}},
                                  QStringLiteral("<CountryVATNumberUsedBySupplier>%1</CountryVATNumberUsedBySupplier>")
                                      .arg(supplierUsed)));
    p.pass = std::make_unique<TAutoFillPass>(*p.document, 10, &log.log, m.get());
    // The working DOM has to be filled before the line is selected, as LineNode refers to an
    // element in it.
    EXPECT_TRUE(p.pass->WorkingDOM.LoadXml(p.document->GetInterface()->OwnerDocument()->XML()));
    p.line.LineNumber = 1;
    p.line.LineNode = p.pass->WorkingDOM.SelectSingleNode(QStringLiteral("//InvoiceLines"));
    p.line.Flow = flow;
    p.line.LineVATCode = QStringLiteral("V21");
    return p;
  }
};

// Transaction 31 passes without a finding, while -9999 stands for a forbidden one and ends the
// pass, not just the line. The country in the message is that of the combination, NL, and not the
// BE of the VAT number used by the supplier.
TEST_F(LineChecks, ATransactionTheTablesForbidEndsThePass) {
  Prepared p = Prepare("OUT", "BE1");
  TReportingCombination combination;
  combination.SetCountry(laNL);
  EXPECT_EQ(CheckTransactionPossible(*p.pass, p.line, combination, 31), TAutoFillStepResult::Continue);
  EXPECT_TRUE(Findings().empty());
  EXPECT_EQ(CheckTransactionPossible(*p.pass, p.line, combination, -9999), TAutoFillStepResult::EndPass);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].ErrorID, ErrorTypeToName(etIMPTRANS));
  EXPECT_EQ(Findings()[0].Message, "Invoice Line 1: This transaction (V21) is not possible in NL");
}

// The company under test has a registration in NL of kind 2, which does not count as an
// establishment; company 20 has one of kind 1, which does.
TEST_F(LineChecks, SalesFromACountryWithoutEstablishmentAreAnError) {
  VATNumber(10, "NL001B01", "NL", 2);
  Company(20, "REP2", "BE");
  VATNumber(20, "NL002B01", "NL", 1);
  struct Case {
    const char* name;
    const char* flow;
    int company;
    int main;
    int transaction;
    bool error;
  };
  // The cases without an error each change one thing in the first case: the company, the flow, the
  // main code or the transaction. So the error needs all four conditions together, and dropping
  // one of them from the check makes a case fail.
  const Case cases[] = {
      {"registration that is no establishment", "OUT", 10, 1, 1300, true},
      {"each of the four transactions", "OUT", 10, 1, 2027, true},
      {"established registration", "OUT", 20, 1, 1300, false},
      {"purchase", "IN", 10, 1, 1300, false},
      {"derived line", "OUT", 10, 2, 1300, false},
      {"other transaction", "OUT", 10, 1, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    Prepared p = Prepare(QLatin1String(c.flow), "NL001B01");
    // Prepare makes the pass for company 10, so the company of the case is put in afterwards and
    // before the check reads it.
    p.pass->CompanyID = c.company;
    TReportingCombination combination;
    combination.SetMainVATCode(c.main);
    combination.SetZarnTransactionID(c.transaction);
    CheckEstablishment(*p.pass, p.line, combination);
    EXPECT_EQ(Messages(), c.error ? QStringList{"Invoice Line 1: Cannot report this transaction in a country where not established"}
                                  : QStringList());
  }
}

}  // namespace
