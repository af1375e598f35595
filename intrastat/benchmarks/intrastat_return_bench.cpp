// A German Intrastat return of 100,000 lines calculated from an in-memory data source and
// written as the INSTAT/XML file and the German fixed-width file, against the bare baselines of
// the same run: the same rows read into plain records, the same document built and saved with
// bare libxml2, and the same records formatted and written with a bare file write. Prints time
// and peak memory of each and their ratios.

#include "intrastat/files/fixed_width_files_de_fi_gr.h"
#include "intrastat/returns/intrastat_return.h"
#include "intrastat/xml/instat_xml_files.h"
#include "platform/numeric_locale.h"
#include "reporting_document/binding/reporting_company.h"
#include "tests/support/stopwatch.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The number of lines; DOVRIN_BENCH_LINES asks for another one.
const int kLines = qEnvironmentVariableIsSet("DOVRIN_BENCH_LINES") ? qEnvironmentVariableIntValue("DOVRIN_BENCH_LINES") : 100000;

// One stored Intrastat line as the warehouse's statement gives it.
struct TRawRow {
  QString Code, Description, Unit1, Unit2, Delivery, Region, Harbour, Customer;
  double Quantity1 = 0, Quantity2 = 0, Value = 0, Statistical = 0;
  int Mode = 3, TransactionType = 0;
  TCountry Arrival = laFR, Origin = laCN;
};

std::vector<TRawRow> MakeRows() {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> amount(1, 50000);
  const TCountry partners[] = {laFR, laNL, laBE, laIT, laES, laAT, laPL, laCZ};
  const char* terms[] = {"EXW", "FCA", "DAP", "DDP", "CIF"};
  const int modes[] = {1, 2, 3, 4, 5};
  std::vector<TRawRow> rows(kLines);
  for (int i = 0; i < kLines; ++i) {
    TRawRow& r = rows[static_cast<std::size_t>(i)];
    r.Code = QStringLiteral("%1").arg(10000000 + i * 7 % 89999999);
    r.Description = QStringLiteral("Goods of kind %1 & co").arg(i % 997);
    r.Unit1 = QStringLiteral("kg");
    r.Unit2 = i % 4 == 0 ? QStringLiteral("p/st") : QString();
    r.Delivery = QString::fromLatin1(terms[i % 5]);
    r.Region = QStringLiteral("%1").arg(1 + i % 16, 2, 10, QLatin1Char('0'));
    r.Customer = QStringLiteral("FR%1").arg(10000000000LL + i);
    r.Quantity1 = std::round(amount(random)) / 10;
    r.Quantity2 = i % 4 == 0 ? std::round(amount(random) / 100) : 0;
    r.Value = std::round(amount(random) * 100) / 100;
    r.Statistical = r.Value * 1.02;
    r.Mode = modes[i % 5];
    r.TransactionType = i % 9 == 0 ? 1 : 0;
    r.Arrival = partners[i % 8];
    r.Origin = i % 3 == 0 ? laCN : laDE;
  }
  return rows;
}

class TRawRowSource : public IIntrastatDataSource {
 public:
  explicit TRawRowSource(const std::vector<TRawRow>& Rows) : FRows(Rows) {}
  void GetIntrastat(int, TDateTime, TDateTime, TIntrastatQueryRowList& Lines, bool, const TIntrastatLine*,
                    const QString&, int, ICalculationProgress*, TCountry) override {
    Lines.reserve(FRows.size());
    for (const TRawRow& raw : FRows) {
      auto row = std::make_unique<TIntrastatQueryRow>();
      row->ParentLine->Country = laDE;
      row->ParentLine->ReportingType = 1;
      row->ParentLine->TransactionType = raw.TransactionType;
      row->ParentLine->CountryArrival = raw.Arrival;
      row->ParentLine->VATNumberCustomer = raw.Customer;
      row->IntrastatCode = raw.Code;
      row->FAdditionalDescription = raw.Description;
      row->Quantity1 = raw.Quantity1;
      row->Quantity2 = raw.Quantity2;
      row->Unit1 = raw.Unit1;
      row->Unit2 = raw.Unit2;
      row->DeliveryCondition = raw.Delivery;
      row->ModeOfTransport = raw.Mode;
      row->CountryOrigin = raw.Origin;
      row->RegionDispatch = raw.Region;
      row->Currency = cuEUR;
      row->CommercialValue = raw.Value;
      row->StatisticalValue = raw.Statistical;
      Lines.push_back(std::move(row));
    }
  }
  void GetIntrastat_New(int, TDateTime, TDateTime, TCountry, TIntrastatReportType, TIntrastatLineList&, bool,
                        ICalculationProgress*) override {}
  void GetExtrastat(int, TDateTime, TDateTime, TCountry, TExtrastatReportType, TExtrastatLineList&, bool,
                    ICalculationProgress*) override {}
  void GetCompany(int, TReportingCompany& Company) override {
    Company.LoadFromXMLString(QStringLiteral("<CompanyData><Name>Bench GmbH</Name><VATNumber><VATNumber>DE123456789"
                                             "</VATNumber><VATNumberCountry>DE</VATNumberCountry></VATNumber></CompanyData>"));
  }

 private:
  const std::vector<TRawRow>& FRows;
};

// Resident memory in kB: the current figure and the peak since the last reset.
long StatusKB(const char* Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(Field, 0) == 0) return std::stol(line.substr(std::string(Field).size()));
  return 0;
}

struct TFigures {
  double Seconds = 0;
  double PeakMB = 0;  // growth of the resident set above its level at the start
};

// Memory freed by the phases before is given back first, so that each phase's peak is its own.
template <typename F>
TFigures Measure(F&& Work) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKB("VmRSS:");
  TFigures figures;
  figures.Seconds = dovrin::test::SecondsOf(Work);
  figures.PeakMB = std::max(0L, StatusKB("VmHWM:") - before) / 1024.0;
  return figures;
}

xmlNodePtr Text(xmlNodePtr Parent, const char* Name, const QByteArray& Value) {
  return xmlNewTextChild(Parent, nullptr, BAD_CAST Name, BAD_CAST Value.constData());
}

QByteArray Number(long long Value) { return QByteArray::number(Value); }

void Print(const char* What, const TFigures& Ours, const TFigures& Bare) {
  std::printf("%-34s %8.3f s %8.1f MB   bare %8.3f s %8.1f MB   ratio %5.2f time %5.2f memory\n", What, Ours.Seconds,
              Ours.PeakMB, Bare.Seconds, Bare.PeakMB, Ours.Seconds / Bare.Seconds,
              Bare.PeakMB > 0 ? Ours.PeakMB / Bare.PeakMB : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  dovrin::test::SetUpTestEnvironment();
  QCoreApplication app(argc, argv);
  KeepCNumericLocale();
  const std::vector<TRawRow> rows = MakeRows();
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("bench"));
  const QStringList data = {QStringLiteral("EditBundeslandschlussel=09"), QStringLiteral("EditUmsatzsteuernummer=12345678901"),
                            QStringLiteral("EditUnterscheidungsnummer=001"), QStringLiteral("EditMaterialnummer=XGT1")};

  TIntrastatReturn intrastat([&rows] { return std::make_unique<TRawRowSource>(rows); });
  intrastat.SetUserID(1);
  intrastat.SetStartDate(EncodeDate(2014, 3, 1));
  intrastat.SetEndDate(EncodeDate(2014, 3, 31));

  // Calculation against a bare read of the same rows into plain records.
  const TFigures calculation = Measure([&] { intrastat.CalculateIntrastatReturnNew(false, nullptr, nullptr, laDE); });
  double check = 0;
  const TFigures bareRead = Measure([&] {
    std::vector<TRawRow> read;
    read.reserve(rows.size());
    for (const TRawRow& row : rows) {
      read.push_back(row);
      check += row.Value;
    }
  });
  const TIntrastatLineList& lines = intrastat.Lines(laDE, it_Sales);
  if (static_cast<int>(lines.size()) != kLines) std::printf("unexpected number of lines: %zu\n", lines.size());

  // The INSTAT file against the same document built and saved with bare libxml2.
  const QString xmlFile = folder + QStringLiteral("/instat.xml");
  const TFigures xml = Measure([&] { TInstatXMLFiles(intrastat).SaveAsInstatFileDE(&data, it_Sales, xmlFile); });
  const QByteArray bareXmlFile = (folder + QStringLiteral("/bare.xml")).toLocal8Bit();
  const TFigures bareXml = Measure([&] {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "INSTAT");
    xmlDocSetRootElement(doc, root);
    xmlNodePtr envelope = xmlNewChild(root, nullptr, BAD_CAST "Envelope", nullptr);
    Text(envelope, "envelopeId", "XGT1-201403-20140410-0908");
    xmlNodePtr declaration = xmlNewChild(envelope, nullptr, BAD_CAST "Declaration", nullptr);
    long long number = 0;
    for (const auto& item : lines) {
      const auto& L = static_cast<const TIntrastatLine&>(*item);
      xmlNodePtr node = xmlNewChild(declaration, nullptr, BAD_CAST "Item", nullptr);
      Text(node, "itemNumber", Number(++number));
      Text(xmlNewChild(node, nullptr, BAD_CAST "CN8", nullptr), "CN8Code", L.GetIntrastatCode().toUtf8());
      Text(node, "goodsDescription", L.GetAdditionDescription().toUtf8());
      Text(node, "MSConsDestCode", CountryToCode(L.ActionCountry).toUtf8());
      Text(node, "countryOfOriginCode", CountryToCode(L.CountryOrigin).toUtf8());
      Text(node, "netMass", Number(std::llrint(L.Quantity1)));
      Text(node, "quantityInSU", Number(std::llrint(L.Quantity2)));
      Text(node, "invoicedAmount", Number(std::llrint(L.CommercialValue)));
      Text(node, "statisticalValue", Number(std::llrint(L.StatisticalValue)));
      Text(node, "statisticalProcedureCode", "10000");
      xmlNodePtr nature = xmlNewChild(node, nullptr, BAD_CAST "NatureOfTransaction", nullptr);
      Text(nature, "natureOfTransactionACode", "1");
      Text(nature, "natureOfTransactionBCode", "1");
      Text(node, "modeOfTransportCode", Number(L.ModeOfTransport + 1));
      Text(node, "regionCode", L.Region.toUtf8());
    }
    Text(declaration, "totalNumberLines", Number(number));
    xmlSaveFormatFileEnc(bareXmlFile.constData(), doc, "ISO-8859-1", 0);
    xmlFreeDoc(doc);
  });

  // The German fixed-width file against the same records formatted and written bare.
  const QString fixedFile = folder + QStringLiteral("/intrastat.asc");
  const TFigures fixed =
      Measure([&] { TIntrastatFixedWidthFilesDEFIGR(intrastat).SaveAsAsciiFileDE(&data, it_Sales, fixedFile); });
  const QByteArray bareFixedFile = (folder + QStringLiteral("/bare.asc")).toLocal8Bit();
  const TFigures bareFixed = Measure([&] {
    std::FILE* out = std::fopen(bareFixedFile.constData(), "wb");
    char record[400];
    for (const auto& item : lines) {
      const auto& L = static_cast<const TIntrastatLine&>(*item);
      const int n = std::snprintf(record, sizeof record,
                                  "2%14s%-17s%-2s%2s11%d%13s%8s%5s10000%2s%9lld%2s%9lld%4s%9lld%2s%9lld%2s03142%156s%-80s\r\n",
                                  "", "0912345678901001", CountryToCode(L.ActionCountry).toLatin1().constData(),
                                  L.Region.toLatin1().constData(), L.ModeOfTransport + 1, "",
                                  L.GetIntrastatCode().toLatin1().constData(), "", "", std::llrint(L.Quantity1), "",
                                  std::llrint(L.Quantity2), "", std::llrint(L.CommercialValue), "",
                                  std::llrint(L.StatisticalValue), "", "", L.GetAdditionDescription().toLatin1().constData());
      std::fwrite(record, 1, static_cast<std::size_t>(n), out);
    }
    std::fclose(out);
  });

  std::printf("German Intrastat return of %d lines (check %.0f)\n", kLines, check);
  std::printf("files: INSTAT %lld bytes (bare %lld), fixed-width %lld bytes (bare %lld)\n",
              static_cast<long long>(QFileInfo(xmlFile).size()),
              static_cast<long long>(QFileInfo(QString::fromLocal8Bit(bareXmlFile)).size()),
              static_cast<long long>(QFileInfo(fixedFile).size()),
              static_cast<long long>(QFileInfo(QString::fromLocal8Bit(bareFixedFile)).size()));
  Print("calculation vs bare read", calculation, bareRead);
  Print("INSTAT XML vs bare libxml2", xml, bareXml);
  Print("fixed-width file vs bare write", fixed, bareFixed);
  const TFigures ours{calculation.Seconds + xml.Seconds + fixed.Seconds,
                      std::max({calculation.PeakMB, xml.PeakMB, fixed.PeakMB})};
  const TFigures bare{bareRead.Seconds + bareXml.Seconds + bareFixed.Seconds,
                      std::max({bareRead.PeakMB, bareXml.PeakMB, bareFixed.PeakMB})};
  Print("calculate and write, all", ours, bare);
  return 0;
}
