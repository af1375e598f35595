#pragma once
// The warehouse tables as the upgrade steps leave them at schema version 435: every table with
// its columns in their order, their builder types, nullability, defaults and the version that
// created them, and the keys and indexes each database system carries. A new warehouse takes
// these tables from this description (all at once, or its base tables and then the steps), and
// the schema tests hold the steps' result to it. The tables that no step creates are a second
// list, the set-up tables of the embedded warehouse (embedded_setup_tables.h), which a new
// embedded warehouse gets as well and every start of one adds where they are missing.

#include "platform/database_type.h"

#include <QString>
#include <QStringList>

#include <vector>

// The database systems a column, key or table exists on (the schema reaches version 435 on
// Access and SQL Server; Oracle forms are written as the steps write them).
enum TWarehouseDialects : unsigned {
  wdAccess = 1,
  wdSqlServer = 2,
  wdOracle = 4,
  wdNotSqlServer = wdAccess | wdOracle,
  wdAll = wdAccess | wdSqlServer | wdOracle,
};

// The schema version at which this program works.
constexpr int WarehouseSchemaVersion = 435;
// The Version value of a column that belongs to a base table (exists before the first step).
constexpr int BaseColumnVersion = -1000;

enum class TWarehouseColumnKind {
  Integer,
  VarChar,
  NVarChar,  // Length -1: nvarchar(MAX)
  Float,
  Decimal,
  DateTime,
  Byte,
  Xml,
  UniqueIdentifier,
  VarBinary,  // Length -1: varbinary(MAX)
  AutoIncrement,
};

struct TWarehouseColumnType {
  TWarehouseColumnKind Kind = TWarehouseColumnKind::Integer;
  int Length = 0;     // characters of (n)varchar and varbinary, -1 for MAX; precision of decimal
  int Scale = 0;      // decimal only
};

// Reads a type as the column tables write it: "integer", "varchar(50)", "nvarchar(MAX)",
// "decimal(28,0)", "auto-increment", … Raises Exception for an unknown text.
TWarehouseColumnType ParseWarehouseColumnType(const QString& text);

struct TWarehouseColumn {
  const char* Name;
  const char* Type;        // as the column tables write it, see ParseWarehouseColumnType
  bool Nullable;
  const char* Default;     // nullptr: none; otherwise the literal ("0", "-1", "''")
  int Version;             // schema version that created it, BaseColumnVersion for base columns
  unsigned Dialects = wdAll;
};

enum class TWarehouseIndexKind { Index, UniqueIndex, PrimaryKey };

struct TWarehouseIndex {
  const char* Name;
  const char* Columns;     // comma-separated, in key order
  TWarehouseIndexKind Kind;
  unsigned Dialects;
  bool Clustered = false;  // SQL Server only
  const char* OracleName = nullptr;  // when Oracle keeps a shorter name
  // SQL Server only: columns carried in the index leaf ("*": every other column of the table).
  const char* Include = nullptr;
};

struct TWarehouseTable {
  const char* Name;
  bool BaseTable;          // exists before the first upgrade step
  unsigned Dialects;       // systems that hold the table
  bool OracleSequence;     // Oracle numbers the auto-increment column by sequence and trigger
  std::vector<TWarehouseColumn> Columns;
  std::vector<TWarehouseIndex> Indexes;

  // The columns that exist on the dialect, in their order.
  std::vector<const TWarehouseColumn*> ColumnsFor(TDatabaseType DatabaseType) const;
  std::vector<const TWarehouseIndex*> IndexesFor(TDatabaseType DatabaseType) const;
  bool ExistsOn(TDatabaseType DatabaseType) const;
};

// Every table at version 435, in the order of the column tables.
const std::vector<TWarehouseTable>& WarehouseTables();
// The table of that name (letter case ignored), or nullptr.
const TWarehouseTable* FindWarehouseTable(const QString& name);
// The dialect bit of a database type; 0 for MySQL and DB2, which never pass version 40.
unsigned WarehouseDialectOf(TDatabaseType DatabaseType);
