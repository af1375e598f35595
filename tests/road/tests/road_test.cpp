// The engine's road end to end on a temporary embedded warehouse, and on a MySQL warehouse on the
// test command's server: a company registered in Belgium and the Netherlands, fifty generated
// documents of one quarter queued in the database inbox, claimed, validated and auto-filled,
// stored; the Belgian and Dutch returns of the quarter
// calculated and checked against totals worked out from the documents and the country tables,
// then closed; a later document for the closed quarter is refused, one for the next quarter is
// not.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>

#include "foundation/date_time.h"
#include "sql/query.h"
#include "tests/road/expected_return_boxes.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/qt_printers.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 2021;
constexpr int kDocuments = 50;

int Scalar(road::TRoadWarehouse& w, const QString& sql) {
  QSqlQuery q(w.Module().EngineWarehouseConnection().Database());
  return q.exec(TQuery::FormatQuery(sql, w.Module().GetDatabaseType())) && q.next() ? q.value(0).toInt() : -1;
}

class Road : public ::testing::TestWithParam<road::TWarehouseKind> {
 protected:
  void SetUp() override {
    warehouse_ = road::NewRoadWarehouse(GetParam(), server_);
    if (server_) DOVRIN_REQUIRE_SERVER_DATABASE(*server_);
    if (const QStringList missing = warehouse_->MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  }
  std::unique_ptr<dovrin::test::ServerDatabase> server_;
  std::unique_ptr<road::TRoadWarehouse> warehouse_;
};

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

TEST_P(Road, AQuarterFromTheInboxToItsClosedReturns) {
  road::TRoadWarehouse& w = *warehouse_;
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
  EXPECT_EQ(Scalar(w, QStringLiteral("SELECT COUNT(*) FROM VATReturnHistory")), int(belgian.size() + dutch.size()));

  // One more document of the closed quarter is refused; the first of the next quarter is not.
  // Both take invoice numbers past those already used.
  TReportingDocumentGenerator late = QuarterGenerator(QDate(2021, 2, 15), QDate(2021, 2, 15));
  TReportingDocumentGenerator next = QuarterGenerator(QDate(2021, 4, 1), QDate(2021, 4, 1));
  for (int i = 0; i < kDocuments; ++i) late.Next();
  for (int i = 0; i < kDocuments + 2; ++i) next.Next();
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

  // Set not to show the closed period as an error, auto-fill still stops and the document is
  // not stored, without its boxes or otherwise.
  w.SetSetting(rsPeriodalreadyblocked_Showerror, QStringLiteral("0"));
  ASSERT_TRUE(w.Queue(late.Next(), QStringLiteral("late-quiet.xml")));
  const road::TInboxRun quiet = w.ProcessInbox();
  EXPECT_EQ(quiet.Claimed, 1);
  EXPECT_EQ(quiet.Stored, 0);
  EXPECT_EQ(Scalar(w, QStringLiteral("SELECT COUNT(*) FROM Documents")), kDocuments + 1);

  // The closed returns keep their totals.
  ExpectSameTotals(QStringLiteral("BE"), expected,
                   Totals(QStringLiteral("BE"), w.CalculateReturn(company, laBE, start, end)));
}

// One invoice line's document, as the bookkeeping delivers it, with a value set per currency.
struct TValueSet {
  const char* Currency;
  double ExclVAT;
  double VAT;
};

QString LineDocument(int Number, int DocumentType, const char* VATCode, const char* FlowType, double Rate,
                     const char* LineCountry, const char* PartnerCountry, const std::vector<TValueSet>& Sets) {
  const bool sale = DocumentType == 0 || DocumentType == 2;
  const QString partner = QStringLiteral(
                              "<UserID>P%1</UserID><Name>Partner %1</Name><Address>Street 1</Address><ZIP>1000</ZIP>"
                              "<City>Town</City><Country>%2</Country>")
                              .arg(Number)
                              .arg(QLatin1String(PartnerCountry));
  QString values, lineValues, basis, vat;
  for (const TValueSet& set : Sets) {
    values += QStringLiteral(
                  "<InvoiceValues><Currency>%1</Currency><TotalValueExclVAT>%2</TotalValueExclVAT>"
                  "<TotalValue>%3</TotalValue></InvoiceValues>")
                  .arg(QLatin1String(set.Currency))
                  .arg(set.ExclVAT, 0, 'f', 2)
                  .arg(set.ExclVAT + set.VAT, 0, 'f', 2);
    lineValues += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT>").arg(set.ExclVAT, 0, 'f', 2);
    basis += QStringLiteral("<ValueTaxableBasis>%1</ValueTaxableBasis>").arg(set.ExclVAT, 0, 'f', 2);
    vat += QStringLiteral("<ValueVAT>%1</ValueVAT>").arg(set.VAT, 0, 'f', 2);
  }
  return QStringLiteral(
             "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-05-10</TransactionDate>"
             "<InvoiceProperties><InvoiceNumber>L-%1</InvoiceNumber><InvoiceDate>2021-05-10</InvoiceDate>"
             "<SupplierID>%2</SupplierID>%3<CountryVATNumberUsedBySupplier>%4</CountryVATNumberUsedBySupplier>"
             "<CustomerID>%5</CustomerID>%6<CountryVATNumberUsedByCustomer>%7</CountryVATNumberUsedByCustomer>"
             "<DocumentType>%8</DocumentType>%9<InvoiceLines><Description>Goods</Description>%10%11%12"
             "<AppliedVATRate>%13</AppliedVATRate><LineFlowType>%14</LineFlowType><LineVATCode>%15</LineVATCode>"
             "<Flow>%16</Flow><CountryMainTransaction>%17</CountryMainTransaction><Quantity>1.00</Quantity>"
             "<Unit>PCE</Unit></InvoiceLines></InvoiceProperties>"
             "<ZarnUUID>{5D1C4A2E-0000-4222-8333-%18}</ZarnUUID></ReportingDocument>")
      .arg(Number)
      .arg(sale ? QStringLiteral("REP1") : QStringLiteral("P%1").arg(Number),
           sale ? QString() : QStringLiteral("<SupplierData>") + partner + QStringLiteral("</SupplierData>"),
           QLatin1String(sale ? "BE" : PartnerCountry),
           sale ? QStringLiteral("P%1").arg(Number) : QStringLiteral("REP1"),
           sale ? QStringLiteral("<CustomerData>") + partner + QStringLiteral("</CustomerData>") : QString(),
           QLatin1String(sale ? PartnerCountry : "BE"))
      .arg(DocumentType)
      .arg(values, lineValues, basis, vat)
      .arg(Rate, 0, 'f', 2)
      .arg(QLatin1String(FlowType), QLatin1String(VATCode), sale ? QStringLiteral("OUT") : QStringLiteral("IN"),
           QLatin1String(LineCountry))
      .arg(Number, 12, 10, QLatin1Char('0'));
}

// A line's boxes as the store keeps them: "country box B|V value", sorted.
QStringList StoredBoxes(road::TRoadWarehouse& w, const QString& InvoiceNumber) {
  QSqlQuery q(w.Module().EngineWarehouseConnection().Database());
  q.exec(TQuery::FormatQuery(
      QStringLiteral("SELECT r.Country, r.[Box Name], r.[Box Type], Sum(r.[Box Value]) FROM [VAT Returns] r JOIN "
                     "[Invoice Properties] p ON p.[Document ID] = r.[Document ID] WHERE p.[Invoice Number] = '%1' "
                     "GROUP BY r.Country, r.[Box Name], r.[Box Type]")
          .arg(InvoiceNumber),
      w.Module().GetDatabaseType()));
  QStringList boxes;
  while (q.next())
    boxes << QStringLiteral("%1 %2 %3 %4")
                 .arg(q.value(0).toString(), q.value(1).toString(),
                      q.value(2).toInt() ? QStringLiteral("V") : QStringLiteral("B"))
                 .arg(q.value(3).toDouble(), 0, 'f', 2);
  boxes.sort();
  return boxes;
}

// Single lines down the whole road; the boxes expected are read off the Belgian and Dutch
// tables by hand (combination, box list, amount rule of the box code's tens digit).
TEST_P(Road, LinesOfEachKindFillTheirBoxes) {
  road::TRoadWarehouse& w = *warehouse_;
  dovrin::test::TGeneratedParty reporter;
  reporter.Code = QStringLiteral("REP1");
  reporter.Name = QStringLiteral("Reporter NV");
  reporter.Country = QStringLiteral("BE");
  reporter.VATNumber = QStringLiteral("BE0123456749");
  w.AddReporter(reporter, {QStringLiteral("BE"), QStringLiteral("NL")});
  struct Case {
    const char* name;
    int type;
    const char* code;
    const char* flowType;
    double rate;
    const char* country;
    const char* partner;
    std::vector<TValueSet> sets;
    QStringList boxes;  // empty: the document is not stored
    const char* finding;
  } cases[] = {
      // Combination 4: 03=1, 54=11.
      {"sale", 0, "BEV21", "SAL", 21, "BE", "BE", {{"EUR", 100, 21}}, {"BE 03 B 100.00", "BE 54 V 21.00"}, nullptr},
      // Combination 12: 49=1, 64=11; a credit note's boxes keep the sign of the table.
      {"sales credit note",
       2,
       "BEV21",
       "SAL",
       21,
       "BE",
       "BE",
       {{"EUR", 100, 21}},
       {"BE 49 B 100.00", "BE 64 V 21.00"},
       nullptr},
      // Combination 22 from 2014: 86=1|81=41|81=61, 55=11|59=41; deductible VAT is the VAT.
      {"intra-EU acquisition",
       1,
       "BEICA",
       "ICA",
       21,
       "BE",
       "DE",
       {{"EUR", 200, 42}},
       {"BE 55 V 42.00", "BE 59 V 42.00", "BE 81 B 200.00", "BE 86 B 200.00"},
       nullptr},
      // Dutch combination 43: -4b=1, -4b=11|-5b=41.
      {"reverse-charge purchase credit note",
       3,
       "NLRCS",
       "ICA",
       21,
       "NL",
       "DE",
       {{"EUR", 100, 21}},
       {"NL 4b B -100.00", "NL 4b V -21.00", "NL 5b V -21.00"},
       nullptr},
      // Combination 6: 46=1.
      {"intra-EU supply", 0, "BEICS", "ICS", 0, "BE", "FR", {{"EUR", 350, 0}}, {"BE 46 B 350.00"}, nullptr},
      // Invoiced in dollars with a euro value set: the boxes take the euro amounts by the ratio of
      // the two ValueExclVAT (100 / 118.24), the VAT too (24.83 x 100 / 118.24 = 21.00).
      {"second currency",
       0,
       "BEV21",
       "SAL",
       21,
       "BE",
       "BE",
       {{"USD", 118.24, 24.83}, {"EUR", 100, 21}},
       {"BE 03 B 100.00", "BE 54 V 21.00"},
       nullptr},
      // Only dollars and no rate to the euro in the warehouse: the ledger's currency cannot be
      // made, a finding, nothing stored.
      {"missing rate",
       0,
       "BEV21",
       "SAL",
       21,
       "BE",
       "BE",
       {{"USD", 118.24, 24.83}},
       {},
       "First currency must be EUR, because a ledger is needed in BE."},
  };
  int number = 0;
  for (const Case& c : cases) {
    ++number;
    dovrin::test::TGeneratedDocument document;
    document.XML = LineDocument(number, c.type, c.code, c.flowType, c.rate, c.country, c.partner, c.sets);
    document.ReporterCode = QStringLiteral("REP1");
    ASSERT_TRUE(w.Queue(document, QStringLiteral("%1.xml").arg(QLatin1String(c.name))));
    const road::TInboxRun run = w.ProcessInbox();
    EXPECT_EQ(run.Stored, c.boxes.isEmpty() ? 0 : 1) << c.name << ": " << run.NotStored.join(u'\n').toStdString();
    EXPECT_EQ(StoredBoxes(w, QStringLiteral("L-%1").arg(number)), c.boxes) << c.name;
    if (c.finding) {
      ASSERT_EQ(run.NotStored.size(), 1) << c.name;
      EXPECT_TRUE(run.NotStored[0].contains(QLatin1String(c.finding))) << run.NotStored[0].toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Warehouses, Road, ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
