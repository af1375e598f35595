#pragma once
// How validation records what it finds in a reporting document: a finding becomes one line of
// the caller's run log and one row of the warehouse error log; a change that validation makes
// to a document field becomes a row of the change log. Every validator and auto-fill record
// through these.

#include "foundation/constants.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"

#include <QString>

#include <functional>
#include <vector>

class IWarehouseFinding;
class TEngineWarehouseDataModule;
struct TDBInboxClaim;
class TLog;
class TReportingDocument;

// While a batch is open for a document, the error-log and change-log rows that its findings and
// changes make are kept and written together, in one transaction, when the batch is flushed (or
// ends); the run-log lines are written at once as always. Like the rows written one by one, the
// batch goes through a module of its own when the run's connection is inside a transaction, so
// that a rollback there cannot take the findings with it. The validation driver holds one per
// run. Batches of one document nest: the outermost writes. Module is the run's data module for a
// flush at a time when the document names none (null: the configured warehouse).
class TFindingBatch {
 public:
  explicit TFindingBatch(TReportingDocument& Document, TEngineWarehouseDataModule* Module = nullptr);
  // Writes what is still kept; a failure is logged, not raised.
  ~TFindingBatch();
  TFindingBatch(const TFindingBatch&) = delete;
  TFindingBatch& operator=(const TFindingBatch&) = delete;
  // Writes the kept rows now, in one transaction, which also takes the document's row out of the
  // database inbox where Claim names it (the document is not stored: these rows record its
  // outcome); a failure to write them reaches the caller (and they are dropped).
  void Flush(const TDBInboxClaim* Claim = nullptr);
  // Writes the kept rows in the transaction that asks the document's findings again
  // (warehouse/store/outcome_transaction.h), with the rows that the findings keep for it and the
  // removal of the document's inbox row where Claim names it: under the locks of their identities
  // and of the document's invoice number, whose decisions (a double counted, a delete task) count
  // the error-log rows written here. True when they were written; false, with nothing written and
  // the rows still kept, where a finding no longer holds. A failure (the locks could not be had in
  // time) reaches the caller, and nothing is written: the rows are dropped.
  bool FlushWhereFindingsHold(const TDBInboxClaim* Claim = nullptr);
  // The kept rows, taken out of the batch unwritten.
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> TakeRows();

 private:
  friend void KeepFindingRow(TReportingDocument& Document,
                             std::function<void(TEngineWarehouseDataModule&)> Write);
  friend class TFindingsKeptForTheStore;
  TFindingBatch(TReportingDocument& Document, TEngineWarehouseDataModule* Module, bool Keeps);
  TReportingDocument& document_;
  TEngineWarehouseDataModule* module_;
  TFindingBatch* outer_;
  // A batch that keeps the rows of a finding for it takes them before every batch outside it.
  bool keeps_ = false;
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows_;
};

// While it lives, what the document's findings record is kept, not written, and the findings are
// read through Module (the store's, which is in no transaction then, or the validation's): how a
// finding made anew at the store is recorded, and a record that the store writes one step with the
// finding it rests on (the warning of a double). KeepIn hands what was kept to the finding, for the
// store to write it in the transaction in which it asks that finding again; what is not handed on
// is dropped. The document's former module comes back at its end. The rows go to the innermost of
// these that is open for the document, not to a batch outside it.
class TFindingsKeptForTheStore {
 public:
  TFindingsKeptForTheStore(TReportingDocument& Document, TEngineWarehouseDataModule& Module);
  ~TFindingsKeptForTheStore();
  TFindingsKeptForTheStore(const TFindingsKeptForTheStore&) = delete;
  TFindingsKeptForTheStore& operator=(const TFindingsKeptForTheStore&) = delete;
  // Hands the rows kept so far to the finding (its KeptRows); nothing where it is null.
  void KeepIn(IWarehouseFinding* Finding);

 private:
  TReportingDocument& document_;
  TEngineWarehouseDataModule* before_;
  TFindingBatch batch_;
};

// Writes one row that records a finding or a change of the document (through the run's module, or
// a module of its own where that one is inside a transaction), or keeps it in the document's
// open batch.
void KeepFindingRow(TReportingDocument& Document, std::function<void(TEngineWarehouseDataModule&)> Write);

// Records one finding of the document. An error (not a warning) fails the document's
// validation. A failure to write the row reaches the caller after the run-log line.
void AddError(TReportingDocument& Document, TLog* Log, TErrorType ErrorType, const QString& Tag,
              const QString& TagValue, const QString& ErrorMessage, TErrorMessageType MessageType,
              const QString& ShortErrorMessage);

// Records one change of a document field; an automatic change only when the settings ask for
// it.
void LogFieldChange(TReportingDocument& Document, TXMLField Field, const QString& OldValue, const QString& NewValue,
                    bool UserChange, const QString& ReporterID, TDateTime TransactionDate);

// The short form of a message for the error list.
void GetShortErrorMessage(const QString& Text, QString& ShortText);

// The user name under which validation records its own changes and deletions.
extern const char* const kValidationUserName;  // "Zarn Sentrix/SXCL"
