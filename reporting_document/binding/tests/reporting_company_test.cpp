#include "reporting_document/binding/company_data_document.h"
#include "reporting_document/binding/reporting_company.h"

#include "tests/support/test_environment.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QString& text) {
  const QString path = dovrin::test::NewTempFolder() + QStringLiteral("/customers.txt");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  QTextStream(&file) << text;
  return path;
}

TEST(ReportingCompany, FindsVATNumbersByCountry) {
  TReportingCompany company;
  company.LoadFromXMLString(QStringLiteral(
      "<CompanyData><UserID>C1</UserID><Name>Acme</Name><Country>NL</Country>"
      "<VATNumber><VATNumber>NL001</VATNumber><VATNumberCountry>NL</VATNumberCountry></VATNumber>"
      "<VATNumber><VATNumber> </VATNumber><VATNumberCountry>BE</VATNumberCountry></VATNumber>"
      "</CompanyData>"));
  EXPECT_EQ(company.GetLocalVATNumber()->VATNumber(), QStringLiteral("NL001"));
  EXPECT_TRUE(company.HasVATNumberInCountry(laNL));
  EXPECT_FALSE(company.HasVATNumberInCountry(laBE));  // blank number
  EXPECT_FALSE(company.HasVATNumberInCountry(laDE));
  try {
    company.GetVATNumber(laDE);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("User (Acme) has no VAT Number in DE."));
  }
  TCompanies row;
  row.ClosingDay = 9;
  AssignCompanyFromReportingCompany(company, row);
  EXPECT_EQ(row.Code, QStringLiteral("C1"));
  EXPECT_EQ(row.Name, QStringLiteral("Acme"));
  EXPECT_EQ(row.ClosingDay, 9);
  EXPECT_THROW(company.LoadFromXMLString(QStringLiteral("<Other/>")), Exception);
}

TEST(CompanyDataDocument, ReadsCompaniesSpanningSeveralLines) {
  const QString path = WriteFile(QStringLiteral(
      "Customer\tCountry\tName\n"
      "A\tNL\tAlpha\tAmsterdam\t1000\tStreet 1\t020\t021\tNL123\t\t\t\t\n"
      "A\t\t\t\t\t\t\t\t\t\t\tBE\tBE0999\n"
      "A\t\t\t\t\t\t\t\t\t\t\t\tDE555\n"
      "B\tBE\tBeta\tGent\t9000\tLaan 2\t09\t\tBE0777\t\t\tCH\tCHE1"));
  TCompanyDataDocument document;
  document.LoadFromFile(path);
  ASSERT_EQ(document.GetNumberOfCompanies(), 2);
  auto a = document.GetCompany(1)->GetInterface();
  EXPECT_EQ(a->UserID(), QStringLiteral("A"));
  EXPECT_EQ(a->City(), QStringLiteral("Amsterdam"));
  ASSERT_EQ(a->VATNumber()->Count(), 3);
  EXPECT_EQ(a->VATNumber()->Items(0)->VATNumberType(), QStringLiteral("1"));
  EXPECT_EQ(a->VATNumber()->Items(1)->VATNumberCountry(), QStringLiteral("BE"));
  EXPECT_EQ(a->VATNumber()->Items(1)->VATNumberType(), QStringLiteral("3"));
  EXPECT_EQ(a->VATNumber()->Items(2)->VATNumberCountry(), QStringLiteral("DE"));
  auto b = document.GetCompany(2)->GetInterface();
  ASSERT_EQ(b->VATNumber()->Count(), 2);
  // Switzerland is no EU member: a further number there is of type 2. The last column has no
  // trailing tab and is kept whole.
  EXPECT_EQ(b->VATNumber()->Items(1)->VATNumber(), QStringLiteral("CHE1"));
  EXPECT_EQ(b->VATNumber()->Items(1)->VATNumberType(), QStringLiteral("2"));
  EXPECT_THROW(document.GetCompany(3), Exception);
  EXPECT_THROW(document.GetCompany(0), Exception);

  document.LoadFromFile(path + QStringLiteral(".missing"));
  EXPECT_EQ(document.GetNumberOfCompanies(), 2);
}

}  // namespace
