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
// Prints claims per second of each, the ratio of the one-copy rate to the bare rate, and for the
// two copies their ratio to two bare claimers doing the same work side by side without waiting
// for each other, how many rows each got and how many were claimed twice or not at all.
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
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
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

struct TTwoCopies {
  double Rate = 0;
  int Got[2] = {0, 0};
  int Doubled = 0;
  int Lost = 0;
  bool Failed = false;
};

TTwoCopies TwoCopiesRun(const QString& File, int First, int Last) {
  TTwoCopies result;
  const QString go = dovrin::test::NewTempFolder(QStringLiteral("go")) + QStringLiteral("/go");
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int i = 0; i < 2; ++i) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(DOVRIN_INBOX_CLAIMER),
                   {File, go, QStringLiteral("ids"), QString::number(First), QString::number(Last),
                    QString::number(kCopyWorkMicroseconds), QStringLiteral("2")});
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
  ResetRows(module, first, last);
  module.EngineWarehouseConnection().Close();
  const TTwoCopies two = TwoCopiesRun(file, first, last);
  if (two.Failed) {
    std::printf("  two copies: a copy failed\n");
    return false;
  }
  // Two bare claimers that each work on their half of the rows and never meet.
  const double pairedBareRate = 2 / (kCopyWorkMicroseconds / 1e6 + 1 / bareRate);
  std::printf("  two copies (two processes at once):        %8.0f claims/s, copies got %d and %d, doubled %d, lost %d\n",
              two.Rate, two.Got[0], two.Got[1], two.Doubled, two.Lost);
  std::printf("    with %d us of work on every row they got: %.2f of two bare claimers with that work apart (%.0f claims/s)\n",
              kCopyWorkMicroseconds, two.Rate / pairedBareRate, pairedBareRate);
  return two.Doubled == 0 && two.Lost == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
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
