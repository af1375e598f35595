// A running copy of the program that works through the road's inbox, for the tests that kill
// copies while they work and that run two copies at once:
//
//   dovrin_road_inbox_worker <warehouse file> [<documents> <fraction>]
//   dovrin_road_inbox_worker <warehouse file> --rounds
//   dovrin_road_inbox_worker --mysql <connection string> --rounds
//
// It takes its instance name, opens the warehouse that the test's road made (a file, or a MySQL
// warehouse given by its connection string), prints "ready <instance name>", takes every
// document of the inbox down the road under its instance name and prints
// "done <stored> <failed> <stopped>".
//
// Given <documents> and <fraction>, the copy is killed (SIGKILL, as from outside, with no chance
// to tidy up) at that point of its own work: after that many documents are done and the given
// fraction (0 to 1) of the next one, reckoned by the time the last one took; at the latest when
// the next one is done too; with 0 documents, before it claims the first. The point follows the
// copy's progress, so it falls where it is meant to on a fast disk or a slow one and however
// busy the machine is.
//
// With --rounds it takes at most one document for each line of its standard input and prints
// "done ..." for that document, until the input ends: copies handed a line at the same moment
// take their documents at the same moment. After the line "hold" it prints "validated" once the
// document is validated and about to be stored, or about to have the findings of its failed
// validation written, and goes on only at the next line (once for each document): copies held
// so have both validated their documents before either stores. After the line "hold write", and
// where that line is the one that lets a held document go on, it prints "writing" once the
// document is about to write its first error-log row, and goes on at the next line: the rows that
// record a refusal are then being written, in the transaction that writes them. The line
// "close <company ID> <country> <first day> <last day>" (days as yyyy-mm-dd) closes that period
// instead: it files the company's VAT return of the period as the road calculates it (one box of
// 0 where it has none) and prints "closed <1 or 0> <documents>", 1 when the return was filed,
// with the number of the company's documents of the period that the warehouse then holds. The
// line "lock wait <seconds>" has the copy wait that long at most for a lock that another program
// holds (the server session's lock wait, the file's busy wait), and prints "lock wait set"; on the
// embedded warehouse "lock wait asked" has it print "busy" each time it meets the file's write
// lock held and wait for a line: "give up" ends that wait as the busy wait ends, any other line
// tries again until the lock is free. After
// the line "kill at inbox" the copy takes the next document as after "go", and kills itself
// (SIGKILL) just before the statement that takes the document's row out of the inbox runs. The
// line "all" has it take every document of the inbox in one pass (not one) and print "done ..."
// for them together. A pass that ends with a failure of the warehouse prints "error <message>" in
// place of "done ...", and the copy goes on with the next line.

#include "foundation/date_utils.h"
#include "foundation/instance_name.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/numeric_locale.h"
#include "sql/query_field.h"
#include "tests/road/road_warehouse.h"
#include "warehouse/schema/pooled_query.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void KillThisCopy() {
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

void PrintDone(const road::TInboxRun& Run) {
  std::printf("done %d %d %d\n", Run.Stored, Run.Failed, Run.Stopped);
  std::fflush(stdout);
  for (const QString& line : Run.NotStored) std::fprintf(stderr, "not stored: %s\n", qPrintable(line));
}

// Files the company's VAT return of the period, as the "close" line asks, and prints what came of
// it.
void ClosePeriod(road::TRoadWarehouse& Road, const QStringList& Words) {
  const int company = Words.value(1).toInt();
  const TCountry country = CodeToCountry(Words.value(2), laNoCountry);
  const TDateTime first = StrToDateTimeByFormat(Words.value(3), QStringLiteral("yyyy-mm-dd"));
  const TDateTime last = StrToDateTimeByFormat(Words.value(4), QStringLiteral("yyyy-mm-dd"));
  std::vector<std::unique_ptr<TVATReturnRecord>> boxes = Road.CalculateReturn(company, country, first, last);
  if (boxes.empty()) {
    boxes.push_back(std::make_unique<TVATReturnRecord>());
    boxes.back()->BoxName = QStringLiteral("00");
  }
  const bool closed = Road.CloseReturn(company, country, first, last, boxes);
  TEngineWarehouseDataModule& m = Road.Module();
  const int documents = TPooledQuery(m).ReadInteger(
      QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ([User ID] = %1) AND ([Transaction Date] >= %2) AND "
                     "([Transaction Date] <= %3)")
          .arg(company)
          .arg(TQueryField::FormatQueryDateValue(first, m.GetDatabaseType()),
               TQueryField::FormatQueryDateValue(last, m.GetDatabaseType())));
  std::printf("closed %d %d\n", closed ? 1 : 0, documents);
  std::fflush(stdout);
}

// The busy handler of "lock wait asked": the test answers whether the wait ends.
int AskedBusyWait(void*, int Calls) {
  if (Calls > 0) return 1;
  std::printf("busy\n");
  std::fflush(stdout);
  std::string answer;
  std::getline(std::cin, answer);
  return answer == "give up" ? 0 : 1;
}

// How long the copy waits at most for a lock that another program holds, as the "lock wait" line
// asks.
void SetLockWait(road::TRoadWarehouse& Road, const QString& Wait) {
  TADOConnection& connection = Road.Module().EngineWarehouseConnection();
  if (Road.Module().GetDatabaseType() == dt_Access) {
    sqlite3* db = *static_cast<sqlite3* const*>(connection.Database().driver()->handle().constData());
    if (Wait == QLatin1String("asked"))
      sqlite3_busy_handler(db, AskedBusyWait, nullptr);
    else
      sqlite3_busy_timeout(db, Wait.toInt() * 1000);
  } else {
    connection.Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(Wait.toInt()));
  }
  std::printf("lock wait set\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  KeepCNumericLocale();
  QStringList args = application.arguments().mid(1);
  const bool server = !args.isEmpty() && args[0] == QLatin1String("--mysql");
  if (server) args.removeFirst();
  const bool rounds = args.size() == 2 && args[1] == QLatin1String("--rounds");
  const bool toBeKilled = !server && !rounds && args.size() == 3;
  bool documentsRead = false, fractionRead = false;
  const int killAfter = toBeKilled ? args[1].toInt(&documentsRead) : -1;
  const double fraction = toBeKilled ? args[2].toDouble(&fractionRead) : 0;
  if ((args.size() != 1 && !toBeKilled && !rounds) || (server && !rounds) ||
      (toBeKilled && (!documentsRead || !fractionRead || killAfter < 0 || fraction < 0 || fraction > 1))) {
    std::fprintf(stderr,
                 "usage: %s <warehouse file> [<documents> <fraction 0..1> | --rounds]\n"
                 "       %s --mysql <connection string> --rounds\n",
                 argv[0], argv[0]);
    return 2;
  }
  try {
    MakeInstanceNameUnique();
    const std::unique_ptr<road::TRoadWarehouse> road =
        server ? std::make_unique<road::TRoadWarehouse>(dt_MySQL, args[0]) : std::make_unique<road::TRoadWarehouse>(args[0]);
    std::printf("ready %s\n", qPrintable(InstanceName()));
    std::fflush(stdout);
    if (rounds) {
      for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("close")) {
          ClosePeriod(*road, words);
          continue;
        }
        if (words.size() == 3 && words[0] == QLatin1String("lock") && words[1] == QLatin1String("wait")) {
          SetLockWait(*road, words[2]);
          continue;
        }
        const bool hold = line == "hold";
        bool holdWrite = line == "hold write";
        const bool killAtInbox = line == "kill at inbox";
        TADOConnection& connection = road->Module().EngineWarehouseConnection();
        connection.SetStatementHook([&holdWrite, killAtInbox](const QString& sql) {
          static const QRegularExpression errorRow(QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\W?Error.Log\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
          static const QRegularExpression inboxRow(QStringLiteral("^\\s*DELETE\\s+FROM\\s+\\W?Inbox\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
          if (killAtInbox && inboxRow.match(sql).hasMatch()) KillThisCopy();
          if (!holdWrite || !errorRow.match(sql).hasMatch()) return;
          holdWrite = false;
          std::printf("writing\n");
          std::fflush(stdout);
          std::string next;
          std::getline(std::cin, next);
        });
        try {
          PrintDone(road->ProcessInbox(InstanceName(), line == "all" ? -1 : 1, {}, [held = hold, &holdWrite]() mutable {
            if (!held) return;
            held = false;
            std::printf("validated\n");
            std::fflush(stdout);
            std::string next;
            std::getline(std::cin, next);
            if (next == "hold write") holdWrite = true;
          }));
        } catch (const Exception& e) {
          std::printf("error %s\n", qPrintable(QString(e.Message()).replace(u'\n', u' ')));
          std::fflush(stdout);
        }
        connection.SetStatementHook({});
      }
      return 0;
    }
    if (toBeKilled && killAfter == 0) KillThisCopy();

    using Clock = std::chrono::steady_clock;
    Clock::time_point documentStart = Clock::now();
    int done = 0;
    const road::TInboxRun run = road->ProcessInbox(InstanceName(), -1, [&](const road::TInboxRun&) {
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
    PrintDone(run);
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
}
