// Cost of the binding against libxml2 alone: loading, walking every line and saving a document
// of 10,000 invoice lines (with as many VAT-return lines), and building a document of 1,000
// lines; the checks before parsing that each load makes first (encoding, DTD, attributes per
// element), beside the bare parse of the same document. Before the timed runs, each scenario runs once in a child
// process so that its peak memory can be reported beside the time.

#include "platform/xml_preparse_check.h"
#include "reporting_document/binding/reporting_document_binding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Set by main before the first fork, so the children and the timed runs read one file; results go
// to the same path with a suffix, which keeps the input unchanged.
QString gFile;

// Values follow from the zero-based i: for i = 2 the line gets 102.25 before VAT, 21.05 VAT and
// transaction 2. LoadWalkSave reads the first entry of ValueExclVAT, ValueVAT and DetailValues
// without checking a count, so each needs an entry here.
void FillLine(IXMLReportingDocument_InvoiceProperties_InvoiceLines& line, int i) {
  line.SetDescription(QStringLiteral("Goods line %1").arg(i));
  line.ValueExclVAT()->Add(100.25 + i);
  line.ItemType(); // an empty element, as readers leave behind
  line.ValueVAT()->Add(19.05 + i);
  line.SetAppliedVATRate(19);
  line.SetAppliedVATCode(QStringLiteral("S"));
  auto intrastat = line.IntrastatData();
  intrastat->SetIntrastatCode(QStringLiteral("84713000"));
  intrastat->SetQuantity1(2.5);
  intrastat->DetailValues()->Add()->SetStatisticalValue(100.25 + i);
  line.SetTransactionID(i);
}

// Both the timed build and the source of the input file, so a change here also changes what the
// load benchmarks measure; Libxml2Build repeats the line structure by hand and has to follow.
std::shared_ptr<IXMLReportingDocument> Build(int lines) {
  auto doc = NewReportingDocument();
  doc->SetReporterID(QStringLiteral("R1"));
  doc->ReporterData()->SetName(QStringLiteral("Reporter"));
  auto properties = doc->InvoiceProperties();
  properties->SetInvoiceNumber(QStringLiteral("INV-1"));
  properties->SetInvoiceDate(QStringLiteral("2024-03-31"));
  auto list = properties->InvoiceLines();
  for (int i = 0; i < lines; ++i) FillLine(*list->Add(), i);
  for (int i = 0; i < lines; ++i) {
    auto box = doc->VATReturn()->Add();
    box->SetVATReturnCountry(QStringLiteral("DE"));
    box->SetBoxName(QStringLiteral("81"));
    box->SetBoxValue(100.25 + i);
    box->SetBoxType(QStringLiteral("B"));
    // Counts from 1 while TransactionID counts from 0: the last of 10,000 lines has transaction
    // 9999 and item 10000.
    box->SetProducedByInvoiceItem(i + 1);
  }
  return doc;
}

// The sum has no meaning of its own; it gathers the values read, texts by their length, so that
// the benchmark can hand it to DoNotOptimize and the reads are kept.
double LoadWalkSave(const QString& out) {
  auto doc = LoadReportingDocument(gFile);
  double sum = 0;
  auto lines = doc->InvoiceProperties()->InvoiceLines();
  for (int i = 0; i < lines->Count(); ++i) {
    auto line = lines->Items(i);
    sum += line->Description().size();
    sum += line->ValueExclVAT()->Items(0) + line->ValueVAT()->Items(0) + line->AppliedVATRate();
    sum += line->AppliedVATCode().size();
    auto intrastat = line->IntrastatData();
    sum += intrastat->IntrastatCode().size() + intrastat->Quantity1();
    sum += intrastat->DetailValues()->Items(0)->StatisticalValue();
    sum += line->TransactionID();
  }
  auto boxes = doc->VATReturn();
  for (int i = 0; i < boxes->Count(); ++i) {
    auto box = boxes->Items(i);
    sum += box->BoxValue() + box->ProducedByInvoiceItem() + box->BoxName().size();
  }
  doc->OwnerDocument()->SaveToFile(out);
  return sum;
}

// Yardstick for LoadWalkSave: it parses and writes the same file but visits no line and makes no
// check before the parse.
size_t Libxml2ParseSave(const QString& out) {
  QFile file(gFile);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
  xmlChar* mem = nullptr;
  int size = 0;
  // The dump goes into a buffer that libxml2 allocates apart from the tree, hence the two separate
  // releases below.
  xmlDocDumpMemory(doc, &mem, &size);
  QFile target(out);
  target.open(QIODevice::WriteOnly);
  target.write(reinterpret_cast<const char*>(mem), size);
  xmlFree(mem);
  xmlFreeDoc(doc);
  return static_cast<size_t>(size);
}

size_t Libxml2Build(int lines) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "ReportingDocument", nullptr);
  // From here the document owns the tree, so the one xmlFreeDoc at the end releases every node.
  xmlDocSetRootElement(doc, root);
  xmlNodePtr properties = xmlNewChild(root, nullptr, BAD_CAST "InvoiceProperties", nullptr);
  // One buffer can serve all texts because xmlNewTextChild copies its content. The longest
  // possible one, "Goods line " with an int of 11 characters, takes 23 bytes with its terminator.
  char number[32];
  for (int i = 0; i < lines; ++i) {
    xmlNodePtr line = xmlNewChild(properties, nullptr, BAD_CAST "InvoiceLines", nullptr);
    std::snprintf(number, sizeof number, "Goods line %d", i);
    xmlNewTextChild(line, nullptr, BAD_CAST "Description", BAD_CAST number);
    // %g keeps six significant digits, enough for 1,000 lines, whose largest value is 1099.25; at
    // i = 9900 the value 10000.25 would come out as 10000.2.
    std::snprintf(number, sizeof number, "%g", 100.25 + i);
    xmlNewTextChild(line, nullptr, BAD_CAST "ValueExclVAT", BAD_CAST number);
    xmlNewTextChild(line, nullptr, BAD_CAST "ItemType", BAD_CAST "");
    xmlNewTextChild(line, nullptr, BAD_CAST "ValueVAT", BAD_CAST number);
    xmlNewTextChild(line, nullptr, BAD_CAST "AppliedVATRate", BAD_CAST "19");
    xmlNewTextChild(line, nullptr, BAD_CAST "AppliedVATCode", BAD_CAST "S");
    xmlNodePtr intrastat = xmlNewChild(line, nullptr, BAD_CAST "IntrastatData", nullptr);
    xmlNewTextChild(intrastat, nullptr, BAD_CAST "IntrastatCode", BAD_CAST "84713000");
    xmlNewTextChild(intrastat, nullptr, BAD_CAST "Quantity1", BAD_CAST "2.5");
    xmlNodePtr values = xmlNewChild(intrastat, nullptr, BAD_CAST "DetailValues", nullptr);
    xmlNewTextChild(values, nullptr, BAD_CAST "StatisticalValue", BAD_CAST number);
    std::snprintf(number, sizeof number, "%d", i);
    xmlNewTextChild(line, nullptr, BAD_CAST "TransactionID", BAD_CAST number);
  }
  for (int i = 0; i < lines; ++i) {
    xmlNodePtr box = xmlNewChild(root, nullptr, BAD_CAST "VATReturn", nullptr);
    xmlNewTextChild(box, nullptr, BAD_CAST "VATReturnCountry", BAD_CAST "DE");
    xmlNewTextChild(box, nullptr, BAD_CAST "BoxName", BAD_CAST "81");
    std::snprintf(number, sizeof number, "%g", 100.25 + i);
    xmlNewTextChild(box, nullptr, BAD_CAST "BoxValue", BAD_CAST number);
    xmlNewTextChild(box, nullptr, BAD_CAST "BoxType", BAD_CAST "B");
    std::snprintf(number, sizeof number, "%d", i + 1);
    xmlNewTextChild(box, nullptr, BAD_CAST "ProducedByInvoiceItem", BAD_CAST number);
  }
  // Gives the caller a result that depends on the tree: 1,000 lines make 1001, one
  // InvoiceProperties and 1,000 VATReturn.
  size_t count = 0;
  for (xmlNodePtr c = root->children; c != nullptr; c = c->next) ++count;
  xmlFreeDoc(doc);
  return count;
}

// Runs the scenario in a child process; returns its peak resident memory in KiB and its time.
// A forked child starts with the parent's resident pages, so the parent must be small.
std::pair<long, double> Measure(const std::function<void()>& scenario) {
  const pid_t pid = fork();
  if (pid == 0) {
    scenario();
    // A child that returned would run on through main and remove the temporary directory; _exit,
    // unlike exit, also leaves output buffered by the parent unprinted.
    _exit(0);
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child; getrusage over all children would give the largest
  // peak so far and hide a small scenario behind a big one.
  wait4(pid, &status, 0, &usage);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {usage.ru_maxrss, ms};
}

void BM_Libxml2_ParseSave10000(benchmark::State& state) {
  const QString out = gFile + QStringLiteral(".bare");
  for (auto _ : state) benchmark::DoNotOptimize(Libxml2ParseSave(out));
}

void BM_Binding_LoadWalkSave10000(benchmark::State& state) {
  const QString out = gFile + QStringLiteral(".bound");
  for (auto _ : state) benchmark::DoNotOptimize(LoadWalkSave(out));
}

// The checks that every load makes before parsing, beside the bare parse of the same bytes.
QByteArray FileBytes() {
  QFile file(gFile);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Reading happens before the loop, so only parsing and freeing the tree are timed.
void BM_Libxml2_Parse10000(benchmark::State& state) {
  const QByteArray bytes = FileBytes();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
    xmlFreeDoc(doc);
  }
}

void BM_PreparseCheck_Check10000(benchmark::State& state) {
  const QByteArray bytes = FileBytes();
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckXmlBeforeParsing(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void BM_Libxml2_Build1000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Libxml2Build(1000));
}

// The returned pointer is dropped in each pass, so releasing the document is timed too, as
// Libxml2Build frees its tree before returning.
void BM_Binding_Build1000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Build(1000));
}

BENCHMARK(BM_Libxml2_ParseSave10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binding_LoadWalkSave10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2_Parse10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparseCheck_Check10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2_Build1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binding_Build1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The directory is removed when this object goes, so it must outlive the benchmarks below, which
  // still read the file.
  QTemporaryDir dir;
  gFile = QDir(dir.path()).filePath(QStringLiteral("lines.xml"));
  // The file is written by a child, so that this process stays small and the children forked
  // below start from a small peak.
  if (const pid_t writer = fork(); writer == 0) {
    Build(10000)->OwnerDocument()->SaveToFile(gFile);
    _exit(0);
  } else {
    int status = 0;
    waitpid(writer, &status, 0);
  }
  std::printf("document of 10000 invoice lines and 10000 VAT-return lines: %lld bytes\n",
              static_cast<long long>(QFile(gFile).size()));

  // An empty scenario shows what a forked child takes by itself, and is subtracted from both
  // sides: with base 10,000, libxml2 30,000 and binding 50,000 the ratio is 2.00.
  const auto base = Measure([] {});
  const auto bareLoad = Measure([] { Libxml2ParseSave(gFile + QStringLiteral(".bare")); });
  const auto boundLoad = Measure([] { LoadWalkSave(gFile + QStringLiteral(".bound")); });
  const auto bareBuild = Measure([] { Libxml2Build(1000); });
  const auto boundBuild = Measure([] { Build(1000); });
  std::printf("peak memory (KiB; the empty child process takes %ld)\n", base.first);
  // std::max keeps the divisor at 1 or more when the libxml2 run peaks no higher than the empty
  // child.
  std::printf("  load, walk, save 10000: libxml2 %ld, binding %ld (ratio %.2f above base)\n", bareLoad.first,
              boundLoad.first, double(boundLoad.first - base.first) / double(std::max(1L, bareLoad.first - base.first)));
  std::printf("  build 1000:             libxml2 %ld, binding %ld (ratio %.2f above base)\n", bareBuild.first,
              boundBuild.first, double(boundBuild.first - base.first) / double(std::max(1L, bareBuild.first - base.first)));

  // The timed runs enlarge this process, so they come after the last fork, whose child would
  // otherwise start with their pages.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
