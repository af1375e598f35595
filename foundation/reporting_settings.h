#pragma once
// The reporting-settings store: the one place where the engine's settings live at run time.
// Loading it opens the warehouse through the global warehouse data module, checks the
// warehouse's configuration, brings the stored settings up to the current settings state
// (copying values that older versions kept in the registry into the settings table) and loads
// every row of the table into memory. A read by key looks in memory, then in the registry value
// of the same name under the engine's key, then takes the catalogue's default. Writes go to
// memory and, as a rule, to the table. The store also exports the table to an XML file and
// imports such a file.
//
// Secrets (the proxy password, the Vorlund password and the password item of the external query's
// connection string) are kept in the table and in exports in their protected form only; a read by
// key gives them back in clear, also when an older installation left them in clear.

#include "foundation/reporting_settings_catalogue.h"
#include "foundation/reporting_settings_line.h"
#include "foundation/reporting_settings_persistence.h"

#include <QString>

#include <array>
#include <unordered_map>

class TReportingSettings {
 public:
  // Loads the settings (LoadReportingSettings); errors of the load pass to the caller.
  TReportingSettings();
  ~TReportingSettings();
  TReportingSettings(const TReportingSettings&) = delete;
  TReportingSettings& operator=(const TReportingSettings&) = delete;

  // Settings state found in the warehouse at start (0 before the load).
  int VersionAtStart = 0;
  // Highest settings state reached by the load (-1 before the load).
  int VersionAtStop = -1;

  void LoadReportingSettings();

  // Reads never fail on a missing setting: memory, the registry, then the default; a value
  // found outside memory is kept in memory only.
  QString GetReportingSetting(TReportingSetting aSetting);
  QString GetReportingSetting(const QString& SettingsName, const QString& defaultValue);
  // Writes report false on any error (the value may then already be in memory). By key the
  // value always goes to the table.
  bool SetReportingSetting(TReportingSetting aSetting, const QString& value);
  bool SetReportingSetting(const QString& SettingsName, const QString& value, bool saveToDB);

  // Check settings live under the prefix "Checks_" and their registry fallback under "\Checks";
  // a value found outside memory is stored in memory and in the table.
  QString GetIntrastatSetting(TReportingSetting aSetting);
  QString GetIntrastatSetting(const QString& SettingsName, const QString& defaultValue);
  bool SetIntrastatSetting(TReportingSetting aSetting, const QString& value);
  bool SetIntrastatSetting(const QString& SettingsName, const QString& value);

  bool DeleteSetting(const QString& settingName, bool fromRegistry, bool fromDatabase);

  int Count() const { return static_cast<int>(ReportingSettingsList.size()); }
  // The line at Index, nullptr when out of range.
  TReportingSettingsLine* GetSetting(int Index) const;
  // Puts a line's value into memory only; the two separator lines also set the process-wide
  // separators.
  void SetSetting(const TReportingSettingsLine& aSettingLine);

  // Writes every row of the settings table, sorted by name, to an XML file. Errors pass on.
  void ExportAllSettingsFromDatabase(const QString& aFileName);
  // Writes every valid setting of such a file to the table (memory is not changed); logs each
  // bad one and goes on. Result: the number of errors.
  int ImportAllSettingsInDatabase(const QString& aFileName);

 private:
  int IndexOfSetting(const QString& Name) const;
  void StoreInList(const QString& Name, const QString& Value);
  void SaveSettingToDatabase(const QString& Name, const QString& Value);
  void SaveSettingLineToDatabase(const QString& Name, const QString& Value, const QString& Owner,
                                 TSettingType Type);
  QString ReadRegistrySetting(const QString& SubKey, const QString& Name, const QString& Default) const;
  void DeleteRegistrySetting(const QString& Name);
  void DeleteDatabaseSetting(const QString& Name);
  void ClearSettingsList();
  void RebuildIndex();
  // The load's part after the check of the warehouse: the settings state and its steps, the
  // book-year move and the settings rows.
  void LoadSettingsFromWarehouse(IReportingSettingsPersistence& dm);
  void RunSettingsStateSteps();
  bool RunSettingsStateStep(int State, int& NextState);

  // The settings in memory; the store owns its lines.
  TReportingSettingsList ReportingSettingsList;
  // Case-folded name -> index of its first line in the list.
  std::unordered_map<QString, int> index_;
  // Catalogue defaults, computed once per load.
  std::array<QString, ReportingSettingCount> defaults_;
  std::array<QString, ReportingSettingCount> foldedStorageNames_;
  // Per key: the index of its line, -1 for none, -2 not yet looked up. Reset whenever the
  // list changes its lines.
  mutable std::array<int, ReportingSettingCount> keyIndex_;
  bool settingsStepFailed_ = false;

  int IndexOfKey(TReportingSetting aSetting) const;
  void ForgetKeyIndexes() { keyIndex_.fill(-2); }
};

// The one global store, created and owned by the program body (nullptr until it is set).
TReportingSettings* GlobalReportingSettings();
void SetGlobalReportingSettings(TReportingSettings* settings);
// A setting read through the global store; the catalogue's default while there is no store.
QString ReadGlobalReportingSetting(TReportingSetting aSetting);

// The folder of the background pictures of paper forms: the setting rsLocationBaseReturns of
// the global store (with a trailing delimiter), else the built-in default folder.
QString GetBaseReturnsFolder();
