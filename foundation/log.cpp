#include "foundation/log.h"

#include "foundation/engine_registry.h"
#include "foundation/instance_name.h"
#include "foundation/program_data.h"
#include "foundation/program_folders.h"
#include "foundation/system_utils.h"
#include "platform/problem_report.h"
#include "platform/system_info.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<TLog>& GlobalLog() {
  static std::unique_ptr<TLog> log;
  return log;
}

// Module state of the log file.
QString gLogFileName;
bool gLogFileIsNew = true;

// Whether standard output is a terminal, asked once per run.
bool HasConsole() {
  static const bool console = ::isatty(STDOUT_FILENO) == 1;
  return console;
}

// The local date and time of one whole second up to the milliseconds, "yyyy-MM-dd - HH:mm:ss.",
// made again only when the second changes: the offset from universal time changes only at a
// whole second, and then the zone's rules are read again as each new second begins.
struct TStampSecond {
  time_t Second = -1;
  char Text[32] = {};
  int Length = 0;
};

void PutDigits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

QString CurrentTimeStamp() {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return TLog::TimeStamp(Now());
  thread_local TStampSecond stamp;
  if (now.tv_sec != stamp.Second) {
    ::tzset();
    tm local{};
    if (!::localtime_r(&now.tv_sec, &local) || local.tm_year + 1900 < 1 || local.tm_year + 1900 > 9999 ||
        local.tm_sec > 59) {
      stamp.Second = -1;
      return TLog::TimeStamp(Now());
    }
    char* out = stamp.Text;
    PutDigits(out, local.tm_year + 1900, 4);
    out[4] = '-';
    PutDigits(out + 5, local.tm_mon + 1, 2);
    out[7] = '-';
    PutDigits(out + 8, local.tm_mday, 2);
    std::memcpy(out + 10, " - ", 3);
    PutDigits(out + 13, local.tm_hour, 2);
    out[15] = ':';
    PutDigits(out + 16, local.tm_min, 2);
    out[18] = ':';
    PutDigits(out + 19, local.tm_sec, 2);
    out[21] = '.';
    stamp.Length = 22;
    stamp.Second = now.tv_sec;
  }
  char text[32];
  std::memcpy(text, stamp.Text, static_cast<size_t>(stamp.Length));
  PutDigits(text + stamp.Length, static_cast<int>(now.tv_nsec / 1000000), 3);
  return QString::fromLatin1(text, stamp.Length + 3);
}

void WriteConsole(const QString& line) {
  std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

QString ExecutableFileName() { return QFileInfo(ExecutableFilePath()).fileName(); }

QString WithoutExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const qsizetype slash = name.lastIndexOf(u'/');
  return dot > slash && dot >= 0 ? name.left(dot) : name;
}

QString IoErrorText(int code) {
  switch (code) {
    case 100: return QStringLiteral("Disk read error");
    case 101: return QStringLiteral("Disk write error");
    case 102: return QStringLiteral("File not assigned");
    case 103: return QStringLiteral("File not open");
    case 104: return QStringLiteral("File not open for input");
    case 105: return QStringLiteral("File not open for output");
    case 106: return QStringLiteral("Invalid numeric format");
    default: return QString();
  }
}

// An open log file: written with plain system calls so that every failure has its code.
class TLogFile {
 public:
  ~TLogFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Opens for appending; a missing file is a failure (code 2), as appending never creates.
  int Append(const QString& name) { return Open(name, O_WRONLY | O_APPEND); }
  int Rewrite(const QString& name) { return Open(name, O_WRONLY | O_CREAT | O_TRUNC); }
  // A line that cannot be written whole is taken out again: the file keeps its whole lines.
  int WriteLine(const QString& line) {
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    struct stat before {};
    const bool sized = ::fstat(fd_, &before) == 0;
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      int error = 0;
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno != 0 ? errno : 101;
      } else if (n == 0) {
        error = 101;
      }
      if (error != 0) {
        [[maybe_unused]] const int cut = done > 0 && sized ? ::ftruncate(fd_, before.st_size) : 0;
        return error;
      }
      done += n;
    }
    return 0;
  }
  int Close() {
    const int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
  }

 private:
  int Open(const QString& name, int flags) {
    if (name.isEmpty()) return 102;
    // The log holds whole documents with tax numbers: readable by the user only.
    fd_ = ::open(QFile::encodeName(name).constData(), flags | O_CLOEXEC, 0600);
    return fd_ >= 0 ? 0 : (errno != 0 ? errno : 103);
  }
  int fd_ = -1;
};

// The switch "Log Reporting Applications" as the first line of the run read it: -1 before.
int gLoggingSwitch = -1;

// The engine settings the log reads; a value of the wrong type reads as the default, because the
// log call must never fail its caller. The switch is read once per run of the log (again after
// FreeApplicationLog), not for every line.
bool LoggingSwitchedOn() {
  if (gLoggingSwitch < 0) {
    try {
      gLoggingSwitch = ReadSentrixRegistryBool(QStringLiteral("Log Reporting Applications"), true) ? 1 : 0;
    } catch (const std::exception&) {
      gLoggingSwitch = 1;
    }
  }
  return gLoggingSwitch == 1;
}

// Without a setting the log goes to the user's own folder: the program folder may be read-only.
QString LogFolderSetting(const QString& valueName) {
  try {
    return ReadSentrixRegistryString(valueName, DefaultLogFolder(), QStringLiteral("\\Settings"));
  } catch (const std::exception&) {
    return DefaultLogFolder();
  }
}

// The reason of a failure code of the log file: the system's for its error numbers.
QString FailureReason(int code) {
  const QString text = IoErrorText(code);
  return text.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : text;
}

// The report of a log file that cannot be written.
QString LogFileProblem(const QString& fileName, const QString& reason) {
  return QStringLiteral("Error: The log file \"%1\" cannot be written: %2").arg(fileName, reason);
}

// Writes one line to the failure file of the log file; every error here is swallowed. A log
// without a file (its folder could not be made) has no failure file either: the name would be a
// file of the working folder, which is the program's own.
void WriteLogFailure(const QString& fileName, const QString& message, int code) {
  if (fileName.isEmpty()) return;
  try {
    QString line = CurrentTimeStamp() + QStringLiteral("  ") + message;
    if (code != 0) {
      line += QStringLiteral(" (Error ") + QString::number(code);
      const QString text = IoErrorText(code);
      if (!text.isEmpty()) line += u' ' + text;
      line += u')';
    }
    const QString failureFile = LogFailureFileName(fileName);
    TLogFile file;
    const bool made = !QFileInfo::exists(failureFile);
    const int opened = made ? file.Rewrite(failureFile) : file.Append(failureFile);
    if (opened != 0) return;
    const bool written = file.WriteLine(line) == 0;
    // A failure file made now that did not take its line (its disk is full too) would stay behind
    // empty: it goes again.
    if (file.Close() != 0 || !written) {
      if (made) ::unlink(QFile::encodeName(failureFile).constData());
    }
  } catch (...) {
  }
}

// Where the program's window says what is wrong with the log file.
TLogProblemReceiver& ProblemReceiver() {
  static TLogProblemReceiver receiver;
  return receiver;
}

}  // namespace

void SetLogProblemReceiver(TLogProblemReceiver receiver) {
  ProblemReceiver() = std::move(receiver);
  const TLog* log = ApplicationLog();
  if (ProblemReceiver() && log && !log->FileProblem().isEmpty()) ProblemReceiver()(log->FileProblem());
}

QString DefaultLogFolder() { return UserStateFolder(); }

QString LogFailureFileName(const QString& logFileName) {
  return WithoutExtension(logFileName) + QStringLiteral("-EXCEPT-.txt");
}

namespace {

// True where the log file took the line.
bool WriteLogMessage(const QString& text) {
  if (!LoggingSwitchedOn()) {
    if (HasConsole()) WriteConsole(text);
    return false;
  }
  return EnsureApplicationLog()->AddText(text, AppLog);
}

}  // namespace

TLog* EnsureApplicationLog() {
  std::unique_ptr<TLog>& log = GlobalLog();
  if (!log) {
    const QString exeName = ExecutableFileName();
    const QString upper = exeName.toUpper();
    const QString valueName = upper.contains(u"SXCL") || upper.contains(u"FENWYCL") || upper.contains(u"SENTRIX")
                                  ? QStringLiteral("Log File Directory")
                                  : QStringLiteral("Log File Directory Talvik");
    const QString value = LogFolderSetting(valueName);
    QString folder;
    QString prefix;
    if (value.toUpper().contains(u".TXT")) {
      const QFileInfo info(value);
      prefix = info.fileName();
      folder = value.left(value.size() - prefix.size());
    } else {
      folder = value;
      const qsizetype exe = exeName.indexOf(QStringLiteral(".EXE"), 0, Qt::CaseInsensitive);
      prefix = QStringLiteral("Log ") + (exe >= 0 ? exeName.left(exe) : exeName);
    }
    log = std::make_unique<TLog>();
    log->setSaveFilename(folder, prefix);
    // The platform's problems that no caller hears of come into the log while it is open.
    SetPlatformProblemSink(&LogMessage);
  }
  return log.get();
}

void SetLogDatabase(ILogDatabase* dataModule) {
  try {
    EnsureApplicationLog()->SetDataModule(dataModule);
  } catch (...) {
  }
}

void LogMessage(const QString& text) { LogMessageWrittenTo(text); }

QString LogMessageWrittenTo(const QString& text) {
  try {
    if (WriteLogMessage(text)) return gLogFileName;
  } catch (...) {
    // Nothing of the log reaches the caller; a line the call could not finish is not taken as kept.
  }
  return QString();
}

TLog* ApplicationLog() { return GlobalLog().get(); }

void FreeApplicationLog() {
  SetPlatformProblemSink(nullptr);
  GlobalLog().reset();
  gLoggingSwitch = -1;
  gLogFileName.clear();
  gLogFileIsNew = true;
}

QString LogFileName() { return gLogFileName; }

TLog::TLog() : StartTime(Now()) {}

QString TLog::CurrentTimeStamp() { return ::CurrentTimeStamp(); }

QString TLog::TimeStamp(TDateTime moment) {
  return SerialToDateTime(moment).toString(QStringLiteral("yyyy-MM-dd - HH:mm:ss.zzz"));
}

TLogColor TLog::LineColor(const QString& text) {
  const QString head = text.left(22).toUpper();
  if (head.contains(u"ERROR:") || head.contains(u"CRASH") || head.contains(u"FAILED")) return {255, 0, 0};
  if (head.contains(u"WARNING:") || head.contains(u"USER STOP") || head.contains(u"SKIPPED")) return {0, 127, 255};
  return {1, 62, 93};
}

void TLog::setSaveFilename(const QString& filePath, const QString& fileNamePrefix) {
  iFilePath = filePath;
  iFileNamePrefix = WithoutExtension(fileNamePrefix);
  if (!iFilePath.isEmpty()) {
    if (!iFilePath.endsWith(u'/')) iFilePath += u'/';
    try {
      if (!QDir(iFilePath).exists() && !CreatePrivateFolder(iFilePath)) {
        const int error = errno;
        ReportFileProblem(QStringLiteral("Error: The log folder \"%1\" cannot be made: %2")
                              .arg(QDir::cleanPath(iFilePath), QString::fromLocal8Bit(std::strerror(error))));
        return;
      }
    } catch (...) {
      return;
    }
  }
  if (iFilePath.isEmpty() && iFileNamePrefix.isEmpty()) {
    gLogFileName.clear();
    return;
  }
  if (iFileNamePrefix.isEmpty()) return;
  const QString name = iFilePath + iFileNamePrefix + QStringLiteral(" (") + InstanceName() + QStringLiteral(") ") +
                       SerialToDate(Now()).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
  ResetMaximumLogFileAgeDays();
  if (name.compare(gLogFileName, Qt::CaseInsensitive) == 0) {
    PurgeOldLogFiles();
  } else {
    gLogFileName = name;
    gLogFileIsNew = true;
  }
}

void TLog::SetLogLines(ILogView* view) {
  MemoLines = view;
  if (!MemoLines) return;
  MemoLines->Clear();
  // A file problem said before the view came is shown there too.
  if (!fileProblem_.isEmpty())
    MemoLines->AppendLine(CurrentTimeStamp() + QStringLiteral("  ") + fileProblem_, LineColor(fileProblem_));
}

void TLog::ReportFileProblem(const QString& text) {
  if (text == fileProblem_) return;
  fileProblem_ = text;
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  if (MemoLines) MemoLines->AppendLine(CurrentTimeStamp() + QStringLiteral("  ") + text, LineColor(text));
  if (const TLogProblemReceiver& receiver = ProblemReceiver()) receiver(text);
}

bool TLog::AddText(const QString& text, TKindLog sender) {
  try {
    const QString line = CurrentTimeStamp() + QStringLiteral("  ") + text;
    if (HasConsole()) WriteConsole(line);
    if (MemoLines) MemoLines->AppendLine(line, LineColor(text));
    if (sender == AppLog) {
      PurgeOldLogFiles();
      if (!WriteLineToFile(line, text)) return false;
    }
  } catch (const std::bad_alloc& e) {
    // Also where the report of a failure of the file found no room for the line's text.
    if (sender != AppLog) throw;
    ReportLineLost(text.size(), QString::fromLatin1(e.what()));
    return false;
  }
  WriteToDatabase(text);
  return sender == AppLog;
}

void TLog::ReportLineLost(qsizetype characters, const QString& reason) {
  try {
    const QString name = gLogFileName;
    WriteLogFailure(name, QStringLiteral("Error: %1 (Writing a message of %2 characters)").arg(reason).arg(characters),
                    0);
    if (!name.isEmpty()) ReportFileProblem(LogFileProblem(name, reason));
  } catch (...) {
  }
}

bool TLog::WriteLineToFile(const QString& line, const QString& text) {
  const QString name = gLogFileName;
  TLogFile file;
  const bool isNew = gLogFileIsNew;
  // Each failure goes to the failure file as the log has always kept it, and is said once.
  auto failed = [&](const QString& message, int code) {
    WriteLogFailure(name, message, code);
    if (!name.isEmpty()) ReportFileProblem(LogFileProblem(name, FailureReason(code)));
    return false;
  };
  auto failedWith = [&](const QString& message, const QString& reason) {
    WriteLogFailure(name, message, 0);
    if (!name.isEmpty()) ReportFileProblem(LogFileProblem(name, reason));
    return false;
  };
  try {
    if (isNew) {
      gLogFileIsNew = false;
      const bool exists = QFileInfo::exists(name);
      const int code = exists ? file.Append(name) : file.Rewrite(name);
      if (code != 0) {
        const QString attempt =
            exists ? QStringLiteral("Unable to Append to '") : QStringLiteral("Unable to ReWrite '");
        return failed(attempt + name + u'\'', code);
      }
      const QString header = QStringLiteral(" - - - - -  %1  V%2  -  %3  - - - - -")
                                 .arg(ProgramData().Get_App_Name(), ProgramData().ProgramVersion(), GetBuildTag());
      if (const int headerCode = file.WriteLine(header); headerCode != 0)
        return failed(QStringLiteral("Unable to write the header into '") + name + u'\'', headerCode);
    }
  } catch (const std::exception& e) {
    const QString reason = QString::fromLocal8Bit(e.what());
    return failedWith(QStringLiteral("System error : ") + reason, reason);
  }
  try {
    if (!isNew) {
      const int code = file.Append(name);
      if (code == ENOENT || code == 103) {
        if (const int created = file.Rewrite(name); created != 0)
          return failed(QStringLiteral("Unable to ReWrite(2) '") + name + u'\'', created);
        WriteLogFailure(name, u'\'' + name + QStringLiteral("' successfully recreated"), 0);
      } else if (code != 0) {
        return failed(QStringLiteral("Unable to Append(2) to '") + name + u'\'', code);
      }
    }
  } catch (const std::exception& e) {
    const QString reason = QString::fromLocal8Bit(e.what());
    return failedWith(QStringLiteral("System error(2) : ") + reason, reason);
  }
  try {
    bool written = true;
    if (const int code = file.WriteLine(line); code != 0) {
      failed(QStringLiteral("Unable to WriteLn(") + text + QStringLiteral(")  into '") + name + u'\'', code);
      written = false;
    }
    if (const int code = file.Close(); code != 0) {
      failed(QStringLiteral("Unable to close '") + name + u'\'', code);
      written = false;
    }
    // The file takes lines again: a later failure is said anew.
    if (written) fileProblem_.clear();
  } catch (const std::exception& e) {
    const QString reason = QString::fromLocal8Bit(e.what());
    return failedWith(
        QStringLiteral("Error: ") + reason + QStringLiteral(" (Writing message \"") + text + QStringLiteral("\")"), reason);
  }
  return true;
}

void TLog::StartChrono() { StartTime = Now(); }

void TLog::StopChrono() {
  const qint64 elapsed = qRound64((Now() - StartTime) * 86400000.0);
  const qint64 hours = elapsed / 3600000;
  const qint64 minutes = elapsed / 60000 % 60;
  const qint64 seconds = elapsed / 1000 % 60;
  const qint64 msec = elapsed % 1000;
  AddText(QStringLiteral("-----> Total time processing this document: %1 hours, %2 minutes, %3.%4 seconds")
              .arg(hours).arg(minutes).arg(seconds).arg(msec),
          DataLog);
  AddText(QStringLiteral("-----> Document processed using %1 v.%2 (%3)")
              .arg(ProgramData().Get_App_Name(), ProgramData().ProgramVersion(), InstanceName()),
          DataLog);
}
