#pragma once
// Shared pieces of the master-data tests: a new warehouse made by the real schema code, the
// reporting settings on an in-memory table for the length of a test, and rows written as plain
// SQL so that the expected answers do not come from the code under test.

#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_persistence.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace master_data_test {

using warehouse_test::Exec;
using warehouse_test::Scalar;

// The global settings store on an in-memory table while the object lives.
class ScopedSettings {
 public:
  ScopedSettings() {
    dovrin::test::InstallFakeSettingsWarehouse();
    store_ = std::make_unique<TReportingSettings>();
    SetGlobalReportingSettings(store_.get());
  }
  ~ScopedSettings() {
    SetGlobalReportingSettings(nullptr);
    store_.reset();
    FreeGlobalWarehouseDataModule();
    SetWarehouseDataModuleFactory(nullptr);
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  void Set(TReportingSetting setting, const QString& value) { ASSERT_TRUE(store_->SetReportingSetting(setting, value)); }

 private:
  std::unique_ptr<TReportingSettings> store_;
};

// A test on a new version-435 warehouse file.
class WarehouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule(&file);
    m->EngineWarehouseConnection().Open();
  }
  // Plain SQLite on the module's connection; fails the test when the statement fails.
  void Sql(const QString& text) { ASSERT_TRUE(Exec(*m, text)) << text.toStdString(); }
  QVariant Value(const QString& text) { return Scalar(*m, text); }
  int Count(const QString& tableAndCondition) {
    return Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM ") + tableAndCondition).toInt();
  }
  // A second module on the same file, as another part of the program or another copy has it.
  std::unique_ptr<TEngineWarehouseDataModule> SecondModule() {
    return std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  QString file;
};

}  // namespace master_data_test
