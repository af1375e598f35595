// One-stop-shop return lines beyond the flagged combinations: a combination without country, and
// the line step as the pass runs it on a sale whose codes report in two countries.

#include "document_processing/autofill/moss_return_lines.h"

#include "document_processing/autofill/tests/autofill_test_support.h"

using namespace autofill_test;

namespace {

class MossReturnStep : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    Company(11, "REPNL", "NL");
  }
  void Add(TCountry country, TMOSS moss) {
    auto c = std::make_unique<TReportingCombination>();
    c->SetCountry(country);
    c->SetMiniOneStopShop(moss);
    combinations.push_back(std::move(c));
  }
  // The MossReturn elements of the document as "declaring country>country of consumption".
  QStringList Run(const QString& supplier, int reporter = 11) {
    TDomDocument dom;
    EXPECT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties>%1</InvoiceProperties>"
                                           "<ZarnUUID>u</ZarnUUID></ReportingDocument>")
                                .arg(supplier)));
    AddMossReturns(combinations, dom, m.get(), reporter);
    QStringList lines;
    for (const TDomNode& node : dom.SelectNodes("/ReportingDocument/MossReturn"))
      lines << node.SelectSingleNode("MOSSReturnCountry").Text() + ">" +
                   node.SelectSingleNode("TransactionCountry").Text();
    return lines;
  }
  TReportingCombinationList combinations;
};

TEST_F(MossReturnStep, ACombinationWithoutCountryLeavesTheCountryOfConsumptionEmpty) {
  Add(laNoCountry, tmYes);
  EXPECT_EQ(Run(QString()), (QStringList{"NL>"}));
}

TEST_F(MossReturnStep, TheStepOfThePassAddsThemToTheCompletedDocumentOfASale) {
  Combination(1, 10, "E21", "FR", 501, 2);
  m->ExecuteQuery("UPDATE ReportingCombinations SET MiniOneStopShop = 1 WHERE ID = 1");
  Combination(2, 10, "S21", "BE", 101, 2);
  auto document = Load(DocumentXml("0", {{"E21"}, {"S21"}}, "<SupplierData><Country>BE</Country></SupplierData>"));
  ASSERT_EQ(Fill(*document), kAutoFillGoOn) << Messages().join('\n').toStdString();
  EXPECT_EQ(Texts(*document, "//MossReturn/MOSSReturnCountry"), QStringList{"BE"});
  EXPECT_EQ(Texts(*document, "//MossReturn/TransactionCountry"), QStringList{"FR"});
}

}  // namespace
