#pragma once
// A full file system for a test: a small RAM disk mounted over a folder in a mount namespace of
// its own (as root, or as root of a user namespace), holding copies of the folder's files and
// filled to the last byte, on which a command runs. When it has ended, the folder holds what was
// on the disk. Where this computer does not let a test mount one, the caller skips.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace dovrin::test {

struct TFullDiskRun {
  QString notPossible;  // why no full disk could be made here; empty when the command ran
  int exitCode = -1;    // -1 when it did not end normally
  QString output;       // its standard output
  QString errors;       // its standard error
};

// Runs Command (the program and its arguments) with Folder on a full RAM disk.
TFullDiskRun RunOnFullDisk(const QString& Folder, const QStringList& Command,
                           const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment());

// Runs Script by sh in a mount namespace of its own, with ScriptArguments and then Command as its
// arguments. The script prints "<What> ready" once it has mounted what the run needs, and keeps
// the command's output and errors in OutputStem.output and OutputStem.errors.
TFullDiskRun RunInMountNamespace(const char* Script, const QStringList& ScriptArguments, const QString& OutputStem,
                                 const QString& What, const QStringList& Command,
                                 const QProcessEnvironment& Environment);

}  // namespace dovrin::test
