#pragma once
// File helpers: deleting, testing for use, listing, sizes and creation times, unique temporary
// names and opening a file or address with the desktop.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "foundation/date_time.h"

// Clears the read-only attribute and deletes the file; false when it does not exist or cannot
// be deleted. Never raises.
bool ForceDeleteFile(const QString& FileName);
// True when the file does not exist or cannot be opened exclusively for reading and writing.
// Makes the file writable first.
bool IsFileInUse(const QString& FileName);
// The names (without folder) of the files matching Mask ("folder/*.xml"), folders never
// included, sorted; with SkipFilesInUse files in use are left out. nullptr when an error
// occurred (shown to the user with ShowErrors).
std::unique_ptr<QStringList> ListFiles(const QString& Mask, bool ShowErrors, bool SkipFilesInUse);

// The size of the first file matching FileName; 0 when none.
std::int64_t GetFileSize64(const QString& FileName);
// The size as "123bytes", "1.500KB", "2.000MB" or "1.000GB".
QString FileSizeText(const QString& FileName, QChar DecimalSeparator = QLatin1Char('.'));
// The local creation time of the file; -1 when it cannot be examined.
TDateTime GetFileCreationTime(const QString& FileName);
// A name "<temporary folder>/~<unique><Extension>" for which no file exists.
QString GetUniqueTempFileName(const QString& Extension);
// Opens FileName with the desktop's handler; a failure is shown in a message box captioned
// "Error ExploreWeb", also one that the handler reports once it has ended (no program for this
// kind of file). Wnd (the owner window) may be null.
void ExploreWeb(void* Wnd, const QString& FileName, const QString& Parameters, bool Hidden);

// Path with a trailing "/" (the path delimiter of this platform).
QString IncludeTrailingPathDelimiter(const QString& Path);
