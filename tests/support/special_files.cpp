/*
 * Makes a bound socket and a pseudo-terminal, each holding one descriptor until its object is
 * destroyed; a socket that cannot be made fails the running test, while a missing terminal only
 * prints and keeps its reason.
 */
#include "tests/support/special_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dovrin::test {

TBoundSocket::TBoundSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  // The name must be shorter than sun_path: the address starts zeroed, so the byte after the
  // copied name terminates it.
  if (fd_ < 0 || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
    ADD_FAILURE() << "no socket can be bound to " << path.toStdString();
    return;
  }
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    ADD_FAILURE() << "the socket cannot be bound to " << path.toStdString() << ": " << std::strerror(errno);
}

TBoundSocket::~TBoundSocket() {
  if (fd_ >= 0) ::close(fd_);
}

TPseudoTerminal::TPseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
  // The other side can be opened only after grantpt and unlockpt, so path_ is filled in once both
  // have succeeded.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    missing_ = std::string("no pseudo-terminal can be made on this system (") + std::strerror(errno) +
               "): the case of a terminal is left out";
    std::printf("%s\n", missing_.c_str());
    return;
  }
  path_ = QString::fromLocal8Bit(::ptsname(master_));
}

TPseudoTerminal::~TPseudoTerminal() {
  if (master_ >= 0) ::close(master_);
}

}  // namespace dovrin::test
