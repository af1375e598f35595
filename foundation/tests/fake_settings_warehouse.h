#pragma once
// An in-memory settings table and settings state behind the store's warehouse interface, and the
// test environment around the store: a fresh registry and a clean global store per test.

#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_persistence.h"
#include "platform/registry.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dovrin::test {

struct FakeSettingsTable {
  struct Row {
    QString Name;
    QString Value;
    QString Owner;
    TSettingType Type = stGlobal;
  };
  std::vector<Row> Rows;
  int State = 0;
  bool StateReadFails = false;
  int ConfigurationChecks = 0;
  int StateWrites = 0;
  std::vector<std::pair<int, int>> BookYearMoves;
  // Called before every row write; may throw to simulate a failing database.
  std::function<void(const QString& name)> BeforeAdd;
  std::function<void()> OnCheck;

  const Row* Find(const QString& name) const {
    for (const Row& r : Rows)
      if (r.Name.compare(name, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
  }
  QString Value(const QString& name) const {
    const Row* r = Find(name);
    return r ? r->Value : QStringLiteral("<missing>");
  }
  void Put(const QString& name, const QString& value, TSettingType type = stGlobal, const QString& owner = {}) {
    Erase(name);
    Rows.push_back({name, value, owner, type});
  }
  void Erase(const QString& name) {
    std::erase_if(Rows, [&](const Row& r) { return r.Name.compare(name, Qt::CaseInsensitive) == 0; });
  }
};

class FakeSettingsWarehouse : public IReportingSettingsPersistence {
 public:
  explicit FakeSettingsWarehouse(std::shared_ptr<FakeSettingsTable> table) : table_(std::move(table)) {}

  void CheckDatabaseConfiguration() override {
    ++table_->ConfigurationChecks;
    if (table_->OnCheck) table_->OnCheck();
  }
  int GetReportingSettingsDatabaseState() override {
    if (table_->StateReadFails) throw std::runtime_error("no state table");
    return table_->State;
  }
  void SetReportingSettingsDatabaseState(int version) override {
    table_->State = version;
    ++table_->StateWrites;
  }
  void GetAllReportingSettingsFromDataBase(TReportingSettingsList* list) override {
    if (!list) return;
    for (const auto& r : table_->Rows) {
      auto line = std::make_unique<TReportingSettingsLine>(r.Name, r.Value);
      line->SetReportingSettingOwner(r.Owner);
      line->SetReportingSettingType(r.Type);
      list->push_back(std::move(line));
    }
  }
  bool AddReportingSettingToDatabase(const TReportingSettingsLine* line) override {
    if (!line) return false;
    if (table_->BeforeAdd) table_->BeforeAdd(line->ReportingSettingName());
    table_->Put(line->ReportingSettingName(), line->ReportingSettingValue(), line->ReportingSettingType(),
                line->ReportingSettingOwner());
    return true;
  }
  bool DeleteReportingSettingFromDatabase(const TReportingSettingsLine* line) override {
    if (!line) return false;
    table_->Erase(line->ReportingSettingName());
    return true;
  }
  bool MoveBookYearDatesFromSettingsToCompanies(int day, int month) override {
    table_->BookYearMoves.emplace_back(day, month);
    return true;
  }

 private:
  std::shared_ptr<FakeSettingsTable> table_;
};

// Installs a fresh fake warehouse as the factory of the global data module and empties the
// engine's registry keys. Returns the table the fake works on.
inline std::shared_ptr<FakeSettingsTable> InstallFakeSettingsWarehouse() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    TRegistry reg;
    reg.SetRootKey(root);
    reg.DeleteKey(QStringLiteral("\\SOFTWARE\\Quenlo"));
  }
  SetGlobalReportingSettings(nullptr);
  FreeGlobalWarehouseDataModule();
  auto table = std::make_shared<FakeSettingsTable>();
  SetWarehouseDataModuleFactory([table] { return std::make_unique<FakeSettingsWarehouse>(table); });
  return table;
}

// A global settings store over a fresh fake settings table for as long as it lives; the data
// module factory and the global store are removed again at its end.
class SettingsScope {
 public:
  SettingsScope() {
    InstallFakeSettingsWarehouse();
    settings_ = std::make_unique<TReportingSettings>();
    SetGlobalReportingSettings(settings_.get());
  }
  ~SettingsScope() {
    SetGlobalReportingSettings(nullptr);
    settings_.reset();
    FreeGlobalWarehouseDataModule();
    SetWarehouseDataModuleFactory({});
  }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;
  bool Set(TReportingSetting setting, const QString& value) { return settings_->SetReportingSetting(setting, value); }

 private:
  std::unique_ptr<TReportingSettings> settings_;
};

// Writes a value below HKEY_LOCAL_MACHINE, creating the key.
inline void WriteMachineString(const QString& key, const QString& name, const QString& value) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(key, true);
  reg.WriteString(name, value);
}

inline void WriteMachineInteger(const QString& key, const QString& name, int value) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(key, true);
  reg.WriteInteger(name, value);
}

inline void WriteMachineBinary(const QString& key, const QString& name, const QByteArray& value) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(key, true);
  reg.WriteBinaryData(name, value);
}

inline const QString kEngineSettingsKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings");
inline const QString kEngineChecksKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Checks");
inline const QString kAssistantSettingsKey = QStringLiteral("\\Software\\Quenlo\\Zarn Assistant\\Settings\\");
inline const QString kUpdateSettingsKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Update\\UpdateSettings");

}  // namespace dovrin::test
