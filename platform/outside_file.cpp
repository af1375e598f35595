#include "platform/outside_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<int> endOfWaits{-1};

}  // namespace

void SetEndOfWaits(int fd) { endOfWaits = fd; }

TOutsideFile::~TOutsideFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TOutsideFile::Fail(int error) {
  reason_ = QString::fromLocal8Bit(std::strerror(error));
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return false;
}

bool TOutsideFile::Open(const QString& fileName) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  regular_ = false;
  size_ = 0;
  reason_.clear();
  missing_ = false;
  const QByteArray name = QFile::encodeName(fileName);
  // A name that holds a NUL would name the file before it: there is no such file.
  if (name.contains('\0')) {
    missing_ = true;
    return Fail(ENOENT);
  }
  // Without waiting: a FIFO opens at once, also where no process has it open for writing, and a
  // device that would wait for its other side does not. A terminal never becomes the program's
  // own (the one whose hang-up would end it).
  do {
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    missing_ = errno == ENOENT;
    return Fail(errno);
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return Fail(errno);
  if (S_ISCHR(status.st_mode) && ::isatty(fd_)) {
    ::close(fd_);
    fd_ = -1;
    reason_ = QStringLiteral("The file is a terminal; a document is not read from a terminal.");
    return false;
  }
  regular_ = S_ISREG(status.st_mode);
  size_ = regular_ ? static_cast<qint64>(status.st_size) : 0;
  return true;
}

qint64 TOutsideFile::Read(char* data, qint64 size) {
  reason_.clear();
  if (fd_ < 0) {
    Fail(EBADF);
    return -1;
  }
  for (;;) {
    const ssize_t read = ::read(fd_, data, static_cast<std::size_t>(size));
    if (read >= 0) return read;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail(errno);
      return -1;
    }
    // A pipe or a device with nothing to give yet: its bytes, its end, or the program's end.
    pollfd waits[2] = {{fd_, POLLIN, 0}, {endOfWaits.load(), POLLIN, 0}};
    const nfds_t count = waits[1].fd >= 0 ? 2 : 1;
    if (::poll(waits, count, -1) < 0 && errno != EINTR) {
      Fail(errno);
      return -1;
    }
    if (count == 2 && waits[1].revents != 0) {
      ::close(fd_);
      fd_ = -1;
      reason_ = QStringLiteral("The read was stopped before the document's end: the program ends.");
      return -1;
    }
  }
}
