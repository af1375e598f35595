// The start of the embedded warehouse where memory is short: the first start, which creates the
// warehouse and brings it to the program's version, and the upgrade of a warehouse that earlier
// versions left (its base tables with rows), each run in a child process whose address space is
// bounded to what it has mapped and a room, at rooms from too little to enough. Every start either
// ends at the program's version or fails as a failure of resources with a reason beginning "Memory
// allocation failed : ", never by a signal nor with another reason. SQLite's own library then finds
// the file whole at a version the start reached (each upgrade pass commits or rolls back whole), and
// the next start with room completes it to the warehouse that a start with room makes.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/out_of_memory.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

constexpr long long kKiB = 1024;
// What a start that brought the warehouse to the program's version gives back.
const std::string kStarted = "started " + std::to_string(TargetDatabaseVersion);

// A file as SQLite's own library reads it: whether it could be read, its integrity check, its
// stored version (-1 without the state table), its schema and its rows.
struct TStoredFile {
  bool exists = false;
  std::string integrity;
  int version = -2;
  std::vector<std::string> schema;  // type, name and text of every table, index and trigger
  std::map<std::string, std::vector<std::string>> rows;  // by table, in the order of their keys
};

std::vector<std::vector<std::string>> Select(sqlite3* db, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const unsigned char* text = sqlite3_column_text(statement, i);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  sqlite3_finalize(statement);
  return rows;
}

// Tables whose rows say when and by whom the warehouse was made or upgraded, which two starts
// write differently.
bool RowsTellTheStart(const std::string& table) {
  return table == "DatabaseUpdateHistory" || table == "LogMessages" || table == "Database State";
}

TStoredFile ReadStored(const QString& file) {
  TStoredFile stored;
  if (!QFileInfo::exists(file)) return stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << file.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return stored;
  }
  stored.exists = true;
  for (const auto& row : Select(db, "PRAGMA integrity_check")) stored.integrity += row[0];
  std::vector<std::string> tables;
  for (const auto& row : Select(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")) {
    stored.schema.push_back(row[0] + ' ' + row[1] + ' ' + row[3]);
    if (row[0] == "table" && row[1].rfind("sqlite_", 0) != 0) tables.push_back(row[1]);
  }
  if (std::find(tables.begin(), tables.end(), "Database State") != tables.end()) {
    const auto version = Select(db, "SELECT Version FROM \"Database State\"");
    stored.version = version.empty() ? 0 : std::stoi(version[0][0]);
  } else {
    stored.version = -1;
  }
  for (const std::string& table : tables) {
    if (RowsTellTheStart(table)) continue;
    for (const auto& row : Select(db, "SELECT * FROM \"" + table + "\" ORDER BY 1")) {
      std::string line;
      for (const std::string& value : row) line += value + '|';
      stored.rows[table].push_back(line);
    }
  }
  sqlite3_close(db);
  return stored;
}

// The start of the program's warehouse on the file, with the schema's real upgrade steps: "started
// <version>", or "failed" with whether it is a failure of resources and the reason.
std::string Start(const QString& file) {
  ResetWarehouseUnitState();
  try {
    TEngineWarehouseDataModule module(dt_Access, JetConnectionString(file));
    module.CheckDatabaseConfiguration();
    return "started " + std::to_string(StartDatabaseVersion);
  } catch (const std::exception& e) {
    try {
      return std::string(IsResourceFailure(e) ? "failed for resources: " : "failed: ") + e.what();
    } catch (const std::bad_alloc&) {
      return "failed: no room to tell why";
    }
  }
}

// A warehouse as the earliest versions left it: the base tables, before any upgrade step, with rows
// in them.
void MakeEarlierWarehouse(const QString& file) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(dt_Access, JetConnectionString(file));
  module.EngineWarehouseConnection().Open();
  module.CreateNewWarehouse();
  for (const char* sql : {
           "INSERT INTO Companies (ID, Code, Name) VALUES (1, 'C1', 'One'), (150, 'C150', 'Far')",
           "INSERT INTO \"VAT Numbers\" (\"Company ID\", \"VAT Number\", Country) VALUES (1, 'BE0123456789', 'BE'), "
           "(150, 'DE1', 'DE')",
           "INSERT INTO \"Customer Listing\" (\"Document ID\", \"VAT Number Customer\", Country, Amount) VALUES "
           "(7, 'BE123456789', 'BE', 5), (8, 'NL1', 'NL', 6)",
           "INSERT INTO \"Invoice Properties\" (\"Document ID\", \"Invoice Number\") VALUES (7, 'INV-7/08'), "
           "(8, ' none '), (9, 'Ä-9')",
       })
    ASSERT_TRUE(warehouse_test::Exec(module, QString::fromUtf8(sql))) << sql;
}

// What one list holds and the other does not, for a failure's message.
std::string Differences(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  std::string text;
  for (const std::string& line : got)
    if (std::find(expected.begin(), expected.end(), line) == expected.end()) text += "\n  more: " + line;
  for (const std::string& line : expected)
    if (std::find(got.begin(), got.end(), line) == got.end()) text += "\n  lacks: " + line;
  return text;
}

struct TSweep {
  int failures = 0;
  int starts = 0;
};

// Starts a copy of `before` (none: no file) under rooms from none to one that is enough, each in a
// child, and judges every one; the reference is the warehouse that a start with room makes of it.
TSweep SweepTheStart(const QString& before, const TStoredFile& reference, int oldVersion) {
  const auto fresh = [&] {
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("room")) + QStringLiteral("/EngineWarehouse.mdb");
    if (!before.isEmpty()) {
      EXPECT_TRUE(QFile::copy(before, file));
    }
    return file;
  };
  // The least room, to 64 KiB, that is enough, found by doubling and halving.
  long long enough = 64 * kKiB;
  const auto succeeds = [&](long long room) {
    const QString file = fresh();
    const auto outcome = dovrin::test::RunWithRoomToGrow(room, [&] { return Start(file); });
    return outcome.Ended && outcome.Text == kStarted;
  };
  while (!succeeds(enough)) {
    enough *= 2;
    if (enough > (1LL << 32)) {
      ADD_FAILURE() << "no room is enough";
      return {};
    }
  }
  TSweep sweep;
  const long long step = std::max(4 * kKiB, enough / 96 / (4 * kKiB) * (4 * kKiB));
  const long long top = enough + 4 * step;
  for (long long room = 0; room <= top; room += step) {
    const QString file = fresh();
    const auto outcome = dovrin::test::RunWithRoomToGrow(room, [&] { return Start(file); });
    const std::string what = "room " + std::to_string(room / kKiB) + " KiB: " + outcome.HowItEnded + ": " +
                             outcome.Text.substr(0, 600);
    ++sweep.starts;
    EXPECT_TRUE(outcome.Ended) << what;
    const bool started = outcome.Text == kStarted;
    const bool refused = outcome.Text.rfind(std::string("failed for resources: ") + kMemoryAllocationFailed, 0) == 0;
    EXPECT_TRUE(started || refused) << what;
    sweep.failures += started ? 0 : 1;
    const TStoredFile stored = ReadStored(file);
    if (stored.exists) {
      EXPECT_EQ(stored.integrity, "ok") << what;
      EXPECT_TRUE(stored.version == -1 || (stored.version >= oldVersion && stored.version <= TargetDatabaseVersion)) << what;
      if (started) {
        EXPECT_EQ(stored.version, TargetDatabaseVersion) << what;
      }
    } else {
      EXPECT_TRUE(before.isEmpty() && !started) << what;
    }
    // The next start with room completes the warehouse.
    const auto next = dovrin::test::RunInChild([&] { return Start(file); });
    EXPECT_EQ(next.Text, kStarted) << what << "\nthe next start: " << next.HowItEnded;
    const TStoredFile completed = ReadStored(file);
    EXPECT_EQ(completed.integrity, "ok") << what;
    EXPECT_TRUE(completed.schema == reference.schema) << what << Differences(completed.schema, reference.schema);
    EXPECT_EQ(completed.rows, reference.rows) << what;
    // The first start that fails tells enough; the rest would repeat it.
    if (::testing::Test::HasFailure()) break;
  }
  return sweep;
}

TStoredFile ReferenceOf(const QString& before) {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("ref")) + QStringLiteral("/EngineWarehouse.mdb");
  if (!before.isEmpty()) {
    EXPECT_TRUE(QFile::copy(before, file));
  }
  const auto outcome = dovrin::test::RunInChild([&] { return Start(file); });
  EXPECT_EQ(outcome.Text, kStarted) << outcome.HowItEnded;
  const TStoredFile stored = ReadStored(file);
  EXPECT_EQ(stored.integrity, "ok");
  EXPECT_EQ(stored.version, TargetDatabaseVersion);
  return stored;
}

// The parent has loaded the database driver, with as little else as it takes: what it frees stays
// in its heap, where a child could take it beyond any bound.
void WarmUp() {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("warm")) + QStringLiteral("/w.mdb");
  TADOConnection connection(JetConnectionString(file));
  connection.Execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
}

TEST(StartWithoutRoom, TheFirstStartCreatesTheWholeWarehouseOrFailsForMemory) {
  WarmUp();
  const TStoredFile reference = ReferenceOf(QString());
  ASSERT_FALSE(::testing::Test::HasFailure());
  const TSweep sweep = SweepTheStart(QString(), reference, -1);
  EXPECT_GT(sweep.failures, 0) << "no room was too little";
}

TEST(StartWithoutRoom, TheUpgradeOfAnEarlierWarehouseCommitsWholePassesOrFailsForMemory) {
  WarmUp();
  const QString before = dovrin::test::NewTempFolder(QStringLiteral("earlier")) + QStringLiteral("/EngineWarehouse.mdb");
  MakeEarlierWarehouse(before);
  const TStoredFile earlier = ReadStored(before);
  ASSERT_EQ(earlier.version, -1);
  const TStoredFile reference = ReferenceOf(before);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const TSweep sweep = SweepTheStart(before, reference, -1);
  EXPECT_GT(sweep.failures, 0) << "no room was too little";
}

}  // namespace
