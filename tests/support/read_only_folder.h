#pragma once
// Read-only folders and files for a test: in a mount namespace of its own (as root, or as root of
// a user namespace), each folder or file given is bound over itself read-only, so that every
// write into it fails with EROFS, for root too; then a command runs there. Where this computer
// does not let a test mount, the caller skips. And, for a folder that loses its write permission
// part-way through a run, the permissions of files and folders applied to root as to any user.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "tests/support/full_disk.h"

namespace dovrin::test {

// Runs Command (the program and its arguments) with every one of ReadOnly (folders or files) read
// only; the result is reported as a run on a full disk is.
TFullDiskRun RunWithReadOnly(const QStringList& ReadOnly, const QStringList& Command,
                             const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment());

// While it lives, the calling thread does not override the permissions of files and folders as
// root otherwise does (it gives up CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER from its
// effective set, and takes them back at the end): a folder without write permission cannot be
// written. For another user it changes nothing.
class TFilePermissionsApply {
 public:
  TFilePermissionsApply();
  ~TFilePermissionsApply();
  TFilePermissionsApply(const TFilePermissionsApply&) = delete;
  TFilePermissionsApply& operator=(const TFilePermissionsApply&) = delete;

 private:
  unsigned saved_[2] = {};
  bool lowered_ = false;
};

// The arguments that start a program with the permissions of files and folders applied to it,
// for root too (setpriv without those capabilities); none for another user.
QStringList WithFilePermissionsApplied();

}  // namespace dovrin::test
