#include "sql/modify_table_query.h"

#include "platform/exception.h"
#include "sql/query_field.h"

#include <QLocale>

namespace {

QString Len(int length) { return length == -1 ? QStringLiteral("MAX") : QString::number(length); }

QString IntegerType(TDatabaseType t) { return t == dt_Oracle ? QStringLiteral(" number") : QStringLiteral(" int"); }

QString ByteType(TDatabaseType t) {
  switch (t) {
    case dt_Access: return QStringLiteral(" byte ");
    case dt_SqlServer: return QStringLiteral(" Int ");
    case dt_Oracle: return QStringLiteral(" NUMBER (3,0) ");
    case dt_MySQL: return QStringLiteral(" TINYINT ");
    case dt_DB2: return QStringLiteral(" SMALLINT ");
  }
  return QString();
}

QString DecimalType(TDatabaseType t, int p, int s) {
  return QStringLiteral(" %1(%2,%3)").arg(t == dt_Oracle ? QStringLiteral("number") : QStringLiteral("decimal")).arg(p).arg(s);
}

QString FloatType(TDatabaseType t) {
  if (t == dt_DB2) return QStringLiteral(" Double");
  // MySQL's FLOAT is single precision, which keeps seven digits of an amount or a rate.
  if (t == dt_MySQL) return QStringLiteral(" DOUBLE");
  return QStringLiteral(" FLOAT");
}

QString DateTimeType(TDatabaseType t) {
  return (t == dt_Oracle || t == dt_DB2) ? QStringLiteral(" date") : QStringLiteral(" datetime");
}

QString NTextType(TDatabaseType t) {
  switch (t) {
    case dt_Access: return QStringLiteral(" Memo");
    case dt_SqlServer: return QStringLiteral(" ntext ");
    case dt_Oracle: return QStringLiteral(" CLOB");
    case dt_MySQL: return QStringLiteral(" LONGBLOB");
    case dt_DB2: return QStringLiteral(" CLOB(20000000)");
  }
  return QString();
}

QString VarCharType(TDatabaseType t, int n) {
  switch (t) {
    case dt_SqlServer: return QStringLiteral(" varchar(%1)  COLLATE SQL_Latin1_General_CP1_CI_AS ").arg(Len(n));
    case dt_Oracle: return QStringLiteral(" varchar2(%1)").arg(Len(n));
    default: return QStringLiteral(" varchar(%1)").arg(Len(n));
  }
}

QString NVarCharType(TDatabaseType t, int n) {
  switch (t) {
    case dt_Access:
      if (n > 255 || n == -1) return QStringLiteral(" Memo");
      return QStringLiteral(" nvarchar(%1)").arg(n);
    case dt_SqlServer: return QStringLiteral(" nvarchar(%1)  COLLATE SQL_Latin1_General_CP1_CI_AS ").arg(Len(n));
    case dt_Oracle: return QStringLiteral(" nvarchar2(%1)").arg(Len(n));
    case dt_MySQL:
      // MySQL keeps Unicode in its utf8mb4 varchar; the unbounded form is a long text.
      if (n == -1) return QStringLiteral(" LONGTEXT");
      return QStringLiteral(" varchar(%1)").arg(n);
    case dt_DB2: return QStringLiteral(" varchar(%1)").arg(Len(n));
  }
  return QString();
}

QString VarBinaryType(int n) { return QStringLiteral(" varbinary(%1) ").arg(Len(n)); }

QString UniqueIdentifierType(TDatabaseType t) {
  return t == dt_SqlServer ? QStringLiteral(" UNIQUEIDENTIFIER ") : VarCharType(t, 40);
}

QString BlobType(TDatabaseType t) {
  switch (t) {
    case dt_Access:
    case dt_SqlServer: return QStringLiteral(" image ");
    case dt_Oracle: return QStringLiteral(" BLOB ");
    case dt_MySQL: return QStringLiteral(" LONGBLOB ");
    case dt_DB2: throw Exception(QStringLiteral("Blob syntax for DB2 not implemented yet"));
  }
  return QString();
}

QString IdentityClause(TDatabaseType t) {
  switch (t) {
    case dt_Access: return QStringLiteral(" AUTOINCREMENT(1, 1) ");
    case dt_SqlServer: return QStringLiteral(" IDENTITY (1, 1) NOT NULL ");
    case dt_Oracle: return QStringLiteral(" PRIMARY KEY ");
    case dt_MySQL: return QStringLiteral(" NOT NULL PRIMARY KEY AUTO_INCREMENT ");
    case dt_DB2: return QStringLiteral(" GENERATED ALWAYS AS IDENTITY ");
  }
  return QString();
}

QString DefaultClause(TDatabaseType t, const QString& v) {
  return (t == dt_DB2 ? QStringLiteral(" WITH DEFAULT ") : QStringLiteral(" default ")) + v;
}

QString NullClause(bool allowNulls) { return allowNulls ? QString() : QStringLiteral(" not null"); }

}  // namespace

void TModifyTableQuery::SetTable(const QString& TableName) {
  DBTableName = TQueryField::FormatQueryTableName(TableName, DBType);
}

// --- CREATE TABLE ------------------------------------------------------------------------------

void TCreateTableQuery::CheckMaxFieldNameLength(const QString& ColumnName) const {
  if (ColumnName.size() > 30) {
    throw Exception(QStringLiteral("Column name \"%1\" is %2 chars too long for Oracle!")
                        .arg(ColumnName)
                        .arg(ColumnName.size() - 30));
  }
}

void TCreateTableQuery::AppendColumn(const QString& ColumnName, const QString& Definition, bool WideSeparator) {
  if (!CreateColumns.isEmpty()) CreateColumns += WideSeparator ? QStringLiteral(", ") : QStringLiteral(",");
  CreateColumns += TQueryField::FormatQueryFieldName(ColumnName, DBType) + Definition;
}

void TCreateTableQuery::AddIntegerColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, IntegerType(DBType) + NullClause(AllowNulls), true);
}

void TCreateTableQuery::AddIntegerColumn(const QString& ColumnName, int DefaultValue, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName,
               IntegerType(DBType) + DefaultClause(DBType, QString::number(DefaultValue)) + u' ' +
                   NullClause(AllowNulls),
               true);
}

void TCreateTableQuery::AddVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, VarCharType(DBType, FieldLength) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, NVarCharType(DBType, FieldLength) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddNVarCharColumn(const QString& ColumnName, int FieldLength, const QString& DefaultValue,
                                          bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName,
               NVarCharType(DBType, FieldLength) +
                   DefaultClause(DBType, TQueryField::FormatQueryUnicodeStringValue(DefaultValue, DBType)) + u' ' +
                   NullClause(AllowNulls),
               false);
}

void TCreateTableQuery::AddVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, VarBinaryType(FieldLength) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, DecimalType(DBType, Precision, Scale) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, double DefaultValue,
                                         bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  const QString v = QString::number(DefaultValue, 'g', QLocale::FloatingPointShortest);
  AppendColumn(ColumnName, DecimalType(DBType, Precision, Scale) + DefaultClause(DBType, v) + NullClause(AllowNulls),
               false);
}

void TCreateTableQuery::AddNTextColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, NTextType(DBType) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddFloatColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, FloatType(DBType) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddDateTimeColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, DateTimeType(DBType) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddByteColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, ByteType(DBType) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddBlobColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  const QString type = BlobType(DBType);  // raises before anything is appended
  AppendColumn(ColumnName, type + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddXmlColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, QStringLiteral(" XML ") + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddUniqueIdentifierColumn(const QString& ColumnName, bool AllowNulls) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, UniqueIdentifierType(DBType) + NullClause(AllowNulls), false);
}

void TCreateTableQuery::AddAutoIncrementColumn(const QString& ColumnName) {
  CheckMaxFieldNameLength(ColumnName);
  AppendColumn(ColumnName, (DBType == dt_Access ? QString() : IntegerType(DBType)) + IdentityClause(DBType), true);
}

QString TCreateTableQuery::GetQueryText() const {
  return QLatin1String("CREATE TABLE ") + DBTableName + QLatin1String(" (") + CreateColumns + u')';
}

QString TCreateTableQuery::GetAutoIncrementOracleSequence() const {
  return QLatin1String("CREATE SEQUENCE SEQ_") + DBTableName + QLatin1String(" START WITH 1 INCREMENT BY 1");
}

QString TCreateTableQuery::GetAutoIncrementOracleTrigger(const QString& IDColumnName) const {
  return QLatin1String("CREATE OR REPLACE TRIGGER TR_") + DBTableName + QLatin1String(" BEFORE INSERT ON ") +
         DBTableName + QLatin1String(" REFERENCING NEW AS NEW FOR EACH ROW ") + QLatin1String("BEGIN ") +
         QLatin1String("  SELECT SEQ_") + DBTableName + QLatin1String(".nextval INTO :NEW.") + IDColumnName +
         QLatin1String(" FROM dual;  ") + QLatin1String("END; ");
}

void TCreateTempTableQuery::AddAutoIncrementColumn(const QString& ColumnName) {
  switch (DBType) {
    case dt_Oracle: AddIntegerColumn(ColumnName, false); break;
    case dt_MySQL:
      throw Exception(QStringLiteral("AddAutoIncrementColumn not yet implemented for the current database type"));
    default: TCreateTableQuery::AddAutoIncrementColumn(ColumnName); break;
  }
}

QString TCreateTempTableQuery::GetQueryText() const { return TCreateTableQuery::GetQueryText(); }

// --- ALTER TABLE -------------------------------------------------------------------------------

void TAlterTableQuery::SetAdd(const QString& ColumnName, const QString& TypeText, bool AllowNulls) {
  AddColumn = QLatin1String(" Add ") + TQueryField::FormatQueryFieldName(ColumnName, DBType) + u' ' + TypeText +
              NullClause(AllowNulls);
}

void TAlterTableQuery::SetAlter(const QString& ColumnName, const QString& TypeText, bool AllowNulls) {
  const QString name = TQueryField::FormatQueryFieldName(ColumnName, DBType);
  switch (DBType) {
    case dt_Access:
    case dt_SqlServer: AddColumn = QLatin1String(" Alter Column ") + name + u' ' + TypeText + NullClause(AllowNulls); break;
    case dt_Oracle: AddColumn = QLatin1String(" modify (") + name + u' ' + TypeText + NullClause(AllowNulls) + u')'; break;
    case dt_MySQL:
      AddColumn = QLatin1String(" CHANGE ") + name + u' ' + name + u' ' + TypeText + u' ' + NullClause(AllowNulls);
      break;
    case dt_DB2: AddColumn = QLatin1String(" ALTER COLUMN ") + name + QLatin1String(" SET DATA TYPE") + TypeText; break;
  }
}

void TAlterTableQuery::AddIntegerColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, IntegerType(DBType), AllowNulls);
}
void TAlterTableQuery::AddIntegerColumn(const QString& ColumnName, int DefaultValue, bool AllowNulls) {
  SetAdd(ColumnName, IntegerType(DBType) + u' ' + DefaultClause(DBType, QString::number(DefaultValue)), AllowNulls);
}
void TAlterTableQuery::AddVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAdd(ColumnName, VarCharType(DBType, FieldLength), AllowNulls);
}
void TAlterTableQuery::AddNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAdd(ColumnName, NVarCharType(DBType, FieldLength), AllowNulls);
}
void TAlterTableQuery::AddNVarCharColumn(const QString& ColumnName, int FieldLength, const QString& DefaultValue,
                                         bool AllowNulls) {
  SetAdd(ColumnName,
         NVarCharType(DBType, FieldLength) + u' ' +
             DefaultClause(DBType, TQueryField::FormatQueryUnicodeStringValue(DefaultValue, DBType)),
         AllowNulls);
}
void TAlterTableQuery::AddVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAdd(ColumnName, VarBinaryType(FieldLength), AllowNulls);
}
void TAlterTableQuery::AddDecimalColumn(const QString& ColumnName, int Precision, int Scale, bool AllowNulls) {
  SetAdd(ColumnName, DecimalType(DBType, Precision, Scale), AllowNulls);
}
void TAlterTableQuery::AddDecimalColumn(const QString& ColumnName, int Precision, int Scale,
                                        const QString& DefaultValue, bool AllowNulls) {
  SetAdd(ColumnName, DecimalType(DBType, Precision, Scale) + u' ' + DefaultClause(DBType, DefaultValue), AllowNulls);
}
void TAlterTableQuery::AddNTextColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, NTextType(DBType), AllowNulls);
}
void TAlterTableQuery::AddFloatColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, FloatType(DBType), AllowNulls);
}
void TAlterTableQuery::AddDateTimeColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, DateTimeType(DBType), AllowNulls);
}
void TAlterTableQuery::AddXmlColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, QStringLiteral(" XML "), AllowNulls);
}
void TAlterTableQuery::AddUniqueIdentifierColumn(const QString& ColumnName, bool AllowNulls) {
  SetAdd(ColumnName, UniqueIdentifierType(DBType), AllowNulls);
}
void TAlterTableQuery::AddAutoIncrementColumn(const QString& ColumnName) {
  const QString name = TQueryField::FormatQueryFieldName(ColumnName, DBType);
  if (DBType == dt_Access) {
    AddColumn = QLatin1String(" Add ") + name + u' ' + IdentityClause(DBType);
  } else {
    AddColumn = QLatin1String(" Add ") + name + u' ' + IntegerType(DBType) + IdentityClause(DBType);
  }
}
void TAlterTableQuery::AlterVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAlter(ColumnName, VarCharType(DBType, FieldLength), AllowNulls);
}
void TAlterTableQuery::AlterNVarCharColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAlter(ColumnName, NVarCharType(DBType, FieldLength), AllowNulls);
}
void TAlterTableQuery::AlterVarBinaryColumn(const QString& ColumnName, int FieldLength, bool AllowNulls) {
  SetAlter(ColumnName, VarBinaryType(FieldLength), AllowNulls);
}
void TAlterTableQuery::AddDropColumn(const QString& ColumnName) {
  DropColumn = ColumnName;
  AddColumn.clear();
  DropConstraint.clear();
}
void TAlterTableQuery::AddDropConstraint(const QString& ConstraintName) {
  DropConstraint = ConstraintName;
  AddColumn.clear();
  DropColumn.clear();
}

QString TAlterTableQuery::GetQueryText() const {
  const QString head = QStringLiteral("ALTER TABLE %1 ").arg(DBTableName);
  if (!AddColumn.isEmpty()) return head + u' ' + AddColumn;
  if (!DropColumn.isEmpty()) return head + QLatin1String(" DROP COLUMN ") + DropColumn;
  return head + QLatin1String(" DROP CONSTRAINT ") + DropConstraint;
}
