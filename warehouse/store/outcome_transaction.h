#pragma once
// The transaction that writes a document's outcome: its rows where it is stored, the rows that
// record its refusal where it is refused. The outcome rests on what the validation found in the
// warehouse (TReportingDocument::WarehouseFindings: the copies of its invoice number, the documents
// of its supplier invoice number), and another copy of the program may change that between the
// validation and the write. So the findings are asked again inside the transaction, before
// anything is written, and the outcome is one step with them against every other copy:
// - a server warehouse's transaction first takes the lock rows of the findings' identities and of
//   those the caller adds (warehouse_locks.h), which every transaction that decides on them, or
//   changes what they count, takes too; then it asks every finding again;
// - the embedded warehouse's transaction holds the file's write lock from its start (BEGIN
//   IMMEDIATE), and the findings are asked again only where something was committed to the file
//   since they were made (TReportingDocument::FindingsFileState).
// Where a finding no longer holds, nothing may be written: the transaction is rolled back, and the
// finding is to be made anew (with the outcome it gives) before the next try.

#include "warehouse/schema/pooled_query.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class IWarehouseFinding;
class TEngineWarehouseDataModule;
class TReportingDocument;
class TWarehouseLocks;

class TOutcomeTransaction {
 public:
  // Begins the transaction on the module's connection (or joins one open there, which then stays
  // its owner's), takes Locks with the locks of the findings' identities where it began it, and
  // asks the findings again. Where one no longer holds and the transaction is this object's own,
  // it is rolled back, and the document's FindingsFileState becomes the file's state now, in which
  // the findings are to be made anew. While a statement recorder is installed
  // (TWarehouseStatementRecorder) no transaction is begun, and the locks' statements are recorded.
  TOutcomeTransaction(TEngineWarehouseDataModule& Module, TReportingDocument& Document, const TWarehouseLocks& Locks);
  // Rolls back what is neither committed nor rolled back.
  ~TOutcomeTransaction();
  TOutcomeTransaction(const TOutcomeTransaction&) = delete;
  TOutcomeTransaction& operator=(const TOutcomeTransaction&) = delete;

  // True where every finding still holds: the outcome may be written and committed.
  bool Holds() const { return changed_.empty(); }
  // The findings that no longer hold, in the validation's order.
  const std::vector<std::shared_ptr<IWarehouseFinding>>& Changed() const { return changed_; }
  // Why the document is refused where its findings hold and one of them refuses it; empty where
  // none does.
  QString Refusal() const;
  // Writes the rows kept by the findings that were made anew (IWarehouseFinding::KeptRows) and
  // takes them out of the findings.
  void WriteKeptRows();
  // True where this object began the transaction (it then also ends it).
  bool Owner() const;
  void Commit();
  void Rollback();

 private:
  TEngineWarehouseDataModule& module_;
  TReportingDocument& document_;
  std::optional<TWarehouseTransaction> transaction_;
  std::vector<std::shared_ptr<IWarehouseFinding>> changed_;
};

// Why the document is refused by one of its findings (IWarehouseFinding::Refusal); empty where none
// refuses it.
QString RefusalOfFindings(const TReportingDocument& Document);
