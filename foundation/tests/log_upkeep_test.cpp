#include "foundation/log_upkeep.h"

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
