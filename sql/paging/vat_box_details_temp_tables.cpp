#include "sql/paging/vat_box_details_temp_tables.h"

#include "sql/query.h"

namespace {

QString WithSession(const QString& name, const QString& sessionID) {
  return sessionID.isEmpty() ? name : name + u'_' + sessionID;
}

}  // namespace

// --- Access ----------------------------------------------------------------------------------

TVATBoxDetailsTempTableOnAccess::TVATBoxDetailsTempTableOnAccess(TADOQuery* AdoQuery, const QString& SessionID,
                                                                 const TVATBoxDetailsSelection& Selection)
    : TVATBoxDetailsTempTableBase(AdoQuery, Selection) {
  FTableName = WithSession(QStringLiteral("VATBOXDETAILS_54"), SessionID);
}

void TVATBoxDetailsTempTableOnAccess::CreateTable() { CreateTableOnAccess(GetCreateTableSQL()); }

QStringList TVATBoxDetailsTempTableOnAccess::GetLoadTableStatements() const {
  return {QStringLiteral("Insert into ") + FTableName + ColumnList() + TQuery::FormatQuery(FQuery, _dbType)};
}

// --- DB2 -------------------------------------------------------------------------------------

TVATBoxDetailsTempTableOnDB2::TVATBoxDetailsTempTableOnDB2(TADOQuery* AdoQuery, const QString& SessionID,
                                                           const TVATBoxDetailsSelection& Selection)
    : TVATBoxDetailsTempTableBase(AdoQuery, Selection) {
  FTableName = WithSession(QStringLiteral("SESSION.VATBoxDetailsPaging"), SessionID);
}

void TVATBoxDetailsTempTableOnDB2::CreateTable() { CreateTableOnDB2(GetCreateTableSQL()); }

QStringList TVATBoxDetailsTempTableOnDB2::GetLoadTableStatements() const {
  return {TQuery::FormatQuery(QStringLiteral("Insert into ") + FTableName + ColumnList() + FQuery, dt_DB2)};
}

// --- Oracle ----------------------------------------------------------------------------------

TVATBoxDetailsTempTableOnOracle::TVATBoxDetailsTempTableOnOracle(TADOQuery* AdoQuery, const QString& SessionID,
                                                                 const TVATBoxDetailsSelection& Selection)
    : TVATBoxDetailsTempTableBase(AdoQuery, Selection), FSessionID(SessionID) {
  FTableName = (QStringLiteral("VATBOX_") + FSessionID).left(30);
}

void TVATBoxDetailsTempTableOnOracle::CreateTable() { CreateTableOnOracle(GetCreateTableSQL()); }

QStringList TVATBoxDetailsTempTableOnOracle::GetLoadTableStatements() const {
  QString select = TQuery::FormatQuery(FQuery, dt_Oracle);
  const int at = select.indexOf(QLatin1String("SELECT"));
  if (at >= 0)
    select.replace(at, 6, QStringLiteral("SELECT row_number() over (order by Invoice_Properties.Invoice_Number), "));
  return {QStringLiteral("Delete from ") + FTableName, QStringLiteral("Insert into ") + FTableName + u' ' + select};
}

// --- SQL Server ------------------------------------------------------------------------------

TVATBoxDetailsTempTableOnSqlServer::TVATBoxDetailsTempTableOnSqlServer(TADOQuery* AdoQuery, const QString&,
                                                                       const TVATBoxDetailsSelection& Selection)
    : TVATBoxDetailsTempTableBase(AdoQuery, Selection) {
  FTableName = QStringLiteral("#VATBoxDetails");
}

std::shared_ptr<TVATBoxDetailsTempTableOnSqlServer> TVATBoxDetailsTempTableOnSqlServer::CreateWithTableName(
    TADOQuery* AdoQuery, const TVATBoxDetailsSelection& Selection, const QString& TableName) {
  auto table = std::make_shared<TVATBoxDetailsTempTableOnSqlServer>(AdoQuery, QString(), Selection);
  table->FTableName = TableName;
  table->Initialize();
  return table;
}

void TVATBoxDetailsTempTableOnSqlServer::CreateTable() { CreateTableOnSqlServer(GetCreateTableSQL()); }

QStringList TVATBoxDetailsTempTableOnSqlServer::GetLoadTableStatements() const {
  return {QStringLiteral("Insert into ") + FTableName + ColumnList() + TQuery::FormatQuery(FQuery, dt_SqlServer)};
}

// --- SQL Server with the server-side export ----------------------------------------------------

TVATBoxDetailsTempTableOnSqlServer2005::TVATBoxDetailsTempTableOnSqlServer2005(TADOQuery* AdoQuery, const QString&,
                                                                               const TVATBoxDetailsSelection& Selection)
    : TVATBoxDetailsTempTableBase(AdoQuery, Selection) {
  FTableName = QStringLiteral("#VATBoxDetails");
}

void TVATBoxDetailsTempTableOnSqlServer2005::CreateTable() { CreateTableOnSqlServer(GetCreateTableSQL()); }

QStringList TVATBoxDetailsTempTableOnSqlServer2005::GetLoadTableStatements() const {
  return {QStringLiteral("Insert into ") + FTableName + u' ' + TQuery::FormatQuery(FQuery, dt_SqlServer)};
}

QString TVATBoxDetailsTempTableOnSqlServer2005::GetExportSQL() {
  // The engine writes numbers with "." as its decimal separator.
  return QStringLiteral("select VATBoxDetails from dbo.VATBoxDetailsExport('.')");
}

void TVATBoxDetailsTempTableOnSqlServer2005::ExtractAll(QStringList* ExtractedData, QChar) {
  if (!ExtractedData) return;
  TADOQuery& q = Query();
  TQueryCloser closer(q);
  q.Close();
  q.SetSQL(GetExportSQL());
  q.Open();
  q.First();
  for (int r = 0; r < q.RecordCount(); ++r) {
    *ExtractedData << q.Fields(0).AsString();
    q.Next();
  }
}
