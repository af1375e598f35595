// The Extrastat reads: the summed lines of a flow, one document's lines, and the statement that
// has the database join the invoice numbers.

#include "warehouse/data_sources/extrastat_queries.h"

#include <gtest/gtest.h>

#include "intrastat/returns/extrastat_line_record.h"
#include "platform/exception.h"
#include "warehouse/reporting/tests/query_test_support.h"
#include "warehouse/schema/pooled_query.h"

using query_test::Day;

namespace {

// Gives each test its own warehouse with one company. Store writes a document, its header and one
// line straight into the tables, and Lines reads a flow back through the class under test, so what
// is written and what is read stay independent.
class ExtrastatQueries : public ::testing::Test {
 protected:
  void SetUp() override { company = w.AddCompany(QStringLiteral("A"), QStringLiteral("A NV")); }

  // A stored document with one Extrastat header of the direction and one line.
  int Store(const QString& invoice, int direction, double value, const QString& code = QStringLiteral("84829000"),
            TDateTime date = Day(2024, 3, 10)) {
    // The document comes first because the header refers to its ID. The header's own ID comes from
    // the counter, since the line needs it as its link, so a second Store in one test gets header
    // 2.
    const int document = w.AddInvoice(company, date, {{QStringLiteral("Invoice Number"), invoice}});
    const int header = ++headers;
    w.Insert(QStringLiteral("Extrastat"), {{QStringLiteral("ID"), header},
                                           {QStringLiteral("Document ID"), document},
                                           {QStringLiteral("Extrastat Country"), CountryToCode(laBE)},
                                           {QStringLiteral("Direction"), direction},
                                           {QStringLiteral("Transaction Type"), 1}});
    // The second commercial value is twice the first, so a read that mixed up the two columns
    // would show: 12.5 is stored beside 25.
    w.Insert(QStringLiteral("Extrastat Lines"), {{QStringLiteral("Extrastat ID"), header},
                                                 {QStringLiteral("Extrastat Code"), code},
                                                 {QStringLiteral("LineCountryDispatch"), QStringLiteral("BE")},
                                                 {QStringLiteral("LineCountryArrival"), QStringLiteral("US")},
                                                 {QStringLiteral("Quantity1"), 2.5},
                                                 {QStringLiteral("Unit1"), QStringLiteral("KG")},
                                                 {QStringLiteral("Commercial Value"), value},
                                                 {QStringLiteral("Commercial Value 2"), 2 * value}});
    return document;
  }
  // The period is the first quarter of 2024, which includes Store's default date of 10 March, and
  // the country matches the one Store writes. Invoice numbers are not asked for.
  TExtrastatLineList Lines(TExtrastatReportType type) {
    TExtrastatLineList lines;
    TExtrastatQueries(*w.m).GetExtrastat(company, Day(2024, 1, 1), Day(2024, 3, 31), laBE, type, lines, false, nullptr);
    return lines;
  }

  query_test::Warehouse w;
  int company = 0;
  int headers = 0;
};

// A matching sales line is stored first, yet the read must raise instead of returning an empty
// list, so a failed statement cannot pass for a period without lines.
TEST_F(ExtrastatQueries, TheSqlServerStatementFailsOnTheEmbeddedWarehouseWithTheDatabasesError) {
  Store(QStringLiteral("F1"), 1, 10);
  EXPECT_THROW(Lines(et_Sales), Exception);
}

TEST_F(ExtrastatQueries, ADocumentsLinesAreReadBack) {
  const int d = Store(QStringLiteral("F1"), 2, 12.5);
  TExtrastatLineList lines;
  // If the read appended to the list instead of clearing it, this record would stay and the size
  // checked below would be 2.
  lines.push_back(std::make_unique<TExtrastatLineRecord>());  // replaced
  TExtrastatQueries(*w.m).GetExtrastatForDocument(d, lines);
  ASSERT_EQ(1u, lines.size());
  const TExtrastatLineRecord& l = *lines[0];
  EXPECT_EQ(CountryToCode(laBE), l.GetField(efsReportingCountry).toString());
  EXPECT_EQ(QStringLiteral("84829000"), l.GetField(efsCommodityCode).toString());
  EXPECT_EQ(QStringLiteral("BE"), l.GetField(efsShipFrom).toString());
  EXPECT_EQ(QStringLiteral("US"), l.GetField(efsShipTo).toString());
  EXPECT_EQ(2.5, l.GetField(efdSumOfQuantity1).toDouble());
  EXPECT_EQ(12.5, l.GetField(efdSumOfCommercialValue).toDouble());
  EXPECT_EQ(25, l.GetField(efdSumOfCommercialValue2).toDouble());
  EXPECT_EQ(QStringLiteral("EUR"), l.GetField(efsInvoiceCurrency).toString());
  // Store writes transaction type 1, but reading by document leaves this field unset, which shows
  // as an invalid QVariant and not as 0 or an empty text.
  EXPECT_FALSE(l.GetField(efsTransactionType).isValid());
}

// Checks the SQL Server text without a server: the data source does not exist, and the recorder
// keeps the statements that would be run. The unit state is shared between tests, so it is reset
// both before and after.
TEST(ExtrastatQueriesOnSqlServer, EachFlowTakesItsDirectionsAndTheDatabaseJoinsTheInvoiceNumbers) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TExtrastatQueries queries(module);
  // The combined flow must list the directions of the other two together: 1, 5, 7 and 2, 3, 6
  // become 1, 2, 3, 5, 6, 7.
  const struct {
    TExtrastatReportType Type;
    const char* Directions;
  } flows[] = {{et_Sales, "Extrastat.Direction IN (1, 5, 7)"},
               {et_Purchase, "Extrastat.Direction IN (2, 3, 6)"},
               {et_SalesPurchase, "Extrastat.Direction IN (1, 2, 3, 5, 6, 7)"}};
  for (const auto& f : flows) {
    const QString s = queries.GetExtrastatSQL(1, laBE, false, f.Type, Day(2024, 1, 1), Day(2024, 3, 31));
    EXPECT_TRUE(s.contains(QLatin1String(f.Directions))) << s.toStdString();
    EXPECT_TRUE(
        s.contains(QStringLiteral("Extrastat.[Extrastat Country] = '") + CountryToCode(laBE) + QStringLiteral("'")));
    EXPECT_FALSE(s.contains(u'#'));  // no temporary table without invoice numbers
    EXPECT_TRUE(s.endsWith(u';'));
  }
  // The cast forces a type outside the three flows above. FAIL is reached only if a statement is
  // returned for it, and the message is compared as well, so another exception does not pass.
  try {
    queries.GetExtrastatSQL(1, laBE, false, static_cast<TExtrastatReportType>(3), 0, 0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(QStringLiteral("Extrastattype not supported"), e.Message());
  }

  TExtrastatLineList lines;
  // The true argument asks for invoice numbers, which switches to the batch with the temporary
  // table.
  queries.GetExtrastat(1, Day(2024, 1, 1), Day(2024, 3, 31), laBE, et_Purchase, lines, true, nullptr);
  // An assertion that stops the test, because last() on an empty list is not allowed.
  ASSERT_FALSE(recorder.Statements.isEmpty());
  const QString& s = recorder.Statements.last();
  EXPECT_TRUE(s.contains(QStringLiteral(" INTO #ExtrastatLines FROM   Documents ")));
  // In SQL, NULL = NULL is not true, so without ISNULL on both sides a line lacking a commodity
  // code would not find its own invoices.
  EXPECT_TRUE(s.contains(QStringLiteral("ISNULL(A.CommodityCode, '') = ISNULL(B.CommodityCode, '')")));
  // The arguments 1, 2, '' remove the two-character separator before the first number, so ", F1,
  // F2" becomes "F1, F2".
  EXPECT_TRUE(s.contains(QStringLiteral("FOR XML PATH('')), 1, 2, '') AS Invoices FROM  #ExtrastatLines A;")));
  EXPECT_TRUE(lines.empty());
  ResetWarehouseUnitState();
}

}  // namespace
