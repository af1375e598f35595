#pragma once
// The store of named database connections in the registry: one entry per connection under
// "\SOFTWARE\Quenlo\Sentrix\Settings\DatabaseConnections" of the engine root, the active entry
// copied to the engine's settings keys, export and import as XML, and the migration of the older
// single-connection layout. Passwords inside stored connection strings are kept in the protected
// form the family's programs read; the export protects them with a passphrase the user gives.
//
// The connection wizard and the connections window call these functions; none of them opens a
// window (the export and import ask for the passphrase through the UI seam).

#include <QString>
#include <QStringList>

// One entry of the store.
struct TDatabaseConnectionEntry {
  QString Description;
  int DatabaseType = 0;
  QString EngineWarehouseConnectionString;  // in clear
  QString IntrastatConnectionString;        // in clear
  int RunningOnSqlServer2005 = 0;
  int DBSort = 0;
};

class TDatabaseConnectionStore {
 public:
  // The public operations: they answer false instead of raising, but for an export file that
  // cannot be written (its error names the file and the reason).
  static bool UseNewConnection(const QString& Key);
  static bool DeleteDatabaseWizard(const QString& Key);
  static bool SaveAllConnectionsAsXML(const QString& fileName);
  static bool ImportConnectionsAsXML(const QString& fileName, int ClearData);
  // Runs the migration steps the store's state still needs; a step's error passes to the caller.
  static void ConvertOldDatabaseSystemToNew();

  // Pads a key name on the left with "0" to ten characters.
  static void SetKeyNameLength(QString& KeyName);
  // The last entry key of the store, "-1" when there is none.
  static QString GetLastConnectionDirInRegistry();
  // The key after the last one, ten digits; raises when the last key is not a number.
  static QString NextFreeKey();

  // Used by the wizard.
  static bool WriteConnectionToRegistry(const QString& Key, const TDatabaseConnectionEntry& Entry);
  // Raises when the entry lacks an integer value.
  static TDatabaseConnectionEntry ReadConnectionFromRegistry(const QString& Key);
  static bool DeleteConnectionKey(const QString& Key);
  static void UpgradeConnectionStore();
  static void CreateStandardConnectionFromSettings();
  static void FillMissingDBSort();
  static void CopyDBSortOfActiveConnection();
  static void FillMissingIntrastatConnectionStrings();

  // Registry paths below the engine root.
  static QString StoreKey();          // "\SOFTWARE\Quenlo\Sentrix\Settings\DatabaseConnections"
  static QString SettingsKey();       // "\SOFTWARE\Quenlo\Sentrix\Settings"
  static QString AssistantKey();      // "\SOFTWARE\Quenlo\Zarn Assistant"
  static QString IntrastatDataKey();  // "\SOFTWARE\Quenlo\IntrastatData\Settings"
};
