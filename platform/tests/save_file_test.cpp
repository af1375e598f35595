#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Written whole or not at all: on a full file system the file keeps its former bytes, no
// temporary file is left beside it, and the reason is the system's. A small file fails only when
// its buffer is flushed, a large one on its way.
TEST(SaveFileAtOnce, AFullDiskLeavesTheFormerFileAndSaysWhy) {
  const QString disk = qEnvironmentVariable("DOVRIN_TEST_FULL_DISK");
  if (!disk.isEmpty()) {  // the run on the full disk
    for (const qsizetype size : {qsizetype(100), qsizetype(1 << 20)}) {
      QString reason;
      EXPECT_FALSE(SaveFileAtOnce(disk + QStringLiteral("/settings.json"), QByteArray(size, 'n'), reason)) << size;
      // Qt names this error in English in every locale; the C library in the user's language.
      EXPECT_TRUE(reason == QStringLiteral("No space left on device") ||
                  reason == QString::fromLocal8Bit(std::strerror(ENOSPC)))
          << size << ": " << reason.toStdString();
    }
    return;
  }
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("disk"));
  QFile old(folder + QStringLiteral("/settings.json"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("{\"former\": true}");
  old.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DOVRIN_TEST_FULL_DISK"), folder);
  const dovrin::test::TFullDiskRun run = dovrin::test::RunOnFullDisk(
      folder,
      {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=SaveFileAtOnce.AFullDiskLeavesTheFormerFileAndSaysWhy")},
      environment);
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
  EXPECT_EQ(ReadAll(folder + QStringLiteral("/settings.json")), QByteArray("{\"former\": true}"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.json")});
}

}  // namespace
