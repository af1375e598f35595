#include "warehouse/store/outcome_transaction.h"

#include "reporting_document/document/reporting_document.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"

TOutcomeTransaction::TOutcomeTransaction(TEngineWarehouseDataModule& Module, TReportingDocument& Document,
                                         const TWarehouseLocks& Locks)
    : module_(Module), document_(Document) {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const std::vector<std::shared_ptr<IWarehouseFinding>> findings = Document.WarehouseFindings();
  TWarehouseLocks locks;
  // The embedded warehouse's transaction excludes every other one: no lock is named for it.
  if (Module.GetDatabaseType() != dt_Access) {
    locks = Locks;
    for (const std::shared_ptr<IWarehouseFinding>& finding : findings) locks.Add(finding->Identity());
  }
  const bool recorded = TWarehouseStatementRecorder::Current() != nullptr;
  transaction_.emplace(Module, locks);
  // Where nothing was committed to the warehouse file since the findings were made, they hold.
  const quint64 state = findings.empty() || recorded ? 0 : connection.FileStateMark();
  if (state == 0 || state != Document.FindingsFileState)
    for (const std::shared_ptr<IWarehouseFinding>& finding : findings)
      if (!finding->StillHolds(Document, Module)) changed_.push_back(finding);
  if (changed_.empty() || !Owner()) return;
  Rollback();
  if (!recorded) Document.FindingsFileState = connection.FileStateMark();
}

TOutcomeTransaction::~TOutcomeTransaction() = default;

QString TOutcomeTransaction::Refusal() const { return Holds() ? RefusalOfFindings(document_) : QString(); }

void TOutcomeTransaction::WriteKeptRows() {
  for (const std::shared_ptr<IWarehouseFinding>& finding : document_.WarehouseFindings()) {
    std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows;
    rows.swap(finding->KeptRows);
    for (const auto& write : rows) write(module_);
  }
}

bool TOutcomeTransaction::Owner() const { return transaction_->Owner(); }

void TOutcomeTransaction::Commit() {
  if (transaction_) transaction_->Commit();
}

void TOutcomeTransaction::Rollback() {
  if (transaction_) transaction_->Rollback();
}

QString RefusalOfFindings(const TReportingDocument& Document) {
  for (const std::shared_ptr<IWarehouseFinding>& finding : Document.WarehouseFindings())
    if (const QString refusal = finding->Refusal(); !refusal.isEmpty()) return refusal;
  return QString();
}
