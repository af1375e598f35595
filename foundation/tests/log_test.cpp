#include "foundation/log.h"

#include "foundation/instance_name.h"
#include "foundation/program_data.h"
#include "foundation/program_folders.h"
#include "foundation/system_utils.h"
#include "platform/registry.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

const char kSettingsKey[] = "\\SOFTWARE\\Quenlo\\Sentrix\\Settings";

void SetEngineSetting(const QString& name, const QString& value) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteString(name, value);
}

void SetEngineSwitch(const QString& name, int value) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteInteger(name, value);
}

QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

QString ExecutableName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

class LogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Another copy holds the host's own name: this one runs as "<host>(2)".
    CreateInstanceMutex(GetComputerHostName());
    ASSERT_EQ(InstanceName(), GetComputerHostName() + "(2)");
  }
  void SetUp() override {
    FreeApplicationLog();
    folder_ = dovrin::test::NewTempFolder("logs") + "/sub";
    SetEngineSetting("Log File Directory Talvik", folder_);
    SetEngineSwitch("Log Reporting Applications", 1);
  }
  void TearDown() override { FreeApplicationLog(); }
  QString ExpectedFile() const {
    return folder_ + "/Log " + ExecutableName() + " (" + InstanceName() + ") " + Today() + ".txt";
  }
  QString folder_;
};

TEST_F(LogTest, DailyFileWithHeaderOncePerRun) {
  LogMessage("first line");
  LogMessage("second line");
  ASSERT_EQ(LogFileName(), ExpectedFile());
  const QString header = " - - - - -  " + ProgramData().Get_App_Name() + "  V" + ProgramData().ProgramVersion() +
                         "  -  " + GetBuildTag() + "  - - - - -";
  QStringList lines = ReadLines(ExpectedFile());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], header);
  const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d - \d\d:\d\d:\d\d\.\d{3}  (.*)$)");
  const auto first = stamped.match(lines[1]);
  ASSERT_TRUE(first.hasMatch()) << lines[1].toStdString();
  EXPECT_EQ(first.captured(1), "first line");
  EXPECT_EQ(stamped.match(lines[2]).captured(1), "second line");
  EXPECT_EQ(lines[1].indexOf("  first"), 25);

  // A new run appends to the same file and writes its header first.
  FreeApplicationLog();
  LogMessage("next run");
  lines = ReadLines(ExpectedFile());
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[3], header);
  EXPECT_TRUE(lines[4].endsWith("  next run"));
}

TEST_F(LogTest, ValueNamingAFileGivesFolderAndPrefix) {
  SetEngineSetting("Log File Directory Talvik", folder_ + "/run.TXT");
  LogMessage("x");
  EXPECT_EQ(LogFileName(), folder_ + "/run (" + InstanceName() + ") " + Today() + ".txt");
  EXPECT_EQ(ReadLines(LogFileName()).size(), 2);
}

TEST_F(LogTest, SwitchedOffWritesNothing) {
  SetEngineSwitch("Log Reporting Applications", 0);
  LogMessage("not written");
  EXPECT_EQ(ApplicationLog(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(folder_));
}

TEST_F(LogTest, TheSwitchIsReadOnceARun) {
  LogMessage("logged");
  // Switched off while the run goes on: the run keeps logging.
  SetEngineSwitch("Log Reporting Applications", 0);
  LogMessage("still logged");
  EXPECT_TRUE(ReadLines(ExpectedFile()).last().endsWith("  still logged"));
  // The next run reads the switch anew.
  FreeApplicationLog();
  LogMessage("not logged");
  EXPECT_EQ(ApplicationLog(), nullptr);
  EXPECT_TRUE(ReadLines(ExpectedFile()).last().endsWith("  still logged"));
}

// The folder of what the program writes for the user, as the test environment names it.
QString UserStateFolderOfTheTest() { return qEnvironmentVariable("XDG_STATE_HOME") + "/dovrin/"; }

// True when neither the group nor others may read, write or enter the file or folder.
bool OwnerOnly(const QString& path) {
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileInfo info(path);
  return info.exists() && (info.permissions() & others) == 0 && (info.permissions() & QFileDevice::ReadOwner);
}

TEST_F(LogTest, MistypedSettingsTakeTheirDefaults) {
  SetEngineSetting("Log Reporting Applications", "yes");
  SetEngineSwitch("Log File Directory Talvik", 5);
  LogMessage("still logged");
  EXPECT_EQ(LogFileName(),
            UserStateFolderOfTheTest() + "Log " + ExecutableName() + " (" + InstanceName() + ") " + Today() + ".txt");
  EXPECT_TRUE(ReadLines(LogFileName()).last().endsWith("  still logged"));
}

// Without a setting the log goes to the user's folder, never beside the executable (which may be
// read-only), and as it holds whole documents, folder and files are the user's alone.
TEST_F(LogTest, UnsetFolderIsTheUsersOwnAndPrivate) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.DeleteValue("Log File Directory Talvik");
  LogMessage("Steuernummer 9198011310010");
  EXPECT_TRUE(LogFileName().startsWith(UserStateFolderOfTheTest())) << LogFileName().toStdString();
  EXPECT_TRUE(OwnerOnly(UserStateFolderOfTheTest()));
  EXPECT_TRUE(OwnerOnly(LogFileName()));
}

// A configured folder that does not exist yet is made readable by the user only, and so is its file.
TEST_F(LogTest, CreatedFolderAndFileArePrivate) {
  LogMessage("x");
  EXPECT_TRUE(OwnerOnly(folder_));
  EXPECT_TRUE(OwnerOnly(ExpectedFile()));
}

TEST_F(LogTest, DeletedFileIsRecreatedAndReported) {
  LogMessage("before");
  ASSERT_TRUE(QFile::remove(ExpectedFile()));
  LogMessage("after");
  const QStringList lines = ReadLines(ExpectedFile());
  ASSERT_EQ(lines.size(), 1);  // no header in a recreated file
  EXPECT_TRUE(lines[0].endsWith("  after"));
  const QStringList failures = ReadLines(LogFailureFileName(ExpectedFile()));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].endsWith("  '" + ExpectedFile() + "' successfully recreated")) << failures[0].toStdString();
  EXPECT_TRUE(LogFailureFileName(ExpectedFile()).endsWith(Today() + "-EXCEPT-.txt"));
}

TEST_F(LogTest, UnopenableFileGoesToTheFailureFile) {
  const QString blocked = dovrin::test::NewTempFolder("blocked");
  TLog log;
  log.setSaveFilename(blocked, "Log A.txt");
  const QString name = LogFileName();
  ASSERT_EQ(name, blocked + "/Log A (" + InstanceName() + ") " + Today() + ".txt");
  ASSERT_TRUE(QDir(blocked).mkdir(QFileInfo(name).fileName()));  // a folder in the file's place
  log.AddText("lost", AppLog);
  const QStringList failures = ReadLines(LogFailureFileName(name));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains("  Unable to Append to '" + name + "' (Error ")) << failures[0].toStdString();
}

// The call that says where a line was kept names the day's file only where the file took the line
// whole: not where the file cannot be opened, nor with logging switched off.
TEST_F(LogTest, WhereALineWasKeptIsNamedOnlyWhereTheFileTookIt) {
  EXPECT_EQ(LogMessageWrittenTo("kept"), ExpectedFile());
  EXPECT_TRUE(ReadLines(ExpectedFile()).last().endsWith("  kept"));

  FreeApplicationLog();
  ASSERT_TRUE(QFile::remove(ExpectedFile()));
  ASSERT_TRUE(QDir(folder_).mkdir(QFileInfo(ExpectedFile()).fileName()));  // a folder in the file's place
  EXPECT_EQ(LogMessageWrittenTo("lost"), QString());
  ASSERT_TRUE(QDir(folder_).rmdir(QFileInfo(ExpectedFile()).fileName()));

  FreeApplicationLog();
  SetEngineSwitch("Log Reporting Applications", 0);
  EXPECT_EQ(LogMessageWrittenTo("not logged"), QString());
  EXPECT_FALSE(QFileInfo::exists(ExpectedFile()));
}

// A line without room to be made (a text of 40 million characters, in a process left 16 MB) is
// not taken as kept: no file is named, the failure is said as the file's other failures are and
// goes to the failure file, and the file holds nothing of the line. With room, the same line is
// written whole and the day's file is named.
TEST_F(LogTest, ALineWithoutRoomIsNotTakenAsKeptAndIsSaid) {
  LogMessage("before");
  const QString text(40 << 20, u'x');
  for (const long long room : {16LL << 20, 1500LL << 20}) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(room, [&text] {
      const QString kept = LogMessageWrittenTo(text);
      return kept.isEmpty() ? "not kept; said: " + ApplicationLog()->FileProblem().toStdString()
                            : "kept in " + kept.toStdString();
    });
    ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text, room < (1LL << 30)
                                ? "not kept; said: Error: The log file \"" + ExpectedFile().toStdString() +
                                      "\" cannot be written: std::bad_alloc"
                                : "kept in " + ExpectedFile().toStdString())
        << "room " << room;
  }
  const QStringList lines = ReadLines(ExpectedFile());
  ASSERT_EQ(lines.size(), 3);  // the header, "before" and the line that found room
  EXPECT_TRUE(lines[1].endsWith("  before"));
  EXPECT_EQ(lines[2].size(), 25 + 2 + text.size());
  EXPECT_TRUE(lines[2].endsWith("  " + text));
  const QStringList failures = ReadLines(LogFailureFileName(ExpectedFile()));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].endsWith("  Error: std::bad_alloc (Writing a message of 41943040 characters)"))
      << failures[0].toStdString();
}

class RecordingView : public ILogView {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(const QString& line, const TLogColor& color) override {
    lines << line;
    colors.push_back(color);
  }
  QStringList lines;
  std::vector<TLogColor> colors;
};

class RecordingDatabase : public ILogDatabase {
 public:
  void LogDBMessage(const QString& text) override {
    if (fail) throw Exception("table is locked");
    lines << text;
  }
  void RemoveOldDBLoggingMessages(int days) override { removed.push_back(days); }
  QStringList lines;
  std::vector<int> removed;
  bool fail = false;
};

TEST(LogColorTest, KeywordsInTheFirst22Characters) {
  const TLogColor red{255, 0, 0}, lightBlue{0, 127, 255}, darkBlue{1, 62, 93};
  const struct {
    const char* text;
    TLogColor color;
  } cases[] = {
      {"Error: document rejected", red},
      {"upload failed", red},
      {"CRASH in module", red},
      {"warning: slow", lightBlue},
      {"User stop by operator", lightBlue},
      {"3 lines skipped", lightBlue},
      {"Document 4711 of the upload - Error: rejected", darkBlue},
      {"all fine", darkBlue},
  };
  for (const auto& c : cases) EXPECT_EQ(TLog::LineColor(c.text), c.color) << c.text;
}

TEST_F(LogTest, ViewAndDatabaseChannels) {
  LogMessage("start");
  TLog* log = ApplicationLog();
  ASSERT_NE(log, nullptr);
  RecordingView view;
  view.lines << "old";
  log->SetLogLines(&view);
  EXPECT_TRUE(view.lines.isEmpty());
  RecordingDatabase database;
  SetLogDatabase(&database);
  EXPECT_TRUE(database.removed.empty());  // no settings store: nothing to clean
  EXPECT_TRUE(log->DatabaseLogging());

  log->StartChrono();
  log->StopChrono();  // data-log lines: view and database, not the file
  ASSERT_EQ(view.lines.size(), 2);
  // The time itself is whatever the machine took.
  EXPECT_TRUE(view.lines[0].contains(
      QRegularExpression(R"(  -----> Total time processing this document: \d+ hours, \d+ minutes, \d+\.\d+ seconds$)")))
      << view.lines[0].toStdString();
  EXPECT_TRUE(view.lines[1].endsWith("-----> Document processed using " + ProgramData().Get_App_Name() + " v." +
                                     ProgramData().ProgramVersion() + " (" + InstanceName() + ")"));
  EXPECT_EQ(database.lines.size(), 2);
  EXPECT_EQ(ReadLines(ExpectedFile()).size(), 2);

  database.fail = true;
  LogMessage("Error: rejected");
  database.fail = false;
  EXPECT_EQ(view.colors.back(), (TLogColor{1, 62, 93}));  // the report about the failure
  const QStringList lines = ReadLines(ExpectedFile());
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[2].endsWith("  Error: rejected"));
  EXPECT_TRUE(lines[3].endsWith(
      "  Error writing message \"Error: rejected\" to SQL table 'Log Messages', with message: table is locked"));
  EXPECT_EQ(database.lines.size(), 2);
  SetLogDatabase(nullptr);
  EXPECT_FALSE(log->DatabaseLogging());
  log->SetLogLines(nullptr);
}

}  // namespace

namespace {

// The stamp of this moment as Qt's own clock and formatting give it, where both readings around
// the log's own fall in one millisecond.
void ExpectStampOfNow() {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QDateTime before = QDateTime::currentDateTime();
    const QString stamp = TLog::CurrentTimeStamp();
    const QDateTime after = QDateTime::currentDateTime();
    if (before != after) continue;
    EXPECT_EQ(stamp, before.toString(QStringLiteral("yyyy-MM-dd - HH:mm:ss.zzz")));
    return;
  }
  ADD_FAILURE() << "no reading within one millisecond";
}

void WaitForTheNextSecond() { QThread::msleep(static_cast<unsigned long>(1005 - QTime::currentTime().msec())); }

}  // namespace

TEST(LogTimeStampTest, TheStampIsTheLocalTimeOfTheMomentInAnyZone) {
  ExpectStampOfNow();
  const QByteArray zone = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  // A zone three quarters of an hour off: the stamp follows the zone from the next second on.
  qputenv("TZ", "XYZ-5:45");
  WaitForTheNextSecond();
  ExpectStampOfNow();
  EXPECT_NE(QDateTime::currentDateTime().offsetFromUtc() % 3600, 0);  // the zone was taken
  if (hadZone)
    qputenv("TZ", zone);
  else
    qunsetenv("TZ");
  WaitForTheNextSecond();
  ExpectStampOfNow();
}
