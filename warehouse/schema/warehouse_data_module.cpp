/*
 * Runs SQL against the warehouse over one connection that the module's queries share. The
 * constructors make the connection and queries, reset the state and only then set the database
 * type and connection string. Later calls borrow the first pooled query that is not open, give it
 * their text, and either close it again or hand it out open. Being open is what marks a pooled
 * query as taken, so a caller that receives an open one must close it. Temporary tables registered
 * along the way are dropped by the destructor. Beside this stand a bounded cache of company IDs
 * and a shared count of reporting-combination changes.
 */
#include "warehouse/schema/warehouse_data_module.h"

#include "sql/paging/temp_table_base.h"

#include "foundation/engine_registry.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_user.h"
#include "foundation/system_utils.h"
#include "platform/connection_text.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "platform/user_interface.h"
#include "sql/modify_table_query.h"
#include "sql/paging/temp_table_base.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/recorded_program_identity.h"
#include "warehouse/schema/warehouse_ddl.h"
#include "warehouse/schema/warehouse_seed_data.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>

#include <atomic>
#include <cmath>

int StartDatabaseVersion = -1;
QString LastCheckedDatabaseKey;

void ResetWarehouseUnitState() {
  StartDatabaseVersion = -1;
  LastCheckedDatabaseKey.clear();
}

namespace {
// The count only rises: a reader compares it with the value it kept, so nobody has to reset it,
// and ResetWarehouseUnitState leaves it alone. It is atomic because modules on different threads
// may raise and read it.
std::atomic<quint64> gReportingCombinationChanges{0};
}  // namespace

quint64 ReportingCombinationChanges() { return gReportingCombinationChanges.load(); }
void NoteReportingCombinationsChanged() { ++gReportingCombinationChanges; }

namespace {

QString Int(int v) { return QString::number(v); }

// The value of an item of a connection string, read as the drivers read it (names without regard
// to case, of a repeated name the last), written as the value of another connection string.
QString ConnectionItem(const QString& connection, const QString& name) {
  // Each match overwrites the one before, so "data source=A;Data Source=B" asked for "Data Source"
  // gives B.
  QString value;
  for (const TConnectionTextItem& item : ReadConnectionText(connection).Items)
    if (item.Key.compare(name, Qt::CaseInsensitive) == 0) value = item.Value;
  return AdoTextValue(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and connection

TEngineWarehouseDataModule::TEngineWarehouseDataModule() {
  CreateComponents();
  // Initialise clears usedConnectionStr, so it has to run before the connection settings are
  // applied; the other constructor keeps the same order.
  Initialise();
  ApplyConnectionSettings(QString(), QString());
}

TEngineWarehouseDataModule::TEngineWarehouseDataModule(TDatabaseType aDatabaseType, const QString& ConnectionString) {
  CreateComponents();
  Initialise();
  DatabaseType = aDatabaseType;
  usedConnectionStr = ConnectionString;
  fConnection->SetConnectionString(ConnectionString);
}

void TEngineWarehouseDataModule::CreateComponents() {
  // The connection comes first because each query and the command take its raw pointer. It is also
  // declared before them in the class, so they are destroyed while it still exists.
  fConnection = std::make_unique<TADOConnection>();
  fConnection->SetCommandTimeout(DefaultCommandTimeout);
  fConnection->SetConnectionTimeout(DefaultConnectionTimeout);
  fConnection->SetLoginPrompt(false);
  fIDQuery = std::make_unique<TWarehouseQuery>(QStringLiteral("GenericEngineWarehouseID"), fConnection.get());
  fUpdateQuery = std::make_unique<TWarehouseQuery>(QStringLiteral("GenericEngineWarehouseUpdate"), fConnection.get());
  for (auto* q : {fIDQuery.get(), fUpdateQuery.get()}) q->SetCommandTimeout(DefaultCommandTimeout);
  for (int i = 0; i < PoolSize; ++i) {
    fPool[i] = std::make_unique<TWarehouseQuery>(QStringLiteral("GenericEngineWarehouseData") + Int(i + 1),
                                                 fConnection.get());
    fPool[i]->SetCommandTimeout(DefaultCommandTimeout);
    // Parameter checking is off for pooled queries. ExecuteSQLScript turns it on for its own run
    // and must turn it off again, because later borrowers do not set it.
    fPool[i]->SetParamCheck(false);
  }
  fCommand = std::make_unique<TADOCommand>(fConnection.get());
  fCommand->SetCommandTimeout(DefaultCommandTimeout);
}

void TEngineWarehouseDataModule::Initialise() {
  UsersBuffered = false;
  usedConnectionStr.clear();
  // The company ID -1 marks the two last-answer slots as holding no company yet.
  LastCompID_GetVATNumberCountries = -1;
  LastDate_GetVATNumberCountries = DateToSerial(QDate(1900, 1, 1));
  LastCompID_GetCompanyCountry = -1;
  LastCountry_GetCompanyCountry = laNoCountry;
  // Id128 writes the UUID as 32 hexadecimal digits without braces or hyphens, and a new one is
  // made for each module instance.
  FSessionID = QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

TEngineWarehouseDataModule::~TEngineWarehouseDataModule() {
  // Dropping this run's session tables is best effort: an error ends the step for its list, and
  // what is left stays to the database.
  if (!FOracleTempTablesUsed.isEmpty()) {
    try {
      // Borrowing a query can itself raise when the whole pool is open, so it happens inside the
      // try: an exception that leaves a destructor terminates the program.
      TWarehouseQuery* q = FindAvailableGenericQuery();
      for (const QString& name : FOracleTempTablesUsed) {
        q->Close();
        q->SetSQL(TTempTableBase::GetOracleDropTableSQL(name));
        q->ExecSQL();
        q->Close();
      }
    } catch (...) {
    }
  }
  for (const QStringList* names : {&FDB2TempTablesUsed, &FAccessTempTablesUsed}) {
    if (names->isEmpty()) continue;
    try {
      TWarehouseQuery* q = FindAvailableGenericQuery();
      for (const QString& name : *names) TTempTableBase::DropTableWhenListed(*q, name);
    } catch (...) {
    }
  }
}

void TEngineWarehouseDataModule::RegisterOracleTempTable(const QString& TableName) {
  // The list is searched with regard to letter case, so a table registered under two spellings
  // would be listed, and dropped, twice.
  if (!FOracleTempTablesUsed.contains(TableName)) FOracleTempTablesUsed << TableName;
}

void TEngineWarehouseDataModule::RegisterSessionTempTable(const QString& TableName) {
  switch (DatabaseType) {
    case dt_Oracle: RegisterOracleTempTable(TableName); break;
    case dt_DB2:
      if (!FDB2TempTablesUsed.contains(TableName)) FDB2TempTablesUsed << TableName;
      break;
    case dt_Access:
      if (!FAccessTempTablesUsed.contains(TableName)) FAccessTempTablesUsed << TableName;
      break;
    default: break;
  }
}

void TEngineWarehouseDataModule::ApplyConnectionSettings(const QString& AccessDatabasePath,
                                                         const QString& MaxLocksPerFile) {
  // The answer is resolved into locals first. If resolving raises, DatabaseType, usedConnectionStr
  // and the connection still describe the previous database together.
  TDatabaseType type = dt_Access;
  QString connection;
  ResolveEngineWarehouseConnection(type, connection, AccessDatabasePath, MaxLocksPerFile);
  DatabaseType = type;
  usedConnectionStr = connection;
  fConnection->SetConnectionString(connection);
}

QString TEngineWarehouseDataModule::GetDotNetConnectionString() const {
  const QString source = ConnectionItem(usedConnectionStr, QStringLiteral("Data Source"));
  const QString catalogue = ConnectionItem(usedConnectionStr, QStringLiteral("Initial Catalog"));
  const QString user = ConnectionItem(usedConnectionStr, QStringLiteral("User Id"));
  const QString password = ConnectionItem(usedConnectionStr, QStringLiteral("Password"));
  QString result = QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=") +
                   catalogue + QStringLiteral(";Data Source=") + source;
  if (!user.isEmpty()) result += QStringLiteral("; User Id=") + user + QStringLiteral("; Password=") + password;
  return result;
}

// Tests the connection by opening it; a failure reaches the caller as the exception that Open
// raises. After success the connection is closed, even if it was open before the call.
void TEngineWarehouseDataModule::CheckConnection() {
  fConnection->Open();
  fConnection->Close();
}

// Returns a connection string for the database type stored in the registry, and sets DatabaseType
// to that type as a side effect. A missing or unreadable value counts as Access.
QString TEngineWarehouseDataModule::GetDatabaseFileName() {
  DatabaseType = dt_Access;
  int stored = dt_Access;
  try {
    TRegistry reg;
    reg.SetRootKey(GetSentrixRegistryRoot());
    if (reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true)) {
      try {
        stored = reg.ValueExists(QStringLiteral("Database type")) ? reg.ReadInteger(QStringLiteral("Database type")) : dt_Access;
      } catch (const Exception&) {
        stored = dt_Access;
      }
      // The value is written back even when it is the Access default, so that a missing entry
      // exists afterwards. A failed write is ignored because the value in hand is enough to go on.
      try {
        reg.WriteInteger(QStringLiteral("Database type"), stored);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  // The range test must precede the cast, since the registry can hold any integer. Out of range
  // gives an empty string and leaves DatabaseType at Access.
  if (stored < dt_Access || stored > dt_DB2) return QString();
  DatabaseType = static_cast<TDatabaseType>(stored);
  return ConfiguredWarehouseConnectionString(DatabaseType);
}

// ---------------------------------------------------------------------------------------------
// Query pool

TWarehouseQuery* TEngineWarehouseDataModule::GetGenericQueryByIndex(int N) {
  // Indexes count from 1, matching the numbers in the component names: 1 is fPool[0] and PoolSize
  // is the last entry. 0 or PoolSize + 1 gives a null pointer.
  if (N < 1 || N > PoolSize) return nullptr;
  return fPool[N - 1].get();
}

// Finds the first closed query but does not reserve it: two calls in a row return the same query
// unless it was opened in between. Code that needs two queries must open the first before asking
// for the second. The pool keeps ownership, so the result must not be deleted.
TWarehouseQuery* TEngineWarehouseDataModule::FindAvailableGenericQuery() {
  for (int n = 1; n <= PoolSize; ++n) {
    TWarehouseQuery* q = GetGenericQueryByIndex(n);
    if (q && !q->Active()) return q;
  }
  throw Exception(QStringLiteral("No available dataset to perform operation."));
}

TWarehouseQuery* TEngineWarehouseDataModule::FindOpenGenericQueryBySQL(const QString& SQL) {
  // A query's statement text reads back as lines each ended by CR LF.
  QString normalized;
  // CR LF stands first in the pattern so that it counts as one break, not two. "SELECT 1" becomes
  // "SELECT 1" plus CR LF. "SELECT 1" with a final line feed splits into two parts, the second
  // empty, and the chop below removes the extra CR LF, so both texts compare equal.
  for (const QString& line : SQL.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) normalized += line + QStringLiteral("\r\n");
  if (SQL.endsWith(u'\n') || SQL.endsWith(u'\r')) normalized.chop(2);
  for (int n = 1; n <= PoolSize; ++n) {
    TWarehouseQuery* q = GetGenericQueryByIndex(n);
    if (!q || !q->Active()) continue;
    QString own;
    for (const QString& line : q->SQL().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) own += line + QStringLiteral("\r\n");
    if (q->SQL().endsWith(u'\n') || q->SQL().endsWith(u'\r')) own.chop(2);
    // The comparison regards letter case and spacing. ExecuteQueryAndOpenDataSet stores text that
    // went through TQuery::FormatQuery, so such a query is found only by its formatted text.
    if (own == normalized) return q;
  }
  return nullptr;
}

void TEngineWarehouseDataModule::CloseAllGenericSQLQueries() {
  for (int n = 1; n <= PoolSize; ++n) {
    TWarehouseQuery* q = GetGenericQueryByIndex(n);
    // Only queries tagged 100 are closed. Other open ones are still being read by the code that
    // borrowed them, and closing them would end that reading.
    if (q && q->Tag == 100) {
      q->Close();
      q->Tag = 0;
    }
  }
}

void TEngineWarehouseDataModule::ReattachQueryConnection(TADOQuery* Query) {
  // Other database types and a null query are left untouched. On SQL Server the query ends up on
  // this module's connection, whatever connection it had before.
  if (DatabaseType != dt_SqlServer || !Query) return;
  Query->SetConnection(nullptr);
  Query->SetConnection(fConnection.get());
}

// ---------------------------------------------------------------------------------------------
// Statements, IDs and limits

void TEngineWarehouseDataModule::ExecuteQuery(const QString& aQuery) {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(TQuery::FormatQuery(aQuery, DatabaseType));
  ExecuteAndClose(*q);
}

// The returned query is open and so occupies one pool slot until the caller closes it. Its Tag is
// not set here, so CloseAllGenericSQLQueries will not release it unless the caller marks it.
TWarehouseQuery* TEngineWarehouseDataModule::ExecuteQueryAndOpenDataSet(const QString& aQuery) {
  // The statement runs once: opening it is its execution.
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(TQuery::FormatQuery(aQuery, DatabaseType));
  ReattachQueryConnection(q);
  OpenClosingOnFailure(*q);
  return q;
}

void TEngineWarehouseDataModule::RunSqlServerQuery(const QString& Query) {
  if (DatabaseType == dt_SqlServer) ExecuteQuery(Query);
}

namespace {
// Two digits are a minimum width, not a limit: 6000 seconds give 01:40:00, and 360000 seconds give
// 100:00:00.
QString HoursMinutesSeconds(int seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

// Runs a script file as a single statement on a pooled query and returns true only when it ran
// without an Exception. Errors from the script are reported to Logging rather than raised, and
// Logging may be null. Having no free pooled query still raises.
bool TEngineWarehouseDataModule::ExecuteSQLScript(const QString& FileName, TLog* Logging, int Timeout) {
  auto report = [&](const QString& text) {
    if (Logging) Logging->AddText(text, DataLog);
  };
  if (!QFileInfo::exists(FileName)) {
    report(QStringLiteral("SQL script execution error: file ") + FileName + QStringLiteral(" not found"));
    return false;
  }
  TWarehouseQuery* q = FindAvailableGenericQuery();
  // A timeout of 0 keeps the query's present value without a message. Any other value outside 1 to
  // 65534 is reported, and the script still runs with that present value.
  if (Timeout >= 1 && Timeout <= 65534) {
    q->SetCommandTimeout(Timeout);
    report(QStringLiteral("Executing ") + FileName + QStringLiteral(": timeout set to ") + Int(Timeout) +
           QStringLiteral(" (") + HoursMinutesSeconds(Timeout) + QStringLiteral(")."));
  } else if (Timeout != 0) {
    report(QStringLiteral("Error executing ") + FileName + QStringLiteral(": bad timeout value (") + Int(Timeout) +
           QStringLiteral("). The value has to be > 0 and < 65535. Query executed with default value ") +
           Int(q->CommandTimeout()) + QStringLiteral(" (") + HoursMinutesSeconds(q->CommandTimeout()) +
           QStringLiteral(")."));
  }
  // Rows the script writes to LogMessages are copied to Logging only when it does no database
  // logging itself.
  const bool copyLog = Logging && !Logging->DatabaseLogging();
  int lastID = 0;
  const QString lastIDText = QStringLiteral("SELECT ISNULL(MAX(ID), 0) from LOGMESSAGES");
  auto logFailure = [](const char* cls, const QString& stmt, const QString& msg) {
    LogMessage(QLatin1String(cls) + QStringLiteral(" error raised when executing '") + stmt +
               QStringLiteral("'. Message: ") + msg + QStringLiteral(" (function ExecuteSQLScript)"));
  };
  if (copyLog) {
    try {
      TADOQuery probe(fConnection.get());
      probe.SetParamCheck(false);
      probe.SetSQL(lastIDText);
      probe.Open();
      // The highest ID before the run is the mark for the copy at the end: with 120 here, only
      // rows from 121 on are read. ISNULL makes an empty table count as 0.
      if (!probe.IsEmpty()) lastID = probe.Fields(0).AsInteger();
    } catch (const Exception& e) {
      logFailure("Exception", lastIDText, e.Message());
    }
  }
  bool ran = false;
  {
    QFile file(FileName);
    QString text;
    if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
    q->Close();
    // Checking has to be on before the text is set, and the list is then emptied so that it holds
    // just the values filled in below.
    q->SetParamCheck(true);
    q->SetSQL(text);
    q->Parameters().Clear();
    int type = 0;
    QString version;
    ProgramIdentity(type, version);
    // Only the parameters that the script declares are filled.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    // Names are matched without regard to case but filled under the script's own spelling. A name
    // used twice is set twice to the same value, and names other than these three receive no value
    // here.
    for (auto it = param.globalMatch(text); it.hasNext();) {
      const QString name = it.next().captured(1);
      if (name.compare(QLatin1String("PROCESSEDP"), Qt::CaseInsensitive) == 0)
        q->Parameters().SetValue(name, type);
      else if (name.compare(QLatin1String("PROCESSEDV"), Qt::CaseInsensitive) == 0)
        q->Parameters().SetValue(name, version);
      else if (name.compare(QLatin1String("OWNER"), Qt::CaseInsensitive) == 0)
        q->Parameters().SetValue(name, InstanceOwner());
    }
    try {
      q->SetPrepared(true);
      ReattachQueryConnection(q);
      report(QStringLiteral("Query started"));
      q->ExecSQL();
      report(QStringLiteral("Query ended"));
      ran = true;
    } catch (const Exception& e) {
      report(QStringLiteral("Exception error raised when executing ") + FileName + QStringLiteral(". Message: ") +
             e.Message());
    }
    // These steps run after success and after a caught Exception alike. They return the query to
    // the state CreateComponents gave it, so the next borrower does not inherit the script's
    // timeout, parameters or prepared state.
    q->SetParamCheck(false);
    q->SetPrepared(false);
    q->Parameters().Clear();
    q->Close();
    q->SetCommandTimeout(DefaultCommandTimeout);
  }
  // The copy is made even when the script failed, so messages it logged before the error still
  // reach Logging.
  if (copyLog) {
    const QString read = QStringLiteral("SELECT Message FROM LogMessages WHERE ID > ") + Int(lastID) +
                         QStringLiteral(" AND Message LIKE 'Logged by script: %'");
    try {
      TADOQuery rows(fConnection.get());
      rows.SetParamCheck(false);
      rows.SetSQL(read);
      rows.Open();
      for (rows.First(); !rows.Eof(); rows.Next()) report(rows.Fields(0).AsString());
    } catch (const Exception& e) {
      logFailure("Exception", read, e.Message());
    }
  }
  return ran;
}

void TEngineWarehouseDataModule::LogQuery(const QString& Text) {
  QString t = Text;
  // The pair is replaced before single characters are removed; the other way round, the words on
  // either side of a CR LF would run together.
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.remove(u'\r');
  t.remove(u'\n');
  // Each pass roughly halves a run of spaces: four become two and then one, while five become
  // three and then two. Longer runs are shortened but not reduced to one.
  for (int pass = 0; pass < 2; ++pass) t.replace(QStringLiteral("  "), QStringLiteral(" "));
  LogMessage(QStringLiteral("Query: ") + t);
}

// The leading :: reaches the free function of the same name; inside the class the plain name finds
// this one-argument member instead.
void TEngineWarehouseDataModule::ExecuteOnUpdateQuery(const QString& Text) { ::ExecuteOnUpdateQuery(*this, Text); }

void TEngineWarehouseDataModule::DeleteGenericTaxCodes() {
  // The change is noted before the delete, so the count moves even when the statement raises. At
  // worst, buffers are refilled once without need.
  NoteReportingCombinationsChanged();
  ExecuteOnUpdateQuery(TQuery::FormatQuery(QStringLiteral("DELETE FROM [ReportingCombinations] WHERE UserID = ") + Int(-101),
                                           DatabaseType));
}

// Returns 0 when no row comes back and -1 when reading raises an Exception, so callers must tell
// -1 from an ID. An exhausted pool is not covered by this: that exception comes from outside the
// try and reaches the caller.
int TEngineWarehouseDataModule::GetMaxIDForTable(const QString& TableName) {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT max([") + TableName + QStringLiteral("].ID) as MaxID FROM [") +
                                    TableName + QStringLiteral("]"),
                                DatabaseType));
  int result = 0;
  try {
    ReattachQueryConnection(q);
    q->Open();
    if (!q->IsEmpty()) result = q->FieldByName(QStringLiteral("MaxID")).AsInteger();
  } catch (const Exception&) {
    result = -1;
  }
  q->Close();
  return result;
}

int TEngineWarehouseDataModule::GetAutoIncrementValue(const QString& TableName) {
  // The two statements can differ after deletions. With IDs 1 to 10 given out and 9 and 10
  // deleted, IDENT_CURRENT still says 10 while max says 8. IDENT_CURRENT is also not tied to a
  // session, so it can show an ID that another connection caused.
  const QString text = DatabaseType == dt_SqlServer
                           ? QStringLiteral("SELECT IDENT_CURRENT('") + TableName + QStringLiteral("') as MaxID")
                           : TQuery::FormatQuery(QStringLiteral("SELECT max([") + TableName +
                                                     QStringLiteral("].ID) as MaxID FROM [") + TableName + QStringLiteral("]"),
                                                 DatabaseType);
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(text);
  int result = -1;
  try {
    ReattachQueryConnection(q);
    q->Open();
    result = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to Get AutoIncrementValue, with message: ") + e.Message());
    result = -1;
  }
  q->Close();
  return result;
}

int TEngineWarehouseDataModule::GetMaxDocumentNameLength() const {
  return (DatabaseType == dt_SqlServer || DatabaseType == dt_Oracle) ? 255 : 100;
}

int TEngineWarehouseDataModule::GetLastInsertedID(const QString& TableNameIfOracle) {
  // This query is kept apart from the pool, so an ID can be read even while every pooled query is
  // open.
  TWarehouseQuery& q = *fIDQuery;
  q.Close();
  q.SetSQL(TSelectQuery::GetSelectIdentityQuery(DatabaseType, TableNameIfOracle));
  // While a recorder is current, the statement is noted and a running number is returned without
  // asking the database. The text is set before this point because the recorder stores it.
  if (TWarehouseStatementRecorder* recorder = TWarehouseStatementRecorder::Current()) {
    recorder->Statements << q.SQL();
    return recorder->NextIdentity++;
  }
  if (DatabaseType == dt_Access && fConnection->IsJet()) {
    // The embedded warehouse's connection knows the ID without a statement.
    const qint64 id = fConnection->LastIdentity();
    if (id <= 0) throw Exception(QStringLiteral("The database gave no ID for the new row"));
    return static_cast<int>(id);
  }
  try {
    q.Open();
    const int id = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    q.Close();
    if (id <= 0) throw Exception(QStringLiteral("The database gave no ID for the new row"));
    return id;
  } catch (...) {
    // Closing before the rethrow leaves the shared ID query ready for the next call.
    q.Close();
    throw;
  }
}

// ---------------------------------------------------------------------------------------------
// Company-ID cache

QString TEngineWarehouseDataModule::PadCompanyCode(const QString& Code) {
  bool ok = false;
  const int minimal = ReadGlobalReportingSetting(rsMinimalCompanyCodeLength).trimmed().toInt(&ok);
  // With a minimum of 8, "12345" becomes "00012345". A code that is long enough is returned as it
  // is, never cut, and a setting that is no number or is negative turns padding off.
  if (!ok || minimal < 0 || Code.size() >= minimal) return Code;
  return QString(minimal - Code.size(), u'0') + Code;
}

QString TEngineWarehouseDataModule::CompanyIDCacheKey(const QString& Code, int Namespace, TDateTime aDate) {
  // Dropping the time of day lets all moments of one day share an entry: code 123, namespace 2 and
  // date 45000.75 give "123-/-45000-/-2".
  return Code + QStringLiteral("-/-") + Int(static_cast<int>(std::trunc(aDate))) + QStringLiteral("-/-") + Int(Namespace);
}

std::u32string TEngineWarehouseDataModule::CompanyIDCacheIndexKey(const QString& Key) {
  // The comparison folds every unit alone, except that the low half of a surrogate pair is
  // folded as the whole character it completes.
  std::u32string folded;
  folded.reserve(static_cast<size_t>(Key.size()));
  char16_t last = 0;
  for (const QChar c : Key) {
    char32_t unit = c.unicode();
    // U+10400 is stored as D801 DC00. D801 is kept as it is, and DC00 is folded as U+10428, so the
    // result still has one element per UTF-16 unit. The variable last must hold the raw unit,
    // because the next round tests it for being a high surrogate.
    if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last)) unit = QChar::surrogateToUcs4(last, static_cast<char16_t>(unit));
    last = c.unicode();
    folded += QChar::toCaseFolded(unit);
  }
  return folded;
}

void TEngineWarehouseDataModule::AddToCompanyIDCache(int ID, const QString& Key) {
  if (ID <= 0) return;
  std::u32string indexKey = CompanyIDCacheIndexKey(Key);
  // A known key is removed and added again at the end, which replaces its ID and makes it the
  // newest entry. The list entry goes first, since its iterator is stored in the index entry
  // erased after it.
  if (const auto found = CompanyIDIndex.find(indexKey); found != CompanyIDIndex.end()) {
    CompanyIDBuffer.erase(found->second);
    CompanyIDIndex.erase(found);
  }
  bool ok = false;
  int capacity = ReadGlobalReportingSetting(rsMaxCompanyIDBuffer).trimmed().toInt(&ok);
  if (!ok) capacity = 100;
  // At least one entry is allowed; with 0 the loop below would go on to take the front of an empty
  // list.
  capacity = std::max(capacity, 1);
  // The setting is read at every addition, so a lowered limit takes effect here: 100 entries with
  // a limit of 40 shrink to 39, and the new one makes 40. The oldest addition goes first, as
  // lookups do not change the order.
  while (static_cast<int>(CompanyIDBuffer.size()) >= capacity) {
    // The index entry is erased first because its key is read from the list entry that the next
    // line destroys.
    CompanyIDIndex.erase(CompanyIDBuffer.front().IndexKey);
    CompanyIDBuffer.pop_front();
  }
  CompanyIDBuffer.push_back({indexKey, ID});
  // List iterators stay valid while other entries come and go, which is what lets the index keep
  // them. Every change must touch both containers, or the index would point at a destroyed entry.
  CompanyIDIndex.emplace(std::move(indexKey), std::prev(CompanyIDBuffer.end()));
}

int TEngineWarehouseDataModule::FindInCompanyIDCache(const QString& Key) const {
  const auto found = CompanyIDIndex.find(CompanyIDCacheIndexKey(Key));
  return found == CompanyIDIndex.end() ? -1 : found->second->ID;
}

QString TEngineWarehouseDataModule::NormalizeCompanyText(const QString& Text) {
  // Letters of every script count: a comparison that dropped them would find two Greek or
  // Bulgarian names equal whatever they say.
  const QString composed = Text.normalized(QString::NormalizationForm_C);
  QString result;
  result.reserve(composed.size());
  for (int i = 0; i < composed.size(); ++i) {
    char32_t c = composed.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(composed.at(i), composed.at(i + 1));
      ++i;
    }
    // Spaces, punctuation and unpaired surrogates fall out here, so "A&B Ltd. 12" becomes
    // "ABLTD12". A text without letters or numbers gives an empty result.
    if (!QChar::isLetterOrNumber(c)) continue;
    c = QChar::toUpper(QChar::toCaseFolded(c));
    if (QChar::requiresSurrogates(c)) {
      result += QChar(QChar::highSurrogate(c));
      result += QChar(QChar::lowSurrogate(c));
    } else {
      result += QChar(static_cast<char16_t>(c));
    }
  }
  return result;
}
