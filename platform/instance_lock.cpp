#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

QString NamedLockFileName(const QString& name) {
  QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QStringLiteral("/tmp");
  // Hex of the UTF-8 name: any text gives a valid, distinct file name.
  return folder + QStringLiteral("/dovrin-lock-") + QString::fromLatin1(name.toUtf8().toHex());
}

int AcquireNamedLock(const QString& name, bool& alreadyExists) {
  alreadyExists = false;
  const QByteArray file = QFile::encodeName(NamedLockFileName(name));
  const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // flock locks belong to the open file description, so a second open in this process
  // conflicts with the first just as another process does.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    alreadyExists = (errno == EWOULDBLOCK);
    ::close(fd);
    return -1;
  }
  return fd;
}

void ReleaseNamedLock(int handle) {
  if (handle < 0) return;
  ::flock(handle, LOCK_UN);
  ::close(handle);
}
