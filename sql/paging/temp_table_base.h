#pragma once
// What every paged temporary report table shares, whatever rows it holds: dropping and creating
// the table in each database system, reading one page by the row number in its ID column,
// counting, reading all rows and reading the totals. Every statement runs on one query object
// that the warehouse data module lends for the table's life; each operation sets its own text and
// leaves the query closed, so the pool may use it in between.
//
// The ID column numbers the rows 1, 2, … n in report order, so a page is one range read on it.

#include <QString>
#include <QStringList>

#include "platform/ado.h"
#include "platform/database_type.h"
#include "sql/paging/data_paging.h"
#include "sql/paging/paging_formatter.h"

class TTempTableBase : public IDataPaging {
 public:
  // The dialect is the database type configured for the installation ("Database type").
  explicit TTempTableBase(TADOQuery* AdoQueryInSession);
  ~TTempTableBase() override = default;
  TTempTableBase(const TTempTableBase&) = delete;
  TTempTableBase& operator=(const TTempTableBase&) = delete;

  void Initialize() override;
  void GetPage(int PageNumber, int LinesPerPage, QStringList& PageResults, QChar FieldDelimiter,
               int& LineCount) override;
  int GetRecordCount() override;
  void ExtractAll(QStringList* ExtractedData, QChar FieldDelimiter) override;
  void SummateAll(QStringList& SummatedData, QChar FieldDelimiter) override;

  virtual QString GetCreateTableSQL() = 0;
  // The SELECT of the totals, or an empty text.
  virtual QString GetSummationSQL() = 0;
  virtual QString GetTableName() const = 0;
  TDatabaseType DBType() const { return _dbType; }

  // The page read: the rows whose ID lies in ((PageNumber - 1) * LinesPerPage, PageNumber * LinesPerPage].
  static QString GetPageSQL(const QString& TableName, int PageNumber, int LinesPerPage);
  // Oracle: the block that drops the schema owner's table of that name when it exists.
  static QString GetOracleDropTableSQL(const QString& TableName);
  // SQL Server: the batch that drops the temporary table when it exists and creates it.
  static QString GetSqlServerCreateTableSQL(const QString& TableName, const QString& CreateTableSQL);
  // Drops the table when the connection lists it among its tables (letter case ignored, a
  // schema prefix such as "SESSION." may be left out of the listing); true when it was dropped.
  static bool DropTableWhenListed(TADOQuery& Query, const QString& TableName);

 protected:
  virtual void CreateTable() = 0;
  virtual void LoadTable() = 0;
  virtual IPagingFormatter& GetExportDataFormatter() = 0;
  virtual void BeforeFormattingPageProcessing(TADOQuery& DataSet);

  void CreateTableOnAccess(const QString& CreateTableSQL);
  void CreateTableOnDB2(const QString& CreateTableSQL);
  void CreateTableOnOracle(const QString& CreateTableSQL);
  void CreateTableOnSqlServer(const QString& CreateTableSQL);
  // Sets the text, runs it as a command and closes the query, also when it fails.
  void Execute(const QString& SQL);
  // Runs the statements in order.
  void ExecuteAll(const QStringList& Statements);
  TADOQuery& Query() const;

  TADOQuery* FAdoQueryInSession;
  TDatabaseType _dbType;
};

// Closes a query when it goes out of scope.
class TQueryCloser {
 public:
  explicit TQueryCloser(TADOQuery& Query) : query_(Query) {}
  ~TQueryCloser() { query_.Close(); }
  TQueryCloser(const TQueryCloser&) = delete;
  TQueryCloser& operator=(const TQueryCloser&) = delete;

 private:
  TADOQuery& query_;
};
