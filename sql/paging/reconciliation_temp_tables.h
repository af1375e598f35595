#pragma once
// The reconciliation table for each database system. Every class takes the query object lent by
// the warehouse data module and the data module's session identifier; on Access, Oracle and DB2
// the table name carries the identifier, so that two running copies on one warehouse keep apart,
// and the data module drops such tables when it ends. On SQL Server the table is a temporary
// table of the connection.

#include "sql/paging/reconciliation_temp_table_base.h"

// "Reconciliation_63_" and the session identifier; rows numbered in invoice-number order.
class TReconciliationTempTableOnAccess : public TReconciliationTempTableBase {
 public:
  TReconciliationTempTableOnAccess(TADOQuery* AdoQuery, const QString& SessionID,
                                   const TReconciliationSelection& Selection);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTableForDialect() override;
};

// "Recon_" and the session identifier.
class TReconciliationTempTableOnDB2 : public TReconciliationTempTableBase {
 public:
  TReconciliationTempTableOnDB2(TADOQuery* AdoQuery, const QString& SessionID,
                                const TReconciliationSelection& Selection);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTableForDialect() override;

 private:
  QString FSessionID;
};

// "Recon_" and the session identifier, cut to Oracle's 30 characters; the load writes the row
// number in invoice-number order into ID.
class TReconciliationTempTableOnOracle : public TReconciliationTempTableBase {
 public:
  TReconciliationTempTableOnOracle(TADOQuery* AdoQuery, const QString& SessionID,
                                   const TReconciliationSelection& Selection);
  QString DBTempTableName() const { return FTempTableName; }
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTableForDialect() override;

 private:
  QString FFixedTempTableNamePrefix = QStringLiteral("Recon");
  QString FSessionID;
};

// The temporary table "#Reconciliation" of the connection.
class TReconciliationTempTableOnSqlServer : public TReconciliationTempTableBase {
 public:
  TReconciliationTempTableOnSqlServer(TADOQuery* AdoQuery, const QString& SessionID,
                                      const TReconciliationSelection& Selection);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTableForDialect() override;
};
