#include "tests/support/without_proc.h"

#include <QStandardPaths>

#include <unistd.h>

namespace dovrin::test {

namespace {

// Run by sh in the new mount namespace: the name its output and errors are kept under, then the
// command.
constexpr char kScript[] = R"(out=$1; shift
mount -t tmpfs -o size=4k,mode=0555,ro dovrin-no-proc /proc || exit 1
if [ -e /proc/self ]; then echo "/proc is still there" >&2; exit 1; fi
echo "empty /proc ready"
"$@" >"$out.output" 2>"$out.errors"
)";

}  // namespace

TFullDiskRun RunWithoutProc(const QStringList& Command, const QProcessEnvironment& Environment) {
  const QString out = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                      QStringLiteral("/without-proc-run-%1").arg(::getpid());
  return RunInMountNamespace(kScript, {out}, out, QStringLiteral("empty /proc"), Command, Environment);
}

}  // namespace dovrin::test
