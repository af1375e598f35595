#include "foundation/instance_name.h"

#include "foundation/log.h"
#include "foundation/system_utils.h"

namespace {
QString g_instanceName;
bool g_chosen = false;
}  // namespace

void MakeInstanceNameUnique() {
  if (g_chosen) return;
  const QString host = GetComputerHostName();
  QString name = host;
  for (int n = 2;; ++n) {
    const TInstanceMutexResult result = TakeInstanceMutex(name);
    if (result == TInstanceMutexResult::Taken) break;
    if (result == TInstanceMutexResult::Failed) {
      // Without a lock file no copy can tell the names apart; counting on would never end.
      LogMessage(QStringLiteral("Instance name %1 could not be reserved; running without a reservation").arg(name));
      break;
    }
    name = host + QStringLiteral("(%1)").arg(n);
  }
  g_instanceName = name;
  g_chosen = true;
}

QString InstanceName() {
  if (!g_chosen) MakeInstanceNameUnique();
  return g_instanceName;
}

void ReleaseInstanceName() {
  ReleaseInstanceMutexes();
  g_instanceName.clear();
  g_chosen = false;
}
