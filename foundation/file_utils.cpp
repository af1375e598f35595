/*
 * Wraps file system and desktop calls so that ordinary failures come back as return values or
 * message boxes: false, 0, -1, an empty string or nullptr, depending on the function. ListFiles
 * builds on IsFileInUse, which changes attributes as it tests, and FileSizeText formats what
 * GetFileSize64 finds. ExploreWeb hands its error box to the shell helper as a callback.
 */
#include "foundation/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/file_attributes.h"
#include "platform/shell_open.h"
#include "platform/temp_files.h"
#include "platform/user_interface.h"

bool ForceDeleteFile(const QString& FileName) {
  try {
    const std::int64_t attr = FileGetAttr(FileName);
    // A negative value means that the attributes could not be read; folders are refused here
    // before any attribute is changed.
    if (attr < 0 || (attr & faDirectory)) return false;
    // The mask clears bits 0, 1, 2 and 5 and keeps the rest, so 0x21 becomes 0.
    FileSetAttr(FileName, static_cast<std::uint32_t>(attr) & 0xFFFFFFD8u);
    return QFile::remove(FileName);
  } catch (...) {
    return false;
  }
}

bool IsFileInUse(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return true;
  // Without this a read-only file would fail the opening for writing and look as if it were in
  // use. The attributes are not restored afterwards.
  FileSetAttr(FileName, faNormal);
  return !CanOpenExclusively(FileName);
}

std::unique_ptr<QStringList> ListFiles(const QString& Mask, bool ShowErrors, bool SkipFilesInUse) {
  auto list = std::make_unique<QStringList>();
  try {
    const QFileInfo mask(Mask);
    const QString folder = IncludeTrailingPathDelimiter(mask.path());
    const QDir dir(folder);
    const QStringList names = dir.entryList({mask.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names) {
      // The entries carry no folder, so it is put back for the test. The test also resets the
      // attributes of the files it examines, so listing with SkipFilesInUse is not purely a read.
      if (SkipFilesInUse && IsFileInUse(folder + name)) continue;
      list->append(name);
    }
    std::sort(list->begin(), list->end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return list;
  } catch (const std::exception& e) {
    if (ShowErrors) {
      TMessageDialogRequest request;
      request.Text = QStringLiteral("Error collecting files - ") + QString::fromLocal8Bit(e.what());
      request.DlgType = mtError;
      ShowMessageDialog(request);
    }
    return nullptr;
  }
}

std::int64_t GetFileSize64(const QString& FileName) {
  const QFileInfo info(FileName);
  // Only a name with a wildcard is searched for in its folder; a plain name is examined directly,
  // and a folder gives 0.
  if (FileName.contains(QLatin1Char('*')) || FileName.contains(QLatin1Char('?'))) {
    const QFileInfoList found =
        QDir(info.path()).entryInfoList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
    return found.isEmpty() ? 0 : found.first().size();
  }
  return info.isFile() ? info.size() : 0;
}

QString FileSizeText(const QString& FileName, QChar DecimalSeparator) {
  double size = static_cast<double>(GetFileSize64(FileName));
  static const char* const units[] = {"KB", "MB", "GB"};
  int divisions = 0;
  // The comparison is strict and stops after three divisions: 1024 stays "1024bytes", 1536 becomes
  // "1.500KB", exactly 1048576 becomes "1024.000KB", and very large files remain in GB.
  while (divisions < 3 && size > 1024) {
    size /= 1024;
    ++divisions;
  }
  if (divisions == 0) return QString::number(size, 'f', 0) + QStringLiteral("bytes");
  QString text = QString::number(size, 'f', 3);
  text.replace(QLatin1Char('.'), DecimalSeparator);
  return text + QString::fromLatin1(units[divisions - 1]);
}

TDateTime GetFileCreationTime(const QString& FileName) {
  const QDateTime created = FileCreationTime(FileName);
  if (!created.isValid()) return -1;
  return DateTimeToSerial(created);
}

QString GetUniqueTempFileName(const QString& Extension) {
  static const QString folder = TemporaryFolder();
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const QString reserved = CreateUniqueTempFile(folder, QStringLiteral("~"));
    if (reserved.isEmpty()) break;
    // The unique part comes from the reserved file, but the extension is swapped, so the new name
    // needs its own existence check. A clash starts another attempt; after 10000 attempts, or when
    // nothing can be reserved, the result is empty.
    const QString name = reserved.left(reserved.lastIndexOf(QLatin1Char('.'))) + Extension;
    if (!QFileInfo::exists(name)) return name;
  }
  return QString();
}

namespace {

// The box of a failed ExploreWeb, by the shell's result.
void ShowExploreWebError(int result) {
  QString text;
  switch (result) {
    case 0:
      text = QStringLiteral("Error: Out of Memory");
      break;
    case 2:
      text = QStringLiteral("Error: File not found");
      break;
    case 3:
      text = QStringLiteral("Error: Directory not found");
      break;
    case 11:
      text = QStringLiteral("Error: Wrong format in EXE");
      break;
    default:
      text = QStringLiteral("Error Nr: %1 in ShellExecute").arg(result);
      break;
  }
  TMessageDialogRequest request;
  request.Caption = QStringLiteral("Error ExploreWeb");
  request.Text = text;
  request.DlgType = mtCustom;
  ShowMessageDialog(request);
}

}  // namespace

void ExploreWeb(void* /*Wnd*/, const QString& FileName, const QString& Parameters, bool Hidden) {
  // The callback may run after this function has returned, so it must not depend on the arguments
  // given here.
  ShellOpenReporting(FileName, Parameters, Hidden, ShowExploreWebError);
}

QString IncludeTrailingPathDelimiter(const QString& Path) {
  // Only "/" counts as a delimiter, and an empty path becomes "/".
  if (Path.endsWith(QLatin1Char('/'))) return Path;
  return Path + QLatin1Char('/');
}
