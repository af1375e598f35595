#include "platform/save_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

// What this program syncs and names, in order, wherever it is called from (Qt's own calls too):
// the calls of the C library are taken here and passed on.
namespace {

std::mutex g_eventsLock;
std::vector<std::string> g_events;
bool g_recording = false;

std::string FdPath(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n < 0 ? std::string("?") : std::string(path, static_cast<std::size_t>(n));
}

void Record(const std::string& event) {
  std::lock_guard<std::mutex> guard(g_eventsLock);
  if (g_recording) g_events.push_back(event);
}

void RecordSync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  Record((S_ISDIR(st.st_mode) ? "sync folder " : "sync file ") + FdPath(fd));
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int fsync(int fd) {
  RecordSync(fd);
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}
int fdatasync(int fd) {
  RecordSync(fd);
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}
int rename(const char* from, const char* to) noexcept {
  Record(std::string("name ") + to);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  const int result = next(fromFolder, from, toFolder, to, flags);
  if (result == 0) Record(std::string("link ") + to);
  return result;
}
}

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void WriteFile(const QString& fileName, const QByteArray& bytes, mode_t mode = 0644) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();
  ASSERT_EQ(::chmod(QFile::encodeName(fileName).constData(), mode), 0);
}

mode_t ModeOf(const QString& fileName) {
  struct stat st {};
  return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::vector<std::string> Recorded(const std::function<void()>& action) {
  {
    std::lock_guard<std::mutex> guard(g_eventsLock);
    g_events.clear();
    g_recording = true;
  }
  action();
  std::lock_guard<std::mutex> guard(g_eventsLock);
  g_recording = false;
  return g_events;
}

// The file's bytes are synced once, before it takes the file's name; the folder once after.
void ExpectOneSyncEachAroundTheName(const std::vector<std::string>& events, const QString& folder,
                                    const QString& file) {
  const std::string named = QFile::encodeName(file).toStdString();
  const std::string inFolder = QFile::encodeName(folder).toStdString();
  std::vector<std::string> syncs;
  for (const std::string& event : events)
    if (event.rfind("sync ", 0) == 0) syncs.push_back(event);
  ASSERT_EQ(syncs.size(), 2u) << ::testing::PrintToString(events);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().rfind("sync file " + inFolder + "/", 0), 0u) << ::testing::PrintToString(events);
  const std::string& publish = events[events.size() - 2];
  EXPECT_TRUE(publish == "name " + named || publish == "link " + named) << ::testing::PrintToString(events);
  EXPECT_EQ(events.back(), "sync folder " + inFolder) << ::testing::PrintToString(events);
}

TEST(SaveFileAtOnce, SyncsTheFileOnceAndTheFolderAfterTheRename) {
  const QString folder = QFileInfo(dovrin::test::NewTempFolder(QStringLiteral("sync"))).canonicalFilePath();
  const QString file = folder + QStringLiteral("/settings.json");
  QString reason;
  for (const char* state : {"new", "replaced"}) {
    SCOPED_TRACE(state);
    const auto events =
        Recorded([&] { EXPECT_TRUE(SaveFileAtOnce(file, QByteArray(state), reason)) << reason.toStdString(); });
    ExpectOneSyncEachAroundTheName(events, folder, file);
    EXPECT_EQ(ReadAll(file), QByteArray(state));
  }
  // A writer that opens the file by its name itself.
  const auto events = Recorded([&] {
    TFileAtOnce replacement(file);
    ASSERT_TRUE(replacement.Open(reason)) << reason.toStdString();
    std::FILE* out = std::fopen(QFile::encodeName(replacement.TemporaryName()).constData(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("streamed", out);
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_TRUE(replacement.Commit(reason)) << reason.toStdString();
  });
  ExpectOneSyncEachAroundTheName(events, folder, file);
  EXPECT_EQ(ReadAll(file), QByteArray("streamed"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.json")});
}

// The mode of the file: the one asked for, else the former file's, else that of a new file.
TEST(SaveFileAtOnce, GivesTheModeAskedForOrKeepsTheFormerOne) {
  struct Case {
    const char* Name;
    mode_t Former;  // 0: no former file
    QFileDevice::Permissions Asked;
    mode_t Expected;
  };
  const mode_t fresh = 0666 & ~CurrentUmask();
  const Case cases[] = {
      {"new file", 0, {}, fresh},
      {"former file's mode", 0640, {}, 0640},
      {"asked over a former file", 0644, QFileDevice::ReadOwner | QFileDevice::WriteOwner, 0600},
      {"asked for a new file", 0, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("mode")) + QStringLiteral("/f");
    if (c.Former) WriteFile(file, "former", c.Former);
    QString reason;
    ASSERT_TRUE(SaveFileAtOnce(file, "new", reason, c.Asked)) << reason.toStdString();
    EXPECT_EQ(ModeOf(file), c.Expected);
    TFileAtOnce streamed(file, c.Asked);
    ASSERT_TRUE(streamed.Open(reason));
    ASSERT_TRUE(streamed.Commit(reason));
    EXPECT_EQ(ModeOf(file), c.Expected);
  }
}

// Through a symbolic link the file it leads to is written, as an editor saves; asked to, the
// link itself is replaced and the file it leads to is left alone.
TEST(SaveFileAtOnce, WritesThroughALinkOrReplacesIt) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("link"));
  const QString target = dovrin::test::NewTempFolder(QStringLiteral("elsewhere")) + QStringLiteral("/target");
  const QString link = folder + QStringLiteral("/name");
  WriteFile(target, "target");
  ASSERT_TRUE(QFile::link(target, link));
  QString reason;
  ASSERT_TRUE(SaveFileAtOnce(link, "through", reason)) << reason.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(target), QByteArray("through"));
  ASSERT_TRUE(SaveFileAtOnce(link, "replaced", reason, {}, TLinkAtName::Replace)) << reason.toStdString();
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(link), QByteArray("replaced"));
  EXPECT_EQ(ReadAll(target), QByteArray("through"));
}

// A name that cannot take the file says why and leaves nothing behind; a writer that gives up
// before the commit leaves the former file.
TEST(SaveFileAtOnce, ANameThatCannotTakeTheFileSaysWhy) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("refused"));
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("a folder")));
  struct Case {
    QString Name;
    int Error;
  };
  for (const Case& c :
       {Case{folder + QStringLiteral("/a folder"), EISDIR}, Case{folder + QStringLiteral("/no folder/file"), ENOENT}}) {
    SCOPED_TRACE(c.Name.toStdString());
    QString reason;
    EXPECT_FALSE(SaveFileAtOnce(c.Name, "x", reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.Error)));
    TFileAtOnce streamed(c.Name);
    EXPECT_FALSE(streamed.Open(reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.Error)));
  }
  const QString file = folder + QStringLiteral("/kept");
  WriteFile(file, "former");
  {
    QString reason;
    TFileAtOnce abandoned(file);
    ASSERT_TRUE(abandoned.Open(reason));
    WriteFile(abandoned.TemporaryName(), "half");
  }
  EXPECT_EQ(ReadAll(file), QByteArray("former"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept")});
}

// A name of `bytes` bytes in UTF-8: "x"s, then the ASCII letter, "ä" (two bytes) or "€" (three
// bytes) repeated, so that a cut at a given length falls inside a character for some lengths.
QString NameOfBytes(const QString& letter, int bytes) {
  const int letterBytes = int(letter.toUtf8().size());
  return QString(bytes % letterBytes, u'x') + letter.repeated(bytes / letterBytes);
}

// A file whose name is as long as the folder takes, or nearly, is written and replaced as any
// other, by both writers, and the temporary file lies below the same folder.
TEST(SaveFileAtOnce, ReplacesAFileWhoseNameIsNearTheLongestAFolderTakes) {
  const QString folder = QFileInfo(dovrin::test::NewTempFolder(QStringLiteral("long"))).canonicalFilePath();
  const std::string inFolder = QFile::encodeName(folder).toStdString() + "/";
  for (const QString& letter : {QStringLiteral("a"), QStringLiteral("ä"), QStringLiteral("€")}) {
    for (int bytes = 249; bytes <= 255; ++bytes) {
      const QString name = NameOfBytes(letter, bytes);
      ASSERT_EQ(name.toUtf8().size(), bytes);
      SCOPED_TRACE(letter.toStdString() + " " + std::to_string(bytes));
      const QString file = folder + u'/' + name;
      QString reason;
      for (const char* state : {"first", "replaced"}) {
        const auto events =
            Recorded([&] { EXPECT_TRUE(SaveFileAtOnce(file, QByteArray(state), reason)) << state << ": " << reason.toStdString(); });
        EXPECT_EQ(ReadAll(file), QByteArray(state));
        ExpectOneSyncEachAroundTheName(events, folder, file);
        for (const std::string& event : events) {
          if (event.rfind("link ", 0) == 0) {
            EXPECT_EQ(event.rfind("link " + inFolder, 0), 0u) << event;
          }
        }
      }
      TFileAtOnce streamed(file);
      ASSERT_TRUE(streamed.Open(reason)) << reason.toStdString();
      // The writer's file has the file's own name, on the folder's file system.
      EXPECT_EQ(QFileInfo(streamed.TemporaryName()).fileName(), name);
      EXPECT_TRUE(streamed.TemporaryName().startsWith(folder + u'/')) << streamed.TemporaryName().toStdString();
      std::FILE* out = std::fopen(QFile::encodeName(streamed.TemporaryName()).constData(), "wb");
      ASSERT_NE(out, nullptr) << std::strerror(errno);
      std::fputs("streamed", out);
      ASSERT_EQ(std::fclose(out), 0);
      EXPECT_TRUE(streamed.Commit(reason)) << reason.toStdString();
      EXPECT_EQ(ReadAll(file), QByteArray("streamed"));
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
      ASSERT_TRUE(QFile::remove(file));
    }
  }
  // One byte more than the folder takes: refused with the system's reason, by both writers,
  // before anything is written, and nothing is left behind.
  for (const QString& letter : {QStringLiteral("a"), QStringLiteral("€")}) {
    const QString file = folder + u'/' + NameOfBytes(letter, 256);
    QString reason;
    EXPECT_FALSE(SaveFileAtOnce(file, "x", reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
    TFileAtOnce streamed(file);
    EXPECT_FALSE(streamed.Open(reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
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
      EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOSPC))) << size;
      // A writer of its own that fails on the full disk does not commit.
      TFileAtOnce streamed(disk + QStringLiteral("/settings.json"));
      ASSERT_TRUE(streamed.Open(reason)) << reason.toStdString();
      std::FILE* out = std::fopen(QFile::encodeName(streamed.TemporaryName()).constData(), "wb");
      ASSERT_NE(out, nullptr);
      const bool written = std::fwrite(QByteArray(size, 's').constData(), 1, size, out) == std::size_t(size);
      EXPECT_FALSE(std::fclose(out) == 0 && written) << size;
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
