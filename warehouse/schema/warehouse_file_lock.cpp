#include "warehouse/schema/warehouse_file_lock.h"

#include "foundation/log.h"
#include "platform/user_interface.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString TWarehouseFileLock::LockFileName(const QString& warehouseFile) { return warehouseFile + QStringLiteral(".lock"); }

TWarehouseFileLock::TWarehouseFileLock(const QString& warehouseFile) {
  const QString name = LockFileName(warehouseFile);
  fd_ = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    LogMessage(QStringLiteral("The warehouse lock file cannot be made (%1): %2")
                   .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      LogMessage(QStringLiteral("The warehouse lock cannot be taken (%1): %2")
                     .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (!waited_) {
      waited_ = true;
      LogMessage(QStringLiteral("Another copy is creating or upgrading the warehouse; waiting for it"));
      ShowBusyScreen(QStringLiteral("Waiting for another copy of the program to finish the database"));
    }
    ProcessPendingMessages();
    QThread::msleep(20);
  }
  if (waited_) {
    HideBusyScreen();
    LogMessage(QStringLiteral("The other copy has finished with the warehouse"));
  }
}

TWarehouseFileLock::~TWarehouseFileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}
