#include "warehouse/schema/embedded_warehouse.h"

#include "foundation/engine_registry.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "sql/connection_resolver.h"

#include <QDir>
#include <QStandardPaths>

QString EmbeddedWarehouseFolder() {
  QString folder = qEnvironmentVariable("DOVRIN_DATA_DIR");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share");
    folder += QStringLiteral("/dovrin");
  }
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString EmbeddedWarehouseFileName() { return EmbeddedWarehouseFolder() + QStringLiteral("EngineWarehouse.mdb"); }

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
    case dt_Access: {
      // An ODBC data source of the family's other programs names the file; else the embedded one.
      QString file;
      try {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\PelmoEngineWarehouse")) &&
            reg.ValueExists(QStringLiteral("DBQ")))
          file = reg.ReadString(QStringLiteral("DBQ"));
      } catch (const Exception&) {
        file.clear();
      }
      fallback = JetConnectionString(file.isEmpty() ? EmbeddedWarehouseFileName() : file);
      break;
    }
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
  if (DatabaseType == dt_Access && AccessDatabasePath.isEmpty() &&
      JetDatabaseFile(ConnectionString) == DefaultAccessDatabaseFile()) {
    // Access without a stored connection string or data source: the embedded file.
    ConnectionString = JetConnectionString(EmbeddedWarehouseFileName(), MaxLocksPerFile);
  }
}

QString JetDatabaseFile(const QString& ConnectionString) {
  const TADOConnectionString items(ConnectionString);
  if (items.Provider() != TADOProvider::Jet) return QString();
  return items.FirstValue({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
}
