// A document through the program's auto-fill and into the warehouse: the Intrastat, EC-listing,
// local-listing and refund elements that auto-fill adds are the rows that the store writes, and
// the Intrastat returns it adds pass the Intrastat validation with the flow the sender gave.

#include "foundation/date_utils.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/intrastat_item_buffer.h"
#include "intrastat/reference/tests/reference_database_fixture.h"
#include "document_processing/autofill/tests/autofill_test_support.h"
#include "document_processing/validation/intrastat_return_validation.h"
#include "warehouse/store/document_store.h"

namespace autofill_test {
namespace {

// Takes a document the whole way: load the XML, run Fill, store it, then query the tables and
// compare rows. The order matters, because the listing and Intrastat rows come from elements that
// Fill adds to the document. This fixture sets up the settings and the Belgian reporting
// combination for code ICS. The fixture derived from it adds goods reference data and an item
// buffer, so that the Intrastat returns can be validated between filling and storing.
class ReportingLinesStored : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    // Turns on the adding of Intrastat elements, without which the Intrastat table would have
    // nothing to show.
    settings.Set(rsAutoFillReportingIntrastat, QStringLiteral("1"));
    // Makes Fill compare the document's total with the sum of its lines; the test with a total of
    // 4000 depends on it.
    settings.Set(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("1"));
    // A Belgian intra-EU supply (combination 6, basis box 46) listed and reported for Intrastat.
    m->ExecuteQuery(QStringLiteral(
        "INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, CombinationID, CombinationIDCredit, "
        "VATRate, DeductibleVAT, FlowType, VATCodeFlow, QuarterlySalesListing, IntrastatOutgoing, IntrastatIncoming) "
        "VALUES (1, 10, 'ICS', 1, 'BE', 6, 11, 0, 100, 'ICS', 2, 1, 1, 0)"));
  }
  // Loads the document but does not fill it yet; the test calls Fill itself. The totals are left
  // to the caller, against lines of 3000 and 2000, so 5000 agrees and anything else does not. The
  // first line has goods data, the second has none.
  std::unique_ptr<TReportingDocument> Filled(const QString& totals) {
    auto document = Load(QStringLiteral(
        "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID><TransactionDate>2024-02-15</TransactionDate>"
        "<InvoiceProperties><InvoiceNumber>INV-7</InvoiceNumber><InvoiceDate>2024-02-15</InvoiceDate><DocumentType>0</DocumentType>"
        "<SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID>"
        "<CustomerData><UserID>CUST</UserID><Name>Customer</Name><Country>NL</Country>"
        "<VATNumber><VATNumber>NL123456789B01</VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber></CustomerData>"
        "<CountryVATNumberUsedByCustomer>NL123456789B01</CountryVATNumberUsedByCustomer>"
        "<InvoiceValues><Currency>EUR</Currency>%1</InvoiceValues>"
        "<InvoiceLines><Description>Pumps</Description><LineVATCode>ICS</LineVATCode><ValueExclVAT>3000</ValueExclVAT>"
        "<ValueTaxableBasis>3000</ValueTaxableBasis><ValueVAT>0</ValueVAT>"
        "<IntrastatData><IntrastatCode>84137030</IntrastatCode><Quantity1>4</Quantity1><DetailValues><CommercialValue>3000"
        "</CommercialValue></DetailValues><LineCountryDispatch>BE</LineCountryDispatch><LineCountryArrival>NL</LineCountryArrival>"
        "</IntrastatData></InvoiceLines>"
        "<InvoiceLines><Description>Service</Description><LineVATCode>ICS</LineVATCode><ValueExclVAT>2000</ValueExclVAT>"
        "<ValueTaxableBasis>2000</ValueTaxableBasis><ValueVAT>0</ValueVAT></InvoiceLines>"
        "</InvoiceProperties><ZarnUUID>{6A1C4A2E-1111-4222-8333-444455556666}</ZarnUUID></ReportingDocument>")
                             .arg(totals));
    document->AllowAutoFillInCountries.AddIfNotContains(laBE);
    return document;
  }
};

TEST_F(ReportingLinesStored, IntraEUSupplyReachesTheListingAndIntrastatRows) {
  auto document = Filled(QStringLiteral("<TotalValueExclVAT>5000</TotalValueExclVAT><TotalValue>5000</TotalValue>"));
  // Everything below reads what this call added, so the test stops here if it fails.
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  ASSERT_EQ(Messages(), QStringList());
  ASSERT_TRUE(TDocumentStore(*m).StoreReportingDocument(document.get(), false, 10, EncodeDate(2024, 3, 1), false));

  const int first = warehouse_test::Scalar(*m, QStringLiteral("SELECT MIN(ID) FROM [Invoice Lines]")).toInt();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  // Ordered by invoice line, as the rows are compared as a list and SQL promises no order of its
  // own.
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT Country, [VAT Number Customer], Amount, ListingType, ListingLineType, "
                                    "ProducedByInvoiceLineID FROM [Quarterly Sales Listing] ORDER BY ProducedByInvoiceLineID")));
  QStringList rows;
  while (q.next())
    rows << QStringLiteral("%1 %2 %3 %4 %5 line %6")
                .arg(q.value(0).toString(), q.value(1).toString())
                .arg(q.value(2).toDouble())
                .arg(q.value(3).toInt())
                .arg(q.value(4).toInt())
                .arg(q.value(5).toInt() - first + 1);
  // Each invoice line has its own listing row with its own amount; the two are not added up to
  // 5000 for the customer.
  EXPECT_EQ(rows, (QStringList{"BE NL123456789B01 3000 0 1 line 1", "BE NL123456789B01 2000 0 1 line 2"}));

  ASSERT_TRUE(q.exec(QStringLiteral("SELECT Country, [Reporting Type], [Country Dispatch], [Country Arrival] "
                                    "FROM Intrastat ORDER BY ProducedByInvoiceLineID")));
  rows.clear();
  // Empty countries still leave their separating blanks, which is why the expected text of the
  // second row ends in two spaces.
  while (q.next())
    rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(
        QLatin1Char(' '));
  // Only the first line carries goods data: a dispatch (reporting type 1) from Belgium to the
  // Netherlands for each line; the second line's dispatch and arrival come from its own data.
  EXPECT_EQ(rows, (QStringList{"BE 1 BE NL", "BE 1  "}));
}

// The lines add up to 3000 + 2000 = 5000 against a stated total excluding VAT of 4000. The other
// total, 5000, is left right, so that the single message concerns the value excluding VAT.
TEST_F(ReportingLinesStored, TotalThatDisagreesWithItsLinesIsNotStored) {
  auto document = Filled(QStringLiteral("<TotalValueExclVAT>4000</TotalValueExclVAT><TotalValue>5000</TotalValue>"));
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  EXPECT_EQ(Messages(), QStringList{"Unable to check for missing reporting data. The sum of the invoicelines doesn't "
                                    "match the total value excl VAT"});
  // A failed pass leaves the line's reporting elements unordered and the document is not filed.
  EXPECT_TRUE(document->ErrorsInValidation);
}

// A Belgian invoice whose sender states the Intrastat data of the whole document, the flow of
// the goods included; auto-fill adds the return without a flow of its own.
class SendersIntrastatData : public ReportingLinesStored {
 protected:
  // The data module is global and may still be there from earlier work. It is released before the
  // switch, so that the next access opens the new reference file, and the goods code is added to
  // that one.
  void SetUp() override {
    ReportingLinesStored::SetUp();
    ReleaseIntrastatDataModule();
    dovrin::test::UseNewReferenceFile();
    // The same code as on the invoice line; the validation needs to find it in the reference data.
    dovrin::test::AddGoodsCode(*GlobalIntrastatDataModule(), "84137030", "-", "Centrifugal pumps");
  }
  // The buffer is a member and is destroyed only after TearDown, so it is emptied by hand before
  // the module goes. The base class, set up first, is torn down last.
  void TearDown() override {
    buffer.Clear();
    ReleaseIntrastatDataModule();
    ReportingLinesStored::TearDown();
  }
  // Builds a one-line invoice in which the sender states the flow in ReportingType. The two
  // countries are used twice, for the whole document and for the line, so that both levels agree.
  std::unique_ptr<TReportingDocument> Sent(const QString& invoice, const QString& flow, const QString& dispatch,
                                           const QString& arrival) {
    // The last placeholder takes the final character of the invoice number and completes the UUID:
    // INV-3 ends it in 3. That character must be a hexadecimal digit, and two invoices ending in
    // the same one, such as INV-1 and INV-11, would share a UUID.
    auto document = Load(QStringLiteral(
        "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID><TransactionDate>2024-02-15</TransactionDate>"
        "<InvoiceProperties><InvoiceNumber>%1</InvoiceNumber><InvoiceDate>2024-02-15</InvoiceDate><DocumentType>0</DocumentType>"
        "<SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID>"
        "<CustomerData><UserID>CUST</UserID><Name>Customer</Name><Country>NL</Country>"
        "<VATNumber><VATNumber>NL123456789B01</VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber></CustomerData>"
        "<CountryVATNumberUsedByCustomer>NL123456789B01</CountryVATNumberUsedByCustomer>"
        "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>3000</TotalValueExclVAT><TotalValue>3000</TotalValue>"
        "</InvoiceValues><IntrastatDocumentData><TransactionType>11</TransactionType><CountryDispatch>%3</CountryDispatch>"
        "<CountryArrival>%4</CountryArrival><ReportingType>%2</ReportingType></IntrastatDocumentData>"
        "<InvoiceLines><Description>Pumps</Description><LineVATCode>ICS</LineVATCode><ValueExclVAT>3000</ValueExclVAT>"
        "<ValueTaxableBasis>3000</ValueTaxableBasis><ValueVAT>0</ValueVAT>"
        "<IntrastatData><IntrastatCode>84137030</IntrastatCode><Quantity1>4</Quantity1><Unit1>KG</Unit1><DetailValues>"
        "<CommercialValue>3000</CommercialValue></DetailValues><ModeOfTransport>3</ModeOfTransport>"
        "<DeliveryConditions>DAP</DeliveryConditions><RegionDispatch>2</RegionDispatch><RegionArrival>2</RegionArrival>"
        "<LineCountryDispatch>%3</LineCountryDispatch><LineCountryArrival>%4</LineCountryArrival></IntrastatData>"
        "</InvoiceLines></InvoiceProperties><ZarnUUID>{6A1C4A2E-1111-4222-8333-44445555666%5}</ZarnUUID></ReportingDocument>")
                             .arg(invoice, flow, dispatch, arrival, invoice.right(1)));
    // The document gets the address of the fixture's buffer and does not own it, so the buffer has
    // to outlive the document.
    document->SetIntrastatItemBuffer(&buffer);
    return document;
  }
  // Shared by all documents that one test sends.
  TIntrastatItemBuffer buffer;
};

TEST_F(SendersIntrastatData, TheSendersFlowIsValidatedAndStored) {
  // "1" or "D" is a dispatch, "2" or "I" an arrival: stored as reporting type 1 and 2.
  const struct {
    const char* flow;
    const char* dispatch;
    const char* arrival;
    int stored;
  } cases[] = {{"D", "BE", "NL", 1}, {"1", "BE", "NL", 1}, {"I", "NL", "BE", 2}, {"2", "NL", "BE", 2}};
  // Counts the documents sent. It numbers the invoices and is also the number of Intrastat rows
  // expected so far.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flow);
    // Empties the log between cases, so that a message can only come from the flow named in the
    // trace.
    warehouse_test::Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    const QString invoice = QStringLiteral("INV-%1").arg(++n);
    auto document = Sent(invoice, QLatin1String(c.flow), QLatin1String(c.dispatch), QLatin1String(c.arrival));
    ASSERT_EQ(Fill(*document), kAutoFillGoOn);
    ASSERT_EQ(Texts(*document, QStringLiteral("//IntrastatReturn/IntrastatCountry")), QStringList{"BE"});
    const auto returns = document->GetInterface()->IntrastatReturn();
    // Items counts from 0, while the number passed along with each return counts from 1.
    for (int i = 0; i < returns->Count(); ++i) ValidateIntrastatReturn(*document, &log.log, returns->Items(i), i + 1, m.get());
    // Covers both the filling and the validation, as the log was last emptied before them.
    EXPECT_EQ(Messages(), QStringList());
    ASSERT_TRUE(TDocumentStore(*m).StoreReportingDocument(document.get(), false, 10, EncodeDate(2024, 3, 1), false));
    // Rows of earlier cases stay in the table, so the count grows by one each time: after the
    // third document it must be 3.
    EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Intrastat")).toInt(), n);
    // Picks the newest row by its highest ID, so that an earlier case cannot answer for this one.
    // Flow "I" from NL to BE must give 2 here, whatever the rows before it hold.
    EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Reporting Type] FROM Intrastat WHERE ID = (SELECT MAX(ID) "
                                                       "FROM Intrastat)"))
                  .toInt(),
              c.stored);
  }
}

}  // namespace
}  // namespace autofill_test
