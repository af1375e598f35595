#include "foundation/reporting_settings.h"

#include "fake_settings_warehouse.h"
#include "foundation/constants.h"
#include "foundation/reporting_settings_user.h"
#include "foundation/secret_protection.h"
#include "platform/xml_dom.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

class ReportingSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { table = InstallFakeSettingsWarehouse(); }
  void TearDown() override {
    SetGlobalReportingSettings(nullptr);
    FreeGlobalWarehouseDataModule();
    SetWarehouseDataModuleFactory({});
  }

  // A warehouse whose settings are already at the current state, so that loading runs no step.
  void MakeCurrent() { table->State = 15; }

  QString WriteFile(const QString& text) {
    const QString name = NewTempFolder(QStringLiteral("xml")) + QStringLiteral("/settings.xml");
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return name;
  }

  std::shared_ptr<FakeSettingsTable> table;
};

TEST_F(ReportingSettingsTest, LookupOrderIsMemoryThenTableThenRegistryThenDefault) {
  MakeCurrent();
  // "Max Company ID Buffer" in the table and the registry: the table wins.
  table->Put(QStringLiteral("Max Company ID Buffer"), QStringLiteral("250"));
  WriteMachineString(kEngineSettingsKey, QStringLiteral("Max Company ID Buffer"), QStringLiteral("999"));
  // "Sorterrorsby" only in the registry, as an integer value.
  WriteMachineInteger(kEngineSettingsKey, QStringLiteral("Sorterrorsby"), 3);
  TReportingSettings settings;

  EXPECT_EQ(settings.GetReportingSetting(rsMaxCompanyIDBuffer), QStringLiteral("250"));
  EXPECT_EQ(settings.GetReportingSetting(rsSorterrorsby), QStringLiteral("3"));
  EXPECT_EQ(settings.GetReportingSetting(rsMinimalCompanyCodeLength), QStringLiteral("-1"));
  // Names are matched without regard to case.
  EXPECT_EQ(settings.GetReportingSetting(QStringLiteral("max company id BUFFER"), QStringLiteral("x")),
            QStringLiteral("250"));

  // A binary value is 8-bit text of the Windows installations: "Café" in Windows-1252.
  WriteMachineBinary(kEngineSettingsKey, QStringLiteral("Company Name Suffix"), QByteArray("Caf\xe9 \x80", 6));
  EXPECT_EQ(settings.GetReportingSetting(QStringLiteral("Company Name Suffix"), QString()),
            QStringLiteral("Caf\u00e9 \u20ac"));

  // Values found outside the table went to memory only; the table is unchanged.
  EXPECT_EQ(table->Find(QStringLiteral("Sorterrorsby")), nullptr);
  EXPECT_EQ(table->Find(QStringLiteral("Minimal company code length")), nullptr);

  // Once in memory, a value no longer depends on the registry.
  WriteMachineInteger(kEngineSettingsKey, QStringLiteral("Sorterrorsby"), 7);
  EXPECT_EQ(settings.GetReportingSetting(rsSorterrorsby), QStringLiteral("3"));

  // A memory-only write wins over the table and leaves the table alone.
  ASSERT_TRUE(settings.SetReportingSetting(QStringLiteral("Max Company ID Buffer"), QStringLiteral("5"), false));
  EXPECT_EQ(settings.GetReportingSetting(rsMaxCompanyIDBuffer), QStringLiteral("5"));
  EXPECT_EQ(table->Value(QStringLiteral("Max Company ID Buffer")), QStringLiteral("250"));

  // A write by key goes to the table as well.
  ASSERT_TRUE(settings.SetReportingSetting(rsMaxCompanyIDBuffer, QStringLiteral("42")));
  EXPECT_EQ(table->Value(QStringLiteral("Max Company ID Buffer")), QStringLiteral("42"));
}

TEST_F(ReportingSettingsTest, FirstLoadOnNewWarehouseRunsEveryStateStep) {
  WriteMachineInteger(kEngineSettingsKey, QStringLiteral("AllowDoubleInvoiceNumbers"), 1);
  WriteMachineString(kEngineSettingsKey, QStringLiteral("Correction Transactions"), QStringLiteral("CX"));
  WriteMachineInteger(kEngineChecksKey, QStringLiteral("BoxType"), 0);
  WriteMachineInteger(kEngineChecksKey, QStringLiteral("Currency"), 1);
  TReportingSettings settings;

  EXPECT_EQ(table->ConfigurationChecks, 1);
  EXPECT_EQ(settings.VersionAtStart, 0);
  EXPECT_EQ(settings.VersionAtStop, 15);
  EXPECT_EQ(table->State, 15);

  struct Row {
    const char* Name;
    const char* Value;
  };
  const Row expected[] = {
      {"AllowDoubleInvoiceNumbers", "1"},         // copied from the registry
      {"Correction Transactions", "CX"},          // string copied from the registry
      {"Check Total Amount And Sum Invoice Lines", "0"},
      {"Auto Fill Reporting", "1"},
      {"Used Decimal Separator", "."},
      {"Used Thosuands Separator", ""},
      {"InvoiceLinesAsSeparatedXMLDocuments", "1"},
      {"Minimal company code length", "-1"},
      {"Checks_BoxType", "0"},                    // taken from "\Checks"
      {"Checks_Currency", "1"},
      {"Checks_ItemType", "1"},                   // missing: default 1
      {"Update_IntrastatCodes_2012", "1"},
      {"Max Company ID Buffer", "100"},
      {"SeqNrToUseSalesFormatString", "%.8d"},
      {"Update_IntrastatCodes_2013", "1"},
      {"Update_IntrastatCodes_2014", "1"},
  };
  for (const Row& row : expected)
    EXPECT_EQ(table->Value(QString::fromUtf8(row.Name)), QString::fromUtf8(row.Value)) << row.Name;

  // The inbox folders older versions did not leave in the registry are the ones beside the program.
  EXPECT_EQ(table->Value(QStringLiteral("Inbox Folder")), GetReportingSettingDefault(rsInboxFolder));

  // The check switches were moved, not copied.
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kEngineChecksKey));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("BoxType")));

  // The book-year start went to the companies, and the separators are set.
  ASSERT_EQ(table->BookYearMoves.size(), 1u);
  EXPECT_EQ(table->BookYearMoves[0], std::make_pair(1, 1));
  EXPECT_EQ(settings.GetReportingSetting(rsUsedDecimalSeparator), QStringLiteral("."));
  EXPECT_EQ(UsedDecimalSeparator(), QStringLiteral("."));
  EXPECT_EQ(UsedThousandsSeparator(), QString());
  // Everything the steps wrote is loaded.
  EXPECT_EQ(settings.Count(), static_cast<int>(table->Rows.size()));

  // A later start finds 15 and runs no step.
  const size_t rows = table->Rows.size();
  table->Erase(QStringLiteral("Update_IntrastatCodes_2014"));
  TReportingSettings again;
  EXPECT_EQ(again.VersionAtStart, 15);
  EXPECT_EQ(table->Rows.size(), rows - 1);
  EXPECT_EQ(table->StateWrites, 1);
  EXPECT_EQ(table->BookYearMoves.size(), 1u);
}

TEST_F(ReportingSettingsTest, StepsRunFromTheStoredStateAndBookYearMovesOnlyUpToFive) {
  table->State = 9;
  table->Put(QStringLiteral("BookYearStartDateDay"), QStringLiteral("15"));
  TReportingSettings settings;
  EXPECT_EQ(table->State, 15);
  EXPECT_TRUE(table->Find(QStringLiteral("Update_IntrastatCodes_2012")));
  EXPECT_FALSE(table->Find(QStringLiteral("AllowDoubleInvoiceNumbers")));
  EXPECT_TRUE(table->BookYearMoves.empty());

  auto fresh = InstallFakeSettingsWarehouse();
  fresh->State = 4;
  // Older versions kept the book-year start in the registry.
  WriteMachineString(kEngineSettingsKey, QStringLiteral("BookYearStartDateDay"), QStringLiteral("15"));
  WriteMachineInteger(kEngineSettingsKey, QStringLiteral("BookYearStartDateMonth"), 4);
  fresh->Put(QStringLiteral("BookYearStartDateDay"), QStringLiteral("15"));
  TReportingSettings moved;
  ASSERT_EQ(fresh->BookYearMoves.size(), 1u);
  EXPECT_EQ(fresh->BookYearMoves[0], std::make_pair(15, 4));
  EXPECT_FALSE(fresh->Find(QStringLiteral("BookYearStartDateDay")));
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kEngineSettingsKey));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("BookYearStartDateDay")));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("BookYearStartDateMonth")));
  EXPECT_EQ(moved.VersionAtStop, 15);
}

TEST_F(ReportingSettingsTest, FailedFirstStepKeepsTheStateAndTheBookYear) {
  table->BeforeAdd = [](const QString& name) {
    if (name == QStringLiteral("Round IDEP Values To 1")) throw std::runtime_error("disk full");
  };
  TReportingSettings settings;
  EXPECT_EQ(table->State, 0);
  EXPECT_EQ(table->StateWrites, 0);
  EXPECT_TRUE(table->BookYearMoves.empty());
}

TEST_F(ReportingSettingsTest, LoadErrorsEndTheConstruction) {
  table->OnCheck = [] { throw Exception(QStringLiteral("database upgrade failed")); };
  EXPECT_THROW(TReportingSettings(), Exception);

  InstallFakeSettingsWarehouse();
  WriteMachineString(kEngineSettingsKey, QStringLiteral("BookYearStartDateDay"), QStringLiteral("first"));
  EXPECT_THROW(TReportingSettings(), Exception);

  // An unreadable settings state counts as 0.
  auto unreadable = InstallFakeSettingsWarehouse();
  unreadable->StateReadFails = true;
  TReportingSettings settings;
  EXPECT_EQ(settings.VersionAtStart, 0);
  EXPECT_EQ(settings.VersionAtStop, 15);
}

TEST_F(ReportingSettingsTest, CheckSettingsLiveUnderTheirPrefixAndReachTheTable) {
  MakeCurrent();
  WriteMachineString(kEngineChecksKey, QStringLiteral("Checks_Currency"), QStringLiteral("0"));
  TReportingSettings settings;
  EXPECT_EQ(settings.GetIntrastatSetting(QStringLiteral("Boxtype"), QStringLiteral("1")), QStringLiteral("1"));
  EXPECT_EQ(table->Value(QStringLiteral("Checks_Boxtype")), QStringLiteral("1"));
  EXPECT_EQ(settings.GetIntrastatSetting(rsChecks_Currency), QStringLiteral("0"));
  EXPECT_EQ(table->Value(QStringLiteral("Checks_Currency")), QStringLiteral("0"));
  ASSERT_TRUE(settings.SetIntrastatSetting(QStringLiteral("Unit1"), QStringLiteral("0")));
  EXPECT_EQ(settings.GetIntrastatSetting(rsChecks_Unit1), QStringLiteral("0"));
}

TEST_F(ReportingSettingsTest, DeleteSettingRemovesItFromEachPlaceAsked) {
  MakeCurrent();
  table->Put(QStringLiteral("Description"), QStringLiteral("in table"));
  WriteMachineString(kEngineSettingsKey, QStringLiteral("Description"), QStringLiteral("in registry"));
  TReportingSettings settings;
  ASSERT_TRUE(settings.DeleteSetting(QStringLiteral("description"), false, true));
  EXPECT_FALSE(table->Find(QStringLiteral("Description")));
  EXPECT_EQ(settings.GetReportingSetting(rsDescription), QStringLiteral("in registry"));
  ASSERT_TRUE(settings.DeleteSetting(QStringLiteral("Description"), true, false));
  EXPECT_EQ(settings.GetReportingSetting(rsDescription), QString());
}

TEST_F(ReportingSettingsTest, WritesReportFailureOfTheTable) {
  MakeCurrent();
  TReportingSettings settings;
  table->BeforeAdd = [](const QString&) { throw std::runtime_error("connection lost"); };
  EXPECT_FALSE(settings.SetReportingSetting(rsDescription, QStringLiteral("x")));
  EXPECT_FALSE(settings.SetIntrastatSetting(rsChecks_Unit2, QStringLiteral("0")));
}

TEST_F(ReportingSettingsTest, DefaultsAreFixedForTheLoad) {
  MakeCurrent();
  TReportingSettings settings;
  WriteMachineString(kAssistantSettingsKey, QStringLiteral("Proxyserver"), QStringLiteral("proxy.example"));
  EXPECT_EQ(settings.GetReportingSetting(rsProxyServer), QString());
  settings.LoadReportingSettings();
  EXPECT_EQ(settings.GetReportingSetting(rsProxyServer), QStringLiteral("proxy.example"));
}

struct SecretCase {
  const char* Label;
  TReportingSetting Key;
  QString Plain;        // what the program sets and reads
  QString SecretPart;   // what must never stand in the table or an export
};

class ReportingSettingsSecretTest : public ReportingSettingsTest,
                                    public ::testing::WithParamInterface<SecretCase> {};

TEST_P(ReportingSettingsSecretTest, SecretIsKeptAndExportedOnlyProtected) {
  const SecretCase& c = GetParam();
  MakeCurrent();
  TReportingSettings settings;
  ASSERT_TRUE(settings.SetReportingSetting(c.Key, c.Plain));
  const QString stored = table->Value(GetReportingSettingStorageName(c.Key));
  EXPECT_FALSE(stored.contains(c.SecretPart)) << stored.toStdString();
  EXPECT_EQ(settings.GetReportingSetting(c.Key), c.Plain);

  // A fresh load reads the protected row back.
  TReportingSettings reloaded;
  EXPECT_EQ(reloaded.GetReportingSetting(c.Key), c.Plain);

  // An older installation's value in clear still reads, and never goes into an export in clear.
  table->Put(GetReportingSettingStorageName(c.Key), c.Plain);
  TReportingSettings older;
  EXPECT_EQ(older.GetReportingSetting(c.Key), c.Plain);
  const QString file = NewTempFolder(QStringLiteral("export")) + QStringLiteral("/s.xml");
  older.ExportAllSettingsFromDatabase(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString exported = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(exported.contains(GetReportingSettingStorageName(c.Key).toHtmlEscaped()));
  EXPECT_FALSE(exported.contains(c.SecretPart));

  // Importing that file keeps the protected form, and the value reads in clear.
  table->Rows.clear();
  EXPECT_EQ(older.ImportAllSettingsInDatabase(file), 0);
  EXPECT_FALSE(table->Value(GetReportingSettingStorageName(c.Key)).contains(c.SecretPart));
  TReportingSettings imported;
  EXPECT_EQ(imported.GetReportingSetting(c.Key), c.Plain);
}

INSTANTIATE_TEST_SUITE_P(
    Secrets, ReportingSettingsSecretTest,
    ::testing::Values(
        SecretCase{"Proxy", rsProxyPassword, QStringLiteral("Pr0xy pass"), QStringLiteral("Pr0xy")},
        SecretCase{"Vorlund", rsVorlundPassword, QStringLiteral("hunter2"), QStringLiteral("hunter2")},
        SecretCase{"ConnectionString", rsExternalDBQueryConnectionString,
                   QStringLiteral("Provider=MSDASQL;User ID=sa;Password=Tiger;42;Data Source=erp"),
                   QStringLiteral("Tiger")},
        SecretCase{"ConnectionStringQuoted", rsExternalDBQueryConnectionString,
                   QStringLiteral("Server=db;Pwd=\"a;b c\";Database=x"), QStringLiteral("a;b c")}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ReportingSettingsTest, EmptyProxyPasswordIsStoredEmpty) {
  MakeCurrent();
  TReportingSettings settings;
  ASSERT_TRUE(settings.SetReportingSetting(rsProxyPassword, QString()));
  EXPECT_EQ(table->Value(QStringLiteral("ProxyPassword")), QString());
  EXPECT_EQ(settings.GetReportingSetting(rsProxyPassword), QString());
}

TEST_F(ReportingSettingsTest, ExportImportRoundTrip) {
  MakeCurrent();
  table->Put(QStringLiteral("Zeta"), QStringLiteral("a & b <c> \"q\" 'x'"), stUser, QStringLiteral("jdoe"));
  table->Put(QStringLiteral("Alpha"), QStringLiteral(""), stRegistry);
  table->Put(QStringLiteral("Mid"), QStringLiteral("Ünïcode €"), stGlobal, QStringLiteral("ops"));
  TReportingSettings settings;
  const QString file = NewTempFolder(QStringLiteral("export")) + QStringLiteral("/s.xml");
  settings.ExportAllSettingsFromDatabase(file);

  TDomDocument doc;
  ASSERT_TRUE(doc.Load(file));
  EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("ReportingSettings"));
  const auto nodes = doc.SelectNodes(QStringLiteral("/ReportingSettings/ReportingSetting/ReportingSettingsName"));
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].Text(), QStringLiteral("Alpha"));
  EXPECT_EQ(nodes[2].Text(), QStringLiteral("Zeta"));

  const auto before = table->Rows;
  table->Rows.clear();
  EXPECT_EQ(settings.ImportAllSettingsInDatabase(file), 0);
  ASSERT_EQ(table->Rows.size(), before.size());
  for (const auto& row : before) {
    const auto* got = table->Find(row.Name);
    ASSERT_NE(got, nullptr) << row.Name.toStdString();
    EXPECT_EQ(got->Value, row.Value);
    EXPECT_EQ(got->Type, row.Type);
    EXPECT_EQ(got->Owner, row.Owner);
  }
}

TEST_F(ReportingSettingsTest, ImportCountsBadSettingsAndGoesOn) {
  MakeCurrent();
  TReportingSettings settings;
  const QString file = WriteFile(QStringLiteral(
      "<Root><ReportingSettings>"
      "<ReportingSetting><ReportingSettingsName>One</ReportingSettingsName>"
      "<ReportingSettingsValue>1</ReportingSettingsValue><ReportingSettingsType>1</ReportingSettingsType>"
      "<Owner>jdoe</Owner></ReportingSetting>"
      "<ReportingSetting><ReportingSettingsName>Bad</ReportingSettingsName>"
      "<ReportingSettingsValue>x</ReportingSettingsValue><ReportingSettingsType>5</ReportingSettingsType>"
      "</ReportingSetting>"
      "<ReportingSetting><ReportingSettingsName>Two</ReportingSettingsName>"
      "<ReportingSettingsValue>2</ReportingSettingsValue></ReportingSetting>"
      "<ReportingSetting><ReportingSettingsValue>nameless</ReportingSettingsValue></ReportingSetting>"
      "<ReportingSetting><ReportingSettingsName>NoValue</ReportingSettingsName></ReportingSetting>"
      "<ReportingSetting><ReportingSettingsName>Typo</ReportingSettingsName>"
      "<ReportingSettingsValue>t</ReportingSettingsValue><ReportingSettingsType>one</ReportingSettingsType>"
      "</ReportingSetting>"
      "</ReportingSettings></Root>"));
  EXPECT_EQ(settings.ImportAllSettingsInDatabase(file), 4);
  ASSERT_EQ(table->Rows.size(), 2u);
  EXPECT_EQ(table->Find(QStringLiteral("One"))->Type, stUser);
  EXPECT_EQ(table->Find(QStringLiteral("One"))->Owner, QStringLiteral("jdoe"));
  EXPECT_EQ(table->Value(QStringLiteral("Two")), QStringLiteral("2"));
  // Memory is not changed by an import.
  EXPECT_EQ(settings.GetReportingSetting(QStringLiteral("One"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(ReportingSettingsTest, MalformedImportChangesNothing) {
  MakeCurrent();
  table->Put(QStringLiteral("Keep"), QStringLiteral("me"));
  TReportingSettings settings;
  const auto before = table->Rows;
  const QString files[] = {
      NewTempFolder(QStringLiteral("none")) + QStringLiteral("/missing.xml"),
      WriteFile(QStringLiteral("<ReportingSettings><ReportingSetting><ReportingSettingsName>Keep")),
      WriteFile(QStringLiteral("<ReportingSettings><Other/></ReportingSettings>")),
      WriteFile(QString()),
  };
  for (const QString& file : files) {
    EXPECT_EQ(settings.ImportAllSettingsInDatabase(file), 1) << file.toStdString();
    ASSERT_EQ(table->Rows.size(), before.size());
    EXPECT_EQ(table->Value(QStringLiteral("Keep")), QStringLiteral("me"));
  }
}

TEST_F(ReportingSettingsTest, SetSettingPutsTheLineInMemoryAndSetsTheSeparators) {
  MakeCurrent();
  TReportingSettings settings;
  settings.SetSetting(TReportingSettingsLine(QStringLiteral("Used Thosuands Separator"), QStringLiteral(",")));
  EXPECT_EQ(UsedThousandsSeparator(), QStringLiteral(","));
  EXPECT_EQ(settings.GetReportingSetting(rsUsedThosuandsSeparator), QStringLiteral(","));
  EXPECT_FALSE(table->Find(QStringLiteral("Used Thosuands Separator")));
  EXPECT_EQ(settings.GetSetting(settings.Count()), nullptr);
  EXPECT_EQ(settings.GetSetting(-1), nullptr);
  SetUsedThousandsSeparator(QString());
}

TEST_F(ReportingSettingsTest, BaseReturnsFolderGetsATrailingDelimiter) {
  MakeCurrent();
  table->Put(QStringLiteral("LocationBaseReturns"), QStringLiteral("/srv/pictures"));
  TReportingSettings settings;
  SetGlobalReportingSettings(&settings);
  EXPECT_EQ(GetBaseReturnsFolder(), QStringLiteral("/srv/pictures/"));
  settings.SetReportingSetting(QStringLiteral("LocationBaseReturns"), QString(), false);
  EXPECT_EQ(GetBaseReturnsFolder(), GetReportingSettingDefault(rsLocationBaseReturns));
}

}  // namespace

namespace {

TEST(ReportingSettingsHistoryLineTest, RecordsOneChangeOfASetting) {
  SetReportingSettingsUserNameProvider([] { return QStringLiteral("jdoe"); });
  TReportingSettingsLine line(QStringLiteral("Description"), QStringLiteral("old"));
  line.SetReportingSettingOwner(QStringLiteral("ops"));
  line.SetReportingSettingType(stUser);

  TReportingSettingsHistoryLine change;
  EXPECT_EQ(change.ID(), -1);
  EXPECT_EQ(change.ChangedOn(), -1);
  change.Assign(line, hltOld);
  line.SetReportingSettingValue(QStringLiteral("new"));
  change.Assign(line, hltNew);
  EXPECT_EQ(change.ReportingSettingValueOld(), QStringLiteral("old"));
  EXPECT_EQ(change.ReportingSettingValueNew(), QStringLiteral("new"));
  EXPECT_EQ(change.ChangedBy(), QStringLiteral("jdoe"));
  EXPECT_GT(change.ChangedOn(), 0);
  EXPECT_TRUE(change.LineHasChanged());
  EXPECT_TRUE(change.IsThisSetting(line));
  line.SetReportingSettingOwner(QStringLiteral("OPS"));
  EXPECT_FALSE(change.IsThisSetting(line));

  TReportingSettingsHistoryLine copy;
  copy.SetID(7);
  change.SetID(3);
  copy.Assign(change);
  EXPECT_EQ(copy.ID(), 3);
  EXPECT_EQ(copy.ReportingSettingValueOld(), QStringLiteral("old"));
  EXPECT_EQ(copy.ReportingSettingOwner(), QStringLiteral("ops"));
  EXPECT_EQ(copy.ChangedOn(), change.ChangedOn());
  SetReportingSettingsUserNameProvider({});
}

}  // namespace
