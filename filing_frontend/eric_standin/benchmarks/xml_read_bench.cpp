// The read of one XML document of 12 MB and of 50 MB, in UTF-8, ISO-8859-1 and UTF-16, on every
// route, loaded once and three times in one process: the file (TDomDocument::Load), the file with
// its characters (Load(file, text), the filing window's checked read), the bytes (LoadXmlBytes),
// the characters as a text (LoadXml), the reporting-document loader and the local ERiC stand-in's
// check of a data set. For each: the peak memory of a process that does only that (ru_maxrss of a
// forked child), and the instructions of the route itself as valgrind's callgrind counts them
// (repeatable on a busy machine, where times are not). Then the time that TDomDocument::Xml()
// takes to write documents of 10,000, 20,000 and 40,000 comments before the root, per node.
//
// Builds of other commits may be given, each as the same benchmark built there; their figures
// stand beside this build's in one table, on the same documents, with the ratio of this build's
// figure to each of theirs. A build named mem:NAME=PROGRAM gives only its peak memory, one named
// ins:NAME=PROGRAM only its instructions (and Xml()'s times). --quick-instructions counts the
// documents of 50 MB loaded once only (the counts grow with the bytes read).
//
//   build/bin/dovrin_eric_standin_xml_read_bench [--no-instructions] [--quick-instructions]
//       [[mem:|ins:]NAME=PROGRAM ...]
//
// The program also runs one route for the table (--route ROUTE FILE LOADS ENCODING) and writes one
// document's text (--xml-text NODES), which is how the table's processes are started.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "filing_frontend/eric_standin/standin_frame.h"
#include "platform/xml_dom.h"
#include "reporting_document/binding/reporting_document_binding.h"

namespace {

const char* const kRoutes[] = {"file", "file+text", "bytes", "text", "reporting-doc", "stand-in"};
const char* const kEncodings[] = {"UTF-8", "ISO-8859-1", "UTF-16"};

// Whether this build has the read of a file with its characters, and that read.
template <typename Document>
constexpr bool kHasFileWithText = requires(Document d, QString s) { d.Load(s, s); };
constexpr bool kFileWithText = kHasFileWithText<TDomDocument>;

template <typename Document>
bool LoadWithText(Document& doc, const QString& path, QString& text) {
  if constexpr (kHasFileWithText<Document>)
    return doc.Load(path, text);
  else
    return false;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// The characters of a document file in its encoding.
QString Characters(const QByteArray& bytes, const std::string& encoding) {
  if (encoding == "ISO-8859-1") return QString::fromLatin1(bytes);
  if (encoding == "UTF-16")
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  return QString::fromUtf8(bytes);
}

// One load by the route; false where it was refused (or the build lacks the route).
bool LoadOnce(const std::string& route, const QString& path, const std::string& encoding) {
  if (route == "file") {
    TDomDocument doc;
    return doc.Load(path);
  }
  if (route == "file+text") {
    if constexpr (kFileWithText) {
      TDomDocument doc;
      QString text;
      return LoadWithText(doc, path, text) && !text.isEmpty();
    }
    return false;
  }
  if (route == "bytes") {
    const QByteArray bytes = FileBytes(path);
    TDomDocument doc;
    return doc.LoadXmlBytes(bytes);
  }
  if (route == "text") {
    const QString text = Characters(FileBytes(path), encoding);
    TDomDocument doc;
    return doc.LoadXml(text);
  }
  if (route == "reporting-doc") {
    try {
      return LoadReportingDocument(path) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }
  if (route == "stand-in") {
    const QByteArray bytes = FileBytes(path);
    return eric_standin::CheckElsterFrame(bytes.constData(), static_cast<std::size_t>(bytes.size())).WellFormed;
  }
  return false;
}

// The route's work, which callgrind counts alone (--toggle-collect).
[[gnu::noinline]] int RunRouteMeasured(const std::string& route, const QString& path, int loads,
                                       const std::string& encoding) {
  int loaded = 0;
  for (int i = 0; i < loads; ++i) loaded += LoadOnce(route, path, encoding) ? 1 : 0;
  return loaded;
}

// A reporting document of about `size` bytes in the encoding: invoice lines with a few characters
// beyond ASCII (the euro sign, which ISO-8859-1 lacks, written as a reference there).
QByteArray Document(qint64 size, const std::string& encoding) {
  const bool latin1 = encoding == "ISO-8859-1";
  const bool utf16 = encoding == "UTF-16";
  const qint64 characters = utf16 ? size / 2 : size;
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding.c_str()) +
                   "\"?>\n<ReportingDocument>\n  <ReporterID>R1</ReporterID>\n"
                   "  <InvoiceProperties>\n    <InvoiceNumber>INV-1</InvoiceNumber>\n"
                   "    <InvoiceDate>2024-03-31</InvoiceDate>\n    <InvoiceLines>\n";
  const QByteArray euro = latin1 ? "&#x20AC;" : "\xE2\x82\xAC";
  xml.reserve(characters + 4096);
  for (int i = 0; xml.size() < characters; ++i) {
    const QByteArray n = QByteArray::number(i);
    xml += "      <InvoiceLine>\n        <Description>Gew\xC3\xBCrz und B\xC3\xA4" "ckerei-Bedarf Posten " + n +
           " (" + euro + ")</Description>\n        <ValueExclVAT>" + QByteArray::number(100.25 + i) +
           "</ValueExclVAT>\n        <ValueVAT>" + QByteArray::number(19.05 + i) +
           "</ValueVAT>\n        <AppliedVATRate>19</AppliedVATRate>\n        <AppliedVATCode>S</AppliedVATCode>\n"
           "        <IntrastatData IntrastatCode=\"84713000\" Quantity1=\"2.5\"/>\n        <TransactionID>" + n +
           "</TransactionID>\n      </InvoiceLine>\n";
  }
  xml += "    </InvoiceLines>\n  </InvoiceProperties>\n</ReportingDocument>\n";
  if (latin1) return QString::fromUtf8(xml).toLatin1();
  if (utf16) {
    const QString text = QString::fromUtf8(xml);
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }
  return xml;
}

struct TBuild {
  std::string Name;
  QString Program;
  bool Memory = true;
  bool Instructions = true;
};

struct TFigures {
  long PeakKiB = -1;            // -1: the route is not there or failed
  long long Instructions = -1;  // -1: not counted
};

struct TKey {
  std::string Route, Size, Encoding;
  int Loads = 1;
};

// The peak memory of each build's process that runs only the route (median of three), four
// processes at a time: what one process holds is its own, whatever runs beside it.
void MeasurePeaks(const std::vector<TBuild>& builds, const std::vector<TKey>& keys,
                  std::map<std::string, QString>& files, std::vector<std::vector<TFigures>>& figures) {
  struct TRun {
    std::size_t Build, Key;
  };
  std::vector<TRun> runs;
  for (std::size_t b = 0; b < builds.size(); ++b)
    if (builds[b].Memory)
      for (std::size_t k = 0; k < keys.size(); ++k)
        for (int attempt = 0; attempt < 3; ++attempt) runs.push_back({b, k});
  std::map<std::pair<std::size_t, std::size_t>, std::vector<long>> peaks;
  std::map<pid_t, TRun> running;
  std::size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < 4) {
      const TRun run = runs[next++];
      const TKey& key = keys[run.Key];
      const QByteArray program = QFile::encodeName(builds[run.Build].Program);
      const QByteArray path = QFile::encodeName(files[key.Size + key.Encoding]);
      const std::string count = std::to_string(key.Loads);
      const pid_t child = fork();
      if (child == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        execl(program.constData(), program.constData(), "--route", key.Route.c_str(), path.constData(), count.c_str(),
              key.Encoding.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      running[child] = run;
    }
    int status = 0;
    rusage usage{};
    const pid_t ended = wait4(-1, &status, 0, &usage);
    if (ended < 0) break;
    const auto it = running.find(ended);
    if (it == running.end()) continue;
    const bool whole = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    peaks[{it->second.Build, it->second.Key}].push_back(whole ? usage.ru_maxrss : -1);
    running.erase(it);
  }
  for (auto& [at, values] : peaks) {
    std::sort(values.begin(), values.end());
    figures[at.first][at.second].PeakKiB = values.front() < 0 ? -1 : values[values.size() / 2];
  }
}

// The instructions of the route's work, as callgrind counts them; started, not waited for.
QProcess* StartCount(const TBuild& build, const TKey& key, const QString& file, const QString& out) {
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(QStringLiteral("valgrind"),
                 {QStringLiteral("--tool=callgrind"), QStringLiteral("--toggle-collect=*RunRouteMeasured*"),
                  QStringLiteral("--callgrind-out-file=") + out, build.Program, QStringLiteral("--route"),
                  QString::fromStdString(key.Route), file, QString::number(key.Loads),
                  QString::fromStdString(key.Encoding)});
  return process;
}

long long CountIn(const QString& out) {
  QFile file(out);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("summary:") || line.startsWith("totals:")) return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
  return -1;
}

std::string Ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "   -  ";
  char text[16];
  std::snprintf(text, sizeof text, "%6.3f", a / b);
  return text;
}

// The time of one TDomDocument::Xml() of a document with `nodes` comments before its root, in
// nanoseconds (the least of three).
long long XmlTextNanoseconds(int nodes) {
  QString text;
  for (int i = 0; i < nodes; ++i) text += QStringLiteral("<!--comment %1-->").arg(i);
  text += QStringLiteral("<r><e a=\"1\">x</e></r>");
  TDomDocument doc;
  if (!doc.LoadXml(text)) return -1;
  long long least = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    const QString written = doc.Xml();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    if (written.size() < text.size()) return -1;
    if (least < 0 || ns.count() < least) least = ns.count();
  }
  return least;
}

int RunTable(int argc, char** argv) {
  bool instructions = true;
  bool quick = false;
  std::vector<TBuild> builds;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--no-instructions") {
      instructions = false;
      continue;
    }
    if (argument == "--quick-instructions") {
      quick = true;
      continue;
    }
    TBuild build;
    if (argument.rfind("mem:", 0) == 0) {
      build.Instructions = false;
      argument = argument.substr(4);
    } else if (argument.rfind("ins:", 0) == 0) {
      build.Memory = false;
      argument = argument.substr(4);
    }
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "usage: %s [--no-instructions] [--quick-instructions] [[mem:|ins:]NAME=PROGRAM ...]\n",
                   argv[0]);
      return 2;
    }
    build.Name = argument.substr(0, equals);
    build.Program = QString::fromStdString(argument.substr(equals + 1));
    builds.push_back(build);
  }
  builds.push_back({"this build", QCoreApplication::applicationFilePath()});

  QTemporaryDir folder;
  const std::vector<std::pair<std::string, qint64>> sizes = {{"12 MB", 12'000'000}, {"50 MB", 50'000'000}};
  std::map<std::string, QString> files;
  for (const auto& [name, size] : sizes)
    for (const char* encoding : kEncodings) {
      const QString path = QDir(folder.path())
                               .filePath(QString::fromStdString(name + "-" + encoding).remove(u' ') + ".xml");
      // Written by a child: a process forked from this one starts with what this one holds.
      if (const pid_t writer = fork(); writer == 0) {
        QFile out(path);
        const QByteArray bytes = Document(size, encoding);
        _exit(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1);
      } else {
        int status = 0;
        if (waitpid(writer, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
      }
      files[name + encoding] = path;
      std::printf("document of %s in %s: %lld bytes\n", name.c_str(), encoding,
                  static_cast<long long>(QFile(path).size()));
    }
  std::fflush(stdout);

  std::vector<TKey> keys;
  for (const char* route : kRoutes)
    for (const auto& [size, _] : sizes)
      for (const char* encoding : kEncodings)
        for (const int loads : {1, 3}) keys.push_back({route, size, encoding, loads});
  // figures[build][key]
  std::vector<std::vector<TFigures>> figures(builds.size(), std::vector<TFigures>(keys.size()));
  MeasurePeaks(builds, keys, files, figures);
  if (instructions) {
    // Four counts at a time; each is repeatable whatever else runs. libxml2 seeds the hash of its
    // dictionary from the clock's second, which moves a count by a few percent: the counts of one
    // route in every build start together, with the same seed.
    std::vector<std::tuple<QProcess*, std::size_t, std::size_t, QString>> running;
    const auto finish = [&](std::size_t keep) {
      while (running.size() > keep) {
        auto [process, b, k, out] = running.front();
        process->waitForFinished(-1);
        figures[b][k].Instructions = CountIn(out);
        delete process;
        running.erase(running.begin());
      }
    };
    int n = 0;
    std::size_t counted = 0;
    for (const TBuild& build : builds) counted += build.Instructions ? 1 : 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const TKey& key = keys[k];
      if (quick && key.Size == "50 MB" && key.Loads > 1) continue;
      finish(counted < 4 ? 4 - counted : 0);
      for (std::size_t b = 0; b < builds.size(); ++b) {
        if (!builds[b].Instructions) continue;
        const QString out = QDir(folder.path()).filePath(QStringLiteral("count.%1").arg(n++));
        running.emplace_back(StartCount(builds[b], key, files[key.Size + key.Encoding], out), b, k, out);
      }
    }
    finish(0);
  }

  // One table of a figure of the builds that have it, with the ratio of this build's to each other's.
  const auto table = [&](const char* title, bool TBuild::*has, const auto& cell, const auto& value) {
    std::vector<std::size_t> shown;
    for (std::size_t b = 0; b < builds.size(); ++b)
      if (builds[b].*has) shown.push_back(b);
    std::printf("\n%s\n%-14s %-6s %-10s %-5s", title, "route", "size", "encoding", "loads");
    for (const std::size_t b : shown) std::printf(" %13s", builds[b].Name.c_str());
    for (const std::size_t b : shown)
      if (b + 1 != builds.size()) std::printf("  /%-8s", builds[b].Name.substr(0, 8).c_str());
    std::printf("\n");
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const TKey& key = keys[k];
      std::printf("%-14s %-6s %-10s %-5d", key.Route.c_str(), key.Size.c_str(), key.Encoding.c_str(), key.Loads);
      for (const std::size_t b : shown) std::printf(" %13s", cell(figures[b][k]).c_str());
      for (const std::size_t b : shown)
        if (b + 1 != builds.size())
          std::printf("  %-9s", Ratio(value(figures.back()[k]), value(figures[b][k])).c_str());
      std::printf("\n");
    }
  };
  const auto number = [](const char* format, double figure) {
    char text[32];
    std::snprintf(text, sizeof text, format, figure);
    return std::string(text);
  };
  table(
      "peak memory (ru_maxrss, KiB; median of three processes)", &TBuild::Memory,
      [&](const TFigures& f) { return f.PeakKiB < 0 ? std::string("(no route)") : number("%.0f", double(f.PeakKiB)); },
      [](const TFigures& f) { return double(f.PeakKiB); });
  if (instructions)
    table(
        "instructions of the route (callgrind, millions)", &TBuild::Instructions,
        [&](const TFigures& f) { return f.Instructions < 0 ? std::string("-") : number("%.1f", f.Instructions / 1e6); },
        [](const TFigures& f) { return double(f.Instructions); });

  // Xml() of documents of more and more top-level nodes: the time per node, which stays flat where
  // the text is written in time linear in its size.
  const std::vector<int> counts = {10000, 20000, 40000};
  std::printf("\nTDomDocument::Xml() of a document with N comments before its root (least of three)\n%-8s", "N");
  std::vector<std::size_t> timed;
  for (std::size_t b = 0; b < builds.size(); ++b)
    if (builds[b].Instructions) timed.push_back(b);
  for (const std::size_t b : timed) std::printf(" %26s", (builds[b].Name + ": ms, ns/node").c_str());
  std::printf("\n");
  std::map<std::pair<std::size_t, int>, double> perNode;
  for (const int count : counts) {
    std::printf("%-8d", count);
    for (const std::size_t b : timed) {
      long long ns = -1;
      if (b + 1 == builds.size()) {
        ns = XmlTextNanoseconds(count);
      } else {
        QProcess process;
        process.start(builds[b].Program, {QStringLiteral("--xml-text"), QString::number(count)});
        process.waitForFinished(-1);
        ns = process.readAllStandardOutput().trimmed().toLongLong();
      }
      perNode[{b, count}] = double(ns) / count;
      std::printf(" %15.2f %10.1f", ns / 1e6, double(ns) / count);
    }
    std::printf("\n");
  }
  std::printf("%-8s", "last/1st");
  for (const std::size_t b : timed)
    std::printf(" %26s", Ratio(perNode[{b, counts.back()}], perNode[{b, counts.front()}]).c_str());
  std::printf("   (time per node of %d against %d)\n", counts.back(), counts.front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 6 && std::strcmp(argv[1], "--route") == 0) {
    const std::string route = argv[2];
    const int loads = std::atoi(argv[4]);
    if (route == "file+text" && !kFileWithText) return 3;
    const int loaded = RunRouteMeasured(route, QString::fromLocal8Bit(argv[3]), loads, argv[5]);
    // The stand-in's check reads the frame too, which a reporting document does not have.
    const bool whole = route == "stand-in" || loaded == loads;
    std::printf("%s: %d of %d loaded\n", route.c_str(), loaded, loads);
    return whole ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--xml-text") == 0) {
    std::printf("%lld\n", XmlTextNanoseconds(std::atoi(argv[2])));
    return 0;
  }
  return RunTable(argc, argv);
}
