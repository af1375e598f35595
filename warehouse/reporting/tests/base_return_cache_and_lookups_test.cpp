// The base-return cache and the look-ups of stored documents.

#include "warehouse/reporting/base_return_cache.h"
#include "warehouse/reporting/document_lookups.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

namespace {

using reporting_test::Day;

// Each test starts with a new warehouse that holds one company, REP; documents, VAT numbers and
// cache entries are added by the test itself.
class Lookups : public ::testing::Test {
 protected:
  void SetUp() override { company = w.AddCompany(QStringLiteral("REP")); }
  reporting_test::Warehouse w;
  int company = 0;
};

TEST_F(Lookups, CacheEntriesAreMadeOnceAndValuesWrittenOnlyWhenChanged) {
  TBaseReturnCache cache(*w.m);
  const int id = cache.GetBaseReturnCacheID(company, QStringLiteral("BE-Q1"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(cache.GetBaseReturnCacheID(company, QStringLiteral("BE-Q1")), id);
  // Another company ID with the same name gets an entry of its own. With the repeated call above
  // adding none, two rows remain.
  EXPECT_NE(cache.GetBaseReturnCacheID(company + 1, QStringLiteral("BE-Q1")), id);
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT COUNT(*) FROM BaseReturnCache")).toInt(), 2);

  // A field that is not stored returns -1 and must leave the caller's text as it was, which the
  // preset value makes visible.
  QString value = QStringLiteral("untouched");
  EXPECT_EQ(cache.GetBaseReturnCacheFieldValue(id, QStringLiteral("Box 71"), value), -1);
  EXPECT_EQ(value, QStringLiteral("untouched"));
  cache.SaveBaseReturnCacheFieldValue(id, QStringLiteral("Box 71"), QStringLiteral("12.5"));
  const int field = cache.GetBaseReturnCacheFieldValue(id, QStringLiteral("Box 71"), value);
  EXPECT_GT(field, 0);
  EXPECT_EQ(value, QStringLiteral("12.5"));
  int writes = 0;
  // Counts the statements that do not begin with SELECT, so reads made to compare the old value
  // are not taken for writes.
  w.m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) ++writes;
  });
  cache.SaveBaseReturnCacheFieldValue(id, QStringLiteral("Box 71"), QStringLiteral("12.5"));
  EXPECT_EQ(writes, 0);
  // The trailing blank makes this a different value, so exactly one write is expected. The row
  // count below shows that the existing field was changed and no second row added.
  cache.SaveBaseReturnCacheFieldValue(id, QStringLiteral("Box 71"), QStringLiteral("12.5 "));
  EXPECT_EQ(writes, 1);
  // The hook refers to the local counter, so it is removed before the counter goes out of scope.
  w.m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT COUNT(*) FROM BaseReturnCacheFields")).toInt(), 1);
}

// Four invoices share the number INV-1, three of them in 2021 with different document types: level
// 2, none (NULL) and level 1 Intrastat. The first two counts expect two of the three, the SAP
// clearing type expects all three, and the invoice of 2022 lies outside the period.
TEST_F(Lookups, InvoiceCountsFollowTheDocumentType) {
  const int plain = w.Store({company, Day(2021, 3, 1), 0, 1, {}, {{"BE", "03", 1, 0}}, QStringLiteral("INV-1")});
  const int untyped = w.Store({company, Day(2021, 4, 1), 0, 1, {}, {}, QStringLiteral("INV-1")});
  const int statistical = w.Store({company, Day(2021, 5, 1), 0, 1, {}, {}, QStringLiteral("INV-1")});
  w.Store({company, Day(2022, 5, 1), 0, 1, {}, {}, QStringLiteral("INV-1")});  // another book year
  w.Run(QStringLiteral("UPDATE Documents SET ReportingDocumentType = %1 WHERE ID = %2").arg(rdtLevel2).arg(plain));
  w.Run(QStringLiteral("UPDATE Documents SET ReportingDocumentType = NULL WHERE ID = %1").arg(untyped));
  w.Run(QStringLiteral("UPDATE Documents SET ReportingDocumentType = %1 WHERE ID = %2").arg(rdtLevel1Intrastat).arg(statistical));
  TDocumentLookups lookups(*w.m);
  auto count = [&](TReportingDocumentType type) {
    return lookups.GetNumberOfInvoicesInPeriod(company, QStringLiteral("INV-1"), Day(2021, 1, 1), Day(2021, 12, 31), type);
  };
  EXPECT_EQ(count(rdtLevel2), 2);
  EXPECT_EQ(count(rdtLevel1Intrastat), 2);
  EXPECT_EQ(count(rdtLevel2SAPClearing), 3);

  QString number;
  QStringList countries;
  lookups.GetInvoiceNumberAndCountries(plain, number, countries);
  EXPECT_EQ(number, QStringLiteral("INV-1"));
  EXPECT_EQ(countries, QStringList{QStringLiteral("BE")});
  // This document has the same invoice number but no box rows. Both outputs still hold the values
  // of the previous call and must come back empty.
  lookups.GetInvoiceNumberAndCountries(untyped, number, countries);
  EXPECT_TRUE(number.isEmpty());
  EXPECT_TRUE(countries.isEmpty());
}

// The first call fills the empty cache with both VAT numbers. France has none, so the answer is a
// single blank, and the miss adds no entry: the size stays 2.
TEST_F(Lookups, ReconciliationVATNumberAndItsCache) {
  w.AddVATNumber(company, QStringLiteral("BE"), QStringLiteral("BE0123456749"));
  w.AddVATNumber(company, QStringLiteral("NL"), QStringLiteral("NL123456789B01"));
  TDocumentLookups lookups(*w.m);
  TVATNumberList cache;
  EXPECT_EQ(lookups.GetVATNumberUsedForReconciliationLedger(company, laNL, &cache), QStringLiteral("NL123456789B01"));
  EXPECT_EQ(lookups.GetVATNumberUsedForReconciliationLedger(company, laFR, &cache), QStringLiteral(" "));
  ASSERT_EQ(cache.size(), 2u);
  // With the table emptied, the cached call can still answer from its list, while the call without
  // a cache reads the table and gets the blank.
  w.Run(QStringLiteral("DELETE FROM [VAT Numbers]"));
  EXPECT_EQ(lookups.GetVATNumberUsedForReconciliationLedger(company, laNL, &cache), QStringLiteral("NL123456789B01"));
  EXPECT_EQ(lookups.GetVATNumberUsedForReconcillationLedger(company, laNL), QStringLiteral(" "));
}

// The clearing columns are set directly in the table and must arrive in the record, with payment
// method 2 read as cdpmCash. DocumentNumber is filled beforehand to show that the call leaves it
// alone.
TEST_F(Lookups, ClearingInfoOfAStoredDocument) {
  const int id = w.Store({company, Day(2021, 3, 1), 0, 1, {}, {}});
  w.Run(QStringLiteral("UPDATE Documents SET ClearingDate = %1, ClearingDocumentNumber = 'C-9', ClearingDocumentAmount = "
                       "99.5, ClearingDocumentPayementMethod = 2, ClearingCurrency = 'USD' WHERE ID = %2")
            .arg(Day(2021, 3, 20))
            .arg(id));
  TClearingDocumentData data;
  data.DocumentNumber = QStringLiteral("kept");
  TDocumentLookups lookups(*w.m);
  ASSERT_TRUE(lookups.GetClearingInfo(id, data));
  EXPECT_EQ(data.DocumentDate, Day(2021, 3, 1));
  EXPECT_EQ(data.ClearingDocumentDate, Day(2021, 3, 20));
  EXPECT_EQ(data.ClearingDocumentNumber, QStringLiteral("C-9"));
  EXPECT_EQ(data.ClearingAmount, 99.5);
  EXPECT_EQ(data.PaymentMethod, cdpmCash);
  EXPECT_EQ(data.ClearingCurrency, cuUSD);
  EXPECT_EQ(data.DocumentNumber, QStringLiteral("kept"));
  // No document has this ID, so the result is false.
  EXPECT_FALSE(lookups.GetClearingInfo(id + 1, data));
}

}  // namespace
