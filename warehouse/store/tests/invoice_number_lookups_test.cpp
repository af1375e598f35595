// Invoice numbers among stored documents, error, delete log and held documents; the feedback
// report of a small warehouse; the invoice counter.

#include "warehouse/store/invoice_number_lookups.h"

#include "foundation/registry_utils.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/tests/test_engine_parts.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

class InvoiceNumbers : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(11, QStringLiteral("DIV1"));
    AddCompany(12, QStringLiteral("REP2"));
    Sql(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (10, 11)"));
  }
  std::vector<int> Documents(const QString& invoice, bool exact, int user = -1, bool divisions = false) {
    std::vector<int> ids, companies;
    TInvoiceNumberLookups(*m).GetDocumentIDsFromInvoiceNumber(0, 0, invoice, ids, companies, user, divisions, exact,
                                                             InvoiceFlow_Search_InvNr, rdtUnknown);
    return ids;
  }
  store_test::EngineParts parts;
};

TEST_F(InvoiceNumbers, ExactSearchFindsTheCurrencyPartsOnly) {
  const int inv1 = AddDocument(10, QStringLiteral("INV1"), EncodeDate(2014, 2, 1));
  const int part2 = AddDocument(10, QStringLiteral("INV1|2"), EncodeDate(2014, 2, 2));
  const int part3 = AddDocument(11, QStringLiteral("INV1|3"), EncodeDate(2014, 2, 3));
  const int inv10 = AddDocument(12, QStringLiteral("INV10"), EncodeDate(2014, 2, 4));
  EXPECT_EQ(Documents(QStringLiteral("INV1"), true), (std::vector<int>{inv1, part2, part3}));
  EXPECT_EQ(Documents(QStringLiteral("INV1|2"), true), (std::vector<int>{part2}));
  EXPECT_EQ(Documents(QStringLiteral("INV1"), false), (std::vector<int>{inv1, part2, part3, inv10}));
  EXPECT_EQ(Documents(QStringLiteral("INV1"), true, 10), (std::vector<int>{inv1, part2}));
  EXPECT_EQ(Documents(QStringLiteral("INV1"), true, 10, true), (std::vector<int>{inv1, part2, part3}));

  // The book year 2014 of a company whose year starts on 1 July runs from 2013-07-01 to 2014-06-30.
  AddDocument(10, QStringLiteral("INV1"), EncodeDate(2014, 7, 1));
  std::vector<int> ids, companies;
  TInvoiceNumberLookups lookups(*m);
  lookups.GetDocumentIDsFromInvoiceNumber(QStringLiteral("INV1"), ids, companies, 2014, 7, 1, 10, false, rdtUnknown);
  EXPECT_EQ(ids, (std::vector<int>{inv1, part2}));
  EXPECT_EQ(companies, (std::vector<int>{10, 10}));
  lookups.GetDocumentIDsFromInvoiceNumber(QStringLiteral("INV1"), ids, companies, 0, 7, 1, 10, false, rdtUnknown);
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(InvoiceNumbers, ErrorRowsHiddenOrNot) {
  const int normal = AddError(QStringLiteral("REP1"), QStringLiteral("E1"), EncodeDate(2014, 2, 1));
  AddError(QStringLiteral("REP1"), QStringLiteral("E1"), EncodeDate(2014, 2, 1), 0, QStringLiteral("d"), 0, 1);
  const int hidden = AddError(QStringLiteral("REP1"), QStringLiteral("E1"), EncodeDate(2014, 2, 1), 0, QStringLiteral("d"), 0, 2);
  const int supplier = AddError(QStringLiteral("REP1"), QStringLiteral("X"), EncodeDate(2014, 2, 1), 0, QStringLiteral("d"),
                                0, 0, QStringLiteral("<R/>"), QStringLiteral("SUPINV"), QStringLiteral("SUP-77"));
  TInvoiceNumberLookups lookups(*m);
  std::vector<int> ids, companies;
  lookups.GetErrorDocumentIDsFromInvoiceNumber(0, 0, QStringLiteral("E1"), ids, companies, 10, false, true,
                                               InvoiceFlow_Search_InvNr, rdtUnknown, etError, false);
  EXPECT_EQ(ids, (std::vector<int>{normal}));
  EXPECT_EQ(companies, (std::vector<int>{10}));
  lookups.GetErrorDocumentIDsFromInvoiceNumber(0, 0, QStringLiteral("E1"), ids, companies, -1, false, true,
                                               InvoiceFlow_Search_InvNr, rdtUnknown, etError, true);
  EXPECT_EQ(ids, (std::vector<int>{normal, hidden}));
  EXPECT_EQ(companies, (std::vector<int>{-1, -1}));
  lookups.GetErrorDocumentIDsFromInvoiceNumber(0, 0, QStringLiteral("SUP-77"), ids, companies, 10, false, true,
                                               InvoiceFlow_Search_SupInvNr, rdtUnknown, etError, false);
  EXPECT_EQ(ids, (std::vector<int>{supplier}));
}

TEST_F(InvoiceNumbers, ADeletedDocumentIsFoundInTheDeleteLog) {
  const int doc = AddDocument(10, QStringLiteral("GONE-1"), EncodeDate(2014, 2, 1));
  QString status;
  ASSERT_TRUE(TDocumentDeletion(*m).DeleteDocument(doc, QStringLiteral("test"), QStringLiteral("T"), status, QString()));
  TInvoiceNumberLookups lookups(*m);
  std::vector<int> ids, companies;
  lookups.GetDeleteLogIDsFromInvoiceNumber(0, 0, QStringLiteral("GONE-1"), ids, companies, 10, false, true);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(companies, (std::vector<int>{10}));
  lookups.GetDeleteLogIDsFromInvoiceNumber(0, 0, QStringLiteral("GONE"), ids, companies, 10, true, false);
  EXPECT_EQ(ids.size(), 1u);
  lookups.GetDeleteLogIDsFromInvoiceNumber(0, 0, QStringLiteral("GONE-1"), ids, companies, 12, false, true);
  EXPECT_TRUE(ids.empty());
  // A company ID that names no company compares with an empty code.
  Sql(QStringLiteral("INSERT INTO DeleteLog (InvoiceNr, ReporterID) VALUES ('GONE-1', '')"));
  lookups.GetDeleteLogIDsFromInvoiceNumber(0, 0, QStringLiteral("GONE-1"), ids, companies, 999, false, true);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(companies, (std::vector<int>{-1}));
}

TEST_F(InvoiceNumbers, FeedbackReportOfASmallWarehouse) {
  AddDocument(10, QStringLiteral("S-1"), EncodeDate(2014, 2, 10));
  AddError(QStringLiteral("REP1"), QStringLiteral("S-1"), EncodeDate(2014, 2, 10));  // stored wins
  AddError(QStringLiteral("REP1"), QStringLiteral("E-1"), EncodeDate(2014, 2, 10));
  Sql(QStringLiteral("INSERT INTO DocumentsOnHold (XML, ParentDocumentID, ReporterID, InvoiceNr) VALUES ('<R/>', 0, 10, "
                     "'H-1')"));
  const QString report = TInvoiceNumberLookups(*m).GetFeedBackReport(
      {"Company|Invoice|Year|Month", "REP1|S-1|2014|2", "REP1|E-1|2014|2", "REP1|H-1|2014|2", "REP1|M-1|2014|2",
       "REP1|S-1|2014|3", "REP1|bad|year|2", "short"});
  // Not stored in March, the invoice is still found in the error log, which is read without period.
  EXPECT_TRUE(report.startsWith(QStringLiteral("Feedback log\n\rREP1 E-1 found in ErrorLog\rREP1 H-1 in HOLD \rREP1 "
                                               "M-1 not found \rREP1 S-1 found in ErrorLog\r\n\rStarted: ")))
      << report.toStdString();
  EXPECT_TRUE(report.endsWith(
      QStringLiteral("\rDocs found: 1\rIn Error  : 2\rIn Hold   : 1\rNot found : 1\rTotal docs: 7")))
      << report.toStdString();
  EXPECT_TRUE(TInvoiceNumberLookups(*m).GetFeedBackReport({"heading only"}).endsWith(
      QStringLiteral("Docs found: 0\rIn Error  : 0\rIn Hold   : 0\rNot found : 0\rTotal docs: 0")));
}

TEST_F(InvoiceNumbers, TheInvoiceCounterCountsOnPerCountry) {
  TInvoiceNumberLookups lookups(*m);
  EXPECT_EQ(lookups.GetNewInvoiceNumber(laNL), 1);
  WriteRegistryInteger(QStringLiteral("Quenlo\\Zarn Engine"), QStringLiteral("Last Invoice Number BE"), 41,
                       HKEY_LOCAL_MACHINE);
  EXPECT_EQ(lookups.GetNewInvoiceNumber(laBE), 42);
  EXPECT_EQ(lookups.GetNewInvoiceNumber(laBE), 43);
  EXPECT_EQ(lookups.GetNewInvoiceNumber(laNL), 2);
}

}  // namespace
