#include "foundation/program_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/program_data.h"
#include "platform/registry.h"
#include "platform/system_info.h"

namespace {
QString g_programFolderOverride;

QString WithSlash(const QString& path) {
  if (path.endsWith(QLatin1Char('/'))) return path;
  return path + QLatin1Char('/');
}

QString ReadQuenloFolder(const QString& valueName, const QString& fallback) {
  QString folder;
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Quenlo"))) folder = reg.ReadString(valueName);
  } catch (const ERegistryException&) {
    folder.clear();
  }
  if (folder.isEmpty()) folder = fallback;
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
  return folder;
}

// Removes the first occurrence of what (ignoring case); false when there is none.
bool ReplaceFirst(QString& text, const QString& what, const QString& by) {
  const int at = text.indexOf(what, 0, Qt::CaseInsensitive);
  if (at < 0) return false;
  text.replace(at, what.size(), by);
  return true;
}
}  // namespace

QString ProgramFolder() {
  if (!g_programFolderOverride.isEmpty()) return g_programFolderOverride;
  static const QString folder = WithSlash(QFileInfo(ExecutableFilePath()).absolutePath());
  return folder;
}

void SetProgramFolder(const QString& folder) {
  g_programFolderOverride = folder.isEmpty() ? QString() : WithSlash(folder);
}

bool CreatePrivateFolder(const QString& folder) {
  const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(absolute).isDir()) return true;
  const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path += QLatin1Char('/') + part;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  return QFileInfo(absolute).isDir();
}

bool CreatePrivateFile(const QString& file) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno == EEXIST && QFileInfo::exists(file);
}

QString ProgramDataFolder() {
  QString folder = qEnvironmentVariable("DOVRIN_DATA_DIR");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share");
    folder += QStringLiteral("/dovrin");
  }
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString UserStateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative value is not to be used, as the desktop's base-directory rules say.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  const QString folder = WithSlash(QDir::cleanPath(base) + QStringLiteral("/dovrin"));
  CreatePrivateFolder(folder);
  // Also a folder that an earlier run or another tool made with wider rights.
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  return folder;
}

QString GetSharedFolder() {
  return ReadQuenloFolder(QStringLiteral("Shared Folder"), QStringLiteral("/opt/quenlo/shared/"));
}

QString GetDataFolder() {
  return ReadQuenloFolder(QStringLiteral("Data Folder"), QStringLiteral("/opt/quenlo/pelmodata/"));
}

QString GetDefaultBaseReturnsFolder() {
  const QString program = WithSlash(ProgramFolder());
  if (ProgramData().ProgramType() == ptTalvik) return program + QStringLiteral("BaseReturns/");
  QString path = program;
  ReplaceFirst(path, QStringLiteral("Sentrix"), QStringLiteral("Talvik"));
  path += QStringLiteral("BaseReturns/");
  if (QDir(path).exists()) return path;
  if (ReplaceFirst(path, QStringLiteral("Vintrel/"), QString()) && QDir(path).exists()) return path;
  return QString();
}
