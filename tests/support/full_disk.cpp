#include "tests/support/full_disk.h"

#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/wait_for.h"

namespace dovrin::test {

namespace {

// Run by sh in the new mount namespace, with the folder and the command as its arguments. The
// working directory stays the folder beneath the disk, to take the disk's files back at the end.
constexpr char kScript[] = R"(folder=$1; size=$2; shift 2
cd "$folder" || exit 1
mount -t tmpfs -o "size=$size,mode=0755" dovrin-full-disk "$folder" || exit 1
cp -a ./. "$folder/" || { echo "the folder's files do not fit on the disk" >&2; exit 1; }
dd if=/dev/zero of="$folder/.filling" bs=4096 2>/dev/null
if printf x >"$folder/.probe" 2>/dev/null; then echo "the disk did not fill up" >&2; exit 1; fi
rm -f "$folder/.probe"
echo "full disk ready"
"$@" >"$folder.output" 2>"$folder.errors"
status=$?
rm -f "$folder/.filling"
find . -mindepth 1 -delete && cp -a "$folder/." . || exit 1
exit $status
)";

QString ReadAndRemove(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString text = QString::fromLocal8Bit(file.readAll());
  file.remove();
  return text;
}

}  // namespace

TFullDiskRun RunInMountNamespace(const char* Script, const QStringList& ScriptArguments, const QString& OutputStem,
                                 const QString& What, const QStringList& Command,
                                 const QProcessEnvironment& Environment) {
  TFullDiskRun run;
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) {
    run.notPossible = QStringLiteral("unshare is not installed");
    return run;
  }
  QStringList arguments;
  // Root mounts in a mount namespace of its own; another user as root of a user namespace.
  if (::geteuid() != 0) arguments << QStringLiteral("--user") << QStringLiteral("--map-root-user");
  arguments << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
            << QStringLiteral("sh") << QStringLiteral("-c") << QString::fromLatin1(Script) << QStringLiteral("sh")
            << ScriptArguments << Command;
  QProcess process;
  process.setProcessEnvironment(Environment);
  process.start(unshare, arguments);
  if (!dovrin::test::WaitForEnd(process)) {
    process.kill();
    process.waitForFinished();
    run.notPossible = QStringLiteral("the run did not end (%1)").arg(What);
    return run;
  }
  const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
  const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
  run.output = ReadAndRemove(OutputStem + QStringLiteral(".output"));
  run.errors = ReadAndRemove(OutputStem + QStringLiteral(".errors"));
  if (!output.startsWith(What + QStringLiteral(" ready"))) {
    run.notPossible = QStringLiteral("no %1 can be mounted here: ").arg(What) + errors.trimmed();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  if (!errors.isEmpty()) run.errors += errors;
  return run;
}

TFullDiskRun RunOnFullDisk(const QString& Folder, const QStringList& Command, const QProcessEnvironment& Environment) {
  const QString folder = QFileInfo(Folder).absoluteFilePath();
  // Room for the copies, each file rounded up to whole pages, and a little more that the filling takes.
  qint64 pages = 16;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) pages += (QFileInfo(it.next()).size() + 4095) / 4096 + 1;
  return RunInMountNamespace(kScript, {folder, QStringLiteral("%1k").arg(pages * 4)}, folder, QStringLiteral("full disk"),
                             Command, Environment);
}

}  // namespace dovrin::test
