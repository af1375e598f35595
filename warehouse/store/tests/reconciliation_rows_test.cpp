// The reconciliation rows of stored documents: one per invoice line and return country, with the
// line's amounts in that country's currency, the parties and the line's boxes of that country.

#include "warehouse/store/reconciliation_rows.h"

#include "platform/xml_dom.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;
using store_test::Row;

namespace {

QString Box(const QString& country, const QString& name, const QString& value, const QString& type, int line,
            const QString& declaration = QStringLiteral("1")) {
  return QStringLiteral("<VATReturn><VATReturnCountry>%1</VATReturnCountry><BoxName>%2</BoxName><BoxValue>%3</BoxValue>"
                        "<BoxType>%4</BoxType><DeclarationType>%5</DeclarationType><ProducedByInvoiceItem>%6</ProducedByInvoiceItem></VATReturn>")
      .arg(country, name, value, type, declaration)
      .arg(line);
}

// The base document with these boxes in place of its own and no ledger lines.
QString WithBoxes(const QString& boxes, QString xml = BaseDocument()) {
  const int from = xml.indexOf(QStringLiteral("<VATReturn>"));
  xml.replace(from, xml.indexOf(QStringLiteral("<ZarnUUID>")) - from, boxes);
  return xml;
}

class ReconciliationRows : public store_test::StoreFixture {};

TEST_F(ReconciliationRows, OneRowPerLineAndCountryWithItsBoxes) {
  const QString boxes = Box("BE", "03", "100", "B", 1) + Box("BE", "54", "21", "2", 1, "2") + Box("NL", "1a", "100", "1", 1) +
                        Box("be", "99", "5", "V", 1) + Box("BE", "A&amp;B", "50", "Basis", 2) + Box("XX", "00", "1", "B", 1) +
                        QStringLiteral("<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>00</BoxName><BoxValue>9</BoxValue>"
                                       "<BoxType>B</BoxType></VATReturn>");
  QString xml = WithBoxes(boxes);
  xml = Replace(xml, QStringLiteral("<ValueVAT>0</ValueVAT>"),
                QStringLiteral("<ValueVAT>0</ValueVAT><ValueDeductibleVAT/><ValueDeductibleVAT>7</ValueDeductibleVAT>"));
  ASSERT_EQ(Store(xml), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT Country, ProducedByVATCode, LedgerType, SupplierName, SupplierCountry, SupplierVATNumber, CustomerName, CustomerCountry, "
      "CustomerVATNumber, Currency, Total, TaxableBasis, VAT, DeductibleVAT, TaxableBasisBoxesXML, VATBoxesXML, DocumentID "
      "FROM Reconciliation ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("BE"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("V21"));
  EXPECT_EQ(q.value(2).toInt(), 0);  // Flow OUT
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("Reporter NV"));
  EXPECT_EQ(q.value(4).toString(), QStringLiteral("BE"));
  EXPECT_EQ(q.value(5).toString(), QStringLiteral("BE-VAT"));
  EXPECT_EQ(q.value(6).toString(), QStringLiteral("Customer One"));
  EXPECT_EQ(q.value(7).toString(), QStringLiteral("DE"));
  EXPECT_EQ(q.value(8).toString(), QStringLiteral("DE123456789"));
  EXPECT_EQ(q.value(9).toString(), QStringLiteral("EUR"));
  EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 121);
  EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 100);
  EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 21);
  EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 0);
  // Only the boxes of this line whose country text is exactly the first one met.
  EXPECT_EQ(q.value(14).toString(), QStringLiteral("<Box Name=\"03\" Value=\"100.000000\" DeclarationType=\"1\"/>"));
  EXPECT_EQ(q.value(15).toString(), QStringLiteral("<Box Name=\"54\" Value=\"21.000000\" DeclarationType=\"2\"/>"));
  EXPECT_EQ(q.value(16).toInt(), LastDocumentID());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("NL"));
  EXPECT_EQ(q.value(14).toString(), QStringLiteral("<Box Name=\"1a\" Value=\"100.000000\" DeclarationType=\"1\"/>"));
  EXPECT_EQ(q.value(15).toString(), QString());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("BE"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("V00"));
  EXPECT_EQ(q.value(2).toInt(), 1);  // no Flow
  // A first deductible amount that is empty gives 0, whatever the chosen one holds.
  EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 0);
  // Box texts stay well-formed XML whatever the box name holds.
  const QString text = q.value(14).toString();
  EXPECT_EQ(text, QStringLiteral("<Box Name=\"A&amp;B\" Value=\"50.000000\" DeclarationType=\"1\"/>"));
  TDomDocument dom;
  EXPECT_TRUE(dom.LoadXml(QStringLiteral("<Boxes>%1</Boxes>").arg(text)));
  EXPECT_FALSE(q.next());
}

TEST_F(ReconciliationRows, TheAmountsOfTheCountrysCurrency) {
  const QString values = QStringLiteral("<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>150</TotalValueExclVAT><TotalValue>171</TotalValue></InvoiceValues>");
  QString xml = Replace(BaseDocument(), values,
                        QStringLiteral("<InvoiceValues><Currency>USD</Currency></InvoiceValues><InvoiceValues><Currency>eur</Currency></InvoiceValues>"));
  xml = Replace(xml, QStringLiteral("<ValueExclVAT>100</ValueExclVAT>"), QStringLiteral("<ValueExclVAT>118</ValueExclVAT><ValueExclVAT>100</ValueExclVAT>"));
  xml = Replace(xml, QStringLiteral("<ValueVAT>21</ValueVAT>"),
                QStringLiteral("<ValueVAT>24.8</ValueVAT><ValueVAT>21</ValueVAT><ValueDeductibleVAT>24</ValueDeductibleVAT>"
                               "<ValueDeductibleVAT>20</ValueDeductibleVAT>"));
  ASSERT_EQ(Store(WithBoxes(Box("BE", "03", "100", "B", 1), xml)), QString());
  const QVariantList r = Row(*m, QStringLiteral("SELECT Currency, Total, TaxableBasis, VAT, DeductibleVAT FROM Reconciliation"));
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("eur"));
  EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 121);
  EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 100);
  EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 21);
  EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 20);

  // No currency of the invoice is the country's: the document is refused.
  const int rows = DocumentRows();
  const QString usd = Replace(BaseDocument(), QStringLiteral("<Currency>EUR</Currency>"), QStringLiteral("<Currency>USD</Currency>"));
  EXPECT_EQ(Store(usd), QStringLiteral("Document Not Stored: Recon ledger cannot be created while there is no currency available for BE"));
  EXPECT_EQ(DocumentRows(), rows);
}

}  // namespace
