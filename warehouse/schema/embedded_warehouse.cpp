#include "warehouse/schema/embedded_warehouse.h"

#include "foundation/engine_registry.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "sql/connection_resolver.h"

namespace {

// Whether this installation names a database type at all (the family's programs write it).
bool DatabaseTypeConfigured() {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(GetSentrixRegistryRoot());
    return reg.OpenKeyReadOnly(QStringLiteral("Software\\Quenlo\\Zarn Assistant")) &&
           reg.ValueExists(QStringLiteral("Database type"));
  } catch (const Exception& e) {
    // A store that could not be read for want of room says nothing of the warehouse configured:
    // the embedded one is not taken in its place.
    PassOnWantOfMemory(e);
    return false;
  }
}

}  // namespace

void ResolveEngineWarehouseConnection(TDatabaseType& DatabaseType, QString& ConnectionString,
                                      const QString& AccessDatabasePath, const QString& MaxLocksPerFile) {
  if (AccessDatabasePath.isEmpty() && !DatabaseTypeConfigured()) {
    // Nothing configured: the embedded warehouse.
    DatabaseType = dt_Access;
    ConnectionString = JetConnectionString(EmbeddedWarehouseFileName(), MaxLocksPerFile);
    return;
  }
  GetEngineWarehouseConnectionString(DatabaseType, ConnectionString, AccessDatabasePath, MaxLocksPerFile);
}

QString JetDatabaseFile(const QString& ConnectionString) {
  const TADOConnectionString items(ConnectionString);
  if (items.Provider() != TADOProvider::Jet) return QString();
  return items.ValueOfAny({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
}
