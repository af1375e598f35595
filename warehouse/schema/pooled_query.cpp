/*
 * Takes statements to the warehouse in a fixed order: close the query, set the text, offer it to
 * the recorder, reattach the connection, run. The queries, the update function and the
 * transactions share one file-wide recorder pointer; while it is set, texts are kept, nothing is
 * executed and no transaction begins. Reads end in OpenAsWritten and leave the query open for the
 * caller, while writes close it themselves.
 */
#include "warehouse/schema/pooled_query.h"

#include "sql/query.h"
#include "warehouse/schema/closing_execution.h"
#include "warehouse/schema/warehouse_locks.h"

namespace {
TWarehouseStatementRecorder* gRecorder = nullptr;

// Records the statement when a recorder is installed; true then.
bool Recorded(const QString& text) {
  if (!gRecorder) return false;
  gRecorder->Statements << text;
  return true;
}
}  // namespace

TWarehouseStatementRecorder::TWarehouseStatementRecorder() { gRecorder = this; }
TWarehouseStatementRecorder::~TWarehouseStatementRecorder() {
  // Only the recorder installed last clears the pointer, so destroying an older one leaves a newer
  // one in place.
  if (gRecorder == this) gRecorder = nullptr;
}
TWarehouseStatementRecorder* TWarehouseStatementRecorder::Current() { return gRecorder; }

TWarehouseTransaction::TWarehouseTransaction(TEngineWarehouseDataModule& Module) {
  if (!gRecorder) fTransaction.emplace(Module.EngineWarehouseConnection());
}

TWarehouseTransaction::TWarehouseTransaction(TEngineWarehouseDataModule& Module, const TWarehouseLocks& Locks) {
  // Asked before fTransaction exists, because afterwards the connection is in a transaction either
  // way. Inside a joined transaction both lock steps are skipped.
  const bool owner = gRecorder || !Module.EngineWarehouseConnection().InTransaction();
  if (owner) Locks.Prepare(Module);
  if (!gRecorder) fTransaction.emplace(Module.EngineWarehouseConnection());
  if (owner) Locks.Take(Module);
}

void TWarehouseTransaction::Commit() {
  if (fTransaction) fTransaction->Commit();
}

void TWarehouseTransaction::Rollback() {
  if (fTransaction) fTransaction->Rollback();
}

TPooledQuery::TPooledQuery(TEngineWarehouseDataModule& Module)
    : fModule(Module), fQuery(Module.FindAvailableGenericQuery()) {}

TPooledQuery::~TPooledQuery() { fQuery->Close(); }

TWarehouseQuery& TPooledQuery::Open(const QString& HouseStyleStatement) {
  return OpenAsWritten(TQuery::FormatQuery(HouseStyleStatement, fModule.GetDatabaseType()));
}

TWarehouseQuery& TPooledQuery::OpenAsWritten(const QString& DialectStatement) {
  fQuery->Close();
  fQuery->SetSQL(DialectStatement);
  // With a recorder the caller gets the query back closed, holding just the text.
  if (Recorded(fQuery->SQL())) return *fQuery;
  fModule.ReattachQueryConnection(fQuery);
  OpenClosingOnFailure(*fQuery);
  return *fQuery;
}

QString TPooledQuery::ReadText(const QString& HouseStyleStatement) {
  TWarehouseQuery& q = Open(HouseStyleStatement);
  return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

int TPooledQuery::ReadInteger(const QString& HouseStyleStatement) {
  TWarehouseQuery& q = Open(HouseStyleStatement);
  return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

int TPooledQuery::Execute(const QString& HouseStyleStatement) {
  fQuery->Close();
  fQuery->SetSQL(TQuery::FormatQuery(HouseStyleStatement, fModule.GetDatabaseType()));
  if (Recorded(fQuery->SQL())) return 0;
  fModule.ReattachQueryConnection(fQuery);
  return ExecuteAndClose(*fQuery);
}

int ExecuteOnUpdateQuery(TEngineWarehouseDataModule& Module, const QString& DialectStatement,
                         const TADOParameters* Parameters) {
  if (Recorded(DialectStatement)) return 0;
  TWarehouseQuery& q = Module.GenericEngineWarehouseUpdate();
  q.Close();
  q.SetSQL(DialectStatement);
  // The update query is shared by the whole module, so its parameters are cleared before and after
  // each run; otherwise values bound for one statement would still be there for the next.
  q.Parameters().Clear();
  if (Parameters)
    for (const auto& [name, value] : Parameters->Items()) q.Parameters().SetValue(name, value);
  Module.ReattachQueryConnection(&q);
  try {
    const int rows = q.ExecSQL();
    q.Close();
    q.Parameters().Clear();
    return rows;
  } catch (...) {
    q.Close();
    q.Parameters().Clear();
    throw;
  }
}
