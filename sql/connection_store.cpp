#include "sql/connection_store.h"

#include "foundation/engine_registry.h"
#include "foundation/reporting_settings_secrets.h"
#include "foundation/secret_protection.h"
#include "foundation/xml_text.h"
#include "platform/registry.h"
#include "platform/user_interface.h"
#include "platform/xml_dom.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kDescription = QStringLiteral("Description");
const QString kDatabaseType = QStringLiteral("Database type");
const QString kEngineString = QStringLiteral("EngineWarehouse Connection String");
const QString kIntrastatString = QStringLiteral("Intrastat Connection String");
const QString kSqlServer2005 = QStringLiteral("Running on sql server 2005");
const QString kDBSort = QStringLiteral("DBSort");
const QString kState = QStringLiteral("DBConState");
const QString kStandardKey = QStringLiteral("0000000000");

// A registry object on the engine root.
struct EngineRegistry : TRegistry {
  explicit EngineRegistry(unsigned access = KEY_ALL_ACCESS) : TRegistry(access) { SetRootKey(GetSentrixRegistryRoot()); }
};

QString EntryKey(const QString& key) { return TDatabaseConnectionStore::StoreKey() + u'\\' + key; }

// The form in which a connection string is kept in the registry: its password item protected,
// whether it came in clear or protected.
QString StoredForm(const QString& connectionString) {
  return ProtectConnectionStringPassword(RevealConnectionStringPassword(connectionString));
}

bool HasPasswordItem(const QString& connectionString) {
  bool found = false;
  MapConnectionStringPasswordItems(connectionString, [&](const QString& v) {
    found = true;
    return v;
  });
  return found;
}

bool HasPassphraseItem(const QString& connectionString) {
  bool found = false;
  MapConnectionStringPasswordItems(connectionString, [&](const QString& v) {
    if (IsProtectedWithPassphrase(v)) found = true;
    return v;
  });
  return found;
}

bool AskPassphrase(const QString& prompt, QString& passphrase) {
  TInputQueryRequest request;
  request.Caption = QStringLiteral("Database connections");
  request.Prompt = prompt;
  request.Secret = true;
  passphrase.clear();
  return AskInputQuery(request, passphrase) && !passphrase.isEmpty();
}

QStringList EntryKeys() {
  EngineRegistry reg(KEY_READ);
  if (!reg.OpenKeyReadOnly(TDatabaseConnectionStore::StoreKey())) return {};
  QStringList keys = reg.GetKeyNames();
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return keys;
}

int ParseInteger(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return v;
}

void AppendText(TDomDocument& doc, TDomNode& parent, const QString& name, const QString& text) {
  TDomNode e = doc.CreateElement(name);
  e.SetText(EscapeXMLText(text));
  parent.AppendChild(e);
}

}  // namespace

QString TDatabaseConnectionStore::StoreKey() { return QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings\\DatabaseConnections"); }
QString TDatabaseConnectionStore::SettingsKey() { return QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"); }
QString TDatabaseConnectionStore::AssistantKey() { return QStringLiteral("\\SOFTWARE\\Quenlo\\Zarn Assistant"); }
QString TDatabaseConnectionStore::IntrastatDataKey() { return QStringLiteral("\\SOFTWARE\\Quenlo\\IntrastatData\\Settings"); }

void TDatabaseConnectionStore::SetKeyNameLength(QString& KeyName) {
  if (KeyName.size() < 10) KeyName = KeyName.rightJustified(10, u'0');
}

QString TDatabaseConnectionStore::GetLastConnectionDirInRegistry() {
  const QStringList keys = EntryKeys();
  return keys.isEmpty() ? QStringLiteral("-1") : keys.last();
}

QString TDatabaseConnectionStore::NextFreeKey() {
  const QString last = GetLastConnectionDirInRegistry();
  QString key = QString::number(ParseInteger(last) + 1);
  SetKeyNameLength(key);
  return key;
}

bool TDatabaseConnectionStore::WriteConnectionToRegistry(const QString& Key, const TDatabaseConnectionEntry& Entry) {
  try {
    EngineRegistry reg;
    if (!reg.OpenKey(EntryKey(Key), true)) return false;
    reg.WriteString(kDescription, Entry.Description);
    reg.WriteInteger(kDatabaseType, Entry.DatabaseType);
    reg.WriteString(kEngineString, StoredForm(Entry.EngineWarehouseConnectionString));
    reg.WriteString(kIntrastatString, StoredForm(Entry.IntrastatConnectionString));
    reg.WriteInteger(kSqlServer2005, Entry.RunningOnSqlServer2005);
    reg.WriteInteger(kDBSort, Entry.DBSort);
    return true;
  } catch (...) {
    return false;
  }
}

TDatabaseConnectionEntry TDatabaseConnectionStore::ReadConnectionFromRegistry(const QString& Key) {
  EngineRegistry reg(KEY_READ);
  if (!reg.OpenKeyReadOnly(EntryKey(Key))) throw ERegistryException(QStringLiteral("Connection %1 not found").arg(Key));
  TDatabaseConnectionEntry e;
  e.EngineWarehouseConnectionString = RevealConnectionStringPassword(reg.ReadString(kEngineString));
  e.IntrastatConnectionString = RevealConnectionStringPassword(reg.ReadString(kIntrastatString));
  e.Description = reg.ReadString(kDescription);
  e.DatabaseType = reg.ReadInteger(kDatabaseType);
  e.RunningOnSqlServer2005 = reg.ReadInteger(kSqlServer2005);
  e.DBSort = reg.ReadInteger(kDBSort);
  return e;
}

bool TDatabaseConnectionStore::UseNewConnection(const QString& Key) {
  try {
    EngineRegistry reg;
    if (!reg.OpenKey(EntryKey(Key), true)) return false;
    const QString engine = reg.ReadString(kEngineString);
    const QString intrastat = reg.ReadString(kIntrastatString);
    const int sql2005 = reg.ReadInteger(kSqlServer2005);
    const int databaseType = reg.ReadInteger(kDatabaseType);
    const QString description = reg.ReadString(kDescription);
    const int dbSort = reg.ReadInteger(kDBSort);
    reg.CloseKey();
    if (!reg.OpenKey(SettingsKey(), true)) return false;
    reg.WriteString(kEngineString, StoredForm(engine));
    reg.WriteInteger(kSqlServer2005, sql2005);
    reg.WriteString(kDescription, description);
    reg.WriteInteger(kDBSort, dbSort);
    reg.CloseKey();
    if (!reg.OpenKey(AssistantKey(), true)) return false;
    reg.WriteInteger(kDatabaseType, databaseType);
    reg.CloseKey();
    if (!reg.OpenKey(IntrastatDataKey(), true)) return false;
    reg.WriteString(QStringLiteral("ConnectionString"), StoredForm(intrastat));
    return true;
  } catch (...) {
    return false;
  }
}

bool TDatabaseConnectionStore::DeleteConnectionKey(const QString& Key) {
  try {
    EngineRegistry reg;
    return reg.DeleteKey(EntryKey(Key));
  } catch (...) {
    return false;
  }
}

bool TDatabaseConnectionStore::DeleteDatabaseWizard(const QString& Key) { return DeleteConnectionKey(Key); }

bool TDatabaseConnectionStore::SaveAllConnectionsAsXML(const QString& fileName) {
  // Password items leave this installation only under a passphrase the user gives.
  QString passphrase;
  try {
    bool anyPassword = false;
    for (const QString& key : EntryKeys()) {
      EngineRegistry reg(KEY_READ);
      if (!reg.OpenKeyReadOnly(EntryKey(key))) continue;
      anyPassword = anyPassword || HasPasswordItem(reg.ReadString(kEngineString)) ||
                    HasPasswordItem(reg.ReadString(kIntrastatString));
    }
    if (anyPassword && !AskPassphrase(QStringLiteral("Passphrase to protect the passwords in the export:"), passphrase)) {
      return false;
    }
  } catch (...) {
    return false;
  }
  auto exported = [&](const QString& stored) {
    return MapConnectionStringPasswordItems(RevealConnectionStringPassword(stored),
                            [&](const QString& v) { return ProtectWithPassphrase(v, passphrase); });
  };

  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("DataBaseConnections"));
  doc.SetDocumentElement(root);
  bool success = false;
  try {
    EngineRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(StoreKey())) throw ERegistryException(QStringLiteral("The connection store does not exist"));
    AppendText(doc, root, QStringLiteral("DataBaseConnectionState"), QString::number(reg.ReadInteger(kState)));
    reg.CloseKey();
    for (QString key : EntryKeys()) {
      TDomNode entry = doc.CreateElement(QStringLiteral("DBConnection"));
      root.AppendChild(entry);
      SetKeyNameLength(key);
      EngineRegistry item(KEY_READ);
      if (!item.OpenKeyReadOnly(EntryKey(key))) throw ERegistryException(QStringLiteral("Connection %1 not found").arg(key));
      AppendText(doc, entry, QStringLiteral("Description"), item.ReadString(kDescription));
      AppendText(doc, entry, QStringLiteral("EngineWarehouseConnectionString"), exported(item.ReadString(kEngineString)));
      AppendText(doc, entry, QStringLiteral("IntrastatConnectionString"), exported(item.ReadString(kIntrastatString)));
      AppendText(doc, entry, QStringLiteral("DatabaseType"), QString::number(item.ReadInteger(kDatabaseType)));
      AppendText(doc, entry, QStringLiteral("RunningOnSQLServer2005"), QString::number(item.ReadInteger(kSqlServer2005)));
      AppendText(doc, entry, QStringLiteral("DBSort"), QString::number(item.ReadInteger(kDBSort)));
    }
    success = true;
  } catch (...) {
    success = false;
  }
  // What was gathered is saved also after a failure. A file that cannot be written raises, with
  // the file and the reason, which the caller shows.
  doc.Save(fileName);
  return success;
}

bool TDatabaseConnectionStore::ImportConnectionsAsXML(const QString& fileName, int ClearData) {
  TDomDocument doc;
  if (!doc.Load(fileName)) return false;
  try {
    // The whole file is read and checked before the store changes.
    int state = 0;
    for (const TDomNode& n : doc.SelectNodes(QStringLiteral("//DataBaseConnectionState"))) {
      state = ParseInteger(UnescapeXMLText(n.Text()));
    }
    struct Imported {
      std::vector<std::pair<QString, QString>> strings;
      std::vector<std::pair<QString, int>> integers;
    };
    std::vector<Imported> entries;
    bool needsPassphrase = false;
    for (const TDomNode& c : doc.SelectNodes(QStringLiteral("//DBConnection"))) {
      Imported entry;
      for (const TDomNode& child : c.ChildNodes()) {
        if (!child.IsElement()) continue;
        const QString name = child.NodeName();
        const QString text = UnescapeXMLText(child.Text());
        auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("Description")) {
          entry.strings.emplace_back(kDescription, text);
        } else if (is("EngineWarehouseConnectionString")) {
          entry.strings.emplace_back(kEngineString, text);
          needsPassphrase = needsPassphrase || HasPassphraseItem(text);
        } else if (is("IntrastatConnectionString")) {
          entry.strings.emplace_back(kIntrastatString, text);
          needsPassphrase = needsPassphrase || HasPassphraseItem(text);
        } else if (is("DatabaseType")) {
          entry.integers.emplace_back(kDatabaseType, ParseInteger(text));
        } else if (is("RunningOnSQLServer2005")) {
          entry.integers.emplace_back(kSqlServer2005, ParseInteger(text));
        } else if (is("DBSort")) {
          entry.integers.emplace_back(kDBSort, ParseInteger(text));
        }
      }
      entries.push_back(std::move(entry));
    }
    QString passphrase;
    if (needsPassphrase &&
        !AskPassphrase(QStringLiteral("Passphrase of the passwords in the imported connections:"), passphrase)) {
      return false;
    }
    for (Imported& entry : entries) {
      for (auto& [name, value] : entry.strings) {
        if (name == kDescription) continue;
        // A wrong passphrase raises here, before anything is written.
        value = StoredForm(MapConnectionStringPasswordItems(value, [&](const QString& v) {
          return IsProtectedWithPassphrase(v) ? RevealWithPassphrase(v, passphrase) : v;
        }));
      }
    }

    EngineRegistry reg;
    if (ClearData == 1) reg.DeleteKey(StoreKey());
    if (!reg.OpenKey(StoreKey(), true)) return false;
    reg.WriteInteger(kState, state);
    reg.CloseKey();
    for (const Imported& entry : entries) {
      EngineRegistry item;
      if (!item.OpenKey(EntryKey(NextFreeKey()), true)) return false;
      for (const auto& [name, value] : entry.strings) item.WriteString(name, value);
      for (const auto& [name, value] : entry.integers) item.WriteInteger(name, value);
    }
    ProcessPendingMessages();
    return true;
  } catch (...) {
    return false;
  }
}

void TDatabaseConnectionStore::ConvertOldDatabaseSystemToNew() { UpgradeConnectionStore(); }

void TDatabaseConnectionStore::UpgradeConnectionStore() {
  int state = 0;
  {
    EngineRegistry reg;
    if (!reg.OpenKey(StoreKey(), true)) throw ERegistryException(QStringLiteral("The connection store cannot be opened"));
    try {
      state = reg.ReadInteger(kState);
    } catch (const ERegistryException&) {
      reg.WriteInteger(kState, 0);
      state = 0;
    }
  }
  if (state >= 4) return;
  if (state <= 0) CreateStandardConnectionFromSettings();
  if (state <= 1) FillMissingDBSort();
  if (state <= 2) CopyDBSortOfActiveConnection();
  if (state <= 3) FillMissingIntrastatConnectionStrings();
  EngineRegistry reg;
  if (!reg.OpenKey(StoreKey(), true)) throw ERegistryException(QStringLiteral("The connection store cannot be opened"));
  reg.WriteInteger(kState, 4);
}

void TDatabaseConnectionStore::CreateStandardConnectionFromSettings() {
  EngineRegistry reg;
  if (!reg.OpenKey(StoreKey(), true)) throw ERegistryException(QStringLiteral("The connection store cannot be opened"));
  reg.CloseKey();
  if (reg.OpenKeyReadOnly(EntryKey(kStandardKey))) return;
  const QString engine = ReadSentrixRegistryString(kEngineString, QStringLiteral(" "), QStringLiteral("\\Settings"));
  const int sql2005 = ReadSentrixRegistryInteger(kSqlServer2005, 0);
  const int dbSort = ReadSentrixRegistryInteger(kDBSort, 0);
  int databaseType = 0;
  try {
    databaseType = ReadDatabaseTypeSetting();
  } catch (...) {
    databaseType = 0;
  }
  const QString intrastat = ReadAppSettingString(GetSentrixRegistryRoot(), QStringLiteral("IntrastatData"),
                                                 QStringLiteral("ConnectionString"), QStringLiteral(" "), false);
  EngineRegistry entry;
  if (!entry.OpenKey(EntryKey(kStandardKey), true)) throw ERegistryException(QStringLiteral("The standard connection cannot be made"));
  entry.WriteString(kDescription, QStringLiteral("Standard"));
  entry.WriteInteger(kDatabaseType, databaseType);
  entry.WriteString(kEngineString, StoredForm(engine));
  entry.WriteString(kIntrastatString, StoredForm(intrastat));
  entry.WriteInteger(kSqlServer2005, sql2005);
  entry.WriteInteger(kDBSort, dbSort);
}

void TDatabaseConnectionStore::FillMissingDBSort() {
  for (const QString& key : EntryKeys()) {
    EngineRegistry reg;
    if (!reg.OpenKey(EntryKey(key), true)) continue;
    int sort;
    try {
      sort = reg.ReadInteger(kDBSort);
    } catch (const ERegistryException&) {
      const QString description = reg.ReadString(kDescription);
      const bool standard = key == kStandardKey &&
                            (description.compare(QLatin1String("Standard EngineWarehouse"), Qt::CaseInsensitive) == 0 ||
                             description.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0);
      sort = standard ? 0 : 1;
    }
    reg.WriteInteger(kDBSort, sort);
  }
}

void TDatabaseConnectionStore::CopyDBSortOfActiveConnection() {
  QString active;
  {
    EngineRegistry reg(KEY_READ);
    if (reg.OpenKeyReadOnly(SettingsKey())) active = reg.ReadString(kDescription);
  }
  int sort = 0;
  for (const QString& key : EntryKeys()) {
    EngineRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(EntryKey(key))) continue;
    if (reg.ReadString(kDescription).compare(active, Qt::CaseInsensitive) == 0) sort = reg.ReadInteger(kDBSort);
  }
  EngineRegistry reg;
  if (!reg.OpenKey(SettingsKey(), true)) throw ERegistryException(QStringLiteral("The settings key cannot be opened"));
  reg.WriteInteger(kDBSort, sort);
}

void TDatabaseConnectionStore::FillMissingIntrastatConnectionStrings() {
  for (const QString& key : EntryKeys()) {
    EngineRegistry reg;
    if (!reg.OpenKey(EntryKey(key), true)) continue;
    if (reg.ReadInteger(kDatabaseType) > 0 && reg.ReadString(kIntrastatString).isEmpty()) {
      reg.WriteString(kIntrastatString, reg.ReadString(kEngineString));
    }
  }
  EngineRegistry reg;
  if (!reg.OpenKey(AssistantKey(), true)) throw ERegistryException(QStringLiteral("The assistant key cannot be opened"));
  if (reg.ReadInteger(kDatabaseType) > 0) {
    reg.CloseKey();
    QString engine;
    if (reg.OpenKey(SettingsKey(), true)) engine = reg.ReadString(kEngineString);
    reg.CloseKey();
    if (reg.OpenKey(IntrastatDataKey(), true) && !reg.ReadString(QStringLiteral("ConnectionString")).isEmpty()) {
      reg.WriteString(QStringLiteral("ConnectionString"), engine);
    }
  }
}
