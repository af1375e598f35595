// The refund lines of an invoice line: the countries, the nature of the item, the amounts with
// their deduction rate and pro-rata share, and the value set of the refunding country's currency.

#include "document_processing/autofill/refund_lines.h"

#include "platform/exception.h"
#include "document_processing/autofill/tests/line_step_fixture.h"

namespace autofill_test {
namespace {

// Turns one invoice line into a RefundReturn element and checks its contents. Start loads a
// document built from these XML pieces, fills in the amounts of line and adds a Swedish reporting
// combination. AddRefundLines then works on the fixture's pass and line, and Refund reads the
// result back from the DOM. Changes to the combination or the line must therefore come between
// Start and AddRefundLines. A test may call Start again to go on with a new document.
const QString kSEK = QStringLiteral("<InvoiceValues><Currency>SEK</Currency></InvoiceValues>");
// The placeholder takes further elements of the line, such as RefundData; with an empty string the
// line has just its code, description, basis of 100 and VAT of 25.
const QString kLine = QStringLiteral("<InvoiceLines><LineVATCode>R1</LineVATCode><Description>Hotel</Description>"
                                     "<ValueExclVAT>100</ValueExclVAT><ValueVAT>25</ValueVAT>%1</InvoiceLines>");

class RefundLines : public LineStepFixture {
 protected:
  // A refund line of a Swedish refund code.
  TReportingCombination& Start(const QString& properties, const QString& refundData = QString(), int documentType = 1,
                               double amount = 100, double vat = 25) {
    // The base Start receives the basis amount; the VAT amount and the code are put on the line
    // here, with the same 25 and R1 as in the XML, so that line state and document agree.
    LineStepFixture::Start(Document(properties, kLine.arg(refundData)), documentType, amount);
    line.LineVATAmount = vat;
    line.LineVATCode = QStringLiteral("R1");
    // Handed back by reference, so that a test can still change the refund code, the deductible
    // percentage or the pro-rata before the step runs.
    TReportingCombination& c = AddCombination(laSE);
    // A value other than 0 makes this a refund code, and the value itself comes out as
    // RefundDocumentType, here 2.
    c.SetRefundVATCode(2);
    c.SetRefundType(QStringLiteral("030000"));
    return c;
  }
  // Gives one text per matching element. A list with one empty string means that the element is
  // there but empty, an empty list that it is absent; comparing with a list of one also proves
  // that there is a single refund line.
  QStringList Refund(const char* child) const { return Dom(QStringLiteral("./ReportingDocument/RefundReturn/") + QLatin1String(child)); }
};

TEST_F(RefundLines, ElementsOfARefundBetweenMemberStates) {
  Start(kSEK, QStringLiteral("<RefundData><DescriptionLanguage>sv</DescriptionLanguage>"
                             "<ImportDocumentNumber>IMP-7</ImportDocumentNumber></RefundData>"));
  EXPECT_EQ(AddRefundLines(*pass, line), TAutoFillStepResult::Continue);
  // The names are compared as one string, so a change in the order of the elements fails as well
  // as a missing one.
  EXPECT_EQ(Children(QStringLiteral("//RefundReturn")),
            QStringLiteral("RefundCountry,NatureOfItem,ProRata,TaxableBasis,VAT,DeductionRate,VATAmount,VATDeductible,"
                           "Currency,SupplierInvoiceIssuedBy,SupplierCountry,RefundDocumentType,RefundingCountry,"
                           "ProducedByVATCode,Description,DescriptionLanguage,ImportDocumentNumber,ImportReferenceInformation"));
  // The applicant is the reporter in Belgium; between two member states no rate is given.
  EXPECT_EQ(Refund("RefundCountry"), QStringList{"BE"});
  EXPECT_EQ(Refund("NatureOfItem"), QStringList{"030000"});
  // No pro-rata was set on the combination; the element then says 100.
  EXPECT_EQ(Refund("ProRata"), QStringList{"100.00"});
  EXPECT_EQ(Refund("TaxableBasis"), QStringList{"100.000000"});
  EXPECT_EQ(Refund("VAT"), QStringList{"25.000000"});
  EXPECT_EQ(Refund("DeductionRate"), QStringList{""});
  // Without a rate both computed amounts are written as zero, while VAT above still shows the full
  // 25 of the line.
  EXPECT_EQ(Refund("VATAmount"), QStringList{"0.000000"});
  EXPECT_EQ(Refund("VATDeductible"), QStringList{"0.000000"});
  EXPECT_EQ(Refund("Currency"), QStringList{"SEK"});
  EXPECT_EQ(Refund("SupplierCountry"), QStringList{"SE"});
  EXPECT_EQ(Refund("RefundDocumentType"), QStringList{"2"});
  EXPECT_EQ(Refund("RefundingCountry"), QStringList{"SE"});
  EXPECT_EQ(Refund("ProducedByVATCode"), QStringList{"R1"});
  EXPECT_EQ(Refund("Description"), QStringList{"Hotel"});
  EXPECT_EQ(Refund("DescriptionLanguage"), QStringList{"sv"});
  EXPECT_EQ(Refund("ImportDocumentNumber"), QStringList{"IMP-7"});
  // The line gives no such information, yet the element is written, empty.
  EXPECT_EQ(Refund("ImportReferenceInformation"), QStringList{""});
}

// Shows where the rate comes from and how the two amounts follow from it: VATAmount is the VAT
// times the rate, VATDeductible is that times the pro-rata.
TEST_F(RefundLines, DeductionRatesAndShares) {
  struct Case {
    const char* name;
    const char* customerCountry;
    const char* refundData;
    double proRata;
    int documentType;
    bool reverse;
    const char* rate;
    const char* vatAmount;
    const char* deductible;
    const char* proRataText;
    const char* basis;
  };
  // For the applicant in NO, 25 at 50% gives 12.5, and 80% of that gives 10. A pro-rata of 0
  // counts as 100: 25 at 40% gives 10 in both amounts. A rate from the line is written as given
  // apart from its blanks, "40" and not "40.00". Document type 3 and a reversed sign each turn the
  // basis and both amounts negative, and leave rate and pro-rata positive.
  const Case cases[] = {
      {"applicant outside the EU", "NO", "", 80, 1, false, "50.00", "12.500000", "10.000000", "80.00", "100.000000"},
      {"rate on the line", "", "<RefundData><DeductionRate> 40 </DeductionRate></RefundData>", 0, 1, false, "40",
       "10.000000", "10.000000", "100.00", "100.000000"},
      {"purchase credit note", "NO", "", 100, 3, false, "50.00", "-12.500000", "-12.500000", "100.00", "-100.000000"},
      {"cancelled purchase", "NO", "", 100, 1, true, "50.00", "-12.500000", "-12.500000", "100.00", "-100.000000"},
      // The rate of the nature of the item in Sweden: 50 for hired cars, 0 for entertainment,
      // none fixed for petrol, a code of its own that Sweden does not take (only fuel as a whole).
      {"nature with a rate", "", "<RefundData><RefundNatureOfitem>020200</RefundNatureOfitem></RefundData>", 100, 1,
       false, "50.00", "12.500000", "12.500000", "100.00", "100.000000"},
      {"nature with no deduction", "", "<RefundData><RefundNatureOfitem>090300</RefundNatureOfitem></RefundData>", 100,
       1, false, "0.00", "0.000000", "0.000000", "100.00", "100.000000"},
      {"nature the country does not take", "", "<RefundData><RefundNatureOfitem> 010101 </RefundNatureOfitem></RefundData>",
       100, 1, false, "100.00", "25.000000", "25.000000", "100.00", "100.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty country leaves CustomerData out altogether, and the applicant is then the
    // reporter's country, BE.
    const QString customer = *c.customerCountry
                                 ? QStringLiteral("<CustomerData><Country>%1</Country></CustomerData>").arg(QLatin1String(c.customerCountry))
                                 : QString();
    TReportingCombination& combination = Start(kSEK + customer, QLatin1String(c.refundData), c.documentType);
    // The same 50 is set for all cases, so a rate of 40, 0.00 or 100.00 in the result shows that
    // the line or the nature of the item took precedence over the combination.
    combination.SetDeductibleVAT(50);
    combination.SetProRata(c.proRata);
    // Set after Start and before the step, which reads it when it gives the amounts their sign.
    line.ReverseSign = c.reverse;
    AddRefundLines(*pass, line);
    EXPECT_EQ(Refund("RefundCountry"), QStringList{*c.customerCountry ? c.customerCountry : "BE"});
    EXPECT_EQ(Refund("DeductionRate"), QStringList{c.rate});
    EXPECT_EQ(Refund("VATAmount"), QStringList{c.vatAmount});
    EXPECT_EQ(Refund("VATDeductible"), QStringList{c.deductible});
    EXPECT_EQ(Refund("ProRata"), QStringList{c.proRataText});
    EXPECT_EQ(Refund("TaxableBasis"), QStringList{c.basis});
  }
}

// The combination still has its refund type 030000; the code 0 alone keeps the line from being
// made.
TEST_F(RefundLines, OnlyRefundCodes) {
  Start(kSEK).SetRefundVATCode(0);
  AddRefundLines(*pass, line);
  EXPECT_EQ(Refund("RefundCountry"), QStringList());
}

// Amounts are matched to currencies by position: the second ValueExclVAT and the second ValueVAT
// belong to the second InvoiceValues. When the SEK set moves to the front, the amounts of the line
// have to move with it, or 100 would be read as kronor.
TEST_F(RefundLines, KronaSetMovesToTheFront) {
  const QString sets = QStringLiteral("<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>100</TotalValueExclVAT></InvoiceValues>"
                                      "<InvoiceValues><Currency>SEK</Currency><TotalValueExclVAT>1150</TotalValueExclVAT></InvoiceValues>");
  // Calls the base Start directly, because the line of kLine has room for one currency only and
  // this one needs two amounts of each kind.
  LineStepFixture::Start(Document(sets, QStringLiteral("<InvoiceLines><LineVATCode>R1</LineVATCode><ValueExclVAT>100</ValueExclVAT>"
                                                       "<ValueExclVAT>1150</ValueExclVAT><ValueVAT>25</ValueVAT><ValueVAT>287.5</ValueVAT>"
                                                       "</InvoiceLines>")),
                         1);
  // This is the VAT in euro. The refund line must not use it: the test expects 287.5, the VAT of
  // the krona set.
  line.LineVATAmount = 25;
  AddCombination(laSE).SetRefundVATCode(1);
  EXPECT_EQ(AddRefundLines(*pass, line), TAutoFillStepResult::Continue);
  EXPECT_EQ(Dom(QStringLiteral("//InvoiceValues/Currency")), (QStringList{"SEK", "EUR"}));
  EXPECT_EQ(Dom(QStringLiteral("//InvoiceLines/ValueExclVAT")), (QStringList{"1150", "100"}));
  EXPECT_EQ(Refund("Currency"), QStringList{"SEK"});
  // The amounts are those of the krona set that the element names.
  EXPECT_EQ(Refund("TaxableBasis"), QStringList{"1150.000000"});
  EXPECT_EQ(Refund("VAT"), QStringList{"287.500000"});
  // The line state follows the move too, so that it names the currency that now stands first in
  // the document.
  EXPECT_EQ(line.FirstCurrency, QStringLiteral("SEK"));
  EXPECT_TRUE(Findings().empty());
}

// The outcome depends on the sets that are present: with a single EUR set the step throws, with
// EUR, USD and GBP it logs a finding and ends the pass without an exception.
TEST_F(RefundLines, NoSetInTheRefundingCurrency) {
  const QString eur = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>");
  Start(eur);
  try {
    AddRefundLines(*pass, line);
    // Reached only when nothing was thrown; without it a normal return would skip the check in the
    // catch block and the test would pass.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("SEK is needed for Refund"));
  }

  Start(eur + QStringLiteral("<InvoiceValues><Currency>USD</Currency></InvoiceValues>"
                             "<InvoiceValues><Currency>GBP</Currency></InvoiceValues>"));
  EXPECT_EQ(AddRefundLines(*pass, line), TAutoFillStepResult::EndPass);
  const auto findings = Findings();
  // Stops the test when the count is wrong, since findings[0] must not be read from an empty list.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ErrorID, QStringLiteral("CURRENCY"));
  // The tag value is the currency of the first set, not the one that is wanted.
  EXPECT_EQ(findings[0].TagValue, QStringLiteral("EUR"));
  EXPECT_EQ(findings[0].ShortMessage, QStringLiteral("SEKis required, because refund is needed in SE."));
  EXPECT_EQ(findings[0].Message, QStringLiteral("Invoice Line 1: SEKis required, because refund is needed in SE."));
}

}  // namespace
}  // namespace autofill_test
