// The EC-listing rows of a period with the corrections of an earlier period, and the local and
// reverse-charge listing rows summed per customer in the country's currency.

#include "warehouse/reporting/ec_listing_queries.h"
#include "warehouse/reporting/local_listing_queries.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

class ListingQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    a = w.AddCompany(QStringLiteral("A"));
    b = w.AddCompany(QStringLiteral("B"));
    customer = w.AddCompany(QStringLiteral("C"), QStringLiteral("DE"), 0);
  }
  int Document(int user, TDateTime date, QVariant original = QVariant(), const QString& number = QStringLiteral("INV")) {
    StoredDocument d;
    d.UserID = user;
    d.TransactionDate = date;
    d.OriginalTransactionDate = original;
    d.InvoiceNumber = number;
    d.SupplierID = user;
    d.CustomerID = customer;
    return w.Store(d);
  }
  void SalesRow(int document, const QString& vat, double amount, int correction, const QString& key) {
    w.Run(QStringLiteral("INSERT INTO [Quarterly Sales Listing] ([Document ID], Country, [VAT Number Customer], Amount, "
                         "ListingType, ListingLineType, CorrectionType, VATNr_EC_Corr_ID) VALUES (%1, 'BE', '%2', %3, 0, "
                         "1, %4, '%5')")
              .arg(document)
              .arg(vat)
              .arg(amount)
              .arg(correction)
              .arg(key));
  }
  reporting_test::Warehouse w;
  int a = 0, b = 0, customer = 0;
};

// One stored row per item: (document ID, amount, correction line type).
struct Row {
  int Document;
  double Amount;
  TICListingLineCorrectionType Pass;
  bool operator==(const Row&) const = default;
};
std::vector<Row> Rows(const TDocumentQuarterlySalesList& list) {
  std::vector<Row> rows;
  for (const auto& item : list)
    for (const auto& r : item->QuarterlySales) rows.push_back({item->DocumentID, r->Amount, r->CorrectionLineType});
  return rows;
}

TEST_F(ListingQueries, ACorrectionOfAnEarlierPeriodBringsItsOriginal) {
  const QString key = QStringLiteral("2024_Q1_DE123");
  const int original = Document(a, Day(2024, 1, 15));
  SalesRow(original, QStringLiteral("DE123"), 1000, 0, key);
  const int correction = Document(a, Day(2024, 4, 10), Day(2024, 2, 1));
  SalesRow(correction, QStringLiteral("DE123"), -200, 1, key);
  const int ordinary = Document(a, Day(2024, 4, 20));
  SalesRow(ordinary, QStringLiteral("FR999"), 500, 0, QStringLiteral("2024_Q2_FR999"));
  // Another company's correction of the same key takes no part.
  const int other = Document(b, Day(2024, 4, 12), Day(2024, 2, 1));
  SalesRow(other, QStringLiteral("DE123"), -50, 1, key);

  TECListingQueries queries(*w.m);
  TDocumentQuarterlySalesList all;
  queries.GetDocumentsAndQuarterlySales(a, Day(2024, 4, 1), Day(2024, 6, 30), all, icltSales, vrdShowAll, laBE, -1, -1);
  const std::vector<Row> expected = {
      {ordinary, 500, icllctNone},                          // the period's own row
      {correction, -200, icllctCorrectionDelta},            // the correction booked in the period
      {original, 1000, icllctCorrectionOriginal},           // the earlier row behind it
      {original, 1000, icllctCorrectionCorrect},            // every row of the key up to the end
      {correction, -200, icllctCorrectionCorrect},
      {0, 1000, icllctCorrectionOriginalPlus},              // the companion with the original's amount
  };
  EXPECT_EQ(Rows(all), expected);
  const TICListingLineRecord& delta = *all[1]->QuarterlySales[0];
  EXPECT_EQ(delta.CorrectionType, iclctCorrection);
  EXPECT_EQ(delta.CorrectionDate, Day(2024, 2, 1));
  EXPECT_EQ(delta.CorrectionKey, key);
  EXPECT_EQ(delta.Name, QStringLiteral("C NV"));

  TDocumentQuarterlySalesList plain;
  queries.GetDocumentsAndQuarterlySales(a, Day(2024, 4, 1), Day(2024, 6, 30), plain, icltSales, vrdOnlyNonCorrections,
                                        laBE, -1, -1);
  EXPECT_EQ(Rows(plain), (std::vector<Row>{{ordinary, 500, icllctNone}}));

  // Only corrections of the first quarter: the ordinary row of the period goes.
  TDocumentQuarterlySalesList firstQuarter;
  queries.GetDocumentsAndQuarterlySales(a, Day(2024, 4, 1), Day(2024, 6, 30), firstQuarter, icltSales, vrdShowAll, laBE,
                                        Day(2024, 1, 1), Day(2024, 3, 31));
  EXPECT_EQ(Rows(firstQuarter).size(), 5u);
  EXPECT_EQ(Rows(firstQuarter)[0], (Row{correction, -200, icllctCorrectionDelta}));

  EXPECT_EQ(queries.CountECListingCorrections(a, laBE, icltSales, Day(2024, 4, 1), Day(2024, 6, 30)), 2);
  EXPECT_EQ(queries.CountECListingCorrections(a, laBE, icltSales, Day(2024, 7, 1), Day(2024, 9, 30)), 0);
  EXPECT_TRUE(queries.OriginalQuarterlySalesFound(a, laBE, key));
  EXPECT_FALSE(queries.OriginalQuarterlySalesFound(a, laBE, QStringLiteral("2024_Q2_DE123")));
}

TEST_F(ListingQueries, ACorrectionWithoutOriginalHasAZeroCompanion) {
  const int correction = Document(a, Day(2024, 4, 10), Day(2024, 2, 1));
  SalesRow(correction, QStringLiteral("DE123"), -200, 1, QStringLiteral("2024_Q1_DE123"));
  TDocumentQuarterlySalesList list;
  TECListingQueries(*w.m).GetDocumentsAndQuarterlySales(a, Day(2024, 4, 1), Day(2024, 6, 30), list, icltSales,
                                                        vrdCorrectionsInThisPeriod, laBE, -1, -1);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(Rows(list).back(), (Row{0, 0, icllctCorrectionOriginalPlus}));
}

TEST_F(ListingQueries, ACorrectionRowIsEditedWithItsDocument) {
  const int document = Document(a, Day(2024, 4, 10));
  SalesRow(document, QStringLiteral("DE123"), 10, 0, QStringLiteral("2024_Q2_DE123"));
  TECListingQueries queries(*w.m);
  TECListingCorrectionLine line;
  queries.GetICListingCorrectionLineDetails(w.Scalar(QStringLiteral("SELECT MAX(ID) FROM [Quarterly Sales Listing]")).toInt(), line);
  EXPECT_EQ(line.DocumentID, document);
  EXPECT_EQ(line.OriginalTransactionDate, -1);
  line.CorrectionType = iclctCorrection;
  line.OriginalTransactionDate = Day(2024, 2, 1);
  line.SetVATNr_EC_Corr_ID(QStringLiteral("2024_q1_de123"));
  queries.UpdateICListingCorrectionLineDetails(line);
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT VATNr_EC_Corr_ID FROM [Quarterly Sales Listing]")).toString(), QStringLiteral("2024_Q1_DE123"));
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT CorrectionDocumentType FROM Documents WHERE ID = %1").arg(document)).toInt(), 1);
}

TEST_F(ListingQueries, LocalListingTakesTheAmountsInTheCountrysCurrency) {
  auto listed = [&](const QString& currency, const QString& extra, double value, double vat, double value2, double vat2) {
    const int document = Document(a, Day(2024, 3, 5));
    w.Run(QStringLiteral("UPDATE [Invoice Properties] SET Currency = '%1', [Extra Currency] = '%2' WHERE [Document ID] = %3")
              .arg(currency, extra)
              .arg(document));
    w.Run(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Excl VAT 2], "
                         "[Value Taxable Basis], [Value VAT], [Value VAT 2], [Value Deductible VAT], [Value Non Deductible "
                         "VAT], [Applied VAT Rate]) SELECT ID, %1, %2, %1, %3, %4, 0, 0, 21 FROM [Invoice Properties] WHERE "
                         "[Document ID] = %5")
              .arg(value)
              .arg(value2)
              .arg(vat)
              .arg(vat2)
              .arg(document));
    w.Run(QStringLiteral("INSERT INTO [Customer Listing] ([Document ID], [VAT Number Customer], Country, "
                         "ProducedByInvoiceLineID, ListingType) SELECT %1, 'BE0123', 'BE', MAX(ID), 0 FROM [Invoice Lines]")
              .arg(document));
  };
  listed(QStringLiteral("EUR"), QString(), 100, 21, 0, 0);
  listed(QStringLiteral("USD"), QStringLiteral("EUR"), 70, 14, 50, 10.5);
  listed(QStringLiteral("USD"), QStringLiteral("GBP"), 999, 99, 888, 88);  // neither is the euro: left out
  TLocalListingRecordList records;
  TLocalListingQueries(*w.m).GetDocumentsAndLocalListing(a, Day(2024, 3, 1), Day(2024, 3, 31), records, laBE, locSales);
  ASSERT_EQ(records.size(), 2u);
  double total = 0;
  for (const auto& r : records) {
    EXPECT_EQ(r->VATNumberCustomer, QStringLiteral("BE0123"));
    EXPECT_EQ(r->Name, QStringLiteral("C NV"));
    total += r->TotalValue;
  }
  EXPECT_DOUBLE_EQ(total, 121 + 60.5);
}

TEST_F(ListingQueries, ClearingTheCustomerListingLeavesOtherCompaniesRows) {
  const int own = Document(a, Day(2024, 3, 5));
  const int foreign = Document(b, Day(2024, 3, 5));
  for (int document : {own, foreign})
    w.Run(QStringLiteral("INSERT INTO [Customer Listing] ([Document ID], [VAT Number Customer], Country) VALUES (%1, "
                         "'BE0123', 'BE')")
              .arg(document));
  EXPECT_TRUE(TLocalListingQueries(*w.m).ClearCustomerListingsTable(a, laBE));
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT [Document ID] FROM [Customer Listing]")).toInt(), foreign);
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT Count(*) FROM [Customer Listing]")).toInt(), 1);
}

TEST_F(ListingQueries, CustomerListingRowsFromTheCustomersRegistration) {
  w.Run(QStringLiteral("UPDATE Companies SET Country = 'BE' WHERE ID = %1").arg(customer));
  w.AddVATNumber(customer, QStringLiteral("BE"), QStringLiteral("be 0123 456"));
  const int document = Document(a, Day(2024, 3, 5));
  TLocalListingQueries queries(*w.m);
  EXPECT_EQ(queries.GetDocumentIDsWithCustomerListing(a, laBE), std::vector<int>{document});
  EXPECT_FALSE(queries.GetAndStoreCustomerListingData(document, QStringLiteral("BE0123456"), laBE));  // the reporter's own
  EXPECT_TRUE(queries.GetAndStoreCustomerListingData(document, QStringLiteral("BE0999999"), laBE));
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT [VAT Number Customer] FROM [Customer Listing] WHERE [Document ID] = %1").arg(document))
                .toString(),
            QStringLiteral("BE 0123 456"));
}

TEST_F(ListingQueries, ReverseChargeRowsSummedPerCustomer) {
  const int first = Document(a, Day(2024, 3, 5));
  const int second = Document(a, Day(2024, 3, 6));
  for (int document : {first, second})
    w.Run(QStringLiteral("INSERT INTO ReverseChargeListing (DocumentID, Country, VATNumberCustomer, ListingType, Currency, "
                         "TaxableBasis, VATReversed) VALUES (%1, 'BE', 'BE0123', 0, 'EUR', 100, 21)")
              .arg(document));
  TReverseChargeListingRecordList records;
  TLocalListingQueries queries(*w.m);
  queries.GetReverseChargeListing(a, Day(2024, 3, 1), Day(2024, 3, 31), records, laBE, locSales);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records[0]->TaxableBasis, 200);
  EXPECT_DOUBLE_EQ(records[0]->VATReversed, 42);
  records.clear();
  queries.GetReverseChargeListing(a, Day(2024, 3, 1), Day(2024, 3, 31), records, laNoCountry, locSales);
  EXPECT_TRUE(records.empty());
}

}  // namespace
