#pragma once
// The small schema changes the upgrade steps share, each hiding one difference between the
// database systems: whether a column is already there (and adding it only when it is missing),
// changing, renaming and dropping a column, creating and dropping indexes and primary keys,
// re-pointing foreign keys after a key change, and two SQL Server catalogue lookups. Every
// statement runs on the dataset it is given (the upgrade query), so it belongs to the step's
// transaction, and is logged with LogQuery.

#include "platform/ado.h"
#include "platform/database_type.h"

#include <QString>

class TEngineWarehouseDataModule;

class TSchemaChangeOperations {
 public:
  explicit TSchemaChangeOperations(TEngineWarehouseDataModule& Module);

  // True when "SELECT Column FROM Table" can be opened (then a warning line is logged).
  bool ColumnExists(const QString& Table, const QString& Column, TADOQuery& Query);
  // Probe-and-add: the column is added only when ColumnExists says it is missing. A failing ALTER
  // is raised, except for NewAutoIncrementColumn, which logs it.
  void AddIntegerColumn(const QString& Table, const QString& Column, bool AllowNulls, TADOQuery& Query);
  void AddIntegerColumn(const QString& Table, const QString& Column, int DefaultValue, bool AllowNulls,
                        TADOQuery& Query);
  void AddNVarCharColumn(const QString& Table, const QString& Column, int FieldLength, bool AllowNulls,
                         TADOQuery& Query);
  void AddNVarCharColumn(const QString& Table, const QString& Column, int FieldLength, const QString& DefaultValue,
                         bool AllowNulls, TADOQuery& Query);
  void AddFloatColumn(const QString& Table, const QString& Column, bool AllowNulls, TADOQuery& Query);
  void AddDateTimeColumn(const QString& Table, const QString& Column, bool AllowNulls, TADOQuery& Query);
  void NewAutoIncrementColumn(const QString& Table, const QString& Column, TADOQuery& Query);

  // Column type changes: a failure is ignored on Access and raised elsewhere.
  void AlterNVarCharColumn(const QString& Table, const QString& Column, int FieldLength, bool AllowNulls,
                           TADOQuery& Query);
  void AlterVarBinaryColumn(const QString& Table, const QString& Column, int FieldLength, bool AllowNulls,
                            TADOQuery& Query);
  // Access cannot rename: it adds NewColumn (integer, default 0) and keeps OldColumn.
  void RenameColumn(const QString& Table, const QString& OldColumn, const QString& NewColumn, TADOQuery& Query);
  void DropColumn(const QString& Table, const QString& Column, TADOQuery& Query);

  void CreateIndex(const QString& Table, const QString& Column, TADOQuery& Query);
  // SQL Server only; a failure is logged.
  void CreateNonClusteredIndex(const QString& IndexName, const QString& Table, const QString& Columns,
                               TADOQuery& Query);
  // The key "PK_" + Table + "_" + Column without blanks; a failure is logged.
  void SetPrimaryKey(const QString& Table, const QString& Column, TADOQuery& Query);
  void DropIndex(const QString& Table, const QString& IndexName, TADOQuery& Query);
  void DropPrimaryKey(const QString& Table, const QString& ConstraintName, TADOQuery& Query);
  // SQL Server form: sets the detail's foreign key to the master's new key where it held the old.
  void CopyColumnValues(const QString& MasterTable, const QString& NewKeyColumn, const QString& OldKeyColumn,
                        const QString& DetailTable, const QString& ForeignKeyColumn, TADOQuery& Query);

  // SQL Server only: the collation of a column, empty elsewhere or on failure.
  QString GetCollation(const QString& aTable, const QString& aColumn, TADOQuery& Query);
  // The name of the default constraint of a column (SQL Server catalogue), empty on failure.
  QString GetConstraintName(const QString& Table, const QString& Column);

  // The constraint name SetPrimaryKey gives.
  static QString PrimaryKeyName(const QString& Table, const QString& Column);

 private:
  void AddProbed(const QString& Table, const QString& Column, TADOQuery& Query, const QString& AlterText);
  TEngineWarehouseDataModule& M;
  TDatabaseType DT;
};
