// The Intrastat lines of an invoice line: the transaction and reporting types the document does
// not carry itself, the countries of dispatch and arrival, the warnings of directions without
// filing and the statistical values completed from the commercial ones.

#include "document_processing/autofill/intrastat_lines.h"

#include "document_processing/autofill/tests/line_step_fixture.h"

namespace autofill_test {
namespace {

// Each test gives Start a document with one invoice line, adds reporting combinations by hand,
// runs AddIntrastatLines and reads the changed XML back by path. A combination's country and its
// in and out flags decide whether an IntrastatReturn element appears, while the countries of
// dispatch and arrival come from the line or the document. Settings and registrations must be
// stored before the step runs. In kLine the second DetailValues has a statistical 25 beside a
// commercial 20, so overwriting it would show as 20.
const QString kLine = QStringLiteral(
    "<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT>"
    "<IntrastatData><LineCountryDispatch>BE</LineCountryDispatch><LineCountryArrival>DE</LineCountryArrival>"
    "<DetailValues><CommercialValue>80</CommercialValue></DetailValues>"
    "<DetailValues><CommercialValue>20</CommercialValue><StatisticalValue>25</StatisticalValue></DetailValues>"
    "</IntrastatData></InvoiceLines>");

class IntrastatLines : public LineStepFixture {
 protected:
  void SetUp() override {
    LineStepFixture::SetUp();
    settings.Set(rsAutoFillReportingIntrastat, QStringLiteral("1"));
  }
  // Gathers the child from all IntrastatReturn elements in document order. An empty list means
  // that no return has the child, an empty string in the list that the child is there without
  // text.
  QStringList Return(const char* child) const {
    return Dom(QStringLiteral("./ReportingDocument/IntrastatReturn/") + QLatin1String(child));
  }
  // The reporter's registration in the country with its Intrastat frequencies.
  void Registration(const char* country, TVATNumberIntrastatFrequency in, TVATNumberIntrastatFrequency out) {
    // QString::arg replaces both %1 markers with the country, so BE is stored with the number
    // BEX1, which the warnings quote.
    m->ExecuteQuery(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country, [VAT Number Type], "
                                   "IntrastatFrequencyIn, IntrastatFrequencyOut) VALUES (10, '%1X1', '%1', 1, %2, %3)")
                        .arg(QLatin1String(country))
                        .arg(static_cast<int>(in))
                        .arg(static_cast<int>(out)));
  }
};

TEST_F(IntrastatLines, TransactionAndReportingTypes) {
  struct Case {
    const char* name;
    bool out;
    const char* documentData;  // IntrastatDocumentData children
    // Here and in the next list, empty means that the return must not get the element, because the
    // document carries that type itself.
    QStringList transactionType;
    QStringList reportingType;
  };
  const Case cases[] = {
      {"dispatch", true, "", {"11"}, {"D"}},
      {"arrival", false, "", {"11"}, {"I"}},
      {"dispatch of type 21", true, "<TransactionType>21</TransactionType>", {}, {"I"}},
      {"arrival of type 21", false, "<TransactionType>21</TransactionType>", {}, {"D"}},
      {"document's own reporting type", true, "<ReportingType>D</ReportingType>", {"11"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log outlives a round of the loop; without clearing it, the count of 1 at the end would
    // be 2 in the second case.
    log.lines.clear();
    Start(Document(QStringLiteral("<IntrastatDocumentData>%1</IntrastatDocumentData>").arg(QLatin1String(c.documentData)), kLine));
    TReportingCombination& combination = AddCombination(laBE);
    combination.SetIntrastatOut(c.out);
    combination.SetIntrastatIn(!c.out);
    EXPECT_EQ(AddIntrastatLines(*pass, line), TAutoFillStepResult::Continue);
    EXPECT_EQ(Return("IntrastatCountry"), QStringList{"BE"});
    EXPECT_EQ(Return("TransactionType"), c.transactionType);
    EXPECT_EQ(Return("ReportingType"), c.reportingType);
    // The countries are those of the line and don't swap with the direction: BE to DE also holds
    // for arrivals.
    EXPECT_EQ(Return("CountryDispatch"), QStringList{"BE"});
    EXPECT_EQ(Return("CountryArrival"), QStringList{"DE"});
    EXPECT_EQ(Return("ProducedByInvoiceItem"), QStringList{"1"});
    // The statistical value is completed only where it is missing.
    EXPECT_EQ(Dom(QStringLiteral("//InvoiceLines/IntrastatData/DetailValues/StatisticalValue")), (QStringList{"80", "25"}));
    EXPECT_EQ(log.lines.count(QStringLiteral("IntrastatData - StatisticalValue node added based upon CommercialValue node.")), 1);
  }
}

TEST_F(IntrastatLines, TwoCombinationsAndCountriesOfTheDocument) {
  // Without line VAT codes the countries come from the document; a missing one is written empty.
  Start(Document(QStringLiteral("<IntrastatDocumentData><CountryDispatch>FR</CountryDispatch></IntrastatDocumentData>"),
                 QStringLiteral("<InvoiceLines><ValueExclVAT>100</ValueExclVAT></InvoiceLines>")));
  AddCombination(laBE).SetIntrastatOut(true);
  AddCombination(laNL).SetIntrastatIn(true);
  AddCombination(laDE);  // not flagged
  AddIntrastatLines(*pass, line);
  // A new element goes in front of the one made before it.
  EXPECT_EQ(Return("IntrastatCountry"), (QStringList{"NL", "BE"}));
  EXPECT_EQ(Return("ReportingType"), (QStringList{"I", "D"}));
  EXPECT_EQ(Return("CountryDispatch"), (QStringList{"FR", "FR"}));
  EXPECT_EQ(Return("CountryArrival"), (QStringList{"", ""}));
  EXPECT_EQ(Return("ProducedByInvoiceItem"), (QStringList{"1", "1"}));
}

TEST_F(IntrastatLines, DirectionWithoutFilingIsIgnoredWithAWarning) {
  Registration("BE", vnisfNoFiling, vnisfMonthly);
  Registration("NL", vnisfMonthly, vnisfNoFiling);
  Start(Document(QString(), kLine));
  TReportingCombination& both = AddCombination(laBE);  // out files, in does not
  // One direction without filing drops the whole combination: BE files its dispatches monthly, yet
  // no return for BE is expected below.
  both.SetIntrastatIn(true);
  both.SetIntrastatOut(true);
  AddCombination(laNL).SetIntrastatOut(true);
  AddCombination(laDE).SetIntrastatOut(true);  // no registration: listed
  AddIntrastatLines(*pass, line);
  EXPECT_EQ(Return("IntrastatCountry"), QStringList{"DE"});
  const auto findings = Findings();
  // ASSERT ends the test on a wrong count, as the indexing below could read past the end of a
  // shorter list.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].Message, QStringLiteral("Intrastat data is ignored, VAT Number BEX1 has no intrastat in filing."));
  EXPECT_EQ(findings[1].Message, QStringLiteral("Intrastat data is ignored, VAT Number NLX1 has no intrastat out filing."));
  EXPECT_EQ(findings[0].ErrorID, QStringLiteral("INTRASTAT"));
  EXPECT_EQ(findings[0].MessageType, static_cast<int>(etWarning));
}

TEST_F(IntrastatLines, NothingWithoutTheSetting) {
  settings.Set(rsAutoFillReportingIntrastat, QStringLiteral("0"));
  Start(Document(QString(), kLine));
  AddCombination(laBE).SetIntrastatOut(true);
  AddIntrastatLines(*pass, line);
  EXPECT_EQ(Return("IntrastatCountry"), QStringList());
  // The setting also governs the completion of values: the 80 isn't copied, and the 25 that came
  // with kLine stands alone.
  EXPECT_EQ(Dom(QStringLiteral("//StatisticalValue")), QStringList{"25"});
}

}  // namespace
}  // namespace autofill_test
