// The checks of a refund line: refunding country, currency, kind of document, the description
// and its language; and the year a double supplier invoice number is looked for in.

#include "document_processing/autofill/refund_line_validation.h"

#include "platform/exception.h"
#include "document_processing/autofill/tests/autofill_test_support.h"

using namespace autofill_test;

namespace {

// Runs a refund line through its checks and compares the outcome with the refusal text or with the
// description left behind. The values of a Refund go into the XML of a one-line document, which
// Check loads and passes to RefundValidation. A refusal arrives as an exception, so Check turns
// its message into a plain string that a table of cases can compare. The search for a double
// supplier invoice number takes no document: it reads rows that its test first writes to the
// database that the fixture shares through m.
struct Refund {
  const char* refundCountry;
  const char* refunding;
  const char* currency;
  const char* type;
  const char* nature;
  const char* description;
  const char* language;
};

class RefundLineValidation : public AutoFillFixture {
 protected:
  // Company 10 gets a Belgian and a German number, so that the first two cases differ only in
  // country: BE is refused as refunding country, DE is let through although a number exists there
  // too.
  void SetUp() override {
    AutoFillFixture::SetUp();
    VATNumber(10, "BE0123456749", "BE", 1);
    VATNumber(10, "DE123456789", "DE", 1);
  }
  // The reason the line is refused; empty when it passes. Description receives the line's
  // description afterwards.
  QString Check(const Refund& r, QString* Description = nullptr) {
    // The supplier's country is fixed at NL, yet the Czech line with CZK passes, so the expected
    // currency follows the refunding country. All seven values go in by one arg call, in the order
    // of the placeholders and not of the struct: nature is %2, the refunding country %7.
    auto document = Load(QStringLiteral(
        "<ReportingDocument><ReporterID>REP</ReporterID><TransactionDate>2024-02-15</TransactionDate>"
        "<InvoiceProperties><SupplierData><Country>NL</Country></SupplierData></InvoiceProperties>"
        "<RefundReturn><RefundCountry>%1</RefundCountry><NatureOfItem>%2</NatureOfItem><Description>%3</Description>"
        "<DescriptionLanguage>%4</DescriptionLanguage><Currency>%5</Currency><RefundDocumentType>%6</RefundDocumentType>"
        "<RefundingCountry>%7</RefundingCountry></RefundReturn></ReportingDocument>")
                             .arg(QLatin1String(r.refundCountry), QLatin1String(r.nature), QLatin1String(r.description),
                                  QLatin1String(r.language), QLatin1String(r.currency), QLatin1String(r.type),
                                  QLatin1String(r.refunding)));
    // Ties the document to the company whose VAT numbers SetUp wrote.
    document->SetReporterID(10);
    // Held in a variable because the description is read from this same line again after the
    // validation, which may have emptied it.
    const auto line = document->GetInterface()->RefundReturn()->Items(0);
    QString reason;
    try {
      RefundValidation(*document, &log.log, line, *m);
    } catch (const Exception& e) {
      reason = e.Message();
    }
    // Stands after the catch, so the description is handed over for a refused line as well as for
    // one that passes.
    if (Description) *Description = line->Description();
    return reason;
  }
};

TEST_F(RefundLineValidation, RefusesTheLineAtTheFirstRuleItBreaks) {
  struct Case {
    const char* name;
    Refund refund;
    const char* reason;
  };
  // Kinds 1 and 2 occur in lines that pass, 4 and 0 are refused. The language is compared without
  // regard to case or surrounding blanks: "cs " is good for CZ. A country without a language rule
  // refuses the description instead of letting it through, as PT shows.
  const Case cases[] = {
      {"refunding country where the reporter is registered", {"BE", "BE", "EUR", "1", "200000", "", "FR"},
       "The refunding country cannot be a country where the Reporter has a VAT number. Value is now: \"BE\""},
      {"Germany is refunded despite a German number", {"BE", "DE", "EUR", "1", "200000", "", "DE"}, ""},
      {"currency of another country", {"BE", "NL", "USD", "1", "200000", "", "NL"},
       "For a supplier in NL, currency EUR is expected"},
      {"import document kinds only", {"BE", "NL", "EUR", "4", "200000", "", "NL"},
       "No valid refund document type found. Must be an invoice or an import document. Value is now: \"4\""},
      {"no kind at all", {"BE", "NL", "EUR", "0", "200000", "", "NL"},
       "No valid refund document type found. Must be an invoice or an import document. Value is now: \"0\""},
      {"Czech description in English", {"BE", "CZ", "CZK", "2", "100000", "fuel", "EN"},
       "Invalid language used for the refund description."},
      {"Czech description in Czech", {"BE", "CZ", "CZK", "2", "100000", "fuel", "cs "}, ""},
      {"country without a language rule", {"BE", "PT", "EUR", "3", "100000", "fuel", "XX"},
       "Invalid language used for the refund description."},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.refund), QLatin1String(c.reason)) << c.name;
}

// The first line passes with language XX, which is refused for PT above: once the description is
// dropped there is nothing left for the language to apply to.
TEST_F(RefundLineValidation, AnEUDescriptionThatIsNotNeededIsCleared) {
  QString description;
  EXPECT_EQ(Check({"BE", "NL", "EUR", "1", "200000", "hotel", "XX"}, &description), QString());
  EXPECT_EQ(description, QString());
  // Goods of nature 10... in France keep their description and have it checked.
  EXPECT_EQ(Check({"FR", "NL", "EUR", "1", "101000", "hotel", "NL"}, &description), QString());
  EXPECT_EQ(description, "hotel");
}

// The year is that of the transaction date. Both stored documents have invoice date 2024-03-15,
// but A-1 has its transaction on 2024-12-31 and is found, while A-2 has it one day later, in 2025,
// and is not.
TEST_F(RefundLineValidation, ADoubleSupplierInvoiceNumberIsLookedForInTheCalendarYear) {
  // Same reporter and supplier, or no number: never a double.
  EXPECT_FALSE(IsDoubleSupplierInvoiceNumber("sup ", "SUP", "A-1", EncodeDate(2024, 3, 15), m.get()));
  EXPECT_FALSE(IsDoubleSupplierInvoiceNumber("REP", "SUP", "", EncodeDate(2024, 3, 15), m.get()));
  // The search is given the code SUP while the stored rows hold supplier ID 20, so this company
  // must exist to link the two.
  Company(20, "SUP", "NL");
  // Writes one invoice as two rows joined by id: the document with its reporter and transaction
  // date, and the properties with supplier, number and a constant invoice date.
  auto stored = [&](int id, const char* transactionDate, const char* number) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Documents (ID, [User ID], [Transaction Date]) VALUES (%1, 10, #%2#)")
                        .arg(id)
                        .arg(QLatin1String(transactionDate)));
    m->ExecuteQuery(QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Supplier ID], SupplierInvoiceNumber, "
                                   "[Invoice Date]) VALUES (%1, 20, '%2', #2024-03-15#)")
                        .arg(id)
                        .arg(QLatin1String(number)));
  };
  stored(1, "2024-12-31", "A-1");
  stored(2, "2025-01-01", "A-2");
  EXPECT_TRUE(IsDoubleSupplierInvoiceNumber("REP", "SUP", "A-1", EncodeDate(2024, 3, 15), m.get()));
  EXPECT_FALSE(IsDoubleSupplierInvoiceNumber("REP", "SUP", "A-2", EncodeDate(2024, 3, 15), m.get()));
}

}  // namespace
