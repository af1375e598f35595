// The Intrastat reads beside the summed lines: the field-mapped return lines, one document's
// lines, the totals per invoice, the detail rows of chosen invoices, and red lines made positive.

#include "warehouse/data_sources/intrastat_line_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QMap>
#include <QStringList>
#include <QRegularExpression>

#include "intrastat/lines/intrastat_line_record.h"
#include "warehouse/reporting/tests/query_test_support.h"
#include "warehouse/schema/pooled_query.h"

using query_test::Day;

namespace {

// The figures a test chooses for one stored line. Store derives the second quantity and the
// second-currency values from them, so a test states only these four.
struct Goods {
  QString Code;
  double Commercial = 0;
  double Statistical = 0;
  double Quantity = 1;
};

// GoogleTest builds a new fixture for each test, so the member w and the company are not carried
// from one test to the next, and every test stores the invoices it needs itself.
class IntrastatLineQueries : public ::testing::Test {
 protected:
  void SetUp() override { company = w.AddCompany(QStringLiteral("A"), QStringLiteral("A NV")); }

  // A stored document of the invoice with one Intrastat header of the reporting type and its
  // lines; the document's ID.
  int Store(const QString& invoice, int reportingType, const std::vector<Goods>& lines,
            TDateTime date = Day(2024, 1, 10), const QString& currency = QStringLiteral("EUR"),
            const QString& extraCurrency = QString()) {
    // The new document's ID is the key of the header below and also the return value, because
    // tests build their invoice=document pairs from it.
    const int document = w.AddInvoice(company, date,
                                      {{QStringLiteral("Invoice Number"), invoice},
                                       {QStringLiteral("Currency"), currency},
                                       {QStringLiteral("Extra Currency"), extraCurrency}});
    // The header must exist before its lines, since each line refers to it through the ID that
    // this insert returns.
    const int header =
        w.Insert(QStringLiteral("Intrastat"), {{QStringLiteral("Document ID"), document},
                                               {QStringLiteral("Reporting Type"), reportingType},
                                               {QStringLiteral("Country"), QStringLiteral("BE")},
                                               {QStringLiteral("Transaction Type"), 0},
                                               {QStringLiteral("Country Dispatch"), QStringLiteral("BE")},
                                               {QStringLiteral("Country Arrival"), QStringLiteral("DE")},
                                               {QStringLiteral("VAT Number Customer"), QStringLiteral("DE999")},
                                               {QStringLiteral("Fiscal Number"), QStringLiteral("F-1")}});
    // The derived columns differ from their sources on purpose: Quantity2 is twice Quantity1 and
    // the second-currency values are ten times the first. A commercial value of 7 is stored beside
    // 70, so an expected 70 proves which column was read. The semicolon in the description lets a
    // test see how reading treats that character.
    for (const Goods& g : lines)
      w.Insert(QStringLiteral("Intrastat Lines"), {{QStringLiteral("Intrastat ID"), header},
                                                   {QStringLiteral("Intrastat Code"), g.Code},
                                                   {QStringLiteral("Additional Description"), QStringLiteral("nu;ts")},
                                                   {QStringLiteral("Quantity1"), g.Quantity},
                                                   {QStringLiteral("Unit1"), QStringLiteral("KG")},
                                                   {QStringLiteral("Quantity2"), 2 * g.Quantity},
                                                   {QStringLiteral("Commercial Value"), g.Commercial},
                                                   {QStringLiteral("Statistical Value"), g.Statistical},
                                                   {QStringLiteral("Commercial Value 2"), 10 * g.Commercial},
                                                   {QStringLiteral("Statistical Value 2"), 10 * g.Statistical},
                                                   {QStringLiteral("Region Dispatch"), QStringLiteral("R1")},
                                                   {QStringLiteral("Mode Of Transport"), 3},
                                                   {QStringLiteral("Delivery Condition"), QStringLiteral("EXW")},
                                                   {QStringLiteral("Country Origin"), QStringLiteral("BE")},
                                                   {QStringLiteral("DataReferenceDocument"), QStringLiteral("REF")},
                                                   {QStringLiteral("ItemType"), 0}});
    return document;
  }
  // Reads one line back as a single text: code, both quantities, then the commercial and
  // statistical values in both currencies, separated by bars. The database may write whole numbers
  // as 5.0, so a first replace turns "5.0|" into "5|" and the pattern drops a ".0" at the very
  // end, which no bar follows. The code goes into the SQL text as it is, so it must hold no
  // apostrophe, and it should occur once in the document because only one value is fetched.
  QString LineValues(const QString& code, int document) {
    return w
        .Scalar(QStringLiteral("SELECT L.[Intrastat Code] || '|' || L.Quantity1 || '|' || L.Quantity2 || '|' || "
                               "L.[Commercial Value] || '|' || L.[Statistical Value] || '|' || L.[Commercial Value 2] "
                               "|| '|' || L.[Statistical Value 2] FROM [Intrastat Lines] L INNER JOIN Intrastat I ON "
                               "L.[Intrastat ID] = I.ID WHERE I.[Document ID] = %1 AND L.[Intrastat Code] = '%2'")
                    .arg(document)
                    .arg(code))
        .toString()
        .replace(QStringLiteral(".0|"), QStringLiteral("|"))
        .replace(QRegularExpression(QStringLiteral("\\.0$")), QString());
  }

  // Declared before company and built with the fixture, so it is ready when SetUp adds the
  // company.
  query_test::Warehouse w;
  int company = 0;
};

// Two invoices have a red line of the same code, but only A1 is listed. The conversion must
// therefore go by the pair and not by the code or the sign alone.
TEST_F(IntrastatLineQueries, RedLinesOfTheListedInvoicesTurnPositiveAndKeepTheirCodes) {
  // The second line is positive already. It shows that the conversion removes a minus sign and
  // does not simply negate each line of the document.
  const int a1 = Store(QStringLiteral("A1"), 1,
                       {{QStringLiteral("84829000"), -100, -110, -5}, {QStringLiteral("73181500"), 50, 55, 2}});
  const int b2 = Store(QStringLiteral("B2"), 1, {{QStringLiteral("84829000"), -30, -30, -1}});
  // Belgium under scheme 0 is where the code was once replaced: it stays.
  EXPECT_TRUE(TIntrastatLineQueries(*w.m).ConvertRedIntrastatLines(QStringLiteral("\"A1=%1\"").arg(a1), laBE, 0));
  // Stored were -5, 2 * -5 = -10, -100, -110, -1000 and -1100. All six figures change sign
  // together, including the second quantity and the second currency.
  EXPECT_EQ(QStringLiteral("84829000|5|10|100|110|1000|1100"), LineValues(QStringLiteral("84829000"), a1));
  EXPECT_EQ(QStringLiteral("73181500|2|4|50|55|500|550"), LineValues(QStringLiteral("73181500"), a1));
  // B2 has a red line too, but no pair names it, so its six figures stay negative.
  EXPECT_EQ(QStringLiteral("84829000|-1|-2|-30|-30|-300|-300"), LineValues(QStringLiteral("84829000"), b2));
  EXPECT_EQ(0, w.Count(QStringLiteral("Intrastat Lines"), QStringLiteral("[Intrastat Code] = '99600000'")));

  // A pair that names no document changes nothing, not even the valid pairs before it.
  EXPECT_FALSE(
      TIntrastatLineQueries(*w.m).ConvertRedIntrastatLines(QStringLiteral("\"B2=%1\", \"A1=x\"").arg(b2), laBE, 1));
  // The B2 pair is valid and stands first in the list, so a conversion that worked pair by pair
  // would have turned this line before it met "A1=x".
  EXPECT_EQ(QStringLiteral("84829000|-1|-2|-30|-30|-300|-300"), LineValues(QStringLiteral("84829000"), b2));
}

// Two documents share one invoice number, so only the document ID in each pair tells their lines
// apart. The apostrophe in the number must survive the way from the pair text to the database and
// back.
TEST_F(IntrastatLineQueries, LineDetailsOfPairsListEveryLineOfEachNamedDocument) {
  const int a = Store(QStringLiteral("A'1"), 1, {{QStringLiteral("1"), 10, 11}, {QStringLiteral("2"), 20, 0}});
  const int b = Store(QStringLiteral("A'1"), 2, {{QStringLiteral("3"), 30, 31}});
  Store(QStringLiteral("C3"), 1, {{QStringLiteral("4"), 40, 41}});
  TIntrastatLineDetailList details;
  TIntrastatLineQueries(*w.m).GetIntrastatLineDetails(QStringLiteral("\"A'1=%1\",\"A'1=%2\"").arg(a).arg(b), u';',
                                                      details);
  // One heading row, two lines of the first document and one of the second make 4. C3 is stored
  // but not named, so its line is absent.
  ASSERT_EQ(4u, details.size());
  EXPECT_EQ(QStringLiteral("Invoice Number;Commercial Value;Statistical Value"), details[0].Text);
  // The heading belongs to no document and carries 0, which keeps it out of both counts below.
  EXPECT_EQ(0, details[0].DocumentID);
  int fromA = 0, fromB = 0;
  // Starts at 1 to pass over the heading. The order of the lines is left open, so they are counted
  // per document.
  for (std::size_t i = 1; i < details.size(); ++i) {
    EXPECT_TRUE(details[i].Text.startsWith(QStringLiteral("A'1;"))) << details[i].Text.toStdString();
    // The comparison adds 1 when it holds and 0 otherwise.
    fromA += details[i].DocumentID == a;
    fromB += details[i].DocumentID == b;
  }
  EXPECT_EQ(2, fromA);
  EXPECT_EQ(1, fromB);

  // The list still holds the four rows of the first call. An empty pair text must remove them and
  // add no heading either.
  TIntrastatLineQueries(*w.m).GetIntrastatLineDetails(QString(), u';', details);
  EXPECT_TRUE(details.empty());
}

// Lists of 100, 1,000 and 10,000 pairs, as the invoices behind the lines of a large return: the
// stored invoices are spread over the whole list, the first one is named again at its end, and
// pairs of invoices not stored name no line. The details and the conversion take every line named
// anywhere in the list once.
TEST_F(IntrastatLineQueries, LongListsOfPairsReachEveryInvoiceTheyName) {
  // Keeps the document ID for each stored k, so that the pairs can be built and each detail row
  // checked against the right document.
  std::map<int, int> documents;  // invoice k "N<k>" stored: its document
  // Steps of 67 from 1 store k = 1, 68, 135 and so on up to 9984, which is 150 invoices. Both 1
  // and 68 must be among them, because the extra pairs below look them up with at(), which throws
  // for a missing key.
  for (int k = 1; k <= 10000; k += 67)
    documents[k] = Store(QStringLiteral("N%1").arg(k), 1,
                         {{QStringLiteral("84829000"), -100, -110, -5}, {QStringLiteral("73181500"), 50, 55, 2}});
  // Each document has one red line and one positive line, so this is also the number of red lines
  // at the start: 150.
  const int total = static_cast<int>(documents.size());
  // The three rounds share one warehouse and conversions stay in place. That works because each
  // list contains the pairs of the shorter one, so the named invoices of a round include those
  // already converted. The lists name 2, 15 and 150 stored invoices.
  for (const int n : {100, 1000, 10000}) {
    SCOPED_TRACE(n);
    QStringList pairs;
    QStringList expected;  // the invoice numbers of the lines named, in their order as texts
    for (int k = 1; k <= n; ++k) {
      const auto stored = documents.find(k);
      // An invoice that is not stored gets a document ID far above those in use, so its pair is
      // well formed but finds no line.
      pairs << QStringLiteral("\"N%1=%2\"").arg(k).arg(stored == documents.end() ? 900000 + k : stored->second);
      // Added twice because each stored invoice has two lines.
      if (stored != documents.end()) expected << QStringLiteral("N%1").arg(k) << QStringLiteral("N%1").arg(k);
    }
    // Again, and in other letters (which name the same invoice), and an invoice with another's
    // document (which names none).
    pairs << pairs.front() << QStringLiteral("\"n1=%1\"").arg(documents.at(1))
          << QStringLiteral("\"N1=%1\"").arg(documents.at(68));
    // The details are expected in text order, not number order: "N135" comes before "N68".
    std::sort(expected.begin(), expected.end());

    TIntrastatLineDetailList details;
    TIntrastatLineQueries(*w.m).GetIntrastatLineDetails(pairs.join(u','), u';', details);
    // For n = 100 the stored invoices are N1 and N68, so 4 lines plus the heading give 5. The
    // repeated pairs must not raise this number.
    ASSERT_EQ(details.size(), static_cast<size_t>(expected.size()) + 1);
    for (int i = 0; i < expected.size(); ++i) {
      // Shifted by one because details[0] is the heading.
      const TIntrastatLineDetail& d = details[i + 1];
      const QString number = d.Text.section(u';', 0, 0);
      EXPECT_EQ(number, expected[i]) << i;
      // Dropping the leading N gives k back, and with it the document that the line must come
      // from. A line reached through the mismatched N1 pair would fail here.
      EXPECT_EQ(d.DocumentID, documents.at(number.mid(1).toInt())) << i;
    }

    EXPECT_TRUE(TIntrastatLineQueries(*w.m).ConvertRedIntrastatLines(pairs.join(u','), laBE, 0));
    // Two expected entries per invoice, so half of them is the number of invoices and also of red
    // lines to convert.
    const int named = static_cast<int>(expected.size()) / 2;
    // Red lines outside the list must remain: 150 - 2 = 148 after the first round, 150 - 15 = 135
    // after the second and none after the third.
    EXPECT_EQ(w.Count(QStringLiteral("Intrastat Lines"), QStringLiteral("[Commercial Value] < 0")), total - named);
    EXPECT_EQ(w.Count(QStringLiteral("Intrastat Lines"), QStringLiteral("[Commercial Value] = 100 AND Quantity1 = 5")),
              named);
    // The lines that were positive from the start keep their value in every round, whether their
    // invoice is named or not.
    EXPECT_EQ(w.Count(QStringLiteral("Intrastat Lines"), QStringLiteral("[Commercial Value] = 50")), total);
  }
}

TEST_F(IntrastatLineQueries, ADocumentsLinesAreReadBackWithTheirHeader) {
  // The statistical value is left at 0, in both currencies since 10 * 0 is 0, to make the reading
  // fall back on the commercial values.
  const int d = Store(QStringLiteral("A1"), 1, {{QStringLiteral("84829000"), 100, 0, 4}});
  TIntrastatQueryRowList lines;
  TIntrastatLineQueries(*w.m).GetIntrastatForDocument(d, lines);
  ASSERT_EQ(1u, lines.size());
  const TIntrastatQueryRow& l = *lines[0];
  EXPECT_EQ(QStringLiteral("84829000"), l.IntrastatCode);
  // Stored as "nu;ts": the semicolon is taken out on reading.
  EXPECT_EQ(QStringLiteral("nuts"), l.FAdditionalDescription);
  EXPECT_EQ(4, l.Quantity1);
  EXPECT_EQ(100, l.StatisticalValue);  // no statistical value: the commercial one
  EXPECT_EQ(8, l.Quantity2);
  EXPECT_EQ(1000, l.CommercialValue2);
  EXPECT_EQ(1000, l.StatisticalValue2);  // likewise in the extra currency
  // Fields of the header are reached through ParentLine, while those of the goods stand on the row
  // itself.
  EXPECT_EQ(1, l.ParentLine->ReportingType);
  EXPECT_EQ(QStringLiteral("R1"), l.RegionDispatch);
  EXPECT_EQ(QStringLiteral("REF"), l.DataReferenceDocument);
  EXPECT_EQ(3, l.ModeOfTransport);
  EXPECT_EQ(laBE, l.ParentLine->Country);
  EXPECT_EQ(laDE, l.ParentLine->CountryArrival);
  EXPECT_EQ(QStringLiteral("F-1"), l.ParentLine->FiscalNumber);
  EXPECT_EQ(cuEUR, l.Currency);
}

// Each invoice covers one case: EUR as the main currency, EUR as the extra currency, EUR in
// neither, another reporting type, and a date after the period.
TEST_F(IntrastatLineQueries, TotalsPerInvoiceTakeTheValueInTheNationalCurrency) {
  Store(QStringLiteral("EUR1"), 1, {{QStringLiteral("1"), 10, 0}, {QStringLiteral("2"), 5, 0}});
  Store(QStringLiteral("USD1"), 1, {{QStringLiteral("1"), 7, 0}}, Day(2024, 1, 11), QStringLiteral("USD"),
        QStringLiteral("EUR"));
  Store(QStringLiteral("GBP1"), 1, {{QStringLiteral("1"), 9, 0}}, Day(2024, 1, 12), QStringLiteral("GBP"));
  Store(QStringLiteral("BUY1"), 2, {{QStringLiteral("1"), 3, 0}});
  Store(QStringLiteral("LATE"), 1, {{QStringLiteral("1"), 3, 0}}, Day(2024, 2, 1));
  TIntrastatQueryRowList lines;
  TIntrastatLineQueries(*w.m).GetIntrastatTotals(company, Day(2024, 1, 1), Day(2024, 1, 31), lines, laBE, 0);
  QMap<QString, double> byInvoice;
  // Keyed by invoice number, so the order of the rows does not matter.
  for (const auto& l : lines) byInvoice[l->InvoiceNr] = l->CommercialValue;
  // BUY1 has reporting type 2 and LATE is dated 1 February, so three of the five invoices remain.
  ASSERT_EQ(3, byInvoice.size());
  // The two lines of the invoice are added: 10 + 5.
  EXPECT_EQ(15, byInvoice.value(QStringLiteral("EUR1")));
  EXPECT_EQ(70, byInvoice.value(QStringLiteral("USD1")));  // the extra currency's sum
  // Neither currency of this invoice is EUR, so it is listed with no amount. A missing key would
  // also read as 0, so the size check above is what shows that a third invoice came back.
  EXPECT_EQ(0, byInvoice.value(QStringLiteral("GBP1")));
}

// Two failures are told apart here: a supported type gets as far as the database, which rejects
// the statement, while an unsupported type is refused with a message of its own.
TEST_F(IntrastatLineQueries, TheFieldMappedStatementFailsOnTheEmbeddedWarehouseWithTheDatabasesError) {
  Store(QStringLiteral("A1"), 1, {{QStringLiteral("84829000"), 100, 0, 4}});
  TIntrastatLineList lines;
  EXPECT_THROW(TIntrastatLineQueries(*w.m).GetIntrastat_New(company, Day(2024, 1, 1), Day(2024, 1, 31), laBE, it_Sales,
                                                            lines, false, nullptr),
               Exception);
  try {
    TIntrastatLineQueries(*w.m).GetIntrastat_New(company, 0, 0, laBE, it_Temp, lines, false, nullptr);
    // Reached only when nothing was thrown; without it a call that succeeds would pass unnoticed.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(QStringLiteral("Intrastattype not supported"), e.Message());
  }
}

// Checks the text of the SQL Server statement through the recorder, since the data source named
// here is not a real server. The unit state is shared between tests, so it is reset before the
// module is made and again at the end.
TEST(IntrastatLineQueriesOnSqlServer, InvoicePairsAreJoinedByTheDatabase) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TIntrastatLineList lines;
  // Asks for purchases with invoice numbers. The first choice leads to reporting type 2 in the
  // filter, the second to the temporary tables and the joined invoice list.
  TIntrastatLineQueries(module).GetIntrastat_New(1, Day(2024, 1, 1), Day(2024, 1, 31), laFR, it_Purchase, lines, true,
                                                 nullptr);
  ASSERT_FALSE(recorder.Statements.isEmpty());
  const QString& s = recorder.Statements.last();
  EXPECT_TRUE(s.contains(QStringLiteral(" INTO #IntrastatLines FROM   Documents ")));
  EXPECT_TRUE(s.contains(QStringLiteral("Intrastat.[Reporting Type] IN (2)")));
  // Each number is joined with ", " in front of it, and the arguments 1, 2, '' cut the first two
  // characters off: ", F1, F2" becomes "F1, F2".
  EXPECT_TRUE(s.contains(QStringLiteral("FOR XML PATH('')), 1, 2, '') AS Invoices FROM  #IntrastatLines A;")));
  // Temporary tables live as long as the session, so the statement ends by dropping the one with
  // the invoices.
  EXPECT_TRUE(s.endsWith(QStringLiteral("DROP TABLE  #IntrastatLinesInvoice;")));
  ResetWarehouseUnitState();
}

}  // namespace
