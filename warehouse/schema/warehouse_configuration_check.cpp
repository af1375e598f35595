// The configuration check of the warehouse data module and the schema-upgrade driver.

#include "warehouse/schema/warehouse_data_module.h"

#include "foundation/engine_registry.h"
#include "foundation/program_data.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_user.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "platform/jet/jet_journal.h"
#include "platform/user_interface.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/embedded_setup_tables.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/recorded_program_identity.h"
#include "warehouse/schema/stored_invoice_numbers.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_ddl.h"
#include "warehouse/schema/warehouse_file_lock.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/schema/warehouse_seed_data.h"
#include "warehouse/schema/warehouse_tables.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>
#include <set>

namespace {

QString Int(int v) { return QString::number(v); }

// The number of tables of an SQLite warehouse file; of the one of that name (letter case ignored)
// where a name is given. Raises where the catalogue cannot be read.
int FileTables(TADOConnection& connection, const QString& name = QString()) {
  const auto rows =
      name.isNull()
          ? connection.NativeRows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
          : connection.NativeRows(
                QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {name});
  return rows.empty() ? 0 : rows.front()[0].toInt();
}

// Whether the connection's database has a table of that name (letter case ignored); false where
// the catalogue cannot be read, but a file that finds no room to read it raises rather than
// answer no.
bool TableExists(TADOConnection& connection, const QString& name, TDatabaseType dt) {
  if (connection.IsJet()) {
    try {
      return FileTables(connection, name) > 0;
    } catch (const Exception& e) {
      PassOnWantOfMemory(e);
      return false;
    }
  }
  const QString formatted = TQueryField::FormatQueryFieldName(name, dt).remove(u'[').remove(u']');
  const QStringList tables = connection.Database().tables(QSql::Tables);
  for (const QString& t : tables)
    if (t.compare(name, Qt::CaseInsensitive) == 0 || t.compare(formatted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Whether an SQLite warehouse file has a table of that name (letter case ignored); true as well
// when its catalogue cannot be read for a cause of the file (a full disk, a folder it may not
// write), which tells nothing of the tables it has. A catalogue that finds no room raises.
bool FileMayHaveTable(TADOConnection& connection, const QString& name) {
  try {
    return FileTables(connection, name) > 0;
  } catch (const Exception& e) {
    PassOnWantOfMemory(e);
    return true;
  }
}

// Whether an SQLite warehouse file holds no table at all; false when it cannot be read as one
// (the later reads then report why). A catalogue that finds no room raises.
bool HasNoTables(TADOConnection& connection) {
  try {
    return FileTables(connection) == 0;
  } catch (const Exception& e) {
    PassOnWantOfMemory(e);
    return false;
  }
}

// Why an SQLite warehouse file cannot be read as a database at all (not a database, or damaged);
// empty when it can be read, and when reading fails for a passing reason such as another copy's
// lock.
QString UnreadableDatabaseReason(TADOConnection& connection) {
  constexpr int kSqliteCorrupt = 11;
  constexpr int kSqliteNotADatabase = 26;
  QSqlQuery query(connection.Database());
  if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) return QString();
  const QSqlError error = query.lastError();
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;  // the primary result code
  if (!numeric || (code != kSqliteCorrupt && code != kSqliteNotADatabase)) return QString();
  return error.databaseText();
}

// The indexes that the return calculation and the closed-period checks need beyond those of the
// version-435 schema: the embedded warehouse gets them at every check (each only once), while
// the schema version and the server warehouses' schema stay as they are.
const char* const kEmbeddedReportingIndexes[] = {
    "CREATE INDEX IF NOT EXISTS [IX_Documents_UserID_TransactionDate] ON [Documents] ([User ID], [Transaction Date])",
    "CREATE INDEX IF NOT EXISTS [IX_VATReturnHistory_UserID_Country] ON [VATReturnHistory] (UserID, Country, "
    "VATReturnStartDate)",
    "CREATE INDEX IF NOT EXISTS [IX_ICListingHistory_UserID_Country] ON [ICListingHistory] (UserID, Country, "
    "ReturnStartDate)",
    "CREATE INDEX IF NOT EXISTS [IX_IntrastatHistory_UserID_Country] ON [IntrastatHistory] (UserID, Country, "
    "ReturnStartDate)",
    "CREATE INDEX IF NOT EXISTS [IX_ExtrastatHistory_UserID_Country] ON [ExtrastatHistory] (UserID, Country, "
    "ReturnStartDate)",
    // The double-invoice check starts from the invoice number, not from the company's whole year.
    "CREATE INDEX IF NOT EXISTS [IX_InvoiceProperties_InvoiceNumber] ON [Invoice Properties] ([Invoice Number], "
    "[Document ID])",
    // The removal of a stored document finds its customer listing rows without reading the others.
    "CREATE INDEX IF NOT EXISTS [IX_DocID_Customer_Listing] ON [Customer Listing] ([Document ID])",
};

// Adds the indexes of the list whose table the embedded warehouse has.
void EnsureEmbeddedReportingIndexes(TADOConnection& connection) {
  for (const char* statement : kEmbeddedReportingIndexes) {
    const QString text = QString::fromLatin1(statement);
    const int on = text.indexOf(QLatin1String(" ON [")) + 5;
    if (!TableExists(connection, text.mid(on, text.indexOf(u']', on) - on), dt_Access)) continue;
    connection.Execute(text);
  }
}

// What the planner is told of an index before any statistics of the warehouse's own: SQLite
// reckons without them that one value of an index's first column matches ten rows, so that the
// double-invoice count led with the company's documents of the book year (the company's index with
// a date range looks narrower than one invoice number) and read every one of them. One invoice
// number matches about one row; the table's size is the one SQLite assumes without statistics, so
// that nothing else of its plans changes. Written only where the index has no statistics yet:
// those that the planner's statistics pass writes from the warehouse's rows take their place.
struct TSetUpStatistics {
  const char* Table;
  const char* Index;
  const char* Stat;
};
const TSetUpStatistics kSetUpStatistics[] = {
    {"Invoice Properties", "IX_InvoiceProperties_InvoiceNumber", "1048576 1 1"},
};

// Gives the indexes of the list that have no planner statistics the list's (a file that may not
// be written keeps what it has), and has the connection's planner read them.
void EnsureSetUpStatistics(TADOConnection& connection, const QString& file) {
  // -1 where the count cannot be read for a cause of the file; a want of memory raises.
  auto count = [&](const QString& sql, const QString& name) {
    try {
      const auto rows = connection.NativeRows(sql, {name});
      return rows.empty() ? -1 : rows.front()[0].toInt();
    } catch (const Exception& e) {
      PassOnWantOfMemory(e);
      return -1;
    }
  };
  const bool statisticsTable =
      count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
            QStringLiteral("sqlite_stat1")) == 1;
  bool written = false;
  for (const TSetUpStatistics& entry : kSetUpStatistics) {
    const QString index = QString::fromLatin1(entry.Index);
    if (count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), index) != 1)
      continue;
    if (statisticsTable && count(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = ?"), index) != 0)
      continue;
    if (JetWriteAccess(file) != 0) return;
    // Makes the statistics table where there is none, and reads no table's rows.
    if (!written && !statisticsTable) connection.Execute(QStringLiteral("ANALYZE sqlite_schema"));
    connection.Execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('%1', '%2', '%3')")
                           .arg(QString::fromLatin1(entry.Table), index, QString::fromLatin1(entry.Stat)));
    written = true;
  }
  if (written) connection.Execute(QStringLiteral("ANALYZE sqlite_schema"));
}

// Indexes that a MySQL warehouse's schema lacks and that an SQL Server warehouse's schema has: one
// that starts from the invoice number, without which the server's plan of the double-invoice count
// reads every document of the warehouse (or every invoice's row) for each count; and one of the
// customer listing's document, without which the removal of a stored document reads, and locks,
// every row of the table, so that copies removing different documents at once wait for each other.
struct TServerIndex {
  const char* Name;
  const char* Table;
  const char* Columns;
};
const TServerIndex kServerIndexes[] = {
    {"IX_InvoiceProperties_InvoiceNumber", "Invoice_Properties", "Invoice_Number, Document_ID"},
    {"IX_DocID_Customer_Listing", "Customer_Listing", "Document_ID"},
};

// The check gives a MySQL warehouse the indexes of the list, once each; a start that may not make
// one (a user without the right) goes on without it, and says why in the log.
void EnsureServerIndexes(TADOConnection& connection) {
  for (const TServerIndex& index : kServerIndexes) {
    const QString name = QString::fromLatin1(index.Name);
    const QString table = QString::fromLatin1(index.Table);
    const auto exists = [&] {
      TADOQuery read(&connection);
      read.SetSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                                 "TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                      .arg(table, name));
      read.Open();
      return !read.Eof() && read.Fields(0).AsInteger() > 0;
    };
    if (exists()) continue;
    try {
      connection.Execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, QString::fromLatin1(index.Columns)));
    } catch (const Exception& e) {
      // Another copy that starts at the same moment may have made it.
      if (!exists()) LogMessage(QStringLiteral("The index %1 could not be made: ").arg(name) + e.Message());
    }
  }
}

// The tables that every warehouse holds, whatever its version: the base tables, which no upgrade
// step makes. A database without them holds no warehouse, and no upgrade makes it one.
QStringList BaseTableNames() {
  QStringList names;
  for (const TWarehouseTable& table : WarehouseTables())
    if (table.BaseTable) names << QString::fromLatin1(table.Name);
  return names;
}

// The base tables that the server's database on the connection lacks, named as the server names
// them. The server is asked for a row of each table, which no table has (the catalogue of an ODBC
// driver may list the tables of every database of the server): a table that the server cannot
// read lacks, and Reason is the server's answer for the first of them. A failure for a cause
// outside the statement (a lost session) raises.
QStringList MissingServerTables(TADOConnection& connection, TDatabaseType dt, QString& Reason) {
  QStringList missing;
  for (const QString& table : BaseTableNames()) {
    try {
      TADOQuery probe(&connection);
      probe.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT COUNT(*) FROM ") +
                                           TQueryField::FormatQueryTableName(table, dt) + QStringLiteral(" WHERE 1 = 0"),
                                       dt));
      probe.Open();
    } catch (const Exception& e) {
      if (e.ResourceFailure()) throw;
      if (missing.isEmpty()) Reason = e.Message();
      missing << TQueryField::FormatQueryFieldName(table, dt).remove(u'[').remove(u']');
    }
  }
  return missing;
}

// The base tables that an SQLite database lacks which holds the tables named (in lower case). None
// where it holds no table at all (a new warehouse is made in it).
QStringList MissingFileTables(const std::set<QString>& tables) {
  QStringList missing;
  if (tables.empty()) return missing;
  for (const QString& table : BaseTableNames())
    if (tables.count(table.toLower()) == 0) missing << table;
  return missing;
}

// The same for the database of a connection of QtSql; none where its catalogue cannot be read (the
// program's connection then tells why).
QStringList MissingFileTables(const QSqlDatabase& db) {
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) return QStringList();
  std::set<QString> tables;
  while (query.next()) tables.insert(query.value(0).toString().toLower());
  return MissingFileTables(tables);
}

// The same for the program's connection, whose reads that find no room raise; none where its
// catalogue cannot be read for another cause (the later reads tell why).
QStringList MissingFileTables(TADOConnection& connection) {
  std::set<QString> tables;
  try {
    for (const auto& row : connection.NativeRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
      tables.insert(row[0].toString().toLower());
  } catch (const Exception& e) {
    PassOnWantOfMemory(e);
    return QStringList();
  }
  return MissingFileTables(tables);
}

// The same, as a look that opens the file read-only finds them, before the program's connection
// opens it and sets up its journal.
QStringList MissingFileTablesReadOnly(const QString& file) {
  QStringList missing;
  const QString name = QStringLiteral("warehouse-look-") + file;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=30000"));
    if (db.open()) missing = MissingFileTables(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return missing;
}

// Whether the header of an SQLite file says that it keeps a write-ahead log, as the warehouse does
// on a local disk: the program's connection then changes nothing of its journal.
bool KeepsWriteAheadLog(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = f.read(20);
  return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) && header[18] == 2 &&
         header[19] == 2;
}

// Refuses a database that holds no warehouse (Missing names the tables it lacks).
[[noreturn]] void RefuseDatabaseWithoutWarehouse(const QString& file, const QStringList& Missing, const QString& Reason) {
  const QString tables = Missing.join(QStringLiteral(", "));
  const QString message =
      file.isEmpty()
          ? QStringLiteral("The database that the setting \"EngineWarehouse Connection String\" names holds no "
                           "warehouse: it lacks the tables %1, which every warehouse holds. The program makes no "
                           "warehouse on a database server: the setting must name the database that holds the "
                           "warehouse. Nothing was written to the database. (%2: %3)")
                .arg(tables, Missing.first(), Reason.section(u'\n', 0, 0))
          : QStringLiteral("The file %1 holds no warehouse: it lacks the tables %2, which every warehouse holds. Move "
                           "the file away, and the next start creates a new, empty warehouse in its place; nothing was "
                           "written to the file.")
                .arg(QDir::toNativeSeparators(file), tables);
  // The application log keeps it too, after the box is gone.
  LogMessage(message);
  throw Exception(message);
}

QString UpdateHistoryUserName() {
  QString name;
  try {
    name = ReportingSettingsChangingUserName();
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
  }
  if (name.isEmpty()) {
    try {
      name = GetWindowsUserName();
    } catch (const std::exception& e) {
      PassOnResourceFailure(e);
    }
  }
  if (name.isEmpty()) name = QStringLiteral("Zarn");
  return name.right(255);
}

}  // namespace

void TEngineWarehouseDataModule::CheckDatabaseConfiguration() {
  const QString connection = fConnection->ConnectionString();
  const QString key = DatabaseCheckKey(connection);
  if (key == LastCheckedDatabaseKey) return;
  LastCheckedDatabaseKey = key;
  StartDatabaseVersion = -1;
  try {
    const QString file = JetDatabaseFile(connection);
    // A warehouse file is created and upgraded by one copy at a time; a copy that waited here
    // finds the work done when it looks at the file.
    std::optional<TWarehouseFileLock> lock;
    if (!file.isEmpty()) {
      CreatePrivateFolder(QFileInfo(file).absolutePath());
      lock.emplace(file);
    }
    const bool fileExisted = !file.isEmpty() && QFileInfo::exists(file);
    // A file that holds tables, but not a warehouse's, is left as it is, its journal too: one whose
    // journal the connection would set up is looked at read-only first, one that keeps a
    // write-ahead log already through the connection.
    const bool writeAheadLog = fileExisted && KeepsWriteAheadLog(file);
    if (fileExisted && !writeAheadLog) {
      const QStringList missing = MissingFileTablesReadOnly(file);
      if (!missing.isEmpty()) RefuseDatabaseWithoutWarehouse(file, missing, QString());
    }
    // The company data are the user's own: a new file (and with it its journals) is private.
    if (!file.isEmpty() && !fileExisted) CreatePrivateFile(file);
    bool opened = false;
    if (!fConnection->Connected()) {
      fConnection->Open();
      opened = true;
    }
    // A file that is no database is not the user's warehouse gone wrong in a way an upgrade mends:
    // the message names it and what to do.
    if (fileExisted) {
      const QString reason = UnreadableDatabaseReason(*fConnection);
      if (!reason.isEmpty()) {
        if (opened) fConnection->Close();
        const QString message =
            QStringLiteral("The warehouse file %1 cannot be read as a database (%2). Move the file away, and the "
                           "next start creates a new, empty warehouse in its place; the file moved away keeps what "
                           "it holds.")
                .arg(QDir::toNativeSeparators(file), reason);
        // The application log keeps it too, after the box is gone.
        LogMessage(message);
        throw Exception(message);
      }
    }
    if (writeAheadLog) {
      const QStringList missing = MissingFileTables(*fConnection);
      if (!missing.isEmpty()) {
        if (opened) fConnection->Close();
        RefuseDatabaseWithoutWarehouse(file, missing, QString());
      }
    }
    // A file without a single table is new: a first start that was killed while it made the
    // base tables leaves one (their transaction rolled back), and so does an empty file.
    const bool newWarehouse = !file.isEmpty() && (!fileExisted || HasNoTables(*fConnection));
    // A server's database must hold a warehouse already: one that does not is left as it is.
    if (file.isEmpty()) {
      QString reason;
      const QStringList missing = MissingServerTables(*fConnection, DatabaseType, reason);
      if (!missing.isEmpty()) {
        if (opened) fConnection->Close();
        RefuseDatabaseWithoutWarehouse(file, missing, reason);
      }
    }
    try {
      if (newWarehouse) {
        LogMessage(QStringLiteral("Creating a new warehouse: ") + file);
        CreateNewWarehouse();
        // A file that was empty when the connection opened it became a database only now: opened
        // again, it gets its journal.
        if (opened) {
          fConnection->Close();
          fConnection->Open();
        }
      }
    } catch (...) {
      fConnection->Close();
      // Only a file this copy made itself is removed; one that was there stays as it was.
      if (!fileExisted) QFile::remove(file);
      throw;
    }
    // A new warehouse is brought up to the program's version with its embedded tables and indexes
    // in one transaction, in which the upgrade passes commit nothing of their own: a copy killed
    // or failing part-way leaves the base tables as they were made, which the next start upgrades.
    std::optional<TADOTransaction> setUp;
    int setUpFrom = -1;
    try {
      if (newWarehouse) {
        setUp.emplace(*fConnection);
        setUpFrom = GetDatabaseVersion();
      }
      CheckDatabaseVersion();
      // A new warehouse holds no earlier version's invoice numbers.
      if (newWarehouse) MarkStoredInvoiceNumbersTrimmed(*this);
      // A server warehouse gets its lock rows where it lacks them (the file needs none).
      if (file.isEmpty()) EnsureWarehouseLocks(*this);
      if (!file.isEmpty()) {
        const QStringList created = EnsureEmbeddedSetUpTables(*fConnection);
        if (!created.isEmpty())
          LogMessage(QStringLiteral("Warehouse tables created that were missing: ") + created.join(QStringLiteral(", ")));
        EnsureEmbeddedReportingIndexes(*fConnection);
        EnsureSetUpStatistics(*fConnection, file);
        if (setUp) setUp->Commit();
        LogMessage(QStringLiteral("Warehouse journal: ") +
                   CurrentJetJournal(*static_cast<void* const*>(fConnection->Database().driver()->handle().constData()), file)
                       .Description());
      } else if (DatabaseType == dt_MySQL) {
        EnsureServerIndexes(*fConnection);
      }
      // The invoice numbers that earlier versions stored with blanks around them, once for each
      // warehouse; a file that may not be written keeps them.
      if (!newWarehouse && (file.isEmpty() || JetWriteAccess(file) == 0)) TrimStoredInvoiceNumbersOnce(*this);
    } catch (...) {
      if (setUp) {
        setUp.reset();
        StartDatabaseVersion = setUpFrom;
      }
      if (opened) fConnection->Close();
      throw;
    }
    if (opened) fConnection->Close();
  } catch (const std::bad_alloc&) {
    // A want of memory that no layer has named is named here, as every want of memory is.
    if (fConnection->ConnectionString() != connection) fConnection->SetConnectionString(connection);
    LogMessage(QStringLiteral("Error: Memory allocation failed : starting the warehouse"));
    RaiseOutOfMemory(u"Memory allocation failed : starting the warehouse");
  } catch (const Exception& e) {
    // The warehouse file cannot be read or written (a full disk, a folder or file it may not
    // write, another program's lock), or the start found no room in memory: the message names
    // the file and the reason, or the want of memory, and the application log keeps it too.
    if (IsWantOfMemory(e) || (e.ResourceFailure() && dynamic_cast<const EADOError*>(&e) != nullptr))
      LogMessage(QStringLiteral("Error: ") + e.Message());
    if (fConnection->ConnectionString() != connection) fConnection->SetConnectionString(connection);
    throw;
  } catch (...) {
    if (fConnection->ConnectionString() != connection) fConnection->SetConnectionString(connection);
    throw;
  }
  if (fConnection->ConnectionString() != connection) fConnection->SetConnectionString(connection);
}

QString TEngineWarehouseDataModule::DatabaseCheckKey(const QString& ConnectionString) {
  QString source, catalogue;
  for (const QString& raw : ConnectionString.toUpper().split(u';')) {
    const QString item = raw.trimmed();
    if (item.isEmpty()) continue;
    const int eq = item.indexOf(u'=');
    const QString name = (eq < 0 ? item : item.left(eq)).trimmed();
    const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
    if (name == QLatin1String("DATA SOURCE") && source.isNull()) source = value;
    if (name == QLatin1String("INITIAL CATALOG") && catalogue.isNull()) catalogue = value;
  }
  return source + u'-' + catalogue;
}

void TEngineWarehouseDataModule::CheckDatabaseVersion() {
  if (StartDatabaseVersion != -1) return;
  StartDatabaseVersion = GetDatabaseVersion();
  if (!ReadSentrixRegistryBool(QStringLiteral("Check database configuration at start"), true)) return;
  if (StartDatabaseVersion == TargetDatabaseVersion) {
    LogMessage(QStringLiteral("Database version: ") + Int(StartDatabaseVersion) + QStringLiteral(" - no update required"));
    return;
  }
  if (StartDatabaseVersion > TargetDatabaseVersion) {
    LogMessage(QStringLiteral("Database version: %1 - Warning: This executable was compiled for database version %2 - "
                              "NOT RECOMMENDED !!!!!")
                   .arg(StartDatabaseVersion)
                   .arg(TargetDatabaseVersion));
    return;
  }
  ShowUpgradeProgress(QStringLiteral("Database upgrade"));
  LogMessage(QStringLiteral("Database version @ start: ") + Int(StartDatabaseVersion));
  try {
    TWarehouseQuery* q = FindAvailableGenericQuery();
    UpdateDatabaseStructure(*q);
    UpdateDatabaseStructure2(*q);
  } catch (...) {
    HideBusyScreen();
    throw;
  }
  HideBusyScreen();
}

int TEngineWarehouseDataModule::GetDatabaseVersion() {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT [Database State].Version FROM [Database State]"), DatabaseType));
  ReattachQueryConnection(q);
  try {
    q->Open();
  } catch (const Exception& e) {
    q->Close();
    // Only a warehouse without the state table is new; any other failure to read the version
    // (a file that cannot be read, no room, a lost session) must not start the upgrade from the
    // beginning.
    PassOnResourceFailure(e);
    const bool file = !JetDatabaseFile(fConnection->ConnectionString()).isEmpty();
    if (file ? !FileMayHaveTable(*fConnection, QStringLiteral("Database State"))
             : !TableExists(*fConnection, QStringLiteral("Database State"), DatabaseType))
      return -1;
    throw;
  }
  const int version = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  q->Close();
  return version;
}

void TEngineWarehouseDataModule::InsertUpdateHistoryRow(TWarehouseQuery& Query, int Version) {
  try {
    int type = 0;
    QString version;
    ProgramIdentity(type, version);
    const QString machine = InstanceOwner();
    TInsertQuery insert(QStringLiteral("DatabaseUpdateHistory"), DatabaseType);
    insert.AddDateTimeField(QStringLiteral("uDate"), DateTimeToSerial(QDateTime::currentDateTime()));
    insert.AddIntegerField(QStringLiteral("uDbVersion"), Version);
    insert.AddIntegerField(QStringLiteral("uProgType"), type);
    insert.AddUnicodeStringField(QStringLiteral("uProgVers"), version.left(25));
    insert.AddUnicodeStringField(QStringLiteral("uMachine"), machine);
    insert.AddUnicodeStringField(QStringLiteral("uUserName"), UpdateHistoryUserName());
    const QString text = insert.GetQueryText();
    LogQuery(text);
    Query.Close();
    Query.SetSQL(text);
    Query.ExecSQL();
    Query.Close();
  } catch (const std::exception& e) {
    Query.Close();
    // The history row is a note of the upgrade; a failure of resources is the upgrade's.
    PassOnResourceFailure(e);
  }
}

void TEngineWarehouseDataModule::SetDatabaseVersion(TWarehouseQuery& Query, int Version) {
  Query.Close();
  const QString text = QStringLiteral("UPDATE ") + TQueryField::FormatQueryTableName(QStringLiteral("Database State"), DatabaseType) +
                       QStringLiteral(" SET ") + TQueryField::FormatQueryFieldName(QStringLiteral("Version"), DatabaseType) +
                       QStringLiteral(" = ") + Int(Version);
  LogQuery(text);
  Query.SetSQL(TQuery::FormatQuery(text, DatabaseType));
  ExecuteAndClose(Query);
  if (Version > 433) InsertUpdateHistoryRow(Query, Version);
}

void TEngineWarehouseDataModule::RunUpgradePass(TWarehouseQuery& Query, bool SecondRoutine) {
  const int N = StartDatabaseVersion;
  QElapsedTimer timer;
  timer.start();
  LogMessage(QStringLiteral("DB Version ") + Int(N));
  Query.Close();
  // Within the set-up of a new warehouse the pass is part of its transaction.
  TADOTransaction transaction(*fConnection);
  const bool own = transaction.Owner();
  if (own) LogMessage(QStringLiteral("Transaction ") + Int(N) + QStringLiteral(" started"));
  TUpgradeStepContext context{*this, Query, DatabaseType};
  try {
    // A want of memory that no layer has named ends the pass as every failure of resources does.
    if (const auto refusal = RefusedForMemory("upgrading the database", [&] {
          ShowUpgradeProgress(QStringLiteral("Database upgrade ") + Int(N));
          const TUpgradeStepTable& steps = fUpgradeSteps ? *fUpgradeSteps : WarehouseUpgradeSteps();
          if (const TUpgradeStepFunction* step = steps.Find(N, DatabaseType)) (*step)(context);
          Query.Close();
          StartDatabaseVersion += 1;
          SetDatabaseVersion(Query, StartDatabaseVersion);
          if (own) LogMessage(QStringLiteral("Commit transaction ") + Int(StartDatabaseVersion - 1));
          transaction.Commit();
        }))
      throw EOutOfMemory(QString::fromStdString(*refusal));
    if (own) LogMessage(QStringLiteral("Transaction ") + Int(StartDatabaseVersion - 1) + QStringLiteral(" committed"));
    LogMessage(QStringLiteral("*"));
  } catch (const Exception& e) {
    // What the database holds is the version before this pass; the shared value says the same.
    StartDatabaseVersion = N;
    LogMessage(QStringLiteral("RollBack transaction ") + Int(StartDatabaseVersion) + QStringLiteral(" with message: ") +
               e.Message());
    try {
      transaction.Rollback();
    } catch (...) {
    }
    LogMessage(QStringLiteral("Transaction ") + Int(StartDatabaseVersion) + QStringLiteral(" rollbacked"));
    LogMessage(QStringLiteral("!! DATABASE UPGRADE FAILED !!"));
    LogMessage(QStringLiteral("*"));
    Query.Close();
    HideBusyScreen();
    throw;
  } catch (...) {
    StartDatabaseVersion = N;
    throw;
  }
  if (SecondRoutine && context.Timed) {
    try {
      const qint64 ms = timer.elapsed();
      const qint64 hours = ms / 3600000;
      LogMessage(QString::asprintf("--> Timing for database update %d took: %d hours, %d minutes, %d.%d seconds", N,
                                   static_cast<int>(hours), static_cast<int>((ms / 60000) % 60),
                                   static_cast<int>((ms / 1000) % 60), static_cast<int>(ms % 1000)));
    } catch (...) {
    }
  }
}

void TEngineWarehouseDataModule::UpdateDatabaseStructure(TWarehouseQuery& Query) {
  while (StartDatabaseVersion < SecondUpgradeRoutineVersion) RunUpgradePass(Query, false);
}

void TEngineWarehouseDataModule::UpdateDatabaseStructure2(TWarehouseQuery& Query) {
  while (StartDatabaseVersion < TargetDatabaseVersion) RunUpgradePass(Query, true);
  Query.Close();
}

void TEngineWarehouseDataModule::ShowUpgradeProgress(const QString& Text) { ShowBusyScreen(Text); }

void TEngineWarehouseDataModule::CreateNewWarehouse() {
  const TUpgradeStepTable& steps = fUpgradeSteps ? *fUpgradeSteps : WarehouseUpgradeSteps();
  const bool direct = steps.IsEmpty();
  QStringList statements = direct ? WarehouseCreateStatements(DatabaseType) : UpgradeBaseTableStatements(DatabaseType);
  // The embedded warehouse's set-up is this program: it also makes the tables no step creates.
  if (fConnection->IsJet()) statements << EmbeddedSetUpTableStatements();
  TADOTransaction transaction(*fConnection);
  TWarehouseQuery* q = FindAvailableGenericQuery();
  for (const QString& s : statements) {
    q->Close();
    q->SetSQL(s);
    q->ExecSQL();
  }
  if (direct) {
    for (const QString& s : WarehouseSeedStatements(DatabaseType)) {
      q->Close();
      q->SetSQL(s);
      q->ExecSQL();
    }
    InsertUpdateHistoryRow(*q, TargetDatabaseVersion);
  }
  q->Close();
  transaction.Commit();
}

void TEngineWarehouseDataModule::OptimizeDatabase() {
  if (!fConnection->IsJet() || !fConnection->Connected() || fConnection->InTransaction()) return;
  try {
    QSqlQuery pragma(fConnection->Database());
    // Statistics read from a sample of each index, so that the pass stays short in a large file.
    pragma.exec(QStringLiteral("PRAGMA analysis_limit=1000"));
    if (!pragma.exec(QStringLiteral("PRAGMA optimize")))
      LogMessage(QStringLiteral("The planner statistics could not be brought up to date: ") + pragma.lastError().text());
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("The planner statistics could not be brought up to date: ") + e.Message());
  }
}

void TEngineWarehouseDataModule::CheckVersion(const QString& TxtFieldName) {
  const bool opened = !fConnection->Connected();
  if (opened) fConnection->Open();
  const QString running = ProgramData().ProgramVersion();
  const QString stored = ReadFirstColumnValue(QStringLiteral("Database State"), TxtFieldName);
  if (stored.isEmpty() || stored != running) {
    SetColumnValue(QStringLiteral("Database State"), TxtFieldName, running);
    if (TxtFieldName != QLatin1String("LatestSXCLVersion"))
      SetColumnValue(QStringLiteral("Database State"), QStringLiteral("LatestSXCLVersion"), QString());
  }
  if (opened) fConnection->Close();
}

bool TEngineWarehouseDataModule::ClientVersionIsNewer() {
  const bool opened = !fConnection->Connected();
  if (opened) fConnection->Open();
  CheckVersion(QStringLiteral("LatestTKVersion"));
  const QString stored = ReadFirstColumnValue(QStringLiteral("Database State"), QStringLiteral("LatestSXCLVersion"));
  bool newer = false;
  if (!stored.isEmpty()) {
    const QStringList parts = stored.split(u'.');
    const int own[3] = {ProgramData().Major1, ProgramData().Major2, ProgramData().Minor1};
    for (int i = 0; i < 3; ++i) {
      const int theirs = i < parts.size() ? parts[i].trimmed().toInt() : 0;
      if (own[i] != theirs) {
        newer = own[i] > theirs;
        break;
      }
    }
  }
  if (opened) fConnection->Close();
  return newer;
}

QString TEngineWarehouseDataModule::ReadFirstColumnValue(const QString& TableName, const QString& FieldName) {
  QString result;
  TWarehouseQuery* q = nullptr;
  try {
    q = FindAvailableGenericQuery();
    q->Close();
    q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT TOP 1 ") + TQueryField::FormatQueryFieldName(FieldName, DatabaseType) +
                                      QStringLiteral(" FROM ") + TQueryField::FormatQueryTableName(TableName, DatabaseType),
                                  DatabaseType));
    ReattachQueryConnection(q);
    q->Open();
    if (!q->IsEmpty()) result = q->Fields(0).AsString();
  } catch (const Exception&) {
    result.clear();
  }
  if (q) q->Close();
  return result;
}

void TEngineWarehouseDataModule::SetColumnValue(const QString& TableName, const QString& FieldName, const QString& Value) {
  try {
    ExecuteQuery(QStringLiteral("UPDATE ") + TQueryField::FormatQueryTableName(TableName, DatabaseType) +
                 QStringLiteral(" SET ") + TQueryField::FormatQueryFieldName(FieldName, DatabaseType) +
                 QStringLiteral(" = ") + TQueryField::FormatQueryStringValue(Value, DatabaseType));
  } catch (const Exception&) {
  }
}

int TEngineWarehouseDataModule::CheckIfDocumentsTableHasIdentity() {
  if (DatabaseType != dt_SqlServer) return 1;
  TWarehouseQuery* q = GetGenericQueryByIndex(1);
  q->Close();
  q->SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT COLUMNPROPERTY(OBJECT_ID('Documents'), 'ID', 'IsIdentity')"),
                                DatabaseType));
  try {
    q->Open();
  } catch (...) {
    q->Close();
    throw;
  }
  const int result = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  q->Close();
  return result;
}

void TEngineWarehouseDataModule::MarkIntrastatCodesUpdate(TWarehouseQuery& Query, int Year) {
  if (DatabaseType == dt_Access) return;
  const QString name = QString::asprintf("Update_IntrastatCodes_%d", Year);
  TReportingSettings* settings = GlobalReportingSettings();
  QString value = QStringLiteral("1");
  if (settings) {
    value = settings->GetReportingSetting(name, QStringLiteral("1"));
  } else {
    Query.Close();
    Query.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT ReportingSettingsValue FROM ReportingSettings WHERE ReportingSettingsName = ") +
                                         TQueryField::FormatQueryStringValue(name, DatabaseType),
                                     DatabaseType));
    Query.Open();
    if (!Query.IsEmpty()) value = Query.Fields(0).AsString().trimmed();
    Query.Close();
  }
  if (value == QLatin1String("1")) return;
  Query.Close();
  Query.SetSQL(TQuery::FormatQuery(QStringLiteral("SELECT * from [Intrastat Codes] WHERE (StartDate >= ") +
                                       TQueryField::FormatQueryDateValue(DateToSerial(QDate(Year, 1, 1)), DatabaseType) +
                                       QStringLiteral(") AND (EndDate <= ") +
                                       TQueryField::FormatQueryDateValue(DateToSerial(QDate(Year, 12, 31)), DatabaseType) +
                                       QStringLiteral(")"),
                                   DatabaseType));
  Query.Open();
  const bool none = Query.IsEmpty();
  Query.Close();
  if (!none) return;
  if (settings) {
    settings->SetReportingSetting(name, QStringLiteral("1"), true);
  } else {
    ExecuteQuery(QStringLiteral(" UPDATE ReportingSettings     SET ReportingSettingsValue = ") +
                 TQueryField::FormatQueryUnicodeStringValue(QStringLiteral("1"), DatabaseType) +
                 QStringLiteral("   WHERE ReportingSettingsName = ") + TQueryField::FormatQueryStringValue(name, DatabaseType));
  }
}

void TEngineWarehouseDataModule::BracketSpacedName(QString& Name) {
  if (Name.contains(u' ') && !Name.contains(u'[')) Name = u'[' + Name + u']';
}

void TEngineWarehouseDataModule::CreateOracleSequenceAndTrigger(TWarehouseQuery& Query, const TCreateTableQuery& CreateQuery,
                                                                const QString& IDColumn) {
  for (const QString& text : {CreateQuery.GetAutoIncrementOracleSequence(), CreateQuery.GetAutoIncrementOracleTrigger(IDColumn)}) {
    Query.Close();
    Query.SetSQL(text);
    LogQuery(text);
    ExecuteAndClose(Query);
  }
}

bool TEngineWarehouseDataModule::DocumentsOnHoldHasTransactionDateColumn() {
  TWarehouseQuery* q = FindAvailableGenericQuery();
  q->Close();
  q->SetSQL(QStringLiteral("Select TransactionDate from DocumentsOnHold where ID < 1"));
  try {
    q->Open();
  } catch (const Exception& e) {
    q->Close();
    PassOnResourceFailure(e);
    return false;
  }
  q->Close();
  return true;
}

void TEngineWarehouseDataModule::GetVATReturnHistoryPeriod(int DeclarationType, int VATReturnPeriod, int VATReturnYear,
                                                           TDateTime& StartDate, TDateTime& EndDate) {
  QDate start, end;
  if (DeclarationType == 1 && VATReturnPeriod >= 1 && VATReturnPeriod <= 12) {
    start = QDate(VATReturnYear, VATReturnPeriod, 1);
    end = start.addMonths(1).addDays(-1);
  } else if (DeclarationType == 2) {
    const int quarter = (VATReturnPeriod >= 1 && VATReturnPeriod <= 3) ? VATReturnPeriod : 4;
    start = QDate(VATReturnYear, (quarter - 1) * 3 + 1, 1);
    end = start.addMonths(3).addDays(-1);
  } else {
    start = QDate(VATReturnYear, 1, 1);
    end = QDate(VATReturnYear, 12, 31);
  }
  StartDate = DateToSerial(start);
  EndDate = DateToSerial(end);
}
