// The read of one XML document of 12 MB and of 50 MB on every route, loaded once and three times in
// one process: the file (TDomDocument::Load), the file with its characters (Load(file, text), the
// filing window's checked read), the bytes (LoadXmlBytes), the characters as a text (LoadXml), the
// reporting-document loader and the local ERiC stand-in's check of a data set. For each: the peak
// memory of a process that does only that (ru_maxrss of a forked child), and the instructions of
// the route itself as valgrind's callgrind counts them (repeatable on a busy machine, where times
// are not). Builds of other commits may be given, each as the same benchmark built there; their
// figures stand beside this build's in one table, on the same documents. The ratio of the peak
// memory is this build's to the first build given, that of the instructions to the last one given.
//
//   build/bin/dovrin_eric_standin_xml_read_bench [--no-instructions] [NAME=PROGRAM ...]
//
// The program also runs one route for the table (--route ROUTE FILE LOADS), which is how the
// table's processes are started.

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

// One load by the route; false where it was refused (or the build lacks the route).
bool LoadOnce(const std::string& route, const QString& path) {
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
    const QString text = QString::fromUtf8(FileBytes(path));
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
[[gnu::noinline]] int RunRouteMeasured(const std::string& route, const QString& path, int loads) {
  int loaded = 0;
  for (int i = 0; i < loads; ++i) loaded += LoadOnce(route, path) ? 1 : 0;
  return loaded;
}

// A reporting document of about `size` bytes: invoice lines with a few characters beyond ASCII.
QByteArray Document(qint64 size) {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ReportingDocument>\n  <ReporterID>R1</ReporterID>\n"
      "  <InvoiceProperties>\n    <InvoiceNumber>INV-1</InvoiceNumber>\n    <InvoiceDate>2024-03-31</InvoiceDate>\n"
      "    <InvoiceLines>\n";
  xml.reserve(size + 4096);
  for (int i = 0; xml.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    xml += "      <InvoiceLine>\n        <Description>Gew\xC3\xBCrz und B\xC3\xA4" "ckerei-Bedarf Posten " + n +
           " (\xE2\x82\xAC)</Description>\n        <ValueExclVAT>" + QByteArray::number(100.25 + i) +
           "</ValueExclVAT>\n        <ValueVAT>" + QByteArray::number(19.05 + i) +
           "</ValueVAT>\n        <AppliedVATRate>19</AppliedVATRate>\n        <AppliedVATCode>S</AppliedVATCode>\n"
           "        <IntrastatData IntrastatCode=\"84713000\" Quantity1=\"2.5\"/>\n        <TransactionID>" + n +
           "</TransactionID>\n      </InvoiceLine>\n";
  }
  xml += "    </InvoiceLines>\n  </InvoiceProperties>\n</ReportingDocument>\n";
  return xml;
}

struct TBuild {
  std::string Name;
  QString Program;
};

struct TFigures {
  long PeakKiB = -1;            // -1: the route is not there or failed
  long long Instructions = -1;  // -1: not counted
};

// The peak memory of the build's process that runs only the route (median of three).
long PeakOf(const TBuild& build, const std::string& route, const QString& file, int loads) {
  std::vector<long> peaks;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QByteArray program = QFile::encodeName(build.Program);
    const QByteArray path = QFile::encodeName(file);
    const std::string count = std::to_string(loads);
    const pid_t child = fork();
    if (child == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
      execl(program.constData(), program.constData(), "--route", route.c_str(), path.constData(), count.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    peaks.push_back(usage.ru_maxrss);
  }
  std::sort(peaks.begin(), peaks.end());
  return peaks[1];
}

// The instructions of the route's work, as callgrind counts them; started, not waited for.
QProcess* StartCount(const TBuild& build, const std::string& route, const QString& file, int loads,
                     const QString& out) {
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(QStringLiteral("valgrind"),
                 {QStringLiteral("--tool=callgrind"), QStringLiteral("--toggle-collect=*RunRouteMeasured*"),
                  QStringLiteral("--callgrind-out-file=") + out, build.Program, QStringLiteral("--route"),
                  QString::fromStdString(route), file, QString::number(loads)});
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

int RunTable(int argc, char** argv) {
  bool instructions = true;
  std::vector<TBuild> builds;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--no-instructions") {
      instructions = false;
      continue;
    }
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "usage: %s [--no-instructions] [NAME=PROGRAM ...]\n", argv[0]);
      return 2;
    }
    builds.push_back({argument.substr(0, equals), QString::fromStdString(argument.substr(equals + 1))});
  }
  builds.push_back({"this build", QCoreApplication::applicationFilePath()});

  QTemporaryDir folder;
  const std::vector<std::pair<std::string, qint64>> sizes = {{"12 MB", 12'000'000}, {"50 MB", 50'000'000}};
  std::map<std::string, QString> files;
  for (const auto& [name, size] : sizes) {
    const QString path = QDir(folder.path()).filePath(QString::fromStdString(name).remove(u' ') + ".xml");
    // Written by a child: a process forked from this one starts with what this one holds.
    if (const pid_t writer = fork(); writer == 0) {
      QFile out(path);
      _exit(out.open(QIODevice::WriteOnly) && out.write(Document(size)) >= size ? 0 : 1);
    } else {
      int status = 0;
      if (waitpid(writer, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }
    files[name] = path;
    std::printf("document of %s: %lld bytes\n", name.c_str(), static_cast<long long>(QFile(path).size()));
  }

  // figures[build][route/size/loads]
  std::vector<std::map<std::string, TFigures>> figures(builds.size());
  std::vector<std::string> keys;
  for (const char* route : kRoutes)
    for (const auto& [size, _] : sizes)
      for (const int loads : {1, 3}) keys.push_back(std::string(route) + "|" + size + "|" + std::to_string(loads));
  const auto parts = [](const std::string& key) {
    const auto a = key.find('|');
    const auto b = key.rfind('|');
    return std::tuple{key.substr(0, a), key.substr(a + 1, b - a - 1), std::stoi(key.substr(b + 1))};
  };
  for (std::size_t b = 0; b < builds.size(); ++b)
    for (const std::string& key : keys) {
      const auto [route, size, loads] = parts(key);
      figures[b][key].PeakKiB = PeakOf(builds[b], route, files[size], loads);
    }
  if (instructions) {
    // Six counts at a time; each is repeatable whatever else runs.
    std::vector<std::tuple<QProcess*, std::size_t, std::string, QString>> running;
    const auto finish = [&](std::size_t keep) {
      while (running.size() > keep) {
        auto [process, b, key, out] = running.front();
        process->waitForFinished(-1);
        if (figures[b][key].PeakKiB >= 0) figures[b][key].Instructions = CountIn(out);
        delete process;
        running.erase(running.begin());
      }
    };
    int n = 0;
    for (std::size_t b = 0; b < builds.size(); ++b)
      for (const std::string& key : keys) {
        if (figures[b][key].PeakKiB < 0) continue;
        const auto [route, size, loads] = parts(key);
        const QString out = QDir(folder.path()).filePath(QStringLiteral("count.%1").arg(n++));
        running.emplace_back(StartCount(builds[b], route, files[size], loads, out), b, key, out);
        finish(5);
      }
    finish(0);
  }

  // One table of a figure of every build, with the ratio of this build's to that of builds[against].
  const auto table = [&](const char* title, std::size_t against, const auto& cell, const auto& value) {
    std::printf("\n%s", title);
    if (builds.size() > 1) std::printf(", ratio of this build to %s", builds[against].Name.c_str());
    std::printf("\n%-14s %-6s %-5s", "route", "size", "loads");
    for (const TBuild& build : builds) std::printf(" %14s", build.Name.c_str());
    std::printf("  ratio\n");
    for (const std::string& key : keys) {
      const auto [route, size, loads] = parts(key);
      std::printf("%-14s %-6s %-5d", route.c_str(), size.c_str(), loads);
      for (std::size_t b = 0; b < builds.size(); ++b) std::printf(" %14s", cell(figures[b][key]).c_str());
      std::printf("  %s\n", Ratio(value(figures.back()[key]), value(figures[against][key])).c_str());
    }
  };
  const auto number = [](const char* format, double figure) {
    char text[32];
    std::snprintf(text, sizeof text, format, figure);
    return std::string(text);
  };
  // Peak memory against the first build given, instructions against the last one given.
  table(
      "peak memory (ru_maxrss, KiB; median of three processes)", 0,
      [&](const TFigures& f) { return f.PeakKiB < 0 ? std::string("(no route)") : number("%.0f", double(f.PeakKiB)); },
      [](const TFigures& f) { return double(f.PeakKiB); });
  if (instructions)
    table(
        "instructions of the route (callgrind, millions)", builds.size() > 1 ? builds.size() - 2 : 0,
        [&](const TFigures& f) { return f.Instructions < 0 ? std::string("-") : number("%.1f", f.Instructions / 1e6); },
        [](const TFigures& f) { return double(f.Instructions); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--route") == 0) {
    const std::string route = argv[2];
    const int loads = std::atoi(argv[4]);
    if (route == "file+text" && !kFileWithText) return 3;
    const int loaded = RunRouteMeasured(route, QString::fromLocal8Bit(argv[3]), loads);
    // The stand-in's check reads the frame too, which a reporting document does not have.
    const bool whole = route == "stand-in" || loaded == loads;
    std::printf("%s: %d of %d loaded\n", route.c_str(), loaded, loads);
    return whole ? 0 : 1;
  }
  return RunTable(argc, argv);
}
