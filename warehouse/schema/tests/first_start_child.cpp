// A first start of the warehouse in a process of its own, for the tests that kill it part-way or
// start several at once: runs the configuration check on the warehouse file given, with the
// schema's real upgrade steps, and prints whether it created the warehouse, whether it waited for
// another copy, and the version it ends at.
//
//   dovrin_warehouse_first_start <warehouse file> [<n>]
//
// With n > 0 the process kills itself (SIGKILL, nothing is cleaned up) when the n-th SQL statement
// of the run starts; it then never prints its end. Without n it prints "statements: <count>" and
// "commits: <count>", the transactions it committed.

#include "foundation/log.h"
#include "platform/numeric_locale.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <sqlite3.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

long long g_killAt = 0;
long long g_statements = 0;
long long g_commits = 0;

int OnStatement(unsigned, void*, void*, void*) {
  if (++g_statements == g_killAt) std::raise(SIGKILL);
  return 0;
}

int OnCommit(void*) {
  ++g_commits;
  return 0;
}

// Every connection the process opens counts its statements. A killed process loses nothing that
// it handed to the system, so waiting for the disk at each commit would only slow the tests.
int CountStatements(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, OnStatement, nullptr);
  sqlite3_commit_hook(db, OnCommit, nullptr);
  return SQLITE_OK;
}

// Notes the two log lines the tests ask about.
class WatchedLog : public ILogView {
 public:
  void Clear() override {}
  void AppendLine(const QString& line, const TLogColor&) override {
    if (line.contains(QStringLiteral("  Creating a new warehouse: "))) Created = true;
    if (line.contains(QStringLiteral("  Another copy is creating or upgrading the warehouse"))) Waited = true;
  }
  bool Created = false;
  bool Waited = false;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <warehouse file> [<n>]\n", argv[0]);
    return 2;
  }
  if (argc > 2) g_killAt = std::atoll(argv[2]);
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(CountStatements));
  WatchedLog view;
  EnsureApplicationLog()->SetLogLines(&view);
  int result = 0;
  try {
    TEngineWarehouseDataModule module(dt_Access, JetConnectionString(QString::fromLocal8Bit(argv[1])));
    module.CheckDatabaseConfiguration();
    std::printf("version: %d\n", StartDatabaseVersion);
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    result = 1;
  }
  std::printf("created: %s\nwaited: %s\nstatements: %lld\ncommits: %lld\n", view.Created ? "yes" : "no",
              view.Waited ? "yes" : "no", g_statements, g_commits);
  EnsureApplicationLog()->SetLogLines(nullptr);
  return result;
}
