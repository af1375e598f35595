#pragma once
// What the numbered upgrade steps share: running a statement on the upgrade query (formatted for
// the dialect or sent as written, logged or not), probing whether a statement can be opened,
// adding and creating columns from a compact column notation through the table-definition
// builders, the "Start"/"Finished" log frame of a named step, and a recorder that collects the
// statements instead of running them (how the statement texts of the server dialects are checked
// without a server).

#include "platform/ado.h"
#include "platform/database_type.h"
#include "warehouse/schema/upgrade_step_table.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class TCreateTableQuery;
class TUpgradeStep;
class TEngineWarehouseDataModule;
class TWarehouseQuery;

// While a recorder is installed, statements are appended to it instead of being executed, and
// every open fails (a probe then reads "missing", a read of rows finds none).
class TUpgradeStatementRecorder {
 public:
  TUpgradeStatementRecorder();
  ~TUpgradeStatementRecorder();
  TUpgradeStatementRecorder(const TUpgradeStatementRecorder&) = delete;
  TUpgradeStatementRecorder& operator=(const TUpgradeStatementRecorder&) = delete;
  QStringList Statements;
  static TUpgradeStatementRecorder* Current();
};

// Closes the query, sets the text, logs it with LogQuery when Log is set, executes it and closes
// the query again. A failure is raised (the query is closed first).
void UpgradeExecute(TADOQuery& Query, const QString& Text, bool Log = true);
// Closes the query, sets the text and opens it. Raises the failure; while recording, false.
bool UpgradeOpen(TADOQuery& Query, const QString& Text);

// The sequence and trigger that number the ID column of a new Oracle table, each logged and run.
void UpgradeOracleSequenceAndTrigger(TADOQuery& Query, const TCreateTableQuery& CreateQuery, const QString& IDColumn);

// The catalogue answer of the SQLite file: whether the table has the column (letter case ignored).
bool UpgradeCatalogueHasColumn(TEngineWarehouseDataModule& Module, const QString& Table, const QString& Column);

// On the SQLite file behind the Access dialect an auto-increment column is the table's key from
// its creation on (Access adds that key by a later statement): true there when the table already
// has a primary key, so that the later statement is left out. False on every other system.
bool UpgradeSqliteTableHasPrimaryKey(TUpgradeStep& Step, const QString& Table);

// The SQLite file only: makes the auto-increment key column ID of a table a plain integer column
// again (the table is rebuilt with its rows and indexes inside the running transaction), so that
// a step can drop it; Access drops the key by its index instead. Raises on failure.
void UpgradeSqliteReleaseIdKey(TUpgradeStep& Step, const QString& Table);

// A column as the step tables write it: "integer", "varchar(50)", "nvarchar(250)", "nvarchar(MAX)",
// "ntext", "float", "datetime", "decimal(28,0)", "byte", "blob", "xml", "varbinary(MAX)",
// "uniqueidentifier", "auto-increment"; Default nullptr for none.
struct TUpgradeColumn {
  const char* Name;
  const char* Type;
  bool Nullable = true;
  const char* Default = nullptr;
};

// The ALTER TABLE … ADD statement of one column, built for the dialect.
QString UpgradeAddColumnText(const QString& Table, const TUpgradeColumn& Column, TDatabaseType DatabaseType);
// Fills a create builder with the columns, in their order.
void UpgradeFillCreateBuilder(TCreateTableQuery& Builder, const std::vector<TUpgradeColumn>& Columns);

// Rows read from a table, keyed by the columns of a layout that the table has; values typed by
// that layout (dates as day serials). Columns the table lacks and NULLs are left out.
struct TUpgradeRow {
  std::vector<std::pair<QString, QVariant>> Values;
  QVariant Value(const QString& Column) const;
};
std::vector<TUpgradeRow> UpgradeReadRows(TUpgradeStep& Step, const QString& Table,
                                         const std::vector<TUpgradeColumn>& Layout);
// The INSERT of a row into a table of that layout (auto-increment columns are left to the
// database; Override replaces or adds values by column).
QString UpgradeInsertText(TDatabaseType DatabaseType, const QString& Table, const std::vector<TUpgradeColumn>& Layout,
                          const TUpgradeRow& Row, const std::vector<std::pair<QString, QVariant>>& Override = {});

// The working set of one step: the module, the upgrade query and the dialect, with the ways
// the step tables run statements.
class TUpgradeStep {
 public:
  explicit TUpgradeStep(TUpgradeStepContext& Context);

  TUpgradeStepContext& Context;
  TEngineWarehouseDataModule& Module;
  TWarehouseQuery& Query;
  const TDatabaseType DT;

  bool Is(TDatabaseType DatabaseType) const { return DT == DatabaseType; }
  // A statement in the house style, passed through TQuery::FormatQuery, logged, executed.
  void Exec(const QString& Sql);
  // The statement exactly as given (already in the dialect), logged, executed.
  void ExecRaw(const QString& Sql, bool Log = true);
  // As ExecRaw/Exec, but a failure only ends that statement.
  bool ExecRawIgnoringFailure(const QString& Sql, bool Log = true);
  bool ExecIgnoringFailure(const QString& Sql);
  // True when the statement (formatted unless Raw) can be opened on a free pooled query.
  bool Probe(const QString& Sql, bool Raw = false);
  // Whether Table has Column. The server systems open Sql; the SQLite file behind the Access
  // dialect answers from its catalogue, because SQLite reads a quoted name that is no column
  // as a text constant, so a probe of a missing column would open.
  bool ProbeColumn(const QString& Sql, const QString& Table, const QString& Column, bool Raw = false);

  // One ALTER TABLE per column, in order, whether or not the column exists.
  void AddColumns(const QString& Table, std::initializer_list<TUpgradeColumn> Columns);
  // One CREATE TABLE; with OracleSequence, on Oracle the sequence and trigger of ID follow.
  void CreateTable(const QString& Table, const std::vector<TUpgradeColumn>& Columns, bool OracleSequence = false);
  // The create statement of the table for the dialect.
  QString CreateTableText(const QString& Table, const std::vector<TUpgradeColumn>& Columns) const;
  // Oracle only: the sequence and trigger of the table's ID column (no table is created).
  void OracleSequenceAndTrigger(const QString& Table, const QString& IDColumn = QStringLiteral("ID"));
  // Runs Body between the log lines "Start " + Name and "Finished " + Name.
  void Named(const QString& Name, const std::function<void()>& Body);
};

// Registers one step with the helper set for every dialect.
void AddUpgradeStep(TUpgradeStepTable& Table, int Version, std::function<void(TUpgradeStep&)> Step);
