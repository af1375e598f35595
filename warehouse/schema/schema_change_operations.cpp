/*
 * Builds one schema or key change per call in the module's dialect and runs it on the query that
 * the caller lends. The Add methods and NewAutoIncrementColumn ask ColumnExists first, so their
 * step can be repeated on a warehouse that already has the column; the other changes run without a
 * probe. Some methods catch a failure and let the upgrade go on, others let it rise, and callers
 * depend on which. Where one is caught, PassOnResourceFailure comes first, so that a failure of
 * resources is not taken for an ordinary refusal of the statement.
 */
#include "warehouse/schema/schema_change_operations.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// Takes its argument by value because BracketSpacedName changes the string in place; the caller's
// name stays as it was.
QString Bracketed(QString name) {
  TEngineWarehouseDataModule::BracketSpacedName(name);
  return name;
}

}  // namespace

TSchemaChangeOperations::TSchemaChangeOperations(TEngineWarehouseDataModule& Module)
    : M(Module), DT(Module.GetDatabaseType()) {}

// The embedded warehouse is asked through its catalogue, a server by selecting the column and
// seeing whether that fails. A failure that is not one of resources counts as "no such column",
// also when it is the table that is missing. The query is closed on return, so the caller can
// reuse it for the change itself.
bool TSchemaChangeOperations::ColumnExists(const QString& Table, const QString& Column, TADOQuery& Query) {
  const QString table = Bracketed(Table);
  const QString column = Bracketed(Column);
  Query.Close();
  bool found = false;
  if (DT == dt_Access) {
    // SQLite reads a quoted name that is no column as a text constant: ask its catalogue.
    found = UpgradeCatalogueHasColumn(M, table, column);
  } else {
    try {
      found = UpgradeOpen(Query, TQuery::FormatQuery(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table, DT));
    } catch (const Exception& e) {
      Query.Close();
      // A probe that could not run for a cause outside it tells nothing of the column.
      PassOnResourceFailure(e);
      found = false;
    }
  }
  Query.Close();
  if (found)
    LogMessage(QStringLiteral("SQL WARNING: Database column ") + column + QStringLiteral(" already exists in table ") + table);
  return found;
}

// The last step of the Add methods, which build the text before the probe; when the column exists
// that text is dropped unused. An existing column is not compared with the wanted type, length or
// default. A failure of the change itself rises to the caller.
void TSchemaChangeOperations::AddProbed(const QString& Table, const QString& Column, TADOQuery& Query,
                                        const QString& AlterText) {
  if (ColumnExists(Table, Column, Query)) return;
  UpgradeExecute(Query, AlterText, true);
}

void TSchemaChangeOperations::AddIntegerColumn(const QString& Table, const QString& Column, bool AllowNulls,
                                               TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddIntegerColumn(Column, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

// The form with a default is the one for a column without nulls on a table that holds rows: SQLite
// and SQL Server refuse to add a NOT NULL column there when it has no default.
void TSchemaChangeOperations::AddIntegerColumn(const QString& Table, const QString& Column, int DefaultValue,
                                               bool AllowNulls, TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddIntegerColumn(Column, DefaultValue, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

// A column that is already there keeps its length, even if FieldLength is larger; widening is the
// work of AlterNVarCharColumn.
void TSchemaChangeOperations::AddNVarCharColumn(const QString& Table, const QString& Column, int FieldLength,
                                                bool AllowNulls, TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddNVarCharColumn(Column, FieldLength, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

void TSchemaChangeOperations::AddNVarCharColumn(const QString& Table, const QString& Column, int FieldLength,
                                                const QString& DefaultValue, bool AllowNulls, TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddNVarCharColumn(Column, FieldLength, DefaultValue, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

void TSchemaChangeOperations::AddFloatColumn(const QString& Table, const QString& Column, bool AllowNulls,
                                             TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddFloatColumn(Column, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

// As with float columns, no default reaches the builder, so AllowNulls = false suits only a table
// without rows on dialects that demand one.
void TSchemaChangeOperations::AddDateTimeColumn(const QString& Table, const QString& Column, bool AllowNulls,
                                                TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddDateTimeColumn(Column, AllowNulls);
  AddProbed(Table, Column, Query, q.GetQueryText());
}

// Unlike the Add methods, this one logs a refused change and returns normally, so the caller
// cannot tell from the call whether the column now exists. The probe stands outside the try block:
// a resource failure there rises directly.
void TSchemaChangeOperations::NewAutoIncrementColumn(const QString& Table, const QString& Column, TADOQuery& Query) {
  if (ColumnExists(Table, Column, Query)) return;
  try {
    TAlterTableQuery q(DT);
    q.SetTable(Table);
    q.AddAutoIncrementColumn(Column);
    UpgradeExecute(Query, q.GetQueryText(), true);
  } catch (const Exception& e) {
    Query.Close();
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("SQL ERROR: Unable to NewAutoIncrementColumn, with message: ") + e.Message());
  }
}

// Runs without a probe, so the column has to exist. On a server a failure rises; on the embedded
// warehouse it is dropped without a log line and the column keeps its declaration. SQLite does not
// enforce the length in a declared text type, so longer values fit there all the same.
void TSchemaChangeOperations::AlterNVarCharColumn(const QString& Table, const QString& Column, int FieldLength,
                                                  bool AllowNulls, TADOQuery& Query) {
  Query.Close();
  try {
    TAlterTableQuery q(DT);
    q.SetTable(Table);
    q.AlterNVarCharColumn(Column, FieldLength, AllowNulls);
    UpgradeExecute(Query, q.GetQueryText(), true);
  } catch (const Exception& e) {
    Query.Close();
    if (DT != dt_Access) throw;
    PassOnResourceFailure(e);
  }
}

// Follows the same rule as AlterNVarCharColumn: a server's refusal rises, the embedded warehouse's
// is passed over, since SQLite puts no declared limit on the length of binary values either.
void TSchemaChangeOperations::AlterVarBinaryColumn(const QString& Table, const QString& Column, int FieldLength,
                                                   bool AllowNulls, TADOQuery& Query) {
  Query.Close();
  try {
    TAlterTableQuery q(DT);
    q.SetTable(Table);
    q.AlterVarBinaryColumn(Column, FieldLength, AllowNulls);
    UpgradeExecute(Query, q.GetQueryText(), true);
  } catch (const Exception& e) {
    Query.Close();
    if (DT != dt_Access) throw;
    PassOnResourceFailure(e);
  }
}

// Runs without a probe, and a failure rises. On dt_Access the new column is an integer one with
// default 0 that allows nulls, whatever the old column's type, and no values are copied across;
// code that reads the new name there must not expect the old contents.
void TSchemaChangeOperations::RenameColumn(const QString& Table, const QString& OldColumn, const QString& NewColumn,
                                           TADOQuery& Query) {
  const QString table = Bracketed(Table);
  const QString oldColumn = Bracketed(OldColumn);
  const QString newColumn = Bracketed(NewColumn);
  Query.Close();
  QString text;
  switch (DT) {
    case dt_Access: {
      LogMessage(QStringLiteral("SQL WARNING: It's not possible to Rename a table column in Access. The new column is "
                                "created (and the old column is left as it was)"));
      TAlterTableQuery q(DT);
      q.SetTable(Table);
      q.AddIntegerColumn(NewColumn, 0, true);
      text = q.GetQueryText();
      break;
    }
    case dt_SqlServer:
      text = QStringLiteral("EXEC sp_rename 'dbo.") + table + u'.' + oldColumn + QStringLiteral("', '") + newColumn +
             QStringLiteral("', 'COLUMN'");
      break;
    default:
      text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME COLUMN ") + oldColumn +
             QStringLiteral(" to ") + newColumn;
      break;
  }
  UpgradeExecute(Query, text, true);
}

// Nothing checks that the column exists and nothing catches the failure, so dropping a column
// twice ends the step with an exception.
void TSchemaChangeOperations::DropColumn(const QString& Table, const QString& Column, TADOQuery& Query) {
  TAlterTableQuery q(DT);
  q.SetTable(Table);
  q.AddDropColumn(Bracketed(Column));
  UpgradeExecute(Query, q.GetQueryText(), true);
}

// The index is named after the column: DocumentID gives IX_DocumentID. Names have to arrive
// without brackets, because the texts for dt_Access and dt_SqlServer add their own. A failure
// rises, unlike in CreateNonClusteredIndex.
void TSchemaChangeOperations::CreateIndex(const QString& Table, const QString& Column, TADOQuery& Query) {
  QString text;
  switch (DT) {
    case dt_Access:
      text = QStringLiteral("CREATE INDEX [IX_%1] ON [%2] ([%1])").arg(Column, Table);
      break;
    case dt_SqlServer:
      text = QStringLiteral("CREATE NONCLUSTERED INDEX [IX_%1] ON [dbo].[%2] ([%1])").arg(Column, Table);
      break;
    default:
      text = QStringLiteral("CREATE INDEX IX_%1 ON %2 (%1)").arg(Column, Table);
      break;
  }
  UpgradeExecute(Query, text, true);
}

// Does nothing on other dialects and leaves the query untouched there. Columns goes between the
// parentheses as written, so it can be a list such as "[DocumentID], [Year]", and the caller has
// to bracket names with spaces. A refused index is logged and the upgrade goes on without it.
void TSchemaChangeOperations::CreateNonClusteredIndex(const QString& IndexName, const QString& Table,
                                                      const QString& Columns, TADOQuery& Query) {
  if (DT != dt_SqlServer) return;
  try {
    UpgradeExecute(Query, QStringLiteral("CREATE NONCLUSTERED INDEX [%1] ON [dbo].[%2] (%3)").arg(IndexName, Table, Columns),
                   true);
  } catch (const Exception& e) {
    Query.Close();
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("SQL ERROR: Unable to CREATE NONCLUSTERED INDEX '") + IndexName + QStringLiteral("' on table '") +
               Table + QStringLiteral("' with message: ") + e.Message());
  }
  Query.Close();
}

// Spaces and no-break spaces are removed so that the key name needs no quoting on their account:
// table "GL Lines" with column "Line ID" gives PK_GLLines_LineID. Code that drops a key made by
// SetPrimaryKey has to build the name the same way.
QString TSchemaChangeOperations::PrimaryKeyName(const QString& Table, const QString& Column) {
  QString name = QStringLiteral("PK_") + Table + u'_' + Column;
  name.remove(u' ');
  name.remove(QChar(0x00A0));
  return name;
}

// Takes the plain names, as the key name is derived from them and the bracketed texts add their
// own brackets. A refusal, for instance because of duplicate values in the column, is only logged,
// and the table then stays without this key.
void TSchemaChangeOperations::SetPrimaryKey(const QString& Table, const QString& Column, TADOQuery& Query) {
  const QString key = PrimaryKeyName(Table, Column);
  QString text;
  switch (DT) {
    case dt_Access:
      text = QStringLiteral("ALTER TABLE [%1] ADD CONSTRAINT [%2] PRIMARY KEY ([%3])").arg(Table, key, Column);
      break;
    case dt_SqlServer:
      text = QStringLiteral("ALTER TABLE [dbo].[%1] ADD CONSTRAINT [%2] PRIMARY KEY ([%3])").arg(Table, key, Column);
      break;
    default:
      text = QStringLiteral("ALTER TABLE %1  ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(Table, key, Column);
      break;
  }
  try {
    UpgradeExecute(Query, text, true);
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("SQL ERROR: SetPrimaryKey failed on table '") + Table + QStringLiteral("', column '") + Column +
               QStringLiteral("' with message: ") + e.Message());
  }
}

// The dialects differ in how the index is tied to its table: named after ON, as table.index,
// through ALTER TABLE, or by the index name alone. A missing index is logged and not raised, so
// the step can be repeated.
void TSchemaChangeOperations::DropIndex(const QString& Table, const QString& IndexName, TADOQuery& Query) {
  const QString table = Bracketed(Table);
  const QString index = Bracketed(IndexName);
  Query.Close();
  QString text;
  switch (DT) {
    case dt_Access:
      text = QStringLiteral("DROP INDEX ") + index + QStringLiteral(" ON ") + table;
      break;
    case dt_SqlServer:
      text = QStringLiteral("DROP INDEX ") + table + u'.' + index;
      break;
    case dt_MySQL:
      text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP INDEX ") + index;
      break;
    default:
      text = QStringLiteral("DROP INDEX ") + index;
      break;
  }
  try {
    UpgradeExecute(Query, text, true);
  } catch (const Exception& e) {
    Query.Close();
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("SQL ERROR: DROP INDEX failed on table ") + table + QStringLiteral(", index ") + index +
               QStringLiteral(" with message: ") + e.Message());
  }
  Query.Close();
}

// MySQL has one unnamed primary key per table, so ConstraintName plays no part in its statement.
// On dt_Access the key is looked for under two names in turn, first PrimaryKey and then the given
// one.
void TSchemaChangeOperations::DropPrimaryKey(const QString& Table, const QString& ConstraintName, TADOQuery& Query) {
  const QString table = Bracketed(Table);
  const QString constraint = Bracketed(ConstraintName);
  Query.Close();
  QString text;
  switch (DT) {
    case dt_Access:
      text = QStringLiteral("DROP INDEX PrimaryKey ON ") + table;
      break;
    case dt_MySQL:
      text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP PRIMARY KEY");
      break;
    default:
      text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP CONSTRAINT ") + constraint;
      break;
  }
  try {
    UpgradeExecute(Query, text, true);
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("SQL ERROR: Drop PrimaryKey failed on table ") + table + QStringLiteral(", column ") +
               constraint + QStringLiteral(" with message: ") + e.Message());
  }
  // Runs whether or not the first attempt worked, since its failure was only logged. As each
  // attempt logs its own refusal, an error line here does not prove that the key is still there.
  if (DT == dt_Access) DropIndex(Table, ConstraintName, Query);
}

// Moves detail rows from the master's old key to its new one. With a master row of old key 7 and
// new key 42, each detail row holding 7 gets 42; rows that match no old key stay as they are. It
// must run once per change of key: a second run would take the 42 for an old key and could move
// the row again.
void TSchemaChangeOperations::CopyColumnValues(const QString& MasterTable, const QString& NewKeyColumn,
                                               const QString& OldKeyColumn, const QString& DetailTable,
                                               const QString& ForeignKeyColumn, TADOQuery& Query) {
  const QString master = Bracketed(MasterTable), newKey = Bracketed(NewKeyColumn), oldKey = Bracketed(OldKeyColumn),
                detail = Bracketed(DetailTable), foreign = Bracketed(ForeignKeyColumn);
  UpgradeExecute(Query,
                 QStringLiteral("UPDATE b    SET b.") + foreign + QStringLiteral(" = a.") + newKey + QStringLiteral(" ") +
                     QStringLiteral("  FROM ") + detail + QStringLiteral(" b ") + QStringLiteral("  JOIN ") + master +
                     QStringLiteral(" a on b.") + foreign + QStringLiteral(" = a.") + oldKey,
                 true);
}

// Empty means "not known": another dialect, no such column, a column without a collation, or a
// failed read, which is logged. The names are compared with catalogue values, so they have to come
// without brackets.
QString TSchemaChangeOperations::GetCollation(const QString& aTable, const QString& aColumn, TADOQuery& Query) {
  QString result;
  if (DT != dt_SqlServer) return result;
  try {
    const QString text = QStringLiteral(
                             "SELECT TOP 1 COLLATION_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '%1' AND "
                             "COLUMN_NAME = '%2'")
                             .arg(aTable, aColumn);
    TEngineWarehouseDataModule::LogQuery(text);
    if (UpgradeOpen(Query, text) && !Query.IsEmpty()) result = Query.Fields(0).AsString();
  } catch (const Exception& e) {
    Query.Close();
    PassOnResourceFailure(e);
    LogMessage(QStringLiteral("Error in UpdateDatabaseStructure: GetCollation(aTable = '") + aTable +
               QStringLiteral("', aColumn = '") + aColumn + QStringLiteral("') with message: ") + e.Message());
    result.clear();
  }
  Query.Close();
  return result;
}

// Finds the default constraint (type D) on a column. SQL Server makes up a name for one declared
// without, and refuses to drop the column while it exists, so the name has to be looked up first.
// The read uses a pooled query of its own and leaves the caller's alone. There is no check of the
// dialect: where these catalogue tables do not exist, the failure is logged and the result is
// empty.
QString TSchemaChangeOperations::GetConstraintName(const QString& Table, const QString& Column) {
  QString result;
  TWarehouseQuery* q = M.FindAvailableGenericQuery();
  try {
    const QString text = TQuery::FormatQuery(
        QStringLiteral("SELECT c_obj.name AS CONSTRAINT_NAME FROM sysobjects c_obj JOIN sysobjects t_obj on c_obj.parent_obj "
                       "= t_obj.id JOIN sysconstraints con on c_obj.id  = con.constid JOIN syscolumns col on t_obj.id = "
                       "col.id AND con.colid = col.colid WHERE c_obj.xtype = ") +
            TQueryField::FormatQueryStringValue(QStringLiteral("D"), DT) + QStringLiteral(" AND t_obj.name = ") +
            TQueryField::FormatQueryStringValue(Table, DT) + QStringLiteral(" AND col.name = ") +
            TQueryField::FormatQueryStringValue(Column, DT),
        DT);
    TEngineWarehouseDataModule::LogQuery(text);
    if (UpgradeOpen(*q, text) && !q->Eof()) result = q->Fields(0).AsString();
  } catch (const Exception& e) {
    q->Close();
    PassOnResourceFailure(e);
    result.clear();
    LogMessage(QStringLiteral("Unable to Get ConstraintName, with message: ") + e.Message());
  }
  // Reached with and without a failure. The pool hands out queries that are not open, so one left
  // open here would stay taken.
  q->Close();
  return result;
}
