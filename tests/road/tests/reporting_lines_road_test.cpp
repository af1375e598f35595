// The road's quarter as the listings and the Intrastat return read it: a company registered in
// Belgium and the Netherlands whose intra-EU supplies are listed and whose goods lines are
// declared, generated documents taken down the road into the embedded warehouse, then the EC
// sales listings and the Belgian local listing calculated by the listing models and the
// Intrastat returns by the Intrastat model, each through the program's warehouse sources, and
// their sums per partner and per goods code checked against sums worked out from the documents.

#include <gtest/gtest.h>

#include <map>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "foundation/date_time.h"
#include "foundation/listing_queries.h"
#include "intrastat/lines/intrastat_line.h"
#include "intrastat/returns/intrastat_return.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/formats/xml/ec_listing_xml.h"
#include "listings/local_listing/local_listing.h"
#include "platform/xml_dom.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/qt_printers.h"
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

// The quarter down the road; with Intrastat the goods lines are declared and the Intrastat
// returns checked too.
void RunQuarter(bool Intrastat) {
  road::TRoadWarehouse w;
  if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();

  TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 4, 1), QDate(2021, 6, 30));
  const int company = w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  // Intra-EU supplies, goods and services, are listed; goods supplies and acquisitions declared.
  w.Module().ExecuteQuery(QStringLiteral(
      "UPDATE ReportingCombinations SET QuarterlySalesListing = 1 WHERE VATCode IN ('BEICS', 'BESER', 'NLICS', "
      "'NLSER')"));
  if (Intrastat) {
    w.Module().ExecuteQuery(
        QStringLiteral("UPDATE ReportingCombinations SET IntrastatOutgoing = 1 WHERE VATCode IN ('BEICS', 'NLICS')"));
    w.Module().ExecuteQuery(
        QStringLiteral("UPDATE ReportingCombinations SET IntrastatIncoming = 1 WHERE VATCode IN ('BEICA', 'NLICA')"));
  }
  NoteReportingCombinationsChanged();
  w.SetSetting(rsAutoFillReportingIntrastat, Intrastat ? QStringLiteral("1") : QStringLiteral("0"));
  w.SetSetting(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("1"));
  // A credit note lowers the flow it corrects instead of making a correction line.
  w.SetSetting(rsBalanceCorrections, QStringLiteral("1"));
  // A supply to a customer registered in the listing country itself is listed, not refused.
  w.SetSetting(rsCheckCountryVATNumberForQSL, QStringLiteral("0"));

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
  TIntrastatReturn intrastat([&w] { return NewWarehouseIntrastatDataSource(&w.Module(), false); });
  intrastat.SetUserID(company);
  intrastat.SetStartDate(start);
  intrastat.SetEndDate(end);
  intrastat.CalculateIntrastatReturn(false, nullptr, nullptr);
  std::map<TGoodsKey, double> values, masses, expectedValues, expectedMasses;
  for (const auto& [key, sums] : expected.Intrastat) {
    expectedValues[key] = sums.Value;
    expectedMasses[key] = sums.Mass;
  }
  for (TCountry country : {laBE, laNL}) {
    const QString code = country == laBE ? QStringLiteral("BE") : QStringLiteral("NL");
    // Corrections are balanced into their flow, so the correction list stays empty.
    for (TIntrastatReportType type : {it_Sales, it_Purchase, it_Correction}) {
      const QString flow = type == it_Sales      ? QStringLiteral("dispatch")
                           : type == it_Purchase ? QStringLiteral("arrival")
                                                 : QStringLiteral("correction");
      for (int i = 1; i <= intrastat.GetNumberOfLines(country, type); ++i) {
        const TIntrastatLine* line = intrastat.GetLine(country, i, type);
        const TGoodsKey key{code, flow, line->GetIntrastatCode()};
        values[key] += line->CommercialValue;
        masses[key] += line->Quantity1;
      }
    }
  }
  ExpectSameSums(expectedValues, values, "the Intrastat values");
  ExpectSameSums(expectedMasses, masses, "the Intrastat net masses");
}

TEST(ReportingLinesRoad, AQuartersListingsEqualItsDocuments) { RunQuarter(false); }

// Not yet: the goods lines' documents are refused on the way. Their auto-filled Intrastat
// returns lack the countries of dispatch and arrival that the generated lines carry
// ("CountryArrival or LineCountryArrival is required"), the goods codes are unknown to the
// empty reference tables of the road's warehouse ("Invalid intrastat code"), and a Dutch supply
// line to a Dutch customer declares a dispatch whose country of arrival is its own.
TEST(ReportingLinesRoad, DISABLED_AQuartersIntrastatReturnsEqualItsDocuments) { RunQuarter(true); }

}  // namespace
