#pragma once
// Keeps two copies of the program from creating or upgrading one warehouse file at the same
// time: an exclusive lock on a file beside the warehouse ("<warehouse>.lock"), held while the
// configuration check runs. A copy that finds the lock taken waits for it and then checks the
// warehouse again. The lock belongs to the process and ends with it, also when it is killed.

#include <QString>

class TWarehouseFileLock {
 public:
  // Takes the lock of the warehouse file, waiting while another copy holds it. When no lock file
  // can be made beside the warehouse (a read-only folder), the check runs without the lock.
  explicit TWarehouseFileLock(const QString& warehouseFile);
  ~TWarehouseFileLock();
  TWarehouseFileLock(const TWarehouseFileLock&) = delete;
  TWarehouseFileLock& operator=(const TWarehouseFileLock&) = delete;

  // True when the lock is held (false only when no lock file could be made).
  bool Held() const { return fd_ >= 0; }
  // True when another copy held the lock and this one waited for it.
  bool Waited() const { return waited_; }

  // The lock file of a warehouse file.
  static QString LockFileName(const QString& warehouseFile);

 private:
  int fd_ = -1;
  bool waited_ = false;
};
