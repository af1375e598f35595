#pragma once
// A file named from outside (a path a user chose, a document handed over by name) opened and read
// so that nothing waits on it without bound: it is opened without waiting (a FIFO that no process
// writes to then reads as empty), a terminal is not read at all (a read waits for whoever types at
// it, and its end is the Ctrl+D typed there), and a read of a pipe or a device waits for its bytes
// only until the program is to end. A regular file is read as it stands. A failure gives the
// system's own reason, in the words of its messages.

#include <QString>
#include <QtGlobal>

// The program's end as the reads see it: a descriptor that becomes readable, and stays so, once
// the program is to end (-1, the default: the program ends by other means). A read that waits for
// a pipe or a device waits on it as well, and ends where it becomes readable; it is never read.
void SetEndOfWaits(int fd);

class TOutsideFile {
 public:
  TOutsideFile() = default;
  ~TOutsideFile();
  TOutsideFile(const TOutsideFile&) = delete;
  TOutsideFile& operator=(const TOutsideFile&) = delete;

  // Opens the file for reading; false with the reason where it cannot be opened or is a terminal.
  bool Open(const QString& fileName);
  // After a successful Open: whether it is a regular file, and then its size in bytes.
  bool IsRegular() const { return regular_; }
  qint64 Size() const { return size_; }
  // Reads up to `size` bytes into `data`, waiting where a pipe or a device has none yet: the bytes
  // read, 0 at the end, -1 where the read failed or the program's end stopped it (Reason says so).
  qint64 Read(char* data, qint64 size);

  // Why the last Open or Read failed; and whether Open found nothing at the name.
  const QString& Reason() const { return reason_; }
  bool Missing() const { return missing_; }

 private:
  bool Fail(int error);

  int fd_ = -1;
  bool regular_ = false;
  qint64 size_ = 0;
  QString reason_;
  bool missing_ = false;
};
