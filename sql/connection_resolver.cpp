#include "sql/connection_resolver.h"

#include "foundation/constants.h"
#include "foundation/engine_registry.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings_secrets.h"
#include "foundation/text_utils.h"
#include "platform/registry.h"
#include "sql/connection_store.h"

#include <QDir>

#include <optional>

namespace {

std::optional<int> g_rememberedType;
QString g_lastLoggedConnectionString;

const QString kEngineString = QStringLiteral("EngineWarehouse Connection String");

// The stored setting with its password item opened; Default when the key or value is missing.
QString Setting(const QString& defaultValue) {
  return RevealConnectionStringPassword(ReadSentrixRegistryString(kEngineString, defaultValue, QStringLiteral("\\Settings")));
}

QString TypeName(int type) {
  switch (type) {
    case dt_Access: return QStringLiteral("Access");
    case dt_SqlServer: return QStringLiteral("SqlServer");
    case dt_Oracle: return QStringLiteral("Oracle");
    case dt_MySQL: return QStringLiteral("MySQL");
    case dt_DB2: return QStringLiteral("DB2");
    default: return QStringLiteral("Unknown (%1)").arg(type);
  }
}

}  // namespace

QString DefaultAccessConnectionString(const QString& FileName) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + FileName +
         QStringLiteral(";Persist Security Info=False");
}

QString DefaultSqlServerConnectionString() {
  return QStringLiteral(
      "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=EngineWarehouse;"
      "Database=EngineWarehouse;Server=127.0.0.1;UID=Orvel");
}

QString DefaultMySQLConnectionString() {
  const QString host = ReadSentrixRegistryString(QStringLiteral("MySQL Default Host"), QStringLiteral("localhost"),
                                                 QStringLiteral("\\Settings"));
  const QString password = RevealSettingSecret(ReadSentrixRegistryString(
      QStringLiteral("MySQL Default Password"), QStringLiteral("mysql"), QStringLiteral("\\Settings")));
  return QStringList{QStringLiteral("Provider=MSDASQL"), QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}"),
                     QStringLiteral("SERVER=") + host, QStringLiteral("DATABASE=enginewarehouse"),
                     QStringLiteral("UID=root"), QStringLiteral("PASSWORD=") + password, QStringLiteral("OPTION=3")}
      .join(u';');
}

QString DefaultAccessDatabaseFile() {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\PelmoEngineWarehouse")) &&
        reg.ValueExists(QStringLiteral("DBQ"))) {
      const QString file = reg.ReadString(QStringLiteral("DBQ"));
      if (!file.isEmpty()) return file;
    }
  } catch (const Exception&) {
    // An unreadable data source names no file: the embedded one is used.
  }
  return EmbeddedWarehouseFileName();
}

QString EmbeddedWarehouseFolder() { return ProgramDataFolder(); }

QString EmbeddedWarehouseFileName() { return EmbeddedWarehouseFolder() + QStringLiteral("EngineWarehouse.mdb"); }

void GetEngineWarehouseConnectionString(TDatabaseType& DatabaseType, QString& ConnectionString,
                                        const QString& AccessDatabasePath, const QString& MaxLocksPerFile) {
  {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(GetSentrixRegistryRoot());
    QString description;
    if (reg.OpenKeyReadOnly(TDatabaseConnectionStore::SettingsKey())) description = reg.ReadString(QStringLiteral("Description"));
    SetActiveConnectionDescription(description);
  }
  int type = dt_SqlServer;
  {
    TRegistry reg;
    reg.SetRootKey(GetSentrixRegistryRoot());
    const bool open = reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true);
    try {
      if (!open) throw ERegistryException(QStringLiteral("not open"));
      type = reg.ReadInteger(QStringLiteral("Database type"));
    } catch (const ERegistryException&) {
      type = dt_SqlServer;
    }
    DatabaseType = static_cast<TDatabaseType>(type);
    if (!g_rememberedType || *g_rememberedType != type) {
      g_rememberedType = type;
      LogMessage(QStringLiteral("Database type: ") + GetDatabaseTypeName());
      try {
        if (open) reg.WriteInteger(QStringLiteral("Database type"), type);
      } catch (...) {
        // The write back is a courtesy to later readers; its failure changes nothing here.
      }
    }
  }

  std::optional<QString> result;
  if (!AccessDatabasePath.isEmpty()) {
    switch (type) {
      case dt_Access: result = DefaultAccessConnectionString(AccessDatabasePath); break;
      case dt_SqlServer: result = Setting(DefaultSqlServerConnectionString()); break;
      case dt_Oracle:
      case dt_DB2: result = Setting(QString()); break;
      case dt_MySQL: result = Setting(DefaultMySQLConnectionString()); break;
      default: break;
    }
  } else {
    switch (type) {
      case dt_Access: result = Setting(DefaultAccessConnectionString(DefaultAccessDatabaseFile())); break;
      case dt_SqlServer:
        result = Setting(QString());
        if (result->isEmpty()) {
          TDatabaseConnectionStore::UseNewConnection(QStringLiteral("0000000000"));
          result = Setting(DefaultSqlServerConnectionString());
        }
        break;
      case dt_Oracle:
      case dt_DB2: result = Setting(QString()); break;
      case dt_MySQL: result = Setting(DefaultMySQLConnectionString()); break;
      default: break;
    }
  }
  if (!result) return;  // a type outside the list: the string stays as it was
  if (type == dt_Access && !MaxLocksPerFile.isEmpty()) {
    *result += QStringLiteral(";Jet OLEDB:Max Locks Per File=") + MaxLocksPerFile;
  }
  ConnectionString = *result;
  if (ConnectionString != g_lastLoggedConnectionString) {
    LogMessage(MaskConnectionStringPassword(ConnectionString));
    g_lastLoggedConnectionString = ConnectionString;
  }
}

QString GetDatabaseTypeName() { return g_rememberedType ? TypeName(*g_rememberedType) : QString(); }

void ResetConnectionResolver() {
  g_rememberedType.reset();
  g_lastLoggedConnectionString.clear();
}

QString JetConnectionString(const QString& FileName, const QString& MaxLocksPerFile) {
  QString text = DefaultAccessConnectionString(FileName);
  if (!MaxLocksPerFile.isEmpty()) text += QStringLiteral(";Jet OLEDB:Max Locks Per File=") + MaxLocksPerFile;
  return text;
}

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
