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

class TEngineWarehouseDataModule;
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
  // Writes the kept rows now; a failure to write them reaches the caller (and they are dropped).
  void Flush();

 private:
  friend void KeepFindingRow(TReportingDocument& Document,
                             std::function<void(TEngineWarehouseDataModule&)> Write);
  TReportingDocument& document_;
  TEngineWarehouseDataModule* module_;
  TFindingBatch* outer_;
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows_;
};

// While it lives, the document's findings are written through Module, as the validation writes
// them through its own: how a finding made anew after the store rolled back its transaction is
// recorded. The document's former module comes back at its end.
class TFindingsWrittenThrough {
 public:
  TFindingsWrittenThrough(TReportingDocument& Document, TEngineWarehouseDataModule& Module);
  ~TFindingsWrittenThrough();
  TFindingsWrittenThrough(const TFindingsWrittenThrough&) = delete;
  TFindingsWrittenThrough& operator=(const TFindingsWrittenThrough&) = delete;

 private:
  TReportingDocument& document_;
  TEngineWarehouseDataModule* before_;
};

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
