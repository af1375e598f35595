#pragma once
// One statement of a warehouse topic run by the data module's access protocol: a free pooled
// query (or the module's update query for single writes), the house-style text formatted for the
// module's dialect, the connection reattached, and the query closed again on every way out.

#include "warehouse/schema/warehouse_data_module.h"

#include <QString>
#include <QStringList>

#include <optional>

class TPooledQuery {
 public:
  // Takes the first pooled query that is not open (raises when all eighteen are).
  explicit TPooledQuery(TEngineWarehouseDataModule& Module);
  ~TPooledQuery();
  TPooledQuery(const TPooledQuery&) = delete;
  TPooledQuery& operator=(const TPooledQuery&) = delete;

  // Opens the statement, written in the house style, and returns the open query. Failures rise
  // with the query closed.
  TWarehouseQuery& Open(const QString& HouseStyleStatement);
  // The same for a statement that is already in the module's dialect: it runs as written.
  TWarehouseQuery& OpenAsWritten(const QString& DialectStatement);
  // The first column of the first row as text or integer; empty or 0 when there is no row.
  QString ReadText(const QString& HouseStyleStatement);
  int ReadInteger(const QString& HouseStyleStatement);
  // Runs a statement without result rows; the result is the number of rows it touched.
  int Execute(const QString& HouseStyleStatement);
  TWarehouseQuery& Query() { return *fQuery; }

 private:
  TEngineWarehouseDataModule& fModule;
  TWarehouseQuery* fQuery;
};

// While a recorder exists (tests of the server dialects, which have no server here), the
// statements of TPooledQuery and ExecuteOnUpdateQuery and the module's identity reads are
// appended to it instead of being run: reads find no rows, writes touch none, and an identity
// read answers the next of NextIdentity, NextIdentity + 1, ...
class TWarehouseStatementRecorder {
 public:
  TWarehouseStatementRecorder();
  ~TWarehouseStatementRecorder();
  TWarehouseStatementRecorder(const TWarehouseStatementRecorder&) = delete;
  TWarehouseStatementRecorder& operator=(const TWarehouseStatementRecorder&) = delete;
  static TWarehouseStatementRecorder* Current();

  QStringList Statements;
  int NextIdentity = 1;
};

class TWarehouseLocks;

// One transaction of a topic on the module's connection: begun by the constructor (joining one
// that is already open, which then stays its owner's), rolled back by the destructor unless
// Commit was called. While a recorder is installed it leaves the connection alone.
class TWarehouseTransaction {
 public:
  explicit TWarehouseTransaction(TEngineWarehouseDataModule& Module);
  // The same, one step with the decisions that Locks name against every other copy of the program
  // (warehouse_locks.h): where it begins the transaction, the rows of the locks' texts are made and
  // found first, outside it, and the locks are its first statements.
  TWarehouseTransaction(TEngineWarehouseDataModule& Module, const TWarehouseLocks& Locks);
  void Commit();
  void Rollback();
  // True when this object began the transaction (it then also ends it).
  bool Owner() const { return fTransaction ? fTransaction->Owner() : true; }

 private:
  std::optional<TADOTransaction> fTransaction;
};

// Runs a statement that is already in the module's dialect (a builder's text, or a hand-written
// one passed through TQuery::FormatQuery) on the module's update query; the result is the number
// of rows it touched. Parameters, when given, are bound by name. Failures rise with the query
// closed.
int ExecuteOnUpdateQuery(TEngineWarehouseDataModule& Module, const QString& DialectStatement,
                         const TADOParameters* Parameters = nullptr);
