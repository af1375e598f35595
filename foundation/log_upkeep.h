#pragma once
// Upkeep of the application log: removing log files older than the configured number of days,
// and the interface through which the warehouse mirrors log lines into its log table.

#include "foundation/date_time.h"

#include <QString>

// The warehouse's log table as the application log writes to it. The warehouse data module
// implements it; until one is attached the log writes files only.
class ILogDatabase {
 public:
  virtual ~ILogDatabase() = default;
  // Writes one line into the table "Log Messages". May raise.
  virtual void LogDBMessage(const QString& text) = 0;
  // Removes the messages older than that many days.
  virtual void RemoveOldDBLoggingMessages(int days) = 0;
};

// Forgets the maximum age read before, so that the setting is read again.
void ResetMaximumLogFileAgeDays();
// The maximum age once read: the setting read now when it was not read yet (-1 while no settings
// store exists).
int MaximumLogFileAgeDays();

// The setting rsMaximumLogFileCount as a number of days (100 when it is not an integer); -1 when
// no settings store exists yet.
int ReadMaximumLogFileAgeDays();
// Deletes the files folder + prefix + " *.txt" whose date lies at least maxAgeDays days back.
// The date is read as year-month-day, else as day-month-year; the instance part "(...)" that
// follows the prefix is skipped. Failure files never match.
void PurgeLogFolder(const QString& folder, const QString& prefix, int maxAgeDays, TDateTime now);
