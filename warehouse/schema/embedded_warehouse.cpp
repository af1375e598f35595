#include "warehouse/schema/embedded_warehouse.h"

#include "foundation/engine_registry.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "sql/connection_resolver.h"

QString JetConnectionString(const QString& FileName, const QString& MaxLocksPerFile) {
  QString text = DefaultAccessConnectionString(FileName);
  if (!MaxLocksPerFile.isEmpty()) text += QStringLiteral(";Jet OLEDB:Max Locks Per File=") + MaxLocksPerFile;
  return text;
}

namespace {

// Whether this installation names a database type at all (the family's programs write it).
bool DatabaseTypeConfigured() {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(GetSentrixRegistryRoot());
    return reg.OpenKeyReadOnly(QStringLiteral("Software\\Quenlo\\Zarn Assistant")) &&
           reg.ValueExists(QStringLiteral("Database type"));
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

QString ConfiguredWarehouseConnectionString(TDatabaseType DatabaseType) {
  QString fallback;
  switch (DatabaseType) {
    case dt_Access:
      fallback = JetConnectionString(DefaultAccessDatabaseFile());
      break;
    case dt_SqlServer:
      fallback = QStringLiteral(
          "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=EngineWarehouse;"
          "Data Source=localhost");
      break;
    case dt_MySQL:
      fallback = QStringLiteral(
          "Provider=MSDASQL.1;Extended Properties=\"DRIVER={MySQL ODBC 3.51 Driver};SERVER=localhost;"
          "DATABASE=enginewarehouse;UID=root;OPTION=3\"");
      break;
    default:
      break;
  }
  if (static_cast<int>(DatabaseType) > 4) return QString();
  return ReadSentrixRegistryString(QStringLiteral("EngineWarehouse Connection String"), fallback,
                                   QStringLiteral("\\Settings"));
}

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
  return items.FirstValue({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
}
