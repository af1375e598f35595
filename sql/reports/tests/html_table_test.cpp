#include "sql/reports/html_table.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "tests/support/qt_printers.h"

namespace {

TEST(HtmlTable, TablesAndBorders) {
  THtmlTable table(3);
  EXPECT_EQ(table.GenerateHtml(), QStringLiteral("<table></table>"));
  table.SetBorder(1);
  EXPECT_EQ(table.GenerateHtml(), QStringLiteral("<table border=1></table>"));
  THtmlRow* row = table.AddRow();
  row->GetCell(2)->SetInnerText(QStringLiteral("x"));
  EXPECT_EQ(table.GenerateHtml(), QStringLiteral("<table border=1><tr><td></td><td>x</td><td></td></tr></table>"));
}

TEST(HtmlTable, ColumnSpansStopAtTheRowsEnd) {
  struct Case {
    const char* name;
    int position;
    int span;
    const char* html;
  };
  const Case cases[] = {
      {"first cell over the whole row", 1, 8, "<tr><td colspan=\"8\">s</td></tr>"},
      {"three columns from the seventh", 7, 3,
       "<tr><td></td><td></td><td></td><td></td><td></td><td></td><td colspan=\"2\">s</td></tr>"},
      {"a span of one is no span", 2, 1,
       "<tr><td></td><td>s</td><td></td><td></td><td></td><td></td><td></td><td></td></tr>"},
  };
  for (const Case& c : cases) {
    THtmlRow row(8);
    row.GetCell(c.position)->SetInnerText(QStringLiteral("s"));
    row.GetCell(c.position)->SetCollSpan(c.span);
    EXPECT_EQ(row.GenerateHtml(), QLatin1String(c.html)) << c.name;
  }
}

TEST(HtmlTable, CellsEscapeTheirTextAndKeepTheReportsMarkup) {
  THtmlCell cell;
  int span = 0;
  cell.SetInnerText(QStringLiteral("a<b & \"c\""));
  EXPECT_EQ(cell.GenerateHtml(8, span), QStringLiteral("<td>a&lt;b &amp; &quot;c&quot;</td>"));
  EXPECT_EQ(span, 1);
  cell.SetInnerHtml(QStringLiteral("<hr/>"));
  cell.SetStyle(QStringLiteral("font-size: 12px;"));
  cell.SetAlign(QStringLiteral("right"));
  EXPECT_EQ(cell.GenerateHtml(8, span), QStringLiteral("<td style=\"font-size: 12px;\" Align=\"right\"><hr/></td>"));
}

TEST(HtmlTable, TitlesAndColumnTitles) {
  THtmlTable table(2);
  table.AddTitle(QStringLiteral("Details"));
  table.AddSubTitle(QStringLiteral("Sub"));
  THtmlRow* row = table.AddRow();
  table.FormatColumnTitle(row->GetCell(1));
  row->GetCell(1)->SetInnerText(QStringLiteral("Number"));
  EXPECT_EQ(table.GenerateHtml(),
            QStringLiteral("<table><tr><td colspan=\"2\" style=\"color:#4682B4; font-size:16px;font-weight:bold;\">"
                           "Details</td></tr><tr><td>&nbsp;</td><td></td></tr><tr><td colspan=\"2\" "
                           "style=\"color:#4682B4; font-style:italic;font-size:12px;font-weight:bold;\">Sub</td></tr>"
                           "<tr><th style=\"font-size: 12px;font-weight: bold;\" Align=\"center\">Number</th><td></td>"
                           "</tr></table>"));
  EXPECT_EQ(row->GetCell(3), nullptr);
  EXPECT_THROW(row->GetCell(0), Exception);
}

}  // namespace
