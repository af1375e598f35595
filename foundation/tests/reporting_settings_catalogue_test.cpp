#include "foundation/reporting_settings_catalogue.h"

#include "fake_settings_warehouse.h"
#include "foundation/program_folders.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

struct CatalogueCase {
  TReportingSetting Key;
  const char* StorageName;
  const char* Default;
};

TEST(ReportingSettingsCatalogueTest, StorageNamesAndFixedDefaults) {
  const CatalogueCase cases[] = {
      {rsAcceptZeroWeightAndConvertItTo1Kg, "Accept zero weight, and convert it to 1 kg", "0"},
      {rsAllowdoubleinvoicenumbers, "Allowdoubleinvoicenumbers", "1"},
      {rsArchiveInboxFiles, "Archive Inbox Files", "2"},
      {rsChecks_Boxtype, "Checks_Boxtype", "1"},
      {rsCorrectionTransactions, "Correction Transactions", "CO;CD;CA"},
      {rsMaximumLogFileCount, "Log files - Keep for x days", "100"},
      {rsMinimalCompanyCodeLength, "Minimal company code length", "-1"},
      {rsUsedDecimalSeparator, "Used Decimal Separator", "."},
      {rsUsedThosuandsSeparator, "Used Thosuands Separator", ""},
      {rsLastUpdateCheck, "Last Update Check", "39000"},
      {rsAutocreatedivisionsseperator, "Autocreatedivisionsseperator", "|"},
      {rsDaystowaitbetweenbeginmonthandendofbooking, "Daystowaitbetweenbeginmonthandendofbooking", "5"},
      {rsSeqnrtousesalesprefix, "Seqnrtousesalesprefix", "SL-"},
      {rsSeqnrtousepurchaseformatstring, "Seqnrtousepurchaseformatstring", "%.8d"},
      {rsCheckExchangeRatesOlderThanXdays, "CheckExchangeRatesOlderThanXdays", "4"},
      {rsVorlundPassword, "VorlundPassword", ""},
      {rsSapintegration, "Sapintegration", "0"},
      {rsKeepArchiveFilesForXDays, "Archive files - Keep for x days", "365"},
      {rsGenericMultiFileExtension, "Generic Multi File Extension", "MultiTxt"},
      {rsCheckReversedVAT, "CheckReversedVAT", "1"},
      {rsDatabaseType, "Database type", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetReportingSettingStorageName(c.Key), QString::fromUtf8(c.StorageName)) << c.StorageName;
    EXPECT_EQ(GetReportingSettingDefault(c.Key), QString::fromUtf8(c.Default)) << c.StorageName;
    EXPECT_FALSE(ReportingSettingHasComputedDefault(c.Key)) << c.StorageName;
  }
  EXPECT_EQ(GetReportingSettingKeyName(rsCheckReversedVAT), QStringLiteral("rsCheckReversedVAT"));
  EXPECT_EQ(GetReportingSettingDefault(static_cast<TReportingSetting>(ReportingSettingCount)), QStringLiteral("0"));
}

TEST(ReportingSettingsCatalogueTest, EveryKeyHasItsOwnRow) {
  // Two keys sharing a storage name (compared without case) would share one row of the table.
  QSet<QString> names;
  for (int i = 0; i < ReportingSettingCount; ++i) {
    const QString name = GetReportingSettingStorageName(static_cast<TReportingSetting>(i)).toLower();
    EXPECT_FALSE(name.isEmpty()) << i;
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names.insert(name);
  }
}

TEST(ReportingSettingsCatalogueTest, FolderDefaultsLieBesideTheProgramFolder) {
  EXPECT_EQ(ReportingSettingsParentFolder(QStringLiteral("/opt/apps/dovrin/")), QStringLiteral("/opt/apps/"));
  EXPECT_EQ(ReportingSettingsParentFolder(QStringLiteral("/opt/apps/dovrin")), QStringLiteral("/opt/apps/"));
  EXPECT_EQ(ReportingSettingsParentFolder(QStringLiteral("/")), QStringLiteral("/"));

  SetProgramFolder(QStringLiteral("/opt/apps/dovrin/"));
  EXPECT_EQ(GetReportingSettingDefault(rsInboxFolder), QStringLiteral("/opt/apps/Sentrix/Inbox/"));
  EXPECT_EQ(GetReportingSettingDefault(rsInboxTestFolder), QStringLiteral("/opt/apps/Sentrix/InboxTest/"));
  EXPECT_EQ(GetReportingSettingDefault(rsLogFileDirectory), QStringLiteral("/opt/apps/Sentrix/Log/"));
  EXPECT_EQ(GetReportingSettingDefault(rsLogFileDirectoryTalvik), QStringLiteral("/opt/apps/Talvik/Log/"));
  SetProgramFolder(QString());
}

TEST(ReportingSettingsCatalogueTest, ProxyDefaultsComeFromTheFamilysOtherPrograms) {
  InstallFakeSettingsWarehouse();  // empties the registry
  EXPECT_EQ(GetReportingSettingDefault(rsProxyServer), QString());
  EXPECT_EQ(GetReportingSettingDefault(rsProxyBasicAuthentication), QStringLiteral("1"));

  WriteMachineString(kUpdateSettingsKey, QStringLiteral("WebHttpProxy"), QStringLiteral(" update-proxy "));
  WriteMachineInteger(kUpdateSettingsKey, QStringLiteral("WebHttpProxyPort"), 3128);
  WriteMachineString(kUpdateSettingsKey, QStringLiteral("WebHttpUserID"), QStringLiteral("jdoe"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyServer), QStringLiteral("update-proxy"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyPort), QStringLiteral("3128"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyUserName), QStringLiteral("jdoe"));

  WriteMachineString(kUpdateSettingsKey, QStringLiteral("WebHttpUserDomain"), QStringLiteral("CORP"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyUserName), QStringLiteral("CORP\\jdoe"));

  WriteMachineString(kAssistantSettingsKey, QStringLiteral("Proxyserver"), QStringLiteral("assistant-proxy"));
  WriteMachineString(kAssistantSettingsKey, QStringLiteral("Username"), QStringLiteral("asst"));
  WriteMachineInteger(kAssistantSettingsKey, QStringLiteral("UseBasicAuthentication"), 0);
  EXPECT_EQ(GetReportingSettingDefault(rsProxyServer), QStringLiteral("assistant-proxy"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyUserName), QStringLiteral("asst"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyBasicAuthentication), QStringLiteral("0"));
  EXPECT_EQ(GetReportingSettingDefault(rsProxyPassword), QString());
  SetWarehouseDataModuleFactory({});
}

}  // namespace
