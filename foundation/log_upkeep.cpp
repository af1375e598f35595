/*
 * Keeps the log from growing without end and mirrors its lines into a database table. One age
 * limit in days, read from the reporting settings and then cached, drives both clean-ups: dated
 * files in the log folder and old rows in the table. The file clean-up is tried before an
 * application line is written, until one try settles it for that log object; the mirroring comes
 * after the line.
 */
#include "foundation/log_upkeep.h"

#include "foundation/file_utils.h"
#include "foundation/log.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

namespace {

// The setting once read; -1 while not read.
int gMaxLogFileAgeDays = -1;

// The date is set only on success, so a failed year-first try leaves it clean for the day-first
// one: 05-03-2024 fails as year 5, day 2024, then reads as 5 March 2024.
bool ReadDate(const QStringList& pieces, bool yearFirst, QDate& date) {
  bool ok1 = false, ok2 = false, ok3 = false;
  const int a = pieces[0].toInt(&ok1);
  const int b = pieces[1].toInt(&ok2);
  const int c = pieces[2].toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return false;
  const int year = yearFirst ? a : c;
  const int day = yearFirst ? c : a;
  if (year < 1 || year > 9999 || !QDate::isValid(year, b, day)) return false;
  date = QDate(year, b, day);
  return true;
}

bool SettingsStoreExists() { return GlobalReportingSettings() != nullptr; }

QString MaximumLogFileCountSetting() {
  return GlobalReportingSettings()->GetReportingSetting(rsMaximumLogFileCount);
}

}  // namespace

void ResetMaximumLogFileAgeDays() { gMaxLogFileAgeDays = -1; }

int ReadMaximumLogFileAgeDays() {
  if (!SettingsStoreExists()) return -1;
  bool ok = false;
  const int days = MaximumLogFileCountSetting().trimmed().toInt(&ok);
  return ok ? days : 100;
}

// A result of -1 is also the unread mark, so without a settings store each call asks again.
int MaximumLogFileAgeDays() {
  if (gMaxLogFileAgeDays == -1) gMaxLogFileAgeDays = ReadMaximumLogFileAgeDays();
  return gMaxLogFileAgeDays;
}

void PurgeLogFolder(const QString& folder, const QString& prefix, int maxAgeDays, TDateTime now) {
  const QString start = prefix + u' ';
  const QString dir = IncludeTrailingPathDelimiter(folder.isEmpty() ? QStringLiteral(".") : folder);
  const std::unique_ptr<QStringList> names = ListFiles(dir + start + QStringLiteral("*.txt"), false, false);
  if (!names) return;
  for (const QString& name : *names) {
    QString rest = name.mid(start.size());
    const qsizetype extension = rest.indexOf(QStringLiteral(".txt"));
    if (extension >= 0) rest.truncate(extension);
    const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty()) continue;
    // After the prefix, "(X) 2024-03-05" takes its second part and "2024-03-05" its first. A
    // failure file's "2024-03-05-EXCEPT-" splits into five pieces, so it is passed over.
    const QString datePart = parts[0].startsWith(u'(') && parts.size() >= 2 ? parts[1] : parts[0];
    const QStringList pieces = datePart.split(u'-');
    if (pieces.size() != 3) continue;
    QDate date;
    if (!ReadDate(pieces, true, date) && !ReadDate(pieces, false, date)) continue;
    // Whole days in either direction: a date far ahead counts as old too.
    const double days = std::trunc(std::fabs(now - DateToSerial(date)));
    if (days >= maxAgeDays) ForceDeleteFile(dir + name);
  }
}

void TLog::PurgeOldLogFiles() {
  if (ciOpkuisLogfilesGelukt || purging_) return;
  if (!SettingsStoreExists() || QCoreApplication::closingDown()) return;
  purging_ = true;  // reading the setting may log
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{purging_};
  const int maxAge = MaximumLogFileAgeDays();
  if (maxAge == 0) {
    ciOpkuisLogfilesGelukt = true;
    return;
  }
  // Not marked as done, so a later line tries again.
  if (maxAge < 0) return;
  PurgeLogFolder(iFilePath, iFileNamePrefix, maxAge, Now());
  ciOpkuisLogfilesGelukt = true;
}

void TLog::SetDataModule(ILogDatabase* dataModule) {
  DataModule = dataModule;
  if (!DataModule) return;
  const int maxAge = MaximumLogFileAgeDays();
  if (maxAge <= 0) return;
  try {
    DataModule->RemoveOldDBLoggingMessages(maxAge);
  } catch (...) {
  }
}

void TLog::WriteToDatabase(const QString& text) {
  if (!DataModule || writingToDatabase_) return;
  try {
    DataModule->LogDBMessage(text);
  } catch (const std::exception& e) {
    // The error line logged below comes back into this method; the flag stops it here, or a
    // failing table would recurse endlessly.
    writingToDatabase_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{writingToDatabase_};
    LogMessage(QStringLiteral("Error writing message \"") + text +
               QStringLiteral("\" to SQL table 'Log Messages', with message: ") + ExceptionMessage(e));
  }
}
