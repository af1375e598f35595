// A running copy of the program that works through the road's inbox, for the test that kills
// copies while they work:
//
//   dovrin_road_inbox_worker <warehouse file>
//
// It takes its instance name, opens the warehouse that the test's road made, prints
// "ready <instance name>", takes every document of the inbox down the road under its instance
// name and prints "done <stored> <failed> <stopped>".

#include "foundation/instance_name.h"
#include "platform/exception.h"
#include "tests/road/road_warehouse.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: %s <warehouse file>\n", argv[0]);
    return 2;
  }
  try {
    MakeInstanceNameUnique();
    road::TRoadWarehouse road(args[1]);
    std::printf("ready %s\n", qPrintable(InstanceName()));
    std::fflush(stdout);
    const road::TInboxRun run = road.ProcessInbox(InstanceName());
    std::printf("done %d %d %d\n", run.Stored, run.Failed, run.Stopped);
    for (const QString& line : run.NotStored) std::fprintf(stderr, "not stored: %s\n", qPrintable(line));
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
}
