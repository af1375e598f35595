/*
 * Writes text to files in two ways: appending in place, and replacing a whole file through a
 * temporary one that is renamed over it. Both share one write loop that leaves the cause of a
 * failure in errno. For a replacement the order write, sync, rename, sync folder must stay, or a
 * crash could leave a truncated file under the final name.
 */
#include "filing_frontend/eric_standin/standin_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace eric_standin {

namespace {

// Writes all of text to the descriptor; false, with errno set, when a write fails.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of nothing sets no errno, so one is supplied; without this exit the loop could spin.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int Synced(int fd) {
  int result;
  do result = ::fsync(fd);
  while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

bool AppendToPrivateFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text);
  // close comes first in the condition so that it also runs after a failed write.
  return ::close(fd) == 0 && written;
}

int WriteWholePrivateFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".XXXXXX";
  // Fills in the X's in place, so temporary then holds the real name.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return errno;
  if (!WriteAll(fd, text) || Synced(fd) != 0) {
    // Saved first, because close and unlink may overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return error;
  }
  ::close(fd);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  // The new name lasts once the folder is on the disk.
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : path.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    Synced(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace eric_standin
