// One running copy that takes documents from the database inbox, for the tests and the benchmark
// that run several copies on one warehouse file at once:
//
//   dovrin_inbox_claimer <warehouse file> <go file> collect [<work microseconds> [<copies>]]
//   dovrin_inbox_claimer <warehouse file> <go file> ids <first ID> <last ID> [<work microseconds> [<copies>]]
//
// It takes its instance name, prints "ready <instance name>", waits until the go file exists and
// then tries to claim every queue row (those the collection returns, or the IDs of the range),
// releasing each one it got as done, after working on it for the given time (none without).
// Given the number of copies that run together, a copy makes its second claim only once each of
// them has made its first (each notes it in a file "<go file>.<instance name>"), so that they
// claim side by side however the machine schedules them; it waits for that a minute at most.
// It prints "claimed <ID>" per row it got and at the end "done <count> <milliseconds>" (the
// time from the go file to the last release).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <vector>

#include "foundation/constants.h"
#include "foundation/instance_name.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/database_inbox.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
  const QStringList args = application.arguments();
  const bool range = args.size() >= 6 && args.size() <= 8 && args[3] == QLatin1String("ids");
  const bool collect = args.size() >= 4 && args.size() <= 6 && args[3] == QLatin1String("collect");
  if (!range && !collect) {
    std::fprintf(stderr,
                 "usage: %s <warehouse file> <go file> collect | ids <first> <last>, then [<work us> [<copies>]]\n",
                 argv[0]);
    return 2;
  }
  // The work time and the number of copies follow the arguments of the mode.
  const qsizetype more = range ? 6 : 4;
  const unsigned long work = args.size() > more ? args[more].toULong() : 0;
  const int copies = args.size() > more + 1 ? args[more + 1].toInt() : 0;
  try {
    MakeInstanceNameUnique();
    const QString me = InstanceName();
    TEngineWarehouseDataModule module(dt_Access, JetConnectionString(args[1]));
    module.EngineWarehouseConnection().Open();
    TDatabaseInbox inbox(module);
    std::printf("ready %s\n", qPrintable(me));
    std::fflush(stdout);
    while (!QFileInfo::exists(args[2])) QThread::usleep(200);

    QElapsedTimer clock;
    clock.start();
    std::vector<int> ids;
    if (range) {
      for (int id = args[4].toInt(); id <= args[5].toInt(); ++id) ids.push_back(id);
    } else {
      TNumberedLines names, xml, parents, reporters;
      inbox.CollectFilesFromDBInbox(&names, &xml, &parents, &reporters);
      for (const TNumberedLine& line : names) ids.push_back(line.Number);
    }
    std::vector<int> claimed;
    claimed.reserve(ids.size());
    // The copies that have made their first claim, by their notes beside the go file.
    const QFileInfo goFile(args[2]);
    auto copiesUnderWay = [&]() {
      return goFile.dir().entryList({goFile.fileName() + QStringLiteral(".*")}, QDir::Files).size();
    };
    bool othersAwaited = copies < 2;
    for (const int id : ids) {
      if (!othersAwaited && claimed.size() == 1) {
        dovrin::test::LookUntil([&] { return copiesUnderWay() >= copies; }, 1);
        othersAwaited = true;
      }
      if (!inbox.ClaimDBInboxFile(id, me)) continue;
      if (copies > 1 && claimed.empty()) {
        QFile note(args[2] + QLatin1Char('.') + me);
        if (!note.open(QIODevice::WriteOnly)) {
          std::fprintf(stderr, "no note of the first claim at %s\n", qPrintable(note.fileName()));
          return 1;
        }
      }
      if (work > 0) QThread::usleep(work);
      if (!inbox.ReleaseDBInboxFile(id, me, pfsDone)) {
        std::fprintf(stderr, "row %d was claimed but could not be released\n", id);
        return 1;
      }
      claimed.push_back(id);
    }
    const qint64 elapsed = clock.elapsed();
    for (const int id : claimed) std::printf("claimed %d\n", id);
    std::printf("done %zu %lld\n", claimed.size(), static_cast<long long>(elapsed));
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
}
