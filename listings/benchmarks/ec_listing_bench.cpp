// Cost of a 100,000-line EC sales listing calculated from an in-memory warehouse and written as the
// Dutch message and as the Belgian fixed-width file, against the bare work in the same run: the
// same rows read out of the warehouse, the same message built from them with libxml2 alone, and
// the same records formatted with snprintf and written with one fwrite. Times are the best of
// three runs; the peak memory of each scenario is measured in a forked child (the rise of its
// resident set over what it held when the scenario started).

#include "listings/formats/fixed_width/ec_listing_fixed_format.h"
#include "listings/formats/xml/ec_listing_xml.h"
#include "listings/listing_file.h"
#include "listings/tests/listing_test_support.h"
#include "tests/support/stopwatch.h"

#include <QTemporaryDir>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace dovrin::test;

namespace {

constexpr int kLines = 100000;
constexpr int kRowsPerDocument = 10;

using TRows = std::vector<std::unique_ptr<TICListingLineRecord>>;

long ProcStatusKB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = key;
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

// The rise of the resident set while the work runs, in MB, measured in a forked child.
double PeakMB(const std::function<void()>& work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // Memory that earlier runs freed goes back to the system, so that the work's own rise shows.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ProcStatusKB("VmRSS:");
    work();
    const long peak = ProcStatusKB("VmHWM:");
    const double mb = (peak - before) / 1024.0;
    if (write(pipeFds[1], &mb, sizeof mb) != sizeof mb) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  double mb = -1;
  if (read(pipeFds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return mb;
}

double BestOf3(const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) best = std::min(best, SecondsOf(work));
  return best;
}

QString NumberOf(int i) { return QStringLiteral("%1").arg(100000000 + i, 9, 10, QLatin1Char('0')); }

// 100,000 customers in documents of ten rows; every seventh is a triangulation.
void FillWarehouse(TListingWarehouse& warehouse, const QString& prefix) {
  warehouse.Documents.clear();
  for (int d = 0; d < kLines / kRowsPerDocument; ++d) {
    TDocumentQuarterlySales document;
    document.DocumentID = d + 1;
    for (int r = 0; r < kRowsPerDocument; ++r) {
      const int i = d * kRowsPerDocument + r;
      auto row = ListingRow(prefix + NumberOf(i), 100 + (i % 997) * 1.25, i % 7 == 0 ? iclltTriangulation : iclltNormal);
      row->Name = QStringLiteral("Customer %1 & Co").arg(i);
      row->InvoiceNumber = QStringLiteral("INV-%1").arg(i);
      document.QuarterlySales.push_back(std::move(row));
    }
    warehouse.Documents.push_back(std::move(document));
  }
}

// The bare read: the rows copied out of the warehouse as the source hands them over.
TRows BareRead(const TListingWarehouse& warehouse) {
  TRows rows;
  rows.reserve(kLines);
  for (const TDocumentQuarterlySales& document : warehouse.Documents) {
    for (const auto& row : document.QuarterlySales) rows.push_back(std::make_unique<TICListingLineRecord>(*row));
  }
  return rows;
}

// The Dutch message's lines built with libxml2 alone.
QByteArray BareLibxml(const TRows& rows) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "OpgaafICP", nullptr);
  xmlDocSetRootElement(doc, root);
  xmlNewProp(root, BAD_CAST "version", BAD_CAST "2.0");
  xmlNodePtr header = xmlNewChild(root, nullptr, BAD_CAST "IdentificerendeGegevens", nullptr);
  xmlNewTextChild(header, nullptr, BAD_CAST "MessageID", BAD_CAST "123ABCD4567");
  xmlNodePtr goods = xmlNewChild(root, nullptr, BAD_CAST "IntracommunautaireLeveringenDiensten", nullptr);
  xmlNodePtr abc = xmlNewChild(root, nullptr, BAD_CAST "IntracommunautaireABCLeveringen", nullptr);
  char amount[32];
  for (const auto& row : rows) {
    xmlNodePtr entry = xmlNewChild(row->ICListingLineType == iclltTriangulation ? abc : goods, nullptr, BAD_CAST "Levering", nullptr);
    const QByteArray vat = row->VATNumber.toUtf8();
    xmlNewTextChild(entry, nullptr, BAD_CAST "Landcode", BAD_CAST vat.left(2).constData());
    xmlNewTextChild(entry, nullptr, BAD_CAST "Nummer", BAD_CAST vat.mid(2).constData());
    std::snprintf(amount, sizeof amount, "%.0f", std::nearbyint(row->Amount));
    xmlNewTextChild(entry, nullptr, BAD_CAST "Bedrag", BAD_CAST amount);
  }
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_EMPTY);
  xmlSaveDoc(save, doc);
  xmlSaveClose(save);
  QByteArray bytes(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  xmlFreeDoc(doc);
  return bytes;
}

// The Belgian line records formatted with snprintf and written with one fwrite.
void BareFileWrite(const TRows& rows, const std::string& path) {
  std::string text;
  char record[160];
  int index = 0;
  for (const auto& row : rows) {
    const QByteArray vat = row->VATNumber.toLatin1();
    std::snprintf(record, sizeof record, "%6d%84s%-2.2s%-12.12s%c%13.0f%5s%5s\r\n", ++index, "", vat.constData(),
                  vat.constData() + 2, row->ICListingLineType == iclltTriangulation ? 'T' : ' ',
                  std::nearbyint(row->Amount * 100), "", "");
    text += record;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

int main() {
  TInstalledListingWarehouse warehouse;
  warehouse->Company.Name = QStringLiteral("Dovrin NV");
  TVATNumbers registration;
  registration.Country = QStringLiteral("BE");
  registration.VATNumber = QStringLiteral("BE0123456749");
  warehouse->CompanyVATNumbers.push_back(registration);
  QTemporaryDir folder;
  const QString fixedFile = folder.filePath(QStringLiteral("listing.txt"));
  const std::string bareFile = folder.filePath(QStringLiteral("bare.txt")).toStdString();
  const QStringList settings = DialogSettings({{"EditReturnYear", QStringLiteral("2014")},
                                               {"cboQuarter", QStringLiteral("1")},
                                               {"EditVATNumber", QStringLiteral("NL001234567B01")},
                                               {"cbFiscalUnity", QStringLiteral("0")}});

  auto calculate = [&](TCountry country) {
    TECListing listing;
    listing.SetUserID(1);
    listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, country, false);
    return listing.GetNumberOfLines(country);
  };
  auto message = [&] {
    TECListing listing;
    listing.SetUserID(1);
    listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
    QByteArray xml;
    GetAsXML(listing, laNL, &settings, xml);
    return xml.size();
  };
  auto fixed = [&] {
    TECListing listing;
    listing.SetUserID(1);
    listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laBE, false);
    QStringList records;
    GetInFixedFormat(listing, laBE, nullptr, records);
    SaveListingFileBytes(FixedFormatFileBytes(laBE, records), fixedFile);
  };
  auto bareMessage = [&] { return BareLibxml(BareRead(*warehouse.data)).size(); };
  auto bareFixed = [&] { BareFileWrite(BareRead(*warehouse.data), bareFile); };

  FillWarehouse(*warehouse.data, QStringLiteral("FR"));
  std::printf("EC sales listing of %d lines (%d documents of %d rows), in-memory warehouse\n", calculate(laNL),
              kLines / kRowsPerDocument, kRowsPerDocument);
  std::printf("message bytes: engine %lld, bare libxml2 %lld\n", static_cast<long long>(message()),
              static_cast<long long>(bareMessage()));
  const double mRead = PeakMB([&] { BareRead(*warehouse.data); });
  const double mCalc = PeakMB([&] { calculate(laNL); });
  const double mMessage = PeakMB([&] { message(); });
  const double mBareMessage = PeakMB([&] { bareMessage(); });
  const double tRead = BestOf3([&] { BareRead(*warehouse.data); });
  const double tCalc = BestOf3([&] { calculate(laNL); });
  const double tMessage = BestOf3([&] { message(); });
  const double tBareMessage = BestOf3([&] { bareMessage(); });

  FillWarehouse(*warehouse.data, QStringLiteral("BE"));
  const double mFixed = PeakMB(fixed);
  const double mBareFixed = PeakMB(bareFixed);
  const double tFixed = BestOf3(fixed);
  const double tBareFixed = BestOf3(bareFixed);

  std::printf("%-58s %9s %9s\n", "", "seconds", "peak MB");
  std::printf("%-58s %9.3f %9.1f\n", "bare read of the rows", tRead, mRead);
  std::printf("%-58s %9.3f %9.1f\n", "calculation (read, merge, correction links, zero lines)", tCalc, mCalc);
  std::printf("%-58s %9.3f %9.1f\n", "bare read + bare libxml2 message", tBareMessage, mBareMessage);
  std::printf("%-58s %9.3f %9.1f\n", "calculation + Dutch message through the DOM", tMessage, mMessage);
  std::printf("%-58s %9.3f %9.1f\n", "bare read + bare records written with stdio", tBareFixed, mBareFixed);
  std::printf("%-58s %9.3f %9.1f\n", "calculation + Belgian fixed-width file", tFixed, mFixed);
  std::printf("ratio calculation / bare read:        time %.2f, memory %.2f\n", tCalc / tRead, mCalc / mRead);
  std::printf("ratio message / bare read + libxml2:  time %.2f, memory %.2f\n", tMessage / tBareMessage,
              mMessage / mBareMessage);
  std::printf("ratio fixed file / bare read + write: time %.2f, memory %.2f\n", tFixed / tBareFixed, mFixed / mBareFixed);
  return 0;
}
