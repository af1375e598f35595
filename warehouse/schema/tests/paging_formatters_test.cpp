#include <gtest/gtest.h>

#include "platform/ado.h"
#include "sql/paging/reconciliation_paging_formatter.h"
#include "sql/paging/vat_box_details_paging_formatter.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"

namespace {

// A result set made of literal rows, on a scratch file of the Access dialect.
class PagingFormatters : public ::testing::Test {
 protected:
  // Google Test constructs the fixture anew for every test, so each one gets its own database
  // file. Both reconciliation tests rely on this, as each creates a table named R.
  PagingFormatters()
      : connection_(JetConnectionString(dovrin::test::NewTempFolder(QStringLiteral("fmt")) + QStringLiteral("/f.mdb"))),
        query_(&connection_) {}
  // Creates the table, runs the inserts in list order and returns the opened select. The result is
  // the fixture's own query_, so a second call in the same test would replace the rows behind the
  // first reference.
  TADOQuery& Rows(const QString& createTable, const QStringList& inserts, const QString& select) {
    connection_.Execute(createTable);
    for (const QString& insert : inserts) connection_.Execute(insert);
    query_.SetSQL(select);
    query_.Open();
    return query_;
  }
  // Must stay declared before query_, which takes its address in the constructor; members are
  // destroyed in reverse order, so the query goes before its connection.
  TADOConnection connection_;
  TADOQuery query_;
};

const QString kBoxDetailsTable = QStringLiteral(
    "CREATE TABLE D (ID AUTOINCREMENT(1, 1), [Invoice Number] nvarchar(100), Currency nvarchar(3), [Extra Currency] "
    "nvarchar(3), [Box Value] FLOAT, ProducedByVATCode varchar(50), VATCode nvarchar(50), [Value Excl VAT] FLOAT, "
    "[Value Excl VAT 2] FLOAT, [Value VAT] FLOAT, [Value VAT 2] FLOAT, [Company Code] nvarchar(50))");

// The two rows differ where the formatter has to choose. The first has a VAT code of its own (V21)
// and a second currency; the second has an empty ProducedByVATCode, so the line shows VATCode
// (DOC) instead, and Null in the second currency's name and net value.
TEST_F(PagingFormatters, VATBoxDetailsLines) {
  TADOQuery& q = Rows(kBoxDetailsTable,
                      {QStringLiteral("INSERT INTO D ([Invoice Number], Currency, [Extra Currency], [Box Value], "
                                      "ProducedByVATCode, VATCode, [Value Excl VAT], [Value Excl VAT 2], [Value VAT], "
                                      "[Value VAT 2], [Company Code]) VALUES ('O''Neill 7', 'EUR', 'USD', 21, 'V21', "
                                      "'DOC', 100, 110.5, 21, 23.21, 'C1')"),
                       QStringLiteral("INSERT INTO D ([Invoice Number], Currency, [Extra Currency], [Box Value], "
                                      "ProducedByVATCode, VATCode, [Value Excl VAT], [Value Excl VAT 2], [Value VAT], "
                                      "[Value VAT 2], [Company Code]) VALUES ('8', 'EUR', Null, 4.5, '', 'DOC', 10, "
                                      "Null, 2, 4, 'C1')")},
                      QStringLiteral("SELECT * FROM D ORDER BY ID"));
  TVATBoxDetailsPagingFormatter f;
  f.VATBox = QStringLiteral("81");
  QStringList lines{QStringLiteral("kept")};
  f.FormatPage(q, lines, dt_Access, u';');
  // FormatPage appends here, so the line already in the list stays first. Total value is net plus
  // VAT: 100 + 21 = 121.00, and 110.5 + 23.21 = 133.71 in the second currency. A Null amount
  // counts as zero, so the second row gives 0.00 + 4 = 4.00. The invoice number is wrapped in
  // single quotes, and an apostrophe inside it is not doubled.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("kept"), QStringLiteral("Box [81]"),
                                QStringLiteral("Invoice Nr;Currency;Total excl. VAT;Total value;Box value;VATCode;"
                                               "Currency 2;Total excl. VAT 2;Total value 2;Company code"),
                                QStringLiteral("'O'Neill 7';EUR;100.00;121.00;21.00;V21;USD;110.50;133.71;C1"),
                                QStringLiteral("'8';EUR;10.00;12.00;4.50;DOC;;0.00;4.00;C1")}));

  TADOQuery sums(&connection_);
  // Grouping by currency pair yields 21 for EUR/USD and 4.5 for EUR/Null, so the formatter has to
  // add up the records itself to reach 25.50.
  sums.SetSQL(QStringLiteral("SELECT Sum([Box Value]) as [Box Value] FROM D GROUP BY currency, [Extra Currency]"));
  sums.Open();
  ASSERT_EQ(sums.RecordCount(), 2);  // one total per currency pair, one figure in the line
  QStringList totals;
  f.FormatSummationRow(&sums, totals, dt_Access, u'\t');
  // Four separators put the figure in the fifth cell, below the "Box value" heading.
  EXPECT_EQ(totals, QStringList{QStringLiteral("Total: \t\t\t\t25.50")});
  // Without a query no totals line is added, and the one already in the list stays.
  f.FormatSummationRow(nullptr, totals, dt_Access, u'\t');
  EXPECT_EQ(totals.size(), 1);
}

const QString kReconciliationTable = QStringLiteral(
    "CREATE TABLE R (ID AUTOINCREMENT(1, 1), InvoiceDate datetime, InvoiceNumber nvarchar(100), Partner "
    "nvarchar(200), PartnerCountry nvarchar(4), PartnerVATNumber nvarchar(100), PartnerInvoiceNumber nvarchar(100), "
    "Total FLOAT, TotalExcl FLOAT, TotalVAT FLOAT, VATCodesUsed nvarchar(255), TaxableBasisBoxesXML Memo, VATBoxesXML "
    "Memo, OriginalTransactionDate datetime)");

// Splices the text into the statement unchanged, so the caller passes thirteen SQL literals in the
// order of the column list, with quotes already doubled where needed. ID is left out because the
// database numbers the rows, and the select sorts on it to keep insertion order.
QString RowInsert(const QString& values) {
  return QStringLiteral(
             "INSERT INTO R (InvoiceDate, InvoiceNumber, Partner, PartnerCountry, PartnerVATNumber, "
             "PartnerInvoiceNumber, Total, TotalExcl, TotalVAT, VATCodesUsed, TaxableBasisBoxesXML, "
             "VATBoxesXML, OriginalTransactionDate) VALUES (") +
         values + u')';
}

// In the box XML, DeclarationType 1 belongs to labels ending in (M) and 2 to those ending in (Q).
// The 01 element of type 2 with value 7 therefore lands in no column, since no label "01 (Q)" is
// set.
TEST_F(PagingFormatters, ReconciliationBoxColumns) {
  TADOQuery& q = Rows(
      kReconciliationTable,
      {RowInsert(QStringLiteral(
           "#2013-01-15#, 'INV 1', 'Müller;Söhne', 'DE', 'DE123', Null, 121, 100, 21, 'V21', "
           "'<Box Name=\"01\" Value=\"10\" DeclarationType=\"1\"/><Box Name=\"01\" Value=\"5.5\" "
           "DeclarationType=\"1\"/>"
           "<Box Name=\"a1\" Value=\"3\" DeclarationType=\"1\"/><Box Name=\"e\" Value=\"2\" DeclarationType=\"2\"/>"
           "<Box Name=\"0 2\" Value=\"9\" DeclarationType=\"1\"/><Box Name=\"01\" Value=\"7\" "
           "DeclarationType=\"2\"/>', "
           "'<Box Name=\"59\" Value=\"21\" DeclarationType=\"1\"/>', #2012-11-30#")),
       RowInsert(QStringLiteral("Null, '2', '', '', '', Null, 1, 1, 0, '', Null, 'not xml <', Null"))},
      QStringLiteral("SELECT * FROM R ORDER BY ID"));
  TReconciliationPagingFormatter f;
  // Property names match in any case: this test writes the name in lower case, the next one in
  // capitals, and both take effect. Type 0 gives the customer headings, type 3 the supplier ones.
  f.SetPropertyValue(QStringLiteral("reconciliationtype"), 0);
  // The labels are given out of order on purpose; the header below lists them sorted, with "0 2
  // (M)" first and "e (Q)" last.
  f.SetPropertyValue(QStringLiteral("TaxableBasisBoxes"),
                     QStringList{QStringLiteral("e (Q)"), QStringLiteral("01 (M)"), QStringLiteral("A1 (M)"),
                                 QStringLiteral("0 2 (M)"), QStringLiteral("01 (No Period)")});
  f.SetPropertyValue(QStringLiteral("VATBoxes"), QStringList{QStringLiteral("59 (M)")});
  // A property the formatter does not know is passed over without an error.
  f.SetPropertyValue(QStringLiteral("Other"), 5);
  QStringList lines{QStringLiteral("replaced")};
  f.FormatPage(q, lines, dt_Access, u';');
  // One header and two rows: unlike the VAT box formatter, this one replaces what the list held.
  ASSERT_EQ(lines.size(), 3);
  // A cell that contains a blank or the separator is put in double quotes, and an empty cell is
  // written as a quoted single blank. That is why Müller;Söhne stays one cell in the row below.
  EXPECT_EQ(lines[0], QStringLiteral("\"Invoice Date\";\"Invoice Number\";Customer;\"Country Customer\";\"VAT Number "
                                     "Customer\";Total;\"Taxable Basis\";VAT;\"VAT Code Used\";\"Original Transaction "
                                     "Date\";\"Box 0 2 (M)\";\"Box 01 (M)\";\"Box 01 (No Period)\";\"Box A1 (M)\";"
                                     "\"Box e (Q)\";\"Box 59 (M) VAT\""));
  // 01 (M) adds its two monthly elements; a1 and e match their labels in either case; a box
  // name with a blank and a label with an unknown periodicity never match.
  EXPECT_EQ(lines[1], QStringLiteral("15-01-2013;\"INV 1\";\"Müller;Söhne\";DE;DE123;121.00;100.00;21.00;V21;"
                                     "30-11-2012;\" \";15.50;\" \";3.00;2.00;21.00"));
  // No box XML, or one that does not parse: empty box cells, the row is still written.
  EXPECT_EQ(lines[2], QStringLiteral("\" \";2;\" \";\" \";\" \";1.00;1.00;0.00;\" \";\" \";\" \";\" \";\" \";\" \";\" "
                                     "\";\" \""));

  TADOQuery sums(&connection_);
  sums.SetSQL(
      QStringLiteral("select Sum(Total) as Total, Sum(TotalExcl) as TotalExcl, Sum(TotalVAT) as TotalVAT from R"));
  sums.Open();
  QStringList totals;
  f.FormatSummationRow(&sums, totals, dt_Access, u';');
  // The first three figures come from the sums query: 121 + 1, 100 + 1 and 21 + 0. The box figures
  // were gathered while FormatPage wrote the rows. A box without a match shows 0.00 here, though
  // its cell in a row is blank.
  EXPECT_EQ(totals, QStringList{QStringLiteral("\" \";\" \";\" \";\" \";\" \";122.00;101.00;21.00;\" \";\" \";0.00;"
                                               "15.50;0.00;3.00;2.00;21.00")});
}

TEST_F(PagingFormatters, ReconciliationPageBeyondTheEndHasOnlyTheHeader) {
  // The table is empty and the filter excludes every row, so the header must be built from the
  // formatter's properties alone.
  TADOQuery& q = Rows(kReconciliationTable, {}, QStringLiteral("SELECT * FROM R WHERE ID > 50"));
  TReconciliationPagingFormatter f;
  f.SetPropertyValue(QStringLiteral("RECONCILIATIONTYPE"), 3);
  QStringList lines;
  f.FormatPage(q, lines, dt_Access, u';');
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(
      lines[0].contains(QStringLiteral("Supplier;\"Country Supplier\";\"VAT Number Supplier\";\"Invoice Number "
                                       "Supplier\";Total")));
}

}  // namespace
