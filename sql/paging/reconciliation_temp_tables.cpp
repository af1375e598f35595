#include "sql/paging/reconciliation_temp_tables.h"

#include "sql/query.h"

namespace {

// The selected partner columns: supplier for purchases, customer for sales.
QString SalesPartner() {
  return QStringLiteral("CustomerName, CustomerCountry, CustomerVATNumber as PartnerVATNumber,");
}

// The insert and select of Access and SQL Server, which also fill the partner's invoice number
// and the original transaction date.
QString AccessStyleInsert(const QString& table, bool purchases, const QString& selectStart, const QString& amountsEnd) {
  QString sql = QStringLiteral("Insert into ") + table +
                QStringLiteral(" (InvoiceDate, InvoiceNumber, Partner, PartnerCountry, PartnerVATNumber, ");
  if (purchases) sql += QStringLiteral("PartnerInvoiceNumber, ");
  sql += QStringLiteral("Total, TotalExcl, TotalVAT, VATCodesUsed") +
         QStringLiteral(",TaxableBasisBoxesXML, VATBoxesXML, OriginalTransactionDate") + QStringLiteral(") ");
  sql += selectStart;
  sql += purchases ? QStringLiteral(
                         "SupplierName, SupplierCountry, SupplierVATNumber as PartnerVATNumber, "
                         "SupplierInvoiceNumber, ")
                   : SalesPartner();
  sql += QStringLiteral(
             "Total, TaxableBasis, VAT, ProducedByVATCode, TaxableBasisBoxesXML, VATBoxesXML, "
             "OriginalTransactionDate") +
         amountsEnd;
  return sql;
}

const QString kServerSelectStart =
    QStringLiteral("SELECT  [Invoice Properties].[Invoice Date], [Invoice Properties].[Invoice Number], ");
const QString kServerAmounts =
    QStringLiteral("Total, TaxableBasis, VAT, ProducedByVATCode, TaxableBasisBoxesXML, VATBoxesXML ");

}  // namespace

// --- Access ----------------------------------------------------------------------------------

TReconciliationTempTableOnAccess::TReconciliationTempTableOnAccess(TADOQuery* AdoQuery, const QString& SessionID,
                                                                   const TReconciliationSelection& Selection)
    : TReconciliationTempTableBase(AdoQuery, Selection) {
  FTempTableName =
      SessionID.isEmpty() ? QStringLiteral("Reconciliation_63") : QStringLiteral("Reconciliation_63_") + SessionID;
  FOrderByClause = QStringLiteral("ORDER BY [Invoice Properties].[Invoice Number] ");
}

void TReconciliationTempTableOnAccess::CreateTableForDialect() { CreateTableOnAccess(GetCreateTableSQL()); }

QStringList TReconciliationTempTableOnAccess::GetLoadTableStatements() const {
  return {AccessStyleInsert(FTempTableName, IsPurchases(),
                            QStringLiteral("SELECT [Invoice Properties].[Invoice Date], [Invoice Properties].[Invoice "
                                           "Number], "),
                            QString()) +
          u' ' + FFromClause + u' ' + FWhereClause + u' ' + FGroupByClause + u' ' + FOrderByClause};
}

// --- DB2 -------------------------------------------------------------------------------------

TReconciliationTempTableOnDB2::TReconciliationTempTableOnDB2(TADOQuery* AdoQuery, const QString& SessionID,
                                                             const TReconciliationSelection& Selection)
    : TReconciliationTempTableBase(AdoQuery, Selection), FSessionID(SessionID) {
  FTempTableName = QStringLiteral("Recon_") + FSessionID;
  FOrderByClause = QStringLiteral("ORDER BY Invoice_Number ");
}

void TReconciliationTempTableOnDB2::CreateTableForDialect() { CreateTableOnDB2(GetCreateTableSQL()); }

QStringList TReconciliationTempTableOnDB2::GetLoadTableStatements() const {
  QString sql = QStringLiteral("Insert into ") + FTempTableName +
                QStringLiteral(" (InvoiceDate, InvoiceNumber, Partner, PartnerCountry, PartnerVATNumber, Total, ") +
                QStringLiteral("TotalExcl, TotalVAT, VATCodesUsed") +
                QStringLiteral(",TaxableBasisBoxesXML, VATBoxesXML") + QStringLiteral(") ");
  sql += kServerSelectStart;
  sql += IsPurchases() ? QStringLiteral("SupplierName, SupplierCountry, SupplierVATNumber as PartnerVATNumber, ")
                       : SalesPartner();
  sql += kServerAmounts + u' ' + FFromClause + u' ' + FWhereClause + u' ' + FOrderByClause;
  return {TQuery::FormatQuery(sql, dt_DB2)};
}

// --- Oracle ----------------------------------------------------------------------------------

TReconciliationTempTableOnOracle::TReconciliationTempTableOnOracle(TADOQuery* AdoQuery, const QString& SessionID,
                                                                   const TReconciliationSelection& Selection)
    : TReconciliationTempTableBase(AdoQuery, Selection), FSessionID(SessionID) {
  FTempTableName = (FFixedTempTableNamePrefix + u'_' + FSessionID).left(30);
  FOrderByClause = QStringLiteral("ORDER BY InvoiceNumber ");
}

void TReconciliationTempTableOnOracle::CreateTableForDialect() { CreateTableOnOracle(GetCreateTableSQL()); }

QStringList TReconciliationTempTableOnOracle::GetLoadTableStatements() const {
  QString sql = QStringLiteral("Insert into ") + FTempTableName +
                QStringLiteral(" (ID, InvoiceDate, InvoiceNumber, Partner, PartnerCountry, PartnerVATNumber, Total, ") +
                QStringLiteral("TotalExcl, TotalVAT, VATCodesUsed") +
                QStringLiteral(", TaxableBasisBoxesXML, VATBoxesXML") + QStringLiteral(")") + u' ';
  sql += QStringLiteral("SELECT row_number() over (order by Invoice_Properties.Invoice_Number) ") +
         QStringLiteral("\"ID\"") + QStringLiteral(", ") +
         QStringLiteral(
             "[Invoice Properties].[Invoice Date] InvoiceDate, [Invoice Properties].[Invoice Number] "
             "InvoiceNumber, ");
  sql += IsPurchases() ? QStringLiteral("SupplierName, SupplierCountry, ") +
                             QStringLiteral("SupplierVATNumber as PartnerVATNumber,")
                       : SalesPartner();
  sql += kServerAmounts + u' ' + FFromClause + u' ' + FWhereClause;
  return {TQuery::FormatQuery(sql, dt_Oracle)};
}

// --- SQL Server ------------------------------------------------------------------------------

TReconciliationTempTableOnSqlServer::TReconciliationTempTableOnSqlServer(TADOQuery* AdoQuery, const QString&,
                                                                         const TReconciliationSelection& Selection)
    : TReconciliationTempTableBase(AdoQuery, Selection) {
  FTempTableName = QStringLiteral("#Reconciliation");
  FOrderByClause = QStringLiteral(" ORDER BY [Invoice Properties].[Invoice Number]");
}

void TReconciliationTempTableOnSqlServer::CreateTableForDialect() { CreateTableOnSqlServer(GetCreateTableSQL()); }

QStringList TReconciliationTempTableOnSqlServer::GetLoadTableStatements() const {
  return {AccessStyleInsert(FTempTableName, IsPurchases(), kServerSelectStart, QStringLiteral(" ")) + u' ' +
          FFromClause + u' ' + FWhereClause + u' ' + FOrderByClause};
}
