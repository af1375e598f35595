// Stored documents read back with their box and ledger rows, the ledgers of a period and their
// renumbering.

#include "warehouse/reporting/documents_with_reporting_lines.h"
#include "warehouse/reporting/ledger_queries.h"

#include "foundation/reporting_settings.h"
#include "sql/reports/report_basis.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/reporting/tests/reporting_test_support.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

namespace {

using reporting_test::Day;

// Prepares a reporter with Belgian, Czech and German VAT numbers and a Dutch partner without one.
// The German number matters for the nil return, and the partner's missing number for the ledger
// test.
class DocumentsAndLedgers : public ::testing::Test {
 protected:
  void SetUp() override {
    company = w.AddCompany(QStringLiteral("REP"));
    partner = w.AddCompany(QStringLiteral("PARTNER"), QStringLiteral("NL"), 0);
    w.AddVATNumber(company, QStringLiteral("BE"), QStringLiteral("BE0123456749"));
    w.AddVATNumber(company, QStringLiteral("CZ"), QStringLiteral("CZ12345678"));
    w.AddVATNumber(company, QStringLiteral("DE"), QStringLiteral("DE123456789"));
  }
  // Stores a document between the company and the partner; an invoice date of 0 stands for none,
  // and number is the invoice number.
  int Store(TDateTime transaction, TDateTime invoice, std::vector<reporting_test::Box> boxes, const char* number = "INV") {
    return w.Store({company, transaction, invoice, 1, {}, std::move(boxes), QString::fromLatin1(number), company, partner});
  }

  // Declared before the warehouse, so it is destroyed after it and the settings scope covers the
  // warehouse's whole life.
  store_test::SettingsScope settings;
  reporting_test::Warehouse w;
  int company = 0, partner = 0;
};

// The Czech document has a transaction in February 2021 but an invoice date in December 2020, so
// it must turn up as a correction of 2020/12. The Belgian one has no invoice date and stays an
// ordinary document.
TEST_F(DocumentsAndLedgers, DocumentsComeWithTheirBoxRowsCzechCorrectionsAndNilReturns) {
  const int belgian = Store(Day(2021, 2, 1), 0, {{"BE", "03", 100, 0, 2}, {"BE", "54", 21, 1, 2}});
  const int czech = Store(Day(2021, 2, 2), Day(2020, 12, 20), {{"CZ", "1", 50, 0, 1}});
  TDocumentVATReturnsList all, withInvoiceDate, corrections, nil;
  TDocumentsWithReportingLines(*w.m).GetDocumentsAndVATReturns(company, Day(2021, 1, 1), Day(2021, 3, 31), &all,
                                                               &withInvoiceDate, &corrections, &nil, nullptr, 0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->DocumentID, belgian);
  EXPECT_EQ(all[0]->GetVatReturnCount(), 2);
  // The Czech document is missing here because it goes to the corrections; the first list holds
  // both.
  ASSERT_EQ(withInvoiceDate.size(), 1u);
  EXPECT_EQ(withInvoiceDate[0]->DocumentID, belgian);
  ASSERT_EQ(corrections.size(), 1u);
  EXPECT_EQ(corrections[0]->DocumentID, czech);
  // The rows of a correction have to be of the derived record type, since the corrected year and
  // month are kept there. The assertion that follows guards the uses of the pointer.
  const auto* correction = dynamic_cast<const TVATReturnCorrectionRecord*>(corrections[0]->VATReturns[0].get());
  ASSERT_NE(correction, nullptr);
  EXPECT_EQ(correction->CorYear, 2020);
  EXPECT_EQ(correction->CorMonth, 12);
  // The reporter holds a German number without data in the period.
  ASSERT_EQ(nil.size(), 1u);
  // Belgium and the Czech Republic have box rows in the quarter, so Germany alone is left for a
  // nil return. It has no document behind it, hence the ID -1.
  EXPECT_EQ(nil[0]->Country, laDE);
  EXPECT_EQ(nil[0]->DocumentID, -1);

  // A declaration type selects its rows and makes no nil return.
  TDocumentVATReturnsList quarterly, q2, q3, q4;
  // The last argument is now 2, the declaration type stored with the Belgian rows. The Czech row
  // has type 1 and drops out, and the nil list stays empty although Germany still has no data.
  TDocumentsWithReportingLines(*w.m).GetDocumentsAndVATReturns(company, Day(2021, 1, 1), Day(2021, 3, 31), &quarterly,
                                                               &q2, &q3, &q4, nullptr, 2);
  ASSERT_EQ(quarterly.size(), 1u);
  EXPECT_EQ(quarterly[0]->DocumentID, belgian);
  EXPECT_TRUE(q4.empty());
}

TEST_F(DocumentsAndLedgers, LedgerRowsAreReadPerDocument) {
  const int id = Store(Day(2021, 2, 1), 0, {{"BE", "03", 100, 0}});
  w.AddLedger(id, QStringLiteral("BE"), 1);
  w.AddLedger(id, QStringLiteral("NL"), 1);
  // Only the Dutch row gets a sequence number. The Belgian one stays without and must be read back
  // as document number "0".
  w.Run(QStringLiteral("UPDATE Ledgers SET SequenceNumberToUse = 'S-7' WHERE Country = 'NL'"));
  TDocumentLedgersList documents;
  TDocumentsWithReportingLines(*w.m).GetDocumentsAndLedgers(company, Day(2021, 1, 1), Day(2021, 3, 31), 1, &documents);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->InvoiceProperties.Supplier, QStringLiteral("REP NV"));
  EXPECT_EQ(documents[0]->InvoiceProperties.Total, 121);
  ASSERT_EQ(documents[0]->Ledgers.size(), 2u);
  EXPECT_EQ(documents[0]->Ledgers[0]->DocumentNumber, QStringLiteral("0"));
  EXPECT_EQ(documents[0]->Ledgers[1]->DocumentNumber, QStringLiteral("S-7"));
  EXPECT_EQ(documents[0]->Ledgers[1]->LedgerType, lt_Sales);

  TLedgerRecords ledgers;
  TDocumentsWithReportingLines(*w.m).GetLedgersForDocument(id, &ledgers);
  EXPECT_EQ(ledgers.size(), 2u);
  // The list still holds two rows from the call before; an unknown document has to leave it empty.
  TDocumentsWithReportingLines(*w.m).GetLedgersForDocument(id + 1, &ledgers);
  EXPECT_TRUE(ledgers.empty());
}

// The first document has two rows and both get number 1; the second document gets number 2. Asking
// for E1 also numbers the ESGC row, so the two codes share one series, while the Belgian row of
// the second document keeps its NULL.
TEST_F(DocumentsAndLedgers, RenumberingGivesEveryRowOfADocumentItsNumberPerCountry) {
  settings.Set(rsSeqnrtousesalesprefix, QStringLiteral("L-"));
  settings.Set(rsSeqnrtousesalesformatstring, QStringLiteral("%.8d"));
  const int first = Store(Day(2021, 1, 3), 0, {{"ES", "01", 1, 0}}, "A1");
  const int second = Store(Day(2021, 1, 9), 0, {{"ES", "01", 1, 0}}, "A2");
  w.AddLedger(first, QStringLiteral("E1"), 1);
  w.AddLedger(first, QStringLiteral("E1"), 1);
  w.AddLedger(second, QStringLiteral("ESGC"), 1);
  w.AddLedger(second, QStringLiteral("BE"), 1);
  ASSERT_TRUE(TLedgerQueries(*w.m).ReNumberLedgers(company, Day(2021, 1, 1), Day(2021, 1, 31), QStringLiteral("E1"), 1, 0,
                                                   nullptr));
  // The inner query sorts by ID before the values are joined, so the expected text follows the
  // order in which the rows were added.
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT group_concat(SequenceNumberToUse, ',') FROM (SELECT SequenceNumberToUse "
                                    "FROM Ledgers WHERE Country <> 'BE' ORDER BY ID)"))
                .toString(),
            QStringLiteral("L-00000001,L-00000001,L-00000002"));
  EXPECT_TRUE(w.Scalar(QStringLiteral("SELECT SequenceNumberToUse FROM Ledgers WHERE Country = 'BE'")).isNull());
  // An empty country is refused, and so is the call for BE with 3 in place of 1.
  EXPECT_FALSE(TLedgerQueries(*w.m).ReNumberLedgers(company, Day(2021, 1, 1), Day(2021, 1, 31), QString(), 1, 0, nullptr));
  EXPECT_FALSE(TLedgerQueries(*w.m).ReNumberLedgers(company, Day(2021, 1, 1), Day(2021, 1, 31), QStringLiteral("BE"), 3, 0,
                                                    nullptr));
  EXPECT_TRUE(TLedgerQueries(*w.m).CheckIfThereAreLedgersInTheDB());
}

// The placeholder follows the printf rules: "%.8d" fills with zeros to eight digits, "%5d" puts
// blanks in front up to width five, and "%-4d" puts them behind. A text without a placeholder gets
// the number appended, so P and 3 give P3.
TEST_F(DocumentsAndLedgers, SequenceNumbersFollowTheFormatString) {
  EXPECT_EQ(TLedgerQueries::FormatSequenceNumber(QStringLiteral("L-%.8d"), 12), QStringLiteral("L-00000012"));
  EXPECT_EQ(TLedgerQueries::FormatSequenceNumber(QStringLiteral("%5d/21"), 12), QStringLiteral("   12/21"));
  EXPECT_EQ(TLedgerQueries::FormatSequenceNumber(QStringLiteral("%-4d|"), 7), QStringLiteral("7   |"));
  EXPECT_EQ(TLedgerQueries::FormatSequenceNumber(QStringLiteral("P"), 3), QStringLiteral("P3"));
}

// One ledger row meets three box rows of the same document. The totals must still be those of the
// one invoice, 100 without and 121 with VAT, and not a multiple of them. The Belgian box is left
// out, because the ledger row is Dutch.
TEST_F(DocumentsAndLedgers, ALedgerInvoiceCountsItsTotalsOnceAndListsTheBoxesOfItsCountry) {
  w.AddVATNumber(company, QStringLiteral("NL"), QStringLiteral("NL123456789B01"));
  const int id = Store(Day(2021, 2, 1), 0, {{"NL", "1a", 100, 0}, {"NL", "1a", 21, 1}, {"BE", "03", 100, 0}});
  w.AddLedger(id, QStringLiteral("NL"), 1);
  // The one invoice line that produced the boxes and the ledger row.
  w.Run(QStringLiteral("INSERT INTO [Invoice Lines] (ID, [Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                       "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate]) SELECT 1, ID, "
                       "100, 100, 21, 0, 0, 21 FROM [Invoice Properties]"));
  // Runs the same checks with the setting off and on, as both ways of reading have to give the
  // same totals and boxes.
  for (const char* perLine : {"0", "1"}) {
    settings.Set(rsInvoicelinesasseparatedxmldocuments, QString::fromLatin1(perLine));
    TInvoiceLedgerList invoices;
    TLedgerQueries(*w.m).GetLedger(company, 1, Day(2021, 1, 1), Day(2021, 3, 31), &invoices);
    ASSERT_EQ(invoices.size(), 1u) << perLine;
    EXPECT_EQ(invoices[0]->Country, laNL);
    EXPECT_EQ(invoices[0]->InvoiceProperties.Total, 121) << perLine;
    EXPECT_EQ(invoices[0]->InvoiceProperties.TotalExcl, 100) << perLine;
    ASSERT_EQ(invoices[0]->VATReturnRecords.size(), 2u) << perLine;
    // The box stored as "1a" comes back with a b in front of its name.
    EXPECT_EQ(invoices[0]->VATReturnRecords[1]->BoxName, QStringLiteral("b1a"));
  }

  TInvoiceLedgerList forCountry;
  // The variant for one country also fills in the VAT numbers used: the Dutch number of the
  // reporter, and a single blank for the partner.
  TLedgerQueries(*w.m).GetLedgerForCountry(company, 1, Day(2021, 1, 1), Day(2021, 3, 31), laNL, &forCountry);
  ASSERT_EQ(forCountry.size(), 1u);
  EXPECT_EQ(forCountry[0]->InvoiceProperties.Total, 121);
  EXPECT_EQ(forCountry[0]->InvoiceProperties.SupplierVATNumberUsed, QStringLiteral("NL123456789B01"));
  // The partner has no VAT number at all.
  EXPECT_EQ(forCountry[0]->InvoiceProperties.CustomerVATNumberUsed, QStringLiteral(" "));
  EXPECT_EQ(forCountry[0]->VATReturnRecords.size(), 2u);
}

// The invoice-number filter of a report with 100, 1,000 and 10,000 patterns selects, on the
// embedded warehouse, the invoices that a pattern names, or with the inverse filter the others.
// The stored invoices are spread over the whole list of patterns.
TEST_F(DocumentsAndLedgers, TheInvoiceFilterTakesLongListsOfPatterns) {
  std::vector<int> stored;
  // Steps of 67 give 150 invoices, from N00001 to N09984. The list of 100 patterns thus names 2 of
  // them, the list of 1,000 names 15, and the list of 10,000 names all 150, which leaves nothing
  // for the inverse filter.
  for (int k = 1; k <= 10000; k += 67) {
    // Five digits with leading zeros make the text order of the numbers equal to their numeric
    // order. The comparison needs this, because the query sorts by the text.
    Store(Day(2021, 2, 1), 0, {}, QStringLiteral("N%1").arg(k, 5, 10, QLatin1Char('0')).toLatin1().constData());
    stored.push_back(k);
  }
  auto selected = [&](const QStringList& patterns, bool inverse) {
    // The filter is passed as key=value texts, with the patterns joined by semicolons into a
    // single value.
    const QStringList settings{QStringLiteral("ApplyFilter=1"), QStringLiteral("InverseFilter=") + (inverse ? u'1' : u'0'),
                               QStringLiteral("Filter=") + patterns.join(u';')};
    TPooledQuery read(*w.m);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT [Invoice Properties].[Invoice Number] FROM [Invoice Properties] "
                                                  "WHERE ") +
                                   TReportBasis(nullptr, &settings).ReturnFilterValuesFormatted(dt_Access) +
                                   QStringLiteral(" ORDER BY [Invoice Properties].[Invoice Number]"));
    QStringList numbers;
    // The numbers are copied into a list here, since the query behind q belongs to read and ends
    // with the lambda.
    for (q.First(); !q.Eof(); q.Next()) numbers << q.FieldByName(QStringLiteral("Invoice Number")).AsString();
    return numbers;
  };
  for (const int n : {100, 1000, 10000}) {
    // Adds the length of the pattern list to a failure message, so it is clear which round failed.
    SCOPED_TRACE(n);
    QStringList patterns, named, others;
    for (int k = 1; k <= n; ++k) patterns << QStringLiteral("N%1").arg(k, 5, 10, QLatin1Char('0'));
    // Built in ascending order like the query result, so the lists can be compared directly,
    // without sorting.
    for (const int k : stored) (k <= n ? named : others) << QStringLiteral("N%1").arg(k, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(selected(patterns, false), named);
    EXPECT_EQ(selected(patterns, true), others);
  }
}

}  // namespace
