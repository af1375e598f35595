#include "tests/support/read_only_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dovrin::test {

namespace {

// Run by sh in the new mount namespace: the number of paths, the name its output and errors are
// kept under (in the test's temporary folder), the paths, then the command.
constexpr char kScript[] = R"(count=$1; out=$2; shift 2
while [ "$count" -gt 0 ]; do
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 1
  shift; count=$((count - 1))
done
echo "read-only ready"
"$@" >"$out.output" 2>"$out.errors"
)";

QString ReadAndRemove(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString text = QString::fromLocal8Bit(file.readAll());
  file.remove();
  return text;
}

}  // namespace

TFullDiskRun RunWithReadOnly(const QStringList& ReadOnly, const QStringList& Command,
                             const QProcessEnvironment& Environment) {
  TFullDiskRun run;
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) {
    run.notPossible = QStringLiteral("unshare is not installed");
    return run;
  }
  QStringList paths;
  for (const QString& path : ReadOnly) paths << QFileInfo(path).absoluteFilePath();
  // The command's output is kept in a folder no path makes read-only: the test's temporary one.
  const QString out = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                      QStringLiteral("/read-only-run-%1").arg(::getpid());
  QStringList arguments;
  if (::geteuid() != 0) arguments << QStringLiteral("--user") << QStringLiteral("--map-root-user");
  arguments << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
            << QStringLiteral("sh") << QStringLiteral("-c") << QString::fromLatin1(kScript) << QStringLiteral("sh")
            << QString::number(paths.size()) << out << paths << Command;
  QProcess process;
  process.setProcessEnvironment(Environment);
  process.start(unshare, arguments);
  if (!process.waitForFinished(180000)) {
    process.kill();
    process.waitForFinished();
    run.notPossible = QStringLiteral("the run with read-only folders did not end");
    return run;
  }
  const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
  const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
  run.output = ReadAndRemove(out + QStringLiteral(".output"));
  run.errors = ReadAndRemove(out + QStringLiteral(".errors"));
  if (!output.startsWith(QStringLiteral("read-only ready"))) {
    run.notPossible = QStringLiteral("no read-only folder can be mounted here: ") + errors.trimmed();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  if (!errors.isEmpty()) run.errors += errors;
  return run;
}

namespace {

bool SetEffectiveCapabilities(const unsigned (&Effective)[2]) {
  __user_cap_header_struct header{};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective = Effective[0];
  data[1].effective = Effective[1];
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

TFilePermissionsApply::TFilePermissionsApply() {
  __user_cap_header_struct header{};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  unsigned lowered[2] = {saved_[0], saved_[1]};
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) lowered[0] &= ~(1u << capability);
  lowered_ = SetEffectiveCapabilities(lowered);
}

TFilePermissionsApply::~TFilePermissionsApply() {
  if (lowered_) SetEffectiveCapabilities(saved_);
}

QStringList WithFilePermissionsApplied() {
  if (::geteuid() != 0) return {};
  return {QStandardPaths::findExecutable(QStringLiteral("setpriv")),
          QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner")};
}

}  // namespace dovrin::test
