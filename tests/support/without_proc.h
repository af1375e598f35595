#pragma once
// A run without /proc for a test, as on a system that does not mount it: in a mount namespace of
// its own (as root, or as root of a user namespace) an empty read-only file system lies over
// /proc; then a command runs there. Where this computer does not let a test mount, the caller
// skips.

#include <QProcessEnvironment>
#include <QStringList>

#include "tests/support/full_disk.h"

namespace dovrin::test {

// Runs Command (the program and its arguments) where /proc is empty; the result is reported as a
// run on a full disk is.
TFullDiskRun RunWithoutProc(const QStringList& Command,
                            const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment());

}  // namespace dovrin::test
