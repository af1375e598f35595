// The Intrastat rows of stored documents: goods lines of invoice lines linked to the Intrastat
// row of the return element that names their line, the return elements' own goods lines, the
// value rules of both kinds of goods line and the refusals.

#include "warehouse/store/intrastat_rows.h"

#include "foundation/transaction_types.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;
using store_test::Row;

namespace {

// An invoice line with the given goods data (none when empty).
QString Line(int n, const QString& intrastatData = QString()) {
  return QStringLiteral("<InvoiceLines><Description>Line %1</Description><ValueExclVAT>%1</ValueExclVAT><ValueTaxableBasis>%1"
                        "</ValueTaxableBasis><ValueVAT>0</ValueVAT>%2<LineVATCode>V00</LineVATCode></InvoiceLines>")
      .arg(n)
      .arg(intrastatData.isEmpty() ? QString() : QStringLiteral("<IntrastatData>%1</IntrastatData>").arg(intrastatData));
}

// Code and value go into the XML unchecked, which lets the refusal cases pass values such as
// "1,5". Quantity1 is fixed at 1 and there is a single value set.
QString Goods(const QString& code, const QString& value) {
  return QStringLiteral("<IntrastatCode>%1</IntrastatCode><Quantity1>1</Quantity1><DetailValues><CommercialValue>%2"
                        "</CommercialValue></DetailValues>")
      .arg(code, value);
}

// An IntrastatReturn element of BE (or the country given) naming a line (none for 0).
QString Return(int line, const QString& details = QString(), const QString& country = QStringLiteral("BE"),
               const QString& reportingType = QStringLiteral("D")) {
  // The line is named by its position in the document, counted from 1, not by its database ID. At
  // 0 the ProducedByInvoiceItem element is absent altogether. An empty reportingType still leaves
  // an empty ReportingType element, which is a different case from having none.
  return QStringLiteral("<IntrastatReturn><IntrastatCountry>%1</IntrastatCountry><ReportingType>%2</ReportingType>"
                        "<TransactionType>11</TransactionType>%3%4</IntrastatReturn>")
      .arg(country, reportingType, details,
           line > 0 ? QStringLiteral("<ProducedByInvoiceItem>%1</ProducedByInvoiceItem>").arg(line) : QString());
}

// The base document with these invoice lines and these elements in place of its boxes and ledgers.
QString Document(const QString& lines, const QString& returns, const QString& documentData = QString()) {
  // Both cuts rely on the tags of the base document: everything from the first InvoiceLines up to
  // the end of InvoiceProperties gives way to documentData followed by the lines, then everything
  // from VATReturn up to ZarnUUID to the returns.
  QString xml = BaseDocument();
  const int from = xml.indexOf(QStringLiteral("<InvoiceLines>"));
  xml.replace(from, xml.indexOf(QStringLiteral("</InvoiceProperties>")) - from, documentData + lines);
  // Searched for after the first replacement, because that one changes the length of the text and
  // would shift a position taken earlier.
  const int boxes = xml.indexOf(QStringLiteral("<VATReturn>"));
  xml.replace(boxes, xml.indexOf(QStringLiteral("<ZarnUUID>")) - boxes, returns);
  return xml;
}

// Adds to the store fixture the step from a line's position in the XML to its database ID, which
// the links in the Intrastat tables are checked against.
class IntrastatRows : public store_test::StoreFixture {
 protected:
  // Reads the whole table, not one document's lines. Entry n - 1 is therefore the ID of line n
  // only while a single document is stored and its lines got ascending IDs in document order.
  std::vector<int> LineIDs() {
    std::vector<int> ids;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT ID FROM [Invoice Lines] ORDER BY ID"));
    while (q.next()) ids.push_back(q.value(0).toInt());
    return ids;
  }
};

TEST_F(IntrastatRows, EachGoodsLineOfAnInvoiceLineBelongsToTheReturnThatNamesItsLine) {
  // Goods data on lines 2 and 5 only; the return elements name line 5 first, then a line without
  // goods data (it keeps its own goods line), then line 2.
  const QString lines = Line(1) + Line(2, Goods(QStringLiteral("22222222"), QStringLiteral("20"))) + Line(3) + Line(4) +
                        Line(5, Goods(QStringLiteral("55555555"), QStringLiteral("50")));
  const QString returns = Return(5, QStringLiteral("<IntrastatDetails>%1</IntrastatDetails>").arg(Goods("11111111", "1"))) +
                          Return(3, QStringLiteral("<IntrastatDetails>%1</IntrastatDetails>").arg(Goods("33333333", "30"))) +
                          Return(2);
  // An empty message means the document was stored; a refusal comes back as text.
  ASSERT_EQ(Store(Document(lines, returns)), QString());
  const std::vector<int> ids = LineIDs();
  // Must stop the test on failure, since the IDs are indexed by line position below.
  ASSERT_EQ(ids.size(), 5u);

  QSqlQuery q(m->EngineWarehouseConnection().Database());
  // Sorting by code makes the rows comparable with the table below whatever order they were
  // written in. The inner join drops goods lines that have no Intrastat row, hence the separate
  // count at the end.
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT l.[Intrastat Code], l.[Invoice Line ID], i.ProducedByInvoiceLineID, l.[Commercial Value] FROM [Intrastat Lines] l "
      "JOIN Intrastat i ON i.ID = l.[Intrastat ID] ORDER BY l.[Intrastat Code]")));
  // Both line fields hold positions in the document, turned into IDs through ids[n - 1].
  const struct {
    const char* code;
    int invoiceLine;  // 0: none
    int namedLine;
    double value;
  } expected[] = {{"22222222", 2, 2, 20}, {"33333333", 0, 3, 30}, {"55555555", 5, 5, 50}};
  for (const auto& e : expected) {
    ASSERT_TRUE(q.next()) << e.code;
    EXPECT_EQ(q.value(0).toString(), QLatin1String(e.code));
    EXPECT_EQ(q.value(1).toInt(), e.invoiceLine ? ids[e.invoiceLine - 1] : -1) << e.code;
    EXPECT_EQ(q.value(2).toInt(), ids[e.namedLine - 1]) << e.code;
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), e.value) << e.code;
  }
  EXPECT_FALSE(q.next());
  // No goods line is left without its return; the element's own lines of line 5 are not stored.
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Intrastat Lines")), 3);
  // -1 marks a goods line without a return; the join above could not have shown such a row.
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Intrastat Lines] WHERE [Intrastat ID] = -1")).toInt(), 0);
}

TEST_F(IntrastatRows, AReturnWithoutLineTakesTheGoodsLinesOfEveryLine) {
  const QString lines = Line(1, Goods(QStringLiteral("11111111"), QStringLiteral("1"))) + Line(2) +
                        Line(3, Goods(QStringLiteral("33333333"), QStringLiteral("3")));
  ASSERT_EQ(Store(Document(lines, Return(0) + Return(1, QString(), QStringLiteral("XX")))), QString());
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Intrastat")), 1);
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT ProducedByInvoiceLineID FROM Intrastat")).value(0).toInt(), -1);
  // The unknown country wrote no row; the goods line written for it keeps no return.
  const int header = Row(*m, QStringLiteral("SELECT ID FROM Intrastat")).value(0).toInt();
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Intrastat Lines] WHERE [Intrastat ID] = %1").arg(header)).toInt(), 2);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Intrastat Lines] WHERE [Intrastat ID] = -1")).toInt(), 1);
}

TEST_F(IntrastatRows, HeadersOfReturnsWithTheirOwnGoodsLines) {
  // Two goods lines in one return. The second has a DetailValues element with nothing in it, which
  // is enough to be stored; leaving the element out is refused, as the refusal cases show.
  const QString details =
      QStringLiteral("<IntrastatDetails><IntrastatCode>73.26 90 98</IntrastatCode><DetailValues><CommercialValue>10</CommercialValue>"
                     "</DetailValues></IntrastatDetails><IntrastatDetails><IntrastatCode>7</IntrastatCode><DetailValues/>"
                     "</IntrastatDetails>");
  QString returns = Return(0, details, QStringLiteral("DE"), QStringLiteral("2")) +
                    Return(1, QString(), QStringLiteral("NL"), QStringLiteral("I"));
  // The replacement hits every occurrence, so both returns get the dispatch country and the fiscal
  // number.
  returns.replace(QStringLiteral("<TransactionType>11</TransactionType>"),
                  QStringLiteral("<TransactionType>11</TransactionType><CountryDispatch>DE</CountryDispatch><FiscalNumber>F-1</FiscalNumber>"));
  ASSERT_EQ(Store(Document(Line(1), returns)), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, Country, [Reporting Type], [Country Dispatch], [Fiscal Number], AdditionalTransactionType, "
                                    "ProducedByInvoiceLineID, [Document ID] FROM Intrastat ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);  // numbered by the database from 1 on an empty table
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("DE"));
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("DE"));
  EXPECT_EQ(q.value(4).toString(), QStringLiteral("F-1"));
  EXPECT_EQ(q.value(5).toString(), QString());  // written also when empty
  // toString gives the same empty text for NULL, so this check is what proves that an empty string
  // was written.
  EXPECT_FALSE(q.value(5).isNull());
  EXPECT_EQ(q.value(6).toInt(), -1);
  EXPECT_EQ(q.value(7).toInt(), LastDocumentID());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  // The NL return says "I" and the DE return "2"; both are stored as 2.
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(6).toInt(), LineIDs()[0]);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Intrastat ID], [Intrastat Code], [Invoice Line ID], [Commercial Value] "
                                    "FROM [Intrastat Lines] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("73.26 90 98"));  // unchanged from IntrastatDetails
  EXPECT_EQ(q.value(2).toInt(), -1);
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10);
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);  // an empty DetailValues: commercial value 0
  EXPECT_FALSE(q.next());

  // The invoice's own Intrastat data stand for the header fields of every return.
  Exec(*m, QStringLiteral("DELETE FROM Intrastat"));
  // The returns still carry type 11, dispatch DE and fiscal number F-1. The document's data
  // replace these as a whole, not field by field: what they lack ends up NULL instead of being
  // filled from the return.
  ASSERT_EQ(Store(Document(Line(1), returns,
                           QStringLiteral("<IntrastatDocumentData><TransactionType>21</TransactionType><CountryArrival>FR</CountryArrival>"
                                          "</IntrastatDocumentData>"))),
            QString());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Transaction Type], [Country Dispatch], [Country Arrival], [Fiscal Number] FROM Intrastat")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), static_cast<int>(StrToTransactionType(QStringLiteral("21"), 1, false)));
  // Makes the check before it meaningful: if both codes converted to the same value, it would pass
  // whichever source was used.
  EXPECT_NE(q.value(0).toInt(), static_cast<int>(StrToTransactionType(QStringLiteral("11"), 1, false)));
  EXPECT_TRUE(q.value(1).isNull());
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("FR"));
  EXPECT_TRUE(q.value(3).isNull());
}

TEST_F(IntrastatRows, AReturnWithoutAFlowOfItsOwnTakesTheFlowOfTheDocumentsIntrastatData) {
  // "1" or "D" is a dispatch (1), "2" or "I" an arrival (2); a flow of the return's own stands.
  const struct {
    const char* own;       // null: the return has no ReportingType
    const char* document;  // null: the document's Intrastat data have none
    int stored;            // 0: refused
  } cases[] = {{nullptr, "D", 1}, {nullptr, "1", 1}, {nullptr, "I", 2}, {nullptr, "2", 2},
               {"D", "I", 1},     {"2", "1", 2},     {nullptr, nullptr, 0}};
  for (const auto& c : cases) {
    // A null pointer gives an empty string here, so the first case is traced as "/D".
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(c.own), QLatin1String(c.document)).toStdString());
    // Leaves the row of the current case as the only one, so that the query at the end of the loop
    // can't read an earlier result.
    Exec(*m, QStringLiteral("DELETE FROM Intrastat"));
    QString returns = Return(0, QString(), QStringLiteral("BE"), QLatin1String(c.own));
    // Turns the empty element that Return writes for a null flow into an absent one.
    if (!c.own) returns.remove(QStringLiteral("<ReportingType></ReportingType>"));
    const QString data = QStringLiteral("<IntrastatDocumentData><TransactionType>11</TransactionType>%1</IntrastatDocumentData>")
                             .arg(c.document ? QStringLiteral("<ReportingType>%1</ReportingType>").arg(QLatin1String(c.document))
                                             : QString());
    const QString message = Store(Document(Line(1), returns, data));
    if (!c.stored) {
      // With no flow in either place there is nothing to fall back on. The case {"D", "I"} shows
      // the opposite end: the return's D wins and 1 is stored.
      EXPECT_EQ(message, QStringLiteral("Document Not Stored: Invalid reporting type"));
      continue;
    }
    ASSERT_EQ(message, QString());
    EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT [Reporting Type] FROM Intrastat")).toInt(), c.stored);
  }
}

TEST_F(IntrastatRows, ValuesOfBothKindsOfGoodsLine) {
  // Four value sets, with gaps on purpose: the first is full, the second has just a commercial
  // value, the third just a hire-work value, and the fourth is one more than the table takes.
  const QString goods = QStringLiteral(
      "<IntrastatCode>%1</IntrastatCode><AdditionalDescription>%2</AdditionalDescription><Quantity1>2.5</Quantity1>"
      "<DetailValues><CommercialValue>1</CommercialValue><StatisticalValue>2</StatisticalValue><HireWorkValue>3</HireWorkValue></DetailValues>"
      "<DetailValues><CommercialValue>4</CommercialValue></DetailValues><DetailValues><HireWorkValue>6</HireWorkValue></DetailValues>"
      "<DetailValues><CommercialValue>7</CommercialValue></DetailValues>"
      "<ModeOfTransport>road</ModeOfTransport><DeliveryConditions>%3</DeliveryConditions><RegionDispatch>2</RegionDispatch>");
  // Once parsed, the text is one quotation mark followed by 298 letters. Stored are 195 letters
  // without the mark.
  QString description = QString(300, u'd');
  description.replace(0, 2, QStringLiteral("&quot;"));
  const QString lines = Line(1, goods.arg(QStringLiteral("73.26 90-98"), description, QStringLiteral("DAP"))) +
                        Line(2, goods.arg(QStringLiteral("73"), QStringLiteral("\"\""), QStringLiteral("EXW")));
  const QString own = QStringLiteral("<IntrastatDetails>%1</IntrastatDetails>").arg(goods.arg(QStringLiteral("73.26"), QStringLiteral("x"), QStringLiteral("FCAX")));
  ASSERT_EQ(Store(Document(lines, Return(1) + Return(2) + Return(3, own))), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT [Intrastat Code], [Additional Description], Unit1, [Mode Of Transport], [Commercial Value], [Statistical Value], "
      "HireWorkValue, [Commercial Value 2], [Statistical Value 2], HireWorkValue3, [Commercial Value 3], [Delivery Condition], "
      "[Region Dispatch], Quantity1, ItemType, Unit2 FROM [Intrastat Lines] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  // On an invoice line the separators are dropped and short codes are filled with zeros on the
  // left to eight digits: "73.26 90-98" becomes 73269098 and "73" becomes 00000073. The return's
  // own line keeps "73.26" as written.
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("73269098"));
  EXPECT_EQ(q.value(1).toString(), QString(195, u'd'));
  // The XML names no unit: an invoice line's goods get "kg", the return's own goods line gets
  // NULL.
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("kg"));
  // The same "road" is stored as 0 here and as 1 on the return's own goods line.
  EXPECT_EQ(q.value(3).toInt(), 0);
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1);
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 2);
  EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 3);
  EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 4);
  EXPECT_TRUE(q.value(8).isNull());  // the second value set has no statistical value
  EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 6);
  // The third set has no commercial value, and the 7 of the fourth must not move up into its
  // place.
  EXPECT_TRUE(q.value(10).isNull());  // the fourth value set is not stored
  EXPECT_EQ(q.value(11).toString(), QStringLiteral("DAP"));
  EXPECT_EQ(q.value(12).toString(), QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 2.5);
  EXPECT_EQ(q.value(14).toInt(), 0);
  EXPECT_TRUE(q.value(15).isNull());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("00000073"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));  // nothing left once the quotes are gone
  ASSERT_TRUE(q.next());  // the element's own goods line
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("73.26"));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("x"));
  EXPECT_TRUE(q.value(2).isNull());
  EXPECT_EQ(q.value(3).toInt(), 1);
  EXPECT_EQ(q.value(11).toString(), QStringLiteral("FCAX"));  // no length limit here
  EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 6);
  EXPECT_FALSE(q.value(10).isNull());  // a value set without commercial value stores 0
  EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 0);
  EXPECT_FALSE(q.next());
}

TEST_F(IntrastatRows, Refusals) {
  const QString goods = Goods(QStringLiteral("11111111"), QStringLiteral("1"));
  // The message is given without the common prefix, which the loop adds. The tag is the element
  // expected in the error log, empty where the refusal concerns no single element.
  const struct {
    const char* name;
    QString lines;
    QString returns;
    QString message;
    const char* tag;
  } cases[] = {
      {"delivery condition of four", Line(1, goods + QStringLiteral("<DeliveryConditions>FCAX</DeliveryConditions>")), Return(1),
       QStringLiteral("Invalid Delivery Condition, maximum length is 3."), ""},
      {"line quantity2", Line(1, goods + QStringLiteral("<Quantity2>1-2</Quantity2>")), Return(1),
       QStringLiteral("Invalid value for Quantity2"), "Quantity2"},
      {"line commercial value", Line(1, Goods(QStringLiteral("1"), QStringLiteral("1,5"))), Return(1),
       QStringLiteral("Invalid value for CommercialValue"), "CommercialValue"},
      {"line empty statistical value",
       Line(1, QStringLiteral("<IntrastatCode>1</IntrastatCode><DetailValues><StatisticalValue/></DetailValues>")), Return(1),
       QStringLiteral("Invalid value for StatisticalValue"), "StatisticalValue"},
      {"line hire-work value",
       Line(1, QStringLiteral("<IntrastatCode>1</IntrastatCode><DetailValues><HireWorkValue>x</HireWorkValue></DetailValues>")),
       Return(1), QStringLiteral("Invalid value for HireWorkValue"), "HireWorkValue"},
      {"return quantity2", Line(1),
       Return(0, QStringLiteral("<IntrastatDetails>%1<Quantity2>1-2</Quantity2></IntrastatDetails>").arg(goods)),
       QStringLiteral("Invalid value for Quantity2"), "Quantity2"},
      {"return commercial value", Line(1),
       Return(0, QStringLiteral("<IntrastatDetails><DetailValues><CommercialValue>1-2</CommercialValue></DetailValues></IntrastatDetails>")),
       QStringLiteral("Invalid value for CommercialValue"), "CommercialValue"},
      {"return without detail values", Line(1), Return(0, QStringLiteral("<IntrastatDetails><IntrastatCode>1</IntrastatCode></IntrastatDetails>")),
       QStringLiteral("At least one detail for intrastat required (commercial value/statistical value)"), ""},
      {"empty reporting type", Line(1), Return(0, QString(), QStringLiteral("BE"), QString()), QStringLiteral("Invalid reporting type"), ""},
      {"other reporting type", Line(1), Return(0, QString(), QStringLiteral("BE"), QStringLiteral("X")),
       QStringLiteral("Invalid reporting type"), ""},
      // A refusal names what is wrong, also when the code is missing altogether.
      {"transaction type that is no code", Line(1), Return(0).replace(QStringLiteral(">11<"), QStringLiteral(">ZZ<")),
       QStringLiteral("Invalid value for TransactionType"), "TransactionType"},
      {"no transaction type", Line(1), Return(0).remove(QStringLiteral("<TransactionType>11</TransactionType>")),
       QStringLiteral("Invalid value for TransactionType"), "TransactionType"},
  };
  for (const auto& c : cases) {
    // Emptied before each case so that the tag read below belongs to this refusal and not to the
    // one before.
    Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    const QString message = Store(Document(c.lines, c.returns));
    EXPECT_EQ(message, QStringLiteral("Document Not Stored: ") + c.message) << c.name;
    // A refusal must leave no document row behind, even though the fault lies in a goods line or a
    // return deep inside the document.
    EXPECT_EQ(DocumentRows(), 0) << c.name;
    // A NULL tag name also passes for the cases with an empty tag, since both read as empty text.
    EXPECT_EQ(Row(*m, QStringLiteral("SELECT [Tag Name] FROM [Error Log]")).value(0).toString(), QLatin1String(c.tag)) << c.name;
  }
}

}  // namespace
