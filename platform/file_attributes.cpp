#include "platform/file_attributes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

std::int64_t FileGetAttr(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return -1;
  std::uint32_t attr = 0;
  if (info.isDir()) attr |= faDirectory;
  if (!(info.permissions() & QFileDevice::WriteOwner)) attr |= faReadOnly;
  if (info.fileName().startsWith(QLatin1Char('.'))) attr |= faHidden;
  if (attr == 0) attr = faNormal;
  return attr;
}

bool FileSetAttr(const QString& fileName, std::uint32_t attributes) {
  QFile file(fileName);
  if (!file.exists()) return false;
  QFileDevice::Permissions perms = file.permissions();
  if (attributes & faReadOnly)
    perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser);
  else
    perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  return file.setPermissions(perms);
}

QDateTime FileCreationTime(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return QDateTime();
  QDateTime born = info.birthTime();
  if (!born.isValid()) born = info.metadataChangeTime();
  return born.toLocalTime();
}

bool CanOpenExclusively(const QString& fileName) {
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return locked;
}
