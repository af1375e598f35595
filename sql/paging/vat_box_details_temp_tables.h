#pragma once
// The VAT-box-details table for each database system. Every class takes the query object lent by
// the warehouse data module and the data module's session identifier. On Access, Oracle and DB2
// the table is an ordinary table whose name carries the session identifier, so that two running
// copies on one warehouse keep apart; the data module drops such tables when it ends. On SQL
// Server it is a temporary table of the connection and needs no identifier.

#include "sql/paging/vat_box_details_temp_table_base.h"

// "VATBOXDETAILS_54_" and the session identifier.
class TVATBoxDetailsTempTableOnAccess : public TVATBoxDetailsTempTableBase {
 public:
  TVATBoxDetailsTempTableOnAccess(TADOQuery* AdoQuery, const QString& SessionID,
                                  const TVATBoxDetailsSelection& Selection);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTable() override;
};

// "SESSION.VATBoxDetailsPaging_" and the session identifier.
class TVATBoxDetailsTempTableOnDB2 : public TVATBoxDetailsTempTableBase {
 public:
  TVATBoxDetailsTempTableOnDB2(TADOQuery* AdoQuery, const QString& SessionID, const TVATBoxDetailsSelection& Selection);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTable() override;
};

// "VATBOX_" and the session identifier, cut to Oracle's 30 characters. The ID column is written
// by the load as the row number in invoice-number order.
class TVATBoxDetailsTempTableOnOracle : public TVATBoxDetailsTempTableBase {
 public:
  TVATBoxDetailsTempTableOnOracle(TADOQuery* AdoQuery, const QString& SessionID,
                                  const TVATBoxDetailsSelection& Selection);
  QString DBTempTableName() const { return FTableName; }
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTable() override;

 private:
  QString FSessionID;
};

// The temporary table "#VATBoxDetails" of the connection.
class TVATBoxDetailsTempTableOnSqlServer : public TVATBoxDetailsTempTableBase {
 public:
  TVATBoxDetailsTempTableOnSqlServer(TADOQuery* AdoQuery, const QString& SessionID,
                                     const TVATBoxDetailsSelection& Selection);
  // A table of the given name (a global "##" one that other connections can read), created and
  // filled before it is returned.
  static std::shared_ptr<TVATBoxDetailsTempTableOnSqlServer> CreateWithTableName(
      TADOQuery* AdoQuery, const TVATBoxDetailsSelection& Selection, const QString& TableName);
  QStringList GetLoadTableStatements() const override;

 protected:
  void CreateTable() override;
};

// "#VATBoxDetails" filled without a column list; the export lines come finished from the
// server-side function dbo.VATBoxDetailsExport.
class TVATBoxDetailsTempTableOnSqlServer2005 : public TVATBoxDetailsTempTableBase {
 public:
  TVATBoxDetailsTempTableOnSqlServer2005(TADOQuery* AdoQuery, const QString& SessionID,
                                         const TVATBoxDetailsSelection& Selection);
  QStringList GetLoadTableStatements() const override;
  void ExtractAll(QStringList* ExtractedData, QChar FieldDelimiter) override;
  // The statement of ExtractAll.
  static QString GetExportSQL();

 protected:
  void CreateTable() override;
};
