// The EC sales and acquisition listing lines of an invoice line: which combinations are listed
// on which side with which amount, the checks of the VAT number the partner used, and the
// redelivery of an SAP document whose line names another used number.

#include "document_processing/autofill/ec_listing_lines.h"

#include "document_processing/autofill/tests/line_step_fixture.h"

namespace autofill_test {
namespace {

const QString kEUR = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>");
// Both parties use a Dutch number and have it in their data. Cases built on this must list in a
// country other than NL, or the test of the used number's country would refuse the listing.
const QString kBothParties =
    QStringLiteral("<CountryVATNumberUsedByCustomer>NL123456789B01</CountryVATNumberUsedByCustomer>"
                   "<CountryVATNumberUsedBySupplier>NL123456789B01</CountryVATNumberUsedBySupplier>"
                   "<CustomerData><VATNumber><VATNumber>NL123456789B01</VATNumber></VATNumber></CustomerData>"
                   "<SupplierData><VATNumber><VATNumber>NL123456789B01</VATNumber></VATNumber></SupplierData>");
const QString kLine = QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT></InvoiceLines>");

class ECListingLines : public LineStepFixture {
 protected:
  // Collects the child's text from every listing in the document. An empty list therefore stands
  // for no listing, and two listings would give two texts.
  QStringList Listing(const char* child) const {
    return Dom(QStringLiteral("./ReportingDocument/QuarterlySalesListing/") + QLatin1String(child));
  }
};

// One invoice line with the settings of its combination and the listing expected from them.
struct ListingCase {
  const char* name;
  int documentType;
  int codeFlow;
  // In the purchase cases 1 is listed and 2, the derived code, is not, so one purchase line does
  // not give two listings.
  int main;
  TICListingLineType listing;
  TCountry country;
  bool reverse;
  int signFactor;
  double amount;
  const char* listingType;  // nullptr: no element
  const char* lineType;
  // The amount as written in the XML, with its sign and six decimals.
  const char* listed;
};

// The code's flow picks the side, not the invoice type: flow 2 on a purchase invoice is still
// listed as type "0", the sales side. The line type can depend on the country: the triangulation
// end customer is "1" in France but "8" in Hungary, and a reversed service is "4" in Spain and
// Malta but not listed in Germany.
TEST_F(ECListingLines, SidesTypesAndAmounts) {
  const ListingCase cases[] = {
      {"sale", 0, 0, 1, iclltNormal, laBE, false, 1, 100, "0", "1", "100.000000"},
      {"sales code on a purchase invoice", 1, 2, 1, iclltNormal, laBE, false, 1, 100, "0", "1", "100.000000"},
      {"purchase main code", 1, 1, 1, iclltNormal, laBE, false, 1, 100, "1", "1", "100.000000"},
      {"purchase derived code", 1, 1, 2, iclltNormal, laBE, false, 1, 100, nullptr, nullptr, nullptr},
      {"no listing type", 0, 0, 1, iclltNone, laBE, false, 1, 100, nullptr, nullptr, nullptr},
      {"reversed service in Germany", 0, 0, 1, iclltServiceReversed, laDE, false, 1, 100, nullptr, nullptr, nullptr},
      {"reversed service in Spain", 0, 0, 1, iclltServiceReversed, laES, false, 1, 100, "0", "4", "100.000000"},
      {"reversed service in Malta", 0, 0, 1, iclltServiceReversed, laMT, false, 1, 100, "0", "4", "100.000000"},
      {"triangulation end customer in France", 0, 0, 1, iclltTriangulationPurchaseEndCustomer, laFR, false, 1, 100,
       "0", "1", "100.000000"},
      {"triangulation end customer in Hungary", 0, 0, 1, iclltTriangulationPurchaseEndCustomer, laHU, false, 1, 100,
       "0", "8", "100.000000"},
      {"sales credit note", 2, 0, 1, iclltNormal, laBE, false, 1, 100, "0", "1", "-100.000000"},
      {"cancelled sale", 0, 0, 1, iclltNormal, laBE, true, 1, -100, "0", "1", "-100.000000"},
      {"credit posting of a code-50 document", 0, 0, 1, iclltNormal, laBE, false, -1, 100, "0", "1", "-100.000000"},
      {"sales code outside the EU", 0, 0, 1, iclltNormal, laNO, false, 1, 100, nullptr, nullptr, nullptr},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Start comes first in each round, and the combination and line flags are set on what it
    // prepares. Cases that expect no listing rely on the document of the round before being gone.
    Start(Document(kEUR + kBothParties, kLine), c.documentType, c.amount);
    TReportingCombination& combination = AddCombination(c.country);
    combination.SetVATCodeFlow(c.codeFlow);
    combination.SetMainVATCode(c.main);
    combination.SetICListing(c.listing);
    // The sign can turn in several ways. A credit note or a SignFactor of -1 turns 100 into -100,
    // while the cancelled sale starts with -100 and ReverseSign and must come out as -100, not
    // 100.
    line.ReverseSign = c.reverse;
    line.SignFactor = c.signFactor;
    // A line that is not listed is no failure: the step returns Continue in those cases too.
    EXPECT_EQ(AddECListingLines(*pass, line), TAutoFillStepResult::Continue);
    if (!c.listingType) {
      EXPECT_EQ(Listing("ListingType"), QStringList());
      continue;
    }
    EXPECT_EQ(Listing("QuarterlySalesListingCountry"), QStringList{CountryToReportingCode(c.country)});
    EXPECT_EQ(Listing("ListingType"), QStringList{c.listingType});
    EXPECT_EQ(Listing("ListingLineType"), QStringList{c.lineType});
    EXPECT_EQ(Listing("Amount"), QStringList{c.listed});
    EXPECT_EQ(Listing("ProducedByInvoiceItem"), QStringList{"1"});
    // The order of the children is part of the expectation. ServiceCode is not among them because
    // kLine has none.
    EXPECT_EQ(Children(QStringLiteral("./ReportingDocument/QuarterlySalesListing")),
              QStringLiteral("QuarterlySalesListingCountry,ListingLineType,Amount,ProducedByInvoiceItem,ListingType"));
  }
}

TEST_F(ECListingLines, ServiceCodeAndCurrencyOfTheListingCountry) {
  // A Swedish listing of a euro invoice takes the amount of the line's krona set.
  Start(Document(QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>"
                                "<InvoiceValues><Currency>SEK</Currency></InvoiceValues>") +
                     kBothParties,
                 QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT>"
                                "<ValueExclVAT>1150</ValueExclVAT><ServiceCode>S7</ServiceCode></InvoiceLines>")));
  AddCombination(laSE).SetICListing(iclltService);
  AddECListingLines(*pass, line);
  // The amounts of a line match the InvoiceValues by position. SEK is the second set, so the
  // second ValueExclVAT, 1150, is taken instead of 100.
  EXPECT_EQ(Listing("Amount"), QStringList{"1150.000000"});
  EXPECT_EQ(Listing("ServiceCode"), QStringList{"S7"});
  EXPECT_TRUE(Findings().empty());
}

// The customer used a Belgian number and the listing would be for Belgium. With the setting on,
// this gives an error and no listing; with it off, the line is listed without a finding. The
// used-number element may hold a bare country code, as here.
TEST_F(ECListingLines, UsedVATNumberCountryOfTheListingCountry) {
  const QString customer = QStringLiteral("<CountryVATNumberUsedByCustomer>BE</CountryVATNumberUsedByCustomer>"
                                          "<CustomerData><VATNumber><VATNumber>BE0123456749</VATNumber></VATNumber></CustomerData>");
  for (const char* check : {"1", "0"}) {
    SCOPED_TRACE(check);
    settings.Set(rsCheckCountryVATNumberForQSL, QLatin1String(check));
    // Findings are rows in the store, which lives through both rounds, so they are cleared for the
    // counts to cover one round.
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    Start(Document(kEUR + customer, kLine));
    AddCombination(laBE).SetICListing(iclltNormal);
    AddECListingLines(*pass, line);
    if (QLatin1String(check) == QLatin1String("1")) {
      EXPECT_EQ(Listing("Amount"), QStringList());
      // ASSERT stops the test here, because the next lines index the first finding.
      ASSERT_EQ(Findings().size(), 1u);
      EXPECT_EQ(Findings()[0].Message, QStringLiteral("Invoice Line 1: Cannot make EC Sales listing in a country when the "
                                                      "client has used a VAT Number in that country."));
      EXPECT_EQ(Findings()[0].MessageType, static_cast<int>(etError));
    } else {
      EXPECT_EQ(Listing("Amount"), QStringList{"100.000000"});
      EXPECT_TRUE(Findings().empty());
    }
  }
}

// No used number is given at all. The DISABLEECVATNUMBERCHECK reference lowers the finding from
// error to warning, but the line stays unlisted either way.
TEST_F(ECListingLines, MissingUsedVATNumberFollowsTheCheckMode) {
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
    const QString flag =
        disabled ? QStringLiteral("<AdditionalDocumentReference ReferenceType=\"DISABLEECVATNUMBERCHECK\">1</AdditionalDocumentReference>")
                 : QString();
    Start(Document(kEUR + flag, kLine));
    AddCombination(laBE).SetICListing(iclltNormal);
    AddECListingLines(*pass, line);
    EXPECT_EQ(Listing("Amount"), QStringList());
    ASSERT_EQ(Findings().size(), 1u);
    EXPECT_EQ(Findings()[0].ErrorID, QStringLiteral("CTRYVATCUS"));
    EXPECT_EQ(Findings()[0].ShortMessage, QStringLiteral("An EC sales listing is required"));
    EXPECT_EQ(Findings()[0].MessageType, static_cast<int>(disabled ? etWarning : etError));
  }
  // The acquisition side reports the missing number as a warning outside the five countries.
  m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
  // The log is not cleared between the two countries, so the findings come in loop order: the
  // warning for Belgium first, then the error for Poland.
  for (const TCountry country : {laBE, laPL}) {
    Start(Document(kEUR, kLine), 1);
    TReportingCombination& c = AddCombination(country);
    c.SetICListing(iclltNormal);
    c.SetVATCodeFlow(1);
    AddECListingLines(*pass, line);
  }
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].MessageType, static_cast<int>(etWarning));
  EXPECT_EQ(findings[1].MessageType, static_cast<int>(etError));
  EXPECT_EQ(findings[1].ShortMessage, QStringLiteral("A EC purchase listing is required"));
}

// Here the used-number element names a country and the document has no CustomerData. The customer
// is looked up by CustomerID, and the element's "NL" is replaced in the document: by the stored
// number for CUST, by a request to enter one for NOBODY. The line is listed at 100 in both rounds.
TEST_F(ECListingLines, CustomerWithoutVATNumberEntries) {
  // A known customer's stored number in the used country goes into the used-number element.
  Company(20, "CUST", "NL");
  VATNumber(20, "NL999999999B01", "NL", 1);
  const QString used = QStringLiteral("<CountryVATNumberUsedByCustomer>NL</CountryVATNumberUsedByCustomer>");
  for (const char* customer : {"CUST", "NOBODY"}) {
    SCOPED_TRACE(customer);
    Start(Document(kEUR + used + QStringLiteral("<CustomerID>%1</CustomerID>").arg(QLatin1String(customer)), kLine));
    AddCombination(laBE).SetICListing(iclltNormal);
    AddECListingLines(*pass, line);
    EXPECT_EQ(Dom(QStringLiteral("//CountryVATNumberUsedByCustomer")),
              QStringList{QLatin1String(customer) == QLatin1String("CUST") ? "NL999999999B01" : "Please enter VAT number in SAP."});
    EXPECT_EQ(Listing("Amount"), QStringList{"100.000000"});
  }
}

// Both parts give one finding and still list the line, unlike an absent used number, which blocks
// the listing.
TEST_F(ECListingLines, CustomerWithoutNumberInTheUsedCountryAndNumberSyntax) {
  // Turns on the syntax check that the second part needs.
  settings.Set(rsVatnrlengthcheckforquarterlysaleslisting, QStringLiteral("1"));
  Start(Document(kEUR + QStringLiteral("<CountryVATNumberUsedByCustomer>NL</CountryVATNumberUsedByCustomer>"
                                       "<CustomerData><VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber></CustomerData>"),
                 kLine));
  AddCombination(laBE).SetICListing(iclltNormal);
  AddECListingLines(*pass, line);
  // The customer has an entry for NL, but it holds a country and no number, so it does not count
  // as a number in the used country.
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].Message, QStringLiteral("Invoice Line 1: Customer has no VAT number in the country of the chosen "
                                                  "VAT number (\"NL\"). A VAT number is needed for an EC sales listing"));
  EXPECT_EQ(Listing("Amount"), QStringList{"100.000000"});

  // A Dutch number far too short fails the syntax check; the line is still listed.
  m->ExecuteQuery(QStringLiteral("DELETE FROM [Error Log]"));
  Start(Document(kEUR + QStringLiteral("<CountryVATNumberUsedByCustomer>NL</CountryVATNumberUsedByCustomer>"
                                       "<CustomerData><VATNumber><VATNumber>12</VATNumber></VATNumber></CustomerData>"),
                 kLine));
  AddCombination(laBE).SetICListing(iclltNormal);
  AddECListingLines(*pass, line);
  ASSERT_EQ(Findings().size(), 1u);
  // The number in the message is put together from the used country and the stored digits: "NL"
  // and "12" give NL12.
  EXPECT_EQ(Findings()[0].Message,
            QStringLiteral("Invoice Line 1: The supplied VAT-Number NL12 is not correct for a valid EC sales listing entry."));
  EXPECT_EQ(Listing("Amount"), QStringList{"100.000000"});
}

// The used number and the listing are both Belgian, which normally stops the listing. On 30 March
// 2007 this SAP document is listed all the same; on 31 March the country test applies again and
// nothing is listed.
TEST_F(ECListingLines, SAPDocumentsOfTheFirstQuarterOf2007SkipTheCountryTest) {
  const QString customer = QStringLiteral("<CountryVATNumberUsedByCustomer>BE0123456749</CountryVATNumberUsedByCustomer>"
                                          "<CustomerData><VATNumber><VATNumber>BE0123456749</VATNumber></VATNumber></CustomerData>"
                                          "<AdditionalDocumentReference SAPDocumentType=\"RV\">x</AdditionalDocumentReference>");
  for (const int day : {30, 31}) {
    SCOPED_TRACE(day);
    Start(Document(kEUR + customer, kLine));
    // These values are set on the pass after Start, since this test controls the SAP type, type
    // code and date directly.
    pass->SAPDocumentType = QStringLiteral("RV");
    pass->DocumentTypeCode = 51;
    pass->TransactionDate = EncodeDate(2007, 3, day);
    AddCombination(laBE).SetICListing(iclltNormal);
    AddECListingLines(*pass, line);
    EXPECT_EQ(Listing("Amount").size(), day == 30 ? 1u : 0u);
  }
}

// The header says NL1, and the line may carry its own number in BSegVATNumber. A different number
// there replaces the header's in the original XML, puts the document in the Inbox again and ends
// the pass. The marker --NOVATNUMBER-- means the line has none, so processing goes on.
TEST_F(ECListingLines, SAPLineWithAnotherUsedNumberIsRedelivered) {
  const QString properties = kEUR + QStringLiteral("<CountryVATNumberUsedByCustomer>NL1</CountryVATNumberUsedByCustomer>");
  // The marker must come first: the store is shared by both rounds, and after a redelivery the
  // Inbox would no longer be empty.
  for (const char* bseg : {"--NOVATNUMBER--", "DE811111111"}) {
    SCOPED_TRACE(bseg);
    const QString xml = Document(properties, QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT>"
                                                            "<AdditionalLineInfo InfoType=\"BSegVATNumber\">%1</AdditionalLineInfo>"
                                                            "</InvoiceLines>").arg(QLatin1String(bseg)));
    Start(xml);
    // The redelivered text is checked in the original XML, so the document needs it set here,
    // along with a file name.
    document->SetOriginalXMLString(xml);
    document->SetXMLFileName(QStringLiteral("doc.xml"));
    pass->SAPDocumentType = QStringLiteral("RV");
    AddCombination(laBE).SetICListing(iclltNormal);
    const bool redelivered = QLatin1String(bseg) != QLatin1String("--NOVATNUMBER--");
    EXPECT_EQ(AddECListingLines(*pass, line), redelivered ? TAutoFillStepResult::EndPass : TAutoFillStepResult::Continue);
    EXPECT_EQ(store_test::Count(*m, QStringLiteral("Inbox")), redelivered ? 1 : 0);
    if (redelivered) {
      // EndPass leaves the step, and the pass result is set to kAutoFillStop as well; both are
      // expected after a redelivery.
      EXPECT_EQ(pass->Result, kAutoFillStop);
      EXPECT_TRUE(document->OriginalXMLString().contains(
          QStringLiteral("<CountryVATNumberUsedByCustomer>DE811111111</CountryVATNumberUsedByCustomer>")));
      // The count proves that the redelivery is logged once, not merely that it is logged. The
      // text must match letter for letter, spelling included.
      EXPECT_EQ(log.lines.count(QStringLiteral("Document redeliverd, due changed CountryVATNumberUsedByCustomer (Bseg VAT number used)")), 1);
    }
  }
}

}  // namespace
}  // namespace autofill_test
