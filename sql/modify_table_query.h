#pragma once
// The table-definition builders: one CREATE TABLE or ALTER TABLE statement for one dialect with
// the column types each database system understands, and on Oracle the sequence and trigger
// behind an identity column.

#include "platform/database_type.h"

#include <QString>

class TModifyTableQuery {
 public:
  explicit TModifyTableQuery(TDatabaseType DatabaseType) : DBType(DatabaseType) {}
  virtual ~TModifyTableQuery() = default;
  void SetTable(const QString& TableName);

  TDatabaseType DBType;
  QString DBTableName;  // formatted for the dialect; empty until SetTable
};

class TCreateTableQuery : public TModifyTableQuery {
 public:
  using TModifyTableQuery::TModifyTableQuery;

  // Raises Exception for a name of more than 30 characters (Oracle's limit), in every dialect.
  void CheckMaxFieldNameLength(const QString& ColumnName) const;
  void AddIntegerColumn(const QString& ColumnName, bool AllowNulls);
  void AddIntegerColumn(const QString& ColumnName, int DefaultValue, bool AllowNulls);
  void AddVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddNVarCharColumn(const QString& ColumnName, int FieldLength, const QString& DefaultValue, bool AllowNulls);
  void AddVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, bool AllowNulls);
  void AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, double DefaultValue, bool AllowNulls);
  void AddNTextColumn(const QString& ColumnName, bool AllowNulls);
  void AddFloatColumn(const QString& ColumnName, bool AllowNulls);
  void AddDateTimeColumn(const QString& ColumnName, bool AllowNulls);
  void AddByteColumn(const QString& ColumnName, bool AllowNulls);
  void AddBlobColumn(const QString& ColumnName, bool AllowNulls);
  void AddXmlColumn(const QString& ColumnName, bool AllowNulls);
  void AddUniqueIdentifierColumn(const QString& ColumnName, bool AllowNulls);
  virtual void AddAutoIncrementColumn(const QString& ColumnName);
  virtual QString GetQueryText() const;
  QString GetAutoIncrementOracleSequence() const;
  QString GetAutoIncrementOracleTrigger(const QString& IDColumnName) const;

  QString CreateColumns;  // the column definitions so far

 protected:
  void AppendColumn(const QString& ColumnName, const QString& Definition, bool WideSeparator);
};

// The per-session report tables; the table name the caller sets decides the kind of temporary table.
class TCreateTempTableQuery : public TCreateTableQuery {
 public:
  using TCreateTableQuery::TCreateTableQuery;
  void AddAutoIncrementColumn(const QString& ColumnName) override;
  QString GetQueryText() const override;
};

class TAlterTableQuery : public TModifyTableQuery {
 public:
  using TModifyTableQuery::TModifyTableQuery;

  void AddIntegerColumn(const QString& ColumnName, bool AllowNulls);
  void AddIntegerColumn(const QString& ColumnName, int DefaultValue, bool AllowNulls);
  void AddVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddNVarCharColumn(const QString& ColumnName, int FieldLength, const QString& DefaultValue, bool AllowNulls);
  void AddVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, bool AllowNulls);
  void AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, const QString& DefaultValue,
                        bool AllowNulls);
  void AddNTextColumn(const QString& ColumnName, bool AllowNulls);
  void AddFloatColumn(const QString& ColumnName, bool AllowNulls);
  void AddDateTimeColumn(const QString& ColumnName, bool AllowNulls);
  void AddXmlColumn(const QString& ColumnName, bool AllowNulls);
  void AddUniqueIdentifierColumn(const QString& ColumnName, bool AllowNulls);
  void AddAutoIncrementColumn(const QString& ColumnName);
  void AlterVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AlterNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AlterVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls);
  void AddDropColumn(const QString& ColumnName);
  void AddDropConstraint(const QString& ConstraintName);
  QString GetQueryText() const;

  QString AddColumn;       // the add or alter clause
  QString DropColumn;      // the column to drop
  QString DropConstraint;  // the constraint to drop

 private:
  void SetAdd(const QString& ColumnName, const QString& TypeText, bool AllowNulls);
  void SetAlter(const QString& ColumnName, const QString& TypeText, bool AllowNulls);
};
