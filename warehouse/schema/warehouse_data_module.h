#pragma once
// The one data-access object of the warehouse: its connection, the pool of eighteen reusable
// queries with the update and ID queries and the command, the per-instance caches, generic
// statement execution, identity reads, the configuration check with the schema-upgrade driver,
// and the warehouse side of the reporting settings, the database log and the state counters.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/log.h"
#include "foundation/log_upkeep.h"
#include "foundation/reporting_settings_persistence.h"
#include "foundation/user_profile.h"
#include "foundation/warehouse_rows.h"
#include "platform/ado.h"
#include "platform/database_type.h"
#include "warehouse/schema/upgrade_step_table.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A query of the data module: an ADO query with the component name and the Tag by which the
// pool marks queries kept open for reuse (100).
class TWarehouseQuery : public TADOQuery {
 public:
  TWarehouseQuery(QString name, TADOConnection* connection) : TADOQuery(connection), fName(std::move(name)) {}
  const QString& Name() const { return fName; }
  int Tag = 0;

 private:
  QString fName;
};

// The name of the last health-check test file that arrived.
struct THealthCheckTestFile {
  QString FileName;
  QString Content;
};

// Schema version of the warehouse as the first configuration check of the run read it, raised
// with every committed upgrade step; -1 before. Shared by every data module.
extern int StartDatabaseVersion;
// The key of the database checked last in this run (see DatabaseCheckKey).
extern QString LastCheckedDatabaseKey;
// The version-435 schema and the first version of the second upgrade routine.
constexpr int TargetDatabaseVersion = 435;
constexpr int SecondUpgradeRoutineVersion = 401;
// Empties the values shared by the modules (unit finalization; tests start over with it).
void ResetWarehouseUnitState();
// How many times reporting combinations (VAT-code set-ups) were changed through this program in
// this run. Every writer of the table notes its change, and the classification buffer of every
// data module is emptied when the count has moved since it was filled.
quint64 ReportingCombinationChanges();
void NoteReportingCombinationsChanged();

// The buffer of the VAT-code classification (warehouse/store/vat_code_classification.h).
class TCombinationBuffer;

struct TWarehouseLockTexts;

class TEngineWarehouseDataModule : public IReportingSettingsPersistence, public ILogDatabase {
 public:
  static constexpr int PoolSize = 18;
  static constexpr int DefaultCommandTimeout = 6000;
  static constexpr int DefaultConnectionTimeout = 30;

  // Resolves the warehouse connection from the registry (ApplyConnectionSettings("", "")).
  TEngineWarehouseDataModule();
  // On an explicit connection (tests, tools and short-lived instances on a chosen database).
  TEngineWarehouseDataModule(TDatabaseType DatabaseType, const QString& ConnectionString);
  ~TEngineWarehouseDataModule() override;
  TEngineWarehouseDataModule(const TEngineWarehouseDataModule&) = delete;
  TEngineWarehouseDataModule& operator=(const TEngineWarehouseDataModule&) = delete;

  // --- life cycle and connection
  void ApplyConnectionSettings(const QString& AccessDatabasePath, const QString& MaxLocksPerFile);
  QString GetConnectionString() const { return usedConnectionStr; }
  QString GetDotNetConnectionString() const;
  void CheckConnection();
  QString GetDatabaseFileName();
  TDatabaseType GetDatabaseType() const { return DatabaseType; }
  const QString& SessionID() const { return FSessionID; }
  TADOConnection& EngineWarehouseConnection() { return *fConnection; }

  // --- query pool
  TWarehouseQuery* GetGenericQueryByIndex(int N);
  TWarehouseQuery* FindAvailableGenericQuery();
  TWarehouseQuery* FindOpenGenericQueryBySQL(const QString& SQL);
  void CloseAllGenericSQLQueries();
  void ReattachQueryConnection(TADOQuery* Query);
  TWarehouseQuery& GenericEngineWarehouseID() { return *fIDQuery; }
  TWarehouseQuery& GenericEngineWarehouseUpdate() { return *fUpdateQuery; }
  TADOCommand& ADOCommand1() { return *fCommand; }

  // --- statements, IDs and limits
  void ExecuteQuery(const QString& aQuery);
  TWarehouseQuery* ExecuteQueryAndOpenDataSet(const QString& aQuery);
  void RunSqlServerQuery(const QString& Query);
  bool ExecuteSQLScript(const QString& FileName, TLog* Logging, int Timeout);
  static void LogQuery(const QString& Text);
  void DeleteGenericTaxCodes();
  int GetMaxIDForTable(const QString& TableName);
  int GetAutoIncrementValue(const QString& TableName);
  int GetMaxDocumentNameLength() const;
  // The ID the database gave the row that the last INSERT on this module's connection made (the
  // embedded warehouse's connection knows it, other databases answer the statement of
  // TSelectQuery::GetSelectIdentityQuery); raises when it cannot be read.
  int GetLastInsertedID(const QString& TableNameIfOracle = QString());

  // --- company-ID cache
  static QString PadCompanyCode(const QString& Code);
  static QString CompanyIDCacheKey(const QString& Code, int Namespace, TDateTime aDate);
  void AddToCompanyIDCache(int ID, const QString& Key);
  // The cached ID of Key, -1 when it is not cached.
  int FindInCompanyIDCache(const QString& Key) const;
  // Forgets every cached company ID (after companies were deleted).
  void ClearCompanyIDCache() {
    CompanyIDBuffer.clear();
    CompanyIDIndex.clear();
  }
  // The form of a cache key under which two keys are the same exactly when QString::compare
  // without letter case finds them equal: each UTF-16 unit case-folded as that comparison folds it.
  static std::u32string CompanyIDCacheIndexKey(const QString& Key);
  // The text as two companies' fields are compared: canonically composed, with every letter and
  // digit of any script kept, each case-folded and upper-cased, everything else removed.
  static QString NormalizeCompanyText(const QString& Text);

  // --- configuration check and upgrade driver
  void CheckDatabaseConfiguration() override;
  static QString DatabaseCheckKey(const QString& ConnectionString);
  void CheckDatabaseVersion();
  int GetDatabaseVersion();
  void SetDatabaseVersion(TWarehouseQuery& Query, int Version);
  void UpdateDatabaseStructure(TWarehouseQuery& Query);
  void UpdateDatabaseStructure2(TWarehouseQuery& Query);
  static void ShowUpgradeProgress(const QString& Text);
  void CheckVersion(const QString& TxtFieldName);
  bool ClientVersionIsNewer();
  QString ReadFirstColumnValue(const QString& TableName, const QString& FieldName);
  void SetColumnValue(const QString& TableName, const QString& FieldName, const QString& Value);
  int CheckIfDocumentsTableHasIdentity();
  void MarkIntrastatCodesUpdate(TWarehouseQuery& Query, int Year);
  static void BracketSpacedName(QString& Name);
  void CreateOracleSequenceAndTrigger(TWarehouseQuery& Query, const class TCreateTableQuery& CreateQuery,
                                      const QString& IDColumn);
  bool DocumentsOnHoldHasTransactionDateColumn();
  static void GetVATReturnHistoryPeriod(int DeclarationType, int VATReturnPeriod, int VATReturnYear,
                                        TDateTime& StartDate, TDateTime& EndDate);
  // The steps the upgrade runs (the program's own table unless another is set; tests set theirs).
  void SetUpgradeSteps(const TUpgradeStepTable* Steps) { fUpgradeSteps = Steps; }
  // Creates the tables of a new warehouse on the open connection in one transaction: with no
  // upgrade steps the version-435 tables and their first rows, else only the base tables (the
  // configuration check then upgrades them from the start). A warehouse file also gets the tables
  // that no upgrade step creates (embedded_setup_tables.h), which the check adds at every start
  // where they are missing.
  void CreateNewWarehouse();
  // Brings the query planner's statistics of an embedded warehouse up to date where they have
  // fallen behind the tables (cheap when they have not); for a quiet moment such as the end of a
  // batch. Server warehouses keep their own statistics: nothing is done there. Never raises.
  void OptimizeDatabase();

  // --- reporting settings, database log and state counters
  void GetAllReportingSettingsFromDataBase(TReportingSettingsList* SettingsList) override;
  void AddDataSetFieldsToTReportingSettings(TADOQuery& dataSetToUse, TReportingSettingsLine& RepSet);
  bool AddReportingSettingToDatabase(const TReportingSettingsLine* RepSet) override;
  bool DeleteReportingSettingFromDatabase(const TReportingSettingsLine* RepSet) override;
  bool AddReportingSettingHistoryToDatabase(const TReportingSettingsHistoryLine* RepSetHist);
  int GetReportingSettingsDatabaseState() override;
  void SetReportingSettingsDatabaseState(int version) override;
  bool MoveBookYearDatesFromSettingsToCompanies(int aDay, int aMonth) override;
  void LogDBMessage(const QString& Msg) override;
  void RemoveOldDBLoggingMessages(int xDays) override;
  void GetListOfAllLoggingMessages(std::vector<TDataLogging>& LoggingList, const QStringList& Filter);
  // The statement of GetListOfAllLoggingMessages for a filter of name=value lines; raises when
  // StartDate or EndDate is missing or no whole number.
  static QString LoggingMessagesStatement(const QStringList& Filter, TDatabaseType DBType);
  // The statement of a list filtered by name=value lines: Select, then the day range of the
  // lines StartDate and EndDate on DateColumn when both are 0 or more, and the LIKE pattern of
  // the line PatternName on TextColumn when the line FlagName is "1" and the pattern not empty,
  // then OrderBy. Raises when StartDate or EndDate is missing or no whole number.
  static QString FilteredListStatement(const QStringList& Filter, const QString& Select, const QString& DateColumn,
                                       const QString& FlagName, const QString& PatternName, const QString& TextColumn,
                                       const QString& OrderBy, TDatabaseType DBType);
  int ReportingStateGetCounterValue();
  void ReportingStateChangeCounter(int ByValue);
  void ReportingStateResetCounter();
  bool ReportingStateCurrentPeriodOK(TDateTime StartDate, TDateTime EndDate, int NrOfCompanies);
  void RegisterArrivalOfSentrixHealthCheckFile(const THealthCheckTestFile& HealthCheckFile);
  std::unique_ptr<THealthCheckTestFile> GetLatestProcessedSentrixHealthCheckFile();

  // --- caches and state that the topics of the module share (documents, companies, VAT
  // numbers, users and reports keep their answers here for the life of the module)
  // The last company list built for a user, with the company IDs.
  TUserCompanyList UsersBuffer;
  bool UsersBuffered = false;
  QString LastInvoiceNumber;
  // Companies read by ID.
  std::map<int, TCompanies> CompanyBuffer;
  // The direct parents of divisions, and the count of combination changes of the run (see the
  // company combinations) at which they were read.
  std::map<int, std::vector<int>> CompanyCombinationsBuffer;
  quint64 CompanyCombinationsBufferChanges = 0;
  // Reporter flags by company ID.
  std::map<int, bool> CompanyIsReporterBuffer;
  // The classification's set-up rows per company and VAT code; made on first use.
  std::shared_ptr<TCombinationBuffer> CombinationBuffer;
  QStringList VATReturnExistsBuffer, ECListingExistsBuffer, IntrastatExistsBuffer, ExtrastatExistsBuffer;
  // The count of history changes of the run at which the four answer buffers above were begun.
  quint64 ClosedPeriodBuffersChanges = 0;
  // Answers that cannot change while one document is judged (the closed periods that auto-fill
  // and validation ask for its lines), by question; kept only while DocumentAnswersKept is on,
  // which the validation driver turns on for the length of a run, emptying them before and after.
  bool DocumentAnswersKept = false;
  std::map<QString, QString> DocumentAnswers;
  int LastCompID_GetVATNumberCountries = -1;
  TDateTime LastDate_GetVATNumberCountries = 0;
  TCountryCollection LastCountrySet_GetVATNumberCountries;
  int LastCompID_GetCompanyCountry = -1;
  TCountry LastCountry_GetCompanyCountry = laNoCountry;
  // A server warehouse whose table of lock rows could not be made (see warehouse_locks.h): its
  // locks fall back to the row of [Database State].
  bool WarehouseLocksMissing = false;
  // How the server compares the texts that decisions are made on, and the keys it gave for texts
  // already seen (see warehouse_locks.h); read at the configuration check or at the first lock.
  std::shared_ptr<TWarehouseLockTexts> LockTexts;
  // The session tables of the paged reports that this module drops when it ends: Oracle tables
  // by the schema owner's drop block, Access and DB2 tables when the connection lists them.
  QStringList FOracleTempTablesUsed;
  QStringList FDB2TempTablesUsed;
  QStringList FAccessTempTablesUsed;
  // Adds a table made on this module's connection to the list of its dialect (once); SQL Server
  // temporary tables end with the connection and are not listed.
  void RegisterOracleTempTable(const QString& TableName);
  void RegisterSessionTempTable(const QString& TableName);
  std::function<void(const QString& FieldName, QString& Value)> OnAskForValue;

 private:
  void CreateComponents();
  void Initialise();
  void InsertUpdateHistoryRow(TWarehouseQuery& Query, int Version);
  void RunUpgradePass(TWarehouseQuery& Query, bool SecondRoutine);
  void ExecuteOnUpdateQuery(const QString& Text);
  QString OpenFirstValue(const QString& Text, bool& Found);

  QString FSessionID;
  TDatabaseType DatabaseType = dt_Access;
  // The company-ID cache: key and company ID, oldest first; found by its case-folded key.
  struct TCompanyIDEntry {
    std::u32string IndexKey;
    int ID;
  };
  std::list<TCompanyIDEntry> CompanyIDBuffer;
  std::unordered_map<std::u32string, std::list<TCompanyIDEntry>::iterator> CompanyIDIndex;
  QString usedConnectionStr;
  std::unique_ptr<TADOConnection> fConnection;
  std::array<std::unique_ptr<TWarehouseQuery>, PoolSize> fPool;
  std::unique_ptr<TWarehouseQuery> fIDQuery;
  std::unique_ptr<TWarehouseQuery> fUpdateQuery;
  std::unique_ptr<TADOCommand> fCommand;
  const TUpgradeStepTable* fUpgradeSteps = nullptr;
};
