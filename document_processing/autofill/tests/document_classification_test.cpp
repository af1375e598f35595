// The classification of reporting documents, the check whether a filled document reports to a
// country on hold, and the purchase and sales countries of a document's VAT codes.

#include "document_processing/autofill/document_classification.h"

#include "foundation/date_time.h"
#include "document_processing/autofill/tests/autofill_test_support.h"
#include "warehouse/master_data/countries_on_hold.h"

using namespace autofill_test;

namespace {

// Turns the type into text so that a failed comparison prints words instead of a number. The
// sorting test compares these texts, not the enum values, so each type needs a text of its own:
// two types sharing one would pass as equal.
const char* TypeName(TReportingDocumentType Type) {
  switch (Type) {
    case rdtUnknown: return "unknown";
    case rdtLevel2: return "level 2";
    case rdtLevel1Intrastat: return "Intrastat";
    case rdtLevel2SAPClearing: return "SAP clearing";
    case rdtWrongDocument: return "wrong";
    case rdtLevel1Extrastat: return "Extrastat";
  }
  return "?";
}

// Properties lands inside InvoiceProperties, and Root follows it as further children of the
// document root. Returns and ledgers must go into Root, lines and references into Properties.
QString Document(const QString& Properties, const QString& Root = QString()) {
  return QStringLiteral("<ReportingDocument><TransactionDate>2024-02-15</TransactionDate><InvoiceProperties>%1"
                        "</InvoiceProperties>%2</ReportingDocument>")
      .arg(Properties, Root);
}

class DocumentClassification : public AutoFillFixture {};

// Returns in the root outrank the document type: a VATReturn makes a type 0 document unknown.
// Intrastat wins over Extrastat, but a Ledger beside it gives unknown. Type 90 needs a clearing
// number and no lines. Without a usable type, a document needs both an SAP reference and a line to
// become level 2.
TEST_F(DocumentClassification, SortsDocumentsByTheirContent) {
  const QString line = QStringLiteral("<InvoiceLines><ValueExclVAT>1</ValueExclVAT></InvoiceLines>");
  const QString sap = QStringLiteral("<AdditionalDocumentReference SAPDocumentType=\"DR\">r</AdditionalDocumentReference>");
  // This reference carries a clearing number but no SAPDocumentType, the reverse of the one above,
  // so the type 90 cases can tell which attribute counts.
  const QString clearing =
      QStringLiteral("<AdditionalDocumentReference ClearingDocumentNumber=\"C-1\">r</AdditionalDocumentReference>");
  struct Case {
    const char* name;
    QString xml;
    TReportingDocumentType expected;
  };
  const Case cases[] = {
      {"plain invoice", Document("<DocumentType>0</DocumentType>" + line), rdtLevel2},
      {"VAT return beside any type", Document("<DocumentType>0</DocumentType>", "<VATReturn/>"), rdtUnknown},
      {"Intrastat and Extrastat", Document("", "<IntrastatReturn/><ExtrastatReturn/>"), rdtLevel1Intrastat},
      {"Extrastat only", Document("", "<ExtrastatReturn/>"), rdtLevel1Extrastat},
      {"Intrastat and ledger", Document("", "<Ledger/><IntrastatReturn/>"), rdtUnknown},
      {"clearing without lines", Document("<DocumentType>90</DocumentType>" + clearing), rdtLevel2SAPClearing},
      {"clearing with a line", Document("<DocumentType>90</DocumentType>" + clearing + line), rdtUnknown},
      {"clearing without its number", Document("<DocumentType>90</DocumentType>" + sap), rdtWrongDocument},
      {"no type, not from SAP", Document(line), rdtWrongDocument},
      {"no type, from SAP", Document(sap + line), rdtLevel2},
      {"no type, from SAP, no lines", Document(sap), rdtWrongDocument},
      {"type that is no number, from SAP", Document("<DocumentType>x</DocumentType>" + sap + line), rdtLevel2},
  };
  for (const Case& c : cases) {
    auto document = Load(c.xml);
    // The call returns nothing used here; the result is stored in the document and read back
    // through ReportingDocumentType.
    DetermineDocumentType(*document);
    EXPECT_STREQ(TypeName(document->ReportingDocumentType()), TypeName(c.expected)) << c.name;
  }
}

// The empty InvoiceLines element matters: in the sorting test, an SAP document with neither type
// nor lines is classed as wrong.
TEST_F(DocumentClassification, AnSAPDocumentWithoutTypeBecomesSeventyWithTheSupplierAsCustomer) {
  auto document = Load(Document(
      "<SupplierID>SUP</SupplierID><CustomerID></CustomerID>"
      "<AdditionalDocumentReference SAPDocumentType=\"DR\">r</AdditionalDocumentReference><InvoiceLines/>"));
  DetermineDocumentType(*document);
  // Comparing whole lists also checks the number of elements: one DocumentType is added, and the
  // empty CustomerID is filled rather than joined by a second one.
  EXPECT_EQ(Texts(*document, "//InvoiceProperties/DocumentType"), QStringList{"70"});
  EXPECT_EQ(Texts(*document, "//InvoiceProperties/CustomerID"), QStringList{"SUP"});
}

TEST_F(DocumentClassification, AFilledDocumentIsOnHoldWhenOneOfItsCountriesIs) {
  ASSERT_TRUE(TCountriesOnHold(*m).SetOnHoldDateForCountry(laNL, EncodeDate(2024, 1, 1)));
  ASSERT_TRUE(TCountriesOnHold(*m).SetOnHoldDateForCountry(laDE, EncodeDate(2024, 2, 1)));
  // A document counts as filled once FActualDomDoc holds its XML. Loading alone does not do that,
  // which the last part of this test relies on.
  auto filled = [&](const QString& Root) {
    auto document = Load(Document(QString(), Root));
    TDomDocument dom;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a lambda that
    // returns the document.
    EXPECT_TRUE(dom.LoadXml(document->OriginalXMLString()));
    document->FActualDomDoc = dom;
    return document;
  };
  // Neither -5 nor laGG is an expected answer, so a value left untouched by the call can be told
  // from one it wrote.
  TDateTime until = -5;
  TCountry country = laGG;

  auto held = filled("<VATReturn><VATReturnCountry>BE</VATReturnCountry></VATReturn>"
                     "<Ledger><LedgerCountry>nl</LedgerCountry></Ledger><Ledger><LedgerCountry>DE</LedgerCountry></Ledger>");
  // BE is not on hold, while NL (written in lower case) and DE are. The answer is DE with 1
  // February, the later of the two dates.
  EXPECT_TRUE(CheckIfAReportingCountryIsOnHold(*held, *m, until, country));
  EXPECT_EQ(until, EncodeDate(2024, 2, 1));
  EXPECT_EQ(country, laDE);

  until = -5;
  auto notHeld = filled("<VATReturn><VATReturnCountry>BE</VATReturnCountry></VATReturn>");
  EXPECT_FALSE(CheckIfAReportingCountryIsOnHold(*notHeld, *m, until, country));
  EXPECT_EQ(country, laNoCountry);
  // On a negative answer the date keeps its old value although the country is set to laNoCountry,
  // so the date means something only after true.
  EXPECT_EQ(until, -5);

  // NL is on hold, yet the answer is false because this document was not filled.
  auto notFilled = Load(Document(QString(), "<Ledger><LedgerCountry>NL</LedgerCountry></Ledger>"));
  country = laGG;
  EXPECT_FALSE(CheckIfAReportingCountryIsOnHold(*notFilled, *m, until, country));
  EXPECT_EQ(country, laNoCountry);
}

// True needs both a sale and a purchase country. The codes belong to different countries, S21 to
// BE and P21 to NL, so swapped results would show.
TEST_F(DocumentClassification, PurchaseAndSalesCountriesComeFromTheFlowsOfTheCodes) {
  Combination(1, 10, "S21", "BE", 101, 2);
  Combination(2, 10, "P21", "NL", 201, 1);
  auto countries = [&](const QString& Lines, TCountry& Sale, TCountry& Purchase) {
    TDomDocument dom;
    EXPECT_TRUE(dom.LoadXml(Document(Lines)));
    // Both outputs are reset before each call, so a country from the call before cannot satisfy
    // the next expectation.
    Sale = Purchase = laGG;
    return GetPurchaseAndSaleCountries(10, dom, Sale, Purchase, *m);
  };
  TCountry sale, purchase;
  EXPECT_TRUE(countries("<InvoiceLines><LineVATCode>P21</LineVATCode></InvoiceLines>"
                        "<InvoiceLines><LineVATCode>S21</LineVATCode></InvoiceLines>",
                        sale, purchase));
  EXPECT_EQ(sale, laBE);
  EXPECT_EQ(purchase, laNL);
  EXPECT_FALSE(countries("<InvoiceLines><LineVATCode>P21</LineVATCode></InvoiceLines>", sale, purchase));
  // One purchase line is enough here: OtherTaxCountry supplies FR as the sale country, while P21
  // still gives NL as the purchase country.
  EXPECT_TRUE(countries("<InvoiceLines><LineVATCode OtherTaxCountry=\"FR\">P21</LineVATCode></InvoiceLines>", sale,
                        purchase));
  EXPECT_EQ(sale, laFR);
  EXPECT_EQ(purchase, laNL);
}

}  // namespace
