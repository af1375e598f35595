// The road's quarter as the listings and the Intrastat return read it: a company registered in
// Belgium and the Netherlands whose intra-EU supplies are listed and whose goods lines are
// declared, generated documents taken down the road into the embedded warehouse (and into a MySQL
// warehouse on the test command's server), then the EC
// sales listings and the Belgian local listing calculated by the listing models and the
// Intrastat returns by the Intrastat model, each through the program's warehouse sources, and
// their sums per partner and per goods code checked against sums worked out from the documents;
// the Belgian and Dutch Intrastat returns are also checked against the stored Intrastat lines,
// summed by plain SQL, and written in their national files, which must hold the same figures.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <map>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "foundation/date_time.h"
#include "foundation/listing_queries.h"
#include "intrastat/files/idep_text_iris_files.h"
#include "intrastat/lines/intrastat_line.h"
#include "intrastat/returns/intrastat_return.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/formats/xml/ec_listing_xml.h"
#include "listings/local_listing/local_listing.h"
#include "platform/user_interface.h"
#include "platform/xml_dom.h"
#include "reporting_document/binding/reporting_company.h"
#include "sql/query.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/golden_file.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"
#include "tests/support/reporting_document_generator.h"
#include "warehouse/data_sources/warehouse_data_sources.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 2026;
constexpr int kDocuments = 60;

// The settings of the listing dialog as its "name=value" lines; a date as its serial number.
QStringList DialogSettings(std::initializer_list<std::pair<const char*, QString>> Values) {
  QStringList list;
  for (const auto& [name, value] : Values) list << QString::fromLatin1(name) + u'=' + value;
  return list;
}
QString Serial(int Year, int Month, int Day) { return QString::number(EncodeDate(Year, Month, Day), 'f', 0); }

// A VAT number without its country prefix, as listings may carry either form.
QString Bare(const QString& VATNumber) {
  QString n = VATNumber.trimmed().toUpper();
  n.remove(u' ');
  if (n.size() > 2 && n[0].isLetter() && n[1].isLetter()) n.remove(0, 2);
  return n;
}

// (country, partner number) -> amount; (country, flow, goods code) -> value and net mass.
using TPartnerSums = std::map<std::pair<QString, QString>, double>;
using TGoodsKey = std::tuple<QString, QString, QString>;
struct TGoodsSums {
  double Value = 0;
  double Mass = 0;
};
using TGoodsTotals = std::map<TGoodsKey, TGoodsSums>;

// What the documents must give, read off their lines: an intra-EU supply (line flow type ICS) is
// listed in the country of its VAT code under the customer's number with its amount in euros,
// negative on a credit note; a domestic Belgian sale goes into the Belgian local listing the
// same way; a goods line of an intra-EU supply or acquisition is declared in the country of its
// VAT code, as a dispatch or an arrival, with its value and net mass, lowered by a credit note.
struct TExpected {
  TPartnerSums ECListing;
  TPartnerSums LocalListing;
  TGoodsTotals Intrastat;

  void Add(const TGeneratedDocument& Document) {
    const bool credit = Document.DocumentType >= 2;
    const double sign = credit ? -1 : 1;
    for (const auto& line : Document.Lines) {
      const double amount = sign * line.ExclVAT.at(0);
      if (Document.Sale && line.FlowType == QLatin1String("ICS"))
        ECListing[{line.Country, Bare(Document.Partner.VATNumber)}] += amount;
      if (Document.Sale && line.Country == QLatin1String("BE") && Document.Partner.Country == QLatin1String("BE"))
        LocalListing[{line.Country, Bare(Document.Partner.VATNumber)}] += amount;
      if (!line.IntrastatCode.isEmpty()) {
        TGoodsSums& sums = Intrastat[{line.Country, Document.Sale ? QStringLiteral("dispatch") : QStringLiteral("arrival"),
                                      line.IntrastatCode}];
        sums.Value += amount;
        sums.Mass += sign * line.NetMass;
      }
    }
  }
};

std::string Name(const std::pair<QString, QString>& key) { return (key.first + u' ' + key.second).toStdString(); }
std::string Name(const TGoodsKey& key) {
  return (std::get<0>(key) + u' ' + std::get<1>(key) + u' ' + std::get<2>(key)).toStdString();
}

template <typename TKey>
void ExpectSameSums(const std::map<TKey, double>& Expected, const std::map<TKey, double>& Calculated,
                    const char* What) {
  EXPECT_FALSE(Expected.empty()) << "the seed's documents give no " << What;
  for (const auto& [key, value] : Expected) {
    const auto it = Calculated.find(key);
    EXPECT_TRUE(it != Calculated.end()) << What << " lacks " << Name(key);
    if (it != Calculated.end()) {
      EXPECT_NEAR(it->second, value, 0.005) << What << " of " << Name(key);
    }
  }
  for (const auto& [key, value] : Calculated) {
    if (!Expected.count(key)) {
      EXPECT_NEAR(value, 0, 0.005) << What << " has an unexpected line for " << Name(key);
    }
  }
}

// What one flow of an Intrastat return declares: invoice value, statistical value, net mass and
// the number of its lines. A file that writes whole units gives Tolerance per line.
struct TFlowTotal {
  double Value = 0;
  double Statistical = 0;
  double Mass = 0;
  int Lines = 0;
  double Tolerance = 0.005;
  bool HasStatistical = true;  // false for a file without statistical values

  void Add(double V, double S, double M) {
    Value += V;
    Statistical += S;
    Mass += M;
    ++Lines;
  }
  void Add(const TFlowTotal& Other) {
    Value += Other.Value;
    Statistical += Other.Statistical;
    Mass += Other.Mass;
    Lines += Other.Lines;
  }
};
// (country, "dispatch" or "arrival") -> the flow's totals.
using TFlowTotals = std::map<std::pair<QString, QString>, TFlowTotal>;

QString FlowName(TIntrastatReportType Type) {
  return Type == it_Sales ? QStringLiteral("dispatch") : Type == it_Purchase ? QStringLiteral("arrival")
                                                                             : QStringLiteral("correction");
}

// The stored Intrastat lines of the company's documents, summed per declaring country and flow
// straight from the warehouse tables; the lines are counted as the declaration counts them, one
// per goods code, partner, partner's VAT number, origin, nature of transaction, delivery term,
// mode of transport and units.
TFlowTotals StoredIntrastatTotals(TEngineWarehouseDataModule& Module, int Company) {
  const QString from = QStringLiteral(
      "FROM (Intrastat INNER JOIN [Intrastat Lines] ON [Intrastat Lines].[Intrastat ID] = Intrastat.ID) "
      "INNER JOIN Documents ON Documents.ID = Intrastat.[Document ID] WHERE Documents.[User ID] = %1 ")
                           .arg(Company);
  TFlowTotals totals;
  auto flow = [](int Type) { return Type == 1 ? QStringLiteral("dispatch") : QStringLiteral("arrival"); };
  QSqlQuery sums(Module.EngineWarehouseConnection().Database());
  const TDatabaseType dialect = Module.GetDatabaseType();
  EXPECT_TRUE(sums.exec(TQuery::FormatQuery(QStringLiteral("SELECT Intrastat.Country, Intrastat.[Reporting Type], "
                                                           "SUM([Intrastat Lines].[Commercial Value]), "
                                                           "SUM([Intrastat Lines].[Statistical Value]), "
                                                           "SUM([Intrastat Lines].Quantity1) ") +
                                                from + QStringLiteral("GROUP BY Intrastat.Country, Intrastat.[Reporting Type]"),
                                            dialect)))
      << sums.lastError().text().toStdString();
  while (sums.next()) {
    TFlowTotal& total = totals[{sums.value(0).toString(), flow(sums.value(1).toInt())}];
    total.Value = sums.value(2).toDouble();
    total.Statistical = sums.value(3).toDouble();
    total.Mass = sums.value(4).toDouble();
  }
  QSqlQuery keys(Module.EngineWarehouseConnection().Database());
  EXPECT_TRUE(keys.exec(TQuery::FormatQuery(
      QStringLiteral("SELECT Country, [Reporting Type], COUNT(*) FROM (SELECT DISTINCT Intrastat.Country, "
                     "Intrastat.[Reporting Type], [Intrastat Lines].[Intrastat Code], "
                     "CASE WHEN Intrastat.[Reporting Type] = 1 THEN Intrastat.[Country Arrival] "
                     "ELSE Intrastat.[Country Dispatch] END, "
                     "CASE WHEN Intrastat.[Reporting Type] = 1 THEN Intrastat.[VAT Number Customer] "
                     "ELSE Intrastat.[VAT Number Supplier] END, [Intrastat Lines].[Country Origin], "
                     "Intrastat.[Transaction Type], [Intrastat Lines].[Delivery Condition], "
                     "[Intrastat Lines].[Mode Of Transport], [Intrastat Lines].Unit1, [Intrastat Lines].Unit2 ") +
          from + QStringLiteral(") AS declared GROUP BY Country, [Reporting Type]"),
      dialect)))
      << keys.lastError().text().toStdString();
  while (keys.next()) totals[{keys.value(0).toString(), flow(keys.value(1).toInt())}].Lines = keys.value(2).toInt();
  return totals;
}

// A number of an IDEP column, written with a decimal comma; an empty column is 0.
double IDEPNumber(const QString& Column) { return Column.isEmpty() ? 0 : QString(Column).replace(u',', u'.').toDouble(); }

QStringList FileLines(const QString& FileName) {
  QStringList lines = QString::fromLatin1(dovrin::test::ReadFileBytes(FileName)).split(u'\n');
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The rows of an IDEP file under its title row: net mass in column 9, invoice value in 12 and
// statistical value in 13, each column followed by a tab.
TFlowTotal IDEPFileTotals(const QString& FileName) {
  TFlowTotal total;
  const QStringList lines = FileLines(FileName);
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList columns = lines[i].split(u'\t');
    EXPECT_EQ(columns.size(), 23) << lines[i].toStdString();
    if (columns.size() < 13) continue;
    total.Add(IDEPNumber(columns[11]), IDEPNumber(columns[12]), IDEPNumber(columns[8]));
  }
  return total;
}

// The detail records of a CBS IRIS file between its header ("9801") and trailer ("9899"): the
// flow digit at position 7, the signed net mass at 49 to 59 and the signed invoice value at 71
// to 81, both in whole units; the file has no statistical value.
TFlowTotal IRISFileTotals(const QString& FileName, TIntrastatReportType Type, TDateTime Start) {
  TFlowTotal total;
  total.HasStatistical = false;
  const QStringList lines = FileLines(FileName);
  if (lines.isEmpty()) return total;
  EXPECT_TRUE(lines.first().startsWith(QLatin1String("9801")));
  EXPECT_EQ(lines.first().mid(16, 6), SerialToDate(Start).toString(QStringLiteral("yyyyMM")));
  EXPECT_TRUE(lines.last().startsWith(QLatin1String("9899")));
  for (int i = 1; i + 1 < lines.size(); ++i) {
    const QString& r = lines[i];
    EXPECT_EQ(r.size(), 116) << r.toStdString();
    EXPECT_EQ(r.mid(6, 1), Type == it_Sales ? QStringLiteral("7") : QStringLiteral("6")) << r.toStdString();
    const auto signedNumber = [&r](int Position) {
      return (r.mid(Position - 1, 1) == QLatin1String("-") ? -1 : 1) * r.mid(Position, 10).toDouble();
    };
    total.Add(signedNumber(71), 0, signedNumber(49));
    total.Tolerance += 0.5;
  }
  return total;
}

void ExpectSameTotals(const TFlowTotals& Stored, const TFlowTotals& Declared, const char* What) {
  EXPECT_FALSE(Stored.empty()) << "the seed's documents give no Intrastat lines";
  for (const auto& [key, stored] : Stored) {
    const auto it = Declared.find(key);
    const std::string name = Name(key);
    if (it == Declared.end()) {
      ADD_FAILURE() << What << " lacks " << name;
      continue;
    }
    const TFlowTotal& declared = it->second;
    EXPECT_EQ(declared.Lines, stored.Lines) << What << ", lines of " << name;
    EXPECT_NEAR(declared.Value, stored.Value, declared.Tolerance) << What << ", invoice value of " << name;
    EXPECT_NEAR(declared.Mass, stored.Mass, declared.Tolerance) << What << ", net mass of " << name;
    if (declared.HasStatistical) {
      EXPECT_NEAR(declared.Statistical, stored.Statistical, declared.Tolerance) << What << ", statistical value of " << name;
    }
  }
  for (const auto& [key, declared] : Declared)
    if (!Stored.count(key)) {
      EXPECT_EQ(declared.Lines, 0) << What << " has lines for " << Name(key);
    }
}

// The quarter down the road; with Intrastat// The quarter down the road; with Intrastat the goods lines are declared and the Intrastat
// returns checked too.
void RunQuarter(bool Intrastat, const road::TWarehouseKind& Kind) {
  std::unique_ptr<dovrin::test::ServerDatabase> server;
  const std::unique_ptr<road::TRoadWarehouse> road = road::NewRoadWarehouse(Kind, server);
  if (server) DOVRIN_REQUIRE_SERVER_DATABASE(*server);
  road::TRoadWarehouse& w = *road;
  if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();

  TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 4, 1), QDate(2021, 6, 30));
  const int company = w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  // Intra-EU supplies, goods and services, are listed; goods supplies and acquisitions declared.
  w.FileReportingLines(Intrastat);
  w.SetSetting(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("1"));
  // A credit note lowers the flow it corrects instead of making a correction line.
  w.SetSetting(rsBalanceCorrections, QStringLiteral("1"));

  TExpected expected;
  bool creditSupply = false;
  for (int i = 0; i < kDocuments; ++i) {
    const TGeneratedDocument document = generator.Next();
    ASSERT_TRUE(w.Queue(document, QStringLiteral("doc%1.xml").arg(i + 1)));
    expected.Add(document);
    if (!Intrastat) expected.Intrastat.clear();
    if (document.DocumentType == 2)
      for (const auto& line : document.Lines) creditSupply = creditSupply || line.FlowType == QLatin1String("ICS");
  }
  // The seed gives a credit note on an intra-EU supply, whose listed amount turns negative.
  ASSERT_TRUE(creditSupply);
  const road::TInboxRun run = w.ProcessInbox();
  ASSERT_EQ(run.Stored, kDocuments) << run.NotStored.join(u'\n').toStdString();

  const TDateTime start = EncodeDate(2021, 4, 1), end = EncodeDate(2021, 6, 30);
  SetListingQueriesFactory([&w] { return NewWarehouseListingQueries(&w.Module(), false); });
  struct TFactoryReset {
    ~TFactoryReset() { SetListingQueriesFactory({}); }
  } reset;

  TPartnerSums ecListing;
  TECListing listing;
  listing.SetUserID(company);
  listing.SetStartDate(start);
  listing.SetEndDate(end);
  for (TCountry country : {laBE, laNL}) {
    listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, country, false);
    for (int i = 1; i <= listing.GetNumberOfLines(country); ++i) {
      const TICListingLine* line = listing.GetLine(country, i);
      ecListing[{country == laBE ? QStringLiteral("BE") : QStringLiteral("NL"), Bare(line->VATNumber)}] += line->Amount;
    }
  }
  ExpectSameSums(expected.ECListing, ecListing, "the EC sales listing");

  // The Belgian message of the quarter carries each partner's amount in cents, and their sum.
  qint64 belgianCents = 0;
  int belgianPartners = 0;
  for (const auto& [key, amount] : expected.ECListing) {
    if (key.first != QLatin1String("BE")) continue;
    belgianCents += qRound64(amount * 100);
    ++belgianPartners;
  }
  const QStringList settings = DialogSettings({{"EditYear", QStringLiteral("2021")},
                                               {"EditReturnYear", QStringLiteral("2021")},
                                               {"cboQuarter", QStringLiteral("1")},
                                               {"EditVATNumber", generator.Reporter().VATNumber},
                                               {"EditName", generator.Reporter().Name},
                                               {"EditCompanyName", generator.Reporter().Name},
                                               {"EditAddress", generator.Reporter().Address},
                                               {"EditZip", generator.Reporter().ZIP},
                                               {"EditCity", generator.Reporter().City},
                                               {"EditContactName", QStringLiteral("Road")},
                                               {"EditReferenceNr", QStringLiteral("ROAD-2021-2")},
                                               {"DateTimePickerStartDate", Serial(2021, 4, 1)},
                                               {"DateTimePickerEndDate", Serial(2021, 6, 30)},
                                               {"DateTimePickerSubscriptionDate", Serial(2021, 7, 10)},
                                               {"ReturnCountry", QStringLiteral("BE")}});
  QByteArray message;
  GetAsXML(listing, laBE, &settings, message);
  TDomDocument parsed;
  ASSERT_TRUE(parsed.LoadXmlBytes(message)) << parsed.ParseError().Reason.toStdString();
  const TDomNode declarant = parsed.SelectSingleNode(QStringLiteral("//*[local-name()='DeclarantList']"));
  ASSERT_FALSE(declarant.IsNull()) << message.toStdString();
  EXPECT_EQ(declarant.GetAttribute(QStringLiteral("AmountSum")).toLongLong(), belgianCents);
  EXPECT_EQ(declarant.GetAttribute(QStringLiteral("ClientNbr")).toInt(), belgianPartners);
  qint64 clientCents = 0;
  for (const TDomNode& amount :
       parsed.SelectNodes(QStringLiteral("//*[local-name()='ClientList']/*[local-name()='Amount']")))
    clientCents += amount.Text().toLongLong();
  EXPECT_EQ(clientCents, belgianCents);

  TPartnerSums localListing;
  TLocalListing local;
  local.SetUserID(company);
  local.SetStartDate(start);
  local.SetEndDate(end);
  local.CalculateListing(nullptr, locSales, laBE);
  for (int i = 1; i <= local.GetNumberOfLines(laBE); ++i) {
    const TLocalListingLine* line = local.GetLine(laBE, i);
    localListing[{QStringLiteral("BE"), Bare(line->VATNumberCustomer)}] += line->AmountExclVAT;
  }
  ExpectSameSums(expected.LocalListing, localListing, "the Belgian local listing");

  if (!Intrastat) return;
  dovrin::test::ScriptedUserInterface ui;
  TIntrastatReturn intrastat([&w] { return NewWarehouseIntrastatDataSource(&w.Module(), false); });
  intrastat.SetUserID(company);
  intrastat.SetStartDate(start);
  intrastat.SetEndDate(end);
  intrastat.CalculateIntrastatReturn(false, nullptr, nullptr);
  // A stored row that the calculation cannot take is shown to the user and left out.
  for (const TMessageDialogRequest& dialog : ui.Dialogs) ADD_FAILURE() << dialog.Text.toStdString();
  ui.Dialogs.clear();
  std::map<TGoodsKey, double> values, masses, expectedValues, expectedMasses;
  for (const auto& [key, sums] : expected.Intrastat) {
    expectedValues[key] = sums.Value;
    expectedMasses[key] = sums.Mass;
  }
  TFlowTotals calculated;
  for (TCountry country : {laBE, laNL}) {
    const QString code = CountryToCode(country);
    // Corrections are balanced into their flow, so the correction list stays empty.
    for (TIntrastatReportType type : {it_Sales, it_Purchase, it_Correction}) {
      for (int i = 1; i <= intrastat.GetNumberOfLines(country, type); ++i) {
        const TIntrastatLine* line = intrastat.GetLine(country, i, type);
        const TGoodsKey key{code, FlowName(type), line->GetIntrastatCode()};
        values[key] += line->CommercialValue;
        masses[key] += line->Quantity1;
        calculated[{code, FlowName(type)}].Add(line->CommercialValue, line->StatisticalValue, line->Quantity1);
      }
    }
  }
  ExpectSameSums(expectedValues, values, "the Intrastat values");
  ExpectSameSums(expectedMasses, masses, "the Intrastat net masses");

  // The returns hold what the warehouse stored, line for line of their statistical keys.
  const TFlowTotals stored = StoredIntrastatTotals(w.Module(), company);
  ExpectSameTotals(stored, calculated, "the Intrastat return");
  for (const char* country : {"BE", "NL"})
    for (const char* flow : {"dispatch", "arrival"}) {
      const auto it = stored.find({QLatin1String(country), QLatin1String(flow)});
      EXPECT_TRUE(it != stored.end() && it->second.Lines > 0) << "the seed declares no " << country << ' ' << flow;
    }

  // Each return written in its national file: the Belgian IDEP table and the Dutch CBS IRIS
  // records carry the same figures. The IDEP table has no room for a line without a positive
  // value or quantity (a credit note larger than what it corrects): it leaves such lines out
  // and tells the user their sum.
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("intrastat-files"));
  TReportingCompany details;
  NewWarehouseIntrastatDataSource(&w.Module(), false)->GetCompany(company, details);
  TIntrastatIDEPFiles files(intrastat);
  TFlowTotals written;
  for (TIntrastatReportType type : {it_Sales, it_Purchase}) {
    const QString idep = folder + QStringLiteral("/IDEP_BE_%1.txt").arg(FlowName(type));
    TFlowTotal leftOut;
    double leftOutSum = 0;
    for (int i = 1; i <= intrastat.GetNumberOfLines(laBE, type); ++i) {
      const TIntrastatLine* line = intrastat.GetLine(laBE, i, type);
      if (line->CommercialValue > 0 && (line->Quantity1 > 0 || line->Quantity2 > 0)) continue;
      leftOut.Add(line->CommercialValue, line->StatisticalValue, line->Quantity1);
      leftOutSum += std::fabs(line->CommercialValue);
    }
    files.SaveAsIDEPFile(laBE, type, idep);
    if (leftOut.Lines == 0) {
      for (const TMessageDialogRequest& dialog : ui.Dialogs) ADD_FAILURE() << dialog.Text.toStdString();
    } else {
      EXPECT_EQ(ui.Dialogs.size(), 1u);
      for (const TMessageDialogRequest& dialog : ui.Dialogs)
        EXPECT_TRUE(dialog.Text.contains(
            QStringLiteral("Sum of removed negative values: %1").arg(leftOutSum, 0, 'f', 2)))
            << dialog.Text.toStdString();
    }
    ui.Dialogs.clear();
    TFlowTotal& idepTotals = written[{QStringLiteral("BE"), FlowName(type)}];
    idepTotals = IDEPFileTotals(idep);
    idepTotals.Add(leftOut);
    const QString iris = folder + QStringLiteral("/IRIS_NL_%1.txt").arg(FlowName(type));
    files.SaveAsCBSIRISFileNL(type, details, iris);
    written[{QStringLiteral("NL"), FlowName(type)}] = IRISFileTotals(iris, type, start);
  }
  ExpectSameTotals(stored, written, "the Intrastat files");
}

class ReportingLinesRoad : public ::testing::TestWithParam<road::TWarehouseKind> {};

TEST_P(ReportingLinesRoad, AQuartersListingsEqualItsDocuments) { RunQuarter(false, GetParam()); }

TEST_P(ReportingLinesRoad, AQuartersIntrastatReturnsEqualItsDocuments) { RunQuarter(true, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Warehouses, ReportingLinesRoad,
                         ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
