#include "warehouse/schema/upgrade_support.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "platform/own_pattern.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QRegularExpression>
#include <QVariant>

namespace {

TUpgradeStatementRecorder* gRecorder = nullptr;

struct ParsedType {
  QString kind;
  int a = 0;
  int b = 0;
};

ParsedType Parse(const char* type) {
  static const TOwnPattern re(QStringLiteral("^([a-z\\-]+)(?:\\((MAX|-?\\d+)(?:,(\\d+))?\\))?$"));
  const auto m = re.Match(QString::fromLatin1(type));
  if (!m.hasMatch()) throw Exception(QStringLiteral("Unknown column type in an upgrade step: ") + QLatin1String(type));
  ParsedType t;
  t.kind = m.captured(1);
  if (m.capturedLength(2) > 0) t.a = m.captured(2) == QLatin1String("MAX") ? -1 : m.captured(2).toInt();
  if (m.capturedLength(3) > 0) t.b = m.captured(3).toInt();
  return t;
}

template <class Builder>
void AddTo(Builder& q, const TUpgradeColumn& c) {
  constexpr bool create = std::is_same_v<Builder, TCreateTableQuery>;
  const QString name = QString::fromLatin1(c.Name);
  const ParsedType t = Parse(c.Type);
  const QString def = c.Default ? QString::fromUtf8(c.Default) : QString();
  if (t.kind == QLatin1String("integer")) {
    if (c.Default)
      q.AddIntegerColumn(name, def.toInt(), c.Nullable);
    else
      q.AddIntegerColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("varchar")) {
    q.AddVarCharColumn(name, t.a, c.Nullable);
  } else if (t.kind == QLatin1String("nvarchar")) {
    if (c.Default)
      q.AddNVarCharColumn(name, t.a, def, c.Nullable);
    else
      q.AddNVarCharColumn(name, t.a, c.Nullable);
  } else if (t.kind == QLatin1String("ntext")) {
    q.AddNTextColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("float")) {
    q.AddFloatColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("datetime")) {
    q.AddDateTimeColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("decimal")) {
    if (c.Default) {
      if constexpr (create)
        q.AddDecimalColumn(name, t.a, t.b, def.toDouble(), c.Nullable);
      else
        q.AddDecimalColumn(name, t.a, t.b, def, c.Nullable);
    } else {
      q.AddDecimalColumn(name, t.a, t.b, c.Nullable);
    }
  } else if (t.kind == QLatin1String("xml")) {
    q.AddXmlColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("varbinary")) {
    q.AddVarBinaryColumn(name, t.a, c.Nullable);
  } else if (t.kind == QLatin1String("uniqueidentifier")) {
    q.AddUniqueIdentifierColumn(name, c.Nullable);
  } else if (t.kind == QLatin1String("auto-increment")) {
    q.AddAutoIncrementColumn(name);
  } else if constexpr (create) {
    if (t.kind == QLatin1String("byte"))
      q.AddByteColumn(name, c.Nullable);
    else if (t.kind == QLatin1String("blob"))
      q.AddBlobColumn(name, c.Nullable);
    else
      throw Exception(QStringLiteral("Unknown column type in an upgrade step: ") + QLatin1String(c.Type));
  } else {
    throw Exception(QStringLiteral("Column type cannot be added by ALTER TABLE: ") + QLatin1String(c.Type));
  }
}

}  // namespace

TUpgradeStatementRecorder::TUpgradeStatementRecorder() { gRecorder = this; }
TUpgradeStatementRecorder::~TUpgradeStatementRecorder() {
  if (gRecorder == this) gRecorder = nullptr;
}
TUpgradeStatementRecorder* TUpgradeStatementRecorder::Current() { return gRecorder; }

void UpgradeExecute(TADOQuery& Query, const QString& Text, bool Log) {
  Query.Close();
  Query.SetSQL(Text);
  if (Log) TEngineWarehouseDataModule::LogQuery(Text);
  if (gRecorder) {
    gRecorder->Statements << Text;
    return;
  }
  ExecuteAndClose(Query);
}

bool UpgradeOpen(TADOQuery& Query, const QString& Text) {
  Query.Close();
  Query.SetSQL(Text);
  if (gRecorder) return false;
  OpenClosingOnFailure(Query);
  return true;
}

void UpgradeOracleSequenceAndTrigger(TADOQuery& Query, const TCreateTableQuery& CreateQuery, const QString& IDColumn) {
  for (const QString& text : {CreateQuery.GetAutoIncrementOracleSequence(), CreateQuery.GetAutoIncrementOracleTrigger(IDColumn)})
    UpgradeExecute(Query, text, true);
}

namespace {

// The columns of a table as PRAGMA table_info gives them: name (1) and key position (5) among them;
// none where the file has no such table.
std::vector<std::vector<QVariant>> SqliteTableInfo(TEngineWarehouseDataModule& Module, const QString& Table) {
  return Module.EngineWarehouseConnection().NativeRows(QStringLiteral("PRAGMA table_info(\"") +
                                                       QString(Table).replace(u'"', QStringLiteral("\"\"")) +
                                                       QStringLiteral("\")"));
}

}  // namespace

bool UpgradeCatalogueHasColumn(TEngineWarehouseDataModule& Module, const QString& Table, const QString& Column) {
  if (gRecorder) return false;
  QString table = Table, column = Column;
  for (QString* name : {&table, &column})
    if (name->startsWith(u'[') && name->endsWith(u']')) *name = name->mid(1, name->size() - 2);
  for (const auto& row : SqliteTableInfo(Module, table))
    if (row[1].toString().compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool UpgradeSqliteTableHasPrimaryKey(TUpgradeStep& Step, const QString& Table) {
  if (Step.DT != dt_Access || gRecorder) return false;
  for (const auto& row : SqliteTableInfo(Step.Module, Table))
    if (row[5].toInt() != 0) return true;
  return false;
}

void UpgradeSqliteReleaseIdKey(TUpgradeStep& Step, const QString& Table) {
  if (Step.DT != dt_Access || gRecorder) return;
  TADOConnection& connection = Step.Module.EngineWarehouseConnection();
  const auto run = [&](const QString& sql) {
    TEngineWarehouseDataModule::LogQuery(sql);
    connection.NativeRows(sql);
  };
  const auto tables = connection.NativeRows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {Table});
  if (tables.empty()) throw Exception(QStringLiteral("No such table: ") + Table);
  const QString create = tables.front()[0].toString();
  QStringList indexes;
  for (const auto& row : connection.NativeRows(
           QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {Table}))
    indexes << row[0].toString();
  static const TOwnPattern key(
      QStringLiteral("(\"ID\"\\s+INTEGER)(\\s+CONSTRAINT\\s+\"(?:[^\"]|\"\")*\")?\\s+PRIMARY\\s+KEY(\\s+AUTOINCREMENT)?"),
      QRegularExpression::CaseInsensitiveOption);
  QString plain = key.Replace(create, QStringLiteral("\\1"));
  if (plain == create) return;
  const QString quoted = u'"' + QString(Table).replace(u'"', QStringLiteral("\"\"")) + u'"';
  const QString temp = u'"' + QString(Table).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("__rekey\"");
  static const TOwnPattern head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"(?:[^\"]|\"\")*\"|\\S+)"),
                                QRegularExpression::CaseInsensitiveOption);
  const auto m = head.Match(plain);
  if (!m.hasMatch()) throw Exception(QStringLiteral("Unexpected table definition: ") + create);
  plain.replace(m.capturedStart(1), m.capturedLength(1), temp);
  run(plain);
  run(QStringLiteral("INSERT INTO ") + temp + QStringLiteral(" SELECT * FROM ") + quoted);
  run(QStringLiteral("DROP TABLE ") + quoted);
  run(QStringLiteral("ALTER TABLE ") + temp + QStringLiteral(" RENAME TO ") + quoted);
  for (const QString& index : indexes) run(index);
}

QString UpgradeAddColumnText(const QString& Table, const TUpgradeColumn& Column, TDatabaseType DatabaseType) {
  TAlterTableQuery q(DatabaseType);
  q.SetTable(Table);
  AddTo(q, Column);
  return q.GetQueryText();
}

void UpgradeFillCreateBuilder(TCreateTableQuery& Builder, const std::vector<TUpgradeColumn>& Columns) {
  for (const auto& c : Columns) AddTo(Builder, c);
}

QVariant TUpgradeRow::Value(const QString& Column) const {
  for (const auto& [name, value] : Values)
    if (name.compare(Column, Qt::CaseInsensitive) == 0) return value;
  return QVariant();
}

std::vector<TUpgradeRow> UpgradeReadRows(TUpgradeStep& Step, const QString& Table, const std::vector<TUpgradeColumn>& Layout) {
  std::vector<TUpgradeRow> rows;
  TWarehouseQuery* q = Step.Module.FindAvailableGenericQuery();
  try {
    if (UpgradeOpen(*q, TQuery::FormatQuery(QStringLiteral("SELECT * FROM ") + TQueryField::FormatQueryTableName(Table, Step.DT),
                                            Step.DT))) {
      for (q->First(); !q->Eof(); q->Next()) {
        TUpgradeRow row;
        for (const auto& c : Layout) {
          const QString name = QString::fromLatin1(c.Name);
          const TADOField f = q->FindField(name);
          if (!f.IsValid() || f.IsNull()) continue;
          const QString kind = Parse(c.Type).kind;
          if (kind == QLatin1String("datetime"))
            row.Values.emplace_back(name, f.AsDateTime());
          else if (kind == QLatin1String("integer") || kind == QLatin1String("auto-increment") || kind == QLatin1String("byte"))
            row.Values.emplace_back(name, f.AsInteger());
          else if (kind == QLatin1String("float") || kind == QLatin1String("decimal"))
            row.Values.emplace_back(name, f.AsFloat());
          else
            row.Values.emplace_back(name, f.AsString());
        }
        rows.push_back(std::move(row));
      }
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
  return rows;
}

QString UpgradeInsertText(TDatabaseType DatabaseType, const QString& Table, const std::vector<TUpgradeColumn>& Layout,
                          const TUpgradeRow& Row, const std::vector<std::pair<QString, QVariant>>& Override) {
  TInsertQuery insert(Table, DatabaseType);
  for (const auto& c : Layout) {
    const QString name = QString::fromLatin1(c.Name);
    const QString kind = Parse(c.Type).kind;
    if (kind == QLatin1String("auto-increment")) continue;
    QVariant value = Row.Value(name);
    for (const auto& [column, v] : Override)
      if (column.compare(name, Qt::CaseInsensitive) == 0) value = v;
    if (!value.isValid()) continue;
    if (kind == QLatin1String("datetime"))
      insert.AddDateTimeField(name, value.toDouble());
    else if (kind == QLatin1String("integer") || kind == QLatin1String("byte"))
      insert.AddIntegerField(name, value.toInt());
    else if (kind == QLatin1String("float") || kind == QLatin1String("decimal"))
      insert.AddDoubleField(name, value.toDouble(), 8);
    else if (kind == QLatin1String("varchar"))
      insert.AddStringField(name, value.toString());
    else
      insert.AddUnicodeStringField(name, value.toString());
  }
  return insert.GetQueryText();
}

TUpgradeStep::TUpgradeStep(TUpgradeStepContext& C)
    : Context(C), Module(C.Module), Query(C.Query), DT(C.DatabaseType) {}

void TUpgradeStep::Exec(const QString& Sql) { UpgradeExecute(Query, TQuery::FormatQuery(Sql, DT), true); }

void TUpgradeStep::ExecRaw(const QString& Sql, bool Log) { UpgradeExecute(Query, Sql, Log); }

bool TUpgradeStep::ExecRawIgnoringFailure(const QString& Sql, bool Log) {
  try {
    UpgradeExecute(Query, Sql, Log);
    return true;
  } catch (const Exception& e) {
    // A statement that could not run for a cause outside it (no room, a full disk) says nothing
    // of the schema the step asks about.
    PassOnResourceFailure(e);
    return false;
  }
}

bool TUpgradeStep::ExecIgnoringFailure(const QString& Sql) {
  return ExecRawIgnoringFailure(TQuery::FormatQuery(Sql, DT), true);
}

bool TUpgradeStep::Probe(const QString& Sql, bool Raw) {
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  bool ok = false;
  try {
    ok = UpgradeOpen(*q, Raw ? Sql : TQuery::FormatQuery(Sql, DT));
  } catch (const Exception& e) {
    q->Close();
    PassOnResourceFailure(e);
    ok = false;
  }
  q->Close();
  return ok;
}

bool TUpgradeStep::ProbeColumn(const QString& Sql, const QString& Table, const QString& Column, bool Raw) {
  if (DT == dt_Access) return UpgradeCatalogueHasColumn(Module, Table, Column);
  return Probe(Sql, Raw);
}

void TUpgradeStep::AddColumns(const QString& Table, std::initializer_list<TUpgradeColumn> Columns) {
  for (const auto& c : Columns) ExecRaw(UpgradeAddColumnText(Table, c, DT));
}

QString TUpgradeStep::CreateTableText(const QString& Table, const std::vector<TUpgradeColumn>& Columns) const {
  TCreateTableQuery q(DT);
  q.SetTable(Table);
  UpgradeFillCreateBuilder(q, Columns);
  return q.GetQueryText();
}

void TUpgradeStep::CreateTable(const QString& Table, const std::vector<TUpgradeColumn>& Columns, bool OracleSequence) {
  TCreateTableQuery q(DT);
  q.SetTable(Table);
  UpgradeFillCreateBuilder(q, Columns);
  ExecRaw(q.GetQueryText());
  if (OracleSequence && DT == dt_Oracle) UpgradeOracleSequenceAndTrigger(Query, q, QStringLiteral("ID"));
}

void TUpgradeStep::OracleSequenceAndTrigger(const QString& Table, const QString& IDColumn) {
  if (DT != dt_Oracle) return;
  TCreateTableQuery q(DT);
  q.SetTable(Table);
  UpgradeOracleSequenceAndTrigger(Query, q, IDColumn);
}

void TUpgradeStep::Named(const QString& Name, const std::function<void()>& Body) {
  LogMessage(QStringLiteral("Start ") + Name);
  Body();
  LogMessage(QStringLiteral("Finished ") + Name);
}

void AddUpgradeStep(TUpgradeStepTable& Table, int Version, std::function<void(TUpgradeStep&)> Step) {
  Table.Add(Version, [Step = std::move(Step)](TUpgradeStepContext& c) {
    TUpgradeStep s(c);
    Step(s);
  });
}
