#pragma once
// What the reporting-settings store needs of the warehouse: the settings table, the settings
// state, the configuration check run at load, and the book-year move of old settings. The
// warehouse data module implements this interface; the settings store owns the one global
// data module and creates it through the factory that the program installs at start-up
// (the warehouse library sits above the foundation, so the foundation cannot name it).

#include "foundation/reporting_settings_line.h"

#include <functional>
#include <memory>
#include <vector>

using TReportingSettingsList = std::vector<std::unique_ptr<TReportingSettingsLine>>;

class IReportingSettingsPersistence {
 public:
  virtual ~IReportingSettingsPersistence() = default;

  // Checks the warehouse schema against the program's schema version and upgrades it, once per
  // data source and catalogue in a run. Errors pass to the caller.
  virtual void CheckDatabaseConfiguration() = 0;

  // The settings state kept in the warehouse. May raise; the store counts a failure as 0.
  virtual int GetReportingSettingsDatabaseState() = 0;
  // Stores the settings state. Errors pass to the caller.
  virtual void SetReportingSettingsDatabaseState(int version) = 0;

  // Appends one new line per row of the settings table (the list is not cleared first; a null
  // list does nothing). Errors of the query pass to the caller.
  virtual void GetAllReportingSettingsFromDataBase(TReportingSettingsList* SettingsList) = 0;
  // Replaces the row of the line's name by one row with the line's name, value, owner and type.
  // False only for a null line; a failing write raises.
  virtual bool AddReportingSettingToDatabase(const TReportingSettingsLine* RepSet) = 0;
  // Deletes the rows of the line's name. False for a null line or a failed statement.
  virtual bool DeleteReportingSettingFromDatabase(const TReportingSettingsLine* RepSet) = 0;

  // Sets the book-year start day and month of every reporting company. Errors pass to the caller.
  virtual bool MoveBookYearDatesFromSettingsToCompanies(int aDay, int aMonth) = 0;
};

// Makes a new warehouse data module (its connection string applied, the schema not yet checked).
using TWarehouseDataModuleFactory = std::function<std::unique_ptr<IReportingSettingsPersistence>()>;

// Installed once by the program before the settings are loaded (tests install fakes).
// An empty factory removes the installed one.
void SetWarehouseDataModuleFactory(TWarehouseDataModuleFactory factory);

// The one global warehouse data module, owned by the settings module; nullptr until the settings
// load (or a settings write) creates it.
IReportingSettingsPersistence* GlobalWarehouseDataModule();

// The global data module, created through the factory when there is none yet. Raises an
// Exception when no factory is installed or the factory fails.
IReportingSettingsPersistence& EnsureGlobalWarehouseDataModule();

// Frees the global data module when there is one and creates a new one.
IReportingSettingsPersistence& RecreateGlobalWarehouseDataModule();

// Frees the global data module (module shut-down). Safe to call when there is none.
void FreeGlobalWarehouseDataModule();
