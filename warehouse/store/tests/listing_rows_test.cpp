// The listing rows of stored documents: the VAT number under which an EC sales listing line
// lists its partner, its line type, amount and correction key, and the customer and
// reverse-charge listing lines.

#include "warehouse/store/listing_rows.h"

#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;
using store_test::Row;

namespace {

QString WithLines(QString xml, const QString& lines) { return Replace(xml, QStringLiteral("<ZarnUUID>"), lines + QStringLiteral("<ZarnUUID>")); }

QString SalesLine(const QString& inner) {
  return QStringLiteral("<QuarterlySalesListing><QuarterlySalesListingCountry>BE</QuarterlySalesListingCountry>%1"
                        "<ProducedByInvoiceItem>1</ProducedByInvoiceItem></QuarterlySalesListing>")
      .arg(inner);
}

class ListingRows : public store_test::StoreFixture {};

TEST_F(ListingRows, TheVATNumberOfTheListedPartner) {
  const QString base = BaseDocument();
  const QString usedByCustomer = QStringLiteral("<CountryVATNumberUsedByCustomer>DE</CountryVATNumberUsedByCustomer>");
  const QString customerNumbers =
      QStringLiteral("<VATNumber><VATNumber>DE123456789</VATNumber><VATNumberCountry>DE</VATNumberCountry></VATNumber>");
  auto usedCountry = [&](const QString& text) {
    return Replace(base, usedByCustomer, QStringLiteral("<CountryVATNumberUsedByCustomer>%1</CountryVATNumberUsedByCustomer>").arg(text));
  };
  const QString twoNumbers =
      Replace(usedCountry(QStringLiteral("de")), customerNumbers,
              QStringLiteral("<VATNumber><VATNumber>FR111</VATNumber><VATNumberCountry>FR</VATNumberCountry></VATNumber>") + customerNumbers);
  const struct {
    const char* name;
    QString xml;
    QString line;
    QString expected;
  } cases[] = {
      {"own number, trimmed", base, QStringLiteral("<VATNumber>  DE987 </VATNumber><ListingType>1</ListingType>"), QStringLiteral("DE987")},
      {"full number in the used country", usedCountry(QStringLiteral("DE123456789")), QStringLiteral("<ListingType>0</ListingType>"),
       QStringLiteral("DE123456789")},
      {"entry of the used country", twoNumbers, QStringLiteral("<ListingType>0</ListingType>"), QStringLiteral("DE123456789")},
      {"entry without number", Replace(twoNumbers, QStringLiteral("<VATNumber>DE123456789</VATNumber>"), QStringLiteral("<VATNumber/>")),
       QStringLiteral("<ListingType>0</ListingType>"), QStringLiteral("DE_NotAvailable")},
      {"no entry of the used country", usedCountry(QStringLiteral("nl")), QStringLiteral("<ListingType>0</ListingType>"), QString()},
      {"no used country, none in the partner's own country",
       Replace(usedCountry(QString()), QStringLiteral("<Country>DE</Country>"), QStringLiteral("<Country>AT</Country>")),
       QStringLiteral("<ListingType>0</ListingType>"), QStringLiteral("Not Available")},
      {"unknown supplier", Replace(base, QStringLiteral("<SupplierID>REP1</SupplierID>"), QStringLiteral("<SupplierID>NOBODY</SupplierID>")),
       QStringLiteral("<ListingType>1</ListingType>"), QString()},
      {"known supplier without data, a country code only", base, QStringLiteral("<ListingType>1</ListingType>"), QString()},
  };
  for (const auto& c : cases) {
    Exec(*m, QStringLiteral("DELETE FROM [Quarterly Sales Listing]"));
    ASSERT_EQ(Store(WithLines(c.xml, SalesLine(c.line))), QString()) << c.name;
    const QVariantList r = Row(*m, QStringLiteral("SELECT [VAT Number Customer], ListingType FROM [Quarterly Sales Listing]"));
    EXPECT_EQ(r.value(0).toString(), c.expected) << c.name;
  }
}

TEST_F(ListingRows, LineTypeAmountAndCorrectionKey) {
  const QString lines =
      SalesLine(QStringLiteral("<VATNumber>DE987</VATNumber><Triangulation>true</Triangulation><Amount>1-2</Amount><ListingLineType>3</ListingLineType>")) +
      SalesLine(QStringLiteral("<VATNumber>DE987</VATNumber><Triangulation>false</Triangulation><Amount>-7.25</Amount>")) +
      SalesLine(QStringLiteral("<VATNumber>DE987</VATNumber><ListingLineType>3</ListingLineType><ListingType>x</ListingType>")) +
      SalesLine(QStringLiteral("<VATNumber>DE987</VATNumber><ListingLineType>x</ListingLineType>")) +
      QStringLiteral("<QuarterlySalesListing><QuarterlySalesListingCountry>XX</QuarterlySalesListingCountry></QuarterlySalesListing>");
  ASSERT_EQ(Store(WithLines(BaseDocument(), lines)), QString());
  const int line1 = Scalar(*m, QStringLiteral("SELECT MIN(ID) FROM [Invoice Lines]")).toInt();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ListingLineType, Amount, ListingType, VATNr_EC_Corr_ID, CorrectionType, ProducedByInvoiceLineID "
                                    "FROM [Quarterly Sales Listing] ORDER BY ID")));
  const struct {
    int lineType;
    double amount;
  } expected[] = {{2, 150}, {1, -7.25}, {3, 0}, {1, 0}};  // an amount that is no number: the invoice's total
  for (const auto& e : expected) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), e.lineType);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), e.amount);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2021_05_DE987"));
    EXPECT_EQ(q.value(4).toInt(), 0);
    EXPECT_EQ(q.value(5).toInt(), line1);
  }
  EXPECT_FALSE(q.next());
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT ListingType FROM [Quarterly Sales Listing] WHERE ListingLineType = 3")).value(0).toInt(), 0);

  // A correction document is listed in the period of its original transaction date.
  Exec(*m, QStringLiteral("DELETE FROM [Quarterly Sales Listing]"));
  const QString correction = Replace(BaseDocument(), QStringLiteral("<TransactionDate>2021-05-06</TransactionDate>"),
                                     QStringLiteral("<TransactionDate OriginalTransactionDate=\"2020-11-03\" CorrectionDocumentType=\"1\">"
                                                    "2021-05-06</TransactionDate>"));
  ASSERT_EQ(Store(WithLines(correction, SalesLine(QStringLiteral("<VATNumber>DE987</VATNumber>")))), QString());
  const QVariantList r = Row(*m, QStringLiteral("SELECT VATNr_EC_Corr_ID, CorrectionType FROM [Quarterly Sales Listing]"));
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("2020_11_DE987"));
  EXPECT_EQ(r.value(1).toInt(), 1);
}

TEST_F(ListingRows, CustomerAndReverseChargeListings) {
  const QString lines = QStringLiteral(
      "<CutomerListing><CustomerListingCountry>BE</CustomerListingCountry><VATNumberCustomer>  </VATNumberCustomer></CutomerListing>"
      "<CutomerListing><CustomerListingCountry>be</CustomerListingCountry><VATNumberCustomer> BE1 </VATNumberCustomer>"
      "<ProducedByInvoiceItem>2</ProducedByInvoiceItem><ListingType>x</ListingType></CutomerListing>"
      "<CutomerListing><CustomerListingCountry>ZZ</CustomerListingCountry></CutomerListing>"
      "<ReverseChargeListing><ReverseChargeListingCountry>NL</ReverseChargeListingCountry><ListingType>2</ListingType>"
      "<Currency>USD</Currency><VATReversed>-3.5</VATReversed></ReverseChargeListing>"
      "<ReverseChargeListing><ReverseChargeListingCountry>ZZ</ReverseChargeListingCountry></ReverseChargeListing>");
  ASSERT_EQ(Store(WithLines(BaseDocument(), lines)), QString());
  const int line2 = Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM [Invoice Lines]")).toInt();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT Country, [VAT Number Customer], ProducedByInvoiceLineID, ListingType, [Document ID] "
                                    "FROM [Customer Listing] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));
  EXPECT_EQ(q.value(2).toInt(), -1);
  EXPECT_EQ(q.value(4).toInt(), LastDocumentID());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("be"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral(" BE1 "));
  EXPECT_EQ(q.value(2).toInt(), line2);
  EXPECT_EQ(q.value(3).toInt(), 0);
  EXPECT_FALSE(q.next());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT Country, VATNumberCustomer, ListingType, Currency, TaxableBasis, VATReversed FROM ReverseChargeListing")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("NL"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0);
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), -3.5);
  EXPECT_FALSE(q.next());
}

}  // namespace
