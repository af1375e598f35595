// Documents dated at their clearing: the date a line's combination gives, and a document held
// back until its clearing arrives.

#include "document_processing/autofill/clearing_date.h"

#include "document_processing/autofill/tests/autofill_test_support.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace autofill_test;

namespace {

// Checks how a line's combination dates a document, first by calling ApplyClearingDate directly
// and then through the whole pass. Apply builds a fresh DOM and combination for each call, while
// the TReportingDocument passed in links the calls: two calls with the same document act as two
// lines of it. A call ends with the date kept, moved with a request for redelivery, or set to the
// holding date 9000-01-01. The last test follows a moved date to the Inbox table, where the
// redelivered document is stored.
class ClearingDate : public AutoFillFixture {
 protected:
  struct Outcome {
    QString date;
    bool redeliver = false;
    bool stop = false;
  };
  Outcome Apply(TReportingDocument& Document, TClearingDateTypes Cleared, const QString& Reference,
                const QString& Date = QStringLiteral("2014-03-01")) {
    TDomDocument dom;
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns an Outcome.
    EXPECT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument><TransactionDate>%1</TransactionDate><InvoiceProperties>"
                                           "<InvoiceDate>2014-02-20</InvoiceDate>%2<InvoiceLines><CountryMainTransaction>BE"
                                           "</CountryMainTransaction></InvoiceLines></InvoiceProperties></ReportingDocument>")
                                .arg(Date, Reference)));
    TReportingCombination combination;
    combination.SetDocumentsCleared(Cleared);
    Outcome o;
    TDomNode date = dom.SelectSingleNode(QStringLiteral("//TransactionDate"));
    ApplyClearingDate(Document, date, dom, &combination, &log.log, 0, o.redeliver, o.stop);
    // The date is read from the same node after the call, since ApplyClearingDate changes the DOM
    // in place and returns its two decisions through the flags.
    o.date = date.Text();
    return o;
  }
};

// Moving to a real date asks for redelivery, but going on hold does not: 2014-03-01 becomes
// 2014-04-15 with the flag set, or 9000-01-01 without it. A clearing date of 1899-12-30 counts as
// none. A date that already matches changes nothing, which keeps a redelivered document from going
// round again.
TEST_F(ClearingDate, TheLinesCombinationDatesTheDocument) {
  struct Case {
    const char* name;
    TClearingDateTypes cleared;
    const char* reference;
    const char* date;
    const char* expectedDate;
    bool redeliver;
    const char* logLine;  // empty for none
  };
  const QString paid = QStringLiteral(
      "<AdditionalDocumentReference ClearingDocumentDate=\"%1\" ClearingDocumentPayementMethod=\"1\">r"
      "</AdditionalDocumentReference>");
  const Case cases[] = {
      {"clearing date moves the date", cdClearingDate, "2014-04-15", "2014-03-01", "2014-04-15", true,
       "Changing date for clearing and resending"},
      {"no clearing yet: on hold", cdClearingDate, nullptr, "2014-03-01", "9000-01-01", false,
       "Put invoice on hold waiting for the clearing document"},
      {"empty clearing date: on hold again", cdClearingDate, "1899-12-30", "9000-01-01", "9000-01-01", false,
       "Put invoice on hold waiting for the clearing document"},
      {"already on hold without clearing", cdClearingDate, nullptr, "9000-01-01", "9000-01-01", false, ""},
      {"dated at its clearing already", cdClearingDate, "2014-03-01", "2014-03-01", "2014-03-01", false, ""},
      {"invoice date moves the date", cdInvoiceDate, nullptr, "2014-03-01", "2014-02-20", true, ""},
      {"invoice date equal", cdInvoiceDate, nullptr, "2014-02-20", "2014-02-20", false, ""},
      {"transaction date stays", cdTransactionDate, "2014-04-15", "2014-03-01", "2014-03-01", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the whole test, so lines of an earlier case would otherwise be counted
    // in this one.
    log.lines.clear();
    // A new document per case keeps the date left by one case from being compared with the next,
    // which would record a conflict.
    auto document = Load(DocumentXml("0", {{"S21"}}));
    const Outcome o = Apply(*document, c.cleared, c.reference ? paid.arg(QLatin1String(c.reference)) : QString(),
                            QLatin1String(c.date));
    EXPECT_EQ(o.date, QLatin1String(c.expectedDate));
    EXPECT_EQ(o.redeliver, c.redeliver);
    EXPECT_FALSE(o.stop);
    // Joining the matching lines with a bar makes a repeated message show up as a difference,
    // while no message gives the empty text.
    EXPECT_EQ(log.lines.filter(QStringLiteral("clearing")).join(QLatin1Char('|')), QLatin1String(c.logLine));
  }
  EXPECT_TRUE(Findings().empty());
}

// A line that keeps the date must agree with the date the first line left. A line that moves it
// sends the document round again, where the lines are compared anew.
TEST_F(ClearingDate, LinesThatKeepDifferentDatesAreAFinding) {
  {
    auto document = Load(DocumentXml("0", {{"S21"}, {"S21"}}));
    Apply(*document, cdTransactionDate, QString(), QStringLiteral("2014-03-01"));
    // The second line moves the date from 2014-03-01 to the invoice date 2014-02-20. The dates
    // differ, but redelivery is requested, so no conflict is recorded.
    EXPECT_TRUE(Apply(*document, cdInvoiceDate, QString(), QStringLiteral("2014-03-01")).redeliver);
    EXPECT_TRUE(Findings().empty());
  }
  auto document = Load(DocumentXml("0", {{"S21"}, {"S21"}}));
  Apply(*document, cdInvoiceDate, QString(), QStringLiteral("2014-02-20"));
  // The first line stayed at 2014-02-20 and the second goes on hold at 9000-01-01. Going on hold
  // asks for no redelivery, so nothing would compare the lines later and the conflict is recorded
  // now.
  EXPECT_EQ(Apply(*document, cdClearingDate, QString(), QStringLiteral("2014-02-20")).date, "9000-01-01");
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Message, "Conflicting transaction dates for different lines.");
  EXPECT_EQ(findings[0].TagValue, "9000-01-01");
}

// The pass meets the clearing at the second line, when the first already has its reporting
// lines: what goes back is the document as it was delivered, with its clearing date and the
// incoming posting date the pass noted, and no finding of the lines' dates.
TEST_F(ClearingDate, TheDocumentGoesBackAsItWasDeliveredWithItsClearingDate) {
  Combination(1, 10, "N21", "NL", 101, 2);
  Combination(2, 10, "S21", "BE", 101, 2);
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = 1 WHERE ID = 2")));
  // The UPDATE goes straight to the table, so the change has to be announced before the pass uses
  // the combinations.
  NoteReportingCombinationsChanged();
  const QString xml = DocumentXml("0", {{"N21"}, {"S21"}},
                                  "<AdditionalDocumentReference ClearingDocumentDate=\"2024-03-01\" "
                                  "ClearingDocumentPayementMethod=\"1\">r</AdditionalDocumentReference>");
  auto document = Load(xml);
  EXPECT_EQ(Fill(*document), kAutoFillStop);
  QStringList inbox;
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  q.exec(QStringLiteral("SELECT XML FROM Inbox"));
  while (q.next()) inbox << q.value(0).toString();
  ASSERT_EQ(inbox.size(), 1);
  // The expected text is built from the delivered XML and parsed, so that both sides are written
  // by the same serializer. Only two things may differ from the delivery: the transaction date
  // becomes 2024-03-01, and the former date 2024-02-15 is kept in IncomingPostingDate.
  TDomDocument expected;
  ASSERT_TRUE(expected.LoadXml(
      QString(xml)
          .replace(QLatin1String(">2024-02-15</TransactionDate>"), QLatin1String(">2024-03-01</TransactionDate>"))
          .replace(QLatin1String("</ReportingDocument>"),
                   QLatin1String("<IncomingPostingDate>2024-02-15</IncomingPostingDate></ReportingDocument>"))));
  EXPECT_EQ(inbox[0], expected.Xml());
  EXPECT_TRUE(Findings().empty());
}

}  // namespace
