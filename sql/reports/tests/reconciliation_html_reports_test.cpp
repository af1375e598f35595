#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "sql/reports/intrastat_reconciliation_html_reports.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

namespace {

// Result sets of literal rows on a scratch file of the Access dialect.
class ReconciliationHtmlReports : public ::testing::Test {
 protected:
  ReconciliationHtmlReports()
      : connection_(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                    dovrin::test::NewTempFolder(QStringLiteral("html")) + QStringLiteral("/r.mdb")) {}
  TADOQuery& Rows(const QString& table, const QString& columns, const QStringList& values) {
    connection_.Execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (ID AUTOINCREMENT(1, 1), ") +
                        columns + u')');
    QString names;
    for (const QString& c : columns.split(QStringLiteral(", ")))
      names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + c.section(u' ', 0, 0);
    for (const QString& v : values)
      connection_.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names +
                          QStringLiteral(") VALUES (") + v + u')');
    queries_.push_back(std::make_unique<TADOQuery>(&connection_));
    queries_.back()->SetSQL(QStringLiteral("SELECT ") + names + QStringLiteral(" FROM ") + table +
                            QStringLiteral(" ORDER BY ID"));
    queries_.back()->Open();
    queries_.back()->Last();  // handed over anywhere; the formatter starts from the first record
    return *queries_.back();
  }
  TADOConnection connection_;
  std::vector<std::unique_ptr<TADOQuery>> queries_;
};

const QString kOneSide = QStringLiteral("Nr nvarchar(50), Amount FLOAT, Cur nvarchar(3)");
const QString kTwoSides = kOneSide + QStringLiteral(", Nr2 nvarchar(50), Amount2 FLOAT, Cur2 nvarchar(3)");
const QString kPeriods = kTwoSides + QStringLiteral(", M integer, Y integer");

int Count(const QString& html, const QString& what) { return html.count(what); }

TEST_F(ReconciliationHtmlReports, PeriodicExtrastatReportWithEscapedNames) {
  TPeriodicSAPIntrastatReconciliationHtmlFormatter f(1, true);
  f.AddReportDetails(EncodeDate(2013, 1, 1), EncodeDate(2013, 1, 31), QStringLiteral("Ωmega & Söhne <GmbH>"), laDE,
                     QStringLiteral("81"), QStringLiteral("81 <K>"));
  f.BeginVATGroup();
  f.AddVATDocumentsNotInIntrastat(Rows(QStringLiteral("A"), kOneSide, {QStringLiteral("'F<1>&2', 1234.5, 'EUR'")}));
  f.AddVATDocumentsInIntrastatForSamePeriod(Rows(QStringLiteral("B"), kTwoSides, {}));
  f.AddVATDocumentsInIntrastatForDifferentPeriod(
      Rows(QStringLiteral("C"), kPeriods, {QStringLiteral("'東京-7', 10, 'JPY', 'L-7', 10.004, 'JPY', 12, 2012")}));
  f.BeginIntrastatGroup();
  f.AddIntrastatDocumentsNotInVAT(Rows(QStringLiteral("D"), kOneSide, {}));
  f.AddIntrastatDocumentsInVATForSamePeriod(Rows(QStringLiteral("E"), kTwoSides, {}));
  f.AddIntrastatDocumentsInVATForDifferentPeriod(Rows(QStringLiteral("F"), kPeriods, {}));
  const QString html = f.GenerateHtml();

  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">")));
  EXPECT_TRUE(html.contains(QStringLiteral(">Sales Reconciliation Report</h1><br/><table>")));
  EXPECT_TRUE(html.endsWith(QStringLiteral("</table></body></html>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">Ωmega &amp; Söhne &lt;GmbH&gt;</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">2013-01-01 to 2013-01-31</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">DE</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">81 &lt;K&gt;</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">F&lt;1&gt;&amp;2</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">1234.50</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">東京-7</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">10.00</td>")));
  EXPECT_FALSE(html.contains(QStringLiteral("<GmbH>")));
  EXPECT_FALSE(html.contains(QStringLiteral("Intrastat")));
  for (const char* title : {">VAT Return to Extrastat<", ">Extrastat to VAT Return<",
                            ">Documents found in VAT Return, but not found in Extrastat<",
                            ">Documents found in VAT return and found in Extrastat in the same period<",
                            ">Documents found in VAT return and found in Extrastat in a different period<",
                            ">Documents found in Extrastat, but not found in VAT Return<",
                            ">Documents found in Extrastat, and found in VAT Return in the same period<",
                            ">Documents found in Extrastat, and found in VAT Return in a different period<"})
    EXPECT_EQ(Count(html, QLatin1String(title)), 1) << title;
  // Every section has its column headers as header cells, also over an empty result set.
  EXPECT_EQ(Count(html, QStringLiteral(">Number</th>")), 2 * 1 + 4 * 2);
  EXPECT_EQ(Count(html, QStringLiteral(">Month</th>")), 2);
  EXPECT_EQ(Count(html, QStringLiteral(">Logistic Document</th>")), 5);

  QFile out(dovrin::test::TestRoot() + QStringLiteral("/periodic.html"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(html.toUtf8());
}

TEST_F(ReconciliationHtmlReports, NumberReportTotals) {
  const QString columns = QStringLiteral("Nr nvarchar(50), D datetime, A FLOAT, B FLOAT, C FLOAT, E FLOAT");
  TSAPIntrastatReconciliationHtmlFormatter f;
  f.AddPONumberReportDetails(QStringLiteral("C001 & Co"), QStringLiteral("4500012345"), 2013);
  f.AddAllIntrastatDocuments(
      Rows(QStringLiteral("I"), columns,
           {QStringLiteral("'1', #2013-02-03#, 8, 10, 1, 2"), QStringLiteral("'2', Null, 4, 5.5, Null, 3")}));
  f.AddAllInvoiceDocuments(Rows(
      QStringLiteral("V"), columns,
      {QStringLiteral("'F-1', Null, Null, Null, Null, Null"), QStringLiteral("'F-2', #2013-02-04#, 1, 1.25, 0, 0")}));
  const QString html = f.GenerateHtml();
  EXPECT_TRUE(html.contains(QStringLiteral(">Reconciliation Report</h1>")));
  EXPECT_TRUE(html.contains(
      QStringLiteral(">P.O. Number:</td><td style=\"font-size: 12px; padding: 2 20 2 20;\">4500012345<")));
  EXPECT_TRUE(html.contains(QStringLiteral(">C001 &amp; Co<")));
  EXPECT_TRUE(
      html.contains(QStringLiteral(">Fiscal Year:</td><td style=\"font-size: 12px; padding: 2 20 2 20;\">2013<")));
  // Intrastat: a NULL date is the zero date and NULL amounts count as 0.
  EXPECT_TRUE(html.contains(QStringLiteral(">1899-12-30</td>")));
  const QString cell = QStringLiteral("<td style=\"font-size: 12px; padding: 2 20 2 20;\" Align=\"right\">%1</td>");
  const QString rule = QStringLiteral("<tr><td></td><td></td><td><hr/></td><td><hr/></td><td><hr/></td><td><hr/></td>");
  EXPECT_TRUE(html.contains(rule + QStringLiteral("</tr><tr><td></td><td></td>") + cell.arg(QStringLiteral("12.00")) +
                            cell.arg(QStringLiteral("15.50")) + cell.arg(QStringLiteral("1.00")) +
                            cell.arg(QStringLiteral("5.00")) + QStringLiteral("</tr></table>")))
      << qPrintable(html);
  // Invoices: NULL stays empty and adds nothing; the seventh column stays empty.
  EXPECT_TRUE(html.contains(QStringLiteral(">F-1</td><td style=\"font-size: 12px; padding: 2 20 2 20;\"></td>") +
                            cell.arg(QString())));
  EXPECT_TRUE(html.contains(rule + QStringLiteral("<td></td></tr><tr><td></td><td></td>") +
                            cell.arg(QStringLiteral("1.00")) + cell.arg(QStringLiteral("1.25")) +
                            cell.arg(QStringLiteral("0.00")) + cell.arg(QStringLiteral("0.00")) +
                            QStringLiteral("<td></td></tr></table></body></html>")));
  EXPECT_EQ(Count(html, QStringLiteral(">P.O Number</th>")), 1);
  EXPECT_EQ(Count(html, QStringLiteral(">F.I. Number</th>")), 1);
}

TEST_F(ReconciliationHtmlReports, EmptyResultsGiveTitlesAndHeadersOnly) {
  const QString columns = QStringLiteral("Nr nvarchar(50), D datetime, A FLOAT, B FLOAT, C FLOAT, E FLOAT");
  TSAPIntrastatReconciliationHtmlFormatter f;
  f.AddFINumberReportDetails(QStringLiteral("C"), QStringLiteral("F"), 2013);
  f.AddAllIntrastatDocuments(Rows(QStringLiteral("I"), columns, {}));
  f.AddAllInvoiceDocuments(Rows(QStringLiteral("V"), columns, {}));
  const QString html = f.GenerateHtml();
  EXPECT_TRUE(html.contains(QStringLiteral(">F.I. Number:</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">All documents found in Intrastat</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">All invoices found</td>")));
  EXPECT_FALSE(html.contains(QStringLiteral("<hr/>")));
}

}  // namespace
