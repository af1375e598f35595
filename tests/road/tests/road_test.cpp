// The engine's road end to end on a temporary embedded warehouse: a company registered in
// Belgium and the Netherlands, fifty generated documents of one quarter queued in the database
// inbox, claimed, validated and auto-filled, stored; the Belgian and Dutch returns of the quarter
// calculated and checked against totals worked out from the documents and the country tables,
// then closed; a later document for the closed quarter is refused, one for the next quarter is
// not.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>

#include "foundation/date_time.h"
#include "tests/road/expected_return_boxes.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 2021;
constexpr int kDocuments = 50;

int Scalar(road::TRoadWarehouse& w, const QString& sql) {
  QSqlQuery q(w.Module().EngineWarehouseConnection().Database());
  return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// The generator's plain documents of the first quarter of 2021.
TReportingDocumentGenerator QuarterGenerator(const QDate& First, const QDate& Last) {
  TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(First, Last);
  return generator;
}

// The totals of the calculated return by box, with the country of the return.
road::TBoxTotals Totals(const QString& Country, const std::vector<std::unique_ptr<TVATReturnRecord>>& Boxes) {
  road::TBoxTotals totals;
  for (const auto& box : Boxes) totals[{Country, box->BoxName, box->BoxType == btVAT}] += box->BoxValue;
  return totals;
}

std::string Describe(const road::TBoxKey& key) {
  return (std::get<0>(key) + u' ' + (std::get<2>(key) ? QStringLiteral("VAT ") : QStringLiteral("basis ")) +
          std::get<1>(key))
      .toStdString();
}

// Every expected box carries its total; a box the engine filled beyond them holds nothing.
void ExpectSameTotals(const QString& Country, const road::TBoxTotals& Expected, const road::TBoxTotals& Calculated) {
  int boxes = 0;
  for (const auto& [key, value] : Expected) {
    if (std::get<0>(key) != Country) continue;
    ++boxes;
    const auto it = Calculated.find(key);
    const double got = it == Calculated.end() ? 0 : it->second;
    EXPECT_NEAR(got, value, 0.005) << Describe(key);
  }
  EXPECT_GT(boxes, 5) << "the documents of the seed fill few boxes of " << Country.toStdString();
  for (const auto& [key, value] : Calculated) {
    if (!Expected.count(key)) {
      EXPECT_NEAR(value, 0, 0.005) << "unexpected box " << Describe(key);
    }
  }
}

TEST(Road, AQuarterFromTheInboxToItsClosedReturns) {
#if !DOVRIN_ROAD_WITH_AUTOFILL
  GTEST_SKIP() << "this build has no auto-fill of reporting documents";
#endif
  road::TRoadWarehouse w;
  TReportingDocumentGenerator generator = QuarterGenerator(QDate(2021, 1, 1), QDate(2021, 3, 31));
  const int company = w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});

  const road::TCountryBoxTables tables(QStringLiteral(DOVRIN_TABLES_DIR));
  road::TBoxTotals expected;
  bool sale = false, purchase = false, credit = false, secondCurrency = false, reverseCharge = false, supply = false;
  for (int i = 0; i < kDocuments; ++i) {
    const TGeneratedDocument document = generator.Next();
    ASSERT_TRUE(w.Queue(document, QStringLiteral("doc%1.xml").arg(i + 1)));
    road::AddExpectedBoxes(document, tables, expected);
    (document.Sale ? sale : purchase) = true;
    credit = credit || document.DocumentType >= 2;
    secondCurrency = secondCurrency || document.Currencies.size() > 1;
    for (const auto& line : document.Lines) {
      reverseCharge = reverseCharge || line.FlowType == QLatin1String("ICA");
      supply = supply || line.FlowType == QLatin1String("ICS");
    }
  }
  // The seed's documents hold every kind of transaction the road must carry.
  ASSERT_TRUE(sale && purchase && credit && secondCurrency && reverseCharge && supply);

  const road::TInboxRun run = w.ProcessInbox();
  EXPECT_EQ(run.Claimed, kDocuments);
  EXPECT_EQ(run.Stored, kDocuments) << run.NotStored.join(u'\n').toStdString();
  EXPECT_EQ(Scalar(w, QStringLiteral("SELECT COUNT(*) FROM Documents")), kDocuments);
  EXPECT_EQ(Scalar(w, QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);

  const TDateTime start = EncodeDate(2021, 1, 1), end = EncodeDate(2021, 3, 31);
  const auto belgian = w.CalculateReturn(company, laBE, start, end);
  const auto dutch = w.CalculateReturn(company, laNL, start, end);
  ExpectSameTotals(QStringLiteral("BE"), expected, Totals(QStringLiteral("BE"), belgian));
  ExpectSameTotals(QStringLiteral("NL"), expected, Totals(QStringLiteral("NL"), dutch));

  ASSERT_TRUE(w.CloseReturn(company, laBE, start, end, belgian));
  ASSERT_TRUE(w.CloseReturn(company, laNL, start, end, dutch));

  // One more document of the closed quarter is refused; the first of the next quarter is not.
  TReportingDocumentGenerator late = QuarterGenerator(QDate(2021, 2, 15), QDate(2021, 2, 15));
  TReportingDocumentGenerator next = QuarterGenerator(QDate(2021, 4, 1), QDate(2021, 4, 1));
  // Past the invoice numbers already used.
  for (int i = 0; i < kDocuments + 1; ++i) {
    late.Next();
    next.Next();
  }
  ASSERT_TRUE(w.Queue(late.Next(), QStringLiteral("late.xml")));
  ASSERT_TRUE(w.Queue(next.Next(), QStringLiteral("next.xml")));
  const road::TInboxRun after = w.ProcessInbox();
  EXPECT_EQ(after.Claimed, 2);
  EXPECT_EQ(after.Stored, 1);
  ASSERT_EQ(after.NotStored.size(), 1);
  EXPECT_TRUE(after.NotStored[0].startsWith(QStringLiteral("late.xml: ")));
  EXPECT_TRUE(after.NotStored[0].contains(QStringLiteral("This period is already closed")))
      << after.NotStored[0].toStdString();
  EXPECT_EQ(Scalar(w, QStringLiteral("SELECT COUNT(*) FROM Documents")), kDocuments + 1);

  // The closed returns keep their totals.
  ExpectSameTotals(QStringLiteral("BE"), expected,
                   Totals(QStringLiteral("BE"), w.CalculateReturn(company, laBE, start, end)));
}

}  // namespace
