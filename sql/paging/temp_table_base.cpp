#include "sql/paging/temp_table_base.h"

#include <QSqlDatabase>

#include "foundation/engine_registry.h"
#include "platform/exception.h"

TTempTableBase::TTempTableBase(TADOQuery* AdoQueryInSession)
    : FAdoQueryInSession(AdoQueryInSession), _dbType(GetConfiguredDatabaseType()) {}

TADOQuery& TTempTableBase::Query() const {
  if (!FAdoQueryInSession) throw Exception(QStringLiteral("The temporary table has no query object"));
  return *FAdoQueryInSession;
}

void TTempTableBase::Initialize() {
  CreateTable();
  LoadTable();
}

void TTempTableBase::BeforeFormattingPageProcessing(TADOQuery&) {}

void TTempTableBase::Execute(const QString& SQL) {
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(SQL);
  q.ExecSQL();
}

void TTempTableBase::ExecuteAll(const QStringList& Statements) {
  for (const QString& sql : Statements) Execute(sql);
}

QString TTempTableBase::GetPageSQL(const QString& TableName, int PageNumber, int LinesPerPage) {
  const qint64 first = (static_cast<qint64>(PageNumber) - 1) * LinesPerPage;
  const qint64 last = static_cast<qint64>(PageNumber) * LinesPerPage;
  return QStringLiteral("Select * from ") + TableName + QStringLiteral(" WHERE ID > ") + QString::number(first) +
         QStringLiteral(" AND ID <= ") + QString::number(last) + QStringLiteral("  Order by ID");
}

QString TTempTableBase::GetOracleDropTableSQL(const QString& TableName) {
  const QString name = TableName.toUpper();
  return QStringLiteral(
             "declare tableCount number := 0;  begin select count(*) into tableCount from all_tables "
             "where TABLE_NAME = '") +
         name + QStringLiteral("' AND OWNER = 'PELMO'; ") + u' ' + QStringLiteral("if tableCount > 0 then ") + u' ' +
         QStringLiteral(" execute immediate 'drop table ") + name + QStringLiteral("';") + u' ' +
         QStringLiteral("end if; ") + QStringLiteral("end;");
}

QString TTempTableBase::GetSqlServerCreateTableSQL(const QString& TableName, const QString& CreateTableSQL) {
  return QStringLiteral("if object_id('tempdb..") + TableName + QStringLiteral("') is not null ") +
         QStringLiteral("drop table ") + TableName + QStringLiteral("  ") + CreateTableSQL;
}

bool TTempTableBase::DropTableWhenListed(TADOQuery& Query, const QString& TableName) {
  Query.Close();
  TADOConnection* connection = Query.Connection();
  if (!connection) throw Exception(QStringLiteral("The temporary table has no connection"));
  const QString unqualified = TableName.mid(TableName.lastIndexOf(u'.') + 1);
  bool listed = false;
  for (const QString& name : connection->Database().tables(QSql::Tables)) {
    if (name.compare(TableName, Qt::CaseInsensitive) == 0 || name.compare(unqualified, Qt::CaseInsensitive) == 0) {
      listed = true;
      break;
    }
  }
  if (!listed) return false;
  TQueryCloser closer(Query);
  Query.SetSQL(QStringLiteral("DROP TABLE ") + TableName);
  Query.ExecSQL();
  return true;
}

void TTempTableBase::CreateTableOnAccess(const QString& CreateTableSQL) {
  DropTableWhenListed(Query(), GetTableName());
  Execute(CreateTableSQL);
}

void TTempTableBase::CreateTableOnDB2(const QString& CreateTableSQL) { CreateTableOnAccess(CreateTableSQL); }

void TTempTableBase::CreateTableOnOracle(const QString& CreateTableSQL) {
  Execute(GetOracleDropTableSQL(GetTableName()));
  Execute(CreateTableSQL);
}

void TTempTableBase::CreateTableOnSqlServer(const QString& CreateTableSQL) {
  Execute(GetSqlServerCreateTableSQL(GetTableName(), CreateTableSQL));
}

void TTempTableBase::GetPage(int PageNumber, int LinesPerPage, QStringList& PageResults, QChar FieldDelimiter,
                             int& LineCount) {
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(GetPageSQL(GetTableName(), PageNumber, LinesPerPage));
  q.Open();
  BeforeFormattingPageProcessing(q);
  LineCount = q.RecordCount();
  GetExportDataFormatter().FormatPage(q, PageResults, _dbType, FieldDelimiter);
}

int TTempTableBase::GetRecordCount() {
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(QStringLiteral("SELECT count(*) from ") + GetTableName());
  q.Open();
  if (q.RecordCount() < 1) return 0;
  q.First();
  return q.Fields(0).AsInteger();
}

void TTempTableBase::ExtractAll(QStringList* ExtractedData, QChar FieldDelimiter) {
  if (!ExtractedData) return;
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(QStringLiteral("Select * from ") + GetTableName() + QStringLiteral(" order by ID"));
  q.Open();
  GetExportDataFormatter().FormatPage(q, *ExtractedData, _dbType, FieldDelimiter);
}

void TTempTableBase::SummateAll(QStringList& SummatedData, QChar FieldDelimiter) {
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  const QString sql = GetSummationSQL();
  if (sql.isEmpty()) {
    GetExportDataFormatter().FormatSummationRow(nullptr, SummatedData, _dbType, FieldDelimiter);
    return;
  }
  q.SetSQL(sql);
  q.Open();
  GetExportDataFormatter().FormatSummationRow(&q, SummatedData, _dbType, FieldDelimiter);
}
