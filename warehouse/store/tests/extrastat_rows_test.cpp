// The Extrastat rows of stored documents: one row per return element of a known country with
// the ID the database gives it, its goods lines and their value rules, and the refusals.

#include "warehouse/store/extrastat_rows.h"

#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Row;

namespace {

QString WithReturns(const QString& returns) {
  return QString(BaseDocument()).replace(QStringLiteral("<ZarnUUID>"), returns + QStringLiteral("<ZarnUUID>"));
}

QString Return(const QString& country, const QString& details, const QString& direction = QStringLiteral("1")) {
  return QStringLiteral("<ExtrastatReturn><ExtrastatCountry>%1</ExtrastatCountry><Direction>%2</Direction><TransactionType>11"
                        "</TransactionType>%3<ProducedByInvoiceItem>2</ProducedByInvoiceItem><EORINRPSI/></ExtrastatReturn>")
      .arg(country, direction, details);
}

QString Details(const QString& inner) { return QStringLiteral("<ExtrastatDetails>%1</ExtrastatDetails>").arg(inner); }

QString Values(const QString& commercial, const QString& statistical = QString()) {
  return QStringLiteral("<ExtrastatDetailValues><CommercialValue>%1</CommercialValue>%2</ExtrastatDetailValues>")
      .arg(commercial, statistical.isNull() ? QString() : QStringLiteral("<StatisticalValue>%1</StatisticalValue>").arg(statistical));
}

class ExtrastatRows : public store_test::StoreFixture {};

TEST_F(ExtrastatRows, ReturnsAndTheirGoodsLines) {
  const QString first = Details(QStringLiteral("<ExtrastatCode>84713000</ExtrastatCode><AdditionalDescription>%1</AdditionalDescription>"
                                               "<LineCountryDispatch>BE</LineCountryDispatch><Container>true</Container>"
                                               "<Quantity1>3</Quantity1>%2<ModeOfTransport>4</ModeOfTransport>"
                                               "<NationalityTransportMeans>CHE</NationalityTransportMeans>")
                                    .arg(QString(200, u'a'), Values("10", "11") + Values("20") + Values("30", "31")));
  const QString second = Details(QStringLiteral("<ExtrastatCode>1</ExtrastatCode>%1<NationalityTransportMeans/>").arg(Values("-5", "-6")));
  ASSERT_EQ(Store(WithReturns(Return(QStringLiteral("XX"), first) + Return(QStringLiteral("BE"), first + second) +
                              Return(QStringLiteral("NL"), QString(), QStringLiteral("2")))),
            QString());
  const int line2 = Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM [Invoice Lines]")).toInt();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, [Extrastat Country], Direction, [Transaction Type], ProducedByInvoiceLineID, EORINRPSI, "
                                    "EORINRPSIAgent, [Document ID] FROM Extrastat ORDER BY ID")));
  ASSERT_TRUE(q.next());
  // The database numbers the rows: 1 and 2 on an empty table, the unknown country skipped.
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("BE"));
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(3).toInt(), 11);
  EXPECT_EQ(q.value(4).toInt(), line2);
  EXPECT_FALSE(q.value(5).isNull());  // written also when empty
  EXPECT_EQ(q.value(5).toString(), QString());
  EXPECT_EQ(q.value(6).toString(), QString());
  EXPECT_EQ(q.value(7).toInt(), LastDocumentID());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_FALSE(q.next());

  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT [Extrastat ID], [Extrastat Code], [Additional Description], [Commercial Value], [Statistical Value], "
      "[Commercial Value 2], [Statistical Value 2], [Nationality Transport Means], ExtrastatContainer, LineCountryDispatch, "
      "LineCountryArrival, CountryCustomsDeclaration, Quantity1, [Mode Of Transport], ItemType FROM [Extrastat Lines] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("84713000"));
  EXPECT_EQ(q.value(2).toString(), QString(195, u'a'));
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10);
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 11);
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 20);
  EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0);  // left out: the column's default; the third value set is not read
  EXPECT_EQ(q.value(7).toString(), QStringLiteral("CH"));
  EXPECT_EQ(q.value(8).toInt(), 1);
  EXPECT_EQ(q.value(9).toString(), QStringLiteral("BE"));
  EXPECT_TRUE(q.value(10).isNull());
  EXPECT_EQ(q.value(11).toString(), QString());
  EXPECT_FALSE(q.value(11).isNull());
  EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 3);
  EXPECT_EQ(q.value(13).toInt(), 4);
  EXPECT_EQ(q.value(14).toInt(), 0);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), -5);  // amounts keep their sign
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), -6);
  EXPECT_TRUE(q.value(7).isNull());
  EXPECT_TRUE(q.value(8).isNull());
  EXPECT_FALSE(q.next());
}

TEST_F(ExtrastatRows, Refusals) {
  const struct {
    const char* name;
    QString returns;
    QString message;
    const char* tag;
  } cases[] = {
      {"direction not whole", Return(QStringLiteral("BE"), Details(Values("1")), QStringLiteral("1.5")), QString(), ""},
      {"no detail values", Return(QStringLiteral("BE"), Details(QStringLiteral("<ExtrastatCode>1</ExtrastatCode>"))),
       QStringLiteral("At least one detail for Extrastat required (commercial value/statistical value)"), ""},
      {"quantity2", Return(QStringLiteral("BE"), Details(QStringLiteral("<Quantity2>1-2</Quantity2>") + Values("1"))),
       QStringLiteral("Invalid value for Quantity2"), "Quantity2"},
      {"commercial value", Return(QStringLiteral("BE"), Details(Values("1-2"))), QStringLiteral("Invalid value for CommercialValue"),
       "CommercialValue"},
      {"second statistical value", Return(QStringLiteral("BE"), Details(Values("1") + Values("2", "1-2"))),
       QStringLiteral("Invalid value for StatisticalValue"), "StatisticalValue"},
  };
  for (const auto& c : cases) {
    Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    const QString message = Store(WithReturns(c.returns));
    ASSERT_TRUE(message.startsWith(QStringLiteral("Document Not Stored: ") + c.message)) << c.name << ": " << message.toStdString();
    EXPECT_EQ(DocumentRows(), 0) << c.name;
    EXPECT_EQ(Row(*m, QStringLiteral("SELECT [Tag Name] FROM [Error Log]")).value(0).toString(), QLatin1String(c.tag)) << c.name;
  }
}

}  // namespace
