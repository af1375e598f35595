// A running copy of the program that works through the road's inbox, for the tests that kill
// copies while they work and that run two copies at once:
//
//   dovrin_road_inbox_worker <warehouse file> [<documents> <fraction>]
//
// It takes its instance name, opens the warehouse that the test's road made, prints
// "ready <instance name>", takes every document of the inbox down the road under its instance
// name and prints "done <stored> <failed> <stopped>".
//
// Given <documents> and <fraction>, the copy is killed (SIGKILL, as from outside, with no chance
// to tidy up) at that point of its own work: after that many documents are done and the given
// fraction (0 to 1) of the next one, reckoned by the time the last one took; at the latest when
// the next one is done too; with 0 documents, before it claims the first. The point follows the
// copy's progress, so it falls where it is meant to on a fast disk or a slow one and however
// busy the machine is.

#include "foundation/instance_name.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "tests/road/road_warehouse.h"

#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

[[noreturn]] void KillThisCopy() {
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
  const QStringList args = application.arguments();
  const bool toBeKilled = args.size() == 4;
  bool documentsRead = false, fractionRead = false;
  const int killAfter = toBeKilled ? args[2].toInt(&documentsRead) : -1;
  const double fraction = toBeKilled ? args[3].toDouble(&fractionRead) : 0;
  if ((args.size() != 2 && !toBeKilled) ||
      (toBeKilled && (!documentsRead || !fractionRead || killAfter < 0 || fraction < 0 || fraction > 1))) {
    std::fprintf(stderr, "usage: %s <warehouse file> [<documents> <fraction 0..1>]\n", argv[0]);
    return 2;
  }
  try {
    MakeInstanceNameUnique();
    road::TRoadWarehouse road(args[1]);
    std::printf("ready %s\n", qPrintable(InstanceName()));
    std::fflush(stdout);
    if (toBeKilled && killAfter == 0) KillThisCopy();

    using Clock = std::chrono::steady_clock;
    Clock::time_point documentStart = Clock::now();
    int done = 0;
    const road::TInboxRun run = road.ProcessInbox(InstanceName(), -1, [&](const road::TInboxRun&) {
      ++done;
      const Clock::duration took = Clock::now() - documentStart;
      documentStart = Clock::now();
      if (!toBeKilled || done < killAfter) return;
      if (done > killAfter || fraction == 0) KillThisCopy();
      // A moment within the next document: a claim, a validation, a write, a commit.
      std::thread([wait = std::chrono::duration_cast<Clock::duration>(took * fraction)] {
        std::this_thread::sleep_for(wait);
        KillThisCopy();
      }).detach();
    });
    std::printf("done %d %d %d\n", run.Stored, run.Failed, run.Stopped);
    for (const QString& line : run.NotStored) std::fprintf(stderr, "not stored: %s\n", qPrintable(line));
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
}
