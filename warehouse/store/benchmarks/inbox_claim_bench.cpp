// Claiming and releasing inbox documents on the embedded warehouse: 10,000 queue rows (or the
// number given) are claimed and released as done, each claim and each release one conditional
// UPDATE committed on its own, by
//   - bare prepared SQLite statements of the same text on the same rows (the baseline),
//   - one copy through the inbox topic of a data module,
//   - two copies at once, each a process with its own connection, both trying every row and
//     working a millisecond on each row it got before releasing it, as a real copy validates and
//     stores a document; neither goes on past its first claim before the other has made one.
//     Without that work the copy that falls behind waits on the lock for the other's commits and
//     meets only rows already taken, so one copy would claim them all.
//   - their baseline: two bare claimers at once, each a process of this program with SQLite's own
//     connection and the same two prepared statements, doing exactly what the copies do (every
//     row tried, the same work on each row got, the same wait for the other's first claim). The
//     two pairs run in turns on the same file, twice each (bare, copies, copies, bare).
// Prints claims per second of each, the ratio of the one-copy rate to the bare rate and of the two
// copies' rate to the two bare claimers' rate, how many rows each process got and how many were
// claimed twice or not at all.
//
//   dovrin_warehouse_store_inbox_claim_bench [<documents>]

#include "platform/numeric_locale.h"
#include "warehouse/store/database_inbox.h"

#include "tests/support/stopwatch.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

void ResetRows(TEngineWarehouseDataModule& Module, int First, int Last) {
  Module.ExecuteQuery(QStringLiteral("UPDATE Inbox SET Status = 0, Owner = 'LOADER' WHERE ID BETWEEN %1 AND %2")
                          .arg(First)
                          .arg(Last));
}

// The seconds that claiming and releasing the rows took by bare prepared statements of the
// inbox topic's text on a connection of their own; -1 when a row was not claimed.
class TBareClaims {
 public:
  explicit TBareClaims(const QString& File) {
    sqlite3_open(File.toUtf8().constData(), &db_);
    sqlite3_busy_timeout(db_, 30000);
    sqlite3_prepare_v2(db_, "UPDATE Inbox SET Owner=?, Status=1 WHERE (ID=?) AND (Status IS NULL OR Status = 0)", -1,
                       &claim_, nullptr);
    sqlite3_prepare_v2(db_, "UPDATE Inbox SET Status=2 WHERE (ID=?) AND (Owner=?) AND (Status=1)", -1, &release_,
                       nullptr);
  }
  ~TBareClaims() {
    sqlite3_finalize(claim_);
    sqlite3_finalize(release_);
    sqlite3_close(db_);
  }
  double Run(int First, int Last) {
    int claimed = 0;
    const double seconds = dovrin::test::SecondsOf([&] {
      for (int id = First; id <= Last; ++id) {
        sqlite3_bind_text(claim_, 1, "BARE", -1, SQLITE_STATIC);
        sqlite3_bind_int(claim_, 2, id);
        sqlite3_step(claim_);
        sqlite3_reset(claim_);
        if (sqlite3_changes(db_) != 1) continue;
        sqlite3_bind_int(release_, 1, id);
        sqlite3_bind_text(release_, 2, "BARE", -1, SQLITE_STATIC);
        sqlite3_step(release_);
        sqlite3_reset(release_);
        ++claimed;
      }
    });
    return claimed == Last - First + 1 ? seconds : -1;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* claim_ = nullptr;
  sqlite3_stmt* release_ = nullptr;
};

// The same through the inbox topic of the data module.
double OneCopyRun(TEngineWarehouseDataModule& Module, int First, int Last) {
  TDatabaseInbox inbox(Module);
  int claimed = 0;
  const double seconds = dovrin::test::SecondsOf([&] {
    for (int id = First; id <= Last; ++id)
      if (inbox.ClaimDBInboxFile(id, QStringLiteral("ONE")) && inbox.ReleaseDBInboxFile(id, QStringLiteral("ONE"), pfsDone))
        ++claimed;
  });
  return claimed == Last - First + 1 ? seconds : -1;
}

// The work of a running copy on each row it got, between its claim and its release.
constexpr int kCopyWorkMicroseconds = 1000;

// The busy timeout of the data module's connection to an Access file.
constexpr int kBusyTimeoutMilliseconds = TEngineWarehouseDataModule::DefaultConnectionTimeout * 1000;

// How this program runs as one of the two bare claimers:
//   dovrin_warehouse_store_inbox_claim_bench --bare-claimer <file> <go file> <first ID> <last ID>
//       <work microseconds> <claimers> <owner>
// It does what the inbox claimer copy does in its "ids" mode (tests/inbox_claimer_child.cpp) with
// SQLite's own connection (synchronous=FULL and the busy timeout of the data module's) and the
// topic's statements prepared once, and prints the same lines.
const char kBareClaimer[] = "--bare-claimer";

int RunBareClaimer(const QStringList& args) {
  if (args.size() != 9) return 2;
  const QByteArray owner = args[8].toUtf8();
  const int copies = args[7].toInt();
  const unsigned long work = args[6].toULong();
  sqlite3* db = nullptr;
  sqlite3_stmt* claim = nullptr;
  sqlite3_stmt* release = nullptr;
  if (sqlite3_open(args[2].toUtf8().constData(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "UPDATE Inbox SET Owner=?, Status=1 WHERE (ID=?) AND (Status IS NULL OR Status = 0)", -1,
                         &claim, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "UPDATE Inbox SET Status=2 WHERE (ID=?) AND (Owner=?) AND (Status=1)", -1, &release,
                         nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bare claimer: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  std::printf("ready %s\n", owner.constData());
  std::fflush(stdout);
  while (!QFileInfo::exists(args[3])) QThread::usleep(200);
  QElapsedTimer clock;
  clock.start();
  const QFileInfo goFile(args[3]);
  auto claimersUnderWay = [&]() {
    return goFile.dir().entryList({goFile.fileName() + QStringLiteral(".*")}, QDir::Files).size();
  };
  std::vector<int> claimed;
  bool othersAwaited = copies < 2;
  for (int id = args[4].toInt(); id <= args[5].toInt(); ++id) {
    if (!othersAwaited && claimed.size() == 1) {
      QElapsedTimer waited;
      waited.start();
      while (claimersUnderWay() < copies && waited.elapsed() < 60000) QThread::usleep(200);
      othersAwaited = true;
    }
    sqlite3_bind_text(claim, 1, owner.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int(claim, 2, id);
    const int claimedRc = sqlite3_step(claim);
    sqlite3_reset(claim);
    if (claimedRc != SQLITE_DONE) {
      std::fprintf(stderr, "bare claimer: the claim of %d failed: %s\n", id, sqlite3_errmsg(db));
      return 1;
    }
    if (sqlite3_changes(db) != 1) continue;
    if (copies > 1 && claimed.empty()) {
      QFile note(args[3] + QLatin1Char('.') + QString::fromUtf8(owner));
      if (!note.open(QIODevice::WriteOnly)) return 1;
    }
    if (work > 0) QThread::usleep(work);
    sqlite3_bind_int(release, 1, id);
    sqlite3_bind_text(release, 2, owner.constData(), -1, SQLITE_STATIC);
    const int releasedRc = sqlite3_step(release);
    sqlite3_reset(release);
    if (releasedRc != SQLITE_DONE || sqlite3_changes(db) != 1) {
      std::fprintf(stderr, "bare claimer: row %d was claimed but could not be released\n", id);
      return 1;
    }
    claimed.push_back(id);
  }
  const qint64 elapsed = clock.elapsed();
  sqlite3_finalize(claim);
  sqlite3_finalize(release);
  sqlite3_close(db);
  for (const int id : claimed) std::printf("claimed %d\n", id);
  std::printf("done %zu %lld\n", claimed.size(), static_cast<long long>(elapsed));
  return 0;
}

struct TTwoCopies {
  double Rate = 0;
  int Got[2] = {0, 0};
  int Doubled = 0;
  int Lost = 0;
  bool Failed = false;
};

// Two processes at once on all rows: the inbox claimer copies, or two bare claimers of this program.
TTwoCopies TwoCopiesRun(const QString& File, int First, int Last, bool Bare) {
  TTwoCopies result;
  const QString go = dovrin::test::NewTempFolder(QStringLiteral("go")) + QStringLiteral("/go");
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int i = 0; i < 2; ++i) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString first = QString::number(First), last = QString::number(Last),
                  work = QString::number(kCopyWorkMicroseconds);
    if (Bare)
      process->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kBareClaimer), File, go, first, last, work, QStringLiteral("2"),
                      QStringLiteral("BARE%1").arg(i + 1)});
    else
      process->start(QStringLiteral(DOVRIN_INBOX_CLAIMER),
                     {File, go, QStringLiteral("ids"), first, last, work, QStringLiteral("2")});
    if (!process->waitForStarted(10000)) result.Failed = true;
    copies.push_back(std::move(process));
  }
  for (auto& process : copies)
    while (!result.Failed && !process->canReadLine())
      if (!process->waitForReadyRead(30000)) result.Failed = true;
  if (result.Failed) return result;
  {
    QFile start(go);
    start.open(QIODevice::WriteOnly);
  }
  std::multiset<int> claimed;
  qint64 slowest = 1;
  for (int i = 0; i < 2; ++i) {
    QProcess& process = *copies[i];
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
      result.Failed = true;
      continue;
    }
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
      if (line.startsWith(QStringLiteral("claimed "))) {
        claimed.insert(line.mid(8).toInt());
        ++result.Got[i];
      }
      if (line.startsWith(QStringLiteral("done "))) slowest = std::max(slowest, line.section(u' ', 2, 2).toLongLong());
    }
  }
  for (int id = First; id <= Last; ++id) {
    const auto n = claimed.count(id);
    if (n == 0) ++result.Lost;
    if (n > 1) result.Doubled += static_cast<int>(n - 1);
  }
  result.Rate = (Last - First + 1) / (slowest / 1000.0);
  return result;
}

// One warehouse file in the folder: the bare and the one-copy runs interleaved in blocks of 100
// rows (each block claimed by both, in turns, so that both meet the same disk; the totals and the
// medians of the blocks are printed), then the two copies on all rows. False when a run failed or
// a claim was lost or doubled.
bool Measure(const QString& Folder, const char* Label, int Documents) {
  ResetWarehouseUnitState();
  const QString file = Folder + QStringLiteral("/EngineWarehouse.mdb");
  TEngineWarehouseDataModule module(dt_Access, JetConnectionString(file));
  static const TUpgradeStepTable none;
  module.SetUpgradeSteps(&none);
  module.CheckDatabaseConfiguration();
  module.EngineWarehouseConnection().Open();
  {
    TDatabaseInbox inbox(module);
    TWarehouseTransaction transaction(module);
    for (int i = 0; i < Documents; ++i)
      inbox.InsertDocumentInInbox(QStringLiteral("doc%1.xml").arg(i),
                                  QStringLiteral("<ReportingDocument><N>%1</N></ReportingDocument>").arg(i), 1,
                                  QStringLiteral("bench"));
    transaction.Commit();
  }
  TWarehouseQuery* q = module.ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT MIN(ID) FROM Inbox"));
  const int first = q->Fields(0).AsInteger();
  q->Close();
  const int last = first + Documents - 1;

  double bareSeconds = 0, oneSeconds = 0;
  std::vector<double> bareBlocks, oneBlocks;  // seconds per row of each block
  {
    TBareClaims bare(file);
    for (int from = first, block = 0; from <= last; from += 100, ++block) {
      const int to = std::min(last, from + 99);
      for (int turn = 0; turn < 2; ++turn) {
        ResetRows(module, from, to);
        const bool bareTurn = (block + turn) % 2 == 0;
        const double seconds = bareTurn ? bare.Run(from, to) : OneCopyRun(module, from, to);
        if (seconds < 0) {
          std::printf("%s: a row of the block from %d was not claimed\n", Label, from);
          return false;
        }
        (bareTurn ? bareSeconds : oneSeconds) += seconds;
        (bareTurn ? bareBlocks : oneBlocks).push_back(seconds / (to - from + 1));
      }
    }
  }
  const double bareRate = Documents / bareSeconds;
  const double oneRate = Documents / oneSeconds;
  std::printf("%s\n", Label);
  std::printf("  bare conditional UPDATE (prepared SQLite): %8.0f claims/s\n", bareRate);
  std::printf("  one copy (inbox topic of a data module):   %8.0f claims/s, %.2f of the bare rate (goal 0.5)\n", oneRate,
              oneRate / bareRate);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  std::printf("  medians of the %zu blocks of 100 in turns:  bare %.3f ms, one copy %.3f ms per claim and release, %.2f of "
              "the bare rate\n",
              bareBlocks.size(), 1000 * median(bareBlocks), 1000 * median(oneBlocks),
              median(bareBlocks) / median(oneBlocks));
  // The two pairs in turns, bare, copies, copies, bare, each on all rows given back to the queue.
  TTwoCopies runs[2][2];  // [bare][turn]
  int turns[2] = {0, 0};
  for (const bool bare : {true, false, false, true}) {
    TTwoCopies& run = runs[bare][turns[bare]++];
    ResetRows(module, first, last);
    module.EngineWarehouseConnection().Close();
    run = TwoCopiesRun(file, first, last, bare);
    if (run.Failed) {
      std::printf("  two %s: a process failed\n", bare ? "bare claimers" : "copies");
      return false;
    }
  }
  bool whole = true;
  double rates[2] = {0, 0};
  for (int bare = 1; bare >= 0; --bare) {
    for (const TTwoCopies& run : runs[bare]) {
      std::printf("  %s %8.0f claims/s, processes got %d and %d, doubled %d, lost %d\n",
                  bare ? "two bare claimers (two processes at once): " : "two copies (two processes at once):       ",
                  run.Rate, run.Got[0], run.Got[1], run.Doubled, run.Lost);
      rates[bare] += run.Rate / 2;
      whole = whole && run.Doubled == 0 && run.Lost == 0;
    }
  }
  std::printf("    with %d us of work on every row they got: two copies %.0f claims/s, two bare claimers %.0f claims/s "
              "(means of two runs each), ratio %.2f\n",
              kCopyWorkMicroseconds, rates[0], rates[1], rates[0] / rates[1]);
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
  if (argc > 1 && std::strcmp(argv[1], kBareClaimer) == 0) return RunBareClaimer(application.arguments());
  dovrin::test::SetUpTestEnvironment();
  const int documents = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
  std::printf("claim and release of %d inbox documents, each claim and release an UPDATE committed on its own\n",
              documents);
  bool ok = Measure(dovrin::test::NewTempFolder(QStringLiteral("inbox-disk")),
                    "warehouse file on disk (every commit waits for the disk)", documents);
  // A memory-backed folder shows what the layers above SQLite cost when commits are free.
  if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
    QTemporaryDir memory(QStringLiteral("/dev/shm/dovrin-inbox-XXXXXX"));
    ok = Measure(memory.path(), "warehouse file in memory (/dev/shm)", documents) && ok;
  }
  return ok ? 0 : 1;
}
