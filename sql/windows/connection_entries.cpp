#include "sql/windows/connection_entries.h"

#include "foundation/engine_registry.h"
#include "platform/registry.h"
#include "sql/connection_store.h"

#include <algorithm>

std::vector<TConnectionListEntry> ListConnectionEntries() {
  std::vector<TConnectionListEntry> entries;
  TRegistry reg(KEY_READ);
  reg.SetRootKey(GetSentrixRegistryRoot());
  if (!reg.OpenKeyReadOnly(TDatabaseConnectionStore::StoreKey())) return entries;
  QStringList keys = reg.GetKeyNames();
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  reg.CloseKey();
  for (const QString& key : keys) {
    TConnectionListEntry entry;
    entry.Key = key;
    if (reg.OpenKeyReadOnly(TDatabaseConnectionStore::StoreKey() + QLatin1Char('\\') + key)) {
      entry.Description = reg.ValueExists(QStringLiteral("Description")) ? reg.ReadString(QStringLiteral("Description")) : QString();
      reg.CloseKey();
    }
    entries.push_back(entry);
  }
  return entries;
}
