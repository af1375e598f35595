#include "foundation/log_upkeep.h"

#include "foundation/log.h"
#include "foundation/tests/fake_settings_warehouse.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(LogUpkeepTest, PurgesFilesOfThePrefixByTheirDate) {
  const QString folder = dovrin::test::NewTempFolder("purge") + u'/';
  const QStringList names = {
      "Log Dovrin (WS01) 2024-01-01.txt",         // exactly 100 days old
      "Log Dovrin (WS01) 2024-01-02.txt",         // 99 days
      "Log Dovrin (WS01(2)) 2023-12-01.txt",      // another instance
      "Log Dovrin 01-02-2023.txt",                // day first
      "Log Dovrin (WS01) 2024-01-01-EXCEPT-.txt", // failure file
      "Log Dovrin (WS01) 2024-13-45.txt",         // no date
      "Log Other (WS01) 2020-01-01.txt",          // other prefix
      "Log Dovrin (WS01) 2020-01-01.log",
  };
  for (const QString& name : names) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile::setPermissions(folder + names[3], QFileDevice::ReadOwner);
  PurgeLogFolder(folder, "Log Dovrin", 100, EncodeDate(2024, 4, 10) + 0.5);
  QStringList left = QDir(folder).entryList(QDir::Files);
  left.sort();
  QStringList kept{"Log Dovrin (WS01) 2024-01-01-EXCEPT-.txt", "Log Dovrin (WS01) 2024-01-02.txt",
                               "Log Dovrin (WS01) 2024-13-45.txt", "Log Dovrin (WS01) 2020-01-01.log",
                               "Log Other (WS01) 2020-01-01.txt"};
  kept.sort();
  EXPECT_EQ(left, kept);
}

}  // namespace

namespace {

class RecordingDatabase : public ILogDatabase {
 public:
  void LogDBMessage(const QString& text) override { lines << text; }
  void RemoveOldDBLoggingMessages(int days) override { removed.push_back(days); }
  QStringList lines;
  std::vector<int> removed;
};

// The maximum age comes from the settings store; 0 keeps every file and every database message.
TEST(LogUpkeepTest, MaximumAgeFromTheSettings) {
  const struct {
    const char* setting;
    bool oldFileKept;
    std::vector<int> removed;
  } cases[] = {{"0", true, {}}, {"30", false, {30}}, {"many", false, {100}}, {"-5", true, {}}};
  for (const auto& c : cases) {
    auto table = dovrin::test::InstallFakeSettingsWarehouse();
    TReportingSettings settings;
    ASSERT_TRUE(settings.SetReportingSetting(rsMaximumLogFileCount, c.setting));
    SetGlobalReportingSettings(&settings);
    const QString folder = dovrin::test::NewTempFolder("age");
    const QString old = folder + "/Log Upkeep (WS01) 2000-01-01.txt";
    QFile(old).open(QIODevice::WriteOnly);
    {
      TLog log;
      log.setSaveFilename(folder, "Log Upkeep");
      log.AddText("line", AppLog);
      RecordingDatabase database;
      log.SetDataModule(&database);
      EXPECT_EQ(database.removed, c.removed) << c.setting;
      log.AddText("mirrored", AppLog);
      EXPECT_EQ(database.lines, QStringList{"mirrored"});
      log.SetDataModule(nullptr);
    }
    EXPECT_EQ(QFile::exists(old), c.oldFileKept) << c.setting;
    SetGlobalReportingSettings(nullptr);
  }
  FreeApplicationLog();
}

}  // namespace
