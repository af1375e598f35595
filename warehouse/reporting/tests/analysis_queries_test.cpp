/*
 * Checks the listing and the detail lines of TAnalysisQueries against a test warehouse filled
 * through its helpers. The fixture sets up a company and a division with one VAT code combination
 * each, and Invoice stores a document with a single line. The tests then ask for the first quarter
 * of 2024 and compare groups, sums, currencies and the exact detail texts. GoogleTest builds a new
 * fixture for each test, so stored amounts do not add up from one test to the next.
 */
#include "warehouse/reporting/analysis_queries.h"

#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

class AnalysisQueriesTest : public ::testing::Test {
 protected:
  // Both combinations use the code V21 but have different transaction IDs, 1100 and 2200, so a
  // test can tell whose combination ended up in a line.
  AnalysisQueriesTest() : analysis(*w.m) {
    company = w.AddCompany(QStringLiteral("C"), QStringLiteral("Company NV"));
    division = w.AddCompany(QStringLiteral("D"), QStringLiteral("Division NV"));
    w.AddDivision(company, division);
    w.AddCombination(1, company, QStringLiteral("V21"), QStringLiteral("BE"), {{QStringLiteral("ZarnTransactionID"), 1100}});
    w.AddCombination(2, division, QStringLiteral("V21"), QStringLiteral("BE"), {{QStringLiteral("ZarnTransactionID"), 2200}});
  }

  // A stored invoice of the user with one line; the amounts in the first and the extra currency.
  int Invoice(int user, const QString& code, const QString& currency, const QString& extra, double excl, double excl2,
              int parent = 1, const QVariantMap& lineColumns = {}) {
    // Receives the key of the invoice properties row, to which the line is attached; the
    // document's own ID is what the helper returns.
    int pid = 0;
    const int id = w.AddInvoice(user, Day(2024, 2, 1), {{QStringLiteral("Currency"), currency}, {QStringLiteral("Extra Currency"), extra}},
                                &pid, {{QStringLiteral("ParentDocumentID"), parent}});
    // VAT is 21 percent in both currency sets: 100 gives 21, and 110 in the second set gives 23.1.
    QVariantMap line{{QStringLiteral("LineVATCode"), code},
                     {QStringLiteral("Value Excl VAT"), excl},
                     {QStringLiteral("Value VAT"), excl * 0.21},
                     {QStringLiteral("Value Excl VAT 2"), excl2},
                     {QStringLiteral("Value VAT 2"), excl2 * 0.21}};
    // Applied after the defaults, so a given column replaces a default of the same name or is
    // added to the line.
    for (auto it = lineColumns.begin(); it != lineColumns.end(); ++it) line[it.key()] = it.value();
    w.AddLine(pid, line);
    return id;
  }

  // Has to stay declared before analysis: members are initialised in this order, and analysis is
  // constructed from *w.m.
  query_test::Warehouse w;
  TAnalysisQueries analysis;
  int company = 0, division = 0;
};

// Expected basis: 100 from the first invoice, 50 from the second currency set of the next and 10
// from the division, together 160, with VAT of 160 * 0.21 = 33.6. The 999 USD must not be added,
// and the invoice with code X00 adds neither its amount nor its parent 8.
TEST_F(AnalysisQueriesTest, RowsOfOneCodeFormOneLineInTheCountrysCurrency) {
  Invoice(company, QStringLiteral("V21"), QStringLiteral("EUR"), QStringLiteral("USD"), 100, 110, 5);
  Invoice(company, QStringLiteral("v21"), QStringLiteral("USD"), QStringLiteral("EUR"), 999, 50, 6);  // EUR is the second set
  Invoice(division, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 10, 0, 7);
  Invoice(company, QStringLiteral("X00"), QStringLiteral("EUR"), QString(), 1, 0, 8);  // no combination

  TAnalysisListingLines lines;
  // The 99 put in beforehand must be gone afterwards, which shows that the call replaces the
  // content of the list.
  std::vector<int> parents{99};
  analysis.GetAnalysisData(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, &lines, anaVATCode, &parents);
  ASSERT_EQ(1u, lines.size());
  // V21 and v21 fall into one group; comparing in lower case leaves open which spelling names it.
  EXPECT_EQ(QStringLiteral("v21"), lines[0]->Code.toLower());
  EXPECT_DOUBLE_EQ(160, lines[0]->TaxableBasis);
  EXPECT_NEAR(33.6, lines[0]->VAT, 1e-9);
  EXPECT_EQ(cuEUR, lines[0]->Currency);
  EXPECT_EQ(laBE, lines[0]->Country);
  // Sorted first, so the test does not depend on the order in which the parents are returned.
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ((std::vector<int>{5, 6, 7}), parents);
  EXPECT_EQ(1100, lines[0]->TransactionID);  // the company's own combination, not the division's

  // Passing no list has to be accepted. Nothing is checked afterwards; the call only has to
  // return.
  analysis.GetAnalysisData(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, nullptr, anaVATCode, &parents);  // no list
}

// Same VAT code but two account numbers: grouping by account must give two lines, 6000 with 100
// and 6100 with 40.
TEST_F(AnalysisQueriesTest, AccountNumbersNeedActiveCombinations) {
  Invoice(company, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 100, 0, 1, {{QStringLiteral("AccountNumber"), QStringLiteral("6000")}});
  Invoice(company, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 40, 0, 1, {{QStringLiteral("AccountNumber"), QStringLiteral("6100")}});
  TAnalysisListingLines lines;
  analysis.GetAnalysisData(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, &lines, anaAcountNumber, nullptr);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(QStringLiteral("6000"), lines[0]->Code);
  EXPECT_DOUBLE_EQ(100, lines[0]->TaxableBasis);
  EXPECT_EQ(QStringLiteral("6100"), lines[1]->Code);

  // A company without combinations of its own lists nothing.
  const int bare = w.AddCompany(QStringLiteral("B"), QStringLiteral("Bare NV"));
  // The list still holds the two lines of the earlier call, so an empty result also shows that it
  // is cleared. The account 6000 is known from the other company, yet that does not help this one.
  Invoice(bare, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 5, 0, 1, {{QStringLiteral("AccountNumber"), QStringLiteral("6000")}});
  analysis.GetAnalysisData(bare, Day(2024, 1, 1), Day(2024, 3, 31), laBE, &lines, anaAcountNumber, nullptr);
  EXPECT_TRUE(lines.empty());
}

// Two invoices give six entries: the title at 0, the invoices at 2 and 3, a blank separator at 4
// and the totals at 5. The basis is 100 + 50.4 = 150.40 and the VAT 21 + 10.584 = 31.584, printed
// as 31.58.
TEST_F(AnalysisQueriesTest, DetailsListTheInvoicesWithISODatesAndTotals) {
  const int a = Invoice(company, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 100, 0, 1,
                        {{QStringLiteral("AccountNumber"), QStringLiteral("6000")}});
  Invoice(company, QStringLiteral("V21"), QStringLiteral("EUR"), QString(), 50.4, 0, 1,
          {{QStringLiteral("AccountNumber"), QStringLiteral("6000")}});
  TAnalysisDetailLines details;
  ASSERT_TRUE(analysis.GetAnalysisLineDetails(company, Day(2024, 1, 1), Day(2024, 3, 31), QStringLiteral("6000"), &details,
                                              anaAcountNumber, laBE));
  ASSERT_EQ(6u, details.size());
  EXPECT_EQ(QStringLiteral("Account Number: [6000]"), details[0].Text);
  EXPECT_EQ(QStringLiteral("'INV-%1'\t2024-02-01\t100.00\t21.00\tEUR\t0\tV21\tC").arg(a), details[2].Text);
  EXPECT_EQ(a, details[2].DocumentID);
  EXPECT_EQ(QStringLiteral(" "), details[4].Text);
  EXPECT_EQ(QStringLiteral("Totals: \t\t150.40\t31.58"), details[5].Text);
  // Without a list to fill, the call reports false.
  EXPECT_FALSE(analysis.GetAnalysisLineDetails(company, Day(2024, 1, 1), Day(2024, 3, 31), QStringLiteral("6000"), nullptr,
                                               anaAcountNumber, laBE));
}

// Bookings are grouped by account and currency together: 4000 in EUR gives 10 + 5.25 = 15.25,
// while 4000 in USD and 4100 in EUR stay separate, which makes three lines.
TEST_F(AnalysisQueriesTest, BookingInformationPerAccountAndCurrency) {
  int pid = 0;
  // The apostrophe in the invoice number is there to show that the detail text doubles it: B'1
  // appears as 'B''1'.
  const int doc = w.AddInvoice(company, Day(2024, 2, 3), {{QStringLiteral("Invoice Number"), QStringLiteral("B'1")}}, &pid);
  for (const auto& [account, currency, amount] :
       std::vector<std::tuple<QString, QString, double>>{{"4000", "EUR", 10}, {"4000", "EUR", 5.25}, {"4000", "USD", 7}, {"4100", "EUR", 1}})
    w.Insert(QStringLiteral("BookingInformation"), {{QStringLiteral("InvPropID"), pid},
                                                    {QStringLiteral("AccountNumber"), account},
                                                    {QStringLiteral("Currency"), currency},
                                                    {QStringLiteral("Amount"), amount}});
  TAnalysisListingLines lines;
  analysis.GetAnalysisData(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, &lines, anaBookingInformation, nullptr);
  ASSERT_EQ(3u, lines.size());
  EXPECT_DOUBLE_EQ(15.25, lines[0]->TaxableBasis);
  EXPECT_EQ(cuEUR, lines[0]->Currency);
  EXPECT_EQ(cuUSD, lines[1]->Currency);

  TAnalysisDetailLines details;
  // The key of a booking line is the account and the currency joined by "_@_". The account alone,
  // as in the last call of this test, is refused.
  ASSERT_TRUE(analysis.GetAnalysisLineDetails(company, Day(2024, 1, 1), Day(2024, 3, 31), QStringLiteral("4000_@_EUR"), &details,
                                              anaBookingInformation, laBE));
  EXPECT_EQ(QStringLiteral("Booking Information: 4000 EUR"), details[0].Text);
  ASSERT_EQ(6u, details.size());
  // Both rows belong to the same document, so their order is left open and they are sorted as
  // text. There "10.00" comes before "5.25", because the character 1 sorts before 5.
  QStringList rows{details[2].Text, details[3].Text};
  rows.sort();
  EXPECT_EQ(QStringList({QStringLiteral("'B''1'\t2024-02-03\t10.00\tEUR\t0\tC"), QStringLiteral("'B''1'\t2024-02-03\t5.25\tEUR\t0\tC")}), rows);
  EXPECT_EQ(doc, details[2].DocumentID);
  EXPECT_EQ(QStringLiteral("Totals: \t\t15.25\tEUR"), details[5].Text);
  EXPECT_FALSE(analysis.GetAnalysisLineDetails(company, Day(2024, 1, 1), Day(2024, 3, 31), QStringLiteral("4000"), &details,
                                               anaBookingInformation, laBE));
}

}  // namespace
