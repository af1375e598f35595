// The one-stop-shop lines of an invoice line: one per flagged combination, the declaring
// country from the supplier or else from the reporter company.

#include "document_processing/autofill/moss_return_lines.h"

#include "document_processing/autofill/tests/autofill_test_support.h"
#include "vat_returns/engine/reporting_combination.h"

using namespace autofill_test;

namespace {

// The tests collect combinations with Add, each with a country and a one-stop-shop flag, and
// Returns runs AddMossReturns on a fresh document holding the given supplier. Each line found
// there comes back as declaring country, > and transaction country. The combinations stay in the
// fixture, so several calls of Returns work on the same ones.
class MossReturnLines : public AutoFillFixture {
 protected:
  void Add(TCountry Country, TMOSS Moss) {
    auto combination = std::make_unique<TReportingCombination>();
    combination->SetCountry(Country);
    combination->SetMiniOneStopShop(Moss);
    combinations.push_back(std::move(combination));
  }
  QStringList Returns(const QString& Supplier) {
    TDomDocument dom;
    EXPECT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties>%1</InvoiceProperties></ReportingDocument>")
                                .arg(Supplier)));
    AddMossReturns(combinations, dom, m.get(), 10);
    QStringList found;
    for (const TDomNode& moss : dom.SelectNodes(QStringLiteral("/ReportingDocument/MossReturn")))
      found << moss.FirstChildElement(QStringLiteral("MOSSReturnCountry")).Text() + QLatin1Char('>') +
                   moss.FirstChildElement(QStringLiteral("TransactionCountry")).Text();
    // Sorting frees the expectations from the order of the combinations, where FR was added before
    // DE.
    found.sort();
    return found;
  }
  TReportingCombinationList combinations;
};

TEST_F(MossReturnLines, OneLinePerFlaggedCombination) {
  Add(laFR, tmYes);
  Add(laDE, tmYes);
  Add(laNL, tmNo);
  EXPECT_EQ(Returns(QStringLiteral("<SupplierData><Country>LU</Country></SupplierData>")), (QStringList{"LU>DE", "LU>FR"}));
  // Without a supplier country the reporter company (Belgian) declares.
  EXPECT_EQ(Returns(QString()), (QStringList{"BE>DE", "BE>FR"}));
  // ZZ is no country code, so it counts like a missing supplier country.
  EXPECT_EQ(Returns(QStringLiteral("<SupplierData><Country>ZZ</Country></SupplierData>")), (QStringList{"BE>DE", "BE>FR"}));
}

}  // namespace
