// The listing source that the listing models read: the listing rows and the company data of
// the warehouse.

#include "warehouse/data_sources/warehouse_data_sources.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Day;

namespace {

TEST(WarehouseListingSource, CompaniesAndTheirRegistrations) {
  reporting_test::Warehouse w;
  const int a = w.AddCompany(QStringLiteral("A"));
  w.AddVATNumber(a, QStringLiteral("BE"), QStringLiteral("BE0123456789"));
  auto source = NewWarehouseListingQueries(w.m.get(), false);
  TCompanies company;
  std::vector<TVATNumbers> numbers;
  source->GetCompany(a, company, numbers);
  EXPECT_EQ(company.Name, QStringLiteral("A NV"));
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].VATNumber, QStringLiteral("BE0123456789"));
  // An ID without a row answers with the ID as code and name.
  source->GetCompany(a + 100, company, numbers);
  EXPECT_EQ(company.Code, QString::number(a + 100));
  EXPECT_EQ(company.Name, QString::number(a + 100));
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(source->GetCompanyName(QStringLiteral("BE0123456789")), QStringLiteral("A NV"));
}

}  // namespace
