#pragma once
// A fresh Intrastat reference database for each test: a new SQLite file named as the
// configured reference database, filled by the test with a few real goods codes, units,
// conversions and postcodes.

#include "foundation/date_time.h"
#include "intrastat/reference/intrastat_data_module.h"
#include "platform/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace dovrin::test {

inline void WriteEngineSetting(const QString& key, const QString& name, const QString& value) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteString(name, value);
}

// Names a new reference database file (not yet made) as the configured one.
inline QString UseNewReferenceFile() {
  const QString file = QDir(NewTempFolder(QStringLiteral("intrastat"))).filePath(QStringLiteral("IntrastatData.mdb"));
  WriteEngineSetting(QStringLiteral("\\Software\\Quenlo\\IntrastatData\\Settings"), QStringLiteral("ConnectionString"),
                     QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
  return file;
}

// Stores one goods code with its unit ("-" for none) and descriptions, valid from start to end.
inline void AddGoodsCode(TIntrastatDataModule& module, const char* code, const char* unit, const char* english,
                         TDateTime start = EncodeDate(2000, 1, 1), TDateTime end = EncodeDate(2099, 12, 31),
                         const char* dutch = "") {
  TIntrastatCodeRecord record;
  record.SetIntrastatCode(QString::fromUtf8(code));
  record.SetIntrastatUnit(QString::fromUtf8(unit));
  record.SetDescriptionEN(QString::fromUtf8(english));
  record.SetDescriptionNL(QString::fromUtf8(dutch));
  record.SetStartDate(start);
  record.SetEndDate(end);
  ASSERT_EQ(module.StoreIntrastatCodeRecord(record), 0) << code;
}

class ReferenceDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    file = UseNewReferenceFile();
    module = std::make_unique<TIntrastatDataModule>();
  }

  void Run(const QString& sql) { module->IntrastatConnection().Execute(sql); }

  void AddCode(const char* code, const char* unit, const char* english, TDateTime start = EncodeDate(2000, 1, 1),
               TDateTime end = EncodeDate(2099, 12, 31), const char* dutch = "") {
    AddGoodsCode(*module, code, unit, english, start, end, dutch);
  }

  // A postcode table as the reference database ships them: the place name second.
  void AddPostcodeTable(const char* country, bool portuguese = false) {
    Run(QStringLiteral("CREATE TABLE [ZIP Codes %1] ([ID] integer, [Name] varchar(250), [ZIP Code] varchar(10), %2"
                       "[Region] varchar(10), [Region2] varchar(10))")
            .arg(QLatin1String(country), portuguese ? QStringLiteral("[ZIP Code 2] varchar(10), ") : QString()));
  }

  void AddPostcode(const char* country, int id, const char* zip, const char* name, const char* region,
                   const char* zip2 = nullptr) {
    if (zip2)
      Run(QStringLiteral("INSERT INTO [ZIP Codes %1] ([ID], [ZIP Code], [ZIP Code 2], [Name], [Region]) VALUES "
                         "(%2, '%3', '%4', '%5', '%6')")
              .arg(QLatin1String(country)).arg(id)
              .arg(QLatin1String(zip), QLatin1String(zip2), QString::fromUtf8(name), QLatin1String(region)));
    else
      Run(QStringLiteral("INSERT INTO [ZIP Codes %1] ([ID], [ZIP Code], [Name], [Region]) VALUES (%2, '%3', '%4', '%5')")
              .arg(QLatin1String(country)).arg(id)
              .arg(QLatin1String(zip), QString::fromUtf8(name), QLatin1String(region)));
  }

  QString file;
  std::unique_ptr<TIntrastatDataModule> module;
};

}  // namespace dovrin::test
