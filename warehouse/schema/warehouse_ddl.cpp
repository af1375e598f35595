#include "warehouse/schema/warehouse_ddl.h"

#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query_field.h"

#include <type_traits>

namespace {

// The create builder refuses names longer than this; such a column and every column after it
// are added by ALTER TABLE, which keeps the order of the columns.
constexpr int kMaxCreateColumnName = 30;

// Adds the column to the create or the alter builder. The two differ only where a column cannot
// be added the same way later: a decimal's default goes to the create builder as a number and to
// the alter builder as its text, a byte column cannot be added later at all, and the binary
// column that only SQL Server has is a blob elsewhere in a created table (the alter builder
// handles the dialects itself).
template <class TBuilder>
void AddColumn(TBuilder& q, const QString& table, const TWarehouseColumn& c, TDatabaseType dt) {
  constexpr bool kCreate = std::is_same_v<TBuilder, TCreateTableQuery>;
  const QString name = QString::fromLatin1(c.Name);
  const TWarehouseColumnType type = ParseWarehouseColumnType(QString::fromLatin1(c.Type));
  const QString def = c.Default ? QString::fromLatin1(c.Default) : QString();
  switch (type.Kind) {
    case TWarehouseColumnKind::Integer:
      if (c.Default)
        q.AddIntegerColumn(name, def.toInt(), c.Nullable);
      else
        q.AddIntegerColumn(name, c.Nullable);
      break;
    case TWarehouseColumnKind::VarChar:
      q.AddVarCharColumn(name, type.Length, c.Nullable);
      break;
    case TWarehouseColumnKind::NVarChar:
      if (type.Length == -1 && dt != dt_SqlServer)
        q.AddNTextColumn(name, c.Nullable);
      else if (c.Default)
        q.AddNVarCharColumn(name, type.Length, def == QLatin1String("''") ? QString() : def, c.Nullable);
      else
        q.AddNVarCharColumn(name, type.Length, c.Nullable);
      break;
    case TWarehouseColumnKind::Float:
      q.AddFloatColumn(name, c.Nullable);
      break;
    case TWarehouseColumnKind::Decimal:
      if (!c.Default)
        q.AddDecimalColumn(name, type.Length, type.Scale, c.Nullable);
      else if constexpr (kCreate)
        q.AddDecimalColumn(name, type.Length, type.Scale, def.toDouble(), c.Nullable);
      else
        q.AddDecimalColumn(name, type.Length, type.Scale, def, c.Nullable);
      break;
    case TWarehouseColumnKind::DateTime:
      q.AddDateTimeColumn(name, c.Nullable);
      break;
    case TWarehouseColumnKind::Byte:
      if constexpr (kCreate)
        q.AddByteColumn(name, c.Nullable);
      else
        throw Exception(QStringLiteral("Column \"%1\" of type byte cannot be added to %2").arg(name, table));
      break;
    case TWarehouseColumnKind::Xml:
      // Only SQL Server has the xml column; elsewhere the column is long Unicode text.
      if (dt == dt_SqlServer)
        q.AddXmlColumn(name, c.Nullable);
      else
        q.AddNTextColumn(name, c.Nullable);
      break;
    case TWarehouseColumnKind::UniqueIdentifier:
      q.AddUniqueIdentifierColumn(name, c.Nullable);
      break;
    case TWarehouseColumnKind::VarBinary:
      if constexpr (kCreate) {
        if (dt != dt_SqlServer) {
          q.AddBlobColumn(name, c.Nullable);
          break;
        }
      }
      q.AddVarBinaryColumn(name, type.Length, c.Nullable);
      break;
    case TWarehouseColumnKind::AutoIncrement:
      q.AddAutoIncrementColumn(name);
      break;
  }
}

void AddCreateColumn(TCreateTableQuery& q, const TWarehouseColumn& c, TDatabaseType dt) {
  AddColumn(q, QString(), c, dt);
}

QString AlterColumnText(const QString& table, const TWarehouseColumn& c, TDatabaseType dt) {
  TAlterTableQuery q(dt);
  q.SetTable(table);
  AddColumn(q, table, c, dt);
  return q.GetQueryText();
}

QString Field(const QString& name, TDatabaseType dt) { return TQueryField::FormatQueryFieldName(name, dt); }

QStringList KeyColumns(const char* columns) {
  QStringList list = QString::fromLatin1(columns).split(u',');
  for (auto& s : list) s = s.trimmed();
  return list;
}

QString ColumnList(const QStringList& columns, TDatabaseType dt, bool ascending) {
  QStringList parts;
  for (const auto& c : columns) parts << (ascending ? Field(c, dt) + QLatin1String(" ASC") : Field(c, dt));
  return parts.join(QLatin1String(", "));
}

bool HasAutoIncrement(const TWarehouseTable& t, unsigned layout) {
  for (const auto& c : t.Columns)
    if ((c.Dialects & layout) &&
        ParseWarehouseColumnType(QString::fromLatin1(c.Type)).Kind == TWarehouseColumnKind::AutoIncrement)
      return true;
  return false;
}

QString IndexText(const TWarehouseTable& t, const TWarehouseIndex& ix, TDatabaseType dt, unsigned layout) {
  const QString table = TQueryField::FormatQueryTableName(QString::fromLatin1(t.Name), dt);
  const QStringList cols = KeyColumns(ix.Columns);
  QString name = QString::fromLatin1(dt == dt_Oracle && ix.OracleName ? ix.OracleName : ix.Name ? ix.Name : "");
  if (ix.Kind == TWarehouseIndexKind::PrimaryKey) {
    QString text = QLatin1String("ALTER TABLE ") + table + QLatin1String(" ADD ");
    if (!name.isEmpty()) text += QLatin1String("CONSTRAINT ") + Field(name, dt) + u' ';
    text += QLatin1String("PRIMARY KEY ");
    if (dt == dt_SqlServer && ix.Clustered) text += QLatin1String("CLUSTERED ");
    return text + u'(' + ColumnList(cols, dt, false) + u')';
  }
  const bool unique = ix.Kind == TWarehouseIndexKind::UniqueIndex;
  QString text = QLatin1String(unique ? "CREATE UNIQUE " : "CREATE ");
  if (dt == dt_SqlServer) text += QLatin1String(ix.Clustered ? "CLUSTERED " : "NONCLUSTERED ");
  text += QLatin1String("INDEX ") + Field(name, dt) + QLatin1String(" ON ") + table + QLatin1String(" (") +
          ColumnList(cols, dt, dt != dt_Oracle) + u')';
  if (dt == dt_SqlServer && ix.Include) {
    QStringList include;
    if (QLatin1String(ix.Include) == QLatin1String("*")) {
      for (const auto& c : t.Columns)
        if ((c.Dialects & layout) && !cols.contains(QString::fromLatin1(c.Name))) include << QString::fromLatin1(c.Name);
    } else {
      include = KeyColumns(ix.Include);
    }
    text += QLatin1String(" INCLUDE (") + ColumnList(include, dt, false) + u')';
  }
  if (dt == dt_Access && unique) text += QLatin1String(" WITH DISALLOW NULL");
  return text;
}

unsigned CheckedLayout(TDatabaseType dt) {
  const unsigned layout = WarehouseDialectOf(dt);
  if (layout == 0)
    throw Exception(QStringLiteral("No warehouse layout of schema version %1 for this database type")
                        .arg(WarehouseSchemaVersion));
  return layout;
}

// The statements of one table as the layout of one system has it, written for the system dt.
QStringList TableStatements(const TWarehouseTable& t, TDatabaseType dt, unsigned bit, bool baseOnly) {
  QStringList result;
  if (!(t.Dialects & bit)) return result;
  const QString tableName = QString::fromLatin1(t.Name);
  TCreateTableQuery create(dt);
  create.SetTable(tableName);
  QStringList alters;
  const TWarehouseColumn* idColumn = nullptr;
  for (const auto& column : t.Columns) {
    const TWarehouseColumn* c = &column;
    // Before the first step every system has the base columns in their first form.
    const bool wanted = baseOnly ? c->Version == BaseColumnVersion && ((c->Dialects & bit) || c->Dialects == wdNotSqlServer)
                                 : (c->Dialects & bit) != 0;
    if (!wanted) continue;
    if (!idColumn && ParseWarehouseColumnType(QString::fromLatin1(c->Type)).Kind == TWarehouseColumnKind::AutoIncrement)
      idColumn = c;
    if (alters.isEmpty() && static_cast<int>(qstrlen(c->Name)) <= kMaxCreateColumnName)
      AddCreateColumn(create, *c, dt);
    else
      alters << AlterColumnText(tableName, *c, dt);
  }
  result << create.GetQueryText();
  result << alters;
  if (dt == dt_Oracle && t.OracleSequence && !baseOnly) {
    const QString id = idColumn ? QString::fromLatin1(idColumn->Name) : QStringLiteral("ID");
    result << create.GetAutoIncrementOracleSequence() << create.GetAutoIncrementOracleTrigger(id);
  }
  if (baseOnly) return result;
  for (const auto& ix : t.Indexes) {
    if (!(ix.Dialects & bit)) continue;
    // On Oracle and MySQL the create builder already makes the auto-increment column the
    // table's key, and so does the SQLite file behind the Access dialect; a second key statement
    // would fail there.
    if (dt != dt_SqlServer && ix.Kind == TWarehouseIndexKind::PrimaryKey && HasAutoIncrement(t, bit)) continue;
    result << IndexText(t, ix, dt, bit);
  }
  return result;
}

}  // namespace

QStringList WarehouseCreateTableStatements(const TWarehouseTable& Table, TDatabaseType DatabaseType) {
  return TableStatements(Table, DatabaseType, CheckedLayout(DatabaseType), false);
}

QStringList WarehouseCreateStatements(TDatabaseType DatabaseType) {
  return WarehouseCreateStatementsInLayout(DatabaseType, DatabaseType);
}

QStringList WarehouseCreateStatementsInLayout(TDatabaseType DatabaseType, TDatabaseType Layout) {
  const unsigned bit = CheckedLayout(Layout);
  QStringList result;
  for (const auto& t : WarehouseTables()) result << TableStatements(t, DatabaseType, bit, false);
  return result;
}

QStringList WarehouseBaseTableStatements(TDatabaseType DatabaseType) {
  // Before the first step every system holds the same base columns in their first form; the
  // systems without a layout of their own take those of Access.
  const unsigned own = WarehouseDialectOf(DatabaseType);
  const unsigned bit = own ? own : static_cast<unsigned>(wdAccess);
  QStringList result;
  for (const auto& t : WarehouseTables())
    if (t.BaseTable) result << TableStatements(t, DatabaseType, bit, true);
  return result;
}
