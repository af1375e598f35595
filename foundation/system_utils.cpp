#include "foundation/system_utils.h"

#include <vector>

#include "platform/exception.h"
#include "platform/file_version.h"
#include "platform/instance_lock.h"
#include "platform/system_info.h"

namespace {
// Never destroyed: the guard below runs at exit after the objects made during the run are gone,
// and still finds the handles.
std::vector<int>& InstanceMutexes() {
  static auto* const handles = new std::vector<int>;
  return *handles;
}

// Releases the held names when the process ends normally.
struct InstanceMutexGuard {
  ~InstanceMutexGuard() { ReleaseInstanceMutexes(); }
} g_instanceMutexGuard;
}  // namespace

QString GetComputerHostName() {
  QString name;
  if (!ReadHostName(name)) return QStringLiteral("Startup error!");
  return name;
}

void GetFileVersionNumbers(const QString& fileName, int& Major, int& Minor, int& Release, int& Build) {
  std::array<std::uint16_t, 4> parts{};
  if (!ReadFileVersion(fileName, parts))
    throw Exception(QStringLiteral("Can't get file version information for ") + fileName);
  Major = parts[0];
  Minor = parts[1];
  Release = parts[2];
  Build = parts[3];
}

QString GetBuildTag() {
#if defined(__clang__)
  return QStringLiteral("C%1").arg(__clang_major__, 2, 10, QLatin1Char('0'));
#elif defined(__GNUC__)
  return QStringLiteral("G%1").arg(__GNUC__, 2, 10, QLatin1Char('0'));
#else
  return QStringLiteral("X00");
#endif
}

QString GetWindowsUserName() { return LoggedOnUserName(); }

TInstanceMutexResult TakeInstanceMutex(const QString& name) {
  bool alreadyExists = false;
  const int handle = AcquireNamedLock(name, alreadyExists);
  if (handle < 0) return alreadyExists ? TInstanceMutexResult::InUse : TInstanceMutexResult::Failed;
  InstanceMutexes().push_back(handle);
  return TInstanceMutexResult::Taken;
}

bool CreateInstanceMutex(const QString& name) { return TakeInstanceMutex(name) != TInstanceMutexResult::Taken; }

void ReleaseInstanceMutexes() {
  auto& handles = InstanceMutexes();
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) ReleaseNamedLock(*it);
  handles.clear();
}
