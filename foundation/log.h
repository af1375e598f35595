#pragma once
// The application log: one global call through which every unit reports what it does. Each line
// gets a time stamp and goes to a daily text file named after the program and the instance, to
// an attached log view, to the console, and (once a warehouse is attached) to its log table.
// Problems with the log file itself are written to a companion failure file, never raised; a log
// file or folder that cannot be written (a full disk, a folder it may not write) is also said,
// with the file and the system's reason, on standard error, in the log view and to the program's
// window, once until the file takes lines again.

#include "foundation/date_time.h"
#include "foundation/log_upkeep.h"

#include <QString>

#include <functional>

enum TKindLog { AppLog = 0, DataLog = 1 };

// Writes one time-stamped line to the application log. Never raises for file problems.
void LogMessage(const QString& text);
// Writes the line as LogMessage does and says where it was kept: the name of the log file that
// took the line whole, empty where no file did (logging switched off, a file or folder that cannot
// be written, no room to make the line). Whatever tells the user that a text is in the log names
// the file this gives, and only that one. Never raises.
QString LogMessageWrittenTo(const QString& text);

// A colour of a log line.
struct TLogColor {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  bool operator==(const TLogColor&) const = default;
};

// Where log lines are shown (the front end's log window). The view gives itself the focus and
// scrolls the new line into view.
class ILogView {
 public:
  virtual ~ILogView() = default;
  virtual void Clear() = 0;
  virtual void AppendLine(const QString& line, const TLogColor& color) = 0;
};

class TLog {
 public:
  TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Sets the folder and the file-name prefix and derives the day's file name.
  void setSaveFilename(const QString& filePath, const QString& fileNamePrefix);
  // Writes one line on every channel that applies to the kind; true where the day's file took it
  // whole (application-log lines only). An application-log line without room to be made is lost
  // on every channel, and that is said as the file's other failures are.
  bool AddText(const QString& text, TKindLog sender);
  // Attaches a view (nullptr detaches) and clears its lines.
  void SetLogLines(ILogView* view);
  void StartChrono();
  // Writes the time since StartChrono and the program that processed the document.
  void StopChrono();

  // Attaches the warehouse log (nullptr detaches) and removes its old messages.
  void SetDataModule(ILogDatabase* dataModule);
  bool DatabaseLogging() const { return DataModule != nullptr; }

  const QString& FilePath() const { return iFilePath; }
  // What was said of the log file's problem, until the file takes a line again; empty without one.
  const QString& FileProblem() const { return fileProblem_; }
  const QString& FileNamePrefix() const { return iFileNamePrefix; }

  // The colour of a line by the keywords in its first 22 characters.
  static TLogColor LineColor(const QString& text);
  // "yyyy-mm-dd - hh:nn:ss.zzz".
  static QString TimeStamp(TDateTime moment);
  // TimeStamp(Now()), made without a round through the date-time types.
  static QString CurrentTimeStamp();

 private:
  void PurgeOldLogFiles();
  // Writes the line to the day's file; false when the line could not be written.
  bool WriteLineToFile(const QString& line, const QString& text);
  void WriteToDatabase(const QString& text);
  // Says that the log file cannot be written (see the unit's comment); a report that was made
  // already is not made again.
  void ReportFileProblem(const QString& text);
  // Says that a line of Characters characters was lost for Reason before the file was written.
  void ReportLineLost(qsizetype characters, const QString& reason);

  ILogView* MemoLines = nullptr;
  ILogDatabase* DataModule = nullptr;
  QString iFilePath;
  QString iFileNamePrefix;
  TDateTime StartTime;
  bool ciOpkuisLogfilesGelukt = false;
  bool writingToDatabase_ = false;
  bool purging_ = false;
  QString fileProblem_;  // the report of the file's problem, until the file takes a line again
};

// The global log object, created by the first LogMessage with logging on (nullptr before).
TLog* ApplicationLog();
// The global log object, created now when it does not exist yet.
TLog* EnsureApplicationLog();
// Told what is wrong with the log file, as standard error is: the program's window, whose log shows
// its own lines rather than the log's. When it comes it is told what the global log has said
// already (nullptr: nobody is told).
using TLogProblemReceiver = std::function<void(const QString& problem)>;
void SetLogProblemReceiver(TLogProblemReceiver receiver);
// Attaches the warehouse log table to the global log (nullptr detaches): from then on every line
// is mirrored into it.
void SetLogDatabase(ILogDatabase* dataModule);
// Frees the global log object and clears the file name (module shut-down).
void FreeApplicationLog();
// The full name of the current log file; empty before the first line.
QString LogFileName();
// The log folder when the engine's settings name none: the user's own folder (UserStateFolder).
QString DefaultLogFolder();
// The failure file that belongs to a log file ("...-EXCEPT-.txt").
QString LogFailureFileName(const QString& logFileName);
