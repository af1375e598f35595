// Ledger lines of an invoice line: one per ledger country with the description of its first
// combination there, none without a flow type, and the second Italian entry of reverse-charge
// purchases.

#include "document_processing/autofill/ledger_lines.h"

#include "reporting_document/document/reporting_document.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Calls LedgerLines on a pass and a line that are filled by hand, and compares the Ledger elements
// under the root as rows of text. LedgerCountries decides which countries get an entry and the
// combinations supply the description, so a test sets both. LineNode points into the pass's
// document, so it has to be looked up again whenever another document is loaded.
class Ledgers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pass.WorkingDOM.LoadXml(QStringLiteral(
        "<ReportingDocument><InvoiceProperties><InvoiceLines><LineFlowType>drc05</LineFlowType>"
        "<SequenceNumberToUse>77</SequenceNumberToUse></InvoiceLines></InvoiceProperties></ReportingDocument>")));
    // Differs from the line's position in the document, which is 1: the 3 in ProducedByInvoiceItem
    // shows that the number comes from this field.
    line.LineNumber = 3;
    line.LineNode = pass.WorkingDOM.SelectSingleNode(QStringLiteral("//InvoiceLines"));
    line.LineHasFlowType = true;
  }
  void Combination(TCountry country, const char* description) {
    auto c = std::make_unique<TReportingCombination>();
    c->SetCountry(country);
    c->SetExtraDescription(QLatin1String(description));
    line.Combinations.push_back(std::move(c));
  }
  // "country type description sequence item" per Ledger element, in document order.
  QStringList Rows() {
    QStringList rows;
    for (const TDomNode& ledger : pass.WorkingDOM.SelectNodes(QStringLiteral("/ReportingDocument/Ledger"))) {
      QStringList parts;
      // Joining names and texts pins the order of the children too, and tells a child that isn't
      // written from one written empty.
      for (const TDomNode& child : ledger.ChildNodes()) parts << child.NodeName() + u'=' + child.Text();
      rows << parts.join(u' ');
    }
    return rows;
  }

  // pass is built from doc, and members are initialised in the order of declaration, so doc has to
  // stay first.
  TReportingDocument doc;
  TAutoFillPass pass{doc, 10, nullptr, nullptr};
  TAutoFillLine line;
};

TEST_F(Ledgers, OneLedgerPerCountryWithItsFirstDescription) {
  Combination(laBE, "first BE");
  Combination(laBE, "second BE");
  Combination(lrESGC, "");
  line.Flow = QStringLiteral("OUT");
  line.LedgerCountries.AddIfNotContains(laBE);
  line.LedgerCountries.AddIfNotContains(lrESGC);
  LedgerLines(pass, line);
  // Each new Ledger goes in front of the earlier ones.
  EXPECT_EQ(Rows(), (QStringList{
                        "LedgerCountry=E1 LedgerType=S VATCodeExtraDescription= SequenceNumberToUse=77 "
                        "ProducedByInvoiceItem=3",
                        "LedgerCountry=BE LedgerType=S VATCodeExtraDescription=first BE SequenceNumberToUse=77 "
                        "ProducedByInvoiceItem=3",
                    }));
}

TEST_F(Ledgers, NoLedgerWithoutAFlowTypeOrCombinations) {
  Combination(laBE, "");
  line.Flow = QStringLiteral("IN");
  line.LedgerCountries.AddIfNotContains(laBE);
  // The document still holds LineFlowType drc05, so the step goes by this flag and not by the
  // element.
  line.LineHasFlowType = false;
  LedgerLines(pass, line);
  EXPECT_TRUE(Rows().isEmpty());

  line.LineHasFlowType = true;
  line.Combinations.clear();
  LedgerLines(pass, line);
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(Ledgers, ItalianReverseChargePurchasesAlsoEnterTheSalesBook) {
  Combination(laIT, "RC");
  line.LedgerCountries.AddIfNotContains(laIT);
  // With no sequence number in the line the entries lack that child altogether, unlike an empty
  // description, which is written.
  line.LineNode.FirstChildElement(QStringLiteral("SequenceNumberToUse")).ParentNode().RemoveChild(
      line.LineNode.FirstChildElement(QStringLiteral("SequenceNumberToUse")));
  line.Flow = QStringLiteral("IN");
  LedgerLines(pass, line);
  EXPECT_EQ(Rows(), (QStringList{"LedgerCountry=IT LedgerType=S ProducedByInvoiceItem=3",
                                 "LedgerCountry=IT LedgerType=P VATCodeExtraDescription=RC ProducedByInvoiceItem=3"}));

  // A sale never gets the second entry, nor a purchase of another flow type.
  for (const char* flowType : {"drc05", "IMP"}) {
    // Loading replaces the document and with it the Ledger elements of the round before, so the
    // count covers one call.
    ASSERT_TRUE(pass.WorkingDOM.LoadXml(QStringLiteral("<ReportingDocument><InvoiceLines><LineFlowType>%1</LineFlowType>"
                                                       "</InvoiceLines></ReportingDocument>")
                                            .arg(QLatin1String(flowType))));
    line.LineNode = pass.WorkingDOM.SelectSingleNode(QStringLiteral("//InvoiceLines"));
    // Each round misses one condition of the second entry: drc05 runs as a sale, IMP as a
    // purchase.
    line.Flow = QLatin1String(flowType) == QLatin1String("IMP") ? QStringLiteral("IN") : QStringLiteral("OUT");
    LedgerLines(pass, line);
    EXPECT_EQ(Rows().size(), 1) << flowType;
  }
}

}  // namespace
