#include "tests/support/read_only_folder.h"

#include <QFileInfo>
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

}  // namespace

TFullDiskRun RunWithReadOnly(const QStringList& ReadOnly, const QStringList& Command,
                             const QProcessEnvironment& Environment) {
  QStringList paths;
  for (const QString& path : ReadOnly) paths << QFileInfo(path).absoluteFilePath();
  // The command's output is kept in a folder no path makes read-only: the test's temporary one.
  const QString out = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                      QStringLiteral("/read-only-run-%1").arg(::getpid());
  return RunInMountNamespace(kScript, QStringList{QString::number(paths.size()), out} + paths, out,
                             QStringLiteral("read-only"), Command, Environment);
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
