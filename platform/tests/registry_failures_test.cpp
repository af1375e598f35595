// A settings file that cannot be written (its folder may not be written, its lock file cannot be
// opened, the file is damaged) keeps its bytes, and such a write says which file and why, once
// for each file and reason.
#include "platform/problem_report.h"
#include "platform/registry.h"

#include "tests/support/qt_printers.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// A file that cannot be opened gives a marker, so that it is told apart from an empty one when
// bytes are compared.
QByteArray Bytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// KeepProblem is a free function with no state of its own, so the texts it is given gather here;
// the test empties the list before the refused writes of each case.
QStringList g_problems;
void KeepProblem(const QString& text) { g_problems << text; }

TEST(RegistryFailures, ASettingThatCannotBeWrittenIsNamedWithItsFileAndTheReason) {
  const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
  const struct {
    const char* name;
    bool lockFileThere;
    // 0 leaves the lock file's mode as it is; another value is set with chmod.
    mode_t lockFileMode;
    const char* hive;  // the file's bytes before; "" for a hive written by the registry
    bool lockFileReason;  // the reason is the lock file's, else it begins with reasonStart
    const char* reasonStart;
  } cases[] = {
      {"a folder without its lock file", false, 0, "", true, ""},
      {"a lock file that may not be written", true, 0400, "", true, ""},
      {"a lock file that may be written", true, 0600, "", false, ""},
      {"a damaged file", true, 0600, "{ not json", false, "it cannot be read as a settings file ("},
  };
  const QByteArray before = qgetenv("DOVRIN_REGISTRY_DIR");
  for (const auto& c : cases) {
    // A new folder gives each case a hive path of its own. A problem is said once for each file
    // and reason, so a shared path could leave a later case without its message.
    const QString folder = dovrin::test::NewTempFolder(QStringLiteral("settings"));
    qputenv("DOVRIN_REGISTRY_DIR", QFile::encodeName(folder));
    const QString hive = TRegistry::HiveFileName(HKEY_CURRENT_USER);
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Done while everything may still be written, so that the hive and its lock file exist before
    // they are damaged, removed or closed to writing below.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kept"), true)) << c.name;
    reg.WriteString(QStringLiteral("Former"), QStringLiteral("value"));
    if (*c.hive) {
      QFile file(hive);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.hive);
    }
    // The removal has to come before the folder loses its write permission, since taking a file
    // out of a folder needs it.
    if (!c.lockFileThere) {
      ASSERT_TRUE(QFile::remove(hive + QStringLiteral(".lock"))) << c.name;
    }
    if (c.lockFileMode) {
      ASSERT_EQ(::chmod(QFile::encodeName(hive + QStringLiteral(".lock")).constData(), c.lockFileMode), 0) << c.name;
    }
    const QByteArray bytes = Bytes(hive);
    // "{ not json" starts with a byte other than zero, so the damaged case keeps a writable folder
    // and only the damage stands in the way; "" gives false and the folder becomes 0555.
    const bool folderWritable = *c.hive != 0;
    if (!folderWritable) {
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0) << c.name;
    }
    g_problems.clear();
    SetPlatformProblemSink(&KeepProblem);
    QString message;
    {
      const dovrin::test::TFilePermissionsApply permissions;
      try {
        reg.WriteString(QStringLiteral("New"), QStringLiteral("lost"));
        ADD_FAILURE() << c.name << ": the value went in";
      } catch (const ERegistryException& e) {
        message = e.Message();
      }
      // Refused again for the same reason, the write raises again and is not said again.
      EXPECT_THROW(reg.WriteString(QStringLiteral("Other"), QStringLiteral("lost")), ERegistryException) << c.name;
    }
    SetPlatformProblemSink(nullptr);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString failure = QStringLiteral("The settings file \"%1\" cannot be written: ").arg(hive);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Failed to set data for 'New': ") + failure)) << c.name << ": "
                                                                                              << message.toStdString();
    // Two refused writes, of 'New' and of 'Other', make one report: another value's name does not
    // make the problem a new one.
    ASSERT_EQ(g_problems.size(), 1) << c.name;
    EXPECT_TRUE(g_problems.first().startsWith(QStringLiteral("Error: ") + failure)) << g_problems.first().toStdString();
    EXPECT_TRUE(g_problems.first().contains(QStringLiteral("; it keeps its former content")))
        << g_problems.first().toStdString();
    // One arg call fills %1 and %2 in a single pass, so a percent sign in the path is not taken
    // for a marker.
    const QString reason = c.lockFileReason
                               ? QStringLiteral("its lock file \"%1.lock\" cannot be opened: %2").arg(hive, denied)
                               : QString::fromLatin1(c.reasonStart);
    if (c.lockFileReason) {
      EXPECT_EQ(message, QStringLiteral("Failed to set data for 'New': ") + failure + reason) << c.name;
    } else {
      // Only the start of the reason is compared here: the damaged case stops at the bracket
      // before the details, and an empty reasonStart checks the common failure text alone.
      EXPECT_TRUE(message.contains(failure + reason)) << c.name << ": " << message.toStdString();
    }
    EXPECT_EQ(Bytes(hive), bytes) << c.name;
  }
  qputenv("DOVRIN_REGISTRY_DIR", before);
}

}  // namespace
