// The checks of VAT-return box lines and of VAT-ledger lines against the invoice data that a
// ledger of its country needs.

#include "document_processing/validation/vat_return_ledger_validation.h"

#include "document_processing/validation/tests/topic_validation_fixture.h"

namespace validation_test {
namespace {

// The supplier is REP1, the company the fixture inserts, so a purchase ledger passes the
// counterparty check unless a test changes the supplier. No customer is written here: a sales
// ledger needs CustomerData or a known CustomerID in the properties.
QString Document(const QString& ledger, const QString& properties, const QString& lines) {
  return QStringLiteral(
             "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-05-02</TransactionDate>"
             "<InvoiceProperties><SupplierID>REP1</SupplierID>%2%3</InvoiceProperties>%1</ReportingDocument>")
      .arg(ledger, properties, lines);
}

QString Ledger(const char* country, const char* type) {
  return QStringLiteral("<Ledger><LedgerCountry>%1</LedgerCountry><LedgerType>%2</LedgerType></Ledger>")
      .arg(QLatin1String(country), QLatin1String(type));
}

class VATReturnAndLedger : public TopicValidation {
 protected:
  // Calls the check directly, without the driver, so its exceptions reach the test. No
  // TLedgerLineReads is passed, so each call reads the invoice lines anew.
  void ValidateFirstLedger(const QString& xml) {
    Load(xml);
    ValidateLedger(doc, &run.log, doc.GetInterface()->FindChildNode(QStringLiteral("Ledger")), m.get());
  }
};

TEST_F(VATReturnAndLedger, ABoxLineNeedsAValidBoxType) {
  Load(Document(QStringLiteral("<VATReturn><BoxType>X</BoxType></VATReturn><VATReturn><BoxType>V</BoxType></VATReturn>"),
                QString(), QString()));
  const auto root = doc.GetInterface();
  for (int i = 0; i < root->VATReturn()->Count(); ++i) ValidateVATReturn(doc, &run.log, root->VATReturn()->Items(i));
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Code, QStringLiteral("BOXTYPE"));
  EXPECT_EQ(f[0].Value, QStringLiteral("X"));
  EXPECT_TRUE(f[0].Message.startsWith(QStringLiteral("VAT Return Validation - Invalid value (X) for tag: BoxType")));
}

// Italy has no row among the country rules, so nothing is read after the counterparty check, and
// an empty log means that this check passed.
TEST_F(VATReturnAndLedger, TheCounterpartyMustBeGivenOrKnown) {
  // Sales: the customer's data in the document is enough, whatever its code.
  ValidateFirstLedger(Document(Ledger("IT", "S"), QStringLiteral("<CustomerID>NOBODY</CustomerID><CustomerData/>"), QString()));
  EXPECT_TRUE(Findings().empty());
  try {
    ValidateFirstLedger(Document(Ledger("IT", "S"), QStringLiteral("<CustomerID>NOBODY</CustomerID>"), QString()));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unknown customer for sales ledger."));
  }
  // Document writes REP1 as the supplier, so the unknown one is set in the loaded document
  // afterwards. Type 2 counts like P in the counterparty check.
  Load(Document(Ledger("IT", "2"), QString(), QString()));
  doc.GetInterface()->FindChildNode(QStringLiteral("InvoiceProperties"))->ChildNodeByName(QStringLiteral("SupplierID"))->SetText(
      QStringLiteral("NOBODY"));
  try {
    ValidateLedger(doc, &run.log, doc.GetInterface()->FindChildNode(QStringLiteral("Ledger")), m.get());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unknown customer for purchase ledger."));
  }
}

TEST_F(VATReturnAndLedger, EachCountryReadsWhatItsLedgerNeeds) {
  const QString line = QStringLiteral("<InvoiceLines><Description>x</Description></InvoiceLines>");
  struct Case {
    const char* country;
    const char* type;
    bool withLines;
    QStringList tags;  // the fields recorded as missing, in order; "lines" for the missing invoice lines
  };
  // DE without lines stops at the missing lines, so its header fields are not reported; with a
  // line that has only a description, three header fields and then two line fields are missing. FR
  // reads the flow type for P but not for S, and NL asks only for the description, which is there.
  const Case cases[] = {
      {"DE", "P", false, {"lines"}},
      {"DE", "P", true, {"InvoiceNumber", "InvoiceDate", "DocumentType", "AppliedVATCode", "LineFlowType"}},
      {"NL", "P", true, {}},
      {"ES", "S", true, {"LineFlowType"}},
      {"ES", "P", true, {"LineFlowType"}},
      {"FR", "P", true, {"AppliedVATCode", "LineFlowType"}},
      {"FR", "S", true, {"AppliedVATCode"}},
      {"IE", "S", false, {"DocumentType"}},
      {"CZ", "2", true, {"InvoiceNumber", "InvoiceDate", "AppliedVATCode", "VATReversed"}},
      {"PL", "1", true, {"LineFlowType", "AppliedVATCode"}},
      {"IT", "P", true, {}},
  };
  for (const Case& k : cases) {
    // Without this, rows of the case before would be counted again.
    Exec("DELETE FROM [Error Log]");
    // The empty CustomerData lets the S and 1 cases past the counterparty check; for P and 2 the
    // supplier REP1 does.
    ValidateFirstLedger(
        Document(Ledger(k.country, k.type), QStringLiteral("<CustomerData/>"), k.withLines ? line : QString()));
    QStringList tags;
    for (const Finding& f : Findings()) {
      if (f.Code == QLatin1String("INVLINES")) {
        EXPECT_EQ(f.Message, QStringLiteral("No invoice lines found for ") + QLatin1String(k.country));
        tags << QStringLiteral("lines");
        continue;
      }
      // A finding of another kind lacks this text and gives an empty string, so it shows up as a
      // mismatch.
      tags << f.Message.section(QStringLiteral("Missing required tag: "), 1);
    }
    EXPECT_EQ(tags, k.tags) << k.country << " " << k.type << (k.withLines ? " with lines" : "");
  }
}

// The counterparty check trims and capitalises the type to P and finds REP1. The French rule sees
// the untrimmed text, so LineFlowType is not read, although the line has none.
TEST_F(VATReturnAndLedger, TheSideOfTheCountryRuleIsTheLedgerTypeAsWritten) {
  // " p" is a purchase ledger to the counterparty check, but no purchase to the French rule.
  ValidateFirstLedger(Document(Ledger("FR", " p"), QString(),
                               QStringLiteral("<InvoiceLines><AppliedVATCode>S</AppliedVATCode></InvoiceLines>")));
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Code, QStringLiteral("LEDGERS"));  // the ledger type itself is no valid code
}

}  // namespace
}  // namespace validation_test
