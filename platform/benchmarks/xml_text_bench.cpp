// The text of a document of one root (TDomDocument::Xml): a document of invoice lines of about the
// given megabytes (10^6 bytes), or a root holding the given number of child elements or comments.
// The document is loaded from its bytes, which are let go before its text is written once. Prints
// the text's characters and a checksum of them, the resident memory before the writing and its
// peak while it wrote (VmHWM after a reset of the high-water mark), and with --out writes the
// text in UTF-8 to the file, for cmp against another build's:
//
//   build/bin/dovrin_platform_xml_text_bench <megabytes|elements|comments> <number> [--out <file>]
//
// Instructions inclusive in the writing, as valgrind's callgrind counts them (repeatable on a busy
// machine; per node, the difference of two numbers of nodes over the difference of the numbers):
//
//   valgrind --tool=callgrind --toggle-collect='TDomDocument::Xml*' \
//     build/bin/dovrin_platform_xml_text_bench elements 10000
//
// Peak memory of the whole program as massif counts the heap:
//
//   valgrind --tool=massif --massif-out-file=m.out build/bin/dovrin_platform_xml_text_bench megabytes 50

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/xml_dom.h"

namespace {

// A line of the status file of this process (VmRSS, VmHWM) in kB; -1 where it cannot be read.
long long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::atoll(line.c_str() + length + 1);
  }
  return -1;
}

// Sets the high-water mark of the resident memory to what is resident now.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

QByteArray InvoiceLines(long long megabytes) {
  const long long size = megabytes * 1000000;
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"urn:invoice\" Number=\"R-2021-0001\">";
  bytes.reserve(size + 1024);
  for (long long i = 1; bytes.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    bytes += "<Line Number=\"" + n + "\" VatCode=\"S&amp;R\"><Description>Schraube M8 \xC3\x97 40, verzinkt \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F" "e " +
             n + " &lt;DIN 933&gt;</Description><Quantity>12</Quantity><Amount Currency=\"EUR\">" +
             QByteArray::number(i % 100000) + ".45</Amount><!-- Lager " + n + " --></Line>";
  }
  bytes += "</Invoice>\n";
  return bytes;
}

QByteArray RootHolding(bool comments, long long nodes) {
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>";
  for (long long i = 0; i < nodes; ++i) {
    const QByteArray n = QByteArray::number(i);
    bytes += comments ? "<!-- comment " + n + " -->" : "<e n=\"" + n + "\">value " + n + "</e>";
  }
  bytes += "</r>\n";
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  const long long number = argc > 2 ? std::atoll(argv[2]) : 0;
  const char* out = argc > 4 && std::strcmp(argv[3], "--out") == 0 ? argv[4] : nullptr;
  if ((kind != "megabytes" && kind != "elements" && kind != "comments") || number <= 0 || (argc > 3 && out == nullptr)) {
    std::fprintf(stderr, "usage: %s <megabytes|elements|comments> <number> [--out <file>]\n", argv[0]);
    return 2;
  }
  TDomDocument doc;
  {
    const QByteArray bytes = kind == "megabytes" ? InvoiceLines(number) : RootHolding(kind == "comments", number);
    if (!doc.LoadXmlBytes(bytes)) {
      std::fprintf(stderr, "the document cannot be loaded: %s\n", qPrintable(doc.ParseError().Reason));
      return 1;
    }
  }
  const long long before = StatusKilobytes("VmRSS");
  const bool peakReset = ResetPeak();
  QElapsedTimer timer;
  timer.start();
  QString text = doc.Xml();
  const double seconds = timer.nsecsElapsed() / 1e9;
  const long long peak = StatusKilobytes("VmHWM");
  unsigned long long checksum = 1469598103934665603ULL;
  for (const QChar c : text) checksum = (checksum ^ c.unicode()) * 1099511628211ULL;
  std::printf("%s %lld: a text of %lld characters (checksum %016llx) in %.3f s; resident %lld kB before, "
              "peak %s%lld kB while writing\n",
              kind.c_str(), number, static_cast<long long>(text.size()), checksum, seconds, before,
              peakReset ? "" : "(since the start) ", peak);
  if (out != nullptr) {
    QFile file(QString::fromLocal8Bit(out));
    const QByteArray utf8 = text.toUtf8();
    text = QString();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(utf8) != utf8.size()) {
      std::fprintf(stderr, "%s cannot be written\n", out);
      return 1;
    }
  }
  return 0;
}
