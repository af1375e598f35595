// The local and reverse-charge listing lines of an invoice line: the partner country that
// chooses the combinations, the number under which the partner is listed, each country's rule
// for taking a line, and the signed amounts of the reverse-charge listing.

#include "document_processing/autofill/local_listing_lines.h"

#include "document_processing/autofill/tests/line_step_fixture.h"

namespace autofill_test {
namespace {

// Each round of these tests builds a small invoice document, binds it with Start, adds a reporting
// combination to the fixture's line and calls AddLocalAndReverseChargeListingLines, then reads the
// listings back from the document as lists of texts. The inputs come mostly from tables of cases,
// and an empty list stands for an element that must not exist. Start comes first in a round; the
// combination, the boxes and the sign are set on the line after it and before the step runs.
const QString kEUR = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>");
const QString kLine = QStringLiteral(
    "<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT><VATReversed>21</VATReversed></InvoiceLines>");

// Both partners used a number of the country.
QString Partners(const char* country, const char* number) {
  // arg with two texts fills every %1 and %2 in one pass. Customer and supplier get the same
  // country and number, so a sale and a purchase can expect the same number whichever partner is
  // listed.
  return QStringLiteral("<CountryVATNumberUsedByCustomer>%2</CountryVATNumberUsedByCustomer>"
                        "<CountryVATNumberUsedBySupplier>%2</CountryVATNumberUsedBySupplier>"
                        "<CustomerData><VATNumber><VATNumber>%2</VATNumber><VATNumberCountry>%1</VATNumberCountry></VATNumber></CustomerData>"
                        "<SupplierData><VATNumber><VATNumber>%2</VATNumber><VATNumberCountry>%1</VATNumberCountry></VATNumber></SupplierData>")
      .arg(QLatin1String(country), QLatin1String(number));
}

class LocalListingLines : public LineStepFixture {
 protected:
  // The path follows the element name as the listing step writes it. A path that matches nothing
  // gives an empty list, which the cases without a listing would accept, so the cases that expect
  // a number also guard this spelling.
  QStringList Local(const char* child) const { return Dom(QStringLiteral("./ReportingDocument/CutomerListing/") + QLatin1String(child)); }
  QStringList Reverse(const char* child) const {
    return Dom(QStringLiteral("./ReportingDocument/ReverseChargeListing/") + QLatin1String(child));
  }
};

TEST_F(LocalListingLines, BelgianLocalListingNumbers) {
  struct Case {
    const char* name;
    const char* used;
    const char* entries;  // CustomerData children
    bool boxes;
    QStringList number;  // empty: no element
  };
  // A whole number in used is taken as it is, even though the entry holds BE0999999999; without a
  // basis box the same line is not listed. With a bare BE the entries are searched for one of
  // country BE, which passes over NL123456789B01 and finds BE0123456749. If that entry has no
  // number the listing is still written, with a single blank, while a lone entry without a number
  // gives no listing.
  const Case cases[] = {
      {"whole number used", "BE0123456749", "<VATNumber><VATNumber>BE0999999999</VATNumber></VATNumber>", true, {"BE0123456749"}},
      {"no boxes", "BE0123456749", "<VATNumber><VATNumber>BE0999999999</VATNumber></VATNumber>", false, {}},
      {"country code used", "BE",
       "<VATNumber><VATNumber>NL123456789B01</VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber>"
       "<VATNumber><VATNumber>BE0123456749</VATNumber><VATNumberCountry>BE</VATNumberCountry></VATNumber>",
       true, {"BE0123456749"}},
      {"country code without a Belgian entry", "BE",
       "<VATNumber><VATNumber>NL123456789B01</VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber>"
       "<VATNumber><VATNumberCountry>BE</VATNumberCountry></VATNumber>",
       true, {" "}},
      {"single entry of a country code only", "BE", "<VATNumber><VATNumberCountry>BE</VATNumberCountry></VATNumber>", true, {}},
      {"wrong check digits", "BE0123456789", "<VATNumber><VATNumber>BE0123456789</VATNumber></VATNumber>", true, {"BE0123456789"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Document(kEUR + QStringLiteral("<CountryVATNumberUsedByCustomer>%1</CountryVATNumberUsedByCustomer><CustomerData>%2</CustomerData>")
                              .arg(QLatin1String(c.used), QLatin1String(c.entries)),
                   kLine));
    AddCombination(laBE);
    if (c.boxes) line.BasisBoxes.AddObject(QStringLiteral("00"), 12);
    AddLocalAndReverseChargeListingLines(*pass, line);
    EXPECT_EQ(Local("VATNumberCustomer"), c.number);
    if (!c.number.isEmpty()) {
      EXPECT_EQ(Children(QStringLiteral("//CutomerListing")),
                QStringLiteral("CustomerListingCountry,VATNumberCustomer,ProducedByInvoiceItem,ListingType"));
      EXPECT_EQ(Local("CustomerListingCountry"), QStringList{"BE"});
      EXPECT_EQ(Local("ListingType"), QStringList{"0"});
    }
  }
  // Only the number whose check digits are wrong is reported; its element is still written.
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  // The last two digits of a Belgian number are 97 minus the first eight modulo 97. For 01234567
  // the remainder is 48, which gives 49, so BE0123456749 passes in the cases above and the ending
  // 89 does not.
  EXPECT_EQ(findings[0].TagValue, QStringLiteral("BE0123456789"));
  EXPECT_EQ(findings[0].Message, QStringLiteral("VAT Number is not technically correct for Belgian local listing."));
  EXPECT_EQ(findings[0].MessageType, static_cast<int>(etWarning));
}

TEST_F(LocalListingLines, CountryRules) {
  // Document type 0 is a sale and 1 a purchase. local and reverse say in which of the two listings
  // the line must appear.
  struct Case {
    const char* name;
    TCountry country;
    int documentType;
    const char* flowType;
    int transaction;
    int refund;
    bool local;
    bool reverse;
  };
  // Croatia lists a sale with DRC05 as reverse charge, but neither the purchase nor DRC04;
  // Slovenia lists a purchase with DRC04, but not a sale with DRC07. The British numbers test both
  // ends of a range: 2291 and 2298 are inside, 2290 and 2299 just outside. A refund code keeps the
  // line out of both listings, although the same German combination without it is in both.
  const Case cases[] = {
      {"Croatian sale DRC05", laHR, 0, "DRC05", 0, 0, true, true},
      {"Croatian purchase DRC05", laHR, 1, "DRC05", 0, 0, true, false},
      {"Croatian sale DRC04", laHR, 0, "DRC04", 0, 0, true, false},
      {"Slovenian purchase DRC04", laSI, 1, "DRC04", 0, 0, true, true},
      {"Slovenian sale DRC07", laSI, 0, "DRC07", 0, 0, true, false},
      {"British 2290", laGB, 0, "DRC01", 2290, 0, true, false},
      {"British 2291", laGB, 0, "DRC01", 2291, 0, true, true},
      {"British 2298", laGB, 0, "DRC01", 2298, 0, true, true},
      {"British 2299", laGB, 0, "DRC01", 2299, 0, true, false},
      {"German reverse charge", laDE, 0, "DRC01", 0, 0, true, true},
      {"German plain sale", laDE, 0, "POC", 0, 0, true, false},
      {"refund code", laDE, 0, "DRC01", 0, 1, false, false},
  };
  const std::pair<TCountry, const char*> numbers[] = {
      {laHR, "HR12345678901"}, {laSI, "SI12345678"}, {laGB, "GB123456789"}, {laDE, "DE123456789"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A country added to the cases needs its number in the table above, otherwise the text stays
    // empty and the document gets no number.
    const char* number = "";
    for (const auto& [country, text] : numbers)
      if (country == c.country) number = text;
    // The temporary behind constData lives until the end of this full expression, so Partners can
    // still read the pointer. A pointer kept in a variable for later would dangle.
    Start(Document(kEUR + Partners(CountryToCode(c.country).toLatin1().constData(), number), kLine), c.documentType);
    TReportingCombination& combination = AddCombination(c.country);
    combination.SetLineFlowType(QLatin1String(c.flowType));
    combination.SetZarnTransactionID(c.transaction);
    combination.SetRefundVATCode(c.refund);
    AddLocalAndReverseChargeListingLines(*pass, line);
    EXPECT_EQ(Local("VATNumberCustomer").size(), c.local ? 1u : 0u);
    EXPECT_EQ(Reverse("VATNumberCustomer"), c.reverse ? QStringList{QLatin1String(number)} : QStringList());
    if (c.reverse) {
      // The listing type follows the side of the document: 0 for the sales, 1 for the Slovenian
      // purchase.
      EXPECT_EQ(Reverse("ListingType"), QStringList{c.documentType == 0 ? "0" : "1"});
    }
  }
}

TEST_F(LocalListingLines, ReverseChargeAmounts) {
  struct Case {
    int documentType;
    bool reverse;
    double amount;
    const char* basis;
    const char* reversed;
  };
  // The line always holds 100 and 21; only the sign changes. A credit note, type 2 or 3, turns it
  // once and a reversed line turns it again: type 2 gives -100, type 0 reversed gives -100, and
  // type 3 reversed turns twice and ends at 100. The reversed VAT keeps the sign of the basis.
  const Case cases[] = {
      {0, false, 100, "100.000000", "21.000000"},
      {2, false, 100, "-100.000000", "-21.000000"},
      {0, true, -100, "-100.000000", "-21.000000"},
      {3, true, -100, "100.000000", "21.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documentType);
    Start(Document(kEUR + Partners("DE", "DE123456789"), kLine), c.documentType, c.amount);
    line.ReverseSign = c.reverse;
    AddCombination(laDE).SetLineFlowType(QStringLiteral("DRC01"));
    AddLocalAndReverseChargeListingLines(*pass, line);
    EXPECT_EQ(Reverse("TaxableBasis"), QStringList{c.basis});
    EXPECT_EQ(Reverse("VATReversed"), QStringList{c.reversed});
    EXPECT_EQ(Reverse("Currency"), QStringList{"EUR"});
    EXPECT_EQ(Children(QStringLiteral("//ReverseChargeListing")),
              QStringLiteral("ReverseChargeListingCountry,VATNumberCustomer,Currency,TaxableBasis,VATReversed,"
                             "ProducedByInvoiceItem,ListingType"));
  }
  // A Swedish reverse charge of a euro invoice is listed in krona at the line's own rate.
  Start(Document(kEUR + QStringLiteral("<InvoiceValues><Currency>SEK</Currency></InvoiceValues>") + Partners("SE", "SE123456789701"),
                 QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT>"
                                "<ValueExclVAT>1100</ValueExclVAT><VATReversed>25</VATReversed></InvoiceLines>")));
  AddCombination(laSE).SetLineFlowType(QStringLiteral("DRC01"));
  AddLocalAndReverseChargeListingLines(*pass, line);
  EXPECT_EQ(Reverse("TaxableBasis"), QStringList{"1100.000000"});
  // The line gives its reversed VAT in the first currency only. Its two values, 100 and 1100, set
  // a rate of 11, and 25 times 11 is 275.
  EXPECT_EQ(Reverse("VATReversed"), QStringList{"275.000000"});
  EXPECT_EQ(Reverse("Currency"), QStringList{"EUR"});
}

TEST_F(LocalListingLines, SpanishAndRomanianLocalListings) {
  struct Case {
    const char* name;
    const char* parties;
    bool listed;
  };
  // The customer's number is the same Spanish one throughout; what decides is the tie to Spain. A
  // party whose country is ES is enough, and so is a Spanish number of type 1 on a French
  // customer, while type 2 or no country at all is not.
  const Case cases[] = {
      {"Spanish supplier", "<SupplierData><Country>ES</Country></SupplierData>"
                           "<CustomerData><VATNumber><VATNumber>ESB12345678</VATNumber></VATNumber></CustomerData>", true},
      {"Spanish customer with a Spanish number", "<CustomerData><Country>ES</Country>"
                                                 "<VATNumber><VATNumber>ESB12345678</VATNumber></VATNumber></CustomerData>", true},
      {"foreign customer with a Spanish number of type 1", "<CustomerData><Country>FR</Country><VATNumber><VATNumber>ESB12345678</VATNumber>"
                                                           "<VATNumberType>1</VATNumberType></VATNumber></CustomerData>", true},
      {"foreign customer with a Spanish number of type 2", "<CustomerData><Country>FR</Country><VATNumber><VATNumber>ESB12345678</VATNumber>"
                                                           "<VATNumberType>2</VATNumberType></VATNumber></CustomerData>", false},
      {"no party country", "<CustomerData><VATNumber><VATNumber>ESB12345678</VATNumber></VATNumber></CustomerData>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Document(kEUR + QStringLiteral("<CountryVATNumberUsedByCustomer>ESB12345678</CountryVATNumberUsedByCustomer>") +
                       QLatin1String(c.parties),
                   kLine));
    AddCombination(laES);
    AddLocalAndReverseChargeListingLines(*pass, line);
    EXPECT_EQ(Local("VATNumberCustomer"), c.listed ? QStringList{"ESB12345678"} : QStringList());
  }
  // Romania lists lines at a normal rate without reversed VAT.
  for (const double rate : {19.0, 0.0}) {
    Start(Document(kEUR + Partners("RO", "RO1234567"),
                   QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT></InvoiceLines>")));
    // The line carries no VATReversed, so the rate of the combination is all that changes between
    // the rounds: 19 lists the line, 0 does not.
    AddCombination(laRO).SetVATRate(rate);
    AddLocalAndReverseChargeListingLines(*pass, line);
    EXPECT_EQ(Local("VATNumberCustomer").size(), rate != 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace autofill_test
