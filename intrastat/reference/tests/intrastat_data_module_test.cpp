#include "intrastat/reference/intrastat_data_module.h"

#include "intrastat/reference/intrastat_code_conversion_walk.h"
#include "intrastat/reference/intrastat_data_location.h"
#include "intrastat/reference/intrastat_reference_schema.h"
#include "intrastat/reference/tests/reference_database_fixture.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

namespace dovrin::test {
namespace {

QStringList Tables(TADOConnection& connection) { return connection.Database().tables(); }

QStringList Columns(TADOConnection& connection, const QString& table) {
  QStringList names;
  QSqlQuery q(connection.Database());
  q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
  while (q.next()) names << q.value(1).toString();
  return names;
}

TEST(IntrastatReferenceDatabase, IsCreatedOnFirstUseInTheDataFolderAtTheCurrentVersion) {
  WriteEngineSetting(QStringLiteral("\\Software\\Quenlo\\IntrastatData\\Settings"), QStringLiteral("ConnectionString"),
                     QString());
  QFile::remove(DefaultIntrastatDataFile());
  ASSERT_FALSE(QFileInfo::exists(DefaultIntrastatDataFile()));
  {
    TIntrastatDataModule module;
    EXPECT_EQ(module.DatabaseType(), dt_Access);
    EXPECT_EQ(module.ReadSchemaVersion(), 9);
    const QStringList tables = Tables(module.IntrastatConnection());
    for (const char* table : {"Intrastat Codes", "AddIntrastatDescriptions", "IntrastatCodeConversion",
                              "DatabaseStateIntrastat"})
      EXPECT_TRUE(tables.contains(QLatin1String(table))) << table;
    EXPECT_EQ(Columns(module.IntrastatConnection(), QStringLiteral("Intrastat Codes")),
              QStringList({"Intrastat Code", "Description NL", "Description EN", "Unit", "Description SK",
                           "StartDate", "EndDate", "Description PL"}));
  }
  EXPECT_TRUE(DefaultIntrastatDataFile().startsWith(TestRoot()));
  EXPECT_TRUE(QFileInfo(DefaultIntrastatDataFile()).isFile());
  // A second start finds the schema current and changes nothing.
  TIntrastatDataModule again;
  EXPECT_EQ(again.ReadSchemaVersion(), 9);
}

// Made in an open folder (another user may list it), the database and its folder are still the
// user's own, and so is the journal of a write under way.
TEST(IntrastatReferenceDatabase, IsCreatedReadableByTheUserOnly) {
  const mode_t previous = ::umask(022);
  const QString open = NewTempFolder(QStringLiteral("open"));
  ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
  const QString file = open + QStringLiteral("/Talvik/IntrastatData.mdb");
  WriteEngineSetting(QStringLiteral("\\Software\\Quenlo\\IntrastatData\\Settings"), QStringLiteral("ConnectionString"),
                     QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
  {
    TIntrastatDataModule module;
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal"));
    writer.setDatabaseName(file);
    ASSERT_TRUE(writer.open());
    QSqlQuery q(writer);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Scratch (a integer)")));
    const QStringList files =
        QDir(open + QStringLiteral("/Talvik")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_GE(files.size(), 2) << files.join(u' ').toStdString();  // the database and its journal
    for (const QString& name : files) {
      struct stat info {};
      ASSERT_EQ(::stat(QFile::encodeName(open + QStringLiteral("/Talvik/") + name).constData(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u) << name.toStdString();
    }
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(open + QStringLiteral("/Talvik")).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    q.exec(QStringLiteral("ROLLBACK"));
    q = QSqlQuery();
    writer.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("journal"));
  ::umask(previous);
}

TEST(IntrastatReferenceDatabase, AnOlderSchemaIsUpgradedWithItsRows) {
  const QString file = UseNewReferenceFile();
  {
    TADOConnection old(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
    old.Execute(QStringLiteral("CREATE TABLE [Intrastat Codes] ([Intrastat Code] varchar(255), [Description NL] "
                               "varchar(255), [Description EN] varchar(255), [Unit] varchar(20))"));
    old.Execute(QStringLiteral("INSERT INTO [Intrastat Codes] VALUES ('84713000', 'Draagbare computers', "
                               "'Portable automatic data-processing machines', 'p/st')"));
    old.Execute(QStringLiteral("CREATE TABLE [IntrastatCodeConversion] ([ID] autoincrement, [OldIntrastatCode] "
                               "varchar(50), [NewIntrastatCode] varchar(50), [ActivationDate] DateTime NULL)"));
    old.Execute(QStringLiteral("INSERT INTO [IntrastatCodeConversion] ([OldIntrastatCode], [NewIntrastatCode], "
                               "[ActivationDate]) VALUES ('8517.12.00', '8517 13 00', #2022-01-01#)"));
    old.Execute(QStringLiteral("CREATE TABLE [ZIP Codes BE] ([ID] integer, [ZIP Code] varchar(10), [Name] "
                               "varchar(250), [Region] varchar(10))"));
    old.Execute(QStringLiteral("INSERT INTO [ZIP Codes BE] ([ID], [ZIP Code], [Name], [Region]) VALUES (7, '9000', 'Gent', '1')"));
  }
  TIntrastatDataModule module;
  EXPECT_EQ(module.ReadSchemaVersion(), 9);
  // Rows without dates were valid until the end of 2010.
  EXPECT_TRUE(module.IsValidIntrastatCode(QStringLiteral("84713000"), 2010));
  EXPECT_FALSE(module.IsValidIntrastatCode(QStringLiteral("84713000"), 2011));
  // The stored conversion now has its codes in normal form.
  QString replacement;
  EXPECT_TRUE(module.FindAlternativeIntrastatCode(QStringLiteral("85171200"), replacement, 2022));
  EXPECT_EQ(replacement, QStringLiteral("85171300"));
  // The two Belgian postcodes follow the highest ID.
  EXPECT_EQ(module.GetIntrastatRegion(QStringLiteral("1212"), laBE), QStringLiteral("3"));
  EXPECT_EQ(module.GetIntrastatRegion(QStringLiteral("1935"), laBE), QStringLiteral("1"));
  TADOQuery ids(&module.IntrastatConnection());
  ids.SetSQL(QStringLiteral("SELECT MAX(ID) FROM [ZIP Codes BE]"));
  ids.Open();
  EXPECT_EQ(ids.Fields(0).AsInteger(), 9);
}

TEST(IntrastatReferenceDatabase, AFailedUpgradeStepLeavesTheDatabaseAsItWas) {
  const QString file = UseNewReferenceFile();
  {
    TADOConnection old(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
    // An index of that name on another table makes the index step fail.
    old.Execute(QStringLiteral("CREATE TABLE Other (A integer)"));
    old.Execute(QStringLiteral("CREATE INDEX [IX_IntrastatCodes] ON Other (A)"));
  }
  EXPECT_THROW(TIntrastatDataModule(), Exception);
  TADOConnection after(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
  const QStringList tables = Tables(after);
  EXPECT_FALSE(tables.contains(QStringLiteral("DatabaseStateIntrastat")));
  EXPECT_FALSE(tables.contains(QStringLiteral("Intrastat Codes")));
  // The tables made before the upgrade stay: they are made whenever missing.
  EXPECT_TRUE(tables.contains(QStringLiteral("IntrastatCodeConversion")));
}

TEST(IntrastatReferenceDatabase, WithoutTheConfigurationCheckOnlyTheTwoSideTablesAreMade) {
  UseNewReferenceFile();
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true);
    reg.WriteBool(QStringLiteral("Check database configuration at start"), false);
  }
  TIntrastatDataModule module;
  const QStringList tables = Tables(module.IntrastatConnection());
  EXPECT_TRUE(tables.contains(QStringLiteral("IntrastatCodeConversion")));
  EXPECT_TRUE(tables.contains(QStringLiteral("AddIntrastatDescriptions")));
  EXPECT_FALSE(tables.contains(QStringLiteral("Intrastat Codes")));
  EXPECT_EQ(module.ReadSchemaVersion(), -1);
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true);
  reg.DeleteValue(QStringLiteral("Check database configuration at start"));
}

class GoodsCodes : public ReferenceDatabase {
 protected:
  void SetUp() override {
    ReferenceDatabase::SetUp();
    AddCode("01012100", "p/st", "Pure-bred breeding horses", EncodeDate(2012, 1, 1), EncodeDate(2099, 12, 31),
            "Fokpaarden van zuiver ras");
    AddCode("22030001", "l", "Beer made from malt, in bottles", EncodeDate(2000, 1, 1), EncodeDate(2099, 12, 31));
    AddCode("27090090", "-", "Crude petroleum oils, other");
    AddCode("85171200", "p/st", "Telephones for cellular networks", EncodeDate(2000, 1, 1), EncodeDate(2021, 12, 31));
    AddCode("85171300", "p/st", "Smartphones", EncodeDate(2022, 3, 1), EncodeDate(2099, 12, 31));
    AddCode("2071410", "kg", "Cuts and offal of fowls, frozen");  // stored without its leading 0
  }
};

TEST_F(GoodsCodes, AreValidOnlyForYearsTheyCoverWhole) {
  struct Case {
    const char* code;
    int year;
    bool valid;
  };
  const Case cases[] = {
      {"01012100", 2012, true}, {"01012100", 2011, false}, {"85171200", 2021, true}, {"85171200", 2022, false},
      {"85171300", 2022, false},  // valid from 1 March only
      {"85171300", 2023, true},  {"02071410", 2024, true},  // matches the 7-character row
      {"", 2024, false},         {"99999999", 2024, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(module->IsValidIntrastatCode(QString::fromUtf8(c.code), c.year), c.valid) << c.code << " " << c.year;
}

TEST_F(GoodsCodes, CodesNeverChangeTheStatement) {
  for (const char* code : {"0' OR '1'='1", "1' OR 1=1 --", "0;DROP TABLE [Intrastat Codes]", "0101']"})
    EXPECT_FALSE(module->IsValidIntrastatCode(QString::fromUtf8(code), 2024)) << code;
  EXPECT_EQ(module->GetIntrastatUnit(QStringLiteral("0' OR ''='"), 2024), QStringLiteral("???"));
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("0' OR ''='"), taEngels, 2024), QString());
  EXPECT_TRUE(module->IsValidIntrastatCode(QStringLiteral("22030001"), 2024));
}

TEST_F(GoodsCodes, AnswersAreBufferedForTheLast199Questions) {
  EXPECT_TRUE(module->IsValidIntrastatCode(QStringLiteral("22030001"), 2024));
  Run(QStringLiteral("DELETE FROM [Intrastat Codes] WHERE [Intrastat Code] = '22030001'"));
  EXPECT_TRUE(module->IsValidIntrastatCode(QStringLiteral("22030001"), 2024));  // still the first answer
  for (int i = 1; i < TIntrastatDataModule::ValidBufferCapacity; ++i)
    module->IsValidIntrastatCode(QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), 2024);
  EXPECT_TRUE(module->IsValidIntrastatCode(QStringLiteral("22030001"), 2024));  // 199 answers kept
  module->IsValidIntrastatCode(QStringLiteral("98888888"), 2024);                // the 200th pushes it out
  EXPECT_FALSE(module->IsValidIntrastatCode(QStringLiteral("22030001"), 2024));
}

TEST_F(GoodsCodes, UnitsAndDescriptions) {
  EXPECT_EQ(module->GetIntrastatUnit(QStringLiteral("22030001"), 2024), QStringLiteral("l"));
  EXPECT_EQ(module->GetIntrastatUnit(QStringLiteral("27090090"), 2024), QStringLiteral("-"));
  EXPECT_EQ(module->GetIntrastatUnit(QStringLiteral("99999999"), 2024), QStringLiteral("???"));
  EXPECT_EQ(module->GetIntrastatUnit(QString(), 2024), QStringLiteral("???"));
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("01012100"), taNederlands, 2024),
            QStringLiteral("Fokpaarden van zuiver ras"));
  // No Polish text: the English one; Bulgarian has no column at all.
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("01012100"), taPools, 2024),
            QStringLiteral("Pure-bred breeding horses"));
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("01012100"), taBulgaars, 2024),
            QStringLiteral("Pure-bred breeding horses"));
  Run(QStringLiteral("INSERT INTO AddIntrastatDescriptions (IntrastatCode, LanguageID, Description) VALUES "
                     "('01012100', %1, 'Чистокръвни коне за разплод')")
          .arg(int(taBulgaars)));
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("01012100"), taBulgaars, 2024),
            QStringLiteral("Чистокръвни коне за разплод"));
  EXPECT_EQ(module->GetOfficialDescription(QStringLiteral("01012100"), taPools, 2011), QString());
}

TEST_F(GoodsCodes, ConversionsApplyInTheYearOfTheirActivation) {
  const int id = module->StoreIntrastatCodeConversion(
      TIntrastatCodeConversion(-1, QStringLiteral("85171200"), QStringLiteral("85171300"), EncodeDate(2013, 6, 15)));
  EXPECT_GT(id, 0);
  QString replacement = QStringLiteral("x");
  EXPECT_TRUE(module->FindAlternativeIntrastatCode(QStringLiteral("8517.12.00"), replacement, 2013));
  EXPECT_EQ(replacement, QStringLiteral("85171300"));
  EXPECT_FALSE(module->FindAlternativeIntrastatCode(QStringLiteral("85171200"), replacement, 2014));
  EXPECT_EQ(replacement, QString());
  EXPECT_FALSE(module->FindAlternativeIntrastatCode(QStringLiteral("85171200"), replacement, 2012));

  // Read back, changed, listed in order of the old code, deleted.
  const auto stored = module->GetIntrastatCodeConversions(id);
  EXPECT_EQ(stored->ID(), id);
  EXPECT_EQ(stored->OldIntrastatCode(), QStringLiteral("85171200"));
  EXPECT_DOUBLE_EQ(stored->ActivationDate(), EncodeDate(2013, 6, 15));
  TIntrastatCodeConversion changed(*stored);
  changed.SetActivationDate(EncodeDate(2014, 1, 1));
  EXPECT_EQ(module->StoreIntrastatCodeConversion(changed), id);
  EXPECT_TRUE(module->FindAlternativeIntrastatCode(QStringLiteral("85171200"), replacement, 2014));
  const int second = module->StoreIntrastatCodeConversion(
      TIntrastatCodeConversion(0, QStringLiteral("01012100"), QStringLiteral("01012110"), EncodeDate(2014, 1, 1)));
  EXPECT_GT(second, id);
  TIntrastatCodeConversionList all;
  EXPECT_TRUE(module->GetAllIntrastatCodeConversion(&all));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->OldIntrastatCode(), QStringLiteral("01012100"));
  EXPECT_TRUE(module->DeleteIntrastatCodeConversion(second));
  EXPECT_TRUE(module->GetAllIntrastatCodeConversion(&all));
  EXPECT_EQ(all.size(), 1u);
  const auto missing = module->GetIntrastatCodeConversions(second);
  EXPECT_EQ(missing->ID(), 0);
  EXPECT_EQ(missing->OldIntrastatCode(), QString());
}

TEST_F(GoodsCodes, AWalkThroughTheConversionsEndsAtACycle) {
  for (const auto& [from, to] : {std::pair{"85171200", "85171300"}, std::pair{"85171300", "85171400"},
                                 std::pair{"85171400", "85171200"}})
    module->StoreIntrastatCodeConversion(
        TIntrastatCodeConversion(0, QLatin1String(from), QLatin1String(to), EncodeDate(2022, 1, 1)));
  TIntrastatCodeConversionWalk walk(*module, QStringLiteral("85171200"), 2022);
  QString code;
  ASSERT_TRUE(walk.Next(code));
  EXPECT_EQ(code, QStringLiteral("85171300"));
  ASSERT_TRUE(walk.Next(code));
  EXPECT_EQ(code, QStringLiteral("85171400"));
  EXPECT_FALSE(walk.Next(code));  // back to the first code
  EXPECT_EQ(code, QString());
}

TEST(IntrastatReferenceStatements, ServerDialectsGetTheirOwnTexts) {
  EXPECT_EQ(IntrastatConversionTableStatements(dt_SqlServer),
            QStringList({"CREATE TABLE [IntrastatCodeConversion] ([ID] [int] IDENTITY (1, 1) NOT NULL, "
                         "[OldIntrastatCode] varchar(50), [NewIntrastatCode] varchar(50), [ActivationDate] DateTime "
                         "NULL);"}));
  const QStringList oracle = IntrastatConversionTableStatements(dt_Oracle);
  ASSERT_EQ(oracle.size(), 3);
  EXPECT_EQ(oracle[1], QStringLiteral("CREATE SEQUENCE Pelmo.SEQ_INTRASTATCODECONVE START WITH 1"));
  EXPECT_TRUE(oracle[2].contains(QLatin1String("SELECT Pelmo.SEQ_INTRASTATCODECONVE.nextval INTO :new.ID FROM dual;")));
  EXPECT_TRUE(IntrastatConversionTableStatements(dt_MySQL).isEmpty());
  EXPECT_TRUE(IntrastatConversionTableStatements(dt_DB2).isEmpty());

  EXPECT_EQ(IntrastatDescriptionTableStatements(dt_SqlServer).value(1),
            QStringLiteral("ALTER TABLE AddIntrastatDescriptions ADD CONSTRAINT AddIntrastatDescriptions_PK PRIMARY "
                           "KEY (IntrastatCode, LanguageID)"));
  EXPECT_EQ(IntrastatDescriptionTableStatements(dt_DB2).size(), 1);

  EXPECT_EQ(IntrastatCodesIndexStatement(dt_SqlServer),
            QStringLiteral("CREATE NONCLUSTERED INDEX [IX_IntrastatCodes] ON [dbo].[Intrastat Codes]([Intrastat Code] "
                           "ASC, [StartDate] ASC, [EndDate] ASC) on [primary]"));
  EXPECT_EQ(IntrastatCodesIndexStatement(dt_Oracle),
            QStringLiteral("CREATE INDEX IX_IntrastatCodes ON Intrastat_Codes(Intrastat_Code, StartDate, EndDate)"));
  EXPECT_EQ(IntrastatCodesIndexStatement(dt_DB2),
            QStringLiteral("CREATE INDEX IX_IntrastatCodes ON Intrastat_Codes(Intrastat_Code, StartDate, EndDate) "
                           "COLLECT STATISTICS "));
  EXPECT_FALSE(IntrastatCodesIndexStatement(dt_MySQL).isEmpty());
  EXPECT_EQ(IntrastatConversionRenumberStatements(dt_SqlServer).value(1),
            QStringLiteral("ALTER TABLE IntrastatCodeConversion ADD ID Int Identity(1,1)"));
  EXPECT_TRUE(IntrastatConversionRenumberStatements(dt_Oracle).isEmpty());
}

TEST(IntrastatReferenceStatements, TheGoodsCodeConditionQuotesOrComparesDigitsOnly) {
  EXPECT_EQ(IntrastatGoodsCodeCondition(QStringLiteral("01012100"), 2024, dt_SqlServer, false),
            QStringLiteral(" FROM [Intrastat Codes]  WHERE ((([Intrastat Codes].[Intrastat Code])=N'01012100' OR "
                           "([Intrastat Codes].[Intrastat Code])=N'1012100') AND (([Intrastat Codes].StartDate)<="
                           "'20240101')  AND (([Intrastat Codes].EndDate)>='20241231'))"));
  EXPECT_EQ(IntrastatGoodsCodeCondition(QStringLiteral("22030001"), 2024, dt_Access, true),
            QStringLiteral(" FROM [Intrastat Codes]  WHERE ((([Intrastat Codes].[Intrastat Code])=22030001) AND "
                           "(([Intrastat Codes].StartDate)<=#2024-01-01#)  AND (([Intrastat Codes].EndDate)>="
                           "#2024-12-31#))"));
  EXPECT_EQ(IntrastatGoodsCodeCondition(QStringLiteral("O'Brien1"), 2024, dt_Access, false).count(u'\''), 4);
  EXPECT_EQ(IntrastatGoodsCodeCondition(QStringLiteral("2203 001"), 2024, dt_Access, true), QString());
}

}  // namespace
}  // namespace dovrin::test
